/*
 * Stores all subpaths in one point array with a list of start indices, which subpath slices and
 * contains walks edge by edge.
 */
#include "text/FlattenedOutline.h"

#include <QPolygonF>

FlattenedOutline::FlattenedOutline(const QPainterPath& path)
    : m_fillRule(path.fillRule()), m_bounds(path.boundingRect())
{
    for (const QPolygonF& polygon : path.toSubpathPolygons()) {
        if (polygon.isEmpty())
            continue;
        m_starts.push_back(int(m_points.size()));
        for (const QPointF& p : polygon)
            m_points.push_back({float(p.x()), float(p.y())});
    }
}

std::span<const WrapPoint> FlattenedOutline::subpath(int index) const
{
    // The index must lie in 0 to subpathCount() - 1; it is not checked. The last subpath has no
    // successor and ends with the point array.
    const int begin = m_starts[size_t(index)];
    const int end = size_t(index) + 1 < m_starts.size() ? m_starts[size_t(index) + 1] : int(m_points.size());
    return std::span<const WrapPoint>(m_points.data() + begin, size_t(end - begin));
}

bool FlattenedOutline::contains(WrapPoint point) const
{
    // A ray to the right: its crossings decide even-odd, their directions the
    // winding number.
    int crossings = 0;
    int winding = 0;
    for (int s = 0; s < subpathCount(); ++s) {
        const std::span<const WrapPoint> points = subpath(s);
        for (size_t i = 0; i < points.size(); ++i) {
            const WrapPoint a = points[i];
            // Wrapping to the first point closes an open subpath; on a closed one it adds an edge
            // of no length, which the next test skips.
            const WrapPoint b = points[(i + 1) % points.size()];
            // Counting one end of the edge but not the other makes a shared corner count once, and
            // skipping level edges keeps the division below from being by zero.
            if ((a.y > point.y) == (b.y > point.y))
                continue;
            const double x = a.x + (double(point.y) - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y);
            if (point.x < x) {
                ++crossings;
                winding += b.y > a.y ? 1 : -1;
            }
        }
    }
    return m_fillRule == Qt::OddEvenFill ? (crossings & 1) != 0 : winding != 0;
}
