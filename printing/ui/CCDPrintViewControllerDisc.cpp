// The print sheet's disc-drive half: the LightScribe and LabelFlash drive
// lists, their options, the alerts when no drive can print, and the record a
// LightScribe job is given.
#include "printing/ui/CCDPrintViewController.h"

#include "platform/Defaults.h"
#include "platform/Strings.h"
#include "platform/ui/DialogRunner.h"
#include "printing/CCDLabelFlashIODriver.h"
#include "printing/CCDLabelFlashPrinting.h"
#include "printing/CCDLightScribePrinting.h"
#include "printing/DiscDrivePresence.h"
#include "printing/LabelFlashSheetSettings.h"
#include "printing/ui/CCDLightScribeDiagnosticController.h"

#include "ui_PrintingView.h"

#include <QSignalBlocker>
#include <QStandardItemModel>

#include <algorithm>

namespace {

// The stored number is the row of the quality pop-up, 0 to 2; awakeDiscControls reads it back and
// contrastLevelPopup writes it.
const QString kContrastKey = QStringLiteral("ContrastLevel");
const QString kSupportAddressKey = QStringLiteral("LightScribeSupportAddress");
const char* const kDefaultSupportAddress = "http://www.lightscribe.com/downloadSection/";
const QString kUserName = QStringLiteral("User Name");

CCDLabelFlashPrinting& labelFlash()
{
    return CCDLabelFlashPrinting::sharedLableFlashController();
}

void runNotReadyAlert(QWidget* window, const QString& name, const QString& text)
{
    sw::AlertRequest alert;
    alert.name = name;
    alert.messageText = text;
    alert.buttons = sw::AlertButton::ok();
    alert.style = sw::AlertRequest::Informational;
    alert.window = window;
    sw::DialogRunner::runAlert(alert);
}

// The row of the drive chosen before, found by place and title; the first
// row when it is gone.
int rowOf(const QComboBox* popup, const QVariant& index, const QString& title)
{
    // Place and title must both match, because after a drive is added or removed the same place
    // can belong to another one.
    for (int row = 0; row < popup->count(); ++row)
        if (popup->itemData(row) == index && popup->itemText(row) == title)
            return row;
    // Row 0 is the answer even for an empty list, so both callers deal with an empty list before
    // they ask.
    return 0;
}

} // namespace

void CCDPrintViewController::awakeDiscControls()
{
    Ui::PrintingView& ui = *m_ui;
    // The quality (the burn's contrast) runs from the lightest to the darkest.
    ui._qualityPopup->addItems({swTr("Draft"), swTr("Normal"), swTr("Best")});
    const sw::Defaults& defaults = sw::Defaults::standard();
    // A stored number is brought into the range of the rows: 7 selects row 2, -1 selects row 0.
    // With nothing stored the middle row is taken; hasStoredValue keeps that case apart from a
    // stored 0.
    ui._qualityPopup->setCurrentIndex(defaults.hasStoredValue(kContrastKey)
                                          ? std::clamp(int(defaults.integerForKey(kContrastKey)), 0, 2)
                                          : 1);
    // The rows carry the settings' own quality values as item data, so that reading the choice and
    // finding the stored one go by value and not by row order.
    for (const auto& [title, tag] : {std::pair{"Draft", int(LabelFlashSheetSettings::Draft)},
                                     std::pair{"Normal", int(LabelFlashSheetSettings::Normal)},
                                     std::pair{"Best", int(LabelFlashSheetSettings::Best)}})
        ui._LFPrintQualityPopup->addItem(swTr(title), tag);
    ui._lightScribeDiagnosticButton->setText(swTr("Drive Information..."));

    // The activated signal is sent for a choice made by the user and not for setCurrentIndex, so
    // putting a stored row back does not write it again.
    connect(ui._qualityPopup, &QComboBox::activated, this, &CCDPrintViewController::contrastLevelPopup);
    connect(ui._lightScribeDiagnosticButton, &QPushButton::clicked, this,
            &CCDPrintViewController::lightScribeDiagnostic);
    connect(ui._LFPrintQualityPopup, &QComboBox::activated, this,
            &CCDPrintViewController::labelFlashQualityPopup);
    connect(ui._LFDrawingSpeedPopup, &QComboBox::activated, this,
            &CCDPrintViewController::labelFlashSpeedPopup);
}

// ---- drive lists

void CCDPrintViewController::fillDiscDrivePopup(int media, const DiscDriveItem& chosen)
{
    // Both fills append rows and then judge by the row count, so the list is expected to be empty
    // on entry. Another media type leaves it as it is.
    if (media == LightScribe)
        fillLightScribeDrives(chosen);
    else if (media == LabelFlash)
        fillLabelFlashDrives(chosen);
}

void CCDPrintViewController::fillLightScribeDrives(const DiscDriveItem& chosen)
{
    QComboBox* printers = m_ui->_printerList;
    // A job is told the drive's place in the library's enumeration, which
    // skips no drive; the pop-up does skip those that fail to validate.
    for (const LightScribeDrive& drive : validatedLightScribeDrives())
        printers->addItem(drive.displayName, drive.index);
    // With no drive in the list there is no current row either, so isLightScribeSelected answers
    // false once the alert is closed.
    if (printers->count() == 0)
        return showLightScribeAlert();
    printers->setCurrentIndex(rowOf(printers, chosen.index, chosen.title));
}

void CCDPrintViewController::fillLabelFlashDrives(const DiscDriveItem& chosen)
{
    QComboBox* printers = m_ui->_printerList;
    // Cleared before the search, so that the early returns below leave the disc counted as absent
    // and updateDiscControls keeps the options off.
    m_labelFlashDiscPresent = false;
    // Set before the drives are looked for, so that releaseLabelFlashDrives does its work even
    // when the fill ends early.
    m_labelFlashDrivesUsed = true;
    const QVariantList devices = labelFlash().isLabelFlashDevicePrecent();
    // The item data is the place in the device list. In a list that began empty it equals the row,
    // which is what selectLabelFlashDevice passes to the controller.
    for (int i = 0; i < devices.size(); ++i)
        printers->addItem(devices[i].toMap().value(kUserName).toString(), i);
    if (printers->count() == 0)
        return showLabelFlashAlert();
    printers->setCurrentIndex(rowOf(printers, chosen.index, chosen.title));
    // While a job is running the drive is not asked about its disc. The drives stay listed, but
    // the disc flag is still false.
    if (labelFlash().isProgressLaunching())
        return showLabelFlashAlert();
    {
        // No drive has been selected yet, so the pop-up's signals are held back while its row
        // changes. A stored quality without a row gives -1 from findData, which max turns into row
        // 0.
        const QSignalBlocker blocker(m_ui->_LFPrintQualityPopup);
        m_ui->_LFPrintQualityPopup->setCurrentIndex(
            std::max(0, m_ui->_LFPrintQualityPopup->findData(LabelFlashSheetSettings::storedQuality())));
    }
    selectLabelFlashDevice();
    // After a failed read the driver is cleared at once. A later choice copes with that, since
    // selectLabelFlashDevice searches again when the device list is empty.
    if (!m_labelFlashDiscPresent)
        labelFlash().driver().Clear();
}

void CCDPrintViewController::selectLabelFlashDevice()
{
    const int row = m_ui->_printerList->currentIndex();
    if (row < 0)
        return;
    m_labelFlashDrivesUsed = true;
    CCDLabelFlashPrinting& controller = labelFlash();
    // A failed read let the drives go: find them again before choosing.
    if (controller.driver().deviceList().isEmpty())
        controller.isLabelFlashDevicePrecent();
    // The order matters: the device is selected first, then its information fills the speed list,
    // and last the quality is applied together with the speed row that the filling chose.
    controller.selectLabelFlashDevice(row);
    updateLabelFlashDeviceInfo();
    labelFlashQualityPopup();
}

void CCDPrintViewController::updateLabelFlashDeviceInfo()
{
    LabelFlashSheetSettings settings(labelFlash());
    m_labelFlashDiscPresent = settings.readDeviceInformation();
    QComboBox* speeds = m_ui->_LFDrawingSpeedPopup;
    // Clearing and refilling moves the current row several times; listeners are not told of these
    // passing states.
    const QSignalBlocker blocker(speeds);
    speeds->clear();
    // Without a disc the speed list stays empty and both options are switched off before the
    // alert, so the sheet already shows the right state behind it.
    if (!m_labelFlashDiscPresent) {
        speeds->setEnabled(false);
        m_ui->_LFPrintQualityPopup->setEnabled(false);
        return showLabelFlashAlert();
    }
    speeds->setEnabled(true);
    m_ui->_LFPrintQualityPopup->setEnabled(true);
    auto* model = qobject_cast<QStandardItemModel*>(speeds->model());
    for (const LabelFlashSpeedItem& item : settings.speedItems()) {
        speeds->addItem(item.title);
        // The row just added is the last one, hence count minus one. A speed that cannot be used
        // stays visible but not selectable; with another kind of model the row would simply stay
        // enabled.
        if (!item.enabled && model)
            model->item(speeds->count() - 1)->setEnabled(false);
    }
    // A selected speed outside the list is ignored, and the pop-up keeps the row it took when it
    // was filled.
    const int selected = settings.selectedSpeed();
    if (selected >= 0 && selected < speeds->count())
        speeds->setCurrentIndex(selected);
}

void CCDPrintViewController::releaseLabelFlashDrives()
{
    // The flag makes a repeated call harmless: the driver is not touched again until a fill or a
    // selection has set it.
    if (!m_labelFlashDrivesUsed)
        return;
    m_labelFlashDrivesUsed = false;
    m_labelFlashDiscPresent = false;
    CCDLabelFlashPrinting& controller = labelFlash();
    // A running job still needs the drive, so the driver is cleared only when none is in progress.
    if (!controller.isProgressLaunching())
        controller.driver().Clear();
}

bool CCDPrintViewController::holdLabelFlashDrive()
{
    // From the sheet's end until the job's: no other program gets the drive between.
    m_labelFlashDriveHeld = labelFlash().driver().HoldSelectedDrive();
    if (!m_labelFlashDriveHeld) {
        // A drive that could not be held is treated like one without a disc, so discDriveReady
        // answers false until the information is read again.
        m_labelFlashDiscPresent = false;
        showLabelFlashAlert();
    }
    return m_labelFlashDriveHeld;
}

void CCDPrintViewController::releaseHeldLabelFlashDrive()
{
    if (!m_labelFlashDriveHeld)
        return;
    // The hold is forgotten before the job is looked at, so a second call returns early whether or
    // not the drive was cleared here.
    m_labelFlashDriveHeld = false;
    // A running job holds the drive now and lets it go at its end.
    CCDLabelFlashPrinting& controller = labelFlash();
    if (!controller.isProgressLaunching())
        controller.driver().Clear();
}

// ---- options

void CCDPrintViewController::contrastLevelPopup()
{
    sw::Defaults& defaults = sw::Defaults::standard();
    defaults.setInteger(m_ui->_qualityPopup->currentIndex(), kContrastKey);
    defaults.synchronize();
}

void CCDPrintViewController::lightScribeDiagnostic()
{
    if (!isLightScribeSelected())
        return;
    // The current item's data is the drive's place in the library's enumeration. The row would
    // name the wrong drive as soon as one before it had failed validation.
    CCDLightScribeDiagnosticController::lightScribeDiagnostic().runForDrive(
        m_window, m_ui->_printerList->currentData().toInt());
}

void CCDPrintViewController::labelFlashQualityPopup()
{
    // Without a readable disc the speed list is empty and its current row is -1, so there is
    // nothing valid to apply.
    if (!isLabelFlashSelected() || !m_labelFlashDiscPresent)
        return;
    const int tag = m_ui->_LFPrintQualityPopup->currentData().toInt();
    // The quality goes with the current speed row, since the two are applied as a pair;
    // labelFlashSpeedPopup passes the speed alone.
    LabelFlashSheetSettings(labelFlash()).applyQuality(m_ui->_LFDrawingSpeedPopup->currentIndex(), tag);
}

void CCDPrintViewController::labelFlashSpeedPopup()
{
    if (!isLabelFlashSelected() || !m_labelFlashDiscPresent)
        return;
    LabelFlashSheetSettings(labelFlash()).applySpeed(m_ui->_LFDrawingSpeedPopup->currentIndex());
}

bool CCDPrintViewController::isLightScribeSelected() const
{
    return mediaType() == LightScribe && m_ui->_printerList->currentIndex() >= 0;
}

bool CCDPrintViewController::isLabelFlashSelected() const
{
    return mediaType() == LabelFlash && m_ui->_printerList->currentIndex() >= 0;
}

void CCDPrintViewController::updateDiscControls()
{
    Ui::PrintingView& ui = *m_ui;
    const bool lightScribe = isLightScribeSelected();
    const bool labelFlashOptions = isLabelFlashSelected() && m_labelFlashDiscPresent;
    // The casts give the braced list one element type, which the loop needs to deduce it. These
    // three controls serve LightScribe alone and are off for other media.
    for (QWidget* widget : {static_cast<QWidget*>(ui._copiesNumber), static_cast<QWidget*>(ui._qualityPopup),
                            static_cast<QWidget*>(ui._lightScribeDiagnosticButton)})
        widget->setEnabled(lightScribe);
    ui._LFPrintQualityPopup->setEnabled(labelFlashOptions);
    ui._LFDrawingSpeedPopup->setEnabled(labelFlashOptions);
}

bool CCDPrintViewController::discDriveReady(int media) const
{
    // Media other than LightScribe take the second branch, where isLabelFlashSelected checks the
    // sheet's own media type. A LabelFlash drive also needs a disc that was read, a LightScribe
    // drive just a selected row.
    return media == LightScribe ? isLightScribeSelected() : isLabelFlashSelected() && m_labelFlashDiscPresent;
}

LSPrintOptions CCDPrintViewController::lightScribeOptions() const
{
    LSPrintOptions options;
    // A list without a current row gives an invalid value that converts to 0, and max keeps a
    // negative number from reaching the job.
    options._driveIndex = std::max(0, m_ui->_printerList->currentData().toInt());
    const QString paper = paperFormatID();
    // The mode follows the paper's identifier: full label 0, title label 1, and other papers 2.
    options._labelMode = paper == QLatin1String("LightScribe Full Label")    ? 0
                         : paper == QLatin1String("LightScribe Title Label") ? 1
                                                                             : 2;
    const int contrast = m_ui->_qualityPopup->currentIndex();
    // The job's scale runs against the pop-up's: row 0 (Draft) becomes 2, row 1 (Normal) stays 1
    // and row 2 (Best) becomes 0. A missing row, -1, counts as Draft.
    options._quality = contrast == 1 ? 1 : contrast == 2 ? 0 : 2;
    options._optimizationLevel = 0;
    options._copiesNumber = std::max(1, m_ui->_copiesNumber->value());
    return options;
}

// ---- alerts

QString CCDPrintViewController::lightScribeSupportAddress()
{
    const sw::Defaults& defaults = sw::Defaults::standard();
    const QString stored = defaults.stringForKey(kSupportAddressKey);
    // An address stored in the defaults takes the place of the built-in one; an empty stored
    // string counts as none.
    return stored.isEmpty() ? QString::fromLatin1(kDefaultSupportAddress) : stored;
}

void CCDPrintViewController::showLightScribeAlert()
{
    // The address is appended after translation, so that the key looked up by swTr stays the same
    // whatever address is in force.
    runNotReadyAlert(
        m_window, QStringLiteral("LightScribeNotReady"),
        swTr("LightScribe device is not ready to print. Please check the following:\n\n- The "
             "device is switched on;\n- The latest version of Host software is installed.\n\nHost "
             "software can be found on the install CD or\n") +
            lightScribeSupportAddress());
}

void CCDPrintViewController::showLabelFlashAlert()
{
    runNotReadyAlert(
        m_window, QStringLiteral("LabelFlashNotReady"),
        swTr("Labelflash\u2122 device is not ready to print. Please check the following:\n\n- The "
             "device is switched on; \n\n- The disc of supported format is inserted; \n\n- Data "
             "side of the disc is facing up; \n\n- The device is not in use by other task."));
}
