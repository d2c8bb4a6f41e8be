#include "platform/PluginPreload.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSet>
#include <QThreadPool>

#include <dlfcn.h>

namespace sw::PluginPreload {

void start(const QStringList& kinds)
{
    // Pictures are read on workers too: the kinds started are shared.
    static QMutex lock;
    static QSet<QString> started;
    const QMutexLocker locked(&lock);
    QList<QByteArray> files;
    for (const QString& kind : kinds) {
        if (started.contains(kind))
            continue;
        started.insert(kind);
        for (const QString& folder : QCoreApplication::libraryPaths())
            for (const QFileInfo& file :
                 QDir(folder + QLatin1Char('/') + kind).entryInfoList({QStringLiteral("*.so")}, QDir::Files))
                files.append(QFile::encodeName(file.absoluteFilePath()));
    }
    if (files.isEmpty())
        return;
    QThreadPool::globalInstance()->start([files] {
        // Never closed: Qt keeps its plug-ins loaded for the process too.
        for (const QByteArray& file : files)
            ::dlopen(file.constData(), RTLD_LAZY | RTLD_LOCAL);
    });
}

} // namespace sw::PluginPreload
