#pragma once
// A window frame as the user defaults keep it under "NSWindow Frame <name>":
// "x y w h sx sy sw sh " — the window, then the screen it was saved on, with
// y counted up from the bottom (of the main screen) and a closing blank.
// Placement turns it into top-down screen geometry for the screens there are
// now, moving a frame that would lie off every screen onto one.
#include <QList>
#include <QRect>
#include <QString>
#include <optional>

namespace sw {

struct WindowFrame
{
    QRect window; // bottom-up: window.y() is the distance of its bottom edge from the bottom
    QRect screen; // bottom-up, the screen's visible area when saved

    static QString defaultsKey(const QString& name) { return QStringLiteral("NSWindow Frame ") + name; }
    // Null for anything but eight numbers with a positive window and screen size.
    static std::optional<WindowFrame> parse(const QString& text);
    QString toString() const;

    // From top-down geometry: the window and the visible area of its screen;
    // `desktopHeight` is the height of the primary screen, the bottom-up origin.
    static WindowFrame fromGeometry(const QRect& window, const QRect& screen, int desktopHeight);
    // Top-down geometry on the given screens' visible areas (the first is the
    // primary one): the same offset from the top left of the screen it was
    // saved on, or of the primary screen when that one is gone; moved and
    // shrunk onto that screen when it would not show its title strip. A frame
    // saved on a larger screen is fitted whole onto the smaller one, keeping
    // its distance from the edges it stood nearest.
    QRect placement(const QList<QRect>& screens, int desktopHeight) const;
    // Whether the screen placement puts the frame on is of another size than the
    // one it was saved on: wider or taller by more than the desktop's bars take
    // (an eighth of a side), so that the same screen with a bar added or grown is
    // still the same.
    bool savedOnAnotherSize(const QList<QRect>& screens, int desktopHeight) const;
};

} // namespace sw
