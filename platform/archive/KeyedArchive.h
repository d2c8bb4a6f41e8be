#pragma once
// Keyed-archive data (the platform keyed object archiver's format) of the values
// documents and drags keep that way: colours, fonts, attributed texts, pictures
// and property-list objects. Each
// encoder archives one root object; each decoder reads one and answers none for
// data it cannot read — not a keyed archive, a root of another class, a value
// that is malformed or beyond the reader's bounds (KeyedArchiveReader).

#include "platform/archive/KeyedColor.h"
#include "platform/archive/KeyedImage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QVariant>
#include <optional>

namespace sw {

class AttributedString;
class Font;

class KeyedArchive
{
public:
    // No colour archives nil, which reads back as no colour.
    static QByteArray encodeColor(const KeyedColor& color);
    static std::optional<KeyedColor> decodeColor(QByteArrayView data);

    static QByteArray encodeFont(const Font& font);
    static std::optional<Font> decodeFont(QByteArrayView data);

    static QByteArray encodeAttributedString(const AttributedString& text);
    static std::optional<AttributedString> decodeAttributedString(QByteArrayView data);

    static QByteArray encodeImage(const KeyedImage& image);
    static std::optional<KeyedImage> decodeImage(QByteArrayView data);

    // Arrays, dictionaries with string keys, strings, numbers, flags, data and
    // dates (KeyedPropertyList); empty for a value that holds anything else.
    static QByteArray encodeObject(const QVariant& value);
    static std::optional<QVariant> decodeObject(QByteArrayView data);
};

} // namespace sw
