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
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <variant>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace sw::PictureCache {

namespace {

constexpr qsizetype kMaxKilobytes = 64 * 1024;
// The folder's bound; past it the parts used least recently go, down to three quarters.
constexpr qint64 kMaxDiskBytes = 256LL * 1024 * 1024;
constexpr quint32 kMark = 0x53575043; // "SWPC"
// Raised whenever what a part holds, or how the helper decides, changes.
constexpr quint32 kFormat = 6;
// The check that ends a part: a CRC-32 of its key's name and everything before it.
constexpr qsizetype kCheckBytes = 4;
// No part of ours is longer: a recording, or a drawing, and what frames it.
constexpr qint64 kMaxPartBytes =
    std::max(PictureProtocol::kMaxRecordingBytes, kMostDrawingPixels * 4) + 1024 * 1024;

// What the helper answered is kept in parts, a file each, so that a picture's
// size is read without its recording or its drawings: its look (the key in
// hexadecimal), its vectors (".v" after it) and each drawing ("." and its
// pixels, "640x480").
using Part = std::variant<Look, Vectors, QImage>;

qsizetype kilobytesOf(const Part& part)
{
    qsizetype bytes = 256;
    if (const auto* look = std::get_if<Look>(&part))
        bytes += look->firstLook.sizeInBytes();
    else if (const auto* vectors = std::get_if<Vectors>(&part))
        bytes += vectors->recording.size();
    else
        bytes += std::get<QImage>(part).sizeInBytes();
    return bytes / 1024 + 1;
}

struct Store
{
    std::mutex mutex;
    QCache<QString, Part> parts{kMaxKilobytes};
    // The application's folder (main names its maker, as the tests do); the
    // build's generators, the tools, benchmarks and fuzzers keep answers in memory only.
    QString folder = [] {
        if (QCoreApplication::organizationName().isEmpty())
            return QString();
        const QString caches = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        return caches.isEmpty() ? QString() : caches + QStringLiteral("/pictures");
    }();
    bool folderChecked = false;
    qint64 bound = kMaxDiskBytes;
    qint64 written = -1;   // bytes in the folder, counted at the first write
    quint64 forgotten = 0; // grows as memory is cleared: a part read meanwhile is not kept
};

Store& store()
{
    // Never destroyed: picture threads may still keep answers while the process exits.
    static Store& kept = *new Store;
    return kept;
}

std::atomic<int> damaged{0};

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

QString lookName(const QByteArray& key)
{
    return QString::fromLatin1(key.toHex());
}

QString vectorsName(const QByteArray& key)
{
    return lookName(key) + QStringLiteral(".v");
}

QString drawingName(const QByteArray& key, const QSize& pixels)
{
    return lookName(key) + QStringLiteral(".%1x%2").arg(pixels.width()).arg(pixels.height());
}

// The names of the cache's own parts.
bool isPartName(const QString& name)
{
    static const QRegularExpression parts(QStringLiteral("^[0-9a-f]{64}(\\.v|\\.[0-9]{1,5}x[0-9]{1,5})?$"));
    return parts.match(name).hasMatch();
}

// A part being written (writePart); one left by a process that ended then is stale.
bool isStaleWriting(const QFileInfo& info)
{
    static const QRegularExpression writing(QStringLiteral("^\\.writing-[A-Za-z0-9]{6}$"));
    return writing.match(info.fileName()).hasMatch() &&
           info.lastModified().secsTo(QDateTime::currentDateTimeUtc()) > 3600;
}

quint32 check(const QString& name, QByteArrayView contents)
{
    const QByteArray latin = name.toLatin1();
    uLong crc = crc32_z(0L, reinterpret_cast<const Bytef*>(latin.constData()), size_t(latin.size()));
    crc = crc32_z(crc, reinterpret_cast<const Bytef*>(contents.data()), size_t(contents.size()));
    return quint32(crc);
}

QByteArray checkBytes(quint32 crc)
{
    QByteArray bytes(kCheckBytes, Qt::Uninitialized);
    for (int i = 0; i < kCheckBytes; ++i)
        bytes[i] = char(crc >> (8 * i));
    return bytes;
}

// Pixels deflated: a drawing of flat colours or gradients, as most of a label's
// are, keeps a tenth of its bytes or less, and the folder holds a document's
// drawings; so do recordings, whose images are pixels too. The fastest level:
// its bytes are near a slower one's.
QByteArray deflated(QByteArrayView in)
{
    z_stream stream = {};
    if (deflateInit2(&stream, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    const qsizetype bytes = in.size();
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    stream.avail_in = uInt(bytes);
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return done ? out : QByteArray();
}

// Whether a deflated stream of these bytes could make `size` bytes: deflate
// makes at most 1,032 bytes of one. A part that claims more is refused before
// anything is allocated for its claim.
bool couldMake(const QByteArray& stream, qint64 size)
{
    return size <= qint64(stream.size()) * 1032;
}

// Exactly `size` bytes into `out`, or false: the folder is read as it is found,
// and nothing in it is unpacked beyond the size its part names.
bool inflated(QByteArrayView bytes, uchar* out, qsizetype size)
{
    z_stream stream = {};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = out;
    stream.avail_out = uInt(size);
    const bool whole =
        inflate(&stream, Z_FINISH) == Z_STREAM_END && stream.avail_out == 0 && stream.avail_in == 0;
    inflateEnd(&stream);
    return whole;
}

void writeImage(QDataStream& out, const QImage& image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    out << qint32(pixels.width()) << qint32(pixels.height());
    if (!pixels.isNull()) {
        const QByteArray bytes =
            deflated(QByteArrayView(reinterpret_cast<const char*>(pixels.constBits()), pixels.sizeInBytes()));
        if (bytes.isEmpty())
            out.setStatus(QDataStream::WriteFailed);
        out << bytes;
    }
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
    QByteArray bytes;
    in >> bytes;
    if (in.status() != QDataStream::Ok || !couldMake(bytes, qint64(width) * height * 4))
        return false;
    QImage result(width, height, QImage::Format_ARGB32_Premultiplied);
    if (result.isNull() || result.bytesPerLine() != qsizetype(width) * 4 ||
        !inflated(bytes, result.bits(), result.sizeInBytes()))
        return false;
    *image = std::move(result);
    return true;
}

QByteArray contentsOf(const Part& part)
{
    QByteArray contents;
    QDataStream out(&contents, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << kMark << kFormat << quint8(part.index());
    if (const auto* look = std::get_if<Look>(&part)) {
        out << look->size.width() << look->size.height() << look->refusal << look->overranAt << look->costly;
        writeImage(out, look->firstLook);
    } else if (const auto* vectors = std::get_if<Vectors>(&part)) {
        const QByteArray bytes = deflated(vectors->recording);
        if (bytes.isEmpty() && !vectors->recording.isEmpty())
            out.setStatus(QDataStream::WriteFailed);
        out << qint64(vectors->recording.size()) << bytes;
    } else {
        writeImage(out, std::get<QImage>(part));
    }
    return out.status() == QDataStream::Ok ? contents : QByteArray();
}

// The part of checked contents; none for contents of another format or that do not read.
std::optional<Part> partOf(const QByteArray& contents)
{
    QDataStream in(contents);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 mark = 0, format = 0;
    quint8 kind = 0;
    in >> mark >> format >> kind;
    if (in.status() != QDataStream::Ok || mark != kMark || format != kFormat)
        return std::nullopt;
    std::optional<Part> part;
    if (kind == 0) {
        Look look;
        double width = 0, height = 0;
        in >> width >> height >> look.refusal >> look.overranAt >> look.costly;
        look.size = QSizeF(width, height);
        if (readImage(in, &look.firstLook, 1024 * 1024) &&
            (!look.refusal.isEmpty() || (width > 0 && height > 0)))
            part = std::move(look);
    } else if (kind == 1) {
        qint64 size = -1;
        QByteArray bytes;
        in >> size >> bytes;
        Vectors vectors;
        if (size >= 0 && size <= PictureProtocol::kMaxRecordingBytes && couldMake(bytes, size)) {
            vectors.recording = QByteArray(size, Qt::Uninitialized);
            if (size == 0 || inflated(bytes, reinterpret_cast<uchar*>(vectors.recording.data()), size))
                part = std::move(vectors);
        }
    } else if (kind == 2) {
        QImage drawing;
        if (readImage(in, &drawing, kMostDrawingPixels) && !drawing.isNull())
            part = std::move(drawing);
    }
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return part;
}

// The part of a file's bytes; none when they do not pass their check or do not read.
std::optional<Part> checkedPart(const QString& name, const QByteArray& bytes)
{
    if (bytes.size() <= kCheckBytes)
        return std::nullopt;
    const QByteArrayView contents = QByteArrayView(bytes).chopped(kCheckBytes);
    if (!bytes.endsWith(checkBytes(check(name, contents))))
        return std::nullopt;
    return partOf(contents.toByteArray());
}

// Written by another version of the cache: not read, and not damaged either.
bool ofAnotherFormat(const QByteArray& bytes)
{
    QDataStream in(bytes);
    quint32 mark = 0, format = 0;
    in >> mark >> format;
    return in.status() == QDataStream::Ok && mark == kMark && format != kFormat;
}

// A part that does not read goes, and only it: another thread or process may
// have put a good one in its place since it was read. Taken aside first (a
// rename takes whatever is there at once); one that reads after all goes back,
// unless a newer one came meanwhile.
void removeUnread(const QString& folder, const QString& name)
{
    QTemporaryFile aside(folder + QStringLiteral("/.writing-XXXXXX"));
    if (!aside.open())
        return;
    const QByteArray path = QFile::encodeName(folder + u'/' + name);
    const QByteArray asidePath = QFile::encodeName(aside.fileName());
    if (::rename(path.constData(), asidePath.constData()) != 0)
        return;
    const std::optional<QByteArray> bytes =
        RegularFile::readInFolder(folder, QFileInfo(aside.fileName()).fileName(), kMaxPartBytes);
    if (bytes && checkedPart(name, *bytes))
        ::link(asidePath.constData(), path.constData());
}

// Its time says when it was last used: the least recently used go first. A
// part trimmed meanwhile is not made again, empty (as opening it to write would).
void touch(const QString& path)
{
    const struct timespec times[2] = {{.tv_sec = 0, .tv_nsec = UTIME_OMIT},
                                      {.tv_sec = 0, .tv_nsec = UTIME_NOW}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

// A part as the folder keeps it; none when there is none. One that does not
// pass its check, or does not read, is damaged and goes.
std::optional<Part> readPart(const QString& folder, const QString& name)
{
    const std::optional<QByteArray> bytes = RegularFile::readInFolder(folder, name, kMaxPartBytes);
    if (!bytes)
        return std::nullopt;
    std::optional<Part> part = checkedPart(name, *bytes);
    const QString path = folder + u'/' + name;
    if (!part) {
        if (!ofAnotherFormat(*bytes)) {
            ++damaged;
            SW_LOG() << "The picture cache's entry" << path << "is damaged: the picture is decided again";
        }
        removeUnread(folder, name);
        return std::nullopt;
    }
    touch(path);
    return part;
}

// Past the bound, the oldest parts go until the folder holds three quarters
// of it: only parts of ours, never a link or what one leads to.
void trim(Store& kept, qint64 bound)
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
        if (info.isSymLink())
            continue;
        if (isStaleWriting(info)) {
            QFile::remove(info.filePath());
            continue;
        }
        if (!isPartName(info.fileName()))
            continue;
        all.push_back({info.filePath(), info.size(), info.lastModified()});
        total += info.size();
    }
    if (total > bound) {
        std::sort(all.begin(), all.end(), [](const Kept& a, const Kept& b) { return a.used < b.used; });
        for (const Kept& part : all) {
            if (total <= bound / 4 * 3)
                break;
            if (QFile::remove(part.path))
                total -= part.bytes;
        }
    }
    kept.written = total;
}

// The folder, made and counted, where parts are written now; empty when none is.
QString folderToWrite(Store& kept)
{
    if (!usable(kept) || !QDir().mkpath(kept.folder) || !usable(kept))
        return {};
    if (kept.written < 0)
        trim(kept, kept.bound);
    return kept.folder;
}

// Written beside the store's lock, and without waiting for the disk: a part
// torn by a crash fails its check and is decided again. A link in a part's
// place is not written through (the rename replaces the link itself).
bool writePart(const QString& folder, const QString& name, const QByteArray& contents)
{
    const QString path = folder + u'/' + name;
    if (QFileInfo(path).isSymLink())
        return false;
    QTemporaryFile file(folder + QStringLiteral("/.writing-XXXXXX"));
    if (!file.open() || file.write(contents) != contents.size() ||
        file.write(checkBytes(check(name, contents))) != kCheckBytes || !file.flush())
        return false;
    // Over the part it replaces (a look that learnt more), as QFile's rename would not.
    std::error_code failed;
    std::filesystem::rename(QFile::encodeName(file.fileName()).toStdString(),
                            QFile::encodeName(path).toStdString(), failed);
    if (failed)
        return false;
    file.setAutoRemove(false);
    return true;
}

template <typename T> std::optional<T> as(const Part* part)
{
    return part && std::holds_alternative<T>(*part) ? std::optional<T>(std::get<T>(*part)) : std::nullopt;
}

// The part from memory, else from the folder (then kept in memory too). The
// folder is read beside the store's lock, which every other picture thread
// takes for its answers.
template <typename T> std::optional<T> find(const QString& name)
{
    Store& kept = store();
    QString folder;
    quint64 forgotten = 0;
    {
        const std::lock_guard lock(kept.mutex);
        if (const Part* found = kept.parts.object(name))
            return as<T>(found);
        if (!usable(kept))
            return std::nullopt;
        folder = kept.folder;
        forgotten = kept.forgotten;
    }
    std::optional<Part> read = readPart(folder, name);
    if (!read)
        return std::nullopt;
    std::optional<T> found = as<T>(&*read);
    const std::lock_guard lock(kept.mutex);
    // What was kept meanwhile is newer than what was read.
    if (kept.folder == folder && kept.forgotten == forgotten && !kept.parts.contains(name)) {
        const qsizetype cost = kilobytesOf(*read);
        kept.parts.insert(name, new Part(std::move(*read)), cost);
    }
    return found;
}

void keep(const QString& name, Part part)
{
    Store& kept = store();
    const QByteArray contents = contentsOf(part);
    QString folder;
    {
        const std::lock_guard lock(kept.mutex);
        if (!contents.isEmpty())
            folder = folderToWrite(kept);
        const qsizetype cost = kilobytesOf(part);
        kept.parts.insert(name, new Part(std::move(part)), cost);
    }
    if (folder.isEmpty() || !writePart(folder, name, contents))
        return;
    const std::lock_guard lock(kept.mutex);
    if (kept.folder != folder || kept.written < 0)
        return;
    kept.written += contents.size() + kCheckBytes;
    if (kept.written > kept.bound)
        trim(kept, kept.bound);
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
    return find<Look>(lookName(key));
}

void keepLook(const QByteArray& key, const Look& look)
{
    keep(lookName(key), look);
}

std::optional<Vectors> vectors(const QByteArray& key)
{
    return find<Vectors>(vectorsName(key));
}

void keepVectors(const QByteArray& key, const Vectors& vectors)
{
    keep(vectorsName(key), vectors);
}

std::optional<QImage> drawing(const QByteArray& key, const QSize& pixels)
{
    return find<QImage>(drawingName(key, pixels));
}

void keepDrawing(const QByteArray& key, const QImage& drawing)
{
    if (drawing.isNull() || qint64(drawing.width()) * drawing.height() > kMostDrawingPixels)
        return;
    keep(drawingName(key, drawing.size()), drawing.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void clear()
{
    Store& kept = store();
    const std::lock_guard lock(kept.mutex);
    kept.parts.clear();
    ++kept.forgotten;
    if (usable(kept))
        trim(kept, 0);
    kept.written = -1;
}

void useFolder(const QString& folder)
{
    useFolder(folder, kMaxDiskBytes);
}

void useFolder(const QString& folder, qint64 boundBytes)
{
    Store& kept = store();
    const std::lock_guard lock(kept.mutex);
    kept.parts.clear();
    ++kept.forgotten;
    kept.folder = folder;
    kept.folderChecked = false;
    kept.bound = boundBytes;
    kept.written = -1;
}

int damagedFound()
{
    return damaged;
}

void clearMemory()
{
    Store& kept = store();
    const std::lock_guard lock(kept.mutex);
    kept.parts.clear();
    ++kept.forgotten;
}

} // namespace sw::PictureCache
