// The audio side of tags: the first MPEG frame header with its Xing header, and
// the MP4 box tree's "moov" box (duration and "ilst" metadata).
#include "import/AudioTagParsers.h"
#include "import/AudioTagReader.h"
#include "import/ByteSource.h"

#include <QStringDecoder>

#include <algorithm>
#include <climits>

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

    int samplesPerFrame() const
    {
        return layerIndex == 0 ? 384 : layerIndex == 1 || version == 3 ? 1152 : 576;
    }
};

// The first position holding all eleven sync bits and no reserved or invalid index.
FrameHeader findFrameHeader(QByteArrayView bytes)
{
    for (qsizetype i = 0; i + 4 <= bytes.size(); ++i) {
        const uchar b1 = uchar(bytes[i + 1]);
        const uchar b2 = uchar(bytes[i + 2]);
        if (uchar(bytes[i]) != 0xFF || (b1 & 0xE0) != 0xE0)
            continue;
        const int version = (b1 >> 3) & 3;
        const int layer = (b1 >> 1) & 3;
        const int rateIndex = b2 >> 4;
        const int frequencyIndex = (b2 >> 2) & 3;
        if (version == 1 || layer == 0 || rateIndex == 15 || frequencyIndex == 3)
            continue;
        FrameHeader header;
        header.at = i;
        header.version = version;
        header.layerIndex = 3 - layer;
        header.bitRate = (version == 3 ? kMpeg1Rates : kMpeg2Rates)[header.layerIndex][rateIndex];
        header.sampleRate = kSampleRates[frequencyIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
        header.mono = (uchar(bytes[i + 3]) >> 6) == 3;
        return header;
    }
    return {};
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

// Seconds of the protected-audio track: the "stts" sample counts and durations
// over the "drms" entry's sample rate; 0 when either is missing.
qint64 mp4Seconds(QByteArrayView moov)
{
    const qsizetype drms = moov.indexOf("drms");
    const qsizetype stts = moov.indexOf("stts");
    if (drms < 0 || stts < 0 || drms + 32 > moov.size() || stts + 12 > moov.size())
        return 0;
    const quint64 sampleRate = bigEndian(moov, drms + 28, 4) >> 16;
    if (sampleRate == 0)
        return 0;
    // The count may claim far more entries than the box holds.
    qsizetype end = moov.size();
    if (stts >= 4) {
        const quint64 boxLength = bigEndian(moov, stts - 4, 4);
        if (boxLength >= 16 && boxLength <= quint64(moov.size() - (stts - 4)))
            end = stts - 4 + qsizetype(boxLength);
    }
    const quint64 available = quint64(std::max<qsizetype>(end - (stts + 12), 0)) / 8;
    const quint64 count = std::min<quint64>(bigEndian(moov, stts + 8, 4), available);
    double seconds = 0;
    for (quint64 k = 0; k < count; ++k) {
        const qsizetype entry = stts + 12 + qsizetype(k) * 8;
        seconds +=
            double(bigEndian(moov, entry, 4)) * double(bigEndian(moov, entry + 4, 4)) / double(sampleRate);
    }
    return seconds < 9.0e15 ? qint64(seconds) : 0;
}

} // namespace

void fillBitRateAndDuration(QByteArrayView window, qint64 audioBytes, QVariantMap& record)
{
    const FrameHeader header = findFrameHeader(window);
    if (header.at < 0)
        return;
    using Wide = unsigned __int128;
    const qint64 n = std::max<qint64>(audioBytes, 0);
    qint64 bitRate = header.bitRate;
    qint64 seconds = bitRate > 0 ? n * 8 / (bitRate * 1000) : 0;

    // The published offsets: after the side information of the version and mode.
    const qsizetype xing =
        header.at + (header.version == 3 ? (header.mono ? 21 : 36) : (header.mono ? 13 : 21));
    if (xing + 12 <= window.size() && window.sliced(xing, 4) == "Xing" && (window[xing + 7] & 1)) {
        const quint64 frames = bigEndian(window, xing + 8, 4);
        seconds = 0;
        if (frames > 0) {
            const Wide samples = Wide(frames) * Wide(header.samplesPerFrame());
            seconds = qint64(samples / Wide(header.sampleRate));
            bitRate = qint64((Wide(n) * 8 * Wide(header.sampleRate) / samples + 500) / 1000);
        }
    }
    if (seconds != 0)
        record.insert(kTotalTime, getSecondsString(seconds));
    if (bitRate != 0)
        record.insert(kBitRate, int(std::min<qint64>(bitRate, INT_MAX)));
}

void parseMP4Tag(ByteSource& source, QVariantMap& record)
{
    const qint64 size = source.size();
    qint64 at = 0;
    while (at + 8 <= size) {
        const QByteArray header = source.read(at, 16);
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
            if (length <= quint64(kMaxMoovSize)) {
                const QByteArray moov = source.read(at, qint64(length));
                parseMP4Moov(TagBytes{moov, at, source.filePath()}, record);
                return;
            }
            break;
        }
        if (length > quint64(size - at))
            break;
        at += qint64(length);
    }
    record.insert(kTotalTime, QString());
}

void parseMP4Moov(const TagBytes& moov, QVariantMap& record)
{
    const QByteArrayView bytes = moov.bytes;
    record.insert(kTotalTime, getSecondsString(mp4Seconds(bytes)));

    const qsizetype meta = bytes.indexOf("meta");
    const qsizetype ilst = meta < 0 ? -1 : bytes.indexOf("ilst", meta + 4);
    if (ilst < 0)
        return;
    // The "data" atoms of the list, and nothing past the list's end.
    qsizetype end = bytes.size();
    if (ilst >= 4) {
        const quint64 listLength = bigEndian(bytes, ilst - 4, 4);
        if (listLength >= 8 && listLength <= quint64(bytes.size() - (ilst - 4)))
            end = ilst - 4 + qsizetype(listLength);
    }
    const QByteArrayView list = bytes.first(end);
    static const QHash<QByteArray, QString> keys = {{atomName("nam"), kName},
                                                    {atomName("ART"), kArtist},
                                                    {atomName("alb"), kAlbum},
                                                    {atomName("cmt"), kComment},
                                                    {atomName("gen"), kGenre}};
    static const QByteArray day = atomName("day");
    QVariantList images;
    for (qsizetype data = list.indexOf("data", ilst + 4); data >= 0; data = list.indexOf("data", data + 4)) {
        if (data - 8 < ilst + 4)
            continue;
        const qint64 length = qint64(qint32(bigEndian(list, data - 4, 4))) - 16;
        if (length < 0)
            continue;
        const qsizetype start = data + 12;
        if (start + length > list.size())
            break;
        const QByteArrayView name = list.sliced(data - 8, 4);
        const QByteArrayView value = list.sliced(start, qsizetype(length));
        if (const QString key = keys.value(name.toByteArray()); !key.isEmpty()) {
            record.insert(key, mp4Text(value));
        } else if (name == day) {
            const QByteArrayView year = value.first(std::min<qsizetype>(4, value.size()));
            if (year.size() == 4 &&
                std::all_of(year.begin(), year.end(), [](char c) { return c >= '0' && c <= '9'; }))
                record.insert(kYear, QString::fromLatin1(year));
        }
        if (const TagPicture picture = moov.picture(value); !picture.isNull())
            images.append(QVariant::fromValue(picture));
    }
    if (!images.isEmpty())
        record.insert(kImages, images);
}

} // namespace sw::audiotags
