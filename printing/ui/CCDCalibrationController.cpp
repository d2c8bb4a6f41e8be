/*
 * Runs the calibration dialog around one current shift, m_topImagePosition, which the two fields
 * and the sheet view both show. Choosing a printer or a format loads the stored shift; OK and
 * Restore Defaults store it, and both do nothing to the store without a known printer. The image
 * view is built from the label, document and format held here, so these are set before
 * setPaperFormat() rebuilds it, and the printer comes last because its shift depends on the
 * format. A timer keeps the buttons in step with the state.
 */
#include "printing/ui/CCDCalibrationController.h"

#include "document/CCDDocument.h"
#include "kernel/catalogues/CCDPaperFormat.h"
#include "kernel/document/CFTCDDocument.h"
#include "platform/Strings.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/SharedObject.h"
#include "printing/PaperFormatLookup.h"
#include "printing/PrinterCalibration.h"
#include "printing/ui/CCDPaperSelectionController.h"
#include "printing/ui/CCDPrintingView.h"
#include "printing/ui/PaperPrintOperation.h"

#include "ui_CalibrationDialog.h"

#include <QDialog>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Kept untranslated; the pop-up's entry and the comparison in popUpPaper() both pass it through
// swTr(), and the two must match for the entry to open the chooser.
const char* const kAllFormats = "All Paper or CD Tray Formats...";
constexpr int kCalibrationPage = 0;
constexpr int kPaperPage = 1;
// The slider holds the zoom in hundredths.
constexpr double kSliderScale = 100;
// In slider units, so one step changes the zoom by 0.5.
constexpr int kZoomStep = 50;

} // namespace

CalibrationRequest CCDCalibrationController::requestForPrintedSheet(const CCDPrintingView* view,
                                                                    const CCDPaperFormat* format,
                                                                    const QString& printer,
                                                                    CCDDocument* document)
{
    CalibrationRequest request{format, 0, printer, document, nullptr};
    if (!view || !format)
        return request;
    // The placed position of largest area, else the largest of all; the first of equals.
    const CCDPrintingDesignElementContainer* chosen = nullptr;
    // The first pass looks at positions that hold an element, and the second at all of them, only
    // if the first found none. A small placed label therefore wins over a larger empty one.
    for (bool placedOnly : {true, false}) {
        // Starts below zero so that even a position without area can be chosen.
        double largest = -1;
        for (const auto& container : view->designElementsMap()) {
            if (placedOnly && container.designElementIndex < 0)
                continue;
            const double area = double(container.paperLabel.width()) * container.paperLabel.height();
            if (area > largest) {
                largest = area;
                chosen = &container;
            }
        }
        if (chosen)
            break;
    }
    if (!chosen)
        return request;
    request.labelIndex = format->labelIndexWithLabel(chosen->paperLabel);
    // The sign is tested before the cast, as a negative index would become a huge unsigned number.
    // An index beyond the document leaves the request without an element.
    if (chosen->designElementIndex >= 0 && document &&
        unsigned(chosen->designElementIndex) < document->designElementsCount())
        request.element = document->designByIndex(unsigned(chosen->designElementIndex));
    return request;
}

CCDCalibrationController& CCDCalibrationController::sharedCalibrationDialog(const CalibrationRequest& request)
{
    // Its widgets go with the application, not with the process's statics.
    auto& shared =
        sw::SharedObject<CCDCalibrationController>::get([] { return new CCDCalibrationController; });
    // The order matters: setPaperFormat() builds the view from the label and element set before
    // it, and setPrinter() loads the shift according to whether the new format prints directly to
    // disc.
    shared.setLabelIndex(request.labelIndex);
    shared.setDocument(request.document, request.element);
    shared.setPaperFormat(request.format, request.format ? request.format->paperSize() : 0);
    shared.setPrinter(request.printer);
    return shared;
}

bool CCDCalibrationController::sharedExists()
{
    return sw::SharedObject<CCDCalibrationController>::exists();
}

void CCDCalibrationController::resetShared()
{
    sw::SharedObject<CCDCalibrationController>::reset();
}

CCDCalibrationController::CCDCalibrationController()
    : m_window(new QDialog), m_ui(std::make_unique<Ui::CalibrationDialog>()),
      m_printInfo(&sw::PrintInfo::shared())
{
    m_ui->setupUi(m_window);
    awake();
}

CCDCalibrationController::~CCDCalibrationController()
{
    // The dialog has no parent, so it is deleted here. If it is gone already the guarded pointer
    // is null, and deleting null does nothing.
    delete m_window.data();
}

QDialog* CCDCalibrationController::window() const
{
    return m_window.data();
}

void CCDCalibrationController::awake()
{
    Ui::CalibrationDialog& ui = *m_ui;
    m_window->setWindowTitle(swTr("Printer Calibration"));
    ui._printerList->addItems(PaperPrintOperation::availablePrinterNames());
    // findText() gives -1 for a name not in the list, which max() turns into the first printer; in
    // an empty list nothing gets selected.
    ui._printerList->setCurrentIndex(std::max(0, ui._printerList->findText(m_printInfo->printerName)));
    ui._noPrinterText->setText(
        swTr("No printer to calibrate: no printer is set up on this computer. A calibration is kept "
             "for each printer; add the printer in the system's printer settings, then open this "
             "sheet again. Printing to a PDF file needs none."));
    ui._noPrinterText->hide();
    ui._scrollView->setBackgroundRole(QPalette::Dark);
    ui._scrollView->setAlignment(Qt::AlignCenter);
    setTopImagePosition(QPointF());

    m_paperSelection = std::make_unique<CCDPaperSelectionController>();
    m_paperSelection->setCustomControlsEnabled(false);
    auto* host = new QVBoxLayout(ui._paperView);
    host->setContentsMargins(0, 0, 0, 0);
    host->addWidget(m_paperSelection->view());
    m_paperSelection->setPrintViewDelegate(this);

    // activated comes only from the user's choice, so setting the current index in code does not
    // run these handlers. The valueChanged signals below do fire for changes made in code, hence
    // the signal blockers elsewhere.
    connect(ui._paperList, &QComboBox::activated, this, &CCDCalibrationController::popUpPaper);
    connect(ui._printerList, &QComboBox::activated, this, &CCDCalibrationController::popUpPrinter);
    connect(ui._hPositionField, &QDoubleSpinBox::valueChanged, this,
            &CCDCalibrationController::changeHPosition);
    connect(ui._vPositionField, &QDoubleSpinBox::valueChanged, this,
            &CCDCalibrationController::changeVPosition);
    connect(ui._btnRestoreDefaults, &QPushButton::clicked, this, &CCDCalibrationController::restoreDefaults);
    connect(ui._btnZoomIn, &QPushButton::clicked, this, &CCDCalibrationController::zoomIn);
    connect(ui._btnZoomOut, &QPushButton::clicked, this, &CCDCalibrationController::zoomOut);
    connect(ui._zoomSlider, &QSlider::valueChanged, this, &CCDCalibrationController::performZoom);
    // The lambda leaves pdfPath empty, which means the chosen printer, and drops the result.
    connect(ui._btnPrint, &QPushButton::clicked, this, [this] { printCalibrationSheet(); });
    connect(ui._btnOkPage1, &QPushButton::clicked, this, &CCDCalibrationController::btnOkPage1);
    connect(ui._btnCancelPage1, &QPushButton::clicked, this, &CCDCalibrationController::btnCancelPage1);
    connect(ui._btnOk, &QPushButton::clicked, this, &CCDCalibrationController::btnOkPage2);
    connect(ui._btnCancelPage2, &QPushButton::clicked, this, &CCDCalibrationController::btnCancelPage2);
    // Escape or closing the window counts as Cancel while a sheet is open.
    connect(m_window, &QDialog::rejected, this, [this] {
        if (m_sheetOpen)
            btnCancelPage1();
    });
    // The buttons follow the dialog's state as the platform's window updates do.
    auto* updates = new QTimer(m_window);
    // Four times a second. The timer is a child of the dialog and goes with it.
    updates->setInterval(250);
    connect(updates, &QTimer::timeout, this, &CCDCalibrationController::windowDidUpdate);
    updates->start();
    // Takes over the printer the list shows and loads its shift, as if the user had just chosen
    // it.
    popUpPrinter();
}

// ---- opening

void CCDCalibrationController::showAsSheetForWindow(QWidget* window, std::function<void(int)> didEnd)
{
    // A sheet still open must be ended before m_didEnd is replaced, or its 0 would go to the new
    // callback.
    btnCancelPage1();
    m_didEnd = std::move(didEnd);
    m_sheetOpen = true;
    if (!m_imageView)
        loadImageView();
    windowDidUpdate();
    sw::DialogRunner::beginSheet(m_window, window, QStringLiteral("CalibrationDialog"), [this](int code) {
        m_sheetOpen = false;
        // The callback is taken out before it is called, so that it may open the sheet again
        // without its new m_didEnd being wiped. A moved-from function has no definite state, hence
        // the explicit null.
        auto didEnd = std::move(m_didEnd);
        m_didEnd = nullptr;
        if (didEnd)
            didEnd(code);
    });
}

void CCDCalibrationController::show()
{
    btnCancelPage1();
    if (!m_imageView)
        loadImageView();
    windowDidUpdate();
    m_window->show();
    m_window->raise();
}

void CCDCalibrationController::endSheet(int code)
{
    // Opened as a plain window there is no sheet to end and no callback to tell, so the dialog is
    // just hidden.
    if (m_sheetOpen)
        sw::DialogRunner::endSheet(m_window, code);
    m_window->hide();
}

// ---- printer, format, element

bool CCDCalibrationController::hasKnownPrinter() const
{
    const QString name = m_ui->_printerList->currentText();
    // The system's printers are asked for at each call, while the list in the dialog is filled
    // once. A printer removed since then counts as unknown although it is still listed.
    return !name.isEmpty() && PaperPrintOperation::availablePrinterNames().contains(name);
}

void CCDCalibrationController::setPrinter(const QString& name)
{
    if (name.isEmpty())
        return;
    QComboBox* printers = m_ui->_printerList;
    const int index = printers->findText(name);
    // A name not in the list leaves the current printer chosen, which is why the name stored below
    // is read back from the list.
    if (index >= 0)
        printers->setCurrentIndex(index);
    if (!hasKnownPrinter())
        return;
    m_printInfo->printerName = printers->currentText();
    loadCalibrationVector();
}

void CCDCalibrationController::setDocument(CCDDocument* document, CFTCDDocument* element)
{
    m_document = document;
    // An element is kept only together with its document.
    m_designElement = document ? element : nullptr;
}

bool CCDCalibrationController::directPrinting() const
{
    return m_paperFormat && m_paperFormat->directToDisc();
}

int CCDCalibrationController::documentType() const
{
    // The document pointer turns null by itself when the document goes, but the element's does
    // not. The element is therefore looked up in the document by address and used only once found
    // there.
    if (m_designElement && m_document) {
        for (unsigned i = 0; i < m_document->designElementsCount(); ++i)
            if (m_document->designByIndex(i) == m_designElement)
                return int(m_designElement->getDocumentType());
    }
    // Without a usable element the format's first label decides, and without a label the answer is
    // 3.
    if (m_paperFormat && m_paperFormat->labelCount() > 0)
        return m_paperFormat->labelAtIndex(0)->labelType();
    return 3;
}

// Keeps a copy of the format, so the caller's may go afterwards, as the local one in popUpPaper()
// does. The size type is not used.
void CCDCalibrationController::setPaperFormat(const CCDPaperFormat* format, int)
{
    m_paperFormat.reset();
    QComboBox* papers = m_ui->_paperList;
    if (!format) {
        papers->setCurrentIndex(0);
    } else {
        m_paperFormat = std::make_unique<CCDPaperFormat>(*format);
        updatePopUpPaper(); // also tells the chooser the format
        m_printInfo->paperSize = CCDPaperFormat::paperSizeForPaperFormat(*format);
    }
    // Needed for a null format too: the old view was built with a pointer to the format freed
    // above.
    loadImageView();
}

void CCDCalibrationController::hidePaperFormats()
{
    m_ui->_tabView->setCurrentIndex(kCalibrationPage);
}

void CCDCalibrationController::loadImageView()
{
    CCDCalibrationView::Subject subject{m_paperFormat.get(), m_labelIndex, m_document, m_designElement};
    m_imageView = new CCDCalibrationView(this, subject, m_printInfo);
    // The scroll area deletes the widget it held before, so m_imageView must already point to the
    // new one.
    m_ui->_scrollView->setWidget(m_imageView); // the old view goes
    {
        // The slider is set silently and the zoom then applied once by hand. A slider already at
        // 100 would send no signal, and the new view would not be given its zoom.
        const QSignalBlocker blocker(m_ui->_zoomSlider);
        m_ui->_zoomSlider->setValue(int(kSliderScale));
    }
    performZoom();
}

// ---- the paper pop-up

void CCDCalibrationController::updatePopUpPaper()
{
    if (m_paperFormat) {
        m_paperSelection->setCurrentFormat(m_paperFormat->idString(), documentType());
        // A format missing from the recent ones is added first, so that the pop-up filled below
        // can show it.
        if (!m_paperSelection->recentArray().contains(m_paperFormat->idString()))
            m_paperSelection->getSelectedFormatAndAddItToRecent();
    }
    QComboBox* popup = m_ui->_paperList;
    const QSignalBlocker blocker(popup);
    popup->clear();
    const QStringList recent = m_paperSelection->recentArray();
    if (!recent.isEmpty()) {
        popup->addItems(recent);
        popup->insertSeparator(popup->count());
    }
    popup->addItem(swTr(kAllFormats));
    // With recent formats A and B the entries are A, B, a separator and the entry for all formats,
    // so B is selected at 1. A format that is not found falls back to the first entry.
    popup->setCurrentIndex(m_paperFormat ? std::max(0, popup->findText(m_paperFormat->idString())) : 0);
}

void CCDCalibrationController::popUpPaper()
{
    const QString title = m_ui->_paperList->currentText();
    if (title == swTr(kAllFormats))
        return showPaperTab();
    const auto format = PaperFormatLookup::formatWithId(title);
    // An id that is not found gives null, which clears the format and still rebuilds the view.
    setPaperFormat(format.get(), format ? format->paperSize() : 0);
    // Comes after the format is set, as directPrinting() selects which of the printer's shifts is
    // read.
    loadCalibrationVector();
}

void CCDCalibrationController::popUpPrinter()
{
    if (hasKnownPrinter())
        m_printInfo->printerName = m_ui->_printerList->currentText();
    loadCalibrationVector();
}

// ---- the shift

void CCDCalibrationController::loadCalibrationVector()
{
    const QString printer = m_ui->_printerList->currentText();
    // Shifts are kept by printer and by whether the format prints directly to disc. Without a
    // known printer the shift goes back to (0, 0).
    setTopImagePosition(hasKnownPrinter() ? PrinterCalibration::load(printer, directPrinting()) : QPointF());
}

void CCDCalibrationController::saveCalibrationVector()
{
    if (hasKnownPrinter())
        PrinterCalibration::save(m_ui->_printerList->currentText(), directPrinting(), m_topImagePosition);
}

void CCDCalibrationController::setTopImagePosition(const QPointF& pair)
{
    // The fields hold the shift to their range.
    Ui::CalibrationDialog& ui = *m_ui;
    // Unblocked, setting the first field would at once move the image to the new x with the old y.
    const QSignalBlocker h(ui._hPositionField);
    const QSignalBlocker v(ui._vPositionField);
    ui._hPositionField->setValue(pair.x());
    ui._vPositionField->setValue(pair.y());
    // The given pair is clamped as well, since the fields limit only what they show. With a field
    // ending at 10, a shift of 12 would be kept as 10.
    moveTopImage(QPointF(std::clamp(pair.x(), ui._hPositionField->minimum(), ui._hPositionField->maximum()),
                         std::clamp(pair.y(), ui._vPositionField->minimum(), ui._vPositionField->maximum())));
}

// Every change of the shift ends here, from the fields, the view or the store. Before the first
// view exists the shift is simply kept.
void CCDCalibrationController::moveTopImage(const QPointF& pair)
{
    m_topImagePosition = pair;
    if (m_imageView)
        m_imageView->update();
}

// The field being typed in is not written back: formatted again at each keystroke, "2." would
// turn into "2.00" under the cursor and the next digits would be refused.
void CCDCalibrationController::changeHPosition()
{
    // Takes only its own axis from a field and leaves the other as it was.
    moveTopImage(QPointF(m_ui->_hPositionField->value(), m_topImagePosition.y()));
}

void CCDCalibrationController::changeVPosition()
{
    moveTopImage(QPointF(m_topImagePosition.x(), m_ui->_vPositionField->value()));
}

void CCDCalibrationController::restoreDefaults()
{
    // The shift is zeroed first because saving writes the current one.
    setTopImagePosition(QPointF());
    saveCalibrationVector();
}

// ---- zoom and print

void CCDCalibrationController::setZoom(double z)
{
    if (m_imageView)
        m_imageView->setZoom(z);
}

void CCDCalibrationController::zoomIn()
{
    QSlider* slider = m_ui->_zoomSlider;
    // Held to the slider's end: from 100 one step leads to 150, a zoom of 1.5. zoomOut() does the
    // same towards the minimum.
    slider->setValue(std::min(slider->value() + kZoomStep, slider->maximum()));
    performZoom();
}

void CCDCalibrationController::zoomOut()
{
    QSlider* slider = m_ui->_zoomSlider;
    slider->setValue(std::max(slider->value() - kZoomStep, slider->minimum()));
    performZoom();
}

void CCDCalibrationController::performZoom()
{
    // 250 on the slider gives a zoom of 2.5.
    setZoom(m_ui->_zoomSlider->value() / kSliderScale);
}

PaperPrintResult CCDCalibrationController::printCalibrationSheet(const QString& pdfPath)
{
    // Printing goes through the view, so one is built if the dialog has not been opened yet.
    if (!m_imageView)
        loadImageView();
    return m_imageView->print(pdfPath, pdfPath.isEmpty());
}

// ---- buttons

void CCDCalibrationController::btnOkPage1()
{
    // Stored before the sheet ends, so that the callback already finds the new shift.
    saveCalibrationVector();
    endSheet(1);
}

void CCDCalibrationController::btnCancelPage1()
{
    // Nothing is stored, so the printer's saved shift stays as it was.
    endSheet(0);
}

void CCDCalibrationController::showPaperTab()
{
    // The chooser may stand on another format from an earlier visit, so it is put back to the one
    // in use.
    if (m_paperFormat)
        m_paperSelection->setCurrentFormat(m_paperFormat->idString(), documentType());
    m_ui->_tabView->setCurrentIndex(kPaperPage);
}

bool CCDCalibrationController::isPaperPageShown() const
{
    return m_ui->_tabView->currentIndex() == kPaperPage;
}

void CCDCalibrationController::btnOkPage2()
{
    m_paperSelection->btnReplace();
    // Loaded after the chooser has acted, as a new format can switch between the paper and the
    // disc shift.
    loadCalibrationVector();
}

void CCDCalibrationController::btnCancelPage2()
{
    // The pop-up may still show the entry that opened this page; refilling it selects the current
    // format again.
    updatePopUpPaper();
    m_paperSelection->btnCancel();
}

// Runs from the timer and before each opening, so it must stay cheap and free of side effects
// beyond the widgets' state.
void CCDCalibrationController::windowDidUpdate()
{
    Ui::CalibrationDialog& ui = *m_ui;
    ui._btnOk->setEnabled(m_paperSelection && m_paperSelection->isPaperRowSelected());
    const bool known = hasKnownPrinter();
    ui._btnOkPage1->setEnabled(known);
    ui._btnRestoreDefaults->setEnabled(known);
    // A shift is stored for a printer: without one the sheet says why nothing can be stored.
    ui._printerList->setEnabled(ui._printerList->count() > 0);
    ui._noPrinterText->setVisible(!known);
    // The disabled buttons give the same reason as the text in the dialog, and an empty tooltip
    // removes it once a printer is known.
    const QString why = known ? QString() : ui._noPrinterText->text();
    ui._btnOkPage1->setToolTip(why);
    ui._btnRestoreDefaults->setToolTip(why);
}
