/*
 * Joins the archive reader and writer to the code that knows the single kinds of value. To encode,
 * a fresh writer collects the value's objects and finish() turns the root into bytes; to decode, a
 * reader is opened on the bytes and its root goes to the value's decoder. Data the reader refuses
 * ends as an empty optional without reaching that decoder. Colours alone pass through a small
 * cache, kept per thread and so used without a lock.
 */
#include "platform/archive/KeyedArchive.h"

#include "platform/archive/KeyedArchiveReader.h"
#include "platform/archive/KeyedArchiveWriter.h"
#include "platform/archive/KeyedPropertyList.h"
#include "platform/archive/KeyedTextDecoder.h"
#include "platform/archive/KeyedTextEncoder.h"
#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"

#include <array>
#include <cstring>

namespace sw {

namespace {

// Bit for bit: 0 and -0 are written differently.
bool sameColor(const KeyedColor& a, const KeyedColor& b)
{
    return a.space == b.space && std::memcmp(&a.red, &b.red, sizeof a.red) == 0 &&
           std::memcmp(&a.green, &b.green, sizeof a.green) == 0 &&
           std::memcmp(&a.blue, &b.blue, sizeof a.blue) == 0 &&
           std::memcmp(&a.alpha, &b.alpha, sizeof a.alpha) == 0;
}

} // namespace

// A document stores a colour with nearly every component, from a handful of
// distinct colours; the few latest encodings are kept (the encoding depends on
// the colour alone, so they never go stale).
QByteArray KeyedArchive::encodeColor(const KeyedColor& color)
{
    struct Encoded
    {
        KeyedColor color;
        QByteArray data;
    };
    constexpr int kKept = 8;
    thread_local std::array<Encoded, kKept> kept;
    thread_local int next = 0;
    for (const Encoded& entry : kept) {
        // Empty data marks a slot not filled yet; without this test a default colour in such a
        // slot could match and return no archive.
        if (!entry.data.isEmpty() && sameColor(entry.color, color))
            return entry.data;
    }
    KeyedArchiveWriter writer;
    Encoded& entry = kept[next];
    entry = {color, writer.finish(KeyedColor::encode(writer, color))};
    // Slots are filled in turn: after slots 0 to 7 the ninth new colour replaces the one in slot
    // 0. A hit does not move its entry, so the oldest encoding goes first even when it is in use.
    next = (next + 1) % kKept;
    return entry.data;
}

std::optional<KeyedColor> KeyedArchive::decodeColor(QByteArrayView data)
{
    const auto reader = KeyedArchiveReader::open(data);
    return reader ? KeyedColor::decode(*reader, reader->root()) : std::nullopt;
}

QByteArray KeyedArchive::encodeFont(const Font& font)
{
    // An invalid font gives empty bytes, not an archive of nil; decodeFont() answers none for
    // them, since open() refuses empty input.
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
    // Without a root the writer is dropped unfinished, so a value that is only partly encodable
    // yields no partial archive.
    return root ? writer.finish(*root) : QByteArray();
}

std::optional<QVariant> KeyedArchive::decodeObject(QByteArrayView data)
{
    const auto reader = KeyedArchiveReader::open(data);
    return reader ? KeyedPropertyList::decode(*reader, reader->root()) : std::nullopt;
}

} // namespace sw
