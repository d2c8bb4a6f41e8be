// The audio side of tags: the first MPEG frame header with its Xing header, and
// the MP4 box tree's "moov" box (duration and "ilst" metadata).
#include "import/AudioTagParsers.h"
#include "import/AudioTagReader.h"
#include "import/ByteSource.h"

#include <QStringDecoder>

#include <algorithm>
#include <climits>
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

struct FrameHeader
{
    qsizetype at = -1;
    int version = 0;    // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    int layerIndex = 0; // 0 Layer I, 1 Layer II, 2 Layer III
    int bitRate = 0;
    int sampleRate = 0;
    bool mono = false;
    bool padded = false;

    int samplesPerFrame() const
    {
        return layerIndex == 0 ? 384 : layerIndex == 1 || version == 3 ? 1152 : 576;
    }
    // Bytes from this header to the next; 0 for a free bit rate.
    qint64 frameBytes() const
    {
        if (bitRate <= 0)
            return 0;
        const qint64 slot = layerIndex == 0 ? 4 : 1;
        return (qint64(samplesPerFrame()) / 8 * bitRate * 1000 / slot / sampleRate + (padded ? 1 : 0)) * slot;
    }
    bool sameStream(const FrameHeader& other) const
    {
        return version == other.version && layerIndex == other.layerIndex && sampleRate == other.sampleRate;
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

FrameHeader findFrameHeader(QByteArrayView bytes)
{
    for (qsizetype i = 0; i + 4 <= bytes.size(); ++i) {
        if (const std::optional<FrameHeader> header = frameHeaderAt(bytes, i))
            return *header;
    }
    return {};
}

// Where a frame's Xing or Info header would start: after the side information
// of its version and mode.
qsizetype xingOffset(const FrameHeader& header)
{
    return header.at + (header.version == 3 ? (header.mono ? 21 : 36) : (header.mono ? 13 : 21));
}

// A sync word alone turns up in any compressed data: the header at `i`
// counts only when the frames after it follow on, each where the one before
// ends, for kChain frames or until the audio ends (`audioBytes` from the start
// of `bytes`).
constexpr int kChain = 4;
std::optional<FrameHeader> chainedFrameAt(QByteArrayView bytes, qsizetype i, qint64 audioBytes)
{
    const std::optional<FrameHeader> first = frameHeaderAt(bytes, i);
    std::optional<FrameHeader> header = first;
    for (int k = 1; header && k < kChain; ++k) {
        const qint64 next = header->at + header->frameBytes();
        if (header->frameBytes() == 0 || next > audioBytes)
            return std::nullopt;
        if (next == audioBytes)
            break;
        const std::optional<FrameHeader> following = frameHeaderAt(bytes, qsizetype(next));
        header = following && following->sameStream(*header) ? following : std::nullopt;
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
    // The largest frame (Layer II or III at 384 kbit/s and 32 kHz) is 1729
    // bytes: a piece always holds a chain of them from where the count is.
    constexpr qint64 kPiece = 256 * 1024;
    constexpr qint64 kLookahead = kChain * 1729 + 4;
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
        const std::optional<FrameHeader> header = frameHeaderAt(piece, i);
        if (header && header->sameStream(first) && header->frameBytes() > 0 &&
            (!lost || chainedFrameAt(piece, i, audioBytes - pieceAt))) {
            if (at + header->frameBytes() > audioBytes)
                break; // cut short
            ++frames;
            at += header->frameBytes();
            lost = false;
        } else {
            lost = true;
            ++at;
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

} // namespace

AudioTiming audioTiming(QByteArrayView window, qint64 audioBytes)
{
    const FrameHeader header = findFrameHeader(window);
    if (header.at < 0)
        return {};
    using Wide = unsigned __int128;
    const qint64 n = std::max<qint64>(audioBytes, 0);
    qint64 bitRate = header.bitRate;
    qint64 seconds = bitRate > 0 ? n * 8 / (bitRate * 1000) : 0;

    // "Info" too: the first frame of a constant-bit-rate file may have a
    // higher bit rate than the rest, to hold it.
    const qsizetype xing = xingOffset(header);
    if (xing + 12 <= window.size() && isFrameCountHeader(window.sliced(xing, 4)) && (window[xing + 7] & 1)) {
        const quint64 frames = bigEndian(window, xing + 8, 4);
        seconds = 0;
        if (frames > 0) {
            const Wide samples = Wide(frames) * Wide(header.samplesPerFrame());
            seconds = qint64(samples / Wide(header.sampleRate));
            bitRate = qint64((Wide(n) * 8 * Wide(header.sampleRate) / samples + 500) / 1000);
        }
    }
    return {seconds, bitRate};
}

std::optional<qint64> mpegMilliseconds(QByteArrayView window, qint64 audioBytes, ByteSource& source,
                                       qint64 start)
{
    std::optional<FrameHeader> first;
    for (qsizetype i = 0; !first && i + 4 <= window.size(); ++i)
        first = chainedFrameAt(window, i, audioBytes);
    if (!first)
        return std::nullopt;

    using Wide = unsigned __int128;
    // Frame counts of the Xing or Info header, else of the VBRI header, else
    // of the audio itself: one frame's bit rate says nothing of the others'.
    std::optional<quint64> frames;
    const qsizetype xing = xingOffset(*first);
    if (xing + 12 <= window.size() && isFrameCountHeader(window.sliced(xing, 4))) {
        if (window[xing + 7] & 1)
            frames = bigEndian(window, xing + 8, 4);
    } else if (const qsizetype vbri = first->at + 36;
               vbri + 18 <= window.size() && window.sliced(vbri, 4) == "VBRI") {
        frames = bigEndian(window, vbri + 14, 4);
    }
    if (!frames)
        frames = countFrames(source, start, audioBytes, *first);
    if (!frames)
        return std::nullopt;
    const Wide milliseconds = Wide(*frames) * Wide(first->samplesPerFrame()) * 1000 / Wide(first->sampleRate);
    if (milliseconds == 0 || milliseconds > Wide(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return qint64(milliseconds);
}

void fillBitRateAndDuration(QByteArrayView window, qint64 audioBytes, QVariantMap& record)
{
    const AudioTiming timing = audioTiming(window, audioBytes);
    if (timing.seconds != 0)
        record.insert(kTotalTime, getSecondsString(timing.seconds));
    if (timing.bitRate != 0)
        record.insert(kBitRate, int(std::min<qint64>(timing.bitRate, INT_MAX)));
}

std::optional<qint64> findMp4Moov(ByteSource& source, QByteArray* moov, qint64 maxSize)
{
    // The top-level box headers are read from pieces of the file held here: a
    // run of tiny boxes costs one read a piece, not a read a box.
    constexpr qint64 kPiece = 4096;
    const qint64 size = source.size();
    QByteArray piece;
    qint64 pieceAt = 0;
    qint64 at = 0;
    for (int boxes = 0; boxes < kMaxMp4TopLevelBoxes && at + 8 <= size; ++boxes) {
        if (at < pieceAt || at + 16 > pieceAt + piece.size()) {
            piece = source.read(at, kPiece);
            pieceAt = at;
        }
        const QByteArrayView header = QByteArrayView(piece).sliced(at - pieceAt);
        if (header.size() < 8)
            break;
        quint64 length = bigEndian(header, 0, 4);
        quint64 headerLength = 8;
        if (length == 1) {
            if (header.size() < 16)
                break;
            length = bigEndian(header, 8, 8);
            headerLength = 16;
        } else if (length == 0) {
            length = quint64(size - at);
        }
        if (length < headerLength)
            break;
        if (header.sliced(4, 4) == "moov") {
            if (length > quint64(maxSize))
                break;
            *moov = qint64(length) <= header.size() ? header.first(qsizetype(length)).toByteArray()
                                                    : source.read(at, qint64(length));
            return at;
        }
        if (length > quint64(size - at))
            break;
        at += qint64(length);
    }
    return std::nullopt;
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

std::optional<qint64> mp4MoovMilliseconds(QByteArrayView moov)
{
    // "mvhd" and "mdhd" share their layout: version and flags, then two dates,
    // the time scale and the duration, the dates and duration 64-bit in version 1.
    const auto length = [&](const std::optional<Mp4Box>& box) -> std::optional<qint64> {
        if (!box || box->payload >= box->end)
            return std::nullopt;
        const bool wide = moov[box->payload] == 1;
        const qsizetype scaleAt = box->payload + (wide ? 20 : 12);
        const int durationBytes = wide ? 8 : 4;
        if (scaleAt + 4 + durationBytes > box->end)
            return std::nullopt;
        const quint64 scale = bigEndian(moov, scaleAt, 4);
        const quint64 duration = bigEndian(moov, scaleAt + 4, durationBytes);
        // All ones: the duration is not known.
        if (scale == 0 || duration == 0 || duration == (wide ? ~quint64(0) : quint64(0xFFFFFFFF)))
            return std::nullopt;
        const unsigned __int128 milliseconds = (unsigned __int128)duration * 1000 / scale;
        if (milliseconds == 0 || milliseconds > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(milliseconds);
    };
    const std::optional<Mp4Box> root = mp4Box(moov, 0, moov.size());
    if (!root)
        return std::nullopt;
    if (const std::optional<qint64> movie = length(mp4Child(moov, *root, "mvhd")))
        return movie;
    std::optional<qint64> sound;
    forEachMp4Box(moov, root->payload, root->end, [&](const Mp4Box& trak) {
        if (sound || trak.type != "trak")
            return;
        const std::optional<Mp4Box> mdia = mp4Child(moov, trak, "mdia");
        const std::optional<Mp4Box> hdlr = mdia ? mp4Child(moov, *mdia, "hdlr") : std::nullopt;
        if (hdlr && hdlr->payload + 12 <= hdlr->end && moov.sliced(hdlr->payload + 8, 4) == "soun")
            sound = length(mp4Child(moov, *mdia, "mdhd"));
    });
    return sound;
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
