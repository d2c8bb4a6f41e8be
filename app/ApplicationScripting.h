#pragma once
// The application's own scripting commands: the counters and stop flags that
// the import loaders' scripts drive, and the commands that open the
// new-document assistant or a blank document. Each handler takes its
// arguments dictionary; integer arguments read as 0 when missing or negative.
// Main thread only.

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class ApplicationScripting
{
public:
    // "count": the record count of the run in progress. Answers nothing.
    static QVariant setNumberOfImportingRecordsScript(const QVariantMap& arguments);
    // "index": the current record of the run in progress. Answers whether the
    // user asked the script to stop, with or without a run.
    static QVariant setCurrentImportingRecordIndexScript(const QVariantMap& arguments);
    static void terminateScriptExecution(const QVariantMap& arguments);
    static void terminateLightScribePrinting(const QVariantMap& arguments);

    // "withType" ("msc", "pht", "f&d", "dvr", "gnl"): the category title it
    // stands for; empty for any other code.
    static QString categoryForType(const QString& code);
    // The parameters the assistant is opened with: {"catName", "designElementID"
    // "11"} for a known category, else none.
    static QVariantMap assistantParameters(const QString& code);

    // How the two document commands reach the application: the assistant
    // opener (called after the current command has been answered) and the
    // blank document. Without them the commands do nothing. While a command
    // of the window waits for a picture from outside, both open once it has
    // ended: in the wait they would open inside that command.
    using AssistantOpener = std::function<void(const QVariantMap& parameters)>;
    using BlankDocumentOpener = std::function<void()>;
    static void setOpeners(AssistantOpener assistant, BlankDocumentOpener blank);
    static QVariant wizardOpenAssistantScriptCommand(const QVariantMap& arguments);
    static QVariant wizardOpenBlankDocumentScriptCommand(const QVariantMap& arguments);

    // The integer value of an argument; missing, unreadable and negative count as 0.
    static unsigned argument(const QVariantMap& arguments, const QString& key);
};
