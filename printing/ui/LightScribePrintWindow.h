#pragma once
// The LightScribe job's window (LightScribePrinting.ui): its button asks
// whether to abort a copy, and closes the window after the last one.

#include "printing/ui/DiscPrintWindowOf.h"

class CCDLightScribePrinting;
namespace Ui {
class LightScribePrinting;
}

class LightScribePrintWindow
    : public DiscPrintWindowOf<LightScribePrintWindow, CCDLightScribePrinting, Ui::LightScribePrinting>
{
public:
    // The window of that controller, or of the shared one (null), until it goes.
    explicit LightScribePrintWindow(CCDLightScribePrinting* controller = nullptr, QWidget* parent = nullptr);
    ~LightScribePrintWindow() override;

    // The shared controller's window, made when a job first shows it; goes when the application quits.
    static void install();
};
