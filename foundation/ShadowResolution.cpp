#include "foundation/ShadowResolution.h"

#include "foundation/CDDShadow.h"

#include <algorithm>

namespace sw::ShadowResolution {

namespace {

// A blur of radius R pixels has a deviation of R / 2: at 12 pixels (a deviation
// of 6) the cache enlarged smoothly looks as a finer one. The bound was 24,
// which gave a 6-point shadow in a print-resolution PDF four times the pixels.
double& bound()
{
    static double pixels = 12.0;
    return pixels;
}

} // namespace

double forBlur(double blur, double scale, double maxScale)
{
    const double r = CDDShadow::cacheResolution(blur, scale, maxScale);
    if (bound() > 0 && blur > 0 && r * blur > bound())
        return std::max(bound() / blur, std::min(maxScale, scale));
    return r;
}

double maxBlurPixels()
{
    return bound();
}

void setMaxBlurPixels(double pixels)
{
    bound() = pixels;
}

} // namespace sw::ShadowResolution
