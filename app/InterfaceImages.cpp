/*
 * Looks pictures up by name and offers them as image, icon, size or drawing; each goes through
 * named, so an unknown or invalid picture comes back as null, an empty icon, an empty size or
 * false.
 */
#include "app/InterfaceImages.h"

#include "platform/Image.h"
#include "platform/ImageRegistry.h"

#include <QPainter>
#include <QPixmap>

namespace sw::InterfaceImages {

std::shared_ptr<Image> named(const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    std::shared_ptr<Image> image = ImageRegistry::imageNamed(name);
    return image && image->isValid() ? image : nullptr;
}

QIcon icon(const QString& name)
{
    const std::shared_ptr<Image> image = named(name);
    if (!image)
        return QIcon();
    QIcon icon;
    const QSize points = image->size().toSize().expandedTo(QSize(1, 1));
    // Two pixmaps serve normal and double-density screens: 16 points give 16 and 32 pixels, and
    // the ratio makes both measure 16 points.
    for (int scale : {1, 2}) {
        QPixmap pixmap = QPixmap::fromImage(image->rasterized(points * scale));
        pixmap.setDevicePixelRatio(scale);
        icon.addPixmap(pixmap);
    }
    return icon;
}

QSizeF size(const QString& name)
{
    const std::shared_ptr<Image> image = named(name);
    return image ? image->size() : QSizeF();
}

bool draw(QPainter& painter, const QString& name, const QRectF& target)
{
    const std::shared_ptr<Image> image = named(name);
    if (!image)
        return false;
    image->draw(painter, target);
    return true;
}

} // namespace sw::InterfaceImages
