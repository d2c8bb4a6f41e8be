/*
 * Extracts one named file from a ZIP archive held in memory. It finds the end record from the
 * back, walks the central directory to the wanted name, jumps to the local header for the start of
 * the data, then unpacks and checks the CRC. Offsets and lengths taken from the archive are tested
 * against its size before they are read through.
 */
#include "import/ZipMember.h"

#include <zlib.h>

namespace sw {

namespace {

constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr quint32 kDirectoryEntry = 0x02014b50;
constexpr quint32 kLocalHeader = 0x04034b50;
constexpr qsizetype kEndSize = 22;
constexpr qsizetype kEntrySize = 46;
constexpr qsizetype kLocalSize = 30;
constexpr int kStored = 0;
constexpr int kDeflated = 8;

// Reads little-endian numbers at an offset. The readers don't check the range themselves, so has()
// must come first. It keeps a reference: the array has to outlive it.
class Bytes
{
public:
    explicit Bytes(const QByteArray& data) : m_data(data) {}
    bool has(qsizetype at, qsizetype size) const
    {
        // Subtracts instead of adding, so a huge offset cannot overflow. In 100 bytes, 10 bytes
        // fit at 90 but not at 91.
        return at >= 0 && size >= 0 && at <= m_data.size() - size;
    }
    quint32 u16(qsizetype at) const { return byte(at) | byte(at + 1) << 8; }
    quint32 u32(qsizetype at) const { return u16(at) | u16(at + 2) << 16; }

private:
    quint32 byte(qsizetype at) const { return quint8(m_data.at(at)); }
    const QByteArray& m_data;
};

std::optional<QByteArray> fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

// Unpacks into a buffer of exactly the size the directory states; the caller has already held that
// size against its limit.
std::optional<QByteArray> inflateRaw(const QByteArray& packed, qint64 size)
{
    z_stream stream{};
    // Negative window bits make zlib expect bare deflate data without its own header, as ZIP
    // stores it.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int status = inflate(&stream, Z_FINISH);
    // Data that ends early, or that would need more room than stated, fails here.
    const bool whole = status == Z_STREAM_END && stream.total_out == uLong(size);
    inflateEnd(&stream);
    if (!whole)
        return std::nullopt;
    return out;
}

} // namespace

std::optional<QByteArray> readZipMember(const QByteArray& archive, const QString& name, qint64 maxSize,
                                        QString* error)
{
    const Bytes bytes(archive);
    // The end record sits in the last 22 bytes plus a comment of at most 65535.
    qsizetype end = -1;
    // Starting 22 bytes before the end keeps the whole record in range. An archive shorter than
    // that gives a negative start and skips the loop.
    for (qsizetype at = archive.size() - kEndSize; at >= 0 && at >= archive.size() - kEndSize - 0xffff;
         --at) {
        if (bytes.u32(at) == kEndOfDirectory) {
            end = at;
            break;
        }
    }
    if (end < 0)
        return fail(error, QStringLiteral("it is no ZIP archive"));
    const qsizetype entries = bytes.u16(end + 10);
    qsizetype at = bytes.u32(end + 16);
    const QByteArray wanted = name.toUtf8();
    for (qsizetype i = 0; i < entries; ++i) {
        if (!bytes.has(at, kEntrySize) || bytes.u32(at) != kDirectoryEntry)
            return fail(error, QStringLiteral("its directory is broken"));
        const quint32 flags = bytes.u16(at + 8);
        const int method = int(bytes.u16(at + 10));
        const quint32 crc = bytes.u32(at + 16);
        const qint64 packedSize = bytes.u32(at + 20);
        const qint64 size = bytes.u32(at + 24);
        const qsizetype nameSize = bytes.u16(at + 28);
        // Name, extra field and comment follow the fixed 46 bytes, and their lengths together lead
        // to the next entry.
        const qsizetype skip = nameSize + bytes.u16(at + 30) + bytes.u16(at + 32);
        const qsizetype local = bytes.u32(at + 42);
        if (!bytes.has(at + kEntrySize, skip))
            return fail(error, QStringLiteral("its directory is broken"));
        const bool found = QByteArrayView(archive).sliced(at + kEntrySize, nameSize) == wanted;
        at += kEntrySize + skip;
        if (!found)
            continue;
        if (flags & 1)
            return fail(error, QStringLiteral("%1 is encrypted").arg(name));
        // A packed size of 0xffffffff is the ZIP64 mark for a size kept elsewhere; such a member
        // is refused with the same message.
        if (size > maxSize || packedSize == 0xffffffff)
            return fail(error, QStringLiteral("%1 is larger than %2 bytes").arg(name).arg(maxSize));
        if (!bytes.has(local, kLocalSize) || bytes.u32(local) != kLocalHeader)
            return fail(error, QStringLiteral("%1 is broken").arg(name));
        // The local header has name and extra lengths of its own, which may differ from the
        // directory's. A header at 0 with a 5 byte name and no extra field puts the data at 35.
        const qsizetype data = local + kLocalSize + bytes.u16(local + 26) + bytes.u16(local + 28);
        if (!bytes.has(data, qsizetype(packedSize)))
            return fail(error, QStringLiteral("%1 is cut short").arg(name));
        const QByteArray packed = archive.mid(data, qsizetype(packedSize));
        std::optional<QByteArray> content;
        if (method == kStored)
            content = packedSize == size ? std::optional<QByteArray>(packed) : std::nullopt;
        else if (method == kDeflated)
            content = inflateRaw(packed, size);
        else
            return fail(error, QStringLiteral("%1 is compressed in a way not read here").arg(name));
        // Covers both methods: no content means the sizes disagree or the inflating failed,
        // otherwise the CRC decides.
        if (!content ||
            crc32(0, reinterpret_cast<const Bytef*>(content->constData()), uInt(content->size())) != crc)
            return fail(error, QStringLiteral("%1 is broken").arg(name));
        return content;
    }
    return fail(error, QStringLiteral("it holds no %1").arg(name));
}

} // namespace sw
