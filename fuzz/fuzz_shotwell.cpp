// The Shotwell library reader on arbitrary database files: sqlite3 meets the
// damaged pages, the reader whatever column types, sizes and numbers a row can
// claim (ids, event numbers, times), and what it makes must hold together:
// "Photos" first with every photo, each album's keys among the images.
#include "catalogues/ShotwellLibrary.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QString path = QDir::temp().filePath(QStringLiteral("fuzz-shotwell-%1.db").arg(::getpid()));
    // No thumbnails: every photo's thumbnail is the photo.
    static const QString thumbnails =
        QDir::temp().filePath(QStringLiteral("fuzz-shotwell-%1-none").arg(::getpid()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    const auto library = sw::ShotwellLibrary::load(
        path, thumbnails,
        {.busyTimeoutMs = 0, .deadlineMs = 2000, .maxValueBytes = 1 << 20, .maxRows = 10'000});
    if (!library)
        return 0;
    if (library->albums.empty() || library->albums.front().name != QLatin1String("Photos") ||
        !library->albums.front().keyList || library->albums.front().keyList->size() != library->images.size())
        __builtin_trap();
    for (const sw::CiPhotoAlbum& album : library->albums) {
        if (!album.keyList)
            __builtin_trap();
        for (const QString& key : *album.keyList) {
            const auto image = library->images.constFind(key);
            if (image == library->images.cend() || image->imagePath.isEmpty() ||
                image->thumbPath != image->imagePath)
                __builtin_trap();
        }
    }
    return 0;
}
