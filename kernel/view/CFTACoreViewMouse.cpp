// The mouse protocol of the editing view: what a press starts, what each drag
// step does in the operation in progress, what a release ends and reports, and
// what double and right clicks do. The canvas hands every event in design-
// element points and acts on the result bits.
#include "kernel/view/CFTACoreView.h"

#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/components/CFTTable.h"
#include "kernel/document/CFTACoreDoc.h"

#include <cmath>

namespace {

// Compared with GetFillingType() in MouseLDoubleClick: a basic shape with this filling answers a
// double click with the picture editor instead of text editing.
constexpr int kFilledWithPicture = 1;

// False for a null component, so the handlers can pass mCurrentComponent without testing it first.
bool isClass(const CFTComponent* component, int classID)
{
    return component && component->getClassID() == classID;
}

bool isType(const CFTComponent* component, compType type)
{
    return component && component->getType() == type;
}

// Null unless the class ID says table and the cast succeeds as well, so one test of the result
// covers a null component, another class and a failed cast.
CFTTable* asTable(CFTComponent* component)
{
    return isClass(component, ComponentClass::kTable) ? dynamic_cast<CFTTable*>(component) : nullptr;
}

// An address panel's text part under the point.
bool hitsAddressText(CFTComponent* component, double x, double y)
{
    // The type test comes first and is false for null, so PickText is reached only on an existing
    // address panel.
    return isType(component, kCompAddressPanel) && component->PickText(x, y, 0);
}

bool has(int modifiers, int bit)
{
    return (modifiers & bit) != 0;
}

} // namespace

// ---- redraw list and selection

void CFTACoreView::appendSelectionToRedraw()
{
    // Only queues the components; the selection itself stays, which callers rely on when they go
    // on to read or replace it.
    for (CFTComponent* component : mSelection)
        addInvalObject(component);
}

void CFTACoreView::moveSelectionToRedraw()
{
    // Queue first, then clear: once the list is empty nothing tells which components have to be
    // repainted without their selection marks.
    appendSelectionToRedraw();
    mSelection.clear();
}

// The former selection is dropped without being queued, so a caller that needs it repainted runs
// appendSelectionToRedraw or moveSelectionToRedraw beforehand.
void CFTACoreView::selectAlone(CFTComponent* component)
{
    mSelection.clear();
    select(component);
    addInvalObject(component);
}

// ---- press

int CFTACoreView::MouseLDown(double x, double y, int modifiers)
{
    mCurrentGuideline = nullptr;
    // The press point is the anchor of the whole gesture: moves and resizes take their first
    // displacement from it, the rubber band its fixed corner, and a new component its fixed corner
    // as well.
    mPressX = x;
    mPressY = y;
    // Read from the component that was current before this press, so it has to stand above the
    // PickDot call, which overwrites mCurrentComponent.
    actionType action = isClass(mCurrentComponent, ComponentClass::kTable) ? kActionTableStart : kActionBody;
    mCurrentDot = ViewDot::kNone;
    mCurrentComponent = PickDot(x, y, &mCurrentDot);
    // Leaves with the dot and component picked but mOperation untouched, since this tool's press
    // is answered outside the view.
    if (mToolMode == kToolHandedBack)
        return ViewResult::kHandedBack;

    int result = 0;
    if (mCurrentComponent) {
        // A handle of a selected component.
        if (mCurrentDot == ViewDot::kIncomingLink || mCurrentDot == ViewDot::kOutgoingLink) {
            // The link press keeps its side for later: createByDrag and MouseUp pass mLinkSide on
            // when a following gesture adds the next or previous frame.
            mLinkSource = mCurrentComponent;
            mLinkSide = mSide;
            mOperation = mCurrentDot == ViewDot::kIncomingLink ? ViewOper::kIncomingLinkPress
                                                               : ViewOper::kOutgoingLinkPress;
        } else {
            mOperation = ViewOper::kHandlePress;
        }
    } else {
        bool selected = false;
        // Guidelines win over components. When one is hit, PickObject is not asked and
        // mCurrentComponent stays null from PickDot, which is how pressWithSelectTool comes to its
        // guideline case.
        mCurrentGuideline = PickLayoutGuideline(x, y, selected, action, modifiers);
        if (!mCurrentGuideline)
            mCurrentComponent = PickObject(x, y, selected, action, modifiers);
        const bool currentSelected = isSelected(mCurrentComponent);
        // A part of an already selected address panel is only reported. The return comes before
        // pressWithTool, so no operation is started and the tool does not act; an action that is
        // neither first nor second gives 0.
        if (currentSelected && action != kActionBody &&
            isClass(mCurrentComponent, ComponentClass::kAddressPanel)) {
            if (action == kActionAddressSecond)
                return ViewResult::kAddressPanelSecond;
            return action == kActionAddressFirst ? ViewResult::kAddressPanelFirst : 0;
        }
        // An outline counts as a hit only on a selected component. On an unselected one the press
        // is treated as if it fell on empty ground, so with the selection tool a drag from there
        // can draw a rubber band.
        if (action == kActionOutline && !currentSelected)
            mCurrentComponent = nullptr;
        result = pressWithTool(x, y, action, modifiers);
    }
    // A press on a handle of the group rectangle resizes the group, whatever was picked.
    if (isSmartSelectionMode() && mCurrentDot != ViewDot::kNone)
        mOperation = ViewOper::kHandlePress;
    return result;
}

// Sets mOperation for the active tool and returns the result bits. Tools that create by dragging
// only note kCreatePress here; the component is made by createByDrag on a later MouseMove or, for
// the linked text tools, by MouseUp after a plain click.
int CFTACoreView::pressWithTool(double x, double y, actionType action, int modifiers)
{
    switch (mToolMode) {
    case kToolSelect:
    case kToolRotation:
        return pressWithSelectTool(x, y, action, modifiers);
    case kToolTextBox:
        return pressWithTextTool();
    case kToolRectangle:
    case kToolLine:
    case kToolHorizontalGuideline:
    case kToolVerticalGuideline:
    case kToolEllipse:
        mOperation = ViewOper::kCreatePress;
        return 0;
    case kToolPick: {
        appendSelectionToRedraw();
        int result = ViewResult::kCreated;
        // A press that finds text being edited only ends the editing, so kCreated is withheld; the
        // picked component is still selected alone below.
        if (mOperation == ViewOper::kEditingText) {
            mOperation = ViewOper::kIdle;
            result = 0;
        }
        if (mCurrentComponent)
            selectAlone(mCurrentComponent);
        return result;
    }
    case kToolLinkedText:
    case kToolAddNextFrame:
    case kToolAddPreviousFrame:
        appendSelectionToRedraw();
        mOperation = ViewOper::kCreatePress;
        return 0;
    case kToolCircleText:
        // The circle exists from the press on. With kSizing set at once, MouseMove goes straight
        // to resizeStep, past createByDrag and startResize, and the tool mode picks the circle
        // fitting there.
        mCurrentComponent = CreateCircleTextAtPress(x, y);
        if (!mCurrentComponent) {
            // No list to put it in: nothing to size, undo or edit.
            mOperation = ViewOper::kIdle;
            return 0;
        }
        selectAlone(mCurrentComponent);
        mOperation = ViewOper::kSizing;
        return ViewResult::kGeometryChanged;
    case kToolSmartField:
        moveSelectionToRedraw();
        mOperation = ViewOper::kSizing;
        return ViewResult::kOpenSmartFieldEditor | ViewResult::kCreated;
    default: // no tool, or one the canvas answers itself
        return 0;
    }
}

// Decides what the press selects and which operation a drag would continue. It works on
// mCurrentComponent, mCurrentGuideline and mCurrentDot as MouseLDown left them, so the picking
// must be finished before.
int CFTACoreView::pressWithSelectTool(double x, double y, actionType action, int modifiers)
{
    // With the rotation tool the same press leads to kRotating instead of kMoving on the first
    // drag step; selection is handled alike for both.
    const int pressOperation =
        mToolMode == kToolRotation ? ViewOper::kRotationPress : ViewOper::kComponentPress;
    const bool shift = has(modifiers, ViewModifier::kShift);
    CFTComponent* component = mCurrentComponent;
    if (!component) {
        // What follows an empty press is open: a drag turns it into a rubber band, a release
        // without a drag clears the selection.
        mOperation = mCurrentGuideline ? ViewOper::kGuidelinePress : ViewOper::kEmptyPress;
        return 0;
    }
    const bool dotSet = mCurrentDot != ViewDot::kNone;
    if (isClass(component, ComponentClass::kLinkedText)) {
        int result = 0;
        if (!dotSet) {
            // The others are let go only when this text was not selected yet; a press on a
            // selected one keeps them, so that a drag can take them all along.
            if (!shift && !isSelected(component))
                moveSelectionToRedraw();
            // The pick has already chosen the frames: the text is selected while any is.
            if (component->getSelectedItems().empty())
                deselect(component);
            else
                select(component);
            addInvalObject(component);
            result = ViewResult::kSelectionChanged;
        }
        mOperation = pressOperation;
        return result;
    }
    // The picked action decides between cells, a guide line and the table as a whole. select() is
    // not called here: for a press on the whole table, startMove or MouseUp does that.
    if (CFTTable* table = asTable(component)) {
        if (action == kActionTableCell) {
            mOperation = ViewOper::kTableCellPress;
        } else if (action == kActionTableGuide) {
            mOperation = ViewOper::kTableGuidePress;
            // Switches the guide highlight on; MouseUp switches it off with the same call and
            // false once the guide has been dragged.
            table->setHighlightTrackingAtPoint(true, x, y, tolerance());
        } else {
            // Fixed to the component press rather than pressOperation, so a drag begun on a table
            // moves it even with the rotation tool.
            mOperation = ViewOper::kComponentPress;
        }
        addInvalObject(table);
        return ViewResult::kSelectionChanged;
    }
    // A dot under the press leaves the selection as it is. In group mode MouseLDown then turns the
    // press into a handle press.
    if (dotSet)
        return 0;
    int result = 0;
    // An unselected component replaces the selection, or joins it with Shift. A selected one
    // leaves it alone for now: with A and B selected, pressing A keeps both so a drag moves both,
    // and only a release without a drag narrows the selection to A.
    if (!isSelected(component)) {
        if (!shift)
            moveSelectionToRedraw();
        select(component);
        addInvalObject(component);
        result = ViewResult::kSelectionChanged;
    } else {
        // Shift on a selected component takes it out. A release that still has Shift held does not
        // select it again, so the toggle stands.
        if (shift) {
            deselect(component);
            addInvalObject(component);
            result = ViewResult::kSelectionChanged;
        }
        // A press on the text of a panel that is already selected starts editing at once; on an
        // unselected panel the first click gets there only at the release, in MouseUp.
        if (hitsAddressText(component, x, y)) {
            addInvalObject(component);
            mOperation = ViewOper::kEditingText;
            return result | ViewResult::kStartEditing;
        }
    }
    mOperation = pressOperation;
    return result;
}

// Tries three things in order: edit the text under the press, end an editing in progress, or
// create a text box at the press. The existing text is tested first, so a press from one text into
// another goes on editing instead of ending it.
int CFTACoreView::pressWithTextTool()
{
    // Queued here because selectAlone at the end drops the old selection without repainting it.
    appendSelectionToRedraw();
    int result = 0;
    CFTComponent* component = mCurrentComponent;
    if (isType(component, kCompText) || isType(component, kCompAddressText) ||
        isClass(component, ComponentClass::kAddressPanel)) {
        mOperation = ViewOper::kEditingText;
        result = ViewResult::kStartEditing;
    } else if (mOperation == ViewOper::kEditingText) {
        // A second press while editing only ends the editing.
        mOperation = ViewOper::kIdle;
    } else if ((mCurrentComponent = CreateTextBoxWithMousePos())) {
        mOperation = ViewOper::kEditingText;
        result = ViewResult::kStartEditing | ViewResult::kCreated;
    } else {
        mOperation = ViewOper::kIdle; // no list to put it in
    }
    if (mCurrentComponent)
        selectAlone(mCurrentComponent);
    return result;
}

// ---- drag step

int CFTACoreView::MouseMove(double x, double y, int modifiers)
{
    // Stored before the operation runs, because createByDrag takes no point and reads mCurrentX
    // and mCurrentY to tell which corner is being dragged.
    mCurrentX = x;
    mCurrentY = y;
    double correctionX = 0, correctionY = 0;
    int result = 0;
    switch (mOperation) {
    case ViewOper::kCreatePress: {
        // Three answers: negative when the tool creates nothing, 0 when there is nothing to size
        // yet, 1 when a component was made. In the last case this same step already sizes it, so
        // the drag's first stretch is not lost.
        const int created = createByDrag(result);
        if (created < 0)
            return ViewResult::kNothingToCreate;
        if (created) {
            startResize(modifiers);
            result |= resizeStep(x, y, modifiers, correctionX, correctionY);
        }
        break;
    }
    case ViewOper::kHandlePress:
        // The first displacement is measured from the press, not from the previous event: pressed
        // at 50 and first seen at 53, the handle moves by 3.
        mLastX = mPressX;
        mLastY = mPressY;
        startResize(modifiers);
        result |= resizeStep(x, y, modifiers, correctionX, correctionY);
        break;
    case ViewOper::kSizing:
    case ViewOper::kResizing:
        result |= resizeStep(x, y, modifiers, correctionX, correctionY);
        break;
    case ViewOper::kComponentPress:
        // The operation changes once, on the first step; startMove still gets the press mode, and
        // the fall-through makes the same step move as well.
        mOperation = ViewOper::kMoving;
        result |= startMove(modifiers, operMode(ViewOper::kComponentPress));
        [[fallthrough]];
    case ViewOper::kMoving:
    case ViewOper::kGuidelineCreating:
    case ViewOper::kGuidelineMoving:
        result |= MoveSelected(x - mLastX, y - mLastY, modifiers, &correctionX, &correctionY) |
                  ViewResult::kGeometryChanged;
        break;
    case ViewOper::kRotationPress: {
        const CFTACoreDoc* element = currentElement();
        // Without an inner hole the tool itself is switched. No distance is lost by waiting a
        // step, as startMove puts the last point back onto the press.
        if (!element || !element->HasInnerHole()) {
            // Nothing to turn about: the drag moves instead, from the next step.
            mToolMode = kToolSelect;
            mOperation = ViewOper::kComponentPress;
            break;
        }
        mOperation = ViewOper::kRotating;
        // startMove has to come first: it sets the last point to the press, from which rotateStep
        // takes its first turn.
        result |= startMove(modifiers, operMode(ViewOper::kRotationPress));
        result |= rotateStep(x, y, modifiers);
        break;
    }
    case ViewOper::kRotating:
        result |= rotateStep(x, y, modifiers);
        break;
    case ViewOper::kEmptyPress:
        mOperation = ViewOper::kRubberBand;
        [[fallthrough]];
    case ViewOper::kRubberBand:
        result |= rubberBandStep(x, y, modifiers);
        break;
    case ViewOper::kGuidelineCreated:
        // The new guideline already lies under the last point: it moves on from there.
        mOperation = ViewOper::kGuidelineCreating;
        startGuidelineMove(modifiers);
        result |= MoveSelected(x - mLastX, y - mLastY, modifiers, &correctionX, &correctionY) |
                  ViewResult::kGeometryChanged;
        break;
    case ViewOper::kGuidelinePress:
        mOperation = ViewOper::kGuidelineMoving;
        mLastX = mPressX;
        mLastY = mPressY;
        startGuidelineMove(modifiers);
        result |= MoveSelected(x - mLastX, y - mLastY, modifiers, &correctionX, &correctionY) |
                  ViewResult::kGeometryChanged;
        break;
    case ViewOper::kTableCellPress:
    case ViewOper::kTableCellTracking:
        if (mCurrentComponent) {
            bool selected = false;
            actionType action = kActionTableCell;
            // The cell range is picked anew on every step from the rectangle between press and
            // pointer, so it can shrink as well as grow. The two locals only serve as arguments;
            // what they hold afterwards is not used.
            mCurrentComponent->PickMyRect(mPressX, mPressY, x, y, selected, 0, action, 0);
        }
        break;
    case ViewOper::kTableGuidePress:
        mOperation = ViewOper::kTableGuideTracking;
        mLastX = mPressX;
        mLastY = mPressY;
        addInvalObject(mCurrentComponent);
        // Runs once, before the first tracking step. The fall-through then moves the highlight by
        // the whole way from the press.
        for (CFTComponent* component : mSelection)
            component->StartOperation(operMode(ViewOper::kTableGuidePress), this, modifiers, 0);
        [[fallthrough]];
    case ViewOper::kTableGuideTracking:
        if (CFTTable* table = asTable(mCurrentComponent)) {
            table->moveHighlightTracking(x - mLastX, y - mLastY);
            result |= ViewResult::kGeometryChanged;
        }
        break;
    default: // idle, editing, link handles
        break;
    }
    // The next displacement starts from the pointer plus the correction the step reported. With
    // the pointer at 107 and a correction of -2 the last point becomes 105, so a pointer at 110
    // next gives 5 and not 3.
    mLastX = x + correctionX;
    mLastY = y + correctionY;
    return result;
}

// Makes the active tool's component once a drag has begun. Returns 1 with mCurrentComponent, the
// dragged dot and the last point ready for sizing, 0 when the caller should not size anything in
// this step, and kNothingToCreate for other tools. Further result bits go into the reference.
int CFTACoreView::createByDrag(int& result)
{
    CFTComponent* created = nullptr;
    switch (mToolMode) {
    case kToolTextBox:
        created = CreateTextBoxWithMouse();
        break;
    case kToolRectangle:
        created = CreateFilledFieldWithMouse(kCompRectangle);
        break;
    case kToolEllipse:
        created = CreateFilledFieldWithMouse(kCompCircle);
        break;
    case kToolLine:
        created = CreateSeparatorWithMouse();
        break;
    case kToolLinkedText:
        created = CreateTextExtBoxWithMouse();
        break;
    case kToolCircleText:
        created = mCurrentComponent;
        break;
    case kToolAddNextFrame:
        created = AddNextTextExtBoxWithMouse(mLinkSide, &result);
        break;
    case kToolAddPreviousFrame:
        created = AddPrevTextExtBoxWithMouse(mLinkSide, &result);
        break;
    case kToolHorizontalGuideline:
    case kToolVerticalGuideline:
        if (CFTACoreDoc* element = currentElement())
            element->unlockLayoutGuidelines();
        mCurrentGuideline = CreateLayoutGuidelineWithMouse(
            mToolMode == kToolHorizontalGuideline ? kGuidelineHorizontal : kGuidelineVertical);
        // Without a guideline (a side the element lacks) the next steps would
        // move the selection in its place: the operation waits as for any
        // creation that made nothing.
        if (mCurrentGuideline)
            mOperation = ViewOper::kGuidelineCreated;
        mCurrentComponent = nullptr;
        // A guideline is not sized, so 0 keeps MouseMove out of startResize; kGuidelineCreated
        // takes over on the next step.
        return 0;
    default:
        return ViewResult::kNothingToCreate;
    }
    mCurrentComponent = created;
    if (!created)
        return 0; // too short yet, or no link source: the next step tries again
    if (mToolMode == kToolLine) {
        mCurrentDot = ViewDot::kTopLeft;
    } else {
        // The dot packs column and row, 1 for left or top and 3 for right or bottom, as 4 * column
        // + row. A drag to the right and down gives 4 * 3 + 3 = 15, to the left and up 4 * 1 + 1 =
        // 5. A coordinate equal to the press counts as left or top.
        const int column = mCurrentX <= mPressX ? 1 : 3;
        const int row = mCurrentY > mPressY ? 3 : 1;
        mCurrentDot = 4 * column + row;
    }
    // Has to be set before startResize, which would otherwise make it kResizing, and MouseUp would
    // then not report a new component.
    mOperation = ViewOper::kSizing;
    moveSelectionToRedraw();
    result |= ViewResult::kSelectionChanged;
    // Needs mCurrentDot from above, since the dragged corner determines which one is pinned to the
    // press.
    placeCreatedAtPress();
    return 1;
}

// Whatever rectangle the creator chose, the corner opposite the dragged one
// goes onto the press point and the step then drags the dot from where it is
// onto the pointer: the new component spans press and pointer from the first
// step on, so the drag's first displacement is kept.
void CFTACoreView::placeCreatedAtPress()
{
    CFTComponent* component = mCurrentComponent;
    const double w = component->GetSizeX(), h = component->GetSizeY();
    // Undoes the packing of the dot: for 15, the shift gives column 3 and the mask row 3, so
    // neither the left nor the top side is dragged and the fixed corner is the origin.
    const bool leftDragged = (mCurrentDot >> 2) == 1;
    const bool topDragged = (mCurrentDot & 3) == 1;
    const double oppositeX = component->GetOriginX() + (leftDragged ? w : 0);
    const double oppositeY = component->GetOriginY() + (topDragged ? h : 0);
    if (oppositeX != mPressX || oppositeY != mPressY)
        component->Move(mPressX - oppositeX, mPressY - oppositeY, this);
    // The last point becomes the dragged corner's present place. With the press at 100, a width of
    // 20 and a drag to the right it is 120; a pointer at 108 then asks for -12, which brings the
    // width to 8.
    mLastX = mPressX + (leftDragged ? -w : w);
    mLastY = mPressY + (topDragged ? -h : h);
}

// Prepares whatever the steps will resize: the current component, or in group mode each selected
// one. endOperationOfTargets picks its targets by the same test, so the two must be changed
// together.
void CFTACoreView::startResize(int modifiers)
{
    // kSizing survives so that the release can tell a component just created from an old one being
    // resized.
    if (mOperation != ViewOper::kSizing)
        mOperation = ViewOper::kResizing;
    const operMode mode = operMode(mOperation);
    if (!isSmartSelectionMode()) {
        if (mCurrentComponent) {
            addInvalObject(mCurrentComponent);
            mCurrentComponent->StartOperation(mode, this, modifiers, mCurrentDot);
        }
        return;
    }
    // Taken once at the start, so it holds the group's rectangle as it was before the drag changed
    // anything.
    getSelObjectsRect(&mGroupX, &mGroupY, &mGroupW, &mGroupH);
    for (CFTComponent* component : mSelection) {
        addInvalObject(component);
        component->StartOperation(mode, this, modifiers, mCurrentDot);
    }
}

int CFTACoreView::resizeStep(double x, double y, int modifiers, double& correctionX, double& correctionY)
{
    int result = ViewResult::kGeometryChanged;
    // The circle is computed from the pointer alone, so neither displacements nor corrections play
    // a part. Other tools pass the displacement of this step and also the total one since the
    // press.
    if (mToolMode == kToolCircleText)
        fitCircleToPoint(mCurrentComponent, x, y);
    else
        result |= MoveOperObjectDot(x - mLastX, y - mLastY, modifiers, x - mPressX, y - mPressY, &correctionX,
                                    &correctionY);
    return result;
}

// A circle about the element centre whose rim runs through the point; a circle
// text reads upwards above the centre.
void CFTACoreView::fitCircleToPoint(CFTComponent* component, double x, double y)
{
    const CFTACoreDoc* element = currentElement();
    if (!component || !element)
        return;
    const float w = float(element->getDocumentSizeX(0)), h = float(element->getDocumentSizeY(0));
    const float cx = w / 2, cy = h / 2;
    // Example: in an element of 120 by 120 the centre is 60, 60. A pointer at 90, 100 is 30 and 40
    // away, so r is 50, the origin 10, 10 and the size 100 by 100; as 100 is below the centre, the
    // direction flag is false.
    const float r = std::hypot(float(x) - cx, float(y) - cy);
    component->SetOrigin(cx - r, cy - r);
    component->SetSize(2 * r, 2 * r);
    if (isClass(component, ComponentClass::kCircleText))
        if (auto* circle = dynamic_cast<CFTACircleText*>(component))
            circle->SetRightTextDirection(y < cy);
}

// The first step of a move or rotation: the drag starts from the press, and a
// component that was not selected becomes the only one.
int CFTACoreView::startMove(int modifiers, operMode startMode)
{
    int result = 0;
    mLastX = mPressX;
    mLastY = mPressY;
    if (mCurrentComponent && !isSelected(mCurrentComponent)) {
        moveSelectionToRedraw();
        selectAlone(mCurrentComponent);
        result |= ViewResult::kSelectionChanged;
    }
    // Comes after the selection is settled, so that each component the following steps move or
    // turn has had its StartOperation.
    for (CFTComponent* component : mSelection)
        component->StartOperation(startMode, this, modifiers, 0);
    return result;
}

void CFTACoreView::startGuidelineMove(int modifiers)
{
    // A new guideline and a picked one both start in the press mode; without a guideline nothing
    // happens.
    if (mCurrentGuideline)
        mCurrentGuideline->StartOperation(operMode(ViewOper::kGuidelinePress), this, modifiers, 0);
}

int CFTACoreView::rotateStep(double x, double y, int modifiers)
{
    const CFTACoreDoc* element = currentElement();
    if (!element)
        return 0;
    const double cx = element->getDocumentSizeX(0) / 2, cy = element->getDocumentSizeY(0) / 2;
    // Looked at on every step, so pressing or letting go of Shift or Command in mid-drag switches
    // between changing the distance to the element centre and turning about it.
    const bool radial = has(modifiers, ViewModifier::kShift) || has(modifiers, ViewModifier::kCommand);
    for (CFTComponent* component : mSelection) {
        if (radial)
            component->ChangeObjectRadius(x, mLastX, y, mLastY, cx, cy);
        else
            component->Rotate(x, mLastX, y, mLastY, cx, cy);
    }
    return ViewResult::kGeometryChanged;
}

int CFTACoreView::rubberBandStep(double x, double y, int modifiers)
{
    int result = ViewResult::kRubberBand;
    const bool shift = has(modifiers, ViewModifier::kShift);
    for (CFTComponent* component : GetCurrentComponents()) {
        // Tested against the whole band on every step, so a component is dropped again when the
        // band shrinks away from it. Without Shift, that also drops what was selected before the
        // band began; with Shift it is kept.
        if (component->isIntersectRect(mPressX, mPressY, x, y)) {
            // A linked text is asked again: the band chooses its frames anew.
            if (!isSelected(component) || isClass(component, ComponentClass::kLinkedText)) {
                addInvalObject(component);
                select(component);
                result |= ViewResult::kSelectionChanged;
            }
        } else if (isSelected(component) && !shift) {
            addInvalObject(component);
            deselect(component);
            result |= ViewResult::kSelectionChanged;
        }
    }
    return result;
}

// ---- release

void CFTACoreView::endOperationOfTargets(operMode mode)
{
    if (!isSmartSelectionMode()) {
        if (mCurrentComponent) {
            mCurrentComponent->EndOperation(mode);
            addInvalObject(mCurrentComponent);
        }
        return;
    }
    for (CFTComponent* component : mSelection) {
        component->EndOperation(mode);
        addInvalObject(component);
    }
}

// Finishes the operation, reports it and resets the tool. Press operations that reach this point
// had no drag step, so their cases handle a plain click.
int CFTACoreView::MouseUp(double x, double y, int modifiers)
{
    const bool shift = has(modifiers, ViewModifier::kShift);
    int result = 0;
    switch (mOperation) {
    case ViewOper::kCreatePress: {
        CFTComponent* created = nullptr;
        if (mToolMode == kToolLinkedText)
            created = CreateTextExtBoxWithMousePos();
        else if (mToolMode == kToolAddNextFrame)
            created = AddNextTextExtBoxWithMousePos(mLinkSide, &result);
        else if (mToolMode == kToolAddPreviousFrame)
            created = AddPrevTextExtBoxWithMousePos(mLinkSide, &result);
        else
            break; // the other tools make nothing by a click
        mCurrentComponent = created;
        if (!created) {
            // No link source, or no room below the click: nothing to edit or undo.
            mOperation = ViewOper::kIdle;
            break;
        }
        mOperation = ViewOper::kEditingText;
        result |= ViewResult::kStartEditing | ViewResult::kCreated;
        // What was chosen before lets go: a new text is edited alone (a frame added to a text keeps it).
        if (mToolMode == kToolLinkedText && !mSelection.empty()) {
            moveSelectionToRedraw();
            result |= ViewResult::kSelectionChanged;
        }
        break;
    }
    case ViewOper::kComponentPress:
    case ViewOper::kRotationPress:
        // A plain click narrows the selection to the component under it, which the press had put
        // off in case a drag followed. With Shift the choice made at the press is left alone.
        if (!shift)
            moveSelectionToRedraw();
        if (mCurrentComponent) {
            addInvalObject(mCurrentComponent);
            if (!shift && !isSelected(mCurrentComponent))
                select(mCurrentComponent);
        }
        result |= ViewResult::kSelectionChanged;
        if (hitsAddressText(mCurrentComponent, x, y)) {
            mOperation = ViewOper::kEditingText;
            result |= ViewResult::kStartEditing;
        }
        break;
    case ViewOper::kEmptyPress:
        appendSelectionToRedraw();
        // A linked text keeps its own list of chosen frames, which clearing mSelection does not
        // touch, so the frames are let go while the text can still be found in the list.
        for (CFTComponent* component : mSelection)
            if (isClass(component, ComponentClass::kLinkedText))
                component->deselectAll();
        mSelection.clear();
        result = ViewResult::kSelectionChanged;
        break;
    case ViewOper::kSizing:
        result =
            (mToolMode == kToolAddNextFrame || mToolMode == kToolAddPreviousFrame) ? 0 : ViewResult::kCreated;
        // Sizing a new component runs straight into editing it, and EndOperation is given the
        // editing mode too.
        mOperation = ViewOper::kEditingText;
        result |= ViewResult::kStartEditing;
        // Selected before the operation ends, because in group mode endOperationOfTargets goes
        // through mSelection and would miss the new component.
        select(mCurrentComponent);
        endOperationOfTargets(operMode(ViewOper::kEditingText));
        result |= ViewResult::kGeometryChanged;
        break;
    case ViewOper::kResizing:
        endOperationOfTargets(operMode(ViewOper::kResizing));
        result |= ViewResult::kGeometryChanged;
        break;
    case ViewOper::kRubberBand:
        // The steps have already settled the selection; this only reports the band once more as it
        // ends.
        result = ViewResult::kRubberBand;
        mOperation = ViewOper::kIdle;
        break;
    case ViewOper::kMoving:
        // The move selected the current component: the selection covers it.
        endOperationOfTargets(operMode(ViewOper::kMoving));
        appendSelectionToRedraw();
        result |= ViewResult::kGeometryChanged;
        break;
    case ViewOper::kRotating:
        // Ended for the whole selection in any mode, to match startMove, which started the
        // rotation on each selected component.
        for (CFTComponent* component : mSelection)
            component->EndOperation(operMode(ViewOper::kRotating));
        appendSelectionToRedraw();
        result |= ViewResult::kGeometryChanged;
        break;
    // Dragging from a link handle does nothing in MouseMove, so only the release is reported.
    case ViewOper::kIncomingLinkPress:
        result = ViewResult::kIncomingLinkReleased;
        break;
    case ViewOper::kOutgoingLinkPress:
        result = ViewResult::kOutgoingLinkReleased;
        break;
    case ViewOper::kGuidelineCreated:
    case ViewOper::kGuidelineCreating:
        result = ViewResult::kCreated;
        break;
    case ViewOper::kGuidelinePress:
        mOperation = ViewOper::kIdle;
        break;
    case ViewOper::kGuidelineMoving:
        result = ViewResult::kOpenSmartFieldEditor;
        mOperation = ViewOper::kIdle;
        break;
    case ViewOper::kTableGuidePress:
        if (mCurrentComponent)
            appendSelectionToRedraw();
        break;
    case ViewOper::kTableGuideTracking:
        if (mCurrentComponent) {
            if (CFTTable* table = asTable(mCurrentComponent)) {
                // The highlight goes off before the operation on the table ends.
                table->setHighlightTrackingAtPoint(false, x, y, tolerance());
                table->EndOperation(operMode(ViewOper::kTableGuideTracking));
            }
            appendSelectionToRedraw();
            result |= ViewResult::kTableTrackingEnded;
        }
        break;
    default: // idle, handle press, editing, cell selection
        break;
    }
    // Other tools serve for one gesture and give way to selection; rotation stays on until
    // something else changes it, such as a drag in an element without an inner hole.
    if (mToolMode != kToolRotation)
        mToolMode = kToolSelect;
    // Snap lines never outlive the gesture.
    mVerticalSnapShownBefore = mVerticalSnapShown;
    mHorizontalSnapShownBefore = mHorizontalSnapShown;
    mVerticalSnapShown = false;
    mHorizontalSnapShown = false;
    return result | ViewResult::kSnapLinesChanged;
}

// ---- double and right clicks

int CFTACoreView::MouseLDoubleClick(double x, double y, int modifiers)
{
    bool selected = false;
    actionType action = kActionBody;
    CFTComponent* picked = PickObject(x, y, selected, action, modifiers);
    if (!picked)
        return 0;
    mCurrentComponent = picked;
    // The outline of an address panel offers nothing to edit, so the component just made current
    // is let go again.
    if (action == kActionOutline && isClass(picked, ComponentClass::kAddressPanel)) {
        mCurrentComponent = nullptr;
        return 0;
    }
    // Tested before the tool mode, so pictures and smart fields open their editors with any tool.
    // Command suppresses the picture editor, and the click then does nothing more.
    if (isType(picked, kCompPicture) || (isClass(picked, ComponentClass::kFilledBasicShape) &&
                                         picked->GetFillingType() == kFilledWithPicture))
        return has(modifiers, ViewModifier::kCommand) ? 0 : ViewResult::kOpenPictureEditor;
    if (isType(picked, kCompSmartField))
        return ViewResult::kOpenSmartFieldEditor;
    if (mToolMode != kToolSelect && mToolMode != kToolTextBox)
        return 0;
    mOperation = ViewOper::kEditingText;
    // Queues the old selection first, as selectAlone would drop it unpainted; deselectAll then
    // clears the choice inside the picked component before it is selected as a whole.
    moveSelectionToRedraw();
    picked->deselectAll();
    selectAlone(picked);
    return ViewResult::kStartEditing;
}

// Settles only what is selected; mOperation, the press point and the tool are left as they are.
int CFTACoreView::MouseRDown(double x, double y, int modifiers)
{
    bool selected = false;
    actionType action = kActionBody;
    mCurrentComponent = PickObject(x, y, selected, action, modifiers);
    if (!mCurrentComponent) {
        moveSelectionToRedraw();
        return ViewResult::kSelectionChanged;
    }
    // A right click on a selected component keeps the whole selection, so several components stay
    // chosen together.
    if (isSelected(mCurrentComponent))
        return 0;
    if (!has(modifiers, ViewModifier::kShift))
        moveSelectionToRedraw();
    select(mCurrentComponent);
    addInvalObject(mCurrentComponent);
    return ViewResult::kSelectionChanged;
}
