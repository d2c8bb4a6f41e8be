/*
 * Makes the layout manager break lines to the length of concentric ellipses, by deriving each
 * line's width from its top. Changing the radii triggers a new layout, which asks for every line
 * rectangle again.
 */
#include "text/CCircleTextContainer.h"

#include "platform/text/LayoutManager.h"

#include <cmath>

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;
constexpr double kHalfPerimeterStep = 0.001;
} // namespace

CCircleTextContainer::CCircleTextContainer(const QSizeF& size) : sw::TextContainer(size) {}

void CCircleTextContainer::setRadius(double xRadius, double yRadius)
{
    // Compared before the members are overwritten; afterwards a change could no longer be seen.
    const bool changed = xRadius != _xRadius || yRadius != _yRadius;
    _xRadius = xRadius;
    _yRadius = yRadius;
    const QSizeF side(kContainerSide, kContainerSide);
    if (size() != side)
        setSize(side); // lays out again by itself
    else if (changed && layoutManager())
        layoutManager()->textContainerChangedGeometry(this);
}

float CCircleTextContainer::circumference(double rx, double ry)
{
    // "!(r > 0)" also refuses NaN radii.
    if (!(rx > 0) || !(ry > 0))
        return 0;
    if (rx == ry)
        return float(kTwoPi * rx);
    const double rx2 = rx * rx;
    const double ry2 = ry * ry;
    double sum = 0;
    for (double t = 0; t < kPi; t += kHalfPerimeterStep) {
        const double s = std::sin(t);
        // The root's argument lies between rx2 and ry2, so it is never negative: radii 1 and 2
        // give 4 at t = 0 and 1 at a quarter turn.
        sum += std::sqrt(ry2 - s * s * (ry2 - rx2)) * kHalfPerimeterStep;
    }
    return float(2 * sum);
}

QRectF CCircleTextContainer::lineFragmentRectForProposedRect(const QRectF& proposed, QRectF* remaining)
{
    if (remaining)
        *remaining = QRectF(proposed.x(), proposed.y() + proposed.height(), proposed.width(), kContainerSide);
    // With radii 200 and 150, a line whose top is at 20 gets the circumference for 180 and 130.
    const float width = circumference(_xRadius - proposed.y(), _yRadius - proposed.y());
    if (!(width > 0)) {
        if (remaining)
            *remaining = QRectF();
        return QRectF();
    }
    return QRectF(proposed.x(), proposed.y(), width, proposed.height());
}
