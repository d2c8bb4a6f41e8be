#pragma once
// What a text frame asks of its surroundings: the outlines its text must wrap
// around. The design element and the editing view answer it.

#include "base/KernelTypes.h"

#include <QRectF>

#include <vector>

class CDDWrappingPath;

class CFTComponentsInterface
{
public:
    virtual ~CFTComponentsInterface() = default;

    // For a frame with rect, moved by (dx, dy) and turned by angle about (cx, cy);
    // requester is the asking frame, which never wraps around itself. The
    // outlines belong to their components.
    virtual std::vector<CDDWrappingPath*> GetIntersectPathForRect(const QRectF& rect, double dx, double dy,
                                                                  double cx, double cy, double angle,
                                                                  const void* requester,
                                                                  textWrap wrap) const = 0;
};
