// Lining the selected components up, spacing them along an axis or around the
// disc centre, and the paragraph alignment of selected texts. Every move and
// turn goes through a primitive, so a command undoes in one step.
#include "document/edit/ElementEditor.h"

#include "document/CCDDocument.h"
#include "document/edit/EditObserver.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/view/CFTCDView.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Works out where each selected component has to go from its measured edges, its origin and size,
// or its radius and angle, and hands the difference to a move, turn or radius primitive. A Step
// opened at the top of a command notes the undo manager's change count and names the undo step
// when the command's scope ends, if that count has changed by then. The edge and centre-line
// commands share alignEdges and alignCentreLine, and the four distribute commands share
// distributeSpacing. The disc commands work in polar terms about elementCentre.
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

// An Edge arrives here as an int, so the case numbers have to agree with the values of its
// enumerators. Whatever is not 0, 1 or 2 is read as the bottom edge.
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

// Built from origin and size, not from the box that edgeOf measures: origin 10 and size 40 give
// 30.
double centreOf(const CFTComponent* c, bool alongX)
{
    return originOf(c, alongX) + sizeOf(c, alongX) / 2;
}

// The midpoint of two opposite corners of the turned frame.
QPointF handleCentre(CFTComponent& c)
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    c.GetDotCoord(5, &x1, &y1);
    c.GetDotCoord(15, &x2, &y2);
    return QPointF((x1 + x2) / 2, (y1 + y2) / 2);
}

} // namespace

// The distance is signed, and the other axis gets 0, so a component moves along one axis only.
void ElementEditor::moveAlong(CFTComponent* c, bool alongX, double distance)
{
    moveComponentDxDy(*c, alongX ? distance : 0, alongX ? 0 : distance);
}

// Has to be constructed before the first edit, because the destructor compares against the count
// taken here. A null undo manager is allowed and leads to no naming.
ElementEditor::Step::Step(const ElementEditor& editor, const char* key)
    : m_undo(editor.undoManager()), m_before(m_undo ? m_undo->changeCount() : 0), m_key(key)
{
}

// Naming waits for the end of the scope, when it is known whether anything was registered: a
// command that returned early leaves the previous step's name alone. With nested steps the inner
// one closes first, so the outer key is the one that stays.
ElementEditor::Step::~Step()
{
    // A command run by undo or redo as an inverse leaves the step the name of the one it
    // undoes: Redo after undoing an insertion reads "Redo Insert ...", not "Redo Delete ...".
    if (m_key && m_undo && m_undo->changeCount() != m_before && !m_undo->isUndoing() && !m_undo->isRedoing())
        nameUnderWay(m_undo, m_key);
}

void ElementEditor::Step::nameUnderWay(sw::UndoManager* undo, const char* key)
{
    if (undo)
        undo->setActionName(swTr(key));
}

// Half the element's size on the side being shown, or the point 0, 0 when there is no element or
// no view.
QPointF ElementEditor::elementCentre() const
{
    const CFTCDDocument* element = m_document ? m_document->ftDocument() : nullptr;
    if (!element || !m_view)
        return QPointF();
    return QPointF(element->getDocumentSizeX(m_view->mSide) / 2,
                   element->getDocumentSizeY(m_view->mSide) / 2);
}

// ---- turns about the element's centre

void ElementEditor::rotateObjectByAngle(CFTComponent& c, double angle)
{
    registerPlaceInverse(c, [this, &c, angle] { rotateObjectByAngle(c, angle); });
    const QPointF centre = elementCentre();
    // The angle is a relative turn in radians, not a direction to reach, so callers subtract the
    // present angle first.
    c.Rotate(angle, centre.x(), centre.y());
    m_observer.invalidateObject(&c);
}

// Takes the change in radius, not the new radius: going from 30 to 40 needs a delta of 10.
void ElementEditor::changeObjectRadiusByDelta(CFTComponent& c, double delta)
{
    registerPlaceInverse(c, [this, &c, delta] { changeObjectRadiusByDelta(c, delta); });
    const QPointF centre = elementCentre();
    c.ChangeObjectRadius(delta, centre.x(), centre.y());
    m_observer.invalidateObject(&c);
}

double ElementEditor::getAngleOfObject(CFTComponent& c, const QPointF& centre)
{
    const QPointF m = handleCentre(c);
    const double dx = m.x() - centre.x(), dy = m.y() - centre.y();
    const double length = std::hypot(dx, dy);
    // A centre on the point has no direction: 0 rather than a division by zero.
    if (length == 0)
        return 0;
    // Rounding can push the quotient just past 1, where acos would give NaN, hence the clamp. As
    // acos covers only 0 to pi, the sign of dy picks the half: dx 0 with dy -5 gives pi/2, with dy
    // 5 it gives -pi/2.
    const double angle = std::acos(std::clamp(dx / length, -1.0, 1.0));
    return dy > 0 ? -angle : angle;
}

double ElementEditor::getRadiusOfObject(CFTComponent& c, const QPointF& centre)
{
    const QPointF m = handleCentre(c);
    return std::hypot(m.x() - centre.x(), m.y() - centre.y());
}

// ---- edges and centre lines

void ElementEditor::alignEdges(Edge edge)
{
    const Step named(*this, "CHANGE_ALIGN_COLUMN");
    if (!m_view)
        return;
    const std::vector<CFTComponent*> set = m_view->getSelContainerComponents();
    if (set.empty())
        return;
    // From the first component's edge: a fixed start value would pull
    // components lying beyond it onto it.
    const bool lowest = edge == kLeft || edge == kTop;
    // Left and top take the smallest edge, right and bottom the largest. Left edges at 30, 10 and
    // 50 give 10, so the moves are -20, 0 and -40.
    double target = edgeOf(set.front(), edge);
    for (const CFTComponent* c : set)
        target = lowest ? std::min(target, edgeOf(c, edge)) : std::max(target, edgeOf(c, edge));
    const bool alongX = edge == kLeft || edge == kRight;
    for (CFTComponent* c : set) {
        moveAlong(c, alongX, target - edgeOf(c, edge));
    }
}

void ElementEditor::alignComponentsLeft()
{
    alignEdges(kLeft);
}

void ElementEditor::alignComponentsRight()
{
    alignEdges(kRight);
}

void ElementEditor::alignComponentsTop()
{
    alignEdges(kTop);
}

void ElementEditor::alignComponentsBottom()
{
    alignEdges(kBottom);
}

void ElementEditor::alignCentreLine(bool alongX)
{
    const Step named(*this, "CHANGE_ALIGN_COLUMN");
    if (!m_view)
        return;
    const std::vector<CFTComponent*> set = m_view->getSelContainerComponents();
    if (set.empty())
        return;
    // A running midpoint, as users know it: centres at 0, 0 and 90 meet at 45.
    double line = centreOf(set.front(), alongX);
    // The first component is averaged with itself, which changes nothing. Later ones weigh more,
    // so the selection order matters: centres at 90, 0 and 0 meet at 22.5.
    for (const CFTComponent* c : set)
        line = (line + centreOf(c, alongX)) / 2;
    for (CFTComponent* c : set) {
        moveAlong(c, alongX, line - centreOf(c, alongX));
    }
}

// The name gives the direction of the shared line: components move along X until their centres lie
// on one vertical.
void ElementEditor::alignComponentsCenterVertically()
{
    alignCentreLine(true);
}

void ElementEditor::alignComponentsCenterHorizontally()
{
    alignCentreLine(false);
}

void ElementEditor::alignComponentsToDocumentCenter(bool alongX)
{
    const Step named(*this, "CHANGE_ALIGN_COLUMN");
    if (!m_view)
        return;
    const QPointF centre = elementCentre();
    for (CFTComponent* c : m_view->getSelContainerComponents()) {
        // Each component is centred by itself, so offsets between the selected ones along this
        // axis are lost.
        moveAlong(c, alongX, (alongX ? centre.x() : centre.y()) - centreOf(c, alongX));
    }
    m_observer.selectionChanged();
}

// ---- distribution along an axis

void ElementEditor::distributeSpacing(bool alongX, bool centres)
{
    if (!m_view)
        return;
    std::vector<CFTComponent*> set = m_view->getSelContainerComponents();
    // The outer two stay where they are, so it takes a third component to have something to move.
    if (set.size() <= 2)
        return;
    std::stable_sort(set.begin(), set.end(), [alongX](const CFTComponent* a, const CFTComponent* b) {
        return originOf(a, alongX) < originOf(b, alongX);
    });
    const CFTComponent* first = set.front();
    const CFTComponent* last = set.back();
    const auto middle = std::vector<CFTComponent*>(set.begin() + 1, set.end() - 1);
    if (centres) {
        // The span between the outer centres is cut into equal steps: centres at 10, 30 and 100
        // give a step of 45, and the middle one goes to 55.
        const double step = (centreOf(last, alongX) - centreOf(first, alongX)) / double(set.size() - 1);
        double q = centreOf(first, alongX);
        for (CFTComponent* c : middle) {
            moveAlong(c, alongX, q + step - centreOf(c, alongX));
            q = centreOf(c, alongX);
        }
        return;
    }
    // Space left between the outer two once the middle sizes are taken off. With the first at 0 to
    // 10, a middle of size 20 and the last starting at 100, 70 is free, the gap is 35 and the
    // middle starts at 45. Overfull rows give a negative gap, an equal overlap.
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

void ElementEditor::distributeComponentsSpacingHorizontally()
{
    distributeSpacing(true, false);
}

void ElementEditor::distributeComponentsSpacingVertically()
{
    distributeSpacing(false, false);
}

void ElementEditor::distributeComponentsCenterHorizontally()
{
    distributeSpacing(true, true);
}

void ElementEditor::distributeComponentsCenterVertically()
{
    distributeSpacing(false, true);
}

// ---- around the disc centre

bool ElementEditor::distributeCircleAlignMiddle()
{
    const Step named(*this, "CHANGE_ANGLE");
    if (!m_view)
        return false;
    const QPointF centre = elementCentre();
    std::vector<std::pair<CFTComponent*, double>> candidates;
    for (CFTComponent* c : m_view->getSelContainerComponents()) {
        const double radius = getRadiusOfObject(*c, centre);
        if (radius > 0)
            candidates.emplace_back(c, radius);
    }
    if (candidates.size() > 1) {
        double mean = 0;
        for (const auto& [c, radius] : candidates)
            mean += radius;
        mean /= double(candidates.size());
        // The radii were measured before the first change, so the mean stays fixed: 30 and 50 get
        // deltas of 10 and -10.
        for (const auto& [c, radius] : candidates)
            changeObjectRadiusByDelta(*c, mean - radius);
    }
    return true;
}

bool ElementEditor::distributeCircleSpacing()
{
    const Step named(*this, "CHANGE_ANGLE");
    if (!m_view)
        return false;
    const QPointF centre = elementCentre();
    std::vector<std::pair<double, CFTComponent*>> candidates;
    for (CFTComponent* c : m_view->getSelContainerComponents()) {
        // A component sitting on the centre has no direction and would claim a slot on the circle
        // for nothing.
        if (getRadiusOfObject(*c, centre) > 0)
            candidates.emplace_back(getAngleOfObject(*c, centre), c);
    }
    if (candidates.size() < 2)
        return false;
    // Equal angles keep their selection order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const double step = 2 * std::numbers::pi / double(candidates.size());
    for (size_t i = 0; i < candidates.size(); ++i) {
        CFTComponent* c = candidates[i].second;
        // Slot i lies at i * step - pi/2 in the terms of getAngleOfObject, and the turn is that
        // minus the present angle. Four components go to -90, 0, 90 and 180 degrees; one in slot 1
        // already at 0 is turned by 0.
        rotateObjectByAngle(*c, double(i) * step - getAngleOfObject(*c, centre) - std::numbers::pi / 2);
    }
    return true;
}

// ---- paragraph alignment

void ElementEditor::alignParagraphs(int code)
{
    const Step named(*this, "CHANGE_ALIGNMENT");
    if (!m_view)
        return;
    const std::vector<CFTComponent*> selection = m_view->mSelection;
    // The default text look changes even when nothing is selected.
    restyleDefault(DefaultStyle::kText, [code](CFTComponent& look) {
        look.SetAlignment(textAlignment((look.GetAlignment() & kAlignmentFlags) | code));
    });
    for (CFTComponent* c : selection) {
        // The upper four bits survive and the code replaces the lower ones: 0x12 with code 1
        // becomes 0x11. The code must fit in the lower four bits, or it would mix with the kept
        // flags.
        setAlignment(*c, textAlignment((c->GetAlignment() & kAlignmentFlags) | code));
        m_observer.invalidateObject(c);
        if (c->getClassID() == ComponentClass::kCircleText)
            m_observer.circleTextAligned(code);
    }
}
