/*
 * Renders side 0 of a design element, or a given component list, into an image of the label's
 * size. The request is checked first, then a rendering view is built with the outline as its clip,
 * and a drawing lambda is handed to PictureOutput, whose answer decides whether the image is
 * returned or a refusal reported.
 */
#include "printing/DiscLabelImage.h"

#include "foundation/CCRenderingView.h"
#include "foundation/CDDRenderableDocument.h"
#include "platform/picture/PictureOutput.h"

#include <QPainter>

#include <cmath>

QImage DiscLabelImage::render(const DiscLabelImageRequest& request, QString* refusal)
{
    const CDDRenderableDocument* document = request.document;
    const double W = request.elementSize.width(), H = request.elementSize.height();
    const double w = request.labelSize.width(), h = request.labelSize.height();
    // Written as !(x > 0) so that NaN sizes are rejected too.
    if (!document || document->sideCount() < 1 || !(w > 0 && h > 0 && W > 0 && H > 0) || !(request.dpi > 0))
        return QImage();
    // A 360 point element and a 340 point label give an offset of 10, cutting ten points from
    // either side. At 300 dpi those 340 points become 1417 pixels.
    const double x0 = (W - w) / 2, y0 = (H - h) / 2;
    const double s = request.dpi / 72.0;
    QImage image(int(std::lround(s * w)), int(std::lround(s * h)), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(Qt::white);

    QPainterPath clip = request.outline;
    clip.setFillRule(Qt::OddEvenFill);
    CCRenderingView view(QRectF(0, 0, W, H), 0,
                         request.components ? *request.components : document->drawableComponents(0, false),
                         request.components ? std::vector<CDDDrawableComponent*>()
                                            : document->drawableComponents(0, true),
                         clip.isEmpty() ? nullptr : &clip, false, 0, false, false, true, false,
                         float(request.dpi), document->componentsInterface());
    document->validateObjectsValue();

    const auto draw = [&](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The transforms reach a point in reverse order: y becomes H - y, then the window offset
        // is taken off, then points become pixels. With H 360 and y0 10, y = 350 lands on row 0.
        painter.scale(s, s);
        painter.translate(-x0, -y0);
        // Mirrored top to bottom against every other rendering of the element.
        painter.scale(1, -1);
        painter.translate(0, -H);
        view.drawRect(&painter);
    };
    // Its pictures from outside made first, together.
    const sw::PictureOutput drawn =
        sw::PictureOutput::drawOnto(image, draw, QStringLiteral("the disc picture"));
    if (!drawn.ready()) {
        if (refusal)
            *refusal = drawn.refusal();
        return {};
    }
    return image;
}
