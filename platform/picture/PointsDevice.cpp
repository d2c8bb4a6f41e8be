/*
 * Describes a page measured in points to Qt, so that a painter on it works at 72 dots per inch
 * through the engine it was given.
 */
#include "platform/picture/PointsDevice.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace sw {

namespace {

// Whole points, within what an int holds: a picture may say it is 10^34 points wide.
int side(double points)
{
    // 595.3 becomes 596, 0.2 becomes 1. Clamped before the cast, which is undefined for a double
    // no int can hold.
    return int(std::clamp(std::ceil(points), 1.0, double(1 << 24)));
}

} // namespace

PointsDevice::PointsDevice(const QSizeF& size, QPaintEngine* engine)
    : m_width(side(size.width())), m_height(side(size.height())), m_engine(engine)
{
}

int PointsDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_width;
    case PdmHeight:
        return m_height;
    case PdmWidthMM:
        // 595 points are 209.9, so 210 millimetres.
        return int(std::lround(m_width * 25.4 / 72));
    case PdmHeightMM:
        return int(std::lround(m_height * 25.4 / 72));
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 72;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    return 0;
}

} // namespace sw
