/*
 * Moves blocks through a circle of slots with three cursors, each stage stopping at the cursor
 * ahead of it. Blocks are copied in and out under the lock, so callers never hold a pointer into
 * the ring. A de-interleave step is a DeIntlvReadRingBuf that succeeded, then one
 * DeIntlvWriteRingBuf, which checks nothing itself.
 */
#include "printing/LabelFlashRing.h"

#include "printing/LabelFlashPatterns.h"

#include <cstring>

using LabelFlash::BlockBytes;

LabelFlashRing::LabelFlashRing() : mData(size_t(kSlots) * BlockBytes) {}

uint8_t* LabelFlashRing::slot(int index)
{
    return mData.data() + size_t(index) * BlockBytes;
}

void LabelFlashRing::reset()
{
    std::lock_guard lock(mLock);
    mWrite = mDeIntlv = mRead = 0;
}

bool LabelFlashRing::writeRingBuf(const uint8_t* block)
{
    std::lock_guard lock(mLock);
    // One slot stays empty, because a full ring would otherwise have equal cursors and look like
    // an empty one.
    if (next(mWrite) == mRead)
        return false;
    std::memcpy(slot(mWrite), block, BlockBytes);
    mWrite = next(mWrite);
    return true;
}

bool LabelFlashRing::DeIntlvReadRingBuf(uint8_t* window, bool rasterActive)
{
    std::lock_guard lock(mLock);
    // With mDeIntlv at 10, mWrite must have reached 13. Once the raster stage has ended nothing is
    // refused, so the caller must know when to stop.
    if (rasterActive && (mWrite == mDeIntlv || mWrite == next(mDeIntlv) || mWrite == next(mDeIntlv, 2)))
        return false;
    for (int i = 0; i < 3; ++i)
        std::memcpy(window + i * BlockBytes, slot(next(mDeIntlv, i)), BlockBytes);
    return true;
}

void LabelFlashRing::DeIntlvWriteRingBuf(const uint8_t* block)
{
    std::lock_guard lock(mLock);
    std::memcpy(slot(mDeIntlv), block, BlockBytes);
    mDeIntlv = next(mDeIntlv);
}

bool LabelFlashRing::ReadRingBuf(uint8_t* destination)
{
    std::lock_guard lock(mLock);
    // Only blocks the de-interleave stage has finished, even after it ended:
    // what lies beyond is stale.
    if (mDeIntlv == mRead)
        return false;
    std::memcpy(destination, slot(mRead), BlockBytes);
    mRead = next(mRead);
    return true;
}

bool LabelFlashRing::ReadyTransferData(uint8_t* destination, int count, const std::function<void()>& pause)
{
    constexpr int kAttempts = 32767;
    for (int block = 0; block < count; ++block) {
        int attempt = 0;
        while (!ReadRingBuf(destination + size_t(block) * BlockBytes)) {
            // Blocks copied before giving up stay consumed; the read cursor is not moved back.
            if (++attempt >= kAttempts)
                return false;
            pause();
        }
    }
    return true;
}

int LabelFlashRing::writeCursor() const
{
    std::lock_guard lock(mLock);
    return mWrite;
}

int LabelFlashRing::deinterleaveCursor() const
{
    std::lock_guard lock(mLock);
    return mDeIntlv;
}

int LabelFlashRing::readCursor() const
{
    std::lock_guard lock(mLock);
    return mRead;
}
