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
    // (none: to come forward) and true is answered, the caller then ends.
    static bool handOverToRunningInstance(const QStringList& paths);

public slots:
    // Nothing comes back over the bus as "nil": such commands answer false.
    // While a command of the window waits for a picture from outside
    // (PictureWork::waiting), a command that would change something is refused
    // with the error "com.quoinmark.sleevewright.Error.Busy" saying so: run then,
    // it would run inside the waiting command; a command the suite runs after
    // answering (open, close, quit) runs once the wait has ended.
    QDBusVariant setNumberOfImportingRecordsScript(const QVariantMap& arguments, const QDBusMessage& message);
    bool setCurrentImportingRecordIndexScript(const QVariantMap& arguments, const QDBusMessage& message);
    void terminateScriptExecution(const QVariantMap& arguments);
    void terminateLightScribePrinting(const QVariantMap& arguments);
    QDBusVariant wizardOpenAssistantScriptCommand(const QVariantMap& arguments, const QDBusMessage& message);
    QDBusVariant wizardOpenBlankDocumentScriptCommand(const QVariantMap& arguments,
                                                      const QDBusMessage& message);

    // ---- the standard suite. Commands that may ask the user (opening,
    // closing, quitting) are answered first and run afterwards, so that a
    // caller never waits on a dialog.
    // Whether every path names an existing file or folder; those are opened.
    bool open(const QStringList& paths);
    // One dictionary per document: "name", "path" (empty while untitled), "edited".
    QVariantList documents();
    // The document by path or name (empty: the first) written to the path
    // (empty: its own file); whether it was written. A file another open
    // document uses is refused, with a message in the log.
    bool save(const QString& document, const QString& path, const QDBusMessage& message);
    // Whether the document was found; closing asks about unsaved changes.
    // A close waits while a dialog, sheet, alert or panel works on the
    // document, a quit while one works on any document; dialogs over none
    // (the assistant) the quit ends.
    bool close(const QString& document);
    void quit();

private:
    static CCDDocument* documentNamed(const QString& document);
    // The open document other than `except` whose file is at the path; null when none.
    static const CCDDocument* documentAtPath(const QString& path, const CCDDocument* except);
};
