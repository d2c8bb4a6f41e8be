#include "foundation/PictureLoader.h"

#include "base/HemeraImage.h"
#include "foundation/FullSizedImage.h"
#include "platform/Image.h"
#include "platform/ImageRegistry.h"

#include <QByteArray>
#include <QImage>

namespace sw::PictureLoader {

namespace {

PhotoLibraryPathSource& photoLibrary()
{
    static PhotoLibraryPathSource source;
    return source;
}

std::shared_ptr<Image> readHemera(const QString& path)
{
    return Image::fromBitmap(loadHemeraImage(path));
}

} // namespace

std::shared_ptr<Image> imageFromData(const QByteArray& data, QString* error)
{
    return Image::fromData(data, error);
}

std::shared_ptr<Image> imageFromFile(const QString& path, QString* error)
{
    if (FullSizedImage::isHemeraFile(path)) {
        std::shared_ptr<Image> image = readHemera(path);
        if (!image && error)
            *error = QStringLiteral("the clip-art file cannot be read");
        return image;
    }
    return Image::fromFile(path, error);
}

std::shared_ptr<Image> loadFullSizedImage(const QString& name)
{
    FullSizedImageHooks<std::shared_ptr<Image>> hooks;
    hooks.registered = [](const QString& cacheName) { return ImageRegistry::registeredImage(cacheName); };
    hooks.registerImage = [](const QString& cacheName, const std::shared_ptr<Image>& image) {
        image->setName(cacheName);
    };
    hooks.readClipArt = &readHemera;
    hooks.readImageFile = [](const QString& path) { return Image::fromFile(path); };
    hooks.photoLibraryPath = [](const QString& key) {
        const PhotoLibraryPathSource& source = photoLibrary();
        return source ? source(key) : QString();
    };
    hooks.referToFile = &Image::referringToFile;
    return sw::loadFullSizedImage(name, hooks);
}

void setPhotoLibraryPathSource(PhotoLibraryPathSource source)
{
    photoLibrary() = std::move(source);
}

} // namespace sw::PictureLoader
