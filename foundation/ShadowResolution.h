#pragma once
// How finely a shadow's cache is rendered. A soft shadow shows no detail finer
// than its blur, so beyond a bound of blur in device pixels rendering it at the
// drawing's full resolution costs time (the blur grows with the cube of the
// resolution) and buys nothing that shows, on screen or in print.

namespace sw::ShadowResolution {

// The shadow cache's resolution factor: CDDShadow::cacheResolution, lowered so
// that the blur spans at most maxBlurPixels() pixels, but never below what the
// formula gives a strongly blurred shadow (min(maxScale, scale)).
double forBlur(double blur, double scale, double maxScale);

// 12 device pixels; 0 removes the bound (tests compare with it).
double maxBlurPixels();
void setMaxBlurPixels(double pixels);

} // namespace sw::ShadowResolution
