/*
 * Lays text along an ellipse and handles its picking, resizing and archiving. Draw gives mpText
 * the frame, the anchor angle and the direction, and takes back the glyph boxes in
 * mGlyphLocations; PickMe and isIntersectRect test against these boxes and fall back to the frame
 * while there are none. The direction lives in three places, the anchor angle, mbIsInverted and
 * the high bits of m_alignment, and SetRightTextDirection sets them together. Editing runs in a
 * sheet that the user interface installs.
 */
#include "kernel/components/CFTACircleText.h"

#include "base/GeometryUtils.h"
#include "foundation/ArchiveKeys.h"
#include "foundation/CDDArchive.h"
#include "foundation/CDDDrawer.h"
#include "foundation/CircleTextDrawing.h"
#include "platform/Strings.h"

#include <QRectF>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kBottomAnchor = -1.5707964f;
// A circle text is never sized below this, whatever the drag.
constexpr double kMinimumSide = 1.0;

// The bounds of a glyph box: its corners turned by its angle about (x, y).
QRectF glyphBounds(const FTAGlyphLocation& g)
{
    // The corner (x, y) is the pivot and stays put. The result is upright, so it is looser than
    // the turned glyph: a 10 by 10 box turned by an eighth of a turn gets bounds about 14.1 on a
    // side.
    double xs[4] = {g.x, g.x, g.x + g.width, g.x + g.width};
    double ys[4] = {g.y, g.y + g.height, g.y + g.height, g.y};
    for (int i = 0; i < 4; ++i)
        rotatePoint(&xs[i], &ys[i], g.angle, g.x, g.y);
    const auto [minX, maxX] = std::minmax_element(xs, xs + 4);
    const auto [minY, maxY] = std::minmax_element(ys, ys + 4);
    return QRectF(QPointF(*minX, *minY), QPointF(*maxX, *maxY));
}

bool isCorner(int dot)
{
    return dot != 6 && dot != 14 && dot != 9 && dot != 11;
}

// The isfinite test is needed because std::max would hand a NaN straight back. A side of -20
// becomes 1, and so does an infinite one.
double saneSide(double side)
{
    return std::isfinite(side) ? std::max(side, kMinimumSide) : kMinimumSide;
}

} // namespace

CFTACircleText::CFTACircleText(const CFTComponent* defaults) : CFTAText(defaults, true)
{
    initDirection();
}

CFTACircleText::CFTACircleText(double x, double y, const CFTComponent* defaults)
    : CFTAText(x, y, defaults, true)
{
    initDirection();
    // The placeholder takes the element's text style: plain characters would carry no font.
    const sw::TextAttributes look = mpText.GetFontAttr(nullptr);
    mpText.setString(CDDString(sampleText()), &look);
}

QString CFTACircleText::sampleText()
{
    return swTr("Simple Circle Text");
}

CFTACircleText::CFTACircleText(double x, double y, double width, double height, const CFTComponent* defaults)
    : CFTAText(x, y, width, height, defaults, true)
{
    initDirection();
}

void CFTACircleText::initDirection()
{
    // Runs after the CFTAText constructor, whose init copies the alignment of the defaults. Only
    // the low four bits of it survive, so a new text runs along the top even if the defaults were
    // inverted.
    SetRightTextDirection(true);
    mbIsDropDestination = false;
}

void CFTACircleText::SetRightTextDirection(bool right)
{
    // The low four bits are the horizontal alignment and are kept: 33 turned right becomes (33 &
    // 15) | 64 = 65. The anchor is reset as well, so an angle read from an archive is lost here.
    if (right) {
        mfTextRotationAngle = kTopAnchor;
        mbIsInverted = false;
        m_alignment = (m_alignment & 15) | kDirectionRight;
    } else {
        mfTextRotationAngle = kBottomAnchor;
        mbIsInverted = true;
        m_alignment = (m_alignment & 15) | kDirectionInverted;
    }
    CFTAText::SetAlignment(textAlignment(m_alignment));
}

// ---- picking

bool CFTACircleText::hitsGlyph(double x, double y) const
{
    for (const FTAGlyphLocation& g : mGlyphLocations) {
        const QRectF r = glyphBounds(g);
        if (x > r.left() && x < r.right() && y > r.top() && y < r.bottom())
            return true;
    }
    return false;
}

CFTComponent* CFTACircleText::PickMe(double x, double y, bool& selected, double, actionType& action, int)
{
    if (!(x > mdOriginX && x < mdOriginX + mdSizeX && y > mdOriginY && y < mdOriginY + mdSizeY))
        return nullptr;
    if (mGlyphLocations.empty() || hitsGlyph(x, y))
        return this;
    // Between the glyphs only a selected circle text is hit, by its outline.
    if (!selected) {
        action = kActionBody;
        return nullptr;
    }
    action = kActionOutline;
    return this;
}

CFTComponent* CFTACircleText::TestMe(double x, double y, bool&, double)
{
    rotatePoint(&x, &y, -mdAngle, centerX(), centerY());
    const bool inside = x > mdOriginX && x < mdOriginX + mdSizeX && y > mdOriginY && y < mdOriginY + mdSizeY;
    return inside ? this : nullptr;
}

int CFTACircleText::PickMyDot(double x, double y, double t)
{
    // CFTAText::PickMyDot finds only the left and right sides, so it is passed over in favour of
    // the base class.
    rotatePoint(&x, &y, -mdAngle, centerX(), centerY());
    return CFTComponent::PickMyDot(x, y, t);
}

bool CFTACircleText::isIntersectRect(double x1, double y1, double x2, double y2)
{
    if (mGlyphLocations.empty())
        return CFTComponent::isIntersectRect(x1, y1, x2, y2);
    // The band may be dragged in any direction: (50, 50) to (10, 10) becomes 10 to 50 on both
    // axes, without which the comparisons below would miss glyphs inside it. Boxes that merely
    // touch the band do not count.
    const QRectF band = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    for (const FTAGlyphLocation& g : mGlyphLocations) {
        const QRectF r = glyphBounds(g);
        if (r.left() < band.right() && r.right() > band.left() && r.top() < band.bottom() &&
            r.bottom() > band.top())
            return true;
    }
    return false;
}

// ---- resizing

void CFTACircleText::MoveDot(int& dot, double dx, double dy, const CFTViewContext* view)
{
    rotatePoint(&dx, &dy, -mdAngle, 0, 0);
    const double oldX = mdOriginX, oldY = mdOriginY, oldW = mdSizeX, oldH = mdSizeY;
    const float centreX = float(oldX + oldW / 2), centreY = float(oldY + oldH / 2);
    const double larger = std::max(oldW, oldH);
    // A flat or empty frame has no ratio to keep: take it as square.
    const double ratio = larger > 0 ? std::min(oldW, oldH) / larger : 1.0;
    // The base call may change dot. A change in bit 2, which tells bottom from top, means the
    // handle crossed over vertically, and the text direction turns with it.
    const int before = dot;
    CFTComponent::MoveDot(dot, dx, dy, view);
    if (dot != before && ((dot ^ before) & 2))
        SetRightTextDirection(!GetRightTextDirection());
    // Both sides move: the frame grows about its centre.
    double w = saneSide(2 * mdSizeX - oldW);
    // Twice the new side less the old one doubles the change: if the base call takes the width
    // from 100 to 110, w is 120 and the origin ends 60 left of the centre. The origin left by the
    // base call is overwritten.
    double h = saneSide(2 * mdSizeY - oldH);
    if (isCorner(dot)) {
        // The longer side leads: a 100 by 50 frame with w = 120 gets h = 60, whatever h was above.
        if (oldW >= oldH)
            h = saneSide(ratio * w);
        else
            w = saneSide(ratio * h);
    }
    mdSizeX = w;
    mdSizeY = h;
    mdOriginX = centreX - w / 2;
    mdOriginY = centreY - h / 2;
    invalidateWrapPath();
}

void CFTACircleText::ModifyVectorForConstrain(int dot, double* dx, double* dy, int flags)
{
    if (!dx || !dy || (flags & 0x20000))
        return;
    double x = *dx, y = *dy;
    rotatePoint(&x, &y, -mdAngle, 0, 0);
    const double W0 = mdLastSizeX, H0 = mdLastSizeY, w = mdSizeX, h = mdSizeY;
    bool constrained = false;
    int d = dot;
    // The larger part of the drag leads, and the other follows from the ratio of the last sizes.
    // For dot 15 at 100 by 50, a drag of (20, 5) becomes (20, 10). The size test keeps the
    // division away from zero.
    if (std::fabs(x) >= std::fabs(y) && (dot & 1) && std::fabs(W0) >= 1) {
        // The left side is pulled past the right one. With dot 5, w = 100, h = 50 and x = 120, d
        // is 7 and y is 20 * 50 / 100 - 50 = -40, negated below to 40. That leaves sides of 20 and
        // 10, still in proportion.
        if ((dot == 5 || dot == 7) && x > w) {
            d = dot ^ 2;
            y = (x - w) * H0 / W0 - h;
        } else if ((dot == 13 || dot == 15) && x + w < 0) {
            d = dot ^ 2;
            y = (x + w) * H0 / W0 + h;
        } else if (dot == 5 || dot == 7 || dot == 13 || dot == 15) {
            y = x * H0 / W0;
        }
        constrained = d == 5 || d == 7 || d == 13 || d == 15;
        if (constrained && (d == 13 || d == 7))
            y = -y;
    } else if (std::fabs(y) > std::fabs(x) && (dot & 4) && std::fabs(H0) >= 1) {
        if ((dot == 5 || dot == 13) && y > h) {
            d = dot ^ 8;
            x = (y - h) * W0 / H0 - w;
        } else if ((dot == 7 || dot == 15) && y + h < 0) {
            d = dot ^ 8;
            x = (y + h) * W0 / H0 + w;
        } else if (dot == 5 || dot == 7 || dot == 13 || dot == 15) {
            x = y * W0 / H0;
        }
        constrained = d == 5 || d == 7 || d == 13 || d == 15;
        if (constrained && (d == 13 || d == 7))
            x = -x;
    }
    if (!constrained)
        return;
    rotatePoint(&x, &y, mdAngle, 0, 0);
    *dx = x;
    *dy = y;
}

// ---- drawing

void CFTACircleText::Draw(CDDDrawer* drawer, bool, const CFTComponentsInterface* components, bool, bool)
{
    if (!drawer)
        return;
    // A shadow pass draws no further shadow, and neither does a text being edited. The shadow goes
    // first so that it lies under the text.
    if (!drawer->m_bShadowPass && !m_bIsEditing) {
        mShadow.invalidateCache();
        drawShadow(drawer, components);
    }
    mpText.drawCircleText({.x = mdOriginX,
                           .y = mdOriginY,
                           .w = mdSizeX,
                           .h = mdSizeY,
                           .fillBack = m_bFillBack,
                           .back = &mBackColor,
                           .drawer = drawer,
                           .angle = mdAngle,
                           .anchorAngle = mfTextRotationAngle,
                           .inverted = mbIsInverted,
                           .align = textAlignment(m_alignment),
                           .glyphs = &mGlyphLocations});
    if (mbIsDropDestination)
        drawer->DrawSelectionDropBox(mdOriginX, mdOriginY, mdSizeX, mdSizeY, mdAngle);
}

void CFTACircleText::DrawUnturned(CDDDrawer* drawer, const CFTComponentsInterface* components)
{
    const std::vector<FTAGlyphLocation> kept = mGlyphLocations;
    CFTComponent::DrawUnturned(drawer, components);
    mGlyphLocations = kept;
}

// ---- text

void CFTACircleText::SetObjectData(const QVariant& data)
{
    if (data.isValid() && data.canConvert<QString>())
        mpText.setAttributedString(CDDString(data.toString()));
}

void CFTACircleText::SetStrokeColor(const CDDColor* color)
{
    if (!m_bIsEditing)
        CFTComponent::SetStrokeColor(color);
}

void CFTACircleText::copyAttributesToString(sw::AttributedString* target) const
{
    mpText.copyAttributesToString(target);
}

// ---- archive

bool CFTACircleText::SerializeText(const CDDArchive& archive)
{
    using namespace ArchiveKey;
    CFTAText::SerializeText(archive);
    if (archive.m_bStoring) {
        archive.SetData(TextRotationAngle, mfTextRotationAngle);
        archive.SetData(CircleTextIsInverted, mbIsInverted);
        if (mFormatString)
            archive.SetData(FormatString, *mFormatString);
        if (mDelimiterString)
            archive.SetData(DelimiterString, *mDelimiterString);
        return true;
    }
    // A missing or non-finite angle keeps the current one.
    float anchor = mfTextRotationAngle;
    if (archive.GetData(TextRotationAngle, &anchor) && std::isfinite(anchor))
        mfTextRotationAngle = anchor;
    archive.GetData(CircleTextIsInverted, &mbIsInverted);
    CDDString read;
    // Cleared before reading, so a record without the key leaves the string unset even on an
    // object that held one.
    mFormatString.reset();
    if (archive.GetData(FormatString, read))
        mFormatString = read;
    mDelimiterString.reset();
    if (archive.GetData(DelimiterString, read))
        mDelimiterString = read;
    return true;
}

// ---- editing

namespace {

// One sheet serves all circle texts. It is made on first use, so it can be installed during static
// initialisation too, and it is empty until set; startEditingAt tests for that because calling an
// empty std::function throws.
CFTACircleText::EditorSheet& editorSheet()
{
    static CFTACircleText::EditorSheet sheet;
    return sheet;
}

} // namespace

void CFTACircleText::setEditorSheet(EditorSheet sheet)
{
    editorSheet() = std::move(sheet);
}

void CFTACircleText::startEditingAt(sw::TextEditingHost* host, const QPointF*)
{
    m_bIsEditing = true;
    if (editorSheet())
        editorSheet()(*this, host);
}
