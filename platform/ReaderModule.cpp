/*
 * Finds a reader library from where the running program lies, opens it, calls one named function
 * in it and hands back the pointer that function returns. load() takes its file from path() and
 * answers null, with the reason in *failure, when any step fails.
 */
#include "platform/ReaderModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <dlfcn.h>

namespace sw::ReaderModule {

QString path(const char* library)
{
    // Resolving the link gives the program's real place, even when it was started through a
    // symbolic link.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QDir folder = QFileInfo(program).dir();
    // The picture helper, installed among the modules, finds them beside itself.
    if (folder.dirName() == QLatin1String("sleevewright") &&
        QFileInfo::exists(folder.filePath(QLatin1String(library))))
        return folder.filePath(QLatin1String(library));
    const QString installed = QDir::cleanPath(
        folder.filePath(QStringLiteral("../lib/sleevewright/%1").arg(QLatin1String(library))));
    if (QFileInfo::exists(installed))
        return installed;
    const QString buildTree = QDir(QStringLiteral(SW_BUILD_TREE)).canonicalPath();
    // The added slash keeps a sibling out: a program in /src/build-old is not taken to be in
    // /src/build.
    if (!buildTree.isEmpty() && program.startsWith(buildTree + QLatin1Char('/')))
        return QStringLiteral("%1/lib/%2").arg(buildTree, QLatin1String(library));
    // Returned though it does not exist, so that load()'s message names the expected place.
    return installed;
}

const void* load(const char* library, const char* entry, QString* failure)
{
    const QString file = path(library);
    // RTLD_NOW makes an unresolved symbol fail here, not in a later call.
    void* handle = ::dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        *failure = QStringLiteral("the reader %1 cannot be loaded: %2")
                       .arg(file, QString::fromLocal8Bit(::dlerror()));
        return nullptr;
    }
    using Entry = const void* (*)();
    const auto function = reinterpret_cast<Entry>(::dlsym(handle, entry));
    const void* table = function ? function() : nullptr;
    // Covers both a missing symbol and an entry that answers null.
    if (!table)
        *failure = QStringLiteral("the reader %1 has no entry %2").arg(file, QLatin1String(entry));
    return table;
}

} // namespace sw::ReaderModule
