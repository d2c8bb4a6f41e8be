/*
 * Reads numbers and lengths out of text, converts points to display units, and builds unique names
 * and percent-encoded strings. The functions keep no state between calls; the three readers share
 * the 255-character cut and leave the parsing to NumberText.
 */
#include "foundation/ConversionUtilities.h"

#include "foundation/NumberText.h"

#include <algorithm>

namespace {

// The catalogue readers hand the text to the C library as at most 255 bytes
// of an 8-bit encoding; only the first 255 characters can matter.
QStringView cBytes(const QString& text)
{
    return QStringView(text).left(255);
}

} // namespace

int GetIntFromCFString(const QString& text)
{
    return sw::NumberText::leadingInt(cBytes(text));
}

float GetFloatFromCFString(const QString& text)
{
    return float(sw::NumberText::leadingDouble(cBytes(text)));
}

float GetFloatFromCFStringWithUnits(const QString& text, int* units)
{
    const QStringView bytes = cBytes(text);
    qsizetype numberEnd = 0;
    // Only ASCII digits and points count, since isDigit also accepts other scripts' digits; a sign
    // or leading space ends the run at once.
    while (numberEnd < bytes.size() && (bytes[numberEnd].isDigit() || bytes[numberEnd] == u'.') &&
           bytes[numberEnd].unicode() < 128)
        ++numberEnd;
    const bool millimetres = bytes.contains(u'm');
    // "10 mm" gives 10 * 72 / 25.4, about 28.35 points, and "10" gives 720.
    const double factor = millimetres ? 72.0 / 25.4 : 72.0;
    if (units)
        *units = millimetres ? 0 : 1;
    return float(sw::NumberText::leadingDouble(bytes.left(numberEnd)) * factor);
}

double convertDotToMeasurementUnits(int units)
{
    switch (units) {
    case 0:
        return 25.4 / 72.0;
    case 1:
        return 1.0 / 72.0;
    default:
        return 1.0;
    }
}

CDDString stringForMeasurementUnit(int units)
{
    switch (units) {
    case 0:
        return QStringLiteral("mm");
    case 1:
        return QStringLiteral("in");
    default:
        return QStringLiteral("pt");
    }
}

int decimalsOfMeasurementUnit(int units)
{
    return units == 1 ? 3 : 2;
}

QString uniqueName(const QString& base, const QStringList& names)
{
    // 64 bits keep highest + 1 from overflowing when a name ends in the largest int.
    qint64 highest = -1;
    for (const QString& name : names) {
        if (!name.startsWith(base))
            continue;
        // With base "Card", the names "Card" and "Card 3" count 0 and 3, giving "Card 4";
        // "Cardinal" counts 0, as no number follows the base.
        const qint64 number =
            name.size() == base.size() ? 0 : sw::NumberText::leadingInt(QStringView(name).mid(base.size()));
        highest = std::max(highest, number);
    }
    if (highest < 0)
        return base;
    return base + QStringLiteral(" %1").arg(highest + 1);
}

QString urlEncode(const QString& text)
{
    static const char kHex[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    QString out;
    out.reserve(utf8.size() * 3);
    for (const char byte : utf8) {
        // Unsigned, so bytes from 0x80 up give a table index of 8 to 15, not a negative one.
        const auto b = static_cast<unsigned char>(byte);
        out += u'%';
        out += QLatin1Char(kHex[b >> 4]);
        out += QLatin1Char(kHex[b & 15]);
    }
    return out;
}
