#pragma once
// Paths that name something other than a small regular file, for the readers
// that must refuse them without blocking: "/dev/zero", "fifo" (a pipe nobody
// writes to), "folder", "big" (one byte over 16 MiB). Made inside dir; empty
// when it cannot be made.
//
// A reader that gets this wrong hangs (a FIFO) or reads until the process
// aborts (a device): passesInChild() runs such a reader where neither takes
// the test run with it.

#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <functional>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sw::test {

inline QString notAFile(const QString& kind, const QTemporaryDir& dir)
{
    if (kind == QLatin1String("fifo")) {
        const QString path = dir.filePath(QStringLiteral("fifo"));
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
    }
    if (kind == QLatin1String("folder"))
        return dir.path();
    if (kind == QLatin1String("big")) {
        const QString path = dir.filePath(QStringLiteral("big.txt"));
        QFile big(path);
        return big.open(QIODevice::WriteOnly) && big.resize(16 * 1024 * 1024 + 1) ? path : QString();
    }
    return kind;
}

// Whether `work` answers true in a child process within `ms`; a child that
// crashes fails, one that is still at work then is killed and fails.
inline bool passesInChild(const std::function<bool()>& work, int ms = 10000)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(work() ? 0 : 1);
    if (child < 0)
        return false;
    const QDeadlineTimer deadline(ms);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (deadline.hasExpired()) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return false;
        }
        QThread::msleep(5);
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Lets a reader that waits in opening the FIFO go on (to an empty read).
inline void releaseFifoReader(const QString& fifo)
{
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
}

} // namespace sw::test
