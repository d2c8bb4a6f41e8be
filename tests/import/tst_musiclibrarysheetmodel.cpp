// The music-library sheet's model: taking a load (and when the outline selects
// its first row), the outline, and the cover pictures of the tracks' files,
// as many and in the order the files hold them.
#include "AudioFixtures.h"
#include "TestSupport.h"
#include "import/MusicLibrarySheetModel.h"
#include "import/TagPicture.h"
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
};

SW_TEST(TestMusicLibrarySheetModel)
#include "tst_musiclibrarysheetmodel.moc"
