// The disc-catalogue import sheet over a SQLite store and the plug-in as
// built: discs listed in order and read on the sheet's first showing, the files
// of the selected discs, an empty disc, and the path setting pointing nowhere.
#include "DialogScript.h"
#include "ImportSheetRecorder.h"
#include "PlatterlyPlugInFolder.h"
#include "PlatterlyStoreFixture.h"
#include "TestSupport.h"
#include "import/BackgroundLoader.h"
#include "import/PlatterlyPlugIn.h"
#include "import/ui/CCDPlatterlyImportDialog.h"
#include "platform/Defaults.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>

using sw::PlatterlyPlugIn;
using sw::test::PlatterlyPlugInFolder;

namespace {

// Takes the texts from the model's rows in order, so a comparison checks both content and sorting.
// A cell without text still gives an entry, an empty string, and the list is as long as the table
// has rows.
QStringList column(QTableView* table, int column)
{
    QStringList values;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        values.append(table->model()->index(row, column).data().toString());
    return values;
}

// The click goes to the viewport because visualRect() is in viewport coordinates. Without
// modifiers it replaces the selection, and with Control it adds the row. The row must be laid out
// and in sight, or the click misses it.
void clickRow(QTableView* table, int row, Qt::KeyboardModifiers modifiers = {})
{
    const QModelIndex index = table->model()->index(row, 0);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, table->visualRect(index).center());
}

constexpr int kNameColumn = 1;

} // namespace

class TestPlatterlyImportDialog : public QObject
{
    Q_OBJECT
    std::unique_ptr<PlatterlyPlugInFolder> m_plugIn;

    // Shows the sheet, which reads the catalogue on its first showing.
    static void showRead(CCDPlatterlyImportDialog& sheet)
    {
        // Sized and exposed before anything is clicked, so that clickRow() finds rows with real
        // rectangles. A QVERIFY that fails in this helper returns from the helper only: the test
        // that called it is marked failed but runs on.
        sheet.resize(800, 500);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        DialogScript script;
        ImportSheetRecorder pane;
        script.answer("PlatterlyImportDialog", ImportSheetClosed);
        sheet.beginSheetModalForWindow(nullptr, &pane);
        // The read goes on in the background, so the tables are looked at only once the loader has
        // ended. QTRY_VERIFY keeps the event loop running meanwhile.
        QTRY_VERIFY(!BackgroundLoader::shared().isProgressLaunching());
        QVERIFY(script.finished());
    }

private slots:
    // withoutAStoreNoDiscs() and reloadReadsAgain() count on finding no catalogue at first, so
    // nothing written by one test may last into the next.
    void init()
    {
        m_plugIn = std::make_unique<PlatterlyPlugInFolder>();
        QVERIFY(m_plugIn->isInstalled());
    }
    void cleanup() { m_plugIn.reset(); }

    void discsAndTheirFiles()
    {
        // Written before the sheet is shown, since the first showing is what reads it.
        QVERIFY(sw::test::writeThreeDiscCatalogue(PlatterlyPlugInFolder::storePath()));
        CCDPlatterlyImportDialog sheet;
        QVERIFY(sheet.hasPlugIn());
        showRead(sheet);
        QVERIFY(sheet.isImported());
        auto* discs = sheet.findChild<QTableView*>("_discsTableView");
        auto* files = sheet.findChild<QTableView*>("_filesTableView");
        auto* import = sheet.findChild<QPushButton*>("_btnImport");
        // Two discs share a name, so the clicks below pick discs by row.
        QCOMPARE(column(discs, 0), QStringList({"Holiday", "Empty Disc", "Holiday"}));
        // The first disc is chosen at once.
        QCOMPARE(discs->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(column(files, kNameColumn), QStringList({"", "archive.tar.gz", "README"}));
        QVERIFY(import->isEnabled());
        QVERIFY(!files->model()->index(1, kNameColumn).data(Qt::DecorationRole).value<QIcon>().isNull());

        // A plain click drops the first disc from the selection, leaving only the disc without
        // files.
        clickRow(discs, 1);
        QCOMPARE(files->model()->rowCount(), 0);
        QVERIFY(!import->isEnabled());

        clickRow(discs, 2);
        clickRow(discs, 0, Qt::ControlModifier);
        // The files of both discs form one list sorted without regard to case: beach.jpg, added by
        // the third disc, lands between two files of the first, and README comes last though
        // capitals sort first by character code.
        QCOMPARE(column(files, kNameColumn), QStringList({"", "archive.tar.gz", "beach.jpg", "README"}));
        QVERIFY(column(files, 4).join("").isEmpty()); // no sizes
        QVERIFY(column(files, 5).join("").isEmpty()); // no kinds

        DialogScript script;
        ImportSheetRecorder pane;
        // Runs while the sheet is up: the click on Import ends the dialog, and the result it set
        // is handed back as the script's answer.
        script.drive("PlatterlyImportDialog", [import](QDialog* dialog) {
            QTest::mouseClick(import, Qt::LeftButton);
            return dialog->result();
        });
        sheet.beginSheetModalForWindow(nullptr, &pane); // read already: no second read
        QVERIFY(!BackgroundLoader::shared().isProgressLaunching());
        QCOMPARE(pane.result, int(ImportSheetSelectedRows));
        // One record for each file listed, four for the two discs selected.
        QCOMPARE(pane.data.size(), 4);
        QCOMPARE(pane.data.at(2).toMap().value("Folder Name").toString(), QString("Holiday"));
    }

    void withoutAStoreNoDiscs()
    {
        CCDPlatterlyImportDialog sheet;
        // Finding the plug-in and having read a catalogue are separate states: here the first
        // holds and the second does not.
        QVERIFY(sheet.hasPlugIn());
        showRead(sheet);
        QVERIFY(!sheet.isImported());
        QCOMPARE(sheet.findChild<QTableView*>("_discsTableView")->model()->rowCount(), 0);
        QVERIFY(!sheet.findChild<QPushButton*>("_btnImport")->isEnabled());
        QVERIFY(sheet.getData().isEmpty());
    }

    void settingPointingNowhere()
    {
        QVERIFY(sw::test::writeThreeDiscCatalogue(PlatterlyPlugInFolder::storePath()));
        // Set before the sheet is built, which looks for the plug-in at once. The catalogue itself
        // exists, so the empty tables below come from the plug-in's path alone.
        sw::Defaults::standard().setString(m_plugIn->filePath("nowhere/" + PlatterlyPlugIn::fileName()),
                                           PlatterlyPlugIn::pathSetting());
        CCDPlatterlyImportDialog sheet;
        QVERIFY(!sheet.hasPlugIn());
        showRead(sheet);
        QCOMPARE(sheet.findChild<QTableView*>("_discsTableView")->model()->rowCount(), 0);
        QCOMPARE(sheet.findChild<QTableView*>("_filesTableView")->model()->rowCount(), 0);
        QVERIFY(!sheet.findChild<QPushButton*>("_btnImport")->isEnabled());
    }

    void reloadReadsAgain()
    {
        CCDPlatterlyImportDialog sheet;
        showRead(sheet);
        QVERIFY(!sheet.isImported());
        // The catalogue appears only after the first read found none, so the three discs can come
        // only from the read the button starts.
        QVERIFY(sw::test::writeThreeDiscCatalogue(PlatterlyPlugInFolder::storePath()));
        QTest::mouseClick(sheet.findChild<QPushButton*>("_btnUpdateSource"), Qt::LeftButton);
        QTRY_VERIFY(sheet.isImported());
        QCOMPARE(sheet.findChild<QTableView*>("_discsTableView")->model()->rowCount(), 3);
    }
};

SW_TEST(TestPlatterlyImportDialog)
#include "tst_platterlyimportdialog.moc"
