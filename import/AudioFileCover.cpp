/*
 * Reads an audio file's cover from its tag at each call, and lets a QVariant holding such a cover
 * convert to an image.
 */
#include "import/AudioFileCover.h"

#include "import/AudioTagReader.h"
#include "platform/picture/Image.h"

namespace sw {

TagPicture AudioFileCover::picture() const
{
    if (isNull())
        return {};
    const QVariantList pictures =
        getDataFromID3Tag(m_path, TagReading::TagsOnly).value(QStringLiteral("Images")).toList();
    // Index 2 of 2 pictures gives a null picture; at() needs an index in range.
    return m_index < pictures.size() ? pictures.at(m_index).value<TagPicture>() : TagPicture();
}

void AudioFileCover::registerImageConversion()
{
    if (!QMetaType::hasRegisteredConverterFunction<AudioFileCover, std::shared_ptr<Image>>())
        QMetaType::registerConverter<AudioFileCover, std::shared_ptr<Image>>(
            [](const AudioFileCover& cover) { return cover.picture().toImage(); });
}

} // namespace sw
