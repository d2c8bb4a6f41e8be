#pragma once
// Reads the text kit's values from the platform's archived classes (the forms
// KeyedTextEncoder writes and the documented forms it does not): fonts,
// paragraph styles and tab stops, shadows, colours, links, attribute
// dictionaries and attributed strings with or without a run table, and the
// registered identity classes. Values of any other class, and malformed ones,
// read as missing; an attribute of such a value is left out. One archived object
// decodes to one value: an identity value shared by several runs stays shared.

#include <QVariant>
#include <optional>
#include <vector>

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

    explicit KeyedTextDecoder(const KeyedArchiveReader& reader);
    // Hands its table to the next decoder of the thread.
    ~KeyedTextDecoder();
    KeyedTextDecoder(const KeyedTextDecoder&) = delete;
    KeyedTextDecoder& operator=(const KeyedTextDecoder&) = delete;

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

    // What each object of the archive decoded to, once asked for: one table, sized to the
    // archive's objects on first use (thousands of texts are decoded while a document opens).
    struct Cached
    {
        bool valueKnown = false;
        bool dictionaryKnown = false;
        QVariant value;
        QVariant dictionary; // TextAttributes, or invalid for a bad one
    };
    Cached* cached(quint64 uid);
    static std::vector<Cached>& spareCache();

    const KeyedArchiveReader& m_reader;
    std::vector<Cached> m_cache;
};

} // namespace sw
