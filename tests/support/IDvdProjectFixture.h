#pragma once
// Builders of the property lists an iDVD project package holds, for the
// tests that write projects of either layout under their HOME.

#include "platform/PropertyList.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QVariantMap>

#include <initializer_list>
#include <utility>

namespace sw::test::idvd {

inline QVariantMap map(std::initializer_list<std::pair<QString, QVariant>> entries)
{
    QVariantMap out;
    for (const auto& [key, value] : entries)
        out.insert(key, value);
    return out;
}

inline QVariant value(const QString& text)
{
    return map({{"Value", text}});
}

// The first layout's numbered children with their "Count".
inline QVariant numbered(qint64 count, std::initializer_list<std::pair<QString, QVariant>> entries)
{
    QVariantMap out = map(entries);
    out.insert("Count", count);
    return map({{"Base info", map({{"Children", out}})}});
}

inline QVariant button(const QString& label)
{
    return map({{"Inspection property list", map({{"ButtonName", value(label)}})}});
}

inline QVariant menu(const QString& title, const QVariant& buttons)
{
    return map({{"Base info", map({{"Inspection property list", map({{"MenuTitle", value(title)}})}})},
                {"Button folder", buttons}});
}

inline void writePlist(const QString& path, const QVariant& root)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(sw::PropertyList::writeFileAtomically(path, sw::PropertyList::writeXml(root)));
}

} // namespace sw::test::idvd
