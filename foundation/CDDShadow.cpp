#include "foundation/CDDShadow.h"

#include "base/ComponentTypes.h"
#include "foundation/CDDDrawableComponent.h"
#include "foundation/CDDDrawer.h"
#include "foundation/PainterTurns.h"
#include "foundation/SeparableBlur.h"
#include "foundation/ShadowResolution.h"
#include "platform/picture/PictureNeeds.h"

#include <QPaintEngine>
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

// The coverage in the colour, premultiplied, for raster painting.
QImage premultipliedTint(const QImage& alpha, const QColor& colour)
{
    QImage out(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return out;
    const QRgb c = qPremultiply(colour.rgba());
    const uint ag = (c >> 8) & 0x00ff00ff, rb = c & 0x00ff00ff;
    for (int y = 0; y < alpha.height(); ++y) {
        const uchar* a = alpha.constScanLine(y);
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < alpha.width(); ++x) {
            // Each channel times a / 255, rounded, two channels at a time.
            const uint k = a[x];
            uint hi = ag * k + 0x00800080, lo = rb * k + 0x00800080;
            hi = ((hi + ((hi >> 8) & 0x00ff00ff)) >> 8) & 0x00ff00ff;
            lo = ((lo + ((lo >> 8) & 0x00ff00ff)) >> 8) & 0x00ff00ff;
            line[x] = (hi << 8) | lo;
        }
    }
    return out;
}

// The colour flat under the coverage as its alpha, not premultiplied: what a PDF
// stores as a colour image with a soft mask, the colour part all one value.
QImage softMasked(const QImage& alpha, const QColor& colour)
{
    QImage out(alpha.size(), QImage::Format_ARGB32);
    if (out.isNull())
        return out;
    const QRgb rgb = colour.rgba() & 0x00ffffff;
    const uint opacity = uint(colour.alpha());
    for (int y = 0; y < alpha.height(); ++y) {
        const uchar* a = alpha.constScanLine(y);
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < alpha.width(); ++x)
            line[x] = rgb | (((a[x] * opacity + 127) / 255) << 24);
    }
    return out;
}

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
    params.mPictureArrivals = component.pictureArrivals();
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
           p.mOutlinePenWidth == c.mOutlinePenWidth && p.mPictureArrivals == c.mPictureArrivals;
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
    // An output looked over: the silhouette's pictures are asked for, and nothing of it is kept or painted.
    if (sw::PictureNeeds* needs = drawer->pictureNeeds()) {
        const std::unique_ptr<QPaintDevice> looking = needs->device(pixels);
        QPainter silhouette(looking.get());
        drawSilhouette(silhouette, component, drawer, components, r);
        return;
    }
    const cacheParams params = paramsFor(*component, r);
    if (!cacheMatches(params)) {
        mIsCacheValid = true;
        mCacheParams = params;
        renderCache(component, drawer, components, r, pixels);
    }

    QPainter* painter = drawer->painter();
    if (!painter || mShadowAlpha.isNull() || !mTint.isValid())
        return;
    // A PDF keeps the coverage losslessly as the image's soft mask under one flat
    // colour: as a JPEG of the tinted pixels it cost half the shadow's time and
    // blurred the colour at the faint rim.
    const QPaintEngine* engine = painter->paintEngine();
    const bool vector = engine && engine->type() == QPaintEngine::Pdf;
    const QImage image = vector ? softMasked(mShadowAlpha, mTint) : tinted();
    const QRectF target = paintRect(*component);
    painter->save();
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->setOpacity(1.0);
    // The target lies half a point right of the shadow; the turn is about the shadow's centre.
    sw::turnAbout(*painter, target.center() - QPointF(0.5, 0), component->GetAngle());
    sw::mirrorInside(*painter, target, component->IsFlipX(), component->IsFlipY());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (vector)
        painter->setRenderHint(QPainter::LosslessImageRendering);
    // The cache holds whole pixels at r a point: stretched over the target, the
    // shadow slid by up to a pixel towards its far edges (6 levels of 255 at 2 a point).
    painter->drawImage(QRectF(target.topLeft(), QSizeF(image.size()) / r), image);
    painter->restore();
}

void CDDShadow::drawSilhouette(QPainter& painter, CDDDrawableComponent* component, CDDDrawer* drawer,
                               const CFTComponentsInterface* components, double r) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const double b = mBlurRadius, t = component->GetStrokeWidth();
    painter.scale(r, r);
    painter.translate(-component->GetOriginX() + b + 2 * t, -component->GetOriginY() + b + 2 * t);
    DrawerStateGuard guard(drawer);
    drawer->setPainter(&painter);
    drawer->m_dScale = r;
    drawer->m_bShadowPass = true;
    component->DrawUnturned(drawer, components);
}

const QImage& CDDShadow::tinted()
{
    if (mShadowCache.isNull())
        mShadowCache = premultipliedTint(mShadowAlpha, mTint);
    return mShadowCache;
}

void CDDShadow::renderCache(CDDDrawableComponent* component, CDDDrawer* drawer,
                            const CFTComponentsInterface* components, double r, QSize pixels)
{
    mShadowCache = QImage();
    mShadowAlpha = QImage();
    QImage silhouette(pixels, QImage::Format_ARGB32_Premultiplied);
    if (silhouette.isNull())
        return;
    silhouette.fill(Qt::transparent);
    {
        QPainter p(&silhouette);
        drawSilhouette(p, component, drawer, components, r);
    }
    mShadowAlpha = sw::sharedBlurredAlpha(silhouette, r * mBlurRadius);

    CDDColor tint = mShadowColor;
    if (component->holdsPicture())
        tint.setOpacity(tint.alpha() * component->GetOpacity());
    mTint = tint.hasColor() ? tint.toQColor() : QColor();
}
