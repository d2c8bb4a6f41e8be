// The scripting commands as the session bus carries them.
#include "PrivateSessionBus.h"
#include "TestSupport.h"
#include "app/ScriptingAdaptor.h"
#include "foundation/CAEnvironment.h"
#include "import/BackgroundLoader.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>

class TestScriptingAdaptor : public QObject
{
    Q_OBJECT

    QObject m_application;
    PrivateSessionBus m_bus;

private slots:
    // Without a session (or beside a running application) the commands go over a bus of their own.
    void initTestCase()
    {
        if (m_bus.start())
            qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());
    }

    void commandsAnswer()
    {
        auto* adaptor = new ScriptingAdaptor(&m_application);
        CAEnvironment::sharedEnvironment().setTerminateLightScribePrintingFlag(false);
        adaptor->terminateLightScribePrinting({});
        QVERIFY(CAEnvironment::sharedEnvironment().isTerminateLightScribePrintingFlag());
        CAEnvironment::sharedEnvironment().setTerminateLightScribePrintingFlag(false);
        // Nothing to answer: false goes over the bus.
        QCOMPARE(adaptor->setNumberOfImportingRecordsScript({{"count", 3}}).variant(), QVariant(false));
        const bool stop = CAEnvironment::sharedEnvironment().isTerminateScriptExecutionFlag();
        QCOMPARE(adaptor->setCurrentImportingRecordIndexScript({{"index", 1}}), stop);
        delete adaptor;
    }

    void overTheSessionBus()
    {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus (run under dbus-run-session)");
        QVERIFY(ScriptingAdaptor::registerOnSessionBus(&m_application));
        QDBusInterface application(QLatin1String(ScriptingAdaptor::kService),
                                   QLatin1String(ScriptingAdaptor::kPath),
                                   QStringLiteral("com.quoinmark.sleevewright.Application"));
        QVERIFY(application.isValid());
        CAEnvironment::sharedEnvironment().setTerminateLightScribePrintingFlag(false);
        // The call goes out and comes back to this process: answered asynchronously.
        QDBusPendingCall call =
            application.asyncCall(QStringLiteral("terminateLightScribePrinting"), QVariantMap());
        QTRY_VERIFY(CAEnvironment::sharedEnvironment().isTerminateLightScribePrintingFlag());
        CAEnvironment::sharedEnvironment().setTerminateLightScribePrintingFlag(false);
        QDBusPendingCall index = application.asyncCall(QStringLiteral("setCurrentImportingRecordIndexScript"),
                                                       QVariantMap{{"index", -4}});
        QTRY_VERIFY(index.isFinished());
        QDBusPendingReply<bool> reply = index;
        QVERIFY2(reply.isValid(), qPrintable(reply.error().message()));
        QCOMPARE(reply.value(), CAEnvironment::sharedEnvironment().isTerminateScriptExecutionFlag());
        // The application object is on the bus once.
        QObject other;
        QVERIFY(!ScriptingAdaptor::registerOnSessionBus(&other));
    }
};

SW_TEST(TestScriptingAdaptor)
#include "tst_scriptingadaptor.moc"
