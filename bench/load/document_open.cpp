// One open of a document package in a process of its own, as the program opens one, so that
// the whole process can be timed (bench_documentscale.cpp runs it, and so can perf or
// /usr/bin/time). "open" prints the read's milliseconds and the number of pages, and exits 1
// when the document was not read; "generate" writes the benchmarks' document of that many
// pages, pictures and other components a page to the path, its photos beside it.
#include "DocumentGenerator.h"
#include "document/CCDDocument.h"
#include "platform/ProcessHeap.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const bool generate = argc == 6 && std::strcmp(argv[1], "generate") == 0;
    if (!generate && !(argc == 3 && std::strcmp(argv[1], "open") == 0)) {
        std::fprintf(stderr, "usage: %s open <package> | generate <pages> <pictures> <others> <package>\n",
                     argv[0]);
        return 2;
    }
    sw::ProcessHeap::prepareForImages(); // the program's heap, as its main sets it up
    // Settings of the process's own: the user's are neither read nor written.
    // Static, so that the folder outlives the settings store, which writes at exit.
    static QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QString path = QString::fromLocal8Bit(argv[argc - 1]);
    if (generate) {
        const sw::bench::DocumentShape shape{.pages = std::atoi(argv[2]),
                                             .picturesPerPage = std::atoi(argv[3]),
                                             .othersPerPage = std::atoi(argv[4])};
        return sw::bench::writeDocumentPackage(shape, QFileInfo(path).absolutePath(), path) ? 0 : 1;
    }
    QElapsedTimer timer;
    timer.start();
    CCDDocument document;
    if (!document.readFromPath(path))
        return 1;
    std::printf("%.1f %u\n", double(timer.nsecsElapsed()) / 1e6, document.designElementsCount());
    return 0;
}
