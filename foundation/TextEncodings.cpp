#include "foundation/TextEncodings.h"

#include "platform/Strings.h"

#include <QStringDecoder>

#include <array>
#include <cerrno>
#include <iconv.h>

namespace sw {

namespace {

constexpr int fromCoreFoundation(unsigned cfNumber)
{
    return int(0x80000000u | cfNumber);
}

struct Encoding
{
    int number;
    const char* name;  // English display name, key of the strings table
    const char* iconv; // nullptr: decoded by Qt
    QStringConverter::Encoding qt;
};

// The default offer, in its order.
const std::array<Encoding, 13> kEncodings{{
    {10, "Unicode (UTF-16)", nullptr, QStringConverter::Utf16},
    {4, "Unicode (UTF-8)", nullptr, QStringConverter::Utf8},
    {30, "Western (Mac OS Roman)", "MACINTOSH", {}},
    {12, "Western (Windows Latin 1)", "CP1252", {}},
    {5, "Western (ISO Latin 1)", nullptr, QStringConverter::Latin1},
    {fromCoreFoundation(0x0203), "Western (ISO Latin 3)", "ISO-8859-3", {}},
    {fromCoreFoundation(0x020F), "Western (ISO Latin 9)", "ISO-8859-15", {}},
    {fromCoreFoundation(0x0001), "Japanese (Mac OS)", "SHIFT_JIS", {}},
    {8, "Japanese (Windows, DOS)", "CP932", {}},
    {fromCoreFoundation(0x0002), "Traditional Chinese (Mac OS)", "BIG5", {}},
    {fromCoreFoundation(0x0007), "Cyrillic (Mac OS)", "MAC-CYRILLIC", {}},
    {11, "Cyrillic (Windows)", "CP1251", {}},
    {fromCoreFoundation(0x0A02), "Cyrillic (KOI8-R)", "KOI8-R", {}},
}};

const Encoding* find(int number)
{
    for (const Encoding& encoding : kEncodings)
        if (encoding.number == number)
            return &encoding;
    return nullptr;
}

std::optional<QString> decodeWithIconv(const QByteArray& bytes, const char* charset, QString* error)
{
    iconv_t cd = iconv_open("UTF-8", charset);
    if (cd == iconv_t(-1)) {
        if (error)
            *error = QStringLiteral("the character set %1 is not available").arg(QLatin1String(charset));
        return std::nullopt;
    }
    QByteArray out;
    out.resize(bytes.size() * 4 + 16); // one input byte gives at most four UTF-8 bytes here
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char* outPtr = out.data();
    size_t outLeft = size_t(out.size());
    bool ok = iconv(cd, &in, &inLeft, &outPtr, &outLeft) != size_t(-1) &&
              iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != size_t(-1);
    const int failure = errno;
    iconv_close(cd);
    if (!ok) {
        if (error)
            *error =
                failure == EILSEQ || failure == EINVAL
                    ? QStringLiteral("the text is not valid %1 at byte %2")
                          .arg(QLatin1String(charset))
                          .arg(bytes.size() - qsizetype(inLeft))
                    : QStringLiteral("the text could not be converted from %1").arg(QLatin1String(charset));
        return std::nullopt;
    }
    out.truncate(out.size() - qsizetype(outLeft));
    return QString::fromUtf8(out);
}

} // namespace

QStringList TextEncodings::defaultList()
{
    QStringList list;
    for (const Encoding& encoding : kEncodings)
        list.append(QString::number(encoding.number));
    return list;
}

std::optional<int> TextEncodings::numberFromEntry(const QString& entry)
{
    bool ok = false;
    const int number = entry.trimmed().toInt(&ok);
    if (ok)
        return number;
    return std::nullopt;
}

bool TextEncodings::isKnown(int encoding)
{
    return find(encoding) != nullptr;
}

QString TextEncodings::displayName(int encoding)
{
    const Encoding* found = find(encoding);
    return found ? swTr(found->name) : QString();
}

std::optional<QString> TextEncodings::decode(const QByteArray& bytes, int encoding, QString* error)
{
    const Encoding* found = find(encoding);
    if (!found) {
        if (error)
            *error = QStringLiteral("unknown text encoding %1").arg(encoding);
        return std::nullopt;
    }
    if (found->iconv)
        return decodeWithIconv(bytes, found->iconv, error);
    QStringDecoder decoder(found->qt);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        if (error)
            *error = QStringLiteral("the text is not valid %1").arg(swTr(found->name));
        return std::nullopt;
    }
    return text;
}

} // namespace sw
