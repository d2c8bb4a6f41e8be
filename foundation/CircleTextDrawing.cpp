/*
 * Draws text along concentric ellipses, one per line, and records where each cluster landed. A
 * CDDText request fills the background ellipse, then doDrawCircleText lays the text out twice:
 * once to learn the first baseline, once with radii corrected for it. walkClusters then carries
 * one angle from cluster to cluster; calcAngleAndLocation turns it into a point and a tangent and
 * moves it on by the cluster's width. The container's size is changed for these passes and put
 * back afterwards, and the guide ellipse is stroked last, over the text.
 */
#include "foundation/CircleTextDrawing.h"

#include "base/GeometryUtils.h"
#include "foundation/CDDColor.h"
#include "foundation/CDDDrawer.h"
#include "foundation/CDDText.h"
#include "foundation/PainterTurns.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextStorage.h"
#include "text/CCLayoutManager.h"
#include "text/CCircleTextContainer.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
// The step of the tangent's chord.
constexpr double kChordStep = kPi / 1000;
constexpr double kArcStep = 0.001;
// An arc walk never goes round more than once.
const int kArcStepsPerTurn = int(std::ceil(2 * kPi / kArcStep));
constexpr double kNoLine = -1000000.0;

double degrees(double radians)
{
    return radians * 180.0 / kPi;
}

// The flags are tested as bits, and right wins when both right and centre are set.
int alignmentCode(textAlignment align)
{
    if (align & kTextAlignRight)
        return kCircleEndAtAnchor;
    if (align & kTextAlignCenter)
        return kCircleCentreOnAnchor;
    return kCircleStartAtAnchor; // left and justified
}

// The clusters of the laid-out text, each on its line's ellipse.
void walkClusters(const CircleTextPass& pass, double baselineOffset)
{
    sw::LayoutManager& layout = *pass.layout;
    const QList<sw::LineFragment> lines = layout.lineFragments();
    const int length = layout.textStorage() ? layout.textStorage()->length() : 0;
    const bool forward = pass.inverted;
    double previousLineY = kNoLine;
    double theta = pass.anchorAngle;
    for (const sw::GlyphCluster& cluster : layout.glyphClusters(sw::TextRange(0, length))) {
        const sw::LineFragment& line = lines.at(cluster.lineIndex);
        if (line.usedRect.width() == 0 && line.usedRect.height() == 0)
            break;
        const double lineY = cluster.location.y() + line.rect.y();
        // Each line's ellipse is the frame's shrunk by its baseline. With a = 100 and a first
        // baseline at 12, upright text (offset 0) gets rx = 88 and inverted text (offset 11) gets
        // 99; a second baseline at 26 gives 74 and 85.
        const double rx = pass.a - (lineY - baselineOffset);
        const double ry = pass.b - (lineY - baselineOffset);
        // The baselines of further lines may reach the centre before their tops do.
        if (!(rx > 0) || !(ry > 0))
            break;
        if (lineY != previousLineY) {
            theta = calculateStartTextAngle(!forward, pass.centre, rx, ry, pass.anchorAngle,
                                            line.usedRect.width(), alignmentCode(pass.align));
            previousLineY = lineY;
        }
        double rotation = 0;
        QPointF location;
        const QSizeF glyph(cluster.advance, cluster.boundingRect.height());
        calcAngleAndLocation(rotation, location, forward, pass.centre, rx, ry, glyph, theta);
        double x = location.x();
        double y = location.y();
        rotatePoint(&x, &y, pass.angle, pass.centre.x(), pass.centre.y());
        // The record has a negative width and an angle half a turn from the one drawn with; it is
        // filled even when there is no painter.
        if (pass.glyphs)
            pass.glyphs->push_back(FTAGlyphLocation{x, y, -glyph.width(), glyph.height(),
                                                    pass.angle + rotation + (pass.inverted ? kPi : 0)});
        if (!pass.painter)
            continue;
        pass.painter->save();
        pass.painter->translate(x, y);
        // At the top, theta = pi/2, the tangent of growing theta points left and rotation is about
        // pi; text that is not inverted adds another pi to stand upright. Inverted text at the
        // bottom has a rotation of about 0 and needs no more.
        pass.painter->rotate(degrees(pass.angle + rotation + (pass.inverted ? 0 : kPi)));
        // The cluster's baseline origin on the point.
        layout.drawGlyphs(pass.painter, cluster.characterRange,
                          QPointF(-(line.rect.x() + cluster.location.x()), -lineY));
        pass.painter->restore();
    }
}

} // namespace

void doDrawCircleText(const CircleTextPass& pass)
{
    if (pass.glyphs)
        pass.glyphs->clear();
    if (!pass.outlineOnly && pass.layout && pass.container) {
        sw::LayoutManager& layout = *pass.layout;
        CCircleTextContainer& container = *pass.container;
        const QSizeF size = container.size();
        const int length = layout.textStorage() ? layout.textStorage()->length() : 0;
        if (pass.glyphs)
            pass.glyphs->reserve(size_t(length) + 10);
        layout.invalidateAllLayout();
        container.setRadius(pass.a, pass.b);
        // The first layout uses the full radii just to find the first baseline; with no characters
        // laid out there is none to ask for.
        if (!layout.characterRangeForTextContainer(&container).isEmpty()) {
            const double firstBaselineY = layout.locationForCharacter(0).y();
            // The radii change again below, so the measuring layout must not be reused.
            layout.invalidateAllLayout();
            double baselineOffset = 0;
            if (pass.inverted) {
                // The first baseline 1 point inside the frame's ellipse.
                container.setRadius(pass.a - 1.0, pass.b - 1.0);
                baselineOffset = firstBaselineY - 1.0;
            } else {
                // The first line's tops touch the frame's ellipse.
                container.setRadius(pass.a - firstBaselineY, pass.b - firstBaselineY);
            }
            walkClusters(pass, baselineOffset);
        }
        container.setSize(size);
    }
    if ((pass.editing || pass.outlineOnly) && pass.painter) {
        const double grow = pass.inverted ? 1.0 : -1.0;
        drawOval(pass.painter, CDDDrawer::knobColor(), pass.angle, pass.centre.x(), pass.centre.y(),
                 pass.a + grow, pass.b + grow);
    }
}

void calcAngleAndLocation(double& rotation, QPointF& location, bool forward, const QPointF& centre, double rx,
                          double ry, const QSizeF& glyph, double& theta)
{
    const double t = theta;
    // The chord from t to t + pi/1000 stands in for the tangent, with dy counted upwards; it is
    // taken towards growing theta whichever way the text runs.
    const double dx = rx * (std::cos(t + kChordStep) - std::cos(t));
    const double dy = ry * (std::sin(t + kChordStep) - std::sin(t));
    const double chord = std::sqrt(dx * dx + dy * dy);
    location = QPointF(float(centre.x() + rx * std::cos(t)), float(centre.y() - ry * std::sin(t)));
    if (!(chord > 0)) {
        // A point-sized ellipse has no tangent and no room to advance along.
        rotation = 0;
        return;
    }
    rotation = std::acos(std::clamp(dx / chord, -1.0, 1.0));
    // The painter turns clockwise for positive angles as y points down, so a rising tangent gets a
    // negative angle.
    if (dy > 0)
        rotation = -rotation;
    // chord / kChordStep is the ellipse's length per radian at this point. On a circle of radius
    // 100 the chord is about 0.314, so a glyph 10 wide moves theta by 0.1.
    const double step = glyph.width() / chord * kChordStep;
    theta = forward ? t + step : t - step;
}

double calculateAngleForArcLength(double theta0, bool forward, double a, double b, double length)
{
    if (a == b) {
        if (a == 0)
            return theta0;
        return forward ? theta0 + length / a : theta0 - length / a;
    }
    const double a2 = a * a;
    const double b2 = b * b;
    const double step = forward ? kArcStep : -kArcStep;
    double theta = theta0;
    double sum = 0;
    // Sums arc pieces until the length is reached, so the result may overshoot by up to one step
    // of 0.001; a length of 0 or less returns theta0.
    for (int i = 0; sum < length && i < kArcStepsPerTurn; ++i) {
        const double s = std::sin(theta);
        // The root equals sqrt(a2 * sin^2 + b2 * cos^2), the arc length per radian: with a = 200
        // and b = 100 it is 100 at the side and 200 at the top.
        sum += std::sqrt(b2 - s * s * (b2 - a2)) * kArcStep;
        theta += step;
    }
    return theta;
}

double calculateStartTextAngle(bool forward, const QPointF&, double rx, double ry, double anchorAngle,
                               double lineWidth, int code)
{
    switch (code) {
    case kCircleEndAtAnchor:
        return calculateAngleForArcLength(anchorAngle, forward, rx, ry, lineWidth);
    case kCircleCentreOnAnchor:
        return calculateAngleForArcLength(anchorAngle, forward, rx, ry, lineWidth / 2);
    default:
        return anchorAngle;
    }
}

void drawOval(QPainter* painter, const QColor& color, double angle, double cx, double cy, double rx,
              double ry)
{
    if (!painter || !(rx > 0) || !(ry > 0))
        return;
    QPainterPath oval;
    oval.addEllipse(QRectF(-rx, -ry, 2 * rx, 2 * ry));
    QPen pen(color, 1.0, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setDashPattern({4.0, 3.0});
    pen.setDashOffset(0);
    painter->save();
    painter->translate(cx, cy);
    painter->rotate(degrees(angle));
    painter->strokePath(oval, pen);
    painter->restore();
}

// CDDText's circle ---------------------------------------------------------------

void CDDText::drawCircleText(double x, double y, double w, double h, bool, bool fillBack, CDDColor* back,
                             textAlignment, bool, CDDDrawer* drawer, double angle, double anchorAngle,
                             bool inverted, bool outlineOnly, textAlignment align,
                             std::vector<FTAGlyphLocation>& glyphs)
{
    // The unnamed parameters have no effect; the alignment used is the named align.
    drawCircleText({.x = x,
                    .y = y,
                    .w = w,
                    .h = h,
                    .fillBack = fillBack,
                    .back = back,
                    .drawer = drawer,
                    .angle = angle,
                    .anchorAngle = anchorAngle,
                    .inverted = inverted,
                    .outlineOnly = outlineOnly,
                    .align = align,
                    .glyphs = &glyphs});
}

void CDDText::drawCircleText(const CircleTextDrawRequest& r)
{
    // Cleared before the early return, so a request that can't be drawn leaves no places from an
    // earlier one.
    if (r.glyphs)
        r.glyphs->clear();
    auto* container = dynamic_cast<CCircleTextContainer*>(mContainer.get());
    QPainter* painter = r.drawer ? r.drawer->painter() : nullptr;
    if (!container || !painter)
        return;
    const QRectF frame(r.x, r.y, r.w, r.h);
    if (r.fillBack && r.back && r.back->hasColor()) {
        painter->save();
        sw::turnAbout(*painter, frame.center(), r.angle);
        painter->setPen(Qt::NoPen);
        painter->setBrush(r.back->toQColor());
        painter->drawEllipse(frame);
        painter->restore();
    }
    doDrawCircleText({.painter = painter,
                      .editing = m_bIsEditing,
                      .layout = mLayoutManager.get(),
                      .container = container,
                      .a = r.w / 2,
                      .b = r.h / 2,
                      .angle = r.angle,
                      .centre = frame.center(),
                      .anchorAngle = r.anchorAngle,
                      .inverted = r.inverted,
                      .outlineOnly = r.outlineOnly,
                      .align = r.align,
                      .glyphs = r.glyphs});
}
