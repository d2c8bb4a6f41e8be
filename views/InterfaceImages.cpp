#include "views/InterfaceImages.h"

#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace sw::InterfaceImages {

std::shared_ptr<Image> named(const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    // Held for the life of the process: the registry forgets a name once no one holds its
    // picture, and interface pictures are drawn over and over. Missing ones are asked again.
    // Never destroyed: the registry may be gone before the static destructors reach this.
    static auto& held = *new QHash<QString, std::shared_ptr<Image>>;
    const auto found = held.constFind(name);
    if (found != held.constEnd() && ImageRegistry::registeredImage(name) == *found)
        return *found;
    std::shared_ptr<Image> image = ImageRegistry::imageNamed(name);
    if (!image || !image->isValid())
        return nullptr;
    held.insert(name, image);
    return image;
}

QIcon icon(const QString& name)
{
    const std::shared_ptr<Image> image = named(name);
    return image ? icon(*image, image->size()) : QIcon();
}

QIcon icon(const Image& image, const QSizeF& points)
{
    if (!image.isValid() || image.size().isEmpty())
        return QIcon();
    const QSize fitted = image.size().scaled(points, Qt::KeepAspectRatio).toSize().expandedTo(QSize(1, 1));
    QIcon icon;
    for (int scale : {1, 2}) {
        QPixmap pixmap = QPixmap::fromImage(image.rasterized(fitted * scale));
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
