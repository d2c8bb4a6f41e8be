// Documents at scale, as a user meets them: a 50-page document (200 components,
// 50 of them pictures sharing 4 photos of 1000 × 750 pixels) and a stress
// document (50 pages of 200 components, 500 pictures on the same photos). Both
// are made here once per process and saved as a package; every operation then
// works on what a user has after opening that package: package open, package
// save with and without previews (the saved package's previews are kept, its
// pages unchanged) and with every preview drawn again, flat save and flat open,
// with the file sizes and the process's peak memory; and the first save of a
// package as its first save wrote it, opened unedited. The stress document's
// goals are printed beside its figures (goal_ms).
//   build-bench/bench/sw_benchmarks --benchmark_filter=Scale
#include "BenchApplication.h"
#include "BenchMemory.h"
#include "document/CCDDocument.h"
#include "foundation/CDDPicture.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTAText.h"
#include "kernel/components/CFTDefComponentText.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/document/CFTCDDocument.h"
#include "platform/Defaults.h"
#include "platform/Image.h"

#include <benchmark/benchmark.h>

#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <memory>

using sw::bench::statusKilobytes;

namespace {

constexpr int kPages = 50;
constexpr int kPhotos = 4;

struct Shape
{
    const char* name;
    int picturesPerPage;
    int othersPerPage; // texts, shapes and circle texts in turn
    // Goals in milliseconds, printed beside the figures (0: none).
    int openGoal = 0;
    int drawingEveryPreviewGoal = 0;
};
constexpr Shape kFiftyPages{"FiftyPages", 1, 3};
constexpr Shape kStress{"Stress", 10, 190, 500, 3000};

void goal(benchmark::State& state, int milliseconds)
{
    if (milliseconds > 0)
        state.counters["goal_ms"] = milliseconds;
}

using bench::workFolder;

// A photo-like JPEG: soft colour fields with grain, so that it compresses as photos do.
QString photo(int n)
{
    QImage image(1000, 750, QImage::Format_RGB32);
    QRandomGenerator random(quint32(17 + n));
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const double u = x / 1000.0, v = y / 750.0;
            const int grain = int(random.bounded(24)) - 12;
            const int r = int(128 + 100 * std::sin(6 * u + n) * std::cos(4 * v)) + grain;
            const int g = int(128 + 90 * std::cos(5 * v + 2 * u + n)) + grain;
            const int b = int(128 + 80 * std::sin(9 * u * v + n)) + grain;
            line[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    const QString path = workFolder().filePath(QStringLiteral("photo%1.jpg").arg(n));
    image.save(path, "JPG", 85);
    return path;
}

std::unique_ptr<CCDDocument> makeDocument(const Shape& shape)
{
    bench::ensureApplication();
    std::array<QString, kPhotos> paths;
    std::array<std::shared_ptr<sw::Image>, kPhotos> images;
    for (int i = 0; i < kPhotos; ++i) {
        paths[size_t(i)] = photo(i);
        images[size_t(i)] = sw::Image::fromFile(paths[size_t(i)]);
    }
    auto document = std::make_unique<CCDDocument>();
    CFTDefComponentText style;
    style.Init();
    int pictureCount = 0;
    for (int page = 0; page < kPages; ++page) {
        CFTCDDocument* element = page == 0 ? document->ftDocument() : nullptr;
        std::unique_ptr<CFTCDDocument> added;
        if (!element) {
            added = std::make_unique<CFTCDDocument>();
            element = added.get();
        }
        for (int i = 0; i < shape.picturesPerPage; ++i, ++pictureCount) {
            const size_t which = size_t(pictureCount % kPhotos);
            CDDPicture data(images[which]);
            data.setDataRef(CDDString(paths[which]));
            auto* picture = new CFTPicture(data);
            picture->SetOrigin(40 + (i % 5) * 50, 60 + (i / 5) * 100);
            picture->SetSize(200, 150);
            element->AddObject(picture, 0, false);
        }
        for (int i = 0; i < shape.othersPerPage; ++i) {
            const double x = 20 + (i * 37) % 260, y = 20 + (i * 53) % 280;
            switch (i % 3) {
            case 0: {
                auto* text = new CFTAText(x, y, 120, 14, &style);
                text->SetString(CDDString(QStringLiteral("Track %1 of page %2").arg(i + 1).arg(page + 1)));
                element->AddObject(text, 0, false);
                break;
            }
            case 1: {
                auto* box = new CFTFilledBasicShape(x, y, 30, 24, nullptr);
                const CDDColor fill(0.1 + (i % 7) / 10.0, 0.5, 0.8, 1);
                box->SetFilled(true);
                box->SetFillColor(&fill);
                element->AddObject(box, 0, false);
                break;
            }
            default: {
                auto* circle = new CFTACircleText(170, 170, &style);
                circle->SetSize(300 - (i % 5) * 30, 300 - (i % 5) * 30);
                element->AddObject(circle, 0, false);
                break;
            }
            }
        }
        if (added)
            document->addDesignElement(std::move(added));
    }
    return document;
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
        setForm(false, true);
        // Written, read back and written again: the package as the program keeps
        // writing it (texts made here take their fitted frames when first read).
        const auto written = [&path] {
            auto reopened = opened(path);
            return reopened && reopened->writeToPath(path);
        };
        if (!makeDocument(shape)->writeToPath(path) || !written()) {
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

} // namespace
