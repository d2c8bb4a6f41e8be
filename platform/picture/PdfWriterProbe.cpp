#include "platform/picture/PdfWriterProbe.h"

#include "platform/picture/PointsDevice.h"

#include <QBrush>
#include <QGradient>
#include <QImage>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>
#include <QPixmap>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace {

// The writer's own features, so that the painter emulates for the probe what
// it emulates for the writer (conical gradients and perspective it paints as
// pixels, which a PDF keeps); the composition modes the writer refuses are
// taken here, so that a drawing that asks for one is seen.
constexpr QPaintEngine::PaintEngineFeatures kFeatures =
    QPaintEngine::AllFeatures &
    ~(QPaintEngine::PerspectiveTransform | QPaintEngine::ObjectBoundingModeGradients |
      QPaintEngine::ConicalGradientFill);

// A fade's image changes a colour channel by no more than this many levels
// (of 255) from one pixel to the next: finer steps would not show, and a
// smooth fade needs far fewer pixels than the page's resolution.
constexpr double kLevelsPerPixel = 2;
// No fade's image has more pixels than this.
constexpr double kMaxFadePixels = 4.0 * 1024 * 1024;

// A gradient with stops of one opacity the writer keeps; stops that differ it
// paints opaque.
bool fades(const QBrush& brush)
{
    const QGradient* gradient = brush.gradient();
    if (!gradient)
        return false;
    const QGradientStops stops = gradient->stops();
    return std::any_of(stops.begin(), stops.end(), [&](const QGradientStop& stop) {
        return stop.second.alpha() != stops.front().second.alpha();
    });
}

// The brush with its gradient in the user space of a shape of this bounding
// box, as the painter places a gradient relative to the object.
QBrush inUserSpace(const QBrush& brush, const QRectF& box)
{
    const QGradient* gradient = brush.gradient();
    const QGradient::CoordinateMode mode = gradient->coordinateMode();
    if (mode != QGradient::ObjectBoundingMode && mode != QGradient::ObjectMode)
        return brush;
    QGradient logical = *gradient;
    logical.setCoordinateMode(QGradient::LogicalMode);
    QBrush out(logical);
    const QTransform toBox(box.width(), 0, 0, box.height(), box.x(), box.y());
    out.setTransform(mode == QGradient::ObjectMode ? brush.transform() * toBox : toBox * brush.transform());
    return out;
}

// Pixels per unit of user space the brush's fade needs; 0 when it cannot be told.
double pixelsPerUnitNeeded(const QBrush& brush)
{
    const QGradient* gradient = brush.gradient();
    double span = 0;
    if (gradient->type() == QGradient::LinearGradient) {
        const auto* linear = static_cast<const QLinearGradient*>(gradient);
        span = QLineF(linear->start(), linear->finalStop()).length();
    } else if (gradient->type() == QGradient::RadialGradient) {
        span = static_cast<const QRadialGradient*>(gradient)->radius();
    }
    const QTransform& t = brush.transform();
    span *= std::min(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
    const QGradientStops stops = gradient->stops();
    double swing = 0;
    for (qsizetype i = 1; i < stops.size(); ++i) {
        const QColor a = stops.at(i - 1).second, b = stops.at(i).second;
        swing += std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                           std::abs(a.blue() - b.blue()), std::abs(a.alpha() - b.alpha())});
    }
    if (!(span > 0) || !std::isfinite(span))
        return 0;
    return swing / kLevelsPerPixel / span;
}

// The painter's state the engines read; the clip kept in the device's space.
class Engine : public QPaintEngine
{
public:
    Engine() : QPaintEngine(kFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState& s) override
    {
        const DirtyFlags flags = s.state();
        if (flags & DirtyClipEnabled)
            m_clipOn = s.isClipEnabled();
        if (flags & DirtyClipPath)
            clip(s.clipOperation(), s.transform().map(s.clipPath()));
        if (flags & DirtyClipRegion) {
            QPainterPath region;
            region.addRegion(s.clipRegion());
            clip(s.clipOperation(), s.transform().map(region));
        }
    }

    void drawPath(const QPainterPath& path) override { shape(path, true); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        if (count < 1)
            return;
        QPainterPath path(points[0]);
        for (int i = 1; i < count; ++i)
            path.lineTo(points[i]);
        if (mode != PolylineMode)
            path.closeSubpath();
        path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        shape(path, mode != PolylineMode);
    }

protected:
    // A path filled (when it may be) and stroked with the state's brush and pen.
    virtual void shape(const QPainterPath& path, bool fills) = 0;

    bool filling(bool fills) const { return fills && state->brush().style() != Qt::NoBrush; }
    bool stroking() const { return state->pen().style() != Qt::NoPen; }
    const QPainterPath* clip() const { return m_clipOn && m_clip ? &*m_clip : nullptr; }

private:
    void clip(Qt::ClipOperation operation, const QPainterPath& path)
    {
        switch (operation) {
        case Qt::NoClip:
            m_clip.reset();
            break;
        case Qt::ReplaceClip:
            m_clip = path;
            break;
        case Qt::IntersectClip:
            m_clip = m_clip ? m_clip->intersected(path) : path;
            break;
        }
        m_clipOn = operation != Qt::NoClip;
    }

    std::optional<QPainterPath> m_clip;
    bool m_clipOn = false;
};

// Paints nothing; notes the worst the writer would lose.
class ProbeEngine : public Engine
{
public:
    PdfWriterProbe::Loss loss() const { return m_loss; }

    void drawTextItem(const QPointF&, const QTextItem&) override { glyphs(); }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { blends(); }
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
    {
        blends();
    }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override { blends(); }

private:
    void shape(const QPainterPath&, bool fills) override
    {
        blends();
        if ((filling(fills) && fades(state->brush())) || (stroking() && fades(state->pen().brush())))
            note(PdfWriterProbe::Loss::Fades);
    }
    // Glyphs are filled with the pen's brush.
    void glyphs()
    {
        blends();
        if (fades(state->pen().brush()))
            note(PdfWriterProbe::Loss::Fades);
    }
    void blends()
    {
        if (state->compositionMode() != QPainter::CompositionMode_SourceOver)
            note(PdfWriterProbe::Loss::Blends);
    }
    void note(PdfWriterProbe::Loss loss) { m_loss = std::max(m_loss, loss); }

    PdfWriterProbe::Loss m_loss = PdfWriterProbe::Loss::None;
};

// Hands every call on to the PDF painter, in the coordinates that painter had
// when the drawing began; a fading fill or stroke goes as an image inside its
// outline.
class SplitEngine : public Engine
{
public:
    explicit SplitEngine(QPainter& out) : m_out(out), m_toDevice(out.deviceTransform()) {}

    void drawTextItem(const QPointF& at, const QTextItem& text) override
    {
        if (!fades(state->pen().brush())) {
            Forwarded f(*this);
            m_out.drawTextItem(at, text);
            return;
        }
        QPainterPath outline;
        outline.addText(at, text.font(), text.text());
        fadeInside(outline, state->pen().brush(), outline.boundingRect());
    }
    void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& source) override
    {
        Forwarded f(*this);
        m_out.drawPixmap(r, pixmap, source);
    }
    void drawImage(const QRectF& r, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override
    {
        Forwarded f(*this);
        m_out.drawImage(r, image, source, flags);
    }
    void drawTiledPixmap(const QRectF& r, const QPixmap& pixmap, const QPointF& offset) override
    {
        Forwarded f(*this);
        m_out.drawTiledPixmap(r, pixmap, offset);
    }

private:
    // The PDF painter in the drawing's state for one call.
    class Forwarded
    {
    public:
        explicit Forwarded(SplitEngine& engine) : m_out(engine.m_out)
        {
            const QPaintEngineState& s = *engine.state;
            m_out.save();
            if (const QPainterPath* clip = engine.clip())
                m_out.setClipPath(*clip, Qt::IntersectClip);
            m_out.setTransform(s.transform(), true);
            m_out.setOpacity(m_out.opacity() * s.opacity());
            for (QPainter::RenderHint hint :
                 {QPainter::Antialiasing, QPainter::TextAntialiasing, QPainter::SmoothPixmapTransform,
                  QPainter::LosslessImageRendering})
                m_out.setRenderHint(hint, s.renderHints().testFlag(hint));
            m_out.setPen(s.pen());
            m_out.setBrush(s.brush());
            m_out.setBrushOrigin(s.brushOrigin());
            m_out.setBackgroundMode(s.backgroundMode());
            m_out.setBackground(s.backgroundBrush());
        }
        ~Forwarded() { m_out.restore(); }
        Forwarded(const Forwarded&) = delete;
        Forwarded& operator=(const Forwarded&) = delete;

    private:
        QPainter& m_out;
    };

    void shape(const QPainterPath& path, bool fills) override
    {
        const bool fill = filling(fills), stroke = stroking();
        const bool fillFades = fill && fades(state->brush());
        const bool strokeFades = stroke && fades(state->pen().brush());
        if (!fillFades && !strokeFades) {
            Forwarded f(*this);
            if (!fill)
                m_out.setBrush(Qt::NoBrush);
            m_out.drawPath(path);
            return;
        }
        if (fill) {
            if (fillFades) {
                fadeInside(path, state->brush(), path.boundingRect());
            } else {
                Forwarded f(*this);
                m_out.setPen(Qt::NoPen);
                m_out.drawPath(path);
            }
        }
        if (stroke) {
            if (strokeFades) {
                fadeInside(strokeOf(path), state->pen().brush(), path.boundingRect());
            } else {
                Forwarded f(*this);
                m_out.setBrush(Qt::NoBrush);
                m_out.drawPath(path);
            }
        }
    }

    QPainterPath strokeOf(const QPainterPath& path) const
    {
        const QPen& pen = state->pen();
        QPainterPathStroker stroker(pen);
        if (pen.isCosmetic()) {
            // A cosmetic pen's width is device pixels.
            const QTransform device = state->transform() * m_toDevice;
            const double scale = std::sqrt(std::abs(device.determinant()));
            stroker.setWidth((pen.widthF() > 0 ? pen.widthF() : 1) / std::max(scale, 1e-9));
        }
        return stroker.createStroke(path);
    }

    // The brush over the outline's bounds as pixels, laid inside the outline.
    void fadeInside(const QPainterPath& outline, const QBrush& brush, const QRectF& box)
    {
        const QBrush user = inUserSpace(brush, box);
        QRectF bounds = outline.boundingRect();
        // Only what the clips let through is made.
        const QTransform transform = state->transform();
        bool invertible = false;
        const QTransform back = transform.inverted(&invertible);
        if (!invertible)
            return;
        if (const QPainterPath* clip = this->clip())
            bounds &= back.map(*clip).boundingRect();
        if (m_out.hasClipping())
            bounds &= back.mapRect(m_out.clipBoundingRect());
        if (bounds.isEmpty())
            return;
        const QTransform device = transform * m_toDevice;
        const double need = pixelsPerUnitNeeded(user);
        auto perUnit = [need](double deviceScale) {
            return need > 0 ? std::min(need, deviceScale) : deviceScale;
        };
        double px = perUnit(std::hypot(device.m11(), device.m12()));
        double py = perUnit(std::hypot(device.m21(), device.m22()));
        // A pixel's margin round the outline, so that its edge falls inside the image.
        bounds.adjust(-1 / px, -1 / py, 1 / px, 1 / py);
        const double pixels = bounds.width() * px * bounds.height() * py;
        if (!(pixels > 0) || !std::isfinite(pixels))
            return;
        if (pixels > kMaxFadePixels) {
            const double f = std::sqrt(kMaxFadePixels / pixels);
            px *= f;
            py *= f;
        }
        QImage image(std::max(2, int(std::ceil(bounds.width() * px))),
                     std::max(2, int(std::ceil(bounds.height() * py))), QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return;
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.scale(image.width() / bounds.width(), image.height() / bounds.height());
            painter.translate(-bounds.topLeft());
            painter.setBrushOrigin(state->brushOrigin());
            painter.fillRect(bounds, user);
        }
        Forwarded f(*this);
        // The writer would put the fading brush into the PDF as a pattern nothing paints with.
        m_out.setPen(Qt::NoPen);
        m_out.setBrush(Qt::NoBrush);
        m_out.setClipPath(outline, Qt::IntersectClip);
        m_out.setRenderHint(QPainter::SmoothPixmapTransform);
        m_out.drawImage(bounds, image);
    }

    QPainter& m_out;
    QTransform m_toDevice; // the PDF painter's logical space to its device's
};

// A page of the drawing's size in points for one of the engines.
template <class E> class Device : public sw::PointsDevice
{
public:
    template <class... Args>
    explicit Device(const QSizeF& size, Args&... args) : sw::PointsDevice(size, &m_engine), m_engine(args...)
    {
    }

    const E& engine() const { return m_engine; }

private:
    E m_engine;
};

} // namespace

PdfWriterProbe::Loss PdfWriterProbe::loss(const std::function<void(QPainter&)>& draw, const QSizeF& size)
{
    if (!draw)
        return Loss::None;
    Device<ProbeEngine> device(size);
    QPainter painter;
    if (!painter.begin(&device))
        return Loss::Blends;
    draw(painter);
    painter.end();
    return device.engine().loss();
}

void PdfWriterProbe::drawKeepingFades(QPainter& pdf, const std::function<void(QPainter&)>& draw,
                                      const QSizeF& size)
{
    if (!draw)
        return;
    Device<SplitEngine> device(size, pdf);
    QPainter painter;
    if (!painter.begin(&device))
        return;
    draw(painter);
    painter.end();
}

bool PdfWriterProbe::writesPdf(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Pdf;
}
