// The background loader: the loading function runs on a worker with its own copy
// of the data and hands back a result that the target takes on the main thread;
// runs follow one another; Stop and a destroyed target end a run. A worker
// waiting for the test is always released, so a failed check never hangs.
#include "TestSupport.h"
#include "foundation/CAEnvironment.h"
#include "import/BackgroundLoader.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>

#include <memory>
#include <thread>

namespace {

// A sheet that takes loaded tracks.
class Sheet : public QObject
{
    Q_OBJECT
public:
    QStringList tracks;
    // The thread of the latest delivery, or null while none has come.
    QThread* tookOn = nullptr;
    // Counts the deliveries, so a result handed over twice shows.
    int updates = 0;
    void takeTracks(QStringList loaded)
    {
        tracks = std::move(loaded);
        tookOn = QThread::currentThread();
        ++updates;
    }
};

// The stop flag and the import counters are here, one set shared by the worker, the loader and
// every test in this program.
CAEnvironment& environment()
{
    return CAEnvironment::sharedEnvironment();
}

} // namespace

// Most tests hold the worker at a semaphore, act on the loader from the main thread and then let
// the worker go on, so the order of events is fixed and not a matter of timing. The results arrive
// while QSignalSpy::wait() runs the event loop. Several tests create their idle spy only after
// launch(), which counts on idle not being emitted before that loop runs.
class TestBackgroundLoader : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test and each data row. The flag is shared, so a stop left by one test
    // would otherwise end the loop of the next.
    void init() { environment().setTerminateScriptExecutionFlag(false); }

    void dataReachesTheWorkerAndTheResultTheMainThread_data()
    {
        QTest::addColumn<std::optional<QString>>("data");
        QTest::addColumn<QStringList>("tracks");
        QTest::newRow("with data") << std::optional<QString>("/Music/Album") << QStringList{"/Music/Album/1"};
        QTest::newRow("without data") << std::optional<QString>() << QStringList{"(none)"};
    }
    void dataReachesTheWorkerAndTheResultTheMainThread()
    {
        QFETCH(std::optional<QString>, data);
        QFETCH(QStringList, tracks);
        BackgroundLoader loader;
        Sheet sheet;
        QThread* loadedOn = nullptr;
        // A string of its own, so that it can be changed once launch() has returned.
        QString source = data.value_or(QString());
        // The order is target, loading function, the target's taking method, data. The loading
        // function's result becomes the argument of takeTracks().
        loader.launch(
            &sheet,
            [&loadedOn](const std::optional<QString>& path) {
                loadedOn = QThread::currentThread();
                return QStringList{path ? *path + "/1" : QString("(none)")};
            },
            &Sheet::takeTracks, data ? std::optional<QString>(source) : std::nullopt);
        // The run owns a copy: changing the caller's string changes nothing.
        source.append("/changed");
        // True as soon as launch() returns, before any event is processed.
        QVERIFY(loader.isProgressLaunching());
        QSignalSpy idle(&loader, &BackgroundLoader::idle);
        QVERIFY(idle.wait());
        QCOMPARE(sheet.tracks, tracks);
        QCOMPARE(sheet.updates, 1);
        // A null loadedOn would mean that the loading function never ran.
        QVERIFY(loadedOn && loadedOn != QThread::currentThread());
        QCOMPARE(sheet.tookOn, QThread::currentThread());
        QVERIFY(!loader.isProgressLaunching());
    }

    void statusLine_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none given") << QString() << "Import...";
        QTest::newRow("given") << "Reading library..."
                               << "Reading library...";
    }
    void statusLine()
    {
        QFETCH(QString, status);
        QFETCH(QString, shown);
        BackgroundLoader loader;
        QSignalSpy started(&loader, &BackgroundLoader::runStarted);
        QSignalSpy idle(&loader, &BackgroundLoader::idle);
        // The form without a target: the loading function returns the Delivery itself, and an
        // empty one leaves nothing to run on the main thread.
        loader.launch(
            nullptr, [](const auto&) { return BackgroundLoader::Delivery(); }, std::nullopt, status);
        // No events have been processed yet, so runStarted must have been emitted within launch().
        QCOMPARE(started.count(), 1);
        QCOMPARE(started.first().first().toString(), shown);
        QVERIFY(idle.wait());
    }

    void aRunClearsTheStopFlagAndCounters()
    {
        // Leftovers of an earlier run: a set stop flag and a count of 9. The new run must find
        // neither.
        environment().setTerminateScriptExecutionFlag(true);
        environment().setImportRecordCount(9);
        BackgroundLoader loader;
        // Both start with values the checks below reject, so the test also fails if the loading
        // function never runs.
        std::atomic<bool> flagAtStart{true};
        std::atomic<unsigned> countAtStart{99};
        loader.launch(nullptr, [&](const auto&) {
            flagAtStart = environment().isTerminateScriptExecutionFlag();
            countAtStart = environment().importRecordCount();
            return BackgroundLoader::Delivery();
        });
        QSignalSpy idle(&loader, &BackgroundLoader::idle);
        QVERIFY(idle.wait());
        QVERIFY(!flagAtStart);
        QCOMPARE(countAtStart.load(), 0u);
    }

    void stopEndsALoopAtItsNextItem()
    {
        BackgroundLoader loader;
        Sheet sheet;
        QSemaphore reachedThird, goOn;
        // Locals are destroyed in reverse order, so on an early return this frees the worker
        // before the loader's destructor waits for it. After a normal end the extra release has
        // nobody waiting.
        const auto releaseWorker = qScopeGuard([&goOn] { goOn.release(); });
        loader.launch(
            &sheet,
            [&](const auto&) {
                QStringList done;
                for (int item = 1; item <= 1000; ++item) {
                    // The flag is looked at before each item. The worker is held after adding item
                    // 3, so a stop made meanwhile takes effect at the top of item 4.
                    if (environment().isTerminateScriptExecutionFlag())
                        break;
                    done.append(QString::number(item));
                    if (item == 3) {
                        reachedThird.release();
                        goOn.acquire();
                    }
                }
                return done;
            },
            &Sheet::takeTracks);
        // Waits until item 3 is in the list. Stopping earlier could end the loop with fewer items
        // and make the result depend on timing.
        reachedThird.acquire();
        loader.stop();
        goOn.release();
        QSignalSpy idle(&loader, &BackgroundLoader::idle);
        QVERIFY(idle.wait());
        // A stopped run still delivers what it had gathered.
        QCOMPARE(sheet.tracks, (QStringList{"1", "2", "3"}));
    }

    void aSecondStartWaitsForTheFirst()
    {
        BackgroundLoader loader;
        Sheet first, second;
        QSemaphore firstRunning, firstGoOn;
        const auto releaseWorker = qScopeGuard([&firstGoOn] { firstGoOn.release(); });
        std::atomic<bool> secondStarted{false};
        QStringList order;
        loader.launch(
            &first,
            [&](const auto&) {
                firstRunning.release();
                firstGoOn.acquire();
                // Looked at when the first function ends: "alone" proves that the second had not
                // begun by then.
                return QStringList{"first", secondStarted ? "after second" : "alone"};
            },
            &Sheet::takeTracks);
        // Makes sure the first run is really inside its function, so the next launch finds the
        // loader busy.
        firstRunning.acquire();
        loader.launch(
            &second,
            [&](const auto&) {
                secondStarted = true;
                return QStringList{"second"};
            },
            &Sheet::takeTracks);
        // Only waiting runs count: the first is running, the second waits, so the number is 1.
        QCOMPARE(loader.pendingRuns(), 1);
        QVERIFY(!secondStarted);
        firstGoOn.release();
        QSignalSpy idle(&loader, &BackgroundLoader::idle);
        QVERIFY(idle.wait());
        // One idle for both runs: the loader does not report idle between them.
        QCOMPARE(idle.count(), 1);
        QCOMPARE(first.tracks, (QStringList{"first", "alone"}));
        QCOMPARE(second.tracks, QStringList{"second"});
    }

    void aStartFromTheWorkerRunsThere()
    {
        BackgroundLoader loader;
        Sheet outer, inner;
        QThread* outerThread = nullptr;
        QThread* innerThread = nullptr;
        bool innerDoneFirst = false;
        bool onWorker = false;
        loader.launch(
            &outer,
            [&](const auto&) {
                outerThread = QThread::currentThread();
                onWorker = loader.isWorkerThread();
                // The inner function writes to this local of the outer one, which works because
                // the nested launch() returns only after that function has run.
                bool innerRan = false;
                loader.launch(
                    &inner,
                    [&](const std::optional<QString>& data) {
                        innerThread = QThread::currentThread();
                        innerRan = true;
                        return QStringList{data.value_or("?")};
                    },
                    &Sheet::takeTracks, QString("nested"));
                // Read straight after the nested launch(). Had the inner run been queued behind
                // the outer one, this would still be false, and waiting for it here would block
                // the only worker.
                innerDoneFirst = innerRan;
                return QStringList{"outer"};
            },
            &Sheet::takeTracks);
        QSignalSpy idle(&loader, &BackgroundLoader::idle);
        QVERIFY(idle.wait());
        // Retries while events are processed, so the check does not depend on the inner result
        // having arrived before idle.
        QTRY_COMPARE(inner.tracks, QStringList{"nested"});
        QVERIFY(innerDoneFirst);
        QVERIFY(onWorker);
        QVERIFY(!loader.isWorkerThread());
        QCOMPARE(innerThread, outerThread);
        QCOMPARE(outer.tracks, QStringList{"outer"});
        // Only the loading part is nested on the worker; its result is still taken on the main
        // thread.
        QCOMPARE(inner.tookOn, QThread::currentThread());
    }

    void aStartFromAnotherThreadIsTakenToTheMainThread()
    {
        BackgroundLoader loader;
        Sheet sheet;
        std::thread other([&] {
            loader.launch(
                &sheet, [](const auto&) { return QStringList{"posted"}; }, &Sheet::takeTracks);
        });
        // The other thread has finished its launch() here, yet no run has begun: the request waits
        // for the main thread's event loop, which idle.wait() starts below.
        other.join();
        QVERIFY(!loader.isProgressLaunching());
        QSignalSpy idle(&loader, &BackgroundLoader::idle);
        QVERIFY(idle.wait());
        QCOMPARE(sheet.tracks, QStringList{"posted"});
        QCOMPARE(sheet.tookOn, QThread::currentThread());
    }

    // A delivery that starts the next step of its work: that run follows, and
    // the loader is idle only once it has ended.
    void aDeliveryMayStartTheNextRun()
    {
        BackgroundLoader loader;
        Sheet sheet;
        QStringList steps;
        QSignalSpy idle(&loader, &BackgroundLoader::idle);
        loader.launch(&sheet, [&](const auto&) -> BackgroundLoader::Delivery {
            // This function is the delivery, so the launch inside it is made from the main thread
            // after the first loading function has ended.
            return [&] {
                steps << "first";
                loader.launch(&sheet, [&](const auto&) -> BackgroundLoader::Delivery {
                    return [&steps] { steps << "second"; };
                });
            };
        });
        QVERIFY(idle.wait());
        QCOMPARE(steps, QStringList({"first", "second"}));
        // The follow-up run is started before the loader would report idle, so the signal comes
        // once, after "second".
        QCOMPARE(idle.count(), 1);
        QVERIFY(!loader.isProgressLaunching());
    }

    void aDestroyedTargetStopsItsRunAndLosesItsResult()
    {
        BackgroundLoader loader;
        // On the heap, so that the test can destroy the target while its run is held at the
        // semaphore.
        auto sheet = std::make_unique<Sheet>();
        Sheet other;
        QSemaphore running, goOn;
        const auto releaseWorker = qScopeGuard([&goOn] { goOn.release(); });
        std::atomic<bool> sawStop{false};
        std::atomic<bool> queuedRan{false};
        bool delivered = false;
        loader.launch(sheet.get(), [&](const auto&) -> BackgroundLoader::Delivery {
            running.release();
            goOn.acquire();
            // Read after the release, by which time the target is gone: its destruction must have
            // set the stop flag for this run.
            sawStop = environment().isTerminateScriptExecutionFlag();
            return [&delivered] { delivered = true; };
        });
        running.acquire();
        // A run waiting for the same target goes with it; another target's stays.
        loader.launch(sheet.get(), [&](const auto&) {
            queuedRan = true;
            return BackgroundLoader::Delivery();
        });
        loader.launch(
            &other, [](const auto&) { return QStringList{"other"}; }, &Sheet::takeTracks);
        // The second run for the sheet and the one for the other target wait behind the held run.
        QCOMPARE(loader.pendingRuns(), 2);
        sheet.reset();
        // The sheet's waiting run is dropped at once, before the worker moves on, so the count
        // falls from 2 to 1.
        QCOMPARE(loader.pendingRuns(), 1);
        goOn.release();
        QSignalSpy idle(&loader, &BackgroundLoader::idle);
        QVERIFY(idle.wait());
        QVERIFY(sawStop);
        // The loading function returned a delivery, but its target no longer exists, so it must
        // not be called.
        QVERIFY(!delivered);
        QVERIFY(!queuedRan);
        QCOMPARE(other.tracks, QStringList{"other"});
    }

    void destroyingTheLoaderStopsAndJoinsItsWorker()
    {
        // These locals are declared outside the block because the worker uses them until the
        // loader's destructor is done.
        std::atomic<bool> ended{false};
        QSemaphore running;
        bool delivered = false;
        {
            BackgroundLoader loader;
            loader.launch(nullptr, [&](const auto&) -> BackgroundLoader::Delivery {
                running.release();
                // Nothing here calls stop(), so the loop ends only if the loader's destructor sets
                // the flag.
                while (!environment().isTerminateScriptExecutionFlag())
                    QThread::yieldCurrentThread();
                ended = true;
                return [&delivered] { delivered = true; };
            });
            // Without this wait the loader could be destroyed before its function began, and ended
            // would say nothing about the join.
            running.acquire();
        }
        // Checked right after the block: it is true only if the destructor waited for the worker
        // to finish.
        QVERIFY(ended);
        // Gives a delivery that might still be queued the chance to run, so the next check shows
        // that it was dropped.
        QCoreApplication::processEvents();
        QVERIFY(!delivered);
    }

    void scriptingCommands_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<unsigned>("count");
        QTest::addColumn<unsigned>("index");
        // The idle rows expect both counters at 0, and init() resets only the stop flag. They
        // therefore have to stand before the running rows, which set the counters to 40 and 7.
        QTest::newRow("idle: counters untouched") << false << false << 0u << 0u;
        QTest::newRow("idle: the stop flag still answered") << false << true << 0u << 0u;
        QTest::newRow("running") << true << false << 40u << 7u;
        QTest::newRow("running, stopped") << true << true << 40u << 7u;
    }
    void scriptingCommands()
    {
        QFETCH(bool, running);
        QFETCH(bool, stopped);
        QFETCH(unsigned, count);
        QFETCH(unsigned, index);
        BackgroundLoader loader;
        QSemaphore started, goOn;
        const auto releaseWorker = qScopeGuard([&goOn] { goOn.release(); });
        if (running) {
            loader.launch(nullptr, [&](const auto&) {
                started.release();
                goOn.acquire();
                return BackgroundLoader::Delivery();
            });
            // The counters are taken only while a run is active, so the test waits until the
            // worker is inside its function.
            started.acquire();
        }
        if (stopped)
            loader.terminateScriptExecution();
        QSignalSpy progress(&loader, &BackgroundLoader::progressChanged);
        loader.setNumberOfImportingRecords(40);
        // The answer is the stop flag, which is how a script reporting its progress learns that it
        // should end. It is given even when no run is active.
        QCOMPARE(loader.setCurrentImportingRecordIndex(7), stopped);
        QCOMPARE(environment().importRecordCount(), count);
        QCOMPARE(environment().currentImportRecordIndex(), index);
        // Each of the two setters signals once during a run; without a run neither does.
        QCOMPARE(progress.count(), running ? 2 : 0);
        if (running) {
            goOn.release();
            QSignalSpy idle(&loader, &BackgroundLoader::idle);
            QVERIFY(idle.wait());
        }
    }
};

SW_TEST(TestBackgroundLoader)
#include "tst_backgroundloader.moc"
