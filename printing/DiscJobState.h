#pragma once
// Whether a disc print job runs, and the application's quit request that
// waits for its end. Both change under one lock, so a quit answered while the
// job ends is either told "quit now" or replied to later, never lost.

#include <atomic>
#include <mutex>

class DiscJobState
{
public:
    bool running() const { return mRunning; }
    void begin();
    // The job is idle again; true when the application waits for that.
    bool end();
    // The last copy is done and its window stays open; true when the application waits.
    bool settle();
    // The answer to a quit request after the user was asked to abort:
    // 1 quit now (the job has ended or only its window is left; the job is
    // then idle), 0 the user kept the job, 2 quit when it ends.
    // *windowLeft tells that only a finished job's window was left (to close).
    int answerQuit(bool abortRequested, bool* windowLeft = nullptr);
    // The last copy is done (settle) and the job not yet idle.
    bool done() const;

private:
    mutable std::mutex mLock;
    std::atomic<bool> mRunning{false};
    bool mDone = false;
    bool mReplyOwed = false;
};
