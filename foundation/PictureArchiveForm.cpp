#include "foundation/PictureArchiveForm.h"

#include "foundation/EmbeddedImageCache.h"

#include "base/ImageUtils.h"
#include "foundation/ArchiveKeys.h"
#include "foundation/CAEnvironment.h"
#include "foundation/CDDArchive.h"
#include "foundation/CDDPicture.h"
#include "foundation/FullSizedImage.h"
#include "foundation/PictureLoader.h"
#include "foundation/PictureReference.h"
#include "foundation/TempCopies.h"
#include "platform/Defaults.h"
#include "platform/Log.h"
#include "platform/RegularFile.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"
#include "platform/picture/PictureKinds.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include <cstring>

namespace sw::PictureArchiveForm {

namespace {

namespace Ref = PictureReference;

const QString kSaveAsTemplate = QStringLiteral("FTSaveAsTemplate");

QByteArray fileBytes(const QString& path)
{
    return RegularFile::read(path, Image::kMaxFileBytes, nullptr, nullptr, RegularFile::Links::Refuse)
        .value_or(QByteArray());
}

QByteArray tiffData(const QImage& bitmap)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "tiff");
    return writer.write(bitmap) ? bytes : QByteArray();
}

bool saveAsTemplate()
{
    Defaults& defaults = Defaults::standard();
    if (!defaults.objectForKey(kSaveAsTemplate).isValid())
        defaults.registerDefaults({{kSaveAsTemplate, false}});
    return defaults.boolForKey(kSaveAsTemplate);
}

// Names a picture of a template may be stored by: library pictures only.
bool isLibraryName(const QString& name)
{
    return !name.isEmpty() && !name.startsWith(Ref::kFile) && !name.startsWith(Ref::kMask) &&
           !name.startsWith(Ref::kURL) && !Ref::isEmbedded(name);
}

// Appends the item and makes it the picture's reference.
bool storeItem(const CDDArchive& archive, CDDPicture& picture, const QString& itemName,
               const QByteArray& bytes)
{
    if (!Ref::isPackageItemName(itemName) || bytes.isEmpty())
        return false;
    if (!PictureLoader::isPictureData(bytes, itemName)) {
        SW_LOG() << QStringLiteral("'%1' is no picture: not written into the package").arg(itemName);
        return false;
    }
    picture.setDataRef(CDDString(archive.appendPackageItem(CDDArchive::packageItem(itemName, bytes))));
    return true;
}

// The package item of a picture with an image: the bytes of the temporary copy
// of its file when they are what the picture shows, else its encoded bytes,
// kept in the temporary folder under a name of their own. Empty data when it
// has neither.
EmbeddedImageCache::Item newItem(const CDDPicture& picture, const Image& image, const QString& copy)
{
    if (!copy.isEmpty()) {
        const QByteArray bytes = fileBytes(copy);
        if (!bytes.isEmpty() && (image.encodedData().isEmpty() || bytes == image.encodedData()))
            return {QFileInfo(copy).fileName(), bytes};
    }
    const EncodedImage encoded = encode(image);
    if (encoded.data.isEmpty())
        return {};
    QString hint = QFileInfo(copy.isEmpty() ? picture.getDataRef().string() : copy).fileName();
    if (QFileInfo(hint).suffix().compare(encoded.extension, Qt::CaseInsensitive) != 0)
        hint = CAEnvironment::tempFileGUID() + u'.' + encoded.extension;
    const QString stored = TempCopies::store(encoded.data, hint);
    return {QFileInfo(stored).fileName(), encoded.data};
}

// The places of one image in one save share the item its first place made.
bool writeItem(const CDDArchive& archive, CDDPicture& picture)
{
    const std::shared_ptr<const Image> image = picture.getData();
    const QString copy = picture.temporaryCopy();
    EmbeddedImageCache::Item made;
    const EmbeddedImageCache::Item* item = EmbeddedImageCache::storedItem(image, copy);
    if (!item) {
        made = newItem(picture, *image, copy);
        EmbeddedImageCache::rememberItem(image, copy, made);
        item = &made;
    }
    return !item->data.isEmpty() && storeItem(archive, picture, item->name, item->data);
}

// The picture's data under the key, or, where an earlier place of the same save
// embedded it, its name. A mask always holds its data: by name it would read as
// a converted mask.
bool writeEmbedded(const CDDArchive& archive, const char* key, const std::shared_ptr<const Image>& image)
{
    const bool byName = std::strcmp(key, ArchiveKey::PictureMask) != 0;
    const EmbeddedImageCache::Embedding embedding = EmbeddedImageCache::embed(image, byName);
    if (!embedding.name.isEmpty())
        return archive.setObjectForKey(QString::fromLatin1(key), embedding.name);
    if (embedding.data.isEmpty()) {
        SW_LOG() << "the picture cannot be embedded under" << key;
        return false;
    }
    return archive.setObjectForKey(QString::fromLatin1(key), embedding.data);
}

std::shared_ptr<Image> maskVersion(const std::shared_ptr<Image>& image)
{
    if (!image->isBitmap())
        return image;
    QImage mask = image->bitmap();
    convertMaskImage(&mask);
    if (mask.cacheKey() == image->bitmap().cacheKey())
        return image; // it has alpha already
    return Image::fromBitmap(mask, image->size());
}

QString withExtension(const QString& name, const QString& extension)
{
    const QFileInfo info(name);
    const QString base = info.suffix().isEmpty() ? name : name.left(name.size() - info.suffix().size() - 1);
    return base + u'.' + extension;
}

// A library picture: the registered full-size image, else the post-art, mask
// and clip-art folders and the full-size picture service.
bool readByName(const QString& name, const char* key, CDDPicture& picture)
{
    QString cacheName = Ref::kFullSize + name;
    std::shared_ptr<Image> image = ImageRegistry::registeredImage(cacheName);
    if (!image)
        image = ImageRegistry::registeredImage(withExtension(cacheName, QStringLiteral("pdf")));
    // An embedded picture of this document is decoded when it is first drawn.
    const bool shared = image && (Ref::isEmbedded(name) || image->isValid());
    if (!shared) {
        image.reset();
        const QString clipArt = Ref::libraryFile(CAEnvironment::clipArtPath(), name.section(u'/', -1));
        for (const QString& file : {Ref::libraryFile(CAEnvironment::postArtPath(), name),
                                    Ref::libraryFile(CAEnvironment::maskPath(), name)}) {
            if (!image && !file.isEmpty())
                image = PictureLoader::imageFromFile(file);
        }
        if (!image)
            image = PictureLoader::loadFullSizedImage(name);
        if (!image && !clipArt.isEmpty())
            image = PictureLoader::imageFromFile(clipArt);
        if (!image && !clipArt.isEmpty()) {
            image = PictureLoader::imageFromFile(withExtension(clipArt, QStringLiteral("pdf")));
            cacheName = withExtension(cacheName, QStringLiteral("pdf"));
        }
    }
    if (!image || !image->isValid()) {
        SW_LOG() << QStringLiteral("Picture %1 not found").arg(name);
        return false;
    }
    if (std::strcmp(key, ArchiveKey::PictureMask) == 0)
        image = maskVersion(image);
    if (!shared && image->name().isEmpty())
        image->setName(cacheName);
    picture.setData(image);
    return true;
}

} // namespace

EncodedImage encode(const Image& image)
{
    // A picture not drawn (refused, stopped, its document's work spent) is kept as it came all the same.
    const QByteArray original = image.encodedData();
    const QString extension = PictureKinds::extensionOf(image.kind());
    if (!original.isEmpty() && !extension.isEmpty())
        return {original, extension};
    if (!image.isValid())
        return {};
    const QByteArray tiff =
        tiffData(image.isBitmap() ? image.bitmap() : image.rasterized(image.size().toSize()));
    return tiff.isEmpty() ? EncodedImage{} : EncodedImage{tiff, QStringLiteral("tif")};
}

bool write(const CDDArchive& archive, const char* key, CDDPicture& picture)
{
    const bool package = archive.GetPackageType() == kPackageType && archive.hasPackageContent();
    const QString reference = picture.getDataRef().string();
    // A picture not drawn still holds the bytes it came as: read again from its file, it would be
    // lost with the file, or escape its document's budget.
    const bool holdsItsBytes = picture.getData() && !picture.getData()->encodedData().isEmpty();
    if (!holdsItsBytes && !picture.hasImage()) {
        if (reference.isEmpty())
            return false;
        // Pictures of pages never shown have no image: their file is stored as it is.
        const QString copy = picture.temporaryCopy();
        if (package && !copy.isEmpty() &&
            storeItem(archive, picture, QFileInfo(copy).fileName(), fileBytes(copy)))
            return true;
        std::shared_ptr<Image> image = CDDPicture::getDataFromRef(picture.getDataRef());
        if (!image) {
            SW_LOG() << QStringLiteral("error saving image data '%1' from prefetch data").arg(reference);
            return false;
        }
        picture.setData(std::move(image));
    }
    const std::shared_ptr<Image> image = picture.getData();
    const QString name = Ref::withoutFullSize(image->name());
    if (isLibraryName(name) && saveAsTemplate()) {
        picture.setDataRef(CDDString(name));
        return archive.SetData(key, CDDString(name));
    }
    if (package && writeItem(archive, picture))
        return true;
    return writeEmbedded(archive, key, image);
}

bool read(const CDDArchive& archive, const char* key, CDDPicture& picture)
{
    const QVariant value = archive.objectForKey(QString::fromLatin1(key));
    if (value.typeId() == QMetaType::QString)
        return readByName(value.toString(), key, picture);
    if (value.typeId() != QMetaType::QByteArray)
        return false;
    const QByteArray data = value.toByteArray();
    // Keyed-archive image data, or the picture's own bytes as older writers stored them.
    std::shared_ptr<Image> image = EmbeddedImageCache::decode(data);
    if (!image)
        image = PictureLoader::imageFromData(data);
    if (!image) {
        SW_LOG() << "the picture under" << key << "cannot be read";
        return false;
    }
    picture.setData(std::move(image));
    return true;
}

} // namespace sw::PictureArchiveForm
