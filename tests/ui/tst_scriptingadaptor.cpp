// The scripting commands as the session bus carries them; a second start
// handing its files to a running instance that is slow to answer.
#include "PrivateSessionBus.h"
#include "TestSupport.h"
#include "app/ScriptingAdaptor.h"
#include "foundation/CAEnvironment.h"
#include "import/BackgroundLoader.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDir>
#include <QScopeGuard>

namespace {

// A running instance busy with a command that waits for a picture, or with a question to the
// user: it takes the files and answers once that has ended.
class BusyInstance : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.quoinmark.sleevewright.Application")
public slots:
    bool open(const QStringList& paths, const QDBusMessage& message)
    {
        message.setDelayedReply(true);
        held << paths;
        return false;
    }

public:
    QList<QStringList> held;
};

} // namespace

class TestScriptingAdaptor : public QObject
{
    Q_OBJECT

    QObject m_application;
    PrivateSessionBus m_bus;
    bool m_ownBus = false;

private slots:
    // Without a session (or beside a running application) the commands go over a bus of their own.
    void initTestCase()
    {
        m_ownBus = m_bus.start();
        if (m_ownBus)
            qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());
    }

    // The instance answers once the files are open, which may come after the call's time: it has
    // them all the same, and a second instance would share its preferences.
    void aLateAnswerStillHandsTheFilesOver()
    {
        if (!m_ownBus)
            QSKIP("no session bus of the test's own (dbus-daemon)");
        const QString connection = QStringLiteral("busy instance");
        QDBusConnection instance = QDBusConnection::connectToBus(m_bus.address(), connection);
        BusyInstance busy;
        QVERIFY(instance.registerObject(QLatin1String(ScriptingAdaptor::kPath), &busy,
                                        QDBusConnection::ExportAllSlots));
        QVERIFY(instance.registerService(QLatin1String(ScriptingAdaptor::kService)));
        const auto gone = qScopeGuard([&] {
            instance.unregisterService(QLatin1String(ScriptingAdaptor::kService));
            instance.unregisterObject(QLatin1String(ScriptingAdaptor::kPath));
            QDBusConnection::disconnectFromBus(connection);
        });
        const QString file = QDir::temp().absoluteFilePath(QStringLiteral("Handed Over.slvdoc"));
        QVERIFY(ScriptingAdaptor::handOverToRunningInstance({file}));
        QTRY_COMPARE(busy.held, QList<QStringList>{{file}});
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
