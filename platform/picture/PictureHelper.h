#pragma once
// SVG and PDF pictures from outside are read and drawn in a process of our own
// (sw_picturehelper, installed beside the reader modules), as the desktop's
// thumbnailers do: the libraries that decode them are large, one of them
// aborts its process on input it cannot handle, and none can be stopped inside
// an operation. A helper that fails, or that works beyond a request's bound,
// costs that request only: it is ended, and the next request starts another.
//
// Bounds of a request: its seconds of work (the helper's CPU time, counted by
// a timer of its own that ends it, RLIMIT_CPU behind that) and its memory
// (RLIMIT_AS, which the sanitizer builds cannot take). The program judges a
// helper by the work it did, never by the clock: on a machine too busy to give
// it its time, the answer is only later, and a picture's outcome (answered,
// beyond its bound, its reader failed) is the same at any load. While an
// answer is awaited, the program looks at the helper's CPU time and the state
// of its threads: one whose work passed its bound by a few seconds more (a
// reader that kept the timer's signals from it) is ended as beyond its bound;
// one that for half a minute of the clock did no work and could not (no thread
// of it running, nor waiting for the processor or the disk: blocked, or
// stopped) is ended as stalled, which says nothing of the work the picture
// takes and is not held against it beyond this process. Starting, a helper
// is judged alike, within ten seconds of work.
//
// Helpers start when the first request needs one, not with the program, and
// stay for the next while requests come: as many as there are picture threads
// (PictureWork.h), which alone ask them on the program's behalf (and the
// catalogues' thumbnail threads). A helper asked nothing for half a minute is
// ended, which costs its pictures nothing: they are opened again in the next,
// as after any helper's end. One helper alone is started before any request,
// as the application's first window opens (startAhead), and waits for its
// first. A request can be stopped (the user's Stop): its helper is ended.
// Thread-safe; a slot serves one request at a time.

#include "platform/picture/PictureProtocol.h"

#include <QString>

#include <functional>
#include <vector>

namespace sw::PictureHelper {

enum class Outcome {
    Answered, // the helper's reply, which may be a refusal
    Overran,  // stopped at its bound of work or memory
    Failed,   // the helper ended otherwise (a crash, an abort)
    Stalled,  // it did no work and could not for long (blocked, or stopped): ended
    Missing,  // no helper could be started
    Stopped,  // stopped by the user: the helper was ended
};

struct Answer
{
    Outcome outcome = Outcome::Failed;
    PictureProtocol::Reply reply;
    QString why; // Failed, Stalled: what happened to the helper
};

// What a request for a picture from outside may spend, whatever its kind, in
// proportion to the picture's size: a picture that draws makes progress
// through its bytes, so a large honest drawing (a map of several megabytes)
// is given the time it takes, while a few bytes that make much work (a
// filter of endless octaves) are stopped soon. Its first look (reading it and
// drawing it 128 pixels a side) a second and two more per megabyte, every
// later drawing three and four more per megabyte; never more than a minute.
struct Budget
{
    static constexpr double kFirstLookSeconds = 1.0;
    static constexpr double kDrawingSeconds = 3.0;
    static constexpr double kMostSeconds = 60.0;
    static double firstLook(qint64 bytes);
    static double drawing(qint64 bytes);
};

// The answer of a slot whose helper cannot be started.
Answer missing();

// How many helpers there may be at once: as many as the machine has cores, two to four.
int count();
// The slot for a picture opened now: the least busy.
int leastBusySlot();

// One slot's helper, held for a sequence of requests (a picture reopened, then
// asked): other threads wait for it meanwhile.
class Session
{
public:
    explicit Session(int slot);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Which helper answers: a new one after a helper ended. Starts one if none runs.
    quint64 generation();
    // The request, answered within its bound (request.seconds of work). A
    // Close is sent and not waited for.
    Answer call(const PictureProtocol::Request& request);
    // Requests sent together and answered in turn, each within its bound;
    // once the helper ends, the answers after it are that end. `stopped`, when
    // given, is asked first (true: nothing is sent) and while the answers are
    // awaited (true ends the helper).
    std::vector<Answer> calls(const std::vector<PictureProtocol::Request>& requests,
                              const std::function<bool()>& stopped = {});

private:
    int m_slot;
};

// One helper started in the least busy slot, its reader modules loaded, so that
// the first picture asked there pays for neither: the application's first
// window asks for it. It is not ended as idle before its first request, however
// late: what it holds meanwhile is one helper's, once a process, where one ended
// after half a minute would spare only the pictures of that half minute. From
// that request on, the idle rule applies. Nothing is started where a helper
// runs already or the slot is being asked, nor while requests are served in
// this process (setInProcess). Blocks while the helper starts: off the window's
// thread. False when none was (a failure to start is logged); the first request
// then starts one, as it would have.
bool startAhead();
// A picture took the slot (+1) or left it (-1): new pictures go to the least busy.
void bind(int slot, int change);
// Requests of pictures that went while their slot was busy, sent before its next request.
void closeLater(int slot, quint64 generation, quint64 id);
// A number no other picture of the process has.
quint64 newPictureId();

// Benchmarks: the requests are served by this process itself, without bounds
// beyond what the readers stop themselves: the side of a pair without the
// helper. `makeServer` makes a slot's server (the benchmark links the helper's
// PictureServer for it); null goes back to helpers. Set between pictures.
using Serve = std::function<PictureProtocol::Reply(const PictureProtocol::Request&)>;
void setInProcess(std::function<Serve()> makeServer);
// What ended the last helper that failed (a crash, an abort, a sanitizer's
// report), then forgotten; empty when none has since the last call (fuzzing).
QString takeLastFailure();
// Helpers started so far (tests: a failure costs one), and requests sent to
// them, and of those the main thread's (none: it never waits on a helper).
int started();
int requests();
int requestsFromMainThread();
// Helpers running now.
int alive();
// Tests: how long a helper may be idle before it is ended; returns the bound it replaces.
double setIdleSeconds(double seconds);
// Tests: how long a helper may do no work and be unable to before it is ended; returns the bound it
// replaces.
double setStallSeconds(double seconds);

} // namespace sw::PictureHelper
