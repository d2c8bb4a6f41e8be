// Lengths of audio files from their own headers, for tracks a disc project
// plays to the end of a file. Each kind is measured its own way; a file of any
// other kind gets no length rather than one guessed from stray bytes.
#include "import/AudioTagParsers.h"
#include "import/AudioTagReader.h"
#include "import/ByteSource.h"
#include "import/FileByteSource.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <vector>

namespace sw {

using namespace audiotags;

namespace {

// FLAC: the STREAMINFO block, always the first, holds the sample rate (20 bits)
// and the total samples (36 bits; 0 when the encoder did not know them).
std::optional<qint64> flacMilliseconds(ByteSource& source, qint64 start)
{
    const QByteArray head = source.read(start, 4 + 4 + 18);
    if (head.size() < 26 || (uchar(head[4]) & 0x7F) != 0 || bigEndian(head, 5, 3) < 34)
        return std::nullopt;
    const quint64 packed = bigEndian(head, 18, 8);
    return millisecondsOf(packed & ((quint64(1) << 36) - 1), packed >> 44);
}

// An Ogg page header at `at` of `bytes`: version 0 and room for its fixed part.
bool oggPageAt(QByteArrayView bytes, qsizetype at)
{
    return at >= 0 && at + 27 <= bytes.size() && bytes.sliced(at, 4) == "OggS" && bytes[at + 4] == 0;
}

// An audio stream of an Ogg file: what its identification packet (the first
// of its first page) says, and the last granule position seen, samples since
// its start (Opus: at 48 kHz, pre-skip included).
struct OggStream
{
    quint64 serial = 0;
    quint64 rate = 0;
    quint64 preSkip = 0;
    std::optional<quint64> granule;

    std::optional<qint64> milliseconds() const
    {
        return granule && *granule > preSkip ? millisecondsOf(*granule - preSkip, rate) : std::nullopt;
    }
};

// The stream whose first page starts at `at` of `page`, when it is Vorbis or Opus.
std::optional<OggStream> oggAudioStream(QByteArrayView page, qsizetype at)
{
    const qsizetype packet = at + 27 + uchar(page[at + 26]);
    OggStream stream{.serial = littleEndian(page, at + 14, 4)};
    if (packet + 16 <= page.size() && page.sliced(packet, 7) == "\x01vorbis") {
        stream.rate = littleEndian(page, packet + 12, 4);
    } else if (packet + 12 <= page.size() && page.sliced(packet, 8) == "OpusHead") {
        stream.rate = 48000;
        stream.preSkip = littleEndian(page, packet + 10, 2);
    } else {
        return std::nullopt;
    }
    return stream;
}

// Where the page at `at` ends; past the bytes when its header is cut.
qint64 endOfPage(QByteArrayView bytes, qsizetype at)
{
    const int segments = uchar(bytes[at + 26]);
    if (at + 27 + segments > bytes.size())
        return std::numeric_limits<qint64>::max();
    qint64 body = 0;
    for (int k = 0; k < segments; ++k)
        body += uchar(bytes[at + 27 + k]);
    return at + 27 + segments + body;
}

// A page is at most 27 + 255 header bytes and 255 * 255 bytes of data.
constexpr qint64 kLongestPage = 27 + 255 + 255 * 255;
// A page's header with the first bytes of an identification packet.
constexpr qint64 kPageHead = 27 + 255 + 19;

// Chained streams, one after another each with its own serial: every page
// from `start` is walked (through `counted`, none when it gives out first), and
// each audio stream's last granule position gives its part of the length.
std::optional<qint64> chainedOggMilliseconds(ByteSource& counted, qint64 start)
{
    constexpr qint64 kPiece = 256 * 1024;
    const qint64 size = counted.size();
    std::vector<OggStream> streams;
    // The latest audio stream of each serial: a stream that reuses an earlier
    // one's serial is its own, and one of another kind takes it from the audio.
    QHash<quint64, std::size_t> latest;
    QByteArray piece;
    qint64 pieceAt = start;
    for (qint64 at = start; at + 27 <= size;) {
        const qint64 wanted = std::min(kPageHead, size - at);
        if (at + wanted > pieceAt + piece.size()) {
            pieceAt = at;
            piece = counted.read(at, kPiece);
            if (piece.size() < wanted)
                return std::nullopt;
        }
        const qsizetype i = qsizetype(at - pieceAt);
        if (!oggPageAt(piece, i) || i + 27 + uchar(piece[i + 26]) > piece.size()) {
            // Damaged: on to the next capture pattern, or past the piece.
            const qsizetype next = piece.indexOf("OggS", i + 1);
            at = next >= 0 ? pieceAt + next : std::max(at + 1, pieceAt + piece.size() - 3);
            continue;
        }
        const quint64 serial = littleEndian(piece, i + 14, 4);
        if (piece[i + 5] & 2) {
            // The first page of a stream.
            if (std::optional<OggStream> stream = oggAudioStream(piece, i)) {
                latest.insert(serial, streams.size());
                streams.push_back(*stream);
            } else {
                latest.remove(serial);
            }
        } else if (const quint64 granule = littleEndian(piece, i + 6, 8); granule != ~quint64(0)) {
            if (const auto stream = latest.constFind(serial); stream != latest.cend())
                streams[*stream].granule = granule;
        }
        at = pieceAt + endOfPage(piece, i);
    }
    // A sum past 64 bits of milliseconds is no length of any audio.
    qint64 total = 0;
    for (const OggStream& stream : streams) {
        const std::optional<qint64> part = stream.milliseconds();
        if (part && __builtin_add_overflow(total, *part, &total))
            return std::nullopt;
    }
    return total > 0 ? std::optional<qint64>(total) : std::nullopt;
}

// Ogg Vorbis and Opus: the first page's identification header gives the codec
// and rate; the last page of the same stream in the file's tail gives the
// granule position. A last page of another serial ends a chain of streams,
// which are walked.
std::optional<qint64> oggMilliseconds(ByteSource& source, qint64 start, ByteSource& counted)
{
    const QByteArray head = source.read(start, kPageHead);
    std::optional<OggStream> first = oggPageAt(head, 0) ? oggAudioStream(head, 0) : std::nullopt;
    if (!first)
        return std::nullopt;
    const qint64 size = source.size();
    const qint64 tailStart = std::max(start, size - kLongestPage);
    const QByteArray tail = source.read(tailStart, size - tailStart);
    for (qsizetype at = tail.lastIndexOf("OggS"); at >= 0;
         at = at > 0 ? tail.lastIndexOf("OggS", at - 1) : -1) {
        if (!oggPageAt(tail, at))
            continue;
        if (littleEndian(tail, at + 14, 4) != first->serial) {
            // The file's last page ends it; the pattern inside a page's data
            // seldom lines up so.
            if (endOfPage(tail, at) == tail.size())
                return chainedOggMilliseconds(counted, start);
            continue;
        }
        const quint64 granule = littleEndian(tail, at + 6, 8);
        // -1: no packet ends on this page.
        if (granule == ~quint64(0))
            continue;
        first->granule = granule;
        return first->milliseconds();
    }
    return std::nullopt;
}

// WAV: the "data" chunk's size over the "fmt " chunk's byte rate. A size left
// unset by a writer that streamed the file counts to the end of the file. RF64
// (WAV past 4 GiB) sets it so too and gives it in 64 bits in its "ds64" chunk.
std::optional<qint64> wavMilliseconds(ByteSource& source, qint64 start, bool rf64)
{
    const qint64 size = source.size();
    std::optional<quint64> byteRate;
    std::optional<quint64> dataBytes;
    std::optional<quint64> wideDataBytes;
    constexpr int kMaxChunks = 64;
    constexpr quint64 kUnset = 0xFFFFFFFF;
    qint64 at = start + 12;
    for (int chunk = 0; chunk < kMaxChunks && (!byteRate || !dataBytes) && at + 8 <= size; ++chunk) {
        // The chunk's header and the fields read of "fmt " (up to the byte
        // rate) or "ds64" (the RIFF and the data size).
        const QByteArray header = source.read(at, 8 + 16);
        if (header.size() < 8)
            break;
        quint64 length = littleEndian(header, 4, 4);
        const qint64 payload = at + 8;
        if (header.startsWith("ds64") && rf64 && length >= 16 && header.size() == 24) {
            wideDataBytes = littleEndian(header, 16, 8);
        } else if (header.startsWith("fmt ") && length >= 16 && header.size() >= 20) {
            byteRate = littleEndian(header, 16, 4);
        } else if (header.startsWith("data")) {
            if (length == kUnset && wideDataBytes)
                length = *wideDataBytes;
            dataBytes = std::min<quint64>(length, quint64(size - payload));
        }
        if (length > quint64(size - payload))
            break;
        at = payload + qint64(length) + qint64(length & 1);
    }
    if (!byteRate || !dataBytes)
        return std::nullopt;
    return millisecondsOf(*dataBytes, *byteRate);
}

} // namespace

std::optional<qint64> readAudioMilliseconds(ByteSource& source, qint64 maxBytes, qint64 maxCountedBytes,
                                            const ImportStop& stop)
{
    BudgetedByteSource budgeted(source, maxBytes);
    BudgetedByteSource budgetedCount(source, maxCountedBytes);
    StoppableByteSource counted(budgetedCount, stop);
    QByteArray head = budgeted.read(0, 12);
    if (head.size() < 12)
        return std::nullopt;
    if (head.sliced(4, 4) == "ftyp")
        return mp4FileMilliseconds(budgeted, maxBytes, counted);
    // ID3v2 tags are skipped unread: the length is the audio's.
    const qint64 start = audioStartAfterTags(budgeted);
    if (start > 0) {
        head = budgeted.read(start, 12);
        if (head.size() < 12)
            return std::nullopt;
    }
    if (head.startsWith("fLaC"))
        return flacMilliseconds(budgeted, start);
    if (head.startsWith("OggS"))
        return oggMilliseconds(budgeted, start, counted);
    if (head.startsWith("RIFF") || head.startsWith("RF64"))
        return head.sliced(8, 4) == "WAVE" ? wavMilliseconds(budgeted, start, head.startsWith("RF64"))
                                           : std::nullopt;
    const std::optional<MpegAudio> mpeg = measureMpegAudio(budgeted, start, counted);
    return mpeg ? std::optional<qint64>(mpeg->milliseconds) : std::nullopt;
}

std::optional<qint64> readAudioMilliseconds(const QString& path, qint64 maxBytes, qint64 maxCountedBytes,
                                            const ImportStop& stop)
{
    auto file = FileByteSource::open(path);
    return file ? readAudioMilliseconds(*file, maxBytes, maxCountedBytes, stop) : std::nullopt;
}

} // namespace sw
