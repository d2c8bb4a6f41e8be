// A page of 50 SVG pictures (the first 50 sources of the clip art) exported
// as PDF as whole processes (bench/process/SvgDocumentPdf.cpp): its first
// export, which reads and decides every picture in the picture helper, and
// the next, which finds the helper's answers kept in the cache folder; paired
// in one run, their ratio (the next / the first). Where the environment names
// another build's program (SW_BENCH_OTHER_SVGDOCUMENT_PDF, the same source
// built at another commit), it is timed in the same iterations and the
// counters give the ratio of ours, kept answers, to it (the goal: within 1.1).
#include "BenchApplication.h"
#include "ProcessTiming.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

namespace {

constexpr int kPictures = 50;
constexpr double kGoal = 1.1;

// The folder of pictures, made once; empty when the clip art's sources are missing.
QString pictures()
{
    static const QString folder = [] {
        const QString path = bench::workFolder().filePath(QStringLiteral("svg50"));
        QDir().mkpath(path);
        QFile manifest(QStringLiteral(SW_CLIPART_MANIFEST));
        int count = 0;
        if (manifest.open(QIODevice::ReadOnly)) {
            while (!manifest.atEnd() && count < kPictures) {
                const QString source = QString::fromUtf8(manifest.readLine().split('\t').value(0).trimmed());
                if (QFile::copy(QStringLiteral(SW_CLIPART_SOURCES "/") + source,
                                QStringLiteral("%1/%2.svg").arg(path).arg(count, 2, 10, QLatin1Char('0'))))
                    ++count;
            }
        }
        return count == kPictures ? path : QString();
    }();
    return folder;
}

// Milliseconds of one export; the cache folder emptied first when asked.
double exported(const QString& program, const QString& caches, bool emptied)
{
    if (emptied)
        QDir(caches).removeRecursively();
    qputenv("XDG_CACHE_HOME", QFile::encodeName(caches));
    return bench::timedProcess(program,
                               {pictures(), bench::workFolder().filePath(QStringLiteral("svg50.pdf"))});
}

void BM_SvgDocumentPdfDecidedOnce(benchmark::State& state)
{
    if (pictures().isEmpty()) {
        state.SkipWithError("the clip art's sources are missing");
        return;
    }
    const QString ours = bench::workFolder().filePath(QStringLiteral("caches-ours"));
    const QString theirs = bench::workFolder().filePath(QStringLiteral("caches-other"));
    const QString other =
        QProcessEnvironment::systemEnvironment().value(QStringLiteral("SW_BENCH_OTHER_SVGDOCUMENT_PDF"));
    double first = 0, next = 0, before = 0;
    int runs = 0;
    for (auto _ : state) {
        const double a = exported(QStringLiteral(SW_SVGDOCUMENT_PDF), ours, true);
        const double b = exported(QStringLiteral(SW_SVGDOCUMENT_PDF), ours, false);
        const double c = other.isEmpty() ? 0 : exported(other, theirs, true);
        if (a < 0 || b < 0 || c < 0) {
            state.SkipWithError("a process failed");
            return;
        }
        first += a;
        next += b;
        before += c;
        ++runs;
        state.SetIterationTime(b / 1000);
    }
    state.counters["first_ms"] = first / runs;
    state.counters["next_ms"] = next / runs;
    state.counters["next_by_first"] = next / first;
    if (before > 0) {
        state.counters["other_ms"] = before / runs;
        state.counters["next_by_other"] = next / before;
        // The price of deciding every picture, paid once per picture.
        state.counters["first_by_other"] = first / before;
        state.counters["goal_ratio"] = kGoal;
    }
}
BENCHMARK(BM_SvgDocumentPdfDecidedOnce)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
