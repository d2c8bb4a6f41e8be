/*
 * Finds out whether a drawing would lose part of its look when written as PDF, without writing
 * one. keepsLook() runs the drawing on a device whose engine paints nothing: the engine follows
 * the pen, brush and composition mode, and each drawing call checks those it would use. A single
 * loss settles the answer for the whole drawing. writesPdf() is separate and asks whether a
 * painter is writing a PDF already.
 */
#include "platform/PdfWriterProbe.h"

#include <QBrush>
#include <QGradient>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The writer's own features, so that the painter emulates for the probe what
// it emulates for the writer (conical gradients and perspective it paints as
// pixels, which a PDF keeps); the composition modes the writer refuses are
// taken here, so that a drawing that asks for one is seen.
constexpr QPaintEngine::PaintEngineFeatures kFeatures =
    QPaintEngine::AllFeatures &
    ~(QPaintEngine::PerspectiveTransform | QPaintEngine::ObjectBoundingModeGradients |
      QPaintEngine::ConicalGradientFill);

// A gradient with stops of one opacity the writer keeps; stops that differ it
// paints opaque.
bool losesInPdf(const QBrush& brush)
{
    // Null for plain colours, patterns and textures, which therefore count as kept.
    const QGradient* gradient = brush.gradient();
    if (!gradient)
        return false;
    const QGradientStops stops = gradient->stops();
    // Comparing with the first stop is enough to find any difference: opacities 128 and 128 are
    // kept, 255 and 0 are not.
    return std::any_of(stops.begin(), stops.end(), [&](const QGradientStop& stop) {
        return stop.second.alpha() != stops.front().second.alpha();
    });
}

class ProbeEngine : public QPaintEngine
{
public:
    ProbeEngine() : QPaintEngine(kFeatures) {}

    bool loses() const { return m_loses; }

    // The painter takes false for a failure to start, and keepsLook() would then answer false
    // without running the drawing.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // Not the PDF type, so drawing code that asks writesPdf() during a probe is told no.
    Type type() const override { return User; }

    void updateState(const QPaintEngineState& state) override
    {
        // Only the parts flagged as changed are taken over; the others keep their value from
        // earlier calls.
        const DirtyFlags flags = state.state();
        if (flags & DirtyPen)
            m_pen = state.pen();
        if (flags & DirtyBrush)
            m_brush = state.brush();
        if (flags & DirtyCompositionMode)
            m_mode = state.compositionMode();
    }

    void drawPath(const QPainterPath&) override { paint(true, true); }
    void drawPolygon(const QPointF*, int, PolygonDrawMode mode) override
    {
        // An open polyline has no inside, so its brush cannot lose anything.
        paint(mode != PolylineMode, true);
    }
    void drawRects(const QRectF*, int) override { paint(true, true); }
    void drawEllipse(const QRectF&) override { paint(true, true); }
    void drawLines(const QLineF*, int) override { paint(false, true); }
    void drawPoints(const QPointF*, int) override { paint(false, true); }
    // Glyphs are filled with the pen's brush.
    void drawTextItem(const QPointF&, const QTextItem&) override { paint(false, true); }
    // Pictures use neither brush nor pen; only the composition mode can count against them.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { paint(false, false); }
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
    {
        paint(false, false);
    }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override { paint(false, false); }

private:
    // Called once for each drawing operation, with the paints it uses. State is judged here and
    // not when it is set, so a fading brush that is never drawn with does no harm. The flag is
    // only ever raised.
    void paint(bool fills, bool strokes)
    {
        if (m_mode != QPainter::CompositionMode_SourceOver)
            m_loses = true;
        if (fills && losesInPdf(m_brush))
            m_loses = true;
        if (strokes && m_pen.style() != Qt::NoPen && losesInPdf(m_pen.brush()))
            m_loses = true;
    }

    QPen m_pen;
    QBrush m_brush;
    QPainter::CompositionMode m_mode = QPainter::CompositionMode_SourceOver;
    bool m_loses = false;
};

class ProbeDevice : public QPaintDevice
{
public:
    // Rounded up and at least 1, so an empty size still gives a device of one pixel by one.
    explicit ProbeDevice(const QSizeF& size)
        : m_width(std::max(1, int(std::ceil(size.width())))),
          m_height(std::max(1, int(std::ceil(size.height()))))
    {
    }

    QPaintEngine* paintEngine() const override { return &m_engine; }
    bool loses() const { return m_engine.loses(); }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_width;
        case PdmHeight:
            return m_height;
        case PdmWidthMM:
            // At 72 dpi a pixel is a point, and the millimetres must agree with that: 612 points
            // give 215.9, rounded to 216.
            return int(std::lround(m_width * 25.4 / 72));
        case PdmHeightMM:
            return int(std::lround(m_height * 25.4 / 72));
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 72;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    int m_width;
    int m_height;
    // Mutable because paintEngine() is const but must hand out an engine the painter can change.
    mutable ProbeEngine m_engine;
};

} // namespace

bool PdfWriterProbe::keepsLook(const std::function<void(QPainter&)>& draw, const QSizeF& size)
{
    // Nothing to draw means nothing to lose. A painter that cannot start gives the opposite answer
    // below, since nothing was then observed.
    if (!draw)
        return true;
    ProbeDevice device(size);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    draw(painter);
    // The painter must let go of the device before the device goes out of scope.
    painter.end();
    return !device.loses();
}

bool PdfWriterProbe::writesPdf(const QPainter& painter)
{
    // Null when the painter is not active, which counts as not writing a PDF.
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Pdf;
}
