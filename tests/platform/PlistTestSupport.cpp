/*
 * Compares two property-list trees and describes the first difference found, or returns an empty
 * string when they match. Dictionaries and arrays are walked recursively, each level adding its
 * key or index to the path, and the first non-empty answer is passed straight up. Other values are
 * compared at the end of the path. Two small builders make dictionaries and UTC dates for the
 * expected side.
 */
#include "PlistTestSupport.h"

#include "platform/PropertyList.h"

#include <QDateTime>
#include <QDebug>
#include <cstring>

namespace sw::test {

namespace {
QString show(const QVariant& value)
{
    QString text;
    // The temporary QDebug is destroyed at the end of this statement, so the text is complete
    // before it is cut to 200 characters.
    QDebug(&text) << value;
    return text.left(200);
}
} // namespace

QString plistDifference(const QVariant& actual, const QVariant& expected, const QString& path)
{
    const QString where = path.isEmpty() ? QStringLiteral("/") : path;
    // Checked first so that no conversion hides a difference: an integer 1 does not match a double
    // 1.0. Past this point the type of expected holds for actual too.
    if (actual.metaType() != expected.metaType())
        return QStringLiteral("%1: type %2, expected %3 (%4 vs %5)")
            .arg(where, QString::fromLatin1(actual.metaType().name()),
                 QString::fromLatin1(expected.metaType().name()), show(actual), show(expected));
    switch (expected.typeId()) {
    case QMetaType::QVariantMap: {
        const QVariantMap a = actual.toMap();
        const QVariantMap e = expected.toMap();
        // QVariantMap keeps its keys sorted, so insertion order does not matter here.
        if (a.keys() != e.keys())
            return QStringLiteral("%1: keys %2, expected %3")
                .arg(where, a.keys().join(QLatin1Char(',')), e.keys().join(QLatin1Char(',')));
        for (auto it = e.cbegin(); it != e.cend(); ++it) {
            const QString difference =
                plistDifference(a.value(it.key()), it.value(), path + QLatin1Char('/') + it.key());
            if (!difference.isEmpty())
                return difference;
        }
        return {};
    }
    case QMetaType::QVariantList: {
        const QVariantList a = actual.toList();
        const QVariantList e = expected.toList();
        if (a.size() != e.size())
            return QStringLiteral("%1: %2 elements, expected %3").arg(where).arg(a.size()).arg(e.size());
        for (qsizetype i = 0; i < e.size(); ++i) {
            const QString difference =
                plistDifference(a.at(i), e.at(i), path + QLatin1Char('/') + QString::number(i));
            if (!difference.isEmpty())
                return difference;
        }
        return {};
    }
    case QMetaType::Double: {
        const double a = actual.toDouble();
        const double e = expected.toDouble();
        // NaN is unequal to itself, so two NaNs match whatever their bits. Other doubles must
        // agree bit for bit, since == would accept 0.0 for -0.0.
        if ((a != a && e != e) || std::memcmp(&a, &e, sizeof a) == 0)
            return {};
        break;
    }
    case QMetaType::QDateTime: {
        const QDateTime a = actual.toDateTime();
        // QDateTime's == compares instants, so a local time for the same instant would otherwise
        // pass.
        if (a.timeSpec() != Qt::UTC)
            return QStringLiteral("%1: date not in UTC").arg(where);
        if (a == expected.toDateTime())
            return {};
        break;
    }
    default:
        if (actual == expected)
            return {};
    }
    return QStringLiteral("%1: %2, expected %3").arg(where, show(actual), show(expected));
}

QVariantMap plistDict(std::initializer_list<std::pair<QString, QVariant>> entries)
{
    QVariantMap map;
    for (const auto& [key, value] : entries)
        map.insert(key, value);
    return map;
}

QDateTime utc(int year, int month, int day, int hour, int minute, int second, int msec)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec), Qt::UTC);
}

} // namespace sw::test
