/*
 * Lists the mask folder and hands out two pictures per mask: a small thumbnail and a full-size one
 * prepared for masking. Both lookups first ask the image registry through ownRegistered(), read
 * from disk only on a miss, and then register the result for the next call. The table of weak
 * pointers records which registered pictures came from here, without keeping them alive.
 */
#include "inspector/MaskLibrary.h"

#include "base/ImageUtils.h"
#include "foundation/CAEnvironment.h"
#include "foundation/PictureLoader.h"
#include "foundation/PictureReference.h"
#include "platform/Strings.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <map>

namespace MaskLibrary {

namespace {

// The pictures registered here, by name: only these are taken from the registry.
std::map<QString, std::weak_ptr<sw::Image>>& registeredHere()
{
    static std::map<QString, std::weak_ptr<sw::Image>> images;
    return images;
}

std::shared_ptr<sw::Image> ownRegistered(const QString& name)
{
    std::shared_ptr<sw::Image> image = sw::ImageRegistry::registeredImage(name);
    const auto it = registeredHere().find(name);
    // The name alone is not enough: the registry must still hold the very picture noted here. An
    // entry whose picture is gone locks to null and so cannot match.
    if (image && it != registeredHere().end() && it->second.lock() == image)
        return image;
    return nullptr;
}

void registerHere(const std::shared_ptr<sw::Image>& image, const QString& name)
{
    // A name held by another picture (clip art of the same path) stays with it.
    if (image->setName(name))
        registeredHere()[name] = image;
}

} // namespace

QStringList entries()
{
    const QString folder = CAEnvironment::maskPath();
    if (folder.isEmpty())
        return {};
    QStringList found;
    const QDir root(folder);
    // Folders are listed along with files, so a caller that wants only pictures has to filter with
    // isAcceptedEntry().
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << root.relativeFilePath(it.next());
    found.sort();
    return found;
}

bool isAcceptedEntry(const QString& name)
{
    return sw::Image::hasReadableFileType(name);
}

std::shared_ptr<sw::Image> thumbnail(const QString& name)
{
    if (std::shared_ptr<sw::Image> image = ownRegistered(name))
        return image;
    if (!isAcceptedEntry(name))
        return nullptr;
    const QFileInfo entry(name);
    // Thumbnails mirror the mask folder but are JPEG files: "Frames/oval.png" leads to
    // "Frames/oval.jpg". For a name without a folder path() gives ".", which is dropped.
    const QString relative = (entry.path() == QStringLiteral(".") ? QString() : entry.path() + u'/') +
                             entry.completeBaseName() + ".jpg";
    const QString file = sw::PictureReference::libraryFile(CAEnvironment::thumbMaskPath(), relative);
    if (file.isEmpty() || !QFileInfo(file).isReadable() || !QFileInfo(file).isFile())
        return nullptr;
    std::shared_ptr<sw::Image> image = sw::Image::referringToFile(file);
    if (!image)
        return nullptr;
    registerHere(image, name);
    return image;
}

std::shared_ptr<sw::Image> preparedMask(const std::shared_ptr<sw::Image>& picture)
{
    // Its pixels are what a mask takes: a picture from outside is waited for, by name.
    if (!picture || !picture->waitForLook(swTr("Reading the mask")) || !picture->isValid())
        return nullptr;
    // A picture that is not a bitmap has no pixels to convert, so it is drawn first at its own
    // size in whole pixels.
    QImage bitmap = picture->isBitmap()
                        ? picture->bitmap()
                        : picture->drawnFor(picture->size().toSize(), swTr("Drawing the mask"));
    if (bitmap.isNull())
        return nullptr;
    convertMaskImage(&bitmap);
    return sw::Image::fromBitmap(bitmap, picture->size());
}

std::shared_ptr<sw::Image> fullSizeMask(const QString& name)
{
    // The prefix keeps the full-size mask apart from the thumbnail, which is registered under the
    // bare name.
    const QString cacheName = sw::PictureReference::kFullSize + name;
    if (std::shared_ptr<sw::Image> image = ownRegistered(cacheName))
        return image;
    const QString file = sw::PictureReference::libraryFile(CAEnvironment::maskPath(), name);
    if (file.isEmpty())
        return nullptr;
    std::shared_ptr<sw::Image> mask = preparedMask(sw::PictureLoader::imageFromFile(file));
    // A failure is not registered, so the next call tries the file again.
    if (mask)
        registerHere(mask, cacheName);
    return mask;
}

} // namespace MaskLibrary
