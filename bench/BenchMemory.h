#pragma once
// The process's memory as the kernel counts it, for benchmarks that report what
// a load holds or peaks at (Linux).

#include "process/ProcessMemory.h"

#include <QByteArray>
#include <QRegularExpression>

namespace sw::bench {

// Kilobytes from /proc/self/status ("VmHWM", "VmRSS").
inline qint64 statusKilobytes(const char* field)
{
    return ::bench::processKilobytes(QStringLiteral("self"), field);
}

// A child's whole-process peak in megabytes from what /usr/bin/time -v wrote; -1 when absent.
inline double timeVerbosePeakMB(const QByteArray& report)
{
    static const QRegularExpression line(QStringLiteral("Maximum resident set size \\(kbytes\\): (\\d+)"));
    const QRegularExpressionMatch peak = line.match(QString::fromLocal8Bit(report));
    return peak.hasMatch() ? peak.captured(1).toDouble() / 1024 : -1;
}

} // namespace sw::bench
