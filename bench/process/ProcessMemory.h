#pragma once
// A process's memory as the kernel counts it, and the processes it started
// (Linux): for the pair programs, which report their own and their picture
// helpers', and the benchmarks that watch them. Laid over older trees with
// them (bench/other-build.sh).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

namespace bench {

// Kilobytes of a field of /proc/<process>/status ("VmHWM": its peak, "VmRSS": resident); 0 when
// the process is gone.
inline qint64 processKilobytes(const QString& process, const char* field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(process));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// The processes that one started and that still run (a program's picture helpers).
inline QStringList childrenOf(qint64 parent)
{
    const QByteArray wanted = QByteArray::number(parent);
    QStringList found;
    for (const QString& process : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(process));
        if (!process.front().isDigit() || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state parent ...": the name may hold spaces and parentheses.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 1).simplified().split(' ');
        if (fields.size() > 1 && fields.at(1) == wanted)
            found << process;
    }
    return found;
}

} // namespace bench
