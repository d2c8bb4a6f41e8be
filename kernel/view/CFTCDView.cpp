#include "kernel/view/CFTCDView.h"

#include "foundation/CDDDrawer.h"

CFTCDView::CFTCDView(CFTDocumentController* controller) : CFTACoreView(controller) {}

CFTCDView::~CFTCDView() = default;

void CFTCDView::setPainter(QPainter* painter)
{
    mDrawer->setPainter(painter);
}

// ==== STUBS (to be replaced) ====
std::vector<CDDWrappingPath*> CFTCDView::GetIntersectPathForRect(const QRectF&, double, double, double,
                                                                 double, double, const void*, textWrap) const
{
    return {};
}
CFTComponent* CFTCDView::AddPrevTextExtBoxWithMouse(int, int*)
{
    return nullptr;
}
CFTComponent* CFTCDView::AddNextTextExtBoxWithMouse(int, int*)
{
    return nullptr;
}
CFTComponent* CFTCDView::AddPrevTextExtBoxWithMousePos(int, int*)
{
    return nullptr;
}
CFTComponent* CFTCDView::AddNextTextExtBoxWithMousePos(int, int*)
{
    return nullptr;
}
void CFTCDView::Draw(double, double, double, double) const {}
void CFTCDView::DrawBack() const {}
CFTComponent* CFTCDView::endEditText(sw::TextView*)
{
    return nullptr;
}
QRectF CFTCDView::getNSSBRect() const
{
    return {};
}
compType CFTCDView::getTypeOfSelComponents() const
{
    return compType(0);
}
int CFTCDView::getDocumentIndexForComponent(const CFTComponent*) const
{
    return -1;
}
void CFTCDView::DeleteComponent(const CFTComponent*, int, bool, unsigned, bool) {}
void CFTCDView::InsertComponent(CFTComponent*, int, bool, unsigned, bool) {}
void CFTCDView::EreaseComponent(const CFTComponent*, bool) {}
void CFTCDView::setEditBackgroundMode(bool) {}
void CFTCDView::startEditText(sw::TextView*, QObject*, double, double) {}
void CFTCDView::startEditText(sw::TextView*, QObject*, CFTComponent*) {}
std::vector<CFTComponent*> CFTCDView::getSelContainerComponents() const
{
    return {};
}
std::vector<CFTComponent*> CFTCDView::getSelComponentsWithDocZOrder() const
{
    return {};
}
CFTTextExt* CFTCDView::CreateTextExtBoxWithBounds(double, double, double, double)
{
    return nullptr;
}
CFTACircleText* CFTCDView::CreateCircleTextWithBounds(double, double, double, double)
{
    return nullptr;
}
