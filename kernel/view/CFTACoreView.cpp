/*
 * Picks, selects, creates and restacks the components of the current design element and draws
 * their handles. The element is looked up through the document controller at each use, so a switch
 * takes effect at once, and having none gives null, false or an empty list. Picks walk a list from
 * its end, which is the top of the stack, within a reach fixed in screen pixels. Components made
 * with the mouse are built from the press and current points in the public fields and pass through
 * addToCurrentList(), where ownership changes hands. With several things selected, the handles
 * belong to the group rectangle and not to a component.
 */
#include "kernel/view/CFTACoreView.h"

#include "base/GeometryUtils.h"
#include "foundation/CDDArchive.h"
#include "foundation/CDDDrawer.h"
#include "kernel/components/CFTAAddressText.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTAText.h"
#include "kernel/components/CFTBoxField.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/components/CFTExtPicture.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/components/TextWrapPaths.h"
#include "kernel/document/CFTACoreDoc.h"
#include "kernel/document/CFTDocumentController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace {

// What a click with the linked-text tool makes.
constexpr double kClickFrameWidth = 100;
constexpr double kClickFrameHeight = 50;
// A drag creates a linked text once it has gone this far in both directions.
constexpr double kLinkedTextDragPixels = 5;

// A 1 x 1 shape of the kind at the point, in the element's box style: the drag
// then sizes it.
template <class Shape> std::unique_ptr<CFTComponent> boxAt(QPointF at, CFTACoreDoc& element, compType type)
{
    auto shape = std::make_unique<Shape>(at.x(), at.y(), 1, 1, element.getDefaultBox());
    shape->setType(type);
    return shape;
}

} // namespace

CFTACoreView::CFTACoreView(CFTDocumentController* controller)
    : mDocumentController(controller), mDrawer(std::make_unique<CDDDrawer>(true))
{
}

CFTACoreView::~CFTACoreView() = default;

double CFTACoreView::zoom() const
{
    // NaN and infinity fall back to 1 as well. tolerance() divides 4.5 by this value, giving 2.25
    // points at zoom 2 and 9 points at zoom 0.5.
    return std::isfinite(mZoom) && mZoom > 0 ? mZoom : 1.0;
}

// ---- the current design element

CFTACoreDoc* CFTACoreView::currentElement() const
{
    return mDocumentController ? mDocumentController->currentElement() : nullptr;
}

const std::vector<CFTComponent*>& CFTACoreView::GetCurrentComponents() const
{
    // Static because the method returns a reference, which has to outlive the call.
    static const std::vector<CFTComponent*> none;
    const CFTACoreDoc* element = currentElement();
    return element ? element->GetComponents(mSide, mEditBackgroundMode) : none;
}

const std::vector<CFTLayoutGuideline*>& CFTACoreView::GetLayoutGuidelines() const
{
    static const std::vector<CFTLayoutGuideline*> none;
    const CFTACoreDoc* element = currentElement();
    return element ? element->GetLayoutGuidelines(mSide) : none;
}

bool CFTACoreView::LayoutGuidelinesVisible() const
{
    const CFTACoreDoc* element = currentElement();
    return element && element->LayoutGuidelinesVisible();
}

void CFTACoreView::SetLayoutGuidelinesVisible(bool visible)
{
    if (CFTACoreDoc* element = currentElement())
        element->SetLayoutGuidelinesVisible(visible);
}

// ---- selection bookkeeping

bool CFTACoreView::isSelected(const CFTComponent* component) const
{
    return component && std::find(mSelection.begin(), mSelection.end(), component) != mSelection.end();
}

void CFTACoreView::select(CFTComponent* component)
{
    // Keeps the selection free of duplicates and in the order of selecting; PickDot() searches it
    // in that order, and getSelObjectsCenter() would count a duplicate twice.
    if (component && !isSelected(component))
        mSelection.push_back(component);
}

void CFTACoreView::deselect(const CFTComponent* component)
{
    if (component)
        std::erase(mSelection, component);
}

// Accepts null and repeats, so UpdateHighlightedObject() can pass the old and the new component
// without checking either.
void CFTACoreView::addInvalObject(CFTComponent* component)
{
    if (component && std::find(mInvalObjects.begin(), mInvalObjects.end(), component) == mInvalObjects.end())
        mInvalObjects.push_back(component);
}

// ---- picking

CFTComponent* CFTACoreView::PickDot(double x, double y, int* dot)
{
    // In group mode the answer is null even when a handle is hit, because the handle belongs to
    // the group and to no single component. Callers must therefore judge a hit by *dot and not by
    // the returned pointer.
    int found = ViewDot::kNone;
    CFTComponent* picked = nullptr;
    if (isSmartSelectionMode()) {
        // The group's handles sit on the selection as it is now, whatever a
        // previous group resize left in the group rectangle.
        double gx = 0, gy = 0, gw = 0, gh = 0;
        getSelObjectsRect(&gx, &gy, &gw, &gh);
        found = CFTComponent::PickDot(x, y, tolerance(), gx, gy, gw, gh);
    } else {
        for (CFTComponent* component : mSelection) {
            // The assignment sits inside the test, so after a loop without a hit found holds
            // kNone. Where handles of two components overlap, the one selected first wins.
            if ((found = component->PickMyDot(x, y, tolerance())) != ViewDot::kNone) {
                picked = component;
                break;
            }
        }
    }
    if (dot)
        *dot = found;
    return picked;
}

// Without Command the topmost hit is returned at once. With Command the pick steps down through
// the stack: it takes the first unselected hit below a selected one, and starts again at the top
// when there is none. With A, B and C stacked upwards under the point, B selected gives A, and A
// selected gives C.
CFTComponent* CFTACoreView::PickObject(double x, double y, bool& selected, actionType& action, int modifiers)
{
    selected = false;
    const bool throughSelection = modifiers & ViewModifier::kCommand;
    const std::vector<CFTComponent*>& list = GetCurrentComponents();
    CFTComponent* top = nullptr;
    bool topSelected = false;
    CFTComponent* lastSelected = nullptr;
    CFTComponent* picked = nullptr;
    for (auto it = list.rbegin(); it != list.rend() && !picked; ++it) {
        selected = isSelected(*it);
        CFTComponent* hit = (*it)->PickMe(x, y, selected, tolerance(), action, modifiers);
        if (!hit)
            continue;
        if (!throughSelection)
            return hit;
        if (!top) {
            top = hit;
            topSelected = selected;
        }
        // Reached only with Command. An unselected hit above the selection is passed over here and
        // survives only as top, the fallback when nothing lies below the selection.
        if (selected)
            lastSelected = hit;
        else if (lastSelected)
            picked = hit; // the first one below the selection
    }
    // A plain pick that gets here has hit nothing. The flag still holds the state of the last
    // component tried, so it is cleared.
    if (!throughSelection) {
        selected = false;
        return nullptr;
    }
    // Nothing unselected lies below the selection, so the pick wraps round to the topmost hit. Its
    // own selected flag is restored, as the loop has since overwritten it.
    if (!picked) {
        picked = top;
        selected = topSelected;
    }
    // Marks a pick that moved to another component. When the only hit is the selected component
    // itself, picked equals lastSelected and the action set by PickMe() stays.
    if (picked && picked != lastSelected)
        action = kActionThroughSelection;
    return picked;
}

CFTLayoutGuideline* CFTACoreView::PickLayoutGuideline(double x, double y, bool& selected, actionType& action,
                                                      int modifiers)
{
    selected = false;
    // Guidelines that are not shown cannot be picked, and action is then left as the caller set
    // it.
    if (!LayoutGuidelinesVisible())
        return nullptr;
    const std::vector<CFTLayoutGuideline*>& guidelines = GetLayoutGuidelines();
    for (auto it = guidelines.rbegin(); it != guidelines.rend(); ++it) {
        if (CFTLayoutGuideline* hit = (*it)->PickMe(x, y, selected, tolerance(), action, modifiers))
            return hit;
    }
    return nullptr;
}

CFTComponent* CFTACoreView::TestObject(double x, double y, bool& hit)
{
    hit = false;
    const std::vector<CFTComponent*>& list = GetCurrentComponents();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (CFTComponent* answer = (*it)->TestMe(x, y, hit, tolerance()))
            return answer;
    }
    return nullptr;
}

CFTComponent* CFTACoreView::TestTextHolderObject(double x, double y, bool& hit)
{
    hit = false;
    const std::vector<CFTComponent*>& list = GetCurrentComponents();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        // Asking canSetText() first passes over components that take no text without running their
        // hit test, so they do not hide a text holder beneath them. The answer is the list's own
        // component, whereas TestObject() returns whatever TestMe() answers.
        if ((*it)->canSetText() && (*it)->TestMe(x, y, hit, tolerance()))
            return *it;
    }
    return nullptr;
}

// Uses the same hit test as a plain pick, but a hit that cannot be highlighted does not end the
// search, so a component below it can still be found. The action is only scratch space here.
CFTComponent* CFTACoreView::HighlightedObject(double x, double y, bool& selected)
{
    const std::vector<CFTComponent*>& list = GetCurrentComponents();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        selected = isSelected(*it);
        actionType action = kActionBody;
        CFTComponent* hit = (*it)->PickMe(x, y, selected, tolerance(), action, 0);
        if (hit && hit->canHighlighted())
            return hit;
    }
    selected = false;
    return nullptr;
}

// Answers whether the highlight changed. Both the component losing it and the one gaining it go on
// the redraw list; either may be null, when the pointer enters or leaves empty space.
bool CFTACoreView::UpdateHighlightedObject(double x, double y)
{
    bool selected = false;
    CFTComponent* highlighted = HighlightedObject(x, y, selected);
    if (highlighted == mHighlightedComponent)
        return false;
    addInvalObject(mHighlightedComponent);
    addInvalObject(highlighted);
    mHighlightedComponent = highlighted;
    return true;
}

// ---- selection geometry

bool CFTACoreView::isSmartSelectionMode() const
{
    // Group mode means two or more selected components, or a single linked text with two or more
    // selected frames. An empty selection gives false.
    if (mSelection.size() > 1)
        return true;
    // Asked at every drag step and cursor update: the frames are counted in
    // place, not copied out.
    return std::any_of(mSelection.begin(), mSelection.end(), [](const CFTComponent* component) {
        const auto* text = dynamic_cast<const CFTTextExt*>(component);
        return text && text->getSelectedBlocks().size() > 1;
    });
}

void CFTACoreView::selectAll()
{
    mSelection.clear();
    for (CFTComponent* component : GetCurrentComponents()) {
        if (!component->IsHidden())
            select(component);
        // A linked text keeps a frame selection of its own, which isSmartSelectionMode() counts,
        // so a lone text can still put the view into group mode.
        if (auto* text = dynamic_cast<CFTTextExt*>(component))
            text->selectAll();
    }
}

void CFTACoreView::getSelObjectsRect(double* x, double* y, double* w, double* h) const
{
    CFTACoreDoc::GetSelectionRectForComponents(x, y, w, h, mSelection);
}

void CFTACoreView::GetObjectsBound(double* left, double* top, double* right, double* bottom) const
{
    CFTACoreDoc::GetBoundForComponents(left, top, right, bottom, GetCurrentComponents());
}

// Averages the centres of the components, which differs from the middle of their span: centres at
// x 10, 20 and 90 give 40, not 50. The angle plays no part, since turning a box about its centre
// leaves the centre in place. An empty selection gives 0, 0, and nothing is written unless both
// pointers are given.
void CFTACoreView::getSelObjectsCenter(double* x, double* y) const
{
    if (!x || !y)
        return;
    double sumX = 0, sumY = 0;
    for (const CFTComponent* component : mSelection) {
        sumX += component->GetOriginX() + component->GetSizeX() / 2;
        sumY += component->GetOriginY() + component->GetSizeY() / 2;
    }
    const double n = mSelection.empty() ? 1.0 : double(mSelection.size());
    *x = sumX / n;
    *y = sumY / n;
}

void CFTACoreView::getSelObjectsMedianCenter(double* x, double* y) const
{
    double minX = 1000000, minY = 1000000, maxX = 0, maxY = 0;
    for (const CFTComponent* component : mSelection) {
        const double w = component->GetSizeX(), h = component->GetSizeY(), a = component->GetAngle();
        double px = component->GetOriginX(), py = component->GetOriginY();
        rotatePoint(&px, &py, a, px + w / 2, py + h / 2);
        const double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
        minX = std::min(minX, px);
        minY = std::min(minY, py);
        maxX = std::max(maxX, px + w * c + h * s);
        maxY = std::max(maxY, py + h * c + w * s);
    }
    if (x)
        *x = (minX + maxX) / 2;
    if (y)
        *y = (minY + maxY) / 2;
}

// ---- z-order

void CFTACoreView::SendToFront(int side, bool back, CFTComponent* component, unsigned index)
{
    reorder(&CFTACoreDoc::SendToFront, side, back, component, index);
}

void CFTACoreView::SendToBack(int side, bool back, CFTComponent* component, unsigned index)
{
    reorder(&CFTACoreDoc::SendToBack, side, back, component, index);
}

void CFTACoreView::StepToFront(int side, bool back, CFTComponent* component, unsigned index)
{
    reorder(&CFTACoreDoc::StepToFront, side, back, component, index);
}

void CFTACoreView::StepToBack(int side, bool back, CFTComponent* component, unsigned index)
{
    reorder(&CFTACoreDoc::StepToBack, side, back, component, index);
}

// Shared body of the four stacking commands, which differ only in the member function passed as
// step. It acts on the element at index, which need not be the current one, and does nothing when
// there is no such element.
void CFTACoreView::reorder(void (CFTACoreDoc::*step)(int, bool, CFTComponent*), int side, bool back,
                           CFTComponent* component, unsigned index)
{
    if (CFTACoreDoc* element = elementAt(index))
        (element->*step)(side, back, component);
}

// ---- creation

CFTACoreDoc* CFTACoreView::elementAt(unsigned index) const
{
    return mDocumentController ? mDocumentController->elementAt(int(index)) : nullptr;
}

// Sorting the coordinates makes the result independent of the drag's direction. A press at 50, 40
// dragged to 20, 90 gives the origin 20, 40 and the size 30 by 50, never a negative width or
// height.
QRectF CFTACoreView::dragRect() const
{
    return QRectF(QPointF(std::min(mPressX, mCurrentX), std::min(mPressY, mCurrentY)),
                  QPointF(std::max(mPressX, mCurrentX), std::max(mPressY, mCurrentY)));
}

CFTComponent* CFTACoreView::addToCurrentList(std::unique_ptr<CFTComponent> component)
{
    CFTACoreDoc* element = currentElement();
    // A side the element lacks would take nothing, and the component would
    // belong to no one.
    if (!element || !component || !element->GetComponentsPtr(mSide, mEditBackgroundMode))
        return nullptr;
    // Released only after the last check, so an early return still frees the component. From here
    // on the caller holds a plain pointer to something the element's list keeps.
    CFTComponent* added = component.release();
    element->AddObject(added, mSide, mEditBackgroundMode);
    return added;
}

// Takes the whole drag rectangle as its size at once, unlike the field shapes below, which start
// as 1 x 1 at the rectangle's top-left corner.
CFTComponent* CFTACoreView::CreateTextBoxWithMouse()
{
    CFTACoreDoc* element = currentElement();
    if (!element)
        return nullptr;
    const QRectF r = dragRect();
    return addToCurrentList(
        std::make_unique<CFTAText>(r.x(), r.y(), r.width(), r.height(), element->getDefaultText()));
}

CFTComponent* CFTACoreView::CreateFilledFieldWithMouse(compType type)
{
    CFTACoreDoc* element = currentElement();
    return element ? addToCurrentList(boxAt<CFTFilledBasicShape>(dragRect().topLeft(), *element, type))
                   : nullptr;
}

CFTComponent* CFTACoreView::CreateFieldWithMouse(compType type)
{
    CFTACoreDoc* element = currentElement();
    return element ? addToCurrentList(boxAt<CFTBoxField>(dragRect().topLeft(), *element, type)) : nullptr;
}

CFTComponent* CFTACoreView::CreateSeparatorWithMouse()
{
    // A separator is an ordinary box field with a diagonal line type, so it gets the same default
    // box style and starting size.
    return CreateFieldWithMouse(kCompLeftDiagonalLine);
}

CFTComponent* CFTACoreView::CreateTextExtBoxWithMouse()
{
    // The drag's own displacement: nothing is summed across steps, so nothing
    // carries over into a later gesture or another view.
    const double threshold = kLinkedTextDragPixels / zoom();
    // Falling short in either direction is enough to hold creation back. At zoom 2 the threshold
    // is 2.5 points, so a drag of 30 by 2 points creates nothing, while 3 by 3 does.
    if (std::fabs(mCurrentX - mPressX) < threshold || std::fabs(mCurrentY - mPressY) < threshold)
        return nullptr;
    const QRectF r = dragRect();
    return addLinkedText(r);
}

CFTComponent* CFTACoreView::CreateTextExtBoxWithMousePos()
{
    // The press point becomes the frame's top-left corner. The 100 by 50 size is in points, so the
    // frame looks larger on screen at a higher zoom.
    return addLinkedText(QRectF(mPressX, mPressY, kClickFrameWidth, kClickFrameHeight));
}

CFTTextExt* CFTACoreView::addLinkedText(const QRectF& frame)
{
    auto text = std::make_unique<CFTTextExt>();
    text->InitWithOneTextBlockHavingOrigin(
        {.x = frame.x(), .y = frame.y(), .width = frame.width(), .height = frame.height()});
    // What the user types first takes the element's text style, as a simple text does: a
    // run without a font would draw in the fallback and no size or font command could reach it.
    if (CFTACoreDoc* element = currentElement()) {
        // When the default text reports no font attributes, the new text simply keeps the look it
        // was constructed with.
        if (const auto look = element->getDefaultText()->GetFontAttr(nullptr))
            text->setStartingLook(*look);
    }
    // The cast is valid because addToCurrentList() returns the very object it was given, or null,
    // which stays null through the cast.
    return static_cast<CFTTextExt*>(addToCurrentList(std::move(text)));
}

// This and the three methods after it add no frame: each answers null and leaves *result
// unwritten. They are virtual, so a derived view supplies the behaviour, and a caller must not
// read *result without having set it first.
CFTComponent* CFTACoreView::AddPrevTextExtBoxWithMouse(int, int*)
{
    return nullptr;
}

CFTComponent* CFTACoreView::AddNextTextExtBoxWithMouse(int, int*)
{
    return nullptr;
}

CFTComponent* CFTACoreView::AddPrevTextExtBoxWithMousePos(int, int*)
{
    return nullptr;
}

CFTComponent* CFTACoreView::AddNextTextExtBoxWithMousePos(int, int*)
{
    return nullptr;
}

// A click gives a point and no size, so the component is made from the press point alone, with a
// starting text and the default category.
CFTComponent* CFTACoreView::CreateTextBoxWithMousePos()
{
    CFTACoreDoc* element = currentElement();
    if (!element)
        return nullptr;
    const CDDString text(QStringLiteral("Simple text"));
    return addToCurrentList(std::make_unique<CFTAAddressText>(
        mPressX, mPressY, textCategory(CFTAAddressText::kDefaultCategory), &text, element->getDefaultText()));
}

// The caller owns the returned picture until it adds it to a list. The origin 1, 1 and the size 1
// by 1 only hold the place until the caller sets the real geometry.
CFTPicture* CFTACoreView::CreatePicture(const CDDPicture& picture)
{
    auto* component = new CFTPicture(picture);
    component->SetOrigin(1, 1);
    component->SetSize(1, 1);
    return component;
}

// Needs a current element because the background is sized to cover that element's document from
// its origin. As with CreatePicture(), the result is in no list yet and belongs to the caller.
CFTExtPicture* CFTACoreView::CreateBackground(const CDDPicture& picture)
{
    const CFTACoreDoc* element = currentElement();
    if (!element)
        return nullptr;
    auto* background = new CFTExtPicture(picture);
    background->SetOrigin(0, 0);
    background->SetSize(element->getDocumentSizeX(0), element->getDocumentSizeY(0));
    return background;
}

CFTComponent* CFTACoreView::CreateCircleTextAtPress(double x, double y)
{
    CFTACoreDoc* element = currentElement();
    if (!element)
        return nullptr;
    auto circle = std::make_unique<CFTACircleText>(x, y, element->getDefaultText());
    // Fitted while the unique_ptr still holds it, so the circle already has its first geometry
    // when it enters the element's list.
    fitCircleToPoint(circle.get(), x, y);
    return addToCurrentList(std::move(circle));
}

// ---- layout guidelines

CFTLayoutGuideline* CFTACoreView::CreateLayoutGuidelineWithMouse(guidelineType type)
{
    // A horizontal guideline is placed by its y and a vertical one by its x, so only one
    // coordinate of the current point counts.
    CFTLayoutGuideline* guideline =
        CreateLayoutGuidelineWithOrigin(type, type == kGuidelineHorizontal ? mCurrentY : mCurrentX, mSide);
    // Guidelines are switched on once one has been made, because PickLayoutGuideline() ignores
    // them while they are hidden. A failed creation leaves their visibility alone.
    if (guideline)
        SetLayoutGuidelinesVisible(true);
    return guideline;
}

CFTLayoutGuideline* CFTACoreView::CreateLayoutGuidelineWithOrigin(guidelineType type, double position,
                                                                  int side)
{
    auto guideline = std::make_unique<CFTLayoutGuideline>(type, position);
    // The element takes the guideline over only when adding succeeds. On failure the unique_ptr
    // still owns it and frees it on return, so release() must stay after this test.
    if (!AddLayoutGuideline(guideline.get(), side))
        return nullptr;
    return guideline.release();
}

bool CFTACoreView::AddLayoutGuideline(CFTLayoutGuideline* guideline, int side)
{
    CFTACoreDoc* element = currentElement();
    return element && element->AddLayoutGuideline(guideline, side);
}

bool CFTACoreView::DeleteLayoutGuideline(CFTLayoutGuideline* guideline, int side)
{
    CFTACoreDoc* element = currentElement();
    return element && element->DeleteLayoutGuideline(guideline, side);
}

void CFTACoreView::DeleteCurrentLayoutGuidelines()
{
    if (CFTACoreDoc* element = currentElement())
        element->DeleteLayoutGuidelines(mSide);
}

// ---- drawing aids and editing

void CFTACoreView::DrawSelection() const
{
    // The scale has to be set before anything is drawn, as the same drawer is reused after the
    // zoom has changed.
    mDrawer->m_dScale = zoom();
    if (!isSmartSelectionMode()) {
        for (CFTComponent* component : mSelection)
            component->DrawSelection(mDrawer.get(), this);
        return;
    }
    double x = 0, y = 0, w = 0, h = 0;
    // Computed afresh from the selection, as in PickDot(), so the handles drawn are the ones that
    // can be hit.
    getSelObjectsRect(&x, &y, &w, &h);
    const double s = tolerance();
    // Walks a 3 by 3 grid over the group rectangle and skips its middle, which leaves eight
    // handles. With x 10 and w 100 the columns are centred on 10, 60 and 110. Each dot is one
    // tolerance wide, so it keeps the same size on screen at every zoom.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (i == 1 && j == 1)
                continue;
            mDrawer->DrawDot(x + w * i / 2 - s / 2, y + h * j / 2 - s / 2, s, s);
        }
    }
}

CFTComponent* CFTACoreView::endEditText(sw::TextView*)
{
    // The editor is not consulted; the answer is whichever component is current, which may be
    // null.
    return mCurrentComponent;
}

int CFTACoreView::getCursorRectsByType(cursorType type, SRect* rects, CFTComponent& component)
{
    const double halfSize = tolerance() / 2;
    // A single selection leaves the rectangles to the component itself. In group mode the
    // component passed in is ignored and the rectangles are those of the group, which counts as
    // selected by definition.
    if (!isSmartSelectionMode())
        return component.getCursorRectsByType(type, rects, isSelected(&component), halfSize);
    double x = 0, y = 0, w = 0, h = 0;
    getSelObjectsRect(&x, &y, &w, &h);
    return CFTComponent::getCursorRectsByType(type, rects, true, halfSize, x, y, w, h);
}

// A null list stands for the list being edited. The answer is false when there is no current
// element or it has no list for the current side, and the archive is then untouched.
bool CFTACoreView::SerializeComponents(CDDArchive& archive, std::vector<CFTComponent*>* list)
{
    if (!list) {
        CFTACoreDoc* element = currentElement();
        list = element ? element->GetComponentsPtr(mSide, mEditBackgroundMode) : nullptr;
    }
    return list && CFTACoreDoc::SerializeComponents(archive, list, true);
}

// ---- text wrap

std::vector<CDDWrappingPath*> CFTACoreView::GetIntersectPathForRect(const QRectF& rect, double dx, double dy,
                                                                    double cx, double cy, double angle,
                                                                    const void* container,
                                                                    textWrap wrap) const
{
    const CFTACoreDoc* element = currentElement();
    if (!element)
        return {};
    // Both lists of the current side take part, front first and then back, whatever
    // mEditBackgroundMode says, so the wrap does not depend on which list is being edited. The
    // spans only refer to the element's lists and copy no components.
    const std::array<std::span<CFTComponent* const>, 2> lists = {element->GetComponents(mSide, false),
                                                                 element->GetComponents(mSide, true)};
    return textWrapPathsAboveOwner(
        lists, container,
        {.rect = rect, .dx = dx, .dy = dy, .cx = cx, .cy = cy, .angle = angle, .wrap = wrap}, mDrawer.get());
}
