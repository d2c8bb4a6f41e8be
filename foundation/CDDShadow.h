#pragma once
// A component's drop shadow: offset, blur radius and colour, and a cached
// blurred silhouette so that a redraw does not blur again. The silhouette is
// drawn unturned and unmirrored; painting turns and mirrors the cached image
// like the component.

#include "foundation/CDDColor.h"

#include <QColor>
#include <QImage>
#include <QRectF>

class CDDDrawableComponent;
class CDDDrawer;
class CFTComponentsInterface;
class QPainter;

class CDDShadow
{
public:
    // ---- lifecycle
    CDDShadow(); // offset (10, -10), blur 10, gray
    // color null gives gray.
    CDDShadow(double dx, double dy, double blur, const CDDColor* color);
    virtual ~CDDShadow();
    // Copies the parameters; the copy's cache starts invalid.
    CDDShadow(const CDDShadow& other);
    CDDShadow& operator=(const CDDShadow& other);
    void copy(const CDDShadow* other);

    // ---- properties. The offset only moves the painting, so it keeps the cache;
    // blur and colour invalidate it.
    void setShadowOffset(double dx, double dy);
    void setShadowBlurRadius(double blur);
    // Null leaves the colour as it is.
    void setShadowColor(const CDDColor* color);
    // Stored in single precision, as the platform keeps them.
    double getShadowOffsetX() const { return mOffsetX; }
    double getShadowOffsetY() const { return mOffsetY; }
    double getShadowBlurRadius() const { return mBlurRadius; }
    const CDDColor* getShadowColor() const { return &mShadowColor; }

    // ---- cache
    bool isCacheValid() const { return mIsCacheValid; }
    void invalidateCache() { mIsCacheValid = false; }

    // ---- drawing
    // Paints the component's shadow with the drawer's painter; nothing without a
    // component or a drawer. Components call it before drawing themselves when
    // they have a shadow and the drawer is not in a shadow pass.
    void draw(CDDDrawableComponent* component, CDDDrawer* drawer, const CFTComponentsInterface* components);
    // The resolution factor of the cache: the drawer's scale for sharp shadows,
    // falling towards min(maxScale, scale) as the blur grows to 20.
    static double cacheResolution(double blur, double scale, double maxScale);
    // The page rectangle the cached image is painted into (before turning).
    QRectF paintRect(const CDDDrawableComponent& component) const;

private:
    struct cacheParams
    {
        double mdRes = 0;
        double mdSizeX = 0;
        double mdSizeY = 0;
        bool mHasFillColor = false;
        CDDColor mFillColor;
        bool mHasOutlineColor = false;
        CDDColor mOutlineColor;
        double mOutlinePenWidth = 0;
        // A picture from outside whose better drawing comes changes the look.
        quint64 mPictureArrivals = 0;
    };

    cacheParams paramsFor(const CDDDrawableComponent& component, double resolution) const;
    bool cacheMatches(const cacheParams& params) const;
    void renderCache(CDDDrawableComponent* component, CDDDrawer* drawer,
                     const CFTComponentsInterface* components, double resolution, QSize pixels);
    // The component unturned, at the cache's resolution, onto the painter.
    void drawSilhouette(QPainter& painter, CDDDrawableComponent* component, CDDDrawer* drawer,
                        const CFTComponentsInterface* components, double resolution) const;
    const QImage& tinted();

    float mOffsetX = 10.0f;
    float mOffsetY = -10.0f;
    float mBlurRadius = 10.0f;
    CDDColor mShadowColor;
    // The blurred silhouette's coverage (Format_Alpha8) and the colour it is
    // painted in; an invalid colour paints nothing.
    QImage mShadowAlpha;
    QColor mTint;
    // The tinted image raster devices draw, made from the two on first use.
    QImage mShadowCache;
    bool mIsCacheValid = false;
    cacheParams mCacheParams;
};
