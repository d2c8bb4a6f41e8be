// One read of a property list in a process of its own, so that the whole process's time and
// peak can be set beside Python's plistlib reading the same file (bench_propertylist.cpp runs
// it under /usr/bin/time -v). The forms: "flat" the arena tree, "variant" the QVariant tree of
// PropertyList::readFile, "flat-variant" that tree made from the arena tree, "library" the
// music library read from the file, "photos" the photo library's album database read from it;
// "scan" the reader's pass alone, keeping nothing. Prints the read's
// milliseconds and the number of values at the top; exits 1 when nothing was read. "generate" writes the
// benchmarks' music library to the path instead, for timing the forms from outside (farm-bench);
// "generate-binary" its binary form, as PropertyList::writeBinary writes it.
// A form prefixed "app-" reads in the heap the application's main prepares (ProcessHeap).
#include "MusicLibraryGenerator.h"
#include "catalogues/CiPhotoLibrary.h"
#include "import/MusicLibraryReader.h"
#include "platform/PlistTree.h"
#include "platform/PlistXmlHandler.h"
#include "platform/PlistXmlReader.h"
#include "platform/ProcessHeap.h"
#include "platform/PropertyList.h"

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: %s [app-]scan|flat|variant|flat-variant|library|photos|generate[-binary] "
                     "<property list>\n",
                     argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[2]);
    const char* form = argv[1];
    if (std::strncmp(form, "app-", 4) == 0) {
        sw::ProcessHeap::prepareForImages();
        form += 4;
    }
    QElapsedTimer timer;
    timer.start();
    qsizetype count = -1;
    // What was read lives until the process ends, as with plistlib: its teardown is not the read.
    std::optional<sw::PlistTree> flat;
    std::optional<QVariant> variant;
    std::optional<sw::MusicLibrary> library;
    std::shared_ptr<const sw::CiPhotoLibrary> photos;
    if (std::strcmp(form, "generate") == 0) {
        return sw::bench::writeMusicLibrary(path) ? 0 : 1;
    } else if (std::strcmp(form, "generate-binary") == 0) {
        const QString xml = path + QStringLiteral(".xml");
        const std::optional<QVariant> tree =
            sw::bench::writeMusicLibrary(xml) ? sw::PropertyList::readFile(xml) : std::nullopt;
        QFile::remove(xml);
        const std::optional<QByteArray> binary = tree ? sw::PropertyList::writeBinary(*tree) : std::nullopt;
        return binary && sw::PropertyList::writeFileAtomically(path, *binary) ? 0 : 1;
    } else if (std::strcmp(form, "scan") == 0) {
        sw::PlistXmlHandler nothing;
        count = sw::PlistXmlReader::readFile(path, nothing) ? 0 : -1;
    } else if (std::strcmp(form, "flat") == 0) {
        if ((flat = sw::PlistTree::readFile(path)))
            count = flat->root().size();
    } else if (std::strcmp(form, "flat-variant") == 0) {
        if ((flat = sw::PlistTree::readFile(path)))
            variant = flat->root().toVariant();
        count = variant ? variant->toMap().size() : -1;
    } else if (std::strcmp(form, "variant") == 0) {
        if ((variant = sw::PropertyList::readFile(path)))
            count = variant->toMap().size();
    } else if (std::strcmp(form, "library") == 0) {
        if ((library = sw::MusicLibraryReader::readFile(path, {})))
            count = library->tracks.size();
    } else if (std::strcmp(form, "photos") == 0) {
        if ((photos = sw::CiPhotoLibrary::load(path)))
            count = qsizetype(photos->albums.size());
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (count < 0)
        return 1;
    std::printf("%.1f %lld\n", ms, qlonglong(count));
    return 0;
}
