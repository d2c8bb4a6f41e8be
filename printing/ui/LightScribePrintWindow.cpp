/*
 * Supplies the complete form and controller types to the window template; the destructor defined
 * here can then delete the owned form.
 */
#include "printing/ui/LightScribePrintWindow.h"

#include "printing/CCDLightScribePrinting.h"

#include "ui_LightScribePrinting.h"

LightScribePrintWindow::LightScribePrintWindow(CCDLightScribePrinting* controller, QWidget* parent)
    : DiscPrintWindowOf(controller, QStringLiteral("LightScribePrinting"), parent)
{
}

LightScribePrintWindow::~LightScribePrintWindow() = default;

void LightScribePrintWindow::install()
{
    installShared();
}
