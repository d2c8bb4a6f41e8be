// The picture component's archive: the picture and mask with their data
// references, placing, tiling, mirroring, crop and the replaceable flag.
#include "kernel/components/CFTPicture.h"

#include "base/ImageUtils.h"
#include "foundation/ArchiveKeys.h"
#include "foundation/CDDArchive.h"
#include "foundation/PictureReference.h"
#include "foundation/TempCopies.h"
#include "platform/Log.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"

#include <algorithm>

namespace {

namespace Ref = sw::PictureReference;

// Writes the picture under its key and its reference as the archive left it.
void writePicture(const CDDArchive& archive, const char* key, const char* refKey, CDDPicture& picture)
{
    const CDDString remembered = picture.getDataRef();
    archive.SetData(key, picture);
    archive.SetData(refKey, picture.getDataRef());
    picture.setDataRef(remembered);
}

// The stored reference joined to the archive's folder; a name that is no file
// of the package is refused (and logged) and gives an empty reference. Flat
// data holds its pictures itself and needs no reference that names no item.
CDDString storedReference(const CDDArchive& archive, const char* refKey)
{
    CDDString stored;
    if (!archive.GetData(refKey, stored) || stored.isEmpty())
        return CDDString();
    if (archive.GetPackageType() != kPackageType && !Ref::isPackageItemName(stored.string()))
        return CDDString();
    return CDDPicture::referenceInPackage(archive.GetArchivePath(), stored);
}

// Without a stored reference the image's own name stands for it; a package
// keeps a copy of the file so that it can be written again.
void settleReference(const CDDArchive& archive, CDDPicture& picture)
{
    // An embedded picture's name stands for nothing outside the document it was read from.
    if (picture.getDataRef().isEmpty() && picture.getData() && !Ref::isEmbedded(picture.getData()->name()))
        picture.setDataRef(CDDString(Ref::withoutFullSize(picture.getData()->name())));
    if (picture.getDataRef().isEmpty() || archive.GetPackageType() != kPackageType)
        return;
    if (picture.prefetchData())
        return;
    // The reference is the document's, as prefetching found it: never followed through a link.
    const QString copy =
        sw::TempCopies::copyOf(picture.getDataRef().string(), sw::RegularFile::Links::Refuse);
    if (!copy.isEmpty())
        picture.setDataRef(CDDString(copy));
}

// A mask file read by reference: its grey levels become alpha.
std::shared_ptr<sw::Image> maskFromReference(const CDDString& reference)
{
    std::shared_ptr<sw::Image> image = CDDPicture::getDataFromRef(reference);
    if (!image || !image->isBitmap())
        return image;
    QImage bitmap = image->bitmap();
    convertMaskImage(&bitmap);
    std::shared_ptr<sw::Image> mask = sw::Image::fromBitmap(bitmap, image->size());
    mask->setName(reference.string());
    return mask;
}

} // namespace

bool CFTPicture::Serialize(const CDDArchive& archive, std::vector<CFTComponent*>* list)
{
    using namespace ArchiveKey;
    CFTComponent::Serialize(archive, list);
    if (archive.m_bStoring) {
        archive.SetData(Opacity, mfOpacity);
        archive.SetData(Mask, m_bMasked);
        archive.SetData(Tint, m_bTinted);
        writePicture(archive, Picture, DataRef, mPicture);
        // The mask keeps its own reference too, so a second save finds its file.
        writePicture(archive, PictureMask, MaskDataRef, mMask);
        archive.SetData(PlaceMode, m_placing);
        archive.SetData(TileScale, mfTileScale);
        archive.SetData(FlipX, m_bFlipX);
        archive.SetData(FlipY, m_bFlipY);
        archive.SetData(HasSrcRect, m_bHasSrcRect);
        if (m_bHasSrcRect) {
            archive.SetData(SrcRectX, float(m_srcRect.x()));
            archive.SetData(SrcRectY, float(m_srcRect.y()));
            archive.SetData(SrcRectWidth, float(m_srcRect.width()));
            archive.SetData(SrcRectHeight, float(m_srcRect.height()));
        }
        archive.SetData(Replaceable, m_bReplaceable);
        return true;
    }

    archive.GetData(Opacity, &mfOpacity);
    archive.GetData(Mask, &m_bMasked);
    archive.GetData(Tint, &m_bTinted);
    readPicture(archive);
    // A lost mask costs the mask, not the rest of the picture.
    if (!readMask(archive)) {
        SW_LOG() << QStringLiteral("Corrupted Picture Mask: mask data not found. Will be ignored.");
        m_bMasked = false;
    }
    archive.GetData(PlaceMode, &m_placing);
    if (!archive.GetData(TileScale, &mfTileScale))
        mfTileScale = float(std::max(mPicture.getImageSizeX() * mPicture.getImageSizeY(), 1.0));
    archive.GetData(FlipX, &m_bFlipX);
    archive.GetData(FlipY, &m_bFlipY);
    archive.GetData(HasSrcRect, &m_bHasSrcRect);
    if (m_bHasSrcRect) {
        float x = 0, y = 0, w = 0, h = 0;
        archive.GetData(SrcRectX, &x);
        archive.GetData(SrcRectY, &y);
        archive.GetData(SrcRectWidth, &w);
        archive.GetData(SrcRectHeight, &h);
        m_srcRect = QRectF(x, y, w, h);
        syncCrop();
    }
    archive.GetData(Replaceable, &m_bReplaceable);
    mShadow.invalidateCache();
    return true;
}

bool CFTPicture::readPicture(const CDDArchive& archive)
{
    mPicture.setDataRef(storedReference(archive, ArchiveKey::DataRef));
    const bool read = archive.GetData(ArchiveKey::Picture, mPicture);
    settleReference(archive, mPicture);
    return read;
}

// False when a mask reference was stored but neither it nor a stored mask
// gives an image.
bool CFTPicture::readMask(const CDDArchive& archive)
{
    const CDDString reference = storedReference(archive, ArchiveKey::MaskDataRef);
    mMask.setDataRef(reference);
    archive.GetData(ArchiveKey::PictureMask, mMask);
    if (!mMask.hasImage() && !reference.isEmpty()) {
        std::shared_ptr<sw::Image> image = sw::ImageRegistry::registeredImage(reference.string());
        if (!image)
            image = maskFromReference(reference);
        if (!image)
            return false;
        mMask.setData(std::move(image));
    }
    settleReference(archive, mMask);
    return true;
}
