// The canvas's mouse and keys on a real canvas: each gesture is one undo step
// under its name, undo restores the state before the press; the arrows nudge
// by screen points whatever the zoom; the delete keys remove the selection.
#include "CanvasFixture.h"
#include "TestSupport.h"

#include "foundation/CAEnvironment.h"
#include "foundation/CCDMainPropertiesController.h"
#include "kernel/components/CFTTextBlock.h"
#include "kernel/components/CFTTextExt.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/picture/Image.h"
#include "platform/text/TextEditor.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/DialogRunner.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QTimer>

namespace {

// Drives a real canvas over a 400 x 300 document by handing it synthetic events. Points are given
// in the canvas's own coordinates and mapped to widget coordinates on the way, so the tests can
// name shape corners directly.
struct MouseFixture : CanvasFixture
{
    MouseFixture() : CanvasFixture(kDocumentDVDCover, QSizeF(400, 300)) {}

    sw::UndoManager& undo() const { return *document->undoManager(); }
    QPointF widget(const QPointF& point) const { return canvas->pointToWidget().map(point); }

    // `buttons` is the state after the event, as Qt reports it: the left button on a press and a
    // drag move, none on a release or a hover. `sendEvent` calls the canvas directly, so its
    // handler has finished when this returns and the caller can check the result at once.
    void send(QEvent::Type type, const QPointF& point, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers = {})
    {
        const QPointF at = widget(point);
        // Qt gives moves no triggering button, only the set of held ones. A press, release or
        // double click must name the left button itself.
        QMouseEvent event(type, at, canvas->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, modifiers);
        QCoreApplication::sendEvent(canvas, &event);
    }

    // A press, ten moves and a release, as the window system sends them.
    void drag(const QPointF& from, const QPointF& to, Qt::KeyboardModifiers modifiers = {})
    {
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
        // The steps divide the way evenly and the tenth lands exactly on `to`: from (150, 140) to
        // (180, 140) the pointer advances 3 points a move. The release then repeats the last
        // position and adds no distance.
        for (int i = 1; i <= 10; ++i)
            send(QEvent::MouseMove, from + (to - from) * i / 10.0, Qt::LeftButton, modifiers);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton, modifiers);
    }

    // The cast to int lets the result be compared with plain int literals and int columns in
    // QCOMPARE.
    int count() const { return int(view().GetCurrentComponents().size()); }
};

// Counts the editors a double click opens (the picture editor's dialog, cancelled).
class EditorRecorder : public sw::DialogRunner::Handler
{
public:
    // The handler is a single global pointer to this object, so the destructor has to clear it; a
    // dialog run later would otherwise call into a dead recorder.
    EditorRecorder() { sw::DialogRunner::setHandler(this); }
    ~EditorRecorder() override { sw::DialogRunner::setHandler(nullptr); }
    int pictureEditors = 0;
    int runDialog(QDialog*, const QString&) override
    {
        // The comma expression counts the call first and then returns CancelButton. The dialog
        // itself is never shown, so the test does not block in a modal loop.
        return ++pictureEditors, sw::DialogRunner::CancelButton;
    }
    int runAlert(const sw::AlertRequest&) override { return sw::DialogRunner::AlertFirstButtonReturn; }
    sw::FilePanelResult runOpenPanel(const sw::FilePanelRequest&) override { return {}; }
    sw::FilePanelResult runSavePanel(const sw::FilePanelRequest&) override { return {}; }
};

} // namespace

// Qt Test runs each private slot as a test. A slot ending in `_data` fills the table for the slot
// of the same name, which then runs once per row, so the QFETCH names and types must match the
// columns. Each test builds its own MouseFixture, so no selection, tool or undo history carries
// over from one row to the next.
class TestDocViewMouse : public QObject
{
    Q_OBJECT
private slots:
    void gestures_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("created");
        // The shape lies at (100, 100) sized 100 x 80.
        QTest::newRow("move") << int(kToolSelect) << QPointF(150, 140) << QPointF(180, 140)
                              << QStringLiteral("MOVE_OBJECT") << 0;
        // The press is on the bottom right corner of the unrotated shape, 100 + 100 and 100 + 80,
        // where a resize handle sits.
        QTest::newRow("handle") << int(kToolSelect) << QPointF(200, 180) << QPointF(230, 210)
                                << QStringLiteral("CHANGE_BOUND") << 0;
        // Both ends lie right of and above the existing shape, so the drag creates a second
        // component and cannot catch the first.
        QTest::newRow("create") << int(kToolRectangle) << QPointF(250, 30) << QPointF(330, 90)
                                << QStringLiteral("CREATE_OBJECT") << 1;
        // The band stops at x = 90, short of the shape's left edge at 100. The empty action name
        // marks a gesture that must leave no undo step.
        QTest::newRow("rubber band") << int(kToolSelect) << QPointF(20, 20) << QPointF(90, 250) << QString()
                                     << 0;
    }
    void gestures()
    {
        QFETCH(int, tool);
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(QString, action);
        QFETCH(int, created);
        MouseFixture f;
        CFTFilledBasicShape* shape = f.addShape(QRectF(100, 100, 100, 80));
        // A turned shape makes the later angle check meaningful: undo has to bring back the 10
        // degrees along with the bounds.
        shape->SetAngle(10);
        // A handle is picked only on a selected component.
        if (action == QStringLiteral("CHANGE_BOUND")) {
            // The handle row goes back to no rotation so that the corner lies exactly at (200,
            // 180), where the drag begins.
            shape->SetAngle(0);
            f.view().select(shape);
        }
        // Bounds and angle are recorded after the setup and just before the press, since undo is
        // expected to return to exactly this state.
        const QRectF bound = shape->GetNSBoundRect();
        const double angle = shape->GetAngle();
        f.view().mToolMode = tool;
        f.drag(from, to);
        // Holds for every row: the select tool stays, and the rectangle tool falls back to it
        // after drawing one shape.
        QCOMPARE(f.view().mToolMode, int(kToolSelect));
        // A level of 0 means the group opened for the gesture was closed by the release. If it
        // stayed open, later edits would join the same step.
        QCOMPARE(f.undo().groupingLevel(), 0);
        QCOMPARE(f.count(), 1 + created);
        if (action.isEmpty()) {
            // The band changes nothing in the document. This also shows that the fixture's own
            // setup records no undo step, which the single-step check further down relies on.
            QVERIFY(!f.undo().canUndo());
            QCOMPARE(shape->GetNSBoundRect(), bound);
            return;
        }
        QCOMPARE(f.undo().undoActionName(), swTr(action));
        if (!created)
            QVERIFY(shape->GetNSBoundRect() != bound);
        f.undo().undo();
        QCOMPARE(f.count(), 1);
        QCOMPARE(shape->GetNSBoundRect(), bound);
        QCOMPARE(shape->GetAngle(), angle);
        // One undo emptied the history, so the press, ten moves and release made a single step,
        // not one per move.
        QVERIFY(!f.undo().canUndo());
        f.undo().redo();
        QCOMPARE(f.count(), 1 + created);
    }

    void snapPreference_data()
    {
        QTest::addColumn<bool>("snap");
        QTest::addColumn<double>("left");
        // The right edge ends 2 short of the other shape's left edge: snapping closes the gap.
        QTest::newRow("on: snapped") << true << 105.0;
        // The drag moves the shape by 3, from 100 to 103, which puts its right edge at 203. The
        // neighbour begins at 205, so closing the gap of 2 gives the 105 of the other row.
        QTest::newRow("off: where the pointer went") << false << 103.0;
    }
    void snapPreference()
    {
        QFETCH(bool, snap);
        QFETCH(double, left);
        // The preference is written first, then the shared controller is reset, and only then is
        // the canvas built, so that nothing keeps a value from before the change.
        sw::Defaults::standard().setBool(snap, QStringLiteral("FTSnap"));
        CCDMainPropertiesController::resetShared();
        MouseFixture f;
        CFTFilledBasicShape* shape = f.addShape(QRectF(100, 100, 100, 80));
        f.addShape(QRectF(205, 100, 50, 80));
        f.drag(QPointF(150, 140), QPointF(153, 140));
        // Cleaned up ahead of the comparison on purpose: a failing QCOMPARE returns from the
        // function at once and would leave the preference set for the following tests.
        sw::Defaults::standard().removeObjectForKey(QStringLiteral("FTSnap"));
        CCDMainPropertiesController::resetShared();
        QCOMPARE(shape->GetNSBoundRect().left(), left);
    }

    void optionDragLeavesTheSelectionWhereItWas()
    {
        MouseFixture f;
        CFTFilledBasicShape* shape = f.addShape(QRectF(100, 100, 100, 80));
        // The drag's own loop ends at once: Escape cancels it.
        QTimer::singleShot(0, [] {
            // Queued before the move is sent, because that call does not return while the drag's
            // nested event loop runs. The zero timer fires as soon as that loop turns and ends it.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(qApp, &escape);
        });
        f.send(QEvent::MouseButtonPress, QPointF(150, 140), Qt::LeftButton, Qt::AltModifier);
        f.send(QEvent::MouseMove, QPointF(170, 150), Qt::LeftButton, Qt::AltModifier);
        // The pointer went (20, 10) with Alt held, yet the shape stays: an Alt drag carries the
        // selection away as drag data and does not move it on the canvas.
        QCOMPARE(shape->GetNSBoundRect(), QRectF(100, 100, 100, 80));
        QCOMPARE(f.undo().groupingLevel(), 0);
        QVERIFY(!f.undo().canUndo());
        // The press is over: the release that follows moves nothing.
        f.send(QEvent::MouseButtonRelease, QPointF(170, 150), Qt::NoButton);
        QCOMPARE(shape->GetNSBoundRect(), QRectF(100, 100, 100, 80));
    }

    // The text tool works on the press alone: the box is created, its undo step is closed and its
    // editor is open before the button comes up. The checks therefore stand between press and
    // release.
    void clickWithTheTextToolCreatesAndEditsBeforeTheRelease()
    {
        MouseFixture f;
        f.view().mToolMode = kToolTextBox;
        f.send(QEvent::MouseButtonPress, QPointF(60, 60), Qt::LeftButton);
        QCOMPARE(f.count(), 1);
        QCOMPARE(f.undo().groupingLevel(), 0);
        QCOMPARE(f.undo().undoActionName(), swTr("CREATE_OBJECT"));
        QVERIFY(f.canvas->firstResponder());
        f.send(QEvent::MouseButtonRelease, QPointF(60, 60), Qt::NoButton);
        // Clicks inside the open editor place its caret, the kernel sees none of them.
        sw::TextEditor* editor = f.canvas->firstResponder();
        // Typing leaves the caret after the fourth letter, so the caret position 0 checked at the
        // end can only come from the click near the editor's top left corner.
        QTest::keyClicks(f.canvas, QStringLiteral("Disc"));
        f.send(QEvent::MouseButtonPress, editor->frame().topLeft() + QPointF(1, 2), Qt::LeftButton);
        f.send(QEvent::MouseButtonRelease, editor->frame().topLeft() + QPointF(1, 2), Qt::NoButton);
        // The same editor is still in charge, so the click neither ended the editing nor opened
        // another editor.
        QCOMPARE(f.canvas->firstResponder(), editor);
        QCOMPARE(editor->selectedRange().location, 0);
    }

    void doubleClickOnAPicture_data()
    {
        QTest::addColumn<bool>("command");
        QTest::addColumn<int>("editors");
        QTest::newRow("plain opens the picture editor") << false << 1;
        QTest::newRow("ctrl opens none") << true << 0;
    }
    void doubleClickOnAPicture()
    {
        QFETCH(bool, command);
        QFETCH(int, editors);
        MouseFixture f;
        // Installed before any click, so that the double click meets this handler and no real
        // dialog.
        EditorRecorder recorder;
        QImage bitmap(40, 40, QImage::Format_ARGB32);
        bitmap.fill(Qt::blue);
        QVERIFY(f.canvas->insertImage(sw::Image::fromBitmap(bitmap), QPointF(150, 150)));
        QCoreApplication::processEvents(); // the insertion's own undo step ends
        const Qt::KeyboardModifiers modifiers = command ? Qt::ControlModifier : Qt::NoModifier;
        f.send(QEvent::MouseButtonPress, QPointF(150, 150), Qt::LeftButton, modifiers);
        f.send(QEvent::MouseButtonRelease, QPointF(150, 150), Qt::NoButton, modifiers);
        // Qt sends the double click event in place of the second press, hence the order press,
        // release, double click, release.
        f.send(QEvent::MouseButtonDblClick, QPointF(150, 150), Qt::LeftButton, modifiers);
        f.send(QEvent::MouseButtonRelease, QPointF(150, 150), Qt::NoButton, modifiers);
        QCOMPARE(recorder.pictureEditors, editors);
        // Checked for both rows: neither the cancelled dialog nor the ctrl double click may leave
        // an undo group open.
        QCOMPARE(f.undo().groupingLevel(), 0);
    }

    void linkHandleWithoutAFrameBeyondChoosesTheAddingTool_data()
    {
        QTest::addColumn<QPointF>("handle");
        QTest::addColumn<int>("tool");
        // The frame spans (100, 100) to (220, 160): incoming handle on the left at a sixth of
        // the height, outgoing one on the right at five sixths.
        QTest::newRow("outgoing") << QPointF(220, 150) << int(kToolAddNextFrame);
        // With a top of 100 and a height of 60, a sixth down is 100 + 10 = 110 and five sixths
        // down is 100 + 50 = 150, on the left and right edge respectively.
        QTest::newRow("incoming") << QPointF(100, 110) << int(kToolAddPreviousFrame);
    }
    // The text has one frame, so neither handle has a linked frame to go to. A click without any
    // drag then switches to the tool that adds a frame on that side.
    void linkHandleWithoutAFrameBeyondChoosesTheAddingTool()
    {
        QFETCH(QPointF, handle);
        QFETCH(int, tool);
        MouseFixture f;
        CFTTextExt* text = f.view().CreateTextExtBoxWithBounds(100, 100, 120, 60);
        f.view().select(text);
        f.send(QEvent::MouseButtonPress, handle, Qt::LeftButton);
        f.send(QEvent::MouseButtonRelease, handle, Qt::NoButton);
        QCOMPARE(f.view().mToolMode, tool);
    }

    void aFrameAddedByDraggingIsOneUndoStep_data()
    {
        QTest::addColumn<int>("tool");
        QTest::newRow("after") << int(kToolAddNextFrame);
        QTest::newRow("before") << int(kToolAddPreviousFrame);
    }
    void aFrameAddedByDraggingIsOneUndoStep()
    {
        QFETCH(int, tool);
        MouseFixture f;
        CFTTextExt* text = f.view().CreateTextExtBoxWithBounds(100, 100, 120, 60);
        f.view().select(text);
        // Lets the undo step of the text's creation end. Without this turn of the event loop the
        // drag could share that step, and undo would remove more than the new frame.
        QCoreApplication::processEvents();
        // The source and the tool are set by hand here, the state a click on a link handle
        // prepares, so this test covers the drag alone.
        f.view().mLinkSource = text;
        f.view().mToolMode = tool;
        f.drag(QPointF(250, 40), QPointF(350, 120));
        QCOMPARE(text->blockCount(), 2);
        QCOMPARE(f.undo().undoActionName(), swTr("CREATE_OBJECT"));
        f.undo().undo();
        QCOMPARE(text->blockCount(), 1);
        // The block count alone would not tell which block undo took away. The bounds prove that
        // the original frame is the one left, also when the new one was added before it.
        QCOMPARE(text->getBlockAtPos(0)->GetNSBoundRect(), QRectF(100, 100, 120, 60));
        f.undo().redo();
        QCOMPARE(text->blockCount(), 2);
    }

    // The menu acts on what the right click chose: the panels hear of a changed selection.
    void rightClickSelectsAndNotifies_data()
    {
        QTest::addColumn<bool>("selectedBefore");
        QTest::addColumn<int>("notifications");
        QTest::newRow("another component") << false << 1;
        QTest::newRow("the selected one") << true << 0;
    }
    void rightClickSelectsAndNotifies()
    {
        QFETCH(bool, selectedBefore);
        QFETCH(int, notifications);
        MouseFixture f;
        CFTFilledBasicShape* shape = f.addShape(QRectF(100, 100, 100, 80));
        if (selectedBefore)
            f.view().select(shape);
        int notes = 0;
        QObject observer;
        // The observer is registered after the optional selection in the setup, so that only
        // notifications caused by the right click are counted.
        sw::NotificationCenter::defaultCenter().addObserver(
            &observer, QStringLiteral("Change Selection Notification"), nullptr,
            [&](const sw::Notification&) { ++notes; });
        const QPoint at = f.widget(QPointF(150, 140)).toPoint();
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, f.canvas->mapToGlobal(at));
        QCoreApplication::sendEvent(f.canvas, &menu);
        QVERIFY(f.view().isSelected(shape));
        // A right click on the component already selected must stay silent; only a real change of
        // the selection is announced, and just once.
        QCOMPARE(notes, notifications);
    }

    void hoverShowsTheCursorOfTheToolOrTheHandle_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("cursor");
        // Cursor kinds: 7 arrow, 6 I-beam, 0 and 1 the side handles.
        QTest::newRow("select tool, empty space: arrow") << int(kToolSelect) << QPointF(20, 20) << 7;
        QTest::newRow("text tool: I-beam") << int(kToolTextBox) << QPointF(20, 20) << 6;
        // The shape spans (100, 100) to (200, 180), so its right edge has its middle at (200, 140)
        // and its bottom edge at (150, 180).
        QTest::newRow("right middle handle") << int(kToolSelect) << QPointF(200, 140) << 0;
        QTest::newRow("bottom middle handle") << int(kToolSelect) << QPointF(150, 180) << 1;
    }
    void hoverShowsTheCursorOfTheToolOrTheHandle()
    {
        QFETCH(int, tool);
        QFETCH(QPointF, point);
        QFETCH(int, cursor);
        MouseFixture f;
        // The shape is selected because handles exist only on a selected component. For the rows
        // at (20, 20) it is simply out of the way.
        f.view().select(f.addShape(QRectF(100, 100, 100, 80)));
        f.view().mToolMode = tool;
        f.canvas->repaint();
        // A move with no button held is a hover: it sets the cursor and starts no gesture.
        f.send(QEvent::MouseMove, point, Qt::NoButton);
        const QCursor& expected = CAEnvironment::cursorFromType(cursor);
        QCOMPARE(f.canvas->cursor().shape(), expected.shape());
        // Cursors made from pictures all report the same bitmap shape, so the shape alone cannot
        // tell them apart. The pixmap's cache key can.
        QCOMPARE(f.canvas->cursor().pixmap().cacheKey(), expected.pixmap().cacheKey());
    }

    void lostGrabEndsThePressLikeARelease_data()
    {
        QTest::addColumn<bool>("focusOut");
        QTest::newRow("focus gone to a popup") << true;
        QTest::newRow("a move without the button") << false;
    }
    void lostGrabEndsThePressLikeARelease()
    {
        QFETCH(bool, focusOut);
        MouseFixture f;
        CFTFilledBasicShape* shape = f.addShape(QRectF(100, 100, 100, 80));
        f.send(QEvent::MouseButtonPress, QPointF(150, 140), Qt::LeftButton);
        f.send(QEvent::MouseMove, QPointF(170, 150), Qt::LeftButton);
        // The press has opened an undo group that is still waiting for its release. This is what a
        // lost grab would leave open.
        QCOMPARE(f.undo().groupingLevel(), 1);
        if (focusOut) {
            QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
            QCoreApplication::sendEvent(f.canvas, &out);
        } else {
            // A move that reports no held button shows that the release went elsewhere. Its
            // position must not count: the shape stays at the (20, 10) offset of the last real
            // drag move and does not follow to (40, 20).
            f.send(QEvent::MouseMove, QPointF(190, 160), Qt::NoButton);
        }
        QCOMPARE(shape->GetNSBoundRect().topLeft(), QPointF(120, 110));
        QCOMPARE(f.undo().groupingLevel(), 0);
        QCOMPARE(f.undo().undoActionName(), swTr("MOVE_OBJECT"));
        f.undo().undo();
        QCOMPARE(shape->GetNSBoundRect(), QRectF(100, 100, 100, 80));
    }

    void arrowKeys_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QPointF>("moved");
        // A plain press moves one screen point and shift makes it five, each divided by the zoom:
        // 1 / 2.0 = 0.5 and 1 / 0.5 = 2, with shift 5 / 2.0 = 2.5 and 5 / 0.5 = 10.
        QTest::newRow("200 % right") << 2.0 << int(Qt::Key_Right) << false << QPointF(0.5, 0);
        QTest::newRow("50 % right") << 0.5 << int(Qt::Key_Right) << false << QPointF(2, 0);
        QTest::newRow("200 % shift right") << 2.0 << int(Qt::Key_Right) << true << QPointF(2.5, 0);
        QTest::newRow("50 % shift right") << 0.5 << int(Qt::Key_Right) << true << QPointF(10, 0);
        // Y grows downwards, so up is a negative step.
        QTest::newRow("up") << 1.0 << int(Qt::Key_Up) << false << QPointF(0, -1);
        QTest::newRow("shift down") << 1.0 << int(Qt::Key_Down) << true << QPointF(0, 5);
        QTest::newRow("left") << 1.0 << int(Qt::Key_Left) << false << QPointF(-1, 0);
    }
    void arrowKeys()
    {
        QFETCH(double, zoom);
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(QPointF, moved);
        MouseFixture f;
        // The table holds the zoom as a factor while this call takes per cent, so 0.5 becomes 50.
        f.canvas->setZoomByValue(zoom * 100);
        CFTFilledBasicShape* shape = f.addShape(QRectF(100, 100, 100, 80));
        f.view().select(shape);
        QTest::keyClick(f.canvas, Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(shape->GetNSBoundRect().topLeft(), QPointF(100, 100) + moved);
        QCOMPARE(f.undo().undoActionName(), swTr("MOVE_OBJECT"));
        // Each press a turn of the event loop, each its own step.
        QCoreApplication::processEvents();
        QTest::keyClick(f.canvas, Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
        QCoreApplication::processEvents();
        // Takes back the second press only. At 200 % the left edge goes from 101 to 100.5, and the
        // next undo brings it to 100.
        f.undo().undo();
        QCOMPARE(shape->GetNSBoundRect().topLeft(), QPointF(100, 100) + moved);
        f.undo().undo();
        QCOMPARE(shape->GetNSBoundRect().topLeft(), QPointF(100, 100));
    }

    void deleteKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("delete") << int(Qt::Key_Delete);
        QTest::newRow("backspace") << int(Qt::Key_Backspace);
    }
    void deleteKeys()
    {
        QFETCH(int, key);
        MouseFixture f;
        CFTFilledBasicShape* first = f.addShape(QRectF(10, 10, 50, 50));
        CFTFilledBasicShape* second = f.addShape(QRectF(100, 100, 50, 50));
        f.addShape(QRectF(200, 200, 50, 50));
        f.view().select(first);
        // Selecting adds to the selection, so both shapes go with one key press and the third,
        // never selected, remains.
        f.view().select(second);
        QTest::keyClick(f.canvas, Qt::Key(key));
        QCOMPARE(f.count(), 1);
        QCOMPARE(f.undo().undoActionName(), swTr("DELETE_OBJECT"));
        f.undo().undo();
        QCOMPARE(f.count(), 3);
        // The old pointers are asked again after the undo, so the deletion must keep the removed
        // components alive and put the same objects back, selected as before.
        QVERIFY(f.view().isSelected(first));
        QVERIFY(f.view().isSelected(second));
    }
};

SW_TEST(TestDocViewMouse)
#include "tst_docviewmouse.moc"
