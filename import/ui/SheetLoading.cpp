/*
 * Forwards both kinds of loading to the one shared launch controller; they differ in the window,
 * data and status they pass.
 */
#include "import/ui/SheetLoading.h"

#include "import/ui/CCDLaunchScriptController.h"

namespace sw {

void launchSheetLoading(QWidget* sheet, BackgroundLoader::Loading loading, const std::optional<QString>& data)
{
    // The sheet is both the run's target and the window passed for the progress.
    CCDLaunchScriptController::sharedLaunchScriptController().launchScript(sheet, std::move(loading), sheet,
                                                                           data);
}

void launchLoading(QObject* target, BackgroundLoader::Loading loading, QWidget* window, const QString& status)
{
    CCDLaunchScriptController::sharedLaunchScriptController().launchScript(target, std::move(loading), window,
                                                                           std::nullopt, status);
}

} // namespace sw
