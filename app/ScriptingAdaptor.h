#pragma once
// The scripting commands on the session bus: service
// "com.quoinmark.sleevewright", object "/Application", each command taking
// its arguments dictionary (a{sv}); beside them the standard document suite
// (open, documents, save, close, quit). A second start hands its files to the
// instance that holds the name, so that two processes never share defaults.
#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class CCDMainController;
class CCDDocument;

class ScriptingAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.quoinmark.sleevewright.Application")
public:
    static constexpr char kService[] = "com.quoinmark.sleevewright";
    static constexpr char kPath[] = "/Application";

    explicit ScriptingAdaptor(QObject* application);

    // Puts the application's object on the session bus under the service
    // name; false when there is no bus or the name is taken.
    static bool registerOnSessionBus(QObject* application);
    // The documents the suite works on (null: the suite answers false and
    // empty lists). Not owned.
    static void setDocumentController(CCDMainController* controller);
    // When another process holds the name: it is asked to open the files
    // (none: to come forward) and true is answered once it has them, the
    // caller then ends. It answers once they are open, which a command
    // waiting for a picture or a question to the user may hold past the
    // call's time: while it still holds the name then, it has them.
    static bool handOverToRunningInstance(const QStringList& paths);

public slots:
    // Nothing comes back over the bus as "nil": such commands answer false.
    // They answer at once, also while a command of the window waits for a
    // picture from outside (PictureWork::waiting); what they open opens once
    // that command has ended.
    QDBusVariant setNumberOfImportingRecordsScript(const QVariantMap& arguments);
    bool setCurrentImportingRecordIndexScript(const QVariantMap& arguments);
    void terminateScriptExecution(const QVariantMap& arguments);
    void terminateLightScribePrinting(const QVariantMap& arguments);
    QDBusVariant wizardOpenAssistantScriptCommand(const QVariantMap& arguments);
    QDBusVariant wizardOpenBlankDocumentScriptCommand(const QVariantMap& arguments);

    // ---- the standard suite. While a command of the window waits for a
    // picture from outside, a command that would change something runs once
    // that command has ended (run in the wait, it would run inside it). A
    // command that runs later (in a wait, and those that may ask the user:
    // opening, closing, quitting) is answered once it has run, with its own
    // result; the value returned here then goes nowhere, nor does the answer
    // of a call from within the process (no message of the bus).
    // Whether every path names an existing file or folder that opened.
    bool open(const QStringList& paths, const QDBusMessage& message);
    // One dictionary per document: "name", "path" (empty while untitled), "edited".
    QVariantList documents();
    // The document by path or name (empty: the first) written to the path
    // (empty: its own file); whether it was written. A file another open
    // document uses is refused, with a message in the log.
    bool save(const QString& document, const QString& path, const QDBusMessage& message);
    // Whether the document closed: false when none has the name or the user
    // kept it when asked about its unsaved changes. A close waits while a
    // dialog, sheet, alert or panel works on the document, a quit while one
    // works on any document; dialogs over none (the assistant) the quit ends.
    bool close(const QString& document, const QDBusMessage& message);
    // Whether the application ends: false when it may not now (a disc being
    // burnt) or the user cancelled one of its questions.
    bool quit(const QDBusMessage& message);

private:
    static CCDDocument* documentNamed(const QString& document);
    static bool saveNow(const QString& document, const QString& path);
    // The open document other than `except` whose file is at the path; null when none.
    static const CCDDocument* documentAtPath(const QString& path, const CCDDocument* except);
};
