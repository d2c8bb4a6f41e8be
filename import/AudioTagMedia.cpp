// The audio side of tags: the first MPEG frame header with its Xing header, and
// the MP4 box tree's "moov" box (duration and "ilst" metadata).
#include "import/AudioTagParsers.h"
#include "import/AudioTagReader.h"
#include "import/ByteSource.h"

#include <QStringDecoder>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <limits>
#include <optional>

namespace sw::audiotags {

quint64 bigEndian(QByteArrayView bytes, qsizetype at, int count)
{
    quint64 value = 0;
    for (int k = 0; k < count; ++k)
        value = value << 8 | uchar(bytes[at + k]);
    return value;
}

quint64 littleEndian(QByteArrayView bytes, qsizetype at, int count)
{
    quint64 value = 0;
    for (int k = count - 1; k >= 0; --k)
        value = value << 8 | uchar(bytes[at + k]);
    return value;
}

std::optional<qint64> millisecondsOf(WideCount units, quint64 perSecond)
{
    const WideCount milliseconds = perSecond ? units * 1000 / perSecond : 0;
    if (milliseconds == 0 || milliseconds > WideCount(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return qint64(milliseconds);
}

namespace {

// kbit/s by bit-rate index; 0 is "free", 15 is invalid and never read.
constexpr int kMpeg1Rates[3][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, -1}, // Layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, -1},    // Layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, -1},     // Layer III
};
constexpr int kMpeg2Rates[3][16] = {
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, -1}, // Layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1},      // Layer II
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1},      // Layer III
};
constexpr int kSampleRates[3] = {44100, 48000, 32000}; // MPEG-1; halved for 2, quartered for 2.5

// Free-format frames hold what frames at 8 to 640 kbit/s would: the bounds
// decoders keep them to.
constexpr int kFreeFormatLeastRate = 8;
constexpr int kFreeFormatMostRate = 640;

struct FrameHeader
{
    qsizetype at = -1;
    int version = 0;    // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    int layerIndex = 0; // 0 Layer I, 1 Layer II, 2 Layer III
    int bitRate = 0;    // 0: free format
    int sampleRate = 0;
    bool mono = false;
    bool padded = false;
    // A free-format stream's frames without padding are all this long: as far
    // as its second frame; 0 until that is found.
    qint64 freeBytes = 0;

    int samplesPerFrame() const
    {
        return layerIndex == 0 ? 384 : layerIndex == 1 || version == 3 ? 1152 : 576;
    }
    bool freeFormat() const { return bitRate == 0; }
    qint64 slotBytes() const { return layerIndex == 0 ? 4 : 1; }
    // Bytes of an unpadded frame of this kind at `kbps`.
    qint64 bytesAt(qint64 kbps) const
    {
        return qint64(samplesPerFrame()) / 8 * kbps * 1000 / slotBytes() / sampleRate * slotBytes();
    }
    // Bytes from this header to the next; 0 for free format whose length is not known yet.
    qint64 frameBytes() const
    {
        const qint64 unpadded = freeFormat() ? freeBytes : bytesAt(bitRate);
        return unpadded > 0 ? unpadded + (padded ? slotBytes() : 0) : 0;
    }
    bool sameStream(const FrameHeader& other) const
    {
        return version == other.version && layerIndex == other.layerIndex && sampleRate == other.sampleRate &&
               freeFormat() == other.freeFormat();
    }
};

// The header at `i` when it holds all eleven sync bits and no reserved or invalid index.
std::optional<FrameHeader> frameHeaderAt(QByteArrayView bytes, qsizetype i)
{
    if (i < 0 || i + 4 > bytes.size())
        return std::nullopt;
    const uchar b1 = uchar(bytes[i + 1]);
    const uchar b2 = uchar(bytes[i + 2]);
    if (uchar(bytes[i]) != 0xFF || (b1 & 0xE0) != 0xE0)
        return std::nullopt;
    const int version = (b1 >> 3) & 3;
    const int layer = (b1 >> 1) & 3;
    const int rateIndex = b2 >> 4;
    const int frequencyIndex = (b2 >> 2) & 3;
    if (version == 1 || layer == 0 || rateIndex == 15 || frequencyIndex == 3)
        return std::nullopt;
    FrameHeader header;
    header.at = i;
    header.version = version;
    header.layerIndex = 3 - layer;
    header.bitRate = (version == 3 ? kMpeg1Rates : kMpeg2Rates)[header.layerIndex][rateIndex];
    header.sampleRate = kSampleRates[frequencyIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    header.mono = (uchar(bytes[i + 3]) >> 6) == 3;
    header.padded = (b2 & 2) != 0;
    return header;
}

// Where the next byte that may start a frame (0xFF) is at or after `from`;
// -1 when none is. memchr rather than a byte at a time: damaged audio is long.
qsizetype nextSync(QByteArrayView bytes, qsizetype from)
{
    if (from >= bytes.size())
        return -1;
    const void* found = std::memchr(bytes.data() + from, 0xFF, size_t(bytes.size() - from));
    return found ? qsizetype(static_cast<const char*>(found) - bytes.data()) : -1;
}

// Where a frame's Xing or Info header would start: after the side information
// of its version and mode.
qsizetype xingOffset(const FrameHeader& header)
{
    return header.at + (header.version == 3 ? (header.mono ? 21 : 36) : (header.mono ? 13 : 21));
}

// Where a free-format stream's next frame starts: the first header of the
// stream within the bounds of a free-format frame after `header`. How long
// its frames are, unpadded; none when no such header is there.
std::optional<qint64> freeFormatFrameBytes(QByteArrayView bytes, const FrameHeader& header)
{
    const qint64 padding = header.padded ? header.slotBytes() : 0;
    const qint64 most = header.at + header.bytesAt(kFreeFormatMostRate) + padding;
    for (qsizetype i = nextSync(bytes, qsizetype(header.at + header.bytesAt(kFreeFormatLeastRate) + padding));
         i >= 0 && i <= most; i = nextSync(bytes, i + 1)) {
        if (const std::optional<FrameHeader> next = frameHeaderAt(bytes, i); next && next->sameStream(header))
            return i - header.at - padding;
    }
    return std::nullopt;
}

// The header at `i` as a frame of `stream`'s kind: a free-format one takes
// the stream's frame length.
std::optional<FrameHeader> streamFrameAt(QByteArrayView bytes, qsizetype i, const FrameHeader& stream)
{
    std::optional<FrameHeader> header = frameHeaderAt(bytes, i);
    if (!header || !header->sameStream(stream))
        return std::nullopt;
    header->freeBytes = stream.freeBytes;
    return header;
}

// A sync word alone turns up in any compressed data: the header at `i`
// counts only when the frames after it follow on, each where the one before
// ends, for kChain frames or until the audio ends (`audioBytes` from the start
// of `bytes`). A free-format frame's length is `freeBytes` when the stream's
// is known, else as far as the next header of its kind.
constexpr int kChain = 4;
std::optional<FrameHeader> chainedFrameAt(QByteArrayView bytes, qsizetype i, qint64 audioBytes,
                                          qint64 freeBytes = 0)
{
    std::optional<FrameHeader> first = frameHeaderAt(bytes, i);
    if (first && first->freeFormat()) {
        const std::optional<qint64> found = freeBytes > 0 ? freeBytes : freeFormatFrameBytes(bytes, *first);
        if (!found)
            return std::nullopt;
        first->freeBytes = *found;
    }
    std::optional<FrameHeader> header = first;
    for (int k = 1; header && k < kChain; ++k) {
        const qint64 next = header->at + header->frameBytes();
        if (header->frameBytes() == 0 || next > audioBytes)
            return std::nullopt;
        if (next == audioBytes)
            break;
        header = streamFrameAt(bytes, qsizetype(next), *header);
    }
    return header ? first : std::nullopt;
}

// The whole frames of `first`'s stream from `first` to the end of the audio
// (`audioBytes` from `start` in `source`), each header giving the next one's
// place. Bytes where a frame was due (a damaged frame, another tag) are
// skipped up to the next chained frame; none when the source gives out first.
std::optional<quint64> countFrames(ByteSource& source, qint64 start, qint64 audioBytes,
                                   const FrameHeader& first)
{
    // The largest frame (Layer II in free format as at 640 kbit/s, 8 kHz) is
    // 11521 bytes: a piece always holds a chain of them from where the count is.
    constexpr qint64 kPiece = 256 * 1024;
    constexpr qint64 kLookahead = kChain * 11521 + 4;
    QByteArray piece;
    qint64 pieceAt = 0;
    quint64 frames = 0;
    bool lost = false;
    for (qint64 at = first.at; at + 4 <= audioBytes;) {
        const qint64 wanted = std::min(kLookahead, audioBytes - at);
        if (at + wanted > pieceAt + piece.size()) {
            pieceAt = at;
            piece = source.read(start + at, std::min(kPiece, audioBytes - at));
            if (piece.size() < wanted)
                return std::nullopt;
        }
        const qsizetype i = qsizetype(at - pieceAt);
        const std::optional<FrameHeader> header = streamFrameAt(piece, i, first);
        if (header && header->frameBytes() > 0 &&
            (!lost || chainedFrameAt(piece, i, audioBytes - pieceAt, first.freeBytes))) {
            if (at + header->frameBytes() > audioBytes)
                break; // cut short
            ++frames;
            at += header->frameBytes();
            lost = false;
        } else {
            // On to the next sync byte of the piece, or past the piece.
            lost = true;
            const qsizetype sync = nextSync(piece, i + 1);
            at = pieceAt + (sync >= 0 ? sync : piece.size());
        }
    }
    return frames;
}

// The names of the header that gives the frame count in a frame's side
// information: "Xing", and "Info" as encoders call it in constant-bit-rate files.
bool isFrameCountHeader(QByteArrayView name)
{
    return name == "Xing" || name == "Info";
}

// Whether `audioBytes` can hold `frames` frames of `first`'s stream, each at
// least an unpadded frame at the lowest bit rate of its layer (of free format,
// 8 kbit/s). A count beyond is a header gone wrong (a file cut short, or
// joined after its header was written).
bool holdsFrames(const FrameHeader& first, quint64 frames, qint64 audioBytes)
{
    const int lowest = first.freeFormat()
                           ? kFreeFormatLeastRate
                           : (first.version == 3 ? kMpeg1Rates : kMpeg2Rates)[first.layerIndex][1];
    return WideCount(frames) * WideCount(first.bytesAt(lowest)) <= WideCount(audioBytes);
}

// The iTunes atom names start with the byte 0xA9 ("©").
QByteArray atomName(const char* rest)
{
    return QByteArray(1, char(0xA9)) + rest;
}

QString mp4Text(QByteArrayView value)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(value);
    return decoder.hasError() ? QString::fromLatin1(value) : text;
}

// A box of the MP4 tree: its type, where its contents start and where it ends.
struct Mp4Box
{
    QByteArrayView type;
    qsizetype payload = 0;
    qsizetype end = 0;
    bool cut = false; // it claims more than its parent holds and ends with the parent
};

// The box at `at`, when its header fits before `limit`. A box that claims to run
// past its parent (a file cut short, a size written wrong) still gives what it
// holds up to there.
std::optional<Mp4Box> mp4Box(QByteArrayView bytes, qsizetype at, qsizetype limit)
{
    if (at + 8 > limit)
        return std::nullopt;
    quint64 length = bigEndian(bytes, at, 4);
    qsizetype header = 8;
    if (length == 1) {
        if (at + 16 > limit)
            return std::nullopt;
        length = bigEndian(bytes, at + 8, 8);
        header = 16;
    } else if (length == 0) {
        length = quint64(limit - at);
    }
    if (length < quint64(header))
        return std::nullopt;
    const bool cut = length > quint64(limit - at);
    return Mp4Box{bytes.sliced(at + 4, 4), at + header, cut ? limit : at + qsizetype(length), cut};
}

// Each box in [from, to) in turn, up to the first that does not fit.
template <class Visit> void forEachMp4Box(QByteArrayView bytes, qsizetype from, qsizetype to, Visit visit)
{
    while (const std::optional<Mp4Box> box = mp4Box(bytes, from, to)) {
        visit(*box);
        from = box->end;
    }
}

std::optional<Mp4Box> mp4Child(QByteArrayView bytes, const Mp4Box& parent, QByteArrayView type)
{
    std::optional<Mp4Box> found;
    forEachMp4Box(bytes, parent.payload, parent.end, [&](const Mp4Box& box) {
        if (!found && box.type == type)
            found = box;
    });
    return found;
}

// Seconds of the protected-audio track: its "stts" sample counts and durations
// over its "drms" entry's sample rate; 0 without such a track.
qint64 mp4Seconds(QByteArrayView bytes, const Mp4Box& moov)
{
    std::optional<qint64> seconds;
    forEachMp4Box(bytes, moov.payload, moov.end, [&](const Mp4Box& trak) {
        if (seconds || trak.type != "trak")
            return;
        std::optional<Mp4Box> stbl = mp4Child(bytes, trak, "mdia");
        for (const char* type : {"minf", "stbl"})
            stbl = stbl ? mp4Child(bytes, *stbl, type) : std::nullopt;
        const std::optional<Mp4Box> stsd = stbl ? mp4Child(bytes, *stbl, "stsd") : std::nullopt;
        const std::optional<Mp4Box> stts = stbl ? mp4Child(bytes, *stbl, "stts") : std::nullopt;
        if (!stsd || !stts)
            return;
        // The sample entries follow the version, the flags and their count; the
        // sample rate (16.16) is the last field of an audio entry's fixed part.
        std::optional<Mp4Box> drms;
        forEachMp4Box(bytes, stsd->payload + 8, stsd->end, [&](const Mp4Box& entry) {
            if (!drms && entry.type == "drms")
                drms = entry;
        });
        if (!drms || drms->payload + 28 > drms->end)
            return;
        const quint64 sampleRate = bigEndian(bytes, drms->payload + 24, 4) >> 16;
        seconds = 0;
        if (sampleRate == 0 || stts->payload + 8 > stts->end)
            return;
        // The count may claim far more entries than the box holds.
        const quint64 count = std::min<quint64>(bigEndian(bytes, stts->payload + 4, 4),
                                                quint64(stts->end - stts->payload - 8) / 8);
        double total = 0;
        for (quint64 k = 0; k < count; ++k) {
            const qsizetype entry = stts->payload + 8 + qsizetype(k) * 8;
            total += double(bigEndian(bytes, entry, 4)) * double(bigEndian(bytes, entry + 4, 4)) /
                     double(sampleRate);
        }
        seconds = total < 9.0e15 ? qint64(total) : 0;
    });
    return seconds.value_or(0);
}

// The length of MPEG audio from its first chained frame in `window` (the
// first bytes of the `audioBytes` of audio at `start` of `source`): the frame
// count of its Xing, Info or VBRI header, else the frames counted through
// `source`. One frame's bit rate says nothing of the others'.
std::optional<qint64> mpegMilliseconds(QByteArrayView window, qint64 audioBytes, ByteSource& source,
                                       qint64 start)
{
    std::optional<FrameHeader> first;
    for (qsizetype i = nextSync(window, 0); !first && i >= 0; i = nextSync(window, i + 1))
        first = chainedFrameAt(window, i, audioBytes);
    if (!first)
        return std::nullopt;

    // A header counting no frames (a stream whose writer could not go back),
    // or more than the audio's bytes can hold, counts nothing: the frames are
    // counted as where there is none.
    std::optional<quint64> frames;
    const qsizetype xing = xingOffset(*first);
    if (xing + 12 <= window.size() && isFrameCountHeader(window.sliced(xing, 4))) {
        if (window[xing + 7] & 1)
            frames = bigEndian(window, xing + 8, 4);
    } else if (const qsizetype vbri = first->at + 36;
               vbri + 18 <= window.size() && window.sliced(vbri, 4) == "VBRI") {
        frames = bigEndian(window, vbri + 14, 4);
    }
    if (!frames || *frames == 0 || !holdsFrames(*first, *frames, audioBytes))
        frames = countFrames(source, start, audioBytes, *first);
    if (!frames)
        return std::nullopt;
    return millisecondsOf(WideCount(*frames) * WideCount(first->samplesPerFrame()),
                          quint64(first->sampleRate));
}

// Tags that may follow one another at either end of the audio.
constexpr int kMaxEndTags = 4;
constexpr int kMaxLeadingTags = 8;

} // namespace

qint64 audioStartAfterTags(ByteSource& source)
{
    qint64 at = 0;
    for (int tags = 0; tags < kMaxLeadingTags; ++tags) {
        const QByteArray header = source.read(at, 10);
        if (header.size() < 10 || !header.startsWith("ID3"))
            break;
        // A 2.4 tag may close with a footer as long as its header.
        const bool footer = header[3] == 4 && (uchar(header[5]) & 0x10);
        at += 10 + packedLengthFrom(QByteArrayView(header).sliced(6, 4)) + (footer ? 10 : 0);
    }
    return at;
}

qint64 audioEndBeforeTags(ByteSource& source, qint64 start)
{
    qint64 end = source.size();
    for (int tags = 0; tags < kMaxEndTags && end > start; ++tags) {
        const qint64 room = end - start;
        const QByteArray tail = source.read(end - std::min<qint64>(room, 128), std::min<qint64>(room, 128));
        if (tail.size() == 128 && tail.startsWith("TAG")) {
            end -= 128;
            continue;
        }
        // APE: a footer of "APETAGEX", version, the size of items and footer,
        // item count and flags, whose top bit says a header as long leads it.
        if (tail.size() >= 32 && tail.sliced(tail.size() - 32, 8) == "APETAGEX") {
            const QByteArrayView footer = QByteArrayView(tail).last(32);
            const qint64 bytes =
                qint64(littleEndian(footer, 12, 4)) + (littleEndian(footer, 20, 4) >> 31) * 32;
            if (bytes < 32 || bytes > room)
                break;
            end -= bytes;
            continue;
        }
        // Lyrics3: version 2 closes with the size in six digits and "LYRICS200";
        // version 1 with "LYRICSEND", its "LYRICSBEGIN" at most 5100 bytes of
        // lyrics before.
        if (tail.endsWith("LYRICS200") && tail.size() >= 15) {
            bool number = false;
            const qint64 bytes = tail.sliced(tail.size() - 15, 6).toLongLong(&number) + 15;
            if (!number || bytes > room || source.read(end - bytes, 11) != "LYRICSBEGIN")
                break;
            end -= bytes;
            continue;
        }
        if (tail.endsWith("LYRICSEND")) {
            const qint64 from = end - std::min<qint64>(room, 11 + 5100 + 9);
            const qsizetype begin = source.read(from, end - from).lastIndexOf("LYRICSBEGIN");
            if (begin < 0)
                break;
            end = from + begin;
            continue;
        }
        break;
    }
    return end;
}

std::optional<MpegAudio> measureMpegAudio(ByteSource& source, qint64 start, ByteSource& counted)
{
    const qint64 audioBytes = std::max<qint64>(audioEndBeforeTags(source, start) - start, 0);
    const QByteArray window = source.read(start, std::min(audioBytes, kAudioWindow));
    const std::optional<qint64> milliseconds = mpegMilliseconds(window, audioBytes, counted, start);
    if (!milliseconds)
        return std::nullopt;
    return MpegAudio{*milliseconds, audioBytes};
}

void fillBitRateAndDuration(ByteSource& source, qint64 start, QVariantMap& record, const ImportStop& stop)
{
    BudgetedByteSource budgeted(source, kMaxCountedAudioBytes);
    StoppableByteSource counted(budgeted, stop);
    const std::optional<MpegAudio> audio = measureMpegAudio(source, start, counted);
    if (!audio)
        return;
    if (const QString time = getSecondsStringMicroseconds(audio->milliseconds); !time.isEmpty())
        record.insert(kTotalTime, time);
    // The average over the whole audio: bits per millisecond are kbit/s.
    if (const qint64 bitRate = (audio->audioBytes * 8 + audio->milliseconds / 2) / audio->milliseconds)
        record.insert(kBitRate, int(std::min<qint64>(bitRate, INT_MAX)));
}

namespace {

// Each top-level box of the MP4 file from `at` in turn, at most maxBoxes, up
// to the first that runs past the file's end: visit(type, at, length, held),
// `held` the box's bytes as far as they were read with its header, answers
// whether to go on; true when the boxes were walked to the file's end (the
// last one perhaps cut short by it). The headers are read from pieces of the
// file held here: a run of tiny boxes costs one read a piece, not a read a box.
template <class Visit> bool forEachTopLevelBox(ByteSource& source, qint64 at, int maxBoxes, Visit visit)
{
    constexpr qint64 kPiece = 4096;
    const qint64 size = source.size();
    QByteArray piece;
    qint64 pieceAt = 0;
    for (int boxes = 0; boxes < maxBoxes && at + 8 <= size; ++boxes) {
        if (at < pieceAt || at + 16 > pieceAt + piece.size()) {
            piece = source.read(at, kPiece);
            pieceAt = at;
        }
        const QByteArrayView header = QByteArrayView(piece).sliced(at - pieceAt);
        if (header.size() < 8)
            return false;
        quint64 length = bigEndian(header, 0, 4);
        quint64 headerLength = 8;
        if (length == 1) {
            if (header.size() < 16)
                return false;
            length = bigEndian(header, 8, 8);
            headerLength = 16;
        } else if (length == 0) {
            length = quint64(size - at);
        }
        if (length < headerLength)
            return false;
        const QByteArrayView held =
            header.first(qsizetype(std::min<quint64>(length, quint64(header.size()))));
        if (!visit(header.sliced(4, 4), at, length, held))
            return false;
        if (length > quint64(size - at))
            return true;
        at += qint64(length);
    }
    return at + 8 > size;
}

} // namespace

std::optional<qint64> findMp4Moov(ByteSource& source, QByteArray* moov, qint64 maxSize)
{
    std::optional<qint64> found;
    forEachTopLevelBox(source, 0, kMaxMp4TopLevelBoxes,
                       [&](QByteArrayView type, qint64 at, quint64 length, QByteArrayView held) {
                           if (type != "moov")
                               return true;
                           if (length <= quint64(maxSize)) {
                               *moov = quint64(held.size()) == length ? held.toByteArray()
                                                                      : source.read(at, qint64(length));
                               found = at;
                           }
                           return false;
                       });
    return found;
}

void parseMP4Tag(ByteSource& source, QVariantMap& record)
{
    QByteArray moov;
    if (const std::optional<qint64> at = findMp4Moov(source, &moov, kMaxMoovSize))
        parseMP4Moov(TagBytes{moov, *at, source.filePath()}, record);
    else
        record.insert(kTotalTime, QString());
}

qint64 mp4MoovSeconds(QByteArrayView moov)
{
    const std::optional<Mp4Box> root = mp4Box(moov, 0, moov.size());
    return root ? mp4Seconds(moov, *root) : 0;
}

namespace {

// "mvhd" and "mdhd" share their layout: version and flags, then two dates, the
// time scale and the duration, the dates and duration 64-bit in version 1. A
// duration of all ones (not known) reads as 0.
struct MediaTime
{
    quint64 scale = 0;
    quint64 duration = 0;
};
std::optional<MediaTime> mediaTime(QByteArrayView moov, const std::optional<Mp4Box>& box)
{
    if (!box || box->payload >= box->end)
        return std::nullopt;
    const bool wide = moov[box->payload] == 1;
    const qsizetype scaleAt = box->payload + (wide ? 20 : 12);
    const int durationBytes = wide ? 8 : 4;
    if (scaleAt + 4 + durationBytes > box->end)
        return std::nullopt;
    const quint64 scale = bigEndian(moov, scaleAt, 4);
    const quint64 duration = bigEndian(moov, scaleAt + 4, durationBytes);
    if (scale == 0)
        return std::nullopt;
    return MediaTime{scale, duration == (wide ? ~quint64(0) : quint64(0xFFFFFFFF)) ? 0 : duration};
}

// The first sound track of a "moov" box: its id (from "tkhd") and its media time.
struct SoundTrack
{
    quint64 id = 0;
    MediaTime time;
};
std::optional<SoundTrack> soundTrack(QByteArrayView moov, const Mp4Box& root)
{
    std::optional<SoundTrack> sound;
    forEachMp4Box(moov, root.payload, root.end, [&](const Mp4Box& trak) {
        if (sound || trak.type != "trak")
            return;
        const std::optional<Mp4Box> mdia = mp4Child(moov, trak, "mdia");
        const std::optional<Mp4Box> hdlr = mdia ? mp4Child(moov, *mdia, "hdlr") : std::nullopt;
        if (!hdlr || hdlr->payload + 12 > hdlr->end || moov.sliced(hdlr->payload + 8, 4) != "soun")
            return;
        const std::optional<MediaTime> time = mediaTime(moov, mp4Child(moov, *mdia, "mdhd"));
        if (!time)
            return;
        quint64 id = 0;
        if (const std::optional<Mp4Box> tkhd = mp4Child(moov, trak, "tkhd");
            tkhd && tkhd->payload < tkhd->end) {
            const qsizetype idAt = tkhd->payload + (moov[tkhd->payload] == 1 ? 20 : 12);
            if (idAt + 4 <= tkhd->end)
                id = bigEndian(moov, idAt, 4);
        }
        sound = SoundTrack{id, *time};
    });
    return sound;
}

// The ticks of track `id` in one "moof" box: the sample durations its "trun"
// boxes give, else the fragment's default duration ("tfhd"), else the track's.
WideCount fragmentTicks(QByteArrayView moof, quint64 id, quint64 trackDefault)
{
    WideCount ticks = 0;
    const std::optional<Mp4Box> root = mp4Box(moof, 0, moof.size());
    if (!root)
        return 0;
    forEachMp4Box(moof, root->payload, root->end, [&](const Mp4Box& traf) {
        const std::optional<Mp4Box> tfhd = traf.type == "traf" ? mp4Child(moof, traf, "tfhd") : std::nullopt;
        if (!tfhd || tfhd->payload + 8 > tfhd->end || bigEndian(moof, tfhd->payload + 4, 4) != id)
            return;
        // Optional fields by flag: base data offset, sample description, duration.
        const quint64 flags = bigEndian(moof, tfhd->payload + 1, 3);
        const qsizetype durationAt = tfhd->payload + 8 + (flags & 1 ? 8 : 0) + (flags & 2 ? 4 : 0);
        const quint64 fragmentDefault =
            (flags & 8) && durationAt + 4 <= tfhd->end ? bigEndian(moof, durationAt, 4) : trackDefault;
        forEachMp4Box(moof, traf.payload, traf.end, [&](const Mp4Box& trun) {
            if (trun.type != "trun" || trun.payload + 8 > trun.end)
                return;
            // Version and flags, the sample count, optional data offset and
            // first sample's flags, then a record a sample of the fields the
            // flags 0x100 (duration), 0x200, 0x400 and 0x800 name.
            const quint64 runFlags = bigEndian(moof, trun.payload + 1, 3);
            const quint64 count = bigEndian(moof, trun.payload + 4, 4);
            if (!(runFlags & 0x100)) {
                ticks += WideCount(count) * fragmentDefault;
                return;
            }
            const qsizetype record = 4 * std::popcount(runFlags & 0xF00);
            qsizetype sample = trun.payload + 8 + (runFlags & 1 ? 4 : 0) + (runFlags & 4 ? 4 : 0);
            for (quint64 k = 0; k < count && sample + 4 <= trun.end; ++k, sample += record)
                ticks += bigEndian(moof, sample, 4);
        });
    });
    return ticks;
}

} // namespace

std::optional<qint64> mp4MoovMilliseconds(QByteArrayView moov)
{
    const std::optional<Mp4Box> root = mp4Box(moov, 0, moov.size());
    if (!root)
        return std::nullopt;
    if (const std::optional<MediaTime> movie = mediaTime(moov, mp4Child(moov, *root, "mvhd"));
        movie && movie->duration)
        return millisecondsOf(movie->duration, movie->scale);
    const std::optional<SoundTrack> sound = soundTrack(moov, *root);
    return sound ? millisecondsOf(sound->time.duration, sound->time.scale) : std::nullopt;
}

std::optional<qint64> mp4FileMilliseconds(ByteSource& headers, qint64 maxMoov, ByteSource& counted)
{
    QByteArray moov;
    const std::optional<qint64> moovAt = findMp4Moov(headers, &moov, maxMoov);
    const std::optional<Mp4Box> root = moovAt ? mp4Box(moov, 0, moov.size()) : std::nullopt;
    const std::optional<Mp4Box> mvex = root ? mp4Child(moov, *root, "mvex") : std::nullopt;
    if (!mvex)
        return root ? mp4MoovMilliseconds(moov) : std::nullopt;

    // Fragmented: the whole length is the fragment duration of "mehd" (in the
    // movie's time scale) when the writer knew it, else the sound track's
    // samples in "moov" and in every fragment after it.
    const std::optional<MediaTime> movie = mediaTime(moov, mp4Child(moov, *root, "mvhd"));
    if (const std::optional<Mp4Box> mehd = mp4Child(moov, *mvex, "mehd"); mehd && movie) {
        const int bytes = mehd->payload < mehd->end && moov[mehd->payload] == 1 ? 8 : 4;
        if (mehd->payload + 4 + bytes <= mehd->end) {
            if (const quint64 duration = bigEndian(moov, mehd->payload + 4, bytes))
                return millisecondsOf(duration, movie->scale);
        }
    }
    const std::optional<SoundTrack> sound = soundTrack(moov, *root);
    if (!sound)
        return std::nullopt;
    quint64 trackDefault = 0;
    forEachMp4Box(moov, mvex->payload, mvex->end, [&](const Mp4Box& trex) {
        if (trex.type == "trex" && trex.payload + 16 <= trex.end &&
            bigEndian(moov, trex.payload + 4, 4) == sound->id)
            trackDefault = bigEndian(moov, trex.payload + 12, 4);
    });
    WideCount ticks = sound->time.duration;
    const qint64 size = counted.size();
    const bool walked =
        forEachTopLevelBox(counted, *moovAt + moov.size(), kMaxMp4FragmentBoxes,
                           [&](QByteArrayView type, qint64 at, quint64 length, QByteArrayView held) {
                               // A fragment cut short by the file's end is lost with its samples.
                               if (type != "moof" || length > quint64(size - at))
                                   return true;
                               const QByteArray moof = quint64(held.size()) == length ? held.toByteArray()
                                                       : length <= quint64(kMaxMoovSize)
                                                           ? counted.read(at, qint64(length))
                                                           : QByteArray();
                               if (quint64(moof.size()) != length)
                                   return false;
                               ticks += fragmentTicks(moof, sound->id, trackDefault);
                               return true;
                           });
    if (!walked)
        return std::nullopt;
    return millisecondsOf(ticks, sound->time.scale);
}

void parseMP4Moov(const TagBytes& moov, QVariantMap& record)
{
    const QByteArrayView bytes = moov.bytes;
    const std::optional<Mp4Box> root = mp4Box(bytes, 0, bytes.size());
    record.insert(kTotalTime, getSecondsString(mp4MoovSeconds(bytes)));
    if (!root)
        return;
    std::optional<Mp4Box> meta;
    if (const std::optional<Mp4Box> udta = mp4Child(bytes, *root, "udta"))
        meta = mp4Child(bytes, *udta, "meta");
    if (!meta)
        meta = mp4Child(bytes, *root, "meta");
    if (!meta)
        return;
    // "meta" is a full box (version and flags first), except where QuickTime
    // writers leave them out and the handler box follows at once.
    if (meta->payload + 8 <= meta->end && bytes.sliced(meta->payload + 4, 4) != "hdlr")
        meta->payload += 4;
    const std::optional<Mp4Box> ilst = mp4Child(bytes, *meta, "ilst");
    if (!ilst)
        return;

    static const QHash<QByteArray, QString> keys = {{atomName("nam"), kName},
                                                    {atomName("ART"), kArtist},
                                                    {atomName("alb"), kAlbum},
                                                    {atomName("cmt"), kComment},
                                                    {atomName("gen"), kGenre}};
    static const QByteArray day = atomName("day");
    QVariantList images;
    forEachMp4Box(bytes, ilst->payload, ilst->end, [&](const Mp4Box& item) {
        const QString key = keys.value(item.type.toByteArray());
        QStringList texts;
        forEachMp4Box(bytes, item.payload, item.end, [&](const Mp4Box& data) {
            // Type and locale, four bytes each, before the value.
            if (data.type != "data" || data.cut || data.end - data.payload < 8)
                return;
            const QByteArrayView value = bytes.sliced(data.payload + 8, data.end - data.payload - 8);
            if (!key.isEmpty()) {
                texts.append(mp4Text(value));
            } else if (item.type == day && !record.contains(kYear)) {
                const QByteArrayView year = value.first(std::min<qsizetype>(4, value.size()));
                if (year.size() == 4 &&
                    std::all_of(year.begin(), year.end(), [](char c) { return c >= '0' && c <= '9'; }))
                    record.insert(kYear, QString::fromLatin1(year));
            }
            if (const TagPicture picture = moov.picture(value); !picture.isNull())
                images.append(QVariant::fromValue(picture));
        });
        if (!texts.isEmpty())
            record.insert(key, texts.join(u'/'));
    });
    if (!images.isEmpty())
        record.insert(kImages, images);
}

} // namespace sw::audiotags
