#pragma once
// How far two drawings of one picture lie apart: by pixels, for the comparison
// of our SVG drawing with rsvg-convert's, and by cells, for the question
// whether a picture's vectors draw what its own renderer does.

#include <QImage>

#include <functional>

class QPainter;

namespace sw::PictureDifference {

struct Count
{
    qint64 differing = 0;
    qint64 pixels = 0;
    // Root mean square of the channel differences, 0-255.
    double rmse = 0;

    double fraction() const { return pixels ? double(differing) / double(pixels) : 0; }
};

// Both drawings laid on white, pixel by pixel: a pixel differs when one of its
// colour channels differs by more than `tolerance` (0-255). Drawings of
// different sizes differ in every pixel.
Count count(const QImage& a, const QImage& b, int tolerance);

// Both drawings compared in cells of 8 pixels a side, each a colour averaged
// over its area, so that edges two renderers smooth differently count for
// little: more than one cell in a hundred off by more than 32 in a channel
// (alpha included) is a different picture (a fade painted opaque, a shading
// laid in bands, a part left out).
bool sameInCells(const QImage& a, const QImage& b);
// The pixel size for sameInCells: the longer side 128 pixels.
QSize cellComparisonSize(const QSizeF& size);
// What `draw` paints over these pixels (given as its rectangle), smoothed, on transparent.
QImage drawing(const QSize& pixels, const std::function<void(QPainter&, const QRectF&)>& draw);

} // namespace sw::PictureDifference
