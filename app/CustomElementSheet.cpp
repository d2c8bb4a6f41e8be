#include "app/CustomElementSheet.h"

#include "kernel/ui/CCDCustomElementController.h"
#include "platform/ui/DialogRunner.h"

int CustomElementSheet::run(const QString& name)
{
    CCDCustomElementController& controller = CCDCustomElementController::sharedCustomElementController();
    controller.prepareToRun(name);
    // A changed list reaches the windows through "Custom Desing List Changed".
    return sw::DialogRunner::runModal(controller.window(), QStringLiteral("Custom Design Element"));
}
