#pragma once
// Plane geometry of the kernel in canvas coordinates: points, y growing
// downwards, angles in radians (a positive angle turns clockwise on screen).

#include "base/KernelTypes.h"

class QPainterPath;
class QRectF;

// Turns (*x, *y) about (cx, cy) in place; nothing when a pointer is null.
void rotatePoint(double* x, double* y, double angle, double cx, double cy);

// True when (px, py) lies within d of the segment (x1, y1)-(x2, y2): the
// distance is taken from the segment's line, limited to the segment's bounding
// box grown by d. A segment of length 0 is never hit.
bool IsPointInRect(double px, double py, double x1, double y1, double x2, double y2, double d);

// True when segment (x1, y1)-(x2, y2) meets segment (x3, y3)-(x4, y4); touching
// at an end point counts.
bool IsLinesIntersected(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                        double y4);

// Size class of a label (groups 1 to 30), envelope (51 to 62) or postcard (81)
// of width x height points.
int getSizeGroupType(float width, float height, documentType type);

// For kWrapTextOnLeft / kWrapTextOnRight: path plus a quadrilateral reaching
// from the outline to the frame's right / left edge, so text keeps away from
// the object and everything on that side of it. frame is the unturned frame,
// angle the component's turn about the frame's centre. Other modes: path as is.
QPainterPath modifyPathForWrapType(const QPainterPath& path, textWrap mode, const QRectF& frame,
                                   double angle);
