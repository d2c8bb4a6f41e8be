#pragma once
// Rules of handles and picking that the component kinds share (private to
// kernel/components).

#include "kernel/components/CFTViewContext.h"

#include <QPointF>

#include <cmath>
#include <numbers>

namespace componenthandles {

// Side of a selection dot: 4.5 screen points at the view's zoom (1 without a
// view or a usable zoom).
inline double dotSide(const CFTViewContext* view)
{
    return 4.5 / (view && view->zoom() > 0 ? view->zoom() : 1.0);
}

// The cursor pair a turned component answers for the one asked: near a right
// angle the resize direction follows the turned rectangle, so left-right and
// top-bottom trade places, and so do the two diagonals.
inline int turnedCursorType(int type, double angle)
{
    constexpr double pi = std::numbers::pi;
    const bool nearRightAngle = angle != 0 && std::fabs(std::fabs(angle) - pi / 2) < pi / 4;
    return nearRightAngle && type >= 0 && type <= 3 ? type ^ 1 : type;
}

inline bool strictlyInside(const QPointF& p, double left, double top, double right, double bottom)
{
    return p.x() > left && p.x() < right && p.y() > top && p.y() < bottom;
}

} // namespace componenthandles
