// The three stages of a LabelFlash job: the raster stage samples the grey
// picture along the tracks and makes the blocks, the de-interleave stage
// reorders them, the transfer stage writes them to the drive.
#include "printing/CCDLabelFlashPrinting.h"

#include "platform/Log.h"
#include "printing/LabelFlashPatterns.h"
#include "printing/LabelFlashRing.h"

#include <QString>

namespace {

using namespace LabelFlash;

// How long the transfer waits out "long write in progress" (30 ms apart).
constexpr int kLongWriteWaits = 1000;
// How often and how long the drive is waited for after the last write; each
// check may itself take the command's 5 s, so the time bounds it too.
constexpr int kReadyChecks = 255;
constexpr double kReadyWaitSeconds = 60;

// The values appear in hexadecimal without prefix or padding: {3, 0x0C, 0x09} reads
// "[Sense=3,Asc=c,Ascq=9]".
QString writingError(const RETCD& codes)
{
    return QString::asprintf("Writing Error[Sense=%x,Asc=%x,Ascq=%x]", codes.sense, codes.asc, codes.ascq);
}

} // namespace

void CCDLabelFlashPrinting::threadReadData()
{
    const Geometry& g = mGeometry;
    // Double precision wins over the even setting. onCalc chooses gradMax in the same order, and
    // the two must agree because fillBlock gets both.
    const PatternTable table = mSettings.doublePrecision ? PatternTable::EvenDouble
                               : mSettings.even          ? PatternTable::Even
                                                         : PatternTable::NonEven;
    std::vector<uint32_t> levels(g.drawEFMFrames);
    std::vector<uint8_t> block(BlockBytes);
    // Frames that do not fill a block are dropped. prepareTransfer divides the same way when it
    // counts the job's blocks, so a change here must be made there too.
    const unsigned blocksPerPass = g.numEFMFrames / FramesPerBlock;
    for (unsigned t = 0; t < g.trackCluster && mBmpThreadLoop; ++t) {
        sampleRevolution(t, levels);
        for (unsigned pass = 0; pass < mSettings.overWriteNum && mBmpThreadLoop; ++pass) {
            // Starting again at sample 0 makes each pass repeat the same revolution, while the
            // blocks within a pass continue where the last one stopped.
            size_t sample = 0;
            for (unsigned b = 0; b < blocksPerPass && mBmpThreadLoop; ++b) {
                fillBlock(levels, &sample, g.gradMax, table, block.data());
                // A refused block is offered again after 30 ms. The loop flag is tested as well,
                // so that endReadDataThread can end the wait.
                while (!mRing->writeRingBuf(block.data()) && mBmpThreadLoop)
                    sleep(30);
            }
        }
    }
    // Cleared after the last block is in the ring, because the de-interleave stage passes this
    // flag along with its reads.
    mBmpThreadActive = false;
}

void CCDLabelFlashPrinting::sampleRevolution(unsigned int step, std::span<uint32_t> levels) const
{
    const Geometry& g = mGeometry;
    const double r = step * g.trackStepLength + g.minRadius;
    const size_t samples = std::min<size_t>(levels.size(), mCos.size());
    for (size_t i = 0; i < samples; ++i) {
        // magW and magH are pixels per µm, so the radius in µm becomes a pixel distance. Sample 0
        // lies left of the centre, since its cosine is 1 and the sign is negative. The cast cuts
        // towards zero before the centre is added.
        const int x = int(-r * mCos[i] * g.magW) + g.centerPixelX;
        const int y = int(r * mSin[i] * g.magH) + g.centerPixelY;
        levels[i] = calcGradValue(x, y);
    }
}

void CCDLabelFlashPrinting::threadDeIntlvThread()
{
    std::vector<uint8_t> window(3 * BlockBytes);
    std::vector<uint8_t> out(BlockBytes);
    for (unsigned n = 0; n < mGeometry.transSector && mDeIntlvThreadLoop; ++n) {
        bool read = false;
        while (!(read = mRing->DeIntlvReadRingBuf(window.data(), mBmpThreadActive)) && mDeIntlvThreadLoop)
            sleep(30);
        // The wait ends on a successful read or a lowered loop flag, so no read here means the
        // stage was told to stop.
        if (!read)
            break;
        deinterleave(window.data(), out.data());
        mRing->DeIntlvWriteRingBuf(out.data());
    }
    mDeIntlvThreadActive = false;
}

// Both producers are joined before the drive is released and the job is declared over, so neither
// still touches the ring when a new job resets it. This thread cannot join itself; startPrinting
// or waitUntilFinished does that.
void CCDLabelFlashPrinting::threadDataTransfer()
{
    runTransferStates();
    endReadDataThread();
    endDeIntlvThread();
    endSequence();
    finishPrinting();
}

// The transfer's state machine; answers the last write count.
int CCDLabelFlashPrinting::runTransferStates()
{
    const Geometry& g = mGeometry;
    mObserver->setProgress({0, 0, true, true});
    // With 1000 blocks and 18 per write this gives 998 / 18 = 55 writes. prepareTransfer has made
    // sure that at least one results.
    const int total = int((g.transSector - 2) / g.trnsBlks);
    const unsigned bytesPerWrite = g.trnsBlks * BlockBytes;
    unsigned address = g.startSector;
    int count = 0;
    int n = 1;
    int longWriteWaits = 0;
    RETCD codes;
    const auto pause = [this] { sleep(0); };
    int state = 1;
    while (state != 9) {
        switch (state) {
        case 0:
            n = 1;
            state = 1;
            break;
        case 1:
            // The normal way on is to write; the loop below replaces this state when the data has
            // run out or a fetch fails.
            state = 2;
            for (int i = 0; i < n; ++i) {
                // Never past the label area: the ring beyond holds nothing finished.
                if (count >= total) {
                    state = 8;
                    break;
                }
                ++count;
                address += g.trnsBlks;
                if (!mRing->ReadyTransferData(mDriver->sendBuffer(), int(g.trnsBlks), pause)) {
                    errorHandler(QStringLiteral("Buffer Empty Error."));
                    state = 10;
                    break;
                }
            }
            break;
        case 2:
            if (mDriver->WriteData(address, bytesPerWrite, g.trnsBlks, codes)) {
                longWriteWaits = 0;
                state = 6;
            } else {
                // While count is at most 9, a failed write is not looked into and the job moves on
                // to the next data.
                state = count <= 9 ? 6 : 3;
            }
            break;
        case 3:
            if (codes == RETCD{2, 0x04, 0x08}) {
                state = 7;
            } else if (codes == RETCD{3, 0x0C, 0x09}) {
                state = 4;
            } else {
                errorHandler(writingError(codes));
                state = 10;
            }
            break;
        case 4: // buffer under-run: the rest of this revolution is lost
            state = 5;
            break;
        case 5: {
            const int k = g.trnsCountPerRot;
            const int r = count % k;
            if (r == 0) {
                n = 0; // the same data again at the same address
                state = 2;
            } else {
                // Fetches and skips up to the first write of the next revolution. With 3 writes
                // per revolution and a failure at count 4, r is 1 and n is 3, so the next write is
                // number 7.
                n = k - r + 1;
                state = 1;
            }
            break;
        }
        case 6:
            longWriteWaits = 0;
            printProgressWithCurrent(count, total);
            // An abort takes effect between writes and still goes through state 8, which flushes
            // the drive's cache.
            state = count >= total || mAbort ? 8 : 0;
            break;
        case 7:
            if (mAbort) {
                state = 8;
            } else if (++longWriteWaits > kLongWriteWaits) {
                errorHandler(writingError(codes));
                state = 10;
            } else {
                sleep(30);
                state = 2;
            }
            break;
        case 8: {
            mDriver->SynchronizeCache();
            const double deadline = mTiming.now() + kReadyWaitSeconds;
            bool ready = false;
            for (int i = 0; i < kReadyChecks && !ready && !mAbort && mTiming.now() < deadline; ++i) {
                ready = mDriver->TestUnitReady();
                if (!ready)
                    sleep(100);
            }
            if (ready || mAbort) {
                state = 9;
            } else {
                errorHandler(QStringLiteral("the drive did not become ready after writing"));
                state = 10;
            }
            break;
        }
        case 10:
        default:
            state = 9;
            break;
        }
    }
    return count;
}

void CCDLabelFlashPrinting::endReadDataThread()
{
    // The flag has to fall before the join, or a raster thread waiting at a full ring would not
    // come back. The angle tables are cleared after it because sampleRevolution reads them.
    mBmpThreadLoop = false;
    if (mRasterThread.joinable())
        mRasterThread.join();
    mSin.clear();
    mCos.clear();
}

void CCDLabelFlashPrinting::endDeIntlvThread()
{
    mDeIntlvThreadLoop = false;
    if (mDeIntlvThread.joinable())
        mDeIntlvThread.join();
}
