#pragma once
// The process's memory as the kernel counts it, for benchmarks that report what
// a load holds or peaks at (Linux).

#include <QByteArray>
#include <QFile>

namespace sw::bench {

// Kilobytes from /proc/self/status ("VmHWM", "VmRSS").
inline qint64 statusKilobytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

} // namespace sw::bench
