// Property lists over a generated 42 MB music library: the event reader's full pass (with
// what it adds to the resident size), the tree build (with its peak memory), writing and
// binary reading of the same tree, and the XML and binary tree reads from their files side
// by side (time, and peak and kept memory of a child process that reads once); the first read
// in a fresh process, whole processes beside Python's plistlib, for the arena and QVariant trees
// and for a caller: the photo library's binary album database read into its albums.
// For the peak of a tree build alone, in a process of its own:
//   /usr/bin/time -v build/bench/sw_benchmarks --benchmark_filter=TreeBuild
#include "BenchMemory.h"
#include "GeneratedFile.h"
#include "MusicLibraryGenerator.h"
#include "PhotoLibraryGenerator.h"
#include "platform/PlistXmlHandler.h"
#include "platform/PlistXmlReader.h"
#include "platform/PropertyList.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <malloc.h>
#include <memory>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using sw::bench::statusKilobytes;

namespace {

using Library = sw::bench::GeneratedFile;

const Library& library()
{
    static const std::unique_ptr<Library> generated =
        sw::bench::generateFile(QStringLiteral("Library.xml"),
                                [](const QString& path) { return sw::bench::writeMusicLibrary(path); });
    return *generated;
}

const QVariant& libraryTree()
{
    static const QVariant tree = *sw::PropertyList::readFile(library().path);
    return tree;
}

const QByteArray& libraryBinary()
{
    static const QByteArray binary = *sw::PropertyList::writeBinary(libraryTree());
    return binary;
}

// Resets the peak resident size to the current one (Linux).
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// What work adds to the resident size, at its peak and once it is done (with what it keeps),
// measured in a child process that first hands the allocator's free memory back, so that
// neither earlier benchmarks nor the data they keep make it look smaller. Megabytes;
// negative when the child failed.
struct Growth
{
    double peakMB = -1;
    double keptMB = -1;
    double ms = -1; // how long the work took
};
Growth growthInChild(const std::function<bool()>& work)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        ::malloc_trim(0);
        const qint64 before = statusKilobytes("VmRSS");
        resetPeak();
        Growth growth;
        QElapsedTimer timer;
        timer.start();
        if (work()) {
            growth.ms = double(timer.nsecsElapsed()) / 1e6;
            growth.peakMB = double(statusKilobytes("VmHWM") - before) / 1024;
            growth.keptMB = double(statusKilobytes("VmRSS") - before) / 1024;
        }
        (void)!::write(channel[1], &growth, sizeof growth);
        ::_exit(0);
    }
    ::close(channel[1]);
    Growth growth;
    if (child < 0 || ::read(channel[0], &growth, sizeof growth) != sizeof growth)
        growth = Growth();
    ::close(channel[0]);
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    return growth;
}

const QString& libraryBinaryPath()
{
    static const QString path = [] {
        const QString result = library().dir.filePath(QStringLiteral("Library.bplist"));
        QFile file(result);
        if (!file.open(QIODevice::WriteOnly) || file.write(libraryBinary()) != libraryBinary().size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(result));
            std::exit(1);
        }
        return result;
    }();
    return path;
}

// The benchmarks' photo library (bench_photolibrary.cpp) in binary form.
const QString& photoLibraryBinaryPath()
{
    static const QString path = [] {
        const QString xml = library().dir.filePath(QStringLiteral("AlbumData.xml"));
        const QString result = library().dir.filePath(QStringLiteral("AlbumData.bplist"));
        const std::optional<QVariant> tree =
            sw::test::writePhotoLibrary(xml) ? sw::PropertyList::readFile(xml) : std::nullopt;
        const std::optional<QByteArray> binary = tree ? sw::PropertyList::writeBinary(*tree) : std::nullopt;
        QFile file(result);
        if (!binary || !file.open(QIODevice::WriteOnly) || file.write(*binary) != binary->size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(result));
            std::exit(1);
        }
        QFile::remove(xml);
        return result;
    }();
    return path;
}

class Counter : public sw::PlistXmlHandler
{
public:
    qint64 events = 0;
    bool beginDict() override { return ++events; }
    bool beginArray() override { return ++events; }
    void key(QByteArrayView) override { ++events; }
    void string(QByteArrayView) override { ++events; }
    void integer(qint64) override { ++events; }
    void date(const QDateTime&) override { ++events; }
    void boolean(bool) override { ++events; }
};

void BM_PlistXmlEventPass(benchmark::State& state)
{
    const Library& file = library();
    qint64 events = 0;
    double peakGrowthMB = 0;
    for (auto _ : state) {
        const qint64 before = statusKilobytes("VmRSS");
        resetPeak();
        Counter counter;
        if (!sw::PlistXmlReader::readFile(file.path, counter))
            state.SkipWithError("read failed");
        events = counter.events;
        peakGrowthMB = qMax(peakGrowthMB, double(statusKilobytes("VmHWM") - before) / 1024);
    }
    state.SetBytesProcessed(state.iterations() * file.size);
    state.counters["file_MB"] = double(file.size) / 1e6;
    state.counters["events"] = double(events);
    // What the pass adds to the process: mapped pages still resident, and the scanner's buffers.
    state.counters["peak_growth_MB"] = peakGrowthMB;
}
BENCHMARK(BM_PlistXmlEventPass)->Unit(benchmark::kMillisecond);

void BM_PlistXmlTreeBuild(benchmark::State& state)
{
    const Library& file = library();
    // The process's first build is the honest one for memory and for fresh pages: later ones
    // (the benchmark library calls this function more than once) reuse what the allocator kept.
    static double firstPassMs = 0;
    static double peakMB = 0;
    static double peakOverFile = 0;
    for (auto _ : state) {
        const qint64 before = statusKilobytes("VmRSS");
        resetPeak();
        QElapsedTimer timer;
        timer.start();
        std::optional<QVariant> tree = sw::PropertyList::readFile(file.path);
        if (!tree)
            state.SkipWithError("read failed");
        if (peakMB == 0) {
            firstPassMs = double(timer.nsecsElapsed()) / 1e6;
            const qint64 peak = statusKilobytes("VmHWM");
            peakMB = double(peak) / 1024;
            peakOverFile = double(peak - before) * 1024 / double(file.size);
        }
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(state.iterations() * file.size);
    state.counters["first_pass_ms"] = firstPassMs;
    state.counters["peak_growth_per_file_byte"] = peakOverFile;
    state.counters["peak_rss_MB"] = peakMB;
}
BENCHMARK(BM_PlistXmlTreeBuild)->Unit(benchmark::kMillisecond)->MinTime(4);

void BM_PlistXmlWrite(benchmark::State& state)
{
    const QVariant& tree = libraryTree();
    qint64 size = 0;
    for (auto _ : state) {
        const QByteArray xml = sw::PropertyList::writeXml(tree);
        size = xml.size();
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_PlistXmlWrite)->Unit(benchmark::kMillisecond);

void BM_PlistBinaryWrite(benchmark::State& state)
{
    const QVariant& tree = libraryTree();
    qint64 size = 0;
    for (auto _ : state) {
        const std::optional<QByteArray> binary = sw::PropertyList::writeBinary(tree);
        size = binary ? binary->size() : 0;
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["binary_MB"] = double(size) / 1e6;
}
BENCHMARK(BM_PlistBinaryWrite)->Unit(benchmark::kMillisecond);

void BM_PlistBinaryRead(benchmark::State& state)
{
    const QByteArray& binary = libraryBinary();
    for (auto _ : state) {
        std::optional<QVariant> tree = sw::PropertyList::read(binary);
        if (!tree)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(state.iterations() * binary.size());
}
BENCHMARK(BM_PlistBinaryRead)->Unit(benchmark::kMillisecond)->MinTime(3);

// The two tree reads of the same library side by side, each from its file: time, and what
// reading the file once adds to a process, at the peak and in the tree it keeps.
void treeReadFromFile(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        std::optional<QVariant> tree = sw::PropertyList::readFile(path);
        if (!tree)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
    std::optional<QVariant> kept;
    const Growth growth = growthInChild([&] {
        kept = sw::PropertyList::readFile(path);
        return kept.has_value();
    });
    state.counters["peak_growth_MB"] = growth.peakMB;
    state.counters["tree_MB"] = growth.keptMB;
}

void BM_PlistTreeReadXmlFile(benchmark::State& state)
{
    treeReadFromFile(state, library().path);
}
BENCHMARK(BM_PlistTreeReadXmlFile)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_PlistTreeReadBinaryFile(benchmark::State& state)
{
    treeReadFromFile(state, libraryBinaryPath());
}
BENCHMARK(BM_PlistTreeReadBinaryFile)->Unit(benchmark::kMillisecond)->MinTime(2);

// One paired run against Python's plistlib on the same file, when python3 is
// there: each side's first read in a fresh process (ours in a forked child whose
// heap is fresh, plistlib.load timed inside Python) and its best of three, with
// the ratios.
void BM_PlistTreeReadVersusPlistlib(benchmark::State& state)
{
    const Library& file = library();
    double oursFirstMs = 0, oursBestMs = 0, oursFirstPeakMB = 0;
    for (auto _ : state) {
        const Growth first = growthInChild([&] { return sw::PropertyList::readFile(file.path).has_value(); });
        oursFirstMs = first.ms;
        oursFirstPeakMB = first.peakMB;
        oursBestMs = 1e9;
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer timer;
            timer.start();
            if (!sw::PropertyList::readFile(file.path))
                state.SkipWithError("read failed");
            oursBestMs = std::min(oursBestMs, double(timer.nsecsElapsed()) / 1e6);
        }
    }
    const QByteArray script = "import plistlib, sys, time\n"
                              "times = []\n"
                              "for _ in range(3):\n"
                              "    t = time.perf_counter()\n"
                              "    with open(sys.argv[1], 'rb') as f: plistlib.load(f)\n"
                              "    times.append(time.perf_counter() - t)\n"
                              "print(times[0] * 1000, min(times) * 1000)\n";
    const std::string command =
        "python3 -c \"" + script.toStdString() + "\" '" + file.path.toStdString() + "' 2>/dev/null";
    double plistlibFirstMs = 0, plistlibBestMs = 0;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        if (std::fscanf(pipe, "%lf %lf", &plistlibFirstMs, &plistlibBestMs) != 2)
            plistlibFirstMs = plistlibBestMs = 0;
        ::pclose(pipe);
    }
    state.counters["ours_first_ms"] = oursFirstMs;
    state.counters["ours_best_ms"] = oursBestMs;
    state.counters["plistlib_over_ours_first"] = oursFirstMs > 0 ? plistlibFirstMs / oursFirstMs : 0;
    state.counters["plistlib_first_ms"] = plistlibFirstMs;
    state.counters["plistlib_best_ms"] = plistlibBestMs;
    state.counters["plistlib_over_ours_best"] = oursBestMs > 0 ? plistlibBestMs / oursBestMs : 0;
    // The goals: ten times plistlib on the first read, at a peak within 1.5 times the file.
    state.counters["goal_plistlib_over_ours_first"] = 10;
    state.counters["ours_first_peak_per_file_byte"] = oursFirstPeakMB * 1024 * 1024 / double(file.size);
    state.counters["goal_peak_per_file_byte"] = 1.5;
    // Ratios taken on a busy machine say less: the run says how busy it was.
    double load = -1;
    state.counters["machine_load_1min"] = ::getloadavg(&load, 1) == 1 ? load : -1;
}
BENCHMARK(BM_PlistTreeReadVersusPlistlib)->Unit(benchmark::kMillisecond)->Iterations(1);

// The measure: a first read in a fresh process, whole processes under /usr/bin/time -v,
// ours (sw_plist_load, bench/load/) and Python's plistlib in turn, five rounds, medians. Each
// prints its read's milliseconds; the whole process's wall time and peak are taken outside.
// "flat" is the arena tree (PlistTree), "variant" the QVariant tree of PropertyList::read; the
// binary file is the library as PropertyList::writeBinary writes it.
const char* const kPlistlibLoad = "import plistlib, sys, time\n"
                                  "t = time.perf_counter()\n"
                                  "with open(sys.argv[1], 'rb') as f: d = plistlib.load(f)\n"
                                  "print((time.perf_counter() - t) * 1000, len(d))\n";

struct ProcessRun
{
    double readMs = -1; // what the process printed
    double wallMs = -1; // start to exit
    double peakMB = -1; // the whole process's
};

ProcessRun runProcess(const QString& program, const QStringList& arguments)
{
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral("/usr/bin/time"), QStringList{QStringLiteral("-v"), program} + arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    ProcessRun run;
    run.wallMs = double(timer.nsecsElapsed()) / 1e6;
    run.readMs = process.readAllStandardOutput().simplified().split(' ').value(0).toDouble();
    run.peakMB = sw::bench::timeVerbosePeakMB(process.readAllStandardError());
    return run;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Every path a first read takes, each beside plistlib reading the same file and the goals:
// the arena tree and the QVariant tree, from the XML library and from its binary form; the
// photo library's binary database as the tree and as the photo reader's albums.
void BM_PlistFreshProcessVersusPlistlib(benchmark::State& state)
{
    struct Path
    {
        const char* name;
        QString mode;
        QString file;
        int peer; // the plistlib run of the same file
        std::vector<double> read, wall, peak;
    };
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    const QString load = QStringLiteral(SW_PLIST_LOAD);
    const QStringList files{library().path, libraryBinaryPath(), photoLibraryBinaryPath()};
    constexpr int kFiles = 3;
    std::vector<Path> paths{{"xml_flat", QStringLiteral("flat"), files[0], 0, {}, {}, {}},
                            {"xml_variant", QStringLiteral("variant"), files[0], 0, {}, {}, {}},
                            {"binary_flat", QStringLiteral("flat"), files[1], 1, {}, {}, {}},
                            {"binary_variant", QStringLiteral("variant"), files[1], 1, {}, {}, {}},
                            {"photos_binary_flat", QStringLiteral("flat"), files[2], 2, {}, {}, {}},
                            {"photos_binary_albums", QStringLiteral("photos"), files[2], 2, {}, {}, {}}};
    std::vector<double> pyRead[kFiles], pyWall[kFiles], pyPeak[kFiles];
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round) {
            for (Path& path : paths) {
                const ProcessRun run = runProcess(load, {path.mode, path.file});
                if (run.readMs < 0) {
                    state.SkipWithError("sw_plist_load failed");
                    return;
                }
                path.read.push_back(run.readMs), path.wall.push_back(run.wallMs),
                    path.peak.push_back(run.peakMB);
            }
            for (int f = 0; !python.isEmpty() && f < kFiles; ++f) {
                const ProcessRun py =
                    runProcess(python, {QStringLiteral("-c"), QString::fromLatin1(kPlistlibLoad), files[f]});
                if (py.readMs >= 0)
                    pyRead[f].push_back(py.readMs), pyWall[f].push_back(py.wallMs),
                        pyPeak[f].push_back(py.peakMB);
            }
        }
    }
    for (Path& path : paths) {
        const double fileMB = double(QFileInfo(path.file).size()) / (1024 * 1024);
        const std::string name = path.name;
        state.counters[name + "_read_ms"] = median(path.read);
        state.counters[name + "_process_ms"] = median(path.wall);
        state.counters[name + "_peak_per_file_byte"] = median(path.peak) / fileMB;
        if (!pyRead[path.peer].empty()) {
            state.counters[name + "_plistlib_over_ours_read"] = median(pyRead[path.peer]) / median(path.read);
            state.counters[name + "_plistlib_over_ours_process"] =
                median(pyWall[path.peer]) / median(path.wall);
        }
    }
    for (int f = 0; f < kFiles && !pyRead[f].empty(); ++f) {
        const std::string name = f == 0   ? "xml_plistlib"
                                 : f == 1 ? "binary_plistlib"
                                          : "photos_binary_plistlib";
        const double fileMB = double(QFileInfo(files[f]).size()) / (1024 * 1024);
        state.counters[name + "_read_ms"] = median(pyRead[f]);
        state.counters[name + "_process_ms"] = median(pyWall[f]);
        state.counters[name + "_peak_per_file_byte"] = median(pyPeak[f]) / fileMB;
    }
    state.counters["goal_plistlib_over_ours"] = 10;
    state.counters["goal_peak_per_file_byte"] = 1.5;
    double load1 = -1;
    state.counters["machine_load_1min"] = ::getloadavg(&load1, 1) == 1 ? load1 : -1;
}
BENCHMARK(BM_PlistFreshProcessVersusPlistlib)->Unit(benchmark::kMillisecond)->Iterations(1);

// Calibration: the cost of touching fresh memory on this machine, which a tree build pays
// for every page its nodes occupy (virtual machines can make it many times that of bare
// hardware).
void BM_FreshMemoryTouch100MB(benchmark::State& state)
{
    constexpr size_t kSize = size_t(100) << 20;
    for (auto _ : state) {
        void* block = ::mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) {
            state.SkipWithError("mmap failed");
            break;
        }
        for (size_t offset = 0; offset < kSize; offset += 4096)
            static_cast<volatile char*>(block)[offset] = 1;
        ::munmap(block, kSize);
    }
}
BENCHMARK(BM_FreshMemoryTouch100MB)->Unit(benchmark::kMillisecond);

} // namespace
