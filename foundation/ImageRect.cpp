/*
 * Compares the proportions of image and frame, then keeps one side of the frame and derives the
 * other. Fit and cover share the two helpers and differ only in which one a wider image gets.
 */
#include "foundation/ImageRect.h"

namespace {

// The frame itself when either shape has no area: a ratio of nothing says no
// direction to keep.
bool degenerate(const QSizeF& image, const QRectF& frame)
{
    // Written as a negated test so that a NaN size counts as degenerate too.
    return !(image.width() > 0 && image.height() > 0 && frame.width() > 0 && frame.height() > 0);
}

QRectF fullWidth(const QSizeF& image, const QRectF& frame)
{
    const double height = image.height() / image.width() * frame.width();
    return QRectF(frame.x(), frame.y() + (frame.height() - height) * 0.5, frame.width(), height);
}

QRectF fullHeight(const QSizeF& image, const QRectF& frame)
{
    const double width = image.width() / image.height() * frame.height();
    return QRectF(frame.x() + (frame.width() - width) * 0.5, frame.y(), width, frame.height());
}

bool wider(const QSizeF& image, const QRectF& frame)
{
    return image.width() / image.height() > frame.width() / frame.height();
}

} // namespace

QRectF imageRectForImage(const QSizeF& image, const QRectF& frame)
{
    if (degenerate(image, frame))
        return frame;
    // A 200 x 100 image in a 100 x 100 frame at (0, 0) is wider: full width gives height 50 at y
    // 25.
    return wider(image, frame) ? fullWidth(image, frame) : fullHeight(image, frame);
}

QRectF imageRectForImageOut(const QSizeF& image, const QRectF& frame)
{
    if (degenerate(image, frame))
        return frame;
    // The same image at full height is 200 wide and starts at x -50.
    return wider(image, frame) ? fullHeight(image, frame) : fullWidth(image, frame);
}
