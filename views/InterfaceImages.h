#pragma once
// The application's interface pictures (resources/Images) as widgets use them.

#include <QIcon>
#include <QString>

#include <memory>

class QPainter;
class QRectF;

namespace sw {
class Image;

namespace InterfaceImages {

// Null when the resources hold no picture of that name.
std::shared_ptr<Image> named(const QString& name);
// An icon of the picture; null icon when there is none.
QIcon icon(const QString& name);
// An icon of any picture at that size in points (its proportions kept), for
// screens of one and two pixels a point; null icon for an invalid picture.
QIcon icon(const Image& image, const QSizeF& points);
// The picture's size in points; empty when there is none.
QSizeF size(const QString& name);
// Draws the whole picture into the target; false (nothing drawn) when there is none.
bool draw(QPainter& painter, const QString& name, const QRectF& target);

} // namespace InterfaceImages
} // namespace sw
