/*
 * Turns what a print job reports into strings and progress values a test can compare, and answers
 * its alerts. Events, alerts and progress go into separate lists under one mutex, and the getters
 * return copies, so a test can read while a job thread still reports. An alert enters both the
 * alert and the event list; progress stays out of the events.
 */
#include "RecordingObserver.h"

#include <thread>

namespace {

// "Title:role", the role as the alert's meaning names it.
QString button(const sw::AlertButton& button)
{
    // Indexed by the role's enum value, so the order must follow that enum.
    static const char* roles[] = {"accept", "destructive", "reject", "yes", "no"};
    return button.title + u':' + QLatin1String(roles[button.role]);
}

} // namespace

void RecordingObserver::record(const QString& event)
{
    std::lock_guard lock(mMutex);
    mEvents.append(event);
}

void RecordingObserver::setProgress(const DiscPrintProgress& progress)
{
    std::lock_guard lock(mMutex);
    mProgress.push_back(progress);
}

void RecordingObserver::setButton(const QString& title, bool enabled)
{
    record(QStringLiteral("button:%1:%2").arg(title).arg(enabled));
}

int RecordingObserver::runAlert(const DiscPrintAlert& alert)
{
    {
        std::lock_guard lock(mMutex);
        QStringList buttons;
        for (const sw::AlertButton& each : alert.buttons)
            buttons << button(each);
        mAlerts.append(alert.title + "|" + alert.message + "|" + buttons.join(","));
        mEvents.append("alert:" + alert.title);
    }
    // Called after the lock's scope ends, so the script may read events() itself.
    return answer ? answer(alert) : 1;
}

void RecordingObserver::replyToApplicationShouldTerminate(bool quit)
{
    record(QStringLiteral("reply:%1").arg(quit));
}

QStringList RecordingObserver::events() const
{
    std::lock_guard lock(mMutex);
    return mEvents;
}

QStringList RecordingObserver::alerts() const
{
    std::lock_guard lock(mMutex);
    return mAlerts;
}

std::vector<DiscPrintProgress> RecordingObserver::progress() const
{
    std::lock_guard lock(mMutex);
    return mProgress;
}

int RecordingObserver::count(const QString& event) const
{
    std::lock_guard lock(mMutex);
    return int(mEvents.count(event));
}

DiscPrintTiming fastTiming(const double* clock)
{
    DiscPrintTiming timing;
    timing.sleep = [](std::chrono::milliseconds duration) {
        std::this_thread::sleep_for(std::chrono::microseconds(duration.count() > 0 ? 100 : 20));
    };
    // Reads through the pointer at each call, so the clock variable must outlive the timing.
    timing.now = [clock] { return clock ? *clock : 0.0; };
    return timing;
}
