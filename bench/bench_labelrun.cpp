// A run of address labels printed through the print sheet as a whole process
// (sw_labelrun_pdf: the document's print command, the sheet shown, Print, the
// print panel accepted, the PDF written), beside rsvg-convert writing the same
// labels (the same texts and font at the same places, one SVG page per 30-up
// sheet) into one PDF. 30 labels and 3,000, one after the other in every
// iteration; the counters give each figure, the ratios (rsvg-convert's time /
// ours), the goals at 30 and at 3,000, and each side's time for a label beyond
// the first 30, which shows how the run grows.
#include "BenchApplication.h"
#include "ProcessTiming.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QStandardPaths>

namespace {

constexpr double kGoal = 2.5;
constexpr double kShortGoal = 0.6;
constexpr int kShort = 30;
constexpr int kLong = 3000;

using bench::timedProcess;

struct Run
{
    int labels;
    QString output;
    QStringList pages; // the peer's SVG sheets
    QString peerOutput;

    explicit Run(int count) : labels(count)
    {
        QTemporaryDir& folder = bench::workFolder();
        const QString name = QStringLiteral("labels-%1").arg(count);
        output = folder.filePath(name + QStringLiteral(".pdf"));
        peerOutput = folder.filePath(name + QStringLiteral("-rsvg.pdf"));
        const QString svg = folder.filePath(name);
        QDir().mkpath(svg);
        QByteArray listed;
        if (timedProcess(SW_LABELRUN_PDF, {QStringLiteral("--svg"), QString::number(count), svg}, &listed) >=
            0)
            pages = QString::fromUtf8(listed).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    double ours() const { return timedProcess(SW_LABELRUN_PDF, {QString::number(labels), output}); }
    double peer(const QString& rsvg) const
    {
        return timedProcess(
            rsvg, QStringList{QStringLiteral("-f"), QStringLiteral("pdf"), QStringLiteral("-o"), peerOutput} +
                      pages);
    }
};

void labelRunBesideRsvgConvert(benchmark::State& state)
{
    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    static const Run shortRun(kShort), longRun(kLong);
    if (shortRun.pages.isEmpty() || longRun.pages.isEmpty()) {
        state.SkipWithError("the labels' SVG pages were not written");
        return;
    }
    double ours[2] = {0, 0}, peer[2] = {0, 0};
    int runs = 0;
    for (auto _ : state) {
        const Run* both[2] = {&shortRun, &longRun};
        double total = 0;
        for (int i = 0; i < 2; ++i) {
            const double a = both[i]->ours();
            const double b = rsvg.isEmpty() ? 0 : both[i]->peer(rsvg);
            if (a < 0 || b < 0) {
                state.SkipWithError("a process failed");
                return;
            }
            ours[i] += a;
            peer[i] += b;
            total += a;
        }
        ++runs;
        state.SetIterationTime(total / 1000);
    }
    const double beyond = kLong - kShort;
    state.counters["ours_30_ms"] = ours[0] / runs;
    state.counters["ours_3000_ms"] = ours[1] / runs;
    state.counters["ours_ms_per_label"] = (ours[1] - ours[0]) / runs / beyond;
    state.counters["goal_ratio_3000"] = kGoal;
    state.counters["goal_ratio_30"] = kShortGoal;
    if (peer[1] > 0) {
        state.counters["rsvg_30_ms"] = peer[0] / runs;
        state.counters["rsvg_3000_ms"] = peer[1] / runs;
        state.counters["rsvg_ms_per_label"] = (peer[1] - peer[0]) / runs / beyond;
        state.counters["ratio_30"] = peer[0] / ours[0];
        state.counters["ratio_3000"] = peer[1] / ours[1];
    }
}

BENCHMARK(labelRunBesideRsvgConvert)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
