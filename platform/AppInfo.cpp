/*
 * Reads the property list from the resources on first use and answers lookups from the copy it
 * keeps in memory. One mutex covers the load and the lookups, so threads that ask at the same
 * moment cause a single read, and reset() drops the copy.
 */
#include "platform/AppInfo.h"

#include "platform/Log.h"
#include "platform/PropertyList.h"
#include "platform/Resources.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <optional>

namespace sw::AppInfo {

namespace {

QMutex g_mutex;
std::optional<QVariantMap> g_info;

QVariantMap load()
{
    const QString path = Resources::path(QStringLiteral("Info.plist"));
    if (path.isEmpty()) {
        SW_LOG() << "Info.plist not found among the resources";
        return {};
    }
    PropertyList::Error error;
    const std::optional<QVariant> root = PropertyList::readFile(path, &error);
    if (!root) {
        SW_LOG() << "Info.plist unreadable:" << error.message << "at byte" << error.offset;
        return {};
    }
    if (root->typeId() != QMetaType::QVariantMap) {
        SW_LOG() << "Info.plist does not hold a dictionary";
        return {};
    }
    return root->toMap();
}

} // namespace

QVariant value(const QString& key)
{
    QMutexLocker lock(&g_mutex);
    // A failed load leaves an empty map here, not an unset one: the file is not tried again, nor
    // the failure logged again, until reset().
    if (!g_info)
        g_info = load();
    return g_info->value(key);
}

QString bundleVersion()
{
    return value(QStringLiteral("CFBundleVersion")).toString();
}

void reset()
{
    QMutexLocker lock(&g_mutex);
    g_info.reset();
}

void nameApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Quoinmark Software"));
    QCoreApplication::setApplicationName(QStringLiteral("Sleevewright"));
}

} // namespace sw::AppInfo
