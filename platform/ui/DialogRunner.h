#pragma once
// Every modal run, sheet, alert and file panel of the application goes through
// here, so that tests can answer them by name instead of the screen. Codes are
// the platform's: panels 1 OK, 0 Cancel; alerts 1000, 1001, 1002 by button, in
// the request's order (the desktop lays them out by their roles); stopModal
// gives the run the code it is handed.
//
// With a handler installed (tests) nothing is shown: the handler answers each
// request at once, and sheets end before begin…Sheet returns. Main thread only.
#include "platform/AlertButton.h"

#include <QList>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QObject;
class QWidget;

namespace sw {

struct AlertRequest
{
    enum Style { Warning, Informational, Critical };
    QString name; // how a test script knows it
    QString messageText;
    QString informativeText;
    AlertButtons buttons; // the first is the default; none: "OK"
    Style style = Warning;
    QWidget* window = nullptr; // begin…Sheet: the window the alert belongs to
};

struct FilePanelRequest
{
    QString name;
    QString title;
    // Where the panel opens; none: where the user last chose in a panel of this
    // name, else the usual folder for such files.
    QString directory;
    QStandardPaths::StandardLocation usualFolder = QStandardPaths::HomeLocation;
    QString fileName;      // save panels: the proposed name
    QStringList fileTypes; // extensions without the dot; empty: any file
    bool allowsMultipleSelection = false;
    bool choosesFolders = false; // open panels: folders only, no files
    QString prompt;              // the confirming button's title; empty: the platform's
    QWidget* window = nullptr;
    // Extra controls under the panel's own (check boxes); lent for the run, the
    // caller keeps it and reads it afterwards.
    QWidget* accessoryView = nullptr;
};

struct FilePanelResult
{
    int code = 0; // DialogRunner::OKButton or CancelButton
    QStringList paths;
};

class DialogRunner
{
public:
    enum : int {
        CancelButton = 0,
        OKButton = 1,
        AlertFirstButtonReturn = 1000,
        AlertSecondButtonReturn = 1001,
        AlertThirdButtonReturn = 1002,
        RunStoppedResponse = -1000,
        RunAbortedResponse = -1001,
    };

    // Answers in place of the screen.
    class Handler
    {
    public:
        virtual ~Handler();
        // A dialog run modally or as a sheet: the code it ends with.
        virtual int runDialog(QDialog* dialog, const QString& name) = 0;
        virtual int runAlert(const AlertRequest& request) = 0;
        virtual FilePanelResult runOpenPanel(const FilePanelRequest& request) = 0;
        virtual FilePanelResult runSavePanel(const FilePanelRequest& request) = 0;
    };
    // Null: the screen.
    static void setHandler(Handler* handler);
    static Handler* handler();

    // Runs the dialog application-modally until stopModal (or its own accept
    // or reject: 1 or 0).
    static int runModal(QDialog* dialog, const QString& name);
    // Ends a modal run or a sheet with the code.
    static void stopModal(QDialog* dialog, int code);
    // Shows the dialog modal to the window; didEnd receives its code.
    static void beginSheet(QDialog* sheet, QWidget* window, const QString& name,
                           std::function<void(int code)> didEnd = {});
    static void endSheet(QDialog* sheet, int code) { stopModal(sheet, code); }

    static int runAlert(const AlertRequest& request);
    static void beginAlertSheet(const AlertRequest& request, std::function<void(int code)> didEnd);

    // A folder whose extension is one of fileTypes is a document package:
    // chosen as a file, never entered.
    static FilePanelResult runOpenPanel(const FilePanelRequest& request);
    // The chosen path carries the first file type as its extension.
    static FilePanelResult runSavePanel(const FilePanelRequest& request);

    // Whether a run or sheet is on the screen (runs a handler answers are not).
    static bool isRunningModal();
    // Ends every modal run and sheet on the screen with RunAbortedResponse
    // (before quitting). Handled requests have ended already.
    static void abortModal();

    // The documents that running dialogs, sheets, alerts and panels work on,
    // handled ones included: the document of the window each run belongs to
    // (a sheet's window, the request's window, the dialog's parent; a run with
    // none belongs to the run it was started inside). Closing one of them now
    // would free it under a caller waiting in the run.
    static QList<QObject*> documentsInUse();
    // Whether a caller waits in a run, handled ones included: a command is under way.
    static bool callerWaits();
    // Calls once, from the event loop, after the next run has ended (its caller
    // has gone on by then).
    static void whenRunEnds(std::function<void()> call);

    // A run with no dialog of its own (a command waiting for a picture from
    // outside, its sheet not shown yet): its caller waits in it, in the window.
    class Holding
    {
    public:
        explicit Holding(QWidget* window);
        ~Holding();
        Holding(const Holding&) = delete;
        Holding& operator=(const Holding&) = delete;

    private:
        quint64 m_id;
    };
};

} // namespace sw
