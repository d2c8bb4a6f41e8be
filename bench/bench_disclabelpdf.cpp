// The disc-label PDF as whole processes, beside rsvg-convert rendering the same
// scene from SVG. Two scenes on a 120 mm label: a photo at 80 % under 20 circles
// of different radii with 6-point shadows; and what a user's label holds, an
// SVG photo under 16 lines of text in two fonts and 6 turned rounded boxes. For
// each: our export, the empty export (start-up and writing, no drawing),
// rsvg-convert, and the three interleaved in one run, whose counters give our
// figure, the empty export's, rsvg-convert's, the ratio (rsvg-convert's time /
// ours), the goal and the size of our PDF. The texts scene is the label with a
// fading photo (its sun fades out to nothing): DiscLabelTextsPDFBesideRsvgConvert's
// ratio is to be 1.2 or more. Its photo's answers are kept in the benchmarks'
// cache after the first export, as a user's are.
#include "BenchApplication.h"
#include "ProcessTiming.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>

#include <functional>

namespace {

// rsvg-convert's time / ours: the circles' goal, and the texts scene's, whose
// PDF is also to stay within twice the size of its vectors alone (its fading
// sun the only pixels beside the photo).
constexpr double kGoal = 2.0;
constexpr double kTextsGoal = 1.2;

enum class Kind { Circles, Texts };

struct Scene
{
    QString photo, svg, output;
    QStringList flags;
    QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));

    explicit Scene(Kind kind)
    {
        QTemporaryDir& folder = bench::workFolder();
        const QString name = kind == Kind::Texts ? QStringLiteral("disc-texts") : QStringLiteral("disc");
        svg = folder.filePath(name + QStringLiteral(".svg"));
        output = folder.filePath(name + QStringLiteral(".pdf"));
        if (kind == Kind::Texts) {
            flags = {QStringLiteral("--texts")};
            photo = folder.filePath(QStringLiteral("disc-photo.svg"));
            run(SW_DISCLABEL_PDF, {QStringLiteral("--make-photo"), photo});
        } else {
            photo = folder.filePath(QStringLiteral("disc-photo.jpg"));
            QImage image(1000, 1000, QImage::Format_RGB32);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    image.setPixel(x, y, qRgb(x / 4, y / 4, (x + y) / 8));
            image.save(photo, "JPG");
        }
        run(SW_DISCLABEL_PDF, flags + QStringList{QStringLiteral("--svg"), photo, svg});
    }

    // Milliseconds of the whole process; negative when it failed.
    static double run(const QString& program, const QStringList& arguments)
    {
        return bench::timedProcess(program, arguments);
    }
    double ours(bool empty = false) const
    {
        QStringList arguments = flags + QStringList{photo, output};
        if (empty)
            arguments.prepend(QStringLiteral("--empty"));
        return run(SW_DISCLABEL_PDF, arguments);
    }
    double peer() const
    {
        return run(rsvg, {QStringLiteral("-f"), QStringLiteral("pdf"), QStringLiteral("-o"), output, svg});
    }
};

const Scene& scene(Kind kind)
{
    static const Scene circles(Kind::Circles), texts(Kind::Texts);
    return kind == Kind::Texts ? texts : circles;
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

void processAlone(benchmark::State& state, Kind kind)
{
    timeProcess(state, [kind] { return scene(kind).ours(); });
}

void processEmpty(benchmark::State& state, Kind kind)
{
    timeProcess(state, [kind] { return scene(kind).ours(true); });
}

void rsvgConvert(benchmark::State& state, Kind kind)
{
    if (scene(kind).rsvg.isEmpty()) {
        state.SkipWithError("rsvg-convert is not installed");
        return;
    }
    timeProcess(state, [kind] { return scene(kind).peer(); });
}

// Ours, the peer's and our empty export, one after the other in every iteration:
// the same load for all three, and what of ours is start-up beside the whole.
// Medians of the iterations; the ratio is the median of the iterations' own.
void besideRsvgConvert(benchmark::State& state, Kind kind)
{
    const Scene& s = scene(kind);
    bench::Medians medians;
    qint64 bytes = 0;
    for (auto _ : state) {
        const double a = s.ours();
        // Ours, before the peer's and the empty export write the same file.
        bytes = QFileInfo(s.output).size();
        const double b = s.rsvg.isEmpty() ? 0 : s.peer();
        const double e = s.ours(true);
        if (a < 0 || b < 0 || e < 0) {
            state.SkipWithError("a process failed");
            return;
        }
        medians.add("ours_ms", a);
        medians.add("empty_ms", e);
        if (b > 0) {
            medians.add("rsvg_ms", b);
            medians.add("ratio", b / a);
        }
        state.SetIterationTime(a / 1000);
    }
    medians.report(state);
    state.counters["goal_ratio"] = kind == Kind::Texts ? kTextsGoal : kGoal;
    state.counters["pdf_kb"] = bytes / 1024.0;
}

BENCHMARK_CAPTURE(processAlone, DiscLabelPDFProcess, Kind::Circles)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(processEmpty, DiscLabelPDFProcessEmpty, Kind::Circles)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(rsvgConvert, DiscLabelPDFRsvgConvert, Kind::Circles)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(besideRsvgConvert, DiscLabelPDFBesideRsvgConvert, Kind::Circles)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
// What a user's label holds: texts in two fonts, turned boxes and an SVG photo.
BENCHMARK_CAPTURE(processAlone, DiscLabelTextsPDFProcess, Kind::Texts)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(rsvgConvert, DiscLabelTextsPDFRsvgConvert, Kind::Texts)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(besideRsvgConvert, DiscLabelTextsPDFBesideRsvgConvert, Kind::Texts)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

} // namespace
