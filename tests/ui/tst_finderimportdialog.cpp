// The folder import sheet on screen: the table of a folder's entries, two
// folders selected in the tree, filtering by a date's text, the first click on
// the name column, the 400-record import, new File IDs on a reread, and the
// folder panel that opens by itself only while no folder is read.
#include "DialogScript.h"
#include "ImportSheetRecorder.h"
#include "TestSupport.h"
#include "import/AudioTagReader.h"
#include "import/FileRecordList.h"
#include "import/ui/CCDFinderImportDialog.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace {

// QVERIFY in a helper records the failure and leaves the helper only; the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Takes any widget above the table, because the sheet's view can also sit in another page, as
// columnsShowWholeBesideTheFolders() does.
QTableView* filesTable(QWidget* sheet)
{
    return sheet->findChild<QTableView*>("_filesTableView");
}

QTreeView* folderTree(QWidget* sheet)
{
    return sheet->findChild<QTreeView*>("_folderOutlineView");
}

// The order is that of the table model's columns; the values are used directly as column numbers.
enum Column { Number, Name, Modified, Created, Size, Kind };

QString cell(QTableView* table, int row, int column)
{
    return table->model()->index(row, column).data().toString();
}

// Reads the model attached to the table, so the names come in the order on screen, after sorting
// and filtering.
QStringList shownNames(QTableView* table)
{
    QStringList names;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        names.append(cell(table, row, Name));
    return names;
}

// Gives -1 when the name is not shown.
int rowNamed(QTableView* table, const QString& name)
{
    return int(shownNames(table).indexOf(name));
}

// The section's position is relative to the header's viewport, so the click has to go there and
// not to the header itself.
void clickColumnHeader(QTableView* table, int section)
{
    QHeaderView* header = table->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// Scrolls first: the rectangle of a row outside the visible part would put the click where the
// view can't receive it. The Control modifier adds the row to the selection, no modifier replaces
// the selection.
void clickRow(QAbstractItemView* view, const QModelIndex& index, Qt::KeyboardModifiers modifiers = {})
{
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, view->visualRect(index).center());
}

// Looks at direct children only and returns an invalid index when there is none of that name. The
// tests expand the parent first, so that its children are there to be found.
QModelIndex childNamed(QTreeView* tree, const QModelIndex& parent, const QString& name)
{
    const QAbstractItemModel* model = tree->model();
    for (int row = 0; row < model->rowCount(parent); ++row)
        if (model->index(row, 0, parent).data() == name)
            return model->index(row, 0, parent);
    return {};
}

} // namespace

// All tests read the same temporary folders, made once in initTestCase(), and each makes its own
// sheet. A test that changed those folders would upset the row counts of the others.
class TestFinderImportDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Shows the sheet with the folder read.
    static void showRead(CCDFinderImportDialog& sheet, const QString& folder)
    {
        sheet.resize(900, 500);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        const QAbstractItemModel* tree = folderTree(&sheet)->model();
        const QString name = QFileInfo(folder).fileName();
        sheet.loadData(folder);
        // Reading finishes some time after loadData() returns. Waiting for the flag and for the
        // tree's single root of the right name makes sure that both views are filled before a test
        // looks at them.
        QTRY_VERIFY(sheet.isImported() && tree->rowCount() == 1 && tree->index(0, 0).data() == name);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir().mkpath(path("entries")));
        writeFile(path("entries/visible.txt"), "hello");
        writeFile(path("entries/.hidden.txt"), "secret");
        writeFile(path("entries/empty.dat"), "");
        // Two directories with a dot in the name: an application bundle and a plain folder, which
        // the list has to name differently.
        QVERIFY(QDir().mkpath(path("entries/Tool.app/Contents")));
        QVERIFY(QDir().mkpath(path("entries/my.folder")));
        QVERIFY(QFile::link(path("entries/visible.txt"), path("entries/link.txt")));
        // Qt has no call to make a FIFO, hence the system call; it returns 0 on success.
        QCOMPARE(::mkfifo(QFile::encodeName(path("entries/pipe")).constData(), 0600), 0);

        QVERIFY(QDir().mkpath(path("tree/photos")));
        QVERIFY(QDir().mkpath(path("tree/docs")));
        writeFile(path("tree/top.txt"), "top");
        writeFile(path("tree/photos/a.jpg"), "a");
        writeFile(path("tree/photos/b.jpg"), "b");
        writeFile(path("tree/docs/old.txt"), "old");
        writeFile(path("tree/docs/new.txt"), "new");
        // setFileTime() works on an open file only. The fixed date is what twoFoldersAndAFilter()
        // searches for, and no other file has it.
        QFile old(path("tree/docs/old.txt"));
        QVERIFY(old.open(QIODevice::ReadWrite));
        QVERIFY(
            old.setFileTime(QDateTime(QDate(2001, 5, 3), QTime(12, 0)), QFileDevice::FileModificationTime));

        QVERIFY(QDir().mkpath(path("many")));
        // 500 files exceed the import's limit of 400. The numbers are padded to three digits so
        // that sorting by name is also sorting by number, which makes file399.txt the 400th.
        for (int i = 0; i < 500; ++i)
            writeFile(path(QString("many/file%1.txt").arg(i, 3, 10, QChar('0'))), "x");
    }

    void columnsShowWholeBesideTheFolders_data()
    {
        QTest::addColumn<bool>("embedded"); // in the assistant's import page, or the sheet itself
        QTest::addColumn<int>("width");
        QTest::newRow("sheet") << false << 720;
        QTest::newRow("assistant's import page") << true << 640;
        QTest::newRow("narrow assistant") << true << 560;
    }
    void columnsShowWholeBesideTheFolders()
    {
        QFETCH(bool, embedded);
        QFETCH(int, width);
        CCDFinderImportDialog sheet;
        QWidget page;
        QWidget* shown = &sheet;
        if (embedded) {
            auto* layout = new QVBoxLayout(&page);
            layout->setContentsMargins(0, 0, 0, 0);
            // The layout moves the sheet's view into the page, so from here on the widgets are
            // looked up from the page.
            layout->addWidget(sheet.getView());
            shown = &page;
        }
        shown->resize(width, 460);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        // Runs the events still pending after the window appeared, so the columns have their final
        // widths.
        QTest::qWait(0);
        QTableView* table = filesTable(shown);
        QTreeView* tree = folderTree(shown);
        // The files take the larger part.
        QVERIFY2(tree->width() * 2 <= table->width(),
                 qPrintable(QString("%1 %2").arg(tree->width()).arg(table->width())));
        QHeaderView* header = table->horizontalHeader();
        const int last = header->count() - 1;
        // Every column inside the view; those beside the name share the room alike, up to their usual width.
        QVERIFY(header->sectionViewportPosition(last) + header->sectionSize(last) <=
                table->viewport()->width());
        QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
        // The name column must show its heading whole; the ones after it may be narrower.
        QVERIFY(header->sectionSize(1) >= header->sectionSizeHint(1));
        // Each further column is either as wide as its heading asks or at least as wide as column
        // 2, so none is squeezed more than the rest.
        for (int i = 2; i <= last; ++i)
            QVERIFY(header->sectionSize(i) >= qMin(header->sectionSize(2), header->sectionSizeHint(i)));
        // A wider sheet widens them again.
        const int sizeBefore = header->sectionSize(4);
        shown->resize(width + 300, 460);
        // The columns follow the new width through later events, so the check is repeated until it
        // holds.
        QTRY_VERIFY(header->sectionSize(4) > sizeBefore);
        QVERIFY(header->sectionViewportPosition(last) + header->sectionSize(last) <=
                table->viewport()->width());
    }

    // An empty shownAs means that the entry must not be listed. Sizes are expected as the list's
    // own formatting writes them, and directories show none.
    void entries_data()
    {
        QTest::addColumn<QString>("name"); // as listed
        QTest::addColumn<QString>("shownAs");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("kind"); // empty: not checked

        const QString five = sw::getSizeString(5);
        QTest::newRow("file") << "visible.txt"
                              << "visible.txt" << five << "";
        QTest::newRow("hidden name") << ".hidden.txt"
                                     << ""
                                     << ""
                                     << "";
        QTest::newRow("empty file") << "empty.dat"
                                    << "empty.dat" << sw::getSizeString(0) << "";
        QTest::newRow("application") << "Tool.app"
                                     << "Tool.app"
                                     << ""
                                     << "";
        // The list cuts the extension off a plain folder's name, while Tool.app above keeps it.
        QTest::newRow("folder with a dot") << "my.folder"
                                           << "my"
                                           << ""
                                           << "Folder";
        // The link shows the size of its target, the 5 bytes of "hello", not the length of the
        // path it holds.
        QTest::newRow("link to a file") << "link.txt"
                                        << "link.txt" << five << "";
        QTest::newRow("FIFO") << "pipe"
                              << ""
                              << ""
                              << "";
    }
    void entries()
    {
        QFETCH(QString, name);
        QFETCH(QString, shownAs);
        QFETCH(QString, size);
        QFETCH(QString, kind);
        CCDFinderImportDialog sheet;
        showRead(sheet, path("entries"));
        QTableView* table = filesTable(&sheet);
        // The chosen folder is selected and its entries listed, none twice.
        QVERIFY(folderTree(&sheet)->selectionModel()->isSelected(folderTree(&sheet)->model()->index(0, 0)));
        // Seven entries were made; the hidden file and the FIFO are left out.
        QCOMPARE(table->model()->rowCount(), 5);
        const int row = rowNamed(table, shownAs);
        if (shownAs.isEmpty()) {
            QVERIFY(!shownNames(table).contains(name));
            return;
        }
        QVERIFY(row >= 0);
        // The first column numbers the rows from 1 in the order shown.
        QCOMPARE(cell(table, row, Number), QString::number(row + 1));
        QCOMPARE(cell(table, row, Size), size);
        // QFileInfo follows links, so the link is expected with its target's date.
        QCOMPARE(cell(table, row, Modified),
                 sw::FileRecordList::dateText(QFileInfo(path("entries/" + name)).lastModified()));
        if (!kind.isEmpty())
            QCOMPARE(cell(table, row, Kind), kind);
        const QIcon icon = table->model()->index(row, Name).data(Qt::DecorationRole).value<QIcon>();
        QVERIFY(!icon.isNull());
        QCOMPARE(table->iconSize(), QSize(16, 16));
    }

    void twoFoldersAndAFilter()
    {
        CCDFinderImportDialog sheet;
        showRead(sheet, path("tree"));
        QTreeView* tree = folderTree(&sheet);
        QTableView* table = filesTable(&sheet);
        const QModelIndex root = tree->model()->index(0, 0);
        // Expanded before the children are looked up and clicked, as a row in a closed folder has
        // no place on screen.
        tree->expand(root);
        const QModelIndex photos = childNamed(tree, root, "photos");
        const QModelIndex docs = childNamed(tree, root, "docs");
        QVERIFY(photos.isValid() && docs.isValid());

        clickRow(tree, photos);
        QCOMPARE(shownNames(table), QStringList({"a.jpg", "b.jpg"}));
        // With two folders selected the table holds the contents of both as one list in name
        // order.
        clickRow(tree, docs, Qt::ControlModifier);
        QCOMPARE(shownNames(table), QStringList({"a.jpg", "b.jpg", "new.txt", "old.txt"}));

        // A date as the list writes it finds the file modified then; a selected
        // row that stays shown stays selected.
        clickRow(table, table->model()->index(rowNamed(table, "old.txt"), Name));
        auto* search = sheet.findChild<QLineEdit*>("_searchTextField");
        // The text typed comes from the function that also writes the date column, so the test
        // holds in any locale.
        QTest::keyClicks(search, sw::FileRecordList::dateText(QDateTime(QDate(2001, 5, 3), QTime(12, 0))));
        QCOMPARE(shownNames(table), QStringList({"old.txt"}));
        QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
        search->clear();
        QCOMPARE(table->model()->rowCount(), 4);
        QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(cell(table, table->selectionModel()->selectedRows().first().row(), Name),
                 QString("old.txt"));

        // Collapsing the folder that holds the whole selection selects it.
        tree->collapse(root);
        QVERIFY(tree->selectionModel()->isSelected(root));
        QCOMPARE(tree->selectionModel()->selectedRows().size(), 1);
        // With the root selected the table shows the root's own entries again, folders included.
        QCOMPARE(shownNames(table), QStringList({"docs", "photos", "top.txt"}));
    }

    // The table starts in ascending order of name, so the first click already reverses it.
    void firstClickOnTheNameSortsDescending()
    {
        CCDFinderImportDialog sheet;
        showRead(sheet, path("tree"));
        QTableView* table = filesTable(&sheet);
        QCOMPARE(shownNames(table), QStringList({"docs", "photos", "top.txt"}));
        clickColumnHeader(table, Name);
        QCOMPARE(shownNames(table), QStringList({"top.txt", "photos", "docs"}));
        QCOMPARE(table->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        clickColumnHeader(table, Name);
        QCOMPARE(shownNames(table), QStringList({"docs", "photos", "top.txt"}));
        clickColumnHeader(table, Number); // no order of its own
        QCOMPARE(shownNames(table), QStringList({"docs", "photos", "top.txt"}));
        // Clicking the number column must leave the sort arrow on the name too, not just the order
        // of the rows.
        QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), int(Name));
    }

    void importLimitAndChosenRows()
    {
        CCDFinderImportDialog sheet;
        showRead(sheet, path("many"));
        QTableView* table = filesTable(&sheet);
        QCOMPARE(table->model()->rowCount(), 500);
        auto* import = sheet.findChild<QPushButton*>("_btnImport");
        QVERIFY(import->isEnabled());

        DialogScript script;
        ImportSheetRecorder pane;
        // The Import button ends the dialog itself; the script just passes on the result that it
        // set.
        script.drive("FinderImportDialog", [import](QDialog* dialog) {
            QTest::mouseClick(import, Qt::LeftButton);
            return dialog->result();
        });
        sheet.beginSheetModalForWindow(nullptr, &pane);
        QCOMPARE(pane.result, int(ImportSheetSelectedRows));
        // With no row selected the import takes the rows from the top, up to 400.
        QCOMPARE(pane.data.size(), 400);
        QCOMPARE(pane.data.first().toMap().value("File Name With Ext").toString(), QString("file000.txt"));
        QCOMPARE(pane.data.last().toMap().value("File Name With Ext").toString(), QString("file399.txt"));

        // The import closed the sheet, and the rows can be clicked only while it is on screen.
        sheet.show();
        clickRow(table, table->model()->index(7, Name));
        clickRow(table, table->model()->index(3, Name), Qt::ControlModifier);
        script.drive("FinderImportDialog", [import](QDialog* dialog) {
            QTest::mouseClick(import, Qt::LeftButton);
            return dialog->result();
        });
        sheet.beginSheetModalForWindow(nullptr, &pane);
        QCOMPARE(pane.data.size(), 2);
        // Row 7 was clicked before row 3; the records still come in the order of the table.
        QCOMPARE(pane.data.at(0).toMap().value("File Name With Ext").toString(), QString("file003.txt"));
        QCOMPARE(pane.data.at(1).toMap().value("File Name With Ext").toString(), QString("file007.txt"));
        QVERIFY(script.finished());
    }

    void rereadGivesNewFileIds()
    {
        CCDFinderImportDialog sheet;
        showRead(sheet, path("tree"));
        // Kept before the reread, because the new records replace these.
        const qint64 before = sheet.getData().first().toMap().value("File ID").toLongLong();
        DialogScript script;
        script.answerPanel("FinderImportFolder", sw::DialogRunner::OKButton, {path("tree")});
        QTest::mouseClick(sheet.findChild<QPushButton*>("_btnUpdateSource"), Qt::LeftButton);
        // The reread also finishes later, so the check waits for an ID above the old one, although
        // the folder is the same.
        QTRY_VERIFY(sheet.getData().first().toMap().value("File ID").toLongLong() > before);
        // Asked again, the panel opens in the folder read.
        QCOMPARE(script.panels().first().directory, path("tree"));
        QVERIFY(script.panels().first().choosesFolders);
    }

    void thePanelOpensByItselfOnlyWithoutAFolder()
    {
        CCDFinderImportDialog sheet;
        DialogScript script;
        ImportSheetRecorder pane;
        script.answer("FinderImportDialog", ImportSheetClosed);
        script.answerPanel("FinderImportFolder", sw::DialogRunner::CancelButton);
        sheet.beginSheetModalForWindow(nullptr, &pane);
        // The sheet is recorded first and the folder panel second: the panel opens on top of the
        // sheet already shown.
        QCOMPARE(script.seen(), QStringList({"FinderImportDialog", "FinderImportFolder"}));
        const sw::FilePanelRequest panel = script.panels().first();
        // With no folder read yet the panel starts in the home folder.
        QCOMPARE(panel.directory, QDir::homePath());
        QVERIFY(panel.choosesFolders);
        QVERIFY(!panel.allowsMultipleSelection);
        QCOMPARE(panel.prompt, QString("Choose"));
        QVERIFY(!sheet.isImported());
        QCOMPARE(pane.result, int(ImportSheetClosed));
        QVERIFY(pane.data.isEmpty());

        script.answer("FinderImportDialog", ImportSheetClosed);
        script.answerPanel("FinderImportFolder", sw::DialogRunner::OKButton, {path("tree")});
        sheet.beginSheetModalForWindow(nullptr, &pane);
        // Waits until the folder is read; the showing after this must find it there, or it would
        // ask again.
        QTRY_VERIFY(sheet.isImported());
        script.answer("FinderImportDialog", ImportSheetClosed);
        sheet.beginSheetModalForWindow(nullptr, &pane);
        // The first two showings gave a sheet and a panel each, the third a sheet alone: 2 + 2 + 1
        // = 5.
        QCOMPARE(script.seen().size(), 5); // the third showing asked for no folder
        QVERIFY(script.finished());
    }
};

SW_TEST(TestFinderImportDialog)
#include "tst_finderimportdialog.moc"
