// The music-library sheet on screen: the library the test writes under HOME
// loaded on the background loader into the outline and the track table; the
// filter field, header clicks, the selection kept across refilters, Import,
// drag reordering, collapsing, the assistant's borrowed view, no library, and
// the library read through a fake music application.
#include "DialogScript.h"
#include "MusicSheetTesting.h"
#include "TestSupport.h"
#include "import/MusicLibraryReader.h"
#include "import/MusicScriptBridge.h"
#include "import/ui/CCDiTunesImportDialog.h"
#include "platform/PropertyList.h"
#include "tests/import/MusicFakes.h"
#include "tests/import/MusicLibraryFixture.h"
#include "views/CCDTextImageCell.h"

#include <QDir>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QMainWindow>
#include <QMimeData>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>

using namespace sw::test::music;

namespace {

// Column 0 holds the number, 2 the duration and 5 the year, as firstShowingLoads() reads them.
constexpr int kNameColumn = 1;

// Asks the sheet for the path, so the test writes just where the sheet will look. False means the
// file could not be opened or was not written in full.
bool writeLibrary()
{
    const QString path = CCDiTunesImportDialog::libraryPath();
    // Succeeds also when the folder is already there. A failure needs no check of its own, since
    // the open below then fails.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    const QByteArray bytes = sw::PropertyList::writeXml(library());
    // The file is opened first and written just if that worked; the QFile closes itself when the
    // function returns.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Keeps the order on screen, which the sorting tests compare directly.
QStringList shownNames(const CCDiTunesImportDialog& sheet)
{
    return columnTexts(sheet.songsTableView()->model(), kNameColumn);
}

// Looks among the top rows, or among the children of the parent given. An unknown name becomes row
// -1, for which the outline's QStandardItemModel returns an invalid index.
QModelIndex outlineRow(const CCDiTunesImportDialog& sheet, const QString& name,
                       const QModelIndex& parent = QModelIndex())
{
    const QAbstractItemModel* outline = sheet.outlineView()->model();
    return outline->index(int(columnTexts(outline, 0, parent).indexOf(name)), 0, parent);
}

} // namespace

// Most tests take a loaded sheet, act on it with clicks and keys, and read the two views' models.
// The file is written again before each test, and those about a missing library remove it first.
// Where showing the sheet is itself the subject, a DialogScript closes it or, in importOnScreen(),
// the Import button does.
class TestMusicLibrarySheet : public QObject
{
    Q_OBJECT

    // A sheet shown on its own, its library loaded.
    std::unique_ptr<CCDiTunesImportDialog> loadedSheet()
    {
        auto sheet = std::make_unique<CCDiTunesImportDialog>();
        sheet->resize(900, 500);
        sheet->show();
        sheet->loadDataFromiTunes();
        // Null just when the loader does not finish. Whether a library was found is left to the
        // caller, so the tests without a library can use this too.
        return waitForLoader() ? std::move(sheet) : nullptr;
    }

private slots:
    // Also runs before each data row, and so restores the file after a test that removed it.
    void init() { QVERIFY(writeLibrary()); }

    // Each playlist row is a text-image cell carrying its icon for the outline to draw.
    void playlistRowsAreTextImageCells()
    {
        const auto sheet = loadedSheet();
        QVERIFY(sheet);
        auto* outline = qobject_cast<QStandardItemModel*>(sheet->outlineView()->model());
        // The cast is checked first, because rowCount() may not be called on null. At least one
        // row is required, or the loop would pass without testing anything.
        QVERIFY(outline && outline->rowCount() > 0);
        for (int row = 0; row < outline->rowCount(); ++row) {
            // A plain dynamic_cast, since QStandardItem is not a QObject.
            QVERIFY(dynamic_cast<CCDTextImageCell*>(outline->item(row)));
            QVERIFY(!outline->item(row)->icon().isNull());
        }
    }

    void firstShowingLoads()
    {
        CCDiTunesImportDialog sheet;
        RecordingDelegate delegate;
        DialogScript script;
        bool loadedWhileShown = false;
        // Runs while the sheet is up. The result is kept in a variable because a failed QVERIFY in
        // here could not end the test function; it is checked after the sheet has closed.
        script.drive("iTunesImportDialog", [&](QDialog*) {
            loadedWhileShown = waitForLoader() && sheet.isImported();
            return int(ImportSheetClosed);
        });
        QWidget window;
        sheet.beginSheetModalForWindow(&window, &delegate);
        QVERIFY(loadedWhileShown);
        QCOMPARE(delegate.result, int(ImportSheetClosed));
        // Tells this sheet from the audio-folder sheet, whose tag is 2.
        QCOMPARE(sheet.tag(), 1);

        const QAbstractItemModel* outline = sheet.outlineView()->model();
        QCOMPARE(columnTexts(outline), QStringList({"Library", "Podcasts", "Videos", "Party", "Folder A",
                                                    "Folder Z", "Smart", "Plain A", "Plain B"}));
        QStringList icons;
        for (int row = 0; row < outline->rowCount(); ++row) {
            // This role holds the name of the row's image; the picture itself comes from the
            // decoration role.
            icons.append(outline->index(row, 0).data(Qt::UserRole + 1).toString());
            // Every row shows its icon: each is one of the application's images.
            QVERIFY2(!outline->index(row, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(16).isNull(),
                     qPrintable(icons.last()));
        }
        QCOMPARE(icons, QStringList({"libraryTunes", "podcasts", "videos", "party", "folder", "folder",
                                     "smart", "playlist", "playlist"}));
        // "Child" is missing from the top rows above and found here, so nested playlists are not
        // listed twice.
        QCOMPARE(columnTexts(outline, 0, outlineRow(sheet, "Folder Z")), QStringList{"Child"});
        // The first playlist is chosen, its tracks sorted by artist.
        QCOMPARE(selectedRows(sheet.outlineView()), QList<int>{0});
        QCOMPARE(shownNames(sheet), QStringList({"Other", "Third", "Song"}));
        const QAbstractItemModel* table = sheet.songsTableView()->model();
        QCOMPARE(table->headerData(2, Qt::Horizontal).toString(), QString("Duration"));
        // Row 2 is "Song", the last by artist.
        QCOMPARE(table->index(2, 2).data().toString(), QString("4:05"));
        QCOMPARE(table->index(2, 5).data().toString(), QString("1999"));
        // The number follows the row on screen: "Other" stands first by artist and shows 1,
        // although sorting by number puts "Song" before it.
        QCOMPARE(table->index(0, 0).data().toString(), QString("1"));
        QVERIFY(table->index(0, 1).data(Qt::FontRole).value<QFont>().pointSizeF() <
                sheet.font().pointSizeF());
        QVERIFY(sheet.importButton()->isEnabled());
        QVERIFY(sheet.emptyStateText().isEmpty());

        // A second showing keeps what was loaded.
        script.answer("iTunesImportDialog", ImportSheetSelectedRows);
        sheet.beginSheetModalForWindow(&window, &delegate);
        QVERIFY(!BackgroundLoader::shared().isProgressLaunching());
        // No track is selected, so the three shown are delivered.
        QCOMPARE(delegate.records.size(), 3);
    }

    void filter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("nothing") << "" << QStringList({"Other", "Third", "Song"});
        // Letter case does not matter, and the artist is searched although the names are what is
        // compared.
        QTest::newRow("artist in capitals") << "ZED" << QStringList{"Song"};
        // The duration is matched as the text shown, not as the stored length.
        QTest::newRow("duration text") << "4:05" << QStringList{"Song"};
        QTest::newRow("year text") << "1980" << QStringList{"Third"};
        // Matches the composer of each of the three tracks, so nothing is filtered out.
        QTest::newRow("composer") << "comp" << QStringList({"Other", "Third", "Song"});
        QTest::newRow("album") << "album o" << QStringList{"Other"};
        QTest::newRow("genre is not searched") << "rock" << QStringList{};
        QTest::newRow("location is not searched") << "localhost" << QStringList{};
    }
    void filter()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        const auto sheet = loadedSheet();
        QVERIFY(sheet);
        // Sent key by key, so the list is filtered again after each letter and the check sees the
        // final state. An empty text sends no keys.
        QTest::keyClicks(sheet->searchTextField(), typed);
        QCOMPARE(shownNames(*sheet), shown);
        // With no rows left there is nothing to import, and the button must be disabled.
        QCOMPARE(sheet->importButton()->isEnabled(), !shown.isEmpty());
    }

    void sortClicks_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("ascending");
        QTest::newRow("name") << QStringList{"name"} << QStringList({"Other", "Song", "Third"}) << true;
        QTest::newRow("name twice") << QStringList{"name", "name"} << QStringList({"Third", "Song", "Other"})
                                    << false;
        QTest::newRow("number") << QStringList{"number"} << QStringList({"Song", "Other", "Third"}) << true;
        QTest::newRow("year") << QStringList{"year"} << QStringList({"Third", "Song", "Other"}) << true;
        // The sheet opens sorted by artist ascending, so the first click on that header already
        // reverses it.
        QTest::newRow("artist again flips")
            << QStringList{"artist"} << QStringList({"Song", "Third", "Other"}) << false;
        // Two clicks leave "name" descending. "year" then takes over, and the next click on "name"
        // brings its descending order back instead of starting or flipping again: a column keeps
        // its direction while another is in use.
        QTest::newRow("name back and forth") << QStringList{"name", "name", "year", "name"}
                                             << QStringList({"Third", "Song", "Other"}) << false;
    }
    void sortClicks()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, shown);
        QFETCH(bool, ascending);
        const auto sheet = loadedSheet();
        QVERIFY(sheet);
        for (const QString& identifier : clicks)
            clickHeader(sheet->songsTableView(), sw::TrackTable::libraryColumns(), identifier);
        QCOMPARE(shownNames(*sheet), shown);
        // The arrow in the header is checked as well as the rows, since either could change
        // without the other.
        QCOMPARE(sheet->songsTableView()->horizontalHeader()->sortIndicatorOrder(),
                 ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    }

    void twoPlaylistsAndTheKeptSelection()
    {
        const auto sheet = loadedSheet();
        QVERIFY(sheet);
        // By number the rows follow the playlists, so the second playlist's tracks come after the
        // first's.
        clickHeader(sheet->songsTableView(), sw::TrackTable::libraryColumns(), "number");
        clickIndex(sheet->outlineView(), outlineRow(*sheet, "Plain B"), Qt::ControlModifier);
        QCOMPARE(shownNames(*sheet), QStringList({"Song", "Other", "Third", "Song", "Other"}));
        // Rows count from 0 and the first playlist fills 0 to 2, so row 3 is the first track of
        // "Plain B".
        const QVariantMap fourth = sheet->model().table().record(3);
        QCOMPARE(fourth.value("Playlist Track ID"), QVariant(3));
        QCOMPARE(fourth.value("PlayList Name"), QVariant("Plain B"));

        // Selects "Song" in the first playlist alone; its second appearance, in row 3, is not
        // clicked.
        clickIndex(sheet->songsTableView(), sheet->songsTableView()->model()->index(0, 1));
        QTest::keyClicks(sheet->searchTextField(), "zed");
        // The track, selected in one playlist, stays selected wherever it shows.
        QCOMPARE(shownNames(*sheet), QStringList({"Song", "Song"}));
        // The selection is kept by track and not by row, so after filtering both rows of "Song"
        // are selected, and getData() gives both.
        QCOMPARE(selectedRows(sheet->songsTableView()), QList<int>({0, 1}));
        QCOMPARE(sheet->getData().size(), 2);

        // A click in the outline starts a new choice of tracks.
        clickIndex(sheet->outlineView(), outlineRow(*sheet, "Library"));
        QVERIFY(selectedRows(sheet->songsTableView()).isEmpty());
        // "zed" is still in the filter field, so one track shows; with nothing selected, the shown
        // track is what getData() returns.
        QCOMPARE(sheet->getData().size(), 1);
    }

    // The number column is as narrow as its numbers; the names show whole.
    void trackColumnsFitTheirTexts()
    {
        const auto sheet = loadedSheet();
        QVERIFY(sheet);
        // Held as the base class because QTableView declares sizeHintForColumn() protected. The
        // virtual call still measures the table's own cells.
        QAbstractItemView* view = sheet->songsTableView();
        // The width hints come from the rows, so an empty table would make the comparisons below
        // meaningless.
        QVERIFY(view->model()->rowCount() > 0);
        const QHeaderView* header = sheet->songsTableView()->horizontalHeader();
        // An upper bound that leaves some slack: the header's own need and that of the numbers
        // added together.
        QVERIFY2(header->sectionSize(0) <= header->sectionSizeHint(0) + view->sizeHintForColumn(0),
                 qPrintable(QString::number(header->sectionSize(0))));
        QVERIFY(header->sectionSize(0) < header->sectionSize(kNameColumn));
        QVERIFY(header->sectionSize(kNameColumn) >= view->sizeHintForColumn(kNameColumn));
    }

    void importOnScreen()
    {
        QMainWindow window;
        window.resize(900, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Owned by the window, which deletes it at the end of the test.
        auto* sheet = new CCDiTunesImportDialog(&window);
        // Kept until the test ends. The sheet then really opens: no script answers it, and the
        // call below returns while it is still up.
        const OnScreen onScreen;
        RecordingDelegate delegate;
        sheet->beginSheetModalForWindow(&window, &delegate);
        QVERIFY(waitForLoader());
        QTRY_VERIFY(sheet->isVisible());
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        // By artist the rows are "Other", "Third", "Song", so row 1 is "Third".
        clickIndex(sheet->songsTableView(), sheet->songsTableView()->model()->index(1, 1));
        QTest::mouseClick(sheet->importButton(), Qt::LeftButton);
        QCOMPARE(delegate.result, int(ImportSheetSelectedRows));
        // With a track selected just that one is delivered, not the three that show.
        QCOMPARE(delegate.records.size(), 1);
        QCOMPARE(delegate.records.first().toMap().value("Name"), QVariant("Third"));
        QVERIFY(!sheet->isVisible());
    }

    void reorderByDrag()
    {
        const auto sheet = loadedSheet();
        QVERIFY(sheet);
        QAbstractItemModel* table = sheet->songsTableView()->model();
        // Sorted by artist the rows stay where they are.
        QVERIFY(!table->mimeData({table->index(0, 0)}));
        clickHeader(sheet->songsTableView(), sw::TrackTable::libraryColumns(), "number");
        // Two cells of the same row stand for one dragged track, as when whole rows are selected.
        QMimeData* dragged = table->mimeData({table->index(2, 0), table->index(2, 1)});
        QVERIFY(dragged);
        // A valid parent with row -1 means a drop onto a track and not between two, which is
        // refused.
        QVERIFY(!table->canDropMimeData(dragged, Qt::MoveAction, -1, -1, table->index(0, 0)));
        // Before the first row: "Song", "Other", "Third" becomes "Third", "Song", "Other".
        QVERIFY(table->dropMimeData(dragged, Qt::MoveAction, 0, 0, QModelIndex()));
        // mimeData() hands the object to its caller, and the drop does not take it over.
        delete dragged;
        QCOMPARE(shownNames(*sheet), QStringList({"Third", "Song", "Other"}));
        // Two playlists chosen: no reordering.
        clickIndex(sheet->outlineView(), outlineRow(*sheet, "Plain B"), Qt::ControlModifier);
        // Rows from two playlists have no common order to change, even though the sort is still by
        // number. The view must not offer the drag either.
        QVERIFY(!table->mimeData({table->index(0, 0)}));
        QVERIFY(!sheet->songsTableView()->dragEnabled());
    }

    void collapseSelectsTheFolder()
    {
        const auto sheet = loadedSheet();
        QVERIFY(sheet);
        QTreeView* outline = sheet->outlineView();
        const QModelIndex folder = outlineRow(*sheet, "Folder Z");
        // The child must be on screen before it can be clicked.
        outline->expand(folder);
        clickIndex(outline, outlineRow(*sheet, "Child", folder));
        // The playlist holds a track without a name, which still gets its row.
        QCOMPARE(shownNames(*sheet), QStringList({"", "Third"}));
        outline->collapse(folder);
        // The selected child disappears with the collapse, so the selection moves up to its
        // folder, which lists no tracks of its own here.
        QCOMPARE(outline->selectionModel()->selectedRows(), QModelIndexList{folder});
        QVERIFY(shownNames(*sheet).isEmpty());
    }

    void viewTakenBackWhenShown()
    {
        CCDiTunesImportDialog sheet;
        QWidget assistantPage;
        QWidget* view = sheet.getView();
        // Takes the view out of the sheet, as the assistant does to show it on its own page.
        view->setParent(&assistantPage);
        DialogScript script;
        script.answer("iTunesImportDialog", ImportSheetClosed);
        RecordingDelegate delegate;
        sheet.beginSheetModalForWindow(&assistantPage, &delegate);
        QVERIFY(waitForLoader());
        // Showing the sheet must put the view back into its holder. It also decides who deletes
        // the view: a QWidget deletes its children, and the page is destroyed before the sheet.
        QCOMPARE(view->parentWidget(), sheet.findChild<QWidget*>("_view"));
    }

    void noLibrary()
    {
        // init() has just written the file, so the removal must succeed.
        QVERIFY(QFile::remove(CCDiTunesImportDialog::libraryPath()));
        const auto sheet = loadedSheet();
        QVERIFY(sheet);
        QVERIFY(!sheet->isImported());
        // The message names the path that was searched, so the user can see where the library is
        // expected.
        QVERIFY(sheet->emptyStateText().contains(sw::test::homePath() +
                                                 "/Music/iTunes/iTunes Music Library.xml"));
        QVERIFY(!sheet->outlineView()->isVisible());
        QCOMPARE(sheet->outlineView()->model()->rowCount(), 0);
        QVERIFY(!sheet->importButton()->isEnabled());
        QVERIFY(sheet->getData().isEmpty());
    }

    void reloadButtonReadsTheLibraryAgain()
    {
        // Starts like noLibrary(), so the sheet is showing its message when the file appears.
        QVERIFY(QFile::remove(CCDiTunesImportDialog::libraryPath()));
        const auto sheet = loadedSheet();
        QVERIFY(sheet);
        QVERIFY(!sheet->isImported());
        // The library appears later: the button reads it without reopening the sheet.
        QVERIFY(writeLibrary());
        QPushButton* reload = sheet->updateSourceButton();
        // The audio-folder sheet labels the button behind the same accessor "Choose Folder...";
        // here the source is fixed and can just be read again.
        QCOMPARE(reload->text(), QString("Reload"));
        QVERIFY(reload->isVisible());
        QTest::mouseClick(reload, Qt::LeftButton);
        QVERIFY(waitForLoader());
        QVERIFY(sheet->isImported());
        // A successful read must also undo the empty state: the message goes and the lists return.
        QVERIFY(sheet->emptyStateText().isEmpty());
        QVERIFY(sheet->outlineView()->isVisible());
        QCOMPARE(shownNames(*sheet), QStringList({"Other", "Third", "Song"}));
    }

    void scriptedLibrary()
    {
        // With no file to read, the playlists can come just from the fake application.
        QVERIFY(QFile::remove(CCDiTunesImportDialog::libraryPath()));
        auto owned = std::make_unique<FakeMusicApplication>();
        // Kept because the ownership moves to the bridge below; valid as long as the bridge holds
        // the fake.
        FakeMusicApplication* music = owned.get();
        music->playlists = {{"Library", "none", "P1", "", false, "7"},
                            {"Casts", "Podcasts", "P2", "", false}};
        music->tracks = {
            {"Alb", "Art", "Name7", "245000", "7", "1999", "1", "Macintosh HD:Users:x:Music:a b.mp3"}};
        sw::MusicScriptBridge::setShared(std::move(owned));
        // A failed check returns from the function early, and the guard still removes the fake, so
        // later tests do not load from it.
        const auto restore = qScopeGuard([] { sw::MusicScriptBridge::setShared(nullptr); });
        const auto sheet = loadedSheet();
        QVERIFY(sheet);
        // Version "10.1" reads as 1: the old playlist script.
        QVERIFY(music->ran.contains("set n to 1<script PlaylistsOld>"));
        QCOMPARE(columnTexts(sheet->outlineView()->model()), QStringList({"Library", "Casts"}));
        // The icon follows the playlist's kind, "Podcasts", and not its name, "Casts".
        QCOMPARE(sheet->outlineView()->model()->index(1, 0).data(Qt::UserRole + 1), QVariant("podcasts"));
        const QVariantList records = sheet->getData();
        QCOMPARE(records.size(), 1);
        // The volume name is dropped, the colons become slashes and the blank is escaped as %20,
        // which turns the application's path into the form of a file URL.
        QCOMPARE(records.first().toMap().value("Location"),
                 QVariant("file://localhost/Users/x/Music/a%20b.mp3"));
        // The fake gives 245000 milliseconds: 245 seconds, or 4 × 60 + 5, shown as "4:05".
        QCOMPARE(records.first().toMap().value("Total Time"), QVariant("4:05"));
    }
};

SW_TEST(TestMusicLibrarySheet)
#include "tst_musiclibrarysheet.moc"
