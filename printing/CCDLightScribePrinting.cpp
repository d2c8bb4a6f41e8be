/*
 * Burns LightScribe labels on a worker thread and turns the library's reports and failure codes
 * into window updates and questions. startPrinting prepares the first copy and starts worker,
 * which alternates printCopy and finishPrinting until no further copy is wanted. While PrintDisc
 * runs, the library's callbacks reach the job through gPrinting. Two atomic flags steer the worker
 * from outside: mExecute holds it while a question is open, and mAbort ends the job. A failed step
 * throws LSException, and errorHandler decides whether printCopy's loop tries again.
 */
#include "printing/CCDLightScribePrinting.h"

#include "platform/Log.h"
#include "platform/Strings.h"
#include "platform/Workspace.h"
#include "printing/LSException.h"
#include "printing/LSLibrary.h"
#include "printing/SharedController.h"

#include <QtEndian>

#include <array>

using LightScribe::Handle;
using LightScribe::LSException;

namespace {

// How often a disc problem is tried again when the drive's tray could not be
// opened for the user to see to it.
constexpr int kUnaskedRetries = 3;

// The job the library's callbacks report to: set only while PrintDisc runs;
// a call outside that answers abort. No exception leaves a callback.
std::atomic<CCDLightScribePrinting*> gPrinting{nullptr};

// Clears the pointer in its destructor, so it is also reset when PrintDisc leaves by an exception.
struct PrintingScope
{
    explicit PrintingScope(CCDLightScribePrinting* job) { gPrinting = job; }
    ~PrintingScope() { gPrinting = nullptr; }
};

// A result other than 0 asks the library to stop. The call can block, since cancelPrinting waits
// while the abort question is open.
int AbortLabel()
{
    CCDLightScribePrinting* job = gPrinting.load();
    try {
        return job ? job->cancelPrinting() : 1;
    } catch (...) {
        return 1;
    }
}

void ReportPrepareProgress(long current, long total)
{
    if (CCDLightScribePrinting* job = gPrinting.load()) {
        try {
            job->preparePrinterWithCurrent(int(current), int(total));
        } catch (...) {
        }
    }
}

void ReportLabelProgress(long current, long total)
{
    if (CCDLightScribePrinting* job = gPrinting.load()) {
        try {
            job->printProgressWithCurrent(int(current), int(total));
        } catch (...) {
        }
    }
}

// Nothing to do here: printCopy learns of the end when PrintDisc returns or throws.
void ReportFinished(int) {}

// Keeps the estimate for the progress calculator, then answers like AbortLabel.
int ReportLabelTimeEstimate(long seconds)
{
    CCDLightScribePrinting* job = gPrinting.load();
    try {
        if (!job)
            return 1;
        job->timeEstimate(int(seconds));
        return job->cancelPrinting();
    } catch (...) {
        return 1;
    }
}

// A Windows bitmap information header for the picture.
std::array<uint8_t, 40> bitmapHeader(const QImage& image)
{
    // Fields not written below stay zero, which in this header format means uncompressed data, no
    // stated image size and no palette.
    std::array<uint8_t, 40> header{};
    uint8_t* p = header.data();
    qToLittleEndian<quint32>(40, p);
    qToLittleEndian<qint32>(image.width(), p + 4);
    qToLittleEndian<qint32>(image.height(), p + 8);
    qToLittleEndian<quint16>(1, p + 12);
    qToLittleEndian<quint16>(quint16(image.depth()), p + 14);
    // Horizontal and vertical resolution in pixels per metre; 2834 is about 72 per inch.
    qToLittleEndian<qint32>(2834, p + 24);
    qToLittleEndian<qint32>(2834, p + 28);
    return header;
}

} // namespace

CCDLightScribePrinting::CCDLightScribePrinting()
    : mTiming(DiscPrintTiming::system()), mProgress([this] { return mTiming.now(); })
{
}

// mExecute has to be raised as well, or a worker held by an open question would not get to see
// mAbort and the join would hang.
CCDLightScribePrinting::~CCDLightScribePrinting()
{
    mAbort = true;
    mExecute = true;
    waitUntilFinished();
}

CCDLightScribePrinting& CCDLightScribePrinting::sharedLightScribeController()
{
    return SharedController<CCDLightScribePrinting>::instance();
}

void CCDLightScribePrinting::resetSharedController()
{
    SharedController<CCDLightScribePrinting>::reset();
}

void CCDLightScribePrinting::setTiming(DiscPrintTiming timing)
{
    mTiming = std::move(timing);
    mProgress.restartClock();
}

QUrl CCDLightScribePrinting::downloadPage()
{
    return QUrl(QStringLiteral("http://www.lightscribe.com/downloadSection/mac"));
}

// ---- the job

void CCDLightScribePrinting::setOption(const LSPrintOptions& options, const QImage& image)
{
    if (mState.running())
        return;
    // beginCopy counts up before each copy, so the first one is number 1.
    mCurrentCopy = 0;
    mOptions = options;
    mImage = image;
}

void CCDLightScribePrinting::showWindow()
{
    mObserver->showWindow();
    if (!mState.running() && !mImage.isNull())
        startPrinting();
}

void CCDLightScribePrinting::startPrinting()
{
    // Joins the last worker first, because assigning to a thread that is still joinable would end
    // the program.
    waitUntilFinished();
    // Done on the calling thread, so the job already counts as running when startPrinting returns
    // and another showWindow does not start a second one.
    beginCopy();
    mWorker = std::thread(&CCDLightScribePrinting::worker, this);
}

void CCDLightScribePrinting::beginCopy()
{
    mState.begin();
    mAbort = false;
    mLastProgress = -1;
    mTimeEstimate = 0;
    mProgressInitialized = false;
    ++mCurrentCopy;
    // Abort stays disabled until printCopy has got past the media check.
    mObserver->setButton(swTr("Abort"), false);
    mIsAbortButton = true;
    mObserver->setStatus(swTr("Detecting Media..."));
    mObserver->setProgress({0, 0, true, true});
}

// finishPrinting answers true when the user wants another copy. The comma expression then runs
// beginCopy and yields true, so the loop goes round on the same thread.
void CCDLightScribePrinting::worker()
{
    do {
        printCopy();
    } while (finishPrinting() && (beginCopy(), true));
}

void CCDLightScribePrinting::printCopy()
{
    mObserver->setProgress({0, 0, true, true});
    if (mImage.isNull() || !mImage.constBits()) {
        SW_LOG() << "LightScribe printing has no picture to burn";
        mObserver->runAlert(
            {swTr("Printing Alert"), getMessage(LightScribe::kMissingEntry), sw::AlertButton::ok(), true});
        // Makes finishPrinting take its abort branch, which closes the window.
        mAbort = true;
        return;
    }
    // The request holds a pointer to this local array, so the array must outlive the PrintDisc
    // call. pixelBytes counts whole scan lines with their padding.
    const std::array<uint8_t, 40> header = bitmapHeader(mImage);
    const LightScribe::PrintRequest request{.labelMode = mOptions._labelMode,
                                            .quality = mOptions._quality,
                                            .optimizationLevel = mOptions._optimizationLevel,
                                            .header = header.data(),
                                            .headerSize = int(header.size()),
                                            .pixels = mImage.constBits(),
                                            .pixelBytes = int(mImage.bytesPerLine() * mImage.height())};
    const LightScribe::Callbacks callbacks{AbortLabel, ReportPrepareProgress, ReportLabelProgress,
                                           ReportFinished, ReportLabelTimeEstimate};
    // The loop repeats until a burn succeeds or errorHandler clears this flag. The count of silent
    // retries starts afresh for each copy.
    mShouldTryPrint = true;
    mUnaskedRetries = 0;
    while (mShouldTryPrint) {
        // A new attempt does not begin while an abort question is still open.
        while (!mExecute)
            mTiming.sleep(std::chrono::milliseconds(100));
        try {
            const Handle printer = LSLibrary::CreatePrinter(mOptions._driveIndex);
            // The tray is closed before the media is examined, as the drive cannot read a disc in
            // an open tray.
            LSLibrary::DiscPrinter_CloseDriveTray(printer);
            detectingMedia();
            // Nothing is kept from this call; a failure it throws reaches errorHandler before the
            // Abort button is enabled and the session opened.
            LSLibrary::DiscPrinter_GetCurrentMedia(printer, mOptions._optimizationLevel);
            mObserver->setButton(swTr("Abort"), true);
            const Handle session = LSLibrary::DiscPrinter_OpenPrintSession(printer);
            LSLibrary::DiscPrintSession_SetProgressCallback(session, callbacks);
            {
                // The inner block ends the scope right after the burn, so callbacks find no job
                // while the tray is opened.
                PrintingScope printing(this);
                LSLibrary::DiscPrintSession_PrintDisc(session, request);
            }
            // Cleared before the tray is opened: if that step throws, the finished label is not
            // burned again unless errorHandler offers a new try and the user takes it.
            mShouldTryPrint = false;
            LSLibrary::DiscPrinter_OpenDriveTray(printer);
        } catch (const LSException& failure) {
            errorHandler(failure.code());
        }
    }
}

// Ends one copy in one of three ways: aborted, with the window closed; burned with copies left,
// where the user is asked; or burned as the last one, where the window stays. The value tells
// worker whether to go on.
bool CCDLightScribePrinting::finishPrinting()
{
    if (mAbort) {
        // end says whether a postponed quit is waiting for its answer. The answer is sent after
        // the job's fields have been reset.
        const bool reply = mState.end();
        resetJobState();
        if (reply)
            mObserver->replyToApplicationShouldTerminate(true);
        mObserver->closeWindow();
        return false;
    }
    mObserver->setStatus(swTr("Label printing complete successful."));
    mObserver->setProgress({250, 250, false, false});
    // With 3 copies ordered the question comes after copies 1 and 2 but not after copy 3.
    if (mOptions._copiesNumber >= 2 && mOptions._copiesNumber > mCurrentCopy) {
        const int answer = mObserver->runAlert(
            {swTr("Printing Alert"),
             swTr(
                 "Your LightScribe disc has been burned successfully.\nWould you like to make another copy?"),
             sw::AlertButton::yesNo(), true});
        // The job is ended after the alert, so it still counts as running while the question is
        // open. resetJobState leaves mCurrentCopy alone, which lets the next beginCopy count on.
        const bool reply = mState.end();
        resetJobState();
        if (reply)
            mObserver->replyToApplicationShouldTerminate(true);
        if (answer == 1)
            return true;
        mObserver->closeWindow();
        return false;
    }
    // Done: the window stays open with its button closing it.
    if (mState.settle())
        mObserver->replyToApplicationShouldTerminate(true);
    // From here the same button closes the window: abortPrinting tests this flag first.
    mIsAbortButton = false;
    mObserver->setButton(swTr("OK"), true);
    return false;
}

void CCDLightScribePrinting::resetJobState()
{
    mAbort = false;
    mLastProgress = -1;
    mTimeEstimate = 0;
    mProgressInitialized = false;
    mIsAbortButton = true;
}

void CCDLightScribePrinting::abortPrinting()
{
    if (!mIsAbortButton) {
        mState.end();
        resetJobState();
        mObserver->closeWindow();
        return;
    }
    // Holds the worker at its next cancelPrinting call or new attempt, so the library waits for
    // the user's answer.
    mExecute = false;
    const int answer = mObserver->runAlert(
        {swTr("Printing Alert"), swTr("Abort Printing?"), sw::AlertButton::yesNo(), false});
    if (answer == 1)
        mAbort = true;
    // Released after mAbort is set, so a waiting callback sees the user's answer as soon as it
    // wakes.
    mExecute = true;
    if (!mState.done()) // the last copy may have ended meanwhile: its button closes
        mIsAbortButton = true;
}

int CCDLightScribePrinting::isLightScribeActivated()
{
    if (!mState.running())
        return 1;
    // Asks the user first; the copy may end during that time, which is why the state is evaluated
    // afterwards.
    abortPrinting();
    bool windowLeft = false;
    const int answer = mState.answerQuit(mAbort, &windowLeft);
    if (windowLeft) { // the last copy ended while the user was asked
        resetJobState();
        mObserver->closeWindow();
    }
    return answer;
}

void CCDLightScribePrinting::waitUntilFinished()
{
    // The second test keeps the worker from joining itself.
    if (mWorker.joinable() && mWorker.get_id() != std::this_thread::get_id())
        mWorker.join();
}

// ---- reports from the library

void CCDLightScribePrinting::detectingMedia()
{
    mObserver->setStatus(swTr("Detecting Media..."));
    mObserver->setProgress({0, 0, true, true});
}

void CCDLightScribePrinting::preparePrinterWithCurrent(int current, int total)
{
    // Equal counts mean that preparation is over, so the bar changes to its busy form until label
    // progress arrives. Otherwise 30 of 120 is drawn as 25 of 100, and a total of 0 as 0.
    if (current == total) {
        mObserver->setStatus(swTr("Starting up drive..."));
        mObserver->setProgress({0, 0, true, true});
    } else {
        mObserver->setStatus(swTr("Preparing to print..."));
        mObserver->setProgress({100, total > 0 ? double(current) / total * 100 : 0, false, true});
    }
}

void CCDLightScribePrinting::printProgressWithCurrent(int current, int total)
{
    // After a reset the first count is just stored, and repeats of it are ignored. Drawing starts
    // with the first count that differs, so the estimate does not start on a single report.
    if (mLastProgress == -1 || mLastProgress == current) {
        mLastProgress = current;
        return;
    }
    mObserver->setProgress({250, total > 0 ? double(current) / total * 250 : 0, false, true});
    if (!mProgressInitialized) {
        // Done at the first drawn report so that a time estimate delivered earlier can be used; 0
        // is passed if none came.
        mProgress.set(current, total, mTimeEstimate, int(mTiming.now()));
        mProgressInitialized = true;
    }
    mProgress.setCurrent(current);
    mObserver->setStatus(swTr("Printing - ") + mProgress.getFuzzyEstimate());
}

// Called from the library's callbacks. It checks once a second whether the hold is over, and the
// caller stays blocked until then.
bool CCDLightScribePrinting::cancelPrinting()
{
    while (!mExecute)
        mTiming.sleep(std::chrono::milliseconds(1000));
    return mAbort;
}

void CCDLightScribePrinting::update()
{
    sw::Workspace::openUrl(downloadPage());
}

// Opens drive _driveIndex, unlocks and opens its tray; *failed when a step threw.
void CCDLightScribePrinting::openTrayOfDrive(bool* failed)
{
    *failed = false;
    // Takes a printer handle of its own, because the one in printCopy is gone once its try block
    // has been left. The tray is unlocked first so that it can open.
    try {
        const Handle printer = LSLibrary::CreatePrinter(mOptions._driveIndex);
        LSLibrary::DiscPrinter_UnlockDriveTray(printer);
        LSLibrary::DiscPrinter_OpenDriveTray(printer);
    } catch (const LSException&) {
        *failed = true;
    }
}

// Runs on the worker, inside printCopy's catch. It leaves mShouldTryPrint set for another attempt,
// or clears it and sets mAbort to end the job.
void CCDLightScribePrinting::errorHandler(int code)
{
    mExecute = false;
    // The destructor raises mExecute on every way out, including the early returns. Without it the
    // worker would wait forever at the top of its next attempt.
    struct Resume
    {
        std::atomic<bool>& flag;
        ~Resume() { flag = true; }
    } resume{mExecute};
    SW_LOG() << "LightScribe printing failed with code" << code;
    bool trayFailed = false;
    if (code == 537) { // cancelled: nothing to say
        mShouldTryPrint = false;
        mAbort = true;
        openTrayOfDrive(&trayFailed);
        return;
    }
    const QString message = getMessage(code);
    const auto stop = [this] {
        mShouldTryPrint = false;
        mAbort = true;
    };
    const auto askUpdate = [&] {
        const int answer = mObserver->runAlert(
            {swTr("LightScribe Error"),
             message,
             {{swTr("Update..."), sw::AlertButton::Accept}, {swTr("Cancel"), sw::AlertButton::Reject}},
             false});
        if (answer == 1)
            update();
    };
    // Opened before the alert, so the user can reach the disc while reading the message.
    openTrayOfDrive(&trayFailed);
    if (isMediaError(code)) {
        // The count rises when a media error meets a tray that would not open. Three such failures
        // per copy are retried silently, and the fourth falls through to the alert.
        if (trayFailed && ++mUnaskedRetries <= kUnaskedRetries)
            return; // the worker tries again
        if (trayFailed) {
            mObserver->runAlert({swTr("Printing Alert"), message, sw::AlertButton::ok(), true});
            stop();
        } else if (isUpdateError(code)) {
            askUpdate();
            // The job stops whether or not the user chose to look for an update.
            stop();
        } else if (mObserver->runAlert({swTr("Printing Alert"),
                                        message,
                                        {{swTr("Try Again..."), sw::AlertButton::Accept},
                                         {swTr("Cancel"), sw::AlertButton::Reject}},
                                        false}) == 1) {
            // Set explicitly, since printCopy has already cleared it if the failure came from
            // opening the tray after a burn.
            mShouldTryPrint = true;
            try {
                // A failure here can be ignored because the next attempt closes the tray itself.
                LSLibrary::DiscPrinter_CloseDriveTray(LSLibrary::CreatePrinter(mOptions._driveIndex));
            } catch (const LSException&) {
            }
        } else {
            stop();
        }
        return;
    }
    // Reached by codes that are not media errors, so 555, 558, 564 and 569 ask about an update.
    // 556 and 567 are in both lists and were handled above.
    if (isUpdateError(code))
        askUpdate();
    else
        mObserver->runAlert({swTr("Printing Alert"), message, sw::AlertButton::ok(), true});
    stop();
}

// ---- codes

bool CCDLightScribePrinting::isMediaError(int code)
{
    // Codes listed here may be retried with the disc or tray attended to; the others end the job
    // after one alert. A new code needs an entry here for Try Again to be offered.
    switch (code) {
    case 517:
    case 520:
    case 521:
    case 544:
    case 556:
    case 567:
    case 571:
    case 572:
    case 573:
    case 4114:
        return true;
    default:
        return false;
    }
}

bool CCDLightScribePrinting::isUpdateError(int code)
{
    // The texts for these codes ask about looking for an update, which fits the Update and Cancel
    // buttons of askUpdate. Keep this list and getMessage in step.
    switch (code) {
    case 555:
    case 556:
    case 558:
    case 564:
    case 567:
    case 569:
        return true;
    default:
        return false;
    }
}

QString CCDLightScribePrinting::getMessage(int code)
{
    // Holds the English text that swTr takes as its key, so changing a wording here also changes
    // the key. The default branch makes sure it is set for every code.
    const char* key = nullptr;
    switch (code) {
    case 517:
        key = "In order to label your disc, please turn the LightScribe disc over.";
        break;
    case 520:
    case 573:
        key = "The disc in the LightScribe drive is not recognized. Please ensure that the disc is a "
              "LightScribe disc "
              "and properly oriented.  Clean the disc per the LightScribe documentation.";
        break;
    case 521:
    case 544:
    case 572:
        key = "This disc is incompatible with the selected LightScribe drive.  Please refer to your "
              "LightScribe "
              "documentation";
        break;
    case 529:
    case 530:
    case 541:
    case 547:
        key = "An internal error has occured.  Please contact your labeling software support.";
        break;
    case 537:
        key = "LightScribe labelling has been cancelled.";
        break;
    case 538:
    case 539:
    case 550:
    case 553:
    case 559:
        key = "An internal error has occurred.  Please restart the software application.";
        break;
    case 542:
    case 554:
        key = "The LightScribe drive is currently in use.";
        break;
    case 555:
    case 558:
    case 564:
    case 569:
        key = "An update is required to use your LightScribe system.\nWould you like to look for an update "
              "now?";
        break;
    case 556:
        key = "The LightScribe drive cannot print to the current media at full quality.  An update may fix "
              "this.  "
              "Alternatively, generic labeling parameters may be used at reduced quality.\nWould you like to "
              "look for "
              "an update now?";
        break;
    case 563:
        key = "The LightScribe drive has changed.  Please re-select the LightScribe drive you wish to use.";
        break;
    case 567:
        key = "An update is required to label this kind of media.\nWould you like to look for an update now?";
        break;
    // Much like 556 but without the update question, since isUpdateError does not list 571 and its
    // alert offers Try Again.
    case 571:
        key = "The LightScribe drive cannot print to the current media at full quality.  Alternitavely, "
              "generic "
              "labeling parameters may be used at reduced quality.";
        break;
    case 574:
        key = "An error was detected in the LightScribe software installation - please reinstall and try "
              "again.";
        break;
    case 4114:
        key = "A LightScribe disc was not detected in the drive.  Please insert a LightScribe disc, "
              "label-side down.";
        break;
    case 4224:
    case 4225:
        key = "A communication error has occurred with the LightScribe drive.  Please restart your PC and "
              "try the "
              "label again.";
        break;
    default:
        key = "An unknown error occurred.";
        break;
    }
    return swTr(key);
}
