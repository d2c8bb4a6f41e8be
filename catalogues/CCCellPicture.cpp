/*
 * Plans which file a grid cell decodes and under which name the resulting image is registered. The
 * forReference method makes the plan from the reference, and makeImage later applies it to the
 * decoded bitmap. Before that, registeredPicture can look for an image that already exists, trying
 * the names such plans use. The naming rules in these two lookups must therefore stay in step.
 */
#include "catalogues/CCCellPicture.h"

#include "catalogues/CCLibraryName.h"
#include "foundation/CAEnvironment.h"
#include "foundation/PictureReference.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"

#include <QDir>
#include <QFileInfo>

namespace sw {

namespace {

const QString kCustomThumbnail = QStringLiteral("CustomThumnail");

bool isHemera(const QString& path)
{
    return QFileInfo(path).suffix().compare(u"hpi", Qt::CaseInsensitive) == 0;
}

// Only the basic-shape folder holds shapes: a user's own folder of that name
// holds plain pictures.
bool isBasicShape(const QString& path)
{
    const QString shapes = CAEnvironment::basicShapePath();
    // The added slash keeps a sibling such as "Shapes2" from matching "Shapes". The empty test
    // matters because an empty folder would leave just "/", which every absolute Unix path starts
    // with.
    return !shapes.isEmpty() && QDir::cleanPath(path).startsWith(QDir::cleanPath(shapes) + u'/');
}

bool isFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

std::optional<CCCellPicture> CCCellPicture::forReference(const QString& reference, bool byReference)
{
    CCCellPicture plan;
    const QString file = PictureReference::filePath(reference);
    if (reference.startsWith(PictureReference::kFile)) {
        if (!isFile(file))
            return std::nullopt;
        plan.file = file;
        // Without registration the file alone is enough: the name stays empty and registered stays
        // None.
        if (!byReference)
            return plan;
        // Clip-art files and basic shapes take the plain reference as their name, but only the
        // shape is registered as the whole file. Other files get the suffix, which marks the image
        // as a thumbnail.
        if (isHemera(file) || isBasicShape(file)) {
            plan.registryName = reference;
            plan.registered = isHemera(file) ? Registered::Decoded : Registered::WholeFile;
        } else {
            plan.registryName = reference + kCustomThumbnail;
            plan.registered = Registered::Decoded;
        }
        return plan;
    }
    if (!isLibraryName(reference))
        return std::nullopt;
    // The thumbnail has the picture's folder and base name with a jpg extension:
    // "Animals/cat.v2.png" leads to "Animals/cat.v2.jpg". Only the last extension is replaced.
    const QString thumbnail =
        PictureReference::libraryFile(CAEnvironment::thumbClipArtPath(),
                                      QFileInfo(reference).path() + u'/' +
                                          QFileInfo(reference).completeBaseName() + QStringLiteral(".jpg"));
    const QString picture = PictureReference::libraryFile(CAEnvironment::clipArtPath(), reference);
    if (isFile(thumbnail)) {
        plan.file = thumbnail;
        plan.registryName = reference;
        plan.registered = Registered::Decoded;
    } else if (isFile(picture)) {
        plan.file = picture;
        // The prefix keeps a full picture apart from a thumbnail, which is registered under the
        // bare reference.
        plan.registryName = PictureReference::kFullSize + reference;
        plan.registered = isHemera(picture) ? Registered::Decoded : Registered::WholeFile;
    } else {
        return std::nullopt;
    }
    // Cleared only here because the choice of file is the same whether or not the cell registers
    // its picture.
    if (!byReference) {
        plan.registryName.clear();
        plan.registered = Registered::None;
    }
    return plan;
}

std::shared_ptr<Image> CCCellPicture::registeredPicture(const QString& reference)
{
    for (const QString& name :
         {reference, reference + kCustomThumbnail, PictureReference::kFullSize + reference}) {
        if (auto image = ImageRegistry::registeredImage(name))
            return image;
    }
    return nullptr;
}

std::shared_ptr<Image> CCCellPicture::makeImage(const QImage& decoded) const
{
    // Applies to whole files too: their image does not use the bitmap, but a failed decode still
    // yields no image.
    if (decoded.isNull())
        return nullptr;
    std::shared_ptr<Image> image =
        registered == Registered::WholeFile ? Image::referringToFile(file) : Image::fromBitmap(decoded);
    // If the name is taken, the new image is still returned, just without a name.
    if (image && !registryName.isEmpty() && !ImageRegistry::registeredImage(registryName))
        image->setName(registryName);
    return image;
}

} // namespace sw
