/*
 * Converts property list dates between XML text, seconds since 2001 and milliseconds since 1970,
 * the last being the common form. Text is split into calendar fields and turned into a day number
 * and a time of day; writing runs the same steps backwards. Parsing text and converting from
 * seconds both refuse times outside one shared range.
 */
#include "platform/PlistDate.h"

#include <QDateTime>
#include <cmath>
#include <cstdio>

namespace sw::PlistDate {

namespace {

constexpr qint64 kMSecsPerDay = 86400000LL;
// In milliseconds this is 1e15, far inside what qint64 holds, so the conversions within the range
// cannot overflow.
constexpr double kMaxReferenceSeconds = 1e12;

// Days since 1970-01-01 of a civil date (H. Hinnant's algorithm).
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d)
{
    // Years are counted from March, which puts the leap day last. For 2001-01-01, y becomes 2000,
    // era 5, yoe 0 and doy 306, giving 730485 + 306 - 719468 = 11323 days, the day of
    // kReferenceMSecs.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first: -1 gives era -1 and yoe
    // 399.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + qint64(doe) - 719468;
}

void civilFromDays(qint64 z, qint64& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // The corrections take out leap days before dividing: day 1460, the first leap day of an era,
    // gives 1459 / 365 = 3, not 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = qint64(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

bool isLeap(qint64 y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

unsigned daysInMonth(qint64 y, unsigned m)
{
    static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// Reads exactly `count` digits.
bool digits(const char*& p, const char* end, int count, unsigned& value)
{
    if (end - p < count)
        return false;
    value = 0;
    for (int i = 0; i < count; ++i, ++p) {
        if (*p < '0' || *p > '9')
            return false;
        value = value * 10 + unsigned(*p - '0');
    }
    return true;
}

bool expect(const char*& p, const char* end, char c)
{
    if (p == end || *p != c)
        return false;
    ++p;
    return true;
}

} // namespace

std::optional<qint64> parseText(QByteArrayView text)
{
    const char* p = text.data();
    const char* end = p + text.size();
    const bool negative = p != end && *p == '-';
    if (negative)
        ++p;
    qint64 year = 0;
    int yearDigits = 0;
    // Stopping at seven digits keeps the later arithmetic within qint64; an eighth digit then
    // fails where '-' is expected.
    while (p != end && *p >= '0' && *p <= '9' && yearDigits < 7) {
        year = year * 10 + (*p++ - '0');
        ++yearDigits;
    }
    if (yearDigits < 4)
        return std::nullopt;
    if (negative)
        year = -year;
    unsigned month, day, hour, minute, second;
    if (!expect(p, end, '-') || !digits(p, end, 2, month) || !expect(p, end, '-') ||
        !digits(p, end, 2, day) || !expect(p, end, 'T') || !digits(p, end, 2, hour) || !expect(p, end, ':') ||
        !digits(p, end, 2, minute) || !expect(p, end, ':') || !digits(p, end, 2, second) ||
        !expect(p, end, 'Z') || p != end)
        return std::nullopt;
    // The month is checked before daysInMonth uses it as an index. A leap second, 60, is refused.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 59)
        return std::nullopt;
    const qint64 msecs =
        daysFromCivil(year, month, day) * kMSecsPerDay + (hour * 3600 + minute * 60 + second) * 1000LL;
    if (!isRepresentable(msecs))
        return std::nullopt;
    return msecs;
}

void appendText(QByteArray& out, qint64 msecs)
{
    qint64 days = msecs / kMSecsPerDay;
    qint64 rest = msecs % kMSecsPerDay;
    // Rounds down for times before 1970: -1 ms becomes day -1 with 86399999 ms left, written as
    // 1969-12-31T23:59:59Z.
    if (rest < 0) {
        rest += kMSecsPerDay;
        --days;
    }
    qint64 year;
    unsigned month, day;
    civilFromDays(days, year, month, day);
    const unsigned seconds = unsigned(rest / 1000);
    char buffer[48];
    const int n = std::snprintf(buffer, sizeof buffer, "%s%04lld-%02u-%02uT%02u:%02u:%02uZ",
                                year < 0 ? "-" : "", static_cast<long long>(year < 0 ? -year : year), month,
                                day, seconds / 3600, seconds / 60 % 60, seconds % 60);
    out.append(buffer, n);
}

bool isRepresentable(qint64 msecs)
{
    const qint64 limit = qint64(kMaxReferenceSeconds) * 1000;
    return msecs - kReferenceMSecs >= -limit && msecs - kReferenceMSecs <= limit;
}

std::optional<qint64> fromReferenceSeconds(double seconds)
{
    // Rejected before the multiplication and llround, whose result is unspecified for NaN or
    // values too large for the integer type.
    if (!std::isfinite(seconds) || std::fabs(seconds) > kMaxReferenceSeconds)
        return std::nullopt;
    return std::llround(seconds * 1000.0) + kReferenceMSecs;
}

double toReferenceSeconds(qint64 msecs)
{
    return double(msecs - kReferenceMSecs) / 1000.0;
}

QDateTime toDateTime(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

} // namespace sw::PlistDate
