#pragma once
// Comparing property-list trees in tests: exact types, NaN equal to NaN, -0.0 distinct
// from 0.0, dates compared as UTC instants.

#include <QString>
#include <QVariant>

namespace sw::test {

// Empty when the trees match; otherwise where and how they first differ.
QString plistDifference(const QVariant& actual, const QVariant& expected, const QString& path = QString());

// A dictionary from alternating keys and values.
QVariantMap plistDict(std::initializer_list<std::pair<QString, QVariant>> entries);

QDateTime utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0);

} // namespace sw::test

#define SW_COMPARE_PLIST(actual, expected)                                                                   \
    do {                                                                                                     \
        const QString plistDiff = ::sw::test::plistDifference((actual), (expected));                         \
        if (!plistDiff.isEmpty())                                                                            \
            QFAIL(qPrintable(plistDiff));                                                                    \
    } while (false)
