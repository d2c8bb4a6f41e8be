#include "printing/ui/DiscPrintWindow.h"

#include "platform/ui/DialogRunner.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

#include <future>

namespace {

std::function<void(bool)>& applicationReply()
{
    static std::function<void(bool)> reply;
    return reply;
}

bool onMain()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

const QEvent::Type DiscPrintWindow::UpdateEvent = QEvent::Type(QEvent::registerEventType());

void DiscPrintWindow::setApplicationReply(std::function<void(bool)> reply)
{
    applicationReply() = std::move(reply);
}

DiscPrintWindow::DiscPrintWindow(const QString& alertName, QWidget* parent)
    : QDialog(parent), mAlertName(alertName)
{
}

void DiscPrintWindow::attach(QProgressBar* progress, QLabel* status, QPushButton* button)
{
    mProgress = progress;
    mStatus = status;
    mButton = button;
    // Buttons in a dialog are auto-default in Qt, so Enter could otherwise press this one.
    mButton->setAutoDefault(false);
    connect(mButton, &QPushButton::clicked, this, [this] { buttonClicked(); });
}

// ---- state, coalesced

void DiscPrintWindow::setStatus(const QString& status)
{
    change([&](Pending& pending) { pending.status = status; });
}

void DiscPrintWindow::setProgress(const DiscPrintProgress& progress)
{
    change([&](Pending& pending) { pending.progress = progress; });
}

void DiscPrintWindow::setButton(const QString& title, bool enabled)
{
    change([&](Pending& pending) { pending.button = std::make_pair(title, enabled); });
}

// Three setProgress calls from a worker before the main loop turns post one UpdateEvent, and the
// bar shows only the third value. On the main thread the change is applied at once, but after
// mLock is released, because applyPending locks it again.
void DiscPrintWindow::change(const std::function<void(Pending&)>& edit)
{
    {
        std::lock_guard lock(mLock);
        edit(mPending);
        if (!onMain()) {
            if (!mUpdatePosted) {
                mUpdatePosted = true;
                QCoreApplication::postEvent(this, new QEvent(UpdateEvent));
            }
            return;
        }
    }
    applyPending();
}

bool DiscPrintWindow::event(QEvent* event)
{
    if (event->type() != UpdateEvent)
        return QDialog::event(event);
    {
        std::lock_guard lock(mLock);
        // Cleared before the state is taken, so a change arriving in between posts another event,
        // at worst a needless one. Cleared after the swap, it could leave a change in mPending
        // with no event to deliver it.
        mUpdatePosted = false;
    }
    applyPending();
    return true;
}

void DiscPrintWindow::applyPending()
{
    Pending pending;
    {
        std::lock_guard lock(mLock);
        std::swap(pending, mPending);
    }
    if (pending.status)
        mStatus->setText(*pending.status);
    if (pending.progress) {
        const DiscPrintProgress& p = *pending.progress;
        if (p.indeterminate && p.animating) {
            mProgress->setRange(0, 0); // the busy indicator
        } else {
            // At least 1, since a range of 0 to 0 would show the busy indicator: maximum 0 with
            // value 3 gives range 0 to 1 and value 1.
            const int maximum = std::max(int(p.maximum), 1);
            mProgress->setRange(0, maximum);
            mProgress->setValue(std::clamp(int(p.value), 0, maximum));
        }
    }
    if (pending.button) {
        mButton->setText(pending.button->first);
        mButton->setEnabled(pending.button->second);
    }
}

// ---- actions, in order

void DiscPrintWindow::onMainThread(std::function<void()> action)
{
    if (onMain()) {
        applyPending();
        action();
        return;
    }
    // Queued calls keep the order in which a worker sent them; one still waiting when the window
    // is destroyed is dropped.
    QMetaObject::invokeMethod(
        this,
        [this, action = std::move(action)] {
            applyPending();
            action();
        },
        Qt::QueuedConnection);
}

void DiscPrintWindow::showWindow()
{
    onMainThread([this] {
        show();
        raise();
        activateWindow();
    });
}

void DiscPrintWindow::closeWindow()
{
    onMainThread([this] {
        hide();
        if (QWidget* focus = focusWidget())
            focus->clearFocus();
    });
}

void DiscPrintWindow::replyToApplicationShouldTerminate(bool quit)
{
    onMainThread([quit] {
        if (applicationReply())
            applicationReply()(quit);
    });
}

// Escape and closing the dialog arrive here and count as a press of the button, or as nothing
// while it is disabled. QDialog::reject is not called, so this alone does not hide the dialog.
void DiscPrintWindow::reject()
{
    if (mButton->isEnabled())
        buttonClicked();
}

// ---- alerts

int DiscPrintWindow::runAlert(const DiscPrintAlert& alert)
{
    // Asked directly here, as waiting for a queued call would block the very loop that has to run
    // it.
    if (onMain()) {
        applyPending();
        return alertNow(alert);
    }
    auto answer = std::make_shared<std::promise<int>>();
    std::future<int> answered = answer->get_future();
    QMetaObject::invokeMethod(
        this,
        [this, alert, answer] {
            applyPending();
            answer->set_value(alertNow(alert));
        },
        Qt::QueuedConnection);
    try {
        return answered.get();
    } catch (const std::future_error&) {
        return 0; // the window went before it could ask: the cautious answer
    }
}

int DiscPrintWindow::alertNow(const DiscPrintAlert& alert)
{
    sw::AlertRequest request;
    request.name = mAlertName;
    request.messageText = alert.title;
    request.informativeText = alert.message;
    request.buttons = alert.buttons;
    request.style = alert.informational ? sw::AlertRequest::Informational : sw::AlertRequest::Warning;
    request.window = isVisible() ? this : nullptr;
    // 1 means the first button, 0 any other outcome.
    return sw::DialogRunner::runAlert(request) == sw::DialogRunner::AlertFirstButtonReturn ? 1 : 0;
}

// ---- the stand-in

DiscPrintObserver* DiscPrintWindowStandIn::window() const
{
    // Off the main thread mWindow is not called, so updates from there are dropped and alerts
    // answer 0.
    return onMain() ? mWindow() : nullptr;
}

void DiscPrintWindowStandIn::showWindow()
{
    if (DiscPrintObserver* target = window())
        target->showWindow();
}

void DiscPrintWindowStandIn::closeWindow()
{
    if (DiscPrintObserver* target = window())
        target->closeWindow();
}

void DiscPrintWindowStandIn::setStatus(const QString& status)
{
    if (DiscPrintObserver* target = window())
        target->setStatus(status);
}

void DiscPrintWindowStandIn::setProgress(const DiscPrintProgress& progress)
{
    if (DiscPrintObserver* target = window())
        target->setProgress(progress);
}

void DiscPrintWindowStandIn::setButton(const QString& title, bool enabled)
{
    if (DiscPrintObserver* target = window())
        target->setButton(title, enabled);
}

int DiscPrintWindowStandIn::runAlert(const DiscPrintAlert& alert)
{
    DiscPrintObserver* target = window();
    return target ? target->runAlert(alert) : 0;
}

void DiscPrintWindowStandIn::replyToApplicationShouldTerminate(bool quit)
{
    // Without a window the quit reply still goes out if one is set, queued to the application
    // object so that it runs on the main thread.
    if (DiscPrintObserver* target = window())
        target->replyToApplicationShouldTerminate(quit);
    else if (applicationReply())
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [quit] { applicationReply()(quit); }, Qt::QueuedConnection);
}
