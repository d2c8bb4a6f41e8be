#pragma once
// Restores and saves a window's frame under "NSWindow Frame <name>" in the
// user defaults, on the screens there are now (see WindowFrame). A frame saved
// on a screen of another size than the one it would open on is placed anew
// where the application says (where a new session on this screen puts the
// window), else fitted onto this screen.
#include <QString>

#include <functional>

class QWidget;

namespace sw {

class Defaults;

namespace WindowFrames {

// The frame, in the stored form, the named window opens with on this screen
// when its stored one was saved on a screen of another size; empty: the stored
// one, fitted onto this screen.
using FramesAnew = std::function<QString(const QString& name)>;
void setFramesAnew(FramesAnew frames);

// Places the window by the stored frame, or by the one given anew for a frame
// saved on a screen of another size; false, leaving it alone, when none is
// stored or the stored one is malformed.
bool restore(QWidget* window, const QString& name, Defaults& defaults);
bool restore(QWidget* window, const QString& name);
void save(const QWidget* window, const QString& name, Defaults& defaults);
void save(const QWidget* window, const QString& name);
// Restores the window's frame now and saves it whenever the shown window
// moves or is resized, and when it is hidden.
void setAutosaveName(QWidget* window, const QString& name);
// Shows the window in front, the keys left with the window that has them (see
// ToolWindows::showWithoutKeys); the first time it also takes its frame from the
// defaults, kept whole on the screen, and starts saving it (a floating panel's
// order-front).
void orderFront(QWidget* window, const QString& name);
// Moves the window, and shrinks it down to its minimum size, until its frame
// (the title strip and borders the window manager adds counted in) lies whole
// on its screen: a frame stored on a larger screen, or a panel laid out larger
// than the frame stored for it, would otherwise reach past the edge.
void keepOnScreen(QWidget* window);
// From now on every window, sheet and panel opens whole on its screen (as
// keepOnScreen): a dialog its code did not place centred over the window it
// belongs to; a floating panel shown over the document window it is kept above,
// or over another panel, first moved beside that window where there is room,
// the window moved to make room where the screen holds both side by side, else
// over that window's canvas clear of the other panels (placed again, in the
// order they opened, once the window manager has framed a window shown with
// them at start-up); a window opening over another's title strip cascaded, and
// one that would lie under a panel made narrower to stand clear of it, as the
// first window made room (see WindowPlacement::cascaded). False: no longer.
void keepWindowsWhole(bool on = true);
// Zooms the window (Window > Zoom) to the largest frame on its screen that leaves
// the panels shown uncovered (see WindowPlacement::zoomed); zoomed already, back
// to the frame it had before. A window the window manager maximised is restored.
void zoom(QWidget* window);

} // namespace WindowFrames
} // namespace sw
