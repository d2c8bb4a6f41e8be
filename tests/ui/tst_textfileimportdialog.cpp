// The text-file import sheet on screen: the parse shown (encoding, delimiter,
// header) for UTF-8, Latin-1 and UTF-16 with its mark under each line end,
// the columns rebuilt in file order on each change, the import of all rows and
// of the selection, the selection kept while filtering, refused files, and the
// file panel that opens by itself only while no file is parsed.
#include "DelimitedTextSamples.h"
#include "DialogScript.h"
#include "ImportSheetRecorder.h"
#include "TestSupport.h"
#include "import/BackgroundLoader.h"
#include "import/CCDDelimitedText.h"
#include "import/TextFileRecords.h"
#include "import/ui/CCDTextFileImportDialog.h"
#include "platform/Defaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using sw::CCDDelimitedText;
using sw::test::encodedText;
using sw::test::numberedRows;

namespace {

// Finds the table by its object name anywhere under the sheet. The result is null if no such child
// exists, and the sheet keeps ownership, so the pointer must not be used once the sheet is gone.
QTableView* dataTable(QWidget* sheet)
{
    return sheet->findChild<QTableView*>("_dataTableView");
}

// Asks the model rather than the header view, so the names come in model column order, even if a
// section has been moved on screen.
QStringList headers(QTableView* table)
{
    QStringList names;
    for (int column = 0; column < table->model()->columnCount(); ++column)
        names.append(table->model()->headerData(column, Qt::Horizontal).toString());
    return names;
}

// The row counts in the table's own model, the one the view shows, so sorting or filtering changes
// which record row 0 is.
QStringList rowValues(QTableView* table, int row)
{
    QStringList values;
    for (int column = 0; column < table->model()->columnCount(); ++column)
        values.append(table->model()->index(row, column).data().toString());
    return values;
}

// selectedRows() gives one index in column 0 for each fully selected row, in no promised order.
// Sorting the indexes puts them in row order, so the expected lists can be written from top to
// bottom.
QStringList selectedFirstColumn(QTableView* table)
{
    QStringList values;
    QModelIndexList rows = table->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end());
    for (const QModelIndex& index : rows)
        values.append(index.data().toString());
    return values;
}

// Acts as a user's pick from the popup. setCurrentIndex() alone never emits activated(), which Qt
// keeps for user action, so the signal is sent by hand after the index has changed.
void choose(QComboBox* combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Scrolls first, because visualRect() of a row out of view lies outside the viewport and the click
// would miss it. The click goes to the viewport, which is the widget that receives a table's mouse
// events. With Ctrl as modifier, a row is added to the selection instead of replacing it.
void clickRow(QTableView* table, int row, Qt::KeyboardModifiers modifiers = {})
{
    const QModelIndex index = table->model()->index(row, 0);
    table->scrollTo(index);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, table->visualRect(index).center());
}

// Calls back when the watched widget is hidden.
class HideWatch : public QObject
{
public:
    explicit HideWatch(std::function<void()> hidden) : m_hidden(std::move(hidden)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The filter runs before the watched widget handles the event, so the callback sees the
        // widget as it is at the moment of hiding. Returning false lets the event go on to the
        // widget.
        if (event->type() == QEvent::Hide)
            m_hidden();
        return false;
    }

private:
    std::function<void()> m_hidden;
};

} // namespace

// Each test builds its own sheet, but all share one temporary folder for the whole run. Names such
// as numbers.csv are written again by several tests, each time replacing the earlier content.
class TestTextFileImportDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Writes the bytes untouched: without the Text flag no line end is translated, which the CR
    // and CRLF rows depend on. The file closes as the function returns, so everything is on disk
    // before the caller opens the path. An empty path means the file could not be opened.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(bytes);
        return path;
    }

    // Gives the sheet a fixed size and waits until it is on screen, so that rows and buttons have
    // real positions for the simulated clicks.
    static void showSheet(CCDTextFileImportDialog& sheet)
    {
        sheet.resize(800, 500);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    }

private slots:
    // Nine rows: three line ends, each with three pairs of encoding and delimiter. delimiterItem
    // is the place in the delimiter popup: 0 tab, 1 comma, 2 semicolon. Item 3, no delimiter, is
    // covered by changesRebuildTheColumns.
    void parseShown_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QString>("lineEnd");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<int>("delimiterItem");
        QTest::addColumn<quint32>("expectedEncoding");
        for (const char* end : {"\n", "\r", "\r\n"}) {
            // Spells the line end out for the row's name, so "\r\n" becomes "CRLF" and no control
            // character gets into the test output.
            const QString name = QString::fromLatin1(end).replace("\r", "CR").replace("\n", "LF");
            QTest::addRow("UTF-8 %s tab", qPrintable(name))
                << QByteArray("utf8") << QString(end) << "\t" << 0 << CCDDelimitedText::kUtf8;
            QTest::addRow("Latin-1 %s comma", qPrintable(name))
                << QByteArray("latin1") << QString(end) << "," << 1 << CCDDelimitedText::kLatin1;
            QTest::addRow("UTF-16 %s semicolon", qPrintable(name))
                << QByteArray("utf16") << QString(end) << ";" << 2 << CCDDelimitedText::kUtf16;
        }
    }
    void parseShown()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(QString, lineEnd);
        QFETCH(QString, delimiter);
        QFETCH(int, delimiterItem);
        QFETCH(quint32, expectedEncoding);
        // The accented letters all exist in Latin-1, so one text serves the three encodings, and a
        // wrong guess would garble the header and the first row. The last line ends with a line
        // end too: three lines, one taken as header, must give two rows and not an empty third.
        const QString text = QStringList({"Name", "City", "Café"}).join(delimiter) + lineEnd +
                             QStringList({"Zoë", "Köln", "crème"}).join(delimiter) + lineEnd +
                             QStringList({"Al", "Rome", "tea"}).join(delimiter) + lineEnd;
        CCDTextFileImportDialog sheet;
        showSheet(sheet);
        QVERIFY(sheet.openFile(write("people.txt", encodedText(text, encoding))));

        const auto items = sw::TextFileRecords::encodingItems();
        auto* encodings = sheet.findChild<QComboBox*>("_encodingButton");
        QCOMPARE(encodings->count(), items.size());
        // The expected place is looked up in the same item list that fills the popup, so the test
        // holds no fixed index that a new encoding would shift.
        QCOMPARE(encodings->currentIndex(), sw::TextFileRecords::encodingItemIndex(items, expectedEncoding));
        QCOMPARE(encodings->currentText(), items.at(encodings->currentIndex()).title);
        QCOMPARE(sheet.findChild<QComboBox*>("_delimiterButton")->currentIndex(), delimiterItem);
        QVERIFY(sheet.findChild<QCheckBox*>("_headerCheck")->isChecked());
        QTableView* table = dataTable(&sheet);
        QCOMPARE(headers(table), QStringList({"Name", "City", "Café"}));
        QCOMPARE(table->model()->rowCount(), 2);
        QCOMPARE(rowValues(table, 0), QStringList({"Zoë", "Köln", "crème"}));
        // The first row is selected, so the selection can be imported at once.
        QCOMPARE(selectedFirstColumn(table), QStringList({"Zoë"}));
        QVERIFY(sheet.findChild<QPushButton*>("_btnImport")->isEnabled());
    }

    // At the sheet's own size each field shows whole on one line, in columns as wide as their
    // longest text and never narrower than 100 pixels.
    void fieldsShowWholeOnOneLine()
    {
        // This sheet is shown without showSheet(), whose fixed 800 by 500 would hide the sheet's
        // own size, the one being tested. The longest text of every column sits in the first row.
        const QStringList longest = {"Björk Guðmundsdóttir", "Rue de l'Église 12", "Reykjavík"};
        const QString text =
            QStringLiteral("Name;Street;City\n") + longest.join(u';') + QStringLiteral("\nAl;Via 1;Rome\n");
        CCDTextFileImportDialog sheet;
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        QVERIFY(sheet.openFile(write("addresses.csv", text.toUtf8())));
        QTableView* table = dataTable(&sheet);
        QVERIFY(!table->wordWrap());
        const QHeaderView* header = table->horizontalHeader();
        for (int column = 0; column < longest.size(); ++column) {
            // The section must be strictly wider than the bare text, since a cell also needs room
            // for its margins.
            const int needed = table->fontMetrics().horizontalAdvance(longest[column]);
            QVERIFY2(header->sectionSize(column) > needed, qPrintable(longest[column]));
            QVERIFY(header->sectionSize(column) >= 100);
            // The right edge of each section must fall inside the viewport, so all columns are
            // visible without scrolling sideways.
            QVERIFY(header->sectionViewportPosition(column) + header->sectionSize(column) <=
                    table->viewport()->width());
        }
        // The long row is as high as the short one, which shows that no field was wrapped to a
        // second line.
        QCOMPARE(table->rowHeight(0), table->rowHeight(1));
    }

    // The popup is already filled by the constructor, so neither a shown sheet nor a file is
    // needed. Separators take up an index like other items, which keeps popup indexes equal to
    // those of encodingItems(). Qt marks a combo box separator by the accessible description
    // "separator".
    void separatorsInTheEncodingPopup()
    {
        CCDTextFileImportDialog sheet;
        const auto items = sw::TextFileRecords::encodingItems();
        auto* encodings = sheet.findChild<QComboBox*>("_encodingButton");
        for (int i = 0; i < items.size(); ++i) {
            const bool separator = items.at(i).entry == "-";
            QCOMPARE(encodings->itemData(i, Qt::AccessibleDescriptionRole).toString() == "separator",
                     separator);
            if (!separator)
                QCOMPARE(encodings->itemText(i), items.at(i).title);
        }
    }

    // One sheet goes through a chain of changes, each starting from the state the last one left,
    // so the order of the steps matters. The file has three lines: b,a then 3,4 then 1,2.
    void changesRebuildTheColumns()
    {
        CCDTextFileImportDialog sheet;
        showSheet(sheet);
        QVERIFY(sheet.openFile(write("ba.csv", "b,a\n3,4\n1,2\n")));
        QTableView* table = dataTable(&sheet);
        auto* header = sheet.findChild<QCheckBox*>("_headerCheck");
        auto* delimiters = sheet.findChild<QComboBox*>("_delimiterButton");
        auto* encodings = sheet.findChild<QComboBox*>("_encodingButton");
        // Digits under letters read as no header; the check box says so.
        QVERIFY(!header->isChecked());
        QCOMPARE(headers(table), QStringList({"Field 1", "Field 2"}));
        QTest::mouseClick(header, Qt::LeftButton);
        QCOMPARE(headers(table), QStringList({"b", "a"}));
        // Emitting the signal directly stands for a click on the section without needing its
        // position. Descending puts 3 above 1; ascending would show the row 1,2 first.
        table->horizontalHeader()->sectionClicked(0); // descending: first click on column 0
        QCOMPARE(rowValues(table, 0), QStringList({"3", "4"}));

        // Without a header the line b,a is data again and must come first, and a sort section of
        // -1 means that no column is marked as sorted any more.
        QTest::mouseClick(header, Qt::LeftButton);
        QVERIFY(!header->isChecked());
        QCOMPARE(headers(table), QStringList({"Field 1", "Field 2"}));
        QCOMPARE(rowValues(table, 0), QStringList({"b", "a"})); // back to file order
        QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), -1);

        choose(delimiters, 3); // none
        QCOMPARE(headers(table), QStringList({"Field 1"}));
        QCOMPARE(rowValues(table, 0), QStringList({"b,a"}));

        // Back to the comma, then to Latin-1. The file is plain ASCII, so it reads the same in
        // both encodings and the values checked at the end must not change.
        choose(delimiters, 1);
        const int latin1 = sw::TextFileRecords::encodingItemIndex(sw::TextFileRecords::encodingItems(),
                                                                  CCDDelimitedText::kLatin1);
        QVERIFY(latin1 >= 0);
        choose(encodings, latin1);
        QCOMPARE(encodings->currentIndex(), latin1);
        QCOMPARE(headers(table).size(), 2);
        // The check box follows the parse after each change.
        QCOMPARE(header->isChecked(), headers(table).first() == "b");
        // Either outcome of the header guess is accepted after the new parse. Clicking only when
        // the box is off brings both to the same state for the last two checks.
        if (!header->isChecked())
            QTest::mouseClick(header, Qt::LeftButton);
        QCOMPARE(headers(table), QStringList({"b", "a"}));
        QCOMPARE(rowValues(table, 0), QStringList({"3", "4"}));
    }

    // Runs the same sheet twice with 500 rows parsed. The handed-over list starts with the column
    // names, followed by one map per row. All rows gives 400 entries: the names and 399 rows,
    // ending at n398. The selection gives 401: the names and 400 rows, the first with Row ID 0.
    void importAllAndTheSelection()
    {
        CCDTextFileImportDialog sheet;
        showSheet(sheet);
        QVERIFY(sheet.openFile(write("numbers.csv", numberedRows(500))));
        QTableView* table = dataTable(&sheet);
        QCOMPARE(table->model()->rowCount(), 500);
        const QVariantList names = QVariantList({"Name", "Number"});

        DialogScript script;
        ImportSheetRecorder pane;
        auto* importAll = sheet.findChild<QPushButton*>("_btnImportAll");
        // The script must be set up before the sheet begins, since the click is made from inside
        // the sheet's run. The callback passes on the result that the click gave the dialog.
        script.drive("TextFileImportDialog", [importAll](QDialog* dialog) {
            QTest::mouseClick(importAll, Qt::LeftButton);
            return dialog->result();
        });
        sheet.beginSheetModalForWindow(nullptr, &pane);
        QCOMPARE(pane.result, int(ImportSheetAllRows));
        QCOMPARE(pane.data.size(), 400);
        QCOMPARE(pane.data.first().toList(), names);
        QCOMPARE(pane.data.last().toMap().value("Name").toString(), QString("n398"));

        sheet.show();
        table->setFocus();
        table->selectAll();
        auto* import = sheet.findChild<QPushButton*>("_btnImport");
        script.drive("TextFileImportDialog", [import](QDialog* dialog) {
            QTest::mouseClick(import, Qt::LeftButton);
            return dialog->result();
        });
        sheet.beginSheetModalForWindow(nullptr, &pane);
        QCOMPARE(pane.result, int(ImportSheetSelectedRows));
        QCOMPARE(pane.data.size(), 401);
        QCOMPARE(pane.data.first().toList(), names);
        QCOMPARE(pane.data.at(1).toMap().value("Row ID").toInt(), 0);
        QVERIFY(script.finished());
    }

    // The rows are n0 to n29. Filtering by "1" keeps n12 but not n7, so n7 leaves the selection
    // and does not come back when the filter is cleared.
    void theSelectionSurvivesFiltering()
    {
        CCDTextFileImportDialog sheet;
        showSheet(sheet);
        QVERIFY(sheet.openFile(write("numbers.csv", numberedRows(30))));
        QTableView* table = dataTable(&sheet);
        clickRow(table, 7);
        clickRow(table, 12, Qt::ControlModifier);
        QCOMPARE(selectedFirstColumn(table), QStringList({"n7", "n12"}));
        auto* search = sheet.findChild<QLineEdit*>("_searchTextField");
        QTest::keyClicks(search, "1");
        QCOMPARE(selectedFirstColumn(table), QStringList({"n12"}));
        search->clear();
        QCOMPARE(table->model()->rowCount(), 30);
        QCOMPARE(selectedFirstColumn(table), QStringList({"n12"}));
        // A filter keeping none of the selection selects the first row shown.
        QTest::keyClicks(search, "n2");
        // The letters arrive one at a time: "n" still keeps n12, then "n2" keeps only n2 and n20
        // to n29, so the selection falls to n2. The next keys are added to this text, giving
        // "n2xyz", which matches nothing and turns the import button off.
        QCOMPARE(selectedFirstColumn(table), QStringList({"n2"}));
        QTest::keyClicks(search, "xyz");
        QCOMPARE(table->model()->rowCount(), 0);
        QVERIFY(!sheet.findChild<QPushButton*>("_btnImport")->isEnabled());
    }

    void refusedFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("a folder") << "folder.csv";
        QTest::newRow("over 64 MiB") << "huge.csv";
        QTest::newRow("more columns than a table may have") << "wide.csv";
    }
    // The row's name decides what is put at the path: a folder, a file one byte over the size
    // limit, or a line one column too wide. Each is refused with an alert naming it, while the
    // file opened before stays shown.
    void refusedFiles()
    {
        QFETCH(QString, name);
        const QString path = m_dir.filePath(name);
        if (name == "folder.csv") {
            QVERIFY(QDir().mkpath(path));
        } else if (name == "wide.csv") {
            // kMaxColumns times "a," and a last "a" make kMaxColumns + 1 fields.
            write(name, QByteArray("a,").repeated(sw::TextFileRecords::kMaxColumns) + "a\n");
        } else {
            QFile huge(path);
            QVERIFY(huge.open(QIODevice::WriteOnly));
            QVERIFY(huge.resize(sw::TextFileRecords::kMaxFileSize + 1)); // sparse
        }
        CCDTextFileImportDialog sheet;
        showSheet(sheet);
        // A good file is loaded first, so there is something to keep when the next one is refused.
        QVERIFY(sheet.openFile(write("kept.csv", numberedRows(1))));
        DialogScript script;
        // Both answers are lined up before the click, because the panel and the alert open while
        // the click is being handled.
        script.answerPanel("TextFileImportFile", sw::DialogRunner::OKButton, {path});
        script.answer("TextFileRefused", sw::DialogRunner::AlertFirstButtonReturn);
        QTest::mouseClick(sheet.findChild<QPushButton*>("_btnUpdateSource"), Qt::LeftButton);
        QVERIFY(script.finished());
        QVERIFY(script.alerts().first().messageText.contains(name));
        QCOMPARE(headers(dataTable(&sheet)), QStringList({"Name", "Number"}));
        QCOMPARE(rowValues(dataTable(&sheet), 0), QStringList({"n0", "0"}));
        // Asked again, the panel opens at the file kept.
        QCOMPARE(script.panels().first().directory, m_dir.path());
        QCOMPARE(script.panels().first().fileName, QString("kept.csv"));
        QVERIFY(!script.panels().first().choosesFolders);
    }

    // The file is read and parsed off the window's thread: the window goes on
    // answering meanwhile, and the file is shown once the load is done.
    void theWindowAnswersWhileTheFileLoads()
    {
        CCDTextFileImportDialog sheet;
        showSheet(sheet);
        bool answered = false;
        bool loading = false;
        // A zero timer fires only when an event loop runs. None is entered between here and
        // openFile(), so answered turning true proves that openFile() handles events while it
        // waits, and loading records that the load was on at that moment.
        QTimer::singleShot(0, &sheet, [&] {
            answered = true;
            loading = BackgroundLoader::shared().isProgressLaunching();
        });
        QVERIFY(sheet.openFile(write("numbers.csv", numberedRows(2000))));
        QVERIFY(answered);
        QVERIFY(loading);
        QCOMPARE(dataTable(&sheet)->model()->rowCount(), 2000);
        QVERIFY(!BackgroundLoader::shared().isProgressLaunching());
    }

    // The sheet's records go before QDialog's destructor hides the table,
    // whose header may then still ask its model for the columns (a pending
    // layout after a refilter does): by then the table must hold no model.
    void theTableLetsGoOfTheRecordsWhenTheSheetGoes()
    {
        // Made on the heap because the test itself deletes the sheet and looks at the table in the
        // middle of that.
        auto* sheet = new CCDTextFileImportDialog;
        showSheet(*sheet);
        QVERIFY(sheet->openFile(write("numbers.csv", numberedRows(30))));
        QTableView* table = dataTable(sheet);
        QTest::keyClicks(sheet->findChild<QLineEdit*>("_searchTextField"), "1");
        // -1 tells a hide that was never seen from a table seen empty, which gives 0.
        int columnsSeen = -1;
        int rowsSeen = -1;
        HideWatch watch([&] {
            const QAbstractItemModel* model = table->model(); // none is fine
            columnsSeen = model ? model->columnCount() : 0;
            rowsSeen = model ? model->rowCount() : 0;
        });
        table->installEventFilter(&watch);
        // The table goes with the sheet, so it is read only inside the callback; afterwards just
        // the two counts are used.
        delete sheet;
        QCOMPARE(columnsSeen, 0);
        QCOMPARE(rowsSeen, 0);
    }

    // A sheet destroyed while its file loads drops the delivery; the load
    // must not go on waiting for it.
    void aSheetDestroyedDuringTheLoadStopsWaiting()
    {
        const QString path = write("numbers.csv", numberedRows(20000));
        QPointer<CCDTextFileImportDialog> sheet = new CCDTextFileImportDialog;
        showSheet(*sheet);
        // Deletes the sheet from the event loop that openFile() runs, while that call is still
        // under way. From then on only the QPointer may be asked about the sheet, and the result
        // of openFile() is left unused.
        QTimer::singleShot(0, [sheet] { delete sheet.data(); });
        sheet->openFile(path);
        QTRY_VERIFY(sheet.isNull());
        QTRY_VERIFY(!BackgroundLoader::shared().isProgressLaunching());
    }

    // Three runs of one sheet. With no file parsed, the panel follows the sheet in the first two
    // runs, cancelled and then answered with a file; in the third only the sheet appears. That
    // makes 2 + 2 + 1 = 5 dialogs seen.
    void thePanelOpensByItselfOnlyWithoutAFile()
    {
        // No earlier choice in the panel: it opens in the home folder.
        sw::Defaults::standard().removeObjectForKey(QStringLiteral("FilePanelFolders"));
        CCDTextFileImportDialog sheet;
        DialogScript script;
        ImportSheetRecorder pane;
        script.answer("TextFileImportDialog", ImportSheetAllRows);
        script.answerPanel("TextFileImportFile", sw::DialogRunner::CancelButton);
        sheet.beginSheetModalForWindow(nullptr, &pane);
        QCOMPARE(script.seen(), QStringList({"TextFileImportDialog", "TextFileImportFile"}));
        QCOMPARE(script.panels().first().directory, QDir::homePath());
        QVERIFY(pane.data.isEmpty()); // all rows of no file: nothing

        const QString path = write("gone.csv", numberedRows(1));
        script.answer("TextFileImportDialog", ImportSheetClosed);
        script.answerPanel("TextFileImportFile", sw::DialogRunner::OKButton, {path});
        sheet.beginSheetModalForWindow(nullptr, &pane);
        QVERIFY(sheet.isImported());
        // Parsed once, the file stays shown even when it is gone.
        QVERIFY(QFile::remove(path));
        script.answer("TextFileImportDialog", ImportSheetAllRows);
        sheet.beginSheetModalForWindow(nullptr, &pane);
        QCOMPARE(script.seen().size(), 5);
        // The column names and the single row, taken from the earlier parse since the file no
        // longer exists.
        QCOMPARE(pane.data.size(), 2);
        QVERIFY(script.finished());
    }
};

SW_TEST(TestTextFileImportDialog)
#include "tst_textfileimportdialog.moc"
