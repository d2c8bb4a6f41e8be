#pragma once
// Which outlines a line of a linked text wraps around: the rule the editing view
// answers GetIntersectPathForRect by, and the test box the design element's
// answer shares.

#include "base/KernelTypes.h"

#include <QRectF>

#include <cstddef>
#include <span>
#include <vector>

class CDDDrawer;
class CDDWrappingPath;
class CFTComponent;

// The GetIntersectPathForRect arguments that say where the asking line lies.
struct TextWrapRequest
{
    QRectF rect;   // the line, in its container's coordinates
    double dx = 0; // added to rect
    double dy = 0;
    double cx = 0; // rect's corners, moved, are turned about (cx, cy)
    double cy = 0;
    double angle = 0;
    textWrap wrap = kWrapAny; // kWrapAny: every mode but kWrapNone
};

// The bounding box, in single precision, of rect's corners moved by (dx, dy) and
// turned by the angle about (cx, cy).
QRectF textWrapTestBox(const TextWrapRequest& request);

// The outlines of the components above list[textIndex] (the linked text whose
// container asks), from the top down, that are not linked texts, whose mode is
// not kWrapNone and matches the request, and whose bounds meet the test box.
// The outlines stay their components'. Empty when textIndex is not in the list.
std::vector<CDDWrappingPath*> textWrapPathsAbove(std::span<CFTComponent* const> list, std::size_t textIndex,
                                                 const TextWrapRequest& request, CDDDrawer* drawer);

// The outlines above the linked text that owns container (textWrapPathsAbove),
// in the first of the lists that holds such a text, lists searched in order:
// the editing view hands its current side's front and back lists, the design
// element all of its sides', so screen and print wrap alike. Empty when no list
// holds the owner.
std::vector<CDDWrappingPath*> textWrapPathsAboveOwner(std::span<const std::span<CFTComponent* const>> lists,
                                                      const void* container, const TextWrapRequest& request,
                                                      CDDDrawer* drawer);
