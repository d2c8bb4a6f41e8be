// The component base archive and the factory that recreates components from
// their archived class ids.
#include "kernel/components/CFTComponent.h"

#include "foundation/ArchiveKeys.h"
#include "foundation/CDDArchive.h"
#include "foundation/CDDWrappingPath.h"
#include "kernel/components/CFTAAddressPanel.h"
#include "kernel/components/CFTAAddressText.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTAText.h"
#include "kernel/components/CFTCounterField.h"
#include "kernel/components/CFTExtPicture.h"
#include "kernel/components/CFTFileField.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/components/CFTSeparator.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTSmartField.h"
#include "platform/Log.h"

#include <cmath>

namespace {

// What the factory makes of a class id: null for the ids no class reads.
std::unique_ptr<CFTComponent> makeComponent(int classID, CFTComponent* defaults)
{
    switch (classID) {
    // Each component class adds its maker here, with or without the element's
    // template as its table says; until then its id is not readable.
    case ComponentClass::kBasicShape: // shapes of every age come back filled basic shapes
    case ComponentClass::kFilledBasicShape:
        return std::make_unique<CFTFilledBasicShape>(defaults);
    case ComponentClass::kSeparator:
        return std::make_unique<CFTSeparator>(defaults);
    case ComponentClass::kPicture:
        return std::make_unique<CFTPicture>();
    case ComponentClass::kBackgroundPicture:
        return std::make_unique<CFTExtPicture>();
    case ComponentClass::kText:
        return std::make_unique<CFTAText>(defaults);
    case ComponentClass::kCircleText:
        return std::make_unique<CFTACircleText>(defaults);
    case ComponentClass::kOlderText: // older plain text frames: no template
        return std::make_unique<CFTAText>(nullptr);
    case ComponentClass::kAddressPanel:
        return std::make_unique<CFTAAddressPanel>();
    case ComponentClass::kAddressText:
        return std::make_unique<CFTAAddressText>(defaults);
    case ComponentClass::kCounterField:
        return std::make_unique<CFTCounterField>(defaults);
    case ComponentClass::kFileField:
        return std::make_unique<CFTFileField>(defaults);
    case ComponentClass::kLinkedText:
        return std::make_unique<CFTTextExt>();
    case ComponentClass::kSmartField:
        return std::make_unique<CFTSmartField>(defaults);
    default:
        return nullptr;
    }
}

} // namespace

bool CFTComponent::readFinite(const CDDArchive& archive, const char* key, double* value)
{
    double read = 0;
    if (!archive.GetData(key, &read) || !std::isfinite(read))
        return false;
    *value = read;
    return true;
}

bool CFTComponent::Serialize(const CDDArchive& archive, std::vector<CFTComponent*>*)
{
    using namespace ArchiveKey;
    if (archive.m_bStoring) {
        archive.SetClassID(getClassID());
        archive.SetRectData(Bounds, mdOriginX, mdOriginY, mdSizeX, mdSizeY);
        archive.SetData(Angle, mdAngle);
        archive.SetData(Color, mColor);
        if (mbHasShadow) {
            archive.SetData(ShadowHorizontalOffset, mShadow.getShadowOffsetX());
            archive.SetData(ShadowVerticalOffset, mShadow.getShadowOffsetY());
            archive.SetData(ShadowBlurRadius, mShadow.getShadowBlurRadius());
            archive.SetData(ShadowColor, *mShadow.getShadowColor());
        }
        archive.SetData(Stroke, mbHasOutline);
        archive.SetData(OutlineColor, mOutlineColor);
        archive.SetData(PenWidth, mOutlinePen);
        archive.SetData(TextWrapping, mTextWrapType);
        archive.SetData(TextWrappingInset, mdInset);
        archive.SetData(ObjectRepresentation, _representation);
        return true;
    }

    mdSizeX = mdSizeY = 0;
    double x, y, w, h;
    if (archive.GetRectData(Bounds, &x, &y, &w, &h) && std::isfinite(x) && std::isfinite(y) &&
        std::isfinite(w) && std::isfinite(h)) {
        mdOriginX = x;
        mdOriginY = y;
        mdSizeX = w;
        mdSizeY = h;
    }
    mdAngle = 0;
    readFinite(archive, Angle, &mdAngle);
    if (mLastPath)
        mTextWrapType = mLastPath->getWrapType();
    archive.GetData(TextWrapping, &mTextWrapType);
    readFinite(archive, TextWrappingInset, &mdInset);
    archive.GetData(Color, mColor);

    // The horizontal offset says whether there is a shadow; the other values
    // default as a new shadow's do, its colour to white.
    double dx = 0;
    mbHasShadow = readFinite(archive, ShadowHorizontalOffset, &dx);
    if (mbHasShadow) {
        const CDDShadow defaults;
        double dy = defaults.getShadowOffsetY(), blur = defaults.getShadowBlurRadius();
        readFinite(archive, ShadowVerticalOffset, &dy);
        readFinite(archive, ShadowBlurRadius, &blur);
        CDDColor color;
        archive.GetData(ShadowColor, color);
        mShadow = CDDShadow(dx, dy, blur, &color);
    }
    archive.GetData(Stroke, &mbHasOutline);
    archive.GetData(OutlineColor, mOutlineColor);
    archive.GetData(PenWidth, mOutlinePen);
    archive.GetData(ObjectRepresentation, &_representation);
    invalidateWrapPath();
    return true;
}

CFTComponent* CFTComponent::SerializeFromArchive(const CDDArchive& archive, std::vector<CFTComponent*>* list,
                                                 CFTComponent* defaults)
{
    if (archive.m_bStoring)
        return nullptr;
    int classID = 0;
    archive.GetClassID(&classID);
    std::unique_ptr<CFTComponent> component = makeComponent(classID, defaults);
    if (!component) {
        SW_LOG() << QStringLiteral("Unknown nClassID (=%1)").arg(classID);
        return nullptr;
    }
    // An address panel is not kept: its texts go into the list in its place,
    // and the last of them stands for it.
    if (classID == ComponentClass::kAddressPanel) {
        const size_t before = list ? list->size() : 0;
        component->Serialize(archive, list);
        return list && list->size() > before ? list->back() : nullptr;
    }
    component->Serialize(archive, list);
    CFTComponent* made = component.release();
    if (list)
        list->push_back(made);
    return made;
}
