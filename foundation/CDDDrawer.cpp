// Primitives, editing marks and the FIM of the drawing layer. Outlines are in
// CDDDrawerOutlines.cpp, the drag image and PDF services in CDDDrawerImages.cpp.
#include "foundation/CDDDrawer.h"

#include "foundation/CDDColor.h"
#include "foundation/CDDPen.h"
#include "foundation/PainterTurns.h"
#include "platform/Strings.h"
#include "platform/picture/PictureNeeds.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <cmath>
#include <utility>

namespace {

// Read from the steady clock, so a change of the system time cannot distort a measured span. Only
// the difference of two readings has a meaning.
qint64 sinceStartMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Saves the painter's state and restores it on leaving the scope.
class PainterState
{
public:
    // The painter must not be null, so the drawing methods test mPainter before they make one of
    // these.
    explicit PainterState(QPainter* painter) : mPainter(painter) { mPainter->save(); }
    ~PainterState() { mPainter->restore(); }
    // A copy would restore the painter twice for a single save.
    PainterState(const PainterState&) = delete;
    PainterState& operator=(const PainterState&) = delete;

private:
    QPainter* mPainter;
};

void turnAbout(QPainter* painter, double cx, double cy, double angle)
{
    sw::turnAbout(*painter, QPointF(cx, cy), angle);
}

void mirrorInside(QPainter* painter, double x, double y, double w, double h, bool flipX, bool flipY)
{
    sw::mirrorInside(*painter, QRectF(x, y, w, h), flipX, flipY);
}

QPainterPath roundedBox(double x, double y, double w, double h, double r)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), r, r);
    return path;
}

} // namespace

CDDDrawer::CDDDrawer(bool onScreen, QPainter* painter)
    : m_bOnScreen(onScreen), mPainter(painter),
      mPictureNeeds(painter ? sw::PictureNeeds::of(*painter) : nullptr)
{
}

// The picture needs belong to the painter, so both members must change together.
void CDDDrawer::setPainter(QPainter* painter)
{
    mPainter = painter;
    mPictureNeeds = painter ? sw::PictureNeeds::of(*painter) : nullptr;
}

// Starts the time budget that mayRemakeNow measures against, and so must run before the first
// request of each painting.
void CDDDrawer::beginPaint()
{
    mPaintStartMs = sinceStartMs();
    mRemade = false;
    mMorePainting = false;
}

// Decides whether a costly remake may happen in this painting. Without m_bRemakesLater the answer
// is yes. Otherwise the first request is granted however late it comes, because the exchange
// answers the old false while marking it used; this way every painting that asks makes some
// progress. Later requests pass only within kRemakingMs of beginPaint. A refusal leaves
// mMorePainting set as the sign that work remains.
bool CDDDrawer::mayRemakeNow()
{
    if (!m_bRemakesLater || !std::exchange(mRemade, true) || sinceStartMs() - mPaintStartMs < kRemakingMs)
        return true;
    mMorePainting = true;
    return false;
}

CDDDrawer::~CDDDrawer() = default;

QColor CDDDrawer::knobColor()
{
    return QColor::fromRgbF(0.24f, 0.43f, 0.80f);
}

QColor CDDDrawer::controlDarkShadowColor()
{
    return QColor::fromRgbF(0.33f, 0.33f, 0.33f);
}

QColor CDDDrawer::focusRingColor()
{
    return QColor::fromRgbF(0.23f, 0.51f, 0.96f, 0.75f);
}

// ---- primitives

double CDDDrawer::snap(double v) const
{
    // Rounds down to a device pixel after adding half a point. At scale 1, 10.3 gives 10 and 10.5
    // gives 11; at scale 2, 10.3 gives 10.5.
    return std::floor((v + 0.5) * m_dScale) / m_dScale;
}

// Snaps the two edges rather than the size, so rectangles that share an edge still meet
// afterwards. At scale 1, x 10.4 and width 5.3 have edges 10.4 and 15.7, which become 10 and 16,
// so the width is 6. Null pointers are skipped, and a size is left alone when its origin is null.
void CDDDrawer::SnapRect(double* x, double* y, double* w, double* h) const
{
    if (x) {
        // The far edge needs the unsnapped origin, which the next line overwrites.
        const double x0 = *x;
        *x = snap(x0);
        if (w)
            *w = snap(x0 + *w) - *x;
    }
    if (y) {
        const double y0 = *y;
        *y = snap(y0);
        if (h)
            *h = snap(y0 + *h) - *y;
    }
}

// A line an odd number of device pixels wide is crisp only when its centre lies in the middle of a
// pixel, hence the shift by half a pixel. Width 1 gives 0.5 at scale 1, but 0 at scale 2, where it
// covers two pixels.
double CDDDrawer::strokeOffset(double width) const
{
    return std::lround(width * m_dScale) % 2 == 1 ? 0.5 / m_dScale : 0.0;
}

// The starting pen for the figures and lines. Without a usable colour it takes the painter's
// current pen colour, so it needs a painter and must be called before that pen is replaced.
QPen CDDDrawer::basePen(const CDDColor* color, double width) const
{
    QPen pen(color && color->hasColor() ? color->toQColor() : mPainter->pen().color());
    pen.setWidthF(width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

// Paints fill and stroke independently; a part whose colour is null or empty is left out, with no
// fallback to the painter's pen colour.
void CDDDrawer::StrokeAndFillFigure(const QPainterPath& path, double x, double y, double w, double h,
                                    double angle, const CDDColor* stroke, const CDDPen* pen,
                                    const CDDColor* fill, bool flipX, bool flipY)
{
    if (!mPainter)
        return;
    PainterState state(mPainter);
    // The order matters: the later transform works in the coordinates set by the earlier one, so
    // the figure is mirrored in its upright box and the result is then turned.
    turnAbout(mPainter, x + w / 2, y + h / 2, angle);
    mirrorInside(mPainter, x, y, w, h, flipX, flipY);
    // The fill comes first, or it would cover the inner half of the stroke.
    if (fill && fill->hasColor())
        mPainter->fillPath(path, fill->toQColor());
    if (stroke && stroke->hasColor()) {
        QPen qpen = basePen(stroke, 1.0);
        if (pen)
            pen->set(qpen);
        // Set after the pen's own settings so that it holds whatever they did. The higher limit
        // keeps sharper corners pointed than the 10 of basePen.
        qpen.setMiterLimit(25);
        mPainter->strokePath(path, qpen);
    }
}

void CDDDrawer::DrawFigure(const QPainterPath& path, double x, double y, double w, double h, double angle,
                           const CDDColor* color, const CDDPen* pen, bool flipX, bool flipY)
{
    if (!mPainter)
        return;
    PainterState state(mPainter);
    turnAbout(mPainter, x + w / 2, y + h / 2, angle);
    mirrorInside(mPainter, x, y, w, h, flipX, flipY);
    QPen qpen = basePen(color, 1.0);
    // The pen chooses the mode: with one the path is stroked, without one it is filled, in the
    // same colour either way.
    if (pen) {
        pen->set(qpen);
        mPainter->strokePath(path, qpen);
    } else {
        mPainter->fillPath(path, qpen.color());
    }
}

void CDDDrawer::StrokeLine(double x1, double y1, double x2, double y2, const CDDColor* color,
                           const CDDPen* pen, double angle)
{
    if (!mPainter)
        return;
    PainterState state(mPainter);
    // The line turns about its own middle: a quarter turn brings the line from (0, 0) to (10, 0)
    // onto x = 5, between y = -5 and 5.
    turnAbout(mPainter, (x1 + x2) / 2, (y1 + y2) / 2, angle);
    QPen qpen = basePen(color, 1.0);
    if (pen)
        pen->set(qpen);
    mPainter->setPen(qpen);
    mPainter->drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

// Neither tests nor saves the painter; the caller must have done both. Snapping comes before the
// half-pixel shift, which it would otherwise undo.
void CDDDrawer::strokeSnappedRect(double x, double y, double w, double h, const QColor& color, double width)
{
    SnapRect(&x, &y, &w, &h);
    const double o = strokeOffset(width);
    QPen pen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    mPainter->setPen(pen);
    // drawRect also fills with the current brush, so that is switched off.
    mPainter->setBrush(Qt::NoBrush);
    mPainter->drawRect(QRectF(x + o, y + o, w, h));
}

void CDDDrawer::StrokeRect(double x, double y, double w, double h, const CDDColor* color, const CDDPen* pen)
{
    if (!mPainter)
        return;
    PainterState state(mPainter);
    // Only the width is taken from the pen, so its dashes have no effect here.
    strokeSnappedRect(x, y, w, h, basePen(color, 1.0).color(), pen ? pen->mWidth : 1.0);
}

void CDDDrawer::StrokeVerticalLine(double x, double y1, double y2, const CDDColor* color, const CDDPen* pen)
{
    if (!mPainter)
        return;
    // The line is a filled rectangle, which leaves the painter's pen and brush alone, so no state
    // is saved. Its left edge lies half a device pixel before the snapped position, and its width
    // is half the pen's: at scale 1 and without a pen, x = 10.2 fills 9.5 to 10.
    const double xs = (std::floor((x + 0.5) * m_dScale) - 0.5) / m_dScale;
    const double width = (pen ? pen->mWidth : 1.0) / 2;
    // The ends may come in either order.
    mPainter->fillRect(QRectF(xs, std::min(y1, y2), width, std::abs(y2 - y1)), basePen(color, 1.0).color());
}

void CDDDrawer::StrokeHorizontalLine(double x1, double x2, double y, const CDDColor* color, const CDDPen* pen)
{
    if (!mPainter)
        return;
    // The same placing as in StrokeVerticalLine, with the axes exchanged.
    const double ys = (std::floor((y + 0.5) * m_dScale) - 0.5) / m_dScale;
    const double height = (pen ? pen->mWidth : 1.0) / 2;
    mPainter->fillRect(QRectF(std::min(x1, x2), ys, std::abs(x2 - x1), height), basePen(color, 1.0).color());
}

void CDDDrawer::DrawSeparator(double x, double y, double w, double h, double angle, int kind,
                              const CDDColor* color, const CDDPen* pen, bool flipX, bool flipY)
{
    if (!mPainter)
        return;
    QLineF line;
    // The kinds are a horizontal and a vertical line through the middle of the box, then its
    // falling and its rising diagonal. Another kind returns before the painter is touched.
    switch (kind) {
    case 0:
        line = QLineF(x, y + h / 2, x + w, y + h / 2);
        break;
    case 1:
        line = QLineF(x + w / 2, y, x + w / 2, y + h);
        break;
    case 2:
        line = QLineF(x, y, x + w, y + h);
        break;
    case 3:
        line = QLineF(x + w, y, x, y + h);
        break;
    default:
        return;
    }
    PainterState state(mPainter);
    turnAbout(mPainter, x + w / 2, y + h / 2, angle);
    mirrorInside(mPainter, x, y, w, h, flipX, flipY);
    QPen qpen = basePen(color, 1.0);
    if (pen)
        pen->set(qpen);
    mPainter->setPen(qpen);
    mPainter->drawLine(line);
}

// Needs no painter. The box only serves the mirroring; a turn is not considered, so for a turned
// figure the point must first be turned back by the caller.
bool CDDDrawer::IsPointInPath(const QPainterPath& path, double px, double py, double x, double y, double w,
                              double h, bool flipX, bool flipY)
{
    if (path.isEmpty())
        return false;
    // Mirrors about the middle of the box: with x 10 and w 20, a flipped 12 lands on 2 * 10 + 20 -
    // 12 = 28. Without flips this is the identity.
    const QTransform mirror(flipX ? -1 : 1, 0, 0, flipY ? -1 : 1, flipX ? 2 * x + w : 0,
                            flipY ? 2 * y + h : 0);
    QPainterPath placed = mirror.map(path);
    // The rule decides what counts as a hole, so the mirrored path must use that of the given one.
    placed.setFillRule(path.fillRule());
    return placed.contains(QPointF(px, py));
}

// ---- editing marks

void CDDDrawer::DrawDot(double x, double y, double, double)
{
    if (!mPainter)
        return;
    PainterState state(mPainter);
    // Sizes are divided by the scale so the mark keeps its size on the device: at scale 2 the side
    // is 2 points, still 4 pixels.
    const double s = m_dScale, side = 4 / s, width = 0.8 / s;
    // A width of 0.8 pixels rounds to 1, an odd number, so the marks get the half-pixel shift.
    const double o = strokeOffset(width);
    const double sx = snap(x) + o, sy = snap(y) + o;
    mPainter->setPen(QPen(controlDarkShadowColor(), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    mPainter->setBrush(controlDarkShadowColor());
    // The shadow, one pixel right and down, goes first so that the knob covers most of it.
    mPainter->drawRect(QRectF(sx + 1 / s, sy + 1 / s, side, side));
    mPainter->setPen(QPen(knobColor(), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    mPainter->setBrush(QColor::fromRgbF(0.75f, 0.75f, 0.83203125f));
    mPainter->drawRect(QRectF(sx, sy, side, side));
}

void CDDDrawer::DrawSpecialDot(double x, double y, double cx, double cy, double angle, int kind)
{
    if (!mPainter)
        return;
    PainterState state(mPainter);
    turnAbout(mPainter, cx, cy, angle);
    const double s = m_dScale, width = 0.8 / s, side = dSpecialDotSize / s;
    const double o = strokeOffset(width);
    // The corner is rounded to a whole device pixel about 3.5 pixels before the point. At scale 1,
    // x = 20 gives floor(16.5) = 16, plus the offset of 0.5.
    const QRectF box(std::floor(x * s - 3.5) / s + o, std::floor(y * s - 3.5) / s + o, side, side);
    const QColor ink = kind == 1 ? QColor(Qt::red) : knobColor();
    mPainter->fillRect(box, Qt::white);
    mPainter->setPen(QPen(ink, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    mPainter->setBrush(Qt::NoBrush);
    const QPointF c = box.center();
    // Kind 1 gets a red cross, kind 2 two neighbouring upright strokes with a short bar across
    // them; any other kind is a plain box.
    if (kind == 1) {
        const double inset = 1.5 / s;
        mPainter->drawLine(QPointF(box.left() + inset, c.y()), QPointF(box.right() - inset, c.y()));
        mPainter->drawLine(QPointF(c.x(), box.top() + inset), QPointF(c.x(), box.bottom() - inset));
    } else if (kind == 2) {
        mPainter->drawLine(QPointF(c.x() - 1 / s, box.top() + 1.5 / s),
                           QPointF(c.x() - 1 / s, box.bottom() - 1.5 / s));
        mPainter->drawLine(QPointF(c.x(), box.top() + 2.5 / s), QPointF(c.x(), box.bottom() - 2.5 / s));
        mPainter->drawLine(QPointF(c.x() - 1 / s, c.y()), QPointF(c.x() + 1.5 / s, c.y()));
    }
    mPainter->drawRect(box);
}

void CDDDrawer::DrawSelectionBox(double x, double y, double w, double h, double angle)
{
    if (!mPainter)
        return;
    PainterState state(mPainter);
    turnAbout(mPainter, x + w / 2, y + h / 2, angle);
    // Snapping happens in the turned coordinates, so the edges meet the pixel grid only while the
    // box is upright.
    strokeSnappedRect(x, y, w, h, knobColor(), 0.8 / m_dScale);
}

void CDDDrawer::focusRing(const QPainterPath& path)
{
    // A soft outer glow and a crisp inner line, in place of the system's focus ring.
    QColor glow = focusRingColor();
    // The ring's alpha of 0.75 becomes 0.3. The glow is three pixels wide and drawn first, so the
    // one-pixel line stays clear on top.
    glow.setAlphaF(glow.alphaF() * 0.4f);
    mPainter->strokePath(path, QPen(glow, 3 / m_dScale, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    mPainter->strokePath(path,
                         QPen(focusRingColor(), 1 / m_dScale, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
}

void CDDDrawer::DrawSelectionDropBox(double x, double y, double w, double h, double angle)
{
    if (!mPainter)
        return;
    PainterState state(mPainter);
    turnAbout(mPainter, x + w / 2, y + h / 2, angle);
    SnapRect(&x, &y, &w, &h);
    const double o = strokeOffset(1 / m_dScale);
    QPainterPath path;
    path.addRect(QRectF(x + o, y + o, w, h));
    focusRing(path);
}

void CDDDrawer::DrawSelectTextRect(double x, double y, double w, double h, double angle)
{
    if (!mPainter)
        return;
    PainterState state(mPainter);
    turnAbout(mPainter, x + w / 2, y + h / 2, angle);
    strokeSnappedRect(x, y, w, h, Qt::black, 1 / m_dScale);
    // The call above snapped its own copies, so the rectangle is snapped again here to get the
    // same frame; the ring then runs one pixel outside it.
    SnapRect(&x, &y, &w, &h);
    const double o = strokeOffset(1 / m_dScale);
    QPainterPath path;
    path.addRect(
        QRectF(x + o, y + o, w, h).adjusted(-1 / m_dScale, -1 / m_dScale, 1 / m_dScale, 1 / m_dScale));
    focusRing(path);
}

void CDDDrawer::DrawSnapLine(double x1, double y1, double x2, double y2)
{
    if (!mPainter)
        return;
    PainterState state(mPainter);
    const double width = 1 / m_dScale, o = strokeOffset(width);
    QPen pen(Qt::blue, width, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setDashPattern({5, 2}); // in units of the width: 5 and 2 device pixels
    mPainter->setPen(pen);
    mPainter->drawLine(QPointF(snap(x1) + o, snap(y1) + o), QPointF(snap(x2) + o, snap(y2) + o));
}

QImage CDDDrawer::loadingImage()
{
    // Drawn once, on the first call, and shared from then on, so the text keeps the wording it had
    // at that moment. Fonts need a running GUI application, so this must not be called before
    // there is one.
    static const QImage image = [] {
        const QString text = swTr("Loading") + QStringLiteral("...");
        QFont font;
        font.setPixelSize(15);
        const QFontMetricsF metrics(font);
        // Rounded up so that no part of the last letter's advance or of the line height is cut
        // off.
        const QSize size(int(std::ceil(metrics.horizontalAdvance(text))), int(std::ceil(metrics.height())));
        QImage result(size, QImage::Format_ARGB32_Premultiplied);
        result.fill(Qt::transparent);
        QPainter p(&result);
        p.setFont(font);
        p.setPen(Qt::blue);
        // drawText places the baseline, so the ascent brings the top of the line to the top of the
        // image.
        p.drawText(QPointF(0, metrics.ascent()), text);
        return result;
    }();
    return image;
}

QSizeF CDDDrawer::loadingImageSize()
{
    // Counted in the image's own pixels; DrawLoadingText divides by the scale to get points.
    const QImage image = loadingImage();
    return image.isNull() ? QSizeF() : QSizeF(image.size());
}

void CDDDrawer::DrawLoadingText(double x, double y, double w, double h)
{
    if (!mPainter)
        return;
    PainterState state(mPainter);
    // A half-transparent strip of 20 device pixels along the bottom edge, into whose height the
    // text image is scaled.
    const double band = 20 / m_dScale;
    const QRectF rect(x, y + h - band, w, band);
    mPainter->fillRect(rect, QColor::fromRgbF(1, 1, 1, 0.5f));
    const QImage image = loadingImage();
    const double imageWidth = image.width() / m_dScale;
    // The text is left out when the box is too narrow: at scale 2, an image 60 pixels wide takes
    // 30 points, so w must be above 30.
    if (!image.isNull() && w > imageWidth)
        mPainter->drawImage(QRectF(x + (w - imageWidth) / 2, rect.y(), imageWidth, band), image);
}

void CDDDrawer::DrawSelectionBox2(double x, double y, double w, double h, double r)
{
    if (!mPainter)
        return;
    PainterState state(mPainter);
    mPainter->strokePath(roundedBox(x, y, w, h, r), QPen(QColor(112, 151, 185, 204), 1.5 / m_dScale));
}

void CDDDrawer::DrawHighlightBox(double x, double y, double w, double h, double r)
{
    // Black at an alpha of 10 out of 255, about 4 percent. Filling a path changes no painter
    // state, so none is saved.
    if (mPainter)
        mPainter->fillPath(roundedBox(x, y, w, h, r), QColor(0, 0, 0, 10));
}

void CDDDrawer::DrawFilledBox(double x, double y, double w, double h, double r, const CDDColor* color)
{
    // Without a colour the box takes the painter's current pen colour, through basePen.
    if (mPainter)
        mPainter->fillPath(roundedBox(x, y, w, h, r), basePen(color, 1.0).color());
}

void CDDDrawer::DrawGuideLine(double x1, double y1, double x2, double y2)
{
    if (!mPainter)
        return;
    PainterState state(mPainter);
    QPen pen(QColor(145, 200, 215), 1 / m_dScale, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    // Dashes count in pen widths, here 6 and 4 device pixels. Unlike DrawSnapLine, the ends are
    // not snapped.
    pen.setDashPattern({6, 4});
    mPainter->setPen(pen);
    mPainter->drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void CDDDrawer::FrameTextRect(double x, double y, double w, double h)
{
    // One point larger on each side, which is why the sizes grow by 2. These are points, so the
    // gap widens on the device with the scale.
    DrawNamedRect(x - 1, y - 1, w + 2, h + 2);
}

void CDDDrawer::DrawNamedRect(double x, double y, double w, double h)
{
    if (!mPainter)
        return;
    PainterState state(mPainter);
    mPainter->setPen(QPen(knobColor(), 1 / m_dScale, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    mPainter->setBrush(Qt::NoBrush);
    mPainter->drawRect(QRectF(x, y, w, h));
}

void CDDDrawer::DrawPlus(double x, double y, double w, double h)
{
    if (!mPainter)
        return;
    PainterState state(mPainter);
    const double o = strokeOffset(1 / m_dScale);
    SnapRect(&x, &y, &w, &h);
    const QRectF box(x + o, y + o, w, h);
    mPainter->setPen(QPen(Qt::black, 1 / m_dScale, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    mPainter->setBrush(Qt::white);
    mPainter->drawRect(box);
    // The middle of a snapped box may fall between pixels, so it is snapped again and shifted,
    // which keeps both arms crisp.
    const QPointF c(snap(box.center().x()) + o, snap(box.center().y()) + o);
    // The arms stop two pixels short of the nearer edges: a box of 12 by 12 at scale 1 gives arms
    // of 4.
    const double arm = std::min(w, h) / 2 - 2 / m_dScale;
    mPainter->drawLine(QPointF(c.x() - arm, c.y()), QPointF(c.x() + arm, c.y()));
    mPainter->drawLine(QPointF(c.x(), c.y() - arm), QPointF(c.x(), c.y() + arm));
}

void CDDDrawer::DrawHintBox(double x, double y, const QString& text)
{
    if (!mPainter)
        return;
    PainterState state(mPainter);
    const double margin = 3 / m_dScale;
    // The box is measured with the painter's current font, the one the text is then drawn in, so
    // the caller must set the font first.
    const QFontMetricsF metrics(mPainter->font());
    const QRectF box(x, y, metrics.horizontalAdvance(text) + 2 * margin, metrics.height() + 2 * margin);
    mPainter->setPen(QPen(Qt::black, 1 / m_dScale));
    mPainter->setBrush(QColor::fromRgbF(1, 1, 0.88f));
    mPainter->drawRect(box);
    mPainter->drawText(QPointF(x + margin, y + margin + metrics.ascent()), text);
}

// ---- Facing Identification Mark

int CDDDrawer::DrawFIMBarcode(double x, double y, int type)
{
    // One bit for each bar position, the highest bit being the leftmost. Type 0 has bars at
    // positions 0, 1, 4, 7 and 8. Each pattern reads the same from both ends.
    static constexpr int kPatterns[4] = {0b110010011, 0b101101101, 0b110101011, 0b111010111};
    if (type < 0 || type > 3)
        return 0;
    // Without a painter the count of positions is still answered.
    if (mPainter) {
        PainterState state(mPainter);
        // Widths are not divided by the scale, so the mark grows with the page. Flat caps keep
        // each bar at exactly its height.
        mPainter->setPen(QPen(Qt::black, FIM_BARCODE_WIDTH, Qt::SolidLine, Qt::FlatCap));
        const double pitch = FIM_BARCODE_WIDTH + FIM_BARCODE_SPACE;
        // A clear bit leaves its place empty but still advances by one pitch. x is the centre of
        // the first position, and bars extend upwards from y.
        for (int i = 0; i < 9; ++i)
            if (kPatterns[type] & (1 << (8 - i)))
                mPainter->drawLine(QPointF(x + i * pitch, y), QPointF(x + i * pitch, y - FIM_BARCODE_HEIGHT));
    }
    // The number of positions, gaps included, not of the bars drawn; a type out of range answered
    // 0 above.
    return 9;
}
