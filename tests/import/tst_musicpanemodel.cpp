// The music pane without its views: sheets ending with and without records,
// a disc-burning project read from its file, the format menu kept on its title,
// where pictures come from, and the remembered source item.
#include "StubSheet.h"
#include "TestSupport.h"
#include "import/DiscBurningProject.h"
#include "import/MusicPaneModel.h"
#include "platform/Defaults.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One record stands in for what either sheet hands over. Its single Artist is the word that the
// search string in sheetEnds must quote, so changing it changes that expected value too.
const QVariantList tracks{QVariantMap{{"Name", "Intro"}, {"Artist", "Band"}}};
// Brasero's audio project of the disc "Disc": One (3:01) and Two (4:00).
const QByteArray project =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<braseroproject><version>0.2</version>"
    "<label>Disc</label><track><audio><uri>file:///m/one.ogg</uri><start>0</start>"
    "<end>181000000000</end><title>One</title></audio><audio><uri>file:///m/two.ogg</uri>"
    "<start>0</start><end>240000000000</end><title>Two</title></audio></track>"
    "</braseroproject>";

// Separators are skipped, so a position in the result counts descriptions only. discProject
// compares such a position with the index that updateFormatsMenu returns.
QStringList titles(const QList<ImportFormat>& formats)
{
    QStringList out;
    for (const ImportFormat& f : formats)
        if (!f.isSeparator())
            out.append(f.description);
    return out;
}

} // namespace

Q_DECLARE_METATYPE(MusicPaneModel::Pictures)

class TestMusicPaneModel : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<sw::Defaults> m_defaults;

private slots:
    // A fresh Defaults object is made for each test function and data row, but always over the
    // same path, because m_dir lives as long as the test object. A value that reached the file
    // could be seen by a later row.
    void init() { m_defaults = std::make_unique<sw::Defaults>(m_dir.filePath("defaults.plist")); }

    void sheetEnds()
    {
        MusicPaneModel pane(*m_defaults);
        StubSheet library;
        library.records = tracks;
        library.rearrange = true;
        // With rearrange set, the call returns the sheet itself, as the source from which the
        // caller refills. The comparison is between pointers, so a copy of the sheet would fail.
        QCOMPARE(pane.directoryImportSheetDidEnd(&library, 1, *m_defaults), &library);
        QCOMPARE(pane.dataFormatString(), QString("#SN"));
        QCOMPARE(pane.dialogControllerId(), 1);
        QCOMPARE(pane.pictureSource(false), MusicPaneModel::Pictures::SheetArtwork);
        // A CD sheet that ends with nothing leaves the library's records and pictures.
        StubSheet cd;
        cd.sheetTag = 3;
        QCOMPARE(pane.directoryImportSheetDidEnd(&cd, 1, *m_defaults), nullptr);
        QCOMPARE(pane.dialogControllerId(), 1);
        QCOMPARE(pane.getData(), tracks);
        QCOMPARE(pane.pictureSource(false), MusicPaneModel::Pictures::SheetArtwork);
        // The same CD sheet with one record does replace the library import. Pictures then no
        // longer come from the sheet's artwork: the flag passed to pictureSource decides between
        // the empty state (false) and the internet search (true).
        cd.records = tracks;
        pane.directoryImportSheetDidEnd(&cd, 1, *m_defaults);
        QCOMPARE(pane.pictureSource(false), MusicPaneModel::Pictures::EmptyState);
        QCOMPARE(pane.pictureSource(true), MusicPaneModel::Pictures::InternetSearch);
        QCOMPARE(pane.searchString(0), std::optional<QString>("\"\"Band\"\""));
    }

    void discProject()
    {
        MusicPaneModel pane(*m_defaults);
        StubSheet library;
        library.records = tracks;
        pane.directoryImportSheetDidEnd(&library, 1, *m_defaults);
        // The library import comes first so that the complete format list can be recorded. Taking
        // the project shortens the list, so reading it later would leave nothing to compare with.
        const QStringList full = titles(pane.dataFormats());
        QVERIFY(full.contains("Artist - Title"));
        const QString chosen = "Title Duration";
        const QString gone = "All Artists";
        const QString path = m_dir.filePath("a.brasero");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(project) == project.size());
        // QFile buffers its writes, so the file is closed before read() opens the same path.
        // Without this the reader could find a short or empty project.
        file.close();
        QString error;
        const std::optional<QVariantList> records = sw::DiscBurningProject::read(path, &error);
        QVERIFY2(records, qPrintable(error));
        QCOMPARE(MusicPaneModel::takeDiscProject(pane, *records, *m_defaults), 2);
        QVERIFY(pane.isKilneryImport());
        QCOMPARE(pane.dialogControllerId(), 4);
        QCOMPARE(pane.textTagAttributes(), QList<int>({22, 19, 12, 13, 18}));
        // The expected list is built by subtraction: six titles are taken out of the full list,
        // and removeOne must find each of them, so a misspelt title fails here. The later
        // comparison also checks that the remaining formats keep their order.
        QStringList dropped = full;
        for (const QString t : {"Artist - Title", "Artist - Title,", "Artist - Title (Duration)",
                                "All Albums", "All Artists", "All Artists - All Albums"})
            QVERIFY(dropped.removeOne(t));
        QCOMPARE(titles(pane.dataFormats()), dropped);
        // "Title Duration" survives the project, so the menu stays on it at its new position. "All
        // Artists" is among the six dropped titles, so asking for it falls back to item 0.
        QCOMPARE(pane.updateFormatsMenu(chosen, *m_defaults),
                 int(titles(pane.dataFormats()).indexOf(chosen)));
        QCOMPARE(pane.updateFormatsMenu(gone, *m_defaults), 0);
        QCOMPARE(pane.pictureSource(false), MusicPaneModel::Pictures::EmptyState);
        // The records now carry the disc's label, and search number 1 asks for that label alone,
        // without the track titles One and Two.
        QCOMPARE(pane.searchString(1), std::optional<QString>("\"Disc\""));

        // A project that cannot be read changes nothing.
        QVERIFY(!sw::DiscBurningProject::read(m_dir.filePath("none.brasero"), &error));
        QCOMPARE(pane.importedList().size(), 2);
        QCOMPARE(pane.dialogControllerId(), 4);
    }

    void sourceItem_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("item");
        // An invalid QVariant means that sourceItem stores nothing. This row has to stay first,
        // because the later rows store values under the same defaults path.
        QTest::newRow("none") << QVariant() << 0;
        QTest::newRow("audio CD") << QVariant(2) << 2;
        // A stored 9 is not pulled back to the last item but gives item 0, as -1 does. The photo
        // pane's album choice differs: there a number beyond the end selects the last album.
        QTest::newRow("out of range") << QVariant(9) << 0;
        QTest::newRow("negative") << QVariant(-1) << 0;
    }
    void sourceItem()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, item);
        if (stored.isValid())
            MusicPaneModel::saveSelectedSourceItem(stored.toInt(), *m_defaults);
        QCOMPARE(MusicPaneModel::selectedSourceItem(*m_defaults), item);
    }
};

SW_TEST(TestMusicPaneModel)
#include "tst_musicpanemodel.moc"
