#pragma once
// The ring of data blocks shared by the three stages of a LabelFlash job. The
// raster stage fills the block at the write cursor, the de-interleave stage
// rewrites blocks in place behind it, the transfer stage takes finished
// blocks behind that. One lock guards the cursors and every copy.

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

class LabelFlashRing
{
public:
    static constexpr int kSlots = 4096;

    LabelFlashRing();

    // All cursors back at the ring start.
    void reset();

    // Refused when the ring holds kSlots - 1 blocks not yet sent.
    bool writeRingBuf(const uint8_t* block);
    // The block at the de-interleave cursor and the two after it, into a
    // window of three blocks. While the raster stage runs, refused until all
    // three are filled.
    bool DeIntlvReadRingBuf(uint8_t* window, bool rasterActive);
    void DeIntlvWriteRingBuf(const uint8_t* block);
    // The next de-interleaved block; refused when there is none.
    bool ReadRingBuf(uint8_t* destination);
    // count blocks into destination, one after the other; each block is tried
    // up to 32,767 times with pause() between refusals.
    bool ReadyTransferData(uint8_t* destination, int count, const std::function<void()>& pause);

    int writeCursor() const;
    int deinterleaveCursor() const;
    int readCursor() const;

private:
    static int next(int slot, int by = 1) { return (slot + by) % kSlots; }
    uint8_t* slot(int index);

    mutable std::mutex mLock;
    std::vector<uint8_t> mData;
    int mWrite = 0;
    int mDeIntlv = 0;
    int mRead = 0;
};
