// The file, photo and text-file imports without their views: a folder of
// 10,000 files read into the sheet's records (warm) and refiltered per
// keystroke; the records of a parsed 100,000-row text file and their
// refiltering; the album sheet's listing of a 10,000-picture album, and that
// album shown in the sheet's grid widget with its first screenful painted.
#include "BenchApplication.h"
#include "GeneratedFile.h"
#include "PhotoLibraryGenerator.h"
#include "catalogues/CiPhoto.h"
#include "catalogues/CiPhotoAlbumPictures.h"
#include "catalogues/CiPhotoImportModel.h"
#include "import/CCDDirectoryItem.h"
#include "import/FileRecordList.h"
#include "import/TextFileRecords.h"
#include "import/ui/CiPhotoCatalogForDialog.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QTemporaryDir& folderOf10000()
{
    static const std::unique_ptr<QTemporaryDir> dir = [] {
        auto made = std::make_unique<QTemporaryDir>();
        const char* kinds[] = {"txt", "jpg", "pdf", "mp3", "png", "doc", "csv", "mov"};
        for (int i = 0; i < 10000; ++i) {
            QFile file(made->filePath(QStringLiteral("file %1.%2").arg(i).arg(QLatin1String(kinds[i % 8]))));
            if (file.open(QIODevice::WriteOnly))
                file.write(QByteArray(i % 97, 'x'));
        }
        return made;
    }();
    return *dir;
}

void BM_FolderRecords(benchmark::State& state)
{
    const QString path = folderOf10000().path();
    {
        const sw::CCDDirectoryItem warm(QStringLiteral("warm"), path);
    }
    int rows = 0;
    for (auto _ : state) {
        sw::CCDDirectoryItem item(QStringLiteral("Bench"), path);
        sw::FileRecordList list;
        list.setSources({item.folderContent()});
        rows = list.rowCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["records"] = rows;
}
BENCHMARK(BM_FolderRecords)->Unit(benchmark::kMillisecond);

// One keystroke: the filter grows or shrinks by a character.
void BM_FolderRefilter(benchmark::State& state)
{
    const sw::CCDDirectoryItem item(QStringLiteral("Bench"), folderOf10000().path());
    sw::FileRecordList list;
    list.setSources({item.folderContent()});
    const QStringList typed{"f", "fi", "fil", "file 1", "file 12", "file 1", "Kb", "Dec", ""};
    int i = 0;
    for (auto _ : state) {
        list.setFilter(typed.at(i++ % typed.size()));
        benchmark::DoNotOptimize(list.rowCount());
    }
}
BENCHMARK(BM_FolderRefilter)->Unit(benchmark::kMillisecond);

const QByteArray& rows100000()
{
    static const QByteArray text = [] {
        QByteArray out = "Name,Phone,City,Company,Notes\n";
        for (int row = 0; row < 100000; ++row) {
            const QByteArray n = QByteArray::number(row);
            out += "Person " + n + ",+44 20 7946 " + QByteArray::number(row % 10000) + ",City " +
                   QByteArray::number(row % 300) + ",\"Company " + QByteArray::number(row % 977) +
                   ", Ltd\",Note " + n + "\n";
        }
        return out;
    }();
    return text;
}

// Parse and records; the counter gives the records alone.
void BM_TextFileRecords(benchmark::State& state)
{
    const QByteArray& bytes = rows100000();
    int rows = 0;
    for (auto _ : state) {
        sw::TextFileRecords records;
        records.loadData(bytes);
        rows = records.rowCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["records"] = rows;
}
BENCHMARK(BM_TextFileRecords)->Unit(benchmark::kMillisecond);

// A header as wide as a table may be, every column of one name: naming them
// unique takes time in proportion to their number.
void BM_TextFileWideHeader(benchmark::State& state)
{
    QByteArray header = "Name";
    for (int i = 1; i < state.range(0); ++i)
        header += ",Name";
    const QByteArray bytes = header + "\n" + header + "\n";
    for (auto _ : state) {
        sw::TextFileRecords records;
        records.loadData(bytes);
        benchmark::DoNotOptimize(records.columnCount());
    }
}
BENCHMARK(BM_TextFileWideHeader)->Arg(4096)->Arg(16384)->Unit(benchmark::kMillisecond);

// The records rebuilt over a parser already made (a header toggle does this).
void BM_TextFileRecordsRebuild(benchmark::State& state)
{
    sw::TextFileRecords records;
    records.loadData(rows100000());
    bool header = true;
    for (auto _ : state) {
        records.setHasHeader(header = !header);
        benchmark::DoNotOptimize(records.rowCount());
    }
}
BENCHMARK(BM_TextFileRecordsRebuild)->Unit(benchmark::kMillisecond);

void BM_TextFileRefilter(benchmark::State& state)
{
    sw::TextFileRecords records;
    records.loadData(rows100000());
    const QStringList typed{"p", "pe", "per", "person 9", "person 99", "ltd", "city 2", "7946", ""};
    int i = 0;
    for (auto _ : state) {
        records.setFilter(typed.at(i++ % typed.size()));
        benchmark::DoNotOptimize(records.rowCount());
    }
}
BENCHMARK(BM_TextFileRefilter)->Unit(benchmark::kMillisecond);

// The reader over a generated library of one 10,000-picture album, read with
// HOME pointing at the library's folder.
const sw::CiPhoto& libraryWith10000PictureAlbum()
{
    static QTemporaryDir home;
    static const std::unique_ptr<sw::CiPhoto> reader = [] {
        const QString folder = home.filePath(QStringLiteral("Pictures/iPhoto Library"));
        QDir().mkpath(folder);
        if (!sw::test::writePhotoLibrary(folder + QStringLiteral("/AlbumData.xml"), {50000, 1, 10000}))
            std::abort();
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        auto made = std::make_unique<sw::CiPhoto>();
        qputenv("HOME", oldHome);
        return made;
    }();
    return *reader;
}

void BM_ChangeAlbum(benchmark::State& state)
{
    const sw::CiPhoto& reader = libraryWith10000PictureAlbum();
    sw::CiPhotoAlbumPictures grid(reader);
    for (auto _ : state) {
        grid.changeAlbum({0});
        benchmark::DoNotOptimize(grid.numberOfImages());
    }
    state.counters["pictures"] = grid.numberOfImages();
}
BENCHMARK(BM_ChangeAlbum)->Unit(benchmark::kMillisecond);

void BM_AlbumSheetChangeAlbum(benchmark::State& state)
{
    bench::ensureApplication();
    const sw::CiPhoto& reader = libraryWith10000PictureAlbum();
    const auto tree = reader.albumsTree();
    if (!tree || tree->empty()) {
        state.SkipWithError("no album");
        return;
    }
    sw::CiPhotoImportModel model(reader);
    QWidget view;
    view.resize(600, 500);
    CiPhotoCatalogForDialog grid(model, &view);
    QImage screen(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        model.showAlbums({tree->front()});
        grid.changeAlbum();
        QPainter painter(&screen);
        grid.render(&painter, QPoint(), QRegion(view.rect()));
    }
    state.counters["pictures"] = grid.numberOfImages();
}
BENCHMARK(BM_AlbumSheetChangeAlbum)->Unit(benchmark::kMillisecond);

} // namespace
