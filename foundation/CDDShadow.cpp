#include "foundation/CDDShadow.h"

#include "base/ComponentTypes.h"
#include "foundation/CDDDrawableComponent.h"
#include "foundation/CDDDrawer.h"
#include "foundation/PainterTurns.h"
#include "foundation/SeparableBlur.h"
#include "foundation/ShadowResolution.h"

#include <QPainter>
#include <cmath>

namespace {

const CDDColor kGray(0.5f, 0.5f, 0.5f, 1.0f);

// Largest shadow cache, in pixels (64 MB at 32 bits, plus the blur's planes).
constexpr double kMaxCachePixels = 16.0 * 1024 * 1024;

// Puts the drawer's painter, scale and shadow-pass flag back on leaving.
class DrawerStateGuard
{
public:
    explicit DrawerStateGuard(CDDDrawer* drawer)
        : mDrawer(drawer), mPainter(drawer->painter()), mScale(drawer->m_dScale), mPass(drawer->m_bShadowPass)
    {
    }
    ~DrawerStateGuard()
    {
        mDrawer->setPainter(mPainter);
        mDrawer->m_dScale = mScale;
        mDrawer->m_bShadowPass = mPass;
    }
    DrawerStateGuard(const DrawerStateGuard&) = delete;
    DrawerStateGuard& operator=(const DrawerStateGuard&) = delete;

private:
    CDDDrawer* mDrawer;
    QPainter* mPainter;
    double mScale;
    bool mPass;
};

} // namespace

CDDShadow::CDDShadow() : mShadowColor(kGray) {}

CDDShadow::CDDShadow(double dx, double dy, double blur, const CDDColor* color)
    : mOffsetX(float(dx)), mOffsetY(float(dy)), mBlurRadius(float(blur)), mShadowColor(color ? *color : kGray)
{
}

CDDShadow::~CDDShadow() = default;

CDDShadow::CDDShadow(const CDDShadow& other)
    : mOffsetX(other.mOffsetX), mOffsetY(other.mOffsetY), mBlurRadius(other.mBlurRadius),
      mShadowColor(other.mShadowColor)
{
}

CDDShadow& CDDShadow::operator=(const CDDShadow& other)
{
    copy(&other);
    return *this;
}

void CDDShadow::copy(const CDDShadow* other)
{
    if (!other || other == this)
        return;
    mOffsetX = other->mOffsetX;
    mOffsetY = other->mOffsetY;
    mBlurRadius = other->mBlurRadius;
    mShadowColor = other->mShadowColor;
    mIsCacheValid = false;
}

void CDDShadow::setShadowOffset(double dx, double dy)
{
    mOffsetX = float(dx);
    mOffsetY = float(dy);
}

void CDDShadow::setShadowBlurRadius(double blur)
{
    mBlurRadius = float(blur);
    mIsCacheValid = false;
}

void CDDShadow::setShadowColor(const CDDColor* color)
{
    if (!color)
        return;
    mShadowColor = *color;
    mIsCacheValid = false;
}

double CDDShadow::cacheResolution(double blur, double scale, double maxScale)
{
    const double low = std::min(maxScale, scale);
    const double k = blur < 0 ? 20.0 : (blur > 20 ? 0.0 : 20.0 - blur);
    return low + k * (scale - low) / 20.0;
}

QRectF CDDShadow::paintRect(const CDDDrawableComponent& component) const
{
    const double b = mBlurRadius, t = component.GetStrokeWidth();
    const double x0 = component.GetOriginX() + mOffsetX - b - 2 * t;
    const double y0 = component.GetOriginY() - 2 * t - mOffsetY - b;
    return QRectF(x0 + 0.5, y0, 2 * b + component.GetSizeX() + 4 * t, 2 * b + component.GetSizeY() + 4 * t);
}

CDDShadow::cacheParams CDDShadow::paramsFor(const CDDDrawableComponent& component, double resolution) const
{
    cacheParams params;
    params.mdRes = resolution;
    params.mdSizeX = component.GetSizeX();
    params.mdSizeY = component.GetSizeY();
    if (const CDDColor* fill = component.GetFillColor()) {
        params.mHasFillColor = true;
        params.mFillColor = *fill;
    }
    if (const CDDColor* outline = component.GetStrokeColor()) {
        params.mHasOutlineColor = true;
        params.mOutlineColor = *outline;
    }
    params.mOutlinePenWidth = component.GetStrokeWidth();
    return params;
}

// The colours are compared by value: the platform compared colour objects by
// identity, which amounts to the same while a colour object is never edited.
bool CDDShadow::cacheMatches(const cacheParams& p) const
{
    const cacheParams& c = mCacheParams;
    return mIsCacheValid && int(p.mdRes * 100) == int(c.mdRes * 100) && p.mdSizeX == c.mdSizeX &&
           p.mdSizeY == c.mdSizeY && p.mHasFillColor == c.mHasFillColor &&
           (!p.mHasFillColor || p.mFillColor == c.mFillColor) && p.mHasOutlineColor == c.mHasOutlineColor &&
           (!p.mHasOutlineColor || p.mOutlineColor == c.mOutlineColor) &&
           p.mOutlinePenWidth == c.mOutlinePenWidth;
}

void CDDShadow::draw(CDDDrawableComponent* component, CDDDrawer* drawer,
                     const CFTComponentsInterface* components)
{
    if (!component || !drawer)
        return;
    const double b = mBlurRadius, t = component->GetStrokeWidth();
    const double w = 2 * b + component->GetSizeX() + 4 * t, h = 2 * b + component->GetSizeY() + 4 * t;
    if (!(w > 0 && h > 0))
        return;
    double r = sw::ShadowResolution::forBlur(b, drawer->m_dScale, drawer->m_dMaxShadowScale);
    // A page-sized component at print resolution would need gigabytes; a
    // coarser cache of a soft shadow looks the same.
    if (r * w * r * h > kMaxCachePixels)
        r = std::sqrt(kMaxCachePixels / (w * h));
    const QSize pixels(int(std::ceil(r * w)), int(std::ceil(r * h)));
    const cacheParams params = paramsFor(*component, r);
    if (!cacheMatches(params)) {
        mIsCacheValid = true;
        mCacheParams = params;
        renderCache(component, drawer, components, r, pixels);
    }

    QPainter* painter = drawer->painter();
    if (!painter || mShadowCache.isNull())
        return;
    const QRectF target = paintRect(*component);
    painter->save();
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->setOpacity(1.0);
    // The target lies half a point right of the shadow; the turn is about the shadow's centre.
    sw::turnAbout(*painter, target.center() - QPointF(0.5, 0), component->GetAngle());
    sw::mirrorInside(*painter, target, component->IsFlipX(), component->IsFlipY());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, mShadowCache, QRectF(QPointF(0, 0), QSizeF(mCacheSize)));
    painter->restore();
}

void CDDShadow::renderCache(CDDDrawableComponent* component, CDDDrawer* drawer,
                            const CFTComponentsInterface* components, double r, QSize pixels)
{
    // The cache image only grows; a smaller shadow uses its top left part.
    if (mShadowCache.width() < pixels.width() || mShadowCache.height() < pixels.height())
        mShadowCache = QImage(pixels.expandedTo(mShadowCache.size()), QImage::Format_ARGB32_Premultiplied);
    mCacheSize = pixels;
    if (mShadowCache.isNull())
        return;

    QImage silhouette(pixels, QImage::Format_ARGB32_Premultiplied);
    silhouette.fill(Qt::transparent);
    {
        QPainter p(&silhouette);
        p.setRenderHint(QPainter::Antialiasing);
        const double b = mBlurRadius, t = component->GetStrokeWidth();
        p.scale(r, r);
        p.translate(-component->GetOriginX() + b + 2 * t, -component->GetOriginY() + b + 2 * t);
        DrawerStateGuard guard(drawer);
        drawer->setPainter(&p);
        drawer->m_dScale = r;
        drawer->m_bShadowPass = true;
        component->DrawUnturned(drawer, components);
    }
    const QImage alpha = sw::sharedBlurredAlpha(silhouette, r * mBlurRadius);

    CDDColor tint = mShadowColor;
    const bool pictureFill =
        component->getType() == kCompPicture ||
        (component->getClassID() == ComponentClass::kFilledBasicShape && component->GetFillingType() == 1);
    if (pictureFill)
        tint.setOpacity(tint.alpha() * component->GetOpacity());
    mShadowCache.fill(Qt::transparent);
    if (!tint.hasColor())
        return;
    QPainter p(&mShadowCache);
    p.fillRect(QRect(QPoint(0, 0), pixels), tint.toQColor());
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(QPoint(0, 0), alpha);
}
