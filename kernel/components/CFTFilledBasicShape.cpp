/*
 * Draws a box shape filled with a colour or a picture and passes the picture settings on to a
 * picture component it owns. Those settings reach the picture only while the fill type is picture
 * fill, so the type has to be set first. Draw gives the picture the shape's bounds, angle and
 * flips again before using it, so other code need not keep them in step. Settings that affect the
 * look, such as mask or opacity, also drop the cached shadow.
 */
#include "kernel/components/CFTFilledBasicShape.h"

#include "foundation/ArchiveKeys.h"
#include "foundation/CDDArchive.h"
#include "foundation/CDDDrawer.h"
#include "platform/Log.h"

// ---- lifecycle

CFTFilledBasicShape::CFTFilledBasicShape(CFTComponent* defaults) : CFTBoxField(nullptr)
{
    initFill(defaults);
}

CFTFilledBasicShape::CFTFilledBasicShape(double x, double y, double width, double height,
                                         CFTComponent* defaults)
    : CFTBoxField(x, y, width, height, defaults)
{
    initFill(defaults);
}

CFTFilledBasicShape::~CFTFilledBasicShape() = default;

void CFTFilledBasicShape::initFill(CFTComponent* defaults)
{
    // Made before the null check, so a shape without a template still owns an empty fill picture.
    m_fillPicture = std::make_unique<CFTPicture>();
    if (!defaults)
        return;
    m_fillType = defaults->GetFillingType();
    m_fillingStyle = defaults->GetFillingStyle();
    m_bImageRotate = defaults->IsImageRotate();
    // Copy returns at once on null, so a template without a fill picture leaves this one empty.
    m_fillPicture->Copy(defaults->GetFTFillingPicture());
}

// ---- drawing

void CFTFilledBasicShape::Draw(CDDDrawer* drawer, bool, const CFTComponentsInterface* components, bool, bool)
{
    if (!drawer)
        return;
    // A line has no inside. Its empty path switches off the picture below, and drawLine does the
    // drawing instead.
    const QPainterPath path = isLine() ? QPainterPath() : GetPath(drawer);
    const bool picture = showsPicture() && !path.isEmpty();
    if (picture) {
        m_fillPicture->SetOrigin(GetOriginX(), GetOriginY());
        m_fillPicture->SetSize(GetSizeX(), GetSizeY());
        // In a shadow pass the fill picture keeps the angle and flips it already has; only its
        // origin and size are updated.
        if (!drawer->m_bShadowPass) {
            m_fillPicture->SetAngle(GetAngle());
            m_fillPicture->setFlipX(IsFlipX());
            m_fillPicture->setFlipY(IsFlipY());
        }
    }
    // Drawn first so that the fill and outline lie over the shadow.
    drawShadow(drawer, components);
    if (picture) {
        CFTPicture& fill = *m_fillPicture;
        // The picture value is drawn directly here, not through CFTPicture::drawPicture, which
        // would have made this call. Without it a crop set before the image arrived would not be
        // applied.
        fill.syncCrop();
        // Without image rotation the image is turned back inside the clip and stays level.
        const double imageAngle = m_bImageRotate ? 0.0 : fill.GetAngle();
        // The path clips the image to the shape. The false and null after the mask turn the tint
        // off, and the two nulls at the end leave out the picture's outline, as the shape draws
        // its own outline afterwards.
        fill.getData()->draw(mdOriginX, mdOriginY, mdSizeX, mdSizeY, fill.IsMasked(), fill.getMask(), false,
                             nullptr, fill.GetOpacity(), drawer, fill.GetDataPlacing(), mdAngle,
                             fill.IsFlipX(), fill.IsFlipY(), false, fill.GetTileScale(), &path, imageAngle,
                             m_fillingStyle, m_type, nullptr, nullptr);
    }
    // The colour is passed on only for a filled shape of fill type 0. A picture-filled shape
    // passes null, so its colour does not cover the picture just drawn.
    if (isLine())
        drawLine(drawer);
    else if (!path.isEmpty())
        drawOutlineAndFill(drawer, path, IsFilled() && m_fillType == 0 ? &mColor : nullptr);
    if (IsDropDestination())
        drawer->DrawSelectionDropBox(mdOriginX, mdOriginY, mdSizeX, mdSizeY, mdAngle);
}

// ---- the fill picture's settings

void CFTFilledBasicShape::MarkAsDropDestination(bool on)
{
    if (m_fillPicture)
        m_fillPicture->MarkAsDropDestination(on);
}

bool CFTFilledBasicShape::IsDropDestination()
{
    return m_fillPicture && m_fillPicture->IsDropDestination();
}

void CFTFilledBasicShape::SetCurveRadius(double radius)
{
    CFTBoxField::SetCurveRadius(radius);
    // The image is clipped to the shape's outline, which the radius changes, so the picture
    // value's cache has to be updated too.
    if (isPictureFilled())
        m_fillPicture->getData()->updateCash();
}

void CFTFilledBasicShape::SetSideCount(double count)
{
    CFTBoxField::SetSideCount(count);
    if (isPictureFilled())
        m_fillPicture->getData()->updateCash();
}

void CFTFilledBasicShape::SetMasked(bool masked)
{
    // With a colour fill the setting is dropped, not remembered for a later switch to a picture.
    if (isPictureFilled())
        m_fillPicture->SetMasked(masked);
    mShadow.invalidateCache();
}

bool CFTFilledBasicShape::IsMasked()
{
    return isPictureFilled() && m_fillPicture->IsMasked();
}

bool CFTFilledBasicShape::canMasked()
{
    return isPictureFilled() && m_fillPicture->canMasked();
}

void CFTFilledBasicShape::setMask(const CDDPicture& mask)
{
    if (isPictureFilled())
        m_fillPicture->setMask(mask);
    mShadow.invalidateCache();
}

const CDDPicture* CFTFilledBasicShape::getMask() const
{
    return isPictureFilled() ? m_fillPicture->getMask() : nullptr;
}

float CFTFilledBasicShape::GetOpacity() const
{
    // One opacity stands for either fill: the picture's own, or the alpha of the colour. Changing
    // the fill type can therefore change the result, as each fill keeps its own value.
    return isPictureFilled() ? m_fillPicture->GetOpacity() : mColor.alpha();
}

void CFTFilledBasicShape::SetOpacity(float opacity)
{
    if (isPictureFilled())
        m_fillPicture->SetOpacity(opacity);
    else
        mColor.setOpacity(opacity);
    mShadow.invalidateCache();
}

void CFTFilledBasicShape::SetDataPlacing(placingMode placing)
{
    if (isPictureFilled())
        m_fillPicture->SetDataPlacing(placing);
    mShadow.invalidateCache();
}

placingMode CFTFilledBasicShape::GetDataPlacing()
{
    // A colour fill reports kPlacingOnce even if the fill picture holds another mode.
    return isPictureFilled() ? m_fillPicture->GetDataPlacing() : kPlacingOnce;
}

void CFTFilledBasicShape::SetFillingStyle(fillingMode style)
{
    m_fillingStyle = style;
    mShadow.invalidateCache();
}

void CFTFilledBasicShape::SetImageRotate(bool rotate)
{
    m_bImageRotate = rotate;
    mShadow.invalidateCache();
}

void CFTFilledBasicShape::SetTileScale(float scale)
{
    if (isPictureFilled())
        m_fillPicture->SetTileScale(scale);
    mShadow.invalidateCache();
}

float CFTFilledBasicShape::GetTileScale()
{
    return isPictureFilled() ? m_fillPicture->GetTileScale() : CFTPicture::kDefaultTileScale;
}

bool CFTFilledBasicShape::isReplaceable()
{
    return isPictureFilled() && m_fillPicture->isReplaceable();
}

void CFTFilledBasicShape::setReplaceable(bool replaceable)
{
    if (isPictureFilled())
        m_fillPicture->setReplaceable(replaceable);
}

// ---- filling

void CFTFilledBasicShape::SetFillingType(fillType type)
{
    // Colour and fill picture are both kept, so switching the type back brings the earlier fill
    // back.
    m_fillType = type;
    mShadow.invalidateCache();
}

void CFTFilledBasicShape::SetFTFillingPicture(const CFTPicture* picture)
{
    // The copy comes first: the picture given may be the one replaced.
    auto copy = std::make_unique<CFTPicture>();
    // Copy ignores null, so a null picture ends as a new empty fill picture, not as none.
    copy->Copy(picture);
    m_fillPicture = std::move(copy);
    mShadow.invalidateCache();
}

std::shared_ptr<sw::Image> CFTFilledBasicShape::GetFillingPicture() const
{
    return m_fillPicture ? m_fillPicture->getData()->getData() : nullptr;
}

void CFTFilledBasicShape::SetFillingPicture(std::shared_ptr<sw::Image> image, const CDDString& dataRef)
{
    if (!m_fillPicture)
        m_fillPicture = std::make_unique<CFTPicture>();
    // This may refit the fill picture's bounds to the image's proportions, which does no harm as
    // Draw sets them to the shape's again.
    m_fillPicture->SetObjectData(std::move(image));
    m_fillPicture->setDataRef(dataRef);
    mShadow.invalidateCache();
}

// ---- archive

bool CFTFilledBasicShape::Serialize(const CDDArchive& archive, std::vector<CFTComponent*>* list)
{
    using namespace ArchiveKey;
    CFTBoxField::Serialize(archive, list);
    if (archive.m_bStoring) {
        archive.SetData(FillType, m_fillType);
        archive.SetData(FillingMode, m_fillingStyle);
        archive.SetData(ImageRotate, m_bImageRotate);
        if (m_fillPicture) {
            // The picture is written to an archive of its own, stored under one key, so its keys
            // cannot clash with those of the shape. Package type and path are handed down so both
            // are written under the same conditions.
            CDDArchive child(true, archive.GetPackageType());
            child.SetArchivePath(archive.GetArchivePath());
            m_fillPicture->Serialize(child, nullptr);
            archive.SetData(FTPicture, child);
        }
        return true;
    }
    archive.GetData(FillType, &m_fillType);
    archive.GetData(FillingMode, &m_fillingStyle);
    archive.GetData(ImageRotate, &m_bImageRotate);
    readFillPicture(archive);
    return true;
}

// Only a picture is taken: anything else in "FT Picture" (a text, a shape with
// a fill picture of its own) is dropped before it is made, and the empty fill
// picture stays.
void CFTFilledBasicShape::readFillPicture(const CDDArchive& archive)
{
    CDDArchive child(false, archive.GetPackageType());
    child.SetArchivePath(archive.GetArchivePath());
    // Without a usable entry the fill picture the shape already has stays in place.
    if (!archive.GetData(ArchiveKey::FTPicture, child) || !child.hasDictionary())
        return;
    int classID = 0;
    child.GetClassID(&classID);
    // The id must match exactly, so a class derived from CFTPicture, such as one with
    // kBackgroundPicture, is refused as well.
    if (classID != ComponentClass::kPicture) {
        SW_LOG() << QStringLiteral("\"FT Picture\" of a shape holds class id %1, not a picture: ignored")
                        .arg(classID);
        return;
    }
    std::unique_ptr<CFTComponent> made(CFTComponent::SerializeFromArchive(child, nullptr, nullptr));
    // The component stays owned by made until the cast succeeds, then passes to m_fillPicture, so
    // it never has two owners. If the cast fails, made deletes it and the old fill picture
    // remains.
    if (auto* picture = dynamic_cast<CFTPicture*>(made.get())) {
        made.release();
        m_fillPicture.reset(picture);
    }
}
