/*
 * Runs picture jobs on a thread pool of their own and lets other threads wait for what they bring.
 * start() counts a job as pending, runs it on the pool and then calls ended(), which raises a
 * counter, wakes the plain waiters and queues one notification on the main thread. waitUntil()
 * hands the wait to the installed waiter on the window's thread; without one, or elsewhere, it
 * sleeps on that counter. One mutex guards the endings, the pending count and the waiter.
 */
#include "platform/picture/PictureWork.h"

#include "platform/NotificationCenter.h"
#include "platform/picture/PictureHelper.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace sw::PictureWork {

const char* const kPictureArrived = "PictureHasArrived";

namespace {

thread_local bool t_pictureThread = false;

struct Work
{
    std::mutex mutex;
    std::condition_variable changed;
    // A count and not a flag: each waiter compares it with the value it saw itself, so one waiter
    // cannot use up another's wake-up.
    quint64 endings = 0;
    Waiter waiter;
    int pending = 0;
    std::atomic<const QThread*> windowThread{nullptr};
    std::atomic<int> waiting{0};
    std::atomic<bool> telling{false};
};

Work& work()
{
    // Never destroyed: work may end while the process exits.
    static auto* state = new Work;
    return *state;
}

QThreadPool& pool()
{
    static QThreadPool* threads = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(PictureHelper::count());
        // A picture thread lives on between pictures: its helper's next request comes soon.
        made->setExpiryTimeout(60'000);
        return made;
    }();
    return *threads;
}

// Tells the main thread once for any number of endings before it listens.
void tellMainThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || work().telling.exchange(true))
        return;
    QMetaObject::invokeMethod(
        app,
        [] {
            // Cleared before the post: work that ends while the observers run then queues a
            // notification of its own instead of being missed.
            work().telling = false;
            NotificationCenter::defaultCenter().post({.name = QString::fromLatin1(kPictureArrived)});
        },
        Qt::QueuedConnection);
}

bool waitPlainly(const std::function<bool()>& done, const StopPtr& stop)
{
    Work& state = work();
    for (;;) {
        quint64 seen = 0;
        {
            const std::lock_guard lock(state.mutex);
            // Read before done() is asked, so that work ending in between changes the count and
            // the wait below returns at once. done() runs without the mutex, and may take it
            // itself.
            seen = state.endings;
        }
        if (done())
            return true;
        if (stop && stop->stopped())
            return false;
        std::unique_lock lock(state.mutex);
        // Checked again now and then as well: an answer kept by another thread ends no work.
        state.changed.wait_for(lock, std::chrono::milliseconds(50), [&] { return state.endings != seen; });
    }
}

} // namespace

void start(std::function<void()> job)
{
    {
        const std::lock_guard lock(work().mutex);
        ++work().pending;
    }
    pool().start([job = std::move(job)] {
        t_pictureThread = true;
        job();
        {
            const std::lock_guard lock(work().mutex);
            --work().pending;
        }
        ended();
    });
}

bool onMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

bool onPictureThread()
{
    return t_pictureThread;
}

void setWindowThread(const QThread* thread)
{
    work().windowThread = thread;
}

bool onWindowThread()
{
    const QThread* window = work().windowThread;
    return window && QThread::currentThread() == window;
}

bool waitUntil(const std::function<bool()>& done, const QString& what, const StopPtr& stop)
{
    if (done())
        return true;
    Waiter waiter;
    if (onWindowThread()) {
        const std::lock_guard lock(work().mutex);
        // Copied under the mutex and called outside it, as jobs need the mutex to end.
        waiter = work().waiter;
    }
    if (!waiter)
        return waitPlainly(done, stop);
    ++work().waiting;
    const bool made = waiter({.done = done, .what = what, .stop = stop});
    --work().waiting;
    if (!made && stop)
        stop->stop();
    // Once the waiter has answered true, a stop that came too late does not spoil it: if done() is
    // true, the wait succeeded.
    return made && !(stop && stop->stopped() && !done());
}

void setWaiter(Waiter waiter)
{
    const std::lock_guard lock(work().mutex);
    work().waiter = std::move(waiter);
}

bool waiting()
{
    return work().waiting > 0;
}

Waiting::Waiting()
{
    ++work().waiting;
}

Waiting::~Waiting()
{
    --work().waiting;
}

bool startAndWait(std::function<void(const StopPtr& stop)> job, const QString& what)
{
    auto stop = std::make_shared<Stop>();
    if (onPictureThread()) {
        // Run here: if every picture thread waited for a job in the queue, none would be left to
        // run it.
        job(stop);
        return true;
    }
    // Shared with the job, which may go on after a stopped wait has returned.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    start([job = std::move(job), stop, ended] {
        job(stop);
        *ended = true;
    });
    return waitUntil([ended] { return ended->load(); }, what, stop);
}

void ended()
{
    Work& state = work();
    {
        const std::lock_guard lock(state.mutex);
        ++state.endings;
    }
    state.changed.notify_all();
    tellMainThread();
}

int pending()
{
    const std::lock_guard lock(work().mutex);
    return work().pending;
}

} // namespace sw::PictureWork
