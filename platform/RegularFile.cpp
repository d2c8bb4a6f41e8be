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

} // namespace

std::optional<QByteArray> RegularFile::read(const QString& path, qint64 maxBytes, Failure* failure,
                                            QString* reason)
{
    auto refuse = [&](Failure why, const QString& words) -> std::optional<QByteArray> {
        if (failure)
            *failure = why;
        if (reason)
            *reason = words;
        return std::nullopt;
    };
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty())
        return refuse(Failure::CannotOpen, QStringLiteral("cannot open (no path)"));
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refuse(Failure::CannotOpen, QStringLiteral("cannot open (%1)").arg(systemError()));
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

} // namespace sw
