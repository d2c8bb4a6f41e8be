// Disc id and disc dictionary from tables of contents: ".TOC.plist" files and
// libcdio over a CUE sheet with a sparse BIN.
#include "FakeTocSource.h"
#include "TestSupport.h"
#include "import/CdioTocSource.h"
#include "import/DiscId.h"

#include <QTemporaryDir>

using namespace sw;

namespace {

// Starts are counted in blocks of 1/75 second. Because `data` defaults to false, `{15000}` in the
// tables below is an audio track and `{150, true}` a data track.
struct Track
{
    qlonglong start;
    bool data = false;
};

// The lead-out comes first in the argument list, unlike its place on the disc. Blocks go into the
// dictionary as 64-bit numbers, so a row can offer a start past 32 bits without it being cut on
// the way.
QVariantMap session(qlonglong leadout, const QList<Track>& tracks)
{
    QVariantList array;
    for (const Track& track : tracks)
        array.append(QVariantMap{{"Start Block", track.start}, {"Data", track.data}});
    return {{"Leadout Block", leadout}, {"Track Array", array}};
}

QVariant toc(const QVariantList& sessions)
{
    return QVariantMap{{"Sessions", sessions}};
}

// A disc without "CD Tracks" gives an empty list here and in offsets(), so a missing key shows up
// as a failed comparison.
QStringList lengths(const QVariantMap& disc)
{
    QStringList out;
    for (const QVariant& track : disc.value("CD Tracks").toList())
        out.append(track.toMap().value("Track Length").toString());
    return out;
}

QStringList offsets(const QVariantMap& disc)
{
    QStringList out;
    for (const QVariant& track : disc.value("CD Tracks").toList())
        out.append(track.toMap().value("Track Offset").toString());
    return out;
}

// The CDDB disc id as the published algorithm states it, over the tracks' start
// times in minutes and seconds (MSF) and the lead-out's.
QString publishedId(const QList<Track>& tracks, qlonglong leadout)
{
    // Frames are dropped here, before anything is added or subtracted: block 182 is 2 s 32 f and
    // counts as 2.
    auto msfSeconds = [](qlonglong frames) {
        const qlonglong minutes = frames / (60 * 75);
        const qlonglong seconds = (frames / 75) % 60;
        return minutes * 60 + seconds;
    };
    // Sums the decimal digits, so 402 gives 4 + 0 + 2 = 6, and 0 gives 0 because the loop doesn't
    // run.
    auto digitSum = [](qlonglong n) {
        qlonglong sum = 0;
        for (; n > 0; n /= 10)
            sum += n % 10;
        return sum;
    };
    qlonglong n = 0;
    for (const Track& track : tracks)
        n += digitSum(msfSeconds(track.start));
    // Both times are cut to whole seconds before the subtraction; dividing the block difference by
    // 75 instead can come out one second lower. `first()` needs at least one track.
    const qlonglong t = msfSeconds(leadout) - msfSeconds(tracks.first().start);
    // Shifts bind tighter than `|`, so the digit sum modulo 255 fills the top byte, the seconds
    // the middle two and the track count the lowest. For starts 0, 15000, 30000 and a lead-out at
    // 45000, the digit sums are 0 + 2 + 4 = 6 and the time is 600 = 0x258, which gives 06025803.
    const quint32 id = quint32((n % 0xff) << 24 | t << 8 | tracks.size());
    // Without the padding, a digit sum below 16 would lose its leading zero: 0x06025803 prints as
    // "6025803".
    return QString::number(id, 16).rightJustified(8, u'0');
}

// Tracks of uneven lengths (2 to 7 minutes, rarely on whole seconds) from `first`.
QList<Track> pressedTracks(qlonglong first, int count, bool dataFirst)
{
    QList<Track> tracks;
    qlonglong start = first;
    for (int i = 0; i < count; ++i) {
        tracks.append(Track{start, dataFirst && i == 0});
        // Lists of more than 40 tracks get short ones, 2000 to 2699 blocks (about 27 to 36
        // seconds), so 99 tracks come to under an hour. The products with `i` scatter the lengths
        // but are the same on each run, which keeps the rows reproducible.
        const qlonglong length = count > 40 ? 2000 + (i * 389) % 700 : 9000 + (i * 7919) % 22000;
        // Two tracks out of three get 1 to 74 extra blocks, which spreads the starts over the
        // fractions of a second: `i` = 1 adds 37, `i` = 2 adds 74, `i` = 4 adds 148 % 75 = 73.
        start += length + (i % 3 == 0 ? 0 : 37 * i % 75);
    }
    return tracks;
}

// Ten frames into a second: before the fraction of a first track at 182 (2 s 32 f),
// where the whole seconds of the difference and the difference of whole seconds part.
qlonglong leadoutAfter(const QList<Track>& tracks)
{
    // The last track runs for about 190 seconds. Rounding down to the second takes off at most 74
    // blocks, so the lead-out stays at least 14187 blocks after the last start.
    const qlonglong end = tracks.last().start + 14251;
    return end - end % 75 + 10;
}

// Starts are 150, 1150, 2150 and so on. A lead-out at `count` * 1000 + 150 therefore gives the
// last track the same 1000 blocks as the others.
QList<Track> manyTracks(int count)
{
    QList<Track> tracks;
    for (int i = 0; i < count; ++i)
        tracks.append(Track{150 + 1000 * i});
    return tracks;
}

} // namespace

// The temporary directory belongs to the test object, so files written by one test function remain
// until the object is destroyed; names must differ between functions unless overwriting is meant.
class TestDiscId : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Returns a null string if the file can't be opened. On success the local QFile closes, and so
    // flushes, when the function returns, before the caller can hand the path to a reader.
    QString writeToc(const QString& name, const QVariant& value)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(PropertyList::writeXml(value));
        return path;
    }

private slots:
    // Qt Test runs discDictionary() once for each row. A null id or an empty `lengths` list
    // switches off the matching comparison there; the length of the disc is compared in each row.
    void discDictionary_data()
    {
        QTest::addColumn<QVariant>("toc");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("lengths");
        QTest::addColumn<QStringList>("offsets");
        QTest::addColumn<QString>("length");

        // 15000 blocks are 200 seconds, shown as 3:20. "CD Length" is the position of the lead-out
        // in whole seconds, 45000 / 75 = 600, and not the sum of the audio tracks, as the next
        // rows show.
        QTest::newRow("three tracks")
            << toc({session(45000, {{0}, {15000}, {30000}})}) << "06025803"
            << QStringList{"3:20", "3:20", "3:20"} << QStringList{"0", "15000", "30000"} << "600";
        // The first session has no audio, so the second supplies everything. Its starts are 202
        // and 402 seconds with digit sums 4 and 6, and 602 - 202 leaves 400 seconds for the id.
        QTest::newRow("data-only first session")
            << toc({session(6000, {{150, true}}), session(45150, {{15150}, {30150}})})
            << QString::asprintf("%02x%04x%02x", (4 + 6) % 255, 400, 2) << QStringList{"3:20", "3:20"}
            << QStringList{"15150", "30150"} << "602";
        // The id counts the data tracks of the session; the tracks shown are the audio ones.
        QTest::newRow("mixed mode: data first")
            << toc({session(45150, {{150, true}, {15150}, {30150}})})
            << QString::asprintf("%02x%04x%02x", 2 + 4 + 6, 600, 3) << QStringList{"3:20", "3:20"}
            << QStringList{"15150", "30150"} << "602";
        // An audio track's length runs to the next audio track or the lead-out, passing over data:
        // (30150 - 150) / 75 = 400 seconds, or 6:40.
        QTest::newRow("data between audio tracks")
            << toc({session(45150, {{150}, {15150, true}, {30150}})})
            << QString::asprintf("%02x%04x%02x", 2 + 4 + 6, 600, 3) << QStringList{"6:40", "3:20"}
            << QStringList{"150", "30150"} << "602";
        // The track is 74 blocks long, one short of a second. Start and lead-out both fall in
        // second 2, so the id's time is 0 while the disc length is still 2.
        QTest::newRow("frames below a second")
            << toc({session(224, {{150}})}) << QString::asprintf("%02x%04x%02x", 2, 0, 1)
            << QStringList{"0:00"} << QStringList{"150"} << "2";
        // 601 - 1 whole seconds; the 44940 blocks between them would give 599.
        QTest::newRow("playing time: whole seconds of the lead-out less those of the start")
            << toc({session(45080, {{140}})}) << QString::asprintf("%02x%04x%02x", 1, 600, 1)
            << QStringList{"9:59"} << QStringList{"140"} << "601";
        // 99 tracks is the highest count accepted; refused_data() has the same layout with 100.
        // The lead-out at 99150 gives 99150 / 75 = 1322 seconds.
        QTest::newRow("99 tracks") << toc({session(99 * 1000 + 150, manyTracks(99))}) << QString()
                                   << QStringList() << QStringList() << "1322";
    }
    void discDictionary()
    {
        QFETCH(QVariant, toc);
        QFETCH(QString, id);
        QFETCH(QStringList, lengths);
        QFETCH(QStringList, offsets);
        QFETCH(QString, length);

        const std::optional<QVariantMap> disc = fillTOCData(toc);
        QVERIFY(disc);
        // Tests for null, not for empty: a row that gave "" would have its id compared.
        if (!id.isNull())
            QCOMPARE(disc->value("CD ID").toString(), id);
        if (!lengths.isEmpty()) {
            // The `::` is needed because the fetched variables `lengths` and `offsets` hide the
            // helper functions of the same names.
            QCOMPARE(::lengths(*disc), lengths);
            QCOMPARE(::offsets(*disc), offsets);
        }
        QCOMPARE(disc->value("CD Length").toString(), length);
        // QVariantMap returns its keys sorted, so the list must be in that order, with "CD Disc
        // Offsets" ahead of "CD ID". Comparing whole lists also catches any extra key. The offsets
        // key is optional here; publishedDiscIds() checks its contents.
        QStringList keys{"CD ID", "CD Length", "CD Tracks"};
        if (disc->contains("CD Disc Offsets"))
            keys.prepend("CD Disc Offsets");
        QCOMPARE(disc->keys(), keys);
    }

    // Tables of contents as pressed discs have them, against ids that the published
    // algorithm gives over every track of the session.
    void publishedDiscIds_data()
    {
        QTest::addColumn<QVariant>("toc");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("audioOffsets");
        QTest::addColumn<QStringList>("discOffsets"); // empty: the disc has no data track

        // `counted` holds the tracks of the session whose id is expected, and `leadout` is that
        // session's lead-out. They are passed apart from `sessions` because a disc may have
        // further sessions that must not enter the id.
        auto row = [](const char* name, const QVariantList& sessions, const QList<Track>& counted,
                      qlonglong leadout) {
            QStringList audio;
            QStringList all;
            bool data = false;
            for (const Track& track : counted) {
                all.append(QString::number(track.start));
                if (!track.data)
                    audio.append(QString::number(track.start));
                data = data || track.data;
            }
            QTest::newRow(name) << toc(sessions) << publishedId(counted, leadout) << audio
                                << (data ? all : QStringList());
        };
        // Block 150 is exactly 2 seconds, 182 lies 32 frames into that second, and 33000 puts the
        // first track at 440 seconds. With 99 tracks the digit sum passes 255, so the modulo in
        // the id matters.
        for (const qlonglong first : {150, 182, 33000}) {
            for (const int count : {12, 20, 99}) {
                const QList<Track> tracks = pressedTracks(first, count, false);
                const qlonglong leadout = leadoutAfter(tracks);
                // The text behind qPrintable() is a temporary that lives until this call ends, so
                // `row` must not keep the pointer.
                row(qPrintable(QString("first at %1, %2 tracks").arg(first).arg(count)),
                    {session(leadout, tracks)}, tracks, leadout);
            }
        }
        // Enhanced CD: the audio session first, the data session after the gap
        // between sessions (11,400 blocks); the id is the audio session's.
        const QList<Track> audio = pressedTracks(182, 14, false);
        const qlonglong audioEnd = leadoutAfter(audio);
        // Only the audio session is passed as `counted`, so the expected disc offsets are empty
        // although session 2 holds a data track. The data session's lead-out, 60000 blocks after
        // its start, must not be taken for the audio one.
        row("enhanced CD, data in session 2",
            {session(audioEnd, audio), session(audioEnd + 11400 + 60000, {{audioEnd + 11400, true}})}, audio,
            audioEnd);
        // Mixed mode: the data track is track 1 of the same session.
        const QList<Track> mixed = pressedTracks(150, 11, true);
        // All 11 tracks count towards the id and appear in the disc offsets, while the audio
        // offsets hold the 10 tracks after the first.
        const qlonglong mixedEnd = leadoutAfter(mixed);
        row("mixed mode, data track 1", {session(mixedEnd, mixed)}, mixed, mixedEnd);
    }
    void publishedDiscIds()
    {
        QFETCH(QVariant, toc);
        QFETCH(QString, id);
        QFETCH(QStringList, audioOffsets);
        QFETCH(QStringList, discOffsets);

        const std::optional<QVariantMap> disc = fillTOCData(toc);
        QVERIFY(disc);
        QCOMPARE(disc->value("CD ID").toString(), id);
        QCOMPARE(offsets(*disc), audioOffsets);
        // A missing key reads as an empty list, so this also holds for discs without the offsets
        // key.
        QCOMPARE(disc->value("CD Disc Offsets").toStringList(), discOffsets);
    }

    // Each table departs from a valid one in a single respect, so a row that fails points to the
    // check concerned. A refusal is an empty optional, never a partly filled dictionary.
    void refused_data()
    {
        QTest::addColumn<QVariant>("toc");
        QTest::newRow("not a dictionary") << QVariant(QVariantList{});
        QTest::newRow("no sessions") << QVariant(QVariantMap{{"Tracks", 1}});
        QTest::newRow("data tracks only") << toc({session(45000, {{150, true}})});
        QTest::newRow("100 tracks") << toc({session(100 * 1000 + 150, manyTracks(100))});
        QTest::newRow("blocks descending") << toc({session(45000, {{15000}, {150}})});
        QTest::newRow("blocks equal") << toc({session(45000, {{150}, {150}})});
        // The starts still ascend here, so the order check alone would let this table through.
        QTest::newRow("negative block") << toc({session(45000, {{-150}, {150}})});
        // The last track would have no length; the lead-out must lie beyond the last start, not on
        // it.
        QTest::newRow("lead-out at the last start") << toc({session(15000, {{150}, {15000}})});
        QTest::newRow("lead-out missing")
            << toc({QVariantMap{{"Track Array", QVariantList{QVariantMap{{"Start Block", 150}}}}}});
        QTest::newRow("start block missing") << toc({QVariantMap{
            {"Leadout Block", 45000}, {"Track Array", QVariantList{QVariantMap{{"Data", false}}}}}});
        // Cut to 32 bits this start would become 0, a valid block, so the range has to be checked
        // on the full value.
        QTest::newRow("start block past 32 bits") << toc({session(45000, {{qlonglong(1) << 33}})});
        // QVariant would turn the text "150" into a number if asked, so the stored type has to be
        // checked before any conversion.
        QTest::newRow("start block as text") << toc({QVariantMap{
            {"Leadout Block", 45000}, {"Track Array", QVariantList{QVariantMap{{"Start Block", "150"}}}}}});
    }
    void refused()
    {
        QFETCH(QVariant, toc);
        QCOMPARE(fillTOCData(toc), std::nullopt);
    }

    void framesAndDigitSums()
    {
        const FramesString zero = getFramesString(0);
        QCOMPARE((QList<int>{zero.minutes, zero.seconds, zero.frames}), (QList<int>{0, 0, 0}));
        // 13500 + 525 + 12 blocks split into 3 minutes, 7 seconds and 12 frames.
        const FramesString some = getFramesString(4500 * 3 + 75 * 7 + 12);
        QCOMPARE((QList<int>{some.minutes, some.seconds, some.frames}), (QList<int>{3, 7, 12}));
        QCOMPARE(cddb_sum(0), 0);
        QCOMPARE(cddb_sum(402), 6);
        QCOMPARE(cddb_sum(99999), 45);
        // The fourth entry is the lead-out and isn't part of the count of 3. The tracks' later
        // fields are zero, yet the digit sum must come to 6, so the starts have to come from the
        // first field.
        const track entries[] = {{0, 0, 0, 0}, {15000, 0, 0, 0}, {30000, 0, 0, 0}, {45000, 10, 0, 0}};
        QCOMPARE(cddb_discid(3, entries), 0x06025803u);
    }

    void firstDriveWithAnAudioDisc()
    {
        const QString notPlist = m_dir.filePath("garbage.plist");
        QFile garbage(notPlist);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("not a property list");
        garbage.close();
        const QString dataOnly = writeToc("data.TOC.plist", toc({session(6000, {{150, true}})}));
        const QString audio = writeToc("audio.TOC.plist", toc({session(45000, {{0}, {15000}, {30000}})}));

        // The order matters: a missing file, an unreadable one and a disc without audio come
        // before the audio disc, and none of them may end the search.
        FakeTocSource drives({m_dir.filePath("missing.plist"), notPlist, dataOnly, audio});
        const std::optional<QVariantMap> disc = getTOCData(drives);
        QVERIFY(disc);
        QCOMPARE(disc->value("CD ID").toString(), QString("06025803"));
        // Given a path instead of a dictionary, fillTOCData() must reach the same result as the
        // search over the drives.
        QCOMPARE(fillTOCData(audio), disc);

        FakeTocSource none({dataOnly});
        QCOMPARE(getTOCData(none), std::nullopt);
    }

    void libcdioReadsACueSheet()
    {
        // Mixed mode: 3:20 of data, then two audio tracks of 3:20; the BIN holds 2352-byte sectors.
        const QString cue = m_dir.filePath("disc.cue");
        QFile sheet(cue);
        QVERIFY(sheet.open(QIODevice::WriteOnly));
        // INDEX times are minutes, seconds and frames from the start of the BIN, so they lack the
        // 150 blocks (2 seconds) that precede the first track on a disc: 03:20:00 is 15000 here
        // and 15150 in the table read.
        sheet.write("FILE \"disc.bin\" BINARY\n"
                    "  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"
                    "  TRACK 02 AUDIO\n    INDEX 01 03:20:00\n"
                    "  TRACK 03 AUDIO\n    INDEX 01 06:40:00\n");
        sheet.close();
        QFile bin(m_dir.filePath("disc.bin"));
        QVERIFY(bin.open(QIODevice::WriteOnly));
        // 45000 sectors are 600 seconds, which gives the third track its 3:20 up to the end of the
        // file. Resizing sets that size without writing about 106 MB.
        QVERIFY(bin.resize(qint64(45000) * 2352)); // sparse
        bin.close();

        // The first sheet doesn't exist and must be passed over, which leaves one table.
        CdioTocSource source = CdioTocSource::cueSheets({m_dir.filePath("none.cue"), cue});
        const QVariantList tables = source.tablesOfContents();
        QCOMPARE(tables.size(), 1);
        const QVariantMap sessionRead = tables.first().toMap().value("Sessions").toList().value(0).toMap();
        QCOMPARE(sessionRead.value("Leadout Block").toLongLong(), 45150);

        // The source has already been read once above, so it must be able to deliver its tables
        // again.
        const std::optional<QVariantMap> disc = getTOCData(source);
        QVERIFY(disc);
        QCOMPARE(offsets(*disc), (QStringList{"15150", "30150"}));
        QCOMPARE(lengths(*disc), (QStringList{"3:20", "3:20"}));
        // Starts at 2, 202 and 402 seconds (digit sums 2, 4 and 6), 600 seconds to the
        // lead-out, three tracks: the data track counts.
        QCOMPARE(disc->value("CD ID").toString(), QString("0c025803"));
        QCOMPARE(disc->value("CD Length").toString(), QString("602"));
    }
};

SW_TEST(TestDiscId)
#include "tst_discid.moc"
