#include "app/ScriptingAdaptor.h"

#include "app/ApplicationScripting.h"
#include "app/CCDMainController.h"
#include "document/CCDDocument.h"
#include "platform/Log.h"
#include "platform/Strings.h"
#include "platform/picture/PictureWork.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/DialogRunner.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

QPointer<CCDMainController>& documentController()
{
    static QPointer<CCDMainController> controller;
    return controller;
}

using Work = std::function<void(CCDMainController&)>;
// Whether the work must wait, given the documents running dialogs work on.
using Held = std::function<bool(const QList<QObject*>& inUse)>;

void runWhenFree(Work work, Held held)
{
    CCDMainController* controller = documentController();
    if (!controller)
        return;
    // A command waiting for a picture from outside ends first: this would run inside it.
    if (sw::PictureWork::waiting() || (held && held(sw::DialogRunner::documentsInUse()))) {
        sw::DialogRunner::whenRunEnds([work = std::move(work), held = std::move(held)]() mutable {
            runWhenFree(std::move(work), std::move(held));
        });
        return;
    }
    work(*controller);
}

// Runs after the current call has been answered and, when `held` says so,
// after the dialogs working on what it would close have ended: closing a
// document under Page Setup or the export options would free what the dialog
// writes to once it returns.
void afterAnswer(Work work, Held held = {})
{
    QTimer::singleShot(0, qApp, [work = std::move(work), held = std::move(held)]() mutable {
        runWhenFree(std::move(work), std::move(held));
    });
}

// A script's relative path would resolve against this process's folder, not the script's.
bool isScriptedPath(const QString& path)
{
    return QFileInfo(path).isAbsolute();
}

bool hasBus()
{
    // Without an address the bus library would launch a bus of its own.
    return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") &&
           QDBusConnection::sessionBus().isConnected();
}

// The bus has no empty answer: commands answering nothing give false.
QDBusVariant answer(const QVariant& value)
{
    return QDBusVariant(value.isValid() ? value : QVariant(false));
}

// While a command of the window waits for a picture from outside, a script's command that would change
// something is refused, saying why: run now, it would run inside the waiting command.
bool refusedWhileWaiting(const QDBusMessage& message)
{
    if (!sw::PictureWork::waiting())
        return false;
    const QString why = swTr("Sleevewright is waiting for a picture to be read, so the command was not run. "
                             "Try it again once the wait has ended.");
    SW_LOG() << "A script's command was refused:" << why;
    if (message.type() == QDBusMessage::MethodCallMessage) {
        message.setDelayedReply(true);
        QDBusConnection::sessionBus().send(
            message.createErrorReply(QStringLiteral("com.quoinmark.sleevewright.Error.Busy"), why));
    }
    return true;
}

} // namespace

ScriptingAdaptor::ScriptingAdaptor(QObject* application) : QDBusAbstractAdaptor(application) {}

bool ScriptingAdaptor::registerOnSessionBus(QObject* application)
{
    if (!hasBus())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!application->findChild<ScriptingAdaptor*>(QString(), Qt::FindDirectChildrenOnly))
        new ScriptingAdaptor(application);
    if (!bus.registerObject(QLatin1String(kPath), application))
        return false;
    if (bus.registerService(QLatin1String(kService)))
        return true;
    bus.unregisterObject(QLatin1String(kPath));
    return false;
}

QDBusVariant ScriptingAdaptor::setNumberOfImportingRecordsScript(const QVariantMap& arguments,
                                                                 const QDBusMessage& message)
{
    if (refusedWhileWaiting(message))
        return answer(QVariant());
    return answer(ApplicationScripting::setNumberOfImportingRecordsScript(arguments));
}

bool ScriptingAdaptor::setCurrentImportingRecordIndexScript(const QVariantMap& arguments,
                                                            const QDBusMessage& message)
{
    if (refusedWhileWaiting(message))
        return false;
    return ApplicationScripting::setCurrentImportingRecordIndexScript(arguments).toBool();
}

void ScriptingAdaptor::terminateScriptExecution(const QVariantMap& arguments)
{
    ApplicationScripting::terminateScriptExecution(arguments);
}

void ScriptingAdaptor::terminateLightScribePrinting(const QVariantMap& arguments)
{
    ApplicationScripting::terminateLightScribePrinting(arguments);
}

QDBusVariant ScriptingAdaptor::wizardOpenAssistantScriptCommand(const QVariantMap& arguments,
                                                                const QDBusMessage& message)
{
    if (refusedWhileWaiting(message))
        return answer(QVariant());
    return answer(ApplicationScripting::wizardOpenAssistantScriptCommand(arguments));
}

QDBusVariant ScriptingAdaptor::wizardOpenBlankDocumentScriptCommand(const QVariantMap& arguments,
                                                                    const QDBusMessage& message)
{
    if (refusedWhileWaiting(message))
        return answer(QVariant());
    return answer(ApplicationScripting::wizardOpenBlankDocumentScriptCommand(arguments));
}

void ScriptingAdaptor::setDocumentController(CCDMainController* controller)
{
    documentController() = controller;
}

bool ScriptingAdaptor::handOverToRunningInstance(const QStringList& paths)
{
    if (!hasBus())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.interface()->isServiceRegistered(QLatin1String(kService)))
        return false;
    QStringList absolute;
    for (const QString& path : paths)
        absolute << QFileInfo(path).absoluteFilePath();
    QDBusInterface running(QLatin1String(kService), QLatin1String(kPath),
                           QStringLiteral("com.quoinmark.sleevewright.Application"), bus);
    // Any answer means the running instance has the files; files it refused it reports itself.
    const QDBusMessage reply = running.call(QStringLiteral("open"), absolute);
    return reply.type() == QDBusMessage::ReplyMessage;
}

CCDDocument* ScriptingAdaptor::documentNamed(const QString& document)
{
    CCDMainController* controller = documentController();
    if (!controller || controller->documents().empty())
        return nullptr;
    if (document.isEmpty())
        return controller->documents().front().get();
    for (const auto& open : controller->documents())
        if (open->fileName() == document || open->displayName() == document)
            return open.get();
    return nullptr;
}

const CCDDocument* ScriptingAdaptor::documentAtPath(const QString& path, const CCDDocument* except)
{
    const auto same = [](const QString& a, const QString& b) {
        const QString canonicalA = QFileInfo(a).canonicalFilePath();
        return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath() ||
               (!canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath());
    };
    if (CCDMainController* controller = documentController())
        for (const auto& open : controller->documents())
            if (open.get() != except && !open->fileName().isEmpty() && same(open->fileName(), path))
                return open.get();
    return nullptr;
}

bool ScriptingAdaptor::open(const QStringList& paths)
{
    if (!documentController())
        return false;
    QStringList existing;
    for (const QString& path : paths)
        if (isScriptedPath(path) && QFileInfo::exists(path))
            existing << path;
    afterAnswer([existing](CCDMainController& controller) {
        if (!existing.isEmpty() || controller.documents().empty()) {
            controller.openFiles(existing);
            return;
        }
        if (QWidget* window = sw::ActionRouter::mainWindow()) {
            window->raise();
            window->activateWindow();
        }
    });
    return existing.size() == paths.size();
}

QVariantList ScriptingAdaptor::documents()
{
    QVariantList out;
    if (CCDMainController* controller = documentController())
        for (const auto& document : controller->documents())
            out << QVariantMap{{QStringLiteral("name"), document->displayName()},
                               {QStringLiteral("path"), document->fileName()},
                               {QStringLiteral("edited"), document->isDocumentEdited()}};
    return out;
}

bool ScriptingAdaptor::save(const QString& document, const QString& path, const QDBusMessage& message)
{
    if (refusedWhileWaiting(message))
        return false;
    CCDDocument* target = documentNamed(document);
    if (!target)
        return false;
    if (!path.isEmpty() && !isScriptedPath(path))
        return false;
    const QString file = path.isEmpty() ? target->fileName() : QFileInfo(path).absoluteFilePath();
    // An untitled document has no file to go to: the script names one.
    if (file.isEmpty())
        return false;
    // Two open documents on one file: each save would silently undo the other's.
    if (const CCDDocument* other = documentAtPath(file, target)) {
        SW_LOG() << swTr("The document \u201c%1\u201d is not saved to \u201c%2\u201d: the open document "
                         "\u201c%3\u201d uses that file.")
                        .arg(target->displayName(), file, other->displayName());
        return false;
    }
    if (!target->writeToPath(file))
        return false;
    documentController()->noteNewRecentDocument(file);
    return true;
}

bool ScriptingAdaptor::close(const QString& document)
{
    CCDDocument* target = documentNamed(document);
    if (!target)
        return false;
    const QPointer<CCDDocument> guarded(target);
    afterAnswer(
        [guarded](CCDMainController& controller) {
            if (guarded)
                controller.closeDocument(guarded);
        },
        [guarded](const QList<QObject*>& inUse) { return guarded && inUse.contains(guarded.data()); });
    return true;
}

void ScriptingAdaptor::quit()
{
    // Dialogs over no document (the assistant) hold nothing a quit frees: the quit ends them.
    afterAnswer([](CCDMainController& controller) { controller.terminate(nullptr); },
                [](const QList<QObject*>& inUse) { return !inUse.isEmpty(); });
}
