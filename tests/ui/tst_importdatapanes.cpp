// The "data" tab's two import panes: their format menus with and without the
// user's formats, "Other..." opening the format editor and its end choosing
// the format, the records a sheet delivers (first format, the refill's sender,
// all rows on request, the offered fields following the columns), the field
// table's drag, the disc-catalogue button, and the side panel making the pane.
#include "DialogScript.h"
#include "TestSupport.h"
#include "app/ImportPaneFactory.h"
#include "catalogues/ui/CCatalogTabView.h"
#include "import/ImportFormats.h"
#include "import/ImportPasteboard.h"
#include "import/ImportSettings.h"
#include "import/ui/CCDCustomImportFormatController.h"
#include "import/ui/CCDDragTextImageView.h"
#include "import/ui/CCDImportDialogController.h"
#include "import/ui/CCDImportFinderController.h"
#include "import/ui/CCDImportTextFileController.h"
#include "import/ui/ImportFieldTableModel.h"
#include "platform/Defaults.h"
#include "platform/ui/ActionRouter.h"
#include "views/InterfaceImages.h"

#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>

namespace {

// Drives the panes through their own widgets, the way a user would: a test picks from the format
// popup or clicks a source button, then reads the pane's format, preview, records and field table.
// The sheets and the format editor run under DialogScript, which answers each by its object name,
// so an answer has to be queued before the pick or click that opens the dialog. Stub sheets come
// in through static factories on the pane classes. The factories, the plug-in finder and the
// stored defaults outlive a single test, which is why init and cleanup reset them around each one.
const QString kStubSheet = QStringLiteral("StubSheet");

// A sheet that delivers fixed records and notes which rows it was asked for.
class StubImportSheet : public CCDImportDialogController
{
public:
    StubImportSheet(int tag, const QVariantList& records, QWidget* parent)
        : CCDImportDialogController(parent), m_tag(tag), m_records(records)
    {
        // The script addresses its answers by object name, so an answer queued for kStubSheet
        // finds this sheet only because of this line.
        setObjectName(kStubSheet);
    }
    int tag() const override { return m_tag; }
    QVariantList getData() const override { return m_records; }
    QVariantList getDataOfRows(bool allRows) const override
    {
        // Only the flag is noted. The same records come back whichever rows are asked for, so a
        // test of the row choice has to look at asked, not at the data.
        asked.append(allRows);
        return m_records;
    }
    // Mutable because the const getDataOfRows() appends to it.
    mutable QList<bool> asked;

private:
    int m_tag;
    QVariantList m_records;
};

// Takes the refill the panes send along the responder chain.
class RefillResponder : public QObject
{
    Q_OBJECT
public:
    // Registers itself for exactly its own lifetime. The destructor sets null and does not bring
    // back an earlier controller, so two of these must not overlap.
    RefillResponder() { sw::ActionRouter::setApplicationController(this); }
    ~RefillResponder() override { sw::ActionRouter::setApplicationController(nullptr); }
    // Q_INVOKABLE makes the method callable by name through the meta-object. The senders are kept
    // only to be compared by address.
    Q_INVOKABLE void rearrangeDataHolders(QObject* sender) { senders.append(sender); }
    QList<QObject*> senders;
};

// Builds a record from key and value pairs. A key given twice keeps its last value, since
// QVariantMap::insert replaces.
QVariantMap record(std::initializer_list<std::pair<QString, QVariant>> fields)
{
    QVariantMap map;
    for (const auto& [key, value] : fields)
        map.insert(key, value);
    return map;
}

// Two of the three records share the folder "Docs", so the first format's preview has two lines,
// "Docs\nMusic", and shows that a folder is listed once.
QVariantList fileRecords()
{
    return {record({{"File Name", "a"}, {"File Name With Ext", "a.txt"}, {"Folder Name", "Docs"}}),
            record({{"File Name", "b"}, {"File Name With Ext", "b.mp3"}, {"Folder Name", "Music"}}),
            record({{"File Name", "c"}, {"File Name With Ext", "c.txt"}, {"Folder Name", "Docs"}})};
}

// The first element is the list of column names, not a row; the rows follow as maps. "Row ID" is
// in the rows but not among the columns, so the tests can see that it is not offered as a field.
QVariantList textFileRecords()
{
    return {QStringList{"Title", "Artist"}, record({{"Title", "a1"}, {"Artist", "x1"}, {"Row ID", 1}}),
            record({{"Title", "b1"}, {"Artist", "y1"}, {"Row ID", 2}})};
}

// The popup's items: titles, "" for a separator.
QStringList itemTitles(const QComboBox* popup)
{
    QStringList titles;
    for (int i = 0; i < popup->count(); ++i) {
        // QComboBox marks the separators it inserts with this role and text. Keeping an empty
        // title for them leaves the list in step with the popup, so indexOf() on the result is a
        // valid popup index.
        const bool separator = popup->itemData(i, Qt::AccessibleDescriptionRole).toString() == "separator";
        titles << (separator ? QString() : popup->itemText(i));
    }
    return titles;
}

// What a user's pick does: the popup shows the item, then reports it.
void chooseItem(QComboBox* popup, int index)
{
    popup->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(), which Qt keeps for the user's own choice, so it
    // is emitted by hand. The index is set first, so that a slot reading the popup already sees
    // the new item.
    emit popup->activated(index);
}

// Stores one format that joins with ", " and one that breaks lines, so both kinds of menu picture
// are covered by user formats too.
void storeUserFormats(const QString& pane)
{
    QVERIFY(ImportFormats::setCustomFormats(
        pane, {ImportFormat{"Mine", "#NO", ", "}, ImportFormat{"Lines", "#NO", "\n"}}));
}

// The finder controller is itself the files pane and also leads to the text file pane. Any name
// other than FinderPane gives the text file pane.
CCDImportMediaController* paneNamed(CCDImportFinderController& finder, const QString& name)
{
    if (name == ImportFormats::FinderPane)
        return &finder;
    return finder.importTextFileController();
}

// QIcon has no comparison by content, so icons are drawn at one fixed size and compared as images.
QImage iconImage(const QIcon& icon)
{
    return icon.pixmap(QSize(16, 16)).toImage();
}

// The format editor's sheet name, as the editor reports it.
QString editorSheetName()
{
    // An editor is made just to read its object name, so the scripted answers follow the name the
    // editor really uses.
    CCDCustomImportFormatController probe;
    return probe.objectName();
}

} // namespace

class TestImportDataPanes : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every data row, not just once per test function, so no row sees formats or
    // settings stored by the row before it.
    void init()
    {
        sw::Defaults::standard().removeObjectForKey(ImportFormats::CustomImportFormatsKey);
        sw::Defaults::standard().removeObjectForKey(ImportSettings::AutomaticallyRearrangeDataHoldersKey);
        sw::Defaults::standard().removeObjectForKey(ImportSettings::SplitPositionKey);
        // By default no plug-in is found, so the result does not hang on what is installed on the
        // machine running the tests.
        CCDImportFinderController::setPlatterlyPlugInFinder([] { return false; });
    }
    void cleanup()
    {
        // The factories set by the tests capture local variables by reference. Those are gone once
        // the test returns, so the static factories must not keep the lambdas.
        CCDImportFinderController::setFinderSheetFactory({});
        CCDImportTextFileController::setTextFileSheetFactory({});
    }

    void menusListBuiltInsThenUserFormats_data()
    {
        QTest::addColumn<QString>("pane");
        QTest::addColumn<bool>("userFormats");
        QTest::addColumn<QStringList>("titles");
        const QStringList files{"Folders",   "Folders;",    "Filename",
                                "Filename;", "#. Filename", "Filename Size"};
        const QStringList text{"First Field Column", "First Field Row", "All Fields"};
        const QStringList user{"", "Mine", "Lines"};
        const QStringList tail{"", "Other..."};
        QTest::newRow("files") << ImportFormats::FinderPane << false << files + tail;
        // With the user's formats the files menu has 6 built-in entries, then 3 (a separator and
        // two titles), then 2 (a separator and "Other..."), 11 in all.
        QTest::newRow("files with user formats") << ImportFormats::FinderPane << true << files + user + tail;
        QTest::newRow("text file") << ImportFormats::TextFilePane << false << text + tail;
        QTest::newRow("text file with user formats")
            << ImportFormats::TextFilePane << true << text + user + tail;
    }
    void menusListBuiltInsThenUserFormats()
    {
        QFETCH(QString, pane);
        QFETCH(bool, userFormats);
        QFETCH(QStringList, titles);
        // Stored before the controller exists, so that the menu it builds can list them.
        if (userFormats)
            storeUserFormats(pane);
        CCDImportFinderController finder;
        // The caller owns the view. Declared after the controller, it is destroyed before it, and
        // the other tests keep the same order.
        std::unique_ptr<QWidget> view(finder.view());
        CCDImportMediaController* media = paneNamed(finder, pane);
        QComboBox* popup = media->formatsPopUp();
        QCOMPARE(itemTitles(popup), titles);
        // Without records there is nothing to format.
        QVERIFY(!popup->isEnabled());

        // Lines get one picture, formats joined on one line the other.
        const QImage lines = iconImage(sw::InterfaceImages::icon("text_format2"));
        const QImage joined = iconImage(sw::InterfaceImages::icon("text_format"));
        // Guards the loop below: if both pictures were missing or alike, its comparisons would
        // prove nothing.
        QVERIFY(!lines.isNull() && !joined.isNull() && lines != joined);
        // The model's list and the popup share their indexes, separators included, so item i has
        // to carry the picture for format i. "Lines" with "\n" gets the lines picture, "Mine" with
        // ", " the joined one.
        for (int i = 0; i < media->model().dataFormats().size(); ++i) {
            const ImportFormat& format = media->model().dataFormats()[i];
            if (format.isSeparator())
                continue;
            QCOMPARE(iconImage(popup->itemIcon(i)), format.delimiter == "\n" ? lines : joined);
        }
    }

    void choosingAFormatFormatsWithIt()
    {
        CCDImportFinderController finder;
        std::unique_ptr<QWidget> view(finder.view());
        QComboBox* popup = finder.formatsPopUp();
        chooseItem(popup, itemTitles(popup).indexOf("Filename;"));
        QCOMPARE(finder.dataFormatString(), QString("#FE"));
        QCOMPARE(finder.delimiter(), QString("; "));
        // The title is remembered outside the pane, in the model's static state, where the return
        // from "Other..." looks for it.
        QCOMPARE(ImportPaneModel::lastFormatTitle(), QString("Filename;"));
    }

    void otherOpensTheEditorAndCancelKeepsTheFormat_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("lastTitle");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("delimiter");
        // An empty lastTitle leaves the remembered title as the pick set it, so "Filename;" comes
        // back. "Gone" matches no item, so the choice falls to the first one, "Folders", with its
        // own format and delimiter.
        QTest::newRow("last format still offered") << "Filename;"
                                                   << ""
                                                   << "Filename;"
                                                   << "#FE"
                                                   << "; ";
        QTest::newRow("last format gone: the first") << "Filename;"
                                                     << "Gone"
                                                     << "Folders"
                                                     << "#GP#FF"
                                                     << "\n";
    }
    void otherOpensTheEditorAndCancelKeepsTheFormat()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, lastTitle);
        QFETCH(QString, selected);
        QFETCH(QString, format);
        QFETCH(QString, delimiter);
        CCDImportFinderController finder;
        std::unique_ptr<QWidget> view(finder.view());
        QComboBox* popup = finder.formatsPopUp();
        chooseItem(popup, itemTitles(popup).indexOf(chosen));
        // Has to follow the pick above, which itself stores "Filename;" as the last title and
        // would overwrite this one.
        if (!lastTitle.isEmpty())
            ImportPaneModel::setLastFormatTitle(lastTitle);

        DialogScript script;
        // Code 0 stands for cancelling the editor; the test for OK answers 1.
        script.answer(editorSheetName(), 0);
        // "Other..." is the last item of the menu, whatever formats stand before it.
        chooseItem(popup, popup->count() - 1);
        QVERIFY(script.finished());
        QVERIFY(finder.customImportFormatController());
        // The pick left the popup on "Other...", which is no format. After a cancel it has to show
        // a real one again, and the pane's format and delimiter have to agree with it.
        QCOMPARE(popup->currentText(), selected);
        QCOMPARE(finder.dataFormatString(), format);
        QCOMPARE(finder.delimiter(), delimiter);
    }

    void editorOkRebuildsTheMenu_data()
    {
        QTest::addColumn<QString>("pane");
        QTest::newRow("files") << ImportFormats::FinderPane;
        QTest::newRow("text file") << ImportFormats::TextFilePane;
    }
    void editorOkRebuildsTheMenu()
    {
        QFETCH(QString, pane);
        CCDImportFinderController finder;
        std::unique_ptr<QWidget> view(finder.view());
        CCDImportMediaController* media = paneNamed(finder, pane);
        QComboBox* popup = media->formatsPopUp();
        QVERIFY(!itemTitles(popup).contains("Mine"));

        // What the editor saved before it ended with OK.
        storeUserFormats(pane);
        DialogScript script;
        script.answer(editorSheetName(), 1);
        chooseItem(popup, popup->count() - 1);
        QVERIFY(script.finished());
        QVERIFY(itemTitles(popup).contains("Mine"));
        QVERIFY(itemTitles(popup).contains("Lines"));
        // The editor's format when it names one, else the first.
        const QString name = media->customImportFormatController()->formatName();
        QCOMPARE(popup->currentIndex(), name.isEmpty() ? 0 : popup->findText(name));
        // Looks the format up by the title the popup shows, so the check holds whether the editor
        // named a format or the first one was taken. The end test has to come before the iterator
        // is used.
        const auto chosen =
            std::find_if(media->model().dataFormats().begin(), media->model().dataFormats().end(),
                         [&](const ImportFormat& f) { return f.description == popup->currentText(); });
        QVERIFY(chosen != media->model().dataFormats().end());
        QCOMPARE(media->dataFormatString(), chosen->format);
    }

    void filesPaneTakesTheSheetsRecords_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("rearrange");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("preview");
        QTest::addColumn<bool>("refilled");
        QTest::newRow("selected rows") << 1 << false << false << "Docs\nMusic" << false;
        QTest::newRow("selected rows, refilled") << 1 << true << false << "Docs\nMusic" << true;
        // The setting is on here and in the next row, yet no refill is expected: without records
        // taken, the setting alone sends nothing.
        QTest::newRow("closed: nothing") << 0 << true << false << "" << false;
        QTest::newRow("no rows: nothing") << 1 << true << true << "" << false;
    }
    void filesPaneTakesTheSheetsRecords()
    {
        QFETCH(int, result);
        QFETCH(bool, rearrange);
        QFETCH(bool, empty);
        QFETCH(QString, preview);
        QFETCH(bool, refilled);
        ImportSettings::setAutomaticallyRearrangeDataHolders(rearrange);
        int made = 0;
        StubImportSheet* sheet = nullptr;
        // Keeps the sheet's address for the sender check and counts the calls, which shows at the
        // end whether the sheet was made again.
        CCDImportFinderController::setFinderSheetFactory([&](QWidget* parent) -> CCDImportDialogController* {
            ++made;
            return sheet = new StubImportSheet(1, empty ? QVariantList() : fileRecords(), parent);
        });
        CCDImportFinderController finder;
        std::unique_ptr<QWidget> view(finder.view());
        RefillResponder responder;
        DialogScript script;
        script.answer(kStubSheet, result);
        finder.finderButtonControl()->click();
        QVERIFY(script.finished());

        // An empty preview in the data row means that nothing was imported. The popup's state, the
        // format and the model are all checked against this one flag.
        const bool taken = !preview.isEmpty();
        QCOMPARE(finder.model().hasImportedData(), taken);
        QCOMPARE(finder.formatsPopUp()->isEnabled(), taken);
        QCOMPARE(finder.dataFormatString(), taken ? QString("#GP#FF") : QString());
        QCOMPARE(finder.importObjectView()->textStorage().string(), preview);
        // In this pane the sender is the sheet itself. QList compares the pointers, so a second
        // refill would fail the check as well as a wrong sender.
        QCOMPARE(responder.senders, refilled ? QList<QObject*>{sheet} : QList<QObject*>{});

        // Another import keeps the format chosen, and the popup shows it.
        chooseItem(finder.formatsPopUp(), itemTitles(finder.formatsPopUp()).indexOf("Filename;"));
        // Each run of the sheet gets an answer of its own, queued before the click. In the rows
        // that import nothing the chosen format still has to survive this second run.
        script.answer(kStubSheet, result);
        finder.finderButtonControl()->click();
        QCOMPARE(finder.formatsPopUp()->currentText(), QString("Filename;"));
        QCOMPARE(finder.delimiter(), QString("; "));

        // The sheet is kept: it remembers its folder between uses.
        script.answer(kStubSheet, 0);
        finder.finderButtonControl()->click();
        QCOMPARE(made, 1);
    }

    void textFilePaneAsksForTheRowsAndOffersTheColumns_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("allRows");
        QTest::newRow("selected rows") << 1 << false;
        QTest::newRow("all rows") << 2 << true;
    }
    void textFilePaneAsksForTheRowsAndOffersTheColumns()
    {
        QFETCH(int, result);
        QFETCH(bool, allRows);
        // The setting is turned on so that a refill is sent at all; its sender is checked below.
        ImportSettings::setAutomaticallyRearrangeDataHolders(true);
        StubImportSheet* sheet = nullptr;
        CCDImportTextFileController::setTextFileSheetFactory(
            [&](QWidget* parent) -> CCDImportDialogController* {
                return sheet = new StubImportSheet(2, textFileRecords(), parent);
            });
        CCDImportFinderController finder;
        std::unique_ptr<QWidget> view(finder.view());
        CCDImportTextFileController* pane = finder.importTextFileController();
        QCOMPARE(pane->fieldTableModel()->rowCount(), 0);
        RefillResponder responder;
        DialogScript script;
        script.answer(kStubSheet, result);
        // The button is looked up by object name, so renaming it in the view breaks this line.
        view->findChild<QPushButton*>("_textFileButton")->click();
        QVERIFY(script.finished());

        // Result 1 has to ask once with false and result 2 once with true.
        QCOMPARE(sheet->asked, QList<bool>{allRows});
        QCOMPARE(pane->dataFormatString(), QString("#00"));
        // The first format gives the first column, "Title", one line per row. The leading list of
        // column names adds no line.
        QCOMPARE(pane->importObjectView()->textStorage().string(), QString("a1\nb1"));
        // The sheet answers only with the all-rows flag: the pane answers the refill.
        QCOMPARE(responder.senders, QList<QObject*>{pane});
        // The pane hands back the list just as the sheet delivered it, with the column names still
        // in front.
        QCOMPARE(pane->getData(), textFileRecords());
        QCOMPARE(CCDImportTextFileController::customFields(), (QStringList{"Title", "Artist"}));

        // The offered fields follow the columns.
        ImportFieldTableModel* fields = pane->fieldTableModel();
        // Three rows: the fixed "Number" and the two columns "Title" and "Artist".
        QCOMPARE(fields->rowCount(), 3);
        QStringList names, numbers;
        for (int row = 0; row < fields->rowCount(); ++row) {
            numbers << fields->index(row, 0).data().toString();
            names << fields->index(row, 1).data().toString();
        }
        QCOMPARE(numbers, (QStringList{"1", "2", "3"}));
        QCOMPARE(names, (QStringList{"Number", "Title", "Artist"}));
        QCOMPARE(pane->fieldTable()->model(), fields);
        // The table, empty and as high as its header before, now holds its rows.
        const QTableView* table = pane->fieldTable();
        // The height needed for the header and three rows of the default height. Both limits are
        // checked, since a maximum left at the old height would cut off the rows even with a
        // fitting minimum.
        const int rowsHigh = table->horizontalHeader()->sizeHint().height() +
                             fields->rowCount() * table->verticalHeader()->defaultSectionSize();
        QVERIFY2(table->minimumHeight() >= rowsHigh, qPrintable(QString::number(table->minimumHeight())));
        QVERIFY2(table->maximumHeight() >= rowsHigh, qPrintable(QString::number(table->maximumHeight())));
    }

    void fieldTableRowsDragAsTheirTags_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QList<int>>("tags");
        QTest::newRow("one row") << QList<int>{1} << QList<int>{1};
        // A tag is not always the row index: row 3 drags as 3, but row 0, "Number", drags as 22.
        // Picking 3 before 0 also shows that the tags are not sorted by row.
        QTest::newRow("rows in the order picked") << QList<int>{3, 0} << QList<int>{3, 22};
    }
    void fieldTableRowsDragAsTheirTags()
    {
        QFETCH(QList<int>, rows);
        QFETCH(QList<int>, tags);
        CCDImportFinderController finder;
        std::unique_ptr<QWidget> view(finder.view());
        QTableView* table = finder.fieldTable();
        QCOMPARE(table->model()->rowCount(), 4);
        QCOMPARE(table->dragDropMode(), QAbstractItemView::DragOnly);
        QCOMPARE(table->model()->index(0, 1).data().toString(), QString("Number"));
        QCOMPARE(table->model()->index(3, 1).data().toString(), QString("Size"));
        // Rows are added one at a time, without clearing, to keep the order of picking. Whole rows
        // are selected, so the model receives several cells per row and still has to give one tag
        // for each.
        for (int row : rows)
            table->selectionModel()->select(table->model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // mimeData() returns a new object that belongs to the caller.
        std::unique_ptr<QMimeData> data(table->model()->mimeData(table->selectionModel()->selectedIndexes()));
        QVERIFY(data);
        QCOMPARE(data->formats(), table->model()->mimeTypes());
        QCOMPARE(ImportPasteboard::textTagList(*data), std::optional<QList<int>>(tags));
    }

    void discCatalogueButtonFollowsThePlugIn_data()
    {
        QTest::addColumn<bool>("found");
        QTest::newRow("plug-in found") << true;
        QTest::newRow("no plug-in") << false;
    }
    void discCatalogueButtonFollowsThePlugIn()
    {
        QFETCH(bool, found);
        CCDImportFinderController::setPlatterlyPlugInFinder([found] { return found; });
        CCDImportFinderController finder;
        std::unique_ptr<QWidget> view(finder.view());
        // isHidden() tells whether the button itself was hidden. isVisible() would be false in
        // both rows, because the view is never shown here.
        QCOMPARE(finder.platterlyButtonControl()->isHidden(), !found);
    }

    void splitKeepsTheStoredHeights()
    {
        ImportSettings::saveSplitPosition(ImportFormats::FinderPane, 400.7, 200.2);
        CCDImportFinderController finder;
        std::unique_ptr<QWidget> view(finder.view());
        view->resize(320, 600);
        // The splitter has its real sizes only once the view is shown and laid out.
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        // The sources get their stored height, the preview what the window leaves.
        const QList<int> sizes = finder.splitView()->sizes();
        QCOMPARE(sizes.size(), 2);
        // The stored 400.7 is cut to 400, not rounded up to 401.
        QCOMPARE(sizes[0], 400);

        finder.splitView()->setSizes({200, 100});
        finder.saveObjectViewHeight();
        const auto stored = ImportSettings::splitPosition(ImportFormats::FinderPane);
        QVERIFY(stored);
        // QSplitter spreads the sizes set above over the height it really has, so 200 and 100 may
        // not come out as such. The stored heights are therefore compared with what the splitter
        // reports.
        QCOMPARE(stored->first + stored->second,
                 finder.splitView()->sizes()[0] + finder.splitView()->sizes()[1]);
        QCOMPARE(stored->first, finder.splitView()->sizes()[0]);
    }

    void sidePanelShowsTheDataPane()
    {
        sw::CCatalogTabView panel;
        panel.selectTabViewItemWithIdentifier("data");
        auto* pane = qobject_cast<CCDImportFinderController*>(
            panel.importMediaControllerWithType(ImportPaneModel::DataAndFiles));
        QVERIFY(pane);
        // The pane must sit inside the panel's own data page; a pane that was made but not placed
        // there would fail.
        QVERIFY(panel.tabViewItemAtIndex(sw::CCatalogTabView::DataPage)->isAncestorOf(pane->view()));
        QCOMPARE(pane->dataSourceType(), int(ImportPaneModel::DataAndFiles));
        QCOMPARE(pane->importTextFileController()->dataSourceType(), int(ImportPaneModel::TextFile));

        // Starts as a non-null value that points to no object, so the last check can tell that the
        // factory cleared it. It may only be compared, never dereferenced.
        QObject* controller = reinterpret_cast<QObject*>(1);
        QVERIFY(!ImportPaneFactory::makeImportPane(sw::CCatalogTabView::DesignPage, controller));
        QVERIFY(!controller);
    }
};

SW_TEST(TestImportDataPanes)
#include "tst_importdatapanes.moc"
