// The track table of the music sheets without widgets: filter over the six
// keys, sorting by slots with their directions, in the user's collation with
// Rhythmbox's ties, the selection kept by identity, records and artwork within
// 400, and drag reordering by position.
#include "TestSupport.h"
#include "import/TrackTable.h"

#include <QTest>

namespace {

// Drives TrackTable without widgets: the tests build track lists, hand them over with setLists,
// choose playlists or folders, then click columns, filter, select or move rows and read the result
// back. The builders here make two overlapping playlists, and tracks under the keys of a library
// or of a folder. A row number means a place among the rows shown, so it changes with the choice,
// sort and filter. Moving rows needs the order of the number column and, for playlists, a single
// chosen list. Tests that depend on collation set the default locale before the table is filled.
QVariantMap song(int id, const QString& name, const QString& artist, const QString& extra = QString())
{
    // The album is "Al" and the name, so Beta's is "AlBeta". Without extra the year is just "19";
    // "77" makes it 1977. Genre and Comment hold words that the filter test expects not to find.
    return {{"Track ID", id},       {"Name", name},         {"Artist", artist},
            {"Album", "Al" + name}, {"Year", "19" + extra}, {"Total Time", "4:05"},
            {"Composer", ""},       {"Genre", "Needle"},    {"Comment", "hidden"}};
}

// Track 2 is in both playlists under the same id, which lets the selection test follow it from one
// to the other. Delta is the one song with a full year.
std::vector<sw::TrackList> lists()
{
    sw::TrackList first{"First", {song(1, "Alpha", "Zed"), song(2, "Beta", "abba"), song(3, "Gamma", "Mid")}};
    sw::TrackList second{"Second", {song(2, "Beta", "abba"), song(4, "Delta", "Abc", "77")}};
    std::vector<sw::TrackList> out;
    out.push_back(first);
    out.push_back(second);
    return out;
}

// Reads the column from top to bottom as shown, so the result follows the chosen lists, the filter
// and the sort.
QStringList column(const sw::TrackTable& table, const QString& identifier)
{
    QStringList out;
    for (int row = 0; row < table.rowCount(); ++row)
        out.append(table.text(row, identifier));
    return out;
}

// A track of the library's keys (or the tag reader's, for a folder).
QVariantMap libraryTrack(const QString& name, const QString& artist, const QString& album,
                         const QVariant& disc, const QVariant& number, const QString& file,
                         bool folder = false)
{
    QVariantMap t{{"Name", name}, {"Artist", artist}, {"Album", album}};
    // An invalid variant, as {} gives, leaves the key out altogether. The ties test needs this to
    // tell a track without a disc from one on disc 1.
    if (disc.isValid())
        t.insert(folder ? "DiscNumber" : "Disc Number", disc);
    if (number.isValid())
        t.insert(folder ? "TrackNumber" : "Track Number", number);
    // A library holds a file URL and a folder a plain path. Both lie under /m, so choosing the
    // folder "/m" shows the folder tracks.
    t.insert(folder ? "Path" : "Location", folder ? "/m/" + file : "file:///m/" + file);
    return t;
}

// The collation of the default locale, set for a test and put back after it.
class DefaultLocale
{
public:
    // The default locale belongs to the whole process, and the guard must be a named local: a
    // temporary would put the locale back before the table sorts.
    explicit DefaultLocale(const QString& name) { QLocale::setDefault(QLocale(name)); }
    // Sets the system locale, which is Qt's default in a process that has set no other.
    ~DefaultLocale() { QLocale::setDefault(QLocale::system()); }
};

// Holds both playlists with none chosen yet, so a test picks its own by position with
// setChosenLists.
sw::TrackTable libraryTable()
{
    sw::TrackTable table(sw::TrackTable::libraryColumns(), "Track ID");
    table.setLists(lists());
    return table;
}

} // namespace

class TestTrackTable : public QObject
{
    Q_OBJECT
private slots:
    void startsSortedByArtist()
    {
        sw::TrackTable table = libraryTable();
        table.setChosenLists({0});
        // Case is ignored: by code point "abba" would come last.
        QCOMPARE(column(table, "artist"), QStringList({"abba", "Mid", "Zed"}));
        // The numbers follow the order shown: abba belongs to the second track of the list and yet
        // shows 1.
        QCOMPARE(column(table, "number"), QStringList({"1", "2", "3"}));
        // A column the table does not have reads as an empty text.
        QCOMPARE(table.text(0, "unknown"), QString());
    }

    void twoPlaylistsNumberedOn()
    {
        sw::TrackTable table = libraryTable();
        table.clickColumn("number");
        // The choice is given out of order and with a list that does not exist. First's three rows
        // still come before Second's two, and 7 adds nothing.
        table.setChosenLists({1, 0, 7});
        QCOMPARE(column(table, "name"), QStringList({"Alpha", "Beta", "Gamma", "Beta", "Delta"}));
        // The number counts from 0 through both lists: Delta is at index 1 of the second, after
        // three rows of the first, so 3 + 1 = 4.
        QCOMPARE(table.record(4).value("Playlist Track ID"), QVariant(4));
        QCOMPARE(table.record(4).value("PlayList Name"), QVariant("Second"));
        QCOMPARE(table.record(1).value("PlayList Name"), QVariant("First"));
        // Reading the records above must leave the stored tracks as they were given.
        QVERIFY(!table.lists()[0].tracks[0].contains("Playlist Track ID")); // records are made when asked
    }

    void filter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("none") << QString() << QStringList({"Beta", "Delta"});
        QTest::newRow("name, any case") << "delt" << QStringList{"Delta"};
        QTest::newRow("artist") << "ABB" << QStringList{"Beta"};
        // Found in "AlBeta"; neither the name Beta nor the artist abba contains "alb", so the
        // album alone can give the match.
        QTest::newRow("album") << "alb" << QStringList{"Beta"};
        QTest::newRow("year") << "1977" << QStringList{"Delta"};
        // Both songs last 4:05, so neither is filtered out.
        QTest::newRow("duration") << "4:05" << QStringList({"Beta", "Delta"});
        // Both songs have the genre Needle, so an empty result shows that the filter skips that
        // key.
        QTest::newRow("genre is not searched") << "needle" << QStringList();
        QTest::newRow("comment is not searched") << "hidden" << QStringList();
    }
    void filter()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, names);
        sw::TrackTable table = libraryTable();
        table.clickColumn("number");
        table.setChosenLists({1});
        table.setFilter(filter);
        QCOMPARE(column(table, "name"), names);
    }

    void sortClicks_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("ascending");
        // The table starts as after a click on "artist".
        QTest::newRow("artist again flips") << false << QStringList{"artist"} << 3 << false;
        QTest::newRow("another column starts ascending") << false << QStringList{"name"} << 1 << true;
        // Artist is turned to descending, then name takes slot 1. Coming back to artist changes
        // the slot again, so the click does not flip but finds the direction that slot 3 kept.
        QTest::newRow("back to a flipped slot keeps it")
            << false << QStringList{"artist", "name", "artist"} << 3 << false;
        // The two columns have different slots here, so the click on composer is its first and
        // leaves it ascending.
        QTest::newRow("library year and composer differ")
            << false << QStringList{"year", "composer"} << 6 << true;
        // Both columns use slot 6 here, so the click on "File Name" counts as a repeat and flips
        // the direction that year started with.
        QTest::newRow("folder year then file name share slot 6")
            << true << QStringList{"year", "File Name"} << 6 << false;
        // Composer has slot 5 for a folder and slot 6 for a library. The first click chooses it
        // ascending and the second flips it.
        QTest::newRow("folder composer in slot 5")
            << true << QStringList{"composer", "composer"} << 5 << false;
        QTest::newRow("unknown column changes nothing") << false << QStringList{"nothing"} << 3 << true;
    }
    void sortClicks()
    {
        QFETCH(bool, folder);
        QFETCH(QStringList, clicks);
        QFETCH(int, slot);
        QFETCH(bool, ascending);
        // No lists are set: the clicks alone decide the slot and the direction.
        sw::TrackTable table(folder ? sw::TrackTable::folderColumns() : sw::TrackTable::libraryColumns(),
                             "Track ID");
        for (const QString& click : clicks)
            table.clickColumn(click);
        QCOMPARE(table.lastClickedSlot(), slot);
        QCOMPARE(table.sortAscending(), ascending);
    }

    // Texts in the user's collation, ignoring case, accents at their letter,
    // spaces and punctuation weighed after the letters (as glibc's, which
    // Rhythmbox sorts by).
    void collation_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QStringList>("order");
        const QString artists = "artist";
        QTest::newRow("German") << "de_DE" << artists
                                << QStringList({"apple", "Ärzte", "Ölberg", "Wave Artist", "zebra"});
        QTest::newRow("Swedish: Ä and Ö after Z")
            << "sv_SE" << artists << QStringList({"apple", "Wave Artist", "zebra", "Ärzte", "Ölberg"});
        // Folded, Ä and Ö become ä (U+00E4) and ö (U+00F6), both past z (U+007A), so they follow
        // zebra.
        QTest::newRow("C: by code point, case folded")
            << "C" << artists << QStringList({"apple", "Wave Artist", "zebra", "Ärzte", "Ölberg"});
        // By letters alone "longname" comes before "longplayer", n before p. If the space were
        // weighed first, Long Player would come ahead of Longname.
        QTest::newRow("a space after the letters")
            << "en_US"
            << "album" << QStringList({"Core", "Lo-Fi", "Longname", "Long Player"});
    }
    void collation()
    {
        QFETCH(QString, locale);
        QFETCH(QString, clicked);
        QFETCH(QStringList, order);
        // Set before the table is made and filled, so that the sort uses this locale.
        const DefaultLocale guard(locale);
        sw::TrackList list{"L",
                           {libraryTrack("1", "zebra", "Long Player", {}, {}, "1"),
                            libraryTrack("2", "Wave Artist", "Lo-Fi", {}, {}, "2"),
                            libraryTrack("3", "Ölberg", "Longname", {}, {}, "3"),
                            libraryTrack("4", "apple", "Core", {}, {}, "4"),
                            libraryTrack("5", "Ärzte", "Core", {}, {}, "5")}};
        sw::TrackTable table(sw::TrackTable::libraryColumns(), "Track ID");
        std::vector<sw::TrackList> one;
        one.push_back(list);
        table.setLists(std::move(one));
        table.setChosenLists({0});
        // The table starts sorted by artist, so a click on it would turn the order to descending.
        if (clicked != "artist")
            table.clickColumn(clicked);
        QStringList shown = column(table, clicked);
        // Two tracks share the album Core, and the expected order names it once.
        shown.removeDuplicates();
        QCOMPARE(shown, order);
    }

    // Ties broken as Rhythmbox breaks them: after the artist (or composer or
    // year) the album, then the disc (1 when none), the track number, the
    // title and the location; after the album the same from the disc on; after
    // the title the location. One order whatever order the list holds.
    void ties_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QStringList>("order");
        // The artists Mo, mo and MO are equal, so their tracks go by album. Alpha has A1 and A2 on
        // disc 1, then C1 and C2 on disc 3, split by location. Beta has B1 and B2 on disc 1, then
        // B3 on disc 2. Nu's two tracks differ in location alone, and Ö comes last.
        const QStringList byArtist{"A1", "A2", "C1", "C2", "B1", "B2", "B3", "D1", "D2", "E1"};
        // Descending turns the ties as well, so the expected order is the ascending one read
        // backwards.
        QStringList reversed = byArtist;
        std::reverse(reversed.begin(), reversed.end());
        QTest::newRow("artist") << false << "artist" << false << byArtist;
        QTest::newRow("artist, descending: the whole order turned") << false << "artist" << true << reversed;
        QTest::newRow("folder keys") << true << "artist" << false << byArtist;
        // No album first; E1 is on Alpha's disc 1 without a track number.
        QTest::newRow("album") << false << "album" << false
                               << QStringList({"D1", "D2", "E1", "A1", "A2", "C1", "C2", "B1", "B2", "B3"});
        // The titles run Ash, Dew, Fog, Rain, Sky, Snow, Sun. The two Rain tracks go by a1.ogg
        // before e1.ogg, and the two Sky tracks by c0.ogg before c1.ogg.
        QTest::newRow("title, then location")
            << false << "name" << false
            << QStringList({"D1", "D2", "B2", "B1", "A1", "E1", "C1", "C2", "B3", "A2"});
    }
    void ties()
    {
        QFETCH(bool, folder);
        QFETCH(QString, clicked);
        QFETCH(bool, descending);
        QFETCH(QStringList, order);
        const DefaultLocale guard("en_US");
        // Labelled (in "Comment") by album and place within it.
        QList<QVariantMap> tracks{
            libraryTrack("Rain", "Mo", "Alpha", {}, 1, "a1.ogg", folder), // A1: no disc counts as disc 1
            libraryTrack("Sun", "Mo", "Alpha", 1, 2, "a2.ogg", folder),   // A2
            libraryTrack("Fog", "Mo", "Beta", 1, 1, "b1.ogg", folder),    // B1
            libraryTrack("Dew", "Mo", "Beta", 1, 3, "b2.ogg", folder),    // B2
            libraryTrack("Snow", "Mo", "Beta", 2, 1, "b3.ogg", folder),   // B3
            libraryTrack("Sky", "mo", "alpha", 3, {}, "c1.ogg", folder),  // C2: Alpha in another case, disc 3
            libraryTrack("Sky", "MO", "ALPHA", 3, {}, "c0.ogg", folder),  // C1: the same but for the location
            libraryTrack("Ash", "Nu", "", {}, {}, "d1.ogg", folder),      // D1
            libraryTrack("Ash", "Nu", "", {}, {}, "d2.ogg", folder),      // D2
            libraryTrack("Rain", "Ö", "Alpha", {}, {}, "e1.ogg", folder)}; // E1
        // Parallel to the list above, so both must be changed together. The titles repeat, so the
        // label is what tells the tracks apart when the rows are read back.
        const QStringList labels{"A1", "A2", "B1", "B2", "B3", "C2", "C1", "D1", "D2", "E1"};
        for (int i = 0; i < tracks.size(); ++i)
            tracks[i].insert("Comment", labels.at(i));
        // The same tracks are loaded in two arrangements, so an order that leaned on the list's
        // own would fail in at least one of them.
        for (const bool turned : {false, true}) {
            sw::TrackList list{"L", {}};
            // Turned, the ten tracks go in backwards. Otherwise i * 3 % 10 gives 0, 3, 6, 9, 2, 5,
            // 8, 1, 4, 7, each once because 3 and 10 have no common factor. With a count divisible
            // by 3 some tracks would repeat and others be left out.
            for (int i = 0; i < tracks.size(); ++i)
                list.tracks.append(tracks.at(turned ? tracks.size() - 1 - i : (i * 3) % tracks.size()));
            sw::TrackTable table(folder ? sw::TrackTable::folderColumns() : sw::TrackTable::libraryColumns(),
                                 folder ? "Path" : "Track ID");
            std::vector<sw::TrackList> one;
            one.push_back(list);
            table.setLists(std::move(one));
            if (folder)
                table.setChosenFolders({"/m"});
            else
                table.setChosenLists({0});
            if (clicked != "artist")
                table.clickColumn(clicked);
            // Clicking the column already sorted by flips it. For artist this is the first click
            // made, for another column the second.
            if (descending)
                table.clickColumn(clicked);
            QStringList shown;
            for (int row = 0; row < table.rowCount(); ++row)
                shown.append(table.record(row).value("Comment").toString());
            QCOMPARE(shown, order);
        }
    }

    // Durations and years in the order of what they stand for, not of their digits: the
    // library's milliseconds and the tag reader's "m:ss" and "h:m:ss" alike.
    void numbersSortAsNumbers_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("order");
        // As text, 1000000 would come before 245000 and 59000.
        QTest::newRow("library milliseconds")
            << false << "duration" << QStringList({"600000", "1000000", "59000", "245000"})
            << QStringList({"59000", "245000", "600000", "1000000"});
        // 1:2:05 is 3725 seconds and 59:00 is 3540, so the track over an hour comes last although
        // it begins with a 1.
        QTest::newRow("folder durations, one over an hour")
            << true << "duration" << QStringList({"10:00", "1:2:05", "4:05", "59:00"})
            << QStringList({"4:05", "10:00", "59:00", "1:2:05"});
        // As text, 1977 would come before 999. The empty year goes ahead of both.
        QTest::newRow("years, none first") << false << "year" << QStringList({"2001", "999", "", "1977"})
                                           << QStringList({"", "999", "1977", "2001"});
    }
    void numbersSortAsNumbers()
    {
        QFETCH(bool, folder);
        QFETCH(QString, clicked);
        QFETCH(QStringList, values);
        QFETCH(QStringList, order);
        const QString key = clicked == "year" ? "Year" : "Total Time";
        sw::TrackList list{"L", {}};
        // The tracks share artist and album, and are named 0, 1, 2, 3 in the order given, so
        // sorting by anything but the clicked value would not give the expected order.
        for (int i = 0; i < values.size(); ++i) {
            QVariantMap track =
                libraryTrack(QString::number(i), "Mo", "Alpha", {}, {}, QString::number(i), folder);
            track.insert(key, values.at(i));
            list.tracks.append(track);
        }
        sw::TrackTable table(folder ? sw::TrackTable::folderColumns() : sw::TrackTable::libraryColumns(),
                             folder ? "Path" : "Track ID");
        std::vector<sw::TrackList> one;
        one.push_back(list);
        table.setLists(std::move(one));
        if (folder)
            table.setChosenFolders({"/m"});
        else
            table.setChosenLists({0});
        table.clickColumn(clicked);
        QCOMPARE(column(table, clicked), order);
    }

    void descendingNumbers()
    {
        sw::TrackTable table = libraryTable();
        table.setChosenLists({0});
        table.clickColumn("number");
        // The second click flips the number column, so the list is shown from its end.
        table.clickColumn("number");
        QCOMPARE(column(table, "name"), QStringList({"Gamma", "Beta", "Alpha"}));
    }

    void selectionKeptByTrackId()
    {
        sw::TrackTable table = libraryTable();
        table.clickColumn("number");
        table.setChosenLists({0});
        table.setSelectedRows({1}); // Beta, track 2
        table.setChosenLists({1});  // Beta now comes from the second playlist
        // Beta is row 0 of the second playlist: the selection followed Track ID 2 and not row
        // number 1.
        QCOMPARE(table.selectedRows(), QList<int>{0});
        table.setFilter("delta");
        // Beta is filtered out and the selection becomes empty; it does not pass to the row that
        // is left.
        QVERIFY(table.selectedRows().isEmpty());
    }

    void getDataCaps_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("firstNumber");
        QTest::newRow("500 selected") << 500 << 400 << 0;
        // With no selection the rows shown are all candidates, and the cap of 400 cuts them.
        QTest::newRow("none selected") << 0 << 400 << 0;
        QTest::newRow("three selected") << 3 << 3 << 0;
    }
    void getDataCaps()
    {
        QFETCH(int, selected);
        QFETCH(int, expected);
        QFETCH(int, firstNumber);
        sw::TrackList big{"Big", {}};
        // 600 rows, so that both the 500 selected and the unselected case go past the cap.
        for (int i = 0; i < 600; ++i)
            big.tracks.append(song(i, QString("S%1").arg(i), "A"));
        sw::TrackTable table(sw::TrackTable::libraryColumns(), "Track ID");
        std::vector<sw::TrackList> one;
        one.push_back(big);
        table.setLists(std::move(one));
        QVERIFY(table.getData().isEmpty()); // nothing chosen
        table.clickColumn("number");
        table.setChosenLists({0});
        QList<int> rows;
        for (int i = 0; i < selected; ++i)
            rows.append(i);
        table.setSelectedRows(rows);
        const QVariantList data = table.getData();
        QCOMPARE(data.size(), expected);
        // The numbers count from 0, and a first record numbered 0 shows that the cap drops rows
        // from the end.
        QCOMPARE(data.front().toMap().value("Playlist Track ID"), QVariant(firstNumber));
    }

    void artworkNamesAndCap()
    {
        sw::TrackList list{"L", {}};
        // 200 tracks with three pictures each make 600, more than the cap. The shared name leaves
        // the number in the artwork's name to tell them apart, and a track's id equals its row
        // here.
        for (int i = 0; i < 200; ++i)
            list.tracks.append(song(i, "Song", "A"));
        sw::TrackTable table(sw::TrackTable::libraryColumns(), "Track ID");
        std::vector<sw::TrackList> one;
        one.push_back(list);
        table.setLists(std::move(one));
        table.clickColumn("number");
        table.setChosenLists({0});
        // Three pictures per track: the last row walked would carry the total past 400.
        const auto three = [](const QVariantMap&) { return QVariantList{1, 2, 3}; };
        table.setSelectedRows({12, 150, 199});
        QVariantList art = table.artworks(three);
        // Three rows give three pictures each. The first is row 12's picture 0, named "Song" +
        // "12" + "0". Index 5 is 3 + 2, so it is row 150's picture 2, named "Song1502", and its
        // image is the third value, 3.
        QCOMPARE(art.size(), 9);
        QCOMPARE(art[0].toMap().value("name"), QVariant("Song120"));
        QCOMPARE(art[5].toMap().value("name"), QVariant("Song1502"));
        QCOMPARE(art[5].toMap().value("hint"), QVariant("Song"));
        QCOMPARE(art[5].toMap().value("image"), QVariant(3));
        table.setSelectedRows({});
        art = table.artworks(three);
        // 133 tracks give 399 pictures, and 400 is no multiple of 3, so a track's pictures can be
        // taken in part to fill the cap exactly.
        QCOMPARE(art.size(), 400);
        QList<int> all;
        for (int i = 0; i < 200; ++i)
            all.append(i);
        table.setSelectedRows(all);
        QCOMPARE(table.artworks(three).size(), 400);
    }

    void reorder_data()
    {
        QTest::addColumn<QList<int>>("dragged");
        // The drop is a gap in the list as it stood before the move. Dragging row 0 to gap 3 puts
        // A between C and the second B, which is index 2 once A's old place has closed.
        QTest::addColumn<int>("drop");
        QTest::addColumn<QStringList>("order");
        // The list: A B C B D, the same track B listed twice.
        QTest::newRow("down") << QList<int>{0} << 3 << QStringList({"B", "C", "A", "B", "D"});
        // Gap 5 equals the row count and means after the last row.
        QTest::newRow("to the end") << QList<int>{1} << 5 << QStringList({"A", "C", "B", "D", "B"});
        // Row 3 is the second B. Moving the first copy instead would give B A C B D, so the
        // expected order shows that the row is picked by position and not by its track id.
        QTest::newRow("one copy of a twice-listed track")
            << QList<int>{3} << 0 << QStringList({"B", "A", "B", "C", "D"});
        // C and D land together before the first B and keep their order.
        QTest::newRow("two rows up") << QList<int>{2, 4} << 1 << QStringList({"A", "C", "D", "B", "B"});
        QTest::newRow("a row given twice moves once")
            << QList<int>{0, 0} << 2 << QStringList({"B", "A", "C", "B", "D"});
    }
    void reorder()
    {
        QFETCH(QList<int>, dragged);
        QFETCH(int, drop);
        QFETCH(QStringList, order);
        const QVariantMap b = song(2, "B", "x");
        sw::TrackList list{"L", {song(1, "A", "q"), b, song(3, "C", "q"), b, song(5, "D", "x")}};
        sw::TrackTable table(sw::TrackTable::libraryColumns(), "Track ID");
        std::vector<sw::TrackList> one;
        one.push_back(list);
        table.setLists(std::move(one));
        table.setChosenLists({0});
        QVERIFY(!table.canReorder()); // sorted by artist
        table.clickColumn("number");
        QVERIFY(table.canReorder());
        QVERIFY(table.moveRows(dragged, drop));
        QStringList names;
        // Reads the stored list rather than the rows shown, so the move has to have changed the
        // playlist itself.
        for (const sw::TrackRecord& t : table.lists()[0].tracks)
            names.append(t.value("Name").toString());
        QCOMPARE(names, order);
    }

    void dropUnderFilter()
    {
        sw::TrackList list{"L", {song(1, "A", "q"), song(2, "B", "x"), song(3, "C", "q"), song(5, "D", "x")}};
        sw::TrackTable table(sw::TrackTable::libraryColumns(), "Track ID");
        std::vector<sw::TrackList> one;
        one.push_back(list);
        table.setLists(std::move(one));
        table.setChosenLists({0});
        table.clickColumn("number");
        // Matches the artist of B and D, so row 0 shown is index 1 of the list and row 1 is index
        // 3.
        table.setFilter("x");
        QCOMPARE(column(table, "name"), QStringList({"B", "D"}));
        // D dragged above B: it lands before B, not before the list's second track.
        QVERIFY(table.moveRows({1}, 0));
        QStringList names;
        for (const sw::TrackRecord& t : table.lists()[0].tracks)
            names.append(t.value("Name").toString());
        // The hidden tracks A and C keep their order, with D now between A and B.
        QCOMPARE(names, QStringList({"A", "D", "B", "C"}));
        QCOMPARE(column(table, "name"), QStringList({"D", "B"}));
    }

    void reorderRefused()
    {
        sw::TrackTable table = libraryTable();
        table.clickColumn("number");
        table.setChosenLists({0, 1});
        QVERIFY(!table.canReorder());
        // moveRows refuses by itself, without the caller asking canReorder first.
        QVERIFY(!table.moveRows({0}, 1));
        table.setChosenLists({0});
        // With three rows, row 7 and, on the next line, gap 9 are out of range; both calls return
        // false.
        QVERIFY(!table.moveRows({7}, 1));
        QVERIFY(!table.moveRows({0}, 9));
    }

    void folders()
    {
        sw::TrackList files{QString(), {}};
        for (const QString path :
             {"/m/Rock/a.mp3", "/m/Rock Classics/b.mp3", "/m/Rock/sub/c.mp3", "/m/d.mp3"})
            files.tracks.append(QVariantMap{{"Path", path}, {"Name", path.section('/', -1)}});
        // A track without a path belongs to no folder and is missing from the rows below, even
        // under /m.
        files.tracks.append(QVariantMap{{"Name", "no path"}});
        sw::TrackTable table(sw::TrackTable::folderColumns(), "Path");
        std::vector<sw::TrackList> one;
        one.push_back(files);
        table.setLists(std::move(one));
        table.clickColumn("number");
        table.setChosenFolders({"/m/Rock"});
        // A folder includes its subfolders, so c.mp3 is shown. b.mp3 is not, although "/m/Rock
        // Classics" begins with the same text: the match has to end at a whole folder name.
        QCOMPARE(column(table, "name"), QStringList({"a.mp3", "c.mp3"}));
        QVERIFY(!table.record(0).contains("PlayList Name"));
        // /m already contains /m/Rock; the overlapping choice shows each file once.
        table.setChosenFolders({"/m", "/m/Rock"});
        QCOMPARE(column(table, "name"), QStringList({"a.mp3", "b.mp3", "c.mp3", "d.mp3"}));
        // A reorder holds in every folder: the one list is reordered.
        table.setChosenFolders({"/m/Rock"});
        table.setSelectedRows({1});
        QVERIFY(table.moveRows({1}, 0));
        QCOMPARE(column(table, "name"), QStringList({"c.mp3", "a.mp3"}));
        // The selection follows c.mp3 by its path to its new row.
        QCOMPARE(table.selectedRows(), QList<int>{0});
        table.setChosenFolders({"/m"});
        // c.mp3 now stands before a.mp3 in the one list, and so also before b.mp3, which was not
        // shown during the move.
        QCOMPARE(column(table, "name"), QStringList({"c.mp3", "a.mp3", "b.mp3", "d.mp3"}));
    }
};

SW_TEST(TestTrackTable)
#include "tst_tracktable.moc"
