#pragma once
// A Gaussian blur of an alpha mask. It stands in for the platform's shadow blur:
// a blur radius R spreads the mask by about R pixels, with a standard deviation
// of R / 2 (the kernel cut off at R).

class QImage;

namespace sw {

// The alpha channel of image, blurred by radius pixels, as a Format_Alpha8 image
// of the same size. Spread beyond the image edges is lost; a radius below 0.5
// answers the alpha unchanged. The exact kernel: its cost grows with the radius.
QImage blurredAlpha(const QImage& image, double radius);
// The same blur at a cost per pixel that does not grow with the radius: three
// box passes of the kernel's standard deviation, run on a copy reduced so that
// the radius spans a few pixels at most, and enlarged back. It differs from
// blurredAlpha by a few levels of 255; its faint tail reaches a third past R.
QImage boxBlurredAlpha(const QImage& image, double radius);
// boxBlurredAlpha, remembered for the process by the image's alpha and the
// radius: equal shapes (a row of equal circles, a shape drawn again) are blurred
// once. Main thread only.
QImage sharedBlurredAlpha(const QImage& image, double radius);

} // namespace sw
