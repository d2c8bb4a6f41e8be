/*
 * Draws and edits a straight rule that is kept as an origin and a signed width and height, the
 * longer of which decides its direction. While it is being created, dragging adds to both sizes
 * freely, so the direction may flip in mid-drag, and drawing hides the shorter size by way of the
 * computed end point. Ending the operation makes that lasting: the shorter size becomes 0 and a
 * negative length is turned round. Picking tests the drawn bounds grown by the tolerance, while
 * the handles are tested at the two ends. The rule's own pen, not the outline pen of the base,
 * gives the width, the bounds and the archived value.
 */
#include "kernel/components/CFTSeparator.h"

#include "foundation/ArchiveKeys.h"
#include "foundation/CDDArchive.h"
#include "foundation/CDDDrawer.h"
#include "kernel/components/CFTViewContext.h"
#include "kernel/components/ComponentHandles.h"

#include <QPointF>

#include <algorithm>
#include <cmath>

// ---- lifecycle

CFTSeparator::CFTSeparator(CFTComponent*) {}

// Without a template the colour and pen keep their defaults. The template is only read here and no
// pointer to it is kept.
CFTSeparator::CFTSeparator(double x, double y, double width, double height, CFTComponent* defaults)
    : CFTComponent(x, y, width, height)
{
    if (defaults) {
        mColor.copy(defaults->GetStrokeColor());
        mPen.mWidth = double(float(defaults->GetStrokeWidth()));
    }
}

bool CFTSeparator::isVertical() const
{
    // Signs are ignored, so a drag upwards or to the left counts by its length: a size of 10 by
    // -40 is vertical.
    return std::fabs(mdSizeY) > std::fabs(mdSizeX);
}

QPointF CFTSeparator::endPoint() const
{
    // The shorter size is left out, so a half-finished drag of 80 by 7 is still drawn level.
    return isVertical() ? QPointF(mdOriginX, mdOriginY + mdSizeY) : QPointF(mdOriginX + mdSizeX, mdOriginY);
}

// ---- picking and handles

CFTComponent* CFTSeparator::PickMe(double x, double y, bool&, double t, actionType&, int)
{
    const QRectF r = GetNSDrawRect(true, t);
    // The rectangle was rounded to float, so the point is rounded the same way before the edges
    // are compared.
    const float px = float(x), py = float(y);
    const bool inside = px >= r.left() && px < r.right() && py >= r.top() && py < r.bottom();
    return inside ? this : nullptr;
}

int CFTSeparator::PickMyDot(double x, double y, double t)
{
    const bool vertical = isVertical();
    // The origin is tested first, so it wins on a rule so short that both ends lie within t.
    if (std::fabs(x - mdOriginX) < t && std::fabs(y - mdOriginY) < t)
        return vertical ? 9 : 6;
    if (std::fabs(x - (mdOriginX + mdSizeX)) < t && std::fabs(y - (mdOriginY + mdSizeY)) < t)
        return vertical ? 11 : 14;
    return 0;
}

int CFTSeparator::getCursorRectsByType(cursorType type, SRect* rects, bool selected, double t)
{
    // The cursor shows along the rule's direction only. The caller's array needs room for two
    // rectangles.
    if (!selected || !rects || type != (isVertical() ? kCursorTopBottom : kCursorLeftRight))
        return 0;
    rects[0] = SRect{mdOriginX - t, mdOriginY - t, 2 * t, 2 * t};
    rects[1] = SRect{mdOriginX + mdSizeX - t, mdOriginY + mdSizeY - t, 2 * t, 2 * t};
    return 2;
}

// ---- interactive operations

void CFTSeparator::StartOperation(operMode mode, const CFTViewContext* view, int modifiers, int dot)
{
    // Set before the base runs; from here until EndOperation, MoveDot stretches the rule itself
    // instead of asking the base.
    if (mode == 1 || mode == 6)
        m_bIsCreating = true;
    CFTComponent::StartOperation(mode, view, modifiers, dot);
}

void CFTSeparator::EndOperation(operMode mode)
{
    CFTComponent::EndOperation(mode);
    // The direction must be read before a size is cleared. With origin x 100 and size -40 by 5 the
    // rule is horizontal: the height becomes 0, then the origin moves to 60 and the width becomes
    // 40, so both ends stay in place.
    if (isVertical())
        mdSizeX = 0;
    else
        mdSizeY = 0;
    if (mdSizeX < 0) {
        mdOriginX += mdSizeX;
        mdSizeX = -mdSizeX;
    }
    if (mdSizeY < 0) {
        mdOriginY += mdSizeY;
        mdSizeY = -mdSizeY;
    }
    m_bIsCreating = false;
    invalidateWrapPath();
}

void CFTSeparator::MoveDot(int& dot, double dx, double dy, const CFTViewContext* view)
{
    if (!m_bIsCreating) {
        CFTComponent::MoveDot(dot, dx, dy, view);
        return;
    }
    mdSizeX += dx;
    mdSizeY += dy;
    invalidateWrapPath();
}

// ---- drawing and bounds

void CFTSeparator::Draw(CDDDrawer* drawer, bool, const CFTComponentsInterface*, bool, bool)
{
    if (!drawer)
        return;
    const QPointF end = endPoint();
    drawer->StrokeLine(mdOriginX, mdOriginY, end.x(), end.y(), &mColor, &mPen, 0);
}

void CFTSeparator::DrawSelection(CDDDrawer* drawer, const CFTViewContext* view)
{
    if (!drawer || !view)
        return;
    const double s = componenthandles::dotSide(view);
    for (const QPointF& p : {QPointF(mdOriginX, mdOriginY), endPoint()})
        drawer->DrawDot(p.x() - s / 2, p.y() - s / 2, s, s);
}

void CFTSeparator::GetDrawRect(double* left, double* top, double* right, double* bottom, bool, bool) const
{
    const double p = GetStrokeWidth();
    putEdges(left, top, right, bottom, mdOriginX - p / 2, mdOriginY - p / 2,
             std::max(mdOriginX + mdSizeX + p, 1.0), std::max(mdOriginY + mdSizeY + p, 1.0));
}

QRectF CFTSeparator::GetNSDrawRect(bool wide, double t) const
{
    double L, T, R, B;
    GetDrawRect(&L, &T, &R, &B, false, false);
    // A horizontal rule is grown by t in its length and by the larger of pen and t across it, half
    // on each side, so a hairline can still be hit.
    const double p = GetStrokeWidth(), across = std::max(p, t);
    QRectF r;
    if (wide && isVertical())
        r = QRectF(L - across / 2, T - t / 2, (R - L) + across, (B - T) + t);
    else if (wide)
        r = QRectF(L - t / 2, T - across / 2, (R - L) + t, (B - T) + across);
    else if (!isVertical())
        r = QRectF(L, T - p / 2, R - L, (B - T) + p);
    else
        r = QRectF(L - p / 2, T, (R - L) + p, B - T);
    return QRectF(float(r.x()), float(r.y()), float(r.width()), float(r.height()));
}

// ---- the pen

void CFTSeparator::SetLineStyle(lineStyle style)
{
    // The cached shadow was made with the old line style and has to be built again.
    mPen.mStyle = style;
    mShadow.invalidateCache();
}

bool CFTSeparator::Serialize(const CDDArchive& archive, std::vector<CFTComponent*>* list)
{
    CFTComponent::Serialize(archive, list);
    // The base wrote or read the outline pen under the same key: the rule's own pen wins.
    if (archive.m_bStoring)
        archive.SetData(ArchiveKey::PenWidth, mPen);
    else
        archive.GetData(ArchiveKey::PenWidth, mPen);
    return true;
}
