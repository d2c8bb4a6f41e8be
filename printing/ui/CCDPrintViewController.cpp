/*
 * Drives the print window, from choosing medium, printer and paper to ending the sheet with a code
 * that says how to print. A paper change from the pop-up, the embedded chooser, the medium or the
 * calibration goes through setPaperFormat, which updates the print settings, rebuilds the preview
 * and refills the lists. Shared state is the current paper (m_paperFormat, or m_plainPaper with
 * m_plainA4), the print settings and the preview view, which is also what draws the printed page.
 * Print stores the options and ends the sheet; the caller then uses printOnPaper for the paper
 * job, so the controller has to outlive that call.
 */
#include "printing/ui/CCDPrintViewController.h"

#include "document/CCDDocument.h"
#include "foundation/CAEnvironment.h"
#include "foundation/CCDMainPropertiesController.h"
#include "foundation/ConversionUtilities.h"
#include "kernel/catalogues/CCDPaperFormat.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/Defaults.h"
#include "platform/Strings.h"
#include "platform/picture/PictureOutput.h"
#include "platform/ui/DialogRunner.h"
#include "printing/CCDLightScribePrinting.h"
#include "printing/PaperFormatLookup.h"
#include "printing/PrintedSheetLayout.h"
#include "printing/ui/CCDCalibrationController.h"
#include "printing/ui/CCDDesignElementMatrix.h"
#include "printing/ui/CCDPaperSelectionController.h"
#include "printing/ui/CCDPrintingAlertController.h"
#include "printing/ui/PaperPrintOperation.h"

#include "ui_PrintingView.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kMediaTypeKey = QStringLiteral("FTMediaType");
const QString kCustomBleedsKey = QStringLiteral("FTCustomBleeds");
const QString kCustomDpiKey = QStringLiteral("FTCustomDPI");
const QString kCutLines = QStringLiteral("CutLines");
const QString kDottedMark = QStringLiteral("DottedMark");
const char* const kAllFormats = "All Paper or CD Tray Formats...";
// The range a resolution is brought into when printing starts. The field itself accepts far more,
// so that typing is not interrupted.
constexpr int kMinDpi = 150;
constexpr int kMaxDpi = 600;
// A factor, not an amount: each press multiplies or divides the zoom.
constexpr double kZoomStep = 1.5;
// The paper chooser's tab (identifier "1"; the preview's is "0").
constexpr int kPaperTab = 1;

struct BleedLimits
{
    double step;
    double maximum;
};

// Step and maximum are in the unit the field shows, so they differ with it. A unit other than 0 or
// 1 takes the last pair.
BleedLimits bleedLimits(int unit)
{
    switch (unit) {
    case 0:
        return {1, 100};
    case 1:
        return {0.5, 3.9};
    default:
        return {5, 280};
    }
}

int measurementUnit()
{
    return CCDMainPropertiesController::properties().measurementUnits();
}

// Both ends belong to the range. On a paper printer mediaTypeChange looks for the paper of type 3
// in place of these types.
bool isDiscDriveType(int type)
{
    return type >= 22 && type <= 25;
}

} // namespace

// The print settings are borrowed here: they must not be null, must outlive the controller, and
// receive the paper size and printer chosen in the window.
CCDPrintViewController::CCDPrintViewController(CCDDocument* document, sw::PrintInfo* printInfo,
                                               const CCDPaperFormat* defPaper, bool plainPaper,
                                               QObject* parent)
    : CCDPrintViewController(document, printInfo, nullptr, defPaper, plainPaper, parent)
{
}

// Works on a copy of the request's print settings, so what the user changes stays with this
// controller.
CCDPrintViewController::CCDPrintViewController(const PrintSheetRequest& request, QObject* parent)
    : CCDPrintViewController(request.document, nullptr, std::make_unique<sw::PrintInfo>(request.printInfo),
                             request.defPaper.get(), request.isPlainPaper, parent)
{
}

// Exactly one of printInfo and ownPrintInfo is expected. m_printInfo reads m_ownPrintInfo, so it
// has to be declared after it. The default paper is copied, which lets the caller's format go
// away; without one, or when plain paper is asked for, the sheet starts plain.
CCDPrintViewController::CCDPrintViewController(CCDDocument* document, sw::PrintInfo* printInfo,
                                               std::unique_ptr<sw::PrintInfo> ownPrintInfo,
                                               const CCDPaperFormat* defPaper, bool plainPaper,
                                               QObject* parent)
    : QObject(parent), m_document(document), m_ownPrintInfo(std::move(ownPrintInfo)),
      m_printInfo(printInfo ? printInfo : m_ownPrintInfo.get()),
      m_paperFormat(defPaper && !plainPaper ? std::make_unique<CCDPaperFormat>(*defPaper) : nullptr),
      m_plainPaper(plainPaper || !defPaper), m_window(new QDialog), m_ui(std::make_unique<Ui::PrintingView>())
{
    m_ui->setupUi(m_window);
    // The sheet starts on its paper's size, not the size the document last printed on.
    if (m_paperFormat)
        m_printInfo->paperSize = CCDPaperFormat::paperSizeForPaperFormat(*m_paperFormat);
    // 612 by 792 points is US Letter, compared with a tolerance of under one point. Any other size
    // counts as A4: a width of 595 differs by 17, so m_plainA4 becomes true.
    m_plainA4 = !(std::abs(m_printInfo->paperSize.width() - 612) < 1 &&
                  std::abs(m_printInfo->paperSize.height() - 792) < 1);
    // Shown by whoever runs it, the window fills its view and lists on first showing.
    m_window->installEventFilter(this);
    awake();
}

CCDPrintViewController::~CCDPrintViewController()
{
    // The sheet may be disposed of while its window reports its end: the
    // views of the document go now, the window once that report is over.
    // A drive held for a job that never started goes back to the system.
    releaseHeldLabelFlashDrive();
    if (m_window) {
        // Taken off first, so that no event of the closing window reaches a controller that is
        // being destroyed. The view and the matrix are deleted at once because they work on the
        // document, which may be gone when the deferred deletion of the window runs.
        m_window->removeEventFilter(this);
        m_window->hide();
        delete m_ui->_scrollView->takeWidget();
        delete m_ui->_matrixScroll->takeWidget();
        m_window->deleteLater();
    }
}

// Reacts to the show event without consuming it, so the window still gets it.
bool CCDPrintViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Show)
        windowDidBecomeKey();
    return QObject::eventFilter(watched, event);
}

// ---- set-up

void CCDPrintViewController::awake()
{
    Ui::PrintingView& ui = *m_ui;
    m_window->setWindowTitle(swTr("Print"));
    ui._copiesNumber->setValue(1);
    const int unit = measurementUnit();
    ui._meauserementsBleedLabel->setText(CAEnvironment::stringForMeasurementUnit(unit));
    // Decimals and range are set before the value, because the spin box rounds and limits a value
    // to them as it is set.
    ui._bleedsField->setDecimals(decimalsOfMeasurementUnit(unit));
    const BleedLimits limits = bleedLimits(unit);
    ui._bleedsField->setSingleStep(limits.step);
    ui._bleedsField->setRange(0, limits.maximum);
    ui._DPIField->setRange(0, 100000);
    updateMeasurementControls();

    ui._cutLineCheck->setChecked(m_printInfo->boolValue(kCutLines));
    ui._dotMarkCheck->setChecked(m_printInfo->boolValue(kDottedMark));
    // The tick stands for bitmap printing and is therefore the opposite of the vector property.
    ui._vectorCheck->setChecked(!CCDMainPropertiesController::properties().vectorPrinting());
    // The spinner and its caption run until the first printed sheet is built.
    ui._progress_caption->setText(swTr("Preparing the preview..."));
    ui._progress->show();
    ui._progress_caption->show();
    ui._logoimageView->hide();
    ui.bleedsLabel->setText(swTr("Bleeds:"));
    ui.dpiLabel->setText(swTr("DPI:"));
    ui._cutLineCheck->setText(swTr("Cut Lines"));
    ui._dotMarkCheck->setText(swTr("Dotted Outlines"));
    ui._vectorCheck->setText(swTr("Bitmap Printing"));
    ui._btnCalibrate->setText(swTr("Calibrate..."));
    ui._printButton->setText(swTr("Print"));
    ui._btnCancel->setText(swTr("Cancel"));
    ui._btnPaperFormat->setText(swTr("Paper Format..."));
    ui._tabView->setTabText(0, swTr("Preview"));
    ui._tabView->setTabText(1, swTr("Paper"));
    ui._scrollView->setAlignment(Qt::AlignCenter);
    ui._scrollView->setBackgroundRole(QPalette::Dark);
    awakeDiscControls();

    // The embedded chooser reports here instead of ending a run.
    m_paperSelection = std::make_unique<CCDPaperSelectionController>();
    m_paperSelection->setCustomControlsEnabled(false);
    auto* host = new QVBoxLayout(ui._paperView);
    host->setContentsMargins(0, 0, 0, 0);
    // Moves the chooser's content into this window; its own dialog stays behind unused. The
    // delegate is set so that its buttons lead back here.
    host->addWidget(m_paperSelection->view());
    m_paperSelection->setPrintViewDelegate(this);

    m_matrix = new CCDDesignElementMatrix;
    m_matrix->loadDesignElementsFromDocument(m_document);
    ui._matrixScroll->setWidget(m_matrix);

    {
        // mediaType() returns the row of this pop-up as the medium, so the order of the titles has
        // to match the media constants.
        const QSignalBlocker blocker(ui._mediaTypePopup);
        ui._mediaTypePopup->clear();
        for (const char* title : {"Paper Printer", "CD/DVD Tray Printer", "LightScribe", "Labelflash"})
            ui._mediaTypePopup->addItem(swTr(title));
        int media = PaperPrinter;
        if (m_paperFormat) {
            if (m_paperFormat->isLightScribe())
                media = LightScribe;
            else if (m_paperFormat->isLabelFlash())
                media = LabelFlash;
            else if (m_paperFormat->directToDisc())
                media = DirectToDisc;
        }
        ui._mediaTypePopup->setCurrentIndex(media);
    }
    sw::Defaults::standard().setInteger(mediaType(), kMediaTypeKey);

    // The activated signal comes from a user's choice and not from setCurrentIndex, so refilling
    // these lists does not change the printer or the paper.
    connect(ui._mediaTypePopup, &QComboBox::activated, this, &CCDPrintViewController::mediaTypeChange);
    connect(ui._printerList, &QComboBox::activated, this, &CCDPrintViewController::setPrinter);
    connect(ui._paperList, &QComboBox::activated, this, &CCDPrintViewController::popUpPaper);
    connect(ui._btnPaperFormat, &QPushButton::clicked, this, &CCDPrintViewController::showPaperTab);
    connect(ui._btnOk, &QPushButton::clicked, this, &CCDPrintViewController::btnOk);
    connect(ui._btnCalibrate, &QPushButton::clicked, this, &CCDPrintViewController::calibratePrinter);
    connect(ui._cutLineCheck, &QCheckBox::toggled, this, &CCDPrintViewController::cutLines);
    connect(ui._dotMarkCheck, &QCheckBox::toggled, this, &CCDPrintViewController::dotMarks);
    connect(ui._vectorCheck, &QCheckBox::toggled, this, &CCDPrintViewController::vectorCheck);
    connect(ui._zoom, &QSlider::valueChanged, this, &CCDPrintViewController::setZoom);
    connect(ui._btnZoomIn, &QPushButton::clicked, this, &CCDPrintViewController::zoomIn);
    connect(ui._btnZoomOut, &QPushButton::clicked, this, &CCDPrintViewController::zoomOut);
    connect(ui._bleedsField, &QDoubleSpinBox::valueChanged, this, &CCDPrintViewController::bleedsStepper);
    // The resolution is applied when editing ends, not at each keystroke, so half-typed numbers
    // never reach the preview.
    connect(ui._DPIField, &QSpinBox::editingFinished, this, &CCDPrintViewController::DPIEditAction);
    connect(ui._printButton, &QPushButton::clicked, this, &CCDPrintViewController::Print);
    // One button serves both tabs: on the paper tab it drops the choice and returns to the
    // preview, elsewhere it ends the sheet.
    connect(ui._btnCancel, &QPushButton::clicked, this, [this] {
        if (m_ui->_tabView->currentIndex() == 1)
            btnCancel();
        else
            Cancel();
    });
    connect(ui._tabView, &QTabWidget::currentChanged, this, [this] { windowDidUpdate(); });
    // The window's buttons follow the sheet's state as the platform's window updates do.
    auto* updates = new QTimer(m_window);
    // The timer belongs to the window and goes with it. Polling four times a second catches
    // changes that send no signal here, such as an element dropped on the sheet.
    updates->setInterval(250);
    connect(updates, &QTimer::timeout, this, &CCDPrintViewController::windowDidUpdate);
    updates->start();

    updatePopUpPaper();
    updateControls();
}

// Reached both from beginSheet and from the window's first show event. The preview is built if
// there is none yet, and the controls are filled once, so repeated calls cost nothing.
void CCDPrintViewController::windowDidBecomeKey()
{
    if (!m_imageView)
        loadImageView();
    if (m_windowLoaded)
        return;
    m_windowLoaded = true;
    updateControls();
    fillControls();
}

// Builds a new view from the paper, settings and resolution of the moment. A change of paper needs
// a new call, since the existing view was made for the old one.
void CCDPrintViewController::loadImageView()
{
    Ui::PrintingView& ui = *m_ui;
    ui._progress->show();
    ui._progress_caption->show();
    m_imageView = new CCDPrintingView(this, m_document, m_printInfo, m_paperFormat.get(),
                                      CCDMainPropertiesController::properties().vectorPrinting(),
                                      m_plainPaper, ui._DPIField->value());
    m_imageView->setPrintViewMode(CCDPrintingView::PreviewMode);
    ui._scrollView->setWidget(m_imageView); // the old view goes
    ui._progress->hide();
    ui._progress_caption->hide();
    {
        // The slider is set to its minimum silently and the zoom then passed on once, so the new
        // view and the slider agree from the start.
        const QSignalBlocker blocker(ui._zoom);
        ui._zoom->setValue(ui._zoom->minimum());
    }
    setZoom();
    windowDidUpdate();
}

// ---- controls by media type

int CCDPrintViewController::mediaType() const
{
    return m_ui->_mediaTypePopup->currentIndex();
}

// Without a document it falls back to type 3, which the paper preview also starts with.
int CCDPrintViewController::currentElementType() const
{
    return m_document ? m_document->docType() : 3;
}

// Paper printers and disc trays share one set of controls; LightScribe and Labelflash each have a
// properties page of their own. Visibility follows the medium alone, so this has to run after
// every change of the medium pop-up.
void CCDPrintViewController::updateControls()
{
    Ui::PrintingView& ui = *m_ui;
    const int media = mediaType();
    const bool paper = media == PaperPrinter || media == DirectToDisc;
    for (QWidget* widget : {static_cast<QWidget*>(ui._btnZoomIn), static_cast<QWidget*>(ui._btnZoomOut),
                            static_cast<QWidget*>(ui._zoom), static_cast<QWidget*>(ui._btnPaperFormat)})
        widget->setVisible(paper);
    ui._btnPaperFormat->setEnabled(paper);
    ui._printingPropertiesTabView->setCurrentIndex(paper ? 0 : media == LightScribe ? 1 : 2);
    ui._btnCalibrate->setVisible(paper);
    ui._dragAndDropText->setText(paper ? swTr("Drag Design Elements to the Paper")
                                       : swTr("Drag Design Elements to the Preview area"));
    ui._selectText->setText(media == PaperPrinter   ? swTr("Paper Type:")
                            : media == DirectToDisc ? swTr("Tray Type:")
                                                    : swTr("Type:"));
    ui._printerText->setText(paper ? swTr("Printer:") : swTr("Device:"));
    ui._mediaText->setText(swTr("Media:"));
    ui._logoimageView->setVisible(media == LightScribe);
    // Drives are held for Labelflash only, so choosing another medium gives them back.
    if (media != LabelFlash)
        releaseLabelFlashDrives();
    // On the writer thread: the sheet opening for a print does not wait for the settings file.
    sw::Defaults& defaults = sw::Defaults::standard();
    defaults.setInteger(media, kMediaTypeKey);
    defaults.synchronizeInBackground();
}

void CCDPrintViewController::fillControls()
{
    fillPrintersPopup();
    updatePopUpPaper();
}

void CCDPrintViewController::fillPrintersPopup()
{
    QComboBox* printers = m_ui->_printerList;
    const QSignalBlocker blocker(printers);
    // Remembered before the list is cleared, so that the drive list can be given the device that
    // was chosen.
    const DiscDriveItem chosenDrive{printers->currentData(), printers->currentText()};
    printers->clear();
    const int media = mediaType();
    if (media != PaperPrinter && media != DirectToDisc)
        return fillDiscDrivePopup(media, chosenDrive);
    printers->addItems(PaperPrintOperation::availablePrinterNames());
    // The printer shown is the one printed on and calibrated for: the
    // settings' own, else the system's default, else the first.
    int index = printers->findText(m_printInfo->printerName);
    // If the settings' printer is missing and the default is at row 2, row 2 is taken; if the
    // default is missing too, max(0, -1) gives the first row.
    if (index < 0)
        index = std::max(0, printers->findText(PaperPrintOperation::defaultPrinterName()));
    // With no printers at all the count is 0, the test fails and the stored printer name is left
    // as it was.
    if (index < printers->count()) {
        printers->setCurrentIndex(index);
        m_printInfo->printerName = printers->itemText(index);
    }
}

// For printers the name goes into the print settings, where the next refill looks for it. A
// Labelflash choice goes to the drive code, and a LightScribe choice changes nothing here.
void CCDPrintViewController::setPrinter()
{
    const int media = mediaType();
    if (media == PaperPrinter || media == DirectToDisc)
        m_printInfo->printerName = m_ui->_printerList->currentText();
    else if (media == LabelFlash)
        selectLabelFlashDevice();
}

// ---- the paper pop-up

QStringList CCDPrintViewController::paperPopupItems() const
{
    // Separators take up rows too and appear in the result as empty strings.
    QStringList items;
    for (int i = 0; i < m_ui->_paperList->count(); ++i)
        items.append(m_ui->_paperList->itemText(i));
    return items;
}

// The chooser is set to the sheet's paper first, because adding to the recent list takes whatever
// the chooser has selected. Once the paper is recent for this medium, the rebuilt pop-up can show
// it.
void CCDPrintViewController::updatePopUpPaper()
{
    const int media = mediaType();
    if (m_paperFormat && !m_plainPaper) {
        m_paperSelection->setCurrentFormat(m_paperFormat->idString(), currentElementType());
        if (!m_paperSelection->recentArrayWithMediaType(media).contains(m_paperFormat->idString()))
            m_paperSelection->getSelectedFormatAndAddItToRecent();
    }
    rebuildPaperPopUp();
}

// Changes nothing in the chooser, which lets windowDidUpdate call it while the user is choosing
// there.
void CCDPrintViewController::rebuildPaperPopUp()
{
    const int media = mediaType();
    QComboBox* popup = m_ui->_paperList;
    const QSignalBlocker blocker(popup);
    popup->clear();
    if (media == LightScribe) {
        // These titles stay untranslated because popUpPaper uses the chosen text as the format's
        // id.
        popup->addItems({QStringLiteral("LightScribe Full Label"),
                         QStringLiteral("LightScribe Content Label"),
                         QStringLiteral("LightScribe Title Label")});
    } else if (media == LabelFlash) {
        popup->addItem(QString::fromUtf8("Labelflash\u2122 Full Label"));
    } else if (media == PaperPrinter) {
        popup->addItems({swTr("US Plain"), swTr("A4 Plain")});
        const QStringList recent = m_paperSelection->recentArrayWithMediaType(PaperPrinter);
        if (!recent.isEmpty()) {
            popup->insertSeparator(popup->count());
            popup->addItems(recent);
        }
    } else {
        popup->addItems(m_paperSelection->recentArrayWithMediaType(DirectToDisc));
    }
    popup->insertSeparator(popup->count());
    popup->addItem(swTr(kAllFormats));
    // A paper missing from the list falls back to row 0. For plain paper row 0 is US and row 1 is
    // A4; media without plain entries start at row 0.
    if (m_paperFormat && !m_plainPaper)
        popup->setCurrentIndex(std::max(0, popup->findText(m_paperFormat->idString())));
    else
        popup->setCurrentIndex(m_plainA4 && media == PaperPrinter ? 1 : 0);
}

// Moves the selection without applying the paper, since setCurrentIndex does not send activated. A
// null or unlisted title leaves the pop-up as it is.
void CCDPrintViewController::selectPaperPopupItemWithTitle(const QString& title)
{
    if (title.isNull())
        return;
    const int index = m_ui->_paperList->findText(title);
    if (index >= 0)
        m_ui->_paperList->setCurrentIndex(index);
}

QString CCDPrintViewController::paperFormatID() const
{
    // Plain papers are shown by translated titles but stored by their ids.
    const QString title = m_ui->_paperList->currentText();
    for (const char* plain : {"US Plain", "A4 Plain"})
        if (title == swTr(plain))
            return QString::fromLatin1(plain);
    return title;
}

// The last entry is a command, not a paper, so it is tested first. For the plain papers size type
// 1 means US and 3 means A4. Every other title is treated as an id.
void CCDPrintViewController::popUpPaper()
{
    const QString title = m_ui->_paperList->currentText();
    if (title == swTr(kAllFormats))
        return showPaperTab();
    if (title == swTr("US Plain"))
        return setPaperFormat(nullptr, 1);
    if (title == swTr("A4 Plain"))
        return setPaperFormat(nullptr, 3);
    // Exactly the format of that title; an id gone from the catalogue gives plain A4.
    const auto format = PaperFormatLookup::formatWithId(title);
    setPaperFormat(format.get(), format ? format->paperSize() : 3);
}

// Every change of paper made in the window ends here. The format is copied, so the caller keeps
// its own, but it must not be the controller's m_paperFormat: that object is freed by the
// assignment while the argument is still read. The size type matters for plain paper alone, where
// 3 gives A4 and any other number US.
void CCDPrintViewController::setPaperFormat(const CCDPaperFormat* format, int sizeType)
{
    // The medium follows the paper and is set silently here; the controls that depend on it are
    // updated explicitly below.
    const QSignalBlocker blocker(m_ui->_mediaTypePopup);
    if (format) {
        m_plainPaper = false;
        m_paperFormat = std::make_unique<CCDPaperFormat>(*format);
        m_printInfo->paperSize = CCDPaperFormat::paperSizeForPaperFormat(*format);
        m_ui->_mediaTypePopup->setCurrentIndex(format->directToDisc()    ? DirectToDisc
                                               : format->isLightScribe() ? LightScribe
                                               : format->isLabelFlash()  ? LabelFlash
                                                                         : PaperPrinter);
    } else {
        m_plainPaper = true;
        m_paperFormat.reset();
        m_plainA4 = sizeType == 3;
        m_printInfo->paperSize = CCDPaperFormat::paperSizeBySizeType(m_plainA4 ? 3 : 1);
        m_ui->_mediaTypePopup->setCurrentIndex(PaperPrinter);
    }
    // Runs before the view is rebuilt, because the new view takes its resolution from the field
    // that this fills.
    updateMeasurementControls();
    loadImageView();
    updateControls();
    fillControls();
}

// Switches the flag and the view's single-paper mode only; the format and the paper size in the
// print settings stay.
void CCDPrintViewController::setPlainePaper(bool plain)
{
    m_plainPaper = plain;
    if (m_imageView)
        m_imageView->setSinglePaper(plain);
}

// Opens the chooser on the sheet's own paper. A plain sheet has none, so a format is looked up
// from the element type, the document's paper name, its preferred paper and the medium. If that
// finds nothing, the chooser keeps its last state.
void CCDPrintViewController::showPaperTab()
{
    std::shared_ptr<const CCDPaperFormat> format;
    if (m_paperFormat && !m_plainPaper) {
        format = std::make_shared<CCDPaperFormat>(*m_paperFormat);
    } else {
        const QString preferred = m_document && m_document->ftDocumentController()
                                      ? m_document->ftDocumentController()->m_preferredPaperID.string()
                                      : QString();
        format = CAEnvironment::paperFormatWithDesignElementType(
            currentElementType(), m_document ? m_document->paperName() : QString(), {}, preferred,
            mediaType());
    }
    if (format)
        m_paperSelection->setCurrentFormat(format->idString(), currentElementType());
    m_ui->_tabView->setCurrentIndex(m_ui->_tabView->count() - 1);
}

// The chooser calls this through the delegate interface, after a choice as well as after a cancel.
void CCDPrintViewController::hidePaperFormats()
{
    m_ui->_tabView->setCurrentIndex(0);
}

// Looks for a paper that suits the element on the new medium. When there is none, setPaperFormat
// receives null and makes the sheet plain A4, which also puts the medium back to the paper
// printer.
void CCDPrintViewController::mediaTypeChange()
{
    const int media = mediaType();
    int type = currentElementType();
    if (media == PaperPrinter && isDiscDriveType(type))
        type = 3;
    const auto format =
        CAEnvironment::paperFormatWithDesignElementType(type, QString(), {}, QString(), media);
    setPaperFormat(format.get(), 3);
}

void CCDPrintViewController::calibratePrinter()
{
    const CCDPaperFormat* format = m_plainPaper ? nullptr : m_paperFormat.get();
    auto& dialog =
        CCDCalibrationController::sharedCalibrationDialog(CCDCalibrationController::requestForPrintedSheet(
            m_imageView, format, m_printInfo->printerName, m_document));
    // The dialog is shared and may have been used to pick another paper. That paper is taken over
    // when the dialog ends with 1 and the id differs, which spares rebuilding the preview for the
    // same paper.
    dialog.showAsSheetForWindow(m_window, [this, &dialog](int code) {
        const CCDPaperFormat* chosen = dialog.getSelectedFormat();
        if (code == 1 && chosen && (!m_paperFormat || chosen->idString() != m_paperFormat->idString()))
            setPaperFormat(chosen, 3);
    });
}

void CCDPrintViewController::btnOk()
{
    // With the delegate set, the chooser turns this into its add action, which calls
    // setPaperFormat and hidePaperFormats here.
    m_paperSelection->btnReplace();
}

// Setting the chooser back to the sheet's paper first discards the row the user had moved to; the
// chooser then asks for the preview tab.
void CCDPrintViewController::btnCancel()
{
    updatePopUpPaper();
    m_paperSelection->btnCancel();
}

// ---- options

void CCDPrintViewController::cutLines(bool on)
{
    // The choice goes to three places: the preview on show, the settings of this print job and the
    // defaults for later use.
    if (m_imageView)
        m_imageView->setDrawCutMarkers(on);
    m_printInfo->dictionary[kCutLines] = on;
    sw::Defaults::standard().setBool(on, kCutLines);
}

void CCDPrintViewController::dotMarks(bool on)
{
    if (m_imageView)
        m_imageView->setDrawDotMarkers(on);
    m_printInfo->dictionary[kDottedMark] = on;
    sw::Defaults::standard().setBool(on, kDottedMark);
}

void CCDPrintViewController::vectorCheck(bool ticked)
{
    // The tick means bitmap, so the view gets its opposite.
    if (m_imageView)
        m_imageView->setVectorPrinting(!ticked);
    CCDMainPropertiesController::properties().vectorPrintingCheck(ticked);
}

// The slider holds percent and the view takes a factor, so 150 becomes 1.5.
void CCDPrintViewController::setZoom()
{
    if (m_imageView)
        m_imageView->setZoom(m_ui->_zoom->value() / 100.0);
}

// Goes from 100 to 150 and then 225, stopping at the slider's maximum. setZoom is called directly
// as well, because the slider sends no signal when its value does not change.
void CCDPrintViewController::zoomIn()
{
    QSlider* zoom = m_ui->_zoom;
    zoom->setValue(std::min(zoom->maximum(), int(std::lround(zoom->value() * kZoomStep))));
    setZoom();
}

// From 100 the division gives 66.67, rounded to 67; the slider's minimum is the lower end.
void CCDPrintViewController::zoomOut()
{
    QSlider* zoom = m_ui->_zoom;
    zoom->setValue(std::max(zoom->minimum(), int(std::lround(zoom->value() / kZoomStep))));
    setZoom();
}

// ---- bleed and resolution

double CCDPrintViewController::unitFactor()
{
    return convertDotToMeasurementUnits(measurementUnit());
}

// True for a bleed stored by an earlier sheet as well as for one changed in this one.
bool CCDPrintViewController::isCustomBleeds() const
{
    return sw::Defaults::standard().hasStoredValue(kCustomBleedsKey) || m_bleedsChanged;
}

double CCDPrintViewController::bleedsSize() const
{
    return m_bleed.points(m_ui->_bleedsField);
}

double CCDPrintViewController::calculateBleedSizeWithPaperFormat(const CCDPaperFormat* format)
{
    return PrintedSheetLayout::computedBleed(format);
}

double CCDPrintViewController::calculateBleedSizeWithPlainPaper()
{
    return PrintedSheetLayout::kPlainPaperBleed;
}

// The bleed comes from one of three sources. A change made in this sheet leaves the field
// untouched, so it survives a change of paper; next comes a stored custom bleed; otherwise it is
// the fixed plain-paper bleed or the one computed for the format.
void CCDPrintViewController::updateMeasurementControls()
{
    const double f = unitFactor();
    sw::Defaults& defaults = sw::Defaults::standard();
    if (!isCustomBleeds())
        m_bleed.show(m_ui->_bleedsField,
                     m_plainPaper ? calculateBleedSizeWithPlainPaper()
                                  : calculateBleedSizeWithPaperFormat(m_paperFormat.get()),
                     f);
    else if (!m_bleedsChanged)
        m_bleed.show(m_ui->_bleedsField, defaults.doubleForKey(kCustomBleedsKey), f);
    const QSignalBlocker blocker(m_ui->_DPIField);
    // The stored resolution, or 300 when none is stored. DPIEditAction stores a typed value at
    // once, so it is not lost when a change of paper runs this again.
    m_ui->_DPIField->setValue(
        defaults.hasStoredValue(kCustomDpiKey) ? int(defaults.integerForKey(kCustomDpiKey)) : 300);
}

// Marks the bleed as the user's own, which stops computed values from replacing it and makes
// saveBleeds store it.
void CCDPrintViewController::bleedsStepper()
{
    m_bleedsChanged = true;
    assignBleeds();
}

void CCDPrintViewController::assignBleeds()
{
    if (!m_imageView)
        return;
    // The new bleed is assigned first and the image list emptied before the elements are processed
    // again, so that no picture made with the earlier bleed remains.
    m_imageView->assignBleedsSizeWithPaperFormat(m_paperFormat.get());
    m_imageView->clearImageList();
    m_imageView->processDesignElementsMap();
    m_imageView->update();
}

// Applies and stores the number as typed. It is brought into the printable range later, by
// saveBleeds.
void CCDPrintViewController::DPIEditAction()
{
    const int dpi = m_ui->_DPIField->value();
    if (m_imageView)
        m_imageView->setResolution(dpi);
    sw::Defaults& defaults = sw::Defaults::standard();
    defaults.setInteger(dpi, kCustomDpiKey);
    defaults.synchronizeInBackground();
}

void CCDPrintViewController::saveBleeds()
{
    sw::Defaults& defaults = sw::Defaults::standard();
    if (m_imageView)
        m_imageView->assignBleedsSizeWithPaperFormat(m_paperFormat.get());
    // Only a bleed the user set is kept for later sheets; a computed one is
    // this paper's own.
    if (m_bleedsChanged)
        defaults.setDouble(bleedsSize(), kCustomBleedsKey);
    // A resolution of 72 becomes 150 and one of 1200 becomes 600. The result is written back to
    // the field, so that field, view and stored value agree when printing starts.
    const int dpi = std::clamp(m_ui->_DPIField->value(), kMinDpi, kMaxDpi);
    {
        const QSignalBlocker blocker(m_ui->_DPIField);
        m_ui->_DPIField->setValue(dpi);
    }
    if (m_imageView)
        m_imageView->setResolution(dpi);
    defaults.setInteger(dpi, kCustomDpiKey);
    // On disk before the print runs, written on the writer thread: a print does not wait for it.
    defaults.synchronizeInBackground();
}

// ---- queries for the print entry

CCDPrintingView* CCDPrintViewController::printView()
{
    // Builds the view if the window was never shown, so printing works without the preview having
    // been seen. The view stays in print mode afterwards.
    if (!m_imageView)
        loadImageView();
    m_imageView->setPrintViewMode(CCDPrintingView::PrintMode);
    return m_imageView;
}

int CCDPrintViewController::lightScribeImageIndex() const
{
    // Gives -1 as long as no view has been built.
    return m_imageView ? m_imageView->designElementIndexForLightScribe() : -1;
}

int CCDPrintViewController::labelFlashImageIndex() const
{
    return m_imageView ? m_imageView->designElementIndexForLabelFlash() : -1;
}

QRectF CCDPrintViewController::lightScribeImageRect() const
{
    // Uses the full label's rectangle whichever LightScribe label is chosen in the pop-up.
    return PaperFormatLookup::firstLabelRect(QStringLiteral("LightScribe Full Label"));
}

QRectF CCDPrintViewController::labelFlashImageRect() const
{
    return PaperFormatLookup::firstLabelRect(QStringLiteral("Labelflash"));
}

// ---- window updates and ending

void CCDPrintViewController::windowDidUpdate()
{
    // Runs on the timer, on a tab change and after the view is rebuilt, so it has to stay cheap
    // and must not disturb what the user is doing. Printing needs a view with something on it, and
    // accepting a paper needs a selected row.
    m_ui->_btnOk->setEnabled(m_paperSelection->isPaperRowSelected());
    m_ui->_printButton->setEnabled(m_imageView && m_imageView->notEmpty());
    m_ui->_btnOk->setVisible(m_ui->_tabView->currentIndex() == 1);
    m_ui->_printButton->setVisible(m_ui->_tabView->currentIndex() == 0);
    updateDiscControls();
    const double zoom = m_ui->_zoom->value() / 100.0;
    // Catches up a view whose zoom differs from the slider.
    if (m_imageView && m_imageView->zoom() != zoom)
        setZoom();
    // On the paper tab the list follows the papers chosen there. Only the list: setting the
    // chooser to the sheet's paper on every update would undo the user's choosing and typing.
    QComboBox* paper = m_ui->_paperList;
    // An open pop-up is left alone, or its rows would be replaced while the user is pointing at
    // them.
    if (m_ui->_tabView->currentIndex() == kPaperTab && !paper->view()->isVisible())
        rebuildPaperPopUp();
}

void CCDPrintViewController::setPlainPaperSize()
{
    // A sheet with a label format keeps the size that was set together with that format.
    if (!m_plainPaper)
        return;
    const bool us = paperFormatID() == swTr("US Plain");
    m_printInfo->paperSize = CCDPaperFormat::paperSizeBySizeType(us ? 1 : 3);
    if (m_imageView)
        m_imageView->setPaperSize(us ? 1 : 3);
}

// Checks come first and ending comes last. Returning early from a disc check leaves the window
// open with nothing stored, so the user can correct the problem and press again.
void CCDPrintViewController::Print()
{
    updateControls();
    fillControls();
    const int media = mediaType();
    // The drive has to be ready before it is held for the job, and it is held before anything is
    // saved, so a refusal costs nothing.
    if ((media == LightScribe || media == LabelFlash) && !discDriveReady(media))
        return;
    if (media == LabelFlash && !holdLabelFlashDrive())
        return;
    setPlainPaperSize();
    saveBleeds();
    // The document's print runs through the platform's print panel, where the printer,
    // or a PDF file when there is none, is chosen.
    m_showPrintPanel = true;
    // The tip for certain makers' trays is shown while the window is still there to carry it,
    // since nothing may be done here after the sheet ends.
    if (m_paperFormat && m_paperFormat->directToDisc() &&
        CCDPrintingAlertController::isTipManufacturer(m_paperFormat->manufacturer())) {
        CCDPrintingAlertController& tip = CCDPrintingAlertController::printingAlert();
        if (tip.showDialogAtStartupCheck())
            tip.runOn(m_window);
    }
    // The code tells the receiver which way to print, by medium.
    endSheet(media == LightScribe  ? PrintOnLightScribe
             : media == LabelFlash ? PrintOnLabelFlash
                                   : PrintOnPaper);
}

// Goes straight to a paper print: it does no disc checks and ends with the paper code whatever
// medium is selected.
void CCDPrintViewController::PrintShowingPrintPanel()
{
    setPlainPaperSize();
    saveBleeds();
    m_showPrintPanel = true;
    endSheet(PrintOnPaper);
}

void CCDPrintViewController::Cancel()
{
    endSheet(Cancelled);
}

// A Labelflash print keeps its drive beyond the end of the sheet, because the job still needs it;
// every other ending gives it back.
void CCDPrintViewController::endSheet(int code)
{
    // Ending hides the window; whoever hears the end may dispose of this
    // controller before the call returns, so nothing of it is touched after.
    if (code != PrintOnLabelFlash)
        releaseLabelFlashDrives();
    sw::DialogRunner::endSheet(m_window, code);
}

void CCDPrintViewController::beginSheet(QWidget* window, std::function<void(int)> didEnd)
{
    m_didEnd = std::move(didEnd);
    m_window->setWindowTitle(documentTitle());
    // Builds the preview and fills the lists before the window appears. The show event that
    // follows then finds everything loaded.
    windowDidBecomeKey();
    sw::DialogRunner::beginSheet(m_window, window, QStringLiteral("PrintingView"), [this](int code) {
        if (m_didEnd)
            m_didEnd(code);
    });
}

QString CCDPrintViewController::documentTitle() const
{
    return m_document ? m_document->displayName() : QString();
}

// Turns the view into a finished print job or a result with a reason. The order matters: the old
// images are dropped, the outside pictures are made, then the elements are rendered, and only
// after all of that succeeded is anything sent to the printer.
PaperPrintResult CCDPrintViewController::printOnPaper(const QString& pdfPath, bool showPrintPanel,
                                                      QWidget* window)
{
    m_printInfo->setFullPage();
    CCDPrintingView* view = printView();
    view->clearImageList();
    // The labels' pictures from outside made first, together: stopped or cancelled, nothing is sent.
    const sw::PictureOutput prepared = view->preparePictures();
    if (!prepared.ready()) {
        PaperPrintResult result;
        // A cancel is marked apart from a failure, so that printSheetOnPaper stays silent about
        // it.
        result.cancelled = prepared.outcome() == sw::PictureOutput::Outcome::Cancelled;
        result.reason = swTr("Nothing was printed: %1.").arg(prepared.refusal());
        return result;
    }
    const std::vector<int> failed = view->processDesignElementsMap();
    // One element that cannot be rendered stops the whole print, so no incomplete sheet comes out.
    // The message names the first of them.
    if (!failed.empty()) {
        PaperPrintResult result;
        result.reason = swTr("The design element \u201c%1\u201d could not be rendered for printing.")
                            .arg(m_document->descriptionByDocIndex(unsigned(failed.front())));
        return result;
    }
    // The drawing function borrows the view, so this controller has to stay alive until the run
    // returns. The print panel is attached to the given window, or to the sheet's own when none is
    // given.
    return PaperPrintOperation::run({.printInfo = m_printInfo,
                                     .drawPage =
                                         [view](QPainter& painter, QString*) {
                                             view->drawPage(painter, false);
                                             return true;
                                         },
                                     .pdfPath = pdfPath,
                                     .showPrintPanel = showPrintPanel,
                                     .window = window ? window : m_window.data()});
}

// False covers both a cancel and a failure; only a failure has been reported to the user by then.
bool CCDPrintViewController::printSheetOnPaper(QWidget* window)
{
    const PaperPrintResult result = printOnPaper(QString(), showsPrintPanel(), window);
    if (!result.ok && !result.cancelled) {
        sw::AlertRequest alert;
        alert.name = QStringLiteral("PrintFailed");
        alert.messageText = swTr("The document could not be printed.");
        alert.informativeText = result.reason;
        alert.window = window;
        sw::DialogRunner::runAlert(alert);
    }
    return result.ok;
}
