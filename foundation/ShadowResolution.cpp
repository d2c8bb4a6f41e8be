#include "foundation/ShadowResolution.h"

#include "foundation/CDDShadow.h"

#include <algorithm>

namespace sw::ShadowResolution {

namespace {

double& bound()
{
    static double pixels = 24.0;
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
