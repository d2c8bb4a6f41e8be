/*
 * Loads are serialised by m_thread: while it is set, launch only queues, and when it is null
 * startNext takes the front of the queue, moves the loading into a new worker and announces the
 * run. The worker's last act posts runEnded to the main thread, which joins the worker, hands over
 * the delivery and calls startNext again until the queue is empty. m_current describes the run in
 * progress, so that targetDestroyed can tell whether to stop it. The main thread uses m_thread,
 * while m_worker and m_running are atomics that other threads may read.
 */
#include "import/BackgroundLoader.h"

#include "foundation/CAEnvironment.h"
#include "platform/Strings.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <utility>

BackgroundLoader::BackgroundLoader(QObject* parent) : QObject(parent) {}

BackgroundLoader::~BackgroundLoader()
{
    m_queue.clear();
    m_current = Run{};
    if (m_thread) {
        // Set before the wait, which would otherwise last for the whole load. A runEnded posted
        // meanwhile is discarded with this object, so the thread is deleted here.
        CAEnvironment::sharedEnvironment().setTerminateScriptExecutionFlag(true);
        m_thread->wait();
        delete m_thread;
    }
}

BackgroundLoader& BackgroundLoader::shared()
{
    // Left to the end of the process with the application's other shared objects.
    static BackgroundLoader* loader = new BackgroundLoader(QCoreApplication::instance());
    return *loader;
}

bool BackgroundLoader::isWorkerThread() const
{
    return QThread::currentThread() == m_worker.load();
}

void BackgroundLoader::launch(QObject* target, Loading loading, const std::optional<QString>& data,
                              const QString& status)
{
    if (!loading)
        return;
    if (isWorkerThread()) {
        // Waiting for the run in progress would wait for itself.
        QPointer<QObject> guard(target);
        Delivery delivery = loading(data);
        // Posted before the outer run's runEnded, so the nested result arrives first.
        if (delivery)
            QMetaObject::invokeMethod(
                this,
                [guard, delivery = std::move(delivery)] {
                    if (guard)
                        delivery();
                },
                Qt::QueuedConnection);
        return;
    }
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this,
            [this, hasTarget = target != nullptr, guard = QPointer<QObject>(target),
             loading = std::move(loading), data, status] {
                // A null guard alone cannot tell a launch without a target from one whose target
                // died while this call was queued; hasTarget keeps the two apart.
                if (guard || !hasTarget)
                    launch(guard, loading, data, status);
            },
            Qt::QueuedConnection);
        return;
    }
    if (target)
        connect(target, &QObject::destroyed, this, &BackgroundLoader::targetDestroyed, Qt::UniqueConnection);
    m_queue.push_back(Run{target != nullptr, target, target, false, std::move(loading), data,
                          status.isNull() ? swTr("Import...") : status});
    if (!m_thread)
        startNext();
}

void BackgroundLoader::startNext()
{
    std::erase_if(m_queue, &BackgroundLoader::isOrphan);
    if (m_queue.empty()) {
        // m_running stays true from one run to the next and turns false just here.
        m_running.store(false);
        emit idle();
        return;
    }
    m_current = std::move(m_queue.front());
    m_queue.pop_front();
    m_status = m_current.status;
    // Cleared here, before the worker exists, so that a Stop pressed as soon as
    // the sheet shows is never lost.
    CAEnvironment::sharedEnvironment().setTerminateScriptExecutionFlag(false);
    m_running.store(true);

    QThread* worker = QThread::create([this, loading = std::move(m_current.loading), data = m_current.data] {
        Delivery delivery = loading(data);
        QThread* self = QThread::currentThread();
        QMetaObject::invokeMethod(
            this, [this, self, delivery = std::move(delivery)] { runEnded(self, delivery); },
            Qt::QueuedConnection);
    });
    // Both pointers are set before the signal and the start: a launch from a slot of runStarted
    // then queues instead of starting a second worker, and isWorkerThread answers correctly from
    // the worker's first step.
    m_thread = worker;
    m_worker.store(worker);
    emit runStarted(m_status);
    worker->start();
}

void BackgroundLoader::runEnded(QThread* worker, const Delivery& delivery)
{
    // The worker posted this as its last act; joining it costs at most its return.
    worker->wait();
    delete worker;
    // Cleared before the delivery, so that a launch made inside it starts at once.
    m_thread = nullptr;
    m_worker.store(nullptr);
    const Run finished = std::exchange(m_current, Run{});
    if (delivery && !isOrphan(finished))
        delivery();
    // A delivery that starts the next step of its work has started a run already.
    if (!m_thread)
        startNext();
}

void BackgroundLoader::targetDestroyed(QObject* target)
{
    // A widget says so before the guards on it clear: the identity tells.
    const auto mark = [target](Run& run) {
        if (run.hasTarget && run.targetIdentity == target)
            run.targetGone = true;
    };
    std::for_each(m_queue.begin(), m_queue.end(), mark);
    std::erase_if(m_queue, &BackgroundLoader::isOrphan);
    if (!m_thread)
        return;
    mark(m_current);
    // The stop flag is shared by all runs, so it is set only when the run in progress has lost its
    // own target.
    if (isOrphan(m_current))
        CAEnvironment::sharedEnvironment().setTerminateScriptExecutionFlag(true);
}

void BackgroundLoader::stop()
{
    // Reaches only the run in progress: waiting runs stay queued, and startNext clears the flag
    // before each.
    CAEnvironment::sharedEnvironment().setTerminateScriptExecutionFlag(true);
}

void BackgroundLoader::setNumberOfImportingRecords(unsigned count)
{
    if (!m_running.load())
        return;
    CAEnvironment::sharedEnvironment().setImportRecordCount(count);
    emit progressChanged();
}

bool BackgroundLoader::setCurrentImportingRecordIndex(unsigned index)
{
    CAEnvironment& environment = CAEnvironment::sharedEnvironment();
    if (m_running.load()) {
        environment.setCurrentImportRecordIndex(index);
        emit progressChanged();
    }
    return environment.isTerminateScriptExecutionFlag();
}

void BackgroundLoader::terminateScriptExecution()
{
    stop();
}
