#pragma once
// A scripted job window for the disc print tests: records what a job shows
// (from any thread) and answers its alerts through a script.

#include "printing/DiscPrintObserver.h"
#include "printing/DiscPrintTiming.h"

#include <functional>
#include <mutex>
#include <vector>

class RecordingObserver : public DiscPrintObserver
{
public:
    void showWindow() override { record("show"); }
    void closeWindow() override { record("close"); }
    void setStatus(const QString& status) override { record("status:" + status); }
    void setProgress(const DiscPrintProgress& progress) override;
    void setButton(const QString& title, bool enabled) override;
    int runAlert(const DiscPrintAlert& alert) override;
    void replyToApplicationShouldTerminate(bool quit) override;

    QStringList events() const;
    QStringList alerts() const; // "title|message|title:role,title:role"
    std::vector<DiscPrintProgress> progress() const;
    int count(const QString& event) const;

    // Answers each alert; the default button (1) when unset.
    std::function<int(const DiscPrintAlert&)> answer;

private:
    void record(const QString& event);

    mutable std::mutex mMutex;
    QStringList mEvents;
    QStringList mAlerts;
    std::vector<DiscPrintProgress> mProgress;
};

// Sleeps cut to microseconds and a clock the test sets.
DiscPrintTiming fastTiming(const double* clock = nullptr);
