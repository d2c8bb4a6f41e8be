#pragma once
// The text forms of XML property-list values: UTF-8 checking, base64 with embedded
// whitespace, integers, reals (locale-independent, shortest round-trip form) and escaping.

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>
#include <optional>
#include <string>
#include <string_view>

namespace sw::PlistText {

// Offset of the first byte that is not well-formed UTF-8 (overlong forms, surrogates and
// code points above U+10FFFF included), or -1.
qsizetype invalidUtf8At(QByteArrayView bytes);

// Base64 with ASCII whitespace anywhere and optional padding. On failure badAt is the offset
// of the offending character (or the end).
bool decodeBase64(QByteArrayView text, std::string& out, qsizetype* badAt = nullptr);
// Lines of at most 68 characters, each after `indent` and ending with a line feed.
void appendBase64(QByteArray& out, QByteArrayView bytes, QByteArrayView indent);

struct Integer
{
    enum Status { Ok, Invalid, OutOfRange } status = Invalid;
    bool isUnsigned = false; // set for values above INT64_MAX
    qint64 value = 0;
    quint64 unsignedValue = 0;
};
// Decimal or 0x-hexadecimal with optional sign and surrounding whitespace.
Integer parseInteger(QByteArrayView text);
// Decimal or exponent form, "nan", "inf", "+infinity", "-infinity" (any case).
std::optional<double> parseReal(QByteArrayView text);
void appendReal(QByteArray& out, double value);

// The digits after "&#" of a character reference: "233" or "xE9".
std::optional<char32_t> parseCharacterReference(std::string_view digits);
void appendUtf8(std::string& out, char32_t code);
// Appends what the name between "&" and ";" stands for: one of XML's five predefined entities or a
// character reference. False, and nothing appended, for any other name.
bool appendReference(std::string& out, std::string_view name);

// A reference appendDecoded could not replace: at its '&', with whether a ';' ended it within the
// allowed length, and the name before that ';'.
struct BadReference
{
    const char* at = nullptr;
    bool terminated = false;
    std::string_view name;
};
// Appends the text [from, to) with its references replaced; a reference's ';' must come within
// maxLength bytes of its '&'. Stops at the first reference it cannot replace, and says where.
std::optional<BadReference> appendDecoded(std::string& out, const char* from, const char* to,
                                          size_t maxLength);

// Appends UTF-8 text with &, < and > escaped, and control characters (all but tab and line
// feed) as character references.
void appendEscaped(QByteArray& out, QByteArrayView utf8);

QByteArrayView trimmed(QByteArrayView text);

} // namespace sw::PlistText
