#pragma once
// Runs an import sheet's long loading work on a worker thread (a QThread per
// run) while the application stays responsive; the progress sheet shows it.
//
// The loading function runs on the worker and builds a new result from data it
// owns; it never touches the target or anything the main thread reads. What it
// returns is a delivery that runs on the main thread, where the target takes the
// result (and refreshes its controls). The worker never waits for the main
// thread.
//
// Runs follow one another: a start during a run waits for it, except a start
// from the worker itself (a loading function that loads more), which runs there
// and then. A target destroyed during its run stops the run (the environment's
// stop flag) and its result is dropped; its waiting runs are dropped too.
//
// Loading functions poll CAEnvironment's stop flag between items; each run
// clears the flag and the import counters when it starts. All members except
// the scripting commands' counters are main-thread only.

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class QThread;

class BackgroundLoader : public QObject
{
    Q_OBJECT
public:
    // Runs on the main thread; empty for nothing to deliver.
    using Delivery = std::function<void()>;
    // Runs on the worker with the run's data (a copy made at the start).
    using Loading = std::function<Delivery(const std::optional<QString>& data)>;

    explicit BackgroundLoader(QObject* parent = nullptr);
    // Stops a run in progress and waits for its worker; nothing is delivered.
    ~BackgroundLoader() override;
    // The application's loader, made on first use.
    static BackgroundLoader& shared();

    // Starts a run for the target (or queues it behind the run in progress). A
    // null status stands for "Import..." (localised).
    void launch(QObject* target, Loading loading, const std::optional<QString>& data = std::nullopt,
                const QString& status = QString());
    // The same with a result that the target takes through a member function,
    // e.g. launch(sheet, [](const auto& path) { return readTracks(path); }, &Sheet::takeTracks).
    template <class Target, class Result, class Load>
    void launch(Target* target, Load load, void (Target::*take)(Result),
                const std::optional<QString>& data = std::nullopt, const QString& status = QString())
    {
        using Value = std::decay_t<Result>;
        QPointer<Target> guard(target);
        launch(
            target,
            [load = std::move(load), take, guard](const std::optional<QString>& runData) -> Delivery {
                auto result = std::make_shared<Value>(load(runData));
                return [guard, take, result] {
                    if (guard)
                        (guard.data()->*take)(std::move(*result));
                };
            },
            data, status);
    }

    // A run is in progress (any thread).
    bool isProgressLaunching() const { return m_running.load(); }
    // Whether the calling thread is the worker of the run in progress.
    bool isWorkerThread() const;
    // The status line of the run in progress.
    QString statusString() const { return m_status; }
    // Runs waiting behind the one in progress.
    int pendingRuns() const { return int(m_queue.size()); }

    // Sets the stop flag; the loading function ends at its next item.
    void stop();

    // The scripting commands that drive a running import: the record count and
    // the current index go to the environment only while a run is in progress;
    // the index command answers the stop flag in any case.
    void setNumberOfImportingRecords(unsigned count);
    bool setCurrentImportingRecordIndex(unsigned index);
    void terminateScriptExecution();

signals:
    // A run began (the progress sheet shows, with the status line).
    void runStarted(const QString& status);
    // A run ended and its result was delivered (or dropped); no run waits.
    void idle();
    // The record count or index changed while a run is in progress.
    void progressChanged();

private:
    struct Run
    {
        bool hasTarget = false;
        QPointer<QObject> target;
        // Compared with what announces its end: a widget does so before its guards clear.
        const QObject* targetIdentity = nullptr;
        bool targetGone = false;
        Loading loading;
        std::optional<QString> data;
        QString status;
    };

    void startNext();
    void runEnded(QThread* thread, const Delivery& delivery);
    void targetDestroyed(QObject* target);

    // Whether a run is for a target that is gone.
    static bool isOrphan(const Run& run) { return run.hasTarget && (run.targetGone || run.target.isNull()); }

    std::deque<Run> m_queue;
    Run m_current; // its loading function has moved to the worker
    QThread* m_thread = nullptr;
    std::atomic<QThread*> m_worker{nullptr};
    QString m_status;
    std::atomic<bool> m_running{false};
};
