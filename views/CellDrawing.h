#pragma once
// What every picture grid's cell draws around its picture: the plate, the
// picture's area and the caption below it.

#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;
class QColor;

namespace sw {

class Image;

namespace CellDrawing {

// A selected cell's backing, darker while pressed.
void drawHighlight(QPainter& painter, const QRectF& cell, bool pressed);
void drawPlate(QPainter& painter, const Image* plate, const QRectF& cell);
// The picture fitted into the cell's picture area, centred.
QRectF pictureRect(const QRectF& cell, const QSizeF& picture);
void drawCaption(QPainter& painter, const QRectF& cell, const QString& caption, const QColor& color);

} // namespace CellDrawing

} // namespace sw
