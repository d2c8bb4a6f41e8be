// Music import: a generated 30,000-track library (50 playlists, about 42 MB)
// loaded into the library sheet's track table with the memory it holds; a
// keystroke's refilter of the 30,000-track playlist sorted by artist; and a
// folder of 10,000 tagged MP3 and MP4 files scanned into records (warm); the
// same keystroke typed into the library sheet's filter field, its table view
// shown; and a Rhythmbox library of 30,000 songs (about 17 MB, with automatic
// playlists to evaluate) loaded into the library sheet's model.
#include "BenchApplication.h"
#include "BenchMemory.h"
#include "GeneratedFile.h"
#include "MusicLibraryGenerator.h"
#include "import/CCDMusicFolderItem.h"
#include "import/MusicLibraryReader.h"
#include "import/MusicLibrarySheetModel.h"
#include "import/RhythmboxLibrary.h"
#include "import/TrackTable.h"
#include "import/ui/CCDiTunesImportDialog.h"
#include "tests/import/AudioFixtures.h"
#include "tests/import/RhythmboxFixture.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

const sw::bench::GeneratedFile& library()
{
    static const std::unique_ptr<sw::bench::GeneratedFile> generated =
        sw::bench::generateFile(QStringLiteral("iTunes Music Library.xml"),
                                [](const QString& path) { return sw::bench::writeMusicLibrary(path); });
    return *generated;
}

std::unique_ptr<sw::TrackTable> loadTable(const QString& path)
{
    std::optional<sw::MusicLibrary> loaded = sw::MusicLibraryReader::load({path, false, nullptr, {}, {}});
    if (!loaded)
        return nullptr;
    auto table =
        std::make_unique<sw::TrackTable>(sw::TrackTable::libraryColumns(), QStringLiteral("Track ID"));
    table->setLists(loaded->trackLists());
    return table;
}

void BM_MusicLibraryLoad(benchmark::State& state)
{
    const sw::bench::GeneratedFile& file = library();
    loadTable(file.path); // warm: the file is in the page cache
    double heldMB = 0;
    for (auto _ : state) {
        ::malloc_trim(0);
        const qint64 before = sw::bench::statusKilobytes("VmRSS");
        std::unique_ptr<sw::TrackTable> table = loadTable(file.path);
        if (!table) {
            state.SkipWithError("load failed");
            break;
        }
        state.PauseTiming();
        heldMB = double(sw::bench::statusKilobytes("VmRSS") - before) / 1024;
        table.reset();
        state.ResumeTiming();
    }
    state.counters["file_MB"] = double(file.size) / 1e6;
    state.counters["held_MB"] = heldMB;
    state.counters["held_per_file_byte"] = heldMB * 1024 * 1024 / double(file.size);
}
BENCHMARK(BM_MusicLibraryLoad)->Unit(benchmark::kMillisecond)->MinTime(3);

// A Rhythmbox data folder: its rhythmdb.xml of 30,000 songs and its playlists.
const sw::bench::GeneratedFile& rhythmboxLibrary()
{
    static const std::unique_ptr<sw::bench::GeneratedFile> generated =
        sw::bench::generateFile(QStringLiteral("rhythmdb.xml"), [](const QString& path) {
            const QByteArray songs = sw::test::rhythmbox::database(30000);
            const QByteArray playlists = sw::test::rhythmbox::playlists();
            QFile db(path);
            QFile lists(sw::RhythmboxLibrary::playlistsPath(QFileInfo(path).absolutePath()));
            return db.open(QIODevice::WriteOnly) && db.write(songs) == songs.size() &&
                   lists.open(QIODevice::WriteOnly) && lists.write(playlists) == playlists.size();
        });
    return *generated;
}

void BM_RhythmboxLibraryLoad(benchmark::State& state)
{
    const sw::bench::GeneratedFile& file = rhythmboxLibrary();
    sw::MusicLibraryReader::Request request;
    request.path = QFileInfo(file.path).absolutePath() + QStringLiteral("/no library file.xml");
    request.rhythmboxFolder = QFileInfo(file.path).absolutePath();
    request.stop = [] { return false; };
    std::size_t tracks = 0;
    double heldMB = 0;
    double peakMB = 0;
    for (auto _ : state) {
        ::malloc_trim(0);
        const qint64 before = sw::bench::statusKilobytes("VmRSS");
        auto model = std::make_unique<MusicLibrarySheetModel>();
        model->takeLibrary(MusicLibrarySheetModel::load(request));
        if (!model->hasPlaylists()) {
            state.SkipWithError("load failed");
            break;
        }
        state.PauseTiming();
        tracks = model->library()->tracks.size();
        heldMB = double(sw::bench::statusKilobytes("VmRSS") - before) / 1024;
        peakMB = double(sw::bench::statusKilobytes("VmHWM")) / 1024;
        model.reset();
        state.ResumeTiming();
    }
    state.counters["file_MB"] = double(file.size) / 1e6;
    state.counters["tracks"] = double(tracks);
    state.counters["held_MB"] = heldMB;
    state.counters["process_peak_MB"] = peakMB;
}
BENCHMARK(BM_RhythmboxLibraryLoad)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_MusicLibraryRefilter(benchmark::State& state)
{
    std::unique_ptr<sw::TrackTable> table = loadTable(library().path);
    int biggest = 0;
    for (int i = 0; i < int(table->lists().size()); ++i) {
        if (table->lists()[std::size_t(i)].tracks.size() > table->lists()[std::size_t(biggest)].tracks.size())
            biggest = i;
    }
    table->setChosenLists({biggest});
    const QStringList keystrokes{QStringLiteral("a"), QStringLiteral("an"), QStringLiteral("a"), QString()};
    int i = 0;
    for (auto _ : state)
        table->setFilter(keystrokes[i++ % keystrokes.size()]);
    state.counters["tracks"] = double(table->lists()[std::size_t(biggest)].tracks.size());
    state.counters["sorted_by"] = table->sortKey() == QStringLiteral("Artist") ? 1 : 0;
}
BENCHMARK(BM_MusicLibraryRefilter)->Unit(benchmark::kMillisecond);

void BM_MusicLibrarySheetKeystroke(benchmark::State& state)
{
    bench::ensureApplication();
    CCDiTunesImportDialog sheet;
    sheet.resize(900, 500);
    sheet.show();
    sheet.model().takeLibrary(sw::MusicLibraryReader::load({library().path, false, nullptr, {}, {}}));
    sheet.updateControls();
    // The outline row of the biggest playlist, chosen as a click would.
    const QAbstractItemModel* outline = sheet.outlineView()->model();
    const std::vector<sw::TrackList>& lists = sheet.model().table().lists();
    int biggest = 0;
    for (int row = 1; row < outline->rowCount(); ++row) {
        const auto size = [&](int r) {
            return lists[std::size_t(outline->index(r, 0).data(Qt::UserRole).toInt())].tracks.size();
        };
        if (size(row) > size(biggest))
            biggest = row;
    }
    sheet.outlineView()->selectionModel()->select(
        outline->index(biggest, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const QStringList keystrokes{QStringLiteral("a"), QStringLiteral("an"), QStringLiteral("a"), QString()};
    int i = 0;
    for (auto _ : state)
        sheet.searchTextField()->setText(keystrokes[i++ % keystrokes.size()]);
    state.counters["shown_tracks"] = double(sheet.model().table().rowCount());
}
BENCHMARK(BM_MusicLibrarySheetKeystroke)->Unit(benchmark::kMillisecond);

struct Folder
{
    QTemporaryDir dir;
};

const Folder& tenThousandFiles()
{
    static const Folder* folder = [] {
        auto* made = new Folder;
        const auto samples = sw::test::audio::sampleFiles();
        for (int i = 0; i < 10000; ++i) {
            const auto& [name, bytes] = samples[std::size_t(i) % samples.size()];
            const QString sub = made->dir.filePath(QStringLiteral("f%1").arg(i / 100));
            QDir().mkpath(sub);
            QFile file(sub + QLatin1Char('/') + QString::number(i) + name);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                qFatal("cannot write %s", qPrintable(file.fileName()));
        }
        return made;
    }();
    return *folder;
}

void BM_MusicFolderScan(benchmark::State& state)
{
    const Folder& folder = tenThousandFiles();
    qsizetype records = 0;
    for (auto _ : state) {
        QList<QVariantMap> files;
        const auto root = sw::CCDMusicFolderItem::scan(folder.dir.path(), files);
        records = files.size();
        benchmark::DoNotOptimize(root.get());
    }
    state.counters["records"] = double(records);
}
BENCHMARK(BM_MusicFolderScan)->Unit(benchmark::kMillisecond);

} // namespace
