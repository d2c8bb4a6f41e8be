// The import sheets' base: the rearrange check box shows the one stored
// setting and stores each click; the sheet's end code reaches the delegate
// that began it, and a run stopped from outside imports nothing.
#include "DialogScript.h"
#include "TestSupport.h"
#include "import/ImportSettings.h"
#include "import/ui/CCDImportDialogController.h"
#include "import/ui/ImportSheetDelegate.h"
#include "platform/Defaults.h"

#include <QCheckBox>

namespace {

class RecordingDelegate : public ImportSheetDelegate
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
    Sheet() { setObjectName(QStringLiteral("TestSheet")); }
};

// Lets the screen answer for the rest of the scope.
class OnScreen
{
public:
    OnScreen() : m_saved(sw::DialogRunner::handler()) { sw::DialogRunner::setHandler(nullptr); }
    ~OnScreen() { sw::DialogRunner::setHandler(m_saved); }
    OnScreen(const OnScreen&) = delete;
    OnScreen& operator=(const OnScreen&) = delete;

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
        sheet.setRearrangeCheckBox(box);
        QCOMPARE(box->isChecked(), shown);
        QCOMPARE(sheet.automaticallyRearrangeDataHolders(), shown);

        // A click stores the new state, and another sheet made later shows it.
        box->click();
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
        QVERIFY(!sw::Defaults::standard().contains(ImportSettings::AutomaticallyRearrangeDataHoldersKey));
    }

    void endCodeReachesTheDelegate_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("result");
        QTest::newRow("closed") << 0 << int(ImportSheetClosed);
        QTest::newRow("selected rows") << 1 << int(ImportSheetSelectedRows);
        QTest::newRow("all rows") << 2 << int(ImportSheetAllRows);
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
        RecordingDelegate delegate;
        sheet.beginSheetModalForWindow(&window, &delegate);
        QVERIFY(script.finished());
        QCOMPARE(delegate.ends.size(), 1);
        QCOMPARE(delegate.ends[0].result, result);
        QCOMPARE(delegate.ends[0].sheet, &sheet);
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
        OnScreen screen;
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Sheet sheet;
        RecordingDelegate delegate;
        sheet.beginSheetModalForWindow(&window, &delegate);
        QTRY_VERIFY(sheet.isVisible());
        QCOMPARE(sheet.windowModality(), Qt::WindowModal);
        if (aborted)
            sw::DialogRunner::abortModal();
        else
            sheet.endSheetWithResult(ImportSheetAllRows);
        QTRY_COMPARE(delegate.ends.size(), 1);
        QCOMPARE(delegate.ends[0].result, result);
        QVERIFY(!sheet.isVisible());
        // A later end of the same run reaches no one.
        sheet.endSheetWithResult(ImportSheetSelectedRows);
        QCOMPARE(delegate.ends.size(), 1);
    }
};

SW_TEST(TestImportDialogController)
#include "tst_importdialogcontroller.moc"
