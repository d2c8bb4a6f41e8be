#pragma once
// Where a window opens on a screen's visible area. Frames are whole windows as
// the window manager draws them, the title strip and borders counted in.
#include <QRect>
#include <QSize>

namespace sw::WindowPlacement {

// The frame moved, and shrunk no smaller than `minimum`, until it lies whole in
// the area; one larger than the area even at its minimum keeps its top left
// corner, where the title strip starts, in the area.
QRect fitted(const QRect& frame, const QSize& minimum, const QRect& area);

// A panel's frame that covers part of its owner's, moved beside the owner: to
// its right where the area has room, else to its left, level with the owner's
// top as far as the area allows. Left where it is when it covers nothing of the
// owner or neither side has room.
QRect beside(const QRect& panel, const QRect& owner, const QRect& area);

// The frame centred over another (a dialog over the window it belongs to).
QRect centredOver(const QRect& frame, const QRect& over);

} // namespace sw::WindowPlacement
