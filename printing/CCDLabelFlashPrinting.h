#pragma once
// A LabelFlash print job: switches label writing on in the drive's mode page,
// derives the burning geometry from the page, turns the picture into grey
// levels and runs the three-stage pipeline (raster, de-interleave, transfer)
// that writes the label. It also answers the print sheet's device queries,
// which are refused while a job runs: the job owns the drive, its buffers,
// the page, the ring and the progress record until it has ended.
//
// The window implements DiscPrintObserver; the controller itself draws nothing.

#include "printing/CCDLabelFlashIODriver.h"
#include "printing/CLlsp.h"
#include "printing/DiscJobState.h"
#include "printing/DiscPrintObserver.h"
#include "printing/DiscPrintTiming.h"
#include "printing/LFProgressCalculator.h"
#include "printing/LabelFlashGeometry.h"

#include <QImage>
#include <QVariantList>

#include <atomic>
#include <memory>
#include <span>
#include <thread>
#include <vector>

class LabelFlashRing;

class CCDLabelFlashPrinting
{
public:
    // What the job is asked to burn (the controller's fixed choices).
    struct Settings
    {
        double innerRadius = 25.0; // mm
        double outerRadius = 58.0; // mm
        bool doublePrecision = true;
        bool even = true;
        bool microStep = true;
        unsigned int overWriteNum = 1;
        unsigned int writeMaxLen = 26;
    };
    // What onCalc and the set-up derive.
    struct Geometry
    {
        unsigned int startSector = 196608;
        unsigned int numEFMFrames = 2646;
        unsigned int drawEFMFrames = 5292;
        int numTracks = 0;
        double trackPitch = LabelFlash::DvdTrackPitch;
        double feedStepLength = LabelFlash::FeedStepLength;
        double trackStepLength = 0;
        unsigned int trnsBlks = 0;
        int trnsCountPerRot = 0;
        unsigned int gradMax = 0;
        double gamma = 2.0;
        int width = 0, height = 0; // grey picture
        unsigned int trackCluster = 0;
        unsigned int transSector = 0;
        double minRadius = 0, maxRadius = 0; // µm
        int centerPixelX = 0, centerPixelY = 0;
        double magW = 0, magH = 0;
    };

    // ---- lifecycle
    // A null driver means the drives of the device source.
    explicit CCDLabelFlashPrinting(std::unique_ptr<CCDLabelFlashIODriver> driver = nullptr);
    // Aborts a running job and waits for its end.
    ~CCDLabelFlashPrinting();
    static CCDLabelFlashPrinting& sharedLableFlashController();
    // Drops the shared controller (tests).
    static void resetSharedController();
    // Where controllers made from now on find their drives (tests); empty: the
    // machine's. Drops the shared controller, so its next use takes it.
    static void setDeviceSource(CCDLabelFlashIODriver::DeviceSource source);

    void setObserver(DiscPrintObserver* observer) { mObserver = observer ? observer : &mSilent; }
    // Null when none was set.
    DiscPrintObserver* observer() const { return mObserver == &mSilent ? nullptr : mObserver; }
    void setTiming(DiscPrintTiming timing);
    Settings& settings() { return mSettings; }
    const Geometry& geometry() const { return mGeometry; }

    // ---- the job
    // Ignored (still true) while a job runs.
    bool setImage(const QImage& image);
    const QImage& image() const { return mImage; }
    void showWindow();
    void startPrinting();
    bool onCalc();
    // onCalc and the geometry of the transfer and the sampling, without
    // starting anything; false when the job cannot be burnt.
    bool prepareJob();
    // The burn levels of sled step `step`, one per sample of a revolution.
    void sampleRevolution(unsigned int step, std::span<uint32_t> levels) const;
    bool setGradBMPOptions();
    bool makeDrawData();
    // Burn level of the grey picture's pixel (column x, row y); 0 outside it.
    uint32_t calcGradValue(int x, int y) const;
    const std::vector<uint8_t>& greyPicture() const { return mGrey; }
    void abortPrinting();
    void errorHandler(const QString& detail);
    void printProgressWithCurrent(int current, int total);
    void timeEstimate(int seconds) { mTimeEstimate = seconds; }
    bool isProgressLaunching() const { return mState.running(); }
    // 1 quit now, 0 cancel the quit, 2 quit later (the observer is told at the job's end).
    int isLabelFlashActivated();
    // Returns once the running job has ended (tests, shutdown).
    void waitUntilFinished();

    // ---- device queries of the print sheet
    QVariantList isLabelFlashDevicePrecent();
    bool isLabelFlashDeviceReady();
    void selectLabelFlashDevice(int index);
    void openTray();
    CLlsp& GetLLS() { return mPage; }
    CCDLabelFlashIODriver& driver() { return *mDriver; }
    bool setLabelFlashSpeed(uint16_t mode);
    uint16_t getOverWriteNum(uint16_t mode);
    bool setOverWriteNum(uint16_t passes);

private:
    bool refusedWhileRunning(const char* query) const;
    void writeSequence();
    bool prepareTransfer();
    void finishPrinting();
    // The job's own fields as a new job starts them.
    void resetJobState();
    // Stops the drive, switches label writing off, ejects and releases it.
    void endSequence();
    void sleep(int ms) const { mTiming.sleep(std::chrono::milliseconds(ms)); }

    // The pipeline (CCDLabelFlashPipeline.cpp).
    void threadReadData();
    void threadDeIntlvThread();
    void threadDataTransfer();
    int runTransferStates();
    void endReadDataThread();
    void endDeIntlvThread();

    std::unique_ptr<CCDLabelFlashIODriver> mDriver;
    CLlsp mPage;
    DiscPrintObserver mSilent;
    DiscPrintObserver* mObserver = &mSilent;
    DiscPrintTiming mTiming;
    Settings mSettings;
    Geometry mGeometry;

    QImage mImage;
    std::vector<uint8_t> mGrey;
    std::vector<double> mSin, mCos;
    std::unique_ptr<LabelFlashRing> mRing;
    LFProgressCalculator mProgress;

    DiscJobState mState;
    std::atomic<bool> mAbort{false};
    long mLastProgress = -1;
    bool mProgressInitialized = false;
    int mTimeEstimate = 0;

    std::atomic<bool> mBmpThreadLoop{false};
    std::atomic<bool> mBmpThreadActive{false};
    std::atomic<bool> mDeIntlvThreadLoop{false};
    std::atomic<bool> mDeIntlvThreadActive{false};
    std::thread mRasterThread;
    std::thread mDeIntlvThread;
    std::thread mTransferThread;
};
