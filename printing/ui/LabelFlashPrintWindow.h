#pragma once
// The LabelFlash job's window (LabelFlashPrinting.ui): its button asks
// whether to abort the burn.

#include "printing/ui/DiscPrintWindowOf.h"

class CCDLabelFlashPrinting;
namespace Ui {
class LabelFlashPrinting;
}

class LabelFlashPrintWindow
    : public DiscPrintWindowOf<LabelFlashPrintWindow, CCDLabelFlashPrinting, Ui::LabelFlashPrinting>
{
public:
    // The window of that controller, or of the shared one (null), until it goes.
    explicit LabelFlashPrintWindow(CCDLabelFlashPrinting* controller = nullptr, QWidget* parent = nullptr);
    ~LabelFlashPrintWindow() override;

    // The shared controller's window, made when a job first shows it; goes when the application quits.
    static void install();
};
