/*
 * Shows a progress sheet for the loader's runs and drives it from the loader's signals.
 * launchScript moves the sheet under the window and hands the run to the loader; runStarted sets
 * the status line, starts the timer and shows the sheet, and runsEnded undoes this when the loader
 * is idle. In between, the timer and the loader's progressChanged signal both call updateProgress,
 * which reads the counters and the stop flag from the shared CAEnvironment.
 */
#include "import/ui/CCDLaunchScriptController.h"

#include "foundation/CAEnvironment.h"
#include "platform/Strings.h"

#include "ui_LaunchScript.h"

#include <QPointer>

#include <algorithm>
#include <limits>

namespace {
constexpr int kPollMilliseconds = 100;
} // namespace

CCDLaunchScriptController::CCDLaunchScriptController(BackgroundLoader& loader, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::LaunchScript>()), m_loader(loader)
{
    m_ui->setupUi(this);
    m_ui->_stopButton->setText(swTr("Stop"));
    setWindowModality(Qt::WindowModal);
    m_poll.setInterval(kPollMilliseconds);
    connect(&m_poll, &QTimer::timeout, this, &CCDLaunchScriptController::updateProgress);
    connect(&m_loader, &BackgroundLoader::progressChanged, this, &CCDLaunchScriptController::updateProgress);
    connect(&m_loader, &BackgroundLoader::runStarted, this, &CCDLaunchScriptController::runStarted);
    connect(&m_loader, &BackgroundLoader::idle, this, &CCDLaunchScriptController::runsEnded);
    connect(m_ui->_stopButton, &QPushButton::clicked, this, [this] {
        m_loader.stop();
        // At once, so the button goes grey without waiting for the next timer tick.
        updateProgress();
    });
}

CCDLaunchScriptController::~CCDLaunchScriptController() = default;

CCDLaunchScriptController& CCDLaunchScriptController::sharedLaunchScriptController()
{
    // Shown over a window it is a child of that window, and goes with it when
    // the window closes during a run; the next run makes a new one.
    static QPointer<CCDLaunchScriptController> controller;
    if (!controller)
        controller = new CCDLaunchScriptController(BackgroundLoader::shared());
    return *controller;
}

void CCDLaunchScriptController::launchScript(QObject* target, BackgroundLoader::Loading loading,
                                             QWidget* window, const std::optional<QString>& data,
                                             const QString& status)
{
    if (window && parentWidget() != window) {
        // setParent with the parent alone would clear the window flags and make the sheet a plain
        // child widget; passing them back keeps it a dialog.
        const Qt::WindowFlags flags = windowFlags();
        setParent(window, flags);
    }
    m_loader.launch(target, std::move(loading), data, status);
}

void CCDLaunchScriptController::runStarted(const QString& status)
{
    m_ui->_statusText->setText(status);
    m_ui->_stopButton->setEnabled(true);
    updateProgress();
    m_poll.start();
    show();
}

void CCDLaunchScriptController::runsEnded()
{
    m_poll.stop();
    hide();
    // Out of the window again, so that closing the window does not take the sheet along.
    if (parentWidget()) {
        const Qt::WindowFlags flags = windowFlags();
        setParent(nullptr, flags);
    }
}

void CCDLaunchScriptController::updateProgress()
{
    const CAEnvironment& environment = CAEnvironment::sharedEnvironment();
    const unsigned count = environment.importRecordCount();
    // The counter is unsigned and the bar takes int, so large counts are cut to the int limit. 250
    // records at index 40 give the range 0 to 250 and the value 40; an index of 300 would show as
    // 250. A count of 0 gives the range 0 to 0, which Qt draws as a busy bar.
    const int maximum = int(std::min<unsigned>(count, unsigned(std::numeric_limits<int>::max())));
    if (m_ui->_progress->maximum() != maximum)
        m_ui->_progress->setRange(0, maximum);
    if (maximum > 0)
        m_ui->_progress->setValue(
            int(std::min<unsigned>(environment.currentImportRecordIndex(), unsigned(maximum))));
    m_ui->_stopButton->setEnabled(!environment.isTerminateScriptExecutionFlag());
}
