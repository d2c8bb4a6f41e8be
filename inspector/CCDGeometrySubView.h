#pragma once
// The Geometry page: position, size, rotation, flips, side count and corner
// radius of the selection, and moves about a round element's centre. Lengths
// show in the user's unit, angles in degrees.
#include "document/edit/ElementEditor.h"
#include "inspector/CCDPropertiesSubView.h"

#include <functional>
#include <memory>
#include <vector>

namespace Ui {
class GeometrySubView;
}

namespace sw {

class CCDGeometrySubView : public CCDPropertiesSubView
{
    Q_OBJECT
public:
    explicit CCDGeometrySubView(QWidget* parent = nullptr);
    ~CCDGeometrySubView() override;

    void updateWithView(QObject* canvas) override;
    void validateControls(bool enabled) override;
    QString displayName() const override;
    Ui::GeometrySubView& ui() const { return *m_ui; }
    bool multipleSelection() const { return m_bMultipleSelection; }

    void positionXField();
    void positionYField();
    void positionXStepper();
    void positionYStepper();
    void sizeWidthField();
    void sizeHeightField();
    void sizeWidthStepper();
    void sizeHeightStepper();
    void rotateSlider();
    void rotateEdit();
    void rotateStepper();
    void centerRotateSlider();
    void centerMoveSlider();
    void originalSize();
    void sideCountSliderAction();
    void radiusValueSliderAction();

private:
    // The selected components' sub-items, or the components themselves.
    struct Item
    {
        CFTComponent* component;
        CFTComponent* item;
    };
    std::vector<Item> items() const;
    void positionField(bool horizontal);
    void sizeField(bool width);
    void sizeStepper(bool width);
    void rotateSelection(double degrees);
    // The editor sets each item's frame, one step, and the canvas shows them.
    void setFrames(const std::vector<Item>& all, ElementEditor::Frames step,
                   const std::function<QRectF(const Item&)>& frameOf);
    void showAngle(double degrees);

    std::unique_ptr<Ui::GeometrySubView> m_ui;
    bool m_bMultipleSelection = true;
    double m_minRadius = 0;
    bool m_sliderGrouping = false;
};

} // namespace sw
