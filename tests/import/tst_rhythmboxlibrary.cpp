// Rhythmbox's library as the music application's: the pairs of files Rhythmbox
// wrote itself (tests/fixtures/rhythmbox, two playlists added by hand;
// tests/fixtures/rhythmbox/tagged, of tags with accents and markup;
// tests/fixtures/rhythmbox/hidden, a song hidden and a playlist limited by time;
// and the automatic playlists of editor/, limited/ and twins/), a
// generated library of 300 songs with automatic playlists of every criterion
// kind, files that are not Rhythmbox's or are made to harm, and which library
// the library sheet reads when there is a library file too.
#include "MusicLibraryFixture.h"
#include "RhythmboxFixture.h"
#include "TestSupport.h"
#include "import/MusicLibraryReader.h"
#include "import/MusicScriptBridge.h"
#include "import/RhythmboxLibrary.h"
#include "import/RhythmboxQuery.h"
#include "platform/PropertyList.h"

#include <QByteArrayList>
#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>

using namespace sw::test;

namespace {

QStringList playlistNames(const sw::MusicLibrary& library)
{
    QStringList names;
    for (const sw::MusicPlaylist& playlist : library.playlists)
        names.append(playlist.name());
    return names;
}

const sw::MusicPlaylist* playlistNamed(const sw::MusicLibrary& library, const QString& name)
{
    for (const sw::MusicPlaylist& playlist : library.playlists)
        if (playlist.name() == name)
            return &playlist;
    return nullptr;
}

QStringList trackNames(const sw::MusicLibrary& library, const QString& playlist)
{
    QStringList names;
    if (const sw::MusicPlaylist* found = playlistNamed(library, playlist))
        for (qint64 id : found->trackIds)
            names.append(library.tracks.value(id).value("Name").toString());
    return names;
}

// A playlists file of one automatic playlist "P" over songs, its criteria
// inside the conjunction, its attributes beside the type.
QByteArray automaticPlaylist(const QByteArray& criteria, const QByteArray& attributes = QByteArray())
{
    return "<?xml version=\"1.0\"?>\n<rhythmdb-playlists>\n<playlist name=\"P\" type=\"automatic\" " +
           attributes + ">\n<conjunction><equals prop=\"type\">song</equals>" + criteria +
           "</conjunction>\n</playlist>\n</rhythmdb-playlists>\n";
}

bool write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestRhythmboxLibrary : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    std::optional<sw::MusicLibrary> read(const QString& folder, qint64 now, QString* error = nullptr)
    {
        sw::RhythmboxLibrary::Request request;
        request.folder = folder;
        request.now = QDateTime::fromSecsSinceEpoch(now, Qt::UTC);
        return sw::RhythmboxLibrary::read(request, error);
    }

    QString generated(int songs)
    {
        const QString folder = m_dir.filePath(QString("generated%1").arg(songs));
        if (!QFileInfo::exists(folder) &&
            !(write(sw::RhythmboxLibrary::databasePath(folder), rhythmbox::database(songs)) &&
              write(sw::RhythmboxLibrary::playlistsPath(folder), rhythmbox::playlists())))
            return QString();
        return folder;
    }

private slots:
    void folder()
    {
        // The test runner points XDG_DATA_HOME into its own home.
        QCOMPARE(sw::RhythmboxLibrary::folder(), homePath() + "/.local/share/rhythmbox");
        QCOMPARE(sw::RhythmboxLibrary::folder("/home/u"), QString("/home/u/.local/share/rhythmbox"));
        QVERIFY(!sw::RhythmboxLibrary::exists(sw::RhythmboxLibrary::folder()));
    }

    void filesRhythmboxWrote()
    {
        const QString folder = fixturePath("rhythmbox");
        QVERIFY(sw::RhythmboxLibrary::exists(folder));
        const std::optional<sw::MusicLibrary> library = read(folder, 1797319060 + 60);
        QVERIFY(library);
        QCOMPARE(playlistNames(*library), QStringList({"Library", "Play Queue", "My Top Rated",
                                                       "Recently Added", "Recently Played", "Road Trip"}));
        QCOMPARE(library->playlists[0].iconName(), QString("libraryTunes"));
        QCOMPARE(library->playlists[1].iconName(), QString("party"));
        QCOMPARE(library->playlists[2].iconName(), QString("smart"));
        QCOMPARE(library->playlists[5].iconName(), QString("playlist"));
        QCOMPARE(library->topLevel.size(), library->playlists.size());
        QCOMPARE(trackNames(*library, "Library"),
                 QStringList({"Two Voices", "Quiet VBR", "untagged-cbr.mp3"}));
        // All seen in one second: by location, the other way round, as Rhythmbox shows them.
        QCOMPARE(trackNames(*library, "Recently Added"),
                 QStringList({"Quiet VBR", "untagged-cbr.mp3", "Two Voices"}));
        QVERIFY(trackNames(*library, "My Top Rated").isEmpty());
        QCOMPARE(trackNames(*library, "Play Queue"), QStringList({"untagged-cbr.mp3"}));
        // A location that names no song of the library is passed over.
        QCOMPARE(trackNames(*library, "Road Trip"), QStringList({"Quiet VBR", "Two Voices"}));

        const QVariantMap quiet = library->tracks.value(2).toMap();
        QCOMPARE(quiet, QVariantMap({{"Track ID", 2},
                                     {"Name", "Quiet VBR"},
                                     {"Artist", "Silent Artist"},
                                     {"Album", "Hush"},
                                     {"Composer", "Unknown"},
                                     {"Genre", "Rock"},
                                     {"Year", "2004"},
                                     {"Total Time", "0:02"},
                                     {"Track Number", "3"},
                                     {"Location", "file:///tmp/rbhome/Music/vbr-id3v2-id3v1.mp3"}}));
        // Rhythmbox writes, shows and sorts "Unknown" for a missing album or
        // composer; a missing year it leaves out.
        const QVariantMap voices = library->tracks.value(1).toMap();
        QCOMPARE(voices.value("Album"), QVariant("Unknown"));
        QCOMPARE(voices.value("Composer"), QVariant("Unknown"));
        QVERIFY(!voices.contains("Year"));
        QCOMPARE(voices.value("Artist"), QVariant("Artist A"));
    }

    void tagsAndQueueRhythmboxWrote()
    {
        const std::optional<sw::MusicLibrary> library =
            read(fixturePath("rhythmbox/tagged"), 1797395192 + 60);
        QVERIFY(library);
        const QString cafe = QString::fromUtf8("Café « Déjà vu »");
        const QString mix = QString::fromUtf8("Ferien & <Mix> «1»");
        // Rhythmbox saved the queue as "Play Queue (2)"; its sidebar says "Play Queue".
        QCOMPARE(playlistNames(*library), QStringList({"Library", "Play Queue", "My Top Rated",
                                                       "Recently Added", "Recently Played", mix}));
        QCOMPARE(trackNames(*library, "Play Queue"), QStringList({"Night <Shift> & Day", cafe}));
        QCOMPARE(trackNames(*library, mix), QStringList({QString::fromUtf8("Ｗｉｄｅ ｔｉｔｌｅ"), cafe}));
        const QVariantMap zoe = library->tracks.value(library->playlists[1].trackIds.at(1)).toMap();
        QCOMPARE(zoe.value("Artist"), QVariant(QString::fromUtf8("Zoë & <The Band>")));
        QCOMPARE(zoe.value("Album"), QVariant(QString::fromUtf8("Straße")));
        QCOMPARE(zoe.value("Year"), QVariant("1999"));
    }

    // The library Rhythmbox wrote after a song's file left its folder: it hid
    // the song, listed only under "Missing Files", never in the library or a
    // playlist; and its automatic playlist of 30 seconds sorted by artist
    // holds the first songs as the user's collation orders them.
    void hiddenSongAndLimitedPlaylist_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("playlist");
        QTest::addColumn<QStringList>("songs");
        // As Rhythmbox showed them under en_US.UTF-8 (the library in file order).
        QTest::newRow("library") << "en_US"
                                 << "Library"
                                 << QStringList({"Peaches", "Harvest", "Damals", "Nocturne", "Fuge"});
        QTest::newRow("recently added")
            << "en_US"
            << "Recently Added" << QStringList({"Peaches", "Harvest", "Nocturne", "Fuge", "Damals"});
        QTest::newRow("static") << "en_US"
                                << "Mixtape" << QStringList({"Peaches"});
        QTest::newRow("limited by time, en_US")
            << "en_US"
            << "Half a Minute" << QStringList({"Damals", "Fuge", "Nocturne"});
        // Swedish puts "Ä" after "Z", the C locale sorts by code point: "Ältere
        // Tags" falls outside the limit.
        QTest::newRow("limited by time, sv_SE")
            << "sv_SE"
            << "Half a Minute" << QStringList({"Fuge", "Nocturne", "Harvest"});
        QTest::newRow("limited by time, C")
            << "C"
            << "Half a Minute" << QStringList({"Fuge", "Nocturne", "Harvest"});
    }
    void hiddenSongAndLimitedPlaylist()
    {
        QFETCH(QString, locale);
        QFETCH(QString, playlist);
        QFETCH(QStringList, songs);
        QLocale::setDefault(QLocale(locale));
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
        const std::optional<sw::MusicLibrary> library =
            read(fixturePath("rhythmbox/hidden"), 1797458152 + 60);
        QVERIFY(library);
        QCOMPARE(trackNames(*library, playlist), songs);
        for (const sw::TrackRecord& track : std::as_const(library->tracks))
            QVERIFY(track.text(u"Name") != u"Gone");
    }

    // Automatic playlists of libraries Rhythmbox 3.4.6 scanned, each listing
    // the songs Rhythmbox listed, in its order (shown.tsv: its media-server
    // plug-in's lists). tests/fixtures/rhythmbox/editor, the same at three
    // starts: one per criterion its editor offers (each property with each of
    // its comparisons) and one per sort order both ways, in full and with a
    // count limit that cuts inside songs tied on the key.
    // tests/fixtures/rhythmbox/twins, at 40 starts: songs whose title, artist
    // and album differ only by a space, an apostrophe, a slash or "ß", sorted
    // by each both ways, in full and cut after the first by a count limit (the
    // same at every start); and limits by time and size, where Rhythmbox's
    // list changes between starts: the list it showed most, the songs up to
    // the first that does not fit.
    void playlistsRhythmboxShowed_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<QString>("playlist");
        QTest::addColumn<QStringList>("files");
        // Rhythmbox ran under en_US.UTF-8; the editor's library read at its third start,
        // the twins' at the last.
        const std::pair<const char*, qint64> libraries[] = {{"rhythmbox/editor", 1797523386},
                                                            {"rhythmbox/twins", 1797551195}};
        for (const auto& [folder, now] : libraries) {
            QFile shown(fixturePath(QString(folder) + "/shown.tsv"));
            if (!shown.open(QIODevice::ReadOnly | QIODevice::Text))
                QFAIL(qPrintable(shown.fileName() + " cannot be read"));
            QSet<QString> named;
            for (const QByteArray& line : shown.readAll().split('\n')) {
                // A line a playlist, its name and files; or a line a list it showed, the
                // name, the starts at which it did, most first, and the files.
                QList<QByteArray> fields = line.split('\t');
                if (fields.size() < 2)
                    continue;
                const QString name = QString::fromUtf8(fields.first());
                if (named.contains(name))
                    continue;
                named.insert(name);
                QTest::addRow("%s: %s", folder, qPrintable(name))
                    << fixturePath(folder) << now << name
                    << QString::fromUtf8(fields.last()).split(' ', Qt::SkipEmptyParts);
            }
        }
    }
    void playlistsRhythmboxShowed()
    {
        QFETCH(QString, folder);
        QFETCH(qint64, now);
        QFETCH(QString, playlist);
        QFETCH(QStringList, files);
        QLocale::setDefault(QLocale("en_US"));
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
        const std::optional<sw::MusicLibrary> library = read(folder, now);
        QVERIFY(library);
        const sw::MusicPlaylist* found = playlistNamed(*library, playlist);
        QVERIFY(found);
        QVERIFY2(found->unreadable.isEmpty(), qPrintable(found->unreadable));
        QStringList listed;
        for (qint64 id : found->trackIds)
            listed.append(QUrl(library->tracks.value(id).text(u"Location")).fileName());
        QCOMPARE(listed, files);
    }

    // Sorted by Quality (a key the editor does not offer), Rhythmbox 3.4.6
    // put a FLAC file it read no bit rate of above its Ogg files of 40 kbit/s
    // (descending, on a copy of tests/fixtures/rhythmbox/editor): lossless
    // above every bit rate, ties by location.
    void qualityOrder_data()
    {
        QTest::addColumn<QByteArray>("direction");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("descending") << QByteArray("1") << QStringList({"flac", "fast", "slow b", "slow a"});
        QTest::newRow("ascending") << QByteArray("0") << QStringList({"slow a", "slow b", "fast", "flac"});
    }
    void qualityOrder()
    {
        QFETCH(QByteArray, direction);
        QFETCH(QStringList, names);
        const auto song = [](const char* title, const char* file, const char* more) {
            return QByteArray("<entry type=\"song\"><title>") + title + "</title><location>file:///m/" +
                   file + "</location>" + more + "</entry>";
        };
        const QString folder = m_dir.filePath(QString("quality-") + QTest::currentDataTag());
        QVERIFY(write(
            sw::RhythmboxLibrary::databasePath(folder),
            "<rhythmdb version=\"2.0\">" + song("flac", "c.flac", "<media-type>audio/x-flac</media-type>") +
                song("slow b", "b.ogg", "<bitrate>40</bitrate><media-type>audio/x-vorbis</media-type>") +
                song("fast", "d.ogg", "<bitrate>320</bitrate><media-type>audio/x-vorbis</media-type>") +
                song("slow a", "a.ogg", "<bitrate>40</bitrate><media-type>audio/x-vorbis</media-type>") +
                "</rhythmdb>"));
        QVERIFY(write(sw::RhythmboxLibrary::playlistsPath(folder),
                      automaticPlaylist({}, "sort-key=\"Quality\" sort-direction=\"" + direction + "\"")));
        const std::optional<sw::MusicLibrary> library = read(folder, 0);
        QVERIFY(library);
        QCOMPARE(trackNames(*library, "P"), names);
    }

    // A criterion Rhythmbox could not read either lists the playlist as
    // unreadable, saying why, and the log names it; the other playlists stay.
    void unreadCriteria_data()
    {
        QTest::addColumn<QByteArray>("criteria");
        QTest::addColumn<QString>("why");
        QTest::newRow("an element of no criterion")
            << QByteArray("<between prop=\"date\">1</between>") << "Rhythmbox knows no criterion <between>";
        QTest::newRow("a property of no song") << QByteArray("<equals prop=\"mood\">calm</equals>")
                                               << "this program does not read the property \"mood\"";
        QTest::newRow("a property Rhythmbox keeps and the songs are read without")
            << QByteArray("<equals prop=\"media-type\">audio/mpeg</equals>")
            << "this program does not read the property \"media-type\"";
        QTest::newRow("a folded comment, which Rhythmbox keeps none of")
            << QByteArray("<like prop=\"comment-folded\">x</like>")
            << "this program does not read the property \"comment-folded\"";
        QTest::newRow("a number by its first digits") << QByteArray("<prefix prop=\"duration\">1</prefix>")
                                                      << "Rhythmbox cannot compare \"duration\" by <prefix>";
        QTest::newRow("a title by the time")
            << QByteArray("<current-time-within prop=\"title\">60</current-time-within>")
            << "Rhythmbox cannot compare \"title\" by <current-time-within>";
        QTest::newRow("a subquery of no conjunction")
            << QByteArray("<subquery><disjunction/></subquery>") << "a <subquery> holds no <conjunction>";
        QTest::newRow("inside a subquery")
            << QByteArray("<subquery><conjunction><between/></conjunction></subquery>")
            << "Rhythmbox knows no criterion <between>";
        // Rhythmbox stops on an empty alternative other than the last.
        QTest::newRow("a disjunction first")
            << QByteArray("<subquery><conjunction><disjunction/><equals prop=\"title\">x</equals>"
                          "</conjunction></subquery>")
            << "a <disjunction/> has no criterion before it";
        QTest::newRow("two disjunctions in a row")
            << QByteArray("<equals prop=\"title\">x</equals><disjunction/><disjunction/>"
                          "<equals prop=\"title\">y</equals>")
            << "a <disjunction/> has no criterion before it";
    }
    void unreadCriteria()
    {
        QFETCH(QByteArray, criteria);
        QFETCH(QString, why);
        const QString folder = m_dir.filePath(QString("unread-") + QTest::currentDataTag());
        QVERIFY(write(sw::RhythmboxLibrary::databasePath(folder), rhythmbox::database(3)));
        QByteArray playlists = automaticPlaylist(criteria);
        playlists.replace("</rhythmdb-playlists>",
                          "<playlist name=\"S\" type=\"static\">"
                          "<location>file:///music/1/track1.ogg</location></playlist>\n"
                          "</rhythmdb-playlists>");
        QVERIFY(write(sw::RhythmboxLibrary::playlistsPath(folder), playlists));
        QTest::ignoreMessage(
            QtWarningMsg, qPrintable("Rhythmbox's automatic playlist \"P\" is listed as unreadable: " + why));
        const std::optional<sw::MusicLibrary> library = read(folder, rhythmbox::kFirstSeen);
        QVERIFY(library);
        const sw::MusicPlaylist* unread = playlistNamed(*library, "P");
        QVERIFY(unread);
        QCOMPARE(unread->unreadable, why);
        QVERIFY(unread->trackIds.empty());
        QCOMPARE(trackNames(*library, "S"), QStringList({"Song 1 & more"}));
    }

    // A playlist of no criteria gives Rhythmbox nothing to look for: it lists
    // no song, and is no unreadable one.
    void noCriteria()
    {
        const QString folder = m_dir.filePath("no-criteria");
        QVERIFY(write(sw::RhythmboxLibrary::databasePath(folder), rhythmbox::database(3)));
        QVERIFY(write(sw::RhythmboxLibrary::playlistsPath(folder),
                      "<rhythmdb-playlists><playlist name=\"P\" type=\"automatic\"><conjunction/>"
                      "</playlist></rhythmdb-playlists>"));
        const std::optional<sw::MusicLibrary> library = read(folder, rhythmbox::kFirstSeen);
        QVERIFY(library);
        const sw::MusicPlaylist* found = playlistNamed(*library, "P");
        QVERIFY(found);
        QVERIFY(found->unreadable.isEmpty());
        QVERIFY(found->trackIds.empty());
    }

    // Automatic playlists limited by size, time and count, as Rhythmbox wrote
    // them (tests/fixtures/rhythmbox/limited) and showed them at six starts:
    // the songs in the playlist's order up to the first that does not fit (the
    // size in whole megabytes, rounded down). Past such a song Rhythmbox's list
    // changes between starts; ours is one of those it showed.
    void limitedPlaylistsRhythmboxWrote_data()
    {
        QTest::addColumn<QString>("playlist");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QList<QStringList>>("shown"); // each list Rhythmbox showed, at one start or more
        const QStringList stones{"Amber", "Beryl", "Coral", "Diamond"};
        QTest::newRow("1 MB by title: 2,097,150 bytes")
            << "One Megabyte" << stones << QList<QStringList>{stones};
        const QStringList back{"Garnet", "Flint", "Emerald", "Diamond"};
        // Coral would make 2,097,152 bytes, 2 MB; Beryl after it fits (one start of six).
        QTest::newRow("1 MB by title, descending")
            << "One Megabyte Back" << back << QList<QStringList>{back, back + QStringList{"Beryl"}};
        const QStringList trees{"Alder", "Birch", "Cedar"};
        QTest::newRow("60 s by title: 60 s") << "A Minute" << trees << QList<QStringList>{trees};
        // Dogwood (0:40) does not fit; Cedar (0:09) after it does (four starts of six).
        const QStringList half{"Gum", "Fir", "Elm"};
        QTest::newRow("30 s by title, descending")
            << "Half a Minute Back" << half << QList<QStringList>{half, half + QStringList{"Cedar"}};
        QTest::newRow("3 songs by title")
            << "Three Stones" << stones.mid(0, 3) << QList<QStringList>{stones.mid(0, 3)};
    }
    void limitedPlaylistsRhythmboxWrote()
    {
        QFETCH(QString, playlist);
        QFETCH(QStringList, listed);
        QFETCH(QList<QStringList>, shown);
        const std::optional<sw::MusicLibrary> library =
            read(fixturePath("rhythmbox/limited"), 1797499986 + 60);
        QVERIFY(library);
        QCOMPARE(trackNames(*library, playlist), listed);
        QVERIFY(shown.contains(listed));
    }

    // Rhythmbox keeps one limit of those a playlist's attributes name: the
    // count (by its older name without "limit-count"), else the size, else the
    // time. Three songs of 4,000,000 bytes and 200 seconds.
    void oneLimitOfThose_data()
    {
        QTest::addColumn<QByteArray>("attributes");
        QTest::addColumn<int>("count");
        QTest::newRow("count before size") << QByteArray("limit-count=\"2\" limit-size=\"1\"") << 2;
        QTest::newRow("size before time") << QByteArray("limit-time=\"1\" limit-size=\"4\"") << 1;
        QTest::newRow("time, the total on the limit") << QByteArray("limit-time=\"400\"") << 2;
        QTest::newRow("the count's older name") << QByteArray("limit=\"2\" limit-size=\"1\"") << 2;
        QTest::newRow("a limit-count of 0 hides the older name")
            << QByteArray("limit-count=\"0\" limit=\"1\"") << 3;
        QTest::newRow("a count of 0 or less is none")
            << QByteArray("limit-count=\"-1\" limit-time=\"200\"") << 1;
    }
    void oneLimitOfThose()
    {
        QFETCH(QByteArray, attributes);
        QFETCH(int, count);
        QByteArray songs = "<rhythmdb version=\"2.0\">";
        for (int i = 0; i < 3; ++i)
            songs += "<entry type=\"song\"><title>S</title><duration>200</duration>"
                     "<file-size>4000000</file-size></entry>";
        songs += "</rhythmdb>";
        const QString folder = m_dir.filePath(QString("limits-") + QTest::currentDataTag());
        QVERIFY(write(sw::RhythmboxLibrary::databasePath(folder), songs));
        QVERIFY(write(sw::RhythmboxLibrary::playlistsPath(folder), automaticPlaylist({}, attributes)));
        const std::optional<sw::MusicLibrary> library = read(folder, rhythmbox::kFirstSeen);
        QVERIFY(library);
        QCOMPARE(trackNames(*library, "P").size(), count);
    }

    // Songs Rhythmbox scanned in one second come in the order of the save,
    // which changes from save to save: the file as Rhythmbox wrote it and with
    // its entries the other way round give Rhythmbox's one order.
    void recentlyAddedTies_data()
    {
        QTest::addColumn<bool>("reversed");
        QTest::newRow("as written") << false;
        QTest::newRow("entries the other way round") << true;
    }
    void recentlyAddedTies()
    {
        QFETCH(bool, reversed);
        const QString folder = m_dir.filePath(QString("tagged/%1").arg(QTest::currentDataTag()));
        QByteArray database = readFixture("rhythmbox/tagged/rhythmdb.xml");
        if (reversed) {
            const qsizetype first = database.indexOf("  <entry ");
            const qsizetype end = database.lastIndexOf("</rhythmdb>");
            QByteArrayList entries;
            for (const QByteArray& line : database.mid(first, end - first).split('\n')) {
                if (line.startsWith("  <entry "))
                    entries.append(QByteArray());
                if (!line.isEmpty())
                    entries.last() += line + '\n';
            }
            std::reverse(entries.begin(), entries.end());
            database = database.left(first) + entries.join() + database.mid(end);
        }
        QVERIFY(write(sw::RhythmboxLibrary::databasePath(folder), database));
        QVERIFY(write(sw::RhythmboxLibrary::playlistsPath(folder),
                      readFixture("rhythmbox/tagged/playlists.xml")));
        const std::optional<sw::MusicLibrary> library = read(folder, 1797395192 + 60);
        QVERIFY(library);
        // Newest first, "Plain" and the wide title seen in one second: by location
        // the other way round, as Rhythmbox shows them.
        QCOMPARE(trackNames(*library, "Recently Added"),
                 QStringList({QString::fromUtf8("Ｗｉｄｅ ｔｉｔｌｅ"), "Plain",
                              QString::fromUtf8("Café « Déjà vu »"), "Night <Shift> & Day"}));
    }

    void automaticPlaylists_data()
    {
        QTest::addColumn<QString>("playlist");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<int>("count");
        const qint64 week = 7 * 86400;
        // Songs equal by the sort key go by location, the other way round when the key does.
        QTest::newRow("rating at least 4, best first")
            << "My Top Rated" << rhythmbox::kFirstSeen << QStringList({"Song 89 & more", "Song 59 & more"})
            << 100;
        QTest::newRow("added within the week")
            << "Recently Added" << rhythmbox::kFirstSeen + week - 1 << QStringList({"Song 99 & more"}) << 300;
        QTest::newRow("added before the week")
            << "Recently Added" << rhythmbox::kFirstSeen + week + 1 << QStringList() << 0;
        QTest::newRow("never played") << "Recently Played" << rhythmbox::kFirstSeen << QStringList() << 0;
        // 30 songs of "Artist 3" (found by the folded name), or 16 of 1981 and 1982; the titles'
        // numbers by their value in the C locale too, as Rhythmbox's sort keys read digits.
        QTest::newRow("like, or a year range, by title")
            << "Artist 3 or the Eighties" << rhythmbox::kFirstSeen
            << QStringList({"Song 1 & more", "Song 2 & more", "Song 3 & more", "Song 13 & more"}) << 46;
        QTest::newRow("the five longest")
            << "Five Longest" << rhythmbox::kFirstSeen
            << QStringList({"Song 239 & more", "Song 238 & more", "Song 237 & more", "Song 236 & more",
                            "Song 235 & more"})
            << 5;
    }
    void automaticPlaylists()
    {
        QFETCH(QString, playlist);
        QFETCH(qint64, now);
        QFETCH(QStringList, first);
        QFETCH(int, count);
        const QString folder = generated(300);
        QVERIFY(!folder.isEmpty());
        const std::optional<sw::MusicLibrary> library = read(folder, now);
        QVERIFY(library);
        const QStringList names = trackNames(*library, playlist);
        QCOMPARE(names.size(), count);
        QCOMPARE(names.mid(0, first.size()), first);
    }

    void generatedLibrary()
    {
        const std::optional<sw::MusicLibrary> library = read(generated(300), rhythmbox::kFirstSeen);
        QVERIFY(library);
        QCOMPARE(playlistNames(*library),
                 QStringList({"Library", "Podcasts", "Play Queue", "Artist 3 or the Eighties", "Five Longest",
                              "My Top Rated", "Recently Added", "Recently Played", "Empty", "Road Trip"}));
        QCOMPARE(trackNames(*library, "Library").size(), 300);
        QCOMPARE(trackNames(*library, "Podcasts"), QStringList({"Episode 1", "Episode 2"}));
        QCOMPARE(trackNames(*library, "Road Trip"), QStringList({"Song 5 & more", "Song 1 & more"}));
        QVERIFY(trackNames(*library, "Empty").isEmpty());
        // The radio station is no track.
        QCOMPARE(library->tracks.size(), 302);

        // Song 7: album "Unknown" as Rhythmbox shows it, the rest as the music pane's keys.
        const QVariantMap song = library->tracks.value(8).toMap();
        QCOMPARE(song.value("Name"), QVariant("Song 7 & more"));
        QCOMPARE(song.value("Artist"), QVariant("Artist 7"));
        QCOMPARE(song.value("Album"), QVariant("Unknown"));
        QCOMPARE(song.value("Composer"), QVariant("Composer 1"));
        QCOMPARE(song.value("Year"), QVariant("1987"));
        QCOMPARE(song.value("Total Time"), QVariant("2:07"));
        QCOMPARE(song.value("Track Number"), QVariant("8"));
        QCOMPARE(library->tracks.value(1).value("Album"), QVariant("Unknown")); // song 0
        QCOMPARE(library->tracks.value(2).value("Album"), QVariant("Album 0"));
        QVERIFY(!library->tracks.value(1).contains("Composer"));

        // The records the sheet's table makes carry the playlist's name.
        const std::vector<sw::TrackList> lists = library->trackLists();
        QCOMPARE(lists.at(9).playlistName, QString("Road Trip"));
        QCOMPARE(lists.at(9).tracks.size(), 2);
    }

    void stopKeepsWhatWasRead()
    {
        int polled = 0;
        sw::RhythmboxLibrary::Request request;
        request.folder = generated(300);
        request.stop = [&polled] { return ++polled >= 10; };
        const std::optional<sw::MusicLibrary> library = sw::RhythmboxLibrary::read(request);
        QVERIFY(library);
        QCOMPARE(trackNames(*library, "Library").size(), 10);
    }

    // Stop asked while an automatic playlist is evaluated ends the read there:
    // the songs stay, that playlist and those after it are not made.
    void stopEndsAutomaticPlaylists()
    {
        const int entries = 302; // the database's songs and episodes, each followed by a question
        int polled = 0;
        sw::RhythmboxLibrary::Request request;
        request.folder = generated(300);
        request.now = QDateTime::fromSecsSinceEpoch(rhythmbox::kFirstSeen, Qt::UTC);
        // The answer turns after the questions before the playlists and before the first of them.
        request.stop = [&polled] { return ++polled > entries + 2; };
        const std::optional<sw::MusicLibrary> library = sw::RhythmboxLibrary::read(request);
        QVERIFY(library);
        QCOMPARE(playlistNames(*library), QStringList({"Library", "Podcasts"}));
        QCOMPARE(trackNames(*library, "Library").size(), 300);
        QCOMPARE(polled, entries + 3);
    }

    // Numbers beyond what their fields hold are refused or clamped, never
    // wrapped: three songs with the given fields after their own, the first
    // one's record and what the automatic playlist "P" lists.
    void outOfRangeNumbers_data()
    {
        QTest::addColumn<QByteArray>("fields");
        QTest::addColumn<QByteArray>("attributes");
        QTest::addColumn<QByteArray>("criteria");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("count");
        const QByteArray max = "9223372036854775807";
        QTest::newRow("ordinary numbers")
            << QByteArray() << QByteArray() << QByteArray() << "Total Time" << QVariant("3:20") << 3;
        QTest::newRow("duration beyond milliseconds") << "<duration>" + max + "</duration>" << QByteArray()
                                                      << QByteArray() << "Total Time" << QVariant() << 3;
        QTest::newRow("day beyond GDate's") << QByteArray("<date>4294968296</date>") << QByteArray()
                                            << QByteArray() << "Year" << QVariant() << 3;
        QTest::newRow("day at 64 bits")
            << "<date>" + max + "</date>" << QByteArray() << QByteArray() << "Year" << QVariant() << 3;
        QTest::newRow("negative file sizes")
            << QByteArray("<file-size>-9223372036854775807</file-size>") << QByteArray("limit-size=\"1\"")
            << QByteArray() << "Year" << QVariant("1990") << 3;
        QTest::newRow("size limit beyond bytes")
            << QByteArray() << QByteArray("limit-size=\"17592186044417\"") << QByteArray() << "Year"
            << QVariant("1990") << 3;
        QTest::newRow("durations summing past 64 bits")
            << QByteArray("<duration>4611686018427387904</duration>") << "limit-time=\"" + max + "\""
            << QByteArray() << "Total Time" << QVariant() << 1;
        // Rhythmbox reads a day's leading digits: "1e300" is day 1, in year 1,
        // and 20 nines the largest number, a day in a year far beyond any song's.
        QTest::newRow("after the year of day 1e300")
            << QByteArray() << QByteArray() << QByteArray("<greater prop=\"date\">1e300</greater>") << "Year"
            << QVariant("1990") << 3;
        QTest::newRow("after the year of a day of 20 digits")
            << QByteArray() << QByteArray()
            << QByteArray("<greater prop=\"date\">99999999999999999999</greater>") << "Year"
            << QVariant("1990") << 0;
        QTest::newRow("rating of no number")
            << QByteArray("<rating>nan</rating>") << QByteArray("sort-key=\"Rating\"")
            << QByteArray("<less prop=\"rating\">5</less>") << "Year" << QVariant("1990") << 3;
    }
    void outOfRangeNumbers()
    {
        QFETCH(QByteArray, fields);
        QFETCH(QByteArray, attributes);
        QFETCH(QByteArray, criteria);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(int, count);
        QByteArray songs = "<rhythmdb version=\"2.0\">";
        for (int i = 0; i < 3; ++i)
            songs +=
                "<entry type=\"song\"><title>S</title><duration>200</duration><file-size>4000000</file-size>"
                "<date>" +
                QByteArray::number(rhythmbox::gdate(1990)) + "</date>" + fields + "</entry>";
        songs += "</rhythmdb>";
        const QString folder = m_dir.filePath(QString("numbers-") + QTest::currentDataTag());
        QVERIFY(write(sw::RhythmboxLibrary::databasePath(folder), songs));
        QVERIFY(write(sw::RhythmboxLibrary::playlistsPath(folder), automaticPlaylist(criteria, attributes)));
        const std::optional<sw::MusicLibrary> library = read(folder, rhythmbox::kFirstSeen);
        QVERIFY(library);
        QCOMPARE(library->tracks.value(1).value(key), value);
        QCOMPARE(trackNames(*library, "P").size(), count);
    }

    // What XML allows beside Rhythmbox's plain form reads as its text.
    void markupInEntries()
    {
        const QString folder = m_dir.filePath("markup");
        QVERIFY(write(
            sw::RhythmboxLibrary::databasePath(folder),
            "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- by hand -->\n<rhythmdb version='2.0'>"
            "<entry type='song'><title>A &amp; B &#233;&#x1F3B5; <![CDATA[<raw>]]><i>left out</i>!</title>"
            "<album/><artist><!-- none --></artist><extra><nested><deeper/></nested></extra>"
            "<duration> 61 </duration></entry><entry type=\"song\"/></rhythmdb>\n<?end?>\n"));
        const std::optional<sw::MusicLibrary> library = read(folder, 0);
        QVERIFY(library);
        QCOMPARE(library->tracks.size(), 2);
        QCOMPARE(library->tracks.value(1),
                 QVariantMap({{"Track ID", 1},
                              {"Name", QString::fromUtf8("A & B \xC3\xA9\xF0\x9F\x8E\xB5 <raw>!")},
                              {"Total Time", "1:01"}}));
        QCOMPARE(library->tracks.value(2), QVariantMap({{"Track ID", 2}}));
    }

    // A song's texts live in its shown record or, when the sheet leaves them out,
    // beside it; the criteria and the static playlists find them in either.
    void textsBesideTheRecord_data()
    {
        QTest::addColumn<QByteArray>("criterion");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("an artist written as Unknown")
            << QByteArray("<equals prop=\"artist\">Unknown</equals>") << QStringList{"\u00c9t\u00e9"};
        QTest::newRow("album artist")
            << QByteArray("<equals prop=\"album-artist\">Band</equals>") << QStringList{"\u00c9t\u00e9"};
        QTest::newRow("comment") << QByteArray("<like prop=\"comment\">live</like>")
                                 << QStringList{"\u00c9t\u00e9"};
        QTest::newRow("comment, its case as written")
            << QByteArray("<like prop=\"comment\">LIVE</like>") << QStringList();
        // By code point, as Rhythmbox compares UTF-8: U+FF57 before U+1F3B5, whose
        // UTF-16 surrogates come first.
        QTest::newRow("comment below a character beyond 16 bits")
            << QByteArray("<less prop=\"comment\">\xF0\x9F\x8E\xB5</less><prefix prop=\"title\">S</prefix>")
            << QStringList{"Second"};
        QTest::newRow("folded beyond ASCII")
            << QByteArray("<equals prop=\"artist-folded\">\xC3\xA4rt</equals>")
            << QStringList{"\u00dcn\u00ef"};
        QTest::newRow("the last of a repeated element")
            << QByteArray("<equals prop=\"artist\"></equals>") << QStringList{"Second"};
        QTest::newRow("an earlier repeated element is gone")
            << QByteArray("<equals prop=\"title\">first</equals>") << QStringList();
        QTest::newRow("by location") << QByteArray("<suffix prop=\"location\">%C3%A9.ogg</suffix>")
                                     << QStringList{"\u00c9t\u00e9"};
        // An empty last alternative is dropped; a subquery of no criteria matches every song.
        QTest::newRow("a disjunction last")
            << QByteArray("<equals prop=\"artist\">Unknown</equals><disjunction/>")
            << QStringList{"\u00c9t\u00e9"};
        QTest::newRow("an empty subquery")
            << QByteArray("<subquery><conjunction/></subquery><prefix prop=\"title\">S</prefix>")
            << QStringList{"Second"};
    }
    void textsBesideTheRecord()
    {
        QFETCH(QByteArray, criterion);
        QFETCH(QStringList, names);
        const QString folder = m_dir.filePath(QString("beside-") + QTest::currentDataTag());
        QVERIFY(write(
            sw::RhythmboxLibrary::databasePath(folder),
            "<rhythmdb version=\"2.0\">"
            "<entry type=\"song\"><title>\xC3\x89t\xC3\xA9</title><artist>Unknown</artist>"
            "<album-artist>Band</album-artist><comment>a live take</comment>"
            "<location>file:///m/%C3%A9t%C3%A9.ogg</location></entry>"
            "<entry type=\"song\"><title>first</title><title>Second</title><artist>Ann</artist>"
            "<artist></artist><comment>\xEF\xBD\x97ide</comment><location>file:///m/b.ogg</location></entry>"
            "<entry type=\"song\"><title>\xC3\x9Cn\xC3\xAF</title><artist>\xC3\x84RT</artist>"
            "<location>file:///m/b.ogg</location></entry></rhythmdb>"));
        QVERIFY(write(sw::RhythmboxLibrary::playlistsPath(folder), automaticPlaylist(criterion)));
        const std::optional<sw::MusicLibrary> library = read(folder, 0);
        QVERIFY(library);
        QCOMPARE(trackNames(*library, "P"), names);
        // The sheet's records hold only the library's keys.
        QCOMPARE(library->tracks.value(1).toMap(),
                 QVariantMap({{"Track ID", 1},
                              {"Name", "\u00c9t\u00e9"},
                              {"Artist", "Unknown"},
                              {"Location", "file:///m/%C3%A9t%C3%A9.ogg"}}));
        QCOMPARE(library->tracks.value(2).toMap(),
                 QVariantMap({{"Track ID", 2}, {"Name", "Second"}, {"Location", "file:///m/b.ogg"}}));
    }

    void aLocationNamesItsLastSong()
    {
        const QString folder = m_dir.filePath("same-location");
        QVERIFY(write(sw::RhythmboxLibrary::databasePath(folder),
                      "<rhythmdb version=\"2.0\">"
                      "<entry type=\"song\"><title>A</title><location>file:///m/b.ogg</location></entry>"
                      "<entry type=\"song\"><title>B</title><location>file:///m/b.ogg</location></entry>"
                      "<entry type=\"song\"><title>C</title><location>file:///m/c.ogg</location></entry>"
                      "</rhythmdb>"));
        QVERIFY(write(sw::RhythmboxLibrary::playlistsPath(folder),
                      "<rhythmdb-playlists><playlist name=\"S\" type=\"static\">"
                      "<location>file:///m/c.ogg</location><location>file:///m/b.ogg</location>"
                      "<location>file:///m/none.ogg</location><location></location>"
                      "</playlist></rhythmdb-playlists>"));
        const std::optional<sw::MusicLibrary> library = read(folder, 0);
        QVERIFY(library);
        QCOMPARE(trackNames(*library, "S"), QStringList({"C", "B"}));
    }

    void refusedDatabases_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        QTest::newRow("entity expansion")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaa\">"
                          "<!ENTITY b \"&a;&a;&a;&a;\">]><rhythmdb>&b;</rhythmdb>")
            << "document type declarations are not accepted";
        QTest::newRow("another program's file")
            << QByteArray("<?xml version=\"1.0\"?><plist><dict/></plist>") << "root element is <plist>";
        QTest::newRow("cut short") << QByteArray("<rhythmdb version=\"2.0\"><entry type=\"song\"><title>x")
                                   << "line 1";
        QTest::newRow("end tag of another element")
            << QByteArray("<rhythmdb><entry type=\"song\"><title>x</album></entry></rhythmdb>") << "line 1";
        QTest::newRow("undefined entity")
            << QByteArray("<rhythmdb>\n<entry type=\"song\"><title>&e;</title></entry></rhythmdb>")
            << "line 2";
        QTest::newRow("content after the root") << QByteArray("<rhythmdb/><rhythmdb/>") << "after the root";
        QTest::newRow("empty") << QByteArray() << "rhythmdb.xml";
        QTest::newRow("binary") << QByteArray("\x00\x01\x02\xff\xfe", 5) << "rhythmdb.xml";
    }
    void refusedDatabases()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        const QString folder = m_dir.filePath(QTest::currentDataTag());
        QVERIFY(write(sw::RhythmboxLibrary::databasePath(folder), bytes));
        QString error;
        QVERIFY(!read(folder, 0, &error));
        QVERIFY2(error.contains(why), qPrintable(error));
        QVERIFY(error.contains(sw::RhythmboxLibrary::databasePath(folder)));
    }

    // Playlists made to harm or beyond what Rhythmbox writes, over 300 songs:
    // the library is read and the automatic playlist "P" lists what it says.
    void hostileAutomaticPlaylists_data()
    {
        QTest::addColumn<QByteArray>("playlists");
        QTest::addColumn<int>("count");
        QByteArray folds = "<like prop=\"artist";
        for (int i = 0; i < 200000; ++i)
            folds += "-folded";
        folds += "\">artist 3</like>";
        QTest::newRow("200,000 folded suffixes") << automaticPlaylist(folds) << 0;
        QTest::newRow("folded twice")
            << automaticPlaylist("<like prop=\"artist-folded-folded\">artist 3</like>") << 0;
        QTest::newRow("folded once") << automaticPlaylist("<like prop=\"artist-folded\">artist 3</like>")
                                     << 30;
        // Criteria beyond the cap (the type's among them, subqueries' counted)
        // make a playlist that lists nothing rather than one that runs for minutes.
        const auto criteria = [](int total) {
            QByteArray more;
            for (int counted = 1; counted < total;) { // the type's criterion is the first
                if (total - counted >= 2 && counted % 3 == 1) {
                    more += "<subquery><conjunction><less prop=\"rating\">5</less></conjunction></subquery>";
                    counted += 2;
                } else {
                    more += "<greater prop=\"duration\">1</greater>";
                    counted += 1;
                }
            }
            return more;
        };
        const int cap = sw::RhythmboxQuery::kMaxCriteria;
        QTest::newRow("criteria at the cap") << automaticPlaylist(criteria(cap)) << 300;
        QTest::newRow("criteria past the cap") << automaticPlaylist(criteria(cap + 1)) << 0;
        QTest::newRow("20,000 criteria") << automaticPlaylist(criteria(20000)) << 0;
    }
    void hostileAutomaticPlaylists()
    {
        QFETCH(QByteArray, playlists);
        QFETCH(int, count);
        const QString folder = m_dir.filePath(QString("hostile-") + QTest::currentDataTag());
        QVERIFY(write(sw::RhythmboxLibrary::databasePath(folder), rhythmbox::database(300)));
        QVERIFY(write(sw::RhythmboxLibrary::playlistsPath(folder), playlists));
        if (count == 0)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Rhythmbox's automatic playlist \"P\" is "
                                                                  "listed as unreadable: .{10,160}$"));
        const std::optional<sw::MusicLibrary> library = read(folder, rhythmbox::kFirstSeen);
        QVERIFY(library);
        const sw::MusicPlaylist* found = playlistNamed(*library, "P");
        QVERIFY(found);
        QCOMPARE(trackNames(*library, "P").size(), count);
        QCOMPARE(found->unreadable.isEmpty(), count > 0);
    }

    // Criteria times songs, summed over the file's automatic playlists, is bounded: within
    // it each playlist lists what it says; from the first that does not fit, every later
    // one, however cheap, is listed with nothing.
    void automaticPlaylistsShareOneBudget_data()
    {
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<QList<int>>("counts");
        // The database's 300 songs and 2 podcast episodes are all tested: A and B cost
        // three criteria each, C one; U, unreadable, is not tested and costs nothing.
        constexpr qint64 entries = 302;
        QTest::newRow("all fit") << 7 * entries << QList<int>{300, 300, 30};
        QTest::newRow("exactly spent") << 6 * entries << QList<int>{300, 300, 0};
        QTest::newRow("second past it") << 5 * entries << QList<int>{300, 0, 0};
        QTest::newRow("none fits") << qint64(0) << QList<int>{0, 0, 0};
    }
    void automaticPlaylistsShareOneBudget()
    {
        QFETCH(qint64, budget);
        QFETCH(QList<int>, counts);
        const QByteArray three = "<equals prop=\"type\">song</equals><greater prop=\"duration\">1</greater>"
                                 "<less prop=\"rating\">5</less>";
        QByteArray playlists = "<?xml version=\"1.0\"?>\n<rhythmdb-playlists>\n";
        for (const char* name : {"A", "B"})
            playlists += QByteArray("<playlist name=\"") + name + "\" type=\"automatic\"><conjunction>" +
                         three + "</conjunction></playlist>\n";
        playlists +=
            "<playlist name=\"U\" type=\"automatic\"><conjunction><equals prop=\"mood\">calm</equals>" +
            three + "</conjunction></playlist>\n";
        playlists += "<playlist name=\"C\" type=\"automatic\"><conjunction>"
                     "<like prop=\"artist-folded\">artist 3</like></conjunction></playlist>\n"
                     "</rhythmdb-playlists>\n";
        const QString folder = m_dir.filePath(QString("budget-") + QTest::currentDataTag());
        QVERIFY(write(sw::RhythmboxLibrary::databasePath(folder), rhythmbox::database(300)));
        QVERIFY(write(sw::RhythmboxLibrary::playlistsPath(folder), playlists));
        sw::RhythmboxLibrary::Request request;
        request.folder = folder;
        request.now = QDateTime::fromSecsSinceEpoch(rhythmbox::kFirstSeen, Qt::UTC);
        request.criteriaBudget = budget;
        QTest::ignoreMessage(QtWarningMsg, "Rhythmbox's automatic playlist \"U\" is listed as unreadable: "
                                           "this program does not read the property \"mood\"");
        for (int count : std::as_const(counts))
            if (count == 0)
                QTest::ignoreMessage(QtWarningMsg,
                                     QRegularExpression("is listed as unreadable: the automatic "
                                                        "playlists before it used up the tests"));
        const std::optional<sw::MusicLibrary> library = sw::RhythmboxLibrary::read(request);
        QVERIFY(library);
        const QList<int> listed{int(trackNames(*library, "A").size()), int(trackNames(*library, "B").size()),
                                int(trackNames(*library, "C").size())};
        QCOMPARE(listed, counts);
    }

    void brokenPlaylistsKeepTheLibrary()
    {
        const QString folder = m_dir.filePath("brokenplaylists");
        QVERIFY(write(sw::RhythmboxLibrary::databasePath(folder), rhythmbox::database(3)));
        QVERIFY(write(sw::RhythmboxLibrary::playlistsPath(folder),
                      "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><rhythmdb-playlists>&e;"));
        const std::optional<sw::MusicLibrary> library = read(folder, 0);
        QVERIFY(library);
        QCOMPARE(playlistNames(*library), QStringList({"Library", "Podcasts"}));
    }

    // The library sheet's load: the library file first when present, the
    // music application (Rhythmbox) when there is none or the user chose it,
    // and the file after all when the application answers nothing.
    void whichLibraryTheSheetReads_data()
    {
        QTest::addColumn<bool>("file");
        QTest::addColumn<bool>("scripting");
        QTest::addColumn<bool>("rhythmbox");
        QTest::addColumn<QString>("first");
        QTest::newRow("file") << true << false << true << "Library";
        QTest::newRow("file, scripting chosen") << true << true << true << "Library";
        QTest::newRow("no file") << false << false << true << "Library";
        QTest::newRow("nothing") << false << false << false << QString();
        QTest::newRow("file only, scripting chosen") << true << true << false << "Library";
    }
    void whichLibraryTheSheetReads()
    {
        QFETCH(bool, file);
        QFETCH(bool, scripting);
        QFETCH(bool, rhythmbox);
        QFETCH(QString, first);
        const QString home = m_dir.filePath(QString("home-") + QTest::currentDataTag());
        const QString path = sw::MusicLibraryReader::libraryPath(home);
        if (file)
            QVERIFY(write(path, sw::PropertyList::writeXml(music::library())));
        const QString folder = sw::RhythmboxLibrary::folder(home);
        if (rhythmbox)
            QVERIFY(write(sw::RhythmboxLibrary::databasePath(folder), rhythmbox::database(3)));
        sw::MusicLibraryReader::Request request{
            path, scripting, &sw::MusicScriptBridge::shared(), {}, folder};
        QString error;
        const std::optional<sw::MusicLibrary> library = sw::MusicLibraryReader::load(request, &error);
        QVERIFY(error.isEmpty());
        QCOMPARE(library.has_value(), !first.isEmpty());
        if (!library)
            return;
        const bool fromRhythmbox = library->tracks.value(1).value("Name") == QVariant("Song 0 & more");
        QCOMPARE(fromRhythmbox, rhythmbox && (!file || scripting));
    }

    void unreadableLibraryFileSaysWhy()
    {
        const QString path = m_dir.filePath("broken/iTunes Music Library.xml");
        QVERIFY(write(path, "<plist><dict><key>Tracks</key>"));
        QString error;
        QVERIFY(!sw::MusicLibraryReader::load({path, false, nullptr, {}, {}}, &error));
        QVERIFY2(error.startsWith(path + ": "), qPrintable(error));
    }
};

SW_TEST(TestRhythmboxLibrary)
#include "tst_rhythmboxlibrary.moc"
