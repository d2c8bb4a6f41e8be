// The real application driven over a private session bus, without a display
// and on an X server of its own: the scripted assistant finished by a second
// command, the document suite, a restart with the saved file and a second
// start handing its file to the running instance.
#include "PrivateSessionBus.h"
#include "TestSupport.h"
#include "document/CCDDocument.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/document/CFTCDDocument.h"
#include "platform/Defaults.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kService = QStringLiteral("com.quoinmark.sleevewright");
const QString kPath = QStringLiteral("/Application");
const QString kInterface = QStringLiteral("com.quoinmark.sleevewright.Application");
constexpr int kStartTimeout = 30000;

} // namespace

class TestScriptingEndToEnd : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    PrivateSessionBus m_bus;
    QString m_address;

    QDBusConnection bus() const { return QDBusConnection(QStringLiteral("e2e")); }

    QProcessEnvironment environment(bool onDisplay) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"),
                   onDisplay ? QStringLiteral("xcb") : QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir.filePath(QStringLiteral("cache")));
        env.remove(QStringLiteral("SW_RESOURCES_DIR"));
        return env;
    }

    // On a display of its own (an X server for the run) or on no display at all.
    void start(QProcess& app, const QStringList& arguments)
    {
        QFETCH(bool, onDisplay);
        app.setProcessEnvironment(environment(onDisplay));
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (onDisplay)
            app.start(QStringLiteral("xvfb-run"),
                      QStringList{QStringLiteral("-a"), QStringLiteral(SW_APP_BINARY)} + arguments);
        else
            app.start(QStringLiteral(SW_APP_BINARY), arguments);
        QVERIFY(app.waitForStarted());
    }

    bool onBus() const { return bus().interface()->isServiceRegistered(kService); }

    QDBusMessage call(const QString& method, const QVariantList& arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
        message.setArguments(arguments);
        return bus().call(message, QDBus::Block, kStartTimeout);
    }

    QVariantList documents()
    {
        const QDBusMessage reply = call(QStringLiteral("documents"));
        QVariantList out;
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return out;
        for (const QVariant& entry : qdbus_cast<QVariantList>(reply.arguments().front())) {
            const QVariant value =
                entry.canConvert<QDBusVariant>() ? entry.value<QDBusVariant>().variant() : entry;
            out << (value.canConvert<QDBusArgument>() ? qdbus_cast<QVariantMap>(value.value<QDBusArgument>())
                                                      : value.toMap());
        }
        return out;
    }

    QVariantMap documentWhere(const QString& key, const QVariant& value)
    {
        for (const QVariant& entry : documents())
            if (entry.toMap().value(key) == value)
                return entry.toMap();
        return {};
    }

    void quit(QProcess& app)
    {
        // Answered before the process ends.
        const QDBusMessage reply = call(QStringLiteral("quit"));
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(reply.arguments().value(0), QVariant(true));
        QVERIFY(app.waitForFinished(kStartTimeout));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!onBus(), kStartTimeout);
    }

private slots:
    void initTestCase()
    {
        if (!m_bus.start())
            QSKIP("no dbus-daemon");
        m_address = m_bus.address();
        QVERIFY(QDBusConnection::connectToBus(m_address, QStringLiteral("e2e")).isConnected());
        // No assistant at launch: the script opens it.
        const QString config = m_dir.filePath(QStringLiteral("config/Quoinmark Software/Sleevewright"));
        QVERIFY(QDir().mkpath(config));
        sw::Defaults defaults(config + QStringLiteral("/Sleevewright.plist"));
        defaults.setBool(false, QStringLiteral("FTAssistantStart"));
        defaults.synchronize();
    }

    void cleanupTestCase() { QDBusConnection::disconnectFromBus(QStringLiteral("e2e")); }

    void assistantSaveRestartAndHandOver_data()
    {
        QTest::addColumn<bool>("onDisplay");
        QTest::newRow("no display") << false;
        QTest::newRow("X display") << true;
    }

    void assistantSaveRestartAndHandOver()
    {
        QFETCH(bool, onDisplay);
        if (onDisplay && QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
            QSKIP("no xvfb-run");
        const QString folder = m_dir.filePath(QString::fromUtf8(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(folder));
        const QString saved = folder + QStringLiteral("/From Template.slvdoc");
        QProcess app;
        start(app, {});
        QTRY_VERIFY_WITH_TIMEOUT(onBus(), kStartTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(documents().size(), 1, kStartTimeout); // the untitled one

        // The assistant on "Music"; a second command finishes it and opens another.
        call(QStringLiteral("wizardOpenAssistantScriptCommand"), {QVariantMap{{"withType", "msc"}}});
        call(QStringLiteral("wizardOpenAssistantScriptCommand"), {QVariantMap{{"withType", "gnl"}}});
        QTRY_VERIFY_WITH_TIMEOUT(!documentWhere("edited", true).isEmpty(), kStartTimeout);
        const QString name = documentWhere("edited", true).value("name").toString();
        const QDBusMessage save = call(QStringLiteral("save"), {name, saved});
        QCOMPARE(save.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(save.arguments().value(0), QVariant(true));
        QVERIFY(documentWhere("edited", true).isEmpty());
        quit(app);

        // The saved file holds the template's design elements (the music album's two).
        CCDDocument document;
        QVERIFY(document.readFromPath(saved));
        QCOMPARE(document.designElementsCount(), 2u);

        QProcess again;
        start(again, {saved});
        QTRY_VERIFY_WITH_TIMEOUT(onBus(), kStartTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(!documentWhere("path", saved).isEmpty(), kStartTimeout);
        QCOMPARE(documentWhere("path", saved).value("edited"), QVariant(false));

        // A second start hands its file over and ends.
        const QString other = folder + QStringLiteral("/Other.slvdoc");
        QVERIFY(QFile::copy(saved + QStringLiteral("/doc.thread"), other));
        QProcess second;
        start(second, {other});
        QVERIFY(second.waitForFinished(kStartTimeout));
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!documentWhere("path", other).isEmpty(), kStartTimeout);
        quit(again);
    }

    // A received package whose preview folder links to the user's keys, opened
    // and saved by a script over itself and under a new name: neither file
    // holds the key.
    void scriptedSaveOfAReceivedPackage_data()
    {
        QTest::addColumn<bool>("onDisplay");
        QTest::newRow("no display") << false;
    }
    void scriptedSaveOfAReceivedPackage()
    {
        const QString folder = m_dir.filePath(QStringLiteral("received"));
        const QString keys = m_dir.filePath(QStringLiteral("home/.ssh"));
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(keys));
        const QString path = folder + QStringLiteral("/Sent.slvdoc");
        {
            CCDDocument sent;
            auto* box = new CFTFilledBasicShape(150, 30, 40, 40, nullptr);
            box->SetFilled(true);
            sent.ftDocument()->AddObject(box, 0, false);
            QVERIFY(sent.writeToPath(path));
        }
        const QByteArray secret = "-----BEGIN OPENSSH PRIVATE KEY-----\nc2NyaXB0ZWQ=\n";
        QFile key(keys + QStringLiteral("/PreviewDElement1.png"));
        QVERIFY(key.open(QIODevice::WriteOnly) && key.write(secret) == secret.size());
        key.close();
        QVERIFY(QDir(path + QStringLiteral("/Preview")).removeRecursively());
        QVERIFY(QFile::link(QStringLiteral("../../home/.ssh"), path + QStringLiteral("/Preview")));

        QProcess app;
        start(app, {path});
        QTRY_VERIFY_WITH_TIMEOUT(onBus(), kStartTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(!documentWhere("path", path).isEmpty(), kStartTimeout);
        const QString name = documentWhere("path", path).value("name").toString();
        const QString other = folder + QStringLiteral("/Copy.slvdoc");
        for (const QString& target : {QString(), other}) {
            const QDBusMessage save = call(QStringLiteral("save"), {name, target});
            QCOMPARE(save.type(), QDBusMessage::ReplyMessage);
            QCOMPARE(save.arguments().value(0), QVariant(true));
        }
        quit(app);
        for (const QString& saved : {path, other}) {
            QDirIterator files(saved, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                QFile file(files.next());
                QVERIFY(!files.fileInfo().isSymLink() && file.open(QIODevice::ReadOnly));
                QVERIFY2(!file.readAll().contains(secret), qPrintable(file.fileName()));
            }
            QVERIFY(!QFileInfo(saved + QStringLiteral("/Preview")).isSymLink());
            QVERIFY(QImage(saved + QStringLiteral("/Preview/PreviewDElement1.png")).width() > 0);
        }
    }
};

SW_TEST(TestScriptingEndToEnd)
#include "tst_scriptingendtoend.moc"
