#include "app/ScriptingAdaptor.h"

#include "app/ApplicationScripting.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace {

// The bus has no empty answer: commands answering nothing give false.
QDBusVariant answer(const QVariant& value)
{
    return QDBusVariant(value.isValid() ? value : QVariant(false));
}

} // namespace

ScriptingAdaptor::ScriptingAdaptor(QObject* application) : QDBusAbstractAdaptor(application) {}

bool ScriptingAdaptor::registerOnSessionBus(QObject* application)
{
    // Without an address the bus library would launch a bus of its own.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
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
    return answer(ApplicationScripting::setNumberOfImportingRecordsScript(arguments));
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
    return answer(ApplicationScripting::wizardOpenAssistantScriptCommand(arguments));
}

QDBusVariant ScriptingAdaptor::wizardOpenBlankDocumentScriptCommand(const QVariantMap& arguments)
{
    return answer(ApplicationScripting::wizardOpenBlankDocumentScriptCommand(arguments));
}
