#pragma once
// The LightScribe job's window (LightScribePrinting.ui): its button asks
// whether to abort a copy, and closes the window after the last one.

#include "printing/ui/DiscPrintWindow.h"

#include <memory>

class CCDLightScribePrinting;
namespace Ui {
class LightScribePrinting;
}

class LightScribePrintWindow : public DiscPrintWindow
{
    Q_OBJECT
public:
    // The window of that controller, or of the shared one (null), until it goes.
    explicit LightScribePrintWindow(CCDLightScribePrinting* controller = nullptr, QWidget* parent = nullptr);
    ~LightScribePrintWindow() override;

    // The shared controller's window, made now; goes when the application quits.
    static void install();

protected:
    void buttonClicked() override;

private:
    CCDLightScribePrinting* controller() const;

    std::unique_ptr<Ui::LightScribePrinting> mUi;
    CCDLightScribePrinting* mController;
};
