#pragma once
// Outline width and dash style of a component. Styles 1 to 23 are dash
// patterns scaled by the width; every other style is solid.

#include <QList>

class QPen;

class CDDPen
{
public:
    CDDPen() = default;

    // The dash pattern in points (dash, gap, ...), each entry the table's
    // entry times the width in single precision; empty for a solid line.
    QList<qreal> dashPattern() const;
    // Applies the dash pattern, then the width, to a Qt pen. The pen's cap and
    // join are the caller's: Cocoa's defaults are flat caps and miter joins.
    void set(QPen& pen) const;

    static constexpr int kDashStyleCount = 23;

    double mWidth = 1.0; // points
    int mStyle = 0;      // 0 solid, 1...23 dashed
};
