#include "app/ScriptingAdaptor.h"

#include "app/ApplicationScripting.h"
#include "app/CCDMainController.h"
#include "document/CCDDocument.h"
#include "platform/Log.h"
#include "platform/Strings.h"
#include "platform/picture/PictureWork.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/PictureWait.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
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

// The answer to a script's call once its command has run, sent by the connection the call came
// by. A call from within the process (no message of the bus) has nobody to answer.
class LaterAnswer
{
public:
    explicit LaterAnswer(const QDBusMessage& call) : m_call(call)
    {
        if (fromTheBus())
            m_call.setDelayedReply(true);
    }
    void operator()(bool answer) const
    {
        if (fromTheBus())
            QDBusConnection::sessionBus().send(m_call.createReply(answer));
    }
    // Returns once what was sent before has left the process (the bus reads a connection's
    // messages in order, and answers a call of its own once it has read it): before it ends.
    static void flush()
    {
        QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")),
            QDBus::Block);
    }

private:
    bool fromTheBus() const { return m_call.type() == QDBusMessage::MethodCallMessage; }

    QDBusMessage m_call;
};

using Work = std::function<void(CCDMainController&, const LaterAnswer&)>;
// Whether the work must wait, given the documents running dialogs work on.
using Held = std::function<bool(const QList<QObject*>& inUse)>;

void runWhenFree(Work work, Held held, LaterAnswer answer)
{
    // A command waiting for a picture from outside ends first: this would run inside it.
    sw::PictureWait::whenNoneWaits([work = std::move(work), held = std::move(held), answer]() mutable {
        CCDMainController* controller = documentController();
        if (!controller) {
            answer(false);
            return;
        }
        if (held && held(sw::DialogRunner::documentsInUse())) {
            sw::DialogRunner::whenRunEnds([work = std::move(work), held = std::move(held), answer]() mutable {
                runWhenFree(std::move(work), std::move(held), answer);
            });
            return;
        }
        work(*controller, answer);
    });
}

// Runs after the current call has returned and, when `held` says so, after the dialogs working on
// what it would close have ended: closing a document under Page Setup or the export options would
// free what the dialog writes to once it returns. Answered by the work, once it has run.
void runLater(const QDBusMessage& call, Work work, Held held = {})
{
    QTimer::singleShot(
        0, qApp, [work = std::move(work), held = std::move(held), answer = LaterAnswer(call)]() mutable {
            runWhenFree(std::move(work), std::move(held), answer);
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
QDBusVariant overTheBus(const QVariant& value)
{
    return QDBusVariant(value.isValid() ? value : QVariant(false));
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

QDBusVariant ScriptingAdaptor::setNumberOfImportingRecordsScript(const QVariantMap& arguments)
{
    return overTheBus(ApplicationScripting::setNumberOfImportingRecordsScript(arguments));
}

bool ScriptingAdaptor::setCurrentImportingRecordIndexScript(const QVariantMap& arguments)
{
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

QDBusVariant ScriptingAdaptor::wizardOpenAssistantScriptCommand(const QVariantMap& arguments)
{
    return overTheBus(ApplicationScripting::wizardOpenAssistantScriptCommand(arguments));
}

QDBusVariant ScriptingAdaptor::wizardOpenBlankDocumentScriptCommand(const QVariantMap& arguments)
{
    return overTheBus(ApplicationScripting::wizardOpenBlankDocumentScriptCommand(arguments));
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
    // A call of its own, not through an interface object, which would first ask the busy instance
    // what it offers.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(kService), QLatin1String(kPath),
        QStringLiteral("com.quoinmark.sleevewright.Application"), QStringLiteral("open"));
    call.setArguments({absolute});
    // Any answer means the running instance has the files; files it refused it reports itself. It
    // answers once they are open: none in the call's time, while it still holds the name, means it
    // has them all the same (a command of its window waits for a picture, or it asks the user).
    const QDBusMessage reply = bus.call(call, QDBus::Block);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    return QDBusError(reply).type() == QDBusError::NoReply &&
           bus.interface()->isServiceRegistered(QLatin1String(kService));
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

bool ScriptingAdaptor::open(const QStringList& paths, const QDBusMessage& message)
{
    if (!documentController())
        return false;
    QStringList existing;
    for (const QString& path : paths)
        if (isScriptedPath(path) && QFileInfo::exists(path))
            existing << path;
    const bool named = existing.size() == paths.size();
    runLater(message, [existing, named](CCDMainController& controller, const LaterAnswer& answer) {
        if (!existing.isEmpty() || controller.documents().empty()) {
            const bool opened = controller.openFiles(existing);
            answer(named && opened);
            return;
        }
        if (QWidget* window = sw::ActionRouter::mainWindow()) {
            window->raise();
            window->activateWindow();
        }
        answer(named);
    });
    return false;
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
    if (!sw::PictureWork::waiting())
        return saveNow(document, path);
    // Run in the wait, it would run inside the waiting command.
    sw::PictureWait::whenNoneWaits(
        [document, path, answer = LaterAnswer(message)] { answer(saveNow(document, path)); });
    return false;
}

bool ScriptingAdaptor::saveNow(const QString& document, const QString& path)
{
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

bool ScriptingAdaptor::close(const QString& document, const QDBusMessage& message)
{
    CCDDocument* target = documentNamed(document);
    if (!target)
        return false;
    const QPointer<CCDDocument> guarded(target);
    runLater(
        message,
        [guarded](CCDMainController& controller, const LaterAnswer& answer) {
            // Closed meanwhile (by its window): closed all the same.
            answer(!guarded || controller.closeDocument(guarded));
        },
        [guarded](const QList<QObject*>& inUse) { return guarded && inUse.contains(guarded.data()); });
    return false;
}

bool ScriptingAdaptor::quit(const QDBusMessage& message)
{
    // Dialogs over no document (the assistant) hold nothing a quit frees: the quit ends them.
    runLater(
        message,
        [](CCDMainController& controller, const LaterAnswer& answer) {
            // A quit under way already (its questions, a burn's end) decides this one too.
            QObject::connect(
                &controller, &CCDMainController::terminationDecided, &controller,
                [answer](bool quits) {
                    answer(quits);
                    if (quits)
                        LaterAnswer::flush();
                },
                Qt::SingleShotConnection);
            controller.terminate(nullptr);
        },
        [](const QList<QObject*>& inUse) { return !inUse.isEmpty(); });
    return false;
}
