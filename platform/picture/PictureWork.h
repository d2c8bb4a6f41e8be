#pragma once
// Where pictures from outside are decided and drawn: beside the window's
// thread, on picture threads of their own, one for each picture helper, so
// that several pictures are decided at once and the window never waits on a
// helper to draw. Work is started as soon as a picture arrives (a document
// opens, a file is dropped) or a drawing is asked for at a new size; as each
// piece ends, the main thread hears of it (kPictureArrived) and the views that
// show pictures draw again.
//
// A thread that needs an answer to go on waits for it: a command on the
// window's thread through the application's waiter (progress and Stop after a
// moment), any other thread plainly. Stop ends the work under way (its helpers
// are ended) and refuses what it was for. Thread-safe.

#include <QString>

#include <functional>

namespace sw::PictureWork {

// Posted on the main thread, its object none, when work on a picture has
// ended (its size, a drawing, its vectors came, or it was refused).
extern const char* const kPictureArrived;

// Runs the work on a picture thread.
void start(std::function<void()> work);
// Whether this is a picture thread (work there calls the helpers itself).
bool onPictureThread();
// Whether this is the application's thread, the window's.
bool onMainThread();

// Waits until `done` answers true, asking it again whenever work ends. On the
// main thread the application's waiter waits (`what` says for what); false
// when the user stopped it.
bool wait(const std::function<bool()>& done, const QString& what = QString());
using Waiter = std::function<bool(const std::function<bool()>& done, const QString& what)>;
// The window's waiter, installed at start-up; none: the main thread waits plainly.
void setWaiter(Waiter waiter);

// Said by work as it ends: wakes the waiters and tells the main thread.
void ended();

// Work under way or waiting for a thread, and when the oldest of it began
// (milliseconds since the epoch; 0 when there is none).
int pending();
qint64 oldestStart();
// Stops the work under way or waiting for a thread, and what waits (the
// user's Stop): each ends as stopped. Work started later goes on as usual.
void stopAll();
// A mark of the stops so far: work compares the mark it was started with.
quint64 stops();
// On a picture thread, the mark when the work running there was started
// (queued); elsewhere the mark now.
quint64 startMark();

} // namespace sw::PictureWork
