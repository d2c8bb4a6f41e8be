#pragma once
// The Alignment page: buttons that align, distribute and centre the selected
// components; each sends its canvas command (named by its "selector" property)
// to the inspected canvas.
#include "inspector/CCDPropertiesSubView.h"

#include <memory>

namespace Ui {
class AlignmentSubView;
}

namespace sw {

class CCDShadowSubView : public CCDPropertiesSubView
{
    Q_OBJECT
public:
    explicit CCDShadowSubView(QWidget* parent = nullptr);
    ~CCDShadowSubView() override;

    void updateWithView(QObject* canvas) override;
    void validateControls(bool enabled) override;
    QString displayName() const override;
    Ui::AlignmentSubView& ui() const { return *m_ui; }

private:
    std::unique_ptr<Ui::AlignmentSubView> m_ui;
};

} // namespace sw
