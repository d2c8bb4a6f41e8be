/*
 * Runs a tip as a modal dialog and remembers whether the user still wants it. The stored flag
 * means "show" while the checkbox means "don't show", so the value is inverted wherever the two
 * meet. A tick is stored at once, without waiting for the dialog to close. runOn returns when
 * close has ended the modal run.
 */
#include "printing/ui/CCDPrintingAlertController.h"

#include "platform/Defaults.h"
#include "platform/Strings.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/SharedObject.h"

#include "ui_PrintingAlert.h"

namespace {

const QString kShowKey = QStringLiteral("FTShowPrintingDialogAtStartUp");

} // namespace

CCDPrintingAlertController& CCDPrintingAlertController::printingAlert()
{
    // Its widgets go with the application, not with the process's statics.
    return sw::SharedObject<CCDPrintingAlertController>::get([] { return new CCDPrintingAlertController; });
}

void CCDPrintingAlertController::resetShared()
{
    sw::SharedObject<CCDPrintingAlertController>::reset();
}

CCDPrintingAlertController::CCDPrintingAlertController() : m_ui(std::make_unique<Ui::PrintingAlert>())
{
    m_ui->setupUi(this);
    setWindowTitle(swTr("Printing Tip"));
    m_ui->_tipText->setText(swTr("PrintingTipText"));
    m_ui->_showDialogAtStartupCheck->setText(swTr("Don't show this again"));
    m_ui->_closeButton->setText(swTr("Close"));
    sw::Defaults& defaults = sw::Defaults::standard();
    // The first run stores true, so the tip is shown until the user ticks the box.
    if (!defaults.hasStoredValue(kShowKey))
        defaults.setBool(true, kShowKey);
    m_showDialogAtStartup = defaults.boolForKey(kShowKey);
    // Set before the signal is connected, so that showing the stored choice does not store it
    // again.
    m_ui->_showDialogAtStartupCheck->setChecked(!m_showDialogAtStartup);
    connect(m_ui->_showDialogAtStartupCheck, &QCheckBox::toggled, this,
            qOverload<bool>(&CCDPrintingAlertController::showDialogAtStartupCheck));
    connect(m_ui->_closeButton, &QPushButton::clicked, this, &CCDPrintingAlertController::close);
}

CCDPrintingAlertController::~CCDPrintingAlertController() = default;

void CCDPrintingAlertController::showDialogAtStartupCheck(bool ticked)
{
    m_showDialogAtStartup = !ticked;
    sw::Defaults::standard().setBool(m_showDialogAtStartup, kShowKey);
    // A call from code also moves the checkbox. setChecked then sends toggled and enters this
    // method once more with the same value, where the comparison ends the round.
    if (m_ui->_showDialogAtStartupCheck->isChecked() != ticked)
        m_ui->_showDialogAtStartupCheck->setChecked(ticked);
}

void CCDPrintingAlertController::close()
{
    // The modal run is ended first, then the dialog is hidden; the shared object itself stays for
    // the next run.
    sw::DialogRunner::stopModal(this, 0);
    hide();
}

int CCDPrintingAlertController::runOn(QWidget* window)
{
    // Modal to the print sheet but never its child: the tip outlives every sheet.
    if (window)
        move(window->geometry().center() - rect().center());
    return sw::DialogRunner::runModal(this, QStringLiteral("PrintingAlert"));
}

bool CCDPrintingAlertController::isTipManufacturer(const QString& manufacturer)
{
    // The comparison is exact, case and brackets included.
    return manufacturer == QLatin1String("Epson (CD Tray)") ||
           manufacturer == QLatin1String("Canon (CD Tray)");
}
