/*
 * Installs itself as the dialog handler for as long as it lives and answers each request at once,
 * so commands run without a user while a test reads the alerts in order.
 */
#pragma once
// Records the alerts a test's canvas runs, answering each with its first button.
#include "platform/ui/DialogRunner.h"

#include <QList>

struct AlertRecorder : sw::DialogRunner::Handler
{
    QList<sw::AlertRequest> shown;
    AlertRecorder() { sw::DialogRunner::setHandler(this); }
    // Clears the handler instead of restoring an earlier one, so two recorders must not overlap.
    ~AlertRecorder() override { sw::DialogRunner::setHandler(nullptr); }
    int runDialog(QDialog*, const QString&) override { return 0; }
    int runAlert(const sw::AlertRequest& request) override
    {
        shown << request;
        return sw::DialogRunner::AlertFirstButtonReturn;
    }
    sw::FilePanelResult runOpenPanel(const sw::FilePanelRequest&) override { return {}; }
    sw::FilePanelResult runSavePanel(const sw::FilePanelRequest&) override { return {}; }
};
