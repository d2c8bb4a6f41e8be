#pragma once
// A LightScribe print job: burns the picture through the host library on a
// worker thread, one copy after the other, turns the library's codes into
// messages, retries a disc problem when the user asks, offers the update page
// for software problems, and answers the application's quit question.
//
// The window implements DiscPrintObserver; the controller itself draws nothing.

#include "printing/DiscJobState.h"
#include "printing/DiscPrintObserver.h"
#include "printing/DiscPrintTiming.h"
#include "printing/ProgressCalculator.h"

#include <QImage>
#include <QString>
#include <QUrl>

#include <atomic>
#include <thread>

// The print sheet's LightScribe options.
struct LSPrintOptions
{
    int _driveIndex = 0; // the drive's index in the library's enumeration
    int _labelMode = 0;
    int _quality = 0;
    int _optimizationLevel = 0;
    int _copiesNumber = 1;
};

class CCDLightScribePrinting
{
public:
    // ---- lifecycle
    CCDLightScribePrinting();
    // Aborts a running copy and waits for the worker.
    ~CCDLightScribePrinting();
    static CCDLightScribePrinting& sharedLightScribeController();
    static void resetSharedController();

    void setObserver(DiscPrintObserver* observer) { mObserver = observer ? observer : &mSilent; }
    // Null when none was set.
    DiscPrintObserver* observer() const { return mObserver == &mSilent ? nullptr : mObserver; }
    void setTiming(DiscPrintTiming timing);
    // The vendor's download page behind "Update...".
    static QUrl downloadPage();

    // ---- the job
    // Ignored while a job runs.
    void setOption(const LSPrintOptions& options, const QImage& image);
    void showWindow();
    void startPrinting();
    // The button: asks before aborting a copy, or closes the window after the last one.
    void abortPrinting();
    bool isProgressLaunching() const { return mState.running(); }
    // 1 quit now, 0 cancel the quit, 2 quit later (the observer is told at the job's end).
    int isLightScribeActivated();
    // Returns once the worker has ended (tests, shutdown).
    void waitUntilFinished();
    int currentCopy() const { return mCurrentCopy; }

    // ---- reports from the library (worker thread)
    void detectingMedia();
    void preparePrinterWithCurrent(int current, int total);
    void printProgressWithCurrent(int current, int total);
    void timeEstimate(int seconds) { mTimeEstimate = seconds; }
    bool cancelPrinting();
    void setCancelPrinting(bool abort) { mAbort = abort; }
    void errorHandler(int code);

    // ---- codes
    static bool isMediaError(int code);
    static bool isUpdateError(int code);
    static QString getMessage(int code);

private:
    void worker();
    // Start of a copy: the job state and what the window shows.
    void beginCopy();
    void printCopy();
    // True when the user asked for another copy.
    bool finishPrinting();
    void resetJobState();
    void openTrayOfDrive(bool* failed);
    void update();

    DiscPrintObserver mSilent;
    DiscPrintObserver* mObserver = &mSilent;
    DiscPrintTiming mTiming;
    ProgressCalculator mProgress;

    LSPrintOptions mOptions;
    QImage mImage;
    std::thread mWorker;

    DiscJobState mState;
    std::atomic<bool> mAbort{false};
    std::atomic<bool> mExecute{true}; // clear while a question is up: the library's polls wait
    bool mShouldTryPrint = true;
    std::atomic<bool> mIsAbortButton{true};
    long mLastProgress = -1;
    bool mProgressInitialized = false;
    int mTimeEstimate = 0;
    int mCurrentCopy = 0;
    int mUnaskedRetries = 0;
};
