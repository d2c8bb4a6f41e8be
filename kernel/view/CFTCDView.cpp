#include "kernel/view/CFTCDView.h"

#include "foundation/CDDDrawer.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/components/TextWrapPaths.h"
#include "kernel/document/CFTACoreDoc.h"
#include "kernel/document/CFTDocumentController.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// A drag adds a frame once it has gone this far in either direction.
constexpr double kAddFrameDragPixels = 5;

// The kinds getTypeOfSelComponents counts as one: rectangle, line and the basic shapes.
compType countedType(compType type)
{
    const bool shape = type == kCompRectangle || type == kCompLine ||
                       (type >= kCompRectangularTriangleLeft && type <= kCompRightDiagonalLine);
    return shape ? kCompRectangle : type;
}

// A frame before or after the source's frames (CFTTextExt::kBeforeFirst or
// kAfterLast); the result bit says which. Null when the text refuses it.
CFTComponent* pushFrame(CFTTextExt& source, int mode, const QRectF& frame, int* result)
{
    if (source.pushTextBlock(mode, frame.x(), frame.y(), frame.width(), frame.height()) != 0)
        return nullptr;
    if (result)
        *result |=
            mode == CFTTextExt::kAfterLast ? ViewResult::kFrameAddedAfter : ViewResult::kFrameAddedBefore;
    return &source;
}

} // namespace

CFTCDView::CFTCDView(CFTDocumentController* controller) : CFTACoreView(controller) {}

CFTCDView::~CFTCDView() = default;

void CFTCDView::setPainter(QPainter* painter)
{
    mDrawer->setPainter(painter);
}

void CFTCDView::remakePicturesLater()
{
    mDrawer->m_bRemakesLater = true;
}

bool CFTCDView::morePainting() const
{
    return mDrawer->morePainting();
}

// ---- drawing

void CFTCDView::Draw(double x, double y, double w, double h) const
{
    mDrawer->beginPaint();
    mDrawer->m_dScale = zoom();
    // An empty or invalid rectangle paints everything.
    const QRectF region(x, y, w, h);
    const bool everything = !(w > 0 && h > 0);
    auto draw = [&](CFTComponent* component, bool selected) {
        if (everything || component->GetPaintedRect().intersects(region)) {
            component->Draw(mDrawer.get(), selected, this, component == mHighlightedComponent, false);
        } else if (auto* text = dynamic_cast<CFTTextExt*>(component)) {
            // Frames drawn elsewhere still need the text flowing through these.
            text->updateLayout(this);
        }
    };
    if (CFTACoreDoc* element = currentElement()) {
        for (CFTComponent* component : element->GetComponents(mSide, true))
            draw(component, isSelected(component));
        if (!mEditBackgroundMode) {
            const bool borders = mDocumentController->m_bShowObjectBorders;
            for (CFTComponent* component : element->GetComponents(mSide, false))
                draw(component, borders);
        }
    }
    if (mVerticalSnapShown)
        mDrawer->DrawSnapLine(mVerticalSnapX, mVerticalSnapTop, mVerticalSnapX, mVerticalSnapBottom);
    if (mHorizontalSnapShown)
        mDrawer->DrawSnapLine(mHorizontalSnapLeft, mHorizontalSnapY, mHorizontalSnapRight, mHorizontalSnapY);
}

void CFTCDView::DrawBack() const
{
    mDrawer->m_dScale = zoom();
}

CFTComponent* CFTCDView::endEditText(sw::TextView* editor)
{
    for (CFTComponent* component : GetCurrentComponents()) {
        if (component->isEditing()) {
            component->endEditText(editor);
            addInvalObject(component);
        }
    }
    return nullptr;
}

// ---- text wrap

std::vector<CDDWrappingPath*> CFTCDView::GetIntersectPathForRect(const QRectF& rect, double dx, double dy,
                                                                 double cx, double cy, double angle,
                                                                 const void* container, textWrap wrap) const
{
    const CFTACoreDoc* element = currentElement();
    if (!element)
        return {};
    const QRectF box =
        textWrapTestBox({.rect = rect, .dx = dx, .dy = dy, .cx = cx, .cy = cy, .angle = angle, .wrap = wrap});
    // The card's own outlines, and those of the components above the text: the
    // design element answers the same set when it lays the text out for print.
    std::vector<CDDWrappingPath*> paths = element->GetPathsForTextWrap(mDrawer.get(), box, true, wrap);
    const std::vector<CDDWrappingPath*> above =
        CFTACoreView::GetIntersectPathForRect(rect, dx, dy, cx, cy, angle, container, wrap);
    paths.insert(paths.end(), above.begin(), above.end());
    return paths;
}

// ---- frames added to the link source

CFTTextExt* CFTCDView::linkSourceInCurrentList() const
{
    auto* text = dynamic_cast<CFTTextExt*>(mLinkSource);
    if (!text)
        return nullptr;
    // Not merely in the current element: a text of another side or list would
    // grow where nothing is shown, and the view would then select it there.
    const std::vector<CFTComponent*>& list = GetCurrentComponents();
    return std::find(list.begin(), list.end(), mLinkSource) != list.end() ? text : nullptr;
}

CFTComponent* CFTCDView::addFrameByDrag(int mode, int* result)
{
    // The drag's own displacement: nothing is summed across steps, so nothing
    // carries over into a later gesture or another view.
    const double threshold = kAddFrameDragPixels / zoom();
    if (std::fabs(mCurrentX - mPressX) < threshold && std::fabs(mCurrentY - mPressY) < threshold)
        return nullptr;
    CFTTextExt* source = linkSourceInCurrentList();
    if (!source)
        return nullptr;
    return pushFrame(*source, mode, dragRect(), result);
}

CFTComponent* CFTCDView::addFrameByClick(int mode, int* result)
{
    CFTTextExt* source = linkSourceInCurrentList();
    const CFTACoreDoc* element = currentElement();
    if (!source || !element)
        return nullptr;
    const double left = element->getMarginLeft(mSide);
    const double width = element->getDocumentSizeX(mSide) - element->getMarginRight(mSide) - left;
    const double height = element->getDocumentSizeY(mSide) - element->getMarginBottom(mSide) - mPressY;
    // A click at or below the bottom margin leaves no room for a frame.
    if (height <= 0 || width <= 0)
        return nullptr;
    return pushFrame(*source, mode, QRectF(left, mPressY, width, height), result);
}

CFTComponent* CFTCDView::AddPrevTextExtBoxWithMouse(int, int* result)
{
    return addFrameByDrag(CFTTextExt::kBeforeFirst, result);
}

CFTComponent* CFTCDView::AddNextTextExtBoxWithMouse(int, int* result)
{
    return addFrameByDrag(CFTTextExt::kAfterLast, result);
}

CFTComponent* CFTCDView::AddPrevTextExtBoxWithMousePos(int, int* result)
{
    return addFrameByClick(CFTTextExt::kBeforeFirst, result);
}

CFTComponent* CFTCDView::AddNextTextExtBoxWithMousePos(int, int* result)
{
    return addFrameByClick(CFTTextExt::kAfterLast, result);
}

// ---- list operations

QRectF CFTCDView::getNSSBRect() const
{
    const QRectF r = dragRect();
    return QRectF(float(r.x()), float(r.y()), float(r.width()), float(r.height()));
}

compType CFTCDView::getTypeOfSelComponents() const
{
    if (mSelection.empty())
        return mToolMode == kToolSmartField ? kCompSmartField : kCompRectangle;
    std::map<compType, int> counts;
    for (const CFTComponent* component : mSelection)
        ++counts[countedType(component->getType())];
    compType most = compType(0);
    int highest = 0;
    bool shared = false;
    for (const auto& [type, count] : counts) {
        if (count > highest) {
            most = type;
            highest = count;
            shared = false;
        } else if (count == highest) {
            shared = true;
        }
    }
    return shared ? compType(0) : most;
}

int CFTCDView::getDocumentIndexForComponent(const CFTComponent* component) const
{
    if (!component || !mDocumentController)
        return -1;
    const std::vector<CFTACoreDoc*>& elements = mDocumentController->elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        for (const bool back : {false, true}) {
            const std::vector<CFTComponent*>& list = elements[i]->GetComponents(0, back);
            if (std::find(list.begin(), list.end(), component) != list.end())
                return int(i);
        }
    }
    return -1;
}

void CFTCDView::DeleteComponent(const CFTComponent* component, int side, bool back, unsigned index,
                                bool deselect)
{
    if (!component)
        return;
    if (deselect)
        this->deselect(component);
    // A partner left selected would outlive its component in the selection.
    this->deselect(component->GetLinked());
    if (CFTACoreDoc* element = elementAt(index))
        element->DeleteObject(component, side, back);
}

void CFTCDView::InsertComponent(CFTComponent* component, int side, bool back, unsigned index, bool select)
{
    CFTACoreDoc* element = elementAt(index);
    if (!component || !element)
        return;
    element->AddObject(component, side, back);
    if (select)
        this->select(component);
}

void CFTCDView::InsertComponentAt(CFTComponent* component, int side, bool back, unsigned index, int position,
                                  bool select)
{
    CFTACoreDoc* element = elementAt(index);
    if (!component || !element)
        return;
    element->InsertObjectAt(component, side, back, position);
    if (select)
        this->select(component);
}

int CFTCDView::GetComponentPosition(const CFTComponent* component, int side, bool back, unsigned index) const
{
    const CFTACoreDoc* element = elementAt(index);
    return element ? element->IndexOfObject(component, side, back) : -1;
}

void CFTCDView::MoveComponentTo(int side, bool back, CFTComponent* component, unsigned index, int position)
{
    if (CFTACoreDoc* element = elementAt(index))
        element->MoveObjectTo(side, back, component, position);
}

void CFTCDView::EreaseComponent(const CFTComponent* component, bool deselect)
{
    if (!component)
        return;
    if (deselect)
        this->deselect(component);
    if (CFTACoreDoc* element = currentElement())
        element->EreaseObject(component, mSide, mEditBackgroundMode);
}

void CFTCDView::setEditBackgroundMode(bool on)
{
    mSelection.clear();
    mEditBackgroundMode = on;
}

void CFTCDView::startEditText(sw::TextView* editor, sw::TextEditingHost* host, double x, double y)
{
    if (!mCurrentComponent)
        return;
    wrapEditedText();
    mCurrentComponent->startEditText(editor, host, x, y);
    addInvalObject(mCurrentComponent);
}

void CFTCDView::startEditText(sw::TextView* editor, sw::TextEditingHost* host, CFTComponent* component)
{
    if (component) {
        mCurrentComponent = component;
        mOperation = ViewOper::kEditingText;
    }
    if (!mCurrentComponent)
        return;
    wrapEditedText();
    mCurrentComponent->startEditText(editor, host);
    addInvalObject(mCurrentComponent);
}

// A frame lays its text around the outlines near it when it draws, not while it is edited: a
// text made by this very click has never been drawn, and would be edited as if nothing were near
// it, then drawn quite otherwise once the edit ends. It learns what it wraps around first.
void CFTCDView::wrapEditedText()
{
    if (auto* text = dynamic_cast<CFTTextExt*>(mCurrentComponent))
        text->updateLayout(this);
}

std::vector<CFTComponent*> CFTCDView::getSelContainerComponents() const
{
    std::vector<CFTComponent*> items;
    for (CFTComponent* component : mSelection) {
        const std::vector<CFTComponent*> sub = component->getSelectedItems();
        if (sub.empty())
            items.push_back(component);
        else
            items.insert(items.end(), sub.begin(), sub.end());
    }
    return items;
}

std::vector<CFTComponent*> CFTCDView::getSelComponentsWithDocZOrder() const
{
    std::vector<CFTComponent*> ordered;
    for (CFTComponent* component : GetCurrentComponents()) {
        for (const CFTComponent* selected : mSelection) {
            if (selected == component)
                ordered.push_back(component);
        }
    }
    return ordered;
}

CFTTextExt* CFTCDView::CreateTextExtBoxWithBounds(double x, double y, double w, double h)
{
    return addLinkedText(QRectF(x, y, w, h));
}

CFTACircleText* CFTCDView::CreateCircleTextWithBounds(double x, double y, double w, double h)
{
    CFTACoreDoc* element = currentElement();
    if (!element)
        return nullptr;
    auto circle = std::make_unique<CFTACircleText>(x, y, element->getDefaultText());
    circle->SetSize(w, h);
    return static_cast<CFTACircleText*>(addToCurrentList(std::move(circle)));
}
