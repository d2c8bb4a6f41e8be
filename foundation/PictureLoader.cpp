/*
 * Turns raw bytes, picture files, package items and library names into shared Image objects. Where
 * there is a path, its name picks the decoder: clip-art goes through the Hemera reader and becomes
 * a bitmap, everything else goes to Image's own readers. Library names are left to
 * sw::loadFullSizedImage, which reaches the registry, those readers and the photo library through
 * hooks filled in here. The photo library's path source is state shared by the whole process and
 * has to be installed before a lookup can use it.
 */
#include "foundation/PictureLoader.h"

#include "base/HemeraImage.h"
#include "foundation/FullSizedImage.h"
#include "platform/Log.h"
#include "platform/RegularFile.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"
#include "platform/picture/PictureKinds.h"

#include <QByteArray>
#include <QImage>

namespace sw::PictureLoader {

namespace {

PhotoLibraryPathSource& photoLibrary()
{
    // Built on first use, so a source may be installed even during static initialization.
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

std::shared_ptr<Image> imageFromItem(const QString& path, QString* error, Answer answer)
{
    QString reason;
    RegularFile::Failure failure = RegularFile::Failure::CannotOpen;
    const std::optional<QByteArray> bytes =
        RegularFile::read(path, Image::kMaxFileBytes, &failure, &reason, RegularFile::Links::Refuse);
    // Clip-art and other kinds are both decoded from these bytes, not by opening the path again,
    // so the link refusal and the size limit cover both.
    if (!bytes) {
        // A missing item is the caller's to report; one that is there but refused is said here.
        if (failure == RegularFile::Failure::NotRegular || failure == RegularFile::Failure::TooLarge)
            SW_LOG() << QStringLiteral("picture item '%1' refused: %2").arg(path, reason);
        if (error)
            *error = QStringLiteral("the picture item cannot be read: %1").arg(reason);
        return nullptr;
    }
    if (FullSizedImage::isHemeraFile(path)) {
        std::shared_ptr<Image> image = Image::fromBitmap(loadHemeraImageFromData(*bytes));
        if (!image && error)
            *error = QStringLiteral("the clip-art file cannot be read");
        return image;
    }
    return answer == Answer::Soon ? Image::fromDataSoon(*bytes, error, path)
                                  : Image::fromData(*bytes, error, path);
}

bool isPictureData(const QByteArray& data, const QString& name)
{
    // The name alone selects the clip-art test, which decodes the data in full; a PNG under a
    // clip-art name is therefore judged as clip-art.
    if (FullSizedImage::isHemeraFile(name))
        return !loadHemeraImageFromData(data).isNull();
    return PictureKinds::sniff(data) != ImageKind::Unknown;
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
        // Calling an empty std::function throws, so without an installed source the answer is an
        // empty path.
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
