/*
 * Opens a path as a read-only descriptor, refuses what is not a regular file, and serves reads at
 * explicit offsets. The object owns the descriptor until its destructor closes it, and the size it
 * reports is the one taken at opening.
 */
#include "import/FileByteSource.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sw {

std::unique_ptr<FileByteSource> FileByteSource::open(const QString& path, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("cannot read \"%1\": %2").arg(path, why);
        return nullptr;
    };
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty())
        return fail(QStringLiteral("no path"));
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    // Asked of the open descriptor, not the path, so the file examined is the one read later.
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("not a regular file"));
    }
    return std::unique_ptr<FileByteSource>(new FileByteSource(fd, qint64(info.st_size), path));
}

FileByteSource::~FileByteSource()
{
    ::close(m_fd);
}

qint64 FileByteSource::readAt(qint64 offset, char* out, qint64 length)
{
    if (offset < 0 || length < 0)
        return -1;
    qint64 done = 0;
    // pread may deliver less than asked, so reading goes on until length is reached or the file
    // ends. A failure after some bytes returns the short count.
    while (done < length) {
        const ssize_t got = ::pread(m_fd, out + done, size_t(length - done), off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return done > 0 ? done : -1;
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

} // namespace sw
