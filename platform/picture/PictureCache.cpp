#include "platform/picture/PictureCache.h"

#include "platform/Log.h"
#include "platform/RegularFile.h"
#include "platform/picture/Image.h"

#include <QCache>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <mutex>
#include <vector>

namespace sw::PictureCache {

namespace {

constexpr qsizetype kMaxKilobytes = 64 * 1024;
// The folder's bound; past it the entries used least recently go, down to three quarters.
constexpr qint64 kMaxDiskBytes = 256LL * 1024 * 1024;
constexpr quint32 kMark = 0x53575043; // "SWPC"
// Raised whenever what an entry holds, or how the helper decides, changes.
constexpr quint32 kFormat = 3;
// The check that ends an entry: a hash of its key and everything before it.
constexpr QCryptographicHash::Algorithm kCheck = QCryptographicHash::Blake2b_256;
constexpr qsizetype kCheckBytes = 32;
// No entry of ours is longer: a first look, a recording, and what frames them.
constexpr qint64 kMaxEntryBytes =
    PictureProtocol::kMaxRecordingBytes + kMostDrawings * kMostDrawingPixels * 4 + 8 * 1024 * 1024;

struct Entry
{
    std::optional<Look> look;
    std::optional<Vectors> vectors;
    std::vector<QImage> drawings; // the most recent last

    qsizetype kilobytes() const
    {
        qsizetype bytes = 256;
        if (look)
            bytes += look->firstLook.sizeInBytes();
        if (vectors)
            bytes += vectors->recording.size();
        for (const QImage& drawing : drawings)
            bytes += drawing.sizeInBytes();
        return bytes / 1024 + 1;
    }
};

struct Store
{
    std::mutex mutex;
    QCache<QByteArray, Entry> entries{kMaxKilobytes};
    // The application's folder (main names its maker, as the tests do); the
    // build's generators, the tools, benchmarks and fuzzers keep answers in memory only.
    QString folder = [] {
        if (QCoreApplication::organizationName().isEmpty())
            return QString();
        const QString caches = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        return caches.isEmpty() ? QString() : caches + QStringLiteral("/pictures");
    }();
    bool folderChecked = false;
    qint64 written = -1; // bytes in the folder, counted at the first write
};

Store& store()
{
    static Store kept;
    return kept;
}

// Whether the folder may be used: one that is a link (to a photo folder, say)
// is not, so that nothing is written or deleted through it.
bool usable(Store& kept)
{
    if (kept.folder.isEmpty())
        return false;
    if (!kept.folderChecked) {
        kept.folderChecked = true;
        if (QFileInfo(kept.folder).isSymLink()) {
            SW_LOG() << "The picture cache" << kept.folder
                     << "is a link: its answers are kept in memory only";
            kept.folder.clear();
            return false;
        }
    }
    return true;
}

QString nameOf(const QByteArray& key)
{
    return QString::fromLatin1(key.toHex());
}

// The names of the cache's own entries: a key in hexadecimal.
bool isEntryName(const QString& name)
{
    return name.size() == 2 * kCheckBytes && std::all_of(name.cbegin(), name.cend(), [](QChar c) {
               return c.isDigit() || (c >= u'a' && c <= u'f');
           });
}

QByteArray check(const QByteArray& key, QByteArrayView contents)
{
    QCryptographicHash hash(kCheck);
    hash.addData(key);
    hash.addData(contents);
    return hash.result();
}

void writeImage(QDataStream& out, const QImage& image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    out << qint32(pixels.width()) << qint32(pixels.height());
    for (int y = 0; y < pixels.height(); ++y)
        out.writeRawData(reinterpret_cast<const char*>(pixels.constScanLine(y)), pixels.width() * 4);
}

bool readImage(QDataStream& in, QImage* image, qint64 mostPixels)
{
    qint32 width = 0, height = 0;
    in >> width >> height;
    if (width == 0 && height == 0)
        return in.status() == QDataStream::Ok;
    if (in.status() != QDataStream::Ok || width <= 0 || height <= 0 || width > Image::kMaxPixelsPerSide ||
        height > Image::kMaxPixelsPerSide || qint64(width) * height > mostPixels)
        return false;
    QImage result(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        if (in.readRawData(reinterpret_cast<char*>(result.scanLine(y)), width * 4) != width * 4)
            return false;
    *image = std::move(result);
    return true;
}

QByteArray contentsOf(const Entry& entry)
{
    QByteArray contents;
    QDataStream out(&contents, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << kMark << kFormat << entry.look.has_value() << entry.vectors.has_value()
        << qint32(entry.drawings.size());
    if (entry.look) {
        out << entry.look->size.width() << entry.look->size.height() << entry.look->refusal
            << entry.look->overranAt;
        writeImage(out, entry.look->firstLook);
    }
    if (entry.vectors)
        out << entry.vectors->recording;
    for (const QImage& drawing : entry.drawings)
        writeImage(out, drawing);
    return out.status() == QDataStream::Ok ? contents : QByteArray();
}

// The entry of checked contents; none for contents of another format or that do not read.
std::optional<Entry> entryOf(const QByteArray& contents)
{
    QDataStream in(contents);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 mark = 0, format = 0;
    bool hasLook = false, hasVectors = false;
    qint32 drawings = 0;
    in >> mark >> format >> hasLook >> hasVectors >> drawings;
    if (in.status() != QDataStream::Ok || mark != kMark || format != kFormat || drawings < 0 ||
        drawings > kMostDrawings)
        return std::nullopt;
    Entry entry;
    if (hasLook) {
        Look look;
        double width = 0, height = 0;
        in >> width >> height >> look.refusal >> look.overranAt;
        look.size = QSizeF(width, height);
        if (!readImage(in, &look.firstLook, 1024 * 1024) ||
            (look.refusal.isEmpty() && !(width > 0 && height > 0)))
            return std::nullopt;
        entry.look = look;
    }
    if (hasVectors) {
        Vectors vectors;
        in >> vectors.recording;
        entry.vectors = vectors;
    }
    for (qint32 i = 0; i < drawings; ++i) {
        QImage drawing;
        if (!readImage(in, &drawing, kMostDrawingPixels) || drawing.isNull())
            return std::nullopt;
        entry.drawings.push_back(std::move(drawing));
    }
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return entry;
}

// An entry as the folder keeps it; none when there is none. One that does not
// pass its check, or does not read, is damaged and goes.
std::optional<Entry> readEntry(Store& kept, const QByteArray& key)
{
    const QString name = nameOf(key);
    const std::optional<QByteArray> bytes = RegularFile::readInFolder(kept.folder, name, kMaxEntryBytes);
    if (!bytes)
        return std::nullopt;
    const QByteArrayView contents = QByteArrayView(*bytes).chopped(std::min(kCheckBytes, bytes->size()));
    std::optional<Entry> entry;
    if (bytes->size() > kCheckBytes && bytes->endsWith(check(key, contents)))
        entry = entryOf(contents.toByteArray());
    const QString path = kept.folder + u'/' + name;
    if (!entry) {
        SW_LOG() << "The picture cache's entry" << path << "is damaged: the picture is decided again";
        QFile::remove(path);
        return std::nullopt;
    }
    // Its time says when it was last used: the least recently used go first.
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    return entry;
}

// Past the bound, the oldest entries go until the folder holds three quarters
// of it: only entries of ours, never a link or what one leads to.
void trim(Store& kept, qint64 bound = kMaxDiskBytes)
{
    struct Kept
    {
        QString path;
        qint64 bytes;
        QDateTime used;
    };
    std::vector<Kept> all;
    qint64 total = 0;
    QDirIterator it(kept.folder, QDir::Files | QDir::NoSymLinks | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink() || !isEntryName(info.fileName()))
            continue;
        all.push_back({info.filePath(), info.size(), info.lastModified()});
        total += info.size();
    }
    if (total > bound) {
        std::sort(all.begin(), all.end(), [](const Kept& a, const Kept& b) { return a.used < b.used; });
        for (const Kept& entry : all) {
            if (total <= bound / 4 * 3)
                break;
            if (QFile::remove(entry.path))
                total -= entry.bytes;
        }
    }
    kept.written = total;
}

void writeEntry(Store& kept, const QByteArray& key, const Entry& entry)
{
    if (!usable(kept) || !QDir().mkpath(kept.folder) || !usable(kept))
        return;
    if (kept.written < 0)
        trim(kept);
    const QByteArray contents = contentsOf(entry);
    if (contents.isEmpty())
        return;
    const QString path = kept.folder + u'/' + nameOf(key);
    // A link in an entry's place is not written through.
    if (QFileInfo(path).isSymLink())
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() ||
        file.write(check(key, contents)) != kCheckBytes || !file.commit())
        return;
    kept.written += contents.size() + kCheckBytes;
    if (kept.written > kMaxDiskBytes)
        trim(kept);
}

// The entry from memory, else from the folder (then kept in memory too); null when there is none.
const Entry* entryOf(Store& kept, const QByteArray& key)
{
    if (const Entry* found = kept.entries.object(key))
        return found;
    if (!usable(kept))
        return nullptr;
    std::optional<Entry> read = readEntry(kept, key);
    if (!read)
        return nullptr;
    const qsizetype cost = read->kilobytes();
    kept.entries.insert(key, new Entry(std::move(*read)), cost);
    return kept.entries.object(key);
}

template <typename Change> void change(const QByteArray& key, Change apply)
{
    Store& kept = store();
    const std::lock_guard lock(kept.mutex);
    Entry entry;
    if (const Entry* found = entryOf(kept, key))
        entry = *found;
    apply(entry);
    writeEntry(kept, key, entry);
    const qsizetype cost = entry.kilobytes();
    kept.entries.insert(key, new Entry(std::move(entry)), cost);
}

} // namespace

QByteArray key(ImageKind kind, const QByteArray& bytes)
{
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    const char kindByte = char(kind);
    hash.addData(QByteArrayView(&kindByte, 1));
    hash.addData(bytes);
    return hash.result();
}
std::optional<Look> look(const QByteArray& key)
{
    Store& kept = store();
    const std::lock_guard lock(kept.mutex);
    const Entry* entry = entryOf(kept, key);
    return entry ? entry->look : std::nullopt;
}

void keepLook(const QByteArray& key, const Look& look)
{
    change(key, [&](Entry& entry) { entry.look = look; });
}

std::optional<Vectors> vectors(const QByteArray& key)
{
    Store& kept = store();
    const std::lock_guard lock(kept.mutex);
    const Entry* entry = entryOf(kept, key);
    return entry ? entry->vectors : std::nullopt;
}

void keepVectors(const QByteArray& key, const Vectors& vectors)
{
    change(key, [&](Entry& entry) { entry.vectors = vectors; });
}

std::optional<QImage> drawing(const QByteArray& key, const QSize& pixels)
{
    Store& kept = store();
    const std::lock_guard lock(kept.mutex);
    if (const Entry* entry = entryOf(kept, key))
        for (const QImage& drawing : entry->drawings)
            if (drawing.size() == pixels)
                return drawing;
    return std::nullopt;
}

void keepDrawing(const QByteArray& key, const QImage& drawing)
{
    if (drawing.isNull() || qint64(drawing.width()) * drawing.height() > kMostDrawingPixels)
        return;
    change(key, [&](Entry& entry) {
        std::erase_if(entry.drawings, [&](const QImage& kept) { return kept.size() == drawing.size(); });
        entry.drawings.push_back(drawing.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        if (entry.drawings.size() > size_t(kMostDrawings))
            entry.drawings.erase(entry.drawings.begin());
    });
}

void clear()
{
    Store& kept = store();
    const std::lock_guard lock(kept.mutex);
    kept.entries.clear();
    if (usable(kept))
        trim(kept, 0);
    kept.written = -1;
}

void useFolder(const QString& folder)
{
    Store& kept = store();
    const std::lock_guard lock(kept.mutex);
    kept.entries.clear();
    kept.folder = folder;
    kept.folderChecked = false;
    kept.written = -1;
}

void clearMemory()
{
    Store& kept = store();
    const std::lock_guard lock(kept.mutex);
    kept.entries.clear();
}

} // namespace sw::PictureCache
