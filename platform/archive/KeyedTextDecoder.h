#pragma once
// Reads the text kit's values from the platform's archived classes (the forms
// KeyedTextEncoder writes and the documented forms it does not): fonts,
// paragraph styles and tab stops, shadows, colours, links, attribute
// dictionaries and attributed strings with or without a run table, and the
// registered identity classes. Values of any other class, and malformed ones,
// read as missing; an attribute of such a value is left out. One archived object
// decodes to one value: an identity value shared by several runs stays shared.

#include <QHash>
#include <QVariant>
#include <optional>

namespace sw {

class AttributedString;
class Font;
class KeyedArchiveReader;
class ParagraphStyle;
class TextAttributes;
class TextShadow;
class TextTab;

class KeyedTextDecoder
{
public:
    // Texts longer than this (UTF-16 units) read as missing.
    static constexpr qsizetype kMaxTextLength = 16 * 1024 * 1024;
    static constexpr qsizetype kMaxTabStops = 4096;

    explicit KeyedTextDecoder(const KeyedArchiveReader& reader) : m_reader(reader) {}

    std::optional<AttributedString> attributedString(quint64 uid);
    std::optional<TextAttributes> attributes(quint64 uid);
    // An attribute value; invalid when it is missing.
    QVariant value(quint64 uid);
    std::optional<Font> font(quint64 uid);
    std::optional<ParagraphStyle> paragraphStyle(quint64 uid);
    std::optional<TextTab> textTab(quint64 uid);
    std::optional<TextShadow> shadow(quint64 uid);

private:
    QVariant decodeValue(quint64 uid);
    // A string, or a number (integers that fit as int); invalid for anything else.
    QVariant scalar(quint64 uid) const;
    QVariant plain(quint64 uid);
    QVariant identity(quint64 uid, const QString& className);

    const KeyedArchiveReader& m_reader;
    QHash<quint64, QVariant> m_values;
    QHash<quint64, QVariant> m_dictionaries; // TextAttributes, or invalid for a bad one
};

} // namespace sw
