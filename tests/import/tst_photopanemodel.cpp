// The photo pane without its views: the album popup, the album sheet's end,
// the picture-folder import and an album chosen while a folder import is in
// force.
#include "TestSupport.h"
#include "import/ImportSettings.h"
#include "import/ImportSheet.h"
#include "import/PhotoPaneModel.h"
#include "platform/Defaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An album sheet whose records and refill flag the test sets directly. It hands over no artwork
// and has a fixed tag of 1, so what the pane does depends on the two fields and on the end code
// passed with the sheet.
class FakeAlbumSheet : public ImportSheet
{
public:
    QVariantList records;
    bool rearrange = false;
    int tag() const override { return 1; }
    bool automaticallyRearrangeDataHolders() const override { return rearrange; }
    QVariantList getData() const override { return records; }
    QVariantList getArtWorks() const override { return {}; }
};

// In the popup these follow the "-" item, so Library, Beach and Hills are items 1 to 3, a blank
// item is 4 and the import result is 5. The album number in a grid change starts at 0 and is one
// less than the item. The leading spaces of "    Beach" must survive into the popup.
const QStringList kAlbums{"Library", "    Beach", "Hills"};

} // namespace

class TestPhotoPaneModel : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<sw::Defaults> m_defaults;

private slots:
    void init() { m_defaults = std::make_unique<sw::Defaults>(m_dir.filePath("defaults.plist")); }
    // The Defaults object goes before its file, so nothing still holds the settings when the file
    // is removed. The next row then starts with no stored album, which the "nothing stored" row
    // relies on.
    void cleanup()
    {
        m_defaults.reset();
        QFile::remove(m_dir.filePath("defaults.plist"));
    }

    void popup_data()
    {
        QTest::addColumn<QStringList>("albums");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("gridAlbum"); // -1: the import result
        QTest::newRow("nothing stored") << kAlbums << QVariant() << 5 << -1;
        QTest::newRow("an album") << kAlbums << QVariant(2) << 2 << 1;
        // Item 9 lies past the three albums, so the last one is taken: item 3, which is album 2 in
        // the grid.
        QTest::newRow("beyond the albums") << kAlbums << QVariant(9) << 3 << 2;
        QTest::newRow("below -1") << kAlbums << QVariant(-4) << 5 << -1;
        // Without albums the popup has just "-" and the import result, which moves to item 1. The
        // stored 2 then has nothing to point at and counts as the import result.
        QTest::newRow("no albums") << QStringList() << QVariant(2) << 1 << -1;
    }
    void popup()
    {
        QFETCH(QStringList, albums);
        QFETCH(QVariant, stored);
        QFETCH(int, selected);
        QFETCH(int, gridAlbum);
        // The choice must be stored before the popup is filled, since filling reads it and writes
        // the corrected value back under the same key.
        if (stored.isValid())
            m_defaults->setObject(stored, "FTRecentiPhotoCategory");
        PhotoPaneModel pane(*m_defaults);
        const PhotoPaneModel::AlbumGridChange change = pane.fillCategoryPopup(albums, *m_defaults);
        QStringList items = QStringList{"-"} + albums;
        // The blank item divides the albums from the import result, so it is left out when there
        // are no albums.
        if (!albums.isEmpty())
            items.append(QString());
        items.append("Import Result");
        QCOMPARE(pane.categoryItems(), items);
        QCOMPARE(pane.selectedCategoryItem(), selected);
        QCOMPARE(change.kind == PhotoPaneModel::AlbumGridChange::Album, gridAlbum >= 0);
        QCOMPARE(change.album, gridAlbum);
        // The corrected choice is stored as a popup item, not as a grid album: a stored 9 becomes
        // 3, and -4 becomes -1.
        QCOMPARE(m_defaults->integerForKey("FTRecentiPhotoCategory"), gridAlbum < 0 ? -1 : gridAlbum + 1);
        QCOMPARE(pane.selectedTab(), 0);
    }

    void albumImportWithoutAFormat()
    {
        PhotoPaneModel pane(*m_defaults);
        pane.fillCategoryPopup(kAlbums, *m_defaults);
        // There is nothing to format yet, so the format popup stays off until the album sheet
        // delivers records.
        QVERIFY(!pane.isFormatPopupEnabled());
        FakeAlbumSheet sheet;
        sheet.records = {QVariantMap{{"Album Name", "Beach"}, {"Title", "Sea"}}};
        sheet.rearrange = true;
        const ImportDataSource* refill =
            pane.albumSheetDidEnd(&sheet, ImportSheetSelectedRows, {"7"}, kAlbums, *m_defaults);
        // With rearrange set, the sheet is returned as the source to refill from.
        QCOMPARE(refill, &sheet);
        QCOMPARE(pane.dataFormatString(), QStringLiteral("#GP#PA")); // "All Albums"
        QCOMPARE(pane.delimiter(), QStringLiteral("\n"));
        QCOMPARE(pane.importedList(), sheet.records);
        QCOMPARE(pane.selectedImageKeys(), QStringList({"7"}));
        QCOMPARE(pane.selectedCategoryItem(), pane.importResultItem());
        QVERIFY(pane.isFormatPopupEnabled());
        QCOMPARE(pane.selectedTab(), 0);

        // The second end reports a closed sheet. It offers nothing to refill from, and the key "8"
        // passed with it must not replace the "7" of the import before.
        sheet.rearrange = false;
        QVERIFY(!pane.albumSheetDidEnd(&sheet, ImportSheetClosed, {"8"}, kAlbums, *m_defaults));
        QCOMPARE(pane.selectedImageKeys(), QStringList({"7"}));
    }

    void folderImport_data()
    {
        QTest::addColumn<bool>("rearrange");
        QTest::newRow("refill on") << true;
        QTest::newRow("refill off") << false;
    }
    void folderImport()
    {
        QFETCH(bool, rearrange);
        QTemporaryDir pictures;
        // The files are created empty, so a picture is recognised by its name and not by its
        // content. The text file must be left out, and "b c.jpg" covers both a sub-folder and a
        // space in the name.
        for (const char* name : {"a.png", "trip/b c.jpg", "trip/notes.txt"}) {
            QVERIFY(QDir().mkpath(QFileInfo(pictures.filePath(name)).path()));
            QFile file(pictures.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The setting is written before the import because folderImport takes its answer from it:
        // the pane is returned when refill is on, and a null pointer when it is off. The import
        // itself takes place in both cases.
        ImportSettings::setAutomaticallyRearrangeDataHolders(rearrange, *m_defaults);
        PhotoPaneModel pane(*m_defaults);
        pane.fillCategoryPopup(kAlbums, *m_defaults);
        const ImportDataSource* refill = pane.folderImport(pictures.path(), *m_defaults);
        // The pane is its own data source for a folder import. The cast gives both sides of
        // QCOMPARE the same pointer type.
        QCOMPARE(refill, rearrange ? static_cast<const ImportDataSource*>(&pane) : nullptr);
        QVERIFY(pane.isCustomFolderLoaded());
        QCOMPARE(m_defaults->stringForKey("RecentImagesCustomFolder"), pictures.path());

        QStringList titles;
        for (const QVariant& record : pane.importedList())
            titles.append(record.toMap().value("Title").toString());
        // Titles are sorted because this test does not check the order of the records. The same
        // holds for the artwork paths below.
        titles.sort();
        QCOMPARE(titles, QStringList({"a", "b c"}));
        QCOMPARE(pane.dataFormatString(), QStringLiteral("#PN"));
        QCOMPARE(pane.selectedFormatIndex(), 1);
        // A folder import fixes the format, so the popup is off even though there are records,
        // unlike after an album import.
        QVERIFY(!pane.isFormatPopupEnabled());
        QCOMPARE(pane.selectedTab(), 1);
        QStringList paths;
        for (const QVariant& artwork : pane.getArtWorks())
            paths.append(artwork.toMap().value("Image Path").toString());
        paths.sort();
        QCOMPARE(paths, QStringList({pictures.filePath("a.png"), pictures.filePath("trip/b c.jpg")}));

        // An album chosen now shows the album tab, but the folder import stays.
        const PhotoPaneModel::AlbumGridChange change = pane.iPhotoCategoryPopup(2, *m_defaults);
        // Popup item 2 is album 1 in the grid, since item 0 is "-".
        QCOMPARE(change.album, 1);
        QCOMPARE(pane.selectedTab(), 0);
        QVERIFY(!pane.isFormatPopupEnabled());
        QVERIFY(pane.isCustomFolderLoaded());
        // The import result leaves the album grid as it is during a folder import.
        QCOMPARE(pane.iPhotoCategoryPopup(pane.importResultItem(), *m_defaults).kind,
                 PhotoPaneModel::AlbumGridChange::None);

        // A second model over the same defaults shows that the folder was remembered in the
        // settings and not just in the first pane.
        PhotoPaneModel next(*m_defaults);
        QCOMPARE(next.dialogDirectory(), pictures.path());
    }
};

SW_TEST(TestPhotoPaneModel)
#include "tst_photopanemodel.moc"
