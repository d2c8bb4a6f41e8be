#pragma once
// What the wrapping text container asks of the world around its frame: the wrap
// outlines near a rectangle. The kernel answers it over its components'
// outlines; the container sees only this, the flattened shape and the mode.

#include "text/FlattenedOutline.h"

#include <QPointF>
#include <QRectF>

#include <vector>

// One outline as a query answers it. The shape belongs to its owner and is the
// same object in every answer, so it also tells two answers' outlines apart.
struct WrapOutline
{
    // How text flows around it (the kernel's textWrap numbers).
    static constexpr int kTextOnLeft = 0;   // text only on its left: it limits a line from the right
    static constexpr int kTextOnRight = 1;  // text only on its right: it limits a line from the left
    static constexpr int kNoTextBeside = 2; // a line it crosses from top to bottom has no room
    static constexpr int kNone = 3;         // never answered
    static constexpr int kLargerSide = 4;   // the side with more room, settled per line
    static constexpr int kAny = 5;          // only in a request: every mode but kNone

    const FlattenedOutline* shape = nullptr;
    int mode = kNone;
};

class WrapOutlineSource
{
public:
    struct Request
    {
        QRectF rect;                     // in the asking container's coordinates
        QPointF origin;                  // added to rect: the container on the design element
        QPointF centre;                  // rect's corners, moved, are turned about it
        double angle = 0;                // radians
        const void* requester = nullptr; // the asking container
        int mode = WrapOutline::kAny;
    };

    virtual ~WrapOutlineSource() = default;
    // Appends the outlines of the request's mode whose bounds meet the bounding
    // box of the moved and turned rectangle.
    virtual void appendOutlines(const Request& request, std::vector<WrapOutline>& outlines) const = 0;
};
