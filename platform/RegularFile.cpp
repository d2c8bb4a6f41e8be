/*
 * Opens files by path, or by a folder and names below it, and gives their content as bytes, as a
 * mapping or as a copy on disk. Each public call first gets a descriptor from openRegular() or
 * openBelow(), which check with fstat what they opened, and then reads through that descriptor, so
 * a path swapped meanwhile changes nothing. The size from that fstat serves as an early check and
 * a first guess; the reading loops count for themselves. Helpers describe a failure in a Refusal,
 * which fail() copies into whichever of the caller's two out parameters are given. Nothing is kept
 * between calls.
 */
#include "platform/RegularFile.h"

#include "platform/HugePages.h"
#include "platform/MappedFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sw {

namespace {

QString systemError()
{
    // Reads errno, so it has to be called before another system call can change it.
    return QString::fromLocal8Bit(std::strerror(errno));
}

struct Refusal
{
    RegularFile::Failure failure;
    QString reason;
};

// Owns one descriptor and closes it at the end of its scope; a negative value owns nothing.
// Copying is barred because two owners would close the same number twice, the second time perhaps
// a file opened since.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Without O_NONBLOCK, opening a FIFO that has no writer would wait here, before fstat could refuse
// it. O_CLOEXEC keeps the descriptor out of programs started meanwhile.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
// 4 MiB; smaller buffers are left on ordinary pages.
constexpr qsizetype kHugeBufferFrom = qsizetype(4) << 20;

// Opens the path as a regular file; with links refused, as the entry of its
// folder that is no symbolic link.
int openRegular(const QString& path, RegularFile::Links links, struct stat* info, Refusal* refusal)
{
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty()) {
        *refusal = {RegularFile::Failure::CannotOpen, QStringLiteral("cannot open (no path)")};
        return -1;
    }
    int fd = -1;
    if (links == RegularFile::Links::Follow) {
        fd = ::open(name.constData(), kReadFlags);
    } else {
        // "/a/b.png" splits into "/a" and "b.png", "/b.png" into "/" and "b.png", and a bare
        // "b.png" into "." and itself.
        const qsizetype slash = name.lastIndexOf('/');
        const QByteArray folder = slash < 0    ? QByteArray(".")
                                  : slash == 0 ? QByteArray("/")
                                               : name.left(slash);
        const QByteArray entry = name.mid(slash + 1);
        // Links in the folder part are followed; the refusal concerns the last component alone.
        const Descriptor dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        // A path ending in a slash leaves no entry to open. The folder did open, so errno says
        // nothing of this case and is set by hand for the message below.
        if (dir.get() >= 0 && !entry.isEmpty())
            fd = ::openat(dir.get(), entry.constData(), kReadFlags | O_NOFOLLOW);
        else if (dir.get() >= 0)
            errno = EISDIR;
        // O_NOFOLLOW makes openat fail with ELOOP when the entry is a link, which is reported as
        // NotRegular rather than as a failed open.
        if (fd < 0 && errno == ELOOP) {
            *refusal = {RegularFile::Failure::NotRegular, QStringLiteral("a symbolic link, not a file")};
            return -1;
        }
    }
    if (fd < 0) {
        *refusal = {RegularFile::Failure::CannotOpen, QStringLiteral("cannot open (%1)").arg(systemError())};
        return -1;
    }
    // No Descriptor owns fd yet, so a refusal here has to close it. On success info stays filled
    // for the caller, which takes the size from it.
    if (::fstat(fd, info) != 0 || !S_ISREG(info->st_mode)) {
        ::close(fd);
        *refusal = {RegularFile::Failure::NotRegular, QStringLiteral("not a regular file")};
        return -1;
    }
    return fd;
}

// Compares the block with itself shifted by one byte: if each byte equals the next and the first
// is 0, all are 0. For 0, 0, 5 the pairs are 0-0 and 0-5, so it is false. A single 0 compares
// nothing and is true.
bool isZero(const char* bytes, ssize_t size)
{
    return size > 0 && bytes[0] == 0 && std::memcmp(bytes, bytes + 1, size_t(size - 1)) == 0;
}

QString tooLarge(qint64 maxBytes)
{
    return QStringLiteral("more than %1 bytes").arg(maxBytes);
}

// The constant false lets a bool method return the call directly; the others put it before a comma
// and return nullopt or null.
bool fail(const Refusal& refusal, RegularFile::Failure* failure, QString* reason)
{
    if (failure)
        *failure = refusal.failure;
    if (reason)
        *reason = refusal.reason;
    return false;
}

// An empty folder is refused because joining it with "/" and a name would give a path from the
// root. A zero character would end the C string early, so that another file than the one named
// would be opened.
bool isNameInFolder(const QString& folder, const QString& name)
{
    return !folder.isEmpty() && !name.isEmpty() && name != QLatin1String(".") &&
           name != QLatin1String("..") && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

Refusal notInFolder()
{
    return {RegularFile::Failure::CannotOpen, QStringLiteral("cannot open (not a name inside the folder)")};
}

// Opens folder/names[0]/names[1]/...: the folder as it is named, then each name as an
// entry of the one before that is no symbolic link, the last a regular file.
int openBelow(const QString& folder, const QStringList& names, struct stat* info, Refusal* refusal)
{
    // all_of is true for an empty list, so that case is tested apart; with no names the loop would
    // leave the folder itself open as the result.
    if (names.isEmpty() || !std::all_of(names.cbegin(), names.cend(),
                                        [&](const QString& n) { return isNameInFolder(folder, n); })) {
        *refusal = notInFolder();
        return -1;
    }
    // The folder may be reached through links; only the names below it may not be.
    int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (qsizetype i = 0; dir >= 0 && i < names.size(); ++i) {
        // Takes over the descriptor of the step before and closes it when this pass ends, while
        // dir moves on to the child. For "Preview", "a.png" the first pass opens Preview within
        // the folder, and the second opens a.png within Preview and leaves it in dir.
        const Descriptor parent(dir);
        const QByteArray name = QFile::encodeName(names.at(i));
        const bool last = i == names.size() - 1;
        dir = ::openat(parent.get(), name.constData(),
                       (last ? kReadFlags : O_RDONLY | O_DIRECTORY | O_CLOEXEC) | O_NOFOLLOW);
        // Kept because the fstatat below may overwrite errno, and the message after the loop needs
        // the reason of the failed open.
        const int openError = errno;
        struct stat entry = {};
        // The error of the failed open need not tell a link from some other thing that is no
        // folder, so the entry itself is looked at, without following it.
        if (dir < 0 && ::fstatat(parent.get(), name.constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(entry.st_mode)) {
            *refusal = {RegularFile::Failure::NotRegular,
                        last ? QStringLiteral("a symbolic link, not a file")
                             : QStringLiteral("“%1” is a symbolic link, not a folder").arg(names.at(i))};
            return -1;
        }
        errno = openError;
    }
    // Also reached when the folder could not be opened: the loop then makes no pass and errno is
    // still that of the open.
    if (dir < 0) {
        *refusal = {RegularFile::Failure::CannotOpen, QStringLiteral("cannot open (%1)").arg(systemError())};
        return -1;
    }
    if (::fstat(dir, info) != 0 || !S_ISREG(info->st_mode)) {
        ::close(dir);
        *refusal = {RegularFile::Failure::NotRegular, QStringLiteral("not a regular file")};
        return -1;
    }
    return dir;
}

// The whole regular file open on fd, of at most maxBytes.
std::optional<QByteArray> readOpen(int fd, const struct stat& info, qint64 maxBytes,
                                   RegularFile::Failure* failure, QString* reason)
{
    using Failure = RegularFile::Failure;
    // Refuses by the size known so far, before any memory is taken.
    if (info.st_size > maxBytes)
        return fail({Failure::TooLarge, tooLarge(maxBytes)}, failure, reason), std::nullopt;
    // One byte beyond the limit is asked for, so that a file grown since fstat is seen.
    QByteArray bytes(qsizetype(std::min<qint64>(info.st_size, maxBytes) + 1), Qt::Uninitialized);
    // A large file's buffer is filled on huge pages: far fewer first touches of fresh memory.
    const auto onHugePages = [&bytes] {
        // Looks up the buffer's address at each call, since a resize may have moved it.
        if (bytes.size() >= kHugeBufferFrom)
            HugePages::advise(bytes.data(), std::size_t(bytes.size()));
    };
    onHugePages();
    qint64 done = 0;
    for (;;) {
        // With a limit of 100 and a file of 40, the buffer has 41 bytes: 40 are read, the next
        // read finds the end, and nothing grows. If the file keeps growing, the buffer goes from
        // 41 to 82 and then 101, and once 101 bytes are in, the limit is passed and the loop
        // stops. The buffer starts with at least one byte, so doubling makes progress even for a
        // file that reports size 0.
        if (done == bytes.size()) {
            if (done > maxBytes)
                break;
            bytes.resize(qsizetype(std::min<qint64>(done * 2, maxBytes + 1)));
            onHugePages();
        }
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n == 0)
            break;
        // A signal came before any byte was read; the same read is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const Refusal error{Failure::ReadError, QStringLiteral("read error (%1)").arg(systemError())};
            return fail(error, failure, reason), std::nullopt;
        }
        done += n;
    }
    if (done > maxBytes)
        return fail({Failure::TooLarge, tooLarge(maxBytes)}, failure, reason), std::nullopt;
    // Cuts off the spare byte, and more if the file shrank while it was read.
    bytes.truncate(qsizetype(done));
    return bytes;
}

} // namespace

std::optional<QByteArray> RegularFile::read(const QString& path, qint64 maxBytes, Failure* failure,
                                            QString* reason, Links links)
{
    Refusal refusal;
    struct stat info = {};
    const Descriptor fd(openRegular(path, links, &info, &refusal));
    if (fd.get() < 0)
        return fail(refusal, failure, reason), std::nullopt;
    return readOpen(fd.get(), info, maxBytes, failure, reason);
}

std::optional<QByteArray> RegularFile::readStart(const QString& path, qint64 count, Failure* failure,
                                                 QString* reason)
{
    Refusal refusal;
    struct stat info = {};
    const Descriptor fd(openRegular(path, Links::Follow, &info, &refusal));
    if (fd.get() < 0)
        return fail(refusal, failure, reason), std::nullopt;
    // A negative count is taken as 0: the file is still opened and checked, and an empty array
    // comes back.
    QByteArray bytes(qsizetype(std::max<qint64>(count, 0)), Qt::Uninitialized);
    qint64 done = 0;
    // One read may give fewer bytes than asked for, so it goes on until the count is reached or
    // the file ends.
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + done, size_t(bytes.size() - done));
        if (n == 0)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail({Failure::ReadError, QStringLiteral("read error (%1)").arg(systemError())}, failure,
                        reason),
                   std::nullopt;
        done += n;
    }
    bytes.truncate(qsizetype(done));
    return bytes;
}

bool RegularFile::copy(const QString& source, const QString& target, qint64 maxBytes, Links links,
                       Failure* failure, QString* reason)
{
    Refusal refusal;
    struct stat info = {};
    const Descriptor in(openRegular(source, links, &info, &refusal));
    if (in.get() < 0)
        return fail(refusal, failure, reason);
    // Checked before the target is created, so this refusal has nothing to remove.
    if (info.st_size > maxBytes)
        return fail({Failure::TooLarge, tooLarge(maxBytes)}, failure, reason);
    const QByteArray targetName = QFile::encodeName(target);
    // O_EXCL makes the open fail if anything has that name, a link included. The mode lets only
    // the owner read and write the copy.
    const Descriptor out(
        ::open(targetName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (out.get() < 0)
        return fail({Failure::CannotOpen, QStringLiteral("cannot create the copy (%1)").arg(systemError())},
                    failure, reason);
    // Only for failures after the target was created here; used earlier, it would delete a file
    // that belongs to someone else. The text in why is built before the call, so unlink cannot
    // disturb the errno it reports.
    auto abandon = [&](const Refusal& why) {
        ::unlink(targetName.constData());
        return fail(why, failure, reason);
    };
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        const ssize_t n = ::read(in.get(), chunk.data(), size_t(chunk.size()));
        if (n == 0)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return abandon({Failure::ReadError, QStringLiteral("read error (%1)").arg(systemError())});
        done += n;
        // Counts what was really read, so a source that grows past the limit after fstat is
        // refused too.
        if (done > maxBytes)
            return abandon({Failure::TooLarge, tooLarge(maxBytes)});
        // Runs of zeros stay holes, so a sparse source costs its copy no more disk than itself.
        if (isZero(chunk.constData(), n)) {
            // Moving the offset past the end writes nothing; the gap reads as zeros once something
            // is written after it or the length is set.
            if (::lseek(out.get(), n, SEEK_CUR) < 0)
                return abandon({Failure::ReadError, QStringLiteral("write error (%1)").arg(systemError())});
            continue;
        }
        // write may take only part of the chunk, so the rest is offered again from where it
        // stopped.
        for (ssize_t written = 0; written < n;) {
            const ssize_t w = ::write(out.get(), chunk.constData() + written, size_t(n - written));
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0)
                return abandon({Failure::ReadError, QStringLiteral("write error (%1)").arg(systemError())});
            written += w;
        }
    }
    // A seek alone does not lengthen a file. If a 128 KiB source ends in 64 KiB of zeros, only the
    // first 65536 bytes have been written by now, and this sets the length to 131072.
    if (::ftruncate(out.get(), off_t(done)) != 0)
        return abandon({Failure::ReadError, QStringLiteral("write error (%1)").arg(systemError())});
    return true;
}

std::optional<QByteArray> RegularFile::readInFolder(const QString& folder, const QString& name,
                                                    qint64 maxBytes, Failure* failure, QString* reason)
{
    return readBelow(folder, {name}, maxBytes, failure, reason);
}

std::optional<QByteArray> RegularFile::readBelow(const QString& folder, const QStringList& names,
                                                 qint64 maxBytes, Failure* failure, QString* reason)
{
    Refusal refusal;
    struct stat info = {};
    const Descriptor fd(openBelow(folder, names, &info, &refusal));
    if (fd.get() < 0)
        return fail(refusal, failure, reason), std::nullopt;
    return readOpen(fd.get(), info, maxBytes, failure, reason);
}

std::unique_ptr<MappedFile> RegularFile::map(const QString& path, qint64 maxBytes, Failure* failure,
                                             QString* reason, Links links)
{
    Refusal refusal;
    struct stat info = {};
    const Descriptor fd(openRegular(path, links, &info, &refusal));
    if (fd.get() < 0)
        return fail(refusal, failure, reason), nullptr;
    if (info.st_size > maxBytes)
        return fail({Failure::TooLarge, tooLarge(maxBytes)}, failure, reason), nullptr;
    // Given the size seen by fstat, the same one that was held against the limit. The descriptor
    // here closes on return; a memory mapping outlives the descriptor it was made from.
    auto mapped = std::make_unique<MappedFile>(fd.get(), qint64(info.st_size), path);
    if (!mapped->isOpen())
        return fail({Failure::ReadError, QStringLiteral("read error (%1)").arg(mapped->errorString())},
                    failure, reason),
               nullptr;
    return mapped;
}

std::unique_ptr<MappedFile> RegularFile::mapInFolder(const QString& folder, const QString& name,
                                                     qint64 maxBytes, Failure* failure, QString* reason)
{
    // Has to come before the joining below: a name such as "../x" would become part of the path,
    // and map() refuses links, not steps out of the folder.
    if (!isNameInFolder(folder, name))
        return fail(notInFolder(), failure, reason), nullptr;
    return map(folder + QLatin1Char('/') + name, maxBytes, failure, reason, Links::Refuse);
}

} // namespace sw
