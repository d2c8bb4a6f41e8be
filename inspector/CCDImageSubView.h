#pragma once
// The Image page: tint, mask (from the catalogue, the custom well or a file),
// opacity, rotation, tiling with its scale and the replaceable flag of the
// selected pictures.
#include "inspector/CCDPropertiesSubView.h"

#include <memory>

namespace Ui {
class ImageSubView;
}

namespace sw {

class Image;

class CCDImageSubView : public CCDPropertiesSubView
{
    Q_OBJECT
public:
    // The tile slider's value v stands for the scale 487764 / v³.
    static float tileScaleOfSlider(double value);
    // The slider's value of a scale; a scale that is no finite number above 0
    // shows a new picture's scale.
    static double sliderOfTileScale(float scale);

    explicit CCDImageSubView(QWidget* parent = nullptr);
    ~CCDImageSubView() override;

    void updateWithView(QObject* canvas) override;
    void validateControls(bool enabled) override;
    QString displayName() const override;
    bool colorActive() const override;
    void deactivateColorWells() override;

    void tintCheckboxAction();
    void maskCheckboxAction();
    void maskImageMatrixAction();
    void maskImageCustomAction();
    void openMaskImage();
    void setImageMask(const std::shared_ptr<Image>& image);
    void imageOpacitySlider();
    void rotateSlider();
    void rotateEdit();
    void tileImage();
    void tileScaleSlider();
    void replaceImageCheckboxAction();

private:
    void rotateTo(double degrees);
    // The rotation field and slider show the angle.
    void showRotation(double degrees);

    std::unique_ptr<Ui::ImageSubView> m_ui;
};

} // namespace sw
