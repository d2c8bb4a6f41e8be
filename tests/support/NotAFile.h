#pragma once
// Paths that name something other than a small regular file, for the readers
// that must refuse them without blocking: "/dev/zero", "fifo" (a pipe nobody
// writes to), "folder", "big" (one byte over 16 MiB). Made inside dir; empty
// when it cannot be made.

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/stat.h>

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

} // namespace sw::test
