// "Custom Paper..." on the canvas: the paper chooser opens on its custom tab
// with Add; Add puts a design element of the chosen label in one named step,
// anything else adds nothing.
#include "../canvas/CanvasFixture.h"
#include "DialogScript.h"
#include "TestSupport.h"

#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "printing/ui/CCDPaperSelectionController.h"

#include <QDialog>
#include <QPushButton>

// Covers the command in two ways: with a scripted dialog, whose return value decides between Add
// and Cancel, and as a real sheet operated with the mouse. Both use the shared chooser, so format
// and label are set on that one object and not on the dialog.
class TestCustomPaperDialog : public QObject
{
    Q_OBJECT
private slots:
    void addsTheChosenLabel_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("add") << int(CCDPaperSelectionController::Add);
        QTest::newRow("cancel") << int(CCDPaperSelectionController::Cancel);
    }
    void addsTheChosenLabel()
    {
        QFETCH(int, code);
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        // Filled in inside the callback and checked after it, as a QVERIFY in the callback could
        // not end the test. isVisibleTo tells whether the button would show together with its
        // dialog, even while the dialog is not on screen.
        bool addShown = false;
        DialogScript script;
        script.drive("PaperSelection", [&](QDialog* dialog) {
            addShown = dialog->findChild<QPushButton*>("_btnAdd")->isVisibleTo(dialog);
            CCDPaperSelectionController& chooser =
                CCDPaperSelectionController::sharedPaperSelectionController();
            chooser.setCurrentFormat(QStringLiteral("Avery L7676"), 3);
            chooser.selectLabelAtIndex(0);
            // Both rows choose the same label and differ only in this result, so a cancelled
            // dialog must add nothing despite a valid choice.
            return code;
        });
        f.step([&] { f.canvas->customPaperDialog(nullptr); });
        QCOMPARE(script.seen(), QStringList{"PaperSelection"});
        QVERIFY(addShown);
        sw::UndoManager* undo = f.document->undoManager();
        if (code != CCDPaperSelectionController::Add) {
            QCOMPARE(f.document->designElementsCount(), 1u);
            QVERIFY(!undo->canUndo());
            return;
        }
        QCOMPARE(f.document->designElementsCount(), 2u);
        QCOMPARE(f.document->currentDesignElementIndex(), 1u);
        QCOMPARE(f.document->ftDocument()->format().paperFormatName.string(), QStringLiteral("Avery L7676"));
        QCOMPARE(undo->undoActionName(), swTr("INSERT_DESIGN_ELEMENT"));
        // One undo is enough to get back to a single element, so the insertion is one step.
        undo->undo();
        QCOMPARE(f.document->designElementsCount(), 1u);
    }

    // On screen the chooser is a sheet on the canvas's window: the command returns at once,
    // Add puts the element in, and the shared chooser leaves the window's children.
    void runsAsASheetOnTheWindow()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        sw::DialogRunner::Handler* scripted = sw::DialogRunner::handler();
        // Without a handler the dialog runs as it does for a user. The command returns at once, so
        // the scripted handler can be put back straight after it.
        sw::DialogRunner::setHandler(nullptr);
        f.canvas->customPaperDialog(nullptr);
        sw::DialogRunner::setHandler(scripted);
        auto* add = f.area.findChild<QPushButton*>("_btnAdd");
        QVERIFY(add);
        QDialog* sheet = qobject_cast<QDialog*>(add->window());
        QVERIFY(sheet);
        QCOMPARE(sheet->parentWidget(), &f.area);
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        QCOMPARE(f.document->designElementsCount(), 1u);

        CCDPaperSelectionController& chooser = CCDPaperSelectionController::sharedPaperSelectionController();
        chooser.setCurrentFormat(QStringLiteral("Avery L7676"), 3);
        chooser.selectLabelAtIndex(0);
        QVERIFY(add->isEnabled());
        QTest::mouseClick(add, Qt::LeftButton);
        // The sheet closes through events, so this keeps processing them until it is hidden or the
        // time runs out.
        QTRY_VERIFY(!sheet->isVisible());
        QCOMPARE(f.document->designElementsCount(), 2u);
        QCOMPARE(f.document->ftDocument()->format().paperFormatName.string(), QStringLiteral("Avery L7676"));
        // A child widget is deleted with its parent. The shared chooser outlives this fixture, so
        // its window must have no parent again.
        QVERIFY(!sheet->parentWidget());
        QVERIFY(!f.area.findChild<QDialog*>());
    }
};

SW_TEST(TestCustomPaperDialog)
#include "tst_custompaperdialog.moc"
