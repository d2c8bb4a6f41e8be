// Help pages reach the desktop as file URLs of the installed help book,
// from help buttons and from the Help menu; without a program to show them,
// a message says where the help is.
#include "DialogScript.h"
#include "DocumentAppTesting.h"
#include "TestSupport.h"
#include "app/CCDAssistantController.h"
#include "app/CCHelpButton.h"
#include "app/MainMenu.h"
#include "platform/Workspace.h"
#include "platform/ui/ActionRouter.h"

#include <QAction>
#include <QDialog>

#include <QFileInfo>
#include <QTest>

// A recording handler stands in for the program that would show a page, so the tests check both
// the answer of the call and the address it would have opened.
class TestHelpAnchors : public QObject
{
    Q_OBJECT

    QList<QUrl> m_opened;

private slots:
    void init()
    {
        // Qt Test runs all slots on one object, so addresses from the test before would still be
        // in the list.
        m_opened.clear();
        // Returning true reports the page as shown; pages() relies on this when it expects
        // GoToMyHelpAnchor to answer true.
        sw::Workspace::setHandler([this](const QUrl& url) {
            m_opened << url;
            return true;
        });
    }
    // The handler captures this, so it must not stay installed once the test object is gone.
    // Cleanup also runs after a failed test.
    void cleanup() { sw::Workspace::setHandler({}); }

    void pages_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("file"); // empty: nothing opens
        QTest::newRow("contents") << ""
                                  << "index.html";
        QTest::newRow("assistant") << "assistant.html"
                                   << "assistant.html";
        QTest::newRow("missing") << "nothing.html"
                                 << "";
        // This name and the absolute path below would lead out of the Help folder; both must be
        // refused before the handler is called.
        QTest::newRow("outside the book") << "../Info.plist"
                                          << "";
        QTest::newRow("absolute") << "/etc/hostname"
                                  << "";
    }

    void pages()
    {
        QFETCH(QString, page);
        QFETCH(QString, file);
        // The file column doubles as the expected answer: "index.html" means true, an empty name
        // means false.
        QCOMPARE(GoToMyHelpAnchor(page), !file.isEmpty());
        if (file.isEmpty()) {
            QVERIFY(m_opened.isEmpty());
            return;
        }
        // A failed comparison leaves the test here, so front() is not reached with an empty list.
        QCOMPARE(m_opened.size(), 1);
        QVERIFY(m_opened.front().isLocalFile());
        const QFileInfo info(m_opened.front().toLocalFile());
        QCOMPARE(info.fileName(), file);
        QCOMPARE(info.dir().dirName(), QStringLiteral("Help"));
        QVERIFY(info.isFile());
    }

    void buttonOpensItsPage()
    {
        CCHelpButton button;
        // Says what it does, in words.
        QCOMPARE(button.text(), QStringLiteral("Help"));
        QVERIFY(button.toolButtonStyle() != Qt::ToolButtonIconOnly);
        button.setPageName(QStringLiteral("assistant.html"));
        // The button is never shown or laid out; the size gives the click, which goes to the
        // centre, a place to land.
        button.resize(24, 24);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(QFileInfo(m_opened.front().toLocalFile()).fileName(), QStringLiteral("assistant.html"));
    }

    // The assistant's own help button, clicked while it runs, opens the assistant's page.
    void assistantsHelpButtonOpensItsPage()
    {
        CCDAssistantController assistant;
        DialogScript script;
        bool clicked = false;
        bool stillRunning = false;
        // The early exits give -1 too, so the result of showDialog alone cannot tell whether the
        // button was found; clicked does.
        script.drive(QStringLiteral("Assistant"), [&](QDialog* dialog) {
            dialog->show();
            if (!QTest::qWaitForWindowExposed(dialog))
                return -1;
            const QList<CCHelpButton*> buttons = dialog->findChildren<CCHelpButton*>();
            if (buttons.size() != 1 || !buttons.front()->isVisible())
                return -1;
            QTest::mouseClick(buttons.front(), Qt::LeftButton);
            clicked = true;
            // Read before the callback returns, while the dialog has not yet been told to end.
            stillRunning = dialog->isVisible();
            return -1;
        });
        QCOMPARE(assistant.showDialog(), -1);
        QVERIFY(clicked);
        // Help leaves the assistant running.
        QVERIFY(stillRunning);
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(QFileInfo(m_opened.front().toLocalFile()).fileName(), QStringLiteral("assistant.html"));
    }

    // With no program to show web pages, the user is told where the help is.
    void withoutABrowserTheUserLearnsWhere()
    {
        // Replaces the recorder from init() with a handler that reports failure for whatever
        // address it gets.
        sw::Workspace::setHandler([](const QUrl&) { return false; });
        DialogScript script;
        // The answer must be queued first, because the message comes up inside the call below.
        script.answer(QStringLiteral("HelpNotShown"), 0);
        QVERIFY(!GoToMyHelpAnchor(QStringLiteral("assistant.html")));
        QVERIFY(script.finished());
        QCOMPARE(script.alerts().size(), 1);
        const QString text = script.alerts().front().informativeText;
        QVERIFY2(text.contains(helpPagePath(QStringLiteral("assistant.html"))), qPrintable(text));
    }

    void helpMenuOpensTheContents()
    {
        apptest::WindowTestEnvironment env;
        env.start({});
        // The router needs the controller before the item is triggered, and lets go of it before
        // the environment stops, so it keeps no pointer into a stopped environment.
        sw::ActionRouter::setApplicationController(env.controller);
        env.menu->item(407)->trigger();
        sw::ActionRouter::setApplicationController(nullptr);
        env.stop();
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(QFileInfo(m_opened.front().toLocalFile()).fileName(), QStringLiteral("index.html"));
    }
};

SW_TEST(TestHelpAnchors)
#include "tst_helpanchors.moc"
