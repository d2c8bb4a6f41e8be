// The memory of exports as whole processes (bench/process/SvgDocumentPdf.cpp, which reports its
// own and its running picture helpers'), ours beside the same source built at a8734f54, before
// outputs held their drawings and pictures their decoded recordings within bounds (PicturePairs.h
// names it; bench/other-build.sh builds it); paired in one run, each with an empty picture cache:
// - the 80-picture page exported (BM_OutputMemoryPage): 80 SVGs of about 300 bytes, each under a
//   group's opacity (so that it goes as pixels) over the whole of a page 250 points square, each
//   drawn at 2,000 x 2,000 pixels (the export's 600 dpi), exported as one PDF page: the process's
//   peak (peak_mb) within 400 MiB;
// - the 40 photo-embedding SVGs exported (BM_OutputMemoryPhotos): 40 SVGs of about 48 KB, each
//   embedding a 2,800 x 2,800 photo (they go as vectors, each recording holding its photo
//   decoded), in a grid: the process's resident memory after the export, its pictures still alive
//   as a window's are (rss_mb), within 400 MiB.
// Also, for each side (ours_*, theirs_*): the process's peak and its resident memory at the end,
// and what of that it still held once its heap had given back what was let go (held_mb); its
// picture helpers' own peaks summed, and what those still running held at the end
// (helpers_peak_mb, helpers_rss_mb; with_helpers_rss_mb adds the process's); the most the process
// and its helpers held at once, sampled every 50 ms (tree_peak_mb); and ours by theirs for the
// goal's figure (*_by_theirs). Medians of the iterations. Counters, not tests: the goal is stated
// beside them.
//   bench/other-build.sh a8734f54            # prints .../other-builds/a8734f54/build/bench
//   SW_BENCH_BEFORE_BOUNDS=<that folder> build/bench/sw_benchmarks --benchmark_filter=OutputMemory
#include "PictureGenerator.h"
#include "PicturePairs.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using bench::Build;

constexpr double kGoalMB = 400;
constexpr int kTranslucent = 80;
// Each picture is laid 5 points inside the page: 240 points, 2,000 pixels at the export's 600 dpi.
constexpr double kPageSide = 250;
constexpr int kPhotos = 40;
constexpr int kPhotoColumns = 8;
constexpr double kPhotoCell = 100;

// Its figures of one export under the side's name; false when it failed or printed none.
bool exportedAs(bench::Medians& medians, const std::string& side, const QString& program,
                const QString& document)
{
    bench::useCaches(QStringLiteral("caches-") + QString::fromStdString(side), true);
    const bench::WatchedRun run =
        bench::watchedProcess(program, {QStringLiteral("--memory"), document,
                                        bench::workFolder().filePath(QStringLiteral("output.pdf"))});
    if (run.ms < 0 || !run.figures.contains(QStringLiteral("rss_mb")))
        return false;
    medians.add(side + "_ms", run.ms);
    for (const char* name : {"peak_mb", "rss_mb", "held_mb", "helpers_rss_mb"})
        medians.add(side + "_" + name, run.figures.value(QLatin1String(name)));
    medians.add(side + "_with_helpers_rss_mb", run.figures.value(QStringLiteral("rss_mb")) +
                                                   run.figures.value(QStringLiteral("helpers_rss_mb")));
    medians.add(side + "_helpers_peak_mb", run.helpersPeakMB);
    medians.add(side + "_tree_peak_mb", run.treePeakMB);
    return true;
}

// Ours and theirs in every iteration; `figure` is the one the goal is for.
void pairedExports(benchmark::State& state, const QString& document, const char* figure)
{
    if (document.isEmpty()) {
        state.SkipWithError("the document of pictures was not written");
        return;
    }
    const QString theirs = bench::otherProgram(Build::BeforeBounds, QStringLiteral("sw_svgdocument_pdf"));
    const std::string mine = std::string("ours_") + figure;
    bench::Medians medians;
    for (auto _ : state) {
        if (!exportedAs(medians, "ours", QStringLiteral(SW_SVGDOCUMENT_PDF), document) ||
            (!theirs.isEmpty() && !exportedAs(medians, "theirs", theirs, document))) {
            state.SkipWithError("an export failed, or printed no figures of its memory");
            return;
        }
        state.SetIterationTime(medians.last("ours_ms") / 1000);
        if (!theirs.isEmpty())
            medians.add(std::string(figure) + "_by_theirs",
                        medians.last(mine) / medians.last(std::string("theirs_") + figure));
    }
    medians.report(state);
    state.counters["goal_most_mb"] = kGoalMB;
}

void BM_OutputMemoryPage(benchmark::State& state)
{
    const bench::CachesRestored restored;
    const QString document = bench::pictureDocument(
        QStringLiteral("translucent80"),
        bench::generatedPictures(QStringLiteral("translucent"), kTranslucent, bench::translucentSvg), 1,
        kPageSide, bench::Layout::Stacked);
    pairedExports(state, document, "peak_mb");
}
BENCHMARK(BM_OutputMemoryPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OutputMemoryPhotos(benchmark::State& state)
{
    const bench::CachesRestored restored;
    const QString document =
        bench::pictureDocument(QStringLiteral("photos40"),
                               bench::generatedPictures(QStringLiteral("photos"), kPhotos, bench::photoSvg),
                               kPhotoColumns, kPhotoCell);
    pairedExports(state, document, "rss_mb");
}
BENCHMARK(BM_OutputMemoryPhotos)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
