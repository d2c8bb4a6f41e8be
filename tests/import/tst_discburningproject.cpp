// Brasero and K3b audio projects as the music pane's project source. The
// projects are written by hand here after each program's project reader and
// writer (brasero-project-parse.c, K3b's AudioDoc::saveDocumentData): Brasero's
// percent-escaped titles and nanosecond boundaries, K3b's ZIP archive with
// "maindata.xml", its CD-Text and "mm:ss:ff" offsets, and a track to the end of
// its file, whose length comes from the file's tags. Projects of other kinds,
// other programs' files and hostile archives are refused with a message.
#include "DiscProjectAudio.h"
#include "MusicFolderFixture.h"
#include "TestSupport.h"
#include "import/AudioTagReader.h"
#include "import/DiscBurningProject.h"
#include "import/ZipMember.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <zlib.h>

namespace {

// One entry for zip() to write. The tests fill it by position, as in {"maindata.xml", xml, true,
// 10}, so the order of the fields is part of its use: a new one belongs at the end, with a
// default.
struct Member
{
    QByteArray name;
    QByteArray data;
    bool deflate = true;
    qint64 claimedSize = -1; // the size the directory states (-1: the true one)
    // Kept apart from directoryExtra because a ZIP entry states its extra fields twice and the two
    // may differ in length, as they do in k3bProjectAsK3bWritesIt.
    QByteArray localExtra{}; // extra fields of the local header and of the directory entry
    QByteArray directoryExtra{};
};

// ZIP numbers are little-endian, so the low byte goes first whatever the machine: 0x0403 is
// written as 03 04. Bits above the sixteenth are dropped without notice.
void put16(QByteArray& out, quint32 value)
{
    out.append(char(value & 0xff)).append(char(value >> 8 & 0xff));
}
// The low half goes first, which with put16 gives the four bytes in rising order: 0x04034b50 comes
// out as 50 4b 03 04, the "PK" mark of a local header.
void put32(QByteArray& out, quint32 value)
{
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

// Packs the data in one call as the raw deflate stream a ZIP member holds. The negative window
// bits leave out zlib's own header and checksum; with them in place a ZIP reader would not find
// deflate data where it looks for it.
QByteArray deflated(const QByteArray& data)
{
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound has to follow deflateInit2, since the bound depends on the stream's settings. A
    // buffer of that size lets a single deflate() with Z_FINISH reach the end, so no loop is
    // needed; truncate() then cuts the unused rest.
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// A ZIP archive as KDE's archive classes write a K3b project.
QByteArray zip(const QList<Member>& members)
{
    QByteArray out;
    QByteArray directory;
    for (const Member& member : members) {
        const QByteArray packed = member.deflate ? deflated(member.data) : member.data;
        // The checksum is taken over the unpacked bytes, as ZIP asks, also for a stored member. It
        // stays true when claimedSize is set, so such an archive is wrong in its size alone.
        const quint32 crc =
            crc32(0, reinterpret_cast<const Bytef*>(member.data.constData()), uInt(member.data.size()));
        // A claimed size goes into the local header and the directory entry alike, while the
        // packed size beside it stays true. With claimedSize 10 the two places agree with each
        // other and only the unpacked data contradicts them.
        const quint32 size = quint32(member.claimedSize >= 0 ? member.claimedSize : member.data.size());
        // Taken before the local header is appended, so it is the position of that header's mark:
        // 0 for the first member. The directory entry ends with it, and a reader finds the member
        // through it.
        const quint32 offset = quint32(out.size());
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0);
        // The method is 8 for deflate and 0 for stored. It must match what went into `packed`
        // above and be the same in the directory entry below.
        put16(out, member.deflate ? 8 : 0);
        put32(out, 0);
        put32(out, crc);
        put32(out, quint32(packed.size()));
        put32(out, size);
        put16(out, quint32(member.name.size()));
        put16(out, quint32(member.localExtra.size()));
        out += member.name + member.localExtra + packed;

        // The directory is gathered in a buffer of its own while the members go to `out`, because
        // in the file it has to stand behind the last member in one piece.
        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, 0);
        put16(directory, member.deflate ? 8 : 0);
        put32(directory, 0);
        put32(directory, crc);
        put32(directory, quint32(packed.size()));
        put32(directory, size);
        put16(directory, quint32(member.name.size()));
        put16(directory, quint32(member.directoryExtra.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory += member.name + member.directoryExtra;
    }
    // The end record names the directory's position, so it is noted before the directory is
    // appended.
    const quint32 start = quint32(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    // The count is written twice, for this disk and for the whole archive. They are equal as the
    // archive has one part; the two zeros before them are the disk numbers.
    put16(out, quint32(members.size()));
    put16(out, quint32(members.size()));
    put32(out, quint32(directory.size()));
    put32(out, start);
    put16(out, 0);
    return out;
}

// Builds the XML of a whole project whose disc is titled "Summer Mix". The root is a parameter so
// that a project of another kind can be made with the same body. Root and contents go in
// unescaped, so a caller passes well-formed XML, such as the output of k3bTrack().
QByteArray k3bMainData(const QByteArray& root, const QByteArray& contents)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root +
           ">\n <general><writing_mode>auto</writing_mode></general>\n"
           " <normalize>no</normalize>\n"
           " <cd-text activated=\"yes\"><title>Summer Mix</title><artist>Various</artist></cd-text>\n"
           " <contents>\n" +
           contents + " </contents>\n</" + root + ">\n";
}

// Builds one track for the contents of k3bMainData(). The sources are XML elements put in as they
// are, and one track may have several. An empty title still leaves a <title> element, with nothing
// in it.
QByteArray k3bTrack(const QByteArray& sources, const QByteArray& title, const QByteArray& artist)
{
    return "  <track>\n   <sources>" + sources + "</sources>\n   <cd-text><title>" + title +
           "</title><artist>" + artist + "</artist></cd-text>\n  </track>\n";
}

// The bytes this process has read from files so far.
qint64 bytesRead()
{
    // The kernel's count for this process under Linux. "rchar" counts what read calls returned,
    // also when it came from the page cache, so a file read before still counts. Elsewhere the
    // file is missing and the result is -1, which the caller has to check.
    QFile io("/proc/self/io");
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("rchar: "))
            return line.mid(7).toLongLong();
    }
    return -1;
}

// The MP3 at `path` behind an ID3v2 tag of `padding` bytes in place of its own.
QByteArray behindALargeTag(const QString& path, qint64 padding)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray audio = file.readAll();
    // An ID3v2 tag has a header of 10 bytes whose last four give the length of the rest, seven
    // bits to a byte. Bytes 0, 0, 2, 1 make 2 * 128 + 1 = 257, so 267 bytes go and the audio
    // frames come first.
    if (audio.startsWith("ID3")) {
        const auto b = [&](int i) { return qint64(uchar(audio[i]) & 0x7f); };
        audio.remove(0, qsizetype(10 + (b(6) << 21 | b(7) << 14 | b(8) << 7 | b(9))));
    }
    // The length is given because the literal holds zero bytes: without it the array would end at
    // the first of them and the header would be two bytes short.
    QByteArray out("ID3\x03\x00\x00", 6);
    // The tag's length is written back in the same seven-bit form, highest part first. 16 MiB is 8
    // << 21, so its bytes are 08 00 00 00. Four times seven bits hold lengths below 256 MiB.
    for (int shift : {21, 14, 7, 0})
        out.append(char(padding >> shift & 0x7f));
    return out + QByteArray(qsizetype(padding), '\0') + audio;
}

// The record expected for one track. An empty time or artist leaves its key out instead of storing
// an empty text, and as whole maps are compared, a reader that adds the key with an empty value
// fails the test.
QVariantMap record(const QString& disc, const QString& name, const QString& time, const QString& artist)
{
    QVariantMap r{{"PlayList Name", disc}, {"Name", name}};
    if (!time.isEmpty())
        r.insert("Total Time", time);
    if (!artist.isEmpty())
        r.insert("Artist", artist);
    return r;
}

} // namespace

// Most tests here build a project in memory and hand it to fromBytes(), or to read() where the
// file itself matters, then compare the records with record() or the error text. They share m_dir,
// so each file written there needs a name that no other test relies on, and m_tagged, which
// initTestCase() sets before the tests run.
class TestDiscBurningProject : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // The fixture project's maindata.xml, its audio written afresh into a folder of that name and
    // the project pointed there (K3b keeps whole paths).
    bool projectOverWrittenAudio(const QString& folder, const QString& fixture, QByteArray& moved,
                                 const QString& script = sw::test::discaudio::kAudioScript)
    {
        const QString audio = m_dir.filePath(folder);
        // The result is the reason for a failure, so an empty optional means success. It is
        // printed as a warning because the caller sees only false.
        const std::optional<QString> failed = sw::test::discaudio::writeAudio(audio, script);
        if (failed) {
            qWarning("%s", qPrintable(*failed));
            return false;
        }
        QFile file(sw::test::fixturePath("discprojects/" + fixture));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        // Read through the same ZIP reader and with the same size limit as the projects
        // themselves, so the fixture has to stay within kMaxProjectBytes.
        const std::optional<QByteArray> mainData =
            sw::readZipMember(file.readAll(), "maindata.xml", sw::DiscBurningProject::kMaxProjectBytes);
        if (!mainData)
            return false;
        moved = *mainData;
        // Replaces the folder wherever it occurs, in the bytes of the XML. The project's files are
        // named by whole paths, so without this they would be looked for in the folder of the
        // machine that wrote the fixture, and neither lengths nor tags could be read.
        moved.replace(sw::test::discaudio::kWrittenFolder, audio.toUtf8());
        return true;
    }
    QString m_tagged; // an MP3 whose tags give its length

private slots:
    void initTestCase()
    {
        m_tagged = sw::test::fixturePath("audio/vbr-id3v2-id3v1.mp3");
        // Many tests compare a length with the one the tags of this file give. Were that empty, a
        // missing length could pass for a right one, so the run stops here first.
        QVERIFY(!sw::getDataFromID3Tag(m_tagged).value("Total Time").toString().isEmpty());
    }

    void braseroProject()
    {
        const QByteArray uri = QUrl::fromLocalFile(m_tagged).toEncoded();
        // Three tracks for three ways to a length. The first runs from 0 to 181,000,000,000 ns,
        // which is 181 s or 3:01. The second runs from 1 s to 241 s, so 4:00, its two seconds of
        // silence not added. The third has no boundaries and takes the length from its file, which
        // is why that one must exist.
        const QByteArray project =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<braseroproject>\n<version>0.2</version>\n"
            "<label>Road Trip &amp; Co</label>\n<track>\n"
            "<audio>\n<uri>file:///music/one.ogg</uri>\n<start>0</start>\n<end>181000000000</end>\n"
            "<title>First%20Song</title>\n<artist>Ann%C3%A9e</artist>\n</audio>\n"
            "<audio>\n<uri>file:///music/two%20b.flac</uri>\n<silence>2000000000</silence>\n"
            "<start>1000000000</start>\n<end>241000000000</end>\n</audio>\n"
            "<audio>\n<uri>" +
            uri + "</uri>\n<title>To%20the%20End</title>\n</audio>\n</track>\n</braseroproject>\n";
        QString error;
        const std::optional<QVariantList> records =
            sw::DiscBurningProject::fromBytes(project, "trip.brasero", &error);
        // The optional is tested before it is used below; on failure the reader's own message is
        // printed.
        QVERIFY2(records, qPrintable(error));
        const QString tagged = sw::getDataFromID3Tag(m_tagged).value("Total Time").toString();
        QVERIFY(!tagged.isEmpty());
        // The second track has no title and is named after its file, percent-escapes decoded and
        // the suffix dropped: "two%20b.flac" becomes "two b".
        QCOMPARE(*records, QVariantList({record("Road Trip & Co", "First Song", "3:01", "Année"),
                                         record("Road Trip & Co", "two b", "4:00", QString()),
                                         record("Road Trip & Co", "To the End", tagged, QString())}));
    }

    void k3bProject_data()
    {
        QTest::addColumn<QByteArray>("sources");
        QTest::addColumn<QString>("time");
        // Offsets are minutes, seconds and frames, so the track runs from 1 s to 3 min 26 s and
        // lasts 3:25. The file does not exist: with an end offset given, the length comes from the
        // offsets alone.
        QTest::newRow("trimmed file")
            << QByteArray("<file url=\"/music/a.mp3\" start_offset=\"00:01:00\" end_offset=\"03:26:00\" />")
            << "3:25";
        // The sources of a track add up: two minutes of the file and thirty seconds of silence
        // make 2:30.
        QTest::newRow("file and silence")
            << QByteArray("<file url=\"/music/a.mp3\" start_offset=\"00:00:00\" end_offset=\"02:00:00\" />"
                          "<silence length=\"00:30:00\" />")
            << "2:30";
        // Both offsets are zero, so the whole length of the CD track counts.
        QTest::newRow("a CD track") << QByteArray("<cdtrack length=\"04:00:00\" start_offset=\"00:00:00\" "
                                                  "end_offset=\"00:00:00\"><title_number>3</title_number>"
                                                  "<disc_id>1a2b</disc_id></cdtrack>")
                                    << "4:00";
        // A source of unknown kind makes the length unknown but does not refuse the project: the
        // track is still listed, without a "Total Time" key.
        QTest::newRow("an unknown source") << QByteArray("<mystery />") << QString();
    }
    void k3bProject()
    {
        QFETCH(QByteArray, sources);
        QFETCH(QString, time);
        const QByteArray archive =
            zip({{"mimetype", "application/x-k3b", false},
                 {"maindata.xml", k3bMainData("k3b_audio_project", k3bTrack(sources, "Sunny", "Bee"))}});
        QString error;
        const std::optional<QVariantList> records =
            sw::DiscBurningProject::fromBytes(archive, "mix.k3b", &error);
        QVERIFY2(records, qPrintable(error));
        QCOMPARE(*records, QVariantList({record("Summer Mix", "Sunny", time, "Bee")}));
    }

    void k3bTrackToTheEndOfItsFile()
    {
        // An end offset of zero means the end of the file, not an empty track, so the length has
        // to be read from the file.
        const QByteArray file =
            "<file url=\"" + m_tagged.toUtf8() + "\" start_offset=\"00:00:00\" end_offset=\"00:00:00\" />";
        const QString path = m_dir.filePath("whole.k3b");
        QVERIFY(sw::test::audio::writeFile(
            path,
            zip({{"maindata.xml", k3bMainData("k3b_audio_project", k3bTrack(file, QByteArray(), "X"))}})));
        QString error;
        const std::optional<QVariantList> records = sw::DiscBurningProject::read(path, &error);
        QVERIFY2(records, qPrintable(error));
        // Without a CD-Text title the track is named by its file's tags; its
        // CD-Text artist stays.
        QCOMPARE(records->value(0).toMap().value("Name"), sw::getDataFromID3Tag(m_tagged).value("Name"));
        QCOMPARE(records->value(0).toMap().value("Artist"), QVariant("X"));
        QCOMPARE(records->value(0).toMap().value("Total Time"),
                 sw::getDataFromID3Tag(m_tagged).value("Total Time"));
    }

    // The project K3b 22.12 wrote (tests/fixtures/discprojects/README.md): a FLAC
    // split in two, an Ogg Vorbis with five seconds of silence added, Opus, MP3
    // and WAV files played to their ends, CD-Text only for the last track. The
    // MP3 files got their tags after K3b saw them.
    void k3bProjectK3bWrote()
    {
        // QSKIP leaves the test function at once, so a machine without the tools that make the
        // audio reports a skipped test, not a failed one.
        if (const QStringList missing = sw::test::discaudio::missingTools(); !missing.isEmpty())
            QSKIP(qPrintable("not installed: " + missing.join(", ")));
        QByteArray moved;
        QVERIFY(projectOverWrittenAudio("k3b-audio", "k3b-compilation.k3b", moved));
        QString error;
        const std::optional<QVariantList> records = sw::DiscBurningProject::fromBytes(
            zip({{"mimetype", "application/x-k3b", false}, {"maindata.xml", moved}}), "compilation.k3b",
            &error);
        QVERIFY2(records, qPrintable(error));
        // Without a CD-Text title the disc is called by the project's file name.
        const QString disc = "compilation";
        // CD-Text stands only at the last track, so "Steady" by "Ole" can come only from the
        // file's tags. The two halves of "long" keep the name of their common file and have a
        // length each.
        QCOMPARE(*records,
                 QVariantList({record(disc, "long", "1:02", ""), record(disc, "long", "1:02", ""),
                               record(disc, "song", "1:07", ""), record(disc, "voice", "0:47", ""),
                               record(disc, "Steady", "0:21", "Ole"), record(disc, "vbr", "0:19", ""),
                               record(disc, "Tone Poem", "0:12", "Sine Band")}));
    }

    // Projects K3b 22.12 wrote of MP3 files, no CD-Text typed in: each disc is
    // called by its project's file name, as K3b shows it.
    void k3bProjectsOfMp3Files_data()
    {
        using namespace sw::test::discaudio;
        // The name of each script and its tools travels with the row, so a missing tool skips the
        // rows that need it and leaves the others to run.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("tools");
        QTest::addColumn<QVariantList>("records");
        // Varying bit rate without a Xing header: K3b guesses the lengths
        // (00:06:26, 00:05:14, 00:10:09); Brasero shows 00:31 for each, as long as they play.
        const QString night = "Night Drive";
        QTest::newRow("varying bit rate, no Xing header")
            << "Night Drive.k3b" << kAudioScript << kAudioTools
            << QVariantList({record(night, "bare", "0:31", ""), record(night, "bare44", "0:31", ""),
                             record(night, "bare44q2", "0:31", "")});
        // Free format (bit-rate index 0): K3b shows 00:11:12 and 00:04:09.
        const QString free = "Free Format";
        QTest::newRow("free format") << "Free Format.k3b" << kFreeFormatScript << kFreeFormatTools
                                     << QVariantList({record(free, "free8k", "0:11", ""),
                                                      record(free, "free44", "0:04", "")});
        // A Xing header claiming 3,080 frames in the bytes of 308 (1:20 at 5.6
        // kbit/s, below the 32 of MPEG-1 Layer III): K3b shows 00:08:08.
        QTest::newRow("Xing header claiming ten times the frames")
            << "Xing Lie.k3b" << kXingLieScript << kXingLieTools
            << QVariantList({record("Xing Lie", "xinglie", "0:08", "")});
    }
    void k3bProjectsOfMp3Files()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, script);
        QFETCH(QStringList, tools);
        QFETCH(QVariantList, records);
        if (const QStringList missing = sw::test::discaudio::missingTools(tools); !missing.isEmpty())
            QSKIP(qPrintable("not installed: " + missing.join(", ")));
        QByteArray moved;
        // The audio folder is named after the fixture without its suffix, "Free Format" for "Free
        // Format.k3b", so the files of one row do not mix with those of another.
        QVERIFY(projectOverWrittenAudio(QFileInfo(fixture).completeBaseName(), fixture, moved, script));
        // The project goes to disk under the fixture's own name because that name, without the
        // suffix, is the disc title the records are expected to have.
        const QString path = m_dir.filePath(fixture);
        QVERIFY(sw::test::audio::writeFile(
            path, zip({{"mimetype", "application/x-k3b", false}, {"maindata.xml", moved}})));
        QString error;
        const std::optional<QVariantList> read = sw::DiscBurningProject::read(path, &error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(*read, records);
    }

    // The project Brasero 3.12 wrote (tests/fixtures/discprojects/README.md):
    // its lengths are its own, a pause is a gap of its own and no part of a
    // track, and a track split in two keeps the halves in the order Brasero saved.
    void braseroProjectBraseroWrote()
    {
        QString error;
        const std::optional<QVariantList> records = sw::DiscBurningProject::read(
            sw::test::fixturePath("discprojects/brasero-roadmix.brasero"), &error);
        QVERIFY2(records, qPrintable(error));
        const QString disc = "Road Mix";
        // No audio is written for this test, so lengths and names have to come out of the project
        // file. The split track shows as two records of "vbr" with 0:09 each, not joined into one.
        QCOMPARE(*records, QVariantList({record(disc, "long", "2:05", ""), record(disc, "song", "1:02", ""),
                                         record(disc, "voice", "0:47", ""), record(disc, "tune", "0:33", ""),
                                         record(disc, "cbr", "0:21", ""), record(disc, "vbr", "0:09", ""),
                                         record(disc, "vbr", "0:09", ""), record(disc, "tone", "0:12", "")}));
    }

    // A length under a second has no duration text: the key is left out, as for
    // an unknown length, never set to the empty text.
    void lengthsUnderASecond_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        // 8,700,000 ns are 8.7 ms, which is no whole second.
        QTest::newRow("Brasero: 8.7 ms")
            << "a.brasero"
            << QByteArray("<braseroproject><track><audio><uri>file:///music/a.ogg</uri><start>0</start>"
                          "<end>8700000</end><title>a</title></audio></track></braseroproject>");
        // A length without colons is a plain count of frames. At 75 frames a second, 40 of them
        // are a little over half a second.
        QTest::newRow("K3b: 40 frames")
            << "a.k3b"
            << zip({{"maindata.xml",
                     k3bMainData("k3b_audio_project", k3bTrack("<silence length=\"40\" />", "a", "b"))}});
    }
    void lengthsUnderASecond()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QString error;
        const std::optional<QVariantList> records = sw::DiscBurningProject::fromBytes(bytes, name, &error);
        QVERIFY2(records, qPrintable(error));
        QVERIFY(!records->value(0).toMap().contains("Total Time"));
    }

    // The work a project may ask for is bounded: tracks, sources, nesting.
    void bounded_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        // One more than allowed, the smallest number that must be refused. The message names the
        // limit itself, hence the `tracks - 1` below.
        const int tracks = sw::DiscBurningProject::kMaxTracks + 1;
        QTest::newRow("too many Brasero tracks")
            << "t.brasero"
            << "<braseroproject><track>" + QByteArray("<audio><title>a</title></audio>").repeated(tracks) +
                   "</track></braseroproject>"
            << QString("t.brasero: it holds more than %1 tracks").arg(tracks - 1);
        // Each track has a single source of one frame, so there is nothing to measure, and the
        // message has to speak of tracks, not of sources.
        QTest::newRow("too many K3b tracks")
            << "t.k3b"
            << zip({{"maindata.xml",
                     k3bMainData("k3b_audio_project",
                                 k3bTrack("<silence length=\"1\"/>", "a", "b").repeated(tracks))}})
            << QString("t.k3b: it holds more than %1 tracks").arg(tracks - 1);
        // Here the sources all sit in one track, so the limit on tracks is not reached and the one
        // on sources has to answer.
        QTest::newRow("too many sources")
            << "s.k3b"
            << zip({{"maindata.xml",
                     k3bMainData("k3b_audio_project",
                                 k3bTrack(QByteArray("<silence length=\"1\"/>")
                                              .repeated(sw::DiscBurningProject::kMaxSources + 1),
                                          "a", "b"))}})
            << QString("s.k3b: it holds more than %1 sources").arg(sw::DiscBurningProject::kMaxSources);
        // Far beyond any limit on purpose: a reader that called itself once for each level would
        // run out of stack before it could refuse the project.
        const int deep = 1000000;
        QTest::newRow("a million elements deep in a title")
            << "n.brasero"
            << "<braseroproject><track><audio><title>" + QByteArray("<a>").repeated(deep) +
                   QByteArray("</a>").repeated(deep) + "</title></audio></track></braseroproject>"
            << QString("n.brasero: its elements are nested more than %1 deep")
                   .arg(sw::DiscBurningProject::kMaxNesting);
        // The elements stand where tracks are expected and have a name the format does not know.
        // Skipped elements count towards the nesting as well. The 200 levels must stay above
        // kMaxNesting for this row to mean anything.
        QTest::newRow("deep in an element not read")
            << "n.k3b"
            << zip({{"maindata.xml", k3bMainData("k3b_audio_project", QByteArray("<x>").repeated(200) +
                                                                          QByteArray("</x>").repeated(200))}})
            << QString("n.k3b: its elements are nested more than %1 deep")
                   .arg(sw::DiscBurningProject::kMaxNesting);
    }
    void bounded()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        QString error;
        QVERIFY(!sw::DiscBurningProject::fromBytes(bytes, name, &error));
        // The whole text is compared, file name included, so a project refused for another reason
        // than the row's does not pass.
        QCOMPARE(error, why);
    }

    // A track's length comes from its file's audio header: a large tag in front
    // is skipped unread, and a file named by many tracks is measured once.
    void lengthFromTheAudioHeaderAlone()
    {
        const QString large = m_dir.filePath("large tag.mp3");
        QVERIFY(sw::test::audio::writeFile(large, behindALargeTag(m_tagged, 16 * 1024 * 1024)));
        // Neither offset is given, which like a zero end offset means the whole file.
        const QByteArray file = "<file url=\"" + large.toUtf8() + "\" />";
        const QString path = m_dir.filePath("large.k3b");
        QVERIFY(sw::test::audio::writeFile(
            path, zip({{"maindata.xml",
                        k3bMainData("k3b_audio_project", k3bTrack(file, "Long", "X").repeated(20))}})));
        const qint64 before = bytesRead();
        // Without the kernel's count the difference below would say nothing, so the test fails
        // here instead of passing on -1.
        QVERIFY(before >= 0);
        QString error;
        const std::optional<QVariantList> records = sw::DiscBurningProject::read(path, &error);
        // Taken right after the reading, before getDataFromID3Tag() below reads the file again and
        // adds to the count.
        const qint64 read = bytesRead() - before;
        QVERIFY2(records, qPrintable(error));
        QCOMPARE(records->size(), 20);
        // The last of the twenty is checked: a file measured once still has to give its length to
        // each track that names it. The audio is that of m_tagged, so its length is the same
        // behind the large tag.
        QCOMPARE(records->value(19).toMap().value("Total Time"),
                 sw::getDataFromID3Tag(m_tagged).value("Total Time"));
        // The count takes in everything read in between, the project included. The bound does not
        // grow with the number of tracks: twice kMaxLengthBytes for twenty tracks of one file.
        QVERIFY2(read < 2 * sw::DiscBurningProject::kMaxLengthBytes, qPrintable(QString::number(read)));
    }

    // The files are measured with progress, and Stop ends the reading.
    void progressAndStop()
    {
        const QString other = m_dir.filePath("other.mp3");
        // QFile::copy() fails when the target exists, so the place is cleared first.
        QFile::remove(other);
        QVERIFY(QFile::copy(m_tagged, other));
        // Two files and a silence, in a track that is repeated three times below: six mentions of
        // files, but two to measure. The silence has nothing to measure and takes no part in the
        // count.
        const QByteArray sources = "<file url=\"" + m_tagged.toUtf8() + "\" /><file url=\"" + other.toUtf8() +
                                   "\" /><silence length=\"75\" />";
        const QByteArray archive = zip(
            {{"maindata.xml", k3bMainData("k3b_audio_project", k3bTrack(sources, "a", "b").repeated(3))}});
        QList<QPair<int, int>> steps;
        sw::DiscBurningProject::Polling polling{.stop = [] { return false; },
                                                .progress =
                                                    [&](int done, int count) {
                                                        steps.append({done, count});
                                                    }};
        QString error;
        QVERIFY2(sw::DiscBurningProject::fromBytes(archive, "p.k3b", &error, polling), qPrintable(error));
        // Progress is told once before the first file and once after each, so two files give three
        // steps and the last reaches the full count.
        QCOMPARE(steps, (QList<QPair<int, int>>{{0, 2}, {1, 2}, {2, 2}}));

        // Needed before the second run: the new stop function asks whether any step was told, and
        // the three left from the first run would stop it before it began.
        steps.clear();
        polling.stop = [&] { return !steps.isEmpty(); };
        QVERIFY(!sw::DiscBurningProject::fromBytes(archive, "p.k3b", &error, polling));
        QCOMPARE(error, QString("p.k3b: the reading was stopped"));
        // Stop turns true with the first step, so the reading ends before a file is reported as
        // measured and {1, 2} never comes.
        QCOMPARE(steps, (QList<QPair<int, int>>{{0, 2}}));
    }

    // Stop is asked inside a file too, while its frames are counted (8 MiB of
    // MPEG headers that never chain, tests/fixtures/audio/make-length-reproducers.py):
    // the reading ends there, stopped.
    void stopInsideAFile()
    {
        const QString folder = m_dir.filePath("reproducers");
        const std::optional<QString> failed = sw::test::discaudio::writeLengthReproducers(folder, 1, 8192);
        QVERIFY2(!failed, qPrintable(failed.value_or(QString())));
        const QByteArray archive =
            zip({{"maindata.xml", k3bMainData("k3b_audio_project", k3bTrack("<file url=\"" + folder.toUtf8() +
                                                                                "/never-chaining.mp3\" />",
                                                                            "a", "b"))}});
        QList<QPair<int, int>> steps;
        int asked = 0;
        // The first two questions are answered with no, the third and all later ones with yes. As
        // the count only grows, a stop once given is not taken back when it is asked again.
        const sw::DiscBurningProject::Polling polling{.stop = [&] { return ++asked > 2; },
                                                      .progress =
                                                          [&](int done, int count) {
                                                              steps.append({done, count});
                                                          }};
        QString error;
        QVERIFY(!sw::DiscBurningProject::fromBytes(archive, "p.k3b", &error, polling));
        QCOMPARE(error, QString("p.k3b: the reading was stopped"));
        // Only the step before the file is told. One for a finished file would claim a length that
        // was never found.
        QCOMPARE(steps, (QList<QPair<int, int>>{{0, 1}}));
        // Asked before the file, while its first piece and its second were counted, and after.
        QCOMPARE(asked, 4);
    }

    // One file named through many spellings of its path (a link, "/./",
    // "/proc/self/cwd/...") is measured once, as one device and inode.
    void oneFileThroughManySpellings()
    {
        const QString link = m_dir.filePath("link.mp3");
        QFile::remove(link);
        QVERIFY(QFile::link(m_tagged, link));
        const QFileInfo tagged(m_tagged);
        // The third spelling goes through the link to the process's working directory, so the path
        // is made relative to that same directory. It is the same file by a path that shares no
        // beginning with the first.
        QStringList spellings{m_tagged, link, "/proc/self/cwd/" + QDir::current().relativeFilePath(m_tagged)};
        // Each round adds one more "/." before the file name: "/d/./f", then "/d/././f", all
        // different as texts and all the same file. It goes on up to kMaxTracks, the most tracks a
        // project may hold without being refused.
        for (int dots = 1; spellings.size() < sw::DiscBurningProject::kMaxTracks; ++dots)
            spellings.append(tagged.absolutePath() + QString("/.").repeated(dots) + "/" + tagged.fileName());
        QByteArray tracks;
        for (const QString& spelling : spellings)
            tracks += k3bTrack("<file url=\"" + spelling.toUtf8() + "\" />", "t", "a");
        const QByteArray archive = zip({{"maindata.xml", k3bMainData("k3b_audio_project", tracks)}});
        QList<QPair<int, int>> steps;
        const sw::DiscBurningProject::Polling polling{.stop = [] { return false; },
                                                      .progress =
                                                          [&](int done, int count) {
                                                              steps.append({done, count});
                                                          }};
        QString error;
        const std::optional<QVariantList> records =
            sw::DiscBurningProject::fromBytes(archive, "p.k3b", &error, polling);
        QVERIFY2(records, qPrintable(error));
        // A count of 1 shows that the spellings were taken for one file before the measuring
        // began, not merely that a result was reused.
        QCOMPARE(steps, (QList<QPair<int, int>>{{0, 1}, {1, 1}}));
        QCOMPARE(records->size(), spellings.size());
        const QVariant time = sw::getDataFromID3Tag(m_tagged).value("Total Time");
        QVERIFY(!time.toString().isEmpty());
        // Every track still gets the length, under whatever spelling it names the file.
        for (const QVariant& record : *records)
            QCOMPARE(record.toMap().value("Total Time"), time);
    }

    // Times out of range are refused (the track's length is unknown), never wrapped.
    void timesOutOfRange_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("time");
        const auto brasero = [](const QByteArray& start, const QByteArray& end) {
            return "<braseroproject><track><audio><uri>file:///music/a.ogg</uri><start>" + start +
                   "</start><end>" + end + "</end><title>a</title></audio></track></braseroproject>";
        };
        const auto k3b = [](const QByteArray& sources) {
            return zip({{"maindata.xml", k3bMainData("k3b_audio_project", k3bTrack(sources, "a", "b"))}});
        };
        // Each number fits in 64 bits, but their difference does not.
        QTest::newRow("Brasero: INT64_MAX - INT64_MIN")
            << "a.brasero" << brasero("-9223372036854775808", "9223372036854775807") << QString();
        // From -180 s to 0 would come out as a plausible 3:00, so a negative start has to be
        // refused for itself and not by its result.
        QTest::newRow("Brasero: a negative start")
            << "b.brasero" << brasero("-180000000000", "0") << QString();
        // The largest end is in range and must be kept: 9,223,372,036 whole seconds are 106,751
        // days, 23 hours, 47 minutes and 16 seconds.
        QTest::newRow("Brasero: the largest end")
            << "c.brasero" << brasero("0", "9223372036854775807") << "106751:23:47:16";
        // A minute is 60 * 75 = 4,500 frames. The minutes fit in 64 bits, the product of about 4.5
        // * 10^20 does not.
        QTest::newRow("K3b: minutes times 4500")
            << "a.k3b" << k3b("<silence length=\"99999999999999999:00:00\" />") << QString();
        QTest::newRow("K3b: INT64_MAX frames times 1000")
            << "b.k3b" << k3b("<silence length=\"9223372036854775807\" />") << QString();
        // Times 1000 this count passes 2^64 and would wrap to 13,500,384, which divided by 75 is
        // 180,005 ms, a believable 3:00. The true length is in range when whole seconds and the
        // remaining frames are converted apart, and that is what is expected.
        QTest::newRow("K3b: frames that wrapped to three minutes")
            << "c.k3b" << k3b("<silence length=\"18446744073723052\" />") << "2846719764:11:7:20";
        QTest::newRow("K3b: an end offset out of range")
            << "d.k3b"
            << k3b("<file url=\"/music/a.mp3\" start_offset=\"0\" end_offset=\"99999999999999999:00:00\" />")
            << QString();
        // Each silence is 6 * 10^18 ms, which fits in 64 bits; the two together are 1.2 * 10^19,
        // which does not. So the adding needs a check as well as the conversion.
        QTest::newRow("K3b: a sum out of range")
            << "e.k3b" << k3b(QByteArray("<silence length=\"450000000000000000\" />").repeated(2))
            << QString();
        QTest::newRow("K3b: a CD track of INT64_MAX frames")
            << "f.k3b" << k3b("<cdtrack length=\"9223372036854775807\" />") << QString();
        // 691752902764108199 frames are 9223372036854775986 ms: the seconds fit, the rest does not.
        QTest::newRow("K3b: an end offset just past the largest")
            << "g.k3b"
            << k3b("<file url=\"" + m_tagged.toUtf8() +
                   "\" start_offset=\"0\" end_offset=\"691752902764108199\" />")
            << QString();
        // The count of the row before, now as a silence. It is 9,223,372,036,854,775 s and 74
        // frames; the seconds fit as milliseconds, but the 986 ms of the frames lead 179 past the
        // largest value.
        QTest::newRow("K3b: silence just past the largest")
            << "h.k3b" << k3b("<silence length=\"691752902764108199\" />") << QString();
    }
    void timesOutOfRange()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, time);
        QString error;
        const std::optional<QVariantList> records = sw::DiscBurningProject::fromBytes(bytes, name, &error);
        QVERIFY2(records, qPrintable(error));
        // A missing key reads as the empty text here, so an empty `time` stands for an unknown
        // length. The project itself is accepted in every row; only the length is given up.
        QCOMPARE(records->value(0).toMap().value("Total Time").toString(), time);
    }

    // K3b writes its project through KDE's ZIP writer: "mimetype" first and
    // stored, then "maindata.xml" deflated, each with an extended-timestamp extra
    // field (longer in the local header than in the directory), and the XML
    // through QDomDocument, whose document type names the root.
    void k3bProjectAsK3bWritesIt()
    {
        const QByteArray mainData =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE k3b_audio_project>\n"
            "<k3b_audio_project>\n <general>\n  <writing_mode>auto</writing_mode>\n </general>\n"
            " <cd-text activated=\"yes\">\n  <title>Summer Mix</title>\n  <artist>Various</artist>\n"
            " </cd-text>\n <contents>\n  <track>\n   <sources>\n"
            "    <file url=\"/music/a.mp3\" start_offset=\"00:00:00\" end_offset=\"03:25:00\"/>\n"
            "   </sources>\n   <index0>00:00:00</index0>\n   <cd-text>\n    <title>Sunny</title>\n"
            "    <artist>Bee</artist>\n   </cd-text>\n  </track>\n </contents>\n</k3b_audio_project>\n";
        // An identifier, the size of what follows and the data: 0d00 is 13, one byte of flags and
        // twelve of times. The field takes 17 bytes in the local header.
        const QByteArray stamp = QByteArray::fromHex("5554") + QByteArray::fromHex("0d00") +
                                 QByteArray::fromHex("07") + QByteArray(12, '\x61');
        // Here the size is 5, one byte of flags and four of time, so the field takes 9 bytes in
        // the directory. A reader that used the directory's length to find the packed data would
        // begin 8 bytes too early.
        const QByteArray shortStamp = QByteArray::fromHex("5554") + QByteArray::fromHex("0500") +
                                      QByteArray::fromHex("01") + QByteArray(4, '\x61');
        const QByteArray archive = zip({{"mimetype", "application/x-k3b", false, -1, stamp, shortStamp},
                                        {"maindata.xml", mainData, true, -1, stamp, shortStamp}});
        // Checks the archive built here, not the reader: a local header has 30 bytes before the
        // name, and the two at offset 8 are the method, zero for stored.
        QVERIFY(archive.mid(30, 8) == "mimetype" && archive.mid(8, 2) == QByteArray(2, '\0'));
        QString error;
        const std::optional<QVariantList> records =
            sw::DiscBurningProject::fromBytes(archive, "mix.k3b", &error);
        QVERIFY2(records, qPrintable(error));
        QCOMPARE(*records, QVariantList({record("Summer Mix", "Sunny", "3:25", "Bee")}));
    }

    // Only a bare document type naming a project's root is accepted; which
    // kind of project it is the reading says afterwards.
    void documentTypes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("doctype");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("K3b's own") << "a.k3b" << QByteArray("<!DOCTYPE k3b_audio_project>") << true;
        QTest::newRow("Brasero's root") << "a.brasero" << QByteArray("<!DOCTYPE braseroproject>") << true;
        // The document type names another kind than the root element, which is still
        // k3b_audio_project. The project is read, so the kind is taken from the root.
        QTest::newRow("another K3b root") << "b.k3b" << QByteArray("<!DOCTYPE k3b_data_project>") << true;
        QTest::newRow("another program's root") << "g.k3b" << QByteArray("<!DOCTYPE html>") << false;
        QTest::newRow("K3b's root in Brasero's")
            << "b.brasero" << QByteArray("<!DOCTYPE k3b_audio_project>") << false;
        // Which names are allowed depends on the program the file belongs to, so a name that is
        // right in a .k3b is refused in a .brasero.
        QTest::newRow("an entity") << "c.k3b"
                                   << QByteArray("<!DOCTYPE k3b_audio_project [<!ENTITY a \"aaaa\">]>")
                                   << false;
        // Even an empty pair of brackets is refused; it is their presence that counts, not what
        // they declare.
        QTest::newRow("an empty subset") << "d.k3b" << QByteArray("<!DOCTYPE k3b_audio_project []>") << false;
        QTest::newRow("a system identifier")
            << "e.k3b" << QByteArray("<!DOCTYPE k3b_audio_project SYSTEM \"http://example.org/k3b.dtd\">")
            << false;
        QTest::newRow("a public identifier")
            << "f.k3b" << QByteArray("<!DOCTYPE k3b_audio_project PUBLIC \"-//K3b//EN\" \"k3b.dtd\">")
            << false;
    }
    void documentTypes()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, doctype);
        QFETCH(bool, accepted);
        const bool k3b = name.endsWith(".k3b");
        const QByteArray xml =
            k3b ? k3bMainData("k3b_audio_project", k3bTrack("<silence length=\"75\" />", "a", "b"))
                : QByteArray(
                      "<braseroproject><track><audio><title>a</title></audio></track></braseroproject>");
        // A document type has to stand behind the XML declaration and before the root. The K3b
        // text begins with a declaration, so the type goes in after its first line; the Brasero
        // text has none and gets it in front. The line break is copied twice, which XML allows
        // there.
        const QByteArray declared =
            xml.startsWith("<?xml") ? xml.left(xml.indexOf('\n') + 1) + doctype + xml.mid(xml.indexOf('\n'))
                                    : doctype + xml;
        QString error;
        const std::optional<QVariantList> records = sw::DiscBurningProject::fromBytes(
            k3b ? zip({{"maindata.xml", declared}}) : declared, name, &error);
        QCOMPARE(bool(records), accepted);
        if (!accepted)
            QCOMPARE(error, name + ": document type declarations are not accepted");
    }

    void refused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        QTest::newRow("a data project")
            << "d.brasero"
            << QByteArray("<braseroproject><version>0.2</version><track><data><graft><path>/a</path>"
                          "</graft></data></track></braseroproject>")
            << "data or video project";
        QTest::newRow("no tracks") << "e.brasero"
                                   << QByteArray("<braseroproject><label>x</label></braseroproject>")
                                   << "holds no tracks";
        // The name in the document type is not a project's root and the label would use the
        // entity. The message has to be the one about declarations, so the text is refused before
        // the entity is expanded.
        QTest::newRow("entity expansion")
            << "x.brasero"
            << QByteArray("<!DOCTYPE b [<!ENTITY a "
                          "\"aaaaaaaa\">]><braseroproject><label>&a;</label></braseroproject>")
            << "document type declarations";
        QTest::newRow("another program's XML")
            << "p.brasero" << QByteArray("<plist><dict/></plist>") << "no Brasero project";
        // Only the file name at the start of the message is asked for, so the parser's own wording
        // may differ.
        QTest::newRow("broken XML") << "b.brasero" << QByteArray("<braseroproject><track><audio><uri>")
                                    << "b.brasero: ";
        QTest::newRow("a K3b data project")
            << "d.k3b" << zip({{"maindata.xml", k3bMainData("k3b_data_project", QByteArray())}})
            << "another kind (k3b_data_project)";
        // Should the fixture not open, the row gets no bytes and fails on its message, so a lost
        // file does not go unnoticed.
        QFile data(sw::test::fixturePath("discprojects/Backup.k3b"));
        QTest::newRow("the data project K3b 22.12 wrote")
            << "Backup.k3b" << (data.open(QIODevice::ReadOnly) ? data.readAll() : QByteArray())
            << "it is a K3b project of another kind (k3b_data_project), not an audio one";
        QTest::newRow("no ZIP") << "n.k3b" << QByteArray("<k3b_audio_project/>") << "no ZIP archive";
        QTest::newRow("no maindata.xml")
            << "m.k3b" << zip({{"other.xml", "<x/>"}}) << "holds no maindata.xml";
        // 32 MiB of spaces pack into a small archive, so the limit has to hold for the unpacked
        // size.
        QTest::newRow("bomb") << "z.k3b" << zip({{"maindata.xml", QByteArray(32 * 1024 * 1024, ' ')}})
                              << "larger than";
        // Claims 10 bytes for a much longer member. Data that do not fit the stated size make the
        // member broken; they are not cut to that size.
        QTest::newRow("size lies") << "l.k3b"
                                   << zip({{"maindata.xml", k3bMainData("k3b_audio_project", QByteArray()),
                                            true, 10}})
                                   << "maindata.xml is broken";
        // 60 bytes hold the local header, the name and the first 18 bytes of packed data. The
        // directory and the end record are gone, and without them it is no archive.
        QTest::newRow("cut short")
            << "c.k3b" << zip({{"maindata.xml", k3bMainData("k3b_audio_project", QByteArray())}}).left(60)
            << "no ZIP archive";
        // The name's suffix chooses the reader, so the content does not matter here.
        QTest::newRow("another file type") << "a.ctc" << QByteArray("x") << "only Brasero";
    }
    void refused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        QString error;
        QVERIFY(!sw::DiscBurningProject::fromBytes(bytes, name, &error));
        // Two conditions: the message begins with the file's name, so the user sees which project
        // was refused, and it holds the row's reason.
        QVERIFY2(error.startsWith(name + ": ") && error.contains(why), qPrintable(error));
    }

    void missingAndLargeFiles()
    {
        QString error;
        QVERIFY(!sw::DiscBurningProject::read(m_dir.filePath("none.brasero"), &error));
        QCOMPARE(error, QString("none.brasero: no such file"));
        const QString large = m_dir.filePath("large.brasero");
        QFile file(large);
        // resize() gives the file its length without a byte being written, one more than is
        // allowed, so the test needs no large buffer.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(sw::DiscBurningProject::kMaxProjectBytes + 1));
        file.close();
        QVERIFY(!sw::DiscBurningProject::read(large, &error));
        // `error` still holds the text of the missing file from above, which has no "larger than",
        // so this passes only if the second call set its own message.
        QVERIFY(error.contains("larger than"));
    }
};

// The class is declared in a source file, so the code moc makes for its Q_OBJECT has to be
// included below it, where the class is already known.
SW_TEST(TestDiscBurningProject)
#include "tst_discburningproject.moc"
