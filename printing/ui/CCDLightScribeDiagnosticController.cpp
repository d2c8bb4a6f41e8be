/*
 * Asks one LightScribe drive for its data on a worker thread and shows the answer in a dialog. An
 * index is stored, startPrinting clears the fields, disables OK and starts the thread, and the
 * thread posts its result back to the main thread, where finishPrinting fills the fields.
 * mQuerying is touched on the main thread alone and keeps a second query from starting. The shared
 * mAlive flag lets a result that arrives after the window's end be dropped.
 */
#include "printing/ui/CCDLightScribeDiagnosticController.h"

#include "platform/ui/DialogRunner.h"
#include "platform/ui/SharedObject.h"

#include "ui_LightScribeDiagnostic.h"

#include <QCoreApplication>

CCDLightScribeDiagnosticController::CCDLightScribeDiagnosticController(QWidget* parent)
    : QDialog(parent), mUi(std::make_unique<Ui::LightScribeDiagnostic>())
{
    mUi->setupUi(this);
    mUi->progress->hide();
    connect(mUi->okButton, &QPushButton::clicked, this, [this] { close(); });
}

// The flag is lowered first, so a result already queued is ignored. The join must follow, since
// destroying a joinable std::thread terminates the program; it blocks for as long as the query
// takes.
CCDLightScribeDiagnosticController::~CCDLightScribeDiagnosticController()
{
    *mAlive = false;
    if (mWorker.joinable())
        mWorker.join();
}

CCDLightScribeDiagnosticController& CCDLightScribeDiagnosticController::lightScribeDiagnostic()
{
    return sw::SharedObject<CCDLightScribeDiagnosticController>::get(
        [] { return new CCDLightScribeDiagnosticController(); });
}

int CCDLightScribeDiagnosticController::runForDrive(QWidget* printSheet, int driveIndex)
{
    // Over the sheet, but not its child: the shared window outlives every sheet.
    if (printSheet)
        move(printSheet->window()->geometry().center() - rect().center());
    // Started before the modal run: the answer is queued and needs a running event loop to be
    // delivered.
    detectingMedia(driveIndex);
    return sw::DialogRunner::runModal(this, QStringLiteral("LightScribeDiagnostic"));
}

void CCDLightScribeDiagnosticController::detectingMedia(int driveIndex)
{
    if (mQuerying)
        return;
    mDeviceIndex = driveIndex;
    startPrinting();
}

void CCDLightScribeDiagnosticController::startPrinting()
{
    // finishPrinting sets the index back to -1, so each query needs a new index through
    // detectingMedia.
    if (mQuerying || mDeviceIndex == -1)
        return;
    mQuerying = true;
    mUi->okButton->setEnabled(false);
    mUi->drive->clear();
    mUi->manufacturer->clear();
    mUi->model->clear();
    mUi->mediaVersion->clear();
    // An empty range makes the bar show activity without a percentage.
    mUi->progress->setRange(0, 0);
    mUi->progress->show();
    // Assigning to a std::thread that is still joinable terminates the program, so the finished
    // one is joined first.
    if (mWorker.joinable())
        mWorker.join(); // the last query's thread, past its end
    mWorker = std::thread([index = mDeviceIndex, alive = mAlive, this] {
        const LightScribeDriveInfo info = queryLightScribeDrive(index);
        // Posted to the application object, which does not go with this window; the flag is then
        // tested on the main thread, where the window is also destroyed.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [alive, this, info] {
                if (*alive)
                    finishPrinting(info);
            },
            Qt::QueuedConnection);
    });
}

void CCDLightScribeDiagnosticController::finishPrinting(const LightScribeDriveInfo& info)
{
    mUi->drive->setText(info.displayName);
    mUi->manufacturer->setText(info.vendorName);
    mUi->model->setText(info.productName);
    mUi->mediaVersion->setText(info.mediaVersion);
    mDeviceIndex = -1;
    mQuerying = false;
    mUi->okButton->setEnabled(true);
    mUi->progress->hide();
}

QString CCDLightScribeDiagnosticController::drive() const
{
    return mUi->drive->text();
}

QString CCDLightScribeDiagnosticController::manufacturer() const
{
    return mUi->manufacturer->text();
}

QString CCDLightScribeDiagnosticController::model() const
{
    return mUi->model->text();
}

QString CCDLightScribeDiagnosticController::mediaVersion() const
{
    return mUi->mediaVersion->text();
}

bool CCDLightScribeDiagnosticController::okEnabled() const
{
    return mUi->okButton->isEnabled();
}

bool CCDLightScribeDiagnosticController::spinning() const
{
    // isHidden reports the bar's own state, so this holds even while the window itself is not on
    // screen.
    return !mUi->progress->isHidden();
}

void CCDLightScribeDiagnosticController::close()
{
    sw::DialogRunner::stopModal(this, 0);
    hide();
}

// Escape and the window's close button come here through QDialog, so they too have no effect while
// OK is disabled.
void CCDLightScribeDiagnosticController::reject()
{
    // The window stays until its query has answered, as OK does.
    if (mUi->okButton->isEnabled())
        close();
}
