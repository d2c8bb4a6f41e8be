// The process entry point: start-up preferences before any window, the
// services, the main menu and the application controller, then the event loop.
#include "app/ApplicationScripting.h"
#include "app/CCDAssistantController.h"
#include "app/CCDMainController.h"
#include "app/MainMenu.h"
#include "app/ScriptingAdaptor.h"
#include "app/Services.h"
#include "app/StartupPreferences.h"
#include "app/TerminationSignal.h"
#include "platform/AppInfo.h"
#include "platform/Defaults.h"
#include "platform/ProcessHeap.h"
#include "platform/Resources.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/WindowFrames.h"

#include <QApplication>
#include <QTimer>
#include <QtGlobal>

int main(int argc, char** argv)
{
    sw::ProcessHeap::prepareForImages();
    // The names choose where the preferences are stored: set before anything reads them.
    sw::AppInfo::nameApplication();
    QApplication app(argc, argv);
    // Windows close without ending the application; quitting is the controller's decision.
    QApplication::setQuitOnLastWindowClosed(false);
    sw::WindowFrames::keepWindowsWhole();
    if (sw::Resources::path(QStringLiteral("English.strings")).isEmpty()) {
        qCritical("sleevewright: no resources found (share/sleevewright beside the executable's folder)");
        return 1;
    }
    // One instance a session: a second start hands its files over before it
    // reads or writes any preference.
    const QStringList paths = app.arguments().mid(1);
    if (ScriptingAdaptor::handOverToRunningInstance(paths))
        return 0;

    const QSize screen = sw::mainScreenSize();
    sw::writeStartupPreferences(sw::Defaults::standard(), screen.width(), screen.height());
    sw::installServices();

    sw::MainMenu menu;
    CCDMainController controller(menu);
    sw::installDocumentTypes(controller);
    sw::ActionRouter::setApplicationController(&controller);
    controller.setAssistant(&CCDAssistantController::sharedAssistantController());
    ApplicationScripting::setOpeners(
        [&controller](const QVariantMap& parameters) { controller.openAssistantWithParameters(parameters); },
        [&controller] { controller.openBlankDocument(); });
    ScriptingAdaptor::setDocumentController(&controller);
    ScriptingAdaptor::registerOnSessionBus(&app);
    sw::installPanels(controller);
    sw::handleTerminationSignals([&controller] { controller.terminate(nullptr); });

    controller.terminateAfterLastWindowClosed();

    // The files named on the command line, else a new document.
    QTimer::singleShot(0, &controller, [&controller, paths] {
        controller.applicationDidFinishLaunching();
        controller.openFiles(paths);
    });
    return app.exec();
}
