#pragma once
// The LabelFlash job's window (LabelFlashPrinting.ui): its button asks
// whether to abort the burn.

#include "printing/ui/DiscPrintWindow.h"

#include <memory>

class CCDLabelFlashPrinting;
namespace Ui {
class LabelFlashPrinting;
}

class LabelFlashPrintWindow : public DiscPrintWindow
{
    Q_OBJECT
public:
    // The window of that controller, or of the shared one (null), until it goes.
    explicit LabelFlashPrintWindow(CCDLabelFlashPrinting* controller = nullptr, QWidget* parent = nullptr);
    ~LabelFlashPrintWindow() override;

    // The shared controller's window, made now; goes when the application quits.
    static void install();

protected:
    void buttonClicked() override;

private:
    CCDLabelFlashPrinting* controller() const;

    std::unique_ptr<Ui::LabelFlashPrinting> mUi;
    CCDLabelFlashPrinting* mController;
};
