// The music-library sheet's model: taking a load (and when the outline selects
// its first row), the outline, the cover pictures of the tracks' files, as
// many and in the order the files hold them, and the order of libraries
// Rhythmbox wrote, as Rhythmbox shows them.
#include "AudioFixtures.h"
#include "TestSupport.h"
#include "import/MusicLibrarySheetModel.h"
#include "import/RhythmboxLibrary.h"
#include "import/TagPicture.h"
#include "platform/picture/Image.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace audio = sw::test::audio;

class TestMusicLibrarySheetModel : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    sw::MusicLibrary library(const QString& coverFile)
    {
        const QString url = QUrl::fromLocalFile(coverFile).toString();
        // The library counts two covers of the file that holds three.
        QVariantMap tracks{
            {"1", QVariantMap{{"Name", "Covered"}, {"Artwork Count", "2"}, {"Location", url}}},
            {"2", QVariantMap{{"Name", "Uncounted"}, {"Location", url}}},
            {"3", QVariantMap{{"Name", "Gone"}, {"Artwork Count", 1}, {"Location", "file:///no/such.mp3"}}},
            {"4", QVariantMap{{"Name", "None"}, {"Artwork Count", 0}, {"Location", url}}},
        };
        const QVariantList items{QVariantMap{{"Track ID", 1}}, QVariantMap{{"Track ID", 2}},
                                 QVariantMap{{"Track ID", 3}}, QVariantMap{{"Track ID", 4}}};
        const QVariantList playlists{
            QVariantMap{{"Name", "Library"}, {"Master", true}, {"Playlist Items", items}},
            QVariantMap{{"Name", "Mix"}}};
        sw::MusicLibrary loaded =
            sw::MusicLibrary::fromDictionary({{"Tracks", tracks}, {"Playlists", playlists}});
        loaded.orderPlaylists();
        loaded.buildTree();
        return loaded;
    }

private slots:
    void initTestCase() { sw::TagPicture::registerImageConversion(); }

    void takeAndArtwork()
    {
        const QString file = m_dir.filePath("covered.mp3");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QList<QByteArray> pictures;
        for (int side : {4, 5, 6})
            pictures.append(audio::frame(
                3, "APIC", audio::apicData(0, QByteArray::number(side) + '\0', audio::png(side, side))));
        out.write(audio::tag(3, pictures) + audio::mpegFrame({}));
        out.close();

        MusicLibrarySheetModel model;
        QVERIFY(!model.isImported());
        QVERIFY(model.takeLibrary(library(file)));
        QVERIFY(!model.takeLibrary(library(file)));      // same playlist count
        QVERIFY(model.takeLibrary(library(file), true)); // scripting switched
        QVERIFY(model.isImported());
        QCOMPARE(model.children(-1), (std::vector<int>{0, 1}));
        QCOMPARE(model.playlistName(0), QString("Library"));
        QCOMPARE(model.iconName(0), QString("libraryTunes"));
        QCOMPARE(model.iconName(9), QString());

        QVERIFY(model.getArtWorks().isEmpty()); // nothing chosen
        model.selectPlaylists({0});
        model.table().clickColumn("number");
        // Every picture of the file, in its order, whatever the library counts;
        // no count, a count of 0 and a missing file give none.
        const QVariantList art = model.getArtWorks();
        QStringList names;
        QList<QSize> sizes;
        for (const QVariant& record : art) {
            names.append(record.toMap().value("name").toString());
            const auto picture = record.toMap().value("image").value<std::shared_ptr<sw::Image>>();
            QVERIFY(picture);
            sizes.append(picture->pixelSize());
        }
        QCOMPARE(names, QStringList({"Covered00", "Covered01", "Covered02"}));
        QCOMPARE(sizes, QList<QSize>({QSize(4, 4), QSize(5, 5), QSize(6, 6)}));
        QCOMPARE(art.first().toMap().value("hint"), QVariant("Covered"));

        QCOMPARE(model.getData().size(), 4);
        model.setSelectedTracks({1, 2, 3});
        QVERIFY(model.getArtWorks().isEmpty());
        QCOMPARE(model.getData().size(), 3);

        QVERIFY(!model.takeLibrary(std::nullopt));
        QVERIFY(!model.hasPlaylists());
        QVERIFY(model.isImported()); // a failed load keeps the flag
    }

    // The library Rhythmbox 3.4.6 wrote (tests/fixtures/rhythmbox/sorted), in
    // the order Rhythmbox showed it under en_US.UTF-8, and in that order again
    // when the file holds its songs the other way round (each save writes them
    // in another order).
    void orderAsRhythmboxShowsIt_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("by artist") << "artist"
                                   << QStringList({"Seed", "Zeit", "Same elan-1", "Same elan-2", "Drift",
                                                   "Crest", "Bay", "Swell"});
        QTest::newRow("by album") << "album"
                                  << QStringList({"Seed", "Drift", "Crest", "Bay", "Swell", "Zeit",
                                                  "Same elan-1", "Same elan-2"});
    }
    void orderAsRhythmboxShowsIt()
    {
        QFETCH(QString, column);
        QFETCH(QStringList, order);
        QLocale::setDefault(QLocale("en_US"));
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
        const QString written = sw::test::fixturePath("rhythmbox/sorted");
        QFile file(sw::RhythmboxLibrary::databasePath(written));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray database = file.readAll();
        // The same songs the other way round.
        const qsizetype first = database.indexOf("  <entry");
        const qsizetype end = database.lastIndexOf("</entry>") + 9;
        QByteArrayList entries = database.mid(first, end - first).split('\n');
        QByteArrayList turned;
        QByteArray entry;
        for (const QByteArray& line : entries) {
            entry += line + '\n';
            if (line.endsWith("</entry>")) {
                turned.prepend(entry);
                entry.clear();
            }
        }
        const QString other = m_dir.filePath("turned");
        QVERIFY(QDir().mkpath(other));
        QFile out(sw::RhythmboxLibrary::databasePath(other));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(database.left(first) + turned.join() + database.mid(end));
        out.close();

        for (const QString& folder : {written, other}) {
            sw::RhythmboxLibrary::Request request;
            request.folder = folder;
            MusicLibrarySheetModel model;
            model.takeLibrary(sw::RhythmboxLibrary::read(request));
            model.selectPlaylists({0});
            if (column != "artist")
                model.table().clickColumn(column);
            QStringList shown;
            for (int row = 0; row < model.table().rowCount(); ++row) {
                const QVariantMap track = model.table().record(row);
                const QString name = track.value("Name").toString();
                shown.append(name != "Same"
                                 ? name
                                 : name + ' ' + QFileInfo(track.value("Location").toString()).baseName());
            }
            QCOMPARE(shown, order);
        }
    }

    // The sheet's own columns order songs whose title, artist and album differ
    // only by a space, an apostrophe, a slash or "ß" (tests/fixtures/rhythmbox/twins)
    // as Rhythmbox's playlists sorted by the same key list them, both ways.
    void twinsAsRhythmboxSortsThem_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("files");
        const QStringList byTitle{"b-rock.ogg", "a-rock.ogg", "c-street.ogg", "d-street.ogg"};
        const QStringList byAlbum{"c-street.ogg", "d-street.ogg", "b-rock.ogg", "a-rock.ogg"};
        const auto turned = [](QStringList files) {
            std::reverse(files.begin(), files.end());
            return files;
        };
        // The table starts sorted by artist, ascending.
        QTest::newRow("artist") << QStringList() << byTitle;
        QTest::newRow("artist, descending") << QStringList{"artist"} << turned(byTitle);
        QTest::newRow("title") << QStringList{"name"} << byTitle;
        QTest::newRow("title, descending") << QStringList{"name", "name"} << turned(byTitle);
        QTest::newRow("album") << QStringList{"album"} << byAlbum;
        QTest::newRow("album, descending") << QStringList{"album", "album"} << turned(byAlbum);
    }
    void twinsAsRhythmboxSortsThem()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, files);
        QLocale::setDefault(QLocale("en_US"));
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
        sw::RhythmboxLibrary::Request request;
        request.folder = sw::test::fixturePath("rhythmbox/twins");
        MusicLibrarySheetModel model;
        model.takeLibrary(sw::RhythmboxLibrary::read(request));
        const std::vector<sw::MusicPlaylist>& playlists = model.library()->playlists;
        const auto twins = std::find_if(playlists.begin(), playlists.end(), [](const sw::MusicPlaylist& p) {
            return p.name() == "Twins by Title";
        });
        QVERIFY(twins != playlists.end());
        model.selectPlaylists({int(twins - playlists.begin())});
        for (const QString& column : clicks)
            model.table().clickColumn(column);
        QStringList shown;
        for (int row = 0; row < model.table().rowCount(); ++row)
            shown.append(QUrl(model.table().record(row).value("Location").toString()).fileName());
        QCOMPARE(shown, files);
    }

    // A song Rhythmbox scanned without an artist, album or genre
    // (tests/fixtures/rhythmbox/editor): it wrote "Unknown" for each, and its
    // library shows the song so and sorts it by that name, before Wave
    // Artist's songs. The sheet shows and sorts it the same (sorting by the
    // names shown, it puts The Beatles before it, where Rhythmbox sorts them
    // by their sort name "Beatles, The").
    void unknownAsRhythmboxShowsIt()
    {
        QLocale::setDefault(QLocale("en_US"));
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
        sw::RhythmboxLibrary::Request request;
        request.folder = sw::test::fixturePath("rhythmbox/editor");
        MusicLibrarySheetModel model;
        model.takeLibrary(sw::RhythmboxLibrary::read(request));
        model.selectPlaylists({0});
        QStringList artists, names;
        int untagged = -1;
        for (int row = 0; row < model.table().rowCount(); ++row) {
            const QVariantMap track = model.table().record(row);
            artists.append(track.value("Artist").toString());
            names.append(track.value("Name").toString());
            if (track.value("Name") == QVariant("Untitled Tune")) {
                untagged = row;
                QCOMPARE(track.value("Album"), QVariant("Unknown"));
                QCOMPARE(track.value("Genre"), QVariant("Unknown"));
            }
        }
        QVERIFY(untagged > 0);
        QCOMPARE(artists.at(untagged), QString("Unknown"));
        QCOMPARE(artists.at(untagged - 1), QString("The Beatles"));
        QCOMPARE(artists.at(untagged + 1), QString("Wave Artist"));
        // Wave Artist's songs by album, disc and track number, then by location, never
        // by title: Zulu (e-zulu.ogg) before Alpha (f-alpha.ogg), as in Rhythmbox's "By Artist".
        QCOMPARE(names.mid(untagged + 1),
                 QStringList({"Drift", "Crest", "Bay", "Swell", "Zulu", "Alpha", "Stone"}));
    }
};

SW_TEST(TestMusicLibrarySheetModel)
#include "tst_musiclibrarysheetmodel.moc"
