#pragma once
// What a disc print job shows and asks: the job window implements it, tests
// script it. Calls come from the job's worker threads; an implementation that
// touches widgets carries them over to the main thread, and runAlert returns
// only when the user has answered.

#include "platform/AlertButton.h"

#include <QString>
#include <QStringList>

struct DiscPrintProgress
{
    double maximum = 0;
    double value = 0;
    bool indeterminate = true;
    bool animating = true;
};

struct DiscPrintAlert
{
    QString title;
    QString message;
    // The first is the default button (answer 1), the others answer 0.
    sw::AlertButtons buttons;
    bool informational = false;
};

class DiscPrintObserver
{
public:
    virtual ~DiscPrintObserver() = default;

    virtual void showWindow() {}
    // Closes the job window and clears its first responder.
    virtual void closeWindow() {}
    virtual void setStatus(const QString& status) { (void)status; }
    virtual void setProgress(const DiscPrintProgress& progress) { (void)progress; }
    virtual void setButton(const QString& title, bool enabled)
    {
        (void)title;
        (void)enabled;
    }
    // Runs the alert as a sheet on the job window; 1 for the default button, 0 for the other.
    virtual int runAlert(const DiscPrintAlert& alert)
    {
        (void)alert;
        return 1;
    }
    // The application asked to quit while the job ran and was told to wait.
    virtual void replyToApplicationShouldTerminate(bool quit) { (void)quit; }
};
