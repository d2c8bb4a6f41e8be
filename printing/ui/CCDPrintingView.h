#pragma once
// The printed sheet: the label positions of one paper format (or a stack of
// elements down a plain page), which design element stands on each, and the
// page drawn by one routine for the screen preview and for the printer. It
// renders each placed element once into its cache (a preview when a position
// showing it is first drawn on the screen, the print's rendering when the
// print starts) and takes elements dragged from the design-element matrix or
// from its own positions. Points, y down; the widget shows the page at the
// zoom factor. Main thread only.

#include "kernel/catalogues/CCDLabelFormat.h"
#include "platform/PrintInfo.h"

#include "printing/SheetRendering.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <map>
#include <memory>
#include <set>
#include <vector>

class CCDDocument;
class CCDPaperFormat;
class QMimeData;
class QDeadlineTimer;
namespace sw {
class PictureOutput;
}

// One label position and the element on it (-1: none).
struct CCDPrintingDesignElementContainer
{
    CCDLabelFormat paperLabel;
    int designElementIndex = -1;
};

class CCDPrintingView : public QWidget
{
    Q_OBJECT
public:
    // What the view asks of its print sheet.
    class Sheet
    {
    public:
        virtual ~Sheet();
        virtual bool isCustomBleeds() const = 0;
        virtual double bleedsSize() const = 0;
        virtual bool isLightScribeMediaSelected() const = 0;
        virtual bool isLabelFlashMediaSelected() const = 0;
        virtual QRectF lightScribeImageRect() const = 0;
        virtual QRectF labelFlashImageRect() const = 0;
    };

    enum ViewMode { PrintMode = 0, PreviewMode = 1, CalibrationMode = 2 };
    enum DragOperation { DragNone = 0, DragCopy = 1, DragGeneric = 4, DragDelete = 32 };
    static constexpr int kTag = 27;

    // ---- lifecycle: builds the map; previews (150 dpi) are rendered as their
    // positions are shown. The document, sheet and print information must
    // outlive the view.
    CCDPrintingView(Sheet* sheet, CCDDocument* document, sw::PrintInfo* printInfo,
                    const CCDPaperFormat* paper, bool vectorPrinting, bool plainPaper, int resolution,
                    QWidget* parent = nullptr);
    ~CCDPrintingView() override;

    int tag() const { return kTag; }

    // ---- modes and flags
    // Answers the resolution.
    double setPrintViewMode(int mode);
    int viewMode() const { return m_viewMode; }
    bool previewMode() const { return m_viewMode == PreviewMode; }
    static double resolutionForViewMode(int mode) { return mode == PreviewMode ? 150.0 : 600.0; }
    void setDrawCutMarkers(bool on);
    void setDrawDotMarkers(bool on);
    bool drawCutMarkers() const { return m_drawCutMarkers; }
    bool drawDotMarkers() const { return m_drawDotMarkers; }
    void setVectorPrinting(bool on);
    bool vectorPrinting() const { return m_vectorPrinting; }
    void setSinglePaper(bool on) { m_singlePaper = on; }
    bool isSinglePaper() const { return m_singlePaper; }
    void setResolution(int dpi) { m_resolution = float(dpi); }
    float resolution() const { return m_resolution; }
    void setPaperSize(int sizeType);
    QRectF printRect() const { return m_printRect; }
    double bleed() const { return m_bleed; }
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    const CCDPaperFormat* paper() const { return m_paper.get(); }

    // ---- map and cache
    void createDesignElementsMapWithPaperFormat(const CCDPaperFormat* paper);
    void indexingDesignElementsMap();
    void assignBleedsSizeWithPaperFormat(const CCDPaperFormat* paper);
    // Resets the print series; outside the preview, renders what the cache
    // lacks for every placed element and answers the indexes of the elements
    // that could not be rendered. Previews wait until they are shown.
    std::vector<int> processDesignElementsMap();
    // Outside the preview, the pictures from outside of every placed element's
    // rendering made first, together (SheetRendering::preparePictures).
    sw::PictureOutput preparePictures() const;
    // Renders the previews the cache lacks (or holds from before a picture from
    // outside came) of the positions that reach into the area (points): a few
    // components at a time, as much as a moment allows, the rest in the next
    // turns of the window's loop, which draws and answers between them; until a
    // preview is whole its position shows the one before, if any.
    void renderPreviewsIn(const QRectF& area);
    // Whether previews are asked for and not whole yet (they go on in the loop's next turns).
    bool makingPreviews() const { return m_making || !m_toMake.empty(); }
    void clearImageList();
    void clearDesignElementsMap() { m_map.clear(); }
    void clearObjects();
    // Counts renderings made since the view was built (one per element and mode).
    int renderCount() const { return m_renderCount; }
    bool hasCachedRendering(int element) const { return m_cache.count(element) > 0; }
    std::shared_ptr<const SheetRendering> cachedRendering(int element) const;

    // Label sheet.
    void addDesignElementIntoMap(int position, int element);
    void removeDesignElementFromMap(int position);
    // Plain paper.
    void addDEOnPlainPaper(int element);
    void replaceDEOnPlainPaper(int position, int element);
    void removeDEFromPlainPaper(int position);
    bool canAddDesignElementIntoPlainPaper(int element, int replaceIndex) const;
    void rearrangeDEsOnPlainPaper();

    // ---- queries
    const std::vector<CCDPrintingDesignElementContainer>& designElementsMap() const { return m_map; }
    bool notEmpty() const;
    int designElementIndexForLightScribe() const { return firstElement(); }
    int designElementIndexForLabelFlash() const { return firstElement(); }
    QRectF designElementRectForLightScribe() const { return firstLabelRect(); }
    QRectF designElementRectForLabelFlash() const { return firstLabelRect(); }
    // The position whose outline holds the point (points); -1 when none.
    int designContainerIndexByPoint(const QPointF& point) const;
    // The size does not fit the page upright.
    bool rotateDesignElement(const QSizeF& size) const;
    int highlightedPosition() const { return m_highlight; }
    bool isPageHighlighted() const { return m_highlightPage; }

    // ---- drawing
    // The whole page in points; preview draws the screen's frame and
    // outlines, print mode the printer's shift, cut lines and dotted outlines.
    void drawPage(QPainter& painter, bool toScreen) const;

    // ---- drag and drop
    // The answer for a drag at a point (points): 0 none, 1 copy, 4 generic,
    // 32 delete. Only drags of this document's elements from this process count.
    int dragOperationFor(const QMimeData* data, const QPointF& point);
    // Drags of this document's elements in this process.
    bool acceptsOrigin(const QByteArray& origin) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int firstElement() const;
    QRectF firstLabelRect() const;
    QSizeF elementSize(int element) const;
    int elementType(int element) const;
    CCDLabelFormat plainLabelFor(int element) const;
    std::vector<CCDLabelFormat> labels() const;
    void dropTints();
    // The element's rendering for the mode in the cache; false when it cannot be made.
    bool render(int element);
    SheetRenderingRequest renderingRequest(int element) const;
    // Goes on making the previews asked for until the deadline; whether any was finished.
    bool makePreviews(const QDeadlineTimer& deadline);
    void drawPosition(QPainter& painter, const CCDPrintingDesignElementContainer& container, bool toScreen,
                      bool cutLines, bool dotted) const;
    QPainterPath positionOutline(const CCDPrintingDesignElementContainer& container) const;
    QImage tinted(int element, bool lightScribe) const;
    bool performDrop(const QMimeData* data, const QPointF& point);
    void clearHighlights();
    QPointF toPoints(const QPointF& widgetPoint) const { return widgetPoint / m_zoom; }
    void startDrag();

    Sheet* m_sheet;
    CCDDocument* m_document;
    sw::PrintInfo* m_printInfo;
    std::vector<CCDPrintingDesignElementContainer> m_map;
    std::unique_ptr<CCDPaperFormat> m_paper;
    std::map<int, std::shared_ptr<const SheetRendering>> m_cache;
    // Bitmaps of previews dropped from the cache, drawn into again by the next previews.
    std::vector<QImage> m_spareBitmaps;
    bool m_drawCutMarkers = false;
    bool m_drawDotMarkers = false;
    bool m_vectorPrinting = false;
    int m_viewMode = PreviewMode;
    float m_resolution = 300;
    QRectF m_printRect;
    double m_bleed = 0;
    bool m_singlePaper = false;
    int m_highlight = -1;
    bool m_highlightPage = false;
    double m_zoom = 1;
    int m_renderCount = 0;
    std::set<int> m_unrenderable;         // previews tried in vain, not tried again
    bool m_previewsAwaitPictures = false; // drawn while pictures from outside were on their way
    bool m_arrivedWhileMaking = false;    // a picture came while m_making was under way
    std::set<int> m_outdated;             // previews shown until they are made again
    std::vector<int> m_toMake;            // previews asked for, in turn
    std::unique_ptr<SheetRendering::Making> m_making;
    int m_makingIndex = -1;
    QTimer m_makeTimer;
    mutable std::map<int, QImage> m_lsImages;
    mutable std::map<int, QImage> m_lfImages;
    QPoint m_pressPoint;
    bool m_pressed = false;
};
