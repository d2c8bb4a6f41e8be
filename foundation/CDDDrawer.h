#pragma once
// The drawing context every component draws through. It owns no surface: it
// draws with an explicit QPainter whose transform maps page points (y growing
// downwards) to device pixels, and it knows the scale of that mapping so that
// lines can be snapped to device pixels and editing marks keep their on-screen
// size at every zoom. The outline generators need no painter at all.

#include <QPainterPath>

class CDDColor;
class CDDDrawableComponent;
class CDDPen;
class QByteArray;
class QColor;
class QImage;
class QPainter;
class QPen;
class QRectF;
class QSizeF;
class QString;
namespace sw {
class PictureNeeds;
}

class CDDDrawer
{
public:
    // Postal bar codes (points).
    static constexpr double BARCODE_WIDTH = 1.44;
    static constexpr double BARCODE_SPACE = 3.2727273;
    static constexpr double BARCODE_HIGHT_SMALL = 3.6;
    static constexpr double BARCODE_HIGHT_BIG = 9.0;
    // Facing Identification Mark (points).
    static constexpr double FIM_BARCODE_WIDTH = 2.25;
    static constexpr double FIM_BARCODE_SPACE = 2.25;
    static constexpr double FIM_BARCODE_HEIGHT = 45.0;
    // Side of the link-handle knob, in device pixels.
    static constexpr double dSpecialDotSize = 8.0;

    // ---- lifecycle
    explicit CDDDrawer(bool onScreen, QPainter* painter = nullptr);
    virtual ~CDDDrawer();
    CDDDrawer(const CDDDrawer&) = delete;
    CDDDrawer& operator=(const CDDDrawer&) = delete;

    // The painter drawn into; without one, drawing operations do nothing.
    QPainter* painter() const { return mPainter; }
    void setPainter(QPainter* painter);
    // Where the owner paints again when asked (the canvas), a picture's cache
    // that a better drawing came for is remade only within the paint's first
    // kRemakingMs, and one in any paint, however long its other pictures took:
    // pictures arriving together cost several paints, none of them long. The
    // rest keep their last cache, and `morePainting` says so.
    static constexpr qint64 kRemakingMs = 25;
    bool m_bRemakesLater = false;
    // A paint begins: its time counts from now.
    void beginPaint();
    bool mayRemakeNow();
    bool morePainting() const { return mMorePainting; }
    // The output's look-over the painter draws for (PictureNeeds.h): pictures
    // made on the way are drawn onto its devices and nothing of them is kept.
    // Null when it paints.
    sw::PictureNeeds* pictureNeeds() const { return mPictureNeeds; }

    // ---- state, set by the owner
    double m_dScale = 1.0;          // device pixels per page point
    double m_dMaxShadowScale = 2.0; // upper bound of a shadow cache's resolution factor
    bool m_bOnScreen;               // the editing canvas; false for print, export, PDF, drag images
    // Set while a shadow silhouette is drawn: components skip their own shadow,
    // and text drawing ignores shadow attributes (the text itself is left alone).
    bool m_bShadowPass = false;

    // System colours of the editing marks.
    static QColor knobColor();
    static QColor controlDarkShadowColor();
    static QColor focusRingColor();

    // ---- primitives. Every operation restores the painter's state when done;
    // a colour or pen that is not given falls back to the painter's current pen
    // colour and a solid line of width 1.
    // floor((v + 0.5) x scale) / scale: a device-pixel boundary.
    double snap(double v) const;
    // x and y snapped; w to snap(x + w) - x and h to snap(y + h) - y (only when x, y are given).
    void SnapRect(double* x, double* y, double* w, double* h) const;
    void StrokeAndFillFigure(const QPainterPath& path, double x, double y, double w, double h, double angle,
                             const CDDColor* stroke, const CDDPen* pen, const CDDColor* fill, bool flipX,
                             bool flipY);
    // Strokes with the pen when given, otherwise fills, in the one colour.
    void DrawFigure(const QPainterPath& path, double x, double y, double w, double h, double angle,
                    const CDDColor* color, const CDDPen* pen, bool flipX, bool flipY);
    void StrokeLine(double x1, double y1, double x2, double y2, const CDDColor* color, const CDDPen* pen,
                    double angle);
    // The snapped rectangle stroked with the pen's width (no dashes).
    void StrokeRect(double x, double y, double w, double h, const CDDColor* color, const CDDPen* pen);
    // Layout guidelines: filled bands half the pen's width thick on the pixel grid.
    void StrokeVerticalLine(double x, double y1, double y2, const CDDColor* color, const CDDPen* pen);
    void StrokeHorizontalLine(double x1, double x2, double y, const CDDColor* color, const CDDPen* pen);
    // kind 0 horizontal, 1 vertical, 2 and 3 the diagonals; other kinds draw nothing.
    void DrawSeparator(double x, double y, double w, double h, double angle, int kind, const CDDColor* color,
                       const CDDPen* pen, bool flipX, bool flipY);
    // Whether the path, mirrored inside the rectangle, contains the point under its
    // fill rule. The caller's path is not changed.
    static bool IsPointInPath(const QPainterPath& path, double px, double py, double x, double y, double w,
                              double h, bool flipX, bool flipY);

    // ---- editing marks, sized in device pixels
    void DrawDot(double x, double y, double unused1 = 0, double unused2 = 0);
    // kind 1 overflow (red plus), 2 linked, other kinds plain.
    void DrawSpecialDot(double x, double y, double cx, double cy, double angle, int kind);
    void DrawSelectionBox(double x, double y, double w, double h, double angle);
    void DrawSelectionDropBox(double x, double y, double w, double h, double angle);
    void DrawSelectTextRect(double x, double y, double w, double h, double angle);
    void DrawSnapLine(double x1, double y1, double x2, double y2);
    void DrawLoadingText(double x, double y, double w, double h);
    // "Loading..." in blue, made once per process.
    static QImage loadingImage();
    static QSizeF loadingImageSize();
    void DrawSelectionBox2(double x, double y, double w, double h, double r);
    void DrawHighlightBox(double x, double y, double w, double h, double r);
    void DrawFilledBox(double x, double y, double w, double h, double r, const CDDColor* color);
    void DrawGuideLine(double x1, double y1, double x2, double y2);
    void FrameTextRect(double x, double y, double w, double h);
    void DrawNamedRect(double x, double y, double w, double h);
    void DrawPlus(double x, double y, double w, double h);
    void DrawHintBox(double x, double y, const QString& text);

    // ---- Facing Identification Mark: type 0 to 3 (FIM A to D); bars rise from y.
    // Answers 9, the number of bar positions; 0 for an unknown type.
    int DrawFIMBarcode(double x, double y, int type);

    // ---- static services
    // The component drawn off screen at the scale, with a 1-point border; null
    // for no component or a scale of 0.
    static QImage dragComponentImage(CDDDrawableComponent* component, double scale);
    // PDF of the component's draw rectangle at the resolution (dots per inch);
    // empty for no component or when the PDF cannot be made.
    static QByteArray PDFDataForComponent(CDDDrawableComponent* component, double unused, double resolution);

    // ---- outline generators: each answers a new path in the rectangle x, y, w, h.
    // Paths use the non-zero winding rule except the ring of PathCircle.
    static QPainterPath PathRect(double x, double y, double w, double h);
    static QPainterPath PathLine(double x, double y, double w, double h);
    // ratio != 0 adds an inner oval of ratio x the size (1.0 is taken as 0.995) and
    // switches to the even-odd rule, making a ring.
    static QPainterPath PathCircle(double x, double y, double w, double h, double ratio = 0.0,
                                   double unused = 0.0);
    static QPainterPath PathRoundedRectangle(double x, double y, double w, double h, double k);
    // kind 0..3; rightAngled picks the right-angled set. Other kinds: degenerate path at the origin.
    static QPainterPath PathTriangle(double x, double y, double w, double h, int kind, bool rightAngled);
    static QPainterPath PathHexagon(double x, double y, double w, double h);
    static QPainterPath PathOctagon(double x, double y, double w, double h);
    static QPainterPath PathCross(double x, double y, double w, double h);
    static QPainterPath PathArrow(double x, double y, double w, double h);
    static QPainterPath PathTwoWayArrow(double x, double y, double w, double h);
    static QPainterPath PathTrapezoid(double x, double y, double w, double h, double k);
    static QPainterPath PathPolygon(double x, double y, double w, double h, double unusedRatio, int n);
    static QPainterPath PathStar(double x, double y, double w, double h, double k, int n);
    static QPainterPath PathMoon(double x, double y, double w, double h, double k);
    static QPainterPath PathCloud(double x, double y, double w, double h);
    static QPainterPath PathCallout(double x, double y, double w, double h);
    static QPainterPath PathWave(double x, double y, double w, double h);
    // The piece a rounded corner of radius r cuts off at corner 0 (x, y), 1 (x, y + h),
    // 2 (x + w, y + h) or 3 (x + w, y); empty for other corners.
    static QPainterPath PathArcWithPoints(double x, double y, double w, double h, double r, int corner);
    // Circular segment about (cx, cy) joined with the part of rect beyond it (a disc
    // cut by a card edge). Numbers that give no finite arc give an empty path.
    static QPainterPath PathArcWithCentre(double cx, double cy, double w, double h, double r, bool facingLeft,
                                          bool unused, const QRectF& rect);
    // The same segment as two open legs for stroking guide lines.
    static QPainterPath PathJustArcWithCentre(double cx, double cy, double w, double h, double r,
                                              bool facingLeft, bool unused = false);

private:
    // Half a device pixel when a stroke of this width covers an odd number of
    // device pixels: such a stroke is sharp only on pixel centres.
    double strokeOffset(double width) const;
    QPen basePen(const CDDColor* color, double width) const;
    void strokeSnappedRect(double x, double y, double w, double h, const QColor& color, double width);
    void focusRing(const QPainterPath& path);

    QPainter* mPainter = nullptr;
    sw::PictureNeeds* mPictureNeeds = nullptr;
    qint64 mPaintStartMs = 0;
    bool mRemade = false;
    bool mMorePainting = false;
};
