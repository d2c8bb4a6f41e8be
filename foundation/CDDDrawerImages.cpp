// The drawer's static services: a component as a drag image or as PDF data.
#include "foundation/CCRenderingView.h"
#include "foundation/CDDDrawableComponent.h"
#include "foundation/CDDDrawer.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <cmath>

// Renders one component outside the canvas, either into a transparent image through a temporary
// drawer or into PDF bytes through a temporary rendering view, and answers an empty result when
// there is no component.
QImage CDDDrawer::dragComponentImage(CDDDrawableComponent* component, double scale)
{
    if (!component || scale == 0)
        return {};
    // The 2 extra points are the border, one on each side. Subtracting 1e-9 keeps rounding noise
    // from adding a pixel: 98 points at scale 1.5 give 150 pixels.
    const QSize size(int(std::ceil((component->GetSizeX() + 2) * scale - 1e-9)),
                     int(std::ceil((component->GetSizeY() + 2) * scale - 1e-9)));
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    // Applied after the scale, so the offset is one page point, not one pixel.
    painter.translate(1, 1);
    CDDDrawer drawer(false, &painter);
    drawer.m_dScale = scale;
    component->Draw(&drawer, false, nullptr, false, false);
    return image;
}

QByteArray CDDDrawer::PDFDataForComponent(CDDDrawableComponent* component, double, double resolution)
{
    if (!component)
        return {};
    double left = 0, top = 0, right = 0, bottom = 0;
    component->GetDrawRect(&left, &top, &right, &bottom, false, false);
    const double w = right - left, h = bottom - top;
    CCRenderingView view(QRectF(0, 0, w, h), 0, {component}, {}, nullptr, false, 0, false, false, true, false,
                         float(resolution), nullptr);
    view.setBounds(QRectF(left, top, w, h));
    return view.PDFData();
}
