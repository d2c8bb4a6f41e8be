/*
 * Checks, parses and writes the text found inside property list values: UTF-8, base64, numbers,
 * character references and escaping. The functions share no mutable state; two tables built at
 * compile time classify bytes, one for decoding base64 and one for finding runs that need no
 * escaping. References pass from appendDecoded, which finds them, to appendReference, which
 * resolves them, and numeric ones on to parseCharacterReference and appendUtf8.
 */
#include "platform/PlistText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace sw::PlistText {

namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// All negative, so one sign test tells these classes from the sextet values 0 to 63.
enum : qint8 { Invalid = -1, Space = -2, Pad = -3 };

struct Base64Table
{
    qint8 value[256];
    constexpr Base64Table() : value()
    {
        // Every byte starts as Invalid and the later assignments override that, so the order
        // matters. Indexes go through unsigned char because plain char may be signed.
        for (int i = 0; i < 256; ++i)
            value[i] = Invalid;
        for (int i = 0; i < 64; ++i)
            value[static_cast<unsigned char>(kBase64Alphabet[i])] = qint8(i);
        value[static_cast<unsigned char>(' ')] = Space;
        value[static_cast<unsigned char>('\t')] = Space;
        value[static_cast<unsigned char>('\n')] = Space;
        value[static_cast<unsigned char>('\r')] = Space;
        value[static_cast<unsigned char>('=')] = Pad;
    }
};
constexpr Base64Table kBase64;

// Bytes that appendEscaped copies as they are.
struct PlainTable
{
    bool plain[256];
    constexpr PlainTable() : plain()
    {
        // Bytes from 0x80 up are plain, so multi-byte UTF-8 passes through whole. Carriage return
        // is not: XML parsers turn a literal one into a line feed, and only a reference preserves
        // it.
        for (int i = 0; i < 256; ++i)
            plain[i] = i >= 0x20 && i != '&' && i != '<' && i != '>';
        plain[int('\t')] = true;
        plain[int('\n')] = true;
    }
};
constexpr PlainTable kPlain;

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

// A decimal or hexadecimal digit's value, or -1.
int digitValue(char c, bool hex)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hex && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool equalsIgnoringCase(std::string_view a, std::string_view lowerCase)
{
    if (a.size() != lowerCase.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Only a is folded, and only for ASCII letters, so the second argument must already be in
        // lower case.
        const char c = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] + 32) : a[i];
        if (c != lowerCase[i])
            return false;
    }
    return true;
}

} // namespace

// Returns the index of the first byte of the first bad sequence, or -1 when all the text is valid,
// which includes empty text.
qsizetype invalidUtf8At(QByteArrayView bytes)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        // ASCII runs, 32 bytes a step, then 8.
        while (i + 32 <= n) {
            quint64 words[4];
            std::memcpy(words, s + i, 32);
            // The mask picks the top bit of each byte, so a nonzero result means a non-ASCII byte
            // somewhere in the block. memcpy is used because the position need not be aligned.
            if ((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ULL)
                break;
            i += 32;
        }
        while (i + 8 <= n) {
            quint64 word;
            std::memcpy(&word, s + i, 8);
            if (word & 0x8080808080808080ULL)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        const unsigned char c = s[i];
        // The block loops stop before a word that holds a non-ASCII byte or when under 8 bytes
        // remain, so ASCII bytes can still come up here one at a time.
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length;
        // The minimum is the smallest code that needs this length. It catches overlong forms: C0
        // AF decodes to 0x2F, below 0x80, and is refused.
        char32_t code, minimum;
        if ((c & 0xE0) == 0xC0) {
            length = 2;
            code = c & 0x1F;
            minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            code = c & 0x0F;
            minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            code = c & 0x07;
            minimum = 0x10000;
        } else {
            return i;
        }
        // A sequence cut off by the end of the text is reported at its lead byte, before any
        // continuation byte is read.
        if (n - i < length)
            return i;
        for (int k = 1; k < length; ++k) {
            const unsigned char next = s[i + k];
            if ((next & 0xC0) != 0x80)
                return i;
            code = (code << 6) | (next & 0x3F);
        }
        // Surrogates are refused as well, since UTF-8 may not encode them.
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return i;
        i += length;
    }
    return -1;
}

bool decodeBase64(QByteArrayView text, std::string& out, qsizetype* badAt)
{
    const char* s = text.data();
    const qsizetype n = text.size();
    // Room for the largest possible result, as bytes are stored through a raw pointer: 7
    // characters reserve 6 bytes and yield at most 5. Any earlier content of out is overwritten.
    out.resize(size_t(n / 4 * 3 + 3));
    char* o = out.data();
    // Every return goes through done, directly or by way of bad, to cut out to the bytes written.
    // After a failure it therefore holds what was decoded before the bad spot.
    auto done = [&](bool ok) {
        out.resize(size_t(o - out.data()));
        return ok;
    };
    auto bad = [&](qsizetype at) {
        if (badAt)
            *badAt = at;
        return done(false);
    };
    auto value = [&](qsizetype at) { return kBase64.value[static_cast<unsigned char>(s[at])]; };
    quint32 group = 0;
    int sextets = 0;
    qsizetype i = 0;
    for (; i < n; ++i) {
        // The fast path is valid only between groups; with sextets pending, the next four
        // characters would not line up with three whole bytes.
        if (sextets == 0) {
            // Whole groups of four between line breaks, the bulk of the text, at once.
            while (n - i >= 4) {
                const qint8 a = value(i), b = value(i + 1), c = value(i + 2), d = value(i + 3);
                // The OR is negative as soon as one operand is, so a single test sends spaces,
                // padding and invalid characters to the slow path.
                if ((a | b | c | d) < 0)
                    break;
                const quint32 whole = quint32(a) << 18 | quint32(b) << 12 | quint32(c) << 6 | quint32(d);
                o[0] = char(whole >> 16);
                o[1] = char(whole >> 8);
                o[2] = char(whole);
                o += 3;
                i += 4;
            }
            // The fast loop may have consumed everything, and value(i) would then read past the
            // end.
            if (i >= n)
                break;
        }
        const qint8 v = value(i);
        if (v >= 0) {
            group = (group << 6) | quint32(v);
            if (++sextets == 4) {
                o[0] = char(group >> 16);
                o[1] = char(group >> 8);
                o[2] = char(group);
                o += 3;
                sextets = 0;
                group = 0;
            }
        } else if (v == Pad) {
            // Padding ends the data; from here the next loop accepts only whitespace and at most
            // two '=' in all.
            break;
        } else if (v != Space) {
            return bad(i);
        }
    }
    int pads = 0;
    for (; i < n; ++i) {
        if (s[i] == '=') {
            if (++pads > 2)
                return bad(i);
        } else if (!isSpace(s[i])) {
            return bad(i);
        }
    }
    // Sextets left over from an incomplete group decide the tail. Padding may be missing
    // altogether, but a wrong amount is an error, reported at the end of the text because no
    // single character is at fault.
    switch (sextets) {
    case 0:
        return pads == 0 ? done(true) : bad(n);
    case 1:
        // One sextet holds 6 bits, too few for a byte.
        return bad(n);
    case 2:
        // Two sextets hold 12 bits: one byte and 4 bits that are dropped. "QQ==" gives group 1040,
        // and 1040 >> 4 is 65, 'A'.
        if (pads != 0 && pads != 2)
            return bad(n);
        *o++ = char(group >> 4);
        return done(true);
    default:
        // Three sextets hold 18 bits: two bytes and 2 bits that are dropped, so "QUI=" and "QUI"
        // both give "AB".
        if (pads > 1)
            return bad(n);
        *o++ = char(group >> 10);
        *o++ = char(group >> 2);
        return done(true);
    }
}

void appendBase64(QByteArray& out, QByteArrayView bytes, QByteArrayView indent)
{
    // A multiple of 3, so padding can occur only at the end of the last line.
    constexpr qsizetype kBytesPerLine = 51; // 68 characters
    const qsizetype lines = (bytes.size() + kBytesPerLine - 1) / kBytesPerLine;
    const qsizetype characters = (bytes.size() + 2) / 3 * 4;
    // Written in place: pictures embedded in flat documents run to megabytes.
    const qsizetype start = out.size();
    // This must match exactly what the loop writes: 52 bytes make 2 lines and 72 characters, plus
    // an indent and a newline per line. Resizing may move the buffer, so neither bytes nor indent
    // may point into out.
    out.resize(start + lines * (indent.size() + 1) + characters);
    char* o = out.data() + start;
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    for (qsizetype line = 0; line < bytes.size(); line += kBytesPerLine) {
        o = std::copy(indent.begin(), indent.end(), o);
        const qsizetype end = qMin(bytes.size(), line + kBytesPerLine);
        for (qsizetype i = line; i < end; i += 3) {
            // Missing bytes of the last group count as zero bits, and '=' takes the place of
            // characters that would carry none of the data.
            const qsizetype left = end - i;
            const quint32 group = quint32(s[i]) << 16 | (left > 1 ? quint32(s[i + 1]) << 8 : 0) |
                                  (left > 2 ? quint32(s[i + 2]) : 0);
            *o++ = kBase64Alphabet[group >> 18];
            *o++ = kBase64Alphabet[(group >> 12) & 63];
            *o++ = left > 1 ? kBase64Alphabet[(group >> 6) & 63] : '=';
            *o++ = left > 2 ? kBase64Alphabet[group & 63] : '=';
        }
        *o++ = '\n';
    }
}

Integer parseInteger(QByteArrayView text)
{
    Integer result;
    const QByteArrayView t = trimmed(text);
    const char* p = t.data();
    const char* end = p + t.size();
    bool negative = false;
    if (p != end && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    // At least one character must follow the prefix, so a bare "0x" is read as decimal and fails
    // at 'x'. A sign may come first: "-0x10" is -16.
    const bool hex = end - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
    if (hex)
        p += 2;
    if (p == end)
        return result;
    quint64 magnitude = 0;
    bool overflow = false;
    for (; p != end; ++p) {
        const int digit = digitValue(*p, hex);
        if (digit < 0)
            return result;
        const quint64 base = hex ? 16 : 10;
        // Tested before multiplying, as the product would wrap. The loop carries on after an
        // overflow so that a later non-digit still returns the default result instead of
        // OutOfRange.
        if (magnitude > (std::numeric_limits<quint64>::max() - quint64(digit)) / base)
            overflow = true;
        magnitude = magnitude * base + quint64(digit);
    }
    result.status = Integer::OutOfRange;
    if (overflow)
        return result;
    constexpr quint64 kInt64Max = quint64(std::numeric_limits<qint64>::max());
    if (negative) {
        // The negative side reaches one further, to 2^63. That magnitude has no positive qint64 to
        // negate, so the minimum is assigned directly.
        if (magnitude > kInt64Max + 1)
            return result;
        result.value = magnitude == kInt64Max + 1 ? std::numeric_limits<qint64>::min() : -qint64(magnitude);
    } else if (magnitude > kInt64Max) {
        // Magnitudes from 2^63 to 2^64 - 1 are given in unsignedValue, and callers must look at
        // isUnsigned before using value.
        result.isUnsigned = true;
        result.unsignedValue = magnitude;
    } else {
        result.value = qint64(magnitude);
    }
    result.status = Integer::Ok;
    return result;
}

std::optional<double> parseReal(QByteArrayView text)
{
    const QByteArrayView t = trimmed(text);
    const char* p = t.data();
    const char* end = p + t.size();
    bool negative = false;
    if (p != end && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    // from_chars accepts a minus of its own, so without this test "--5" would be read as 5.
    if (p == end || *p == '-' || *p == '+')
        return std::nullopt;
    const std::string_view rest(p, size_t(end - p));
    double value;
    if (equalsIgnoringCase(rest, "nan")) {
        value = std::numeric_limits<double>::quiet_NaN();
    } else if (equalsIgnoringCase(rest, "inf") || equalsIgnoringCase(rest, "infinity")) {
        value = std::numeric_limits<double>::infinity();
    } else {
        const auto [ptr, ec] = std::from_chars(p, end, value, std::chars_format::general);
        // The whole text must be consumed, so "1.5x" fails, and so does a number outside the range
        // of double such as "1e999".
        if (ec != std::errc() || ptr != end)
            return std::nullopt;
    }
    return negative ? -value : value;
}

void appendReal(QByteArray& out, double value)
{
    if (std::isnan(value)) {
        out.append("nan");
    } else if (std::isinf(value)) {
        out.append(value < 0 ? "-infinity" : "+infinity");
    } else {
        char buffer[32];
        // Without a precision, to_chars writes the shortest text that reads back as the same
        // double, and 32 characters are enough for it.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        out.append(buffer, result.ptr - buffer);
    }
}

bool appendReference(std::string& out, std::string_view name)
{
    static constexpr std::pair<std::string_view, char> predefined[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [entity, character] : predefined) {
        if (name == entity) {
            out += character;
            return true;
        }
    }
    if (name.size() < 2 || name[0] != '#')
        return false;
    // Only the '#' is removed; an 'x' after it stays, to select hexadecimal.
    const std::optional<char32_t> code = parseCharacterReference(name.substr(1));
    if (code)
        appendUtf8(out, *code);
    return code.has_value();
}

std::optional<BadReference> appendDecoded(std::string& out, const char* from, const char* to,
                                          size_t maxLength)
{
    while (from < to) {
        const char* amp = static_cast<const char*>(std::memchr(from, '&', size_t(to - from)));
        if (!amp) {
            out.append(from, size_t(to - from));
            break;
        }
        out.append(from, size_t(amp - from));
        // The search covers maxLength bytes counted from the ampersand itself: a limit of 4 finds
        // the end of "&lt;" but not of "&amp;". The bound also keeps a stray ampersand from
        // causing a scan of all the remaining text.
        const char* semi =
            static_cast<const char*>(std::memchr(amp, ';', std::min(size_t(to - amp), maxLength)));
        if (!semi)
            return BadReference{.at = amp};
        const std::string_view name(amp + 1, size_t(semi - amp - 1));
        // On failure out keeps everything before the reference, and the returned pointer and name
        // refer to the input, which must outlive them.
        if (!appendReference(out, name))
            return BadReference{.at = amp, .terminated = true, .name = name};
        from = semi + 1;
    }
    return std::nullopt;
}

std::optional<char32_t> parseCharacterReference(std::string_view digits)
{
    const bool hex = !digits.empty() && digits[0] == 'x';
    if (hex)
        digits.remove_prefix(1);
    // Eight digits cannot overflow 32 bits in either base. Leading zeros count toward the eight.
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    char32_t code = 0;
    for (const char c : digits) {
        const int digit = digitValue(c, hex);
        if (digit < 0)
            return std::nullopt;
        code = code * (hex ? 16 : 10) + char32_t(digit);
    }
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    return code;
}

void appendUtf8(std::string& out, char32_t code)
{
    // Each further byte carries 6 bits: 0x20AC falls in the three-byte range and becomes E2 82 AC.
    // The code must already be a valid one, as nothing is checked here.
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

void appendEscaped(QByteArray& out, QByteArrayView utf8)
{
    const char* s = utf8.data();
    const char* end = s + utf8.size();
    while (s < end) {
        // Plain bytes are appended a run at a time, and the switch then handles the single byte
        // that ended the run.
        const char* run = s;
        while (s < end && kPlain.plain[static_cast<unsigned char>(*s)])
            ++s;
        out.append(run, s - run);
        if (s == end)
            break;
        switch (*s) {
        case '&':
            out.append("&amp;");
            break;
        case '<':
            out.append("&lt;");
            break;
        case '>':
            out.append("&gt;");
            break;
        default: {
            // Apart from the three cases above, the table stops only at control bytes below 0x20,
            // so two hexadecimal digits suffice: a carriage return becomes "&#x0D;".
            static const char hexDigits[] = "0123456789ABCDEF";
            const unsigned char c = static_cast<unsigned char>(*s);
            const char reference[] = {'&', '#', 'x', hexDigits[c >> 4], hexDigits[c & 15], ';'};
            out.append(reference, sizeof reference);
        }
        }
        ++s;
    }
}

QByteArrayView trimmed(QByteArrayView text)
{
    const char* b = text.data();
    const char* e = b + text.size();
    while (b < e && isSpace(*b))
        ++b;
    while (e > b && isSpace(e[-1]))
        --e;
    // The result is a view into the caller's bytes, empty when the text is all whitespace.
    return QByteArrayView(b, e - b);
}

} // namespace sw::PlistText
