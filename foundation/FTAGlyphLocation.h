#pragma once
// The box of one drawn cluster of a circle text, in design-element coordinates:
// the rectangle from (x, y) to (x + width, y + height) in a frame turned by
// angle about (x, y). The width is stored negated and the angle differs by pi
// from the drawing angle, so that the box covers the drawn glyphs. The circle
// text picks and rubber-band selects with these.

struct FTAGlyphLocation
{
    double x = 0;
    double y = 0;
    double width = 0; // negated
    double height = 0;
    double angle = 0; // radians
};
