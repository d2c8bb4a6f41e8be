// The music library as the library sheet loads it: from a file the test
// writes (every playlist kind, a folder, an orphan and a parent cycle) or
// through a fake music application; the outline's order, tree and icons, and
// the records the track table makes of it.
#include "MusicFakes.h"
#include "MusicLibraryFixture.h"
#include "SharedPlist.h"
#include "TestSupport.h"
#include "import/MusicLibraryReader.h"
#include "platform/PropertyList.h"

#include <QTemporaryDir>
#include <QTest>

using namespace sw::test::music;

namespace {

// Loads music libraries from files and through fake applications, then checks playlist order,
// tree, icons and track records. A loaded library keeps its playlists in one vector, and both the
// top level and each playlist's children are indexes into it, which this helper turns into names.
// File tests write their bytes into a shared temporary folder and go through the reader's load or
// readFile. Scripted ones pass a bridge in the request and inspect which scripts it ran. Other
// tests build a library directly from a dictionary or compare the XML and binary readers.
QStringList namesAt(const sw::MusicLibrary& library, const std::vector<int>& indexes)
{
    QStringList out;
    for (int i : indexes)
        out.append(library.playlists[std::size_t(i)].name());
    return out;
}

// Lists the vector as it is stored, including playlists that the tree leaves out.
QStringList allNames(const sw::MusicLibrary& library)
{
    QStringList out;
    for (const sw::MusicPlaylist& p : library.playlists)
        out.append(p.name());
    return out;
}

} // namespace

class TestMusicLibrary : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Writes the bytes to a file and loads it with no bridge, so the library can come from the
    // file alone. Reusing a name is fine, as opening for writing empties the old file.
    std::optional<sw::MusicLibrary> load(const QByteArray& bytes, const QString& name = "library.xml")
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return std::nullopt;
        file.close();
        return sw::MusicLibraryReader::load({path, false, nullptr, {}, {}});
    }

private slots:
    void libraryPath()
    {
        QCOMPARE(sw::MusicLibraryReader::libraryPath("/home/u"),
                 QString("/home/u/Music/iTunes/iTunes Music Library.xml"));
    }

    void outline_data()
    {
        QTest::addColumn<bool>("binary");
        QTest::newRow("xml") << false;
        QTest::newRow("binary") << true;
    }
    void outline()
    {
        QFETCH(bool, binary);
        // Both rows start from the same fixture dictionary, so the expectations below hold for
        // either file format.
        const QByteArray bytes =
            binary ? *sw::PropertyList::writeBinary(library()) : sw::PropertyList::writeXml(library());
        const std::optional<sw::MusicLibrary> loaded = load(bytes, binary ? "bin.plist" : "lib.xml");
        QVERIFY(loaded);
        // The marked kinds come first, then folders, then smart playlists, then the rest, which
        // come out by name here. Parents play no part in this order: "Child" stands among the
        // plain playlists.
        QCOMPARE(allNames(*loaded),
                 QStringList({"Library", "Podcasts", "Videos", "Party", "Folder A", "Folder Z", "Smart",
                              "Child", "Cycle A", "Cycle B", "Orphan", "Plain A", "Plain B"}));
        // The orphan and the cycle stay out of the tree; the child sits in its folder.
        QCOMPARE(namesAt(*loaded, loaded->topLevel),
                 QStringList({"Library", "Podcasts", "Videos", "Party", "Folder A", "Folder Z", "Smart",
                              "Plain A", "Plain B"}));
        // Index 5 is "Folder Z", counting from "Library" at 0.
        QCOMPARE(namesAt(*loaded, loaded->playlists[5].children), QStringList{"Child"});
        QStringList icons;
        for (const sw::MusicPlaylist& p : loaded->playlists)
            icons.append(p.iconName());
        QCOMPARE(icons,
                 QStringList({"libraryTunes", "podcasts", "videos", "party", "folder", "folder", "smart",
                              "playlist", "playlist", "playlist", "playlist", "playlist", "playlist"}));
        QCOMPARE(loaded->majorVersion(), 1); // "10.1": the first character alone

        // Records: texts for year and time, one per playlist, an empty one for an unknown id.
        const std::vector<sw::TrackList> lists = loaded->trackLists();
        // Track lists run parallel to the playlists, so index 7 is "Child" in the order checked
        // above.
        const sw::TrackList& child = lists[7];
        // The unknown id keeps its place as an empty record, so the list is as long as the
        // playlist.
        QCOMPARE(child.tracks.size(), 2);
        QCOMPARE(child.tracks[0].value("Year"), QVariant("1980"));
        // Only the seconds are padded to two digits: a full hour reads 1:0:00, and the other track
        // below reads 4:05.
        QCOMPARE(child.tracks[0].value("Total Time"), QVariant("1:0:00"));
        QVERIFY(child.tracks[1].isEmpty());
        QCOMPARE(lists[0].tracks[0].value("Total Time"), QVariant("4:05"));
        QCOMPARE(lists[0].tracks[0].value("Genre"), QVariant("Rock")); // every key passes through
    }

    // Each marker serves as both the playlist's name and its kind. An empty marker makes an
    // ordinary playlist named after its position, so in the reversed row the fifth entry becomes
    // "plain 4".
    void specialOrder_data()
    {
        QTest::addColumn<QStringList>("markers");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one party shuffle")
            << QStringList{"", "Party Shuffle"} << QStringList{"Party Shuffle", "plain 0"};
        QTest::newRow("videos before master")
            << QStringList{"Videos", "Master"} << QStringList{"Master", "Videos"};
        QTest::newRow("all reversed")
            << QStringList{"Party Shuffle", "Videos", "Podcasts", "Master", ""}
            << QStringList{"Master", "Podcasts", "Videos", "Party Shuffle", "plain 4"};
        QTest::newRow("none") << QStringList{"", ""} << QStringList{"plain 0", "plain 1"};
    }
    void specialOrder()
    {
        QFETCH(QStringList, markers);
        QFETCH(QStringList, expected);
        QVariantList playlists;
        for (int i = 0; i < markers.size(); ++i)
            playlists.append(
                playlist(markers[i].isEmpty() ? QString("plain %1").arg(i) : markers[i], markers[i]));
        // Building from a dictionary does not order the playlists, so the ordering step is called
        // by itself. No tree is needed, as only the stored order is compared.
        sw::MusicLibrary library = sw::MusicLibrary::fromDictionary({{"Playlists", playlists}});
        library.orderPlaylists();
        QCOMPARE(allNames(library), expected);
    }

    void malformed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // This is a well-formed property list whose root is the wrong type, while the next row
        // breaks off before its elements are closed. Both must give no library rather than an
        // empty one.
        QTest::newRow("array root") << sw::PropertyList::writeXml(QVariantList{1});
        QTest::newRow("not a plist") << QByteArray("<plist><dict><key>Tracks</key>");
    }
    void malformed()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!load(bytes));
    }

    // The XML library reads as its binary form does: one tree, the last of equal keys, in key
    // order, whatever the file's shape.
    void xmlReadsAsItsBinary_data()
    {
        QTest::addColumn<QByteArray>("body");
        const QByteArray song = "<dict><key>Name</key><string>a</string></dict>";
        QTest::newRow("the fixture") << QByteArray();
        QTest::newRow("empty library") << QByteArray("<dict/>");
        // Taking the last of each leaves tracks 2 and 3 and no playlist. Merging the repeated keys
        // would also keep track 1 and the playlist "P".
        QTest::newRow("Tracks and Playlists twice: the last of each")
            << "<dict><key>Tracks</key><dict><key>1</key>" + song +
                   "</dict><key>Playlists</key><array><dict><key>Name</key><string>P</string></dict></array>"
                   "<key>Tracks</key><dict><key>2</key>" +
                   song + "<key>3</key>" + song + "</dict><key>Playlists</key><array/></dict>";
        // As text, "12" sorts before "12abc", but the file holds them the other way round. The two
        // readers agree on the name of track 12 only if they settle the clash in the same order.
        QTest::newRow("two keys naming one track id") << QByteArray(
            "<dict><key>Tracks</key><dict><key>12abc</key><dict><key>Name</key><string>x</string></dict>"
            "<key>12</key><dict><key>Name</key><string>y</string></dict></dict></dict>");
        // XML spells a UID as a dictionary with the single key CF$UID, so these values look like
        // an ordinary track and playlist to a reader that goes element by element.
        QTest::newRow("UIDs where a track and a playlist belong") << QByteArray(
            "<dict><key>Tracks</key><dict><key>3</key><dict><key>CF$UID</key><integer>1</integer>"
            "</dict></dict><key>Playlists</key><array><dict><key>CF$UID</key><integer>2</integer>"
            "</dict></array></dict>");
        // One key appears twice inside the track, at the start and at the end, so the later text
        // has to win at this depth too. The first text holds a four-byte UTF-8 sequence, which
        // takes two UTF-16 units in a QString.
        QTest::newRow("non-ASCII keys and texts, dates, data, nesting") << QByteArray(
            "<dict><key>Tracks</key><dict><key>5</key><dict><key>N\xC3\xA4me</key><string>\xE2\x82\xAC"
            "\xF0\x9F\x98\x80</string><key>Date Added</key><date>2009-03-14T15:09:26Z</date>"
            "<key>Art</key><data>AAEC</data><key>Year</key><integer>1984</integer><key>Total Time"
            "</key><integer>61000</integer><key>Deep</key><array><dict><key>k</key><array/></dict>"
            "</array><key>N\xC3\xA4me</key><string>last</string></dict></dict></dict>");
        // The size is the largest unsigned 64-bit value, too big for a qint64. One name starts
        // with a UTF-8 byte order mark, and its literal is closed right after the mark because the
        // "b" of "bom" would otherwise be read as another hex digit of the escape.
        QTest::newRow("booleans, reals, huge and nested ids, a text where a number goes") << QByteArray(
            "<dict><key>Tracks</key><dict><key>6</key><dict><key>Compilation</key><true/><key>Podcast"
            "</key><false/><key>Rating</key><real>2.5</real><key>Size</key><integer>18446744073709551615"
            "</integer><key>Year</key><real>1999.6</real><key>Total Time</key><string>4:05</string>"
            "<key>Ref</key><dict><key>CF$UID</key><integer>4</integer></dict><key>Name</key><string>"
            "\xEF\xBB\xBF"
            "bom</string><key>Kind</key><string/></dict><key>7</key><dict><key>Year</key>"
            "<string>MCMLXXX</string><key>Total Time</key><real>61000.9</real><key>Track ID</key>"
            "<integer>-7</integer></dict></dict></dict>");
    }
    void xmlReadsAsItsBinary()
    {
        QFETCH(QByteArray, body);
        // An empty body stands for the shared fixture; the other bodies are wrapped in a plist
        // element here.
        const QByteArray xml = body.isEmpty()
                                   ? sw::PropertyList::writeXml(library())
                                   : "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">" + body + "</plist>";
        // The binary file is written from the tree read out of this same XML, so both loads start
        // from equal content and a difference below comes from how the library is built.
        const std::optional<QVariant> tree = sw::PropertyList::read(xml);
        QVERIFY(tree);
        const std::optional<sw::MusicLibrary> fromXml = load(xml, "odd.xml");
        const std::optional<sw::MusicLibrary> fromBinary =
            load(*sw::PropertyList::writeBinary(*tree), "odd.plist");
        // Both must have loaded before either is dereferenced; a failed QVERIFY leaves the
        // function.
        QVERIFY(fromXml && fromBinary);
        QCOMPARE(fromXml->applicationVersion, fromBinary->applicationVersion);
        QCOMPARE(fromXml->tracks, fromBinary->tracks);
        QCOMPARE(fromXml->playlists.size(), fromBinary->playlists.size());
        for (std::size_t i = 0; i < fromXml->playlists.size(); ++i) {
            QCOMPARE(fromXml->playlists[i].dictionary, fromBinary->playlists[i].dictionary);
            // The ids are compared apart from the dictionary because the XML reader takes
            // "Playlist Items" out of it and keeps just the ids.
            QCOMPARE(fromXml->playlists[i].trackIds, fromBinary->playlists[i].trackIds);
        }
    }

    // Where the XML library holds no dictionary, nothing is made of it (the binary reader makes
    // an empty playlist, track or id 0 of such values).
    void xmlSkipsWhatIsNoDictionary()
    {
        const QByteArray xml =
            "<plist><dict><key>Tracks</key><dict><key>7</key><string>no track</string><key>8</key><dict>"
            "<key>Name</key><string>eight</string></dict></dict><key>Playlists</key><array><string>loose</"
            "string>"
            "<dict><key>Name</key><string>L</string><key>Playlist Items</key><array><dict><key>Track ID</key>"
            "<string> 7x</string></dict><dict><key>Track ID</key><integer>8</integer></dict><dict><key>Track "
            "ID"
            "</key><real>2.5</real></dict><dict><key>Name</key><string>n</string></dict><string>loose</"
            "string>"
            "<dict/></array></dict></array><key>Application "
            "Version</key><integer>10</integer></dict></plist>";
        const std::optional<sw::MusicLibrary> loaded = load(xml, "skips.xml");
        QVERIFY(loaded);
        // Track 7 is a text and is dropped, yet the playlist below still names id 7: ids are not
        // checked against the tracks.
        QCOMPARE(loaded->tracks.keys(), QList<qint64>{8});
        QCOMPARE(allNames(*loaded), QStringList{"L"});
        // The text " 7x" reads as 7, despite its leading space and trailing letter, and the
        // integer gives 8. The real 2.5, the item without an id, the loose text and the empty
        // dictionary add nothing, not even an id of 0.
        QCOMPARE(loaded->playlists[0].trackIds, (std::vector<qint64>{7, 8}));
        QVERIFY(!loaded->playlists[0].dictionary.contains("Playlist Items"));
        QVERIFY(loaded->applicationVersion.isNull()); // a version is a text
    }

    void stopKeepsWhatWasRead()
    {
        const QString path = m_dir.filePath("stop.xml");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(sw::PropertyList::writeXml(library()));
        file.close();
        int polls = 0;
        // The function answers no once and then yes, so reading ends at the second poll. Stopping
        // is not a failure: the library comes back with two of the fixture's thirteen playlists.
        const std::optional<sw::MusicLibrary> loaded =
            sw::MusicLibraryReader::readFile(path, [&polls] { return ++polls >= 2; });
        QVERIFY(loaded);
        // The writer puts "Playlists" before "Tracks".
        QCOMPARE(loaded->playlists.size(), std::size_t(2));
        // The tracks come later in the file, so the reader never reached them.
        QVERIFY(loaded->tracks.isEmpty());
    }

    void scripted()
    {
        // The requested file does not exist, so the whole library has to come from the fake
        // application.
        FakeMusicApplication music;
        music.version = "4.9";
        // Each row gives a name, a kind, an id, the parent's id, the smart flag and then the track
        // ids. "Smartie" names P2 as its parent and so ends up inside "Folder".
        music.playlists = {
            {"Library", "none", "P1", "", false, "7", "8"},
            {"Folder", "folder", "P2", "", false},
            {"Smartie", "none", "P3", "P2", true, "8"},
            {"Casts", "Podcasts", "P4", "", false},
        };
        music.tracks = {
            {"Alb", "Art", "Name7", "245000", "7", "1999", "1", "Macintosh HD:Users:x:Music:a b.mp3"},
            {},
            {"", "", "", "1000", "8", "0", "0", "nowhere"},
        };
        sw::MusicLibraryReader::Request request{m_dir.filePath("missing.xml"), false, &music, {}, {}};
        const std::optional<sw::MusicLibrary> loaded = sw::MusicLibraryReader::load(request);
        QVERIFY(loaded);
        // The application's version 4.9 selects the old playlist script, and the playlist number
        // is set in front of it.
        QVERIFY(music.ran.contains("set n to 1<script PlaylistsOld>"));
        QCOMPARE(allNames(*loaded), QStringList({"Library", "Casts", "Folder", "Smartie"}));
        QStringList icons;
        for (const sw::MusicPlaylist& p : loaded->playlists)
            icons.append(p.iconName());
        // "Library" is listed with the kind "none", just as "Smartie" is, but still gets the
        // library icon and the first place.
        QCOMPARE(icons, QStringList({"libraryTunes", "podcasts", "folder", "smart"}));
        QCOMPARE(namesAt(*loaded, loaded->playlists[2].children), QStringList{"Smartie"});
        const QVariantMap first = loaded->tracks.value(7).toMap();
        // The volume name is dropped, the colons become slashes and the space is percent-encoded
        // to make a file URL.
        QCOMPARE(first.value("Location"), QVariant("file://localhost/Users/x/Music/a%20b.mp3"));
        // 245000 milliseconds are 245 seconds, or 4 minutes and 5 seconds.
        QCOMPARE(first.value("Total Time"), QVariant("4:05"));
        QCOMPARE(first.value("Year"), QVariant("1999"));
        QCOMPARE(first.value("Artwork Count"), QVariant("1"));
        const QVariantMap second = loaded->tracks.value(8).toMap();
        // Empty texts and zeros leave the key out, so code that reads the record can tell "not
        // known" from a value.
        QVERIFY(!second.contains("Name") && !second.contains("Year") && !second.contains("Artwork Count"));
        // A place that is no colon path becomes an empty text. The key itself is kept, since a
        // missing one would give an invalid QVariant, which is not equal to "".
        QCOMPARE(second.value("Location"), QVariant(""));
        QCOMPARE(loaded->trackLists()[0].tracks.size(), 2);
    }

    void scriptingOverFile()
    {
        const QString path = m_dir.filePath("withfile.xml");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(sw::PropertyList::writeXml(library())); // version 10.1 reads as 1: the old script
        file.close();
        FakeMusicApplication music;
        music.playlists = {{"Only", "none", "P1", "", false}};
        // The true in the request asks for scripting although the file exists and can be read.
        const std::optional<sw::MusicLibrary> loaded =
            sw::MusicLibraryReader::load({path, true, &music, {}, {}});
        QVERIFY(loaded);
        // The playlists come from the application and none of the file's are mixed in.
        QCOMPARE(allNames(*loaded), QStringList{"Only"});
        QVERIFY(music.ran.contains("set n to 1<script PlaylistsOld>"));
        // The version was already known from the file, so the application is not asked for it.
        QVERIFY(!music.ran.contains("tell application \"iTunes\" to get version"));
    }

    // A small binary library whose playlists name one playlist 20,000 times,
    // whose items name one item 20,000 times: refused, not expanded.
    void sharedPlaylistsAreRefused()
    {
        sw::test::SharedPlist plist;
        // Objects are added from the inside out, because a reference needs the index of an object
        // that already exists.
        const int item = plist.add(QVariantMap{{"Track ID", 1}});
        // The null value only holds the key's place; the second argument fills it with 20,000
        // references to the one item.
        const int playlist = plist.add(QVariantMap{{"Name", "Everything"}, {"Playlist Items", QVariant()}},
                                       {{"Playlist Items", plist.repeat(item, 20000)}});
        const int root = plist.add(
            QVariantMap{{"Application Version", "7.0"},
                        {"Tracks", QVariantMap{{"1", QVariantMap{{"Track ID", 1}, {"Name", "Song"}}}}},
                        {"Playlists", QVariant()}},
            {{"Playlists", plist.repeat(playlist, 20000)}});
        const QByteArray bytes = plist.finish(root);
        // Fully expanded, 20,000 playlists of 20,000 items would be 400 million entries. The file
        // itself stays under 1 MiB, so its size gives no hint of that.
        QVERIFY(bytes.size() < 1024 * 1024);
        // The content is binary despite the .xml name, and the error checked below shows that the
        // reader goes by the content.
        const QString path = m_dir.filePath("shared.xml");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        QString error;
        QVERIFY(!sw::MusicLibraryReader::load({path, false, nullptr, {}, {}}, &error));
        // The message is checked so that a load failing for another reason, such as a malformed
        // file, does not pass as this refusal.
        QVERIFY2(error.contains("would expand into more than"), qPrintable(error));
    }

    void noLibraryAnywhere()
    {
        // With no file and the shared bridge, neither source yields a library. The result must
        // then be none at all, not a library without playlists.
        sw::MusicLibraryReader::Request request{
            m_dir.filePath("none.xml"), false, &sw::MusicScriptBridge::shared(), {}, {}};
        QVERIFY(!sw::MusicLibraryReader::load(request));
    }
};

SW_TEST(TestMusicLibrary)
#include "tst_musiclibrary.moc"
