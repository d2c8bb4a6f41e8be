// The smart-field sheet's end: a new field inserted and drawn centred, or
// dropped; the display switches; the flips, the tab-stop arrangements and
// the printer calibration entry.
#include "CanvasFixture.h"
#include "TestSupport.h"

#include "foundation/CDDTextBlock.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/text/AttributedString.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/DialogRunner.h"
#include "printing/ui/CCDCalibrationController.h"
#include "views/PropertyCommand.h"

#include <QCheckBox>
#include <QDialog>

namespace {

// Ends every sheet with a fixed code.
class SheetAnswer : public sw::DialogRunner::Handler
{
public:
    // Installs itself as the handler for dialogs, and the destructor leaves none installed rather
    // than the previous one, so two of these must not overlap in one test.
    explicit SheetAnswer(int code) : m_code(code) { sw::DialogRunner::setHandler(this); }
    ~SheetAnswer() override { sw::DialogRunner::setHandler(nullptr); }
    // The dialog is neither shown nor filled in; the caller gets the code at once. In newField 0
    // stands for confirmed and 1 for cancelled.
    int runDialog(QDialog*, const QString&) override { return m_code; }
    int runAlert(const sw::AlertRequest&) override { return 0; }
    sw::FilePanelResult runOpenPanel(const sw::FilePanelRequest&) override { return {}; }
    sw::FilePanelResult runSavePanel(const sw::FilePanelRequest&) override { return {}; }

private:
    int m_code;
};

// Returns by value, so a text taken before a step can be compared with the text after it. Both
// pointers are followed unchecked: the component must have a text block that holds a string.
sw::AttributedString textOf(CFTComponent* c)
{
    return *c->GetTextBlock()->getAttributedString();
}

} // namespace

// Every test builds its own CanvasFixture, so document, canvas and undo history start fresh for
// each data row.
class TestDocViewSmartFields : public QObject
{
    Q_OBJECT
private slots:
    // The sheet's end: cancelled, the field goes unused; confirmed, the editor puts it
    // in, and drawn it fits its text and stays centred.
    void newField_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("cancelled") << 1;
        QTest::newRow("confirmed") << 0;
    }
    void newField()
    {
        QFETCH(int, code);
        CanvasFixture f(1, QSizeF(300, 200));
        // release() leaves a raw pointer, kept to recognise the field in the component list later.
        // After a cancelled sheet it is not touched again.
        CFTComponent* field = f.canvas->editor().newSmartField(std::nullopt).release();
        // Must exist before the editor is opened, since the sheet's answer comes from this
        // handler.
        SheetAnswer sheet(code);
        f.document->undoManager()->setGroupsByEvent(false);
        f.canvas->openSmartFieldEditorForObject(field);
        const std::vector<CFTComponent*>& list = *f.element->GetComponentsPtr(0, false);
        // A cancelled sheet must leave no trace: no component in the element and nothing to undo.
        if (code != 0) {
            QVERIFY(list.empty());
            QVERIFY(!f.document->undoManager()->canUndo());
            return;
        }
        QCOMPARE(list, std::vector<CFTComponent*>{field});
        QCOMPARE(f.view().mSelection, std::vector<CFTComponent*>{field});
        // Renders the canvas at once, without waiting for a paint event. The position is checked
        // only afterwards because drawing is what fits the field to its text; the centre must then
        // be half of the 300 by 200 page, (150, 100).
        f.canvas->grab();
        QCOMPARE(field->GetOriginX() + field->GetSizeX() / 2, 150.0);
        QCOMPARE(field->GetOriginY() + field->GetSizeY() / 2, 100.0);
    }

    void displaySwitches_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("margins");
        QTest::addColumn<bool>("borders");
        QTest::addColumn<bool>("marginsAfter");
        QTest::addColumn<bool>("bordersAfter");
        // The two flags start out different here to show which one decides: both end as the
        // opposite of the margins flag. Margins on with borders off gives both off, and margins
        // off with borders on gives both on.
        QTest::newRow("show all, margins shown")
            << "showGuidesAndMarginsAndObjectBorders" << true << false << false << false;
        QTest::newRow("show all, margins hidden")
            << "showGuidesAndMarginsAndObjectBorders" << false << true << true << true;
        // The single switches turn over their own flag and leave the other as it was.
        QTest::newRow("margins") << "showMargins" << true << true << false << true;
        QTest::newRow("borders") << "setDrawObjectBorders" << true << true << true << false;
    }
    void displaySwitches()
    {
        QFETCH(QString, command);
        QFETCH(bool, margins);
        QFETCH(bool, borders);
        QFETCH(bool, marginsAfter);
        QFETCH(bool, bordersAfter);
        CanvasFixture f(1, QSizeF(300, 200));
        CFTCDDocumentController* controller = f.document->ftDocumentController();
        controller->m_bShowMargins = margins;
        controller->m_bShowObjectBorders = borders;
        // Calls the slot by name, so it must be known to Qt's meta-object system and take one
        // QObject*. The result is not checked, but a wrong name still fails the test, because each
        // row expects at least one flag to change.
        QMetaObject::invokeMethod(f.canvas, command.toLatin1(), Q_ARG(QObject*, nullptr));
        QCOMPARE(controller->m_bShowMargins, marginsAfter);
        QCOMPARE(controller->m_bShowObjectBorders, bordersAfter);
        // Saved with the document.
        QVERIFY(f.document->isDocumentEdited());
    }

    // One component flips in place; two flip as a group about their centre. Undo puts both back.
    void flips_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<bool>("two");
        QTest::newRow("one across") << false << false;
        QTest::newRow("one upside down") << true << false;
        QTest::newRow("group across") << false << true;
        QTest::newRow("group upside down") << true << true;
    }
    void flips()
    {
        QFETCH(bool, vertical);
        QFETCH(bool, two);
        CanvasFixture f(kDocumentDVDCover, QSizeF(300, 300));
        CFTComponent* a = f.addShape(QRectF(10, 20, 40, 30));
        CFTComponent* b = f.addShape(QRectF(110, 120, 20, 10));
        f.view().select(a);
        if (two)
            f.view().select(b);
        QCheckBox state;
        // The flip reads its new state from the sender, so a checked box asks for flipped.
        state.setChecked(true);
        f.step([&] { vertical ? f.canvas->flipY(&state) : f.canvas->flipX(&state); });
        QVERIFY(vertical ? a->IsFlipY() : a->IsFlipX());
        // With only a selected, b must stay unflipped.
        QCOMPARE(vertical ? b->IsFlipY() : b->IsFlipX(), two);
        // About the point between their centres (30, 35) and (120, 125): a's centre goes to b's.
        const QRectF moved =
            two ? (vertical ? QRectF(10, 110, 40, 30) : QRectF(100, 20, 40, 30)) : QRectF(10, 20, 40, 30);
        // The group's centre is (75, 80). Upside down, a's centre goes from y 35 to 125, so its
        // top is 125 - 15 = 110; across, it goes from x 30 to 120, so its left edge is 120 - 20 =
        // 100. The size stays 40 by 30.
        QCOMPARE(a->GetNSBoundRect(), moved);
        sw::UndoManager* undo = f.document->undoManager();
        QCOMPARE(undo->undoActionName(), swTr("SET_FLIP"));
        undo->undo();
        QVERIFY(!a->IsFlipX() && !a->IsFlipY() && !b->IsFlipX() && !b->IsFlipY());
        QCOMPARE(a->GetNSBoundRect(), QRectF(10, 20, 40, 30));
        QCOMPARE(b->GetNSBoundRect(), QRectF(110, 120, 20, 10));
    }

    // Columns then defaults, as the inspector sends them: each one step whose
    // undo restores the text; the column-arrangement flag keeps the last choice.
    void tabStopArrangements()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(300, 300));
        CFTTextExt* text = f.view().CreateTextExtBoxWithBounds(10, 10, 250, 100);
        text->SetString(CDDString(QStringLiteral("Track\tArtist\tTime\nA long title\tX\t3:00")));
        const sw::AttributedString plain = textOf(text);
        sw::UndoManager* undo = f.document->undoManager();
        // Carries no value, only the text to act on, and is passed as the sender of the action.
        sw::PropertyCommand command(QVariant(), text);
        f.step([&] {
            sw::ActionRouter::sendAction(QStringLiteral("adjustTabstopsForObject:"), f.canvas, &command);
        });
        QVERIFY(text->needAutoAdjustTabstops());
        const sw::AttributedString columns = textOf(text);
        QVERIFY(columns != plain);
        // Only attributes may differ; the characters, tabs included, stay the same.
        QCOMPARE(columns.string(), plain.string());
        QCOMPARE(undo->undoActionName(), swTr("COLUMNS_ARRANGEMENT"));
        f.step([&] { f.canvas->defaultTabstopsForObject(text); });
        QVERIFY(!text->needAutoAdjustTabstops());
        QCOMPARE(undo->undoActionName(), swTr("DEFAULT_ARRANGEMENT"));
        undo->undo();
        // Undo brings back the column tab stops but not the flag, which stays false from the
        // default arrangement.
        QVERIFY(!text->needAutoAdjustTabstops());
        QVERIFY(textOf(text) == columns);
        undo->undo();
        QVERIFY(textOf(text) == plain);
        f.step([&] { f.canvas->adjustTabstopsForObject(text); });
        undo->undo();
        // The same rule the other way round: the text is plain again while the flag stays true.
        QVERIFY(text->needAutoAdjustTabstops());
        QVERIFY(textOf(text) == plain);
        undo->redo();
        QVERIFY(text->needAutoAdjustTabstops());
        QVERIFY(textOf(text) == columns);
        // Anything but a linked text: nothing.
        CFTComponent* shape = f.addShape(QRectF(0, 0, 5, 5));
        // Empties the history, so that canUndo() below speaks only of the call on the shape.
        undo->removeAllActions();
        f.canvas->adjustTabstopsForObject(shape);
        QVERIFY(!undo->canUndo());
    }

    void calibratePrinterShowsTheDialog()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(300, 300));
        f.canvas->calibratePrinter(nullptr);
        CalibrationRequest none;
        // Asks for the shared dialog, which must be the one the canvas has just shown, as it has
        // to be visible already.
        QDialog* dialog = CCDCalibrationController::sharedCalibrationDialog(none).window();
        QVERIFY(dialog && dialog->isVisible());
        // Drops the shared dialog, so that it does not carry over into the next tests.
        CCDCalibrationController::resetShared();
    }

    // Undo gives back the stored inner margin, also where the document reads 0
    // for it; the margin display stays on.
    void innerMarginUndo_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("disc label") << int(kDocumentDiscLabel);
        QTest::newRow("LightScribe full") << int(kDocumentLightScribeFull);
    }
    void innerMarginUndo()
    {
        QFETCH(int, type);
        CanvasFixture f(type, QSizeF(340, 340));
        // Set directly on the element, outside undo, so 6 is the stored value that undo has to
        // find again.
        f.element->innerMargin = 6;
        // Starts hidden, so the check after the change proves that changing the margin turns the
        // display on.
        f.canvas->ftDocumentController()->m_bShowMargins = false;
        f.step([&] { f.canvas->editor().changeDiameterMargine(ElementEditor::DiscMargin::kInner, 9); });
        QCOMPARE(f.element->innerMargin, 9.0);
        QVERIFY(f.canvas->ftDocumentController()->m_bShowMargins);
        f.document->undoManager()->undo();
        QCOMPARE(f.element->innerMargin, 6.0);
        // The display flag is not part of the undo step: it does not go back to the false set
        // above.
        QVERIFY(f.canvas->ftDocumentController()->m_bShowMargins);
    }
};

// The .moc file is included below because the Q_OBJECT class is defined in this .cpp and not in a
// header.
SW_TEST(TestDocViewSmartFields)
#include "tst_docviewsmartfields.moc"
