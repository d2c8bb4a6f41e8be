#pragma once
// One design element rendered for the printed sheet: a bitmap at a resolution
// (previews and bitmap printing), or for vector printing the element itself,
// drawn onto the printer or PDF device whenever the rendering is drawn (a
// recorded picture would drop the texts' glyph runs). It covers the element
// grown by the bleed on every side; its size is in points. A vector rendering
// refers to the element, which must outlive it.

#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <memory>
#include <vector>

class CDDDrawableComponent;
class CDDRenderableDocument;
class QDeadlineTimer;
class QPainter;

namespace sw {
class Image;
class PictureOutput;
} // namespace sw

struct SheetRenderingRequest
{
    const CDDRenderableDocument* document = nullptr;
    // The element's size, points.
    QSizeF elementSize = {};
    double bleed = 0;
    // The bitmap's resolution; for a vector rendering, the resolution its
    // pictures and shadows are drawn for.
    double dpi = 150;
    bool vector = false;
    // A preview the sheet shows (a print renders its labels on pages of their own).
    bool preview = false;
};

class SheetRendering
{
public:
    // Null without a document or with an empty or oversized size. A bitmap
    // rendering is drawn into spare when it has the bitmap's size (an earlier
    // rendering's, no longer shown), sparing a fresh allocation.
    // Pictures from outside are drawn as they are at hand: a preview's as the
    // screen shows them, a print's made first (preparePictures).
    static std::shared_ptr<const SheetRendering> render(const SheetRenderingRequest& request,
                                                        QImage spare = QImage());
    // A bitmap rendering drawn a few components at a time, so that the window
    // that shows it draws and answers between the steps (the sheet's previews
    // of elements of many costly components).
    class Making
    {
    public:
        ~Making();
        Making(const Making&) = delete;
        Making& operator=(const Making&) = delete;
        // Draws the next components until the deadline, one at least; true once all are drawn.
        bool step(const QDeadlineTimer& deadline);
        // The rendering once all are drawn; null before, or when it cannot be kept.
        std::shared_ptr<const SheetRendering> rendering();

    private:
        friend class SheetRendering;
        Making() = default;

        SheetRenderingRequest m_request;
        QSizeF m_size;
        QImage m_bitmap;
        std::vector<CDDDrawableComponent*> m_back, m_front;
        size_t m_next = 0;
    };
    // Null where render() would be, and for a vector rendering (drawn when it is drawn).
    static std::unique_ptr<Making> beginMaking(const SheetRenderingRequest& request, QImage spare = QImage());
    // The pictures from outside of the bitmap renderings a print makes, made together first and
    // waited for by name.
    static sw::PictureOutput preparePictures(const std::vector<SheetRenderingRequest>& requests);

    // Points: the element plus twice the bleed.
    QSizeF size() const { return m_size; }
    bool isVector() const { return !m_bitmap; }
    // The bitmap; null for vector renderings.
    const std::shared_ptr<sw::Image>& image() const { return m_bitmap; }
    // The whole rendering into target (points of the painter).
    void draw(QPainter& painter, const QRectF& target) const;

private:
    QSizeF m_size;
    std::shared_ptr<sw::Image> m_bitmap;
    SheetRenderingRequest m_vector; // the element, for vector renderings
};
