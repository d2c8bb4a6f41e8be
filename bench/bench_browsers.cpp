// The picture browsers: the custom-folder browser filling from a folder of
// 10,000 picture files, a photo album of 10,000 keys shown from the generated
// 40 MB database (no picture file read), and the start of a drag of a
// 6,000 x 4,000 photo (its image drawn from the cell's thumbnail, nothing decoded).
#include "BenchApplication.h"
#include "PhotoLibraryGenerator.h"
#include "catalogues/CiPhoto.h"
#include "catalogues/ui/CCustomFolderBrowserView.h"
#include "platform/Defaults.h"
#include "views/CiPhotoCatalog.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Times three actions of the picture browsers: loading a folder, changing to an album and building
// the data for a drag. The benchmark library may enter a function several times while it settles
// on an iteration count, so the files are made once, in function statics. The folder benchmark
// passes its folder through the shared defaults. The two photo benchmarks go through the shared
// CiPhoto reader, so each one reloads it from its own home folder before it creates a grid.
constexpr int kPictures = 10000;

const QTemporaryDir& pictureFolder()
{
    // Held by a static unique_ptr, so the directory lives until the program exits and is then
    // removed with its contents.
    static const std::unique_ptr<QTemporaryDir> made = [] {
        auto dir = std::make_unique<QTemporaryDir>();
        // Opening for writing is enough to create each file. It stays empty, and the temporary
        // QFile closes it at the end of the statement.
        for (int i = 0; i < kPictures; ++i)
            QFile(dir->filePath(QStringLiteral("Picture %1.png").arg(i))).open(QIODevice::WriteOnly);
        QDir().mkpath(dir->filePath(QStringLiteral("Sub/Deeper")));
        return dir;
    }();
    return *made;
}

void BM_CustomFolderLoadPictures(benchmark::State& state)
{
    bench::ensureApplication();
    const QString folder = pictureFolder().path();
    // Both values go into the process-wide defaults before the browser is constructed, and are
    // removed after the loop so that later benchmarks do not pick them up.
    sw::Defaults::standard().setString(folder, QStringLiteral("RecentImagesCustomFolder"));
    sw::Defaults::standard().setBool(false, QStringLiteral("FTOpenRecursivelyFolders"));
    sw::CCustomFolderBrowserView browser;
    for (auto _ : state) {
        browser.loadPictures();
        benchmark::DoNotOptimize(browser.isLoaded());
    }
    sw::Defaults::standard().removeObjectForKey(QStringLiteral("RecentImagesCustomFolder"));
    sw::Defaults::standard().removeObjectForKey(QStringLiteral("FTOpenRecursivelyFolders"));
}
BENCHMARK(BM_CustomFolderLoadPictures)->Unit(benchmark::kMillisecond);

// The shared reader over a database written into a home folder of its own.
void readLibraryAt(const QString& home)
{
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home));
    // The reload has to happen while HOME points at the given folder. The old value comes back
    // straight afterwards, so the rest of the process sees the changed home only during this call.
    sw::CiPhoto::sharedInstance().reloadData();
    qputenv("HOME", oldHome);
}

void BM_PhotoChangeAlbum(benchmark::State& state)
{
    bench::ensureApplication();
    static QTemporaryDir home;
    // The result is kept along with the files: if writing fails once, every later entry skips with
    // the error instead of trying again.
    static const bool written = [] {
        const QString folder = home.filePath(QStringLiteral("Pictures/iPhoto Library"));
        QDir().mkpath(folder);
        return sw::test::writePhotoLibrary(folder + QStringLiteral("/AlbumData.xml"), {50000, 1, 10000});
    }();
    if (!written) {
        state.SkipWithError("no database");
        return;
    }
    // Needed on every entry, not just the first, because the drag benchmark points the same shared
    // reader at a different library.
    readLibraryAt(home.path());
    sw::CiPhotoCatalog grid;
    grid.fitMatrixWithSize({320, 600}, {0, 0}, false);
    for (auto _ : state) {
        grid.changeAlbum(0);
        benchmark::DoNotOptimize(grid.imagesCount());
    }
    state.counters["pictures"] = grid.imagesCount();
    // The grid is never shown here, so this count tells whether changing the album by itself asks
    // for pictures.
    state.counters["decodes"] = grid.decodeRequests();
}
BENCHMARK(BM_PhotoChangeAlbum)->Unit(benchmark::kMillisecond);

void BM_PhotoDragStart(benchmark::State& state)
{
    bench::ensureApplication();
    static QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("Pictures/iPhoto Library"));
    static const bool written = [&folder] {
        QDir().mkpath(folder);
        // The photo and its thumbnail share the 3:2 shape (6000 x 4000 and 240 x 160) but differ
        // in colour, which tells them apart in a drag image.
        QImage photo(6000, 4000, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        QImage thumbnail(240, 160, QImage::Format_RGB32);
        thumbnail.fill(Qt::green);
        QFile database(folder + QStringLiteral("/AlbumData.xml"));
        // The smallest library that gives one cell: a single album whose KeyList names key 1, and
        // a master list entry under that key with the two file names.
        const QByteArray xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
            "<key>List of Albums</key><array><dict><key>AlbumId</key><integer>1</integer>"
            "<key>AlbumName</key><string>Big</string><key>KeyList</key><array><string>1</string></array>"
            "</dict></array><key>Master Image List</key><dict><key>1</key><dict>"
            "<key>Caption</key><string>Big</string><key>ImagePath</key><string>photo.jpg</string>"
            "<key>ThumbPath</key><string>thumb.jpg</string></dict></dict></dict></plist>\n";
        // The chain stops at the first failure. The database file is closed when the lambda
        // returns, so its bytes are written out before the reader loads it.
        return photo.save(folder + QStringLiteral("/photo.jpg"), "JPEG") &&
               thumbnail.save(folder + QStringLiteral("/thumb.jpg"), "JPEG") &&
               database.open(QIODevice::WriteOnly) && database.write(xml) == xml.size();
    }();
    if (!written) {
        state.SkipWithError("no library");
        return;
    }
    readLibraryAt(home.path());
    sw::CiPhotoCatalog grid;
    grid.resize(250, 300);
    grid.changeAlbum(0);
    grid.show();
    const QDeadlineTimer deadline(20000);
    // The cell becomes loaded only while events are processed, so the loop keeps handling them for
    // up to 20 seconds. The check after it tells a loaded thumbnail from an expired deadline.
    while (!grid.model().cellAt(0).loaded && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!grid.model().cellAt(0).loaded) {
        state.SkipWithError("thumbnail not shown");
        return;
    }
    for (auto _ : state) {
        sw::CCPictCatalog::Drag drag = grid.dragForCell(0);
        benchmark::DoNotOptimize(drag.image);
        // The drag's data belongs to the caller here. It is freed in each pass, and that is part
        // of the measured time.
        delete drag.data;
    }
}
BENCHMARK(BM_PhotoDragStart)->Unit(benchmark::kMillisecond);

} // namespace
