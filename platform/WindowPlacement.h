#pragma once
// Where a window opens on a screen's visible area. Frames are whole windows as
// the window manager draws them, the title strip and borders counted in.
#include <QList>
#include <QRect>
#include <QSize>

namespace sw::WindowPlacement {

// The frame moved, and shrunk no smaller than `minimum`, until it lies whole in
// the area; one larger than the area even at its minimum keeps its top left
// corner, where the title strip starts, in the area.
QRect fitted(const QRect& frame, const QSize& minimum, const QRect& area);

struct Panel
{
    QRect panel;         // the panel as it would open
    QRect owner;         // the window it serves
    QList<QRect> others; // the other panels shown
    QRect area;
    int title = 22; // the height of a title strip
    // How narrow the owner may become to make room; 0: it keeps its width.
    int ownerMinimumWidth = 0;
    // The part of the owner a panel may cover where none fits beside it (its
    // canvas, not its bars and buttons); empty: any part.
    QRect ownerContent;
};

struct SideBySide
{
    QRect panel;
    QRect owner;
};

// A panel that would cover part of its owner or of another panel, moved beside
// the owner: to its right where the area has room, else to its left, level with
// the owner's top as far as the area allows, or below the panels already there.
// Where neither side has room but the area holds both side by side (the owner
// made narrower, down to its minimum width), the owner moves so that the panel
// stands at its right. Where nothing fits beside it, left where it is, the owner
// too, but for the title strips of the other panels (moved down, else up, off
// them where the area has room); unless it would then cover another panel or
// more of the owner than its content: then over that content, at its right
// (else left) edge, as high as it stands clear of the other panels.
SideBySide beside(const Panel& request);

struct Opening
{
    QRect frame;          // the window as it would open
    QList<QRect> windows; // the other windows shown (panels and dialogs not among them)
    QList<QRect> panels;  // the panels shown
    QRect area;
    int step = 0; // the height of a title strip
    // How narrow the window may become to stand clear of the panels; 0: it keeps its width.
    int minimumWidth = 0;
    // The part of the window a panel may stand over (its canvas, not its bars
    // and buttons), as it would open; empty: none.
    QRect content;
};

// A window that would open with its title strip over another window's, moved
// by whole steps down and to the right (else down and to the left, straight
// down; up only where no step down shows them) to the nearest place, whole in
// the area, that shows every other window's title strip. Where it would cover a
// panel beyond its content, it is made narrower (down to its minimum width) to
// stand clear of the panels beside it; among the places of one step, one clear
// of every panel is preferred, then one clear of them once narrowed. Left where
// it is when it hides no title strip (narrowed there too) or no step helps.
QRect cascaded(const Opening& request);

// The content of a window whose frame holds it at `content`, once the frame is
// `moved` (and resized): it keeps its margins to the frame's edges.
QRect contentMoved(const QRect& frame, const QRect& content, const QRect& moved);

struct Zoom
{
    QRect area;
    QList<QRect> panels; // the panels shown
    QSize minimum;       // the window's smallest frame
};

// The frame a zoomed window takes: the largest in the area that leaves every
// panel uncovered (a gap apart, as a panel stands beside a window), no smaller
// than the minimum; the whole area where the panels leave no such room.
QRect zoomed(const Zoom& request);

// The frame centred over another (a dialog over the window it belongs to).
QRect centredOver(const QRect& frame, const QRect& over);

} // namespace sw::WindowPlacement
