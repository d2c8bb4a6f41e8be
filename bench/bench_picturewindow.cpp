// Pictures from outside in the window as whole processes (bench/process/PictureWindow.cpp: a
// canvas in an offscreen window, its event loop watched by a 5 ms timer), ours beside the same
// source built at older commits (PicturePairs.h names them; bench/other-build.sh builds them):
// - 30 of the clip art's SVG sources dropped on a label, and a document of 50 opened, each
//   until every picture is drawn, with an empty picture cache; ours against the build before the
//   picture helper within 1.2 of its time (ratio: ours / theirs, the median of the pairs);
// - a 4.8 MB map (PictureGenerator.h) dropped, shown and zoomed three steps: the longest hold
//   of the window's loop while it draws (outside the drop's command) at most 100 ms;
// - 40 small SVG pictures in one document, each over the whole element (a collage's layers), cheap
//   to draw at 128 pixels but seconds of work at the window's size: the longest hold at the first
//   opening (an empty cache) while they are decided, at most 100 ms, and the second opening (the
//   answers kept). All of them take more than the document's budget of work: what the first opening
//   left undrawn is not held against them, so the second draws the kept ones at once and reads on
//   within a budget of its own;
// - the print sheet opened over a disc label of the same 40 pictures while they are still read (an
//   empty cache), and again with them kept: the longest hold of the loop while it opens and draws
//   its previews at most 100 ms;
// - the user's own picture after a document that held a copy of it among the 40 spent its budget
//   of work: in a fresh process it is drawn as a cache of its own draws it (sharp_percent: the
//   share of its pixels as that grab has them, 100 the goal), not held against it.
// To run the pairs, build the older programs once and name their folders:
//   bench/other-build.sh 70efeae1            # prints .../other-builds/70efeae1/build/bench
//   bench/other-build.sh 5a149288^           # the commit before librsvg
//   SW_BENCH_BEFORE_HELPER=<first folder> SW_BENCH_BEFORE_LIBRSVG=<second folder> \
//     build/bench/sw_benchmarks --benchmark_filter='PictureWindow|SvgDocumentPdf'
// Counters are medians over the iterations, milliseconds; *_hold_ms the longest gap between ticks.
#include "PictureGenerator.h"
#include "PicturePairs.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using bench::Build;

constexpr double kShownGoal = 1.2;
constexpr double kHoldGoalMs = 100;
constexpr int kDropped = 30;
constexpr int kOpened = 50;
constexpr int kCostly = 40;
// Stacked over an element this wide (points), each is drawn at about the window's size: seconds of work.
constexpr double kCostlySide = 800;
// A 120-mm disc.
constexpr double kDiscSide = 340;
constexpr int kZoomSteps = 3;

const QString& program()
{
    static const QString ours = QStringLiteral(SW_PICTURE_WINDOW);
    return ours;
}

QString written(const QString& name, const QByteArray& bytes)
{
    const QString path = bench::workFolder().filePath(name);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
}

const QString& mapFile()
{
    static const QString path = written(QStringLiteral("map.svg"), bench::mapSvg());
    return path;
}

const QStringList& costlyPictures()
{
    static const QStringList files =
        bench::generatedPictures(QStringLiteral("costly"), kCostly, bench::costlySvg);
    return files;
}

const QString& costlyDocument()
{
    static const QString path = bench::pictureDocument(QStringLiteral("costly"), costlyPictures(), 1,
                                                       kCostlySide, bench::Layout::Stacked);
    return path;
}

// The same pictures stacked over a disc label, which a sheet of disc labels prints.
const QString& costlyDisc()
{
    static const QString path = bench::pictureDocument(QStringLiteral("costly-disc"), costlyPictures(), 1,
                                                       kDiscSide, bench::Layout::StackedOnADisc);
    return path;
}

// One side of a pair: its process's whole time and the figures it printed, under its name;
// false when the process failed or its element did not hold the pictures. An empty program (an
// older build the environment does not name) is left out.
struct Side
{
    std::string name;
    QString program;
    QString caches;
    bool emptied = true; // the cache: else the answers of the side before are kept
};

bool ranInTurn(bench::Medians& medians, const std::vector<Side>& sides, const QStringList& arguments,
               int components)
{
    for (const Side& side : sides) {
        if (side.program.isEmpty())
            continue;
        bench::useCaches(side.caches, side.emptied);
        const bench::ProcessRun run = bench::runProcess(side.program, arguments);
        if (run.ms < 0 || int(run.figures.value(QStringLiteral("components"))) != components)
            return false;
        medians.add(side.name + "_ms", run.ms);
        for (const char* figure : {"shown_ms", "hold_ms", "command_hold_ms", "zoom_ms"})
            medians.add(side.name + "_" + figure, run.figures.value(QLatin1String(figure)));
    }
    return true;
}

constexpr const char* kFailed = "a process failed, or its element did not hold every picture";

QString theirs(Build build)
{
    return bench::otherProgram(build, QStringLiteral("sw_picture_window"));
}

// Ours and the older builds' in every iteration, each with an empty cache of its own.
void pairedInWindow(benchmark::State& state, const QStringList& arguments, int components)
{
    const std::vector<Side> sides{{"ours", program(), QStringLiteral("caches-ours")},
                                  {"theirs", theirs(Build::BeforeHelper), QStringLiteral("caches-theirs")},
                                  {"older", theirs(Build::BeforeLibrsvg), QStringLiteral("caches-older")}};
    bench::Medians medians;
    for (auto _ : state) {
        if (!ranInTurn(medians, sides, arguments, components)) {
            state.SkipWithError(kFailed);
            return;
        }
        const double ours = medians.last("ours_ms");
        state.SetIterationTime(ours / 1000);
        if (!sides[1].program.isEmpty())
            medians.add("ratio", ours / medians.last("theirs_ms"));
        if (!sides[2].program.isEmpty())
            medians.add("ratio_older", ours / medians.last("older_ms"));
    }
    medians.report(state);
    state.counters["goal"] = kShownGoal;
}

void BM_PictureWindowDropped(benchmark::State& state)
{
    const bench::CachesRestored restored;
    const QStringList files = bench::clipArtPictures(kDropped);
    if (files.isEmpty()) {
        state.SkipWithError("the clip art's sources are missing");
        return;
    }
    pairedInWindow(state, QStringList{QStringLiteral("insert")} + files, kDropped);
}
BENCHMARK(BM_PictureWindowDropped)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

void BM_PictureWindowOpened(benchmark::State& state)
{
    const bench::CachesRestored restored;
    const QString document =
        bench::pictureDocument(QStringLiteral("svg50"), bench::clipArtPictures(kOpened), 10, 70);
    if (document.isEmpty()) {
        state.SkipWithError("the document of the clip art's sources was not written");
        return;
    }
    pairedInWindow(state, {QStringLiteral("open"), document}, kOpened);
}
BENCHMARK(BM_PictureWindowOpened)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

// An honest large drawing: dropped, shown and zoomed, the window's loop never held long.
void BM_PictureWindowMap(benchmark::State& state)
{
    const bench::CachesRestored restored;
    if (mapFile().isEmpty()) {
        state.SkipWithError("the map was not written");
        return;
    }
    const QStringList arguments{QStringLiteral("insert"), QStringLiteral("--zoom"),
                                QString::number(kZoomSteps), mapFile()};
    const std::vector<Side> sides{{"ours", program(), QStringLiteral("caches-ours")},
                                  {"theirs", theirs(Build::BeforeHelper), QStringLiteral("caches-theirs")}};
    bench::Medians medians;
    double longest = 0;
    for (auto _ : state) {
        if (!ranInTurn(medians, sides, arguments, 1)) {
            state.SkipWithError(kFailed);
            return;
        }
        longest = std::max(longest, medians.last("ours_hold_ms"));
        state.SetIterationTime(medians.last("ours_ms") / 1000);
    }
    medians.report(state);
    state.counters["longest_hold_ms"] = medians.of("ours_hold_ms");
    state.counters["longest_hold_max_ms"] = longest;
    state.counters["goal"] = kHoldGoalMs;
    state.counters["map_kb"] = QFileInfo(mapFile()).size() / 1024.0;
}
BENCHMARK(BM_PictureWindowMap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Pictures each within its bound but all of them costly: decided beside the window at the first
// opening, remembered for the second.
void BM_PictureWindowCostly(benchmark::State& state)
{
    const bench::CachesRestored restored;
    if (costlyDocument().isEmpty()) {
        state.SkipWithError("the document of costly pictures was not written");
        return;
    }
    const QStringList arguments{QStringLiteral("open"), costlyDocument()};
    std::vector<Side> sides{{"first", program(), QStringLiteral("caches-ours")},
                            {"second", program(), QStringLiteral("caches-ours"), false},
                            {"theirs", theirs(Build::BeforeHelper), QStringLiteral("caches-theirs")}};
    bench::Medians medians;
    for (auto _ : state) {
        if (!ranInTurn(medians, sides, arguments, kCostly)) {
            state.SkipWithError(kFailed);
            return;
        }
        // Theirs draws every picture in one paint, a minute and more, the same at every opening: once.
        sides.resize(2);
        state.SetIterationTime(medians.last("second_ms") / 1000);
    }
    medians.report(state);
    state.counters["longest_hold_ms"] = std::max(medians.of("first_hold_ms"), medians.of("second_hold_ms"));
    state.counters["goal_hold_ms"] = kHoldGoalMs;
}
BENCHMARK(BM_PictureWindowCostly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The print sheet opened while its pictures are read, and again with them kept: the window answers.
void BM_PictureWindowPrintSheet(benchmark::State& state)
{
    const bench::CachesRestored restored;
    if (costlyDisc().isEmpty()) {
        state.SkipWithError("the disc label of costly pictures was not written");
        return;
    }
    const QStringList arguments{QStringLiteral("printsheet"), costlyDisc()};
    const std::vector<Side> sides{{"first", program(), QStringLiteral("caches-ours")},
                                  {"second", program(), QStringLiteral("caches-ours"), false},
                                  {"theirs", theirs(Build::BeforeHelper), QStringLiteral("caches-theirs")}};
    bench::Medians medians;
    for (auto _ : state) {
        if (!ranInTurn(medians, sides, arguments, kCostly)) {
            state.SkipWithError(kFailed);
            return;
        }
        state.SetIterationTime(medians.last("first_ms") / 1000);
    }
    medians.report(state);
    state.counters["longest_hold_ms"] = std::max(medians.of("first_hold_ms"), medians.of("second_hold_ms"));
    state.counters["goal_hold_ms"] = kHoldGoalMs;
}
BENCHMARK(BM_PictureWindowPrintSheet)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The share of the pixels of two grabs of the same size within a small difference, in percent.
double alikePercent(const QString& a, const QString& b)
{
    const QImage first = QImage(a).convertToFormat(QImage::Format_RGB32);
    const QImage second = QImage(b).convertToFormat(QImage::Format_RGB32);
    if (first.isNull() || first.size() != second.size())
        return 0;
    qint64 alike = 0;
    for (int y = 0; y < first.height(); ++y) {
        const auto* one = reinterpret_cast<const QRgb*>(first.constScanLine(y));
        const auto* two = reinterpret_cast<const QRgb*>(second.constScanLine(y));
        for (int x = 0; x < first.width(); ++x)
            alike += std::abs(qRed(one[x]) - qRed(two[x])) <= 8 &&
                     std::abs(qGreen(one[x]) - qGreen(two[x])) <= 8 &&
                     std::abs(qBlue(one[x]) - qBlue(two[x])) <= 8;
    }
    return 100.0 * double(alike) / (double(first.width()) * first.height());
}

// A document's spent budget is its own: the user's picture it held a copy of is drawn sharp afterwards.
void BM_PictureWindowOwnPicture(benchmark::State& state)
{
    const bench::CachesRestored restored;
    const QStringList own = bench::clipArtPictures(1);
    const QString copy =
        own.isEmpty() ? QString() : bench::workFolder().filePath(QStringLiteral("own-copy.svg"));
    if (copy.isEmpty() || costlyDocument().isEmpty() ||
        !(QFile::exists(copy) || QFile::copy(own.front(), copy))) {
        state.SkipWithError("the pictures were not written");
        return;
    }
    QStringList costly;
    for (int i = 0; i < kCostly; ++i)
        costly << bench::workFolder().filePath(
            QStringLiteral("costly/%1.svg").arg(i, 2, 10, QLatin1Char('0')));
    // Last, so that the budget is spent before its turn comes.
    const QString spending = bench::pictureDocument(QStringLiteral("costly-own"), costly << copy, 1,
                                                    kCostlySide, bench::Layout::Stacked);
    const QString alone =
        bench::pictureDocument(QStringLiteral("own"), own, 1, kCostlySide, bench::Layout::Stacked);
    const QString after = bench::workFolder().filePath(QStringLiteral("own-after.png"));
    const QString fresh = bench::workFolder().filePath(QStringLiteral("own-fresh.png"));
    bench::Medians medians;
    for (auto _ : state) {
        bench::useCaches(QStringLiteral("caches-own"), true);
        const bench::ProcessRun spent = bench::runProcess(program(), {QStringLiteral("open"), spending});
        const bench::ProcessRun shown =
            bench::runProcess(program(), {QStringLiteral("open"), QStringLiteral("--grab"), after, alone});
        bench::useCaches(QStringLiteral("caches-own-fresh"), true);
        const bench::ProcessRun reference =
            bench::runProcess(program(), {QStringLiteral("open"), QStringLiteral("--grab"), fresh, alone});
        if (spent.ms < 0 || shown.ms < 0 || reference.ms < 0) {
            state.SkipWithError(kFailed);
            return;
        }
        medians.add("spending_ms", spent.ms);
        medians.add("shown_ms", shown.ms);
        medians.add("sharp_percent", alikePercent(after, fresh));
        state.SetIterationTime(shown.ms / 1000);
    }
    medians.report(state);
    state.counters["goal_percent"] = 100;
}
BENCHMARK(BM_PictureWindowOwnPicture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
