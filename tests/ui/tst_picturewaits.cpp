// A command that waits by name for a picture from outside (Insert Image for
// the picture's size, Export for the pictures it draws), its reading held by
// the test, takes no other command meanwhile: a script's open, save, close or
// quit over the session bus and the window manager's close of the document
// window come once the command has ended, each script's answer once it has
// run; the application's own scripting commands answer in the wait. The
// user's Stop in such a wait is told as a stop, never as a damaged file.
#include "DialogScript.h"
#include "DocumentAppTesting.h"
#include "HeldHelper.h"
#include "LoaderRun.h"
#include "PictureWaitTesting.h"
#include "ScriptingBus.h"
#include "TestSupport.h"
#include "app/ApplicationScripting.h"
#include "app/ScriptingAdaptor.h"
#include "canvas/CCDDocView.h"
#include "foundation/CAEnvironment.h"
#include "platform/UndoManager.h"
#include "platform/picture/PictureWork.h"
#include "platform/ui/ActionRouter.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QFileInfo>
#include <QMainWindow>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <qpa/qwindowsysteminterface.h>

#include <optional>

namespace {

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
    ScriptingBus m_scripts{QStringLiteral("picturewaits")};
    QObject m_application;
    apptest::WindowTestEnvironment m_env;
    bool m_onBus = false;

private slots:
    // The application's object on a session bus of the test's own, its scripts sent from a
    // connection of their own, as another process's are.
    void initTestCase() { m_onBus = m_scripts.start(&m_application); }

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
    // under the waiting command. A script hears what its command did once it has run.
    void aCommandArrivingInAWaitComesAfterIt_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("arrival");
        QTest::addColumn<int>("review"); // the answer to the question about the document's changes
        QTest::addColumn<QVariant>("answer");
        const int dontSave = sw::DialogRunner::AlertSecondButtonReturn;
        const int cancel = sw::DialogRunner::AlertThirdButtonReturn;
        for (const char* command : {"Insert Image", "Export as PDF"}) {
            const auto row = [command](const char* arrival, int review, const QVariant& answer) {
                QTest::addRow("%s, %s%s", command, arrival, review == cancel ? ", the user cancels" : "")
                    << command << arrival << review << answer;
            };
            row("scripted close", dontSave, QVariant(true));
            row("scripted close", cancel, QVariant(false));
            row("scripted quit", dontSave, QVariant(true));
            row("scripted quit", cancel, QVariant(false));
            row("window manager's close", dontSave, QVariant());
            row("scripted save", 0, QVariant(true));
            row("scripted open", 0, QVariant(true));
        }
    }
    void aCommandArrivingInAWaitComesAfterIt()
    {
        QFETCH(QString, command);
        QFETCH(QString, arrival);
        QFETCH(int, review);
        QFETCH(QVariant, answer);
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
        const QString opened = apptest::savedDocument(folder, QStringLiteral("Opened"));
        QVERIFY(!opened.isEmpty());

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
        // The document has changes: a close asks about them.
        document->undoManager()->noteChangeWithoutUndo();
        if (review != 0)
            answers.answer(QStringLiteral("reviewChanges"), review);

        std::optional<QDBusPendingCall> reply;
        // Sent after the command and answered at once: the command has reached the application.
        std::optional<QDBusPendingCall> delivered;
        std::optional<CloseWatch> closes;
        const picturewait::DuringTheWait during(
            helper,
            [&] {
                if (arrival == QLatin1String("scripted close")) {
                    reply = m_scripts.send(QStringLiteral("close"), {name});
                } else if (arrival == QLatin1String("scripted quit")) {
                    reply = m_scripts.send(QStringLiteral("quit"));
                } else if (arrival == QLatin1String("scripted save")) {
                    reply = m_scripts.send(QStringLiteral("save"), {name, saved});
                } else if (arrival == QLatin1String("scripted open")) {
                    reply = m_scripts.send(QStringLiteral("open"), {QStringList{opened}});
                } else {
                    // Handed over at once, inside the wait: queued, Qt would count it as input, which
                    // the wait's loop leaves for later.
                    closes.emplace(frame);
                    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
                        frame->windowHandle());
                }
                if (reply)
                    delivered = m_scripts.send(QStringLiteral("documents"));
            },
            [&] { return delivered ? delivered->isFinished() : !closes->spontaneous.isEmpty(); });
        QVERIFY(sw::ActionRouter::sendAction(
            selector,
            command == QLatin1String("Insert Image") ? static_cast<QObject*>(window) : document.data(),
            nullptr));
        QVERIFY2(during.arrived(), "the command did not wait for its picture");
        QVERIFY2(!during.lost(), "what arrived in the wait never got there");

        // The command has ended, with the document and its window; what arrived has not run.
        QVERIFY(document);
        QVERIFY(frame->isVisible());
        QCOMPARE(int(m_env.controller->documents().size()), 1);
        QVERIFY(!QFileInfo::exists(saved));
        if (command == QLatin1String("Insert Image"))
            QCOMPARE(document->ftDocument()->GetComponents(0, false).size(), before + 1);
        else
            QVERIFY(QFileInfo(exported).size() > 0);
        if (reply) {
            QVERIFY2(!reply->isFinished(), "answered before it ran");
            QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 20000);
            QVERIFY2(!reply->isError(), qPrintable(reply->error().message()));
            QCOMPARE(ScriptingBus::answerOf(*reply), answer);
        } else {
            QCOMPARE(closes->spontaneous, QList<bool>{true});
        }

        // What arrived comes now.
        const bool kept = review == sw::DialogRunner::AlertThirdButtonReturn;
        if (arrival == QLatin1String("scripted quit")) {
            QTRY_COMPARE_WITH_TIMEOUT(m_env.controller->quits, kept ? 0 : 1, 20000);
            QCOMPARE(m_env.controller->documents().empty(), !kept);
        } else if (arrival == QLatin1String("scripted save")) {
            QVERIFY(document);
            QVERIFY(QFileInfo::exists(saved));
            QCOMPARE(document->fileName(), saved);
        } else if (arrival == QLatin1String("scripted open")) {
            QCOMPARE(int(m_env.controller->documents().size()), 2);
            QCOMPARE(m_env.controller->documents().back()->fileName(), opened);
        } else if (kept) {
            QVERIFY(document);
            QVERIFY(frame->isVisible());
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!document, 20000);
            QVERIFY(!frame || !frame->isVisible());
        }
        QVERIFY(answers.finished());
    }

    // The application's own commands answer in the wait as they do outside one, and change nothing of
    // the waiting command: the counters and flags an import's or a burn's script drives are set (the
    // index answers whether the user asked the script to stop), and the assistant and a blank
    // document open once the command has ended.
    void theApplicationsCommandsAnswerInAWait_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QVariantMap>("arguments");
        QTest::addColumn<bool>("stopAsked");
        QTest::addColumn<QVariant>("answer"); // none: the command answers nothing
        QTest::newRow("the record count")
            << "setNumberOfImportingRecordsScript" << QVariantMap{{"count", 7}} << false << QVariant(false);
        QTest::newRow("the record index") << "setCurrentImportingRecordIndexScript"
                                          << QVariantMap{{"index", 3}} << false << QVariant(false);
        QTest::newRow("the record index, the user asked to stop")
            << "setCurrentImportingRecordIndexScript" << QVariantMap{{"index", 3}} << true << QVariant(true);
        QTest::newRow("stop the script")
            << "terminateScriptExecution" << QVariantMap() << false << QVariant();
        QTest::newRow("stop the LightScribe print")
            << "terminateLightScribePrinting" << QVariantMap() << false << QVariant();
        QTest::newRow("the assistant on Photos")
            << "wizardOpenAssistantScriptCommand" << QVariantMap{{"withType", "pht"}} << false
            << QVariant(false);
        QTest::newRow("a blank document")
            << "wizardOpenBlankDocumentScriptCommand" << QVariantMap() << false << QVariant(false);
    }
    void theApplicationsCommandsAnswerInAWait()
    {
        QFETCH(QString, command);
        QFETCH(QVariantMap, arguments);
        QFETCH(bool, stopAsked);
        QFETCH(QVariant, answer);
        if (!m_onBus)
            QSKIP("no session bus of the test's own (dbus-daemon)");
        CCDMainWindowController* window = m_env.openWindow();
        QVERIFY(window);
        CCDDocument* document = window->document();
        const size_t before = document->ftDocument()->GetComponents(0, false).size();
        CAEnvironment& environment = CAEnvironment::sharedEnvironment();
        environment.setTerminateLightScribePrintingFlag(false);
        LoaderRun run; // an import's script is running: its counters count
        if (stopAsked)
            BackgroundLoader::shared().terminateScriptExecution();
        environment.setImportRecordCount(0);
        environment.setCurrentImportRecordIndex(0);
        // The assistant and the blank document reach the application as at its start.
        apptest::StandInAssistant assistant;
        QList<bool> shownInTheWait;
        assistant.onShow = [&shownInTheWait] { shownInTheWait << sw::PictureWork::waiting(); };
        m_env.controller->setAssistant(&assistant);
        ApplicationScripting::setOpeners(
            [this](const QVariantMap& parameters) {
                m_env.controller->openAssistantWithParameters(parameters);
            },
            [this] { m_env.controller->openBlankDocument(); });
        const auto restore = qScopeGuard([this] {
            ApplicationScripting::setOpeners({}, {});
            m_env.controller->setAssistant(nullptr);
            CAEnvironment::sharedEnvironment().setTerminateLightScribePrintingFlag(false);
        });

        sw::test::HeldHelper helper;
        const QString picture = picturewait::freshPicture(
            m_dir.filePath(QString::fromUtf8(QTest::currentDataTag())), QStringLiteral("cover.svg"));
        QVERIFY(!picture.isEmpty());
        DialogScript answers;
        answers.answerPanel(QStringLiteral("InsertPicture"), sw::DialogRunner::OKButton, {picture});
        std::optional<QDBusPendingCall> reply;
        int documentsInTheWait = -1;
        const picturewait::DuringTheWait during(
            helper, [&] { reply = m_scripts.send(command, {arguments}); },
            [&] {
                if (!reply->isFinished())
                    return false;
                documentsInTheWait = int(m_env.controller->documents().size());
                return true;
            });
        QVERIFY(sw::ActionRouter::sendAction(QStringLiteral("insertImage:"), window, nullptr));
        QVERIFY2(during.arrived(), "the command did not wait for its picture");
        QVERIFY2(!during.lost(), "not answered in the wait");
        QVERIFY2(!reply->isError(), qPrintable(reply->error().message()));
        QCOMPARE(ScriptingBus::answerOf(*reply), answer);
        QCOMPARE(document->ftDocument()->GetComponents(0, false).size(), before + 1);
        QCOMPARE(documentsInTheWait, 1);

        if (command == QLatin1String("setNumberOfImportingRecordsScript")) {
            QCOMPARE(environment.importRecordCount(), 7u);
        } else if (command == QLatin1String("setCurrentImportingRecordIndexScript")) {
            QCOMPARE(environment.currentImportRecordIndex(), 3u);
        } else if (command == QLatin1String("terminateScriptExecution")) {
            QVERIFY(environment.isTerminateScriptExecutionFlag());
        } else if (command == QLatin1String("terminateLightScribePrinting")) {
            QVERIFY(environment.isTerminateLightScribePrintingFlag());
        } else if (command == QLatin1String("wizardOpenAssistantScriptCommand")) {
            QTRY_COMPARE_WITH_TIMEOUT(assistant.shown, (QList<QStringList>{{"11", "Photos"}}), 20000);
            QCOMPARE(shownInTheWait, QList<bool>{false});
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(int(m_env.controller->documents().size()), 2, 20000);
            QVERIFY(!m_env.controller->documents().back()->isDocumentEdited());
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
