// A whole process the way a user's export of a document runs one: start, read
// the document (the benchmarks' page of SVG pictures, which sw_picture_window
// makes) and write its element as PDF. Its caches are the application's
// (XDG_CACHE_HOME chooses where).
//   sw_svgdocument_pdf [--memory] <document.slvdoc> <output.pdf>
// With --memory, one line on standard output: the process's memory once the PDF is written, its
// document and pictures still alive as a window's are, in MiB: its peak, its resident memory, what
// of it is still held once the heap has given back what was let go, and the resident memory of
// the picture helpers it started that still run:
//   peak_mb=... rss_mb=... held_mb=... helpers_rss_mb=...
// Where the tree counts them (SW_BENCH_PICTURE_COUNTERS), one line on standard output:
//   damaged=<parts of the picture cache found damaged> helpers=<picture helpers started>
// This source is also built at older commits (bench/other-build.sh).
#include "ProcessMemory.h"
#include "document/CCDDocument.h"
#include "platform/ProcessHeap.h"
#ifdef SW_BENCH_PICTURE_COUNTERS
#include "platform/picture/PictureCache.h"
#include "platform/picture/PictureHelper.h"
#endif

#include <QFile>
#include <QGuiApplication>

#include <cstdio>

#include <malloc.h>

int main(int argc, char** argv)
{
    sw::ProcessHeap::prepareForImages();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the application names itself: its caches are the application's.
    QCoreApplication::setOrganizationName(QStringLiteral("Quoinmark Software"));
    QCoreApplication::setApplicationName(QStringLiteral("Sleevewright"));
    QGuiApplication application(argc, argv);
    QStringList args = application.arguments().mid(1);
    const bool memory = args.removeAll(QStringLiteral("--memory")) > 0;
    if (args.size() != 2) {
        std::fputs("usage: sw_svgdocument_pdf [--memory] <document.slvdoc> <output.pdf>\n", stderr);
        return 2;
    }
    CCDDocument document;
    if (!document.readFromPath(args.at(0))) {
        std::fprintf(stderr, "the document was not read: %s\n", qPrintable(args.at(0)));
        return 1;
    }
    {
        QString error;
        const QByteArray bytes = document.PDFDataForComponents({}, &error);
        if (bytes.isEmpty()) {
            std::fprintf(stderr, "no PDF: %s\n", qPrintable(error));
            return 1;
        }
        QFile out(args.at(1));
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return 1;
    }
    if (memory) {
        qint64 helpers = 0;
        for (const QString& helper : bench::childrenOf(application.applicationPid()))
            helpers += bench::processKilobytes(helper, "VmRSS");
        const QString self = QStringLiteral("self");
        const qint64 peak = bench::processKilobytes(self, "VmHWM");
        const qint64 resident = bench::processKilobytes(self, "VmRSS");
        // What the heap keeps of what was let go, given back: the rest is held.
        ::malloc_trim(0);
        std::printf("peak_mb=%.1f rss_mb=%.1f held_mb=%.1f helpers_rss_mb=%.1f\n", peak / 1024.0,
                    resident / 1024.0, bench::processKilobytes(self, "VmRSS") / 1024.0, helpers / 1024.0);
    }
#ifdef SW_BENCH_PICTURE_COUNTERS
    std::printf("damaged=%d helpers=%d\n", sw::PictureCache::damagedFound(), sw::PictureHelper::started());
#endif
    return 0;
}
