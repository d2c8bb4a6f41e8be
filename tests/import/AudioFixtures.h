#pragma once
// Audio files built from tables of values: ID3v2.2/2.3/2.4 and ID3v1 tags, MPEG
// frame headers with and without a Xing header, and MP4 box trees. No recorded
// sound: the tag reader reads headers only. Header-only, so the benchmarks and
// the fuzz corpus writer build the same files as the tests.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringEncoder>

namespace sw::test::audio {

inline QByteArray bigEndian(quint64 value, int bytes)
{
    QByteArray out;
    for (int k = bytes - 1; k >= 0; --k)
        out += char(value >> (8 * k));
    return out;
}

inline QByteArray synchsafe(quint32 value)
{
    QByteArray out;
    for (int k = 3; k >= 0; --k)
        out += char((value >> (7 * k)) & 0x7F);
    return out;
}

// What an unsynchronising writer does: a zero byte after every 0xFF that could be
// read as a sync pattern (or that is followed by a zero byte, or ends the data).
inline QByteArray unsynchronise(const QByteArray& bytes)
{
    QByteArray out;
    for (qsizetype k = 0; k < bytes.size(); ++k) {
        out += bytes[k];
        if (uchar(bytes[k]) == 0xFF &&
            (k + 1 == bytes.size() || uchar(bytes[k + 1]) >= 0xE0 || bytes[k + 1] == 0))
            out += '\0';
    }
    return out;
}

// ---- texts in the ID3v2 codings (0 Latin-1, 1 UTF-16 with a mark, 2 UTF-16BE, 3 UTF-8)
enum class Mark { None, LittleEndian, BigEndian };

inline QByteArray utf16(const QString& text, bool littleEndian)
{
    QStringEncoder encoder(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    return encoder.encode(text);
}

inline QByteArray encodeText(const QString& text, int coding, Mark mark = Mark::LittleEndian)
{
    switch (coding) {
    case 1:
        if (mark == Mark::LittleEndian)
            return QByteArray("\xFF\xFE") + utf16(text, true);
        if (mark == Mark::BigEndian)
            return QByteArray("\xFE\xFF") + utf16(text, false);
        return utf16(text, false);
    case 2:
        return utf16(text, false);
    case 3:
        return text.toUtf8();
    default:
        return text.toLatin1();
    }
}

// The terminator of a text in its coding.
inline QByteArray terminator(int coding)
{
    return coding == 1 || coding == 2 ? QByteArray(2, '\0') : QByteArray(1, '\0');
}

// ---- ID3v2 frames and tags
// `plainSize`: a 2.4 frame whose size is written as a plain 32-bit number.
inline QByteArray frame(int major, const QByteArray& id, const QByteArray& data, uchar formatFlags = 0,
                        bool plainSize = false)
{
    if (major <= 2)
        return id + bigEndian(quint64(data.size()), 3) + data;
    const QByteArray size =
        major == 4 && !plainSize ? synchsafe(quint32(data.size())) : bigEndian(quint64(data.size()), 4);
    return id + size + char(0) + char(formatFlags) + data;
}

inline QByteArray textFrame(int major, const QByteArray& id, const QString& text, int coding = 0)
{
    return frame(major, id, char(coding) + encodeText(text, coding));
}

inline QByteArray commentData(int coding, const QString& description, const QString& text)
{
    return char(coding) + QByteArray("eng") + encodeText(description, coding) + terminator(coding) +
           encodeText(text, coding);
}

// "APIC" data; `description` already encoded, terminator included.
inline QByteArray apicData(int coding, const QByteArray& description, const QByteArray& picture,
                           const QByteArray& mime = "image/png")
{
    return char(coding) + mime + '\0' + char(3) + description + picture;
}

// "PIC" data (2.2): a three-letter format in place of the MIME type.
inline QByteArray picData(int coding, const QByteArray& description, const QByteArray& picture,
                          const QByteArray& format = "PNG")
{
    return char(coding) + format + char(3) + description + picture;
}

// flags: 0x80 unsynchronisation (applied here to 2.2/2.3 bodies), 0x40 extended header.
inline QByteArray tag(int major, const QList<QByteArray>& frames, uchar flags = 0, int padding = 0,
                      const QByteArray& extendedHeader = {})
{
    QByteArray body = extendedHeader;
    for (const QByteArray& f : frames)
        body += f;
    if ((flags & 0x80) && major <= 3)
        body = unsynchronise(body);
    body += QByteArray(padding, '\0');
    return QByteArray("ID3") + char(major) + char(0) + char(flags) + synchsafe(quint32(body.size())) + body;
}

// ---- ID3v1
struct V1Fields
{
    QByteArray title = {}, artist = {}, album = {}, year = {}, comment = {};
    int track = 0;
    int genre = 255;
};

inline QByteArray field(const QByteArray& text, int width)
{
    return text.left(width) + QByteArray(std::max<qsizetype>(0, width - text.size()), '\0');
}

inline QByteArray v1Tag(const V1Fields& f)
{
    return "TAG" + field(f.title, 30) + field(f.artist, 30) + field(f.album, 30) + field(f.year, 4) +
           field(f.comment, 28) + '\0' + char(f.track) + char(f.genre);
}

// ---- MPEG audio
// version: 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5; layer: 1 Layer III, 2 Layer II, 3 Layer I;
// mode 3 is single channel.
struct MpegHeader
{
    int version = 3;
    int layer = 1;
    int bitRateIndex = 9; // 128 kbit/s for MPEG-1 Layer III
    int frequencyIndex = 0;
    int mode = 0;
};

inline QByteArray mpegHeader(const MpegHeader& h)
{
    return QByteArray(1, char(0xFF)) + char(0xE0 | h.version << 3 | h.layer << 1 | 1) +
           char(h.bitRateIndex << 4 | h.frequencyIndex << 2) + char(h.mode << 6);
}

// A first frame of `length` bytes; with `xingFrames` >= 0 it carries a Xing header
// at the published offset.
inline QByteArray mpegFrame(const MpegHeader& h, qint64 xingFrames = -1, int length = 417)
{
    QByteArray out = mpegHeader(h);
    if (xingFrames >= 0) {
        const int offset = h.version == 3 ? (h.mode == 3 ? 21 : 36) : (h.mode == 3 ? 13 : 21);
        out += QByteArray(offset - out.size(), '\0');
        out += "Xing" + bigEndian(1, 4) + bigEndian(quint64(xingFrames), 4);
    }
    return out + QByteArray(std::max<qsizetype>(0, length - out.size()), '\0');
}

// The bytes of an unpadded frame of the header's bit rate and sample rate.
inline int mpegFrameBytes(const MpegHeader& h)
{
    static constexpr int kMpeg1[3][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}};
    static constexpr int kMpeg2[2][15] = {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
                                          {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};
    const int layerIndex = 3 - h.layer; // 0 Layer I
    const int kbits =
        h.version == 3 ? kMpeg1[layerIndex][h.bitRateIndex] : kMpeg2[layerIndex == 0 ? 0 : 1][h.bitRateIndex];
    const int rate = (QList<int>{44100, 48000, 32000}[h.frequencyIndex]) >> (h.version == 3   ? 0
                                                                             : h.version == 2 ? 1
                                                                                              : 2);
    if (layerIndex == 0)
        return 12 * kbits * 1000 / rate * 4;
    return (h.version == 3 || layerIndex == 1 ? 144 : 72) * kbits * 1000 / rate;
}

// `count` frames of the header, each as long as its rate makes it; the first
// with a Xing header when `xingFrames` >= 0.
inline QByteArray mpegRun(const MpegHeader& h, int count, qint64 xingFrames = -1)
{
    const int bytes = mpegFrameBytes(h);
    return mpegFrame(h, xingFrames, bytes) + mpegFrame(h, -1, bytes).repeated(count - 1);
}

// ---- MP4 boxes
inline QByteArray box(const QByteArray& type, const QByteArray& payload)
{
    return bigEndian(quint64(payload.size() + 8), 4) + type + payload;
}

// A box with a 64-bit size whose payload is `declared` bytes long, of which only
// `payload` is given (the rest is left to a sparse file or never written).
inline QByteArray largeBoxHeader(const QByteArray& type, quint64 declared)
{
    return bigEndian(1, 4) + type + bigEndian(declared + 16, 8);
}

inline QByteArray atom(const QByteArray& name)
{
    return name.size() == 3 ? QByteArray(1, char(0xA9)) + name : name;
}

// A "data" atom of the type (1 text, 13 JPEG, 14 PNG).
inline QByteArray dataAtom(const QByteArray& value, int type = 1)
{
    return box("data", bigEndian(quint64(type), 4) + bigEndian(0, 4) + value);
}

// An "ilst" item with one "data" atom.
inline QByteArray item(const QByteArray& name, const QByteArray& value, int type = 1)
{
    return box(atom(name), dataAtom(value, type));
}

struct Mp4Track
{
    quint32 sampleRate = 44100;                  // 0: no protected-audio entry
    QList<QPair<quint32, quint32>> timeToSample; // sample count, sample delta
};

inline QByteArray drmsEntry(quint32 sampleRate)
{
    return box("drms", QByteArray(6, '\0') + bigEndian(1, 2) + QByteArray(8, '\0') + bigEndian(2, 2) +
                           bigEndian(16, 2) + QByteArray(4, '\0') + bigEndian(quint64(sampleRate) << 16, 4));
}

inline QByteArray moov(const QList<QByteArray>& items, const Mp4Track& track = {})
{
    QByteArray stts = bigEndian(0, 4) + bigEndian(quint64(track.timeToSample.size()), 4);
    for (const auto& [count, delta] : track.timeToSample)
        stts += bigEndian(count, 4) + bigEndian(delta, 4);
    const QByteArray entry =
        track.sampleRate ? drmsEntry(track.sampleRate) : box("mp4a", QByteArray(28, '\0'));
    const QByteArray stbl =
        box("stbl", box("stsd", bigEndian(0, 4) + bigEndian(1, 4) + entry) + box("stts", stts));
    QByteArray list;
    for (const QByteArray& i : items)
        list += i;
    const QByteArray meta =
        box("meta", bigEndian(0, 4) + box("hdlr", QByteArray(25, '\0')) + box("ilst", list));
    return box("moov", box("trak", box("mdia", box("minf", stbl))) + box("udta", meta));
}

inline QByteArray ftyp()
{
    return box("ftyp", "M4A " + bigEndian(0, 4) + "M4A mp42isom");
}

inline QByteArray mp4File(const QList<QByteArray>& items, const Mp4Track& track = {})
{
    return ftyp() + moov(items, track) + box("mdat", QByteArray(64, '\0'));
}

// ---- pictures
inline QByteArray picture(const char* format, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline QByteArray png(int width = 3, int height = 2)
{
    return picture("PNG", width, height);
}

inline QByteArray jpeg(int width = 16, int height = 8)
{
    return picture("JPEG", width, height);
}

} // namespace sw::test::audio

namespace sw::test::audio {

// One small file of each kind the reader knows, named by kind: the fuzzer's
// seeds and the benchmark's mix.
inline QList<QPair<QString, QByteArray>> sampleFiles()
{
    const QByteArray cover = png(8, 8);
    const MpegHeader mono{.mode = 3};
    return {
        {"v22.mp3",
         tag(2, {textFrame(2, "TT2", "Song"), textFrame(2, "TCO", "(17)"), textFrame(2, "TRK", "3/12"),
                 frame(2, "PIC", picData(0, QByteArray(1, '\0'), cover))}) +
             mpegFrame({})},
        {"v23.mp3", tag(3,
                        {textFrame(3, "TIT2", "Song", 1), textFrame(3, "TPE1", "Band"),
                         textFrame(3, "TYER", "2004"), frame(3, "COMM", commentData(1, "", "Fine")),
                         frame(3, "APIC", apicData(0, QByteArray(1, '\0'), cover))},
                        0, 32) +
                        mpegFrame({}, 1000)},
        {"v23-unsync.mp3", tag(3,
                               {textFrame(3, "TALB", "Record"),
                                frame(3, "APIC", apicData(0, QByteArray(1, '\0'), jpeg(8, 8), "image/jpeg"))},
                               0x80) +
                               mpegFrame(mono, 500)},
        {"v24.mp3", tag(4,
                        {textFrame(4, "TDRC", "2004-05-12", 3),
                         textFrame(4, "TCON", QString("Rock") + QChar(0) + "Pop", 3),
                         frame(4, "APIC", apicData(3, QByteArray(1, '\0'), cover), 0, true)},
                        0, 16) +
                        mpegFrame({.version = 2, .bitRateIndex = 8}, 200)},
        {"v1.mp3", mpegFrame({}) + v1Tag({.title = "Song", .year = "1999", .track = 4, .genre = 17})},
        {"tagged.m4p",
         mp4File({item("nam", "Song"), item("day", "2004-05-12T10:00:00Z"), item("covr", cover, 14)},
                 {44100, {{1000, 1024}}})},
    };
}

} // namespace sw::test::audio
