// The music-library sheet's model: taking a load (and when the outline selects
// its first row), the outline, and the cover pictures of the tracks' files,
// named as the library counts them and read only when asked for.
#include "AudioFixtures.h"
#include "TestSupport.h"
#include "import/AudioFileCover.h"
#include "import/MusicLibrarySheetModel.h"
#include "platform/Image.h"

#include <QFile>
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
        QVariantMap tracks{
            {"1", QVariantMap{{"Name", "Covered"}, {"Artwork Count", "2"}, {"Location", url}}},
            {"2", QVariantMap{{"Name", "Uncounted"}, {"Location", url}}},
            {"3", QVariantMap{{"Name", "Gone"}, {"Artwork Count", 1}, {"Location", "file:///no/such.mp3"}}},
        };
        const QVariantList items{QVariantMap{{"Track ID", 1}}, QVariantMap{{"Track ID", 2}},
                                 QVariantMap{{"Track ID", 3}}};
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
    void initTestCase() { sw::AudioFileCover::registerImageConversion(); }

    void takeAndArtwork()
    {
        const QString file = m_dir.filePath("covered.mp3");
        QFile::remove(file);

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
        // The records name the covers the library counts; no file is read for them.
        const QVariantList art = model.getArtWorks();
        QStringList names;
        for (const QVariant& record : art)
            names.append(record.toMap().value("name").toString());
        QCOMPARE(names, QStringList({"Covered00", "Covered01", "Gone20"}));
        const QVariant first = art.first().toMap().value("image");
        QCOMPARE(first.value<sw::AudioFileCover>(), sw::AudioFileCover(file, 0));

        // The file written after the sheet ended gives its cover when the picture is asked for.
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(audio::tag(3, {audio::frame(3, "APIC",
                                              audio::apicData(0, QByteArray(1, '\0'), audio::png(4, 4)))}) +
                  audio::mpegFrame({}));
        out.close();
        const auto cover = first.value<std::shared_ptr<sw::Image>>();
        QVERIFY(cover);
        QCOMPARE(cover->pixelSize(), QSize(4, 4));
        // The second counted cover and a missing file read as no picture.
        QVERIFY(!art.at(1).toMap().value("image").value<std::shared_ptr<sw::Image>>());
        QVERIFY(!art.at(2).toMap().value("image").value<std::shared_ptr<sw::Image>>());

        QCOMPARE(model.getData().size(), 3);
        model.setSelectedTracks({1, 2});
        QCOMPARE(model.getArtWorks().size(), 1);
        QCOMPARE(model.getData().size(), 2);

        QVERIFY(!model.takeLibrary(std::nullopt));
        QVERIFY(!model.hasPlaylists());
        QVERIFY(model.isImported()); // a failed load keeps the flag
    }
};

SW_TEST(TestMusicLibrarySheetModel)
#include "tst_musiclibrarysheetmodel.moc"
