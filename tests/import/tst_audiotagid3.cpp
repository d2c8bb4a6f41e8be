// Audio tags: records from ID3v1 and ID3v2.2/2.3/2.4 tags, their frames and
// pictures, with the reader's precedence rules.
#include "AudioFixtures.h"
#include "AudioTestSupport.h"
#include "TestSupport.h"
#include "import/AudioTagReader.h"

using namespace sw;
using namespace sw::test::audio;
using namespace Qt::StringLiterals;

namespace {

// Builds ID3 tags in memory and checks the records and pictures that the reader makes of them. The
// rows of frames_data state a file and some keys of its record, and frames compares them.
// pictures_data also gives the picture expected and the title of a frame placed after it, which
// shows that the reader stepped over the picture frame by the right size. Rows may expect an empty
// string or, with this invalid QVariant, no value; the difference tells which tag a record came
// from.
const QVariant absent;

// A key given twice keeps its last value, as insert replaces.
QVariantMap keys(std::initializer_list<std::pair<const char*, QVariant>> pairs)
{
    QVariantMap map;
    for (const auto& [key, value] : pairs)
        map.insert(QString::fromLatin1(key), value);
    return map;
}

// Frames passed here must be built for version 3 too: 2.3 writes the size of a frame as a plain
// number, 2.4 with seven bits in each byte.
QByteArray v3(const QList<QByteArray>& frames)
{
    return tag(3, frames);
}

QByteArray v4(const QList<QByteArray>& frames)
{
    return tag(4, frames);
}

} // namespace

// Two tables with their test functions, and one test with fixed data for the order of pictures.
// The files exist in memory alone, so no test here leaves anything behind.
class TestAudioTagId3 : public QObject
{
    Q_OBJECT
private slots:
    void frames_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QVariantMap>("expected");
        // Separates the values of a 2.4 text frame. It is added as a QChar because a zero inside a
        // plain literal would end the string there.
        const QChar nul(0);

        // A number in brackets is an index into the ID3v1 genre list, where 17 is Rock.
        QTest::newRow("TCON number") << v3({textFrame(3, "TCON", "(17)")}) << keys({{"Genre", "Rock"}});
        QTest::newRow("TCON text") << v3({textFrame(3, "TCON", "Rock")}) << keys({{"Genre", "Rock"}});
        QTest::newRow("TCON two numbers")
            << v3({textFrame(3, "TCON", "(17)(15)")}) << keys({{"Genre", "Rock/Rap"}});
        // The text repeats what the number says, and the genre appears once.
        QTest::newRow("TCON number and text")
            << v3({textFrame(3, "TCON", "(17)Rock")}) << keys({{"Genre", "Rock"}});
        QTest::newRow("2.4 TCON values")
            << v4({textFrame(4, "TCON", QString("Rock") + nul + "Pop", 3)}) << keys({{"Genre", "Rock/Pop"}});
        QTest::newRow("2.4 TCON bare number")
            << v4({textFrame(4, "TCON", "17", 3)}) << keys({{"Genre", "Rock"}});
        // Texts come first and numbers after them, whatever their order in the frame: 17 becomes
        // Rock, and 200, which has no name in the list, becomes Other.
        QTest::newRow("2.4 TCON bare numbers and text")
            << v4({textFrame(4, "TCON", QString("17") + nul + "Dream Pop" + nul + "200", 3)})
            << keys({{"Genre", "Dream Pop/Rock/Other"}});
        // In 2.3 a number counts as an index only in brackets, so the same "17" that gives Rock in
        // 2.4 is kept as it is.
        QTest::newRow("2.3 TCON bare number stays text")
            << v3({textFrame(3, "TCON", "17")}) << keys({{"Genre", "17"}});
        QTest::newRow("2.4 artists") << v4({textFrame(4, "TPE1", QString("Artist A") + nul + "Artist B", 3)})
                                     << keys({{"Artist", "Artist A/Artist B"}});
        // In UTF-16 the separator is two zero bytes. A single one is the upper half of a plain
        // letter and must not split the text.
        QTest::newRow("2.4 UTF-16 titles")
            << v4({frame(4, "TIT2",
                         char(1) + encodeText("One", 1) + QByteArray(2, '\0') + encodeText("Two", 1))})
            << keys({{"Name", "One/Two"}});
        // Empty values are dropped before joining; otherwise this would be "Bach//Gounod/".
        QTest::newRow("2.4 values with an empty one and the terminator")
            << v4({textFrame(4, "TCOM", QString("Bach") + nul + nul + "Gounod" + nul, 3)})
            << keys({{"Composer", "Bach/Gounod"}});
        QTest::newRow("TRCK with total")
            << v3({textFrame(3, "TRCK", "3/12")}) << keys({{"TrackNumber", "3"}, {"TotalTracks", "12"}});
        // The total is set to an empty string when there is no slash, not left out.
        QTest::newRow("TRCK alone") << v3({textFrame(3, "TRCK", "3")})
                                    << keys({{"TrackNumber", "3"}, {"TotalTracks", ""}});
        QTest::newRow("TPOS") << v3({textFrame(3, "TPOS", "1/2")})
                              << keys({{"DiscNumber", "1"}, {"TotalDiscs", "2"}});
        // The year is cut from the date and kept as a string, not as a number.
        QTest::newRow("TDRC year as text")
            << v4({textFrame(4, "TDRC", "2004-05-12")}) << keys({{"Year", QStringLiteral("2004")}});
        QTest::newRow("TDRC not a year") << v4({textFrame(4, "TDRC", "unknown")}) << keys({{"Year", absent}});
        QTest::newRow("TYER in 2.3") << v3({textFrame(3, "TYER", "2004")}) << keys({{"Year", "2004"}});
        // The version of the tag decides which year frame counts: TYER in 2.3 and TDRC in 2.4. The
        // other one is passed over even if it is the only one there.
        QTest::newRow("TYER skipped in 2.4")
            << v4({textFrame(4, "TYER", "2004")}) << keys({{"Year", absent}});
        QTest::newRow("TDRC skipped in 2.3")
            << v3({textFrame(3, "TDRC", "2004")}) << keys({{"Year", absent}});
        // The blanks are trimmed first, and a year that is then empty does not create the key.
        QTest::newRow("empty TYER sets nothing")
            << v3({textFrame(3, "TYER", "  ")}) << keys({{"Year", absent}});
        // TLEN states 1000 ms, yet Total Time has no value: the length comes from the audio, and
        // this file has none.
        QTest::newRow("2.3 texts") << v3({textFrame(3, "TIT2", "Song", 1), textFrame(3, "TPE1", "Band"),
                                          textFrame(3, "TALB", "Record"), textFrame(3, "TCOM", "Writer"),
                                          textFrame(3, "TBPM", "120"), textFrame(3, "TLEN", "1000")})
                                   << keys({{"Name", "Song"},
                                            {"Artist", "Band"},
                                            {"Album", "Record"},
                                            {"Composer", "Writer"},
                                            {"BPM", "120"},
                                            {"Total Time", absent},
                                            {"Path", "a.mp3"}});
        // Version 2.2 has names of three letters. They lead to the same keys as the longer names,
        // and genre 8 is Jazz.
        QTest::newRow("2.2 frames") << tag(2, {textFrame(2, "TT2", "Song"), textFrame(2, "TP1", "Band"),
                                               textFrame(2, "TAL", "Record"), textFrame(2, "TCM", "Writer"),
                                               textFrame(2, "TYE", "1999"), textFrame(2, "TCO", "(8)"),
                                               textFrame(2, "TBP", "90"), textFrame(2, "TPA", "2/3"),
                                               textFrame(2, "TRK", "7/9"),
                                               frame(2, "COM", commentData(0, "", "Fine"))})
                                    << keys({{"Name", "Song"},
                                             {"Artist", "Band"},
                                             {"Album", "Record"},
                                             {"Composer", "Writer"},
                                             {"Year", "1999"},
                                             {"Genre", "Jazz"},
                                             {"BPM", "90"},
                                             {"DiscNumber", "2"},
                                             {"TotalDiscs", "3"},
                                             {"TrackNumber", "7"},
                                             {"TotalTracks", "9"},
                                             {"Comment", "Fine"}});
        // 0x03 announces UTF-8, where 0xC3 needs a continuation byte that "(" is not. The key is
        // still set, with empty text.
        QTest::newRow("undecodable text is empty")
            << v3({frame(3, "TIT2", "\x03\xC3(")}) << keys({{"Name", ""}});
        QTest::newRow("a frame twice: the last wins")
            << v3({textFrame(3, "TIT2", "One"), textFrame(3, "TIT2", "Two")}) << keys({{"Name", "Two"}});
        // Zero bytes may also be the padding at the end of a tag, so the reader has to look past
        // them for another frame instead of stopping at the first.
        QTest::newRow("fill bytes between frames")
            << v3({textFrame(3, "TIT2", "One"), QByteArray(7, '\0'), textFrame(3, "TPE1", "Two")})
            << keys({{"Name", "One"}, {"Artist", "Two"}});
        // Flag 0x40 announces the extended header. Its size of 6 does not include the four size
        // bytes, so the first frame comes ten bytes later.
        QTest::newRow("2.3 extended header")
            << tag(3, {textFrame(3, "TIT2", "Song")}, 0x40, 0, bigEndian(6, 4) + QByteArray(6, '\0'))
            << keys({{"Name", "Song"}});
        // The frame itself is well formed for 2.4; the version in the tag header is what rules it
        // out.
        QTest::newRow("version 5 is not read")
            << tag(5, {textFrame(4, "TIT2", "Song")}) << keys({{"Name", absent}});
        // The two tags are not merged: a record from ID3v1 has an empty Composer, as the ID3v1 row
        // shows, and here the key has no value.
        QTest::newRow("ID3v2 wins over ID3v1")
            << v3({textFrame(3, "TIT2", "Two")}) + QByteArray(200, '\0') + v1Tag({.title = "One"})
            << keys({{"Name", "Two"}, {"Composer", absent}});

        // This row and the next swap the two frames, so neither "first wins" nor "last wins"
        // passes both.
        QTest::newRow("comment: plain wins over described, after")
            << v3({frame(3, "COMM", commentData(0, "", "plain")),
                   frame(3, "COMM", commentData(0, "iTunNORM", " 0000"))})
            << keys({{"Comment", "plain"}});
        QTest::newRow("comment: plain wins over described, before")
            << v3({frame(3, "COMM", commentData(1, "iTunNORM", " 0000")),
                   frame(3, "COMM", commentData(1, "", "plain"))})
            << keys({{"Comment", "plain"}});
        QTest::newRow("comment: described alone")
            << v3({frame(3, "COMM", commentData(1, "Notes", "kept"))}) << keys({{"Comment", "kept"}});
        // Coding 2 is UTF-16 with the high byte first, so "L" is 0x00 0x4C. The terminator is a
        // pair of zeros on an even offset; a search for one zero byte would stop at the first
        // letter.
        QTest::newRow("comment: UTF-16 description skipped to its terminator")
            << v3({frame(3, "COMM", commentData(2, "Long description", "text"))})
            << keys({{"Comment", "text"}});
        // Comments keep their blanks, unlike the ID3v1 title "Title  " below, which loses them.
        QTest::newRow("comment untrimmed")
            << v3({frame(3, "COMM", commentData(0, "", " spaced "))}) << keys({{"Comment", " spaced "}});

        V1Fields fields{.title = "Title  ",
                        .artist = "Art\xE9",
                        .album = "Album",
                        .year = "1987",
                        .comment = "Nice",
                        .track = 5,
                        .genre = 17};
        // The tag is found in the last 128 bytes, whatever comes before. Keys that ID3v1 has no
        // field for are set to empty strings.
        QTest::newRow("ID3v1") << QByteArray(300, 'x') + v1Tag(fields)
                               << keys({{"Name", "Title"},
                                        {"Artist", "Arté"},
                                        {"Album", "Album"},
                                        {"Year", "1987"},
                                        {"Comment", "Nice"},
                                        {"TrackNumber", "5"},
                                        {"Genre", "Rock"},
                                        {"Composer", ""},
                                        {"BPM", ""},
                                        {"DiscNumber", ""},
                                        {"TotalDiscs", ""},
                                        {"TotalTracks", ""}});
        // The year 0000 counts as no year, and a genre number past the end of the list becomes
        // Other, as in ID3v2.
        QTest::newRow("ID3v1 year 0000, genre 200") << v1Tag({.title = "T", .year = "0000", .genre = 200})
                                                    << keys({{"Year", absent}, {"Genre", "Other"}});
        // The letter c is byte 99, and the byte at the place of the track number is taken as a
        // number.
        QTest::newRow("ID3v1.0 comment running into the track byte")
            << v1Tag({.comment = QByteArray(28, 'c'), .track = 'c'}) << keys({{"TrackNumber", "99"}});
        QTest::newRow("nothing recognised")
            << QByteArray(500, 'z') << keys({{"Path", "a.mp3"}, {"Name", absent}});
        // A tag header takes ten bytes, so nine that begin like one must not be read as a tag or
        // read past their end.
        QTest::newRow("nine bytes") << QByteArray("ID3\x03\x00\x00\x00\x00\x00", 9)
                                    << keys({{"Path", "a.mp3"}});
    }
    void frames()
    {
        QFETCH(QByteArray, file);
        QFETCH(QVariantMap, expected);
        compareKeys(readBytes(file), expected);
    }

    void pictures_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("picture"); // empty: none
        QTest::addColumn<QString>("name");       // "Name" after the picture: the walk went on

        const QByteArray image = png(40, 30);
        const QByteArray photo = jpeg();
        // The rows on unsynchronisation need a picture with 0xFF bytes, since the scheme puts
        // zeros after some of those.
        QVERIFY(photo.contains("\xFF\xD8\xFF"));
        const QByteArray title = textFrame(3, "TIT2", "After");
        QTest::newRow("APIC Latin-1 description")
            << v3({frame(3, "APIC", apicData(0, "Front\0"_ba, image)), title}) << image << "After";
        // The description is a byte order mark and a terminator of two zeros. Ending it at the
        // first zero would leave the other one in front of the picture.
        QTest::newRow("APIC coding 1, empty description")
            << v3({frame(3, "APIC", apicData(1, "\xFF\xFE\0\0"_ba, photo, "image/jpeg")), title}) << photo
            << "After";
        QTest::newRow("APIC coding 1, UTF-16 description")
            << v3({frame(3, "APIC", apicData(1, encodeText("Front", 1) + terminator(1), image)), title})
            << image << "After";
        // UTF-8 ends its description with one zero byte, like Latin-1. There is no title after it,
        // so the name is empty.
        QTest::newRow("APIC coding 3 description")
            << v3({frame(3, "APIC", apicData(3, "Vorderseite\0"_ba, image))}) << image << "";
        // The 2.2 frame gives the image format in three letters where APIC has a MIME type ended
        // by zero, so the description starts at a fixed place.
        QTest::newRow("PIC in 2.2") << tag(2, {frame(2, "PIC", picData(0, "\0"_ba, image)),
                                               textFrame(2, "TT2", "After")})
                                    << image << "After";
        // Here a 2.4 frame states its size as a plain number. 200 bytes are then 00 00 00 C8,
        // against 00 00 01 48 in synchsafe form, and the reader has to find out which one leads to
        // the next frame.
        QTest::newRow("2.4 APIC with a plain size")
            << v4({frame(4, "APIC", apicData(0, "\0"_ba, image), 0, true), textFrame(4, "TIT2", "After")})
            << image << "After";
        QTest::newRow("2.4 APIC with a plain size, JPEG")
            << v4({frame(4, "APIC", apicData(0, "\0"_ba, photo, "image/jpeg"), 0, true),
                   textFrame(4, "TIT2", "After")})
            << photo << "After";
        QTest::newRow("2.4 APIC with a synchsafe size")
            << v4({frame(4, "APIC", apicData(0, "\0"_ba, image)), textFrame(4, "TIT2", "After")}) << image
            << "After";
        // Flag 0x80 in the tag header covers the whole tag: the zeros put in after 0xFF must be
        // taken out for the picture to match byte for byte.
        QTest::newRow("2.3 whole tag unsynchronised")
            << tag(3, {frame(3, "APIC", apicData(0, "\0"_ba, photo, "image/jpeg")), title}, 0x80) << photo
            << "After";
        // 0x02 marks the frame as unsynchronised and 0x01 says that a four-byte data length
        // precedes its data. That length is no part of the picture frame and has to be skipped.
        QTest::newRow("2.4 frame unsynchronised with a data length")
            << v4({frame(4, "APIC",
                         synchsafe(quint32(photo.size() + 13)) +
                             unsynchronise(apicData(0, "\0"_ba, photo, "image/jpeg")),
                         0x03),
                   textFrame(4, "TIT2", "After")})
            << photo << "After";
        // The picture bytes are intact, so the flag alone makes the reader skip the frame. The
        // title shows that it goes on after it.
        QTest::newRow("2.3 compressed frame skipped")
            << v3({frame(3, "APIC", apicData(0, "\0"_ba, image), 0x80), title}) << QByteArray() << "After";
        QTest::newRow("2.4 encrypted frame skipped")
            << v4({frame(4, "APIC", apicData(0, "\0"_ba, image), 0x04), textFrame(4, "TIT2", "After")})
            << QByteArray() << "After";
        QTest::newRow("no picture in the data")
            << v3({frame(3, "APIC", apicData(0, "\0"_ba, "not a picture at all")), title}) << QByteArray()
            << "After";
        // One pixel more than 16,384 on one side, although the picture is just one pixel high and
        // small in bytes.
        QTest::newRow("picture of 16385 px a side")
            << v3({frame(3, "APIC", apicData(0, "\0"_ba, png(16385, 1)))}) << QByteArray() << "";
        // The picture at the start would decode; the zeros after it take the data past 16 MiB, and
        // the frame is refused for its size.
        QTest::newRow("picture past 16 MiB")
            << v3({frame(3, "APIC", apicData(0, "\0"_ba, image + QByteArray(16 * 1024 * 1024, '\0')))})
            << QByteArray() << "";
    }
    void pictures()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, picture);
        QFETCH(QString, name);
        const QVariantMap record = readBytes(file);
        // Qualified because inside the class the plain name is this test function, which hides the
        // helper.
        const QList<TagPicture> found = sw::test::audio::pictures(record);
        // A missing name also reads as an empty string, which is what the rows without a title
        // expect.
        QCOMPARE(record.value("Name").toString(), name);
        if (picture.isEmpty()) {
            // Without a usable picture the key is left out, not set to an empty list.
            QVERIFY(!record.contains("Images"));
            return;
        }
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].data(), picture);
        // The reader's size is checked against the one that Qt gets by decoding the picture.
        QCOMPARE(found[0].pixelSize(), QImage::fromData(picture).size());
        // The record was read from bytes in memory, so the picture has to carry its data and can't
        // refer to a file.
        QVERIFY(!found[0].isStoredInFile());
        QVERIFY(found[0].toImage());
    }

    void picturesInFileOrder()
    {
        // The sizes differ so that they tell which picture came first; with two equal ones a swap
        // would go unnoticed.
        const QVariantMap record = readBytes(v3({frame(3, "APIC", apicData(0, "\0"_ba, png(1, 1))),
                                                 frame(3, "APIC", apicData(0, "\0"_ba, png(2, 2)))}));
        const QList<TagPicture> found = sw::test::audio::pictures(record);
        QCOMPARE(found.size(), 2);
        QCOMPARE(found[0].pixelSize(), QSize(1, 1));
        QCOMPARE(found[1].pixelSize(), QSize(2, 2));
    }
};

SW_TEST(TestAudioTagId3)
#include "tst_audiotagid3.moc"
