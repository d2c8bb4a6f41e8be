/*
 * Guards the running, done and reply-owed flags of a disc job with one mutex. A deferred quit sets
 * the owed flag, and whichever of settle or end comes next returns it and clears it, so the
 * application is answered once.
 */
#include "printing/DiscJobState.h"

void DiscJobState::begin()
{
    std::lock_guard lock(mLock);
    mRunning = true;
    mDone = false;
}

bool DiscJobState::end()
{
    std::lock_guard lock(mLock);
    mRunning = false;
    mDone = false;
    const bool owed = mReplyOwed;
    mReplyOwed = false;
    return owed;
}

bool DiscJobState::settle()
{
    std::lock_guard lock(mLock);
    mDone = true;
    const bool owed = mReplyOwed;
    mReplyOwed = false;
    return owed;
}

bool DiscJobState::done() const
{
    std::lock_guard lock(mLock);
    return mDone;
}

int DiscJobState::answerQuit(bool abortRequested, bool* windowLeft)
{
    std::lock_guard lock(mLock);
    if (windowLeft)
        *windowLeft = mDone;
    if (!mRunning)
        return 1;
    // Going idle here leaves a later end() with nothing to report.
    if (mDone) {
        mRunning = false;
        mDone = false;
        return 1;
    }
    if (!abortRequested)
        return 0;
    mReplyOwed = true;
    return 2;
}
