/*
 * Draws the parts of a picture cell with a painter the caller supplies. The picture's area and the
 * caption's strip are both cut from the same cell rectangle, so their margins must change
 * together. The painter's pen, brush and font are left changed.
 */
#include "views/CellDrawing.h"

#include "catalogues/CCPictGridModel.h"
#include "platform/picture/Image.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace sw::CellDrawing {

void drawHighlight(QPainter& painter, const QRectF& cell, bool pressed)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(pressed ? QColor(120, 160, 220) : QColor(170, 200, 240));
    painter.drawRoundedRect(cell, 6, 6);
}

void drawPlate(QPainter& painter, const Image* plate, const QRectF& cell)
{
    if (plate)
        plate->draw(painter, QRectF(QPointF(std::ceil(cell.x()), std::ceil(cell.y())), plate->size()));
}

QRectF pictureRect(const QRectF& cell, const QSizeF& picture)
{
    // The 25 taken from the height keep the caption clear: a cell 100 by 120 at the origin gives
    // an area from 5 to 100 down, and the caption starts at 105.
    const QRectF area(std::ceil(cell.x() + 5), cell.y() + 5, cell.width() - 10, cell.height() - 25);
    QRectF fitted = CCPictGridModel::imageRectForImage(picture, area);
    fitted.moveCenter(area.center());
    return fitted;
}

void drawCaption(QPainter& painter, const QRectF& cell, const QString& caption, const QColor& color)
{
    QFont font = QApplication::font();
    font.setPointSizeF(10);
    painter.setFont(font);
    painter.setPen(color);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(caption);
    // In a cell 100 wide, a caption of 60 starts at 20; one of 130 starts at 3 and is elided to
    // 97.
    const double x = width < cell.width() ? cell.x() + (cell.width() - width) / 2 : cell.x() + 3;
    const QRectF line(x, cell.bottom() - 15, cell.right() - x, 15);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(caption, Qt::ElideRight, line.width()));
}

} // namespace sw::CellDrawing
