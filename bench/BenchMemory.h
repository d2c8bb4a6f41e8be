#pragma once
// The process's memory as the kernel counts it, for benchmarks that report what
// a load holds or peaks at (Linux).

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>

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

// A child's whole-process peak in megabytes from what /usr/bin/time -v wrote; -1 when absent.
inline double timeVerbosePeakMB(const QByteArray& report)
{
    static const QRegularExpression line(QStringLiteral("Maximum resident set size \\(kbytes\\): (\\d+)"));
    const QRegularExpressionMatch peak = line.match(QString::fromLocal8Bit(report));
    return peak.hasMatch() ? peak.captured(1).toDouble() / 1024 : -1;
}

} // namespace sw::bench
