// The printable outlines of design-element formats and label positions, and the
// format thumbnail.
#include "kernel/catalogues/CCDDesignElementFormat.h"

#include "foundation/CDDColor.h"
#include "foundation/CDDDrawer.h"
#include "foundation/SeparableBlur.h"
#include "kernel/catalogues/CCDLabelFormat.h"

#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <deque>
#include <initializer_list>
#include <numbers>

namespace {

constexpr double kPointsPerMillimetre = 2.8346457;
// Formats smaller than this (points, both ways) share one thumbnail scale.
constexpr double kThumbnailReference = 335.0;

// A length of the format or label at factor k; scaled previews work in whole points.
double scaled(double value, double k)
{
    const double result = value * k;
    // At k exactly 1 the length keeps its fraction; at any other factor the fraction is cut
    // towards zero, so 10.7 at 0.5 becomes 5.35 and then 5.
    return k != 1.0 ? std::trunc(result) : result;
}

// Label lengths are single precision, and so are the thresholds they meet.
constexpr float kNone = 0.001f;

// closeSubpath adds the edge from the last corner back to the first, so callers list each corner
// once.
void addPolygon(QPainterPath& path, std::initializer_list<QPointF> points)
{
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
}

// A circle of diameter labelWidth cut by two chords at cy -/+ min(w, h) / 2; the
// full circle of diameter min(w, h) when the label is no wider than that.
bool addDisc(QPainterPath& path, const QRectF& rect, double labelWidth)
{
    const double m = std::min(rect.width(), rect.height());
    const double r = std::max(m / 2, labelWidth / 2);
    if (!(m > 0) || !(r > 0))
        return false;
    // The half-angle at which the chords meet the circle. For a rect of 100 by 60 and a label
    // width of 100, m is 60, r is 50 and a is asin(0.6), about 36.9 degrees. When r equals m / 2
    // the ratio is 1, a is 90 and the two arcs join into a full circle.
    const double a = std::asin(std::clamp((m / 2) / r, 0.0, 1.0)) * 180.0 / std::numbers::pi;
    const QPointF c = rect.center();
    const QRectF circle(c.x() - r, c.y() - r, 2 * r, 2 * r);
    path.arcMoveTo(circle, -a);
    path.arcTo(circle, -a, 2 * a);
    // arcTo first draws a line from the current point to the start of its arc, and that line is
    // the chord at the smaller y; closeSubpath then supplies the opposite one.
    path.arcTo(circle, 180 - a, 2 * a);
    path.closeSubpath();
    return true;
}

// Fold positions in the coordinates of the face rect, as addCard needs them. A coordinate that no
// fold line sets stays 0, and a fold line with sizeType 1 sets just the first of its pair.
struct FoldCoordinates
{
    double fx1 = 0, fx2 = 0; // vertical fold lines
    double fy1 = 0, fy2 = 0; // horizontal fold lines
    bool horizontal = false; // a horizontal fold line was read
};

// Fold lines of one direction share one pair of coordinates, so a later line in the list
// overwrites what an earlier one set.
FoldCoordinates foldCoordinates(const QRectF& rect, const std::vector<_foldLine>& lines, double k)
{
    // y grows downwards here: Y is the smaller y and T, taken from rect.bottom(), the larger.
    const double X = rect.left(), Y = rect.top(), R = rect.right(), T = rect.bottom();
    const QPointF c = rect.center();
    const double f = kPointsPerMillimetre;
    FoldCoordinates folds;
    for (const _foldLine& line : lines) {
        const double s = scaled(line.size, k);
        const bool vertical = line.type == 1;
        if (!vertical)
            folds.horizontal = true;
        if (line.sizeType == 1) {
            if (vertical)
                folds.fx1 = X + s * rect.width();
            else
                folds.fy1 = Y + s * rect.height();
        } else if (line.position == -1.0) {
            // Size 10 at k 1 puts the lines about 14.17 points either side of the centre. The
            // markers -1 and -2 are compared before any scaling, because at k 0.5, for example, -1
            // would truncate to 0 and be lost.
            if (vertical) {
                folds.fx1 = c.x() - s * f / 2;
                folds.fx2 = c.x() + s * f / 2;
            } else {
                folds.fy1 = c.y() - s * f / 2;
                folds.fy2 = c.y() + s * f / 2;
            }
        } else if (line.position == -2.0) {
            if (vertical) {
                folds.fx1 = X + s * f;
                folds.fx2 = R - s * f;
            } else {
                folds.fy1 = Y + s * f;
                folds.fy2 = T - s * f;
            }
        } else {
            // With R at 200 and k 1, position 30 and size 5 give fx1 = 200 - 85.04 = 114.96 and
            // fx2 = 129.13.
            const double p = scaled(line.position, k);
            if (vertical) {
                folds.fx1 = R - p * f;
                folds.fx2 = folds.fx1 + s * f;
            } else {
                folds.fy1 = T - p * f;
                folds.fy2 = folds.fy1 + s * f;
            }
        }
    }
    return folds;
}

// A rectangular format: the plain card, a card tapering to a tab, or a card
// notched on one side around a band between horizontal fold lines.
void addCard(QPainterPath& path, const QRectF& rect, const CCDDesignElementFormat& format, double k)
{
    const FoldCoordinates folds = foldCoordinates(rect, format.getFormat()->foldLines, k);
    const double X = rect.left(), Y = rect.top(), R = rect.right(), T = rect.bottom();
    const double H = rect.height();
    const double LI = scaled(format.getLeftIndent(), k);
    const double LHI = scaled(format.getLeftHeightIndent(), k);
    const double RI = scaled(format.getRightIndent(), k);
    const double RHI = scaled(format.getRightHeightIndent(), k);
    const double SH = scaled(format.getSkewHeight(), k);
    const double SL = scaled(format.getSkewLength(), k);
    const bool taper = SH >= 0.001 || SL >= 0.001;
    const double fx1 = folds.fx1, fx2 = folds.fx2, fy1 = folds.fy1, fy2 = folds.fy2;

    if (!folds.horizontal && taper) {
        // The half-differences centre each narrower part on the card's height. With H 300, RHI 200
        // and SH 100, the card is full height from R to R - RI, slopes to a part inset by 50 at
        // top and bottom between fx1 + SL and fx1, then slopes to an edge at X inset by 100. fx1
        // has to come from a vertical fold line.
        addPolygon(path, {{R, T},
                          {R, Y},
                          {R - RI, Y},
                          {fx1 + SL, Y + (H - RHI) / 2},
                          {fx1, Y + (H - RHI) / 2},
                          {X, Y + (H - SH) / 2},
                          {X, T - (H - SH) / 2},
                          {fx1, T - (H - RHI) / 2},
                          {fx1 + SL, T - (H - RHI) / 2},
                          {R - RI, T}});
    } else if (folds.horizontal && LI > 0.001 && LHI > 0.001) {
        // From left to right: a body LHI high, a full-height column LI wide, a band between fy1
        // and fy2 reaching fx2, and a tab SH high ending at R. With R 400, LI 100 and SL 20, x1 is
        // 280 and x2 is 380. This case is tested before the right-indent one, so it wins when both
        // pairs of indents are set.
        const double x1 = R - LI - SL;
        const double x2 = R - SL;
        addPolygon(path, {{X, Y + (H - LHI) / 2},
                          {x1, Y + (H - LHI) / 2},
                          {x1, Y},
                          {x2, Y},
                          {x2, fy1},
                          {fx2, fy1},
                          {fx2, Y + (H - SH) / 2},
                          {R, Y + (H - SH) / 2},
                          {R, T - (H - SH) / 2},
                          {fx2, T - (H - SH) / 2},
                          {fx2, fy2},
                          {x2, fy2},
                          {x2, T},
                          {x1, T},
                          {x1, T - (H - LHI) / 2},
                          {X, T - (H - LHI) / 2}});
    } else if (folds.horizontal && RI > 0.001 && RHI > 0.001) {
        // The mirror image of the case above: tab, band, column RI wide, then a body RHI high. The
        // tab ends at fx1, where the left-indent case starts it at fx2.
        const double xs = X + SL;
        const double x1 = xs + RI;
        addPolygon(path, {{xs, Y},
                          {x1, Y},
                          {x1, Y + (H - RHI) / 2},
                          {R, Y + (H - RHI) / 2},
                          {R, T - (H - RHI) / 2},
                          {x1, T - (H - RHI) / 2},
                          {x1, T},
                          {xs, T},
                          {xs, fy2},
                          {fx1, fy2},
                          {fx1, T - (H - SH) / 2},
                          {X, T - (H - SH) / 2},
                          {X, Y + (H - SH) / 2},
                          {fx1, Y + (H - SH) / 2},
                          {fx1, fy1},
                          {xs, fy1}});
    } else {
        // Fold lines alone (a folded card without notches) leave the card whole.
        path.addRect(rect);
    }
}

} // namespace

// Corner radius, disc width and hole come from the label, the card details from the format. The
// label's radius decides first, so fold lines and indents have no effect on a rounded label;
// without a radius, a null format is drawn as a disc.
QPainterPath CCDDesignElementFormat::designSurfacePathForRect(const QRectF& rect,
                                                              const CCDDesignElementFormat* format,
                                                              const CCDLabelFormat* label, double koeff,
                                                              double innerBleed)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    // The negated comparisons reject NaN sides as well as zero and negative ones.
    if (!(rect.width() > 0) || !(rect.height() > 0) || !std::isfinite(koeff))
        return path;
    // Truncation can change the branch taken below: a radius of 8 at koeff 0.1 becomes 0.8, then
    // 0, and the label no longer counts as rounded.
    const float cornerRadius = float(scaled(label ? label->cornerRadius() : 0.0, koeff));
    const float labelWidth = float(scaled(label ? label->width() : 0.0, koeff));
    const float holeDiameter = float(scaled(label ? label->holeDiameter() : 0.0, koeff));

    if (cornerRadius > kNone) {
        path.addRoundedRect(rect, cornerRadius, cornerRadius);
    } else if (!format || !format->isRectangular()) {
        if (!addDisc(path, rect, labelWidth))
            return QPainterPath();
    } else {
        addCard(path, rect, *format, koeff);
    }

    // The bleed comes off the radius and is not scaled by koeff: at koeff 1 a hole 42 wide with
    // bleed 3 gets radius 18, and a bleed of 21 or more leaves no hole.
    const double hole = holeDiameter / 2.0 - innerBleed;
    if (hole > kNone) {
        const QPointF c = rect.center();
        path.addEllipse(QRectF(c.x() - hole, c.y() - hole, 2 * hole, 2 * hole));
    }
    return path;
}

QPainterPath CCDLabelFormat::labelSurfacePathForRect(const QRectF& rect, const CCDLabelFormat& label,
                                                     double koeff, double innerBleed)
{
    const auto outline = [koeff, innerBleed](const CCDLabelFormat& position, const QRectF& area) {
        // When no template matches the type and name, templ is null, the fitted format is null
        // too, and the position is outlined from its own lengths as a disc or rounded rectangle.
        const auto templ = CCDDesignElementFormat::designElementFormat(position.labelType(), position.name());
        const auto format =
            CCDDesignElementFormat::designElementFormatWithLabelFormat(&position, templ.get());
        return CCDDesignElementFormat::designSurfacePathForRect(area, format.get(), &position, koeff,
                                                                innerBleed);
    };
    const int type = label.labelType();
    const bool upright = label.height() > label.width();
    const bool lying = label.width() > label.height();
    // Four card types are built lying and two upright; a square label is neither, so it is never
    // turned.
    const bool turned =
        ((type == kDocumentSlimCaseInsert || type == kDocumentBusinessCard ||
          type == kDocumentSJBoxInsideInsert || type == kDocumentSJBoxOutsideInsert) &&
         upright) ||
        ((type == kDocumentDVDSJBoxInsideInsert || type == kDocumentDVDSJBoxOutsideInsert) && lying);
    if (!turned)
        return outline(label, rect);

    // Build the card in its own orientation, then turn it back onto rect: the
    // turned area maps onto rect under (x, y) -> (h' - y, x).
    CCDLabelFormat turnedLabel = label;
    turnedLabel.rotate();
    const double h = turnedLabel.height();
    // For a 150 by 250 label in a rect at (10, 20) of the same size, h is 150 and the turned area
    // starts at (20, -10), 250 by 150. Its corner (20, -10) maps to (160, 20), a corner of rect. h
    // cancels out between this rect and the transform, so both must use the same value.
    const QRectF turnedRect(rect.y(), h - rect.x() - rect.width(), rect.height(), rect.width());
    const QPainterPath path = outline(turnedLabel, turnedRect);
    return QTransform(0, 1, -1, 0, h, 0).map(path);
}

double CCDDesignElementFormat::thumbnailScale(double width, double height, const QSizeF& frameSize)
{
    const double fw = frameSize.width();
    const double fh = frameSize.height();
    double s;
    // In a 100 by 100 frame a 300 by 200 format gets 100 / 335 * 0.9, about 0.269, and is drawn
    // about 81 wide; a 400 by 200 format is fitted by width at 0.225 and is drawn 90 wide.
    if (width < kThumbnailReference && height < kThumbnailReference)
        s = std::min(fw, fh) / kThumbnailReference;
    else if (width / height > fw / fh)
        s = fw / width;
    else
        s = fh / height;
    return s * 0.9;
}

namespace {

QImage blurredThumbnailShadow(const QPainterPath& path, const QSize& pixels)
{
    QImage silhouette(pixels, QImage::Format_ARGB32_Premultiplied);
    silhouette.fill(Qt::transparent);
    {
        QPainter painter(&silhouette);
        painter.setRenderHint(QPainter::Antialiasing);
        CDDDrawer drawer(false, &painter);
        const CDDColor black(0, 0, 0, 1);
        drawer.DrawFigure(path, 0, 0, pixels.width(), pixels.height(), 0, &black, nullptr, false, false);
    }
    QImage shadow(pixels, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.8f));
    QPainter painter(&shadow);
    // DestinationIn keeps the grey already in the image and multiplies its alpha by that of the
    // blurred silhouette, so the silhouette's own colour does not matter.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, sw::blurredAlpha(silhouette, 4.0));
    painter.end();
    return shadow;
}

} // namespace

QImage CCDDesignElementFormat::thumbnailShadow(const QPainterPath& path, const QSize& pixels)
{
    // A sheet's thumbnails are mostly of one or a few outlines (a run of
    // labels, a catalogue's many discs): each shadow is blurred once.
    struct Shadow
    {
        QPainterPath path;
        QSize pixels;
        QImage image;
    };
    static QMutex mutex;
    static std::deque<Shadow> recent;
    constexpr std::size_t kRecent = 16;
    {
        const QMutexLocker lock(&mutex);
        for (const Shadow& shadow : recent)
            if (shadow.pixels == pixels && shadow.path == path)
                return shadow.image;
    }
    // The lock is not held while blurring, so other threads can use the cache meanwhile. Two
    // threads that miss on the same outline both blur it and both store it, which costs a slot but
    // gives equal images.
    QImage shadow = blurredThumbnailShadow(path, pixels);
    const QMutexLocker lock(&mutex);
    recent.push_front({path, pixels, shadow});
    // Entries leave in the order they were added; a hit does not move one back to the front.
    if (recent.size() > kRecent)
        recent.pop_back();
    return shadow;
}

QImage CCDDesignElementFormat::createImageForDesignElementFormat(const CCDDesignElementFormat* format,
                                                                 const QSizeF& frameSize)
{
    const QSize pixels(int(std::ceil(frameSize.width())), int(std::ceil(frameSize.height())));
    if (pixels.isEmpty())
        return QImage();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!format)
        return image;

    // Narrowed to float like the label's own lengths, so that a disc's rect and label width agree
    // exactly and addDisc gets a full circle rather than one with tiny chords.
    const double w = float(format->getWidth());
    const double h = float(format->getHeight());
    const CCDLabelFormat label = CCDLabelFormat::labelFormatWithDesignElementFormat(*format, false);
    // Built at koeff 1 and scaled afterwards by the transform, which keeps the lengths from being
    // truncated to whole points.
    QPainterPath path = designSurfacePathForRect(QRectF(0, 0, w, h), format, &label, 1.0, 0.0);
    if (path.isEmpty())
        return image;
    const double s = thumbnailScale(w, h, frameSize);
    if (!std::isfinite(s) || !(s > 0))
        return image;
    path = QTransform::fromScale(s, s).map(path);
    // Centring goes by the real bounds, since a disc cut by chords can reach beyond the rect it
    // was built in. The shadow is taken after this shift because it is an image of the whole
    // frame, with the outline in its final place.
    const QRectF bounds = path.boundingRect();
    path.translate((frameSize.width() - bounds.width()) / 2 - bounds.x(),
                   (frameSize.height() - bounds.height()) / 2 - bounds.y());

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(QPointF(0, 1), thumbnailShadow(path, pixels));
    CDDDrawer drawer(false, &painter);
    const CDDColor white;
    drawer.DrawFigure(path, 0, 0, frameSize.width(), frameSize.height(), 0, &white, nullptr, false, false);
    return image;
}
