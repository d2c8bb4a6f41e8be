// Audio tags from damaged and hostile files: sizes that run past their area or
// the file, counts far beyond the data, files cut short anywhere. Each gives the
// record of what lies inside, never a read outside the bytes.
#include "AudioFixtures.h"
#include "AudioTestSupport.h"
#include "TestSupport.h"
#include "import/AudioTagReader.h"
#include "import/MemoryByteSource.h"

using namespace sw;
using namespace sw::test::audio;
using namespace Qt::StringLiterals;

namespace {

// Feeds hand-built damaged MP3 and MP4 bytes to the tag reader and checks what it still reports.
// Each data slot pairs file bytes with expected keys, and its test slot reads them and compares.
// The box-walk test also counts reads through CountingSource, and the prefix test cuts sound files
// at every length. This invalid QVariant stands for a key the record does not have, which differs
// from the empty text some rows expect.
const QVariant absent;

// A tag header with raw size bytes in front of a body.
QByteArray rawTag(int major, const QByteArray& sizeBytes, const QByteArray& body, uchar flags = 0)
{
    // The size bytes go in exactly as given, so a row can declare a size that disagrees with its
    // body.
    return QByteArray("ID3") + char(major) + char(0) + char(flags) + sizeBytes + body;
}

// Counts the reads a reader makes of it: each is a system call on a file.
struct CountingSource : MemoryByteSource
{
    using MemoryByteSource::MemoryByteSource;
    qint64 readAt(qint64 offset, char* out, qint64 length) override
    {
        // Counted before forwarding, so a read that comes back short or fails counts too.
        ++reads;
        return MemoryByteSource::readAt(offset, out, length);
    }
    int reads = 0;
};

// A 2.3 frame whose header states `declared` bytes.
QByteArray lyingFrame(const QByteArray& id, quint32 declared, const QByteArray& data)
{
    // The declared size is not tied to data.size(): "TPE1" with 1000 declared and "\0Lost" behind
    // it has a 10-byte header and only 5 data bytes.
    return id + bigEndian(declared, 4) + QByteArray(2, '\0') + data;
}

} // namespace

class TestAudioTagMalformed : public QObject
{
    Q_OBJECT
private slots:
    void partialRecords_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QVariantMap>("expected");
        // A sound frame shared by many rows: finding "Kept" proves that damage elsewhere in the
        // tag did not cost the readable part.
        const QByteArray title = textFrame(3, "TIT2", "Kept");

        // The next frame's position comes from this frame's size, so once that runs past the tag
        // the reading ends and the sound TALB frame behind it stays unread.
        QTest::newRow("frame past the tag's end")
            << tag(3, {title, lyingFrame("TPE1", 1000, "\0Lost"_ba), textFrame(3, "TALB", "Hidden")})
            << QVariantMap{{"Name", "Kept"}, {"Artist", absent}, {"Album", absent}};
        // A 2.2 header is a three-byte id and a three-byte size without flags, so this frame
        // declares 16,777,215 bytes.
        QTest::newRow("2.2 frame past the tag's end")
            << tag(2, {textFrame(2, "TT2", "Kept"), "TP1\xFF\xFF\xFF\0Lost"_ba})
            << QVariantMap{{"Name", "Kept"}, {"Artist", absent}};
        // The tag ends 6 bytes into a 10-byte frame header. The 20 zero bytes lie outside the tag
        // and must not complete that header.
        QTest::newRow("frame header cut by the tag's end")
            << rawTag(3, synchsafe(quint32(title.size() + 6)), title + "TPE1\0\0"_ba + QByteArray(20, '\0'))
            << QVariantMap{{"Name", "Kept"}, {"Artist", absent}};
        // A synchsafe byte carries seven bits. Masking the top bits here would give size 0 and
        // lose the title, which must still be read.
        QTest::newRow("tag size bytes with the top bit set")
            << rawTag(3, "\x80\x80\x80\x80", title + QByteArray(100, '\0')) << QVariantMap{{"Name", "Kept"}};
        // Declares 268,435,455 bytes. The title has to come from the bytes that are there, and
        // with no audio behind the tag there is no bit rate.
        QTest::newRow("256 MiB declared in 1 KB")
            << rawTag(3, "\x7F\x7F\x7F\x7F", title + QByteArray(1000, '\0'))
            << QVariantMap{{"Name", "Kept"}, {"BitRate", absent}};
        QTest::newRow("2.4 frame size not synchsafe")
            << tag(4, {textFrame(4, "TIT2", "Kept"), "TPE1\x80\x80\x80\x80\0\0\0Lost"_ba})
            << QVariantMap{{"Name", "Kept"}, {"Artist", absent}};
        // Frames start behind the extended header. One of 2,139,062,143 bytes leaves no place for
        // them, so even the sound title is absent.
        QTest::newRow("extended header bigger than the tag")
            << tag(3, {title}, 0x40, 0, bigEndian(0x7F7F7F7F, 4)) << QVariantMap{{"Name", absent}};
        // Two bytes cannot hold the extended header's own size field. The record still comes back
        // with its path.
        QTest::newRow("extended header flag on a tiny tag")
            << rawTag(4, synchsafe(2), "\0\0"_ba, 0x40) << QVariantMap{{"Path", "a.mp3"}, {"Name", absent}};
        // The flag promises a four-byte length in front of the data, but the frame has two bytes.
        // Its own size is right, so the next frame is still found.
        QTest::newRow("data-length indicator without data")
            << tag(4, {frame(4, "TIT2", "\0\0"_ba, 0x01), textFrame(4, "TPE1", "Kept")})
            << QVariantMap{{"Name", absent}, {"Artist", "Kept"}};
        QTest::newRow("APIC without a MIME terminator") << tag(3, {frame(3, "APIC", "\0image/png"_ba), title})
                                                        << QVariantMap{{"Images", absent}, {"Name", "Kept"}};
        // Coding 1 ends a description with two zero bytes. Without them there is no telling where
        // the picture would start.
        QTest::newRow("APIC description without a terminator")
            << tag(3, {frame(3, "APIC", apicData(1, encodeText("Front", 1), QByteArray()))})
            << QVariantMap{{"Images", absent}};
        // The coding byte and two of the three language bytes: the comment is present but empty,
        // not absent.
        QTest::newRow("COMM shorter than its header")
            << tag(3, {frame(3, "COMM", "\0en"_ba)}) << QVariantMap{{"Comment", ""}};
        QTest::newRow("TRCK that does not decode")
            << tag(3, {frame(3, "TRCK", "\x03\xFF")}) << QVariantMap{{"TrackNumber", absent}};
        QTest::newRow("empty frames") << tag(3, {frame(3, "TIT2", ""), frame(3, "TCON", "")})
                                      << QVariantMap{{"Name", ""}, {"Genre", ""}};
        QTest::newRow("Xing header cut by the file's end")
            << mpegFrame({}, 10000).left(40)
            << QVariantMap{{"Path", "a.mp3"}, {"BitRate", absent}, {"Total Time", absent}};

        const QByteArray cover = item("covr", png(), 14);
        // A box size includes its own 8-byte header, so 4 is impossible and the next box cannot be
        // located. The walk ends before moov.
        QTest::newRow("MP4 box shorter than its header")
            << ftyp() + bigEndian(4, 4) + "free" + moov({item("nam", "Lost")})
            << QVariantMap{{"Name", absent}, {"Total Time", ""}};
        // Size 1 means that a 64-bit size follows the type. Adding 2^64 - 1 to an offset without a
        // check would wrap around.
        QTest::newRow("MP4 64-bit size past the file")
            << ftyp() + bigEndian(1, 4) + "mdat" + bigEndian(~0ULL, 8) + moov({item("nam", "Lost")})
            << QVariantMap{{"Name", absent}};
        QTest::newRow("MP4 moov past 64 MiB not read")
            << ftyp() + bigEndian(1, 4) + "moov" + bigEndian(65 * 1024 * 1024, 8) +
                   moov({item("nam", "Lost")})
            << QVariantMap{{"Name", absent}};
        QTest::newRow("MP4 moov cut short")
            << (ftyp() + moov({item("nam", "Kept"), item("ART", "Lost")})).chopped(20)
            << QVariantMap{{"Name", "Kept"}, {"Artist", absent}};
        // Only the inner data atom lies, with 5000 declared for 16 bytes. The ART box around it
        // has its true size, so the album behind it is still read.
        QTest::newRow("MP4 data atom past the list")
            << mp4File({item("nam", "Kept"),
                        box(atom("ART"), bigEndian(5000, 4) + "data" + QByteArray(8, '\0')),
                        item("alb", "Lost"), cover})
            << QVariantMap{{"Name", "Kept"}, {"Artist", absent}, {"Album", "Lost"}};
        QTest::newRow("MP4 list size past moov")
            << ftyp() + box("moov",
                            box("meta", bigEndian(0, 4) + bigEndian(99999, 4) + "ilst" + item("nam", "Kept")))
            << QVariantMap{{"Name", "Kept"}};
        QByteArray manyEntries = mp4File({}, {44100, {{44100, 1}, {44100, 2}}});
        // The count lies 8 bytes past the start of "stts", behind the type and the version and
        // flags. The entries stay as they were: 44100 * 1 + 44100 * 2 = 132,300 ticks at 44100 a
        // second, or 3 s.
        manyEntries.replace(manyEntries.indexOf("stts") + 8, 4, bigEndian(0xFFFFFFFF, 4));
        QTest::newRow("stts count of 2^32 - 1")
            << manyEntries
            << QVariantMap{{"Total Time", "0:03"}}; // entries read while they last: meta, mdat...
    }
    void partialRecords()
    {
        QFETCH(QByteArray, file);
        QFETCH(QVariantMap, expected);
        compareKeys(readBytes(file), expected);
    }

    // The top-level boxes in front of "moov" are walked a piece of the file at
    // a time, and no further than any file has them: a run of empty boxes
    // costs a few reads, not one read a box (999 such files in a disc project
    // took 74 s to measure).
    void mp4BoxWalkBounded_data()
    {
        QTest::addColumn<int>("boxes");
        QTest::addColumn<QVariant>("name");
        QTest::newRow("500 empty boxes, then moov") << 500 << QVariant("Found");
        QTest::newRow("100,000 empty boxes: too many to look through") << 100000 << absent;
    }
    void mp4BoxWalkBounded()
    {
        QFETCH(int, boxes);
        QFETCH(QVariant, name);
        // An empty box is 8 bytes, so moov starts 4,000 or 800,000 bytes behind ftyp. It is sound
        // in both rows; only the distance decides whether the name is found.
        const QByteArray file =
            ftyp() + box("free", QByteArray()).repeated(boxes) + moov({item("nam", "Found")});
        CountingSource tags(file);
        compareKeys(readAudioTags(tags, "a.m4a"), QVariantMap{{"Name", name}});
        QVERIFY2(tags.reads <= 4, qPrintable(QString::number(tags.reads)));
        CountingSource length(file);
        // Neither row yields a length, and the search for one must keep to the same few reads. A
        // second source keeps its count apart from the tag reading.
        QVERIFY(!readAudioMilliseconds(length, 1024 * 1024, 1024 * 1024));
        QVERIFY2(length.reads <= 4, qPrintable(QString::number(length.reads)));
    }

    // Every prefix of each kind of file: a record with its path, whatever was cut.
    void cutAnywhere_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray image = png(4, 4);
        QTest::newRow("2.2") << tag(2, {textFrame(2, "TT2", "Song"),
                                        frame(2, "PIC", picData(0, "\0"_ba, image))}) +
                                    mpegFrame({}, 100);
        QTest::newRow("2.3 unsynchronised")
            << tag(3,
                   {textFrame(3, "TIT2", "Song", 1),
                    frame(3, "APIC", apicData(0, "\0"_ba, jpeg(4, 4), "image/jpeg")),
                    frame(3, "COMM", commentData(1, "d", "c"))},
                   0x80) +
                   mpegFrame({}, 100);
        // An octal escape takes at most three digits, so "\0001/2" is a zero coding byte and then
        // "1/2": the four bytes that synchsafe(4) announces.
        QTest::newRow("2.4") << tag(4,
                                    {textFrame(4, "TCON", "(17)(15)", 3),
                                     frame(4, "APIC", apicData(2, "\0\0"_ba, image), 0, true),
                                     frame(4, "TRCK", synchsafe(4) + unsynchronise("\0001/2"_ba), 0x03)},
                                    0, 16);
        QTest::newRow("ID3v1") << mpegFrame({.mode = 3}, 7) + v1Tag({.title = "Song", .genre = 3});
        QTest::newRow("MP4") << mp4File({item("nam", "Song"), item("covr", image, 14)},
                                        {44100, {{10, 1024}}});
    }
    void cutAnywhere()
    {
        QFETCH(QByteArray, file);
        // Runs from the empty file up to and including the whole one.
        for (qsizetype length = 0; length <= file.size(); ++length) {
            const QVariantMap record = readBytes(file.left(length));
            QCOMPARE(record.value("Path").toString(), QStringLiteral("a.mp3"));
        }
        // The whole file must give more than two keys, or the loop above would also pass on bytes
        // the reader never understood.
        QVERIFY(readBytes(file).size() > 2);
    }
};

SW_TEST(TestAudioTagMalformed)
#include "tst_audiotagmalformed.moc"
