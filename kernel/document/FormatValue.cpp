/*
 * Turns a value and a format into text, scanning the format from left to right. FormatValue
 * replaces the "#" codes first; when that leaves the format as it was, it goes to FormatCalendar
 * with the value's date, and conversion expands its "%" codes one at a time. An empty format takes
 * neither path.
 */
#include "kernel/document/FormatValue.h"

#include "foundation/CDDVariant.h"

namespace {

// Any other object gives an invalid date, and the calendar format is still applied to it: "%d"
// then gives "00", since an invalid QDate has day 0.
QDateTime dateOf(const CDDVariant& value)
{
    return value.object.metaType().id() == QMetaType::QDateTime ? value.object.toDateTime() : QDateTime();
}

// The page number as a letter; outside 1 to 26 the number itself.
QString letter(int number, char first)
{
    if (number < 1 || number > 26)
        return QString::number(number);
    // Counts from the first letter: 3 with 'A' gives 'C'.
    return QString(QChar(first + number - 1));
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString conversion(QChar code, const QDateTime& date, const QLocale& locale)
{
    const QDate day = date.date();
    const QTime time = date.time();
    switch (code.unicode()) {
    case 'a':
        return locale.dayName(day.dayOfWeek(), QLocale::ShortFormat);
    case 'A':
        return locale.dayName(day.dayOfWeek(), QLocale::LongFormat);
    case 'b':
        return locale.monthName(day.month(), QLocale::ShortFormat);
    case 'B':
        return locale.monthName(day.month(), QLocale::LongFormat);
    case 'c': // the calendar format's own shorthand for "%X %x"
        return locale.toString(time, QLocale::ShortFormat) + QLatin1Char(' ') +
               locale.toString(day, QLocale::ShortFormat);
    case 'd':
        return twoDigits(day.day());
    case 'e': // unpadded, where strftime pads with a space
        return QString::number(day.day());
    case 'F': // milliseconds, where strftime gives the ISO date
        return QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0'));
    case 'H':
        return twoDigits(time.hour());
    case 'I':
        // Hours 0 and 12 both show as 12, and 13 shows as 01.
        return twoDigits(time.hour() % 12 == 0 ? 12 : time.hour() % 12);
    case 'j':
        return QStringLiteral("%1").arg(day.dayOfYear(), 3, 10, QLatin1Char('0'));
    case 'm':
        return twoDigits(day.month());
    case 'M':
        return twoDigits(time.minute());
    case 'p':
        return time.hour() < 12 ? locale.amText() : locale.pmText();
    case 'S':
        return twoDigits(time.second());
    case 'w':
        // Qt counts Monday as 1 to Sunday as 7; the remainder makes Sunday 0.
        return QString::number(day.dayOfWeek() % 7);
    case 'x':
        return locale.toString(day, QLocale::ShortFormat);
    case 'X':
        return locale.toString(time, QLocale::ShortFormat);
    case 'y':
        return twoDigits(day.year() % 100);
    case 'Y':
        return QString::number(day.year());
    case 'Z':
        return date.timeZoneAbbreviation();
    case 'z': {
        // Seconds to minutes, with the sign split off so that both divisions work on a positive
        // number: -12600 gives -210, hence "-0330".
        const int offset = date.offsetFromUtc() / 60;
        const int magnitude = std::abs(offset);
        return (offset < 0 ? QStringLiteral("-") : QStringLiteral("+")) + twoDigits(magnitude / 60) +
               twoDigits(magnitude % 60);
    }
    case '%':
        return QStringLiteral("%");
    default:
        return QStringLiteral("%") + code;
    }
}

} // namespace

QString FormatCalendar(const QDateTime& date, const QString& format, const QLocale& locale)
{
    QString result;
    result.reserve(format.size());
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != QLatin1Char('%') || i + 1 == format.size()) {
            result += format[i];
            continue;
        }
        // Steps over the code as well, so "%%d" gives "%d" and not a percent sign and the day.
        result += conversion(format[++i], date, locale);
    }
    return result;
}

CDDString FormatValue(const CDDVariant& value, const CDDString& format)
{
    const QString& codes = format.string();
    if (codes.isEmpty())
        return value.GetStringValue();
    QString result;
    result.reserve(codes.size());
    for (qsizetype i = 0; i < codes.size(); ++i) {
        if (codes[i] != QLatin1Char('#') || i + 1 == codes.size()) {
            result += codes[i];
            continue;
        }
        switch (codes[++i].unicode()) {
        case 'd':
        case 'D': {
            // The type is switched on a copy, so GetStringValue works from the object whatever
            // type the value came with, and the caller's value keeps its type.
            CDDVariant date = value;
            date.type = CDDVariant::kObject;
            result += date.GetStringValue();
            break;
        }
        case 'p':
        case 'P':
            result += QString::number(value.value1);
            break;
        case 'c':
        case 'C':
            result += QString::number(value.value2);
            break;
        case 'A':
            result += letter(value.value1, 'A');
            break;
        case 'a':
            result += letter(value.value1, 'a');
            break;
        default: // "#_" and every other code vanish
            break;
        }
    }
    // A replaced or dropped code makes the result differ: "#P/#C" with 3 and 12 returns "3/12"
    // here, while "%d.%m" passes through unchanged and is read as a calendar format.
    if (result != codes)
        return result;
    return FormatCalendar(dateOf(value), codes);
}
