#pragma once
// The window of a disc print job: progress bar, status line and one button.
// The job reports from its worker threads; the window carries every report to
// the main thread. Status, progress and button are state, so a burst of
// reports leaves at most one update waiting, which shows the latest values.
// An alert from a worker blocks it until the user has answered on the main
// thread; on the main thread it runs at once.

#include "printing/DiscPrintObserver.h"

#include <QDialog>
#include <QEvent>

#include <functional>
#include <mutex>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

class DiscPrintWindow : public QDialog, public DiscPrintObserver
{
    Q_OBJECT
public:
    // The event that applies the waiting update.
    static const QEvent::Type UpdateEvent;

    // Where a quit that waited for a job's end is answered (the application controller).
    static void setApplicationReply(std::function<void(bool quit)> reply);

    // ---- DiscPrintObserver, from any thread
    void showWindow() override;
    void closeWindow() override;
    void setStatus(const QString& status) override;
    void setProgress(const DiscPrintProgress& progress) override;
    void setButton(const QString& title, bool enabled) override;
    int runAlert(const DiscPrintAlert& alert) override;
    void replyToApplicationShouldTerminate(bool quit) override;

    QProgressBar* progressBar() const { return mProgress; }
    QLabel* statusLine() const { return mStatus; }
    QPushButton* button() const { return mButton; }
    // The name DialogRunner knows the job's alerts by.
    QString alertName() const { return mAlertName; }

protected:
    DiscPrintWindow(const QString& alertName, QWidget* parent);
    // The .ui's widgets; the button's click goes to buttonClicked().
    void attach(QProgressBar* progress, QLabel* status, QPushButton* button);
    // The job's abort (or, after the last copy, close) action.
    virtual void buttonClicked() = 0;
    bool event(QEvent* event) override;
    // Closing by the title bar or Escape is the button's action, as the job decides.
    void reject() override;

private:
    struct Pending
    {
        std::optional<QString> status;
        std::optional<DiscPrintProgress> progress;
        std::optional<std::pair<QString, bool>> button;
    };
    // Stores a change; applies it now on the main thread, else posts one update.
    void change(const std::function<void(Pending&)>& edit);
    void applyPending();
    // Runs on the main thread, after what was reported before it.
    void onMainThread(std::function<void()> action);
    int alertNow(const DiscPrintAlert& alert);

    QString mAlertName;
    QProgressBar* mProgress = nullptr;
    QLabel* mStatus = nullptr;
    QPushButton* mButton = nullptr;
    std::mutex mLock;
    Pending mPending;
    bool mUpdatePosted = false;
};

// Stands for a shared job window until a job first shows it: widgets can be
// made only on the main thread once the application exists, and a job always
// begins with showWindow there. The window made then takes its place as the
// controller's observer. Reports that find no window on the main thread make
// it; elsewhere, before any window, they are dropped and alerts answer 0.
class DiscPrintWindowStandIn : public DiscPrintObserver
{
public:
    explicit DiscPrintWindowStandIn(std::function<DiscPrintObserver*()> window) : mWindow(std::move(window))
    {
    }

    void showWindow() override;
    void closeWindow() override;
    void setStatus(const QString& status) override;
    void setProgress(const DiscPrintProgress& progress) override;
    void setButton(const QString& title, bool enabled) override;
    int runAlert(const DiscPrintAlert& alert) override;
    void replyToApplicationShouldTerminate(bool quit) override;

private:
    DiscPrintObserver* window() const;

    std::function<DiscPrintObserver*()> mWindow;
};
