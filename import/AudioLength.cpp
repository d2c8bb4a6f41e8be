// Lengths of audio files from their own headers, for tracks a disc project
// plays to the end of a file. Each kind is measured its own way; a file of any
// other kind gets no length rather than one guessed from stray bytes.
#include "import/AudioTagParsers.h"
#include "import/AudioTagReader.h"
#include "import/ByteSource.h"
#include "import/FileByteSource.h"

#include <algorithm>
#include <limits>

namespace sw {

using namespace audiotags;

namespace {

quint64 littleEndian(QByteArrayView bytes, qsizetype at, int count)
{
    quint64 value = 0;
    for (int k = count - 1; k >= 0; --k)
        value = value << 8 | uchar(bytes[at + k]);
    return value;
}

// units / perSecond in milliseconds; none for nothing or what does not fit.
std::optional<qint64> millisecondsOf(quint64 units, quint64 perSecond)
{
    if (perSecond == 0)
        return std::nullopt;
    const unsigned __int128 milliseconds = (unsigned __int128)units * 1000 / perSecond;
    if (milliseconds == 0 || milliseconds > quint64(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return qint64(milliseconds);
}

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

// Ogg Vorbis and Opus: the first page's identification header gives the codec
// and rate; the last page of the same stream in the file's tail gives the
// granule position, samples since the start (Opus: at 48 kHz, pre-skip included).
std::optional<qint64> oggMilliseconds(ByteSource& source, qint64 start)
{
    const QByteArray head = source.read(start, 27 + 255 + 19);
    if (!oggPageAt(head, 0))
        return std::nullopt;
    const quint64 serial = littleEndian(head, 14, 4);
    const qsizetype packet = 27 + uchar(head[26]);
    quint64 rate = 0;
    quint64 preSkip = 0;
    if (packet + 16 <= head.size() && head.sliced(packet, 7) == "\x01vorbis") {
        rate = littleEndian(head, packet + 12, 4);
    } else if (packet + 12 <= head.size() && head.sliced(packet, 8) == "OpusHead") {
        rate = 48000;
        preSkip = littleEndian(head, packet + 10, 2);
    } else {
        return std::nullopt;
    }
    // A page is at most 27 + 255 header bytes and 255 * 255 bytes of data.
    constexpr qint64 kLongestPage = 27 + 255 + 255 * 255;
    const qint64 size = source.size();
    const qint64 tailStart = std::max(start, size - kLongestPage);
    const QByteArray tail = source.read(tailStart, size - tailStart);
    for (qsizetype at = tail.lastIndexOf("OggS"); at >= 0;
         at = at > 0 ? tail.lastIndexOf("OggS", at - 1) : -1) {
        if (!oggPageAt(tail, at) || littleEndian(tail, at + 14, 4) != serial)
            continue;
        const quint64 granule = littleEndian(tail, at + 6, 8);
        // -1: no packet ends on this page.
        if (granule == ~quint64(0))
            continue;
        return granule > preSkip ? millisecondsOf(granule - preSkip, rate) : std::nullopt;
    }
    return std::nullopt;
}

// WAV: the "data" chunk's size over the "fmt " chunk's byte rate. A size left
// unset by a writer that streamed the file counts to the end of the file.
std::optional<qint64> wavMilliseconds(ByteSource& source, qint64 start)
{
    const qint64 size = source.size();
    std::optional<quint64> byteRate;
    std::optional<quint64> dataBytes;
    constexpr int kMaxChunks = 64;
    qint64 at = start + 12;
    for (int chunk = 0; chunk < kMaxChunks && (!byteRate || !dataBytes) && at + 8 <= size; ++chunk) {
        // The chunk's header and, for "fmt ", its fields up to the byte rate.
        const QByteArray header = source.read(at, 8 + 12);
        if (header.size() < 8)
            break;
        const quint64 length = littleEndian(header, 4, 4);
        const qint64 payload = at + 8;
        if (header.startsWith("fmt ") && length >= 16 && header.size() == 20)
            byteRate = littleEndian(header, 16, 4);
        else if (header.startsWith("data"))
            dataBytes = std::min<quint64>(length, quint64(size - payload));
        at = payload + qint64(length) + qint64(length & 1);
    }
    if (!byteRate || !dataBytes)
        return std::nullopt;
    return millisecondsOf(*dataBytes, *byteRate);
}

// MPEG audio: its first bytes after `start`, and its size up to an ID3v1 tag
// at the end; `counted` reads the frames when no header counts them.
std::optional<qint64> mpegFileMilliseconds(ByteSource& source, qint64 start, ByteSource& counted)
{
    const qint64 size = source.size();
    const bool endTag = size - start >= 128 && source.read(size - 128, 3) == "TAG";
    const qint64 audioBytes = std::max<qint64>((endTag ? size - 128 : size) - start, 0);
    const QByteArray window = source.read(start, std::min(audioBytes, kAudioWindow));
    return mpegMilliseconds(window, audioBytes, counted, start);
}

} // namespace

std::optional<qint64> readAudioMilliseconds(ByteSource& source, qint64 maxBytes, qint64 maxCountedBytes)
{
    BudgetedByteSource budgeted(source, maxBytes);
    QByteArray head = budgeted.read(0, 12);
    if (head.size() < 12)
        return std::nullopt;
    if (head.sliced(4, 4) == "ftyp") {
        QByteArray moov;
        return findMp4Moov(budgeted, &moov, maxBytes) ? mp4MoovMilliseconds(moov) : std::nullopt;
    }
    // An ID3v2 tag is skipped unread: the length is the audio's.
    qint64 start = 0;
    if (head.startsWith("ID3")) {
        start = 10 + packedLengthFrom(QByteArrayView(head).sliced(6, 4));
        head = budgeted.read(start, 12);
        if (head.size() < 12)
            return std::nullopt;
    }
    if (head.startsWith("fLaC"))
        return flacMilliseconds(budgeted, start);
    if (head.startsWith("OggS"))
        return oggMilliseconds(budgeted, start);
    if (head.startsWith("RIFF"))
        return head.sliced(8, 4) == "WAVE" ? wavMilliseconds(budgeted, start) : std::nullopt;
    BudgetedByteSource counted(source, maxCountedBytes);
    return mpegFileMilliseconds(budgeted, start, counted);
}

std::optional<qint64> readAudioMilliseconds(const QString& path, qint64 maxBytes, qint64 maxCountedBytes)
{
    auto file = FileByteSource::open(path);
    return file ? readAudioMilliseconds(*file, maxBytes, maxCountedBytes) : std::nullopt;
}

} // namespace sw
