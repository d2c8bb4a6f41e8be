/*
 * Keeps a component's rectangle, angle, colours, outline and shadow, and builds from them the
 * outline that text wraps around. The setters for origin, size, angle and wrapping only mark that
 * outline stale, and GetPathForTextWrap rebuilds it on the next request. The drawing entry points
 * here go through the virtual Draw, which paints nothing in the base class. A snapshot has to be
 * taken before restoreObject is called, since restoring writes back whatever the snapshot fields
 * hold.
 */
#include "kernel/components/CFTComponent.h"

#include "foundation/CDDDrawer.h"
#include "foundation/CDDWrappingPath.h"
#include "kernel/components/CFTPicture.h"

CFTComponent::CFTComponent() = default;

CFTComponent::CFTComponent(double x, double y, double width, double height)
    : mdOriginX(x), mdOriginY(y), mdSizeX(width), mdSizeY(height)
{
}

// Defined here because destroying the unique_ptr to CDDWrappingPath needs the complete type, which
// the header only forward declares.
CFTComponent::~CFTComponent() = default;

// ---- drawing

void CFTComponent::DrawSelected(CDDDrawer* drawer, bool selected, const CFTComponentsInterface* components,
                                bool current, bool flag)
{
    Draw(drawer, selected, components, current, flag);
}

void CFTComponent::DrawUnturned(CDDDrawer* drawer, const CFTComponentsInterface* components)
{
    // The angle is put back as it was, so the wrapping outline stays valid.
    const double angle = mdAngle;
    mdAngle = 0;
    Draw(drawer, false, components, false, false);
    mdAngle = angle;
}

void CFTComponent::drawShadow(CDDDrawer* drawer, const CFTComponentsInterface* components)
{
    if (mbHasShadow && drawer && !drawer->m_bShadowPass)
        mShadow.draw(this, drawer, components);
}

// ---- outline

QPainterPath CFTComponent::GetPath(CDDDrawer*)
{
    // The rectangle is left unturned; GetPathForTextWrap hands the angle to the wrapping path
    // separately.
    return CDDDrawer::PathRect(mdOriginX, mdOriginY, mdSizeX, mdSizeY);
}

quint64 CFTComponent::pictureArrivals() const
{
    const CFTPicture* fill = GetFTFillingPicture();
    return fill ? fill->pictureArrivals() : 0;
}

const CDDWrappingPath* CFTComponent::GetPathForTextWrap(CDDDrawer* drawer)
{
    // The flag covers changes made through the setters, the count covers a filling picture that
    // changes on its own: with 2 stored and 3 reported now, the outline is rebuilt.
    if (mbIsLastPathValid && mLastPath && mLastPathArrivals == pictureArrivals())
        return mLastPath.get();
    // Taken before the path is built, so a count that moves during the build differs on the next
    // call and forces another rebuild.
    mLastPathArrivals = pictureArrivals();
    // Replacing the outline destroys the old one, so a pointer returned earlier must not be kept
    // across a rebuild.
    mLastPath = std::make_unique<CDDWrappingPath>(GetPath(drawer), textWrap(mTextWrapType), mdInset, mdAngle,
                                                  IsFlipX(), IsFlipY());
    mbIsLastPathValid = true;
    return mLastPath.get();
}

// ---- geometry setters

void CFTComponent::SetOrigin(double x, double y)
{
    mdOriginX = x;
    mdOriginY = y;
    invalidateWrapPath();
}

void CFTComponent::SetSize(double width, double height)
{
    mdSizeX = width;
    mdSizeY = height;
    invalidateWrapPath();
}

void CFTComponent::SetAngle(double angle)
{
    mdAngle = angle;
    invalidateWrapPath();
}

void CFTComponent::SetGroupKXY(double kx, double ky)
{
    mdGroupKX = kx;
    mdGroupKY = ky;
}

void CFTComponent::SetGroupCenterKXY(double kx, double ky)
{
    mdGroupCenterKX = kx;
    mdGroupCenterKY = ky;
}

// ---- outline, fill and shadow setters

void CFTComponent::SetStroked(bool stroked)
{
    mbHasOutline = stroked;
    mShadow.invalidateCache();
}

void CFTComponent::SetFillColor(const CDDColor* color)
{
    if (color)
        mColor.copy(color);
}

void CFTComponent::SetStrokeColor(const CDDColor* color)
{
    // A null colour keeps the present one, yet the outline is still switched on below.
    if (color)
        mOutlineColor.copy(color);
    mbHasOutline = true;
}

void CFTComponent::SetLineWidth(double width)
{
    mOutlinePen.mWidth = width;
    mbHasOutline = true;
}

void CFTComponent::SetLineStyle(lineStyle style)
{
    mOutlinePen.mStyle = style;
    mbHasOutline = true;
    mShadow.invalidateCache();
}

void CFTComponent::SetDefaultShadow(bool on)
{
    mbHasShadow = on;
    // Through the virtual setters, so a subclass's own shadow takes them.
    SetShadowOffset(10, -10);
    const CDDColor black(0, 0, 0, 0.8f);
    SetShadowColor(&black);
    SetShadowBlurRadius(10);
}

// ---- text

std::optional<sw::Font> CFTComponent::GetFont(bool*) const
{
    // The mixed flag is left untouched, so a caller that reads it must set it beforehand.
    return std::nullopt;
}

std::optional<sw::TextAttributes> CFTComponent::GetFontAttr(bool*) const
{
    return std::nullopt;
}

// ---- snapshot and copy

void CFTComponent::snapshotObject()
{
    // There is one slot: a second snapshot overwrites the first. The angle is not part of it.
    _dSnapshotOriginX = mdOriginX;
    _dSnapshotOriginY = mdOriginY;
    _dSnapshotSizeX = mdSizeX;
    _dSnapshotSizeY = mdSizeY;
}

void CFTComponent::restoreObject()
{
    mdOriginX = _dSnapshotOriginX;
    mdOriginY = _dSnapshotOriginY;
    mdSizeX = _dSnapshotSizeX;
    mdSizeY = _dSnapshotSizeY;
    invalidateWrapPath();
}

void CFTComponent::Copy(const CFTComponent* other)
{
    if (!other || other == this)
        return;
    mdOriginX = other->GetOriginX();
    mdOriginY = other->GetOriginY();
    mdSizeX = other->GetSizeX();
    mdSizeY = other->GetSizeY();
    mdAngle = other->GetAngle();
    mbHasShadow = other->HasShadow();
    // Without a shadow on the other side, this component keeps its own shadow settings, merely
    // switched off.
    if (mbHasShadow)
        mShadow = *other->GetShadow();
    // The outline fields are written directly because SetStrokeColor and SetLineWidth would switch
    // the outline on, even when the other has none.
    mOutlineColor.copy(other->GetStrokeColor());
    mOutlinePen.mWidth = double(other->GetStrokeWidth());
    mOutlinePen.mStyle = other->GetLineStyle();
    mbHasOutline = other->IsStroked();
    mColor.copy(other->GetFillColor());
    invalidateWrapPath();
}

QRectF CFTComponent::GetNSLastRect() const
{
    return QRectF(float(mdLastOriginX), float(mdLastOriginY), float(mdLastSizeX), float(mdLastSizeY));
}

QRectF CFTComponent::GetNSBoundRect() const
{
    return QRectF(float(mdOriginX), float(mdOriginY), float(mdSizeX), float(mdSizeY));
}

bool CFTComponent::comparePositionByX(const CFTComponent* a, const CFTComponent* b)
{
    // Strictly less, as sorting requires: origins 10 and 20 give true, 10 and 10 give false in
    // both orders.
    return b->GetOriginX() > a->GetOriginX();
}

bool CFTComponent::comparePositionByY(const CFTComponent* a, const CFTComponent* b)
{
    return b->GetOriginY() > a->GetOriginY();
}

int CFTComponent::textWrapType() const
{
    return int(GetTextWrapType());
}

double CFTComponent::textWrapInset() const
{
    return GetWrapInset();
}

textWrap CFTComponent::GetTextWrapType() const
{
    // A stale outline still answers here, because only its existence is tested, not the valid
    // flag.
    return mLastPath ? mLastPath->getWrapType() : textWrap(mTextWrapType);
}

void CFTComponent::SetTextWrapType(textWrap type)
{
    if (mLastPath)
        mLastPath->setWrapType(type);
    mTextWrapType = type;
    invalidateWrapPath();
}

double CFTComponent::GetWrapInset() const
{
    return mLastPath ? mLastPath->getInset() : mdInset;
}

void CFTComponent::SetWrapInset(double inset)
{
    // Both copies are written: the outline's answers GetWrapInset until the rebuild, and the field
    // supplies the value for the new outline.
    if (mLastPath)
        mLastPath->setInset(inset);
    mdInset = inset;
    invalidateWrapPath();
}
