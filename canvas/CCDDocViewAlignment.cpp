// Lining the selected components up, spacing them along an axis or around the
// disc centre, and the paragraph alignment of selected texts.
#include "canvas/CCDDocView.h"

#include "kernel/components/CFTComponent.h"
#include "kernel/components/CFTDefComponentText.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/view/CFTCDView.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/ActionRouter.h"

#include <QAction>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int kTagAlongY = 101;
constexpr int kAlignmentFlags = 0xF0;

struct Box
{
    double left, top, right, bottom;
};

// The axis-parallel box around the turned component.
Box boxOf(const CFTComponent* c)
{
    Box box{};
    c->GetDrawRect(&box.left, &box.top, &box.right, &box.bottom, false, false);
    return box;
}

double edgeOf(const CFTComponent* c, int edge)
{
    const Box box = boxOf(c);
    switch (edge) {
    case 0:
        return box.left;
    case 1:
        return box.right;
    case 2:
        return box.top;
    default:
        return box.bottom;
    }
}

double originOf(const CFTComponent* c, bool alongX)
{
    return alongX ? c->GetOriginX() : c->GetOriginY();
}

double sizeOf(const CFTComponent* c, bool alongX)
{
    return alongX ? c->GetSizeX() : c->GetSizeY();
}

double centreOf(const CFTComponent* c, bool alongX)
{
    return originOf(c, alongX) + sizeOf(c, alongX) / 2;
}

} // namespace

void CCDDocView::moveAlong(CFTComponent* c, bool alongX, double distance)
{
    moveComponentDxDy(alongX ? distance : 0, alongX ? 0 : distance, c);
}

// ---- edges and centre lines

void CCDDocView::alignEdges(Edge edge)
{
    if (!m_ftView)
        return;
    const std::vector<CFTComponent*> set = m_ftView->getSelContainerComponents();
    if (set.empty())
        return;
    // From the first component's edge: a fixed start value would pull
    // components lying beyond it onto it.
    const bool lowest = edge == kLeft || edge == kTop;
    double target = edgeOf(set.front(), edge);
    for (const CFTComponent* c : set)
        target = lowest ? std::min(target, edgeOf(c, edge)) : std::max(target, edgeOf(c, edge));
    const bool alongX = edge == kLeft || edge == kRight;
    for (CFTComponent* c : set) {
        moveAlong(c, alongX, target - edgeOf(c, edge));
    }
    nameStep("CHANGE_ALIGN_COLUMN");
}

void CCDDocView::alignComponentsLeft(QObject*)
{
    alignEdges(kLeft);
}

void CCDDocView::alignComponentsRight(QObject*)
{
    alignEdges(kRight);
}

void CCDDocView::alignComponentsTop(QObject*)
{
    alignEdges(kTop);
}

void CCDDocView::alignComponentsBottom(QObject*)
{
    alignEdges(kBottom);
}

void CCDDocView::alignCentreLine(bool alongX)
{
    if (!m_ftView)
        return;
    const std::vector<CFTComponent*> set = m_ftView->getSelContainerComponents();
    if (set.empty())
        return;
    // A running midpoint, as users know it: centres at 0, 0 and 90 meet at 45.
    double line = centreOf(set.front(), alongX);
    for (const CFTComponent* c : set)
        line = (line + centreOf(c, alongX)) / 2;
    for (CFTComponent* c : set) {
        moveAlong(c, alongX, line - centreOf(c, alongX));
    }
    nameStep("CHANGE_ALIGN_COLUMN");
}

void CCDDocView::alignComponentsCenterVertically(QObject*)
{
    alignCentreLine(true);
}

void CCDDocView::alignComponentsCenterHorizontally(QObject*)
{
    alignCentreLine(false);
}

void CCDDocView::alignComponentsToDocumentCenter(QObject* sender)
{
    if (!m_ftView)
        return;
    auto* action = qobject_cast<QAction*>(sender);
    const bool alongX = !action || sw::ActionRouter::tag(action) != kTagAlongY;
    const QPointF centre = elementCentre();
    for (CFTComponent* c : m_ftView->getSelContainerComponents()) {
        moveAlong(c, alongX, (alongX ? centre.x() : centre.y()) - centreOf(c, alongX));
    }
    nameStep("CHANGE_ALIGN_COLUMN");
    selectionChanged();
}

// ---- distribution along an axis

void CCDDocView::distributeSpacing(bool alongX, bool centres)
{
    if (!m_ftView)
        return;
    std::vector<CFTComponent*> set = m_ftView->getSelContainerComponents();
    if (set.size() <= 2)
        return;
    std::stable_sort(set.begin(), set.end(), [alongX](const CFTComponent* a, const CFTComponent* b) {
        return originOf(a, alongX) < originOf(b, alongX);
    });
    const CFTComponent* first = set.front();
    const CFTComponent* last = set.back();
    const auto middle = std::vector<CFTComponent*>(set.begin() + 1, set.end() - 1);
    if (centres) {
        const double step = (centreOf(last, alongX) - centreOf(first, alongX)) / double(set.size() - 1);
        double q = centreOf(first, alongX);
        for (CFTComponent* c : middle) {
            moveAlong(c, alongX, q + step - centreOf(c, alongX));
            q = centreOf(c, alongX);
        }
        return;
    }
    double free = originOf(last, alongX) - (originOf(first, alongX) + sizeOf(first, alongX));
    for (const CFTComponent* c : middle)
        free -= sizeOf(c, alongX);
    const double gap = free / double(middle.size() + 1);
    double p = originOf(first, alongX) + sizeOf(first, alongX);
    for (CFTComponent* c : middle) {
        moveAlong(c, alongX, p + gap - originOf(c, alongX));
        p = originOf(c, alongX) + sizeOf(c, alongX);
    }
}

void CCDDocView::distributeComponentsSpacingHorizontally(QObject*)
{
    distributeSpacing(true, false);
}

void CCDDocView::distributeComponentsSpacingVertically(QObject*)
{
    distributeSpacing(false, false);
}

void CCDDocView::distributeComponentsCenterHorizontally(QObject*)
{
    distributeSpacing(true, true);
}

void CCDDocView::distributeComponentsCenterVertically(QObject*)
{
    distributeSpacing(false, true);
}

// ---- around the disc centre

void CCDDocView::distributeCircleAlignMiddleButton(QObject*)
{
    if (!m_ftView)
        return;
    const QPointF centre = elementCentre();
    std::vector<std::pair<CFTComponent*, double>> candidates;
    for (CFTComponent* c : m_ftView->getSelContainerComponents()) {
        const double radius = getRadiusOfObject(c, centre);
        if (radius > 0)
            candidates.emplace_back(c, radius);
    }
    if (candidates.size() > 1) {
        double mean = 0;
        for (const auto& [c, radius] : candidates)
            mean += radius;
        mean /= double(candidates.size());
        for (const auto& [c, radius] : candidates)
            changeObjectRadiusByDelta(c, mean - radius);
    }
    nameStep("CHANGE_ANGLE");
    selectMode(nullptr);
}

void CCDDocView::distributeCircleSpacingButton(QObject*)
{
    if (!m_ftView)
        return;
    const QPointF centre = elementCentre();
    std::vector<std::pair<double, CFTComponent*>> candidates;
    for (CFTComponent* c : m_ftView->getSelContainerComponents()) {
        if (getRadiusOfObject(c, centre) > 0)
            candidates.emplace_back(getAngleOfObject(c, centre), c);
    }
    if (candidates.size() < 2)
        return;
    // Equal angles keep their selection order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const double step = 2 * std::numbers::pi / double(candidates.size());
    for (size_t i = 0; i < candidates.size(); ++i) {
        CFTComponent* c = candidates[i].second;
        rotateObjectByAngle(c, double(i) * step - getAngleOfObject(c, centre) - std::numbers::pi / 2);
    }
    nameStep("CHANGE_ANGLE");
    selectMode(nullptr);
}

// ---- paragraph alignment

void CCDDocView::alignParagraphs(int code)
{
    if (!m_ftView)
        return;
    if (CFTCDDocument* element = ftDocument()) {
        CFTDefComponentText* look = element->getDefaultText();
        look->SetAlignment(textAlignment((look->GetAlignment() & kAlignmentFlags) | code));
    }
    static const char* const notifications[] = {"CircleTextLeftAlignment", "CircleTextCenterAlignment",
                                                "CircleTextRightAlignment", nullptr,
                                                "CircleTextJustifiedAlignment"};
    const std::vector<CFTComponent*> selection = selectionCopy();
    for (CFTComponent* c : selection) {
        setAlignment(textAlignment((c->GetAlignment() & kAlignmentFlags) | code), c);
        invalidateObject(c);
        if (c->getClassID() == ComponentClass::kCircleText)
            sw::NotificationCenter::defaultCenter().post(QString::fromLatin1(notifications[code]), window());
    }
    if (!selection.empty())
        nameStep("CHANGE_ALIGNMENT");
}

void CCDDocView::alignLeft(QObject*)
{
    alignParagraphs(0);
}

void CCDDocView::alignCenter(QObject*)
{
    alignParagraphs(1);
}

void CCDDocView::alignRight(QObject*)
{
    alignParagraphs(2);
}

void CCDDocView::alignJustify(QObject*)
{
    alignParagraphs(4);
}
