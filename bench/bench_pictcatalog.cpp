// The thumbnail grid widget with 10,000 thumbnails of a folder: a refill, a
// scroll step of one row with its repaint (and the loading it asks for), the
// decodes one view asks for, and the bytes of shown pictures after scrolling
// through everything against the cache bound.
#include "BenchApplication.h"
#include "catalogues/CCThumbnailLoader.h"
#include "views/CCPictCatalog.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPictures = 10000;

// The temporary directory lives as long as this object and removes its files with it, so the
// items, which hold only names relative to it, are of use no longer than that.
struct Folder
{
    QTemporaryDir dir;
    QVariantList items;
};

const Folder& folder()
{
    // Built once, on the first call, and then shared by the benchmarks of this file. They call it
    // before their timed loops, so writing 10,000 files is never measured.
    static const std::unique_ptr<Folder> made = [] {
        auto folder = std::make_unique<Folder>();
        QImage thumbnail(128, 96, QImage::Format_RGB32);
        thumbnail.fill(Qt::darkCyan);
        QByteArray jpeg;
        {
            // The inner scope closes the file, so the whole JPEG is written out before the second
            // probe reads it back. The picture is encoded once and its bytes are copied into every
            // file; the probe itself stays in the folder but is not among the items.
            QFile probe(folder->dir.filePath("probe.jpg"));
            thumbnail.save(&probe, "JPEG", 80);
        }
        QFile probe(folder->dir.filePath("probe.jpg"));
        probe.open(QIODevice::ReadOnly);
        jpeg = probe.readAll();
        for (int i = 0; i < kPictures; ++i) {
            const QString name = QStringLiteral("Picture %1.jpg").arg(i);
            QFile file(folder->dir.filePath(name));
            file.open(QIODevice::WriteOnly);
            file.write(jpeg);
            folder->items.append(
                QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("hint"), QString()}});
        }
        return folder;
    }();
    return *made;
}

// Runs the event loop until the loader has nothing waiting or running. Events are processed once
// before the counts are looked at, since a pending paint may be what asks for the pictures, and
// once more at the end for results that arrived last. After 10 seconds it returns even if work
// remains, so a stuck load cannot hang the run.
void settle(sw::CCPictCatalog& grid)
{
    QElapsedTimer timer;
    timer.start();
    do {
        QCoreApplication::processEvents();
    } while ((grid.loader().waitingCount() > 0 || grid.loader().runningCount() > 0) &&
             timer.elapsed() < 10000);
    QCoreApplication::processEvents();
}

struct Shown
{
    QScrollArea area;
    sw::CCPictCatalog* grid = new sw::CCPictCatalog;

    Shown()
    {
        // A fixed size keeps the columns and the visible rows, and with them the work per view,
        // the same from run to run.
        area.resize(250, 600);
        grid->installInScrollArea(&area);
        area.show();
        // Lets the events of the first showing be handled here instead of inside a timed loop.
        QCoreApplication::processEvents();
    }
};

void BM_PictCatalogRefill(benchmark::State& state)
{
    bench::ensureApplication();
    const Folder& pictures = folder();
    Shown shown;
    for (auto _ : state) {
        // The loop processes no events, so repaints that the refill leaves in the queue are not
        // part of its time.
        shown.grid->changeBySearch(pictures.items, pictures.dir.path());
        benchmark::DoNotOptimize(shown.grid->imagesCount());
    }
    state.counters["pictures"] = shown.grid->imagesCount();
}
BENCHMARK(BM_PictCatalogRefill)->Unit(benchmark::kMillisecond);

void BM_PictCatalogScrollStep(benchmark::State& state)
{
    bench::ensureApplication();
    const Folder& pictures = folder();
    Shown shown;
    shown.grid->changeBySearch(pictures.items, pictures.dir.path());
    QScrollBar* bar = shown.area.verticalScrollBar();
    int value = 0;
    for (auto _ : state) {
        // 93 is the height of a row, as the row count in the loading benchmark also takes it. The
        // value goes 0, 93, 186 and so on, and returns to 0 when the next step would pass the end.
        value = value + 93 > bar->maximum() ? 0 : value + 93;
        bar->setValue(value);
        // repaint draws immediately where update would only queue; the events processed after it
        // let the loading move on within the same step.
        shown.area.viewport()->repaint();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_PictCatalogScrollStep)->Unit(benchmark::kMillisecond);

// Counters only: the decodes a view in the middle asks for, against its
// cells plus one row; the shown bytes after scrolling through, against the bound.
void BM_PictCatalogLoading(benchmark::State& state)
{
    bench::ensureApplication();
    const Folder& pictures = folder();
    Shown shown;
    sw::CCPictCatalog& grid = *shown.grid;
    // The bound is set before the grid is filled, so that it holds for the first pictures too.
    grid.setCacheBytes(4LL * 1024 * 1024);
    grid.changeBySearch(pictures.items, pictures.dir.path());
    QScrollBar* bar = shown.area.verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    settle(grid);
    // A viewport about 600 high gives 6 whole rows, and 2 more allow for rows cut at the top and
    // bottom: 8. The counter adds one further row, 9 times the columns. The decodes are read
    // before the loop below, whose scrolling would add to them.
    const int rows = int(shown.area.viewport()->height() / 93) + 2;
    state.counters["decodes"] = grid.decodeRequests();
    state.counters["view_cells_plus_row"] = (rows + 1) * grid.model().columns();
    qint64 most = 0;
    for (auto _ : state) {
        // Moves by a full viewport and waits at each stop, so the peak is taken with that view's
        // pictures loaded and not while they are still on their way.
        for (int value = 0; value <= bar->maximum(); value += shown.area.viewport()->height()) {
            bar->setValue(value);
            settle(grid);
            most = qMax(most, grid.shownBytes());
        }
    }
    state.counters["most_shown_bytes"] = double(most);
    state.counters["cache_bound"] = double(grid.cacheBytes());
}
BENCHMARK(BM_PictCatalogLoading)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
