// The application controller: what launching finishes (menus, the panels of
// the last quit, the running path), the quit replies 0/1/2 with a late reply,
// a modal dialog cancelled by a quit, panels remembered across a quit (shown
// again with the first document window), and
// its own menu commands.
#include "DialogScript.h"
#include "DocumentAppTesting.h"
#include "TestSupport.h"
#include "app/CCDMainController.h"
#include "app/MainMenu.h"
#include "foundation/CAEnvironment.h"
#include "platform/Defaults.h"
#include "platform/Workspace.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/ColorPanel.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

using sw::ColorPanel;

namespace {

// Quits by recording; answers the quit question as told.
class Controller : public CCDMainController
{
public:
    using CCDMainController::CCDMainController;
    // Gives back the reply the test has set and counts the question, so a test can take terminate
    // down each of its paths and see whether it asked again.
    int applicationShouldTerminate() override
    {
        ++asked;
        return reply;
    }
    // Counting takes the place of quitting, so the test process lives on and can check how often a
    // quit went through.
    void quitApplication() override { ++quits; }
    // Quitting at once is the default, for the tests that are not about the reply.
    int reply = TerminateNow;
    int asked = 0;
    int quits = 0;
};

// A panel that only remembers whether it is shown.
struct FakePanel
{
    bool shown = false;
    QStringList calls;
    // The functions in the handle point back to this object, so it must outlive the controller
    // that holds them. The controller learns the state through the first function and changes it
    // through the next two; the fourth is left empty.
    PanelHandle handle()
    {
        return {[this] { return shown; },
                [this](QObject*) {
                    shown = true;
                    calls << QStringLiteral("show");
                },
                [this](QObject*) {
                    shown = false;
                    calls << QStringLiteral("close");
                },
                {}};
    }
};

} // namespace

// Each test gets a new menu and fresh defaults. The controllers refer to that menu, so they are
// locals of the tests and are gone before cleanup deletes it.
class TestMainController : public QObject
{
    Q_OBJECT
    sw::MainMenu* m_menu = nullptr;

private slots:
    void init()
    {
        m_menu = new sw::MainMenu;
        // Panels remembered in one row would otherwise come back in the next.
        sw::Defaults::resetShared();
    }
    void cleanup()
    {
        ColorPanel::deleteShared();
        delete m_menu;
        // The launch test points the bundle library at a temporary folder, and that must not
        // outlast it.
        CAEnvironment::resetRoots();
        sw::Workspace::setHandler({});
    }

    void launchFillsMenusAndStoresRunningPath()
    {
        QTemporaryDir library;
        QVERIFY(QDir(library.path()).mkpath(QStringLiteral("BasicShapes")));
        // Two formats of one shape and a file that is no shape: the menu must show a single item,
        // Star, for the three. The files are empty, so the names alone decide.
        for (const char* name : {"Star.pdf", "Star.eps", "Note.txt"}) {
            QFile file(library.filePath(QStringLiteral("BasicShapes/") + QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Starts from the current roots and changes one, which leaves the other folders as they
        // are.
        CAEnvironment::Roots roots = CAEnvironment::roots();
        roots.bundleLibrary = library.path();
        // Set before launching, because that is when the shapes menu is filled from the folder.
        CAEnvironment::setRoots(roots);

        Controller controller(*m_menu);
        controller.applicationDidFinishLaunching();
        QCOMPARE(m_menu->submenu(250)->actions().size(), 1);
        QCOMPARE(m_menu->submenu(250)->actions().first()->text(), QStringLiteral("Star"));
        QCOMPARE(m_menu->submenu(351)->actions().size(), 42);
        QVERIFY(!m_menu->item(403));
        QCOMPARE(sw::Defaults::standard().stringForKey(QStringLiteral("FTLastRunningPath")),
                 QCoreApplication::applicationDirPath());
        // With no panel remembered, launching must not even create the colour panel.
        QVERIFY(!ColorPanel::exists());
    }

    void panelsAcrossAQuit_data()
    {
        QTest::addColumn<bool>("color");
        QTest::addColumn<bool>("font");
        QTest::addColumn<bool>("properties");
        QTest::newRow("colour panel only") << true << false << false;
        QTest::newRow("font and properties") << false << true << true;
        QTest::newRow("none") << false << false << false;
        QTest::newRow("all") << true << true << true;
    }
    void panelsAcrossAQuit()
    {
        QFETCH(bool, color);
        QFETCH(bool, font);
        QFETCH(bool, properties);
        FakePanel fontPanel;
        FakePanel propertiesPanel;
        {
            // The block ends the first controller before the second begins, as a quit and a new
            // launch would. What passes between them is in the stored defaults, since the panels
            // themselves are reset below.
            Controller before(*m_menu);
            before.setFontPanel(fontPanel.handle());
            before.setPropertiesPanel(propertiesPanel.handle());
            if (color)
                before.orderFrontColorPanel(nullptr);
            // The state is set directly, as if the user had opened or closed the panels. It has to
            // be in place before terminate, which remembers what is showing.
            fontPanel.shown = font;
            propertiesPanel.shown = properties;
            before.terminate(nullptr);
            QCOMPARE(before.quits, 1);
        }
        ColorPanel::deleteShared();
        // The panels start hidden again, so whatever shows later was brought back by the second
        // controller. Assigning in place keeps their addresses.
        fontPanel = FakePanel();
        propertiesPanel = FakePanel();

        apptest::Controller after(*m_menu);
        after.setFontPanel(fontPanel.handle());
        after.setPropertiesPanel(propertiesPanel.handle());
        after.applicationDidFinishLaunching();
        // Not over an empty screen or the assistant: they wait for the first document window.
        QVERIFY(!(ColorPanel::exists() && ColorPanel::shared().isVisible()));
        QVERIFY(!fontPanel.shown && !propertiesPanel.shown);
        // The first document window is what brings the remembered panels back; the checks before
        // it and after it differ only by this call.
        QVERIFY(after.openUntitledDocumentOfType(CCDDocument::kDocumentType, true));
        QCOMPARE(ColorPanel::exists() && ColorPanel::shared().isVisible(), color);
        QCOMPARE(fontPanel.shown, font);
        QCOMPARE(propertiesPanel.shown, properties);
    }

    void terminateReplies_data()
    {
        QTest::addColumn<int>("reply");
        QTest::addColumn<int>("lateReply"); // -1 none, 0 stay, 1 quit
        // Counts the quits from one terminate and the late reply. For the reply 1 the test expects
        // 2 instead, as it calls terminate twice.
        QTest::addColumn<int>("quits");
        QTest::newRow("cancel") << 0 << -1 << 0;
        QTest::newRow("now") << 1 << -1 << 1;
        QTest::newRow("later, then quit") << 2 << 1 << 1;
        QTest::newRow("later, then stay") << 2 << 0 << 0;
        QTest::newRow("later, no reply yet") << 2 << -1 << 0;
    }
    void terminateReplies()
    {
        QFETCH(int, reply);
        QFETCH(int, lateReply);
        QFETCH(int, quits);
        Controller controller(*m_menu);
        controller.reply = reply;
        controller.terminate(nullptr);
        QCOMPARE(controller.isWaitingToTerminate(), reply == 2);
        // A second quit while waiting does not ask again.
        controller.terminate(nullptr);
        // Reply 2 keeps the controller waiting, so the question is asked once. After 0 or 1 it is
        // not waiting and the second call asks again.
        QCOMPARE(controller.asked, reply == 2 ? 1 : 2);
        if (lateReply >= 0)
            controller.replyToApplicationShouldTerminate(lateReply == 1);
        QCOMPARE(controller.quits, reply == 1 ? 2 : quits);
        // A reply nobody waits for does nothing.
        controller.replyToApplicationShouldTerminate(true);
        // The row without a late reply is still waiting here, so this reply makes its quits go
        // from 0 to 1. The row that was told to stay has stopped waiting and remains at 0, and the
        // one that already quit remains at 1.
        QCOMPARE(controller.quits, reply == 1 ? 2 : quits + (lateReply == -1 && reply == 2 ? 1 : 0));
    }

    void quitCancelsARunningModalDialog()
    {
        Controller controller(*m_menu);
        sw::DialogRunner::Handler* saved = sw::DialogRunner::handler();
        // Without the script's handler, runModal runs a real modal loop, which is what the quit
        // has to break. The handler is put back afterwards for the other tests.
        sw::DialogRunner::setHandler(nullptr);
        QDialog dialog;
        // runModal blocks, so the quit is queued beforehand and fires from inside the dialog's own
        // event loop.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(sw::DialogRunner::isRunningModal());
            controller.terminate(nullptr);
        });
        const int code = sw::DialogRunner::runModal(&dialog, QStringLiteral("dialog"));
        sw::DialogRunner::setHandler(saved);
        QCOMPARE(code, int(sw::DialogRunner::RunAbortedResponse));
        // The quit is not lost by cancelling the dialog: it goes through, and once.
        QCOMPARE(controller.quits, 1);
    }

    void propertiesWindowToggles()
    {
        Controller controller(*m_menu);
        FakePanel panel;
        controller.setPropertiesPanel(panel.handle());
        // With no target given, the command goes to the application controller. It is a local
        // here, so it is taken out of the router again before the test ends.
        sw::ActionRouter::setApplicationController(&controller);
        QVERIFY(sw::ActionRouter::sendAction(QStringLiteral("showPropertiesWindow:"), nullptr, nullptr));
        QVERIFY(sw::ActionRouter::sendAction(QStringLiteral("showPropertiesWindow:"), nullptr, nullptr));
        // The same command shows a hidden panel and closes a visible one, going by what the handle
        // reports.
        QCOMPARE(panel.calls, QStringList({"show", "close"}));
        sw::ActionRouter::setApplicationController(nullptr);
    }

    void webCommandsOpenTheirPages_data()
    {
        QTest::addColumn<QString>("selector");
        // An empty address means that the command must open nothing.
        QTest::addColumn<QString>("url");
        QTest::newRow("feedback")
            << "sendFeedBack:"
            << "mailto:feedback@quoinmark-software.example?subject=Sleevewright%20Feedback%20(1.0.0)";
        QTest::newRow("home page") << "manufacturerHomePage:"
                                   << "https://www.quoinmark-software.example/sleevewright/";
        QTest::newRow("resources") << "gotoUsefulResources:"
                                   << "https://www.quoinmark-software.example/sleevewright/resources/";
        QTest::newRow("image editor") << "gotoFacetforge:"
                                      << "https://www.quoinmark-software.example/vellumgate/";
        QTest::newRow("buy paper: nothing") << "buyPaper:"
                                            << "";
    }
    void webCommandsOpenTheirPages()
    {
        QFETCH(QString, selector);
        QFETCH(QString, url);
        QStringList opened;
        sw::Workspace::setHandler([&](const QUrl& link) {
            // Fully encoded, so that the spaces and brackets of the mail subject compare as %20
            // and the text written in the table.
            opened << link.toString(QUrl::FullyEncoded);
            return true;
        });
        Controller controller(*m_menu);
        // The controller is named as the target, so no router setup is needed. Even buyPaper: must
        // be accepted, though it opens no page.
        QVERIFY(sw::ActionRouter::sendAction(selector, &controller, nullptr));
        QCOMPARE(opened, url.isEmpty() ? QStringList() : QStringList{url});
    }
};

SW_TEST(TestMainController)
#include "tst_maincontroller.moc"
