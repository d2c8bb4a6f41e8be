/*
 * Reduces numbers and text to an int by clamping, so out-of-range input ends at the nearest limit
 * and does not wrap. intValue also reads strings, while decode takes numbers only.
 */
#include "text/CodedInteger.h"

#include "platform/VariantNumbers.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <limits>

namespace sw::CodedInteger {

namespace {

constexpr long long IntMin = std::numeric_limits<int>::min();
constexpr long long IntMax = std::numeric_limits<int>::max();

int clampedInt(long long value)
{
    return int(std::clamp(value, IntMin, IntMax));
}

int fromString(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    long long value = 0;
    // Capping at IntMax + 1 stops long digit strings from overflowing, yet still lets
    // "-2147483648" reach IntMin exactly.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min(value * 10 + (text[i].unicode() - u'0'), IntMax + 1);
    return clampedInt(negative ? -value : value);
}

int fromNumber(const QVariant& value)
{
    if (sw::isRealVariant(value)) {
        const double d = value.toDouble();
        // Tested first, because clamping leaves NaN as it is and converting that to int is
        // undefined.
        if (std::isnan(d))
            return 0;
        return int(std::clamp(std::trunc(d), double(IntMin), double(IntMax)));
    }
    // Handled apart because a large unsigned value would turn negative as a long long: 2^64 - 1
    // would become -1.
    if (value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::ULong)
        return int(std::min<qulonglong>(value.toULongLong(), qulonglong(IntMax)));
    return clampedInt(value.toLongLong());
}

} // namespace

int intValue(const QVariant& value)
{
    if (sw::isNumericVariant(value))
        return fromNumber(value);
    if (value.typeId() == QMetaType::QString)
        return fromString(value.toString());
    if (value.typeId() == QMetaType::QByteArray)
        return fromString(QString::fromUtf8(value.toByteArray()));
    return 0;
}

std::optional<int> decode(const QVariant& coded)
{
    if (!sw::isNumericVariant(coded))
        return std::nullopt;
    return fromNumber(coded);
}

} // namespace sw::CodedInteger
