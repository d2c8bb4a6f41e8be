#include "foundation/CDDPen.h"

#include <QPen>

#include <array>
#include <initializer_list>

namespace {

using Pattern = std::initializer_list<int>;

// Dash, gap, ... in units of the line width; index = style - 1.
const std::array<Pattern, CDDPen::kDashStyleCount> kPatterns = {{
    {4, 2},
    {1, 4},
    {7, 3, 1, 3},
    {7, 3},
    {1, 2},
    {4, 6, 1, 3},
    {4, 6, 1, 3, 1, 3},
    {7, 3, 7, 3, 1, 3},
    {16, 3, 4, 3},
    {16, 3, 4, 3, 4, 3},
    {4, 2, 1, 2},
    {4, 2, 1, 2, 1, 2},
    {4, 2, 4, 2, 1, 2},
    {11, 2, 1, 2},
    {11, 2, 1, 2, 1, 2},
    {14, 6},
    {1, 8},
    {14, 6, 1, 6},
    {14, 6, 1, 6, 1, 6},
    {14, 6, 14, 6, 1, 6},
    {33, 6, 6, 6},
    {33, 6, 6, 6, 6, 6},
    {2, 1},
}};

} // namespace

QList<qreal> CDDPen::dashPattern() const
{
    QList<qreal> pattern;
    if (mStyle < 1 || mStyle > kDashStyleCount)
        return pattern;
    for (int entry : kPatterns[size_t(mStyle - 1)])
        pattern.append(float(entry * mWidth));
    return pattern;
}

void CDDPen::set(QPen& pen) const
{
    const QList<qreal> pattern = dashPattern();
    // Qt measures dashes in units of the pen width; a width of 0 or less would
    // give a pattern of zero length, which draws as solid.
    if (pattern.isEmpty() || !(mWidth > 0)) {
        pen.setStyle(Qt::SolidLine);
    } else {
        QList<qreal> units;
        units.reserve(pattern.size());
        for (qreal entry : pattern)
            units.append(entry / mWidth);
        pen.setDashPattern(units);
        pen.setDashOffset(0);
    }
    // Qt refuses negative widths; Cocoa draws them as its thinnest line, like Qt's 0.
    pen.setWidthF(mWidth > 0 ? mWidth : 0.0);
}
