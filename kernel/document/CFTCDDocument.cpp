/*
 * Keeps a disc element's geometry and derives from it the fold-line segments, the snapping
 * positions and the outlines that text flows around. The stored format and the element's size are
 * the inputs: a new format rebuilds the segments at once and drops the cached outlines, which the
 * next text-wrap query builds again. Snapping reads the finished segments, so the size has to be
 * in place before they are calculated. Text layout and guidelines share one outline query, and
 * layout adds the outlines of the components above the text. The remaining methods find, measure,
 * draw and rescale components in the element's lists.
 */
#include "kernel/document/CFTCDDocument.h"

#include "kernel/components/CFTTextBlock.h"
#include "kernel/components/CFTTextExt.h"

#include "foundation/CDDDrawer.h"
#include "foundation/CDDWrappingPath.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/components/TextWrapPaths.h"

#include <algorithm>
#include <cmath>

namespace {

// LightScribe labels are burnt on a disc of fixed geometry, whatever is stored.
constexpr double kLightScribeCard = 206.92913385826773; // 73 mm
// Half of the card, so the burnt circle touches all four of its edges.
constexpr double kLightScribeRadius = 103.46456692913387;
constexpr double kLightScribeContentHole = 142.0157480314961; // 50.1 mm
constexpr double kLightScribeTitleHole = 178.01574803149606;  // 62.8 mm
constexpr double kFar = 1000000.0;

// The whole range drops the wrap margins, but only 23 and 24 also replace the stored diameters
// with the fixed ones above.
bool isLightScribe(documentType type)
{
    return type >= 22 && type <= 24;
}

} // namespace

CFTCDDocument::CFTCDDocument()
{
    init();
}

CFTCDDocument::~CFTCDDocument() = default;

void CFTCDDocument::init()
{
    setSize(118, 118);
    horizontal = true;
    Format defaults;
    defaults.outerDiameter = 118;
    defaults.innerDiameterSmall = 15;
    defaults.innerDiameterLarge = 40;
    // The fold lines stay as they are.
    defaults.foldLines = std::move(m_format.foldLines);
    // The fold lines were moved out of the old format beforehand, because this assignment replaces
    // every field of it.
    m_format = std::move(defaults);
    innerMargin = outerMargin = 10;
    smallDiameter = true;
    wrap = true;
    mDefaultBox.Init();
    mDefaultText.Init();
    mDocumentType = kDocumentDiscLabel;
    rearrangeInnerHolePath();
    mPaperColor = CDDColor(1, 1, 1, 1);
}

CFTCDDocument::Geometry CFTCDDocument::Geometry::ofFormat(const CCDDesignElementFormat& format,
                                                          const QString& paperID)
{
    // Shape, ID, description and paper ID make up the format part; type and size follow it.
    // Diameters, indents and fold lines are not taken over from the source format.
    return {{format.getShape(), CDDString(format.getID()), CDDString(format.getDescription()),
             CDDString(paperID.isNull() ? QStringLiteral("") : paperID)},
            documentType(format.getDesignType()),
            format.getWidth(),
            format.getHeight()};
}

CFTCDDocument::Geometry CFTCDDocument::geometry() const
{
    return {m_format, getDocumentType(), getDocumentSizeX(), getDocumentSizeY()};
}

// The order matters: setFormat recalculates the fold lines from the element's width and height, so
// the new size must already be set. With the old size still in place, a relative fold at 0.5 would
// land in the middle of the previous card.
void CFTCDDocument::setGeometry(const Geometry& g)
{
    setDocumentType(g.type);
    setSize(g.width, g.height);
    setFormat(g);
}

void CFTCDDocument::setFormat(const Format& format)
{
    // Segments and outlines both depend on the format, so both are refreshed here; the segments at
    // once, the outlines on the next query.
    m_format = format;
    CalculateFoldLinesCoordinates();
    rearrangeInnerHolePath();
}

// ---- snapping

int CFTCDDocument::getXSnapArrayTo(float* values) const
{
    // Answers how many values were written, 0 for a null buffer. The two edges come first, then
    // the vertical folds, unsorted and with duplicates kept. The buffer needs room for
    // kMaxSnapValues floats; folds beyond that are left out.
    if (!values)
        return 0;
    int n = 0;
    values[n++] = 0;
    values[n++] = float(getDocumentSizeX());
    // Exact comparison is enough here, since a vertical fold is stored with the same expression
    // for both x values.
    for (const _foldLineCoordinates& segment : foldLineCoordinates)
        if (segment.x1 == segment.x2 && n < kMaxSnapValues)
            values[n++] = float(segment.x1);
    return n;
}

int CFTCDDocument::getYSnapArrayTo(float* values) const
{
    if (!values)
        return 0;
    int n = 0;
    values[n++] = 0;
    values[n++] = float(getDocumentSizeY());
    for (const _foldLineCoordinates& segment : foldLineCoordinates)
        if (segment.y1 == segment.y2 && n < kMaxSnapValues)
            values[n++] = float(segment.y1);
    return n;
}

bool CFTCDDocument::isEmpty() const
{
    // Looks at side 0 only; components on further sides do not count.
    return GetComponents(0, true).empty() && GetComponents(0, false).empty();
}

// ---- fold lines

void CFTCDDocument::SetFoldLines(const std::vector<_foldLine>& lines)
{
    m_format.foldLines = lines;
    // The outlines can stay cached, as they do not depend on fold lines.
    CalculateFoldLinesCoordinates();
}

void CFTCDDocument::appendSegment(double x1, double y1, double x2, double y2)
{
    // A segment starting at the origin, such as a full-length fold at x = 0, lies on the card's
    // edge, which the snap arrays already contain.
    if (x1 == 0 && y1 == 0)
        return;
    foldLineCoordinates.push_back({x1, y1, x2, y2});
}

// Rebuilds all segments from the format and the current size. A relative line gives one segment
// and every other line a pair. For a width of 100 and a scaled size of 10, position -1 gives x =
// 45 and 55, position -2 gives 10 and 90, and a scaled position of 30 gives 70 and 80.
void CFTCDDocument::CalculateFoldLinesCoordinates()
{
    foldLineCoordinates.clear();
    const double W = getDocumentSizeX();
    const double H = getDocumentSizeY();
    const Format& f = m_format;
    const double LI = f.leftIndent, LHI = f.leftHeightIndent, RI = f.rightIndent, RHI = f.rightHeightIndent;
    const double SH = f.skewHeight, SL = f.skewLength;
    // A vertical span of height h centred on the element.
    const auto centred = [H](double h) { return std::pair{(H - h) / 2, H - (H - h) / 2}; };
    for (const _foldLine& line : f.foldLines) {
        const bool vertical = line.type == 1;
        const double s = line.size;
        // Here the size is a fraction of the width or height: 0.5 on a width of 118 puts the fold
        // at 59. The position is ignored.
        if (line.sizeType == 1) {
            if (vertical)
                appendSegment(W * s, 0, W * s, H);
            else
                appendSegment(0, H * s, W, H * s);
            continue;
        }
        const double size = s * k;
        if (line.position == -1) {
            for (const double offset : {-size / 2, size / 2}) {
                if (vertical)
                    appendSegment(W / 2 + offset, 0, W / 2 + offset, H);
                else
                    appendSegment(0, H / 2 + offset, W, H / 2 + offset);
            }
        } else if (line.position == -2) {
            if (vertical) {
                // Without indents both folds run the full height. An indent shortens them
                // separately: the indented side takes its own indent height, the opposite one the
                // skew height. If both sides have indents, the left one wins.
                auto first = std::pair{0.0, H}, second = std::pair{0.0, H};
                if (LI > 0 && LHI > 0) {
                    first = centred(LHI);
                    second = centred(SH);
                } else if (RI > 0 && RHI > 0) {
                    first = centred(SH);
                    second = centred(RHI);
                }
                appendSegment(size, first.first, size, first.second);
                appendSegment(W - size, second.first, W - size, second.second);
            } else {
                auto span = std::pair{0.0, W};
                // With a width of 300, an indent of 40 and a skew length of 10, a left indent
                // gives the span 250 to 290 and a right indent 10 to 50.
                if (LI > 0 && LHI > 0)
                    span = {W - LI - SL, W - SL};
                else if (RI > 0 && RHI > 0)
                    span = {SL, RI + SL};
                appendSegment(span.first, size, span.second, size);
                appendSegment(span.first, H - size, span.second, H - size);
            }
        } else {
            // A distance from the right (vertical) or the lower (horizontal)
            // edge, as the format's outline measures it.
            const double at = line.position * k;
            if (vertical) {
                const auto span = RHI != 0 ? centred(RHI) : std::pair{0.0, H};
                appendSegment(W - at, span.first, W - at, span.second);
                appendSegment(W - at + size, span.first, W - at + size, span.second);
            } else {
                appendSegment(0, H - at, W, H - at);
                appendSegment(0, H - at + size, W, H - at + size);
            }
        }
    }
}

// ---- outlines

void CFTCDDocument::rearrangeInnerHolePath()
{
    // Outlines handed out earlier are destroyed here, so no caller may keep those pointers across
    // a change of format.
    holePath.reset();
    rightEdgePath.reset();
    leftEdgePath.reset();
}

// The returned pointers stay owned by the element and must not be deleted. Each outline is built
// once and reused until rearrangeInnerHolePath, so a changed size, type or margin reaches an
// existing outline only after that call.
std::vector<CDDWrappingPath*> CFTCDDocument::GetPathsForTextWrap(CDDDrawer*, const QRectF& rect, bool flag,
                                                                 textWrap mode) const
{
    std::vector<CDDWrappingPath*> paths;
    const Format& f = m_format;
    if (!wrap || (f.cornerRadius == 0 && f.innerDiameterSmall == 0 && f.innerDiameterLarge == 0 &&
                  f.outerDiameter == 0))
        return paths;
    const double W = getDocumentSizeX(), H = getDocumentSizeY();
    const double cx = W / 2, cy = H / 2;
    const bool lightScribe = isLightScribe(mDocumentType);

    // Only a round card without corner radius has outer arcs. The margin pulls them inwards: with
    // the defaults of 118 and margin 10, the radius goes from 59 to 49.
    if (f.cornerRadius == 0 && f.outerDiameter != 0) {
        double w = W, h = H, r = f.outerDiameter / 2;
        if (mDocumentType == 23 || mDocumentType == 24) {
            w = h = kLightScribeCard;
            r = kLightScribeRadius;
        }
        const double m = lightScribe ? 0 : outerMargin;
        const QRectF everywhere(-kFar, -kFar, 2 * kFar, 2 * kFar);
        for (const bool facingLeft : {false, true}) {
            const QPainterPath region =
                CDDDrawer::PathArcWithCentre(cx, cy, w - m, h - 1.5 * m, r - m, facingLeft, flag, everywhere);
            auto& cached = facingLeft ? leftEdgePath : rightEdgePath;
            if (!cached)
                cached = std::make_unique<CDDWrappingPath>(
                    region, facingLeft ? kWrapTextOnRight : kWrapTextOnLeft, 0, 0, false, false);
            // The outer arcs are reported only in this mode and only where they meet the text's
            // rectangle; the hole below is added whatever the mode or rectangle.
            if (mode == kWrapAny && region.intersects(rect))
                paths.push_back(cached.get());
        }
    }

    if (!holePath && HasInnerHole()) {
        double d = smallDiameter ? f.innerDiameterSmall : f.innerDiameterLarge;
        if (mDocumentType == 23)
            d = kLightScribeContentHole;
        else if (mDocumentType == 24)
            d = kLightScribeTitleHole;
        // The margin is added to the diameter, half on each side. A hole of 15 with margin 10 on a
        // card of 118 gives a box of 25 starting at 46.5, still centred on 59.
        const double mi = lightScribe ? 0 : innerMargin;
        const QPainterPath circle =
            CDDDrawer::PathCircle(cx - d / 2 - mi / 2, cy - d / 2 - mi / 2, d + mi, d + mi);
        holePath = std::make_unique<CDDWrappingPath>(circle, kWrapLargerSide, 0, 0, false, false);
    }
    if (holePath)
        paths.push_back(holePath.get());
    return paths;
}

std::vector<CDDWrappingPath*> CFTCDDocument::GetIntersectPathForRect(const QRectF& rect, double dx, double dy,
                                                                     double cx, double cy, double angle,
                                                                     const void* requester,
                                                                     textWrap mode) const
{
    const TextWrapRequest request{
        .rect = rect, .dx = dx, .dy = dy, .cx = cx, .cy = cy, .angle = angle, .wrap = mode};
    CDDDrawer drawer(false);
    std::vector<CDDWrappingPath*> paths = GetPathsForTextWrap(&drawer, textWrapTestBox(request), true, mode);
    // Printed without a view, the element answers what the editing view answers
    // on screen: its own outlines and those of the components above the text.
    std::vector<std::span<CFTComponent* const>> lists;
    // The spans refer directly to the sides' own lists, so these must not change until the
    // outlines have been collected.
    for (int side = 0; side < getSideCount(); ++side) {
        lists.emplace_back(GetComponents(side, false));
        lists.emplace_back(GetComponents(side, true));
    }
    const std::vector<CDDWrappingPath*> above = textWrapPathsAboveOwner(lists, requester, request, &drawer);
    paths.insert(paths.end(), above.begin(), above.end());
    return paths;
}

std::vector<CDDWrappingPath*> CFTCDDocument::GetPathsForGuideLines(CDDDrawer* drawer, const QRectF& rect,
                                                                   bool flag) const
{
    // kWrapAny is the mode that lets the outer arcs through, so guidelines get them as well as the
    // hole.
    return GetPathsForTextWrap(drawer, rect, flag, kWrapAny);
}

// ---- components

CFTComponent* CFTCDDocument::textExtHavingTextBlock(const CFTComponent* frame, bool back, int& side)
{
    // Only the first and last block of each linked text are compared, so a frame in the middle of
    // a chain is not found. On success side holds the index of the match; on failure or a null
    // frame it ends as the side count.
    for (side = 0; frame && side < getSideCount(); ++side) {
        for (CFTComponent* component : GetComponents(side, back)) {
            auto* text = dynamic_cast<CFTTextExt*>(component);
            if (!text || text->blockCount() == 0)
                continue;
            if (text->getBlockAtPos(0) == frame || text->getBlockAtPos(text->blockCount() - 1) == frame)
                return text;
        }
    }
    side = getSideCount();
    return nullptr;
}

void CFTCDDocument::GetBoundForSelectedComponents(double* left, double* top, double* right, double* bottom,
                                                  const std::vector<CFTComponent*>& list)
{
    // If one of the outputs is null, none of them is written.
    if (!left || !top || !right || !bottom)
        return;
    // A linked text answers the rectangle of its selected frames.
    unionOfRects(
        list,
        [](const CFTComponent* c, double* l, double* t, double* r, double* b) {
            c->GetSelectedDrawRect(l, t, r, b);
        },
        left, top, right, bottom);
}

void CFTCDDocument::DrawCounterComponents(const std::vector<CFTComponent*>& list, CDDDrawer* drawer)
{
    for (CFTComponent* component : list)
        if (isSeriesComponent(component))
            component->Draw(drawer, false, nullptr, false, true);
}

void CFTCDDocument::DrawComponentsWithDocumentZOrder(const std::vector<CFTComponent*>& list,
                                                     CDDDrawer* drawer)
{
    // Walking the element's list instead of the given one keeps the document's depth order.
    // Components outside side 0's foreground are skipped even when listed.
    for (CFTComponent* component : GetComponents(0, false))
        if (std::find(list.begin(), list.end(), component) != list.end())
            component->Draw(drawer, false, nullptr, false, false);
}

// Must run before the element takes its new size, because the old size is read from the element
// itself. Only side 0's foreground is rescaled.
void CFTCDDocument::updateComponentsToNewDocSize(double width, double height)
{
    const double W = getDocumentSizeX(), H = getDocumentSizeY();
    // Zero, negative or non-finite sizes would give unusable factors, so the components are then
    // left untouched.
    for (const double side : {W, H, width, height})
        if (!std::isfinite(side) || side <= 0)
            return;
    // A square counts as portrait: its height is the long side.
    const auto longShort = [](double w, double h) {
        return float(w / h) > 1.0f ? std::pair{w, h} : std::pair{h, w};
    };
    const auto [newLong, newShort] = longShort(width, height);
    const auto [oldLong, oldShort] = longShort(W, H);
    // Long sides are compared with long sides, whichever way round the new size is given. On a
    // horizontal element going from 200 x 100 to 300 x 120, kx is 1.5 and ky is 1.2; passing 120 x
    // 300 gives the same factors.
    const double kx = horizontal ? newLong / oldLong : newShort / oldShort;
    const double ky = horizontal ? newShort / oldShort : newLong / oldLong;
    for (CFTComponent* component : GetComponents(0, false))
        component->updateCoordWithKoeff(kx, ky, width, height);
}
