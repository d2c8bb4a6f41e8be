#include "import/TagPicture.h"

#include "import/FileByteSource.h"
#include "platform/picture/Image.h"
#include "platform/picture/PictureKinds.h"

#include <QBuffer>
#include <QImageReader>

namespace sw {

namespace {

// Reads the header only; neither decodes the pixels nor touches the decoders'
// process-wide settings, so it is safe on any thread.
QSize headerSize(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() > TagPicture::kMaxBytes)
        return {};
    // Only the kinds pictures are shown from: a text value that happens to look
    // like some rarer image format is no cover.
    const PictureKinds::Kind* row = PictureKinds::find(PictureKinds::sniff(bytes.left(16)));
    const char* format = row && row->reader == PictureKinds::Reader::Here ? row->imageFormat : nullptr;
    if (!format)
        return {};
    QByteArray view = QByteArray::fromRawData(bytes.constData(), bytes.size());
    QBuffer buffer(&view);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    if (size.width() <= 0 || size.height() <= 0 || size.width() > TagPicture::kMaxPixelsPerSide ||
        size.height() > TagPicture::kMaxPixelsPerSide)
        return {};
    return size;
}

} // namespace

TagPicture TagPicture::fromBytes(const QByteArray& bytes)
{
    TagPicture picture;
    picture.m_pixelSize = headerSize(bytes);
    if (picture.isNull())
        return {};
    picture.m_byteCount = bytes.size();
    picture.m_bytes = bytes;
    picture.m_bytes.detach(); // the caller's bytes may be a view of a larger buffer
    return picture;
}

TagPicture TagPicture::fromFileRange(const QByteArray& bytes, const QString& path, qint64 offset)
{
    if (path.isEmpty() || offset < 0)
        return fromBytes(bytes);
    TagPicture picture;
    picture.m_pixelSize = headerSize(bytes);
    if (picture.isNull())
        return {};
    picture.m_byteCount = bytes.size();
    picture.m_path = path;
    picture.m_offset = offset;
    return picture;
}

QByteArray TagPicture::data() const
{
    if (!isStoredInFile())
        return m_bytes;
    auto file = FileByteSource::open(m_path);
    if (!file)
        return {};
    QByteArray bytes = file->read(m_offset, m_byteCount);
    if (bytes.size() != m_byteCount)
        return {};
    return bytes;
}

std::shared_ptr<Image> TagPicture::toImage(QString* error) const
{
    const QByteArray bytes = data();
    if (bytes.isEmpty()) {
        if (error)
            *error = isStoredInFile() ? QStringLiteral("the picture at %1 of \"%2\" can no longer be read")
                                            .arg(m_offset)
                                            .arg(m_path)
                                      : QStringLiteral("the picture holds no bytes");
        return nullptr;
    }
    return Image::fromData(bytes, error);
}

void TagPicture::registerImageConversion()
{
    if (!QMetaType::hasRegisteredConverterFunction<TagPicture, std::shared_ptr<Image>>())
        QMetaType::registerConverter<TagPicture, std::shared_ptr<Image>>(
            [](const TagPicture& picture) { return picture.toImage(); });
}

} // namespace sw
