#pragma once
// The scripting commands on the session bus: service
// "com.quoinmark.sleevewright", object "/Application", each command taking
// its arguments dictionary (a{sv}).
#include <QDBusAbstractAdaptor>
#include <QDBusVariant>
#include <QVariantMap>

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

public slots:
    // Nothing comes back over the bus as "nil": such commands answer false.
    QDBusVariant setNumberOfImportingRecordsScript(const QVariantMap& arguments);
    bool setCurrentImportingRecordIndexScript(const QVariantMap& arguments);
    void terminateScriptExecution(const QVariantMap& arguments);
    void terminateLightScribePrinting(const QVariantMap& arguments);
    QDBusVariant wizardOpenAssistantScriptCommand(const QVariantMap& arguments);
    QDBusVariant wizardOpenBlankDocumentScriptCommand(const QVariantMap& arguments);
};
