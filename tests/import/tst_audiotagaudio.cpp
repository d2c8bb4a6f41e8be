// Audio tags: bit rate and duration from the first MPEG frame and its Xing
// header, and MP4 files (the "moov" box wherever it sits, "ilst" metadata, the
// protected track's duration).
#include "AudioFixtures.h"
#include "AudioTestSupport.h"
#include "TestSupport.h"
#include "import/AudioTagReader.h"

using namespace sw;
using namespace sw::test::audio;
using namespace Qt::StringLiterals;

namespace {

const QVariant absent;

// An ID3v1-tagged MP3 of `audioBytes` bytes of audio that starts with `first`.
QByteArray mp3(const QByteArray& first, qint64 audioBytes)
{
    QByteArray audio = first;
    audio.resize(qsizetype(audioBytes), '\0');
    return audio + v1Tag({.title = "T"});
}

QVariantMap timeAndRate(const QVariant& time, const QVariant& rate)
{
    return {{QStringLiteral("Total Time"), time}, {QStringLiteral("BitRate"), rate}};
}

} // namespace

class TestAudioTagAudio : public QObject
{
    Q_OBJECT
private slots:
    void mpeg_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QVariantMap>("expected");
        const MpegHeader cbr128; // MPEG-1 Layer III, 128 kbit/s, 44.1 kHz
        const qint64 n = 4000000;

        QTest::newRow("constant bit rate") << mp3(mpegFrame(cbr128), n) << timeAndRate("4:10", 128);
        QTest::newRow("after an ID3v2 tag")
            << tag(3, {textFrame(3, "TIT2", "x")}, 0, 100) + mpegFrame(cbr128) + QByteArray(n - 417, '\0')
            << timeAndRate("4:10", 128);
        QTest::newRow("frame after leading junk")
            << mp3(QByteArray(50, 'j') + mpegFrame(cbr128), n) << timeAndRate("4:10", 128);
        // 10,000 frames of 1152 samples at 44.1 kHz: 261 s.
        QTest::newRow("Xing, 44.1 kHz")
            << mp3(mpegFrame(cbr128, 10000), n)
            << timeAndRate("4:21", int((n * 8 * 44100 / (10000 * 1152) + 500) / 1000));
        QTest::newRow("Xing, 48 kHz")
            << mp3(mpegFrame({.frequencyIndex = 1}, 10000), n) << timeAndRate("4:00", 133);
        QTest::newRow("Xing, mono at 21")
            << mp3(mpegFrame({.mode = 3}, 10000), n) << timeAndRate("4:21", 123);
        QTest::newRow("Xing, MPEG-2 Layer III at 21, 576 samples")
            << mp3(mpegFrame({.version = 2, .bitRateIndex = 8}, 10000), n) << timeAndRate("4:21", 123);
        QTest::newRow("Xing, MPEG-2 mono at 13")
            << mp3(mpegFrame({.version = 2, .bitRateIndex = 8, .mode = 3}, 10000), n)
            << timeAndRate("4:21", 123);
        QTest::newRow("Xing, MPEG-2.5 at 11.025 kHz")
            << mp3(mpegFrame({.version = 0, .bitRateIndex = 8}, 10000), n) << timeAndRate("8:42", 61);
        // Encoders call the header "Info" in constant-bit-rate files, whose
        // first frame may have a higher rate than the rest to hold it.
        QTest::newRow("Info, 44.1 kHz")
            << mp3(mpegFrame(cbr128, 10000).replace("Xing"_ba, "Info"_ba), n)
            << timeAndRate("4:21", int((n * 8 * 44100 / (10000 * 1152) + 500) / 1000));
        QTest::newRow("Info at 56 kbit/s before audio at 32")
            << mp3(mpegFrame({.version = 2, .bitRateIndex = 7}, 10000).replace("Xing"_ba, "Info"_ba),
                   10000 * 576 / 22050 * 4000)
            << timeAndRate("4:21", 32);
        QTest::newRow("Xing with no frames keeps the header's rate")
            << mp3(mpegFrame(cbr128, 0), n) << timeAndRate(absent, 128);
        QTest::newRow("Xing without the frame flag")
            << mp3(mpegFrame(cbr128, 10000).replace("Xing\0\0\0\1"_ba, "Xing\0\0\0\0"_ba), n)
            << timeAndRate("4:10", 128);
        QTest::newRow("Xing at the MPEG-1 offset in an MPEG-2 frame is not read")
            << mp3(mpegFrame({.version = 2, .bitRateIndex = 8})
                       .replace(36, 12, "Xing\0\0\0\1\0\0\x27\x10"_ba),
                   n)
            << timeAndRate("8:20", 64);
        QTest::newRow("Layer II") << mp3(mpegFrame({.layer = 2, .bitRateIndex = 12}), n)
                                  << timeAndRate("2:05", 256);
        QTest::newRow("Layer I") << mp3(mpegFrame({.layer = 3, .bitRateIndex = 4}), n)
                                 << timeAndRate("4:10", 128);
        QTest::newRow("free bit rate")
            << mp3(mpegFrame({.bitRateIndex = 0}), n) << timeAndRate(absent, absent);
        QTest::newRow("reserved version, invalid rate and frequency are noise")
            << mp3(mpegHeader({.version = 1}) + mpegHeader({.bitRateIndex = 15}) +
                       mpegHeader({.frequencyIndex = 3}) + "\xFF\xC0\0\0"_ba + mpegFrame({.bitRateIndex = 5}),
                   n)
            << timeAndRate("8:20", 64);
        QTest::newRow("no frame") << mp3(QByteArray(), n) << timeAndRate(absent, absent);
        QByteArray untagged = mpegFrame(cbr128);
        untagged.resize(n, '\0');
        QTest::newRow("no tag at all") << untagged << timeAndRate("4:10", 128);
        // 39,900 bytes of 100 frames: 122.19 kbit/s; with the 128 bytes of the ID3v1
        // tag counted as audio it would round to 123.
        const QByteArray titled = tag(3, {textFrame(3, "TIT2", "x")});
        QTest::newRow("ID3v2 and ID3v1: the ID3v1 tag is no audio")
            << titled + mp3(mpegFrame(cbr128, 100), 39900) << timeAndRate("0:02", 122);
        QTest::newRow("ID3v2 alone: every byte after it is audio")
            << titled + mpegFrame(cbr128, 100) + QByteArray(39900 - 417 + 128, '\0')
            << timeAndRate("0:02", 123);
        QTest::newRow("frame header past the window")
            << mp3(QByteArray(64 * 1024, '\0') + mpegFrame(cbr128), n) << timeAndRate(absent, absent);
    }
    void mpeg()
    {
        QFETCH(QByteArray, file);
        QFETCH(QVariantMap, expected);
        compareKeys(readBytes(file), expected);
    }

    void mp4_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QVariantMap>("expected");
        const QList<QByteArray> items = {item("nam", "Song"),   item("ART", "Band"),
                                         item("alb", "Record"), item("cmt", "Fine"),
                                         item("gen", "Jazz"),   item("day", "2004-05-12T10:00:00Z")};
        const QVariantMap fields = {{"Name", "Song"},     {"Artist", "Band"},      {"Album", "Record"},
                                    {"Comment", "Fine"},  {"Genre", "Jazz"},       {"Year", "2004"},
                                    {"Composer", absent}, {"TrackNumber", absent}, {"BitRate", absent}};
        QVariantMap protectedFields = fields;
        protectedFields.insert("Total Time", "0:23");
        QVariantMap plainFields = fields;
        plainFields.insert("Total Time", "");
        // 1000 samples of 1024 at 44.1 kHz: 23.2 s.
        const Mp4Track track{44100, {{1000, 1024}}};

        QTest::newRow("protected audio") << mp4File(items, track) << protectedFields;
        QTest::newRow("unprotected audio has no duration")
            << mp4File(items, {0, {{1000, 1024}}}) << plainFields;
        QTest::newRow("several time-to-sample entries")
            << mp4File({}, {8000, {{100, 80}, {50, 160}}}) << QVariantMap{{"Total Time", "0:02"}};
        QByteArray slowRate = mp4File({}, track); // a rate under 1 Hz in 16.16 fixed point
        slowRate.replace(slowRate.indexOf("drms") + 28, 4, bigEndian(0x8000, 4));
        QTest::newRow("sample rate 0") << slowRate << QVariantMap{{"Total Time", ""}};
        QTest::newRow("moov after mdat")
            << ftyp() + box("mdat", QByteArray(5000, '\0')) + moov(items, track) << protectedFields;
        QTest::newRow("64-bit mdat size")
            << ftyp() + largeBoxHeader("mdat", 300) + QByteArray(300, '\0') + moov(items, track)
            << protectedFields;
        QByteArray toTheEnd = moov(items, track);
        toTheEnd.replace(0, 4, bigEndian(0, 4));
        QTest::newRow("moov of size 0 runs to the end") << ftyp() + toTheEnd << protectedFields;
        QTest::newRow("no moov") << ftyp() + box("mdat", "x")
                                 << QVariantMap{{"Total Time", ""}, {"Name", absent}};
        QTest::newRow("day in another form")
            << mp4File({item("day", "May 2004")}) << QVariantMap{{"Year", absent}};
        QTest::newRow("Latin-1 when not UTF-8")
            << mp4File({item("nam", "caf\xE9"), item("ART", "Caf\xC3\xA9")})
            << QVariantMap{{"Name", "café"}, {"Artist", "Café"}};
        QTest::newRow("negative value length skipped")
            << mp4File({box(atom("nam"), bigEndian(0xFFFFFFF0, 4) + "data"), item("ART", "Band")})
            << QVariantMap{{"Artist", "Band"}};
        QTest::newRow("data outside ilst not read")
            << ftyp() + box("moov", box("udta", item("nam", "Wrong")) +
                                        box("meta", bigEndian(0, 4) + box("ilst", "")) +
                                        box("free", item("ART", "Wrong")))
            << QVariantMap{{"Name", absent}, {"Artist", absent}};
        QTest::newRow("values holding \"data\" keep the items after them")
            << mp4File({item("nam", "Big data theme"), item("ART", "Band"), item("alb", "Metadata"),
                        item("cmt", "data")})
            << QVariantMap{{"Name", "Big data theme"},
                           {"Artist", "Band"},
                           {"Album", "Metadata"},
                           {"Comment", "data"}};
        QTest::newRow("several values of an item joined")
            << mp4File({box(atom("ART"), dataAtom("Artist A") + dataAtom("Artist B")), item("alb", "Duets")})
            << QVariantMap{{"Artist", "Artist A/Artist B"}, {"Album", "Duets"}};
        QTest::newRow("meta without version and flags")
            << ftyp() + box("moov", box("udta", box("meta", box("hdlr", QByteArray(25, '\0')) +
                                                                box("ilst", item("nam", "Plain")))))
            << QVariantMap{{"Name", "Plain"}};
        QTest::newRow("meta directly in moov")
            << ftyp() + box("moov", box("meta", bigEndian(0, 4) + box("ilst", item("nam", "Direct"))))
            << QVariantMap{{"Name", "Direct"}};
        QTest::newRow("a title naming drms is no track")
            << mp4File({item("nam", "drms, and a title long enough to hold a rate")}, {0, {{1000, 1024}}})
            << QVariantMap{{"Name", "drms, and a title long enough to hold a rate"}, {"Total Time", ""}};
        QTest::newRow("drms outside moov not read")
            << ftyp() + box("free", drmsEntry(44100)) + moov({}, {0, {{1000, 1024}}})
            << QVariantMap{{"Total Time", ""}};
    }
    void mp4()
    {
        QFETCH(QByteArray, file);
        QFETCH(QVariantMap, expected);
        compareKeys(readBytes(file, "a.m4p"), expected);
    }

    void mp4Cover()
    {
        const QByteArray cover = jpeg(20, 10);
        const QVariantMap record =
            readBytes(mp4File({item("nam", "Song"), item("covr", cover, 13), item("covr", png(), 14)}));
        const QList<TagPicture> found = pictures(record);
        QCOMPARE(found.size(), 2);
        QCOMPARE(found[0].data(), cover);
        QCOMPARE(found[0].pixelSize(), QSize(20, 10));
        QCOMPARE(found[1].pixelSize(), QSize(3, 2));

        // A title holding "data" before the cover.
        const QList<TagPicture> after =
            pictures(readBytes(mp4File({item("nam", "Big data theme"), item("covr", cover, 13)})));
        QCOMPARE(after.size(), 1);
        QCOMPARE(after[0].data(), cover);
    }
};

SW_TEST(TestAudioTagAudio)
#include "tst_audiotagaudio.moc"
