/*
 * Draws a picture with a placing mode separate from the inherited one and swaps its image without
 * refitting the frame. Draw hands the component's bounds to DrawInPlace, which works for whatever
 * rectangle it is given.
 */
#include "kernel/components/CFTExtPicture.h"

#include "foundation/ArchiveKeys.h"
#include "foundation/CDDArchive.h"
#include "foundation/CDDDrawer.h"

void CFTExtPicture::Draw(CDDDrawer* drawer, bool selected, const CFTComponentsInterface*, bool, bool)
{
    DrawInPlace(mdOriginX, mdOriginY, mdSizeX, mdSizeY, drawer, selected, nullptr);
}

void CFTExtPicture::DrawInPlace(double x, double y, double w, double h, CDDDrawer* drawer, bool selected,
                                const CFTViewContext*)
{
    if (!drawer)
        return;
    // The fixed arguments leave out the inherited tile scale and the outline; mask, tint, opacity,
    // angle and flips still come from the base class.
    drawPicture(drawer, QRectF(x, y, w, h), m_extPlacing, true, 1.0f, false);
    if (selected)
        drawer->DrawSelectionBox(x, y, w, h, 0);
}

void CFTExtPicture::SetObjectData(std::shared_ptr<sw::Image> image)
{
    // Goes straight to the picture value, since CFTPicture::SetObjectData would change the bounds
    // to the image's proportions.
    mPicture.setData(std::move(image));
}

void CFTExtPicture::SetDataPlacing(placingMode placing)
{
    m_extPlacing = placing;
    mPicture.updateCash();
}

bool CFTExtPicture::Serialize(const CDDArchive& archive, std::vector<CFTComponent*>* list)
{
    const bool done = CFTPicture::Serialize(archive, list);
    // Written after the picture's own value, so the stored one is the background's.
    if (archive.m_bStoring)
        archive.SetData(ArchiveKey::PlaceMode, m_extPlacing);
    else
        archive.GetData(ArchiveKey::PlaceMode, &m_extPlacing);
    return done;
}
