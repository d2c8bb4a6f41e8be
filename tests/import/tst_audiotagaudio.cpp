// Audio tags: duration and average bit rate of MPEG audio (a Xing or Info
// frame count, else the frames counted), and MP4 files (the "moov" box
// wherever it sits, "ilst" metadata, the protected track's duration).
#include "AudioFixtures.h"
#include "AudioTestSupport.h"
#include "TestSupport.h"
#include "import/AudioTagReader.h"

using namespace sw;
using namespace sw::test::audio;
using namespace Qt::StringLiterals;

namespace {

// Feeds audio files built in memory to the tag reader and compares the records it returns. The
// _data functions fill a table whose rows hold a file and the keys expected of it; Qt Test runs
// mpeg or mp4 once per row, and these pass the bytes through readBytes to compareKeys. mp4Cover
// checks the pictures of a record directly instead. Rows tell a key expected to have no value,
// written as this invalid QVariant, from one expected to hold an empty string.
const QVariant absent;

// An ID3v1-tagged MP3 of `audioBytes` bytes of audio that starts with `first`.
QByteArray mp3(const QByteArray& first, qint64 audioBytes)
{
    // audioBytes leaves out the tag: resize pads with zero bytes up to that length, or cuts
    // `first` if it is longer, and the tag follows after it.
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
        const MpegHeader cbr128; // MPEG-1 Layer III, 128 kbit/s, 44.1 kHz: 417 bytes a frame
        const qint64 n = 4000000;
        // 400 frames of 1152 samples at 44.1 kHz: 10.45 s; 166,800 bytes over it, 127.7 kbit/s.
        const QByteArray cbr = mpegRun(cbr128, 400);
        // Shared by the rows that come down to these 400 frames, so a tag, junk or a header that
        // is not believed must leave the result unchanged.
        const QVariantMap tenSeconds = timeAndRate("0:10", 128);

        QTest::newRow("constant bit rate") << cbr + v1Tag({.title = "T"}) << tenSeconds;
        // The last argument adds 100 bytes of padding to the tag; the frames start after the
        // padding, not after the last text frame.
        QTest::newRow("after an ID3v2 tag")
            << tag(3, {textFrame(3, "TIT2", "x")}, 0, 100) + cbr << tenSeconds;
        QTest::newRow("frame after leading junk") << QByteArray(50, 'j') + cbr << tenSeconds;
        // Frames counted: one frame's rate over the bytes would make any length.
        QTest::newRow("a lone frame is no audio") << mp3(mpegFrame(cbr128), n) << timeAndRate(absent, absent);
        // 1,044 bytes at 320 kbit/s and 399 frames of 104 at 32: 32.6 kbit/s.
        QTest::newRow("a fast first frame before slow ones")
            << mpegRun({.bitRateIndex = 14}, 1) + mpegRun({.bitRateIndex = 1}, 399)
            << timeAndRate("0:10", 33);
        // The frame count of a Xing or Info header gives the length, at the
        // offset of the frame's side information, when the bytes after the
        // frames can hold that many at the lowest bit rate of the layer.
        const QByteArray room(1100 * 1000, '\0'); // 10,000 frames at 32 kbit/s and 44.1 kHz need 1,045,000
        // 10,000 frames of 1152 samples at 44.1 kHz are 261.2 s, or 4:21, though the run itself
        // has 20 frames. The rows with `room` leave the bit rate out, as the zero bytes count
        // towards it.
        QTest::newRow("Xing, 44.1 kHz")
            << mpegRun(cbr128, 20, 10000) + room << QVariantMap{{"Total Time", "4:21"}};
        // The same count at 48 kHz: 11,520,000 samples are 240 s exactly.
        QTest::newRow("Xing, 48 kHz")
            << mpegRun({.frequencyIndex = 1}, 20, 10000) + room << QVariantMap{{"Total Time", "4:00"}};
        // Mode 3 is mono, whose side information is 17 bytes instead of 32, so the Xing header
        // sits at 4 + 17 = 21 and not at 36.
        QTest::newRow("Xing, mono at 21")
            << mpegRun({.mode = 3}, 20, 10000) + room << QVariantMap{{"Total Time", "4:21"}};
        // MPEG-2 halves both the samples of a frame and the sample rate, so 10,000 × 576 / 22,050
        // is again 261.2 s.
        QTest::newRow("Xing, MPEG-2 Layer III at 21, 576 samples")
            << mpegRun({.version = 2, .bitRateIndex = 8}, 20, 10000) + room
            << QVariantMap{{"Total Time", "4:21"}};
        // MPEG-2 mono has the shortest side information, 9 bytes, which gives 4 + 9 = 13.
        QTest::newRow("Xing, MPEG-2 mono at 13")
            << mpegRun({.version = 2, .bitRateIndex = 8, .mode = 3}, 20, 10000) + room
            << QVariantMap{{"Total Time", "4:21"}};
        // Version 0 in the header is MPEG-2.5. 10,000 × 576 / 11,025 is 522.4 s, twice the MPEG-2
        // length.
        QTest::newRow("Xing, MPEG-2.5 at 11.025 kHz")
            << mpegRun({.version = 0, .bitRateIndex = 8}, 20, 10000) + room
            << QVariantMap{{"Total Time", "8:42"}};
        // The two names have the same length, so the swap moves no other byte of the frame.
        QTest::newRow("Info, 44.1 kHz") << mpegRun(cbr128, 20, 10000).replace("Xing"_ba, "Info"_ba) + room
                                        << QVariantMap{{"Total Time", "4:21"}};
        // 10,000 frames in 166,800 bytes would be 5.1 kbit/s, below the 32 of
        // MPEG-1 Layer III: the header is not believed, the frames are counted.
        QTest::newRow("Xing claiming more frames than the bytes hold")
            << mpegRun(cbr128, 400, 10000) << tenSeconds;
        // 10,000 frames need about 522,000 bytes even at 8 kbit/s, the lowest rate here, and the
        // run has 166,800. The 400 frames counted last 20.9 s: the text is 0:20 because seconds
        // are cut, while the rate of 63.9 is rounded to 64.
        QTest::newRow("MPEG-2.5 Xing claiming more frames than the bytes hold")
            << mpegRun({.version = 0, .bitRateIndex = 8}, 400, 10000) << timeAndRate("0:20", 64);
        // The bit rate is the average over the audio, not the first frame's.
        QTest::newRow("Info at 56 kbit/s before audio at 32")
            << mpegRun({.version = 2, .bitRateIndex = 7}, 1, 10000).replace("Xing"_ba, "Info"_ba) +
                   mpegRun({.version = 2, .bitRateIndex = 4}, 9999)
            << timeAndRate("4:21", 32);
        // A count of 0 would make a length of zero, so it is treated like a missing count.
        QTest::newRow("Xing counting no frames: the frames are counted")
            << mpegRun(cbr128, 400, 0) << tenSeconds;
        // The lowest bit of the flags says that a frame count follows. With it cleared, the four
        // bytes after the flags are no count, whatever they hold.
        QTest::newRow("Xing without the frame flag")
            << mpegRun(cbr128, 400, 10000).replace("Xing\0\0\0\1"_ba, "Xing\0\0\0\0"_ba) << tenSeconds;
        QByteArray misplaced = mpegRun({.version = 2, .bitRateIndex = 8}, 400); // 208 bytes a frame
        // Overwrites 12 bytes in place, so the frame keeps its length: the name, flags with the
        // count bit set, and 0x2710, which is 10,000. Offset 36 is right for MPEG-1 stereo, but
        // stereo MPEG-2 has its header at 21.
        misplaced.replace(36, 12, "Xing\0\0\0\1\0\0\x27\x10"_ba);
        // The counted frames decide: 83,200 bytes over 10.45 s are 63.7 kbit/s, rounded to 64.
        QTest::newRow("Xing at the MPEG-1 offset in an MPEG-2 frame is not read")
            << misplaced << timeAndRate("0:10", 64);
        QTest::newRow("Layer II") << mpegRun({.layer = 2, .bitRateIndex = 12}, 400)
                                  << timeAndRate("0:10", 256);
        // 400 frames of 384 samples: 3.48 s.
        QTest::newRow("Layer I") << mpegRun({.layer = 3, .bitRateIndex = 4}, 400) << timeAndRate("0:03", 125);
        // Index 0 states no bit rate, so the header alone does not tell where the next frame
        // starts.
        QTest::newRow("free bit rate")
            << mp3(mpegFrame({.bitRateIndex = 0}), n) << timeAndRate(absent, absent);
        // Four false starts before the real run: three headers with a reserved field value and one
        // with ten of the eleven sync bits set. The search has to pass over them and go on to the
        // 64 kbit/s frames.
        QTest::newRow("reserved version, invalid rate and frequency are noise")
            << mpegHeader({.version = 1}) + mpegHeader({.bitRateIndex = 15}) +
                   mpegHeader({.frequencyIndex = 3}) + "\xFF\xC0\0\0"_ba + mpegRun({.bitRateIndex = 5}, 400)
            << timeAndRate("0:10", 64);
        QTest::newRow("no frame") << mp3(QByteArray(), n) << timeAndRate(absent, absent);
        // 10 frames, 0.26 s (no duration text): 4,170 bytes are 128 kbit/s; with
        // the 128 bytes of an ID3v1 tag counted as audio they would be 132.
        const QByteArray titled = tag(3, {textFrame(3, "TIT2", "x")});
        QTest::newRow("ID3v2 and ID3v1: the ID3v1 tag is no audio")
            << titled + mpegRun(cbr128, 10) + v1Tag({.title = "T"}) << timeAndRate(absent, 128);
        // The last 128 bytes are zeros without the "TAG" mark, so they stay in the sum: 4,298
        // bytes over 0.261 s are 131.6 kbit/s.
        QTest::newRow("ID3v2 alone: every byte after it is audio")
            << titled + mpegRun(cbr128, 10) + QByteArray(128, '\0') << timeAndRate(absent, 132);
        // A full run of good frames starts at byte 65,536, yet neither value is expected: the
        // search for the first frame ends before it.
        QTest::newRow("frame header past the window")
            << mp3(QByteArray(64 * 1024, '\0') + cbr, n) << timeAndRate(absent, absent);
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
        // The day is a full timestamp, of which the record keeps the year.
        const QList<QByteArray> items = {item("nam", "Song"),   item("ART", "Band"),
                                         item("alb", "Record"), item("cmt", "Fine"),
                                         item("gen", "Jazz"),   item("day", "2004-05-12T10:00:00Z")};
        const QVariantMap fields = {{"Name", "Song"},     {"Artist", "Band"},      {"Album", "Record"},
                                    {"Comment", "Fine"},  {"Genre", "Jazz"},       {"Year", "2004"},
                                    {"Composer", absent}, {"TrackNumber", absent}, {"BitRate", absent}};
        QVariantMap protectedFields = fields;
        protectedFields.insert("Total Time", "0:23");
        // An MP4 file whose length can't be told has an empty Total Time, unlike the MPEG rows
        // above, where the key has no value.
        QVariantMap plainFields = fields;
        plainFields.insert("Total Time", "");
        // 1000 samples of 1024 at 44.1 kHz: 23.2 s.
        const Mp4Track track{44100, {{1000, 1024}}};

        QTest::newRow("protected audio") << mp4File(items, track) << protectedFields;
        // A rate of 0 in the track stands for one without a protected entry; the sample counts are
        // there but give no duration.
        QTest::newRow("unprotected audio has no duration")
            << mp4File(items, {0, {{1000, 1024}}}) << plainFields;
        // 100 × 80 + 50 × 160 = 16,000 samples at 8,000 Hz are 2 s. Reading the first entry alone
        // would give 1 s.
        QTest::newRow("several time-to-sample entries")
            << mp4File({}, {8000, {{100, 80}, {50, 160}}}) << QVariantMap{{"Total Time", "0:02"}};
        QByteArray slowRate = mp4File({}, track); // a rate under 1 Hz in 16.16 fixed point
        // The rate field lies 28 bytes after the start of the entry's type: 4 for the type, then
        // 24 of fixed fields. 0x8000 is 0.5 Hz, whose whole part is 0 and can't be divided by.
        slowRate.replace(slowRate.indexOf("drms") + 28, 4, bigEndian(0x8000, 4));
        QTest::newRow("sample rate 0") << slowRate << QVariantMap{{"Total Time", ""}};
        QTest::newRow("moov after mdat")
            << ftyp() + box("mdat", QByteArray(5000, '\0')) + moov(items, track) << protectedFields;
        // A size field of 1 announces a 64-bit size after the type, so this header is 16 bytes
        // long and the walk to moov must count from there.
        QTest::newRow("64-bit mdat size")
            << ftyp() + largeBoxHeader("mdat", 300) + QByteArray(300, '\0') + moov(items, track)
            << protectedFields;
        QByteArray toTheEnd = moov(items, track);
        // A size of 0 means that the box reaches the end of the file; taken as a length, it would
        // keep a walk on the same spot.
        toTheEnd.replace(0, 4, bigEndian(0, 4));
        QTest::newRow("moov of size 0 runs to the end") << ftyp() + toTheEnd << protectedFields;
        QTest::newRow("no moov") << ftyp() + box("mdat", "x")
                                 << QVariantMap{{"Total Time", ""}, {"Name", absent}};
        // The year is taken from a date that starts with it, not searched for in free text.
        QTest::newRow("day in another form")
            << mp4File({item("day", "May 2004")}) << QVariantMap{{"Year", absent}};
        // A lone 0xE9 is not valid UTF-8 and is read as Latin-1; 0xC3 0xA9 is valid and must
        // become one letter, not two.
        QTest::newRow("Latin-1 when not UTF-8")
            << mp4File({item("nam", "caf\xE9"), item("ART", "Caf\xC3\xA9")})
            << QVariantMap{{"Name", "café"}, {"Artist", "Café"}};
        // As a signed number the inner size is -16. The item after it is still found, because the
        // outer box has a sound size to step over.
        QTest::newRow("negative value length skipped")
            << mp4File({box(atom("nam"), bigEndian(0xFFFFFFF0, 4) + "data"), item("ART", "Band")})
            << QVariantMap{{"Artist", "Band"}};
        // Two decoys surround an empty ilst, one item straight in udta and one in a free box, so a
        // search for the item names alone would pick them up.
        QTest::newRow("data outside ilst not read")
            << ftyp() + box("moov", box("udta", item("nam", "Wrong")) +
                                        box("meta", bigEndian(0, 4) + box("ilst", "")) +
                                        box("free", item("ART", "Wrong")))
            << QVariantMap{{"Name", absent}, {"Artist", absent}};
        // Stepping from box to box by size passes these values; a search for the bytes "data"
        // would stop inside them.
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
        // Other rows put four bytes of version and flags before the first child of meta. Here the
        // hdlr box follows at once, and skipping four bytes regardless would lose the children.
        QTest::newRow("meta without version and flags")
            << ftyp() + box("moov", box("udta", box("meta", box("hdlr", QByteArray(25, '\0')) +
                                                                box("ilst", item("nam", "Plain")))))
            << QVariantMap{{"Name", "Plain"}};
        QTest::newRow("meta directly in moov")
            << ftyp() + box("moov", box("meta", bigEndian(0, 4) + box("ilst", item("nam", "Direct"))))
            << QVariantMap{{"Name", "Direct"}};
        // The title is long enough for a rate to be read 28 bytes after its "drms", which a plain
        // byte search would do.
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
        // The name differs from the one readBytes uses by default; mp4Cover leaves that default
        // and its MP4 data is still recognised, so the content decides.
        compareKeys(readBytes(file, "a.m4p"), expected);
    }

    void mp4Cover()
    {
        const QByteArray cover = jpeg(20, 10);
        // The last argument of a cover is the type code of its value, 13 for JPEG and 14 for PNG.
        const QVariantMap record =
            readBytes(mp4File({item("nam", "Song"), item("covr", cover, 13), item("covr", png(), 14)}));
        const QList<TagPicture> found = pictures(record);
        // QCOMPARE leaves the function on failure, so the indexing below is not reached with fewer
        // pictures.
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
