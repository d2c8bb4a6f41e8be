/*
 * Lists the text encodings on offer and turns bytes into text strictly, by number. Each lookup
 * goes through find() over one constant table, whose rows choose the decoder: a code page through
 * CodePages, or Qt's own converter when the page is 0. Bytes that do not fit give no text and, if
 * the caller wants it, a message.
 */
#include "foundation/TextEncodings.h"

#include "platform/CodePages.h"
#include "platform/Strings.h"

#include <QStringDecoder>

#include <array>

namespace sw {

namespace {

constexpr int fromCoreFoundation(unsigned cfNumber)
{
    // The high bit makes the result negative as an int: 0x0203 becomes 0x80000203, which is
    // -2147483133. Lists hold it in that signed form, which numberFromEntry() reads back.
    return int(0x80000000u | cfNumber);
}

struct Encoding
{
    int number;
    const char* name; // English display name, key of the strings table
    int codePage;     // 0: decoded by Qt
    // Consulted only when codePage is 0; the {} in the other rows is a mere filler.
    QStringConverter::Encoding qt;
};

// The default offer, in its order. The Mac pages decode as every other reader
// of Mac text does (CodePages).
const std::array<Encoding, 13> kEncodings{{
    {10, "Unicode (UTF-16)", 0, QStringConverter::Utf16},
    {4, "Unicode (UTF-8)", 0, QStringConverter::Utf8},
    {30, "Western (Mac OS Roman)", 10000, {}},
    {12, "Western (Windows Latin 1)", 1252, {}},
    {5, "Western (ISO Latin 1)", 0, QStringConverter::Latin1},
    {fromCoreFoundation(0x0203), "Western (ISO Latin 3)", 28593, {}},
    {fromCoreFoundation(0x020F), "Western (ISO Latin 9)", 28605, {}},
    {fromCoreFoundation(0x0001), "Japanese (Mac OS)", 10001, {}},
    {8, "Japanese (Windows, DOS)", 932, {}},
    {fromCoreFoundation(0x0002), "Traditional Chinese (Mac OS)", 10002, {}},
    {fromCoreFoundation(0x0007), "Cyrillic (Mac OS)", 10007, {}},
    {11, "Cyrillic (Windows)", 1251, {}},
    {fromCoreFoundation(0x0A02), "Cyrillic (KOI8-R)", 20866, {}},
}};

const Encoding* find(int number)
{
    for (const Encoding& encoding : kEncodings)
        if (encoding.number == number)
            return &encoding;
    // Null marks an unknown number, and callers must test for it; a found pointer stays valid
    // because the table is constant.
    return nullptr;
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
    // An optional rather than a special number, since negative values are real encodings. The
    // number may still be one the table lacks, which isKnown() tells.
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
    if (found->codePage) {
        // Still -1 after a failure means that no byte was at fault but the page itself is missing;
        // this picks the message below.
        qsizetype badByte = -1;
        std::optional<QString> text = CodePages::decodeStrictly(bytes, found->codePage, &badByte);
        if (!text && error)
            *error = badByte < 0
                         ? QStringLiteral("the character set %1 is not available").arg(swTr(found->name))
                         : QStringLiteral("the text is not valid %1 at byte %2")
                               .arg(swTr(found->name))
                               .arg(badByte);
        return text;
    }
    QStringDecoder decoder(found->qt);
    // Qt decodes lazily, when the result is converted to a QString. Declaring this as auto would
    // put the decoding off, and hasError() would be asked too early. UTF-16 without a byte order
    // mark is taken in the machine's byte order.
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        if (error)
            *error = QStringLiteral("the text is not valid %1").arg(swTr(found->name));
        // The partly decoded text, with replacement characters for the bad bytes, is dropped
        // rather than returned.
        return std::nullopt;
    }
    return text;
}

} // namespace sw
