// The canvas's mouse: a left-button press runs from its down event to its
// release as one kernel operation and one undo step; every step hands the
// kernel element points moved by half a screen pixel towards the origin and
// turns its answer bits into redisplay and editing; the element editor
// registers the undo of what it finished. A press inside an open text editor
// goes to the text editor instead.
#include "canvas/CCDDocView.h"

#include "canvas/CanvasContextMenu.h"

#include "document/CCDDocument.h"
#include "foundation/CAEnvironment.h"
#include "foundation/CCDMainPropertiesController.h"
#include "foundation/CDDTextBlock.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/components/CFTTextBlock.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/view/CFTCDView.h"
#include "platform/Log.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/text/TextEditor.h"
#include "platform/ui/ActionRouter.h"
#include "text/CCLayoutManager.h"
#include "text/CCTextView.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QMenu>
#include <QMouseEvent>

#include <array>

namespace {

// Modifier bits the canvas reads itself.
constexpr int kOptionFlag = 0x80000;

// The cursor kind of each tool.
int toolCursor(int tool)
{
    // The numbers are the kinds CAEnvironment::cursorFromType takes. mouseMoveEvent starts from
    // this one and lets a cursor rectangle under the pointer override it.
    switch (tool) {
    case kToolTextBox:
    case kToolSmartField:
        return 6;
    case kToolRectangle:
        return 4;
    case kToolLine:
        return 5;
    case kToolLinkedText:
    case kToolAddNextFrame:
    case kToolAddPreviousFrame:
        return 10;
    case kToolCircleText:
        return 11;
    case kToolEllipse:
        return 14;
    default:
        return 7;
    }
}

} // namespace

// Translates Qt's modifiers into the bits the kernel reads. Control sets kCommand, the same bit
// mouseMoveEvent adds when snapping is switched off.
int CCDDocView::modifierFlags(Qt::KeyboardModifiers modifiers)
{
    int flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= ViewModifier::kShift;
    if (modifiers & Qt::ControlModifier)
        flags |= ViewModifier::kCommand;
    if (modifiers & Qt::AltModifier)
        flags |= kOptionFlag;
    return flags;
}

// The shift is the one pressAt worked out, already in element points, so it is added after the
// mapping. Each step of a press thus gets the same shift as its start.
QPointF CCDDocView::kernelPoint(const QPointF& widget) const
{
    return pointToWidget().inverted().map(widget) + QPointF(m_press.d, m_press.d);
}

sw::TextEditor* CCDDocView::editorAt(const QPointF& widget) const
{
    // The point is mapped into each editor's own coordinates and compared with its size from (0,
    // 0), so the test also holds for a turned editor. Where editors overlap, the first in the list
    // wins.
    for (sw::TextEditor* editor : m_editors) {
        if (QRectF(QPointF(0, 0), editor->frame().size()).contains(editorPoint(editor, widget)))
            return editor;
    }
    return nullptr;
}

QPointF CCDDocView::editorPoint(const sw::TextEditor* editor, const QPointF& widget) const
{
    // Qt applies the left matrix of a product first: the product leads from the editor to the
    // canvas and on to the widget. Its inverse brings a widget point back into the editor.
    return (editor->transform() * pointToWidget()).inverted().map(widget);
}

// ---- the press

void CCDDocView::mousePressEvent(QMouseEvent* event)
{
    pressAt(event, 1);
}

void CCDDocView::mouseDoubleClickEvent(QMouseEvent* event)
{
    pressAt(event, 2);
}

void CCDDocView::pressAt(QMouseEvent* event, int clickCount)
{
    // Other buttons, and a second press while one is still open, go to the base class. Starting
    // over here would leave the first press's undo group open.
    if (event->button() != Qt::LeftButton || m_press.active) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The editor keeps the press until its release. No undo group is opened and the press does not
    // become active, so the kernel sees none of it.
    if (sw::TextEditor* editor = editorAt(event->position())) {
        m_press.editor = editor;
        editor->mousePress(editorPoint(editor, event->position()), event->modifiers(), clickCount);
        return;
    }
    // Everything from the last press is cleared, including the note that a frame was added.
    // Without a view the press stays inactive, and moves and release are ignored.
    m_press = Press{};
    m_press.p0 = pointToWidget().inverted().map(event->position());
    if (!m_ftView)
        return;
    // Half a screen pixel in element points, towards the origin. At two pixels a point it is
    // -0.25, so a click at (10, 10) reaches the kernel as (9.75, 9.75).
    m_press.d = -0.5 / convertToPoint(1.0);
    m_press.p = m_press.last = m_press.p0 + QPointF(m_press.d, m_press.d);
    m_press.active = true;
    // Opened before the running edit is ended, so that what this registers joins the press's undo
    // step. closePress ends the group, and each way out of a press has to pass through it.
    if (sw::UndoManager* undo = undoManager()) {
        undo->beginUndoGrouping();
        m_press.undoGroup = true;
    }
    endEditText();
    update();
    // The kernel collects changed components in this list, so it must start empty for each step.
    m_ftView->mInvalObjects.clear();
    const int flags = modifierFlags(event->modifiers());
    const QPointF p = m_press.p;
    const int r = clickCount >= 2 ? m_ftView->MouseLDoubleClick(p.x(), p.y(), flags)
                                  : m_ftView->MouseLDown(p.x(), p.y(), flags);
    // The order of these tests matters: the two bits together mean a new field, and the branch
    // after it, which opens an existing one, would also match.
    if ((r & ViewResult::kOpenSmartFieldEditor) && (r & ViewResult::kCreated)) {
        if (m_ftView->mToolMode == kToolSmartField)
            m_ftView->mToolMode = kToolSelect;
        // The press is closed before the sheet opens, so no undo group is left open while the user
        // decides.
        closePress();
        // A new date field at the click; its sheet inserts it when the user confirms.
        openSmartFieldEditorForObject(m_editor->newSmartField(p).release());
    } else if (r & ViewResult::kOpenSmartFieldEditor) {
        sw::ActionRouter::sendAction(QStringLiteral("openSmartFieldEditor:"), nullptr, this);
        closePress();
    } else if (r & ViewResult::kStartEditing) {
        invalidateRedrawList();
        startEditTextWithEvent(p);
        // Registers what the click made while the undo group is still open; closePress comes after
        // it.
        endOperation(r);
        closePress();
        // The click that started the edit also places the caret; its drag selects.
        if (sw::TextEditor* editor = editorAt(event->position())) {
            // Set after the press was closed: the moves and the release that follow now go to the
            // editor instead of the kernel.
            m_press.editor = editor;
            editor->mousePress(editorPoint(editor, event->position()), event->modifiers(), clickCount);
        }
    } else if (r & ViewResult::kOpenPictureEditor) {
        sw::ActionRouter::sendAction(QStringLiteral("openImageEditorDialog:"), nullptr, this);
        closePress();
    } else if (r & ViewResult::kGeometryChanged) {
        // The one branch that leaves the press open, as does an answer with none of these bits.
        // The drag then continues in mouseMoveEvent.
        if (m_Document)
            m_Document->invalidateObject(m_ftView->mCurrentComponent);
        selectionChanged();
    }
    // A press that ended at once may have changed the selection or the tool, so the cursor areas
    // are worked out anew at the next hover.
    if (!m_press.active)
        m_cursorRectsValid = false;
}

void CCDDocView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_press.editor) {
        m_press.editor->mouseDrag(editorPoint(m_press.editor, event->position()));
        return;
    }
    if (!m_press.active) {
        // Hovering: the kernel keeps the pointer for its commands, the cursor follows the rectangles.
        if (!m_ftView)
            return;
        // The stored pointer gets the same half pixel shift as a press. It is worked out afresh,
        // because m_press.d still belongs to the last press.
        if (m_ftView->mToolMode == kToolSelect && rect().contains(event->position().toPoint())) {
            const QPointF q = pointToWidget().inverted().map(event->position());
            const double d = -0.5 / convertToPoint(1.0);
            m_ftView->mCurrentX = q.x() + d;
            m_ftView->mCurrentY = q.y() + d;
        }
        if (!m_cursorRectsValid)
            updateCursorRects();
        int kind = toolCursor(m_ftView->mToolMode);
        // There is no break, so the last matching area wins. The order in which updateCursorRects
        // adds the types therefore sets which cursor shows where they overlap.
        for (const auto& [area, type] : m_cursorRects) {
            if (area.contains(event->position()))
                kind = type;
        }
        setCursor(CAEnvironment::cursorFromType(kind));
        return;
    }
    // The release went elsewhere: the press ends where it was last seen.
    if (!(event->buttons() & Qt::LeftButton)) {
        // The last point is already shifted, so it goes to releaseAt as it is; kernelPoint would
        // shift it twice.
        releaseAt(m_press.last, event->modifiers());
        return;
    }
    const QPointF q = kernelPoint(event->position());
    m_press.last = q;
    int flags = modifierFlags(event->modifiers());
    // With Option held, a press on a component or a running move turns into a drag out of the
    // canvas. dragSelectionOut closes the press itself, hence the return.
    if ((m_ftView->mOperation == ViewOper::kComponentPress || m_ftView->mOperation == ViewOper::kMoving) &&
        (flags & kOptionFlag)) {
        dragSelectionOut(event);
        return;
    }
    // Added after the Option test and for the move only; the release passes the plain modifiers.
    if (!CCDMainPropertiesController::properties().snap())
        flags |= ViewModifier::kCommand;
    afterStep(m_ftView->MouseMove(q.x(), q.y(), flags), false);
}

void CCDDocView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_press.editor) {
        m_press.editor->mouseRelease(editorPoint(m_press.editor, event->position()));
        m_press.editor = nullptr;
        return;
    }
    if (event->button() == Qt::LeftButton && m_press.active)
        releaseAt(kernelPoint(event->position()), event->modifiers());
}

// Takes a point already in kernel coordinates. It ends a normal release, one that was missed, and
// a press cut off by losing the focus.
void CCDDocView::releaseAt(const QPointF& q, Qt::KeyboardModifiers modifiers)
{
    if (!m_press.active || !m_ftView) {
        closePress();
        return;
    }
    m_press.last = q;
    const int result = m_ftView->MouseUp(q.x(), q.y(), modifierFlags(modifiers));
    const std::vector<CFTComponent*>& selection = m_ftView->mSelection;
    // The internet pane is hidden when none of the selected components has a valid web address. An
    // empty selection leaves the pane as it is.
    if (!selection.empty() && std::none_of(selection.begin(), selection.end(), [](const CFTComponent* c) {
            return c && c->getWebSiteURL().isValid();
        }))
        sw::ActionRouter::sendAction(QStringLiteral("hideInternet:"), m_mainWindowController, this);
    // The incoming handle leads back to the previous frame, the outgoing one on to the next. The
    // kernel's current component must still be the text whose handle was released.
    if (result & ViewResult::kIncomingLinkReleased)
        followLinkHandle(q, false);
    else if (result & ViewResult::kOutgoingLinkReleased)
        followLinkHandle(q, true);
    afterStep(result, true);
    // A linked text made by a click answers creation alone: it is undone like any other creation.
    const int framed = ViewResult::kFrameAddedAfter | ViewResult::kFrameAddedBefore;
    // The excluded bits were already dealt with in afterStep, which calls endOperation for them.
    // Without this test such a creation would be registered twice.
    if ((result & ViewResult::kCreated) && !(result & (ViewResult::kGeometryChanged | framed)))
        endOperation(result);
    closePress();
    m_cursorRectsValid = false;
}

void CCDDocView::followLinkHandle(const QPointF& q, bool next)
{
    auto* text = dynamic_cast<CFTTextExt*>(m_ftView->mCurrentComponent);
    if (!text)
        return;
    bool crossed = false;
    // The pick distance is fixed in screen pixels; dividing by the zoom gives points, so at zoom 2
    // the handle reaches half as many points.
    const double tolerance = CFTACoreView::kPickPixels / m_ftView->zoom();
    CFTTextBlock* frame = next ? text->getNextTextBlockByDot(q.x(), q.y(), tolerance, crossed)
                               : text->getPrevTextBlockByDot(q.x(), q.y(), tolerance, crossed);
    if (!frame) {
        // No frame beyond the handle: the tool that adds one.
        sw::ActionRouter::sendAction(
            next ? QStringLiteral("textExtNextMode:") : QStringLiteral("textExtPrevMode:"), nullptr, this);
        return;
    }
    // The frame found belongs to another text component. Its owner is looked up and made current,
    // since the edit started below has to be in that one.
    if (crossed) {
        CFTCDDocument* element = ftDocument();
        int side = m_ftView->mSide;
        CFTComponent* owner =
            element ? element->textExtHavingTextBlock(frame, m_ftView->mEditBackgroundMode, side) : nullptr;
        if (!(text = dynamic_cast<CFTTextExt*>(owner)))
            return;
        m_ftView->mCurrentComponent = text;
    }
    invalidateObject(text);
    selectionChanged();
    startEditTextWithEvent(QPointF(frame->GetOriginX(), frame->GetOriginY()));
    // The caret goes to the start of that frame's text.
    CCTextView* editor = frame->textBlock().getEditor();
    CCLayoutManager* layout = text->getLayoutManager();
    // The editor exists only once the edit has started, so this must come after
    // startEditTextWithEvent. Length 0 makes the selection a bare caret.
    if (editor && layout && editor->textContainer())
        editor->setSelectedRange(
            sw::TextRange{layout->characterRangeForTextContainer(editor->textContainer()).location, 0});
}

// Can be called again without harm: the group flag is copied and cleared first, so the undo group
// is ended once. The level test guards against ending a group that is no longer open.
void CCDDocView::closePress()
{
    const bool group = m_press.undoGroup;
    m_press.active = false;
    m_press.undoGroup = false;
    if (group && undoManager() && undoManager()->groupingLevel() > 0)
        undoManager()->endUndoGrouping();
}

void CCDDocView::focusOutEvent(QFocusEvent* event)
{
    // A grab lost mid-press (focus gone, window deactivated, a popup) ends like a release.
    if (m_press.active)
        releaseAt(m_press.last, Qt::NoModifier);
    // A press handed to a text editor is dropped here too, or later moves would still be sent to
    // that editor.
    m_press.editor = nullptr;
    QWidget::focusOutEvent(event);
}

void CCDDocView::invalidateRedrawList()
{
    if (!m_ftView)
        return;
    // Works on a copy, so the loop is not upset if the calls inside it change the kernel's list.
    const std::vector<CFTComponent*> redraw = m_ftView->mInvalObjects;
    for (const CFTComponent* component : redraw) {
        invalidateObject(component);
        selectionChanged();
    }
}

// Turns the kernel's answer to one mouse step into redisplay, editing and undo. endsPress is true
// for the release, and it decides whether a geometry change is registered yet.
void CCDDocView::afterStep(int result, bool endsPress)
{
    update();
    CFTCDView& view = *m_ftView;
    if ((result & ViewResult::kStartEditing) && view.mOperation == ViewOper::kEditingText &&
        view.mCurrentComponent)
        startEditTextWithEvent(m_press.p);
    const QTransform toWidget = pointToWidget();
    // An added frame is registered at once, whatever endsPress says, and takes precedence over a
    // geometry change reported in the same step.
    if (result & (ViewResult::kFrameAddedAfter | ViewResult::kFrameAddedBefore)) {
        endOperation(result);
    } else if (result & ViewResult::kGeometryChanged) {
        if (m_Document)
            m_Document->invalidateObject(view.mCurrentComponent);
        selectionChanged();
        // During a drag each move changes the geometry, but only the release registers it, so the
        // whole drag is undone in one step.
        if (endsPress)
            endOperation(result);
    } else if (result & ViewResult::kRubberBand) {
        // The old rectangle must be repainted to erase it and the new one to draw it. The margin
        // of two pixels covers the outline and the rounding.
        update(toWidget.mapRect(prevSBUpdateRect).toAlignedRect().adjusted(-2, -2, 2, 2));
        prevSBUpdateRect = view.getNSSBRect();
        update(toWidget.mapRect(prevSBUpdateRect).toAlignedRect().adjusted(-2, -2, 2, 2));
    }
    if (result & ViewResult::kSelectionChanged)
        invalidateRedrawList();
    if (result & ViewResult::kSnapLinesChanged) {
        // A snap line's area is repainted when it appears or disappears, that is when its shown
        // state differs from the step before. Each area is 2 points thick and as long as the line.
        if (view.mVerticalSnapShown != view.mVerticalSnapShownBefore)
            update(toWidget
                       .mapRect(QRectF(view.mVerticalSnapX, view.mVerticalSnapTop, 2.0,
                                       view.mVerticalSnapBottom - view.mVerticalSnapTop))
                       .toAlignedRect()
                       .adjusted(-2, -2, 2, 2));
        if (view.mHorizontalSnapShown != view.mHorizontalSnapShownBefore)
            update(toWidget
                       .mapRect(QRectF(view.mHorizontalSnapLeft, view.mHorizontalSnapY,
                                       view.mHorizontalSnapRight - view.mHorizontalSnapLeft, 2.0))
                       .toAlignedRect()
                       .adjusted(-2, -2, 2, 2));
    }
    // Emptied last, after invalidateRedrawList has read it, so that the next step begins with an
    // empty list.
    view.mInvalObjects.clear();
}

// ---- ending an operation

void CCDDocView::endOperation(int flags)
{
    // The editor decides from the bits, and from whether this press already added a frame, what to
    // register. Here only the canvas's share is left: remembering a new text and fitting the size.
    switch (m_editor->registerFinishedOperation(flags, m_press.created)) {
    case ElementEditor::FinishedOperation::kNothing:
        return;
    case ElementEditor::FinishedOperation::kFrameAdded:
        // Remembered for the rest of the press and passed in again when a later step of it ends an
        // operation.
        m_press.created = true;
        return;
    case ElementEditor::FinishedOperation::kCreated:
        // A text made by a click is edited at once: what is typed into it first is its making.
        if (m_ftView->mOperation == ViewOper::kEditingText)
            m_madeText = m_ftView->mCurrentComponent;
        [[fallthrough]];
    case ElementEditor::FinishedOperation::kGeometryChanged:
        adobtSizeToDocumentSize(superviewSize());
        return;
    }
}

// ---- right click, cursors, small actions

void CCDDocView::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_ftView) {
        m_ftView->mInvalObjects.clear();
        // The same half pixel shift as in pressAt, worked out here because a right click does not
        // start a press.
        const double d = -0.5 / convertToPoint(1.0);
        const QPointF p = pointToWidget().inverted().map(QPointF(event->pos())) + QPointF(d, d);
        const int r = m_ftView->MouseRDown(p.x(), p.y(), modifierFlags(event->modifiers()));
        if (r & ViewResult::kSelectionChanged) {
            for (const CFTComponent* component : m_ftView->mInvalObjects)
                invalidateObject(component);
        }
        m_ftView->mInvalObjects.clear();
        m_cursorRectsValid = false;
        // The menu acts on the component the click chose: the panels show that one too.
        if (r & ViewResult::kSelectionChanged)
            selectionChanged();
    }
    // A menu given through setMenu takes the place of the one built for the canvas.
    if (m_menu) {
        m_menu->popup(event->globalPos());
        return;
    }
    // The last menu lives on until the next: its chosen item may run a modal dialog, whose event
    // loop would otherwise delete the menu while the menu is still delivering that choice.
    delete m_contextMenu;
    m_contextMenu = CanvasContextMenu::make(this);
    m_contextMenu->popup(event->globalPos());
}

void CCDDocView::updateCursorRects()
{
    m_cursorRects.clear();
    // Set before the early return, so that with another tool the empty list counts as up to date
    // and is not rebuilt on each hover.
    m_cursorRectsValid = true;
    if (!m_ftView || m_ftView->mToolMode != kToolSelect)
        return;
    const QTransform toWidget = pointToWidget();
    const QRectF visible = visibleRegion().boundingRect();
    // Room for 16 areas of one type and component. The count is cut to that size below, so the
    // loop cannot read past the array even if a larger count comes back.
    std::array<SRect, 16> rects{};
    for (CFTComponent* component : m_ftView->GetCurrentComponents()) {
        // Type 6 is added first and so gives way to the others where they overlap, because
        // mouseMoveEvent lets the last match win. Type 3 beats them all within one component.
        for (int type : {6, 0, 1, 2, 3}) {
            const int count =
                std::min<int>(m_ftView->getCursorRectsByType(cursorType(type), rects.data(), *component),
                              int(rects.size()));
            for (int i = 0; i < count; ++i) {
                const QRectF area =
                    toWidget.mapRect(QRectF(rects[i].x, rects[i].y, rects[i].width, rects[i].height));
                // Areas are cut to the visible part of the canvas. When nothing is reported
                // visible they are kept whole, as the cut would leave them empty.
                m_cursorRects.emplace_back(visible.isEmpty() ? area : area.intersected(visible), type);
            }
        }
    }
}

void CCDDocView::setMenu(QMenu* menu)
{
    m_menu = menu;
}

QMenu* CCDDocView::menu() const
{
    return m_menu;
}

void CCDDocView::onClick(QObject*)
{
    qCInfo(swLog) << "onClick";
}
