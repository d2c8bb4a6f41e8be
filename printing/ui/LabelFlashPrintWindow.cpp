/*
 * Compiled where the form and controller types are complete, which the window template needs to
 * build, own and destroy its form.
 */
#include "printing/ui/LabelFlashPrintWindow.h"

#include "printing/CCDLabelFlashPrinting.h"

#include "ui_LabelFlashPrinting.h"

LabelFlashPrintWindow::LabelFlashPrintWindow(CCDLabelFlashPrinting* controller, QWidget* parent)
    : DiscPrintWindowOf(controller, QStringLiteral("LabelFlashPrinting"), parent)
{
}

LabelFlashPrintWindow::~LabelFlashPrintWindow() = default;

void LabelFlashPrintWindow::install()
{
    installShared();
}
