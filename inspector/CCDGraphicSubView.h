#pragma once
// The Fill & Shadow page: fill (colour with opacity, or a picture and its
// scaling), outline (colour, width, dash style) and drop shadow (colour,
// distance, direction, blur) of the selection. Some actions also change the
// element's default styles, which new components copy.
#include "inspector/CCDPropertiesSubView.h"

#include <memory>

namespace Ui {
class GraphicSubView;
}

namespace sw {

class CCDGraphicSubView : public CCDPropertiesSubView
{
    Q_OBJECT
public:
    // The widths of the line-width slider's marks 1 to 6, in points.
    static double lineWidthOfMark(int mark);
    static int convertLineWidthToSliderMark(double width);
    // The shadow's offset in polar form (distance, direction in degrees from
    // +y toward +x) and back, through single precision.
    static QPointF polarOfOffset(double dx, double dy);
    static QSizeF offsetOfPolar(double distance, double degrees);

    explicit CCDGraphicSubView(QWidget* parent = nullptr);
    ~CCDGraphicSubView() override;

    void updateWithView(QObject* canvas) override;
    void validateControls(bool enabled) override;
    QString displayName() const override;
    bool colorActive() const override;
    void deactivateColorWells() override;

    void fillCheckBoxAction();
    void fillStylePopupAction();
    void fillOpacitySlider();
    void fillOpacityTextField();
    void setFillImage(const std::shared_ptr<class Image>& image);
    void maskContainerAction();
    void browseButtonPopupAction();
    void scaleStylePopupAction();
    void allowImageRotateCheckBoxAction();
    void lineCheckBoxAction();
    void lineWidthSliderAction();
    void lineWidthTextFieldAction();
    void lineStylePopup();
    void enableShadowAction();
    void offsetAction();
    void offsetStepperAction();
    void angleAction();
    void angleSliderAction();
    void blurRadiusAction();
    void blurRadiusSliderAction();

private:
    void fillLineStylePopup();
    void applyOpacity(int percent);

    std::unique_ptr<Ui::GraphicSubView> m_ui;
    QString m_lastPath;
};

} // namespace sw
