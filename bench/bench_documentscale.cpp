// Documents at scale, as a user meets them: a 50-page document (200 components,
// 50 of them pictures sharing 4 photos of 1000 × 750 pixels) and a stress
// document (50 pages of 200 components, 1,000 pictures on the same photos). Both
// are made here once per process and saved as a package; every operation then
// works on what a user has after opening that package: package open, package
// save with and without previews (the saved package's previews are kept, its
// pages unchanged) and with every preview drawn again, flat save and flat open,
// with the file sizes and the process's peak memory; and the first save of a
// package as its first save wrote it, opened unedited. The stress document is also
// opened by a whole process (sw_document_open, bench/load/), and at 200 pages, whose
// open should take four times the 50 pages'. The stress document's goals are printed
// beside its figures (goal_ms).
//   build/bench/sw_benchmarks --benchmark_filter=Scale
#include "BenchApplication.h"
#include "BenchMemory.h"
#include "DocumentGenerator.h"
#include "document/CCDDocument.h"
#include "platform/Defaults.h"

#include <benchmark/benchmark.h>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

using sw::bench::statusKilobytes;

namespace {

struct Shape
{
    const char* name;
    sw::bench::DocumentShape document;
    // Goals in milliseconds, printed beside the figures (0: none).
    int openGoal = 0;
    int drawingEveryPreviewGoal = 0;
};
constexpr Shape kFiftyPages{"FiftyPages", {.pages = 50, .picturesPerPage = 1, .othersPerPage = 3}};
constexpr Shape kStress{"Stress", {.pages = 50, .picturesPerPage = 20, .othersPerPage = 180}, 500, 3000};
// The stress document's pages four times over: opening it takes four times as long.
constexpr Shape kStressTwoHundredPages{"StressTwoHundredPages",
                                       {.pages = 200, .picturesPerPage = 20, .othersPerPage = 180}};

void goal(benchmark::State& state, int milliseconds)
{
    if (milliseconds > 0)
        state.counters["goal_ms"] = milliseconds;
}

using bench::workFolder;

std::unique_ptr<CCDDocument> makeDocument(const Shape& shape)
{
    bench::ensureApplication();
    return sw::bench::makeDocument(shape.document, workFolder().path());
}

void setForm(bool flat, bool previews)
{
    sw::Defaults::standard().setBool(flat, QStringLiteral("FTSaveAsFile"));
    sw::Defaults::standard().setBool(previews, QStringLiteral("FTSaveDocumentPreview"));
}

double megabytes(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isDir())
        return double(info.size()) / 1e6;
    qint64 total = 0;
    QDirIterator files(path, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        total += QFileInfo(files.next()).size();
    return double(total) / 1e6;
}

std::unique_ptr<CCDDocument> opened(const QString& path)
{
    auto document = std::make_unique<CCDDocument>();
    if (!document->readFromPath(path))
        return nullptr;
    return document;
}

// The saved package every operation starts from (with previews, as saved by default).
const QString& savedPackage(const Shape& shape)
{
    static std::map<const Shape*, QString> packages;
    QString& path = packages[&shape];
    if (path.isEmpty()) {
        path = workFolder().filePath(QStringLiteral("%1.slvdoc").arg(QLatin1String(shape.name)));
        bench::ensureApplication(); // texts measure with the font database
        if (!sw::bench::writeDocumentPackage(shape.document, workFolder().path(), path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::exit(1);
        }
    }
    return path;
}

// Peak memory: the process's peak and what the first pass added to the resident size.
class Peak
{
public:
    Peak() : m_before(statusKilobytes("VmRSS"))
    {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
    }
    void report(benchmark::State& state) const
    {
        const qint64 peak = statusKilobytes("VmHWM");
        state.counters["peak_MB"] = double(peak) / 1024;
        state.counters["peak_growth_MB"] = double(peak - m_before) / 1024;
    }

private:
    qint64 m_before;
};

void packageOpen(benchmark::State& state, const Shape& shape)
{
    const QString path = savedPackage(shape);
    const Peak peak;
    for (auto _ : state) {
        if (!opened(path))
            state.SkipWithError("the package was not read");
    }
    peak.report(state);
    state.counters["package_MB"] = megabytes(path);
    goal(state, shape.openGoal);
}

// The open as a user meets it: a whole process (sw_document_open) that starts, opens the
// package and exits, five times in turn; medians of the process's wall time and of the open
// within it.
void processOpen(benchmark::State& state, const Shape& shape)
{
    const QString path = savedPackage(shape);
    std::vector<double> wall, open;
    for (auto _ : state) {
        for (int run = 0; run < 5; ++run) {
            QProcess process;
            QElapsedTimer timer;
            timer.start();
            process.start(QStringLiteral(SW_DOCUMENT_OPEN), {QStringLiteral("open"), path});
            if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
                process.exitCode() != 0) {
                state.SkipWithError("sw_document_open failed");
                return;
            }
            wall.push_back(double(timer.nsecsElapsed()) / 1e6);
            open.push_back(process.readAllStandardOutput().simplified().split(' ').value(0).toDouble());
        }
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? -1.0 : values[values.size() / 2];
    };
    state.counters["process_ms"] = median(wall);
    state.counters["open_ms"] = median(open);
    goal(state, shape.openGoal);
    double load = -1;
    state.counters["machine_load_1min"] = ::getloadavg(&load, 1) == 1 ? load : -1;
}

// The package as its first save writes it, never read back.
const QString& freshPackage(const Shape& shape)
{
    static std::map<const Shape*, QString> packages;
    QString& path = packages[&shape];
    if (path.isEmpty()) {
        path = workFolder().filePath(QStringLiteral("%1-fresh.slvdoc").arg(QLatin1String(shape.name)));
        setForm(false, true);
        if (!makeDocument(shape)->writeToPath(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::exit(1);
        }
    }
    return path;
}

// Times only the save of a document opened afresh from source before each one.
void saveOpenedEachTime(benchmark::State& state, const QString& source, const QString& path)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto document = opened(source);
        state.ResumeTiming();
        if (!document || !document->writeToPath(path)) {
            state.SkipWithError("the package was not written");
            break;
        }
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
}

// The first save of a freshly saved package once it is opened, unedited: its
// stored previews stand, none is drawn.
void firstResave(benchmark::State& state, const Shape& shape)
{
    const QString fresh = freshPackage(shape);
    const QString path =
        workFolder().filePath(QStringLiteral("%1-resaved.slvdoc").arg(QLatin1String(shape.name)));
    const Peak peak;
    saveOpenedEachTime(state, fresh, path);
    peak.report(state);
    state.counters["package_MB"] = megabytes(path);
}

void save(benchmark::State& state, const Shape& shape, bool flat, bool previews)
{
    auto document = opened(savedPackage(shape));
    if (!document) {
        state.SkipWithError("the package was not read");
        return;
    }
    const QString path =
        workFolder().filePath(QStringLiteral("%1-%2.slvdoc")
                                  .arg(QLatin1String(shape.name), QLatin1String(flat ? "flat" : "saved")));
    setForm(flat, previews);
    const Peak peak;
    for (auto _ : state) {
        if (!document->writeToPath(path)) {
            state.SkipWithError(qPrintable(document->lastError()));
            break;
        }
    }
    peak.report(state);
    state.counters[flat ? "flat_MB" : "package_MB"] = megabytes(path);
    setForm(false, true);
}

// The flat file as the flat save writes it; empty when it cannot be written.
QString savedFlat(const Shape& shape)
{
    auto document = opened(savedPackage(shape));
    const QString path =
        workFolder().filePath(QStringLiteral("%1-open.slvdoc").arg(QLatin1String(shape.name)));
    setForm(true, false);
    const bool written = document && document->writeToPath(path);
    setForm(false, true);
    return written ? path : QString();
}

// A package save that draws every page's preview: the document is read from its
// flat file, which stores none, before each save (not timed).
void saveDrawingEveryPreview(benchmark::State& state, const Shape& shape)
{
    const QString flat = savedFlat(shape);
    if (flat.isEmpty()) {
        state.SkipWithError("the flat file was not written");
        return;
    }
    const QString path =
        workFolder().filePath(QStringLiteral("%1-drawn.slvdoc").arg(QLatin1String(shape.name)));
    setForm(false, true);
    const Peak peak;
    saveOpenedEachTime(state, flat, path);
    peak.report(state);
    state.counters["package_MB"] = megabytes(path);
    goal(state, shape.drawingEveryPreviewGoal);
}

void flatOpen(benchmark::State& state, const Shape& shape)
{
    const QString path = savedFlat(shape);
    if (path.isEmpty()) {
        state.SkipWithError("the flat file was not written");
        return;
    }
    const Peak peak;
    for (auto _ : state) {
        if (!opened(path)) {
            state.SkipWithError("the flat file was not read");
            break;
        }
    }
    peak.report(state);
    state.counters["flat_MB"] = megabytes(path);
}

#define SCALE_BENCHMARKS(shape)                                                                              \
    void BM_Scale##shape##PackageOpen(benchmark::State& state)                                               \
    {                                                                                                        \
        packageOpen(state, k##shape);                                                                        \
    }                                                                                                        \
    BENCHMARK(BM_Scale##shape##PackageOpen)->Unit(benchmark::kMillisecond);                                  \
    void BM_Scale##shape##PackageSaveWithPreviews(benchmark::State& state)                                   \
    {                                                                                                        \
        save(state, k##shape, false, true);                                                                  \
    }                                                                                                        \
    BENCHMARK(BM_Scale##shape##PackageSaveWithPreviews)->Unit(benchmark::kMillisecond);                      \
    void BM_Scale##shape##PackageFirstResave(benchmark::State& state)                                        \
    {                                                                                                        \
        firstResave(state, k##shape);                                                                        \
    }                                                                                                        \
    BENCHMARK(BM_Scale##shape##PackageFirstResave)->Unit(benchmark::kMillisecond);                           \
    void BM_Scale##shape##PackageSaveWithoutPreviews(benchmark::State& state)                                \
    {                                                                                                        \
        save(state, k##shape, false, false);                                                                 \
    }                                                                                                        \
    BENCHMARK(BM_Scale##shape##PackageSaveWithoutPreviews)->Unit(benchmark::kMillisecond);                   \
    void BM_Scale##shape##PackageSaveDrawingEveryPreview(benchmark::State& state)                            \
    {                                                                                                        \
        saveDrawingEveryPreview(state, k##shape);                                                            \
    }                                                                                                        \
    BENCHMARK(BM_Scale##shape##PackageSaveDrawingEveryPreview)->Unit(benchmark::kMillisecond);               \
    void BM_Scale##shape##FlatSave(benchmark::State& state)                                                  \
    {                                                                                                        \
        save(state, k##shape, true, false);                                                                  \
    }                                                                                                        \
    BENCHMARK(BM_Scale##shape##FlatSave)->Unit(benchmark::kMillisecond);                                     \
    void BM_Scale##shape##FlatOpen(benchmark::State& state)                                                  \
    {                                                                                                        \
        flatOpen(state, k##shape);                                                                           \
    }                                                                                                        \
    BENCHMARK(BM_Scale##shape##FlatOpen)->Unit(benchmark::kMillisecond)

SCALE_BENCHMARKS(FiftyPages);
SCALE_BENCHMARKS(Stress);

void BM_ScaleStressPackageOpenProcess(benchmark::State& state)
{
    processOpen(state, kStress);
}
BENCHMARK(BM_ScaleStressPackageOpenProcess)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_ScaleStressTwoHundredPagesPackageOpen(benchmark::State& state)
{
    packageOpen(state, kStressTwoHundredPages);
}
BENCHMARK(BM_ScaleStressTwoHundredPagesPackageOpen)->Unit(benchmark::kMillisecond);
void BM_ScaleStressTwoHundredPagesPackageOpenProcess(benchmark::State& state)
{
    processOpen(state, kStressTwoHundredPages);
}
BENCHMARK(BM_ScaleStressTwoHundredPagesPackageOpenProcess)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
