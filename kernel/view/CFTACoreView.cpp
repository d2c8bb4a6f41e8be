#include "kernel/view/CFTACoreView.h"

#include "foundation/CDDDrawer.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/components/CFTExtPicture.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/document/CFTACoreDoc.h"
#include "kernel/document/CFTDocumentController.h"

#include <algorithm>

CFTACoreView::CFTACoreView(CFTDocumentController* controller)
    : mDocumentController(controller), mDrawer(std::make_unique<CDDDrawer>(true))
{
}

CFTACoreView::~CFTACoreView() = default;

// ---- the current design element

CFTACoreDoc* CFTACoreView::currentElement() const
{
    return mDocumentController ? mDocumentController->currentElement() : nullptr;
}

const std::vector<CFTComponent*>& CFTACoreView::GetCurrentComponents() const
{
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
    if (component && !isSelected(component))
        mSelection.push_back(component);
}

void CFTACoreView::deselect(CFTComponent* component)
{
    if (component)
        std::erase(mSelection, component);
}

void CFTACoreView::addInvalObject(CFTComponent* component)
{
    if (component && std::find(mInvalObjects.begin(), mInvalObjects.end(), component) == mInvalObjects.end())
        mInvalObjects.push_back(component);
}

// ==== STUBS (to be replaced) ====
CFTComponent* CFTACoreView::PickDot(double, double, int* dot)
{
    if (dot)
        *dot = 0;
    return nullptr;
}
CFTComponent* CFTACoreView::PickObject(double, double, bool& selected, actionType&, int)
{
    selected = false;
    return nullptr;
}
CFTLayoutGuideline* CFTACoreView::PickLayoutGuideline(double, double, bool& selected, actionType&, int)
{
    selected = false;
    return nullptr;
}
CFTComponent* CFTACoreView::TestObject(double, double, bool& hit)
{
    hit = false;
    return nullptr;
}
CFTComponent* CFTACoreView::TestTextHolderObject(double, double, bool& hit)
{
    hit = false;
    return nullptr;
}
CFTComponent* CFTACoreView::HighlightedObject(double, double, bool& selected)
{
    selected = false;
    return nullptr;
}
bool CFTACoreView::UpdateHighlightedObject(double, double)
{
    return false;
}
bool CFTACoreView::isSmartSelectionMode() const
{
    return mSelection.size() > 1;
}
void CFTACoreView::selectAll() {}
void CFTACoreView::getSelObjectsRect(double*, double*, double*, double*) const {}
void CFTACoreView::GetObjectsBound(double*, double*, double*, double*) const {}
void CFTACoreView::getSelObjectsCenter(double*, double*) const {}
void CFTACoreView::getSelObjectsMedianCenter(double*, double*) const {}
void CFTACoreView::SendToFront(int, bool, CFTComponent*, unsigned) {}
void CFTACoreView::SendToBack(int, bool, CFTComponent*, unsigned) {}
void CFTACoreView::StepToFront(int, bool, CFTComponent*, unsigned) {}
void CFTACoreView::StepToBack(int, bool, CFTComponent*, unsigned) {}
CFTComponent* CFTACoreView::CreateTextBoxWithMouse()
{
    return nullptr;
}
CFTComponent* CFTACoreView::CreateFilledFieldWithMouse(compType)
{
    return nullptr;
}
CFTComponent* CFTACoreView::CreateFieldWithMouse(compType)
{
    return nullptr;
}
CFTComponent* CFTACoreView::CreateSeparatorWithMouse()
{
    return nullptr;
}
CFTComponent* CFTACoreView::CreateTextExtBoxWithMouse()
{
    return nullptr;
}
CFTComponent* CFTACoreView::CreateTextExtBoxWithMousePos()
{
    return nullptr;
}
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
CFTComponent* CFTACoreView::CreateTextBoxWithMousePos()
{
    return nullptr;
}
CFTPicture* CFTACoreView::CreatePicture(const CDDPicture&)
{
    return nullptr;
}
CFTExtPicture* CFTACoreView::CreateBackground(const CDDPicture&)
{
    return nullptr;
}
CFTComponent* CFTACoreView::CreateCircleTextAtPress(double, double)
{
    return nullptr;
}
CFTLayoutGuideline* CFTACoreView::CreateLayoutGuidelineWithMouse(guidelineType)
{
    return nullptr;
}
CFTLayoutGuideline* CFTACoreView::CreateLayoutGuidelineWithOrigin(guidelineType, double, int)
{
    return nullptr;
}
bool CFTACoreView::AddLayoutGuideline(CFTLayoutGuideline*, int)
{
    return false;
}
bool CFTACoreView::DeleteLayoutGuideline(CFTLayoutGuideline*, int)
{
    return false;
}
void CFTACoreView::DeleteCurrentLayoutGuidelines() {}
void CFTACoreView::DrawSelection() const {}
CFTComponent* CFTACoreView::endEditText(sw::TextView*)
{
    return mCurrentComponent;
}
int CFTACoreView::getCursorRectsByType(cursorType, SRect*, CFTComponent&)
{
    return 0;
}
bool CFTACoreView::SerializeComponents(CDDArchive&, std::vector<CFTComponent*>*)
{
    return false;
}
std::vector<CDDWrappingPath*> CFTACoreView::GetIntersectPathForRect(const QRectF&, double, double, double,
                                                                    double, double, const void*,
                                                                    textWrap) const
{
    return {};
}
