#pragma once
// What the picture benchmarks share: the clip art's SVG sources as files, the
// programs of older builds they are paired with, the pictures' cache folders,
// and the figures of a run.
//
// Older builds are the same pair programs (bench/process/Pairs.cmake) built at
// an earlier commit by bench/other-build.sh; the environment names the folder
// that holds them:
//   SW_BENCH_BEFORE_HELPER   70efeae's (librsvg in the program, before the picture helper)
//   SW_BENCH_BEFORE_LIBRSVG  the commit before librsvg's, 5a149288^ (QtSvg in the program)
//   SW_BENCH_BEFORE_BOUNDS   a8734f54's (before outputs held their drawings, and pictures their
//                            decoded recordings, within bounds)
// A pair whose older build is not named shows our figures alone.
#include "BenchApplication.h"
#include "ProcessTiming.h"
#include "process/ProcessMemory.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <algorithm>

namespace bench {

enum class Build { BeforeHelper, BeforeLibrsvg, BeforeBounds };

// The older build's program of that name; empty when the environment names no such build.
inline QString otherProgram(Build build, const QString& name)
{
    const char* variable = build == Build::BeforeHelper    ? "SW_BENCH_BEFORE_HELPER"
                           : build == Build::BeforeLibrsvg ? "SW_BENCH_BEFORE_LIBRSVG"
                                                           : "SW_BENCH_BEFORE_BOUNDS";
    const QString folder = QProcessEnvironment::systemEnvironment().value(QLatin1String(variable));
    const QString program = QDir(folder).filePath(name);
    return !folder.isEmpty() && QFileInfo(program).isExecutable() ? program : QString();
}

// A cache folder of pictures' answers for the processes started next (XDG_CACHE_HOME),
// emptied first when asked: a first opening finds nothing kept.
inline void useCaches(const QString& name, bool emptied)
{
    const QString folder = workFolder().filePath(name);
    if (emptied)
        QDir(folder).removeRecursively();
    qputenv("XDG_CACHE_HOME", QFile::encodeName(folder));
}

// The cache folder the benchmark found, given back when it ends: the benchmarks after it keep
// the work folder's.
class CachesRestored
{
public:
    // The work folder made first: it names its caches once, when it is made.
    CachesRestored() : m_folder((workFolder(), qgetenv("XDG_CACHE_HOME"))) {}
    ~CachesRestored() { qputenv("XDG_CACHE_HOME", m_folder); }
    CachesRestored(const CachesRestored&) = delete;
    CachesRestored& operator=(const CachesRestored&) = delete;

private:
    QByteArray m_folder;
};

// The first `count` sources of the clip art copied into a folder of the work
// folder (00.svg, 01.svg, ...); empty when the sources are missing.
inline QStringList clipArtPictures(int count)
{
    const QString folder = workFolder().filePath(QStringLiteral("clipart-%1").arg(count));
    QDir().mkpath(folder);
    QFile manifest(QStringLiteral(SW_CLIPART_MANIFEST));
    QStringList files;
    if (manifest.open(QIODevice::ReadOnly)) {
        while (!manifest.atEnd() && files.size() < count) {
            const QString source = QString::fromUtf8(manifest.readLine().split('\t').value(0).trimmed());
            const QString file =
                QStringLiteral("%1/%2.svg").arg(folder).arg(files.size(), 2, 10, QLatin1Char('0'));
            if (QFile::exists(file) || QFile::copy(QStringLiteral(SW_CLIPART_SOURCES "/") + source, file))
                files << file;
        }
    }
    return files.size() == count ? files : QStringList();
}

// The pictures make(0), make(1), ... up to `count`, written once into a folder of the work folder
// (00.svg, 01.svg, ...); empty when one was not written.
template <typename Make> QStringList generatedPictures(const QString& name, int count, Make make)
{
    const QString folder = workFolder().filePath(name);
    QDir().mkpath(folder);
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString path = QStringLiteral("%1/%2.svg").arg(folder).arg(i, 2, 10, QLatin1Char('0'));
        QFile file(path);
        if (!QFileInfo::exists(path)) {
            const QByteArray bytes = make(i);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                return {};
        }
        files << path;
    }
    return files;
}

// The bytes of the files under a folder: what a cache holds.
inline qint64 bytesUnder(const QString& folder)
{
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        bytes += it.nextFileInfo().size();
    return bytes;
}

// The "key=value" figures a process printed.
inline QHash<QString, double> figures(const QByteArray& output)
{
    QHash<QString, double> out;
    for (const QByteArray& pair : output.simplified().split(' ')) {
        const qsizetype at = pair.indexOf('=');
        if (at > 0)
            out.insert(QString::fromUtf8(pair.left(at)), pair.mid(at + 1).toDouble());
    }
    return out;
}

// A whole process and the figures it printed; ms is negative when it failed.
struct ProcessRun
{
    double ms = -1;
    QHash<QString, double> figures;
};

inline ProcessRun runProcess(const QString& program, const QStringList& arguments)
{
    QByteArray output;
    ProcessRun run;
    run.ms = timedProcess(program, arguments, &output);
    run.figures = figures(output);
    return run;
}

// A whole process watched with the helpers it starts, their resident memory sampled every
// 50 ms: the most they held at once (treePeakMB), and the sum of the helpers' own peaks as last
// seen (helpersPeakMB), in MiB. ms is negative when it failed or outran five minutes.
struct WatchedRun : ProcessRun
{
    double treePeakMB = 0;
    double helpersPeakMB = 0;
};

inline WatchedRun watchedProcess(const QString& program, const QStringList& arguments)
{
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForStarted())
        return {};
    const qint64 pid = process.processId();
    QHash<QString, qint64> helperPeaks;
    qint64 most = 0;
    while (!process.waitForFinished(50) && process.state() != QProcess::NotRunning) {
        if (timer.elapsed() > 300000) {
            process.kill();
            process.waitForFinished();
            return {};
        }
        qint64 held = processKilobytes(QString::number(pid), "VmRSS");
        for (const QString& helper : childrenOf(pid)) {
            held += processKilobytes(helper, "VmRSS");
            helperPeaks[helper] = std::max(helperPeaks.value(helper), processKilobytes(helper, "VmHWM"));
        }
        most = std::max(most, held);
    }
    WatchedRun run;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return run;
    run.ms = double(timer.nsecsElapsed()) / 1e6;
    run.figures = figures(process.readAllStandardOutput());
    run.treePeakMB = double(most) / 1024;
    for (const qint64 peak : std::as_const(helperPeaks))
        run.helpersPeakMB += double(peak) / 1024;
    return run;
}

// A document of the pictures in a grid of square cells, or stacked, each over the whole element
// (sw_picture_window make), written once by our build and read by every build; empty when it was
// not written. Its answers go to a cache of its own.
// In a grid on a label, each over the whole label, or each over the whole of a disc label.
enum class Layout { Grid, Stacked, StackedOnADisc };
inline QString pictureDocument(const QString& name, const QStringList& pictures, int columns, double cell,
                               Layout layout = Layout::Grid)
{
    const QString path = workFolder().filePath(name + QStringLiteral(".slvdoc"));
    if (QFileInfo::exists(path))
        return path;
    useCaches(QStringLiteral("caches-make"), true);
    QStringList arguments{QStringLiteral("make"), path, QString::number(columns), QString::number(cell)};
    if (layout != Layout::Grid)
        arguments.insert(1, QStringLiteral("--stacked"));
    if (layout == Layout::StackedOnADisc)
        arguments.insert(1, QStringLiteral("--disc"));
    arguments += pictures;
    return !pictures.isEmpty() && timedProcess(QStringLiteral(SW_PICTURE_WINDOW), arguments) >= 0 ? path
                                                                                                  : QString();
}

} // namespace bench
