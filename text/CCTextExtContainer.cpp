#include "text/CCTextExtContainer.h"

#include "text/WrappingGeometry.h"

#include "platform/text/LayoutManager.h"

namespace {

// The text kit's slack for sums of line heights: a line that fits exactly stays.
constexpr double kTolerance = 1e-4;
// A start or width the outlines leave within this of the line's own is no cut
// (turning the corners there and back costs a little precision).
constexpr double kUncut = 1e-3;
// A line an outline cuts is offered only with more room after its start, and
// more width, than this.
constexpr double kMinimumWidth = 40.0;

} // namespace

CCTextExtContainer::CCTextExtContainer(const QSizeF& size) : TextContainer(size) {}

CCTextExtContainer::CCTextExtContainer(const QSizeF& size, const WrapOutlineSource* ftInterface)
    : CCTextExtContainer(size)
{
    setFTComponentsInterface(ftInterface);
}

void CCTextExtContainer::setFTComponentsInterface(const WrapOutlineSource* ftInterface)
{
    if (ftInterface == m_ftInterface)
        return;
    m_ftInterface = ftInterface;
    changed();
}

void CCTextExtContainer::setOriginX(double x)
{
    if (x == mdOriginX)
        return;
    mdOriginX = x;
    changed();
}

void CCTextExtContainer::setOriginY(double y)
{
    if (y == mdOriginY)
        return;
    mdOriginY = y;
    changed();
}

void CCTextExtContainer::setAngle(double angle)
{
    if (angle == mdAngle)
        return;
    mdAngle = angle;
    changed();
}

void CCTextExtContainer::changed()
{
    if (layoutManager())
        layoutManager()->textContainerChangedGeometry(this);
}

void CCTextExtContainer::classifyAutomaticOutlines(const WrapLine& frame)
{
    const WrapPoint tl{float(frame.topLeft.x()), float(frame.topLeft.y())};
    const WrapPoint bl{float(frame.bottomLeft.x()), float(frame.bottomLeft.y())};
    const WrapPoint tr{float(frame.topRight.x()), float(frame.topRight.y())};
    const WrapPoint br{float(frame.bottomRight.x()), float(frame.bottomRight.y())};
    for (WrapOutline& outline : m_frameOutlines) {
        if (!outline.shape)
            continue;
        const QRectF& bounds = outline.shape->bounds();
        const float bx = float(bounds.x()), by = float(bounds.y());
        const float bw = float(bounds.width()), bh = float(bounds.height());
        const WrapPoint box[4] = {{bx, by}, {bx + bw, by}, {bx + bw, by + bh}, {bx, by + bh}};
        const auto crosses = [&box](WrapPoint from, WrapPoint to) {
            for (int i = 0; i < 4; ++i) {
                if (areLinesIntersected(box[i], box[(i + 1) % 4], from, to))
                    return true;
            }
            return false;
        };
        const double toLeft = distBetweenPointAndLine(box[0], tl, bl);
        const double toRight = distBetweenPointAndLine(box[2], tr, br);
        if (crosses(tl, bl))
            outline.mode = WrapOutline::kTextOnRight;
        else if (crosses(tr, br))
            outline.mode = WrapOutline::kTextOnLeft;
        else
            outline.mode = toRight > toLeft ? WrapOutline::kTextOnRight : WrapOutline::kTextOnLeft;
    }
    // The line's automatic outlines are among the frame's (the same owners'
    // objects): they take the frame's marks.
    for (WrapOutline& outline : m_lineOutlines) {
        if (outline.mode != WrapOutline::kLargerSide)
            continue;
        for (const WrapOutline& classified : m_frameOutlines) {
            if (classified.shape == outline.shape) {
                outline.mode = classified.mode;
                break;
            }
        }
    }
}

QRectF CCTextExtContainer::lineFragmentRectForProposedRect(const QRectF& proposed, QRectF* remaining)
{
    if (remaining)
        *remaining = QRectF();
    const double cw = size().width();
    const double ch = size().height();
    const double x = proposed.x();
    const double h = proposed.height();
    double y = proposed.y();
    const double w = cw - x;
    // Written to refuse NaN as well: such a line never fits.
    if (!(y + h <= ch + kTolerance))
        return QRectF();
    if (!m_ftInterface)
        return QRectF(x, y, w, h);
    // A line with no height never moves down, and nothing fits it.
    if (!(h > 0))
        return QRectF();

    const QPointF origin(mdOriginX, mdOriginY);
    const QPointF centre(mdOriginX + cw * 0.5, mdOriginY + ch * 0.5);
    const QRectF frame(origin, QSizeF(cw, ch));
    const WrapLine frameEdges = WrapLine::fromRect(frame, centre, mdAngle);
    // The outlines are the owners' objects; the marks of the automatic ones live
    // in these copies only, so every owner's outline stays automatic.
    for (;;) {
        m_lineOutlines.clear();
        m_ftInterface->appendOutlines({.rect = QRectF(x, y, w, h),
                                       .origin = origin,
                                       .centre = centre,
                                       .angle = mdAngle,
                                       .requester = this,
                                       .mode = WrapOutline::kAny},
                                      m_lineOutlines);
        if (m_lineOutlines.empty())
            return QRectF(x, y, w, h);
        m_frameOutlines.clear();
        m_ftInterface->appendOutlines({.rect = frame,
                                       .origin = QPointF(),
                                       .centre = centre,
                                       .angle = mdAngle,
                                       .requester = this,
                                       .mode = WrapOutline::kLargerSide},
                                      m_frameOutlines);
        classifyAutomaticOutlines(frameEdges);

        const WrapLine line = WrapLine::fromRect(QRectF(mdOriginX + x, mdOriginY + y, w, h), centre, mdAngle);
        const double left = getLeftProposedOriginLimitX(m_lineOutlines, line);
        const double start = left - mdOriginX;
        const double room = cw - start;
        const bool startUncut = start <= x + kUncut;
        if (room > kMinimumWidth || startUncut) {
            const double width = getProposedSizeLimitX(left, room, m_lineOutlines, line);
            // A line no outline shortens keeps its width, however narrow the frame.
            if (startUncut && width >= room - kUncut)
                return QRectF(x, y, w, h);
            if (room > kMinimumWidth && width > kMinimumWidth && mdOriginX + cw > left &&
                cw + kTolerance >= left + width - mdOriginX)
                return QRectF(start, y, width, h);
        }
        if (!(y + 2 * h <= ch + kTolerance))
            return QRectF();
        y += h;
    }
}
