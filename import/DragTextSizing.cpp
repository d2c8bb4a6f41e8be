/*
 * Turns one drag request into a frame, a type size, a grab point and a picture size, keeping no
 * state between calls. The frame starts as the preview's own; with a view as first responder the
 * grab point moves to the middle, and a default frame height refits the frame to the content.
 */
#include "import/DragTextSizing.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kFontSize = 10;
constexpr double kSmallestFontSize = 4;
constexpr double kSmallestWidthFactor = 0.4;
constexpr int kLargestPictureSide = 1024;

QSize pictureSize(const QSizeF& size, double scale)
{
    double width = std::max(0.0, size.width() * scale);
    double height = std::max(0.0, size.height() * scale);
    const double largest = std::max(width, height);
    // Both sides take the same factor, computed from the original larger side: 2048 by 512 becomes
    // 1024 by 256.
    if (largest > kLargestPictureSide) {
        width *= kLargestPictureSide / largest;
        height *= kLargestPictureSide / largest;
    }
    return QSize(std::max(1, int(std::ceil(width))), std::max(1, int(std::ceil(height))));
}
} // namespace

DragTextSizing dragTextSizing(const DragTextSizingRequest& request)
{
    DragTextSizing sizing;
    double width = request.viewSize.width();
    double height = request.viewSize.height();
    sizing.grabPoint = request.pressPoint;
    if (request.responderIsView) {
        sizing.scale = request.zoom;
        if (request.defaultFrameHeight) {
            height = *request.defaultFrameHeight;
            width = request.contentWidth;
            const double content = request.contentHeight;
            if (content > height) {
                // In a default height of 200, content 400 high gives 5 points and half the width.
                // Content 800 high gives 2.5, raised to 4, and the width factor 0.4 is that same 4
                // / 10.
                sizing.fontSize = height * kFontSize / content;
                if (sizing.fontSize < kSmallestFontSize) {
                    sizing.fontSize = kSmallestFontSize;
                    width *= kSmallestWidthFactor;
                } else {
                    width = width * sizing.fontSize / kFontSize;
                }
            } else {
                height = content;
            }
        }
        sizing.grabPoint = QPointF(width / 2, height / 2);
    }
    sizing.size = QSizeF(width, height);
    sizing.pictureSize = pictureSize(sizing.size, sizing.scale);
    return sizing;
}
