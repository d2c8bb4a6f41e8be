#pragma once
// A whole process timed from its start to its end, as the benchmarks that set
// a program of ours beside a peer's run them.

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

namespace bench {

// Milliseconds; negative when the process failed or outran five minutes. Its
// standard output goes into *output when asked for.
inline double timedProcess(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return -1;
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (output)
        *output = process.readAllStandardOutput();
    return ms;
}

} // namespace bench
