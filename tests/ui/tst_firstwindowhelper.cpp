// The application's first document window starts a picture helper beside it,
// its readers loaded, and is shown without waiting for it: the first picture
// inserted is read by that helper, no helper started and no reader loaded for
// it. Windows after the first start none.
#include "DialogScript.h"
#include "DocumentAppTesting.h"
#include "HeldPictureThreads.h"
#include "HelperProcesses.h"
#include "PictureWaitTesting.h"
#include "TestSupport.h"
#include "app/Services.h"
#include "platform/picture/PictureHelper.h"
#include "platform/ui/ActionRouter.h"

#include <QScopeGuard>
#include <QTemporaryDir>

class TestFirstWindowHelper : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    apptest::WindowTestEnvironment m_env;

private slots:
    void init()
    {
        m_env.start({});
        // The application's document types and windows, as its start-up installs them.
        sw::installDocumentTypes(*m_env.controller);
    }
    void cleanup() { m_env.stop(); }

    void theFirstInsertFindsItsHelperReady()
    {
        // None left from the classes before: a helper that runs now was started by the window.
        {
            const double idle = sw::PictureHelper::setIdleSeconds(0.05);
            const auto restore = qScopeGuard([idle] { sw::PictureHelper::setIdleSeconds(idle); });
            QTRY_COMPARE_WITH_TIMEOUT(sw::PictureHelper::alive(), 0, 20000);
        }
        const int started = sw::PictureHelper::started();
        sw::test::HeldPictureThreads held;
        CCDMainWindowController* window = m_env.openWindow();
        QVERIFY(window);
        // Shown without waiting for it: it starts beside the window once a picture thread is free.
        QCOMPARE(sw::PictureHelper::started(), started);
        held.release();
        QTRY_VERIFY_WITH_TIMEOUT(
            sw::test::helperProcesses().size() == 1 &&
                sw::test::readersNotLoadedIn(sw::test::helperProcesses().front()).isEmpty(),
            20000);
        const std::vector<pid_t> helpers = sw::test::helperProcesses();
        QTRY_COMPARE_WITH_TIMEOUT(sw::PictureWork::pending(), 0, 20000);

        CCDDocument* document = window->document();
        const size_t before = document->ftDocument()->GetComponents(0, false).size();
        const int asked = sw::PictureHelper::requests();
        const QString picture = picturewait::freshPicture(m_dir.path(), QStringLiteral("cover.svg"));
        QVERIFY(!picture.isEmpty());
        DialogScript answers;
        answers.answerPanel(QStringLiteral("InsertPicture"), sw::DialogRunner::OKButton, {picture});
        QVERIFY(sw::ActionRouter::sendAction(QStringLiteral("insertImage:"), window, nullptr));
        QVERIFY(answers.finished());
        QCOMPARE(document->ftDocument()->GetComponents(0, false).size(), before + 1);
        QVERIFY(sw::PictureHelper::requests() > asked);
        QCOMPARE(sw::PictureHelper::started(), started + 1);
        QCOMPARE(sw::test::helperProcesses(), helpers);

        // Its helper ended as idle, the next window starts none.
        {
            const double idle = sw::PictureHelper::setIdleSeconds(0.05);
            const auto restore = qScopeGuard([idle] { sw::PictureHelper::setIdleSeconds(idle); });
            QTRY_COMPARE_WITH_TIMEOUT(sw::PictureHelper::alive(), 0, 20000);
        }
        QVERIFY(m_env.openWindow());
        QTRY_COMPARE_WITH_TIMEOUT(sw::PictureWork::pending(), 0, 20000);
        QCOMPARE(sw::PictureHelper::started(), started + 1);
    }
};

SW_TEST(TestFirstWindowHelper)
#include "tst_firstwindowhelper.moc"
