#pragma once
// The Wrap page: whether text flows around the selected objects, the wrap
// shape and the distance kept, in the user's unit. Not placed in the
// properties window; a host refreshes it on every selection change.
#include "inspector/CCDPropertiesSubView.h"

#include <memory>

namespace Ui {
class WrapSubView;
}

namespace sw {

class CCDWrapSubView : public CCDPropertiesSubView
{
    Q_OBJECT
public:
    // Matrix cell tags 0 to 3 stand for wrap types 0, 1, 2 and 4; 3 is no wrapping.
    static int wrapTypeOfTag(int tag);
    static int tagOfWrapType(int type);

    explicit CCDWrapSubView(QWidget* parent = nullptr);
    ~CCDWrapSubView() override;

    void updateWithView(QObject* canvas) override;
    QString displayName() const override;

    void adjustWrap();
    void setWrapType(int tag);
    void setInset();
    void setInsetWithStepper();

private:
    void adjustControls();
    void enableControls();
    void disableControls();
    void disableAll();
    void selectCell(int tag);
    void applyInset(double shown);

    std::unique_ptr<Ui::WrapSubView> m_ui;
};

} // namespace sw
