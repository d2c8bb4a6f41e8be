#include "platform/rtf/RtfCodePage.h"

#include <cerrno>
#include <iconv.h>

namespace sw::RtfCodePage {

namespace {

// Windows-1252 at 0x80...0x9F; the rest of the page is Latin-1.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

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

QByteArray iconvName(int codePage)
{
    switch (codePage) {
    case 10000:
        return "MACINTOSH";
    case 65001:
        return "UTF-8";
    default:
        return "CP" + QByteArray::number(codePage);
    }
}

} // namespace

int codePageOfCharset(int charset)
{
    switch (charset) {
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    default:
        return 0;
    }
}

QString decode(const QByteArray& bytes, int codePage)
{
    if (bytes.isEmpty())
        return {};
    if (codePage == 0 || codePage == 1252)
        return decode1252(bytes);
    iconv_t converter = iconv_open("UTF-16LE", iconvName(codePage).constData());
    if (converter == iconv_t(-1))
        return decode1252(bytes);
    QByteArray in = bytes;
    QByteArray out(bytes.size() * 4 + 8, Qt::Uninitialized);
    char* inPtr = in.data();
    size_t inLeft = size_t(in.size());
    char* outPtr = out.data();
    size_t outLeft = size_t(out.size());
    QString text;
    while (inLeft > 0) {
        if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1))
            break;
        if (errno == E2BIG)
            break; // cannot happen with four bytes out per byte in
        // A byte the page does not map: a replacement character, then go on.
        const qsizetype done = outPtr - out.data();
        if (outLeft < 2)
            break;
        out[done] = char(0xFD);
        out[done + 1] = char(0xFF);
        outPtr += 2;
        outLeft -= 2;
        ++inPtr;
        --inLeft;
    }
    iconv_close(converter);
    const qsizetype length = (outPtr - out.data()) / 2;
    text = QString(reinterpret_cast<const QChar*>(out.constData()), length);
    return text;
}

} // namespace sw::RtfCodePage
