// The discs the CDDB lookup stored, read back for the audio-CD sheet, when the
// stored values have the wrong shape too.
#include "TestSupport.h"
#include "import/StoredCDDBDiscs.h"
#include "import/TrackTable.h"
#include "platform/Defaults.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// The names and IDs differ, so a result shows which disc survived, and "bb" can serve as the ID
// that present() never stores.
const QVariantMap discA{{"Name", "A"}, {"CDDisc", true}, {"DISC CDDB ID", "aa"}};
const QVariantMap discB{{"Name", "B"}, {"CDDisc", true}, {"DISC CDDB ID", "bb"}};
const QVariantMap track1{{"Name", "T1"}, {"Track ID", 0}};

} // namespace

// The shape rows and the table test pass values straight to fromValues, while present() goes
// through the shared defaults.
class TestStoredCDDBDiscs : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void shapes_data()
    {
        QTest::addColumn<QVariant>("discs");
        QTest::addColumn<QVariant>("songs");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("trackCounts");
        // Songs nest two deep: the outer list has an entry per disc, the inner one that disc's
        // tracks. The explicit QVariant keeps the nesting, since braces around a single list may
        // be read as a copy of it.
        QTest::newRow("one disc") << QVariant(QVariantList{discA})
                                  << QVariant(QVariantList{QVariant(QVariantList{track1})})
                                  << QStringList{"A"} << QList<int>{1};
        QTest::newRow("no array") << QVariant(discA) << QVariant() << QStringList() << QList<int>();
        // Unusable songs don't cost the disc its place: it still gets a track list, with 0 tracks.
        QTest::newRow("no songs") << QVariant(QVariantList{discA}) << QVariant("x") << QStringList{"A"}
                                  << QList<int>{0};
        // Discs and songs pair by position. The skipped entry 0 has two tracks and B's entry 1 has
        // one, so a count of 1 shows that B kept its own list.
        QTest::newRow("a disc that is no dictionary is skipped with its tracks")
            << QVariant(QVariantList{"junk", discB})
            << QVariant(QVariantList{QVariantList{track1, track1}, QVariantList{track1}}) << QStringList{"B"}
            << QList<int>{1};
        // The 5 must still yield an empty list for A; dropping it would move B's single track to
        // A.
        QTest::newRow("a track list of the wrong shape is empty")
            << QVariant(QVariantList{discA, discB}) << QVariant(QVariantList{5, QVariantList{track1}})
            << QStringList({"A", "B"}) << QList<int>({0, 1});
    }
    void shapes()
    {
        QFETCH(QVariant, discs);
        QFETCH(QVariant, songs);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, trackCounts);
        const sw::StoredCDDBDiscs stored = sw::StoredCDDBDiscs::fromValues(discs, songs);
        QStringList actualNames;
        for (const QVariantMap& disc : stored.discs)
            actualNames.append(disc.value("Name").toString());
        QCOMPARE(actualNames, names);
        QList<int> counts;
        for (const sw::TrackList& list : stored.trackLists)
            counts.append(int(list.tracks.size()));
        // Comparing whole lists also checks that there are as many track lists as expected.
        QCOMPARE(counts, trackCounts);
    }

    void wrongTrackShowsEmpty()
    {
        // The junk track comes first, so T1 in row 1 shows that the bad entry still takes up row
        // 0.
        const sw::StoredCDDBDiscs stored = sw::StoredCDDBDiscs::fromValues(
            QVariantList{discA}, QVariantList{QVariant(QVariantList{"junk", track1})});
        sw::TrackTable table(sw::TrackTable::libraryColumns(), "Track ID");
        table.setLists(stored.trackLists);
        table.clickColumn("number");
        table.setChosenLists({0});
        QCOMPARE(table.rowCount(), 2);
        // QString equality treats null and empty alike, so this asks only for no text.
        QCOMPARE(table.text(0, "name"), QString());
        QCOMPARE(table.text(1, "name"), QString("T1"));
        QVERIFY(!table.record(1).contains("PlayList Name")); // the lookup's records carry their own
    }

    void present()
    {
        sw::Defaults::resetShared();
        // Only discs are set here, without track lists, and fromPreferences() must still return
        // the one disc.
        sw::Defaults::standard().setObject(QVariantList{discA}, "FTCDDBDiscs");
        QVERIFY(sw::StoredCDDBDiscs::isDiscPresent("aa"));
        QVERIFY(!sw::StoredCDDBDiscs::isDiscPresent("bb"));
        QCOMPARE(sw::StoredCDDBDiscs::fromPreferences().discs.size(), 1);
        sw::Defaults::resetShared();
    }
};

SW_TEST(TestStoredCDDBDiscs)
#include "tst_storedcddbdiscs.moc"
