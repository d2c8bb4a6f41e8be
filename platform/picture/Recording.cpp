/*
 * Writes what a painter draws as a stream of bytes, reads such bytes back with checks, and plays
 * them on another painter. record() runs the drawing against RecordingEngine, which passes state
 * changes and drawings on to Writer in the order they come; read() takes bytes through Reader into
 * commands that point into lists of values; play() walks those commands. Writer and reader have to
 * agree on the order and width of the fields, so a change to one needs the same in the other and a
 * new kVersion. A Meter on both sides holds the cost to one limit.
 */
#include "platform/picture/Recording.h"

#include "platform/picture/PictureProtocol.h"
#include "platform/picture/PointsDevice.h"

#include <QBitmap>
#include <QGradient>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QRegion>

#include <cmath>
#include <cstring>

namespace sw {

// The values are the bytes of the stream, so a new command goes at the end, with Last moved to it.
// They start at 1: a zero byte is no command and is refused.
enum class Recording::Op : quint8 {
    Image = 1, // defines the next image: width, height, premultiplied ARGB rows
    Pen,
    Brush,
    BrushOrigin,
    Background,
    BackgroundMode,
    Transform,
    Hints,
    Composition,
    Opacity,
    ClipReset, // back to the clip the drawing was played in
    ClipPath,  // intersected with the clip, in the current transform
    Path,
    Polygon,
    Draw,  // an image into a rectangle
    Tiled, // an image repeated over a rectangle
    Last = Tiled,
};

namespace {

using Op = Recording::Op;

// Stored in the machine's own byte order, like the numbers after it, so a machine of the other
// order does not find the mark and refuses the recording.
constexpr quint32 kMark = 0x53575243; // "SWRC"
constexpr quint32 kVersion = 1;
// Beyond these a recording is refused whatever its length: no drawing of ours needs more.
constexpr quint32 kMaxDashes = 1024;
constexpr quint32 kMaxStops = 1024;
constexpr int kMaxImageSide = 16384;
// Coordinates, widths and matrix terms beyond this are no drawing's.
constexpr double kMaxMagnitude = 1e12;
// The recorder drops other hints, read() refuses them and play() leaves them as the painter has
// them. A hint that is to travel has to be listed here.
constexpr quint32 kKnownHints = QPainter::Antialiasing | QPainter::TextAntialiasing |
                                QPainter::SmoothPixmapTransform | QPainter::VerticalSubpixelPositioning |
                                QPainter::LosslessImageRendering | QPainter::NonCosmeticBrushPatterns;

enum class Element : quint8 { Move = 0, Line = 1, Cubic = 2 };

QRectF boundsOf(const QPointF* points, int count)
{
    if (count <= 0)
        return {};
    // Starts from the first point and not from zero, so that a shape far from the origin is not
    // taken to reach back to it.
    double left = points[0].x(), right = left, top = points[0].y(), bottom = top;
    for (int i = 1; i < count; ++i) {
        left = std::min(left, points[i].x());
        right = std::max(right, points[i].x());
        top = std::min(top, points[i].y());
        bottom = std::max(bottom, points[i].y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// What playing a recording costs, counted as its commands come, the same way
// as they are recorded and as they are read: in pixels touched at a pixel a
// point, a command and a path's element weighed as the pixels they take as
// long as to play. What a drawing covers is its bounds on the page, so that no
// transform or scale makes a small command cost little; a clip is intersected
// with every clip below it, and every drawing under clips is clipped by (and
// into a PDF, written with) all of them, so a stack of clips costs the more
// the deeper it is.
class Meter
{
public:
    // Weighed against QPdfWriter and a raster image: a state change or a
    // placement, a path's element drawn, and one of a clip written again
    // with each drawing under it (a PDF takes the clip's path anew).
    static constexpr double kCommand = 64;
    static constexpr double kElement = 256;
    static constexpr double kClipElement = 4096;

    explicit Meter(const QSizeF& size) : m_page(QPointF(0, 0), size) {}

    double cost() const { return m_cost; }
    bool over() const { return m_cost > Recording::kMaxCost; }

    void command() { m_cost += kCommand; }
    void transform(const QTransform& transform) { m_transform = transform; }
    void pen(const QPen& pen)
    {
        // Half the width lies outside the path: a pen 4 points wide reaches 2 beyond it. A
        // cosmetic pen counts as nothing, since its width does not grow with the transform.
        m_reach = pen.style() == Qt::NoPen || pen.isCosmetic() ? 0 : pen.widthF() / 2;
    }
    void clipReset() { m_clipElements = 0; }
    void clip(const QPainterPath& path)
    {
        // The sum is raised first, so each clip pays for itself and all below it: of two clips
        // with 5 elements, the first adds 5 x 4096 and the second 10 x 4096, besides the area they
        // cover.
        m_clipElements += path.elementCount();
        m_cost += covered(path.controlPointRect()) + m_clipElements * kClipElement;
    }
    void fill(const QRectF& bounds, qsizetype elements)
    {
        // With no pen and no clip, a path of 10 elements over 100 by 50 points costs 5000 + 10 x
        // 256 = 7560; a clip of 5 elements in force adds 5 x 4096 = 20480.
        m_cost += covered(bounds.adjusted(-m_reach, -m_reach, m_reach, m_reach)) + elements * kElement +
                  m_clipElements * kClipElement;
    }
    // Paid once, where the image is defined; place() counts the pixels again for each use.
    void image(const QSize& pixels) { m_cost += double(pixels.width()) * pixels.height(); }
    // An image's `source` pixels (empty: all of them) drawn over `target`.
    void place(const QRectF& target, const QSize& image, const QRectF& source)
    {
        const QRectF all(QPointF(0, 0), QSizeF(image));
        // Cut to the image, so that a source larger than it counts no more than the pixels there
        // are.
        const QRectF taken = source.isEmpty() ? all : source & all;
        m_cost += covered(target) + taken.width() * taken.height() + m_clipElements * kClipElement;
    }

private:
    double covered(const QRectF& bounds) const
    {
        // Cut to the page after mapping: on a page of 100 by 100 points a shape of 1000 by 1000
        // counts 10000 at most. A flat shape without a reaching pen has no area to count.
        const QRectF on = m_transform.mapRect(bounds.normalized()) & m_page;
        return on.isEmpty() ? 0 : on.width() * on.height();
    }

    const QRectF m_page;
    QTransform m_transform;
    double m_reach = 0; // of the pen beyond a path
    double m_clipElements = 0;
    double m_cost = 0;
};

// ---- writing

class Writer
{
public:
    explicit Writer(qint64 maxBytes) : m_max(maxBytes) {}

    bool over() const { return m_over; }
    QByteArray take() { return m_over ? QByteArray() : std::move(m_bytes); }

    // T sets the width in the stream, hence the casts where it is called: what goes in as quint8
    // has to come out through byte() or choice(), a quint32 through word() or count().
    template <typename T> void put(T value)
    {
        if (!room(sizeof(T)))
            return;
        m_bytes.append(reinterpret_cast<const char*>(&value), sizeof(T));
    }
    void op(Op op)
    {
        if (++m_commands > Recording::kMaxCommands)
            stop();
        put(quint8(op));
    }
    void stop()
    {
        // Stays set, so every later put() is dropped, and the memory goes at once although the
        // drawing runs on.
        m_over = true;
        m_bytes.clear();
    }
    void number(double value) { put(value); }
    void point(const QPointF& p)
    {
        number(p.x());
        number(p.y());
    }
    void rect(const QRectF& r)
    {
        point(r.topLeft());
        number(r.width());
        number(r.height());
    }
    void colour(const QColor& colour)
    {
        // Four channels of 16 bits, 8 bytes, the size read() reckons for the colour of a gradient
        // stop.
        const QRgba64 c = colour.rgba64();
        put(c.red());
        put(c.green());
        put(c.blue());
        put(c.alpha());
    }
    void transform(const QTransform& t)
    {
        for (const double term :
             {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()})
            number(term);
    }
    void path(const QPainterPath& path)
    {
        put(quint8(path.fillRule()));
        const int count = path.elementCount();
        // A cubic is one record of its three elements.
        quint32 records = 0;
        // Has to group exactly as the loop below, since the reader takes as many records as this
        // says. A move, a curve and a line are 5 elements but 3 records.
        for (int i = 0; i < count; ++i, ++records)
            if (path.elementAt(i).type == QPainterPath::CurveToElement && i + 2 < count)
                i += 2;
        put(records);
        for (int i = 0; i < count; ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            if (e.type == QPainterPath::CurveToElement && i + 2 < count) {
                put(quint8(Element::Cubic));
                point(e);
                point(path.elementAt(i + 1));
                point(path.elementAt(i + 2));
                i += 2;
            } else {
                put(quint8(e.type == QPainterPath::MoveToElement ? Element::Move : Element::Line));
                point(e);
            }
        }
    }
    void raw(const char* data, qsizetype size)
    {
        if (room(size))
            m_bytes.append(data, size);
    }

private:
    bool room(qint64 bytes)
    {
        // Asked before the bytes are added, so the buffer never holds more than m_max.
        if (m_over || m_bytes.size() + bytes > m_max) {
            stop();
            return false;
        }
        return true;
    }

    QByteArray m_bytes;
    const qint64 m_max;
    qsizetype m_commands = 0;
    bool m_over = false;
};

// Every painter call as it reaches the engine, in the order it comes; the
// painter resolves saves and restores into the state changes it sends.
class RecordingEngine : public QPaintEngine
{
public:
    // AllFeatures keeps the painter from emulating anything: gradients, transforms and opacity
    // come as they were set and not broken up into simpler drawings.
    RecordingEngine(const QSizeF& size, qint64 maxBytes)
        : QPaintEngine(AllFeatures), m_out(maxBytes), m_meter(size)
    {
    }

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    // Empty whatever the reason: something not faithfully recorded, too high a cost, or too many
    // bytes or commands. A caller learns no more than that.
    QByteArray take() { return m_unfaithful || m_meter.over() ? QByteArray() : m_out.take(); }
    void start(const QSizeF& size)
    {
        // The head of the stream, 4 + 4 + 8 + 8 = 24 bytes, which has to be written before
        // painting begins.
        m_out.put(kMark);
        m_out.put(kVersion);
        m_out.number(size.width());
        m_out.number(size.height());
    }

    void updateState(const QPaintEngineState& s) override
    {
        // One update may carry several changes. The transform goes first, as a clip in the same
        // update is recorded under it; pen and background are also kept, because one-bit pixmaps
        // are coloured from them.
        const DirtyFlags flags = s.state();
        if (flags & DirtyTransform) {
            m_transform = s.transform();
            m_meter.transform(m_transform);
            op(Op::Transform);
            m_out.transform(m_transform);
        }
        if (flags & DirtyPen) {
            m_pen = s.pen();
            m_meter.pen(m_pen);
            op(Op::Pen);
            pen(m_pen);
        }
        if (flags & DirtyBrush) {
            op(Op::Brush);
            brush(s.brush());
        }
        if (flags & DirtyBrushOrigin) {
            op(Op::BrushOrigin);
            m_out.point(s.brushOrigin());
        }
        if (flags & DirtyBackground) {
            m_background = s.backgroundBrush();
            op(Op::Background);
            brush(m_background);
        }
        if (flags & DirtyBackgroundMode) {
            m_opaqueBackground = s.backgroundMode() == Qt::OpaqueMode;
            op(Op::BackgroundMode);
            m_out.put(quint8(m_opaqueBackground));
        }
        if (flags & DirtyHints) {
            op(Op::Hints);
            m_out.put(quint32(s.renderHints()) & kKnownHints);
        }
        if (flags & DirtyCompositionMode) {
            op(Op::Composition);
            m_out.put(quint8(s.compositionMode()));
        }
        if (flags & DirtyOpacity) {
            op(Op::Opacity);
            m_out.number(std::clamp(s.opacity(), 0.0, 1.0));
        }
        if (flags & DirtyClipEnabled)
            enableClip(s.isClipEnabled());
        if (flags & DirtyClipRegion) {
            QPainterPath region;
            // A region travels as a path, so the stream has a single kind of clip.
            region.addRegion(s.clipRegion());
            clip(s.clipOperation(), region);
        }
        if (flags & DirtyClipPath)
            clip(s.clipOperation(), s.clipPath());
    }

    void drawPath(const QPainterPath& path) override
    {
        m_meter.fill(path.controlPointRect(), path.elementCount());
        op(Op::Path);
        m_out.path(path);
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        m_meter.fill(boundsOf(points, count), count);
        op(Op::Polygon);
        m_out.put(quint8(mode));
        m_out.put(quint32(std::max(count, 0)));
        for (int i = 0; i < count; ++i)
            m_out.point(points[i]);
    }
    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override
    {
        draw(Op::Draw, target, imageOf(pixmap), source);
    }
    void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags) override
    {
        draw(Op::Draw, target, image, source);
    }
    void drawTiledPixmap(const QRectF& target, const QPixmap& pixmap, const QPointF& offset) override
    {
        // The offset travels as the corner of an empty source, so that both kinds of placed image
        // have the same fields.
        draw(Op::Tiled, target, imageOf(pixmap), QRectF(offset, QSizeF()));
    }

private:
    void pen(const QPen& pen)
    {
        m_out.number(pen.widthF());
        m_out.put(quint8(pen.style()));
        // Qt keeps the cap in bits 4 and up: flat 0x00, square 0x10 and round 0x20 become 0, 1 and
        // 2.
        m_out.put(quint8(pen.capStyle() >> 4));
        // Joins sit from bit 6: miter 0x00, bevel 0x40 and round 0x80 become 0, 1 and 2.
        // SvgMiterJoin is 0x100, which would give 4, and is written as 3.
        m_out.put(quint8(pen.joinStyle() == Qt::SvgMiterJoin ? 3 : pen.joinStyle() >> 6));
        m_out.number(pen.miterLimit());
        m_out.put(quint8(pen.isCosmetic()));
        m_out.number(pen.dashOffset());
        // The other styles bring their own pattern, which the style alone restores.
        const QList<qreal> dashes = pen.style() == Qt::CustomDashLine ? pen.dashPattern() : QList<qreal>();
        m_out.put(quint32(dashes.size()));
        for (const qreal dash : dashes)
            m_out.number(dash);
        brush(pen.brush());
    }

    void brush(const QBrush& brush)
    {
        const Qt::BrushStyle style = brush.style();
        m_out.put(quint8(style));
        m_out.colour(brush.color());
        m_out.transform(brush.transform());
        if (const QGradient* gradient = brush.gradient()) {
            // Stretched over the device: another device would stretch it otherwise.
            if (gradient->coordinateMode() == QGradient::StretchToDeviceMode)
                m_unfaithful = true;
            gradientOf(*gradient);
        } else if (style == Qt::TexturePattern) {
            m_out.put(imageIndex(brush.textureImage()));
        }
    }

    void gradientOf(const QGradient& gradient)
    {
        // The kind of gradient is not written here: the reader knows it from the brush style
        // before it, which decides what geometry it reads next.
        m_out.put(quint8(gradient.spread()));
        m_out.put(quint8(gradient.coordinateMode()));
        m_out.put(quint8(gradient.interpolationMode()));
        switch (gradient.type()) {
        case QGradient::LinearGradient: {
            const auto& linear = static_cast<const QLinearGradient&>(gradient);
            m_out.point(linear.start());
            m_out.point(linear.finalStop());
            break;
        }
        case QGradient::RadialGradient: {
            const auto& radial = static_cast<const QRadialGradient&>(gradient);
            m_out.point(radial.center());
            m_out.number(radial.centerRadius());
            m_out.point(radial.focalPoint());
            m_out.number(radial.focalRadius());
            break;
        }
        case QGradient::ConicalGradient: {
            const auto& conical = static_cast<const QConicalGradient&>(gradient);
            m_out.point(conical.center());
            m_out.number(conical.angle());
            break;
        }
        default:
            m_unfaithful = true;
            break;
        }
        const QGradientStops stops = gradient.stops();
        m_out.put(quint32(stops.size()));
        for (const QGradientStop& stop : stops) {
            m_out.number(stop.first);
            m_out.colour(stop.second);
        }
    }

    // A one-bit pixmap is drawn in the pen's colour, its clear bits in the
    // background's where the background is opaque.
    QImage imageOf(const QPixmap& pixmap) const
    {
        if (pixmap.depth() != 1)
            return pixmap.toImage();
        QImage bits = pixmap.toImage().convertToFormat(QImage::Format_MonoLSB);
        bits.setColorCount(2);
        bits.setColor(0, m_opaqueBackground ? m_background.color().rgba() : qRgba(0, 0, 0, 0));
        bits.setColor(1, m_pen.color().rgba());
        return bits;
    }

    quint32 imageIndex(const QImage& image)
    {
        // Asked by cache key, so an image drawn a hundred times is written once.
        const auto found = m_images.constFind(image.cacheKey());
        if (found != m_images.cend())
            return *found;
        const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (pixels.isNull() || pixels.width() > kMaxImageSide || pixels.height() > kMaxImageSide) {
            // The 0 returned may name another image or none, but take() then gives nothing out.
            m_unfaithful = true;
            return 0;
        }
        m_meter.image(pixels.size());
        op(Op::Image);
        m_out.put(qint32(pixels.width()));
        m_out.put(qint32(pixels.height()));
        for (int y = 0; y < pixels.height(); ++y)
            m_out.raw(reinterpret_cast<const char*>(pixels.constScanLine(y)), qsizetype(pixels.width()) * 4);
        // The number of images written before it: the first is 0. read() numbers them by the same
        // order, so an image may enter m_images only when its pixels have been written.
        const quint32 index = quint32(m_images.size());
        m_images.insert(image.cacheKey(), index);
        return index;
    }

    void draw(Op op, const QRectF& target, const QImage& image, const QRectF& source)
    {
        if (image.isNull())
            return;
        // Comes before the command is opened: a new image is a command of its own, ahead of the
        // one that names it.
        const quint32 index = imageIndex(image);
        m_meter.place(target, image.size(), op == Op::Tiled ? QRectF() : source);
        this->op(op);
        m_out.rect(target);
        m_out.put(index);
        m_out.rect(source);
    }

    void clip(Qt::ClipOperation operation, const QPainterPath& path)
    {
        if (operation == Qt::NoClip || operation == Qt::ReplaceClip) {
            // NoClip and ReplaceClip both drop what was there; ReplaceClip then goes on to set its
            // own path, and IntersectClip comes straight to it.
            m_clips.clear();
            m_meter.clipReset();
            op(Op::ClipReset);
        }
        if (operation == Qt::NoClip)
            return;
        // Kept with the transform it was set under, as the path is in those coordinates and the
        // transform may have changed when enableClip() writes it again.
        m_clips.push_back({m_transform, path});
        m_meter.clip(path);
        op(Op::ClipPath);
        m_out.path(path);
    }

    // The painter keeps its clip while clipping is off, and takes it up again.
    void enableClip(bool on)
    {
        // Switching off writes the reset alone and keeps m_clips. Switching on resets and then
        // writes each clip again, oldest first, under its own transform.
        m_meter.clipReset();
        op(Op::ClipReset);
        if (!on || m_clips.empty())
            return;
        for (const auto& [transform, path] : m_clips) {
            m_meter.transform(transform);
            op(Op::Transform);
            m_out.transform(transform);
            m_meter.clip(path);
            op(Op::ClipPath);
            m_out.path(path);
        }
        // The clips have left their transforms behind; what is drawn next counts on the painter's
        // current one.
        m_meter.transform(m_transform);
        op(Op::Transform);
        m_out.transform(m_transform);
    }

    void op(Op op)
    {
        m_meter.command();
        // Beyond its cost it is not recorded: what is left of the drawing is not written.
        if (m_meter.over())
            m_out.stop();
        m_out.op(op);
    }

    Writer m_out;
    Meter m_meter;
    // Set where something cannot be written so that it would look the same elsewhere; recording
    // goes on, but take() returns nothing.
    bool m_unfaithful = false;
    QTransform m_transform;
    QPen m_pen;
    QBrush m_background;
    bool m_opaqueBackground = false;
    // The clips in force, oldest first, kept while clipping is off.
    std::vector<std::pair<QTransform, QPainterPath>> m_clips;
    QHash<qint64, quint32> m_images;
};

} // namespace

QByteArray Recording::record(const QSizeF& size, const std::function<void(QPainter&)>& draw, qint64 maxBytes)
{
    // Written as a negation so that a size that is not a number fails too; infinite ones pass the
    // comparison and are asked for apart.
    if (!(size.width() > 0 && size.height() > 0 && std::isfinite(size.width()) &&
          std::isfinite(size.height())))
        return {};
    RecordingEngine engine(size, maxBytes);
    engine.start(size);
    PointsDevice device(size, &engine);
    {
        // The painter ends with this block, while its device and engine still live and before the
        // bytes are taken.
        QPainter painter(&device);
        if (!painter.isActive())
            return {};
        draw(painter);
    }
    return engine.take();
}

// ---- reading

// Reads values off the bytes, each only where the bytes hold it and it lies in
// its range; the first that does not stops the reading with the reason.
class Recording::Reader
{
public:
    // Keeps pointers into the bytes, without a copy, so they have to outlive the reader.
    explicit Reader(const QByteArray& bytes)
        : m_start(bytes.constData()), m_at(bytes.constData()), m_end(bytes.constData() + bytes.size())
    {
    }

    bool failed() const { return !m_why.isEmpty(); }
    QString why() const { return m_why; }
    bool atEnd() const { return m_at == m_end; }
    qint64 left() const { return m_end - m_at; }

    bool fail(const QString& why)
    {
        // The first reason stays, with the place reached by then: a wrong mark is noticed after
        // two words, so at byte 8.
        if (m_why.isEmpty())
            m_why = QStringLiteral("%1 (at byte %2)").arg(why).arg(m_at - m_start);
        // At the end nothing more can be read, so a failed reading needs no check after each
        // value: the rest comes as zeros and the loop in read() stops.
        m_at = m_end;
        return false;
    }

    bool raw(char* data, qint64 size)
    {
        if (failed() || left() < size)
            return fail(QStringLiteral("it ends inside a command"));
        std::memcpy(data, m_at, size_t(size));
        m_at += size;
        return true;
    }
    template <typename T> bool get(T* value)
    {
        if (failed() || left() < qint64(sizeof(T)))
            return fail(QStringLiteral("it ends inside a command"));
        // Copied and not cast, since after one-byte fields a number may lie at any address. On
        // failure the value is left as it was, which is why callers start it at 0.
        std::memcpy(value, m_at, sizeof(T));
        m_at += sizeof(T);
        return true;
    }
    quint8 byte()
    {
        quint8 value = 0;
        get(&value);
        return value;
    }
    quint32 word()
    {
        quint32 value = 0;
        get(&value);
        return value;
    }
    // A small value of an enumeration, up to `last`; 0 for one beyond (the reading has failed then).
    quint8 choice(quint8 last, const char* what)
    {
        const quint8 value = byte();
        if (value <= last)
            return value;
        fail(QStringLiteral("its %1 is out of range").arg(QLatin1String(what)));
        return 0;
    }
    double number()
    {
        double value = 0;
        get(&value);
        if (!std::isfinite(value) || std::abs(value) > kMaxMagnitude)
            fail(QStringLiteral("it holds a number beyond any drawing's"));
        return value;
    }
    QPointF point()
    {
        // In a statement of its own, since C++ leaves open in which order arguments are worked
        // out; the x comes first in the stream.
        const double x = number();
        return QPointF(x, number());
    }
    QRectF rect()
    {
        const QPointF at = point();
        const double w = number();
        return QRectF(at, QSizeF(w, number()));
    }
    // A count of items of at least `itemBytes` each, which the bytes left must hold.
    quint32 count(qint64 itemBytes, quint32 most, const char* what)
    {
        const quint32 n = word();
        // Held against the bytes left before anything is reserved: 100 gradient stops of 16 bytes
        // need 1600 more bytes, or the count is refused. The product is taken in 64 bits, as a
        // count may come near 2^32.
        if (n > most || qint64(n) * itemBytes > left())
            fail(QStringLiteral("it counts more %1 than it holds").arg(QLatin1String(what)));
        return failed() ? 0 : n;
    }
    QColor colour()
    {
        quint16 c[4] = {};
        for (quint16& channel : c)
            get(&channel);
        return QColor(QRgba64::fromRgba64(c[0], c[1], c[2], c[3]));
    }
    QTransform transform()
    {
        double t[9] = {};
        for (double& term : t)
            term = number();
        return QTransform(t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8]);
    }
    QPainterPath path()
    {
        QPainterPath path;
        path.setFillRule(Qt::FillRule(choice(Qt::WindingFill, "fill rule")));
        // 17 bytes is the smallest record, a kind and one point; a cubic takes 49, which its own
        // reads check.
        const quint32 n = count(1 + 2 * sizeof(double), UINT32_MAX, "path elements");
        for (quint32 i = 0; i < n && !failed(); ++i) {
            switch (Element(choice(quint8(Element::Cubic), "path element"))) {
            case Element::Move:
                path.moveTo(point());
                break;
            case Element::Line:
                path.lineTo(point());
                break;
            case Element::Cubic: {
                const QPointF c1 = point(), c2 = point();
                path.cubicTo(c1, c2, point());
                break;
            }
            }
        }
        return path;
    }

private:
    const char* const m_start;
    const char* m_at;
    const char* const m_end;
    QString m_why;
};

std::optional<Recording> Recording::read(const QByteArray& bytes, QString* why)
{
    Reader in(bytes);
    // Filled as the reading goes; it is given out only if nothing has failed by the end.
    Recording out;
    if (bytes.size() > PictureProtocol::kMaxRecordingBytes)
        in.fail(QStringLiteral("it is larger than any recording"));
    const quint32 mark = in.word(), version = in.word();
    if (mark != kMark || version != kVersion)
        in.fail(QStringLiteral("it is no recording of this program's"));
    out.m_size = QSizeF(in.number(), in.number());
    if (!in.failed() && !(out.m_size.width() > 0 && out.m_size.height() > 0))
        in.fail(QStringLiteral("it has no size"));
    Meter meter(out.m_size);

    auto brush = [&]() -> QBrush {
        const quint8 style = in.choice(Qt::TexturePattern, "brush");
        const QColor colour = in.colour();
        const QTransform transform = in.transform();
        QBrush result;
        if (style >= Qt::LinearGradientPattern && style <= Qt::ConicalGradientPattern) {
            const auto spread = QGradient::Spread(in.choice(QGradient::RepeatSpread, "spread"));
            const auto mode = QGradient::CoordinateMode(in.choice(QGradient::ObjectMode, "gradient mode"));
            const auto interpolation =
                QGradient::InterpolationMode(in.choice(QGradient::ComponentInterpolation, "interpolation"));
            if (mode == QGradient::StretchToDeviceMode)
                in.fail(QStringLiteral("its gradient is stretched over the device"));
            // The three kinds keep their geometry in QGradient itself, so assigning one to it
            // loses nothing.
            QGradient gradient;
            if (style == Qt::LinearGradientPattern) {
                const QPointF start = in.point();
                gradient = QLinearGradient(start, in.point());
            } else if (style == Qt::RadialGradientPattern) {
                const QPointF centre = in.point();
                const double radius = in.number();
                const QPointF focal = in.point();
                gradient = QRadialGradient(centre, radius, focal, in.number());
            } else {
                const QPointF centre = in.point();
                gradient = QConicalGradient(centre, in.number());
            }
            gradient.setSpread(spread);
            gradient.setCoordinateMode(mode);
            gradient.setInterpolationMode(interpolation);
            const quint32 n = in.count(sizeof(double) + 8, kMaxStops, "gradient stops");
            QGradientStops stops;
            stops.reserve(n);
            for (quint32 i = 0; i < n && !in.failed(); ++i) {
                const double at = in.number();
                if (at < 0 || at > 1)
                    in.fail(QStringLiteral("a gradient stop lies outside its gradient"));
                stops.append({at, in.colour()});
            }
            gradient.setStops(stops);
            result = QBrush(gradient);
        } else if (style == Qt::TexturePattern) {
            const quint32 image = in.word();
            if (image >= out.m_images.size())
                in.fail(QStringLiteral("its brush names an image it does not hold"));
            else
                result = QBrush(out.m_images[image]);
        } else if (style > Qt::ConicalGradientPattern) {
            // Qt has no styles between ConicalGradientPattern, 17, and TexturePattern, 24, so
            // choice() lets 18 to 23 through and they are refused here.
            in.fail(QStringLiteral("its brush is out of range"));
        } else {
            result = QBrush(colour, Qt::BrushStyle(style));
        }
        // Set last, as the branches above replace the brush.
        result.setTransform(transform);
        return result;
    };
    auto image = [&] {
        qint32 width = 0, height = 0;
        in.get(&width);
        in.get(&height);
        // The sides are checked first, then the pixels against the bytes left, before memory is
        // taken: 100 by 100 pixels need 40000 more bytes.
        if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide ||
            qint64(width) * height * 4 > in.left()) {
            in.fail(QStringLiteral("an image it holds is out of range"));
            return;
        }
        QImage pixels(width, height, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < height; ++y)
            in.raw(reinterpret_cast<char*>(pixels.scanLine(y)), qint64(width) * 4);
        meter.image(pixels.size());
        out.m_images.push_back(std::move(pixels));
    };

    for (qsizetype commands = 0; !in.failed() && !in.atEnd(); ++commands) {
        if (commands == kMaxCommands) {
            in.fail(QStringLiteral("it holds more commands than any drawing"));
            break;
        }
        const auto op = Op(in.byte());
        // Holds little itself: a place in the list of its kind, or a small value in flags or
        // value.
        Command command{.op = op};
        meter.command();
        switch (op) {
        case Op::Image:
            image();
            if (meter.over())
                in.fail(QStringLiteral("it costs more to play than any drawing"));
            // No command is kept for it, since play() finds images by their number; so the cost is
            // checked here, as continue passes over the check at the end.
            continue;
        case Op::Pen: {
            QPen pen;
            pen.setWidthF(in.number());
            if (pen.widthF() < 0)
                in.fail(QStringLiteral("its pen is narrower than nothing"));
            const quint8 style = in.choice(Qt::CustomDashLine, "pen style");
            pen.setCapStyle(Qt::PenCapStyle(in.choice(2, "pen cap") << 4));
            const quint8 join = in.choice(3, "pen join");
            pen.setJoinStyle(join == 3 ? Qt::SvgMiterJoin : Qt::PenJoinStyle(join << 6));
            pen.setMiterLimit(in.number());
            pen.setCosmetic(in.byte() != 0);
            const double offset = in.number();
            const quint32 n = in.count(sizeof(double), kMaxDashes, "dashes");
            QList<qreal> dashes;
            dashes.reserve(n);
            for (quint32 i = 0; i < n; ++i) {
                dashes.append(in.number());
                if (dashes.back() < 0)
                    in.fail(QStringLiteral("its pen has a dash shorter than nothing"));
            }
            // setStyle() clears the dash pattern and the offset, so both are set after it.
            pen.setStyle(Qt::PenStyle(style));
            if (style == Qt::CustomDashLine && !dashes.isEmpty())
                pen.setDashPattern(dashes);
            pen.setDashOffset(offset);
            pen.setBrush(brush());
            meter.pen(pen);
            // Taken before the entry is added, so it is the entry's own place; the other lists are
            // filled the same way.
            command.index = quint32(out.m_pens.size());
            out.m_pens.push_back(pen);
            break;
        }
        case Op::Brush:
        case Op::Background:
            command.index = quint32(out.m_brushes.size());
            out.m_brushes.push_back(brush());
            break;
        case Op::BrushOrigin:
            command.index = quint32(out.m_points.size());
            out.m_points.push_back(in.point());
            break;
        case Op::BackgroundMode:
            command.flags = in.choice(1, "background mode");
            break;
        case Op::Transform:
            command.index = quint32(out.m_transforms.size());
            out.m_transforms.push_back(in.transform());
            meter.transform(out.m_transforms.back());
            break;
        case Op::Hints:
            command.flags = in.word();
            if (command.flags & ~kKnownHints)
                in.fail(QStringLiteral("it asks for hints no painter knows"));
            break;
        case Op::Composition:
            command.flags = in.choice(QPainter::RasterOp_NotDestination, "composition mode");
            break;
        case Op::Opacity:
            command.value = in.number();
            if (command.value < 0 || command.value > 1)
                in.fail(QStringLiteral("its opacity is out of range"));
            break;
        case Op::ClipReset:
            meter.clipReset();
            break;
        case Op::ClipPath:
        case Op::Path: {
            command.index = quint32(out.m_paths.size());
            // The reference holds only until the list grows again, so it is used in this case
            // alone.
            const QPainterPath& path = out.m_paths.emplace_back(in.path());
            if (op == Op::ClipPath)
                meter.clip(path);
            else
                meter.fill(path.controlPointRect(), path.elementCount());
            break;
        }
        case Op::Polygon: {
            command.flags = in.choice(QPaintEngine::PolylineMode, "polygon mode");
            const quint32 n = in.count(2 * sizeof(double), UINT32_MAX, "points");
            QPolygonF polygon;
            polygon.reserve(n);
            for (quint32 i = 0; i < n; ++i)
                polygon.append(in.point());
            meter.fill(polygon.boundingRect(), polygon.size());
            command.index = quint32(out.m_polygons.size());
            out.m_polygons.push_back(std::move(polygon));
            break;
        }
        case Op::Draw:
        case Op::Tiled: {
            Placed placed;
            placed.target = in.rect();
            placed.image = in.word();
            placed.source = in.rect();
            // The image's size is asked for only if it is there; an image has to be defined
            // earlier in the stream than its use.
            if (placed.image >= out.m_images.size())
                in.fail(QStringLiteral("it draws an image it does not hold"));
            else
                meter.place(placed.target, out.m_images[placed.image].size(),
                            op == Op::Tiled ? QRectF() : placed.source);
            command.index = quint32(out.m_placed.size());
            out.m_placed.push_back(placed);
            break;
        }
        default:
            in.fail(QStringLiteral("it holds a command no painter knows"));
            break;
        }
        // Asked after each command, so that a costly recording is given up early and not read to
        // its end.
        if (meter.over())
            in.fail(QStringLiteral("it costs more to play than any drawing"));
        out.m_commands.push_back(command);
    }
    out.m_cost = meter.cost();
    if (in.failed()) {
        if (why)
            *why = in.why();
        return std::nullopt;
    }
    out.m_bytes = out.memory();
    return out;
}

qint64 Recording::memory() const
{
    // Counts the entries of the lists, then what paths, polygons and images hold of their own. An
    // estimate: room a list has reserved beyond its entries is left out, and so are the dashes of
    // pens and the stops of gradients.
    qint64 bytes = qint64(sizeof(Recording)) + qint64(m_commands.size() * sizeof(Command)) +
                   qint64(m_pens.size() * sizeof(QPen)) + qint64(m_brushes.size() * sizeof(QBrush)) +
                   qint64(m_transforms.size() * sizeof(QTransform)) +
                   qint64(m_placed.size() * sizeof(Placed)) + qint64(m_points.size() * sizeof(QPointF));
    for (const QPainterPath& path : m_paths)
        bytes += qint64(sizeof(QPainterPath)) +
                 qint64(path.elementCount()) * qint64(sizeof(QPainterPath::Element));
    for (const QPolygonF& polygon : m_polygons)
        bytes += qint64(sizeof(QPolygonF)) + qint64(polygon.size()) * qint64(sizeof(QPointF));
    for (const QImage& image : m_images)
        bytes += image.sizeInBytes();
    return bytes;
}

// ---- playing

void Recording::play(QPainter& painter, const QRectF& target) const
{
    // A recording without a size would divide by zero below.
    if (target.isEmpty() || m_size.isEmpty())
        return;
    painter.save();
    // Transforms, opacity and clips were recorded as absolute values, so what the painter had
    // before is remembered and each of them is applied on top of it.
    const QTransform outer = painter.worldTransform();
    const bool clipped = painter.hasClipping();
    const QPainterPath outerClip = clipped ? painter.clipPath() : QPainterPath();
    const double outerOpacity = painter.opacity();
    // Scaled, moved, then placed by the painter's own transform: a recording of 200 by 100 points
    // into a target at (10, 20) of 400 by 100 scales by 2 and 1, and its point (50, 50) comes to
    // (110, 70) before outer.
    const QTransform base =
        QTransform::fromScale(target.width() / m_size.width(), target.height() / m_size.height()) *
        QTransform::fromTranslate(target.x(), target.y()) * outer;
    painter.setWorldTransform(base);
    for (const Command& command : m_commands) {
        switch (command.op) {
        case Op::Pen:
            painter.setPen(m_pens[command.index]);
            break;
        case Op::Brush:
            painter.setBrush(m_brushes[command.index]);
            break;
        case Op::BrushOrigin:
            painter.setBrushOrigin(m_points[command.index]);
            break;
        case Op::Background:
            painter.setBackground(m_brushes[command.index]);
            break;
        case Op::BackgroundMode:
            painter.setBackgroundMode(command.flags ? Qt::OpaqueMode : Qt::TransparentMode);
            break;
        case Op::Transform:
            // In place of the one before, not added to it: each recorded transform is the whole
            // one from the drawing's units to its page.
            painter.setWorldTransform(m_transforms[command.index] * base);
            break;
        case Op::Hints:
            // Set and cleared in two calls, so the known hints come out as recorded whatever the
            // painter had on.
            painter.setRenderHints(QPainter::RenderHints(int(command.flags)), true);
            painter.setRenderHints(QPainter::RenderHints(int(kKnownHints & ~command.flags)), false);
            break;
        case Op::Composition:
            painter.setCompositionMode(QPainter::CompositionMode(command.flags));
            break;
        case Op::Opacity:
            // An outer opacity of 0.5 and a recorded one of 0.5 give 0.25.
            painter.setOpacity(outerOpacity * command.value);
            break;
        case Op::ClipReset: {
            if (!clipped) {
                painter.setClipping(false);
                break;
            }
            // outerClip was taken in the outer transform's coordinates, so that transform has to
            // be back while it is set; the recorded one then returns for the commands that follow.
            const QTransform now = painter.worldTransform();
            painter.setWorldTransform(outer);
            painter.setClipPath(outerClip, Qt::ReplaceClip);
            painter.setWorldTransform(now);
            break;
        }
        case Op::ClipPath:
            // A painter with clipping off may still hold an older clip, so the first path after
            // such a reset replaces it; within an outer clip or after another path it is
            // intersected.
            painter.setClipPath(m_paths[command.index],
                                painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
            break;
        case Op::Path:
            painter.drawPath(m_paths[command.index]);
            break;
        case Op::Polygon: {
            const QPolygonF& polygon = m_polygons[command.index];
            switch (QPaintEngine::PolygonDrawMode(command.flags)) {
            case QPaintEngine::PolylineMode:
                painter.drawPolyline(polygon);
                break;
            case QPaintEngine::ConvexMode:
                painter.drawConvexPolygon(polygon);
                break;
            case QPaintEngine::WindingMode:
                painter.drawPolygon(polygon, Qt::WindingFill);
                break;
            // OddEvenMode, the one value left, since read() lets none beyond PolylineMode through.
            default:
                painter.drawPolygon(polygon, Qt::OddEvenFill);
                break;
            }
            break;
        }
        case Op::Draw: {
            const Placed& placed = m_placed[command.index];
            painter.drawImage(placed.target, m_images[placed.image], placed.source);
            break;
        }
        case Op::Tiled: {
            const Placed& placed = m_placed[command.index];
            painter.drawTiledPixmap(placed.target, QPixmap::fromImage(m_images[placed.image]),
                                    placed.source.topLeft());
            break;
        }
        // read() stores no such command; a drawing reaches its image through the number in
        // m_placed.
        case Op::Image:
            break;
        }
    }
    painter.restore();
}

} // namespace sw
