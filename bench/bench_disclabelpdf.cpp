// The disc-label PDF as whole processes, beside rsvg-convert rendering the same
// scene from SVG (a 120 mm label, a photo at 80 %, 20 circles of different radii
// with 6-point shadows): our export, the empty export (start-up and writing, no
// drawing), rsvg-convert, and the three interleaved in one run, whose counters
// give our figure, the empty export's, rsvg-convert's, the ratio (rsvg-convert's
// time / ours) and the goal.
#include "BenchApplication.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <functional>

namespace {

constexpr double kGoal = 2.0;

struct Scene
{
    QString photo, svg, output;
    QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));

    Scene()
    {
        QTemporaryDir& folder = bench::workFolder();
        photo = folder.filePath(QStringLiteral("disc-photo.jpg"));
        svg = folder.filePath(QStringLiteral("disc.svg"));
        output = folder.filePath(QStringLiteral("disc.pdf"));
        QImage image(1000, 1000, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x / 4, y / 4, (x + y) / 8));
        image.save(photo, "JPG");
        run(SW_DISCLABEL_PDF, {QStringLiteral("--svg"), photo, svg});
    }

    // Milliseconds of the whole process; negative when it failed.
    static double run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        QElapsedTimer timer;
        timer.start();
        process.start(program, arguments);
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            return -1;
        return double(timer.nsecsElapsed()) / 1e6;
    }
    double ours(bool empty = false) const
    {
        QStringList arguments{photo, output};
        if (empty)
            arguments.prepend(QStringLiteral("--empty"));
        return run(SW_DISCLABEL_PDF, arguments);
    }
    double peer() const
    {
        return run(rsvg, {QStringLiteral("-f"), QStringLiteral("pdf"), QStringLiteral("-o"), output, svg});
    }
};

const Scene& scene()
{
    static const Scene shared;
    return shared;
}

void timeProcess(benchmark::State& state, const std::function<double()>& once)
{
    for (auto _ : state) {
        const double ms = once();
        if (ms < 0) {
            state.SkipWithError("the process failed");
            return;
        }
        state.SetIterationTime(ms / 1000);
    }
}

void BM_DiscLabelPDFProcess(benchmark::State& state)
{
    timeProcess(state, [] { return scene().ours(); });
}
BENCHMARK(BM_DiscLabelPDFProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DiscLabelPDFProcessEmpty(benchmark::State& state)
{
    timeProcess(state, [] { return scene().ours(true); });
}
BENCHMARK(BM_DiscLabelPDFProcessEmpty)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DiscLabelPDFRsvgConvert(benchmark::State& state)
{
    if (scene().rsvg.isEmpty()) {
        state.SkipWithError("rsvg-convert is not installed");
        return;
    }
    timeProcess(state, [] { return scene().peer(); });
}
BENCHMARK(BM_DiscLabelPDFRsvgConvert)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Ours, the peer's and our empty export, one after the other in every iteration:
// the same load for all three, and what of ours is start-up beside the whole.
void BM_DiscLabelPDFBesideRsvgConvert(benchmark::State& state)
{
    double ours = 0, peer = 0, empty = 0;
    int runs = 0;
    for (auto _ : state) {
        const double a = scene().ours();
        const double b = scene().rsvg.isEmpty() ? 0 : scene().peer();
        const double e = scene().ours(true);
        if (a < 0 || b < 0 || e < 0) {
            state.SkipWithError("a process failed");
            return;
        }
        ours += a;
        peer += b;
        empty += e;
        ++runs;
        state.SetIterationTime(a / 1000);
    }
    state.counters["ours_ms"] = ours / runs;
    state.counters["empty_ms"] = empty / runs;
    state.counters["goal_ratio"] = kGoal;
    if (peer > 0) {
        state.counters["rsvg_ms"] = peer / runs;
        state.counters["ratio"] = peer / ours;
    }
}
BENCHMARK(BM_DiscLabelPDFBesideRsvgConvert)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
