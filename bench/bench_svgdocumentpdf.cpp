// A document of 50 SVG pictures (the first 50 sources of the clip art, which
// sw_picture_window writes once) exported as PDF as whole processes
// (bench/process/SvgDocumentPdf.cpp): its first export, which decides every
// picture with an empty picture cache, and the next, which finds the answers
// kept; paired in one run with the same source built at older commits
// (PicturePairs.h names them; bench/other-build.sh builds them):
// - the first export against the build before the picture helper, within 1.0
//   of its time (first_by_theirs);
// - the export with the answers kept faster than that build (next_by_theirs
//   under 1) and within 1.1 of the build before librsvg's (next_by_older).
// Ratios are the medians of the iterations' own ratios.
// Then exports of it with the answers kept, each after the one before in the same
// cache (BM_SvgDocumentPdfKept): parts of the cache found damaged and helpers
// started, in every export (medians, and their most; the goal is none), and the
// caches' bytes once the answers are kept.
// And the peak memory of a first export as whole processes, ours beside the build before the
// picture helper (BM_SvgDocumentPdfPeak): 200 of the clip art's pictures in a grid, and 40 pictures
// of their own, 47 KB each, blurred (they go as pixels) and stacked over the element; ours within
// 1.5 of theirs (peak_by_theirs), and under 400 MB.
//   SW_BENCH_BEFORE_HELPER=... SW_BENCH_BEFORE_LIBRSVG=... \
//     build/bench/sw_benchmarks --benchmark_filter=SvgDocumentPdf
#include "PictureGenerator.h"
#include "PicturePairs.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using bench::Build;

constexpr int kPictures = 50;
constexpr double kFirstGoal = 1.0;
constexpr double kNextGoal = 1.1;

const QString& document()
{
    static const QString path =
        bench::pictureDocument(QStringLiteral("svg50"), bench::clipArtPictures(kPictures), 10, 70);
    return path;
}

// Milliseconds of one export with the named caches, emptied first when asked.
double exported(const QString& program, const QString& caches, bool emptied)
{
    bench::useCaches(caches, emptied);
    return bench::timedProcess(program,
                               {document(), bench::workFolder().filePath(QStringLiteral("svg50.pdf"))});
}

void BM_SvgDocumentPdfDecidedOnce(benchmark::State& state)
{
    const bench::CachesRestored restored;
    if (document().isEmpty()) {
        state.SkipWithError("the document of the clip art's sources was not written");
        return;
    }
    const QString theirs = bench::otherProgram(Build::BeforeHelper, QStringLiteral("sw_svgdocument_pdf"));
    const QString older = bench::otherProgram(Build::BeforeLibrsvg, QStringLiteral("sw_svgdocument_pdf"));
    bench::Medians medians;
    for (auto _ : state) {
        const double first =
            exported(QStringLiteral(SW_SVGDOCUMENT_PDF), QStringLiteral("caches-ours"), true);
        const double next =
            exported(QStringLiteral(SW_SVGDOCUMENT_PDF), QStringLiteral("caches-ours"), false);
        // Neither older build keeps answers: every export of theirs is a first.
        const double before = theirs.isEmpty() ? 0 : exported(theirs, QStringLiteral("caches-theirs"), true);
        const double oldest = older.isEmpty() ? 0 : exported(older, QStringLiteral("caches-older"), true);
        if (first < 0 || next < 0 || before < 0 || oldest < 0) {
            state.SkipWithError("a process failed");
            return;
        }
        medians.add("first_ms", first);
        medians.add("next_ms", next);
        medians.add("next_by_first", next / first);
        if (before > 0) {
            medians.add("theirs_ms", before);
            medians.add("first_by_theirs", first / before);
            medians.add("next_by_theirs", next / before);
        }
        if (oldest > 0) {
            medians.add("older_ms", oldest);
            medians.add("next_by_older", next / oldest);
            medians.add("first_by_older", first / oldest);
        }
        state.SetIterationTime(next / 1000);
    }
    medians.report(state);
    state.counters["goal_first"] = kFirstGoal;
    state.counters["goal_next"] = kNextGoal;
}
BENCHMARK(BM_SvgDocumentPdfDecidedOnce)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SvgDocumentPdfKept(benchmark::State& state)
{
    const bench::CachesRestored restored;
    const QString& path = document();
    if (path.isEmpty()) {
        state.SkipWithError("the document of pictures was not written");
        return;
    }
    const QString caches = QStringLiteral("caches-kept");
    const QStringList arguments{path, bench::workFolder().filePath(QStringLiteral("kept.pdf"))};
    bench::useCaches(caches, true);
    const bench::ProcessRun first = bench::runProcess(QStringLiteral(SW_SVGDOCUMENT_PDF), arguments);
    if (first.ms < 0) {
        state.SkipWithError("the first export failed");
        return;
    }
    const double firstMb = double(bench::bytesUnder(bench::workFolder().filePath(caches))) / 1e6;
    bench::Medians medians;
    double mostDamaged = 0, mostHelpers = 0;
    for (auto _ : state) {
        const bench::ProcessRun next = bench::runProcess(QStringLiteral(SW_SVGDOCUMENT_PDF), arguments);
        if (next.ms < 0 || !next.figures.contains(QStringLiteral("helpers"))) {
            state.SkipWithError("an export failed, or printed no counters");
            return;
        }
        const double damaged = next.figures.value(QStringLiteral("damaged"));
        const double helpers = next.figures.value(QStringLiteral("helpers"));
        medians.add("damaged", damaged);
        medians.add("helpers", helpers);
        medians.add("next_ms", next.ms);
        medians.add("next_by_first", next.ms / first.ms);
        mostDamaged = std::max(mostDamaged, damaged);
        mostHelpers = std::max(mostHelpers, helpers);
        state.SetIterationTime(next.ms / 1000);
    }
    medians.report(state);
    state.counters["damaged_most"] = mostDamaged;
    state.counters["helpers_most"] = mostHelpers;
    state.counters["first_helpers"] = first.figures.value(QStringLiteral("helpers"));
    state.counters["caches_mb"] = firstMb;
    state.counters["goal_damaged"] = 0;
    state.counters["goal_helpers"] = 0;
}
BENCHMARK(BM_SvgDocumentPdfKept)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

constexpr double kPeakGoal = 1.5;
constexpr double kMostPeakMB = 400;

// Argument 0: the clip art's 200; 1: 40 blurred pictures of their own.
QString peakDocument(int which)
{
    if (which == 0)
        return bench::pictureDocument(QStringLiteral("svg200"), bench::clipArtPictures(200), 20, 35);
    return bench::pictureDocument(QStringLiteral("blurred40"),
                                  bench::generatedPictures(QStringLiteral("blurred"), 40, bench::blurredSvg),
                                  1, 800, bench::Layout::Stacked);
}

void BM_SvgDocumentPdfPeak(benchmark::State& state)
{
    const bench::CachesRestored restored;
    const QString document = peakDocument(int(state.range(0)));
    if (document.isEmpty()) {
        state.SkipWithError("the document of pictures was not written");
        return;
    }
    const QString output = bench::workFolder().filePath(QStringLiteral("peak.pdf"));
    const QString theirs = bench::otherProgram(Build::BeforeHelper, QStringLiteral("sw_svgdocument_pdf"));
    bench::Medians medians;
    for (auto _ : state) {
        bench::useCaches(QStringLiteral("caches-ours"), true);
        const bench::MeasuredRun ours =
            bench::measuredProcess(QStringLiteral(SW_SVGDOCUMENT_PDF), {document, output});
        bench::useCaches(QStringLiteral("caches-theirs"), true);
        const bench::MeasuredRun before = theirs.isEmpty()
                                              ? bench::MeasuredRun{.ms = 0}
                                              : bench::measuredProcess(theirs, {document, output});
        if (ours.ms < 0 || ours.peakMB < 0 || before.ms < 0) {
            state.SkipWithError("a process failed");
            return;
        }
        state.SetIterationTime(ours.ms / 1000);
        medians.add("peak_mb", ours.peakMB);
        if (before.peakMB > 0) {
            medians.add("theirs_peak_mb", before.peakMB);
            medians.add("peak_by_theirs", ours.peakMB / before.peakMB);
        }
    }
    medians.report(state);
    state.counters["goal_by_theirs"] = kPeakGoal;
    state.counters["goal_most_mb"] = kMostPeakMB;
}
BENCHMARK(BM_SvgDocumentPdfPeak)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
