/*
 * Finds plug-in files, decides whether they may be loaded, and loads them. Both openTrusted and
 * load go through isTrusted, which resolves links, matches the file's folder against the caller's
 * list and has isPrivate check owner and mode. The first hands back a descriptor of the checked
 * file; the second gives a Qt plug-in's root object once its declared interface matches. Refusals
 * are reported through an optional reason string.
 */
#include "foundation/PlugInFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sw {

namespace {

// Owned by root or the user, and no one else may write to it.
bool isPrivate(const QString& path, bool wantDirectory, QString* reason)
{
    struct stat info
    {
    };
    const QByteArray native = QFile::encodeName(path);
    if (::stat(native.constData(), &info) != 0) {
        if (reason)
            *reason = QStringLiteral("%1 does not exist").arg(path);
        return false;
    }
    if (wantDirectory ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode)) {
        if (reason)
            *reason = QStringLiteral("%1 is not a %2").arg(path, wantDirectory ? "folder" : "file");
        return false;
    }
    if (info.st_uid != 0 && info.st_uid != ::getuid()) {
        if (reason)
            *reason = QStringLiteral("%1 belongs to another user").arg(path);
        return false;
    }
    // Group write permission is enough to refuse, even when the owner is root: mode 0775 fails,
    // 0755 passes.
    if (info.st_mode & (S_IWGRP | S_IWOTH)) {
        if (reason)
            *reason = QStringLiteral("%1 is writable by others").arg(path);
        return false;
    }
    return true;
}

} // namespace

QString PlugInFolder::locate(const QStringList& folders, const QString& fileName)
{
    // Only existence is tested here; the path found must still pass isTrusted before it is loaded.
    for (const QString& folder : folders) {
        const QString candidate = QDir(folder).filePath(fileName);
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return folders.isEmpty() ? QString() : QDir(folders.first()).filePath(fileName);
}

bool PlugInFolder::isTrusted(const QString& path, const QStringList& folders, QString* reason)
{
    // Links are resolved on both sides of the comparison, so a link inside a listed folder is
    // judged by where its target lies.
    const QString file = QFileInfo(path).canonicalFilePath();
    if (file.isEmpty()) {
        if (reason)
            *reason = QStringLiteral("%1 does not exist").arg(path);
        return false;
    }
    const QString directory = QFileInfo(file).absolutePath();
    for (const QString& folder : folders) {
        const QString listed = QFileInfo(folder).canonicalFilePath();
        // The file must sit directly in the listed folder: with "/opt/plugins" listed, a file in
        // "/opt/plugins/sub" does not match. A listed folder that does not exist has an empty
        // canonical path and is skipped.
        if (listed.isEmpty() || listed != directory)
            continue;
        // The folder is checked as well as the file, since whoever can write to the folder could
        // replace the file in it. The first matching folder decides.
        return isPrivate(listed, true, reason) && isPrivate(file, false, reason);
    }
    if (reason)
        *reason = QStringLiteral("%1 is not in a plug-in folder of the installation").arg(path);
    return false;
}

// The caller owns the returned descriptor and must close it.
int PlugInFolder::openTrusted(const QString& path, const QStringList& folders, QString* reason)
{
    auto refuse = [&](const QString& why) {
        if (reason)
            *reason = why;
        return -1;
    };
    if (!QDir::isAbsolutePath(path))
        return refuse(QStringLiteral("%1 is not an absolute path").arg(path));
    const QByteArray native = QFile::encodeName(path);
    // The file is opened before it is checked, so that the checks below can be tied to the file
    // actually held. O_NONBLOCK keeps the open from hanging on a FIFO without a writer, and
    // O_CLOEXEC keeps the descriptor out of programs started later.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refuse(QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat opened
    {
    };
    struct stat checked
    {
    };
    QString why;
    if (!isTrusted(path, folders, &why)) {
        ::close(fd);
        return refuse(why);
    }
    // fstat describes the file already open, stat whatever the path leads to now. Equal device and
    // inode numbers show they are the same file; one swapped in under the same name in between has
    // another inode and is refused. Type, owner and mode are then taken from the open file.
    if (::fstat(fd, &opened) != 0 || ::stat(native.constData(), &checked) != 0 ||
        opened.st_dev != checked.st_dev || opened.st_ino != checked.st_ino || !S_ISREG(opened.st_mode) ||
        (opened.st_uid != 0 && opened.st_uid != ::getuid()) || (opened.st_mode & (S_IWGRP | S_IWOTH))) {
        ::close(fd);
        return refuse(QStringLiteral("%1 changed while it was checked").arg(path));
    }
    return fd;
}

// Defined here because the header only declares QPluginLoader, and unique_ptr needs the complete
// type to destroy it.
PlugInFolder::Loaded::Loaded() = default;
PlugInFolder::Loaded::Loaded(Loaded&&) noexcept = default;
PlugInFolder::Loaded& PlugInFolder::Loaded::operator=(Loaded&&) noexcept = default;
PlugInFolder::Loaded::~Loaded() = default;

PlugInFolder::Loaded PlugInFolder::load(const QString& path, const QStringList& folders, const char* iid,
                                        QString* reason)
{
    auto refuse = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return Loaded();
    };
    if (!QDir::isAbsolutePath(path))
        return refuse(QStringLiteral("%1 is not an absolute path").arg(path));
    const QString file = QFileInfo(path).canonicalFilePath();
    if (file.isEmpty())
        return refuse(QStringLiteral("%1 does not exist").arg(path));
    QString why;
    if (!isTrusted(file, folders, &why))
        return refuse(why);
    Loaded plugIn;
    plugIn.loader = std::make_unique<QPluginLoader>(file);
    // metaData() only reads the file, whereas instance() below loads the library and runs its
    // code, so the interface has to be compared first. A file that is no Qt plug-in yields an
    // empty IID.
    const QString declared = plugIn.loader->metaData().value(QStringLiteral("IID")).toString();
    if (declared != QLatin1String(iid))
        return refuse(declared.isEmpty() ? QStringLiteral("%1 is no plug-in").arg(file)
                                         : QStringLiteral("%1 is a plug-in for %2").arg(file, declared));
    plugIn.root = plugIn.loader->instance();
    if (!plugIn.root) {
        why = plugIn.loader->errorString();
        return refuse(why);
    }
    return plugIn;
}

QJsonObject PlugInFolder::metaData(const QString& path, const QStringList& folders)
{
    if (!isTrusted(path, folders))
        return {};
    // Qt wraps the plug-in's own JSON under "MetaData", beside entries such as "IID"; when the key
    // is missing, toObject() gives an empty object.
    return QPluginLoader(path).metaData().value(QStringLiteral("MetaData")).toObject();
}

} // namespace sw
