// The basic shape: its kinds, style, drawing and archive. Picking, handles and
// the line kinds' geometry are in CFTBoxFieldLines.cpp.
#include "kernel/components/CFTBoxField.h"

#include "foundation/ArchiveKeys.h"
#include "foundation/CDDArchive.h"
#include "foundation/CDDDrawer.h"

#include <algorithm>
#include <cmath>

namespace {

// Draws and stores a basic shape whose numeric kind selects a row in a table, and that row decides
// the outline generator, the default radius and side count, and the controls offered. setType
// loads the row's defaults, while shapePath uses the row with the current radius and count to
// build an unturned, unflipped path. Draw paints the shadow first, then sends line kinds to
// drawLine and the other kinds through GetPath to drawOutlineAndFill, which hands over angle and
// flips. The wrap path and the shadow's cache depend on this state, so code that changes the
// outline must drop both.
enum class Outline {
    Rect,
    Line,
    Triangle,
    Polygon,
    Circle,
    Hexagon,
    Octagon,
    RoundedRectangle,
    Cross,
    Arrow,
    TwoWayArrow,
    Trapezoid,
    Moon,
    Star,
    Cloud,
    Callout,
    Wave,
};

// One row per kind: its outline, the radius and side count setType gives it
// (a count of -1 leaves the count as it is), and which controls it offers.
struct ShapeKind
{
    int type;
    Outline outline;
    int triangle; // PathTriangle's direction code
    bool rightAngled;
    double radius;
    double sides;
    bool curve;
    bool sideControl;
};

// kindOf takes the first row that matches, so a type must have one row only. Row 0 has to stay the
// plain rectangle because it is also the answer for unlisted types.
constexpr ShapeKind kKinds[] = {
    {1, Outline::Rect, 0, false, 0.5, 5, false, false},
    {8, Outline::Triangle, 0, true, 0.5, 5, false, false},
    {9, Outline::Triangle, 3, true, 0.5, 5, false, false},
    {10, Outline::Triangle, 2, true, 0.5, 5, false, false},
    {11, Outline::Triangle, 1, true, 0.5, 5, false, false},
    {12, Outline::Triangle, 2, false, 0.5, 5, false, false},
    {13, Outline::Triangle, 3, false, 0.5, 5, false, false},
    {14, Outline::Triangle, 0, false, 0.5, 5, false, false},
    {15, Outline::Triangle, 1, false, 0.5, 5, false, false},
    {16, Outline::Polygon, 0, false, 0, 6, false, true},
    {17, Outline::Circle, 0, false, 0, -1, true, false},
    {18, Outline::Polygon, 0, false, 0, 4, false, true},
    {19, Outline::Polygon, 0, false, 0, 5, false, true},
    {20, Outline::Hexagon, 0, false, 0.5, 5, false, false},
    {21, Outline::Octagon, 0, false, 0.5, 5, false, false},
    {22, Outline::RoundedRectangle, 0, false, 0.5, -1, true, false},
    {23, Outline::RoundedRectangle, 0, false, 1.0, -1, true, false},
    {24, Outline::Cross, 0, false, 0.5, 5, false, false},
    {25, Outline::Arrow, 0, false, 0.5, 5, false, false},
    {26, Outline::TwoWayArrow, 0, false, 0.5, 5, false, false},
    {27, Outline::Circle, 0, false, 0.5, -1, true, false},
    {28, Outline::Trapezoid, 0, false, 0.5, -1, true, false},
    {29, Outline::Moon, 0, false, 0.5, -1, true, false},
    {30, Outline::Star, 0, false, 0.5, 5, true, true},
    {31, Outline::Star, 0, false, 0.5, 8, true, true},
    {32, Outline::Star, 0, false, 0.5, 32, true, true},
    {33, Outline::Cloud, 0, false, 0.5, 5, false, false},
    {34, Outline::Callout, 0, false, 0.5, 5, false, false},
    {35, Outline::Wave, 0, false, 0.5, 5, false, false},
    {36, Outline::Rect, 0, false, 0.5, 5, false, false},
    {37, Outline::Rect, 0, false, 0.5, 5, false, false},
    {38, Outline::Line, 0, false, 0.5, 5, false, false},
    {39, Outline::Line, 0, false, 0.5, 5, false, false},
};

// Any other kind is outlined as a rectangle and offers no controls.
const ShapeKind& kindOf(int type)
{
    for (const ShapeKind& kind : kKinds) {
        if (kind.type == type)
            return kind;
    }
    // Type 5, for example, matches no row and gets the rectangle's outline, radius 0.5 and 5
    // sides.
    return kKinds[0];
}

} // namespace

// ---- lifecycle

CFTBoxField::CFTBoxField(CFTComponent* defaults)
{
    InitStyles(defaults);
}

CFTBoxField::CFTBoxField(double x, double y, double width, double height, CFTComponent* defaults)
    : CFTComponent(x, y, width, height)
{
    InitStyles(defaults);
}

// The template gives colours, pen, shadow and flips, but not its kind, radius or side count: the
// shape ends up as a rectangle, so another kind needs setType afterwards.
void CFTBoxField::InitStyles(CFTComponent* defaults)
{
    if (defaults) {
        m_bIsFilled = defaults->IsFilled();
        mbHasOutline = defaults->IsStroked();
        mOutlineColor.copy(defaults->GetStrokeColor());
        mColor.copy(defaults->GetFillColor());
        // The width is rounded to float precision: 0.1 is held as about 0.1000000015.
        mOutlinePen.mWidth = double(float(defaults->GetStrokeWidth()));
        mOutlinePen.mStyle = defaults->GetLineStyle();
        mbHasShadow = defaults->HasShadow();
        m_bFlipX = defaults->IsFlipX();
        m_bFlipY = defaults->IsFlipY();
        // The pointer is dereferenced unchecked, so a template that reports a shadow must also
        // return one.
        if (mbHasShadow)
            mShadow = *defaults->GetShadow();
    } else {
        // Fill colour, pen and shadow are not touched here and keep the values they had before the
        // call.
        m_bIsFilled = false;
        mbHasOutline = true;
        mOutlineColor.setRGBA(0, 0, 0, 1);
        m_bFlipX = m_bFlipY = false;
    }
    m_type = 1;
    // These setters are virtual, but during construction this class's versions run, not those of a
    // derived class.
    SetCurveRadius(0.5);
    SetSideCount(5.0);
}

// ---- kind

void CFTBoxField::setType(compType type)
{
    m_type = type;
    const ShapeKind& kind = kindOf(type);
    // A radius the user has set is lost when the kind changes. The side count can survive: going
    // from 31 to 17 gives radius 0 and keeps 8 sides, and going on to 30 sets 5.
    mdCurveRadius = kind.radius;
    if (kind.sides >= 0)
        mdSideCount = kind.sides;
    // Both were derived from the previous outline and would otherwise go on showing it.
    invalidateWrapPath();
    mShadow.invalidateCache();
}

bool CFTBoxField::canCurved()
{
    return kindOf(m_type).curve;
}

bool CFTBoxField::canChangeSideCount()
{
    return kindOf(m_type).sideControl;
}

int CFTBoxField::drawnSideCount(double count)
{
    // The order matters: converting a NaN or an oversized double to int is undefined, so such
    // values are caught or capped before the cast. 7.9 gives 7, 250 gives 100 and -3 gives 0.
    if (!std::isfinite(count) || count < 0)
        return 0;
    return int(std::min(count, double(kMaxDrawnSides)));
}

// ---- outline

QPainterPath CFTBoxField::shapePath(double x, double y, double w, double h) const
{
    const ShapeKind& kind = kindOf(m_type);
    // Only the value handed to the generators is replaced; the member keeps what was set or read.
    const double r = std::isfinite(mdCurveRadius) ? mdCurveRadius : 0.0;
    const int n = drawnSideCount(mdSideCount);
    switch (kind.outline) {
    case Outline::Rect:
        return CDDDrawer::PathRect(x, y, w, h);
    case Outline::Line:
        return CDDDrawer::PathLine(x, y, w, h);
    case Outline::Triangle:
        return CDDDrawer::PathTriangle(x, y, w, h, kind.triangle, kind.rightAngled);
    case Outline::Polygon:
        return CDDDrawer::PathPolygon(x, y, w, h, r, n);
    case Outline::Circle:
        return CDDDrawer::PathCircle(x, y, w, h, r);
    case Outline::Hexagon:
        return CDDDrawer::PathHexagon(x, y, w, h);
    case Outline::Octagon:
        return CDDDrawer::PathOctagon(x, y, w, h);
    case Outline::RoundedRectangle:
        return CDDDrawer::PathRoundedRectangle(x, y, w, h, r);
    case Outline::Cross:
        return CDDDrawer::PathCross(x, y, w, h);
    case Outline::Arrow:
        return CDDDrawer::PathArrow(x, y, w, h);
    case Outline::TwoWayArrow:
        return CDDDrawer::PathTwoWayArrow(x, y, w, h);
    case Outline::Trapezoid:
        return CDDDrawer::PathTrapezoid(x, y, w, h, r);
    case Outline::Moon:
        // A crescent wider than its disc has no inner arc to draw.
        return CDDDrawer::PathMoon(x, y, w, h, std::min(r, 1.0));
    case Outline::Star:
        return CDDDrawer::PathStar(x, y, w, h, r, n);
    case Outline::Cloud:
        return CDDDrawer::PathCloud(x, y, w, h);
    case Outline::Callout:
        return CDDDrawer::PathCallout(x, y, w, h);
    case Outline::Wave:
        return CDDDrawer::PathWave(x, y, w, h);
    }
    // The switch handles all the enumerators; this return covers a value outside them and gives
    // the function an ending.
    return CDDDrawer::PathRect(x, y, w, h);
}

QPainterPath CFTBoxField::GetPath(CDDDrawer*)
{
    return shapePath(mdOriginX, mdOriginY, mdSizeX, mdSizeY);
}

// ---- drawing

void CFTBoxField::drawLine(CDDDrawer* drawer)
{
    // For kinds 36 to 39 IsStroked is true whatever mbHasOutline says. The separator style passed
    // on is the type less 36, so 36 gives 0 and 39 gives 3.
    if (IsStroked())
        drawer->DrawSeparator(mdOriginX, mdOriginY, mdSizeX, mdSizeY, mdAngle, m_type - 36, &mOutlineColor,
                              &mOutlinePen, m_bFlipX, m_bFlipY);
}

void CFTBoxField::drawOutlineAndFill(CDDDrawer* drawer, const QPainterPath& path, const CDDColor* fill)
{
    // Colour and pen are passed or left out together. The path is still unturned, so the
    // rectangle, angle and flips go with it.
    const bool stroked = IsStroked();
    drawer->StrokeAndFillFigure(path, mdOriginX, mdOriginY, mdSizeX, mdSizeY, mdAngle,
                                stroked ? &mOutlineColor : nullptr, stroked ? &mOutlinePen : nullptr, fill,
                                m_bFlipX, m_bFlipY);
}

void CFTBoxField::Draw(CDDDrawer* drawer, bool, const CFTComponentsInterface* components, bool, bool)
{
    if (!drawer)
        return;
    // The shadow has to come first so that the shape is painted over it.
    drawShadow(drawer, components);
    if (isLine()) {
        drawLine(drawer);
        return;
    }
    const QPainterPath path = GetPath(drawer);
    if (!path.isEmpty())
        drawOutlineAndFill(drawer, path, IsFilled() ? &mColor : nullptr);
}

// ---- style

void CFTBoxField::SetFilled(bool filled)
{
    // The outline is the same filled or empty, so the wrap path can stay.
    m_bIsFilled = filled;
    mShadow.invalidateCache();
}

void CFTBoxField::SetCurveRadius(double radius)
{
    // The radius is stored unchecked. Limits are applied in shapePath, so a moon set to 1.5 is
    // drawn with 1.0 but still reports and archives 1.5.
    mdCurveRadius = radius;
    invalidateWrapPath();
    mShadow.invalidateCache();
}

void CFTBoxField::SetSideCount(double count)
{
    // Fractions are kept here and cut only for drawing: 5.8 is stored, and five sides are drawn.
    mdSideCount = count;
    invalidateWrapPath();
    mShadow.invalidateCache();
}

void CFTBoxField::setFlipX(bool flip)
{
    m_bFlipX = flip;
    invalidateWrapPath();
    mShadow.invalidateCache();
}

void CFTBoxField::setFlipY(bool flip)
{
    m_bFlipY = flip;
    invalidateWrapPath();
    mShadow.invalidateCache();
}

void CFTBoxField::SetFillColor(const CDDColor* color)
{
    // A null colour keeps the present one but still turns the fill on.
    if (color)
        mColor.copy(color);
    m_bIsFilled = true;
}

// ---- archive

bool CFTBoxField::Serialize(const CDDArchive& archive, std::vector<CFTComponent*>* list)
{
    using namespace ArchiveKey;
    CFTComponent::Serialize(archive, list);
    if (archive.m_bStoring) {
        archive.SetData(FillBackground, m_bIsFilled);
        archive.SetData(ComponentType, m_type);
        archive.SetData(SideCount, mdSideCount);
        archive.SetData(CurveRadius, mdCurveRadius);
        archive.SetData(FlipX, m_bFlipX);
        archive.SetData(FlipY, m_bFlipY);
        return true;
    }
    // The stored values stand as they are: no kind defaults.
    archive.GetData(FillBackground, &m_bIsFilled);
    // The type is read straight into the field because setType would replace the radius and count:
    // a star of kind 30 saved with 9 sides would come back with 5.
    archive.GetData(ComponentType, &m_type);
    readFinite(archive, SideCount, &mdSideCount);
    readFinite(archive, CurveRadius, &mdCurveRadius);
    archive.GetData(FlipX, &m_bFlipX);
    archive.GetData(FlipY, &m_bFlipY);
    // The fields above were written without their setters, so the caches are dropped here.
    invalidateWrapPath();
    mShadow.invalidateCache();
    return true;
}
