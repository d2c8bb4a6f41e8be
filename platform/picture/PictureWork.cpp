#include "platform/picture/PictureWork.h"

#include "platform/NotificationCenter.h"
#include "platform/picture/PictureHelper.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

namespace sw::PictureWork {

const char* const kPictureArrived = "PictureHasArrived";

namespace {

thread_local bool t_pictureThread = false;
thread_local quint64 t_startedAt = 0; // the stops when the work running here was started

struct Work
{
    std::mutex mutex;
    std::condition_variable changed;
    quint64 endings = 0;
    Waiter waiter;
    std::map<quint64, qint64> pending; // by number: when it was started
    quint64 nextNumber = 1;
    std::atomic<quint64> stops{0};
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
            work().telling = false;
            NotificationCenter::defaultCenter().post({.name = QString::fromLatin1(kPictureArrived)});
        },
        Qt::QueuedConnection);
}

bool waitPlainly(const std::function<bool()>& done)
{
    Work& state = work();
    for (;;) {
        quint64 seen = 0;
        {
            const std::lock_guard lock(state.mutex);
            seen = state.endings;
        }
        if (done())
            return true;
        std::unique_lock lock(state.mutex);
        // Checked again now and then as well: an answer kept by another thread ends no work.
        state.changed.wait_for(lock, std::chrono::milliseconds(50), [&] { return state.endings != seen; });
    }
}

} // namespace

void start(std::function<void()> job)
{
    Work& state = work();
    quint64 number = 0;
    // Now, not when a thread takes it: a Stop ends what waits for a thread as well.
    const quint64 mark = state.stops;
    {
        const std::lock_guard lock(state.mutex);
        number = state.nextNumber++;
        state.pending.emplace(number, QDateTime::currentMSecsSinceEpoch());
    }
    pool().start([job = std::move(job), number, mark] {
        t_pictureThread = true;
        t_startedAt = mark;
        job();
        {
            const std::lock_guard lock(work().mutex);
            work().pending.erase(number);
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

bool wait(const std::function<bool()>& done, const QString& what)
{
    if (done())
        return true;
    Waiter waiter;
    if (onMainThread()) {
        const std::lock_guard lock(work().mutex);
        waiter = work().waiter;
    }
    return waiter ? waiter(done, what) : waitPlainly(done);
}

void setWaiter(Waiter waiter)
{
    const std::lock_guard lock(work().mutex);
    work().waiter = std::move(waiter);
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
    return int(work().pending.size());
}

qint64 oldestStart()
{
    const std::lock_guard lock(work().mutex);
    return work().pending.empty() ? 0 : work().pending.begin()->second;
}

void stopAll()
{
    ++work().stops;
    ended();
}

quint64 stops()
{
    return work().stops;
}

quint64 startMark()
{
    return t_pictureThread ? t_startedAt : stops();
}

} // namespace sw::PictureWork
