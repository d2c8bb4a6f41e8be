/*
 * Hands out one decoded picture per path for as long as some caller still owns it. image() takes
 * the file's stamp, looks the path up in a process-wide table and calls the reader only when the
 * stamp differs or the picture has died. The table holds weak pointers, so it never keeps a
 * picture alive itself; prune() sweeps out the dead entries before an insertion.
 */
#include "foundation/SharedPictureFiles.h"

#include "platform/picture/Image.h"

#include <QFile>
#include <QHash>

#include <sys/stat.h>
#include <tuple>

namespace sw::SharedPictureFiles {

namespace {

struct Stamp
{
    qint64 device = 0, inode = 0, size = 0, seconds = 0, nanoseconds = 0;
    friend bool operator==(const Stamp& a, const Stamp& b)
    {
        return std::tie(a.device, a.inode, a.size, a.seconds, a.nanoseconds) ==
               std::tie(b.device, b.inode, b.size, b.seconds, b.nanoseconds);
    }
};

struct Entry
{
    Stamp stamp;
    std::weak_ptr<Image> image;
};

QHash<QString, Entry>& entries()
{
    static QHash<QString, Entry> table;
    return table;
}

bool stampOf(const QString& path, Stamp* stamp)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    *stamp = {qint64(info.st_dev), qint64(info.st_ino), qint64(info.st_size), qint64(info.st_mtim.tv_sec),
              qint64(info.st_mtim.tv_nsec)};
    return true;
}

// Forgets the pictures no one holds, once the table has doubled since the last time.
void prune()
{
    static qsizetype threshold = 64;
    QHash<QString, Entry>& table = entries();
    if (table.size() < threshold)
        return;
    table.removeIf([](const QHash<QString, Entry>::iterator it) { return it->image.expired(); });
    // If 40 of 64 entries survive, the next sweep waits for 80, so sweeping stays cheap per
    // insertion.
    threshold = std::max<qsizetype>(64, table.size() * 2);
}

} // namespace

std::shared_ptr<Image> image(const QString& path, const std::function<std::shared_ptr<Image>()>& read)
{
    Stamp stamp;
    if (path.isEmpty() || !stampOf(path, &stamp))
        return read();
    QHash<QString, Entry>& table = entries();
    if (const auto found = table.constFind(path); found != table.cend() && found->stamp == stamp) {
        if (std::shared_ptr<Image> living = found->image.lock())
            return living;
    }
    // The stamp was taken before this read: if the file changes meanwhile, the remembered stamp is
    // already outdated and the next call reads again.
    std::shared_ptr<Image> image = read();
    if (image) {
        prune();
        table.insert(path, Entry{stamp, image});
    }
    return image;
}

} // namespace sw::SharedPictureFiles
