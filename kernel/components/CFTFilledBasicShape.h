#pragma once
// The basic shape the user draws and inserts: a box field whose inside is
// filled either with its colour or with a picture. The fill picture is a
// picture component of its own, kept aligned with the shape and drawn clipped
// to the shape's outline; the picture settings of the shape are its settings.

#include "kernel/components/CFTBoxField.h"
#include "kernel/components/CFTPicture.h"

#include <memory>

class CFTFilledBasicShape : public CFTBoxField
{
public:
    // ---- lifecycle. The one-argument form takes only the fill settings from
    // the template, the five-argument form the box style as well.
    explicit CFTFilledBasicShape(CFTComponent* defaults);
    CFTFilledBasicShape(double x, double y, double width, double height, CFTComponent* defaults);
    ~CFTFilledBasicShape() override;

    int getClassID() const override { return ComponentClass::kFilledBasicShape; }
    void Draw(CDDDrawer* drawer, bool selected, const CFTComponentsInterface* components, bool current,
              bool flag) override;

    // ---- the fill picture's settings
    void MarkAsDropDestination(bool on) override;
    bool IsDropDestination() override;
    bool canSetImage() override { return true; }
    void SetCurveRadius(double radius) override;
    void SetSideCount(double count) override;
    void SetMasked(bool masked) override;
    bool IsMasked() override;
    bool canMasked() override;
    void setMask(const CDDPicture& mask) override;
    const CDDPicture* getMask() const override;
    float GetOpacity() const override;
    void SetOpacity(float opacity) override;
    void SetDataPlacing(placingMode placing) override;
    placingMode GetDataPlacing() override;
    void SetFillingStyle(fillingMode style) override;
    fillingMode GetFillingStyle() override { return fillingMode(m_fillingStyle); }
    bool IsImageRotate() const override { return m_bImageRotate; }
    void SetImageRotate(bool rotate) override;
    void SetTileScale(float scale) override;
    float GetTileScale() override;
    bool isReplaceable() override;
    void setReplaceable(bool replaceable) override;

    // ---- filling
    int GetFillingType() const override { return m_fillType; }
    void SetFillingType(fillType type) override;
    CFTPicture* GetFTFillingPicture() const override { return m_fillPicture.get(); }
    // A new fill picture copying the given one (which may be this shape's own).
    void SetFTFillingPicture(const CFTPicture* picture) override;
    std::shared_ptr<sw::Image> GetFillingPicture() const override;
    void SetFillingPicture(std::shared_ptr<sw::Image> image, const CDDString& dataRef) override;

    bool Serialize(const CDDArchive& archive, std::vector<CFTComponent*>* list) override;

private:
    void initFill(CFTComponent* defaults);
    bool isPictureFilled() const { return m_fillPicture && m_fillType == kPictureFill; }
    // Picture-filled and drawn with a picture: filled and not a line.
    bool showsPicture() { return isPictureFilled() && IsFilled() && !isLine(); }
    void readFillPicture(const CDDArchive& archive);

    std::unique_ptr<CFTPicture> m_fillPicture;
    int m_fillType = 0;
    int m_fillingStyle = kFillingCover;
    bool m_bImageRotate = true;
};
