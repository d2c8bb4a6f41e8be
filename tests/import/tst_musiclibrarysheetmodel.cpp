// The music-library sheet's model: taking a load (and when the outline selects
// its first row), the outline, and the cover pictures read from the tracks'
// files, kept until the selection changes.
#include "AudioFixtures.h"
#include "TestSupport.h"
#include "import/MusicLibrarySheetModel.h"
#include "import/TagPicture.h"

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
            {"1", QVariantMap{{"Name", "Covered"}, {"Artwork Count", 1}, {"Location", url}}},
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
    void takeAndArtwork()
    {
        const QString file = m_dir.filePath("covered.mp3");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(audio::tag(3, {audio::frame(3, "APIC",
                                              audio::apicData(0, QByteArray(1, '\0'), audio::png(4, 4)))}) +
                  audio::mpegFrame({}));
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
        const QVariantList art = model.getArtWorks();
        QCOMPARE(art.size(), 1);
        QCOMPARE(art.first().toMap().value("name"), QVariant("Covered00"));
        QVERIFY(art.first().toMap().value("image").canConvert<sw::TagPicture>());
        QCOMPARE(model.getData().size(), 3);
        model.setSelectedTracks({1, 2});
        QVERIFY(model.getArtWorks().isEmpty());
        QCOMPARE(model.getData().size(), 2);

        QVERIFY(!model.takeLibrary(std::nullopt));
        QVERIFY(!model.hasPlaylists());
        QVERIFY(model.isImported()); // a failed load keeps the flag
    }
};

SW_TEST(TestMusicLibrarySheetModel)
#include "tst_musiclibrarysheetmodel.moc"
