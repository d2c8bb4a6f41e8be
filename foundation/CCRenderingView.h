#pragma once
// Renders design content off screen: lists of components with margin, crop
// marks, rotation, background, clip and Facing Identification Mark, the sides
// of a design element one page each, or a random decorative pattern. It draws
// into any QPainter, and makes PDF data (QPdfWriter) and images.
//
// The view's frame is the output page (points); its bounds are the area of
// design coordinates shown on it (set after construction, the frame by default).

#include <QPainterPath>
#include <QRectF>
#include <vector>

class CDDDrawableComponent;
class CDDRenderableDocument;
class CFTComponentsInterface;
class QByteArray;
class QImage;
class QPainter;
class QString;

class CCRenderingView
{
public:
    using Components = std::vector<CDDDrawableComponent*>;

    // ---- lifecycle
    // Components mode. The components, the interface and whatever they reference
    // must outlive the drawing; the view never deletes them. clip may be null.
    CCRenderingView(const QRectF& frame, float markerSize, Components components, Components backComponents,
                    const QPainterPath* clip, bool cutLines, int rotateMode, bool fitAddressPanel,
                    bool fimBarcodeDrawing, bool printing, bool drawBackground, float resolution,
                    const CFTComponentsInterface* ftInterface);
    // Random pattern mode: 0 rectangles, 1 circles, 2 curves; other types draw nothing.
    CCRenderingView(const QRectF& frame, int randomType);
    // Document mode: page n draws side n - 1 of the design element, printing quality.
    CCRenderingView(const QRectF& frame, CDDRenderableDocument* document, int rotateMode);

    // ---- geometry and pages
    QRectF frame() const { return mFrame; }
    QRectF bounds() const { return mBounds; }
    void setBounds(const QRectF& bounds) { mBounds = bounds; }
    // Sides of the document in document mode, 1 otherwise.
    int pageCount() const;
    // Makes the page current (counting from 1) and answers the bounds.
    QRectF rectForPage(int page);
    int currentPage() const { return _currPage; }

    // ---- drawing
    // Draws the current page; the painter's coordinates are the view's.
    void drawRect(QPainter* painter);
    // Every page as PDF of the frame's size; empty when the PDF cannot be made,
    // or the user would not have it made as its pictures from outside came out
    // (PictureOutput.h: why, as a sentence, in *refusal).
    QByteArray PDFData(QString* refusal = nullptr);
    // The current page as an image at pixelsPerPoint, transparent where nothing
    // is drawn; null as PDFData's.
    QImage image(double pixelsPerPoint, QString* refusal = nullptr);

    // ---- properties
    float markerSize() const { return m_markerSize; }
    int resolution() const { return m_resolution; }
    int rotateMode() const { return m_nRotateMode; }
    bool isPrinting() const { return m_bPrinting; }
    bool fitsAddressPanel() const { return m_bFitAddressPanel; }

private:
    enum class Mode { Components, Random, Document };

    // Maps the bounds onto a page of the frame's size.
    void renderPage(QPainter* painter);
    void drawComponents(QPainter* painter, const Components& front, const Components& back,
                        const CFTComponentsInterface* components);
    void drawCropMarks(QPainter* painter, double w, double h) const;
    void drawRandomPattern(QPainter* painter) const;

    Mode mMode;
    QRectF mFrame;
    QRectF mBounds;
    int _currPage = 1;
    CDDRenderableDocument* _document = nullptr;
    Components m_components;
    Components m_backComps;
    int m_randomType = 0;
    bool m_bDrawCutLines = false;
    int m_nRotateMode = 0;
    bool m_bDrawBackground = false;
    bool m_bHasClip = false;
    QPainterPath m_clipPath;
    float m_markerSize = 0;
    int m_resolution = 600;
    bool m_bFitAddressPanel = false;
    bool m_bFIMBarcodeDrawing = false;
    bool m_bPrinting = false;
    const CFTComponentsInterface* m_ftInterface = nullptr;
};
