#pragma once
// Keyed archives laid out by hand in tests, the way the platform's archiver
// lays them out: "$objects" starts with "$null", object records name their class
// through {"$classname", "$classes"} records, references are UIDs.

#include "platform/PropertyList.h"

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace sw::test {

class HandArchive
{
public:
    static QVariant uid(qsizetype index) { return QVariant::fromValue(PlistUid{quint64(index)}); }

    // Any value of the object table (a string, number or data object, or a raw record).
    qsizetype add(const QVariant& value)
    {
        m_objects.append(value);
        return m_objects.size() - 1;
    }
    // An object record; classes from the class up ("NSColor", "NSObject" is added).
    qsizetype object(QStringList classes, QVariantMap fields)
    {
        classes.append(QStringLiteral("NSObject"));
        fields.insert(QStringLiteral("$class"),
                      uid(add(QVariantMap{{QStringLiteral("$classname"), classes.first()},
                                          {QStringLiteral("$classes"), classes}})));
        return add(fields);
    }
    qsizetype array(const QList<qsizetype>& elements)
    {
        QVariantList uids;
        for (qsizetype e : elements)
            uids.append(uid(e));
        return object({QStringLiteral("NSArray")}, {{QStringLiteral("NS.objects"), uids}});
    }
    qsizetype dictionary(const QList<std::pair<qsizetype, qsizetype>>& entries)
    {
        QVariantList keys, values;
        for (const auto& [k, v] : entries) {
            keys.append(uid(k));
            values.append(uid(v));
        }
        return object({QStringLiteral("NSDictionary")},
                      {{QStringLiteral("NS.keys"), keys}, {QStringLiteral("NS.objects"), values}});
    }
    QVariant& at(qsizetype index) { return m_objects[index]; }

    QVariantMap plist(qsizetype root) const
    {
        return {{QStringLiteral("$archiver"), QStringLiteral("NSKeyedArchiver")},
                {QStringLiteral("$version"), qlonglong(100000)},
                {QStringLiteral("$top"), QVariantMap{{QStringLiteral("root"), uid(root)}}},
                {QStringLiteral("$objects"), m_objects}};
    }
    QByteArray binary(qsizetype root) const
    {
        return PropertyList::writeBinary(plist(root)).value_or(QByteArray());
    }
    QByteArray xml(qsizetype root) const { return PropertyList::writeXml(plist(root)); }

private:
    QVariantList m_objects{QStringLiteral("$null")};
};

} // namespace sw::test
