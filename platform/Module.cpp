/*
 * Turns a library name into a checked function table. load() is the way in: under one lock it
 * looks the name up in a process-wide table of outcomes, and for a new name calls open(), which
 * asks path() for the file, opens it, calls its entry and compares the version. Failures are kept
 * like successes.
 */
#include "platform/Module.h"

#include "platform/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QString>

#include <mutex>

#include <dlfcn.h>

namespace sw::Module {

namespace {

struct Loaded
{
    const void* table = nullptr;
    QString failure;
};

Loaded open(const char* library, int version)
{
    Loaded result;
    const QString file = path(library);
    void* handle = ::dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        result.failure = QStringLiteral("the module %1 cannot be loaded: %2")
                             .arg(file, QString::fromLocal8Bit(::dlerror()));
        return result;
    }
    using Entry = const void* (*)();
    // A missing symbol gives a null entry, which ends in the same failure as an entry that returns
    // null. The library stays open, since the table handed out lives in it.
    const auto entry = reinterpret_cast<Entry>(::dlsym(handle, kEntry));
    const void* table = entry ? entry() : nullptr;
    if (!table)
        result.failure = QStringLiteral("the module %1 has no entry %2").arg(file, QLatin1String(kEntry));
    // Every table starts with the version of its interface.
    else if (*static_cast<const int*>(table) != version)
        result.failure = QStringLiteral("the module %1 is of another version").arg(file);
    else
        result.table = table;
    return result;
}

} // namespace

QString path(const char* file)
{
    // Links are resolved, so a program started through a symbolic link looks beside its real file.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QDir folder = QFileInfo(program).dir();
    // The picture helper, installed among the modules, finds them beside itself.
    if (folder.dirName() == QLatin1String("sleevewright") &&
        QFileInfo::exists(folder.filePath(QLatin1String(file))))
        return folder.filePath(QLatin1String(file));
    const QString installed =
        QDir::cleanPath(folder.filePath(QStringLiteral("../lib/sleevewright/%1").arg(QLatin1String(file))));
    if (QFileInfo::exists(installed))
        return installed;
    // Empty when the build folder no longer exists. The slash added below keeps a program in
    // /src/build2 from matching a tree at /src/build.
    const QString buildTree = QDir(QStringLiteral(SW_BUILD_TREE)).canonicalPath();
    if (!buildTree.isEmpty() && program.startsWith(buildTree + QLatin1Char('/')))
        return QStringLiteral("%1/lib/%2").arg(buildTree, QLatin1String(file));
    return installed;
}

const void* load(const char* library, int version, QString* failure)
{
    static std::mutex mutex;
    static QHash<QByteArray, Loaded> loaded;
    // Held while the module opens, so a second thread waits for the first outcome. The mutex is
    // not recursive: a module's entry must not call load().
    const std::lock_guard lock(mutex);
    auto found = loaded.find(QByteArray(library));
    if (found == loaded.end()) {
        found = loaded.insert(QByteArray(library), open(library, version));
        if (!found->table)
            SW_LOG() << found->failure;
    }
    if (failure)
        *failure = found->failure;
    return found->table;
}

} // namespace sw::Module
