#pragma once
// The progress sheet of the background loader ("LaunchScript"): shown over the
// window a run was started for while the run lasts, with its status line, a bar
// that follows the environment's import counters (polled on the main thread,
// indeterminate until a count arrives) and a Stop button that sets the stop
// flag.

#include "import/BackgroundLoader.h"

#include <QDialog>
#include <QTimer>

#include <memory>

namespace Ui {
class LaunchScript;
}

class CCDLaunchScriptController : public QDialog
{
    Q_OBJECT
public:
    explicit CCDLaunchScriptController(BackgroundLoader& loader, QWidget* parent = nullptr);
    ~CCDLaunchScriptController() override;
    // The sheet of the shared loader, made on first use.
    static CCDLaunchScriptController& sharedLaunchScriptController();

    // Starts a run (BackgroundLoader::launch) with the sheet over the window.
    void launchScript(QObject* target, BackgroundLoader::Loading loading, QWidget* window,
                      const std::optional<QString>& data = std::nullopt, const QString& status = QString());

    BackgroundLoader& loader() const { return m_loader; }

private:
    void runStarted(const QString& status);
    void runsEnded();
    void updateProgress();

    std::unique_ptr<Ui::LaunchScript> m_ui;
    BackgroundLoader& m_loader;
    QTimer m_poll;
};
