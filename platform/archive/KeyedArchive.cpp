#include "platform/archive/KeyedArchive.h"

#include "platform/archive/KeyedArchiveReader.h"
#include "platform/archive/KeyedArchiveWriter.h"
#include "platform/archive/KeyedPropertyList.h"
#include "platform/archive/KeyedTextDecoder.h"
#include "platform/archive/KeyedTextEncoder.h"
#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"

namespace sw {

QByteArray KeyedArchive::encodeColor(const KeyedColor& color)
{
    KeyedArchiveWriter writer;
    return writer.finish(KeyedColor::encode(writer, color));
}

std::optional<KeyedColor> KeyedArchive::decodeColor(QByteArrayView data)
{
    const auto reader = KeyedArchiveReader::open(data);
    return reader ? KeyedColor::decode(*reader, reader->root()) : std::nullopt;
}

QByteArray KeyedArchive::encodeFont(const Font& font)
{
    if (!font.isValid())
        return {};
    KeyedArchiveWriter writer;
    KeyedTextEncoder encoder(writer);
    return writer.finish(encoder.font(font));
}

std::optional<Font> KeyedArchive::decodeFont(QByteArrayView data)
{
    const auto reader = KeyedArchiveReader::open(data);
    return reader ? KeyedTextDecoder(*reader).font(reader->root()) : std::nullopt;
}

QByteArray KeyedArchive::encodeAttributedString(const AttributedString& text)
{
    KeyedArchiveWriter writer;
    KeyedTextEncoder encoder(writer);
    return writer.finish(encoder.attributedString(text));
}

std::optional<AttributedString> KeyedArchive::decodeAttributedString(QByteArrayView data)
{
    const auto reader = KeyedArchiveReader::open(data);
    return reader ? KeyedTextDecoder(*reader).attributedString(reader->root()) : std::nullopt;
}

QByteArray KeyedArchive::encodeImage(const KeyedImage& image)
{
    if (image.data.isEmpty())
        return {};
    KeyedArchiveWriter writer;
    return writer.finish(KeyedImage::encode(writer, image));
}

std::optional<KeyedImage> KeyedArchive::decodeImage(QByteArrayView data)
{
    const auto reader = KeyedArchiveReader::open(data);
    return reader ? KeyedImage::decode(*reader, reader->root()) : std::nullopt;
}

QByteArray KeyedArchive::encodeObject(const QVariant& value)
{
    KeyedArchiveWriter writer;
    const auto root = KeyedPropertyList::encode(writer, value);
    return root ? writer.finish(*root) : QByteArray();
}

std::optional<QVariant> KeyedArchive::decodeObject(QByteArrayView data)
{
    const auto reader = KeyedArchiveReader::open(data);
    return reader ? KeyedPropertyList::decode(*reader, reader->root()) : std::nullopt;
}

} // namespace sw
