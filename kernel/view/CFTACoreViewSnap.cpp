#include "kernel/components/CFTComponent.h"
#include "kernel/view/CFTACoreView.h"

#include <algorithm>
#include <cmath>

namespace {

bool isCornerDot(int dot)
{
    return dot == ViewDot::kTopLeft || dot == ViewDot::kBottomLeft || dot == ViewDot::kTopRight ||
           dot == ViewDot::kBottomRight;
}

// The best snap of one axis of a move: which moving edge lands on which target.
struct EdgeSnap
{
    float correction = 0;
    float position = 0; // the moved edge before the correction
    const CFTSnapObject* moving = nullptr;
    const CFTSnapObject* target = nullptr;

    bool found() const { return target != nullptr; }
};

// Every moving edge, shifted by the step, searched among the targets; the
// smallest correction wins, the earliest edge among equals. An edge landing
// exactly on a target is a find like any other, so it is kept. When many
// edges move (a group) the targets are sorted once, which costs more than a
// few linear searches but far less than hundreds.
EdgeSnap snapMovingEdges(const SnapTable& from, const SnapTable& to, SnapIndex& index, double step,
                         float tolerance)
{
    constexpr int kIndexedFrom = 16;
    const bool indexed = from.count() > kIndexedFrom;
    if (indexed)
        index.build(to);
    EdgeSnap best;
    from.forEach([&](float value, const CFTSnapObject* moving) {
        const float candidate = float(value + step);
        const CFTSnapObject* target = nullptr;
        const float d = indexed ? index.find(candidate, tolerance, &target)
                                : CFTACoreView::getSnap(candidate, to, tolerance, &target);
        if (target && (!best.found() || std::fabs(d) < std::fabs(best.correction)))
            best = {d, candidate, moving, target};
    });
    return best;
}

} // namespace

float CFTACoreView::getSnap(float value, const SnapTable& table, float tolerance, const CFTSnapObject** hit)
{
    float best = 0;
    const CFTSnapObject* found = nullptr;
    if (tolerance > 0) {
        table.forEach([&](float entry, const CFTSnapObject* object) {
            if (!(entry - tolerance < value && value < entry + tolerance))
                return;
            const float d = entry - value;
            if (!found || std::fabs(d) < std::fabs(best)) {
                best = d;
                found = object;
            }
        });
    }
    if (hit)
        *hit = found;
    return best;
}

int CFTACoreView::MoveSelected(double dx, double dy, int modifiers, double* correctionX, double* correctionY)
{
    const bool verticalBefore = mVerticalSnapShown, horizontalBefore = mHorizontalSnapShown;
    EdgeSnap x, y;
    if (!(modifiers & ViewModifier::kCommand) && !mCurrentGuideline) {
        FillSnapArrays(false);
        const float t = float(tolerance());
        if (dx != 0)
            x = snapMovingEdges(mSnap.xFrom, mSnap.xTo, mSnap.xToIndex, dx, t);
        if (dy != 0)
            y = snapMovingEdges(mSnap.yFrom, mSnap.yTo, mSnap.yToIndex, dy, t);
    }
    if (correctionX)
        *correctionX = x.correction;
    if (correctionY)
        *correctionY = y.correction;
    dx += x.correction;
    dy += y.correction;

    if (mCurrentGuideline)
        mCurrentGuideline->Move(dx, dy, this);
    else
        for (CFTComponent* component : mSelection)
            component->Move(dx, dy, this);

    // The extents are read after the move, so the line spans both objects where they now lie.
    if (x.found())
        showVerticalSnapLine(x.position + x.correction,
                             std::min(x.target->getMinSnapYTo(), x.moving->getMinSnapYFrom()),
                             std::max(x.target->getMaxSnapYTo(), x.moving->getMaxSnapYFrom()));
    else
        hideVerticalSnapLine();
    if (y.found())
        showHorizontalSnapLine(y.position + y.correction,
                               std::min(y.target->getMinSnapXTo(), y.moving->getMinSnapXFrom()),
                               std::max(y.target->getMaxSnapXTo(), y.moving->getMaxSnapXFrom()));
    else
        hideHorizontalSnapLine();
    return snapLinesResult(verticalBefore, horizontalBefore);
}

int CFTACoreView::MoveOperObjectDot(double dx, double dy, int modifiers, double, double, double* correctionX,
                                    double* correctionY)
{
    if (!mCurrentComponent || isGroupMode()) {
        if (correctionX)
            *correctionX = 0;
        if (correctionY)
            *correctionY = 0;
        return resizeGroup(dx, dy, modifiers);
    }
    return resizeCurrentComponent(dx, dy, modifiers, correctionX, correctionY);
}

// ---- helpers

// Group resizes never snap and leave the snap lines as they are.
int CFTACoreView::resizeGroup(double dx, double dy, int modifiers)
{
    const int dot = mCurrentDot;
    if (!(modifiers & ViewModifier::kShift) && isCornerDot(dot) && mGroupW > 0 && mGroupH > 0) {
        // The rising diagonal's corners grow one axis as the other shrinks.
        const double sign = (dot == ViewDot::kBottomLeft || dot == ViewDot::kTopRight) ? -1.0 : 1.0;
        if (mGroupW < mGroupH)
            dx = sign * mGroupW / mGroupH * dy;
        else
            dy = sign * mGroupH / mGroupW * dx;
    }
    const double oldX = mGroupX, oldY = mGroupY, oldW = mGroupW, oldH = mGroupH;
    int newDot = dot;
    CFTComponent::ChangeBoundWithDot(newDot, dx, dy, mGroupX, mGroupY, mGroupW, mGroupH);
    const bool flipX = (newDot ^ dot) & 8;
    const bool flipY = (newDot ^ dot) & 2;
    mCurrentDot = newDot;
    for (CFTComponent* component : mSelection)
        component->ResizeWithGroupSize(oldX, oldY, oldW, oldH, mGroupX, mGroupY, mGroupW, mGroupH, flipX,
                                       flipY);
    return 0;
}

int CFTACoreView::resizeCurrentComponent(double dx, double dy, int modifiers, double* correctionX,
                                         double* correctionY)
{
    CFTComponent& component = *mCurrentComponent;
    const bool verticalBefore = mVerticalSnapShown, horizontalBefore = mHorizontalSnapShown;
    const bool snapping = !(modifiers & ViewModifier::kCommand);
    double px = 0, py = 0;
    float snapX = 0, snapY = 0;
    const CFTSnapObject* targetX = nullptr;
    const CFTSnapObject* targetY = nullptr;
    if (snapping) {
        FillSnapArrays(true);
        component.GetDotCoord(mCurrentDot, &px, &py);
        // A turned component's handle moves both coordinates whatever its edge.
        const bool turned = component.GetAngle() != 0;
        const float t = float(tolerance());
        if (dx != 0 && ((mCurrentDot & ViewDot::kMovesVerticalEdge) || turned))
            snapX = getSnap(float(px + dx), mSnap.xTo, t, &targetX);
        if (dy != 0 && ((mCurrentDot & ViewDot::kMovesHorizontalEdge) || turned))
            snapY = getSnap(float(py + dy), mSnap.yTo, t, &targetY);
    }
    if (correctionX)
        *correctionX = snapX;
    if (correctionY)
        *correctionY = snapY;
    dx += snapX;
    dy += snapY;

    // A shape being drawn is free unless shift asks for proportions; for the
    // ellipse too, which would otherwise stay a circle from its 1-point start.
    if (mToolMode == kToolRectangle || mToolMode == kToolEllipse) {
        if (modifiers & ViewModifier::kShift)
            component.ModifyVectorForConstrain(mCurrentDot, &dx, &dy, 0);
    } else if (mToolMode != kToolCircleText) {
        component.ModifyVectorForConstrain(mCurrentDot, &dx, &dy, modifiers);
    }
    component.MoveDot(mCurrentDot, dx, dy, this);

    // Either direction of a snap shows its line: the handle lies on the target.
    const float hx = float(px + dx), hy = float(py + dy);
    if (targetX)
        showVerticalSnapLine(hx, std::min(targetX->getMinSnapYTo(), hy),
                             std::max(targetX->getMaxSnapYTo(), hy));
    else
        hideVerticalSnapLine();
    if (targetY)
        showHorizontalSnapLine(hy, std::min(targetY->getMinSnapXTo(), hx),
                               std::max(targetY->getMaxSnapXTo(), hx));
    else
        hideHorizontalSnapLine();
    return snapLinesResult(verticalBefore, horizontalBefore);
}

void CFTACoreView::showVerticalSnapLine(float x, float top, float bottom)
{
    mVerticalSnapShown = true;
    mVerticalSnapShownBefore = false;
    mVerticalSnapX = x;
    mVerticalSnapTop = top;
    mVerticalSnapBottom = bottom;
}

void CFTACoreView::showHorizontalSnapLine(float y, float left, float right)
{
    mHorizontalSnapShown = true;
    mHorizontalSnapShownBefore = false;
    mHorizontalSnapY = y;
    mHorizontalSnapLeft = left;
    mHorizontalSnapRight = right;
}

void CFTACoreView::hideVerticalSnapLine()
{
    mVerticalSnapShownBefore = mVerticalSnapShown;
    mVerticalSnapShown = false;
}

void CFTACoreView::hideHorizontalSnapLine()
{
    mHorizontalSnapShownBefore = mHorizontalSnapShown;
    mHorizontalSnapShown = false;
}

int CFTACoreView::snapLinesResult(bool verticalBefore, bool horizontalBefore) const
{
    const bool changed = mVerticalSnapShown || mHorizontalSnapShown || verticalBefore || horizontalBefore;
    return changed ? ViewResult::kSnapLinesChanged : 0;
}
