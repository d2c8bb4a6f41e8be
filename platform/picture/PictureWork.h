#pragma once
// Where pictures from outside are decided and drawn: beside the window's
// thread, on picture threads of their own, one for each picture helper, so
// that several pictures are decided at once and the window never waits on a
// helper to draw. Work is started as soon as a picture arrives (a document
// opens, a file is dropped) or a drawing is asked for at a new size; as each
// piece ends, the main thread hears of it (kPictureArrived) and the views that
// show pictures draw again.
//
// Whether a request waits is said by the request. On the window's thread
// (named once at start-up) nothing waits but what waits by name, with a sheet
// and Stop (waitUntil): a command for the size it needs, an output for the
// pictures it draws (PictureOutput.h); everything else takes what is at hand
// and asks for the rest. Any other thread (a picture thread, a thumbnail
// loader, a tool) holds no window, and waits plainly for what it asks.
// Thread-safe.

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

namespace sw::PictureWork {

// Posted on the main thread, its object none, when work on a picture has
// ended (its size, a drawing, its vectors came, or it was refused).
extern const char* const kPictureArrived;

// What ends work and the waits for it: the user's Stop in the sheet of the wait
// it was pressed in, or in a document window's strip. Work stopped leaves what
// it was for unread, to be asked again when next needed.
class Stop
{
public:
    void stop() { m_stopped = true; }
    bool stopped() const { return m_stopped; }

private:
    std::atomic<bool> m_stopped{false};
};
using StopPtr = std::shared_ptr<Stop>;

// Runs the work on a picture thread.
void start(std::function<void()> work);
// Whether this is a picture thread (work there calls the helpers itself).
bool onPictureThread();
// Whether this is the application's thread.
bool onMainThread();

// The window's thread: nothing there waits for a picture but by name. Named
// once at start-up; tests name it and clear it (null).
void setWindowThread(const QThread* thread);
bool onWindowThread();

// Waits, by name, until `done` answers true, asking it again whenever work
// ends: on the window's thread through the waiter (`what` in its sheet, and
// Stop), elsewhere plainly. False when `stop` was stopped, or the user pressed
// Stop (which then stops `stop`, ending the work started for this wait).
bool waitUntil(const std::function<bool()>& done, const QString& what, const StopPtr& stop = {});

struct Wait
{
    std::function<bool()> done;
    QString what;
    StopPtr stop; // stopped: the wait ends as stopped
};
// Answers true once `done` does, false when the user stopped the wait.
using Waiter = std::function<bool(const Wait& wait)>;
// The window's waiter, installed at start-up; none: the window's thread waits plainly.
void setWaiter(Waiter waiter);
// Whether the window's thread is in a wait by name now: no other command may run until it ends.
bool waiting();
// While one lives, the window's thread counts as in a wait by name (an output's drawing that lets
// the window answer between its pictures).
class Waiting
{
public:
    Waiting();
    ~Waiting();
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;
};

// The job started on a picture thread (run here on one) and waited for by
// name; false when stopped (the job is told through its Stop).
bool startAndWait(std::function<void(const StopPtr& stop)> job, const QString& what);

// Said by work as it ends: wakes the waiters and tells the main thread.
void ended();

// Work under way or waiting for a thread (benchmarks, tests).
int pending();

} // namespace sw::PictureWork
