#include "platform/CodePages.h"

#include "platform/Log.h"

#include <QSet>
#include <cerrno>
#include <iconv.h>
#include <mutex>
#include <span>
#include <utility>

namespace sw::CodePages {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Windows-1252 at 0x80...0x9F; the rest of the page is Latin-1.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// Mac Greek (10006) at 0x80...0xFF: glibc has no converter and no page near it.
constexpr char16_t kMacGreekHigh[128] = {
    0x00C4, 0x00B9, 0x00B2, 0x00C9, 0x00B3, 0x00D6, 0x00DC, 0x0385, 0x00E0, 0x00E2, 0x00E4, 0x0384, 0x00A8,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00A3, 0x2122, 0x00EE, 0x00EF, 0x2022, 0x00BD, 0x2030, 0x00F4,
    0x00F6, 0x00A6, 0x20AC, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x0393, 0x0394, 0x0398, 0x039B, 0x039E, 0x03A0,
    0x00DF, 0x00AE, 0x00A9, 0x03A3, 0x03AA, 0x00A7, 0x2260, 0x00B0, 0x00B7, 0x0391, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x0392, 0x0395, 0x0396, 0x0397, 0x0399, 0x039A, 0x039C, 0x03A6, 0x03AB, 0x03A8, 0x03A9, 0x03AC,
    0x039D, 0x00AC, 0x039F, 0x03A1, 0x2248, 0x03A4, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x03A5, 0x03A7, 0x0386,
    0x0388, 0x0153, 0x2013, 0x2015, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x0389, 0x038A, 0x038C, 0x038E,
    0x03AD, 0x03AE, 0x03AF, 0x03CC, 0x038F, 0x03CD, 0x03B1, 0x03B2, 0x03C8, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
    0x03B7, 0x03B9, 0x03BE, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03CE, 0x03C1, 0x03C3, 0x03C4,
    0x03B8, 0x03C9, 0x03C2, 0x03C7, 0x03C5, 0x03B6, 0x03CA, 0x03CB, 0x0390, 0x03B0, 0x00AD,
};

using ByteCharacter = std::pair<quint8, char16_t>;

// Apple's single bytes beside the double-byte tables of its CJK pages, which
// the Windows supersets they are decoded with leave undefined.
constexpr ByteCharacter kMacJapaneseBytes[] = {
    {0x80, 0x005C}, {0xA0, 0x00A0}, {0xFD, 0x00A9}, {0xFE, 0x2122}, {0xFF, 0x2026},
};
constexpr ByteCharacter kMacChineseBytes[] = {{0xA0, 0x00A0}, {0xFD, 0x00A9}, {0xFE, 0x2122}, {0xFF, 0x2026}};
// Mac Turkish is Mac Roman but for these letters.
constexpr ByteCharacter kMacTurkishLetters[] = {
    {0xDA, 0x011E}, {0xDB, 0x011F}, {0xDC, 0x0130}, {0xDD, 0x0131}, {0xDE, 0x015E}, {0xDF, 0x015F},
};

// How one code page is decoded.
struct Decoding
{
    QByteArray iconvName = {};
    // Bytes 0x80...0xFF of a single-byte page of our own (no converter then).
    const char16_t* high = nullptr;
    // Single bytes the converter refuses, and what they stand for.
    std::span<const ByteCharacter> refused = {};
    // Bytes of a single-byte page whose character differs from the converter's.
    std::span<const ByteCharacter> replaced = {};
};

Decoding decodingOf(int codePage)
{
    switch (codePage) {
    case 10000:
        return {.iconvName = "MACINTOSH"};
    case 10001:
        // Mac Japanese: glibc has no converter; CP932 is the Shift-JIS superset
        // and, unlike glibc's SHIFT_JIS, keeps 0x5C and 0x7E as ASCII.
        return {.iconvName = "CP932", .refused = kMacJapaneseBytes};
    case 10002:
        // Mac Traditional Chinese: Big5 itself, not CP950, whose lead bytes
        // would swallow Apple's single bytes 0xFD...0xFF.
        return {.iconvName = "BIG5", .refused = kMacChineseBytes};
    case 10003:
        // Mac Korean: CP949 (UHC), the EUC-KR superset.
        return {.iconvName = "CP949"};
    case 10004:
        // Mac Arabic: ISO 8859-6, whose letters and Arabic punctuation stand
        // where Mac Arabic has them.
        return {.iconvName = "ISO-8859-6"};
    case 10005:
        // Mac Hebrew: ISO 8859-8, whose letters stand where Mac Hebrew has them.
        return {.iconvName = "ISO-8859-8"};
    case 10006:
        return {.high = kMacGreekHigh};
    case 10007:
        return {.iconvName = "MAC-CYRILLIC"};
    case 10008:
        // Mac Simplified Chinese: GB2312 (EUC-CN) itself, not GBK, whose lead
        // bytes would swallow Apple's single bytes.
        return {.iconvName = "GB2312", .refused = kMacChineseBytes};
    case 10017:
        return {.iconvName = "MAC-UK"};
    case 10021:
        // Mac Thai: TIS-620, whose letters stand where Mac Thai has them.
        return {.iconvName = "TIS-620"};
    case 10029:
        return {.iconvName = "MAC-CENTRALEUROPE"};
    case 10079:
        return {.iconvName = "MAC-IS"};
    case 10081:
        return {.iconvName = "MACINTOSH", .replaced = kMacTurkishLetters};
    case 708:
        return {.iconvName = "ISO-8859-6"};
    case 819:
        return {.iconvName = "ISO-8859-1"};
    case 20866:
        return {.iconvName = "KOI8-R"};
    case 21866:
        return {.iconvName = "KOI8-U"};
    case 65001:
        return {.iconvName = "UTF-8"};
    default:
        // ISO 8859 pages 28591...28605.
        if (codePage > 28590 && codePage <= 28605)
            return {.iconvName = "ISO-8859-" + QByteArray::number(codePage - 28590)};
        // Windows and DOS pages by their number (CP1361 is Johab).
        return {.iconvName = "CP" + QByteArray::number(codePage)};
    }
}

QString decodeSingleByte(const QByteArray& bytes, const char16_t* high)
{
    QString text;
    text.reserve(bytes.size());
    for (char byte : bytes) {
        const quint8 b = quint8(byte);
        text.append(QChar(b < 0x80 ? char16_t(b) : high[b - 0x80]));
    }
    return text;
}

QString decode1252(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char byte : bytes) {
        const quint8 b = quint8(byte);
        text.append(QChar(b >= 0x80 && b < 0xA0 ? kWindows1252High[b - 0x80] : char16_t(b)));
    }
    return text;
}

// ASCII as it is, every other byte a replacement: the page is unknown here.
QString decodeUnknown(const QByteArray& bytes, int codePage)
{
    // Once per page, and for a bounded number of pages: the numbers come from
    // the documents.
    static std::mutex mutex;
    static QSet<int> reported;
    {
        const std::lock_guard lock(mutex);
        if (reported.size() < 64 && !reported.contains(codePage)) {
            reported.insert(codePage);
            SW_LOG() << "no converter for code page" << codePage
                     << "; its non-ASCII characters read as U+FFFD";
        }
    }
    QString text;
    text.reserve(bytes.size());
    for (char byte : bytes)
        text.append(QChar(quint8(byte) < 0x80 ? char16_t(byte) : kReplacement));
    return text;
}

std::optional<char16_t> refusedByte(quint8 byte, std::span<const ByteCharacter> refused)
{
    for (const auto& [b, character] : refused)
        if (b == byte)
            return character;
    return std::nullopt;
}

enum class BadBytes { Replace, Refuse };

// None when the page has no converter, or (refusing) at the first bad byte.
std::optional<QString> decodeWithIconv(const QByteArray& bytes, const Decoding& decoding, BadBytes bad,
                                       qsizetype* badByte)
{
    iconv_t converter = iconv_open("UTF-16LE", decoding.iconvName.constData());
    if (converter == iconv_t(-1)) {
        if (badByte)
            *badByte = -1;
        return std::nullopt;
    }
    QByteArray in = bytes;
    // Four bytes out per byte in is enough for any page: a character of two or
    // more bytes gives at most a surrogate pair.
    QByteArray out(bytes.size() * 4 + 8, Qt::Uninitialized);
    char* inPtr = in.data();
    size_t inLeft = size_t(in.size());
    char* outPtr = out.data();
    size_t outLeft = size_t(out.size());
    bool refused = false;
    while (inLeft > 0) {
        if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1) || errno == E2BIG)
            break;
        // A byte the converter refuses, or a double-byte character cut short:
        // what the page has for that byte alone, then go on after it.
        if (outLeft < 2)
            break;
        std::optional<char16_t> character = refusedByte(quint8(*inPtr), decoding.refused);
        if (!character && bad == BadBytes::Refuse) {
            refused = true;
            break;
        }
        outPtr[0] = char(character.value_or(kReplacement) & 0xFF);
        outPtr[1] = char(character.value_or(kReplacement) >> 8);
        outPtr += 2;
        outLeft -= 2;
        ++inPtr;
        --inLeft;
    }
    // Ends the converter's state (a pending shift sequence gives nothing here).
    iconv(converter, nullptr, nullptr, &outPtr, &outLeft);
    iconv_close(converter);
    if (refused) {
        if (badByte)
            *badByte = bytes.size() - qsizetype(inLeft);
        return std::nullopt;
    }
    QString text(reinterpret_cast<const QChar*>(out.constData()), (outPtr - out.data()) / 2);
    if (!decoding.replaced.empty() && text.size() == bytes.size()) {
        for (qsizetype i = 0; i < bytes.size(); ++i)
            for (const auto& [b, character] : decoding.replaced)
                if (quint8(bytes[i]) == b)
                    text[i] = QChar(character);
    }
    return text;
}

std::optional<QString> decode(const QByteArray& bytes, int codePage, BadBytes bad, qsizetype* badByte)
{
    if (bytes.isEmpty())
        return QString();
    const Decoding decoding = decodingOf(codePage);
    if (codePage != 1252 && !decoding.high)
        return decodeWithIconv(bytes, decoding, bad, badByte);
    QString text = codePage == 1252 ? decode1252(bytes) : decodeSingleByte(bytes, decoding.high);
    // One character per byte: a replacement stands for a byte the page lacks.
    const qsizetype lacking = text.indexOf(QChar(kReplacement));
    if (bad == BadBytes::Refuse && lacking >= 0) {
        if (badByte)
            *badByte = lacking;
        return std::nullopt;
    }
    return text;
}

} // namespace

QString decode(const QByteArray& bytes, int codePage)
{
    std::optional<QString> text = decode(bytes, codePage, BadBytes::Replace, nullptr);
    return text ? *text : decodeUnknown(bytes, codePage);
}

std::optional<QString> decodeStrictly(const QByteArray& bytes, int codePage, qsizetype* badByte)
{
    return decode(bytes, codePage, BadBytes::Refuse, badByte);
}

} // namespace sw::CodePages
