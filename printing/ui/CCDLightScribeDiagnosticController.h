#pragma once
// The LightScribe drive information window (LightScribeDiagnostic.ui): the
// display, vendor and product names of one drive and the media version of
// its disc, or the message of the error that stopped the query. The query
// runs on a worker thread; its result is shown on the main thread, and OK
// stays disabled meanwhile. Main thread only.

#include "printing/LightScribeDriveQuery.h"

#include <QDialog>

#include <atomic>
#include <memory>
#include <thread>

namespace Ui {
class LightScribeDiagnostic;
}

class CCDLightScribeDiagnosticController : public QDialog
{
    Q_OBJECT
public:
    explicit CCDLightScribeDiagnosticController(QWidget* parent = nullptr);
    // Waits for a running query; its result is dropped.
    ~CCDLightScribeDiagnosticController() override;

    // The shared window; goes when the application quits.
    static CCDLightScribeDiagnosticController& lightScribeDiagnostic();

    // The print sheet's entry: queries the drive with that enumeration index
    // in the window run modally ("LightScribeDiagnostic") over the sheet; the
    // code the run ended with.
    int runForDrive(QWidget* printSheet, int driveIndex);
    // Stores the index and starts its query; -1 only stores it. Ignored
    // while a query runs.
    void detectingMedia(int driveIndex);
    // Starts the query of the stored index.
    void startPrinting();
    bool isQuerying() const { return mQuerying; }

    // ---- what it shows
    QString drive() const;
    QString manufacturer() const;
    QString model() const;
    QString mediaVersion() const;
    bool okEnabled() const;
    bool spinning() const;

    // OK: hides the window and ends its run with 0.
    void close();

protected:
    void reject() override;

private:
    void finishPrinting(const LightScribeDriveInfo& info);

    std::unique_ptr<Ui::LightScribeDiagnostic> mUi;
    int mDeviceIndex = -1;
    bool mQuerying = false;
    std::thread mWorker;
    // Tells a query's result that its window is still there.
    std::shared_ptr<std::atomic<bool>> mAlive = std::make_shared<std::atomic<bool>>(true);
};
