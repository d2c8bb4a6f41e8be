#include "document/DocumentPackage.h"

#include "document/DocumentData.h"
#include "foundation/PackageItems.h"
#include "kernel/document/ArchiveBudget.h"
#include "platform/MappedFile.h"
#include "platform/PlistTree.h"
#include "platform/RegularFile.h"
#include "platform/picture/Image.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace sw::DocumentPackage {

namespace {

std::function<void(const QString&)>& beforeSwapHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

qint64& documentLimit()
{
    static qint64 limit = kMaxThreadBytes;
    return limit;
}

QString megabytes(qint64 bytes)
{
    return QStringLiteral("%1 MB").arg(double(bytes) / (1024 * 1024), 0, 'f',
                                       bytes < 10 * 1024 * 1024 ? 1 : 0);
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool setError(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

bool isPackageFolder(const QString& path)
{
    struct stat thread = {};
    return ::lstat(encoded(path + u'/' + kThreadName).constData(), &thread) == 0 && S_ISREG(thread.st_mode);
}

bool isFlatDocument(const QString& path)
{
    const std::unique_ptr<MappedFile> data =
        RegularFile::map(path, documentLimit(), nullptr, nullptr, RegularFile::Links::Refuse);
    const std::optional<PlistTree> tree = data ? PlistTree::read(*data) : std::nullopt;
    return tree && tree->root().value("Quiverbox Pages").isValid();
}

// Where a write to path goes: path itself, or where a link to one of our
// documents leads. Empty, with *error naming it, when what is there is no
// document the write may replace.
QString writableTarget(const QString& path, bool flat, Replacing replacing, QString* error)
{
    struct stat info = {};
    if (::lstat(encoded(path).constData(), &info) != 0) {
        if (errno == ENOENT)
            return path;
        setError(error, QStringLiteral("cannot reach “%1” (%2)").arg(path, systemError()));
        return QString();
    }
    QString refusal;
    if (S_ISLNK(info.st_mode)) {
        if (flat && replacing == Replacing::Exported)
            return path;
        const QString target = QFileInfo(path).canonicalFilePath();
        if (!target.isEmpty() && isDocument(target))
            return target;
        refusal = QStringLiteral("“%1” is a symbolic link to something that is not a document");
    } else if (S_ISDIR(info.st_mode)) {
        if (isPackageFolder(path))
            return path;
        refusal = QStringLiteral("“%1” is a folder that is not a document");
    } else if (S_ISREG(info.st_mode)) {
        if ((flat && replacing != Replacing::DocumentsOnly) || isFlatDocument(path))
            return path;
        refusal = QStringLiteral("“%1” is a file that is not a document");
    } else {
        refusal = QStringLiteral("“%1” is neither a file nor a folder");
    }
    setError(error, (refusal + QStringLiteral(", and it is left as it is")).arg(path));
    return QString();
}

// Held on the hidden folder of a save under way, so that another save of the
// same document does not take it for a stale one.
class SaveLock
{
public:
    explicit SaveLock(const QString& path)
        : m_fd(::open(encoded(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC))
    {
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~SaveLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    bool held() const { return m_fd >= 0; }

private:
    int m_fd;
};

// What the reader would refuse: the document data beyond the limit, a picture
// beyond what a picture file may have, a preview beyond its own limit.
bool refuseOversized(const QByteArray& thread, const std::vector<Item>& items, QString* error)
{
    if (thread.size() > documentLimit())
        return !setError(error, QStringLiteral("the document would be %1, more than the %2 a document can "
                                               "have and still be opened; save it as a package instead")
                                    .arg(megabytes(thread.size()), megabytes(documentLimit())));
    for (const Item& item : items) {
        const qint64 limit = item.preview ? kMaxPreviewBytes : Image::kMaxFileBytes;
        if (item.data.size() > limit)
            return !setError(error, QStringLiteral("its file '%1' would be %2, more than the %3 it may have")
                                        .arg(item.name, megabytes(item.data.size()), megabytes(limit)));
    }
    return false;
}

// The files of one save, on the disk before anything is renamed into place.
// Each file's writeback starts as soon as it is written, and all of them are
// waited for together, side by side: the journal then commits once for the
// syncs waiting at the same time, where one sync after another waited for a
// commit of its own each. A file stays open until it is synced, so that a
// failed writeback is reported.
class FileSyncs
{
public:
    FileSyncs() = default;
    ~FileSyncs()
    {
        for (const Open& file : m_open)
            ::close(file.fd);
    }
    FileSyncs(const FileSyncs&) = delete;
    FileSyncs& operator=(const FileSyncs&) = delete;

    // Takes the descriptor of a file written whole.
    bool add(int fd, const QString& path, QString* error)
    {
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        m_open.push_back({fd, path});
        return m_open.size() < kMaxOpen || wait(error);
    }
    // False with *error when a file could not be put on the disk.
    bool wait(QString* error)
    {
        std::atomic<size_t> next = 0;
        const auto sync = [this, &next] {
            for (size_t i = next++; i < m_open.size(); i = next++)
                m_open[i].error = ::fdatasync(m_open[i].fd) == 0 ? 0 : errno;
        };
        std::vector<std::thread> helpers;
        try {
            for (size_t i = 1; i < std::min(m_open.size(), kSyncThreads); ++i)
                helpers.emplace_back(sync);
        } catch (const std::system_error&) {
            // No more threads to be had: the ones started and this one sync the rest.
        }
        sync();
        for (std::thread& helper : helpers)
            helper.join();
        bool synced = true;
        for (Open& file : m_open) {
            if (::close(file.fd) != 0 && file.error == 0)
                file.error = errno;
            if (synced && file.error != 0) {
                errno = file.error;
                synced =
                    setError(error, QStringLiteral("cannot write %1 (%2)").arg(file.path, systemError()));
            }
        }
        m_open.clear();
        return synced;
    }

private:
    static constexpr size_t kMaxOpen = 64;
    static constexpr size_t kSyncThreads = 8;
    struct Open
    {
        int fd;
        QString path;
        int error = 0;
    };
    std::vector<Open> m_open;
};

// Writes the whole file (created, never replacing); syncs has it put on the disk.
bool writeFile(const QString& path, const QByteArray& data, FileSyncs& syncs, QString* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return setError(error, QStringLiteral("cannot create %1 (%2)").arg(path, systemError()));
    qint64 done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const QString message = QStringLiteral("cannot write %1 (%2)").arg(path, systemError());
            ::close(fd);
            return setError(error, message);
        }
        done += n;
    }
    return syncs.add(fd, path, error);
}

void syncFolder(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool makeFolder(const QString& path, QString* error)
{
    if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0)
        return setError(error, QStringLiteral("cannot create the folder %1 (%2)").arg(path, systemError()));
    return true;
}

// A new hidden folder beside the target, on the same file system.
QString makeTemporaryFolder(const QString& target, QString* error)
{
    const QFileInfo info(target);
    QByteArray pattern = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                           QStringLiteral(".saving-XXXXXX"));
    if (!::mkdtemp(pattern.data())) {
        setError(error, QStringLiteral("cannot write into %1 (%2)").arg(info.absolutePath(), systemError()));
        return QString();
    }
    // mkdtemp makes the folder private; the package gets the ordinary mode.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(pattern.constData(), 0777 & ~mask);
    return QFile::decodeName(pattern);
}

bool exists(const QString& path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

void removeAll(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

// The hidden copies that interrupted saves of target left beside it (the
// names makeTemporaryFolder gives and their ".old" backups), except those of
// a save still under way.
void removeStaleCopies(const QString& target)
{
    const QFileInfo info(target);
    const QRegularExpression ours(QStringLiteral("^\\.%1\\.saving-[A-Za-z0-9]{6}(\\.old)?$")
                                      .arg(QRegularExpression::escape(info.fileName())));
    const QDir folder(info.absolutePath());
    const QStringList names =
        folder.entryList({QStringLiteral(".*.saving-*")}, QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = ours.match(name);
        if (!match.hasMatch())
            continue;
        const QString path = folder.filePath(name);
        const SaveLock lock(path);
        if (!lock.held())
            continue;
        // A backup belongs to the save whose folder bears its name without ".old".
        const QString saving = path.chopped(4);
        if (match.capturedLength(1) && exists(saving) && !SaveLock(saving).held())
            continue;
        removeAll(path);
    }
}

// Puts the complete temporary item in the target's place; the old one is
// removed only once the new one is there.
bool swapIn(const QString& temporary, const QString& target, QString* error)
{
    if (beforeSwapHook())
        beforeSwapHook()(temporary);
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(target);
    const QString folder = QFileInfo(target).absolutePath();
    if (!exists(target)) {
        if (::rename(from.constData(), to.constData()) != 0)
            return setError(
                error, QStringLiteral("cannot move the new document into place (%1)").arg(systemError()));
        syncFolder(folder);
        return true;
    }
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) {
        syncFolder(folder);
        removeAll(temporary); // now the old document
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return setError(error, QStringLiteral("cannot replace the document (%1)").arg(systemError()));
    // A file system without exchange: old -> backup -> new, the backup back on failure.
    const QByteArray backup = QFile::encodeName(temporary + QStringLiteral(".old"));
    if (::rename(to.constData(), backup.constData()) != 0)
        return setError(error, QStringLiteral("cannot replace the document (%1)").arg(systemError()));
    if (::rename(from.constData(), to.constData()) != 0) {
        const QString message = QStringLiteral("cannot replace the document (%1)").arg(systemError());
        ::rename(backup.constData(), to.constData());
        return setError(error, message);
    }
    syncFolder(folder);
    removeAll(QFile::decodeName(backup));
    return true;
}

bool fillPackage(const QString& root, const QByteArray& thread, const std::vector<Item>& items,
                 QString* error)
{
    const QString previews = root + u'/' + kPreviewFolder;
    FileSyncs syncs;
    if (!writeFile(root + u'/' + kThreadName, thread, syncs, error) || !makeFolder(previews, error))
        return false;
    for (const Item& item : items) {
        if (item.name.isEmpty() || item.name.contains(u'/') || item.name == QLatin1String(".") ||
            item.name == QLatin1String("..") || (!item.preview && PackageItems::isReserved(item.name)))
            return setError(error, QStringLiteral("the package item name '%1' is refused").arg(item.name));
        if (!writeFile((item.preview ? previews : root) + u'/' + item.name, item.data, syncs, error))
            return false;
    }
    if (!syncs.wait(error))
        return false;
    syncFolder(previews);
    syncFolder(root);
    return true;
}

} // namespace

bool writePackage(const QString& path, const QByteArray& thread, const std::vector<Item>& items,
                  QString* error)
{
    if (thread.isEmpty())
        return setError(error, QStringLiteral("there is no document data to write"));
    if (refuseOversized(thread, items, error))
        return false;
    const QString target = writableTarget(path, false, Replacing::DocumentsOnly, error);
    if (target.isEmpty())
        return false;
    const QString temporary = makeTemporaryFolder(target, error);
    if (temporary.isEmpty())
        return false;
    bool done = false;
    {
        const SaveLock lock(temporary);
        done = fillPackage(temporary, thread, items, error) && swapIn(temporary, target, error);
        removeAll(temporary); // the old document once swapped
    }
    if (!done && error)
        error->replace(temporary, target); // the document's name, not its hidden copy's
    if (done)
        removeStaleCopies(target);
    return done;
}

bool writeFlat(const QString& path, const QByteArray& data, QString* error, Replacing replacing)
{
    if (data.isEmpty())
        return setError(error, QStringLiteral("there is no document data to write"));
    if (refuseOversized(data, {}, error))
        return false;
    const QString target = writableTarget(path, true, replacing, error);
    if (target.isEmpty())
        return false;
    // The file is made in a hidden folder beside the target and swapped in whole,
    // over a file or a package alike; a failure says why in the system's words
    // ("No space left on device"), naming the document.
    struct stat old = {};
    const bool replacingFile = ::lstat(encoded(target).constData(), &old) == 0 && S_ISREG(old.st_mode);
    const QString folder = makeTemporaryFolder(target, error);
    if (folder.isEmpty())
        return false;
    bool done = false;
    {
        const SaveLock lock(folder);
        const QString file = folder + QStringLiteral("/document");
        FileSyncs syncs;
        done = writeFile(file, data, syncs, error) && syncs.wait(error);
        // A file written over keeps who may read it.
        if (done && replacingFile)
            ::chmod(encoded(file).constData(), old.st_mode & 07777);
        done = done && swapIn(file, target, error);
        if (!done && error)
            error->replace(file, target);
        removeAll(folder);
    }
    if (done)
        removeStaleCopies(target);
    return done;
}

bool isDocument(const QString& path)
{
    const QFileInfo info(path);
    const QString target = info.isSymLink() ? info.canonicalFilePath() : path;
    struct stat status = {};
    if (target.isEmpty() || ::lstat(encoded(target).constData(), &status) != 0)
        return false;
    return S_ISDIR(status.st_mode) ? isPackageFolder(target)
                                   : S_ISREG(status.st_mode) && isFlatDocument(target);
}

std::unique_ptr<MappedFile> mapDocumentData(const QString& path, bool* isPackage, QString* error)
{
    struct stat info = {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0) {
        setError(error, QStringLiteral("the file does not exist"));
        return nullptr;
    }
    const bool folder = S_ISDIR(info.st_mode);
    if (isPackage)
        *isPackage = folder;
    QString reason;
    std::unique_ptr<MappedFile> data =
        folder ? RegularFile::mapInFolder(path, kThreadName, documentLimit(), nullptr, &reason)
               : RegularFile::map(path, documentLimit(), nullptr, &reason);
    if (!data)
        setError(error,
                 folder ? QStringLiteral("its \"%1\" cannot be read: %2").arg(kThreadName, reason) : reason);
    return data;
}

DocumentTree readDocumentTree(const QString& path)
{
    DocumentTree read;
    const std::unique_ptr<MappedFile> data = mapDocumentData(path, &read.isPackage, &read.error);
    if (!data)
        return read;
    bool beyond = false;
    read.tree = ArchiveBudget::readDocumentTree(data->bytes(), &read.error, &beyond);
    if (data->truncated()) {
        read.tree = nullptr;
        read.error = data->truncatedMessage();
    } else if (!read.tree) {
        read.notADocument = !beyond;
    }
    return read;
}

std::optional<QByteArray> readPreview(const QString& packagePath, const QString& name)
{
    // Neither the preview nor its folder is followed through a link: a received
    // package's "Preview" linking to ~/.ssh would hand the key to every save.
    return RegularFile::readBelow(packagePath, {kPreviewFolder, name}, kMaxPreviewBytes);
}

qint64 maxDocumentBytes()
{
    return documentLimit();
}

void setMaxDocumentBytes(qint64 bytes)
{
    documentLimit() = bytes;
}

void setBeforeSwapHook(std::function<void(const QString&)> hook)
{
    beforeSwapHook() = std::move(hook);
}

} // namespace sw::DocumentPackage
