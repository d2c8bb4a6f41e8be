#pragma once
// A Gaussian blur of an alpha mask, done as two one-dimensional passes. It
// stands in for the platform's shadow blur: a blur radius R spreads the mask by
// at most R pixels, with a standard deviation of R / 2.

class QImage;

namespace sw {

// The alpha channel of image, blurred by radius pixels, as a Format_Alpha8 image
// of the same size. Spread beyond the image edges is lost; a radius below 0.5
// answers the alpha unchanged.
QImage blurredAlpha(const QImage& image, double radius);
// The same, remembered for the process by the image's alpha and the radius:
// equal shapes (a row of equal circles, a shape drawn again) are blurred once.
// Main thread only.
QImage sharedBlurredAlpha(const QImage& image, double radius);

} // namespace sw
