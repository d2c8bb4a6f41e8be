// The audio-folder sheet on screen over byte-built files: the folder chosen
// in the panel scanned on the loader, the tree in the outline, the tracks of
// the selected folders, the shared sort slot of "year" and "File Name", and a
// drag reordering that holds for every folder.
#include "DialogScript.h"
#include "MusicSheetTesting.h"
#include "TestSupport.h"
#include "import/ui/CCDmp3FilesImportDialog.h"
#include "tests/import/MusicFolderFixture.h"
#include "views/ColumnWidths.h"

#include <QApplication>

#include <QDir>
#include <QHeaderView>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>

#include <algorithm>

using namespace sw::test::music;
namespace audio = sw::test::audio;

namespace {

// Serves both as the model column read by fileNames() and as the header section measured in
// tracksShowWhole().
constexpr int kFileNameColumn = 1;

} // namespace

// The sample tree is written once and shared, while each test makes a sheet of its own. Most of
// them get it from scannedSheet(), which has already answered the panel and waited for the loader;
// the others build the sheet themselves because the first showing, its size or another folder is
// their subject.
class TestMusicFolderSheet : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Set in initTestCase(). Its last part, "Music", is the text of the outline's top row.
    QString m_root;

    // Gives the names in the order shown, so a sorting test compares them as they are; a test that
    // cares just about which files are there sorts them first.
    QStringList fileNames(const CCDmp3FilesImportDialog& sheet)
    {
        return columnTexts(sheet.songsTableView()->model(), kFileNameColumn);
    }

    // Looks among the direct children of the outline's first top row, so it finds neither the root
    // itself nor a folder deeper down. An unknown name gives row -1.
    QModelIndex folder(const CCDmp3FilesImportDialog& sheet, const QString& name)
    {
        const QAbstractItemModel* outline = sheet.outlineView()->model();
        const QModelIndex root = outline->index(0, 0);
        return outline->index(int(columnTexts(outline, 0, root).indexOf(name)), 0, root);
    }

    // A sheet shown on its own over the scanned folder.
    std::unique_ptr<CCDmp3FilesImportDialog> scannedSheet()
    {
        auto sheet = std::make_unique<CCDmp3FilesImportDialog>();
        sheet->resize(900, 500);
        sheet->show();
        DialogScript script;
        // The answer must be queued before the load starts, because the panel is opened from
        // within that call.
        script.answerPanel("ChooseMusicFolder", sw::DialogRunner::OKButton, {m_root});
        sheet->loadDataFromMp3Folder(false);
        // Null when the loader does not finish or the panel was not asked for, which callers catch
        // with QVERIFY. The explicit move is needed: a conditional expression does not move a
        // local variable by itself, and a unique_ptr cannot be copied.
        return waitForLoader() && script.finished() ? std::move(sheet) : nullptr;
    }

private slots:
    // Runs once before the first test; if the sample cannot be written, QtTest runs none of the
    // tests.
    void initTestCase()
    {
        m_root = m_dir.filePath("Music");
        QVERIFY(audio::writeSampleFolder(m_root));
    }

    // Follows one sheet through three steps: a first showing that asks for a folder, a second that
    // must not ask, and a cancelled choice that must start no scan.
    void firstShowingAsksForAFolder()
    {
        CCDmp3FilesImportDialog sheet;
        RecordingDelegate delegate;
        DialogScript script;
        script.answerPanel("ChooseMusicFolder", sw::DialogRunner::OKButton, {m_root});
        // Runs while the sheet is up and returns the code it closes with. If the loader does not
        // finish or no tree arrives, -1 makes the comparison with delegate.result fail below.
        script.drive("mp3FilesImportDialog", [&sheet](QDialog*) {
            return waitForLoader() && sheet.model().root() ? int(ImportSheetSelectedRows) : -1;
        });
        QWidget window;
        sheet.beginSheetModalForWindow(&window, &delegate);
        QVERIFY(script.finished());
        // A copy, so it stays as it was when the script records further panels.
        const sw::FilePanelRequest panel = script.panels().first();
        QVERIFY(panel.choosesFolders);
        // No folder is known yet, so the panel starts in the home folder; after a scan it starts
        // in the scanned one.
        QCOMPARE(panel.directory, QDir::homePath());
        QCOMPARE(panel.prompt, QString("Choose"));
        QCOMPARE(delegate.result, int(ImportSheetSelectedRows));
        // The root row is selected and no track is, so the records of the five files in the tree
        // are delivered.
        QCOMPARE(delegate.records.size(), 5);
        // Tells this sheet from the music-library sheet, whose tag is 1.
        QCOMPARE(sheet.tag(), 2);

        // Later showings keep the tree; choosing again starts in the known folder.
        script.answer("mp3FilesImportDialog", ImportSheetClosed);
        sheet.beginSheetModalForWindow(&window, &delegate);
        // Still the one panel of the first showing, so the second did not ask again.
        QCOMPARE(script.panels().size(), 1);
        script.answerPanel("ChooseMusicFolder", sw::DialogRunner::CancelButton);
        sheet.updateSource();
        QCOMPARE(script.panels().last().directory, m_root);
        // After Cancel nothing may be loading: the tree from before stays in use.
        QVERIFY(!BackgroundLoader::shared().isProgressLaunching());
    }

    void chooseFolderButtonScansAnother()
    {
        const auto sheet = scannedSheet();
        QVERIFY(sheet);
        QPushButton* choose = sheet->updateSourceButton();
        QCOMPARE(choose->text(), QString("Choose Folder..."));
        DialogScript script;
        // A folder inside the first one, so the new tree can be told from the old by its top row.
        script.answerPanel("ChooseMusicFolder", sw::DialogRunner::OKButton, {m_root + "/Rock Classics"});
        QTest::mouseClick(choose, Qt::LeftButton);
        QVERIFY(waitForLoader());
        QVERIFY(script.finished());
        // This script has recorded just the panel opened by the button; the one answered in
        // scannedSheet() belonged to a script that is gone by now.
        QCOMPARE(script.panels().first().directory, m_root);
        // A single top row: the new scan replaces the former tree and does not add to it.
        QCOMPARE(columnTexts(sheet->outlineView()->model()), QStringList{"Rock Classics"});
    }

    void treeAndTracks()
    {
        const auto sheet = scannedSheet();
        QVERIFY(sheet);
        const QAbstractItemModel* outline = sheet->outlineView()->model();
        QCOMPARE(columnTexts(outline), QStringList{"Music"});
        QCOMPARE(columnTexts(outline, 0, outline->index(0, 0)), QStringList({"Rock", "Rock Classics"}));
        // The root is chosen: every file of the tree, each once though a link leads back.
        QCOMPARE(selectedRows(sheet->outlineView()), QList<int>{0});
        // Sorted because the order is not the subject here. The list also shows that suffixes in
        // capitals are accepted.
        QCOMPARE(sorted(fileNames(*sheet)), QStringList({"a.MP3", "b.M4P", "e.mp3", "f.mp3", "g.mp3"}));
        // Column 2 holds the titles. The entry "e" equals the name of e.mp3 without its suffix.
        QStringList names = columnTexts(sheet->songsTableView()->model(), 2);
        QCOMPARE(sorted(names), QStringList({"Song A", "Song B", "Song F", "Song G", "e"}));

        clickIndex(sheet->outlineView(), folder(*sheet, "Rock"));
        QCOMPARE(sorted(fileNames(*sheet)), QStringList({"e.mp3", "g.mp3"}));
        // A folder and one inside it list each file once.
        clickIndex(sheet->outlineView(), outline->index(0, 0), Qt::ControlModifier);
        // With "Rock" and the root both selected, adding up the two lists would give 2 + 5 = 7
        // rows; five means the two files of "Rock" are not repeated.
        QCOMPARE(fileNames(*sheet).size(), 5);
        const QVariantMap record = sheet->getData().first().toMap();
        // The slash makes sure that the file lies inside the folder and not in a neighbour whose
        // name merely begins alike.
        QVERIFY(record.value("Path").toString().startsWith(m_root + "/"));
        QVERIFY(record.contains("Track ID"));
    }

    // One click on each header gives different directions: "year" starts ascending, and because
    // "File Name" uses the same sort slot, its first click counts as the second on that slot and
    // turns it to descending. The names therefore run from g.mp3 down to a.MP3.
    void yearAndFileNameShareASlot()
    {
        const auto sheet = scannedSheet();
        QVERIFY(sheet);
        clickHeader(sheet->songsTableView(), sw::TrackTable::folderColumns(), "year");
        QCOMPARE(sheet->songsTableView()->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
        clickHeader(sheet->songsTableView(), sw::TrackTable::folderColumns(), "File Name");
        QCOMPARE(sheet->songsTableView()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(fileNames(*sheet), QStringList({"g.mp3", "f.mp3", "e.mp3", "b.M4P", "a.MP3"}));
    }

    // Long titles beside a short duration, at the sheet's own size: the folders take what their names
    // need, the tracks the rest, and the names give up room (after the titles wider than their cells),
    // so that every column is in view and the duration whole.
    void tracksShowWhole()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("Long");
        // The title goes into the file's name as well as its tag, so two columns compete for the
        // width.
        for (const char* title : {"A Very Long Track Title That Goes On And On", "Rainy Night"})
            QVERIFY(audio::writeFile(folder + "/" + title + ".mp3", audio::titledMp3(title)));
        CCDmp3FilesImportDialog sheet; // at its own size
        sheet.show();
        // Widths mean something just after the window system has shown the sheet and the layout
        // has run.
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        DialogScript script;
        script.answerPanel("ChooseMusicFolder", sw::DialogRunner::OKButton, {folder});
        sheet.loadDataFromMp3Folder(false);
        QVERIFY(waitForLoader());
        QApplication::processEvents();
        const QTreeView* outline = sheet.outlineView();
        QTableView* table = sheet.songsTableView();
        // Measured after the scan, because the widths wanted depend on the texts delivered. The
        // checks below use "lean" as the least a column must get and "whole" as the width at which
        // nothing is cut.
        const QList<sw::ColumnWidths::Wanted> wanted = sw::ColumnWidths::wanted(table);
        const QHeaderView* header = table->horizontalHeader();
        const QList<sw::TrackColumn> columns = sw::TrackTable::folderColumns();
        const auto isDuration = [](const sw::TrackColumn& column) { return column.identifier == "duration"; };
        // Found by identifier, so the test does not depend on where the duration column stands.
        const int duration = int(std::find_if(columns.begin(), columns.end(), isDuration) - columns.begin());
        // Once the sheet has laid out what the scan delivered.
        QTRY_VERIFY2(header->sectionSize(duration) >= wanted.value(duration).lean,
                     qPrintable(QStringLiteral("%1 of %2")
                                    .arg(header->sectionSize(duration))
                                    .arg(wanted.value(duration).lean)));
        // Upper bound for the folder list: with a sheet 900 wide it may take at most 300.
        QVERIFY2(outline->width() <= sheet.width() / 3, qPrintable(QString::number(outline->width())));
        // Lower bound: the folder names must fit. The cast is needed because QTreeView declares
        // sizeHintForColumn() protected while its base class has it public; the call is virtual
        // and still reaches the tree's version.
        QVERIFY(outline->width() >= static_cast<const QAbstractItemView*>(outline)->sizeHintForColumn(0));
        // The name column must have given up room; were it at full width, the test would not show
        // who pays for the narrow space.
        QVERIFY(header->sectionSize(kFileNameColumn) < wanted.value(kFileNameColumn).whole);
        // A column's right edge is its position plus its width: one at 300 that is 80 wide needs a
        // viewport of at least 380. No column may need scrolling.
        for (int column = 0; column < header->count(); ++column)
            QVERIFY2(header->sectionViewportPosition(column) + header->sectionSize(column) <=
                         table->viewport()->width(),
                     qPrintable(QString::number(column)));
    }

    // A folder of files the sheet does not read says so in place of the empty lists.
    void aFolderWithoutItsFilesSaysSo_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("said"); // empty: the lists show
        // The suffix counts without regard to case, so one.flac and three.FLAC are named as a
        // single kind, and the file in the subfolder adds the second.
        QTest::newRow("FLAC and Ogg") << QStringList{"one.flac", "Live/two.ogg", "three.FLAC"}
                                      << "“Other” and its folders hold no MP3 or M4P files, the files Music "
                                         "Files reads; its FLAC and OGG files are not read here. Choose "
                                         "another folder.";
        // Without audio of another kind the sentence about unread files is left out.
        QTest::newRow("no audio")
            << QStringList{"notes.txt"}
            << "“Other” and its folders hold no MP3 or M4P files, the files Music Files "
               "reads. Choose another folder.";
        // One readable file, even in a subfolder, is enough for the lists to appear.
        QTest::newRow("an MP3 among them") << QStringList{"one.flac", "Live/two.mp3"} << QString();
    }
    void aFolderWithoutItsFilesSaysSo()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString folder = dir.filePath("Other");
        // The same MP3 bytes go into each file whatever its suffix, so the rows differ just in the
        // names.
        for (const QString& file : files)
            QVERIFY(audio::writeFile(folder + u'/' + file, audio::titledMp3("Song")));
        CCDmp3FilesImportDialog sheet;
        sheet.resize(900, 500);
        sheet.show();
        QCOMPARE(sheet.windowTitle(), QString("Music Files"));
        DialogScript script;
        script.answerPanel("ChooseMusicFolder", sw::DialogRunner::OKButton, {folder});
        sheet.loadDataFromMp3Folder(false);
        QVERIFY(waitForLoader());
        QCOMPARE(sheet.emptyStateText(), said);
        // The outline shows exactly when there is no message.
        QCOMPARE(sheet.outlineView()->isVisible(), said.isEmpty());
        // Visible in both cases, because the message asks the user to choose another folder and
        // this button is how.
        QCOMPARE(sheet.updateSourceButton()->isVisible(), true);
    }

    void reorderHoldsForEveryFolder()
    {
        const auto sheet = scannedSheet();
        QVERIFY(sheet);
        // Sorted by number, the order in which rows can be moved by hand.
        clickHeader(sheet->songsTableView(), sw::TrackTable::folderColumns(), "number");
        const QStringList before = fileNames(*sheet);
        const int e = int(before.indexOf("e.mp3"));
        const int g = int(before.indexOf("g.mp3"));
        // The drag has to change something: g.mp3 must stand before e.mp3 at the start.
        QVERIFY(g < e);
        QAbstractItemModel* table = sheet->songsTableView()->model();
        // Called directly on the model, without moving the mouse. The returned object belongs to
        // the caller and is deleted after the drop.
        QMimeData* dragged = table->mimeData({table->index(e, 0)});
        QVERIFY(dragged);
        // Row 0 with an invalid parent means between rows, before the first one.
        QVERIFY(table->dropMimeData(dragged, Qt::MoveAction, 0, 0, QModelIndex()));
        delete dragged;
        QCOMPARE(fileNames(*sheet).first(), QString("e.mp3"));
        clickIndex(sheet->outlineView(), folder(*sheet, "Rock"));
        // The drag was made in the root's list, yet "Rock" shows the new order too: the order
        // belongs to the tracks and not to the folder that was selected.
        QCOMPARE(fileNames(*sheet), QStringList({"e.mp3", "g.mp3"}));
    }
};

SW_TEST(TestMusicFolderSheet)
#include "tst_musicfoldersheet.moc"
