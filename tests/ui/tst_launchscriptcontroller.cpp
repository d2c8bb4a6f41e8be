// The background loader's progress sheet: shown over its window while a run
// lasts, the bar following the import counters, Stop setting the stop flag.
#include "TestSupport.h"
#include "foundation/CAEnvironment.h"
#include "import/ui/CCDLaunchScriptController.h"

#include <QDeadlineTimer>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>

namespace {
CAEnvironment& environment()
{
    return CAEnvironment::sharedEnvironment();
}
} // namespace

class TestLaunchScriptController : public QObject
{
    Q_OBJECT
private slots:
    void init() { environment().setTerminateScriptExecutionFlag(false); }

    void sheetFollowsARun()
    {
        QMainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        BackgroundLoader loader;
        CCDLaunchScriptController sheet(loader);
        QSemaphore counted, goOn;
        // A failed check must not leave the worker waiting for ever.
        const auto releaseWorker = qScopeGuard([&goOn] { goOn.release(); });
        QObject target;
        std::atomic<bool> stopped{false};
        bool delivered = false;
        sheet.launchScript(
            &target,
            [&](const auto&) -> BackgroundLoader::Delivery {
                environment().setImportRecordCount(40);
                environment().setCurrentImportRecordIndex(7);
                counted.release();
                goOn.acquire();
                stopped = environment().isTerminateScriptExecutionFlag();
                return [&delivered] { delivered = true; };
            },
            &window, QString("/Music"), QString("Reading the library..."));

        QVERIFY(sheet.isVisible());
        QCOMPARE(sheet.parentWidget(), &window);
        QCOMPARE(sheet.windowModality(), Qt::WindowModal);
        QCOMPARE(sheet.findChild<QLabel*>("_statusText")->text(), QString("Reading the library..."));
        auto* bar = sheet.findChild<QProgressBar*>("_progress");
        counted.acquire();
        QTRY_COMPARE(bar->maximum(), 40);
        QCOMPARE(bar->value(), 7);

        auto* stop = sheet.findChild<QPushButton*>("_stopButton");
        QTest::mouseClick(stop, Qt::LeftButton);
        QVERIFY(environment().isTerminateScriptExecutionFlag());
        QVERIFY(!stop->isEnabled());
        goOn.release();
        QTRY_VERIFY(!sheet.isVisible());
        QVERIFY(stopped);
        QVERIFY(delivered);
    }

    void theBarWaitsForACount()
    {
        BackgroundLoader loader;
        CCDLaunchScriptController sheet(loader);
        QSemaphore running, goOn;
        const auto releaseWorker = qScopeGuard([&goOn] { goOn.release(); });
        sheet.launchScript(
            nullptr,
            [&](const auto&) {
                running.release();
                goOn.acquire();
                return BackgroundLoader::Delivery();
            },
            nullptr);
        running.acquire();
        QCOMPARE(sheet.findChild<QLabel*>("_statusText")->text(), QString("Import..."));
        QCOMPARE(sheet.findChild<QProgressBar*>("_progress")->maximum(), 0);
        goOn.release();
        QSignalSpy idle(&loader, &BackgroundLoader::idle);
        QVERIFY(idle.wait());
        QVERIFY(!sheet.isVisible());
    }

    // The shared sheet is a child of the window it shows over while a run
    // lasts; closing that window afterwards, or during a run, must not leave
    // the next import with a destroyed sheet.
    void theSharedSheetOutlivesItsWindows()
    {
        const auto runOver = [](QWidget* window, QSemaphore* goOn) {
            QObject target;
            CCDLaunchScriptController::sharedLaunchScriptController().launchScript(
                &target,
                [goOn](const auto&) {
                    if (goOn)
                        goOn->acquire();
                    return BackgroundLoader::Delivery();
                },
                window);
            return &CCDLaunchScriptController::sharedLaunchScriptController();
        };
        BackgroundLoader& loader = BackgroundLoader::shared();

        auto* window = new QMainWindow;
        QPointer<CCDLaunchScriptController> first = runOver(window, nullptr);
        QTRY_VERIFY(!loader.isProgressLaunching());
        QCOMPARE(first->parentWidget(), nullptr);
        delete window;
        QVERIFY(first);

        window = new QMainWindow;
        QSemaphore goOn;
        const auto releaseWorker = qScopeGuard([&goOn] { goOn.release(); });
        runOver(window, &goOn);
        delete window; // mid-run: the sheet goes with it
        goOn.release();
        QTRY_VERIFY(!loader.isProgressLaunching());

        QMainWindow next;
        CCDLaunchScriptController* again = runOver(&next, nullptr);
        QCOMPARE(again->parentWidget(), &next);
        QTRY_VERIFY(!loader.isProgressLaunching());
        QVERIFY(!again->isVisible());
    }

    // A sheet is a widget, which tells of its end before the guards on it
    // clear: going during its run still stops the run, and drops its result.
    void aSheetGoingStopsItsRun()
    {
        BackgroundLoader loader;
        auto sheet = std::make_unique<QWidget>();
        QSemaphore running;
        std::atomic<bool> sawStop{false};
        std::atomic<bool> queuedRan{false};
        bool delivered = false;
        loader.launch(sheet.get(), [&](const auto&) -> BackgroundLoader::Delivery {
            running.release();
            // Gives up after a while, so that a failing check does not hang.
            const QDeadlineTimer deadline(10000);
            while (!environment().isTerminateScriptExecutionFlag() && !deadline.hasExpired())
                QThread::msleep(5);
            sawStop = environment().isTerminateScriptExecutionFlag();
            return [&delivered] { delivered = true; };
        });
        loader.launch(sheet.get(), [&](const auto&) {
            queuedRan = true;
            return BackgroundLoader::Delivery();
        });
        QVERIFY(running.tryAcquire(1, 10000));
        QSignalSpy idle(&loader, &BackgroundLoader::idle);
        sheet.reset();
        QCOMPARE(loader.pendingRuns(), 0);
        QVERIFY(idle.wait(5000));
        QVERIFY(sawStop);
        QVERIFY(!delivered);
        QVERIFY(!queuedRan);
    }
};

SW_TEST(TestLaunchScriptController)
#include "tst_launchscriptcontroller.moc"
