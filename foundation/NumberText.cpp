/*
 * Scans number text by hand and converts only the span the scan accepted, so the syntax is settled
 * here and not by the C library. The floating-point readers share numberLength and convert; the
 * integer readers share a template that accumulates the digits itself. Nothing is kept between
 * calls but one C locale object, made on first use.
 */
#include "foundation/NumberText.h"

#include <QByteArray>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace sw::NumberText {

namespace {

bool isAsciiSpace(QChar c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

qsizetype skipSpace(QStringView text, qsizetype i)
{
    while (i < text.size() && isAsciiSpace(text[i]))
        ++i;
    return i;
}

qsizetype skipDigits(QStringView text, qsizetype i)
{
    while (i < text.size() && isDigit(text[i]))
        ++i;
    return i;
}

// Length of the number syntax starting at i (0 when there is none).
qsizetype numberLength(QStringView text, qsizetype start)
{
    qsizetype i = start;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    const qsizetype intStart = i;
    i = skipDigits(text, i);
    bool digits = i > intStart;
    if (i < text.size() && text[i] == u'.') {
        const qsizetype fracStart = i + 1;
        const qsizetype fracEnd = skipDigits(text, fracStart);
        // A point belongs to the number when digits stand on either side of it: "5." and ".5"
        // count whole, a lone "." is no number.
        if (digits || fracEnd > fracStart) {
            digits = true;
            i = fracEnd;
        }
    }
    if (!digits)
        return 0;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype e = i + 1;
        if (e < text.size() && (text[e] == u'+' || text[e] == u'-'))
            ++e;
        const qsizetype expEnd = skipDigits(text, e);
        // The exponent is taken only when it has digits, so "2em" ends after the 2.
        if (expEnd > e)
            i = expEnd;
    }
    return i - start;
}

locale_t cLocale()
{
    // Initialised once, even with several threads calling, and kept for the life of the process.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

double convert(QStringView number)
{
    // The view may be a slice with no terminating NUL, which strtod_l needs; the copy supplies it.
    const QByteArray bytes = number.toLatin1();
    return strtod_l(bytes.constData(), nullptr, cLocale());
}

template <typename Int> Int leadingInteger(QStringView text)
{
    qsizetype i = skipSpace(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    // Accumulate towards the sign so that the minimum of the type is reachable.
    Int value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        const Int digit = Int(text[i].unicode() - u'0');
        if (negative) {
            // Tested before multiplying, since signed overflow is undefined. For int and digit 8
            // the limit is -214748364, so -2147483648 is still reached; digit 9 moves the limit to
            // -214748363 and saturates.
            if (value < (std::numeric_limits<Int>::min() + digit) / 10)
                return std::numeric_limits<Int>::min();
            value = value * 10 - digit;
        } else {
            if (value > (std::numeric_limits<Int>::max() - digit) / 10)
                return std::numeric_limits<Int>::max();
            value = value * 10 + digit;
        }
    }
    return value;
}

} // namespace

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString exact(double value)
{
    return QString::number(value, 'g', 17);
}

double leadingDouble(QStringView text, qsizetype* end)
{
    const qsizetype start = skipSpace(text, 0);
    const qsizetype length = numberLength(text, start);
    // The index counts from the start of the text, white space included: two spaces and then
    // "2.5pt" give 5.
    if (end)
        *end = length ? start + length : 0;
    return length ? convert(text.mid(start, length)) : 0.0;
}

int leadingInt(QStringView text)
{
    return leadingInteger<int>(text);
}

qint64 leadingInt64(QStringView text)
{
    return leadingInteger<qint64>(text);
}

QString rectText(double x, double y, double w, double h)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}").arg(exact(x), exact(y), exact(w), exact(h));
}

std::array<double, 4> rectFromText(QStringView text)
{
    std::array<double, 4> values{0, 0, 0, 0};
    size_t found = 0;
    for (qsizetype i = 0; i < text.size() && found < values.size();) {
        const QChar c = text[i];
        const qsizetype length =
            (isDigit(c) || c == u'+' || c == u'-' || c == u'.') ? numberLength(text, i) : 0;
        if (!length) {
            // A sign or point with no number behind it is passed over alone: "+-5" skips the plus
            // and reads -5.
            ++i;
            continue;
        }
        values[found++] = convert(text.mid(i, length));
        i += length;
    }
    return values;
}

} // namespace sw::NumberText
