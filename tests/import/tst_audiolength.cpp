// Lengths of audio files from their own headers: files of known length written
// by the encoders themselves, and small headers built byte by byte for what the
// encoders here do not write (a streamed WAV, an MP4 without a movie header, a
// VBRI header, stray sync bytes, frames of varying bit rates among other bytes).
#include "AudioFixtures.h"
#include "DiscProjectAudio.h"
#include "import/AudioTagReader.h"
#include "import/MemoryByteSource.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

namespace lengthfx = sw::test::audio;

QByteArray littleEndianBytes(quint64 value, int bytes)
{
    QByteArray out;
    for (int k = 0; k < bytes; ++k)
        out.append(char(value >> (8 * k) & 0xff));
    return out;
}

QByteArray flacStream(quint32 rate, quint64 samples)
{
    const quint64 packed = quint64(rate) << 44 | quint64(1) << 41 | quint64(15) << 36 | samples;
    return "fLaC" + QByteArray("\x80\x00\x00\x22", 4) + QByteArray(10, '\0') +
           lengthfx::bigEndian(packed, 8) + QByteArray(16, '\0');
}

// MPEG-1 Layer III frames at 128 kbit/s and 44.1 kHz, 417 bytes each; the
// first may carry a frame-count header at `headerAt`.
QByteArray mpegFrameRun(int count, const QByteArray& header = {}, int headerAt = 0)
{
    QByteArray frame = QByteArray("\xFF\xFB\x90\x00", 4) + QByteArray(413, '\0');
    QByteArray first = frame;
    first.replace(headerAt, header.size(), header);
    return first + frame.repeated(count - 1);
}

// MPEG-1 Layer III frames at 44.1 kHz of one bit rate (kbit/s), without padding.
QByteArray mpegFrames(int count, int bitRate)
{
    static const QList<int> rates{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    const QByteArray header("\xFF\xFB", 2);
    const char third = char(rates.indexOf(bitRate) << 4);
    return (header + third + QByteArray(1, '\0') + QByteArray(144 * bitRate * 1000 / 44100 - 4, '\0'))
        .repeated(count);
}

// MPEG-1 Layer III frames at 44.1 kHz in free format (bit-rate index 0) of
// `bytes` each, a byte more when padded; the first may carry a header at `headerAt`.
QByteArray freeFormatFrames(int count, int bytes, bool padded = false, const QByteArray& header = {},
                            int headerAt = 0)
{
    QByteArray frame = lengthfx::mpegHeader({.bitRateIndex = 0});
    if (padded)
        frame[2] = char(frame[2] | 2);
    frame += QByteArray(bytes + (padded ? 1 : 0) - frame.size(), '\0');
    QByteArray first = frame;
    first.replace(headerAt, header.size(), header);
    return first + frame.repeated(count - 1);
}

// A full box: version, flags, then the payload.
QByteArray fullBox(const QByteArray& type, int version, quint32 flags, const QByteArray& payload)
{
    return lengthfx::box(type, char(version) + lengthfx::bigEndian(flags, 3) + payload);
}

struct Fragment
{
    quint32 track = 1;
    std::optional<quint32> defaultDuration; // the fragment's (tfhd)
    int samples = 0;
    QList<quint32> durations; // each sample's own (trun), when given
};

// A fragmented MP4 file of one sound track (id 1, 8000 ticks a second) whose
// "moov" holds no samples: each fragment a "moof" and its "mdat".
QByteArray fragmentedMp4(const QList<Fragment>& fragments, quint32 trackDefault, quint32 mehd = 0)
{
    const QByteArray mvhd = fullBox("mvhd", 0, 0,
                                    QByteArray(8, '\0') + lengthfx::bigEndian(1000, 4) +
                                        lengthfx::bigEndian(0, 4) + QByteArray(80, '\0'));
    const QByteArray tkhd =
        fullBox("tkhd", 0, 7, QByteArray(8, '\0') + lengthfx::bigEndian(1, 4) + QByteArray(68, '\0'));
    const QByteArray mdhd = fullBox("mdhd", 0, 0,
                                    QByteArray(8, '\0') + lengthfx::bigEndian(8000, 4) +
                                        lengthfx::bigEndian(0, 4) + QByteArray(4, '\0'));
    const QByteArray hdlr = fullBox("hdlr", 0, 0, QByteArray(4, '\0') + "soun" + QByteArray(13, '\0'));
    const QByteArray trex = fullBox("trex", 0, 0,
                                    lengthfx::bigEndian(1, 4) + lengthfx::bigEndian(1, 4) +
                                        lengthfx::bigEndian(trackDefault, 4) + QByteArray(8, '\0'));
    const QByteArray mvex = lengthfx::box(
        "mvex", (mehd ? fullBox("mehd", 0, 0, lengthfx::bigEndian(mehd, 4)) : QByteArray()) + trex);
    QByteArray out =
        lengthfx::box("ftyp", "iso5" + lengthfx::bigEndian(0, 4)) +
        lengthfx::box("moov", mvhd + lengthfx::box("trak", tkhd + lengthfx::box("mdia", mdhd + hdlr)) + mvex);
    for (const Fragment& f : fragments) {
        const QByteArray tfhd =
            fullBox("tfhd", 0, f.defaultDuration ? 0x20008 : 0x20000,
                    lengthfx::bigEndian(f.track, 4) +
                        (f.defaultDuration ? lengthfx::bigEndian(*f.defaultDuration, 4) : QByteArray()));
        QByteArray samples;
        for (quint32 duration : f.durations)
            samples += lengthfx::bigEndian(duration, 4) + lengthfx::bigEndian(100, 4);
        const QByteArray trun =
            fullBox("trun", 0, f.durations.isEmpty() ? 0x201 : 0x301,
                    lengthfx::bigEndian(quint32(f.samples), 4) + lengthfx::bigEndian(0, 4) + samples);
        out += lengthfx::box("moof", fullBox("mfhd", 0, 0, lengthfx::bigEndian(1, 4)) +
                                         lengthfx::box("traf", tfhd + trun)) +
               lengthfx::box("mdat", QByteArray(100 * f.samples, 'a'));
    }
    return out;
}

constexpr qint64 kFrameMs = 1152 * 1000; // over the sample rate: one MPEG-1 Layer III frame

std::optional<qint64> lengthOfBytes(const QByteArray& bytes, qint64 countedBytes = 1024 * 1024)
{
    sw::MemoryByteSource source(bytes);
    return sw::readAudioMilliseconds(source, 1024 * 1024, countedBytes);
}

} // namespace

class TestAudioLength : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // The length in whole seconds, as a track's duration shows it.
    void encodedFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint64>("seconds"); // -1: no length
        QTest::newRow("FLAC") << "long.flac" << qint64(125);
        QTest::newRow("Ogg Vorbis") << "song.ogg" << qint64(62);
        QTest::newRow("Opus") << "voice.opus" << qint64(47);
        QTest::newRow("M4A (AAC)") << "tune.m4a" << qint64(33);
        QTest::newRow("MP3 without a Xing header") << "cbr.mp3" << qint64(21);
        QTest::newRow("MP3 with a Xing header") << "vbr.mp3" << qint64(19);
        // K3b 22.12 shows these as 00:06:26, 00:05:14 and 00:10:09, Brasero 3.12 as 00:31.
        QTest::newRow("MP3 of varying bit rate without a header, 8 kHz mono") << "bare.mp3" << qint64(31);
        QTest::newRow("the same at 44.1 kHz stereo") << "bare44.mp3" << qint64(31);
        QTest::newRow("the same at a high quality") << "bare44q2.mp3" << qint64(31);
        QTest::newRow("WAV") << "tone.wav" << qint64(12);
        QTest::newRow("AIFF: another kind") << "other.aiff" << qint64(-1);
    }
    void encodedFiles()
    {
        QFETCH(QString, file);
        QFETCH(qint64, seconds);
        if (const QStringList missing = sw::test::discaudio::missingTools(); !missing.isEmpty())
            QSKIP(qPrintable("not installed: " + missing.join(", ")));
        if (!QFileInfo::exists(m_dir.filePath(file))) {
            const std::optional<QString> failed = sw::test::discaudio::writeAudio(m_dir.path());
            QVERIFY2(!failed, qPrintable(failed.value_or(QString())));
        }
        const std::optional<qint64> length =
            sw::readAudioMilliseconds(m_dir.filePath(file), 1024 * 1024, 64 * 1024 * 1024);
        QCOMPARE(length ? *length / 1000 : -1, seconds);
    }

    void builtHeaders_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("milliseconds"); // -1: no length
        QTest::newRow("FLAC, 5 s at 44.1 kHz") << flacStream(44100, 5 * 44100) << qint64(5000);
        QTest::newRow("FLAC behind an ID3v2 tag") << QByteArray("ID3\x03\x00\x00\x00\x00\x00\x04", 10) +
                                                         QByteArray(4, '\0') + flacStream(8000, 12000)
                                                  << qint64(1500);
        QTest::newRow("FLAC, samples unknown") << flacStream(44100, 0) << qint64(-1);
        const QByteArray format = "fmt " + littleEndianBytes(16, 4) + littleEndianBytes(1, 2) +
                                  littleEndianBytes(1, 2) + littleEndianBytes(8000, 4) +
                                  littleEndianBytes(16000, 4) + littleEndianBytes(2, 2) +
                                  littleEndianBytes(16, 2);
        QTest::newRow("WAV, a list chunk first")
            << "RIFF" + littleEndianBytes(0, 4) + "WAVE" + "LIST" + littleEndianBytes(3, 4) + "abc" +
                   QByteArray(1, '\0') + format + "data" + littleEndianBytes(24000, 4) +
                   QByteArray(24000, '\0')
            << qint64(1500);
        QTest::newRow("WAV streamed: the data size unset")
            << "RIFF" + littleEndianBytes(0xFFFFFFFF, 4) + "WAVE" + format + "data" +
                   littleEndianBytes(0xFFFFFFFF, 4) + QByteArray(32000, '\0')
            << qint64(2000);
        // RF64: the sizes in "ds64", the 32-bit ones all ones.
        const QByteArray ds64 = "ds64" + littleEndianBytes(28, 4) + littleEndianBytes(24036, 8) +
                                littleEndianBytes(16000, 8) + littleEndianBytes(8000, 8) +
                                littleEndianBytes(0, 4);
        QTest::newRow("RF64, the data size in ds64")
            << "RF64" + littleEndianBytes(0xFFFFFFFF, 4) + "WAVE" + ds64 + format + "data" +
                   littleEndianBytes(0xFFFFFFFF, 4) + QByteArray(16000, '\0') + "LIST" +
                   littleEndianBytes(8000, 4) + QByteArray(8000, '\0')
            << qint64(1000);
        QTest::newRow("RF64 without ds64: the data to the end")
            << "RF64" + littleEndianBytes(0xFFFFFFFF, 4) + "WAVE" + format + "data" +
                   littleEndianBytes(0xFFFFFFFF, 4) + QByteArray(24000, '\0')
            << qint64(1500);
        QTest::newRow("WAV without a byte rate") << "RIFF" + littleEndianBytes(0, 4) + "WAVE" + "data" +
                                                        littleEndianBytes(4, 4) + QByteArray(4, '\0')
                                                 << qint64(-1);
        QTest::newRow("RIFF of another kind")
            << "RIFF" + littleEndianBytes(0, 4) + "AVI " + mpegFrameRun(8) << qint64(-1);
        // A sound track's media header when the movie header is missing.
        const QByteArray mdhd =
            lengthfx::box("mdhd", lengthfx::bigEndian(1 << 24, 4) + QByteArray(16, '\0') +
                                      lengthfx::bigEndian(600, 4) + lengthfx::bigEndian(4500, 8));
        const QByteArray hdlr = lengthfx::box("hdlr", QByteArray(8, '\0') + "soun" + QByteArray(12, '\0'));
        QTest::newRow("MP4, the sound track's mdhd")
            << lengthfx::box("ftyp", "M4A " + lengthfx::bigEndian(0, 4)) +
                   lengthfx::box("moov", lengthfx::box("trak", lengthfx::box("mdia", mdhd + hdlr)))
            << qint64(7500);
        // Fragmented (an "mvex" in "moov"): the samples of the fragments.
        QTest::newRow("MP4 fragments, each sample's duration")
            << fragmentedMp4({{.samples = 3, .durations = {8000, 4000, 4000}},
                              {.samples = 2, .durations = {2000, 2000}}},
                             1024)
            << qint64(2500);
        QTest::newRow("MP4 fragments, the fragment's and the track's default")
            << fragmentedMp4({{.defaultDuration = 2000, .samples = 4}, {.samples = 8}}, 1000) << qint64(2000);
        QTest::newRow("MP4 fragments of another track are not counted")
            << fragmentedMp4({{.samples = 8}, {.track = 2, .samples = 80}}, 1000) << qint64(1000);
        QTest::newRow("MP4 fragments, the length in mehd")
            << fragmentedMp4({{.samples = 8}}, 1000, 61000) << qint64(61000);
        QTest::newRow("MP4 fragments, the last cut short")
            << fragmentedMp4({{.samples = 8}, {.samples = 8}}, 1000).chopped(900) << qint64(1000);
        QTest::newRow("MP4 without a sound track")
            << lengthfx::box("ftyp", "M4A " + lengthfx::bigEndian(0, 4)) +
                   lengthfx::box("moov", lengthfx::box("trak", lengthfx::box("mdia", mdhd)))
            << qint64(-1);
        // Without a header that counts them, the frames are counted, never
        // guessed from the first one's bit rate.
        QTest::newRow("MPEG, constant bit rate") << mpegFrameRun(100) << qint64(100 * kFrameMs / 44100);
        QTest::newRow("MPEG, a fast first frame before slow ones")
            << mpegFrames(1, 128) + mpegFrames(99, 32) << qint64(100 * kFrameMs / 44100);
        QTest::newRow("MPEG, bit rates varying")
            << (mpegFrames(3, 64) + mpegFrames(5, 320) + mpegFrames(2, 40)).repeated(20)
            << qint64(200 * kFrameMs / 44100);
        QTest::newRow("MPEG, other bytes among the frames")
            << mpegFrames(10, 64) + QByteArray(300, 'x') + mpegFrames(10, 96)
            << qint64(20 * kFrameMs / 44100);
        // The count steps over damaged bytes to the next sync byte.
        QByteArray damaged(200 * 1024, '\0');
        for (qsizetype i = 7; i < damaged.size(); i += 251)
            damaged[i] = char(0xFF);
        QTest::newRow("MPEG, damaged bytes among the frames")
            << mpegFrames(10, 64) + damaged + mpegFrames(10, 96) << qint64(20 * kFrameMs / 44100);
        QTest::newRow("MPEG, a tag after the last frame")
            << mpegFrames(40, 48) + "APETAGEX" + QByteArray(200, '\x01') << qint64(40 * kFrameMs / 44100);
        QTest::newRow("MPEG, the last frame cut short")
            << mpegFrames(40, 48) + mpegFrames(1, 48).left(50) << qint64(40 * kFrameMs / 44100);
        QTest::newRow("MPEG, an Info header without its frame count")
            << mpegFrameRun(8, "Info" + lengthfx::bigEndian(0, 4), 36) + mpegFrames(8, 32)
            << qint64(16 * kFrameMs / 44100);
        // A header's frame count gives the length when the audio's bytes can
        // hold that many frames at 32 kbit/s, the least of MPEG-1 Layer III
        // (104 bytes a frame at 44.1 kHz); the zeros after the frames count as audio.
        const QByteArray info = "Info" + lengthfx::bigEndian(1, 4) + lengthfx::bigEndian(500, 4);
        const QByteArray xing = "Xing" + lengthfx::bigEndian(1, 4) + lengthfx::bigEndian(1000, 4);
        const QByteArray vbri = "VBRI" + lengthfx::bigEndian(1, 2) + lengthfx::bigEndian(0, 2) +
                                lengthfx::bigEndian(0, 2) + lengthfx::bigEndian(0, 4) +
                                lengthfx::bigEndian(441, 4);
        QTest::newRow("MPEG, Info frame count")
            << mpegFrameRun(8, info, 36) + QByteArray(60 * 1000, '\0') << qint64(500 * kFrameMs / 44100);
        QTest::newRow("MPEG, Xing frame count")
            << mpegFrameRun(8, xing, 36) + QByteArray(110 * 1000, '\0') << qint64(1000 * 1152 * 1000 / 44100);
        QTest::newRow("MPEG, VBRI frame count")
            << mpegFrameRun(8, vbri, 36) + QByteArray(50 * 1000, '\0') << qint64(441 * 1152 * 1000 / 44100);
        // 1,000 frames (26 s) in 3,336 bytes: not believed, the 8 frames counted.
        QTest::newRow("MPEG, Xing frame count the bytes cannot hold")
            << mpegFrameRun(8, xing, 36) << qint64(8 * kFrameMs / 44100);
        QTest::newRow("MPEG, VBRI frame count the bytes cannot hold")
            << mpegFrameRun(8, vbri, 36) << qint64(8 * kFrameMs / 44100);
        // 100 frames in 10,400 bytes fit exactly; 101 do not.
        const auto counted = [](int frames) {
            return mpegFrameRun(8, "Info" + lengthfx::bigEndian(1, 4) + lengthfx::bigEndian(frames, 4), 36) +
                   QByteArray(100 * 104 - 8 * 417, '\0');
        };
        QTest::newRow("MPEG, Info frame count the bytes hold exactly")
            << counted(100) << qint64(100 * kFrameMs / 44100);
        QTest::newRow("MPEG, Info frame count one frame past the bytes")
            << counted(101) << qint64(8 * kFrameMs / 44100);
        // Free format: a frame ends where the next one starts (a padded one a
        // byte later), within what 640 kbit/s hold (2089 bytes here).
        QTest::newRow("MPEG free format") << freeFormatFrames(100, 500) << qint64(100 * kFrameMs / 44100);
        QTest::newRow("MPEG free format, padded frames among them")
            << (freeFormatFrames(3, 500) + freeFormatFrames(1, 500, true)).repeated(25)
            << qint64(100 * kFrameMs / 44100);
        QTest::newRow("MPEG free format, the first frame padded")
            << freeFormatFrames(1, 500, true) + freeFormatFrames(99, 500) << qint64(100 * kFrameMs / 44100);
        QTest::newRow("MPEG free format, other bytes among the frames")
            << freeFormatFrames(10, 300) + QByteArray(700, 'x') + freeFormatFrames(10, 300)
            << qint64(20 * kFrameMs / 44100);
        // Free format's least is 8 kbit/s: 500 frames want 13,000 bytes.
        QTest::newRow("MPEG free format, Info frame count")
            << freeFormatFrames(8, 700, false, info, 36) + QByteArray(8 * 1000, '\0')
            << qint64(500 * kFrameMs / 44100);
        QTest::newRow("MPEG free format, Info frame count the bytes cannot hold")
            << freeFormatFrames(8, 700, false, info, 36) << qint64(8 * kFrameMs / 44100);
        QTest::newRow("MPEG free format, frames longer than 640 kbit/s")
            << freeFormatFrames(50, 2100) << qint64(-1);
        QTest::newRow("MPEG free format among frames of a bit rate")
            << mpegFrames(40, 48) + freeFormatFrames(10, 300) << qint64(40 * kFrameMs / 44100);
        QTest::newRow("a lone sync word")
            << QByteArray(100, 'a') + QByteArray("\xFF\xFB\x90\x00", 4) + QByteArray(4000, 'b') << qint64(-1);
        QTest::newRow("text") << QByteArray("Not audio at all, only words.\n").repeated(40) << qint64(-1);
        QTest::newRow("too short") << QByteArray("fLaC") << qint64(-1);
    }
    void builtHeaders()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, milliseconds);
        QCOMPARE(lengthOfBytes(bytes).value_or(-1), milliseconds);
    }

    // Files made to cost the length reader its time or its sums
    // (tests/fixtures/audio/make-length-reproducers.py): 40,000 chained links
    // beside streams of another kind, each page's stream found by its serial
    // (a walk of the streams read took 9 CPU-s); two and three chained lengths
    // whose sum passes 64 bits, no length rather than a wrapped one; 8 MiB of MPEG
    // headers that never chain. Stop is asked between the pieces counted: the
    // count ends with no length and reads no more.
    void reproducers_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("goOn");            // questions Stop answers with "go on"; -1: no Stop
        QTest::addColumn<qint64>("milliseconds"); // -1: no length
        QTest::newRow("40,000 chained links") << "many-links.ogg" << -1 << qint64(40000000);
        QTest::newRow("40,000 chained links, stopped") << "many-links.ogg" << 1 << qint64(-1);
        QTest::newRow("chained lengths past 64 bits") << "overflow.ogg" << -1 << qint64(-1);
        QTest::newRow("chained lengths past 64 bits, wrapped") << "overflow-3.ogg" << -1 << qint64(-1);
        // Four frames and the first header after them, where the fourth ends.
        QTest::newRow("MPEG headers that never chain") << "never-chaining.mp3" << -1 << 5 * kFrameMs / 44100;
        QTest::newRow("MPEG headers that never chain, stopped") << "never-chaining.mp3" << 1 << qint64(-1);
    }
    void reproducers()
    {
        QFETCH(QString, file);
        QFETCH(int, goOn);
        QFETCH(qint64, milliseconds);
        const QString folder = m_dir.filePath("reproducers");
        if (!QFileInfo::exists(folder)) {
            const std::optional<QString> failed =
                sw::test::discaudio::writeLengthReproducers(folder, 40000, 8192);
            QVERIFY2(!failed, qPrintable(failed.value_or(QString())));
        }
        int asked = 0;
        const sw::ImportStop stop = goOn < 0 ? sw::ImportStop() : [&] { return ++asked > goOn; };
        const std::optional<qint64> length = sw::readAudioMilliseconds(
            QDir(folder).filePath(file), 1024 * 1024, sw::kMaxCountedAudioBytes, stop);
        QCOMPARE(length.value_or(-1), milliseconds);
        if (goOn >= 0)
            QCOMPARE(asked, goOn + 1);
    }

    // Frames are counted only as far as the budget for counting them reaches:
    // audio longer than that has no length rather than a part of one.
    void countedWithinTheBudget()
    {
        const QByteArray audio = mpegFrames(1000, 128);
        QCOMPARE(lengthOfBytes(audio, audio.size() + 64 * 1024).value_or(-1), 1000 * kFrameMs / 44100);
        QCOMPARE(lengthOfBytes(audio, audio.size() / 2).value_or(-1), qint64(-1));
        QCOMPARE(lengthOfBytes(audio, 0).value_or(-1), qint64(-1));

        const QByteArray fragmented = fragmentedMp4(QList<Fragment>(50, {.samples = 8}), 1000);
        QCOMPARE(lengthOfBytes(fragmented, fragmented.size()).value_or(-1), qint64(50000));
        QCOMPARE(lengthOfBytes(fragmented, fragmented.size() / 2).value_or(-1), qint64(-1));
    }
};

SW_TEST(TestAudioLength)
#include "tst_audiolength.moc"
