// A command that waits by name for a picture from outside (Insert Image for
// the picture's size, Export for the pictures it draws), its reading held by
// the test, takes no other command meanwhile: a script's close or quit over
// the session bus and the window manager's close of the document window come
// once the command has ended, a script's save is refused as busy. The user's
// Stop in such a wait is told as a stop, never as a damaged file.
#include "DialogScript.h"
#include "DocumentAppTesting.h"
#include "HeldHelper.h"
#include "PictureWaitTesting.h"
#include "PrivateSessionBus.h"
#include "TestSupport.h"
#include "app/ScriptingAdaptor.h"
#include "canvas/CCDDocView.h"
#include "platform/UndoManager.h"
#include "platform/ui/ActionRouter.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QFileInfo>
#include <QMainWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <qpa/qwindowsysteminterface.h>

#include <optional>

namespace {

const QString kScriptClient = QStringLiteral("picturewaits");

// Whether the window's own close events came as the window manager's (spontaneous); asked before the
// filters installed earlier.
class CloseWatch : public QObject
{
public:
    explicit CloseWatch(const QWidget* window) : m_window(window) { qApp->installEventFilter(this); }
    ~CloseWatch() override { qApp->removeEventFilter(this); }
    CloseWatch(const CloseWatch&) = delete;
    CloseWatch& operator=(const CloseWatch&) = delete;

    QList<bool> spontaneous;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Close)
            spontaneous << event->spontaneous();
        return false;
    }

private:
    const QWidget* m_window;
};

} // namespace

class TestPictureWaits : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    PrivateSessionBus m_bus;
    QObject m_application;
    apptest::WindowTestEnvironment m_env;
    bool m_onBus = false;

    QDBusPendingCall script(const QString& command, const QVariantList& arguments)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(
            QLatin1String(ScriptingAdaptor::kService), QLatin1String(ScriptingAdaptor::kPath),
            QStringLiteral("com.quoinmark.sleevewright.Application"), command);
        message.setArguments(arguments);
        return QDBusConnection(kScriptClient).asyncCall(message, 60000);
    }

private slots:
    // The application's object on a session bus of the test's own, its scripts sent from a
    // connection of their own, as another process's are.
    void initTestCase()
    {
        if (!m_bus.start())
            return;
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());
        m_onBus = ScriptingAdaptor::registerOnSessionBus(&m_application) &&
                  QDBusConnection::connectToBus(m_bus.address(), kScriptClient).isConnected();
    }
    void cleanupTestCase() { QDBusConnection::disconnectFromBus(kScriptClient); }

    void init()
    {
        m_env.start({});
        ScriptingAdaptor::setDocumentController(m_env.controller);
    }
    void cleanup()
    {
        ScriptingAdaptor::setDocumentController(nullptr);
        m_env.stop();
    }

    // The wait runs the event loop: a close or a quit run in it would delete the document and its view
    // under the waiting command.
    void aCommandArrivingInAWaitComesAfterIt_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("arrival");
        for (const char* command : {"Insert Image", "Export as PDF"})
            for (const char* arrival :
                 {"scripted close", "scripted quit", "window manager's close", "scripted save"})
                QTest::addRow("%s, %s", command, arrival) << command << arrival;
    }
    void aCommandArrivingInAWaitComesAfterIt()
    {
        QFETCH(QString, command);
        QFETCH(QString, arrival);
        const bool scripted = arrival.startsWith(QLatin1String("scripted"));
        if (scripted && !m_onBus)
            QSKIP("no session bus of the test's own (dbus-daemon)");
        CCDMainWindowController* window = m_env.openWindow();
        QVERIFY(window);
        QPointer<CCDDocument> document = window->document();
        const QPointer<QMainWindow> frame = window->window();
        const QString name = document->displayName();
        const size_t before = document->ftDocument()->GetComponents(0, false).size();
        const QString folder = m_dir.filePath(QString::fromUtf8(QTest::currentDataTag()));
        const QString exported = folder + QStringLiteral("/Exported.pdf");
        const QString saved = folder + QStringLiteral("/Scripted.slvdoc");
        // Every request held: an export waits again for each round of what its pictures lack.
        sw::test::HeldHelper helper(&sw::test::redPicture, sw::test::HeldHelper::Holds::Everything);
        const QString picture = picturewait::freshPicture(folder, QStringLiteral("cover.svg"));
        QVERIFY(!picture.isEmpty());

        DialogScript answers;
        QString selector;
        if (command == QLatin1String("Insert Image")) {
            answers.answerPanel(QStringLiteral("InsertPicture"), sw::DialogRunner::OKButton, {picture});
            selector = QStringLiteral("insertImage:");
        } else {
            QVERIFY(picturewait::addPicture(*document, picture));
            picturewait::exportThroughThePanel(answers, exported, 0);
            selector = QStringLiteral("saveDocumentTo:");
        }
        // The document has changes: a close asks about them, and they are not kept.
        document->undoManager()->noteChangeWithoutUndo();
        if (arrival != QLatin1String("scripted save"))
            answers.answer(QStringLiteral("reviewChanges"), sw::DialogRunner::AlertSecondButtonReturn);

        std::optional<QDBusPendingCall> reply;
        std::optional<CloseWatch> closes;
        const picturewait::DuringTheWait during(
            helper,
            [&] {
                if (arrival == QLatin1String("scripted close")) {
                    reply = script(QStringLiteral("close"), {name});
                } else if (arrival == QLatin1String("scripted quit")) {
                    reply = script(QStringLiteral("quit"), {});
                } else if (arrival == QLatin1String("scripted save")) {
                    reply = script(QStringLiteral("save"), {name, saved});
                } else {
                    // Handed over at once, inside the wait: queued, Qt would count it as input, which
                    // the wait's loop leaves for later.
                    closes.emplace(frame);
                    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
                        frame->windowHandle());
                }
            },
            [&] { return reply ? reply->isFinished() : !closes->spontaneous.isEmpty(); });
        QVERIFY(sw::ActionRouter::sendAction(
            selector,
            command == QLatin1String("Insert Image") ? static_cast<QObject*>(window) : document.data(),
            nullptr));
        QVERIFY2(during.arrived(), "the command did not wait for its picture");
        QVERIFY2(!during.lost(), "what arrived in the wait never got there");

        // The command has ended, with the document and its window.
        QVERIFY(document);
        QVERIFY(frame->isVisible());
        if (command == QLatin1String("Insert Image"))
            QCOMPARE(document->ftDocument()->GetComponents(0, false).size(), before + 1);
        else
            QVERIFY(QFileInfo(exported).size() > 0);
        if (reply) {
            QVERIFY(reply->isFinished());
            if (arrival == QLatin1String("scripted save")) {
                QVERIFY(reply->isError());
                QCOMPARE(reply->error().name(), QStringLiteral("com.quoinmark.sleevewright.Error.Busy"));
            } else {
                QVERIFY2(!reply->isError(), qPrintable(reply->error().message()));
            }
        } else {
            QCOMPARE(closes->spontaneous, QList<bool>{true});
        }

        // What arrived comes now.
        if (arrival == QLatin1String("scripted quit")) {
            QTRY_COMPARE_WITH_TIMEOUT(m_env.controller->quits, 1, 20000);
            QVERIFY(m_env.controller->documents().empty());
        } else if (arrival == QLatin1String("scripted save")) {
            QCoreApplication::processEvents();
            QVERIFY(document);
            QVERIFY(!QFileInfo::exists(saved));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!document, 20000);
            QVERIFY(!frame || !frame->isVisible());
        }
        QVERIFY(answers.finished());
    }

    // The user's own Stop is no fault of the file.
    void aStopInACommandsWaitIsToldAsAStop_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QString>("panel");
        QTest::newRow("Insert Image") << "insertImage:"
                                      << "InsertPicture";
        QTest::newRow("Replace Image") << "replaceImage:"
                                       << "ReplacePicture";
    }
    void aStopInACommandsWaitIsToldAsAStop()
    {
        QFETCH(QString, selector);
        QFETCH(QString, panel);
        CCDMainWindowController* window = m_env.openWindow();
        QVERIFY(window);
        CCDDocument* document = window->document();
        const size_t before = document->ftDocument()->GetComponents(0, false).size();
        sw::test::HeldHelper helper;
        const QString picture = picturewait::freshPicture(
            m_dir.filePath(QString::fromUtf8(QTest::currentDataTag())), QStringLiteral("cover.svg"));
        DialogScript answers;
        answers.answerPanel(panel, sw::DialogRunner::OKButton, {picture});
        answers.answer(QStringLiteral("PictureNotReadable"), sw::DialogRunner::AlertFirstButtonReturn);
        {
            const picturewait::StopPressed stop;
            QVERIFY(sw::ActionRouter::sendAction(selector, window->canvas(), nullptr));
            QCOMPARE(stop.named(), QStringList{QStringLiteral("Reading the picture cover.svg")});
        }
        QVERIFY(answers.finished());
        const sw::AlertRequest alert = answers.alerts().value(0);
        QVERIFY2(alert.messageText.contains(QStringLiteral("cover.svg")), qPrintable(alert.messageText));
        QVERIFY2(alert.informativeText.contains(QStringLiteral("stopped")),
                 qPrintable(alert.informativeText));
        QVERIFY2(!alert.informativeText.contains(QStringLiteral("damaged")),
                 qPrintable(alert.informativeText));
        QCOMPARE(document->ftDocument()->GetComponents(0, false).size(), before);
        QVERIFY(!document->isDocumentEdited());
    }
};

SW_TEST(TestPictureWaits)
#include "tst_picturewaits.moc"
