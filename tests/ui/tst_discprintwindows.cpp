// The disc print jobs' windows over the real jobs (scripted drive, stand-in
// LightScribe library, scripted alerts): what they show, the Abort and OK
// buttons, alerts from the job's threads, reports coalesced into one update,
// and a quit that waited for the job's end.
#include "DialogScript.h"
#include "FakeLightScribeLoader.h"
#include "FakeScsiDrive.h"
#include "RecordingObserver.h"
#include "TestSupport.h"
#include "app/CCDMainController.h"
#include "app/MainMenu.h"
#include "platform/ui/ActionRouter.h"
#include "printing/CCDLabelFlashPrinting.h"
#include "printing/CCDLightScribePrinting.h"
#include "printing/ui/LabelFlashPrintWindow.h"
#include "printing/ui/LightScribePrintWindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <future>
#include <thread>

namespace {

// The scripted answers are button return codes, not booleans. In alertFromWorkerWaitsForTheAnswer
// the first button's code comes back from runAlert as 1 and the second button's as 0.
constexpr int kAlertYes = sw::DialogRunner::AlertFirstButtonReturn;
constexpr int kAlertNo = sw::DialogRunner::AlertSecondButtonReturn;

// Counts the window's coalesced updates as they arrive.
class UpdateCounter : public QObject
{
public:
    int updates = 0;
    // Installed on the window with installEventFilter, so it sees each event before the window
    // does.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == DiscPrintWindow::UpdateEvent)
            ++updates;
        // Returning false passes the event on. Returning true would swallow the update, and the
        // widgets would never show the reported values.
        return false;
    }
};

// Holds the LabelFlash transfer inside its third write until released.
struct WriteGate
{
    // Set on the transfer thread and polled by the test on the main thread, hence atomic, as is
    // the write count.
    std::atomic<bool> reached{false};
    std::promise<void> open;
    // Initialised from the promise above, so the two members must keep this order. get_future may
    // be called just once per promise; the shared future can then be waited on through a reference
    // as often as needed.
    std::shared_future<void> opened = open.get_future().share();
    std::atomic<int> writes{0};
};

// A LabelFlash job with one fake drive, an image and a chosen device, ready for showWindow. The
// test keeps the drive's shared state, so it can script replies and read counts while the job owns
// the device objects.
struct LabelFlashRig
{
    std::shared_ptr<FakeScsiDrive::State> drive = std::make_shared<FakeScsiDrive::State>();
    std::unique_ptr<CCDLabelFlashPrinting> job;
    std::unique_ptr<LabelFlashPrintWindow> window;

    LabelFlashRig()
    {
        // The factory below captures this copy of the shared pointer rather than the rig. Each
        // device it makes works on the same state that the tests look at through rig.drive.
        auto state = drive;
        job = std::make_unique<CCDLabelFlashPrinting>(std::make_unique<CCDLabelFlashIODriver>([state] {
            std::vector<std::unique_ptr<ScsiDevice>> drives;
            drives.push_back(std::make_unique<FakeScsiDrive>(state));
            return drives;
        }));
        job->setTiming(fastTiming());
        job->settings().outerRadius = 26.0;
        window = std::make_unique<LabelFlashPrintWindow>(job.get());
        QImage picture(300, 300, QImage::Format_RGB32);
        picture.fill(qRgb(128, 128, 128));
        job->setImage(picture);
        // The device list has to be looked up before an index into it can be selected, and the
        // page information is read from the selected device. Index 0 is the single drive the
        // factory returns.
        job->isLabelFlashDevicePrecent();
        job->selectLabelFlashDevice(0);
        job->GetLLS().GetLLSPageInfomation();
    }
    ~LabelFlashRig()
    {
        // The job's thread may still report to the window, so it must have ended before the window
        // goes. The window in turn holds a raw pointer to the job and is therefore destroyed
        // first.
        job->waitUntilFinished();
        window.reset();
    }
    // Call this before showWindow, so that no write gets by uncounted. The responder keeps a
    // reference to the gate, which must stay alive until the job has finished.
    void gate(WriteGate& gate)
    {
        std::lock_guard lock(drive->mutex);
        drive->responder = [&gate](const FakeScsiDrive::Record& record) -> std::optional<FakeScsiReply> {
            // The opcode is tested first, so other commands don't raise the count. Comparing with
            // == 3 holds just the third write: the first two pass, and after the release the
            // fourth and later ones pass without waiting.
            if (record.cdb[0] == 0xAA && ++gate.writes == 3) {
                gate.reached = true;
                gate.opened.wait();
            }
            return std::nullopt;
        };
    }
};

struct LightScribeRig
{
    // Members are initialised in this order: the fake library is loaded before the job is made,
    // and the window comes last because it needs the job. A test checks fake before it relies on
    // it.
    FakeLightScribeControl* fake = loadFakeLightScribe(SW_FAKE_LIGHTSCRIBE_FULL);
    std::unique_ptr<CCDLightScribePrinting> job = std::make_unique<CCDLightScribePrinting>();
    std::unique_ptr<LightScribePrintWindow> window = std::make_unique<LightScribePrintWindow>(job.get());
    // A QImage made from a size and format has undefined pixels until the constructor fills it.
    QImage picture{120, 80, QImage::Format_RGB32};

    LightScribeRig()
    {
        job->setTiming(fastTiming());
        picture.fill(qRgb(10, 20, 30));
    }
    ~LightScribeRig()
    {
        // Taken down in the reverse order of use: the thread ends, then the window that points to
        // the job, then the job, and the library is unloaded only when no job of this rig is left
        // to call it.
        job->waitUntilFinished();
        window.reset();
        job.reset();
        LSLibrary::UnloadLightScribeLibrary();
        LSLibrary::setLibraryPathForTesting(QString());
    }
};

// Quits by counting.
class QuitCounter : public CCDMainController
{
public:
    using CCDMainController::CCDMainController;
    // Counting in place of quitting keeps the test process running, and a second quit would show
    // as 2.
    void quitApplication() override { ++quits; }
    int quits = 0;
};

} // namespace

// The tests that need a job in mid-run share one pattern: hold its thread at a known point, check
// the window, act on it, release the thread, wait for the job, then check the end state. The QTRY
// macros run the event loop while they wait, and reports from the job's thread need that to reach
// the widgets.
class TestDiscPrintWindows : public QObject
{
    Q_OBJECT
private slots:
    // With the transfer stuck in its third write, progress is above zero and cannot reach the end,
    // so the window can be checked without racing the job.
    void labelFlashProgressAndAbort()
    {
        LabelFlashRig rig;
        WriteGate gate;
        rig.gate(gate);
        DialogScript script;
        script.answer(QStringLiteral("LabelFlashPrinting"), kAlertYes);
        rig.job->showWindow();
        QVERIFY(rig.window->isVisible());
        QTRY_VERIFY(gate.reached);
        QTRY_COMPARE(rig.window->progressBar()->maximum(), 250);
        QVERIFY(rig.window->progressBar()->value() > 0);
        QVERIFY(rig.window->progressBar()->value() <= 250);
        QCOMPARE(rig.window->statusLine()->text(), QStringLiteral("Preparing to print..."));
        QCOMPARE(rig.window->button()->text(), QStringLiteral("Abort"));
        QVERIFY(rig.window->button()->isEnabled());

        // The click is handled before mouseClick returns, including the scripted answer, so the
        // alert can be checked on the next line.
        QTest::mouseClick(rig.window->button(), Qt::LeftButton);
        QCOMPARE(script.alerts().size(), 1);
        QCOMPARE(script.alerts()[0].messageText, QStringLiteral("Printing Alert"));
        QCOMPARE(script.alerts()[0].informativeText, QStringLiteral("Abort Printing?"));
        QCOMPARE(script.alerts()[0].buttons, sw::AlertButton::yesNo());
        // Released only after Yes was answered. Opened earlier, the transfer could run on past the
        // point where the abort is expected to stop it.
        gate.open.set_value();
        rig.job->waitUntilFinished();
        // The job has ended, but hiding the window is left to the main thread's event loop, so
        // this has to poll.
        QTRY_VERIFY(!rig.window->isVisible());
        QVERIFY(!rig.job->isProgressLaunching());
        QVERIFY(rig.window->statusLine()->text().isEmpty());
        // The job stopped short of the last write and let the drive go.
        QVERIFY(gate.writes < 10);
        QCOMPARE(rig.drive->openNow, 0);
    }

    void labelFlashAbortDeclinedGoesOn()
    {
        LabelFlashRig rig;
        WriteGate gate;
        rig.gate(gate);
        DialogScript script;
        script.answer(QStringLiteral("LabelFlashPrinting"), kAlertNo);
        rig.job->showWindow();
        QTRY_VERIFY(gate.reached);
        QTest::mouseClick(rig.window->button(), Qt::LeftButton);
        QVERIFY(script.finished());
        gate.open.set_value();
        rig.job->waitUntilFinished();
        QTRY_VERIFY(!rig.window->isVisible());
        // The counterpart of the abort test's limit: a run left alone makes more than ten writes,
        // an aborted one fewer than ten.
        QVERIFY(gate.writes > 10);
    }

    // An error from the transfer thread waits for its answer on the main thread.
    void labelFlashErrorFromTheTransferThread()
    {
        LabelFlashRig rig;
        {
            std::lock_guard lock(rig.drive->mutex);
            rig.drive->responder = [](const FakeScsiDrive::Record& record) -> std::optional<FakeScsiReply> {
                // Each 0xAA command fails, so the first write already raises the error and no gate
                // is needed.
                if (record.cdb[0] == 0xAA)
                    return FakeScsiReply::checkCondition(fixedSense(3, 0x0C, 0x00));
                return std::nullopt;
            };
        }
        DialogScript script;
        script.answer(QStringLiteral("LabelFlashPrinting"), kAlertYes);
        rig.job->showWindow();
        // The transfer thread is blocked in its alert until the main thread handles events, which
        // this polling does.
        QTRY_VERIFY(script.finished());
        QTRY_VERIFY(!rig.job->isProgressLaunching());
        QCOMPARE(script.alerts()[0].messageText, QStringLiteral("Labelflash\u2122 Error"));
        QTRY_VERIFY(!rig.window->isVisible());
    }

    void lightScribeCopiesAndOk()
    {
        LightScribeRig rig;
        QVERIFY(rig.fake);
        DialogScript script;
        // One answer is enough for two copies: the question comes after the first copy, and after
        // the second the button turns to OK instead.
        script.answer(QStringLiteral("LightScribePrinting"), kAlertYes);
        rig.job->setOption({._copiesNumber = 2}, rig.picture);
        rig.job->showWindow();
        QTRY_COMPARE(rig.window->button()->text(), QStringLiteral("OK"));
        rig.job->waitUntilFinished();
        // Handles updates the job posted shortly before its thread ended, so that the checks below
        // see the final values.
        QCoreApplication::processEvents();
        QCOMPARE(script.alerts().size(), 1);
        QCOMPARE(
            script.alerts()[0].informativeText,
            QStringLiteral(
                "Your LightScribe disc has been burned successfully.\nWould you like to make another copy?"));
        QCOMPARE(script.alerts()[0].style, sw::AlertRequest::Informational);
        QCOMPARE(rig.job->currentCopy(), 2);
        QCOMPARE(rig.window->statusLine()->text(), QStringLiteral("Label printing complete successful."));
        QCOMPARE(rig.window->progressBar()->maximum(), 250);
        QCOMPARE(rig.window->progressBar()->value(), 250);
        QVERIFY(rig.window->button()->isEnabled());
        QVERIFY(rig.window->isVisible());
        // The job's thread is done, yet the job still counts as launched until OK is clicked.
        QVERIFY(rig.job->isProgressLaunching());
        // OK closes the window and ends the job, asking nothing.
        QTest::mouseClick(rig.window->button(), Qt::LeftButton);
        QVERIFY(!rig.window->isVisible());
        QVERIFY(!rig.job->isProgressLaunching());
        QCOMPARE(script.alerts().size(), 1);
    }

    void lightScribeAbortEndsTheJob()
    {
        LightScribeRig rig;
        QVERIFY(rig.fake);
        std::promise<void> open;
        std::shared_future<void> opened = open.get_future().share();
        std::atomic<bool> printing{false};
        // Runs inside the fake library's print call and holds the job there until the promise is
        // set. It captures locals by reference, so the job must be finished before the test
        // returns.
        rig.fake->duringPrint = [&] {
            printing = true;
            opened.wait();
        };
        DialogScript script;
        script.answer(QStringLiteral("LightScribePrinting"), kAlertYes);
        rig.job->setOption({}, rig.picture);
        rig.job->showWindow();
        QTRY_VERIFY(printing);
        // The button's state travels as a posted update and may arrive after printing is set, so
        // it is polled before the click; a click on a disabled button does nothing.
        QTRY_VERIFY(rig.window->button()->isEnabled());
        QCOMPARE(rig.window->button()->text(), QStringLiteral("Abort"));
        QTest::mouseClick(rig.window->button(), Qt::LeftButton);
        QCOMPARE(script.alerts().size(), 1);
        QCOMPARE(script.alerts()[0].informativeText, QStringLiteral("Abort Printing?"));
        open.set_value();
        rig.job->waitUntilFinished();
        QTRY_VERIFY(!rig.window->isVisible());
        QVERIFY(!rig.job->isProgressLaunching());
    }

    // A burst of reports from a worker leaves one update, showing the last values.
    void reportsCoalesced()
    {
        LabelFlashRig rig;
        UpdateCounter counter;
        rig.window->installEventFilter(&counter);
        std::thread worker([&] {
            for (int i = 0; i <= 1000; ++i) {
                // The last round gives 1000 * 0.25 = 250, the maximum. With 1001 progress reports,
                // 1001 status reports and one button report, 2003 calls must end up as one event.
                rig.window->setProgress({250, i * 0.25, false, true});
                rig.window->setStatus(QStringLiteral("step %1").arg(i));
            }
            rig.window->setButton(QStringLiteral("Abort"), false);
        });
        // The main thread handles no events while it joins. The setters must therefore return
        // without waiting for it, or this would hang, and the counter is still 0 afterwards.
        worker.join();
        QCOMPARE(counter.updates, 0);
        QCoreApplication::processEvents();
        QCOMPARE(counter.updates, 1);
        QCOMPARE(rig.window->progressBar()->value(), 250);
        QCOMPARE(rig.window->statusLine()->text(), QStringLiteral("step 1000"));
        QVERIFY(!rig.window->button()->isEnabled());
        // Reports on the main thread show at once and post nothing.
        rig.window->setStatus(QStringLiteral("main"));
        QCOMPARE(rig.window->statusLine()->text(), QStringLiteral("main"));
        QCoreApplication::processEvents();
        QCOMPARE(counter.updates, 1);
    }

    void alertFromWorkerWaitsForTheAnswer_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("answer");
        QTest::newRow("default button") << kAlertYes << 1;
        QTest::newRow("other button") << kAlertNo << 0;
    }
    void alertFromWorkerWaitsForTheAnswer()
    {
        QFETCH(int, code);
        QFETCH(int, answer);
        LightScribeRig rig;
        DialogScript script;
        script.answer(QStringLiteral("LightScribePrinting"), code);
        // -1 means not answered yet; runAlert is expected to give 1 or 0.
        std::atomic<int> answered{-1};
        std::thread worker([&] {
            rig.window->setStatus(QStringLiteral("before"));
            answered = rig.window->runAlert(
                {"Title", "Message", {{"Go"}, {"Stay", sw::AlertButton::Reject}}, false});
        });
        // The polling must come before the join: runAlert blocks the worker until the main thread
        // has shown the alert, so joining first would leave both threads waiting for each other.
        QTRY_VERIFY(answered != -1);
        worker.join();
        QCOMPARE(int(answered), answer);
        QCOMPARE(script.alerts()[0].messageText, QStringLiteral("Title"));
        // "Go" was passed without a role and must arrive as Accept, the default.
        QCOMPARE(script.alerts()[0].buttons,
                 (sw::AlertButtons{{"Go", sw::AlertButton::Accept}, {"Stay", sw::AlertButton::Reject}}));
        // The false at the end of the request asks for the warning style.
        QCOMPARE(script.alerts()[0].style, sw::AlertRequest::Warning);
        // What was reported before the alert shows before it.
        QCOMPARE(rig.window->statusLine()->text(), QStringLiteral("before"));
    }

    // The installed windows answer a quit that waited, once, at the job's end.
    void quitWaitsForTheJob()
    {
        FakeLightScribeControl* fake = loadFakeLightScribe(SW_FAKE_LIGHTSCRIBE_FULL);
        QVERIFY(fake);
        // This job is shared and outlives the test, so there is no rig here and the cleanup at the
        // end is done by hand.
        CCDLightScribePrinting& job = CCDLightScribePrinting::sharedLightScribeController();
        QVERIFY(job.observer());
        job.setTiming(fastTiming());
        std::promise<void> open;
        std::shared_future<void> opened = open.get_future().share();
        std::atomic<bool> printing{false};
        fake->duringPrint = [&] {
            printing = true;
            opened.wait();
        };
        sw::MainMenu menu;
        QuitCounter controller(menu);
        sw::ActionRouter::setApplicationController(&controller);
        DialogScript script;
        script.answer(QStringLiteral("LightScribePrinting"), kAlertYes);
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(Qt::white);
        job.setOption({}, picture);
        job.showWindow();
        // The shared window, made as the job first showed it, now hears the job itself.
        auto* window = dynamic_cast<LightScribePrintWindow*>(job.observer());
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QTRY_VERIFY(printing);
        // The print is held, so the quit can't go ahead: it is noted as waiting and the count
        // stays 0.
        controller.terminate(nullptr);
        QVERIFY(controller.isWaitingToTerminate());
        QCOMPARE(controller.quits, 0);
        open.set_value();
        job.waitUntilFinished();
        QTRY_COMPARE(controller.quits, 1);
        // Leaves the event loop running a little longer, so that a second quit, if one were
        // posted, would be counted.
        QTest::qWait(20);
        QCOMPARE(controller.quits, 1);
        QVERIFY(!controller.isWaitingToTerminate());
        QVERIFY(!job.isProgressLaunching());
        QTRY_VERIFY(!window->isVisible());
        // The controller is a local variable, so the router must let go of it before it is
        // destroyed.
        sw::ActionRouter::setApplicationController(nullptr);
        LSLibrary::UnloadLightScribeLibrary();
        LSLibrary::setLibraryPathForTesting(QString());
    }
};

SW_TEST(TestDiscPrintWindows)
#include "tst_discprintwindows.moc"
