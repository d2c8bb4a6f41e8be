#pragma once
// The edit background of a design element: a picture sized to the whole
// element, drawn with a placing mode of its own (covering the frame at first).
// Replacing its image keeps its bounds.

#include "kernel/components/CFTPicture.h"

class CFTExtPicture : public CFTPicture
{
public:
    CFTExtPicture() = default;
    explicit CFTExtPicture(const CDDPicture& picture) : CFTPicture(picture) {}

    int getClassID() const override { return ComponentClass::kBackgroundPicture; }
    void Draw(CDDDrawer* drawer, bool selected, const CFTComponentsInterface* components, bool current,
              bool flag) override;
    // The picture in the rectangle, with the selection box when selected; no shadow.
    void DrawInPlace(double x, double y, double w, double h, CDDDrawer* drawer, bool selected,
                     const CFTViewContext* view) override;
    using CFTPicture::SetObjectData;
    void SetObjectData(std::shared_ptr<sw::Image> image) override;
    void SetDataPlacing(placingMode placing) override;
    placingMode GetDataPlacing() override { return placingMode(m_extPlacing); }
    bool Serialize(const CDDArchive& archive, std::vector<CFTComponent*>* list) override;

private:
    int m_extPlacing = kPlacingCover;
};
