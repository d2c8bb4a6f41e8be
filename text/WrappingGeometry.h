#pragma once
// Cutting a line of text around wrap outlines: segment and line crossings, the
// distance of a point from a line, and the two limits of a line fragment, where
// it may start and how wide it may be. Points are single precision and the
// arithmetic keeps to it except where a function says; coordinates are points on
// the design element, angles radians.

#include "text/WrapOutlineSource.h"
#include "text/WrapPoint.h"

#include <QPointF>

#include <span>

// The sum of the squared differences in single precision, its root in double.
double getDistance(WrapPoint a, WrapPoint b);
// The perpendicular distance of p from the line through a and b: products in
// single precision, the root and the division in double.
double distBetweenPointAndLine(WrapPoint p, WrapPoint a, WrapPoint b);
// Whether segment a-b meets segment c-d; a shared end point counts.
bool areLinesIntersected(WrapPoint a, WrapPoint b, WrapPoint c, WrapPoint d);
// The crossing of the infinite lines through a1, a2 and b1, b2; false for two
// vertical lines and for slopes within 0.001 of each other.
bool getLinesCrossPoint(WrapPoint* out, WrapPoint a1, WrapPoint a2, WrapPoint b1, WrapPoint b2);
// Every outline back to kLargerSide.
void setMostSpaceWrapForPaths(std::span<WrapOutline> outlines);

// A line of text on the design element: its corners, already turned by angle
// about centre.
struct WrapLine
{
    QPointF topLeft;
    QPointF bottomLeft;
    QPointF topRight;
    QPointF bottomRight;
    QPointF centre;
    double angle = 0;

    // The corners of rect turned by angle about centre.
    static WrapLine fromRect(const QRectF& rect, const QPointF& centre, double angle);
};

// Where the answers say a line has no room.
inline constexpr double kBlockedLineStart = 1000000.0;
inline constexpr double kBlockedLineWidth = 0.0;

// The x at which the line may start, in the frame's unturned position, past the
// outlines of modes 1 and 2; kBlockedLineStart when one blocks it. The top-left
// x itself (turned) for an empty list.
double getLeftProposedOriginLimitX(std::span<const WrapOutline> outlines, const WrapLine& line);
// The width a line starting at left may take before the outlines of modes 0 and
// 2, at most room; kBlockedLineWidth when one blocks it.
double getProposedSizeLimitX(double left, double room, std::span<const WrapOutline> outlines,
                             const WrapLine& line);
