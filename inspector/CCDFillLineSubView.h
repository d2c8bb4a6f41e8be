#pragma once
// A compact page of fill, outline, rotation, flips, side count and corner
// radius. Not placed in the properties window; a host refreshes it on every
// selection change. With nothing selected it shows, and its actions change,
// the element's default box style.
#include "inspector/CCDPropertiesSubView.h"

#include <memory>

namespace Ui {
class FillLineSubView;
}

namespace sw {

class CCDFillLineSubView : public CCDPropertiesSubView
{
    Q_OBJECT
public:
    explicit CCDFillLineSubView(QWidget* parent = nullptr);
    ~CCDFillLineSubView() override;

    void updateWithView(QObject* canvas) override;
    bool colorActive() const override;
    void deactivateColorWells() override;

    void fillCheckboxAction();
    void lineCheckboxAction();
    void fillOpacitySlider();
    void fillOpacityTextField();
    void lineWidthSliderAction();
    void lineWidthTextFieldAction();
    void rotateSlider();
    void rotateEdit();
    void sideCountSliderAction();
    void radiusValueSliderAction();

private:
    void applyOpacity(int percent);
    void applyAngle(double degrees);
    void disableAll();

    std::unique_ptr<Ui::FillLineSubView> m_ui;
};

} // namespace sw
