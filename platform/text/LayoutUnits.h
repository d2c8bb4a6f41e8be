#pragma once
// The text kit lays out in points: one layout unit is one point, on every screen
// and every printer. Layouts are built without a paint device, so Qt turns a
// font's point size into pixels at the logical DPI of the primary screen; a
// layout font therefore asks for pt x 72 / that DPI points, which gives an em of
// pt units. Letter spacing is given in layout units as it is.

#include <QtGlobal>

class QFont;

namespace sw {

class Font;

class LayoutUnits
{
public:
    // The DPI at which Qt sizes fonts of device-less layouts: read once (through
    // the pixel size Qt gives a 72-point font), or the value set below.
    static qreal logicalDpi();
    // Replaces the DPI read from Qt (tests); 0 or less reads it again.
    static void setLogicalDpi(qreal dpi);

    // The point size to ask of Qt for an em of `points` layout units.
    static qreal layoutPointSize(qreal points);
    // A copy of font sized to `points` layout units, with the unhinted design
    // metrics that keep layout independent of the output device.
    static QFont layoutFont(const QFont& font, qreal points);
    // The layout font of a text font (the kit's default font when it is invalid).
    static QFont layoutFont(const Font& font);
    // Helvetica 12, the font of text that names none.
    static const Font& defaultFont();
    // The font a run's font attribute shows: its own, else the default font.
    static Font shownFont(const QVariant& fontAttribute);
};

} // namespace sw
