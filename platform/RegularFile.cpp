#include "platform/RegularFile.h"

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
    return QString::fromLocal8Bit(std::strerror(errno));
}

struct Refusal
{
    RegularFile::Failure* failure;
    QString* reason;

    std::optional<QByteArray> operator()(RegularFile::Failure why, const QString& words) const
    {
        if (failure)
            *failure = why;
        if (reason)
            *reason = words;
        return std::nullopt;
    }
};

// Reads and closes the open descriptor.
std::optional<QByteArray> readDescriptor(int fd, qint64 maxBytes, const Refusal& refuse)
{
    using Failure = RegularFile::Failure;
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return refuse(Failure::NotRegular, QStringLiteral("not a regular file"));
    }
    const QString tooLarge = QStringLiteral("more than %1 bytes").arg(maxBytes);
    if (info.st_size > maxBytes) {
        ::close(fd);
        return refuse(Failure::TooLarge, tooLarge);
    }
    // One byte beyond the limit is asked for, so that a file grown since fstat is seen.
    QByteArray bytes(qsizetype(std::min<qint64>(info.st_size, maxBytes) + 1), Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > maxBytes)
                break;
            bytes.resize(qsizetype(std::min<qint64>(done * 2, maxBytes + 1)));
        }
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n == 0)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const QString words = QStringLiteral("read error (%1)").arg(systemError());
            ::close(fd);
            return refuse(Failure::ReadError, words);
        }
        done += n;
    }
    ::close(fd);
    if (done > maxBytes)
        return refuse(Failure::TooLarge, tooLarge);
    bytes.truncate(qsizetype(done));
    return bytes;
}

} // namespace

std::optional<QByteArray> RegularFile::read(const QString& path, qint64 maxBytes, Failure* failure,
                                            QString* reason)
{
    const Refusal refuse{failure, reason};
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty())
        return refuse(Failure::CannotOpen, QStringLiteral("cannot open (no path)"));
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refuse(Failure::CannotOpen, QStringLiteral("cannot open (%1)").arg(systemError()));
    return readDescriptor(fd, maxBytes, refuse);
}

std::optional<QByteArray> RegularFile::readInFolder(const QString& folder, const QString& name,
                                                    qint64 maxBytes, Failure* failure, QString* reason)
{
    const Refusal refuse{failure, reason};
    const QByteArray folderName = QFile::encodeName(folder);
    const QByteArray fileName = QFile::encodeName(name);
    if (folderName.isEmpty() || fileName.isEmpty() || fileName == "." || fileName == ".." ||
        fileName.contains('/') || fileName.contains('\0'))
        return refuse(Failure::CannotOpen, QStringLiteral("cannot open (not a name inside the folder)"));
    const int dir = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return refuse(Failure::CannotOpen, QStringLiteral("cannot open (%1)").arg(systemError()));
    const int fd = ::openat(dir, fileName.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    const int openError = errno;
    ::close(dir);
    if (fd < 0) {
        errno = openError;
        if (openError == ELOOP)
            return refuse(Failure::NotRegular, QStringLiteral("not a regular file"));
        return refuse(Failure::CannotOpen, QStringLiteral("cannot open (%1)").arg(systemError()));
    }
    return readDescriptor(fd, maxBytes, refuse);
}

} // namespace sw
