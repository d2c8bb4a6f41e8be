#pragma once
// A wrap outline as the wrapping routines walk it: the path flattened once into
// straight segments, one polygon per subpath, in single precision, with the
// path's fill rule and bounds. It is kept with its outline and rebuilt with it,
// so laying out a line never flattens a curve.

#include "text/WrapPoint.h"

#include <QPainterPath>
#include <QRectF>

#include <span>
#include <vector>

class FlattenedOutline
{
public:
    FlattenedOutline() = default;
    explicit FlattenedOutline(const QPainterPath& path);

    int subpathCount() const { return int(m_starts.size()); }
    // One subpath's points in path order; a closed subpath ends on its first point.
    std::span<const WrapPoint> subpath(int index) const;
    Qt::FillRule fillRule() const { return m_fillRule; }
    // The path's own bounds (of its curves, not of the flattened points).
    const QRectF& bounds() const { return m_bounds; }
    bool isEmpty() const { return m_points.empty(); }

    // Whether the point lies inside by the fill rule, every subpath taken as
    // closed: the hole of a ring is outside.
    bool contains(WrapPoint point) const;

private:
    std::vector<WrapPoint> m_points;
    std::vector<int> m_starts; // each subpath's first index into m_points
    Qt::FillRule m_fillRule = Qt::OddEvenFill;
    QRectF m_bounds;
};
