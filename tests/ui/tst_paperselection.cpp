// The paper chooser over the real catalogue: filters (each labelled) and
// search, showing a format (stored filters kept only when it passes all three,
// custom formats on their tab), the recent list, modal results 0/2/3, the embedding
// window's delegate calls, the recent prompts and the preview's selection.
#include "DialogScript.h"
#include "TestSupport.h"
#include "kernel/catalogues/CCDPaperFormat.h"
#include "kernel/catalogues/CCDPaperFormats.h"
#include "platform/Defaults.h"
#include "platform/ui/DialogRunner.h"
#include "printing/RecentPaperFormats.h"
#include "printing/ui/CCDPaperPreview.h"
#include "printing/ui/CCDPaperSelectionController.h"
#include "printing/ui/PrintViewDelegate.h"
#include "tests/printing/PaperFormatTesting.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>

namespace {

// Exercises the paper chooser through its own widgets and button methods, with choosers made on
// the stack over the shared catalogue and the shared recent list. Filters and the shown format
// decide which row is selected, and the selection feeds the preview, the recent list and what the
// buttons report. That report takes one of two routes: a result code when the chooser runs as a
// dialog, which runWith() scripts and returns, or calls on a delegate, which this class records as
// strings in order. The stored settings and shared objects outlive a chooser, so init() resets
// them before each test.
class RecordingPrintDelegate : public PrintViewDelegate
{
public:
    void setPaperFormat(const CCDPaperFormat* format, int sizeType) override
    {
        // A null format is recorded with an empty id instead of being dereferenced, so such a call
        // still shows up in the list.
        calls.append(QStringLiteral("setPaperFormat %1 %2")
                         .arg(format ? format->idString() : QString())
                         .arg(sizeType));
    }
    void hidePaperFormats() override { calls.append(QStringLiteral("hidePaperFormats")); }
    QStringList calls;
};

QComboBox* popup(CCDPaperSelectionController& chooser, const char* name)
{
    // Looks the pop-up up by object name. A name that matches nothing gives null, and the tests
    // use the result unchecked, so renaming a widget in the chooser means renaming it here.
    return chooser.window()->findChild<QComboBox*>(QString::fromLatin1(name));
}

// Runs the chooser as a dialog, with the script calling the action in place of a user. The action
// must end the dialog itself through a button or a double click, because the result is read
// straight after it returns. The alert list, when asked for, is copied out before the script goes
// out of scope.
int runWith(CCDPaperSelectionController& chooser, const std::function<void()>& action,
            const QString& prompt = {}, int answer = 0, QList<sw::AlertRequest>* asked = nullptr)
{
    DialogScript script;
    script.drive(QStringLiteral("PaperSelection"), [&](QDialog* dialog) {
        // Shown by hand because the tests look at isVisible() from inside the action and after the
        // run.
        dialog->show();
        action();
        return dialog->result();
    });
    // An answer is scripted just for tests that name a prompt; the others run with none prepared.
    if (!prompt.isEmpty())
        script.answer(prompt, answer);
    const int code = chooser.runModal(nullptr);
    if (asked)
        *asked = script.alerts();
    // -1 is none of the results 0, 2 and 3 the tests expect, so a script that did not run to its
    // end cannot pass for a cancel.
    if (!script.finished())
        return -1;
    return code;
}

} // namespace

class TestPaperSelection : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The three filters, the recent papers and the custom formats are kept in the defaults
        // under these keys. They are blanked before the shared objects are reset, so that objects
        // made afterwards do not start from what an earlier test stored.
        for (const char* key : {"FTPaperManufacturer", "FTPaperSize", "FTPaperElementType",
                                "PapperSelectionRecentList", "FTCustomPaperFormats"})
            sw::Defaults::standard().setObject(QVariant(), QString::fromLatin1(key));
        CCDPaperFormats::resetShared();
        RecentPaperFormats::resetShared();
    }

    void setUpWritesAllFilters()
    {
        // Making the chooser is the whole action here: init() has blanked the keys, so the "All"
        // values read below were written while it was set up.
        CCDPaperSelectionController chooser;
        for (const char* key : {"FTPaperManufacturer", "FTPaperSize", "FTPaperElementType"})
            QCOMPARE(sw::Defaults::standard().stringForKey(QString::fromLatin1(key)), QStringLiteral("All"));
        QCOMPARE(chooser.catalogueRows().size(), CCDPaperFormats::getShared().paperCount());
        QCOMPARE(popup(chooser, "_btnElement")->count(), 34); // "All" and types 3 to 35
        QCOMPARE(popup(chooser, "_btnPaperSize")->count(), 9);
    }

    // Each filter pop-up is named by its label: "All" alone says not what it is all of.
    void filterPopUpsAreLabelled()
    {
        CCDPaperSelectionController chooser;
        QStringList labelled;
        for (const QLabel* label : chooser.window()->findChildren<QLabel*>()) {
            // A label counts when it has both a text and a buddy, the widget Qt ties to it; the
            // buddy's object name is what the check below looks for.
            if (label->buddy() && !label->text().isEmpty())
                labelled.append(label->buddy()->objectName());
        }
        for (const char* name : {"_btnManufacturer", "_btnPaperSize", "_btnElement"})
            QVERIFY2(labelled.contains(QString::fromLatin1(name)), name);
    }

    void filtersAndSearch_data()
    {
        QTest::addColumn<QString>("manufacturer");
        // The element column is an item number in the pop-up, not a type. Item 0 is "All" and the
        // types start at 3, so item 1 stands for type 3.
        QTest::addColumn<int>("element");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("notListed");
        QTest::newRow("manufacturer") << "Herma" << 0 << ""
                                      << "Herma 4093"
                                      << "Avery L7676";
        QTest::newRow("element item 1: disc labels") << "All" << 1 << ""
                                                     << "Avery L7676"
                                                     << "LightScribe Full Label";
        // Rayfilm CD06 has just the second word in its id and must still be listed, so a row need
        // not contain both words there.
        QTest::newRow("two words") << "All" << 0 << "herma rayfilm"
                                   << "Rayfilm CD06"
                                   << "Avery L7676";
        // Cutting "herma " at the blank could leave an empty second word, which is contained in
        // any text; Avery L7676 staying out shows that it does not widen the search.
        QTest::newRow("a trailing blank matches no more") << "All" << 0 << "herma "
                                                          << "Herma 5078"
                                                          << "Avery L7676";
    }
    void filtersAndSearch()
    {
        QFETCH(QString, manufacturer);
        QFETCH(int, element);
        QFETCH(QString, search);
        QFETCH(QString, listed);
        QFETCH(QString, notListed);
        CCDPaperSelectionController chooser;
        // The three filters are set one after the other on a live chooser, so the list checked
        // below is the outcome of all of them together, with 0 and the empty search leaving theirs
        // open.
        popup(chooser, "_btnManufacturer")->setCurrentText(manufacturer);
        popup(chooser, "_btnElement")->setCurrentIndex(element);
        chooser.window()->findChild<QLineEdit*>(QStringLiteral("_searchTextField"))->setText(search);
        QVERIFY(chooser.catalogueRows().contains(listed));
        QVERIFY(!chooser.catalogueRows().contains(notListed));
        // Changing the filters must leave a selection that belongs to the new list: its first row,
        // with the selected format matching that row's id.
        QCOMPARE(chooser.selectedCatalogueRow(), 0);
        QCOMPARE(chooser.getSelectedFormat()->idString(), chooser.catalogueRows().first());
    }

    void showingAFormat_data()
    {
        QTest::addColumn<QString>("manufacturer");
        QTest::addColumn<QString>("paperSize");
        QTest::addColumn<QString>("keptManufacturer");
        QTest::newRow("passes all three: kept") << "Avery"
                                                << "A4"
                                                << "Avery";
        // The maker Avery would pass on its own here, but the size US hides Avery L7676, and one
        // failing filter is enough to set the maker back to "All" too.
        QTest::newRow("hidden by the size: all back to All") << "Avery"
                                                             << "US"
                                                             << "All";
        QTest::newRow("hidden by the maker: all back to All") << "Herma"
                                                              << "A4"
                                                              << "All";
    }
    void showingAFormat()
    {
        QFETCH(QString, manufacturer);
        QFETCH(QString, paperSize);
        QFETCH(QString, keptManufacturer);
        // The filters go into the defaults before the chooser is made, so that it starts out with
        // them and setCurrentFormat() has to decide whether they can stay.
        sw::Defaults::standard().setObject(manufacturer, QStringLiteral("FTPaperManufacturer"));
        sw::Defaults::standard().setObject(paperSize, QStringLiteral("FTPaperSize"));
        CCDPaperSelectionController chooser;
        chooser.setCurrentFormat(QStringLiteral("Avery L7676"), 3);
        QCOMPARE(popup(chooser, "_btnManufacturer")->currentText(), keptManufacturer);
        QCOMPARE(chooser.currentTab(), int(CCDPaperSelectionController::CatalogueTab));
        QCOMPARE(chooser.getSelectedFormat()->idString(), QStringLiteral("Avery L7676"));
        // The preview holds its own format, so it is compared separately from the selected row.
        QCOMPARE(chooser.paperView()->format()->idString(), QStringLiteral("Avery L7676"));
    }

    void customFormatOnItsTab()
    {
        // Added before the chooser is made, so the format is there when its lists are first
        // filled. Its id equals the name of a real maker, and the manufacturer "Mine" below proves
        // that the custom format was found.
        CCDPaperFormats::addCustomPaperFormat(papertest::customFormat(QStringLiteral("Avery")));
        CCDPaperSelectionController chooser;
        chooser.setCurrentFormat(QStringLiteral("Avery"), 3);
        QCOMPARE(chooser.currentTab(), int(CCDPaperSelectionController::CustomTab));
        QCOMPARE(chooser.getSelectedFormat()->manufacturer(), QStringLiteral("Mine"));
    }

    void recentListTrimmedAndFiltered()
    {
        CCDPaperSelectionController chooser;
        // One more than the list holds. The ids are copied first, so the expected order does not
        // depend on what happens to the rows during the loop.
        const QStringList ids = chooser.catalogueRows().mid(0, 21);
        for (int row = 0; row < 21; ++row) {
            // The selected format is taken from the tab in front, so the catalogue tab is chosen
            // again before each row is picked.
            chooser.selectTab(CCDPaperSelectionController::CatalogueTab);
            chooser.selectCatalogueRow(row);
            chooser.getSelectedFormatAndAddItToRecent();
        }
        QCOMPARE(chooser.recentRows().size(), 20);
        // The newest paper comes first: after 21 additions the last id added is in row 0 and the
        // first one has dropped out.
        QCOMPARE(chooser.recentRows().first(), ids.last());
        QVERIFY(!chooser.recentRows().contains(ids.first()));
        // The filtered list keeps the newest-first order of the recent list, so the title label,
        // added after the content label, stands before it.
        QCOMPARE(chooser.recentArrayWithMediaType(2),
                 (QStringList{"LightScribe Title Label",
                              "LightScribe Content Label"})); // the full label was oldest
        QVERIFY(chooser.recentArrayWithMediaType(3).isEmpty());
        // Another chooser shares the one list.
        CCDPaperSelectionController other;
        QCOMPARE(other.recentRows(), chooser.recentRows());
        other.selectTab(CCDPaperSelectionController::RecentTab);
        other.selectRecentRow(1);
        // With the recent tab in front, row 1 means the second newest paper and not the second row
        // of the catalogue.
        QCOMPARE(other.getSelectedFormat()->idString(), chooser.recentRows().at(1));
    }

    void modalResults_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("recent");
        // Replace and add differ in their code alone; both put the paper on the recent list, while
        // cancel leaves the list untouched.
        QTest::newRow("cancel") << "cancel" << 0 << false;
        QTest::newRow("replace") << "replace" << 2 << true;
        QTest::newRow("add") << "add" << 3 << true;
    }
    void modalResults()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        QFETCH(bool, recent);
        CCDPaperSelectionController chooser;
        chooser.setCurrentFormat(QStringLiteral("Herma 4093"), 3);
        const int code = runWith(chooser, [&] {
            if (button == "cancel")
                chooser.btnCancel();
            else if (button == "replace")
                chooser.btnReplace();
            else
                chooser.btnAdd();
        });
        QCOMPARE(code, result);
        // The window belongs to the chooser and is still there after the run, so it can be asked
        // whether it was hidden.
        QVERIFY(!chooser.window()->isVisible());
        QCOMPARE(RecentPaperFormats::shared().ids().contains(QStringLiteral("Herma 4093")), recent);
        // Accepting a paper must not narrow the stored maker to that paper's own, here Herma; the
        // filter still reads "All".
        if (recent)
            QCOMPARE(sw::Defaults::standard().stringForKey(QStringLiteral("FTPaperManufacturer")),
                     QStringLiteral("All"));
    }

    void sheetSurvivesItsWindow()
    {
        // On the screen, not scripted.
        sw::DialogRunner::Handler* const scripted = sw::DialogRunner::handler();
        // Without a handler the dialog runner uses the real screen. The guard puts the scripted
        // handler back even when a failed check leaves the function early, so later tests keep
        // theirs.
        sw::DialogRunner::setHandler(nullptr);
        const auto restore = qScopeGuard([scripted] { sw::DialogRunner::setHandler(scripted); });
        CCDPaperSelectionController chooser;
        auto* window = new QWidget;
        window->show();
        // Starts at a value no button gives, so the 0 below can only have come from the sheet's
        // end callback.
        int ended = -1;
        chooser.beginSheet(window, [&ended](int code) { ended = code; });
        QVERIFY(chooser.window()->isVisible());
        // QPointer turns null when its object is destroyed, which makes it possible to ask after
        // the delete whether the sheet still exists.
        const QPointer<QDialog> sheet = chooser.window();
        // Qt deletes a widget's children with it, so the sheet must have left this parent before
        // its children go. It ends with 0, the same code as cancel, and stays behind hidden and
        // without a parent.
        delete window;
        QVERIFY(sheet);
        QCOMPARE(ended, 0);
        QVERIFY(!sheet->parentWidget());
        QVERIFY(!sheet->isVisible());
    }

    void embeddedReportsToItsDelegate()
    {
        CCDPaperSelectionController chooser;
        RecordingPrintDelegate delegate;
        // With a delegate set, the buttons report to it and no dialog is run. Add and replace both
        // send the format and then hide the chooser; cancel just hides it, which makes five calls
        // for the three buttons.
        chooser.setPrintViewDelegate(&delegate);
        chooser.setCurrentFormat(QStringLiteral("Avery 5824"), 3);
        chooser.btnAdd();
        chooser.btnReplace();
        chooser.btnCancel();
        QCOMPARE(delegate.calls,
                 (QStringList{"setPaperFormat Avery 5824 1", "hidePaperFormats",
                              "setPaperFormat Avery 5824 1", "hidePaperFormats", "hidePaperFormats"}));
        // An embedded chooser puts the accepted paper on the shared recent list as well, as the
        // modal one does.
        QCOMPARE(RecentPaperFormats::shared().ids().first(), QStringLiteral("Avery 5824"));
    }

    void recentPromptsEndOnlyThemselves_data()
    {
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("left");
        // 1000 is Yes and 1001 is No. The test starts with two recent papers, so Yes leaves 1
        // after deleting one and 0 after clearing, while No leaves both.
        QTest::newRow("delete, yes") << "DeleteRecentPrompt" << 1000 << 1;
        QTest::newRow("delete, no") << "DeleteRecentPrompt" << 1001 << 2;
        QTest::newRow("clear, yes") << "ClearRecentPrompt" << 1000 << 0;
        QTest::newRow("clear, no") << "ClearRecentPrompt" << 1001 << 2;
    }
    void recentPromptsEndOnlyThemselves()
    {
        QFETCH(QString, prompt);
        QFETCH(int, answer);
        QFETCH(int, left);
        // Added to the shared list before the chooser is made. The newest comes first, so row 0,
        // which the delete case selects, is Herma 4093.
        RecentPaperFormats::shared().add(QStringLiteral("Avery L7676"));
        RecentPaperFormats::shared().add(QStringLiteral("Herma 4093"));
        CCDPaperSelectionController chooser;
        bool stillRunning = false;
        QList<sw::AlertRequest> asked;
        const int code = runWith(
            chooser,
            [&] {
                chooser.selectTab(CCDPaperSelectionController::RecentTab);
                chooser.selectRecentRow(0);
                if (prompt == "DeleteRecentPrompt")
                    chooser.btnDelete();
                else
                    chooser.btnClearRecent();
                // Must be read here, between the answered prompt and the cancel: after the cancel
                // the window is hidden in any case.
                stillRunning = chooser.window()->isVisible();
                chooser.btnCancel();
            },
            prompt, answer, &asked);
        QVERIFY(stillRunning);
        // Escape answers No: the recent papers stay.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().buttons, sw::AlertButton::yesNo());
        // 0 is the cancel's own result; the prompt's 1000 or 1001 must not become the result of
        // the chooser.
        QCOMPARE(code, 0);
        QCOMPARE(chooser.recentRows().size(), left);
        QCOMPARE(RecentPaperFormats::shared().ids().size(), left);
    }

    // The preview is a picture of whole pixels: the paper fitted into the
    // view and truncated, each label's corner truncated and moved to the
    // middle of its pixel, its size truncated, so every outline is one sharp
    // column wide with white on both sides.
    void previewOnWholePixels_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<QSize>("view");
        QTest::newRow("discs, tall view") << "JAC 987349-1" << QSize(300, 400);
        // The odd view sizes give scales at which label edges fall between pixels, so the
        // truncation is really put to work.
        QTest::newRow("discs, wide view") << "JAC 987349-1" << QSize(517, 311);
        QTest::newRow("inserts") << "Generic A4 Slim Case Inserts" << QSize(333, 401);
    }
    void previewOnWholePixels()
    {
        QFETCH(QString, paper);
        QFETCH(QSize, view);
        CCDPaperSelectionController chooser;
        chooser.setCurrentFormat(paper, 3);
        CCDPaperPreview* preview = chooser.paperView();
        preview->resize(view);
        const QImage picture = preview->picture();
        // Sizes are in points, 72 to the inch.
        const QSizeF inches = CCDPaperFormat::paperSizeForPaperFormat(*preview->format()) / 72;
        const QSizeF area = QSizeF(view) - QSizeF(4, 4);
        // The tighter direction sets the pixels per inch, after 4 pixels are taken off both the
        // width and the height. A paper of 8 by 10 inches in a 300 by 400 view has 296 by 396
        // pixels to fill; 0.8 is more than 0.747, so the width decides, s is 37 and the picture is
        // 296 by 370.
        const double s = inches.width() / inches.height() > area.width() / area.height()
                             ? area.width() / inches.width()
                             : area.height() / inches.height();
        QCOMPARE(picture.size(), QSize(int(inches.width() * s), int(inches.height() * s)));
        // Pixels per point, taken from the picture's truncated height and not from s. The two can
        // differ slightly, and that may move an expected column by one pixel.
        const double k = picture.height() / (inches.height() * 72);
        for (int i = 0; i < preview->format()->labelCount(); ++i) {
            const CCDLabelFormat& label = *preview->format()->labelAtIndex(i);
            const int left = int(k * label.x());
            // Corner and width are truncated separately and then added. With k 0.5, x 15 and width
            // 15 this gives 7 + 7 = 14, where truncating the sum would give 15.
            const int right = left + int(k * label.width());
            // Half the label's height down, because a round label reaches its left and right
            // columns just there.
            const int row = int(int(k * label.y()) + 0.5 + int(k * label.height()) / 2.0);
            for (const int column : {left, right}) {
                const QString where = QStringLiteral("label %1, column %2").arg(i).arg(column);
                // White is 255, so anything from 250 up passes as paper. The outline's own column
                // must be darker and both neighbours must not be, which rules out a line smeared
                // over two columns.
                QVERIFY2(qGray(picture.pixel(column, row)) < 250, qPrintable(where));
                QVERIFY2(qGray(picture.pixel(column - 1, row)) >= 250, qPrintable(where));
                QVERIFY2(qGray(picture.pixel(column + 1, row)) >= 250, qPrintable(where));
            }
        }
    }

    void previewSelection()
    {
        CCDPaperSelectionController chooser;
        chooser.setSelectable(true);
        chooser.setCurrentFormat(QStringLiteral("Avery 5931"), 3);
        CCDPaperPreview* preview = chooser.paperView();
        // Sized before any point is worked out, since sheetRect() and scale() follow from the
        // view's size.
        preview->resize(300, 400);
        QCOMPARE(chooser.selectedLabelIndex(), 0);
        // A click on the second label selects it; a click between labels goes back to the first.
        const CCDLabelFormat& second = *preview->format()->labelAtIndex(1);
        // Four fifths of the way across the label, not its middle, so the point also avoids the
        // hole a disc label may have there. Label positions are in points from the sheet's corner,
        // hence the scaling and the offset.
        const QPointF centre =
            preview->sheetRect().topLeft() +
            QPointF(second.x() + second.width() * 0.8, second.y() + second.height() / 2) * preview->scale();
        QTest::mouseClick(preview, Qt::LeftButton, {}, centre.toPoint());
        QCOMPARE(chooser.selectedLabelIndex(), 1);
        QCOMPARE(chooser.getSelectedLabel()->labelType(), second.labelType());
        // Two pixels inside the sheet's corner lies on the paper but on no label. The selection
        // falls back to index 0 and does not become empty.
        QTest::mouseClick(preview, Qt::LeftButton, {},
                          preview->sheetRect().topLeft().toPoint() + QPoint(2, 2));
        QCOMPARE(chooser.selectedLabelIndex(), 0);
        // A double click on a position of the shared chooser ends it with 2.
        const int code =
            runWith(chooser, [&] { QTest::mouseDClick(preview, Qt::LeftButton, {}, centre.toPoint()); });
        // No button is pressed in this run: the double click itself ends the dialog, with the same
        // 2 that replace gives.
        QCOMPARE(code, 2);
    }
};

SW_TEST(TestPaperSelection)
#include "tst_paperselection.moc"
