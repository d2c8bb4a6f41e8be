#pragma once
// Whether a rendering put anything inside a rectangle, for tests that draw
// onto a transparent image.

#include <QImage>
#include <QRectF>

namespace sw::test {

// Any pixel with alpha inside the rectangle, given in points at scale pixels per point.
inline bool inked(const QImage& image, const QRectF& points, double scale)
{
    const QRect pixels =
        QRectF(points.x() * scale, points.y() * scale, points.width() * scale, points.height() * scale)
            .toAlignedRect()
            .intersected(image.rect());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

} // namespace sw::test
