// Music import: a generated 30,000-track library (50 playlists, about 42 MB)
// loaded into the library sheet's track table with the memory it holds; a
// keystroke's refilter of the 30,000-track playlist sorted by artist; and a
// folder of 10,000 tagged MP3 and MP4 files scanned into records (warm); the
// same keystroke typed into the library sheet's filter field, its table view
// shown; and a Rhythmbox library of 30,000 songs (about 17 MB, with automatic
// playlists to evaluate) loaded into the library sheet's model; the same library
// loaded in a process of its own beside Python's xml.etree building the same
// records (time and whole-process peak), and 200 MB libraries' peaks.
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
#include <QProcess>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTreeView>

namespace {

// Generated on the first call and kept for later ones, so the benchmarks that read this library
// share one file. Each calls this before its timed loop, which keeps the generating out of the
// times.
const sw::bench::GeneratedFile& library()
{
    static const std::unique_ptr<sw::bench::GeneratedFile> generated =
        sw::bench::generateFile(QStringLiteral("iTunes Music Library.xml"),
                                [](const QString& path) { return sw::bench::writeMusicLibrary(path); });
    return *generated;
}

// Reads the library and moves its track lists into a table, or returns null when the reader gives
// nothing. The library is a local that ends with the call, so the caller is left with the table
// and whatever the table keeps of it.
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
        // The baseline is read after the heap has given its free pages back. Otherwise memory
        // freed by the previous pass could be reused unseen, and the growth would come out too
        // small.
        const qint64 before = sw::bench::statusKilobytes("VmRSS");
        std::unique_ptr<sw::TrackTable> table = loadTable(file.path);
        if (!table) {
            state.SkipWithError("load failed");
            break;
        }
        // Reading the memory and destroying the table are kept out of the load time. The reading
        // has to come first, while the table is still alive.
        state.PauseTiming();
        heldMB = double(sw::bench::statusKilobytes("VmRSS") - before) / 1024;
        table.reset();
        state.ResumeTiming();
    }
    state.counters["file_MB"] = double(file.size) / 1e6;
    state.counters["held_MB"] = heldMB;
    // held_MB counts units of 1024 * 1024 bytes and file_MB units of a million, so the ratio goes
    // back to bytes. A table holding 42 for a file of 42,000,000 bytes gives 42 * 1,048,576 /
    // 42,000,000, about 1.05.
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
            // The playlists go into the same folder as the database, under the name the reader
            // itself asks for, so that one folder path leads to both.
            QFile lists(sw::RhythmboxLibrary::playlistsPath(QFileInfo(path).absolutePath()));
            // A file that does not open or takes fewer bytes than given makes the whole generation
            // report failure.
            return db.open(QIODevice::WriteOnly) && db.write(songs) == songs.size() &&
                   lists.open(QIODevice::WriteOnly) && lists.write(playlists) == playlists.size();
        });
    return *generated;
}

void BM_RhythmboxLibraryLoad(benchmark::State& state)
{
    const sw::bench::GeneratedFile& file = rhythmboxLibrary();
    sw::MusicLibraryReader::Request request;
    // Names a file that the generator does not write into the folder, which leaves the Rhythmbox
    // folder set below as the library to load.
    request.path = QFileInfo(file.path).absolutePath() + QStringLiteral("/no library file.xml");
    request.rhythmboxFolder = QFileInfo(file.path).absolutePath();
    // Never asks for a stop, so each load runs to its end.
    request.stop = [] { return false; };
    std::size_t tracks = 0;
    double heldMB = 0;
    double peakMB = 0;
    for (auto _ : state) {
        ::malloc_trim(0);
        const qint64 before = sw::bench::statusKilobytes("VmRSS");
        auto model = std::make_unique<MusicLibrarySheetModel>();
        model->takeLibrary(MusicLibrarySheetModel::load(request));
        // Playlists in the model are the sign of a successful load; a model without them ends the
        // benchmark with an error instead of giving a time for nothing.
        if (!model->hasPlaylists()) {
            state.SkipWithError("load failed");
            break;
        }
        state.PauseTiming();
        tracks = model->library()->tracks.size();
        heldMB = double(sw::bench::statusKilobytes("VmRSS") - before) / 1024;
        // The kernel's high-water mark covers the process since its start, so generating the file
        // or running other benchmarks earlier can raise it. The benchmarks below that use child
        // processes do not have this in their peaks.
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

// ---- Rhythmbox's library in a process of its own, beside Python ------------------------------
// Whole processes under /usr/bin/time -v: sw_rhythmbox_load (bench/load/) loads a folder into the
// library sheet's model; python3 builds the same records (one dictionary a song, with the same
// keys and texts) with xml.etree's iterparse. Each prints its own load time; the peak is the
// whole process's. Our load also evaluates the folder's automatic playlists; Python's does not.

const char* const kEtreeRecords = R"(import sys, time, datetime
import xml.etree.ElementTree as ET

def seconds_text(s):
    d, s = divmod(s, 86400)
    h, s = divmod(s, 3600)
    m, s = divmod(s, 60)
    if d:
        return '%d:%d:%d:%02d' % (d, h, m, s)
    if h:
        return '%d:%d:%02d' % (h, m, s)
    return '%d:%02d' % (m, s)

TEXTS = {'title': 'Name', 'artist': 'Artist', 'album': 'Album', 'composer': 'Composer',
         'genre': 'Genre', 'location': 'Location'}
start = time.perf_counter()
tracks = {}
for _, element in ET.iterparse(sys.argv[1]):
    if element.tag != 'entry':
        continue
    if element.get('type') in ('song', 'podcast-post'):
        record = {'Track ID': len(tracks) + 1}
        for field in element:
            name, text = field.tag, field.text or ''
            key = TEXTS.get(name)
            if key:
                if text and (key == 'Name' or text != 'Unknown'):
                    record[key] = text
            elif name == 'duration':
                n = int(text or 0)
                if n > 0:
                    record['Total Time'] = seconds_text(n)
            elif name == 'track-number':
                n = int(text or 0)
                if n > 0:
                    record['Track Number'] = str(n)
            elif name == 'date':
                n = int(text or 0)
                if 0 < n <= 3652059:
                    record['Year'] = str(datetime.date.fromordinal(n).year)
        tracks[record['Track ID']] = record
    element.clear()
print((time.perf_counter() - start) * 1000, len(tracks))
)";

struct TimedRun
{
    // A negative time or peak means not measured. A run that failed is returned with these
    // defaults, so callers test ms before using the rest.
    double ms = -1;
    qint64 tracks = 0;
    double peakMB = -1;
};

// A child under /usr/bin/time -v: the load time it prints and the process's peak.
TimedRun runTimed(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // time writes its report to standard error and leaves the program's own output on standard
    // output, so the two can be read apart. It also passes on the program's exit status, which is
    // how a failed load is noticed below.
    process.start(QStringLiteral("/usr/bin/time"), QStringList{QStringLiteral("-v"), program} + arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    TimedRun run;
    // Line ends and repeated spaces become single spaces before the split, so "812.5 30000" with a
    // newline after it gives exactly the time and the number of tracks.
    const QList<QByteArray> printed = process.readAllStandardOutput().simplified().split(' ');
    if (printed.size() < 2)
        return {};
    run.ms = printed[0].toDouble();
    run.tracks = printed[1].toLongLong();
    const QRegularExpressionMatch peak =
        QRegularExpression(QStringLiteral("Maximum resident set size \\(kbytes\\): (\\d+)"))
            .match(QString::fromLocal8Bit(process.readAllStandardError()));
    // Without a match the peak stays at -1 while the time and the tracks are still returned. A
    // report of 204800 kbytes becomes 200.
    if (peak.hasMatch())
        run.peakMB = peak.captured(1).toDouble() / 1024;
    return run;
}

// The first field of the file is the average over one minute, reported beside the times to show
// how busy the machine was. It is -1 when the file cannot be opened.
double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : -1;
}

void BM_RhythmboxVersusXmlEtree(benchmark::State& state)
{
    const sw::bench::GeneratedFile& file = rhythmboxLibrary();
    const QString folder = QFileInfo(file.path).absolutePath();
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    const QString script = file.dir.filePath(QStringLiteral("etree_records.py"));
    QFile scriptFile(script);
    if (!scriptFile.open(QIODevice::WriteOnly) || scriptFile.write(kEtreeRecords) < 0) {
        state.SkipWithError("cannot write the Python script");
        return;
    }
    // Closing flushes the buffered text to disk; Python, started later as another process, could
    // otherwise find an incomplete script.
    scriptFile.close();
    TimedRun ours, etree;
    // Time and peak are minimised separately, so they may come from different rounds: 900 ms with
    // 80 MB and then 850 ms with 84 MB keeps 850 and 80. The number of tracks goes with the time
    // kept. Negative figures are passed over, so a failed round cannot replace a good one.
    const auto best = [](TimedRun& kept, const TimedRun& run) {
        if (run.ms >= 0 && (kept.ms < 0 || run.ms < kept.ms))
            kept.ms = run.ms, kept.tracks = run.tracks;
        if (run.peakMB >= 0 && (kept.peakMB < 0 || run.peakMB < kept.peakMB))
            kept.peakMB = run.peakMB;
    };
    for (auto _ : state) {
        // Taking turns lets a slow spell of the machine fall on both sides rather than on one.
        for (int round = 0; round < 3; ++round) { // interleaved, best of three each
            // Our program gets the folder, since it reads the playlists too; the Python script
            // gets the database file alone.
            best(ours, runTimed(QStringLiteral(SW_RHYTHMBOX_LOAD), {folder}));
            if (!python.isEmpty())
                best(etree, runTimed(python, {script, file.path}));
        }
    }
    // A failure of our load fails the benchmark. A missing or failing Python only leaves out the
    // comparison counters below.
    if (ours.ms < 0) {
        state.SkipWithError("the load failed");
        return;
    }
    state.counters["file_MB"] = double(file.size) / 1e6;
    state.counters["tracks"] = double(ours.tracks);
    state.counters["ours_ms"] = ours.ms;
    state.counters["ours_peak_MB"] = ours.peakMB;
    if (etree.ms > 0) {
        state.counters["etree_ms"] = etree.ms;
        state.counters["etree_peak_MB"] = etree.peakMB;
        // The two ratios run opposite ways. Speed is theirs over ours, so more is better: 1200 ms
        // against 400 ms gives 3, above the goal of 2. The peak is ours over theirs, so less is
        // better: 150 MB against 120 MB gives 1.25, within 1.5. The goals are only shown as
        // counters; missing one fails nothing.
        state.counters["speed_etree_over_ours"] = etree.ms / ours.ms;
        state.counters["speed_goal_at_least"] = 2;
        state.counters["peak_ours_over_etree"] = ours.peakMB / etree.peakMB;
        state.counters["peak_goal_at_most"] = 1.5;
    }
    state.counters["load_1min"] = loadAverage();
}
// One iteration already holds the three rounds of both programs, so the time reported for it is
// that of all the processes together. The figures to compare are in the counters.
BENCHMARK(BM_RhythmboxVersusXmlEtree)->Unit(benchmark::kMillisecond)->Iterations(1);

// A 200 MB rhythmdb.xml in its own process: its peak against the file's size. Shape 0 is
// Rhythmbox's own (the test library's songs, about 580 bytes each), shape 1 songs of four
// fields (about 160 bytes, 1.2 million of them).
bool writeLargeDatabase(const QString& path, bool lean)
{
    constexpr qint64 kSize = 200 * 1000 * 1000;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("<?xml version=\"1.0\" standalone=\"yes\"?>\n<rhythmdb version=\"2.0\">\n");
    const QByteArray sample = sw::test::rhythmbox::database(1000);
    // Cuts out the text from the first entry up to the last podcast post, without the head before
    // it or the end after it, so that the piece can be repeated inside a single rhythmdb element.
    const QByteArray entries =
        sample.mid(sample.indexOf("  <entry"),
                   sample.lastIndexOf("  <entry type=\"podcast-post\">") - sample.indexOf("  <entry"));
    // The size is tested before each pass, so the last write may carry the file somewhat past
    // kSize.
    for (int song = 0; file.size() < kSize; ++song) {
        if (lean) {
            // Artists repeat every 10 songs and durations run from 120 to 359 seconds. Song 250
            // gets "Artist 0" and 120 + 250 % 240 = 130 seconds.
            file.write("  <entry type=\"song\">\n    <title>Song " + QByteArray::number(song) +
                       "</title>\n    <artist>Artist " + QByteArray::number(song % 10) +
                       "</artist>\n    <duration>" + QByteArray::number(120 + song % 240) +
                       "</duration>\n    <location>file:///music/" + QByteArray::number(song) +
                       ".ogg</location>\n  </entry>\n");
        } else if (song % 1000 == 0) {
            // The whole block cut from the sample of 1,000 songs is written at 0, 1000, 2000 and
            // so on; the passes between write nothing and only advance the counter.
            file.write(entries);
        }
    }
    file.write("</rhythmdb>\n");
    const QByteArray playlists = sw::test::rhythmbox::playlists();
    QFile lists(sw::RhythmboxLibrary::playlistsPath(QFileInfo(path).absolutePath()));
    return lists.open(QIODevice::WriteOnly) && lists.write(playlists) == playlists.size();
}

void BM_RhythmboxLargeLibraryPeak(benchmark::State& state)
{
    const bool lean = state.range(0) == 1;
    // Owned by this run and not kept in a static as the smaller libraries are, because each shape
    // needs a file of its own under the same name.
    const std::unique_ptr<sw::bench::GeneratedFile> file =
        sw::bench::generateFile(QStringLiteral("rhythmdb.xml"),
                                [lean](const QString& path) { return writeLargeDatabase(path, lean); });
    TimedRun run;
    for (auto _ : state)
        run = runTimed(QStringLiteral(SW_RHYTHMBOX_LOAD), {QFileInfo(file->path).absolutePath()});
    if (run.ms < 0) {
        state.SkipWithError("the load failed");
        return;
    }
    state.counters["file_MB"] = double(file->size) / 1e6;
    state.counters["tracks"] = double(run.tracks);
    state.counters["ours_ms"] = run.ms;
    state.counters["peak_MB"] = run.peakMB;
    // Back to bytes on both sides: a peak of 400 over a file of 200,000,000 bytes is 400 *
    // 1,048,576 / 200,000,000, about 2.1, within the goal of 3.
    state.counters["peak_over_file"] = run.peakMB * 1024 * 1024 / double(file->size);
    state.counters["peak_goal_at_most"] = 3;
    state.counters["load_1min"] = loadAverage();
}
BENCHMARK(BM_RhythmboxLargeLibraryPeak)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(0)->Arg(1);

void BM_MusicLibraryRefilter(benchmark::State& state)
{
    std::unique_ptr<sw::TrackTable> table = loadTable(library().path);
    // The search starts from the first list and moves on only to a strictly larger one, so the
    // first of equals is kept.
    int biggest = 0;
    for (int i = 0; i < int(table->lists().size()); ++i) {
        if (table->lists()[std::size_t(i)].tracks.size() > table->lists()[std::size_t(biggest)].tracks.size())
            biggest = i;
    }
    table->setChosenLists({biggest});
    // The filter is narrowed, widened again and then cleared. Each text differs from the one
    // before, also when the cycle wraps from empty to "a", so no pass sets the filter it already
    // has. The time reported is the average over these steps.
    const QStringList keystrokes{QStringLiteral("a"), QStringLiteral("an"), QStringLiteral("a"), QString()};
    int i = 0;
    for (auto _ : state)
        table->setFilter(keystrokes[i++ % keystrokes.size()]);
    state.counters["tracks"] = double(table->lists()[std::size_t(biggest)].tracks.size());
    // The sort order is not set here; the counter shows 1 if the table sorts by artist of its own
    // accord, and 0 if a change of that default has altered what is measured.
    state.counters["sorted_by"] = table->sortKey() == QStringLiteral("Artist") ? 1 : 0;
}
BENCHMARK(BM_MusicLibraryRefilter)->Unit(benchmark::kMillisecond);

void BM_MusicLibrarySheetKeystroke(benchmark::State& state)
{
    // Qt needs its application object before the first widget is constructed.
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
        // An outline row need not stand at the same place as its list: the row's user data holds
        // the list's index, and the size is looked up through that.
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
    // Setting a different text makes the field emit its change signal as typing would. The loop
    // itself processes no events, so what is timed is the work that the signal sets off directly.
    for (auto _ : state)
        sheet.searchTextField()->setText(keystrokes[i++ % keystrokes.size()]);
    // Counts the rows left by the last filter applied, so the figure depends on where in the cycle
    // of four the loop ended.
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
            // The samples are used in turn, so their kinds are spread evenly through the folders.
            const auto& [name, bytes] = samples[std::size_t(i) % samples.size()];
            // A hundred files share a subfolder: file 1234 goes into f12, and 10,000 files fill f0
            // to f99.
            const QString sub = made->dir.filePath(QStringLiteral("f%1").arg(i / 100));
            QDir().mkpath(sub);
            // The number in front keeps names apart when a sample is used again, and the sample's
            // own name at the end keeps its extension.
            QFile file(sub + QLatin1Char('/') + QString::number(i) + name);
            // A folder with files missing would give a time for less work than claimed, so the
            // whole run is aborted here.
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
        // A new list for every pass, so that records does not add up over the iterations.
        QList<QVariantMap> files;
        const auto root = sw::CCDMusicFolderItem::scan(folder.dir.path(), files);
        records = files.size();
        benchmark::DoNotOptimize(root.get());
    }
    state.counters["records"] = double(records);
}
BENCHMARK(BM_MusicFolderScan)->Unit(benchmark::kMillisecond);

} // namespace
