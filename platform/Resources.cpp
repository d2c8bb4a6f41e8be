/*
 * Resolves the resource root afresh on each call: a root given to setRoot wins, then the
 * environment variable, then a search around the executable.
 */
#include "platform/Resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace sw::Resources {

namespace {
QString g_override;

QString findRoot()
{
    const QString fromEnv = qEnvironmentVariable("SW_RESOURCES_DIR");
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(fromEnv);
    // applicationDirPath needs an application object, so before one exists the search gives up
    // with an empty root; as nothing is cached, a later call can still succeed.
    if (!QCoreApplication::instance())
        return {};
    const QDir bin(QCoreApplication::applicationDirPath());
    // Installed layout first, then a build tree beside the sources.
    for (const QString& candidate :
         {bin.filePath(QStringLiteral("../share/sleevewright")), bin.filePath(QStringLiteral("resources")),
          bin.filePath(QStringLiteral("../resources"))}) {
        if (QFileInfo(candidate).isDir())
            return QDir::cleanPath(candidate);
    }
    return {};
}
} // namespace

QString root()
{
    return g_override.isEmpty() ? findRoot() : g_override;
}

QString path(const QString& relative)
{
    const QString base = root();
    if (base.isEmpty())
        return {};
    const QString full = QDir(base).filePath(relative);
    return QFileInfo::exists(full) ? full : QString();
}

void setRoot(const QString& newRoot)
{
    g_override = newRoot;
}

} // namespace sw::Resources
