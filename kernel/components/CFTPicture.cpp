// The picture component: picking, handles, drawing, crop and image
// replacement. The archive is in CFTPictureArchive.cpp.
#include "kernel/components/CFTPicture.h"

#include "base/GeometryUtils.h"
#include "foundation/CDDDrawer.h"
#include "platform/picture/Image.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kShiftKey = 0x20000;

// Null gives an invalid QSizeF with sides of -1, which the tests for sizes above 0 reject along
// with empty images.
QSizeF imageSize(const std::shared_ptr<sw::Image>& image)
{
    return image ? image->size() : QSizeF();
}

} // namespace

// ---- lifecycle

CFTPicture::CFTPicture()
{
    mColor.setRGBA(0, 0, 1, 0.5f);
}

CFTPicture::CFTPicture(const CDDPicture& picture) : mPicture(picture)
{
    mColor.setRGBA(0, 0, 1, 0.5f);
}

// ---- picking and handles

CFTComponent* CFTPicture::PickMe(double x, double y, bool& selected, double t, actionType& action,
                                 int modifiers)
{
    // Turning the point back by the picture's angle lets the test below use the unturned
    // rectangle. A point exactly on an edge is not inside and goes on to the base class, already
    // turned back.
    rotatePoint(&x, &y, -mdAngle, centerX(), centerY());
    if (x > mdOriginX && x < mdOriginX + mdSizeX && y > mdOriginY && y < mdOriginY + mdSizeY) {
        action = kActionBody;
        return this;
    }
    return CFTComponent::PickMe(x, y, selected, t, action, modifiers);
}

int CFTPicture::PickMyDot(double x, double y, double t)
{
    rotatePoint(&x, &y, -mdAngle, centerX(), centerY());
    return CFTComponent::PickMyDot(x, y, t);
}

void CFTPicture::MoveDot(int& dot, double dx, double dy, const CFTViewContext*)
{
    moveDotMirroring(dot, dx, dy, m_bFlipX, m_bFlipY);
}

void CFTPicture::ModifyVectorForConstrain(int dot, double* dx, double* dy, int modifiers)
{
    // Corners keep the proportions unless the modifier is held.
    if (!(modifiers & kShiftKey))
        keepCornerProportions(dot, dx, dy);
}

// ---- drawing and bounds

void CFTPicture::drawPicture(CDDDrawer* drawer, const QRectF& r, int placing, bool rotateFrame,
                             float tileScale, bool withOutline)
{
    // The image may have arrived after the crop was set, so the crop is passed on before each
    // drawing.
    syncCrop();
    const bool outlined = withOutline && mbHasOutline;
    mPicture.draw(r.x(), r.y(), r.width(), r.height(), IsMasked(), &mMask, IsFilled(), &mColor, mfOpacity,
                  drawer, placing, mdAngle, m_bFlipX, m_bFlipY, rotateFrame, tileScale, nullptr, 0.0,
                  kFillingStretch, 0, outlined ? &mOutlineColor : nullptr, outlined ? &mOutlinePen : nullptr);
}

void CFTPicture::Draw(CDDDrawer* drawer, bool, const CFTComponentsInterface* components, bool, bool)
{
    if (!drawer)
        return;
    drawShadow(drawer, components);
    drawPicture(drawer, QRectF(mdOriginX, mdOriginY, mdSizeX, mdSizeY), m_placing, false, mfTileScale, true);
    if (m_bDropDestination)
        drawer->DrawSelectionDropBox(mdOriginX, mdOriginY, mdSizeX, mdSizeY, mdAngle);
}

void CFTPicture::GetDrawRect(double* left, double* top, double* right, double* bottom, bool flag,
                             bool unturned) const
{
    double l, t, r, b;
    CFTComponent::GetDrawRect(&l, &t, &r, &b, flag, unturned);
    if (mbHasShadow && !flag) {
        // The shadow's rectangle is the frame moved by dx and -dy and widened by the blur; min and
        // max join it to the frame without ever shrinking it. With dx 5, dy -3 and blur 4, the
        // left edge stays, the right moves out by 9, the top by 1 and the bottom by 7.
        const double dx = mShadow.getShadowOffsetX(), dy = mShadow.getShadowOffsetY();
        const double blur = mShadow.getShadowBlurRadius();
        l = std::min(l, l + dx - blur);
        r = std::max(r, r + dx + blur);
        t = std::min(t, t - dy - blur);
        b = std::max(b, b - dy + blur);
    }
    putEdges(left, top, right, bottom, l, t, r, b);
}

// ---- style

void CFTPicture::SetFilled(bool tinted)
{
    // For a picture, filled means tinted: mColor is applied together with the image and does not
    // replace it.
    m_bTinted = tinted;
    mShadow.invalidateCache();
}

void CFTPicture::SetFillColor(const CDDColor* color)
{
    if (color)
        mColor.copy(color);
    SetFilled(true);
}

void CFTPicture::SetMasked(bool masked)
{
    m_bMasked = masked;
    mShadow.invalidateCache();
}

void CFTPicture::setMask(const CDDPicture& mask)
{
    mMask = mask;
    // Giving a mask also switches it on, so a caller who wants it kept but off must call
    // SetMasked(false) afterwards.
    SetMasked(true);
}

void CFTPicture::SetOpacity(float opacity)
{
    mfOpacity = opacity;
    mShadow.invalidateCache();
}

void CFTPicture::SetDataPlacing(placingMode placing)
{
    m_placing = placing;
    mPicture.updateCash();
    mShadow.invalidateCache();
}

void CFTPicture::SetTileScale(float scale)
{
    mfTileScale = scale;
    mPicture.updateCash();
    mShadow.invalidateCache();
}

// ---- crop

QRectF CFTPicture::cropForPicture(const QRectF& crop, double imageHeight)
{
    // Converts a crop between y counted from one horizontal edge of the image and from the
    // opposite one; the same formula works both ways. In an image 100 high, a crop at y 10 with
    // height 30 comes out at 100 - 10 - 30 = 60.
    return QRectF(crop.x(), imageHeight - crop.y() - crop.height(), crop.width(), crop.height());
}

// Passes the crop kept in m_srcRect on to the picture value, first loading a missing image from
// its reference. Converting the crop needs the image height, so without an image nothing is passed
// on and the crop waits for the next call.
void CFTPicture::syncCrop()
{
    if (!m_bHasSrcRect)
        return;
    if (!mPicture.hasImage() && !mPicture.getDataRef().isEmpty()) {
        if (std::shared_ptr<sw::Image> image = CDDPicture::getDataFromRef(mPicture.getDataRef()))
            mPicture.setData(std::move(image));
    }
    if (!mPicture.hasImage())
        return;
    const QRectF crop = cropForPicture(m_srcRect, mPicture.getImageSizeY());
    if (!mPicture.hasSrcRect() || mPicture.srcRect() != crop)
        mPicture.setSrcRect(float(crop.x()), float(crop.y()), float(crop.width()), float(crop.height()));
}

// Crops without moving or scaling the visible image on the page: the frame shrinks or grows with
// the crop. A tiled picture keeps its frame and changes only the crop.
void CFTPicture::setSrcRect(double x, double y, double w, double h)
{
    if (m_placing != kPlacingTiled) {
        const QRectF shown =
            m_bHasSrcRect ? m_srcRect : QRectF(0, 0, mPicture.getImageSizeX(), mPicture.getImageSizeY());
        // Nothing shown yet (no image, or an empty crop) gives no scale to keep.
        if (shown.width() > 0 && shown.height() > 0) {
            const double sx = shown.x(), sy = shown.y(), sw = shown.width(), sh = shown.height();
            // The origin is moved before the size changes because it needs the old scale. A 200 x
            // 100 image shown at 100 x 50 from (0, 0) and cropped to x 50, y 20, width 100, height
            // 50 ends at (25, 15) with size 50 x 25. The 15 comes from the 30 rows beyond the
            // crop's far edge, as crop y and page y run in opposite directions.
            mdOriginX += (x - sx) / sw * mdSizeX;
            mdOriginY -= ((y - sy) + (h - sh)) / sh * mdSizeY;
            mdSizeX = w * mdSizeX / sw;
            mdSizeY = h * mdSizeY / sh;
            invalidateWrapPath();
        }
    }
    m_srcRect = QRectF(float(x), float(y), float(w), float(h));
    m_bHasSrcRect = true;
    syncCrop();
    mShadow.invalidateCache();
}

void CFTPicture::clearSrcRect()
{
    // Cropping to the whole image first lets the frame grow back at the current scale; the example
    // in setSrcRect returns to 100 x 50 at (0, 0). Dropping the crop flag before this would lose
    // that scale.
    setSrcRect(0, 0, mPicture.getImageSizeX(), mPicture.getImageSizeY());
    m_bHasSrcRect = false;
    m_srcRect = QRectF();
    // The picture value has no way back to "no crop" but starting again.
    const std::shared_ptr<sw::Image> image = mPicture.getData();
    const CDDString reference = mPicture.getDataRef();
    mPicture.init();
    mPicture.setData(image);
    mPicture.setDataRef(reference);
    mShadow.invalidateCache();
}

// ---- the image

QVariant CFTPicture::GetObjectData()
{
    return QVariant::fromValue(mPicture.getData());
}

void CFTPicture::SetObjectData(const QVariant& image)
{
    // A variant that holds something else gives a null pointer, which sets no image.
    SetObjectData(image.value<std::shared_ptr<sw::Image>>());
}

void CFTPicture::SetObjectData(std::shared_ptr<sw::Image> image)
{
    const double w = mdSizeX, h = mdSizeY;
    // Measured before the move below, after which the pointer can no longer be relied on.
    const QSizeF size = imageSize(image);
    mPicture.setData(std::move(image));
    // An image without width or height has no proportions to take.
    if (m_placing != kPlacingTiled && size.width() > 0 && size.height() > 0) {
        // The frame takes the image's proportions but keeps its area and centre. For a 100 x 100
        // frame and a 400 x 100 image, a is 0.25, the new width is sqrt(10000 / 0.25) = 200 and
        // the height 50, so the origin moves by -50 and +25. The max keeps a negative area out of
        // the root.
        const double a = size.height() / size.width();
        const double nw = std::sqrt(std::max(w * h, 0.0) / a), nh = a * nw;
        SetOrigin(mdOriginX - (nw - w) / 2, mdOriginY - (nh - h) / 2);
        SetSize(nw, nh);
    }
    mShadow.invalidateCache();
}

void CFTPicture::setDataWithoutChangingBounds(std::shared_ptr<sw::Image> image, bool crop)
{
    // Saved here because both SetObjectData and setSrcRect change the frame; it is put back at the
    // end.
    const double x = mdOriginX, y = mdOriginY, w = mdSizeX, h = mdSizeY;
    SetObjectData(std::move(image));
    const double iw = mPicture.getImageSizeX(), ih = mPicture.getImageSizeY();
    if (crop && iw > 0 && ih > 0 && w > 0 && h > 0) {
        // Takes the largest centred part of the image that has the frame's proportions. A 200 x
        // 100 frame is wider in shape than a 300 x 300 image, so the full width stays and the
        // height is cut to 150, starting at 75. In the other case the sides are cut.
        if (w / h > iw / ih)
            setSrcRect(0, (ih - iw * h / w) / 2, iw, iw * h / w);
        else
            setSrcRect((iw - ih * w / h) / 2, 0, ih * w / h, ih);
    }
    SetOrigin(x, y);
    SetSize(w, h);
}

// ---- copy

void CFTPicture::Copy(const CFTComponent* source)
{
    if (!source || source == this)
        return;
    CFTComponent::Copy(source);
    // The getters of the component interface do not change what they read.
    auto* from = const_cast<CFTComponent*>(source);
    // The source may be another kind of component, such as a picture-filled shape, so its values
    // are read through the common interface. The cast serves only to ask a real picture whether it
    // has a crop.
    const auto* picture = dynamic_cast<const CFTPicture*>(source);
    // Taken after the base copy has brought over the source's bounds and before the setters below
    // refit them.
    const QRectF bounds(mdOriginX, mdOriginY, mdSizeX, mdSizeY);
    // The colour setter tints; the source's own tint flag is set after it.
    SetFillColor(from->GetFillColor());
    SetFilled(from->IsFilled());
    SetDataPlacing(from->GetDataPlacing());
    SetTileScale(from->GetTileScale());
    SetOpacity(from->GetOpacity());
    setDataRef(from->getDataRef());
    setFlipX(from->IsFlipX());
    setFlipY(from->IsFlipY());
    SetObjectData(from->GetObjectData());
    setReplaceable(from->isReplaceable());
    // Cleared so that setSrcRect takes its scale from the whole new image and not from this
    // picture's old crop.
    m_bHasSrcRect = false;
    if (picture ? picture->hasSrcRect() : from->getSrcRectWidth() > 0 && from->getSrcRectHeight() > 0)
        setSrcRect(from->getSrcRectX(), from->getSrcRectY(), from->getSrcRectWidth(),
                   from->getSrcRectHeight());
    if (const CDDPicture* mask = from->getMask(); mask && mask->hasImage())
        setMask(CDDPicture(mask->getData()));
    // Follows setMask, which switches the mask on, so a source whose mask is present but off stays
    // off in the copy.
    SetMasked(from->IsMasked());
    // The copy covers the page where the source does, whatever the image and
    // crop setters above made of the bounds.
    SetOrigin(bounds.x(), bounds.y());
    SetSize(bounds.width(), bounds.height());
}
