#pragma once
// Rectangles for laying a picture into a frame with its aspect ratio kept.

#include <QRectF>
#include <QSizeF>

// Fit: the largest rectangle of the image's proportions inside the frame, centred.
QRectF imageRectForImage(const QSizeF& image, const QRectF& frame);
// Cover: the smallest rectangle of the image's proportions that covers the
// frame, centred (the overflow shared by both sides).
QRectF imageRectForImageOut(const QSizeF& image, const QRectF& frame);
