#pragma once
// A whole process timed from its start to its end, as the benchmarks that set
// a program of ours beside a peer's run them, and the medians of their iterations.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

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

// A whole process under /usr/bin/time: its milliseconds (negative when it failed), its own peak
// in megabytes (negative when not known) and its standard output.
struct MeasuredRun
{
    double ms = -1;
    double peakMB = -1;
    QByteArray output;
};

inline MeasuredRun measuredProcess(const QString& program, const QStringList& arguments)
{
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral("/usr/bin/time"),
                  QStringList{QStringLiteral("-f"), QStringLiteral("peak %M"), program} + arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    MeasuredRun run;
    run.ms = double(timer.nsecsElapsed()) / 1e6;
    run.output = process.readAllStandardOutput();
    const QByteArray err = process.readAllStandardError();
    const qsizetype at = err.lastIndexOf("peak ");
    if (at >= 0)
        run.peakMB = err.mid(at + 5).trimmed().toDouble() / 1024;
    return run;
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Values of the iterations under their counters' names, reported as medians.
class Medians
{
public:
    void add(const std::string& name, double value) { m_values[name].push_back(value); }
    double of(const std::string& name) const
    {
        const auto it = m_values.find(name);
        return it == m_values.end() ? 0 : median(it->second);
    }
    // This iteration's value.
    double last(const std::string& name) const
    {
        const auto it = m_values.find(name);
        return it == m_values.end() || it->second.empty() ? 0 : it->second.back();
    }
    void report(benchmark::State& state) const
    {
        for (const auto& [name, values] : m_values)
            state.counters[name] = median(values);
    }

private:
    std::map<std::string, std::vector<double>> m_values;
};

} // namespace bench
