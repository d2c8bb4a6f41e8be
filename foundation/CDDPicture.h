#pragma once
// The picture value of everything that shows a picture: picture components and
// their masks, the edit background, pictures that fill basic shapes, table
// cells. It holds a shared image, remembers where the image came from (a file,
// a library picture, an item of a document package, a web address), downloads
// web pictures in the background (CImageURL), keeps a crop rectangle, and draws
// itself into a rectangle with a placing and filling mode, mask, tint, opacity,
// turn, mirroring and clip path. On screen it draws from a bitmap cache that is
// rendered again only when something that shows changes; printing and export
// draw directly, vectors staying vectors.

#include "base/ComponentTypes.h"
#include "foundation/CDDColor.h"
#include "foundation/CDDString.h"

#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QSize>

#include <memory>

class CDDDrawer;
class CDDPen;
class CImageURL;
class QPainter;
namespace sw {
class Image;
}

class CDDPicture
{
public:
    // ---- lifecycle
    CDDPicture();
    // Holds the image; its name is not examined (no download starts).
    explicit CDDPicture(std::shared_ptr<sw::Image> image);
    // The other's image (through setData) and data reference; not its crop.
    CDDPicture(const CDDPicture& other);
    CDDPicture& operator=(const CDDPicture& other);
    ~CDDPicture();
    // Back to the initial values, letting go of image, cache and download.
    void init();

    // ---- the image
    // Holds the image; a web placeholder name ("PREFIX_URL_NEED_LOAD ...")
    // takes the downloaded picture when it is registered already, else starts
    // its download. A running download is cancelled first.
    void setData(std::shared_ptr<sw::Image> image);
    // The downloaded picture replaces the placeholder; the crop is rescaled to
    // cover the same part of it.
    void setLoadedImage(std::shared_ptr<sw::Image> image);
    const std::shared_ptr<sw::Image>& getData() const { return m_image; }
    bool hasImage() const;
    // Grows as better drawings of a picture from outside come (Image::arrivals).
    quint64 arrivals() const;
    // Points; 0 without image.
    double getImageSizeX() const;
    double getImageSizeY() const;

    // ---- where it came from
    CDDString getDataRef() const { return m_strDataRef; }
    void setDataRef(const CDDString& reference) { m_strDataRef = reference; }
    // The picture a reference names (a file; ".hpi" through the clip-art
    // reader), else the same file in the backup copy of its folder (N.e -> N~.e);
    // null when neither can be read.
    static std::shared_ptr<sw::Image> getDataFromRef(const CDDString& reference);
    // The file of a package that a document's stored reference ("Data Ref",
    // "Mask Data Ref") names: package path + "/" + the name. A stored name that
    // is no single file name (absolute, "..", separators, NUL) is refused: empty,
    // and logged, so a crafted document cannot pull other files into the next
    // package saved.
    static CDDString referenceInPackage(const CDDString& packagePath, const CDDString& stored);
    // Makes sure the temporary folder holds a current copy of the referenced
    // file (or of the library file of that name), so that a package can still
    // be written when the original moves. False when there is nothing to copy.
    bool prefetchData(const CDDString* alternative = nullptr);
    // The file whose bytes stand for this picture when a package is written: the
    // current temporary copy of its source (made now when the source is there);
    // empty when there is none.
    QString temporaryCopy() const;

    // Web pictures: the image and page addresses (null strings when none).
    QString getURL() const { return m_strURL; }
    QString getWebSiteURL() const { return m_strWebSiteURL; }
    bool isLoading() const { return m_bIsLoading; }
    // Cancels a running download (the component is being deleted).
    void onDelete();

    // ---- crop, in points of the image's size
    void setSrcRect(float x, float y, float w, float h);
    bool hasSrcRect() const { return m_bHasSrcRect; }
    QRectF srcRect() const { return m_srcRect; }

    // ---- screen cache
    void updateCash(); // renders the cache again at the next screen drawing
    // updateCash, then posts "ImageHasLoadedFromInternet" with the image address.
    void updateImage();
    // How often the screen cache has been rendered, and its pixel size (for
    // tests and benchmarks).
    int cacheRenderCount() const { return m_cacheRenderCount; }
    QSize cacheSize() const { return m_cacheSize; }
    // Cache pixels beyond this are not made: larger needs render coarser.
    static constexpr qint64 kMaxCachePixels = 16LL * 1024 * 1024;

    // ---- drawing
    // The picture in the rectangle (x, y, w, h) of the page, mirrored inside it
    // and then turned by the angle (radians) about its centre. The clip path
    // (the owner's outline, unturned, in page points) is not changed.
    void draw(double x, double y, double w, double h, bool masked, const CDDPicture* mask, bool tinted,
              const CDDColor* tint, float opacity, CDDDrawer* drawer, int placing, double angle, bool flipX,
              bool flipY, bool rotateFrame, float tileScale, const QPainterPath* clipPath, double fillAngle,
              int filling, int componentType, const CDDColor* outlineColor, const CDDPen* outlinePen);

private:
    friend class CImageURL;
    struct DrawRequest;

    void releaseLoader(bool cancel);
    void takeAddressesFrom(const QString& name);
    // Loads the image from the data reference when there is none yet.
    void ensureImage();

    // Drawing (CDDPictureDrawing.cpp)
    QSizeF contentSize() const; // the crop's size, or the image's
    QRectF cropOrAll() const;   // the crop, or an empty rectangle for all
    void drawScreen(const DrawRequest& request);
    // On screen, the picture's stand-in straight onto the painter: no cache of it.
    void drawStandIn(const DrawRequest& request) const;
    // *onlyArrived: nothing changed but that a better drawing came.
    bool cacheInputsChanged(const DrawRequest& request, const QSize& pixels, bool* onlyArrived = nullptr);
    void renderCache(const DrawRequest& request, const QSize& pixels, const QSizeF& tile);
    void paintCache(QPainter& painter, const DrawRequest& request, const QSize& pixels,
                    const QSizeF& tile) const;
    // The mask's drawing at these pixels; an output looked over asks for it.
    QImage maskPixels(const DrawRequest& request, const QSize& pixels) const;
    void drawPrint(const DrawRequest& request);
    QImage composeOffScreen(const DrawRequest& request) const;
    void placeInside(QPainter& painter, const DrawRequest& request, const QRectF& rect) const;
    void drawLaidOut(QPainter& painter, const DrawRequest& request, const QRectF& area) const;
    void drawTiles(QPainter& painter, const QRectF& area, const QSizeF& tile) const;
    void drawOutline(const DrawRequest& request, const CDDColor* color, const CDDPen& pen);

    bool m_bIsLoading = false;
    std::shared_ptr<sw::Image> m_image;
    std::unique_ptr<CImageURL> m_loader;
    QString m_strURL;
    QString m_strWebSiteURL;
    CDDString m_strDataRef;

    // The screen cache and the inputs it was rendered with.
    QImage m_cache;
    bool m_bCacheDirty = true;
    bool m_bCacheMasked = false;
    std::weak_ptr<const sw::Image> m_cacheMask;
    bool m_bCacheHasTint = false;
    CDDColor m_cacheTint;
    int m_cacheCompType = 0;
    int m_cacheFilling = kFillingStretch;
    double m_cacheFillAngle = 0;
    QSize m_cacheSize = QSize(0, 0);
    int m_cachePlacing = kPlacingOnce;
    float m_cacheTileScale = 0;
    QPainterPath m_cacheClip;
    bool m_cacheFlipX = false;
    bool m_cacheFlipY = false;
    quint64 m_cacheArrivals = 0;
    bool m_bHasSrcRect = false;
    QRectF m_srcRect;
    float m_cacheOpacity = 0;
    int m_cacheRenderCount = 0;
};
