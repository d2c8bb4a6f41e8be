#pragma once
// The application's scripting object on a session bus of the test's own, its
// scripts sent from a connection of their own, as another process's are. The
// session bus is the process's: one of these a test class.
#include "PrivateSessionBus.h"
#include "app/ScriptingAdaptor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QTest>

class ScriptingBus
{
public:
    explicit ScriptingBus(const QString& client) : m_client(client) {}
    ~ScriptingBus() { QDBusConnection::disconnectFromBus(m_client); }
    ScriptingBus(const ScriptingBus&) = delete;
    ScriptingBus& operator=(const ScriptingBus&) = delete;

    // The application's object on the bus; false without a dbus-daemon.
    bool start(QObject* application)
    {
        if (!m_bus.start())
            return false;
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());
        return ScriptingAdaptor::registerOnSessionBus(application) &&
               QDBusConnection::connectToBus(m_bus.address(), m_client).isConnected();
    }

    QDBusPendingCall send(const QString& command, const QVariantList& arguments = {}) const
    {
        QDBusMessage message = QDBusMessage::createMethodCall(
            QLatin1String(ScriptingAdaptor::kService), QLatin1String(ScriptingAdaptor::kPath),
            QStringLiteral("com.quoinmark.sleevewright.Application"), command);
        message.setArguments(arguments);
        return QDBusConnection(m_client).asyncCall(message, 60000);
    }

    // Returns once the commands sent before have reached the application, the
    // event loop running meanwhile: it takes them in order, and answers this
    // one at once.
    bool delivered() const
    {
        const QDBusPendingCall probe = send(QStringLiteral("documents"));
        return QTest::qWaitFor([&probe] { return probe.isFinished(); }, 60000) && !probe.isError();
    }

    // A finished call's answer (a variant's content); invalid for an error or no answer.
    static QVariant answerOf(const QDBusPendingCall& call)
    {
        if (!call.isFinished() || call.isError())
            return {};
        const QVariant first = call.reply().arguments().value(0);
        return first.userType() == qMetaTypeId<QDBusVariant>() ? first.value<QDBusVariant>().variant()
                                                               : first;
    }

private:
    PrivateSessionBus m_bus;
    QString m_client;
};
