/*
 * Runs a LabelFlash burn from set-up to clean-up and answers the print sheet's questions about the
 * drive. startPrinting marks the job as running and enters writeSequence, which holds the drive,
 * lets prepareJob derive geometry, grey picture and angle tables, and starts three threads joined
 * by the ring. The transfer thread ends the job: it joins the other two, releases the drive
 * through endSequence and informs the observer through finishPrinting. The threads read the
 * geometry without a lock, so it must be complete before they start. Atomic flags carry stop
 * requests, and mState decides whether device queries are refused.
 */
#include "printing/CCDLabelFlashPrinting.h"

#include "platform/Log.h"
#include "platform/Strings.h"
#include "printing/LabelFlashPatterns.h"
#include "printing/LabelFlashRing.h"
#include "printing/SharedController.h"

#include <QRgb>

#include <array>
#include <cmath>
#include <numbers>

namespace {

// More tracks than any disc radius holds at a sensible pitch: a page that asks
// for them has a sled step that is practically zero.
constexpr double kMaxTracks = 1.0e7;

// Returned by reference so that setDeviceSource can replace it; the static inside is made on first
// use.
CCDLabelFlashIODriver::DeviceSource& deviceSource()
{
    static CCDLabelFlashIODriver::DeviceSource source;
    return source;
}

} // namespace

// mPage takes the raw driver pointer, so mDriver must stay declared before it in the class. The
// progress clock reads mTiming through this, which lets it follow a later setTiming.
CCDLabelFlashPrinting::CCDLabelFlashPrinting(std::unique_ptr<CCDLabelFlashIODriver> driver)
    : mDriver(driver ? std::move(driver) : std::make_unique<CCDLabelFlashIODriver>(deviceSource())),
      mPage(mDriver.get()), mTiming(DiscPrintTiming::system()), mProgress([this] { return mTiming.now(); })
{
    mGeometry.numTracks =
        CalcTracks(LabelFlash::DvdStartRadius, LabelFlash::DvdEndRadius, LabelFlash::DvdTrackPitch);
}

// The transfer thread uses this object's members, so it must be joined before they go.
CCDLabelFlashPrinting::~CCDLabelFlashPrinting()
{
    mAbort = true;
    waitUntilFinished();
}

CCDLabelFlashPrinting& CCDLabelFlashPrinting::sharedLableFlashController()
{
    return SharedController<CCDLabelFlashPrinting>::instance();
}

void CCDLabelFlashPrinting::resetSharedController()
{
    SharedController<CCDLabelFlashPrinting>::reset();
}

// A shared controller that already exists keeps the driver it was built with, so it is dropped for
// the new source to take effect.
void CCDLabelFlashPrinting::setDeviceSource(CCDLabelFlashIODriver::DeviceSource source)
{
    deviceSource() = std::move(source);
    resetSharedController();
}

void CCDLabelFlashPrinting::setTiming(DiscPrintTiming timing)
{
    mTiming = std::move(timing);
    mProgress.restartClock();
}

// ---- the job

bool CCDLabelFlashPrinting::setImage(const QImage& image)
{
    if (mState.running())
        return true;
    mImage = image;
    return true;
}

void CCDLabelFlashPrinting::showWindow()
{
    mObserver->showWindow();
    if (!mState.running())
        startPrinting();
}

void CCDLabelFlashPrinting::startPrinting()
{
    // Assigning a new thread to one that is still joinable would end the program, even if its
    // function has returned.
    if (mTransferThread.joinable())
        mTransferThread.join(); // the last job's thread, already past its end
    mState.begin();
    resetJobState();
    mObserver->setButton(swTr("Abort"), true);
    mObserver->setStatus(swTr("Preparing to print..."));
    mObserver->setProgress({0, 0, true, true});
    writeSequence();
}

// Each failing step logs its reason and returns false, leaving the geometry partly updated. The
// order matters: the page must be accepted before the drive's values are read from it, and the
// pitch must be known before the gamma and the grey picture.
bool CCDLabelFlashPrinting::onCalc()
{
    Geometry& g = mGeometry;
    const Settings& s = mSettings;
    const auto fail = [](const QString& why) {
        SW_LOG() << "Labelflash set-up failed:" << why;
        return false;
    };
    // A set-up that fails leaves no picture of an earlier job behind; calcGradValue answers 0
    // while this is empty.
    mGrey.clear();
    mPage.SetWriteSelect(true);
    if (!mPage.SetLLSPageInfomation())
        return fail(QStringLiteral("the drive did not accept label writing"));
    if (!CalcStartSector(s.innerRadius, s.outerRadius, &g.startSector))
        return fail(QStringLiteral("radii %1 to %2 mm are outside the label area")
                        .arg(s.innerRadius)
                        .arg(s.outerRadius));

    const int mode = mPage.GetRotEncSelect();
    double speed = 0, factor = 0;
    mPage.GetSpindleModeParam(mode, &speed, &factor);
    // Written as "not greater than zero" so that a NaN is refused too. Fewer frames than one block
    // holds would give a revolution without blocks.
    if (!(speed > 0) || !(factor > 0) || !CalcEFMframes(speed, factor, &g.numEFMFrames) ||
        g.numEFMFrames < unsigned(LabelFlash::FramesPerBlock))
        return fail(
            QStringLiteral("rotation mode %1 has speed %2 and factor %3").arg(mode).arg(speed).arg(factor));
    g.drawEFMFrames = s.doublePrecision ? 2 * g.numEFMFrames : g.numEFMFrames;

    g.feedStepLength = mPage.GetSledRes();
    const unsigned divider = mPage.GetEnableSledDiv() ? mPage.GetSledDiv() : mPage.GetSledDiv_Def();
    if (!(g.feedStepLength > 0))
        return fail(QStringLiteral("the sled resolution is 0"));
    if (s.microStep && divider == 0)
        return fail(QStringLiteral("the sled divider is 0"));
    if (s.overWriteNum == 0)
        return fail(QStringLiteral("no passes"));
    // The passes share one sled step, so the effective pitch is the step divided by their number:
    // a step of 0.8 µm with 2 passes gives 0.4 µm. The zero checks above keep these divisions
    // valid.
    g.trackStepLength = CalcFeedStepLength(s.microStep, divider, g.feedStepLength);
    g.trackPitch = g.trackStepLength / s.overWriteNum;
    // Radii are in mm and the pitch in µm, hence the factor: 33 mm at 0.75 µm makes 44000 tracks.
    // Tested before CalcTracks, whose result is kept in an int.
    if ((s.outerRadius - s.innerRadius) / g.trackPitch * 1000.0 > kMaxTracks)
        return fail(QStringLiteral("a track pitch of %1 µm").arg(g.trackPitch));
    g.numTracks = CalcTracks(s.innerRadius, s.outerRadius, g.trackPitch);

    g.trnsCountPerRot = 1;
    g.trnsBlks = unsigned(4500.0 * factor / speed);
    // The limits are compared as blocks per write. A page value of 0 counts as 65536, which leaves
    // the choice to writeMaxLen and the buffer size.
    unsigned limit =
        std::min<unsigned>(s.writeMaxLen, mPage.GetBytePerWrite() ? mPage.GetBytePerWrite() : 65536u);
    // One write never carries more than the send buffer holds.
    limit = std::min<unsigned>(limit, CCDLabelFlashIODriver::kBufferBytes / LabelFlash::BlockBytes);
    // A limit of 0 must stop here, since no divisor could satisfy the search below, and
    // prepareTransfer divides by trnsBlks.
    if (limit == 0 || g.trnsBlks == 0)
        return fail(
            QStringLiteral("%1 blocks per revolution, at most %2 per write").arg(g.trnsBlks).arg(limit));
    if (g.trnsBlks > limit) {
        unsigned k = 2;
        // Finds the smallest number of equal writes that make up one revolution. For 90 blocks and
        // a limit of 26, 2 and 3 leave 45 and 30, 4 does not divide, and 5 gives 18 blocks per
        // write. The search ends at the latest with single blocks.
        while (!(g.trnsBlks % k == 0 && g.trnsBlks / k <= limit))
            ++k;
        g.trnsCountPerRot = int(k);
        g.trnsBlks /= k;
    }

    g.gradMax = s.doublePrecision ? 12 : s.even ? 24 : 30;
    g.gamma = CalcGamma(g.trackPitch);
    if (!(g.gamma > 0))
        return fail(QStringLiteral("a track pitch of %1 µm gives no tone curve").arg(g.trackPitch));
    if (!setGradBMPOptions())
        return fail(QStringLiteral("there is no picture"));
    return makeDrawData();
}

bool CCDLabelFlashPrinting::setGradBMPOptions()
{
    if (mImage.isNull())
        return false;
    mGeometry.width = mImage.width();
    mGeometry.height = mImage.height();
    return true;
}

bool CCDLabelFlashPrinting::makeDrawData()
{
    // The tone curve is worked out once for the 256 grey values instead of once per pixel.
    std::array<uint8_t, 256> curve;
    for (int v = 0; v < 256; ++v)
        curve[size_t(v)] = GammaCorrection(v, mGeometry.gamma);
    // Straight (not premultiplied) channels; what shows through is white paper,
    // so a transparent pixel (the centre hole) never burns as black.
    const QImage source = mImage.convertToFormat(QImage::Format_ARGB32);
    const int w = source.width(), h = source.height();
    mGrey.assign(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        // Rows are fetched one by one because QImage may pad them, while mGrey is packed at
        // exactly w bytes per row, as calcGradValue expects.
        const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uint8_t* out = mGrey.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            const QRgb c = row[x];
            const int a = qAlpha(c);
            // Black at alpha 128 becomes 255 * 127 / 255 = 127, and at alpha 0 it becomes 255.
            const auto overWhite = [a](int channel) {
                return uint8_t((channel * a + 255 * (255 - a)) / 255);
            };
            const uint8_t pixel[3] = {overWhite(qBlue(c)), overWhite(qGreen(c)), overWhite(qRed(c))};
            out[x] = curve[CalcGrey(pixel)]; // CalcMonoTone, its curve looked up
        }
    }
    return true;
}

uint32_t CCDLabelFlashPrinting::calcGradValue(int x, int y) const
{
    // Samples at the outer edge can land one pixel beyond the picture, so the bounds are checked
    // here and not by the caller.
    if (x < 0 || y < 0 || x >= mGeometry.width || y >= mGeometry.height || mGrey.empty())
        return 0;
    const uint32_t grey = mGrey[size_t(y) * size_t(mGeometry.width) + size_t(x)];
    // The level covers all passes together: with gradMax 12, grey 128 gives 6 for one pass and 12
    // for two. The division comes last to keep the precision.
    return grey * mSettings.overWriteNum * mGeometry.gradMax / 255u;
}

// prepareTransfer needs the track count, block size and picture size that onCalc derives, and the
// angle tables need its frame count.
bool CCDLabelFlashPrinting::prepareJob()
{
    if (!onCalc() || !prepareTransfer())
        return false;
    const Geometry& g = mGeometry;
    mSin.resize(g.drawEFMFrames);
    mCos.resize(g.drawEFMFrames);
    for (unsigned i = 0; i < g.drawEFMFrames; ++i) {
        // Spreads the samples evenly over one turn; every revolution reuses these tables.
        const double angle = i * 2.0 * std::numbers::pi / g.drawEFMFrames;
        mSin[i] = std::sin(angle);
        mCos[i] = std::cos(angle);
    }
    return true;
}

void CCDLabelFlashPrinting::writeSequence()
{
    // The drive is held for the job only: from here until endSequence lets it go.
    if (!mDriver->HoldSelectedDrive()) {
        // The drive was not obtained, so endSequence and its drive commands are left out.
        errorHandler(QStringLiteral("the drive cannot be opened"));
        mDriver->Clear();
        finishPrinting();
        return;
    }
    if (!prepareJob()) {
        errorHandler(QStringLiteral("set-up failed"));
        // onCalc may already have switched label writing on, so a failed set-up goes through the
        // full clean-up.
        endSequence();
        finishPrinting();
        return;
    }
    if (!mRing)
        mRing = std::make_unique<LabelFlashRing>();
    mRing->reset();

    // Flags are raised before their thread starts; a thread that found its loop flag down would
    // leave at once. The raster's active flag must also be up before the de-interleave stage first
    // reads it.
    mBmpThreadLoop = mBmpThreadActive = true;
    mRasterThread = std::thread(&CCDLabelFlashPrinting::threadReadData, this);
    mDeIntlvThreadLoop = mDeIntlvThreadActive = true;
    mDeIntlvThread = std::thread(&CCDLabelFlashPrinting::threadDeIntlvThread, this);
    // Started last because it joins the other two through their members, which must be assigned by
    // then.
    mTransferThread = std::thread(&CCDLabelFlashPrinting::threadDataTransfer, this);
}

bool CCDLabelFlashPrinting::prepareTransfer()
{
    Geometry& g = mGeometry;
    const unsigned passes = mSettings.overWriteNum;
    g.trackCluster = unsigned(g.numTracks) / passes;
    // Computed in 64 bits so that the product cannot wrap before the range check below. The next
    // line rounds down to whole writes: 1000 blocks at 18 per write leave 990.
    const uint64_t blocks = uint64_t(g.trackCluster) * passes * (g.numEFMFrames / LabelFlash::FramesPerBlock);
    const uint64_t sectors = g.trnsBlks * (blocks / g.trnsBlks);
    // The transfer sends two blocks fewer than the pipeline makes, in whole writes.
    if (sectors > 0xFFFFFFFFu || sectors < 2 + uint64_t(g.trnsBlks)) {
        SW_LOG() << "Labelflash set-up failed:" << sectors << "blocks do not make one write of" << g.trnsBlks;
        return false;
    }
    g.transSector = unsigned(sectors);
    g.maxRadius = mSettings.outerRadius * 1000;
    g.minRadius = mSettings.innerRadius * 1000;
    g.centerPixelX = int((g.width + 0.5) * 0.5);
    g.centerPixelY = int((g.height + 0.5) * 0.5);
    // The picture's width spans the outer diameter. For 1160 pixels and a 58 mm radius this is
    // 0.01 pixel per µm, so a radius of 25000 µm lies 250 pixels from the centre.
    g.magW = g.width / (2 * g.maxRadius);
    g.magH = g.height / (2 * g.maxRadius);
    return true;
}

void CCDLabelFlashPrinting::endSequence()
{
    // The drive is stopped first and let go last, since the page change and the eject still need
    // it. A refused page change is logged and does not keep the tray shut.
    mDriver->Stop();
    mPage.SetWriteSelect(false);
    if (!mPage.SetLLSPageInfomation())
        SW_LOG() << "the Labelflash drive did not switch label writing off";
    mDriver->OpenTray();
    mDriver->Clear();
}

void CCDLabelFlashPrinting::finishPrinting()
{
    // True means that a quit was put off until the job's end, so the application gets its answer
    // now. This runs on the transfer thread, or on the caller's when set-up failed.
    if (mState.end())
        mObserver->replyToApplicationShouldTerminate(true);
    resetJobState();
    mObserver->setProgress({0, 0, true, false});
    mObserver->setStatus(QString());
    mObserver->closeWindow();
}

void CCDLabelFlashPrinting::resetJobState()
{
    mAbort = false;
    mLastProgress = -1;
    mTimeEstimate = 0;
    mProgressInitialized = false;
}

void CCDLabelFlashPrinting::waitUntilFinished()
{
    // The thread check keeps the transfer thread from waiting for itself.
    if (mTransferThread.joinable() && mTransferThread.get_id() != std::this_thread::get_id())
        mTransferThread.join();
}

// The burn carries on while the question is open; an answer other than 1 leaves mAbort as it was.
void CCDLabelFlashPrinting::abortPrinting()
{
    const int answer = mObserver->runAlert(
        {swTr("Printing Alert"), swTr("Abort Printing?"), sw::AlertButton::yesNo(), false});
    if (answer == 1)
        mAbort = true;
}

// The detail goes to the log, while the user sees a general message. mAbort is raised once the
// alert returns.
void CCDLabelFlashPrinting::errorHandler(const QString& detail)
{
    SW_LOG() << "Labelflash printing failed:" << detail;
    mObserver->runAlert({QStringLiteral("Labelflash\u2122 Error"),
                         swTr("An internal error has occurred. Please restart the software application."),
                         sw::AlertButton::ok(), false});
    mAbort = true;
}

void CCDLabelFlashPrinting::printProgressWithCurrent(int current, int total)
{
    // The first count of a job is just remembered, and drawing begins with the first count that
    // differs from it. If the job starts at 1, the bar first moves at 2.
    if (mLastProgress == -1 || mLastProgress == current) {
        mLastProgress = current;
        return;
    }
    mObserver->setProgress({250, total > 0 ? double(current) / total * 250 : 0, false, true});
    // Set up once per job, at the first drawn report, because the total and the track count are
    // known by then.
    if (!mProgressInitialized) {
        double speed = 0, factor = 0;
        mPage.GetSpindleModeParam(mPage.GetRotEncSelect(), &speed, &factor);
        mProgress.setup(total, mTimeEstimate, mGeometry.numTracks, int(speed));
        mProgressInitialized = true;
    }
    mProgress.setCurrent(current);
    const QString estimate = mProgress.getFuzzyEstimate();
    if (!estimate.isEmpty())
        mObserver->setStatus(swTr("Printing - ") + estimate);
}

int CCDLabelFlashPrinting::isLabelFlashActivated()
{
    if (!mState.running())
        return 1;
    // The question can stay open for long, so the job may end meanwhile; answerQuit settles the
    // result afterwards from the job's state.
    abortPrinting();
    return mState.answerQuit(mAbort);
}

// ---- device queries

bool CCDLabelFlashPrinting::refusedWhileRunning(const char* query) const
{
    // The state is read once so that the log and the answer agree.
    const bool running = mState.running();
    if (running)
        SW_LOG() << "Labelflash" << query << "refused: a label is being printed";
    return running;
}

QVariantList CCDLabelFlashPrinting::isLabelFlashDevicePrecent()
{
    if (refusedWhileRunning("device list"))
        return {};
    const QVariantList list = mDriver->InitializeScsi();
    // With no drive found there is nothing to keep, so the driver is cleared at once.
    if (list.isEmpty())
        mDriver->Clear();
    return list;
}

bool CCDLabelFlashPrinting::isLabelFlashDeviceReady()
{
    return !refusedWhileRunning("readiness") && mDriver->TestUnitReady();
}

void CCDLabelFlashPrinting::selectLabelFlashDevice(int index)
{
    if (!refusedWhileRunning("drive selection"))
        mDriver->SelectDrive(index);
}

void CCDLabelFlashPrinting::openTray()
{
    if (!refusedWhileRunning("eject"))
        mDriver->OpenTray();
}

bool CCDLabelFlashPrinting::setLabelFlashSpeed(uint16_t mode)
{
    if (refusedWhileRunning("speed"))
        return false;
    mPage.SetRotEncSelect(mode);
    return mPage.SetLLSPageInfomation();
}

uint16_t CCDLabelFlashPrinting::getOverWriteNum(uint16_t mode)
{
    return refusedWhileRunning("pass count") ? 0 : mPage.GetModeRev(mode);
}

bool CCDLabelFlashPrinting::setOverWriteNum(uint16_t passes)
{
    if (refusedWhileRunning("pass count"))
        return false;
    mPage.SetOverWriteNum(passes);
    const bool accepted = mPage.SetLLSPageInfomation();
    // The count is read back from the page, whether or not the drive accepted it, so that the
    // settings match what the page holds.
    mSettings.overWriteNum = mPage.GetOverWriteNum();
    return accepted;
}
