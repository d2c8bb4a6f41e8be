// The import sheets' base: the rearrange check box shows the one stored
// setting and stores each click; the sheet's end code reaches the delegate
// that began it, and a run stopped from outside imports nothing. Every sheet
// offers Cancel.
#include "DialogScript.h"
#include "TestSupport.h"
#include "import/ImportSettings.h"
#include "import/ui/CCDCDDBImportDialog.h"
#include "import/ui/CCDFinderImportDialog.h"
#include "import/ui/CCDImportDialogController.h"
#include "import/ui/CCDPlatterlyImportDialog.h"
#include "import/ui/CCDTextFileImportDialog.h"
#include "import/ui/CCDiPhotoImportDialog.h"
#include "import/ui/CCDiTunesImportDialog.h"
#include "import/ui/CCDmp3FilesImportDialog.h"
#include "import/ui/ImportSheetDelegate.h"
#include "platform/Defaults.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>

#include <functional>
#include <memory>

namespace {

// Runs import sheets in two ways: scripted, where DialogScript answers by object name before
// beginSheetModalForWindow() returns, and on screen, where the dialog handler is taken out and the
// end arrives through the event loop. A recording delegate keeps every end it is told of, so the
// tests can check how often a sheet reports as well as what. The check box tests share one stored
// setting, which init removes before each row. The last test builds the real sheets and leaves
// each by button and by key.
class RecordingSheetDelegate : public ImportSheetDelegate
{
public:
    struct End
    {
        QWidget* window;
        int result;
        CCDImportDialogController* sheet;
    };
    QList<End> ends;
    void directoryImportSheetDidEnd(QWidget* window, int result, CCDImportDialogController* sheet) override
    {
        ends.append({window, result, sheet});
    }
};

class Sheet : public CCDImportDialogController
{
public:
    // The name is what the scripted answers are addressed to; the base class does the rest.
    Sheet() { setObjectName(QStringLiteral("TestSheet")); }
};

// Lets the screen answer for the rest of the scope.
class DialogsOnScreen
{
public:
    // Remembers the handler in place and sets none, so that dialogs really open. It has to be
    // created before the sheet is begun.
    DialogsOnScreen() : m_saved(sw::DialogRunner::handler()) { sw::DialogRunner::setHandler(nullptr); }
    // Restores the handler from the destructor because a failed QCOMPARE returns from the test at
    // once, and later tests still need it.
    ~DialogsOnScreen() { sw::DialogRunner::setHandler(m_saved); }
    // Not copyable, since each copy would set the handler back when it goes.
    DialogsOnScreen(const DialogsOnScreen&) = delete;
    DialogsOnScreen& operator=(const DialogsOnScreen&) = delete;

private:
    sw::DialogRunner::Handler* m_saved;
};

} // namespace

class TestImportDialogController : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        sw::Defaults::standard().removeObjectForKey(ImportSettings::AutomaticallyRearrangeDataHoldersKey);
    }

    void checkBoxShowsTheStoredSetting_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("shown");
        // An invalid QVariant means that nothing is stored, which has to read as off, just like a
        // stored false.
        QTest::newRow("absent is off") << QVariant() << false;
        QTest::newRow("on") << QVariant(true) << true;
        QTest::newRow("off") << QVariant(false) << false;
    }
    void checkBoxShowsTheStoredSetting()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, shown);
        if (stored.isValid())
            sw::Defaults::standard().setObject(stored, ImportSettings::AutomaticallyRearrangeDataHoldersKey);
        Sheet sheet;
        auto* box = new QCheckBox(&sheet);
        // Stored before the box is handed over, because the box takes its state from the setting
        // here. The sheet is the box's parent and deletes it.
        sheet.setRearrangeCheckBox(box);
        QCOMPARE(box->isChecked(), shown);
        QCOMPARE(sheet.automaticallyRearrangeDataHolders(), shown);

        // A click stores the new state, and another sheet made later shows it.
        box->click();
        // The click turns the shown state over, so every row also proves the opposite value: the
        // row "on" ends with false stored.
        QCOMPARE(ImportSettings::automaticallyRearrangeDataHolders(), !shown);
        Sheet later;
        auto* laterBox = new QCheckBox(&later);
        later.setRearrangeCheckBox(laterBox);
        QCOMPARE(laterBox->isChecked(), !shown);
    }

    void turningOnForOneImportStoresNothing()
    {
        Sheet sheet;
        auto* box = new QCheckBox(&sheet);
        sheet.setRearrangeCheckBox(box);
        sheet.setAutomaticallyRearrangeDataHolders(true);
        QVERIFY(box->isChecked());
        QVERIFY(sheet.automaticallyRearrangeDataHolders());
        // Checks that the key is absent rather than false, because a stored false would read the
        // same through ImportSettings. Only the box and this sheet change; a user's click is what
        // stores.
        QVERIFY(!sw::Defaults::standard().contains(ImportSettings::AutomaticallyRearrangeDataHoldersKey));
    }

    void endCodeReachesTheDelegate_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("result");
        QTest::newRow("closed") << 0 << int(ImportSheetClosed);
        QTest::newRow("selected rows") << 1 << int(ImportSheetSelectedRows);
        QTest::newRow("all rows") << 2 << int(ImportSheetAllRows);
        // The delegate sees only the three known results: the abort code and any other number,
        // such as 7, arrive as closed, so a delegate need not handle them.
        QTest::newRow("aborted imports nothing")
            << int(sw::DialogRunner::RunAbortedResponse) << int(ImportSheetClosed);
        QTest::newRow("unknown code imports nothing") << 7 << int(ImportSheetClosed);
    }
    void endCodeReachesTheDelegate()
    {
        QFETCH(int, code);
        QFETCH(int, result);
        DialogScript script;
        script.answer(QStringLiteral("TestSheet"), code);
        QWidget window;
        Sheet sheet;
        RecordingSheetDelegate delegate;
        sheet.beginSheetModalForWindow(&window, &delegate);
        QVERIFY(script.finished());
        QCOMPARE(delegate.ends.size(), 1);
        QCOMPARE(delegate.ends[0].result, result);
        QCOMPARE(delegate.ends[0].sheet, &sheet);
        // The window reported is the sheet itself, not the window it was begun for.
        QCOMPARE(delegate.ends[0].window, static_cast<QWidget*>(&sheet));
    }

    void sheetOnScreenEndsWithItsResult_data()
    {
        QTest::addColumn<bool>("aborted");
        QTest::addColumn<int>("result");
        QTest::newRow("ended with all rows") << false << int(ImportSheetAllRows);
        QTest::newRow("aborted before quitting") << true << int(ImportSheetClosed);
    }
    void sheetOnScreenEndsWithItsResult()
    {
        QFETCH(bool, aborted);
        QFETCH(int, result);
        DialogsOnScreen screen;
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Sheet sheet;
        RecordingSheetDelegate delegate;
        sheet.beginSheetModalForWindow(&window, &delegate);
        // The call above returns while the sheet is still open, so the test waits for it to appear
        // and can then end it from here.
        QTRY_VERIFY(sheet.isVisible());
        QCOMPARE(sheet.windowModality(), Qt::WindowModal);
        if (aborted)
            sw::DialogRunner::abortModal();
        else
            sheet.endSheetWithResult(ImportSheetAllRows);
        // The end may arrive only after events are handled, hence the waiting comparison.
        QTRY_COMPARE(delegate.ends.size(), 1);
        QCOMPARE(delegate.ends[0].result, result);
        QVERIFY(!sheet.isVisible());
        // A later end of the same run reaches no one.
        sheet.endSheetWithResult(ImportSheetSelectedRows);
        QCOMPARE(delegate.ends.size(), 1);
    }

    // Every sheet can be left without importing: by its Cancel button (no OK or
    // Close beside Import) and by Escape.
    void everySheetOffersCancel_data()
    {
        using Make = std::function<CCDImportDialogController*()>;
        QTest::addColumn<Make>("make");
        QTest::newRow("music library") << Make([] { return new CCDiTunesImportDialog; });
        QTest::newRow("music folders") << Make([] { return new CCDmp3FilesImportDialog; });
        QTest::newRow("audio CD") << Make([] { return new CCDCDDBImportDialog; });
        QTest::newRow("photo albums") << Make([] { return new CCDiPhotoImportDialog; });
        QTest::newRow("folders") << Make([] { return new CCDFinderImportDialog; });
        QTest::newRow("disc catalogue") << Make([] { return new CCDPlatterlyImportDialog; });
        QTest::newRow("text file") << Make([] { return new CCDTextFileImportDialog; });
    }
    void everySheetOffersCancel()
    {
        // The type is written out because the alias Make is local to the data function. It is the
        // same type, so the fetch matches the column.
        QFETCH(std::function<CCDImportDialogController*()>, make);
        const std::unique_ptr<CCDImportDialogController> sheet(make());
        QStringList titles;
        QPushButton* cancel = nullptr;
        for (QPushButton* button : sheet->findChildren<QPushButton*>()) {
            titles << button->text();
            if (button->text() == QStringLiteral("Cancel"))
                cancel = button;
        }
        // On failure the message lists the button titles that were found.
        QVERIFY2(cancel, qPrintable(titles.join(u',')));
        QVERIFY(!titles.contains(QStringLiteral("OK")) && !titles.contains(QStringLiteral("Close")));
        // The same sheet is shown twice, so it also has to work again after being closed. The spy
        // is new in each pass, and exactly one finished() is expected from each way out.
        for (const bool escape : {false, true}) {
            QSignalSpy ended(sheet.get(), &QDialog::finished);
            sheet->show();
            if (escape)
                QTest::keyClick(sheet.get(), Qt::Key_Escape);
            else
                cancel->click();
            QCOMPARE(ended.size(), 1);
            QCOMPARE(ended[0][0].toInt(), int(ImportSheetClosed));
        }
    }
};

SW_TEST(TestImportDialogController)
#include "tst_importdialogcontroller.moc"
