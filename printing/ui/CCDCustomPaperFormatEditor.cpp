/*
 * Runs the page on which one paper format is edited: a paper view, a list of labels to add, and
 * fields for name, size and position. startEditorSheetWithPaperFormat sets the format; user
 * actions then change that object, and updateControls refills the page from it, so a refused entry
 * gives way to the value kept. Lengths are held in points and converted only at the fields,
 * through unitFactor. The paper view owns the label selection. OK and Cancel both hand the format
 * to the host, whose answer decides whether the page closes.
 */
#include "printing/ui/CCDCustomPaperFormatEditor.h"

#include "foundation/CAEnvironment.h"
#include "foundation/CCDMainPropertiesController.h"
#include "foundation/ConversionUtilities.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/catalogues/CCDPaperFormat.h"
#include "platform/Strings.h"
#include "platform/ui/DialogRunner.h"
#include "printing/CustomPaperFormatEdits.h"
#include "printing/ui/CCDCustomPaperView.h"
#include "printing/ui/CCDLabelMatrix.h"
#include "printing/ui/PaperPrintOperation.h"

#include "ui_CustomPaperEditor.h"

#include <QDialog>
#include <QSignalBlocker>

#include <cmath>

namespace {

// One function shared by all editors. As a local static it is built on first use, and the returned
// reference lets setElementListDialog replace it.
std::function<QDialog*()>& elementListDialog()
{
    static std::function<QDialog*()> prepared;
    return prepared;
}

// The slider holds whole hundredths of the zoom: a value of 150 is zoom 1.5.
constexpr double kSliderScale = 100;
constexpr double kZoomFactor = 1.5;
constexpr int kUnitLabelTag = 901;

const char* paperSizeTitle(int tag)
{
    // Tag 0, the custom size, has no case and takes the default, as does any tag not listed.
    switch (tag) {
    case 1:
        return "US Letter";
    case 2:
        return "A3";
    case 3:
        return "A4";
    case 4:
        return "A4-Long";
    case 6:
        return "A5";
    case 7:
        return "CD-R Tray C";
    case 8:
        return "HP CD Tray";
    case 9:
        return "Primera CD Tray";
    default:
        return "Custom";
    }
}

QString shown(double points, double k)
{
    // Here k is units per point: with k = 1/72, 108 points are shown as 1.50. The text has a
    // decimal point whatever the locale, which the reading side has to allow for.
    return QString::number(points * k, 'f', 2);
}

// A typed length in points; NaN when the text is no number.
double typed(const QLineEdit* field, double k)
{
    bool ok = false;
    const double value = QLocale().toDouble(field->text(), &ok);
    if (!ok) {
        // The fields are filled with a decimal point, which a locale with a decimal comma may
        // refuse, so the text is tried once more in the plain form.
        const double plain = field->text().toDouble(&ok);
        return ok ? plain / k : qQNaN();
    }
    // The reverse of shown: with k = 1/72, a typed 1.5 gives 108 points.
    return value / k;
}

} // namespace

CCDCustomPaperFormatEditor::CCDCustomPaperFormatEditor(Host* host, QObject* parent)
    : QObject(parent), m_host(host), m_page(new QWidget), m_ui(std::make_unique<Ui::CustomPaperEditor>())
{
    m_ui->setupUi(m_page);
    awake();
}

CCDCustomPaperFormatEditor::~CCDCustomPaperFormatEditor()
{
    // The page was made without a parent, so nothing else is bound to delete it.
    delete m_page.data();
}

void CCDCustomPaperFormatEditor::awake()
{
    Ui::CustomPaperEditor& ui = *m_ui;
    m_paperView = new CCDCustomPaperView(this);
    ui._paperScrollView->setWidget(m_paperView);
    ui._paperScrollView->setBackgroundRole(QPalette::Dark);
    // Each entry carries its tag as item data, so a size is found by its tag and not by its row.
    for (int tag : CustomPaperFormatEdits::paperSizeTags())
        ui._paperSizePopUp->addItem(swTr(paperSizeTitle(tag)), tag);
    m_labelMatrix = new CCDLabelMatrix;
    ui._labelScroll->setWidget(m_labelMatrix);
    m_labelMatrix->loadLabels();

    // Qt sends clicked, activated and textEdited only for user actions, so updateControls can fill
    // those controls without starting an edit. The slider's valueChanged also comes from setValue
    // in code, and zoomIn and zoomOut rely on that.
    connect(ui._okBtn, &QPushButton::clicked, this, &CCDCustomPaperFormatEditor::okBtn);
    connect(ui._cancelBtn, &QPushButton::clicked, this, &CCDCustomPaperFormatEditor::cancelBtn);
    connect(ui._paperSizePopUp, &QComboBox::activated, this, &CCDCustomPaperFormatEditor::paperSizePopUp);
    connect(ui._paperWidthField, &QLineEdit::editingFinished, this,
            &CCDCustomPaperFormatEditor::customPaperSizeChange);
    connect(ui._paperHeightField, &QLineEdit::editingFinished, this,
            &CCDCustomPaperFormatEditor::customPaperSizeChange);
    connect(ui._directPrintingBtn, &QCheckBox::clicked, this, &CCDCustomPaperFormatEditor::directPrintingBtn);
    connect(ui._nameField, &QLineEdit::textEdited, this, &CCDCustomPaperFormatEditor::nameField);
    connect(ui._labelXField, &QLineEdit::editingFinished, this,
            &CCDCustomPaperFormatEditor::labelPositionChange);
    connect(ui._labelYField, &QLineEdit::editingFinished, this,
            &CCDCustomPaperFormatEditor::labelPositionChange);
    connect(ui._rotateBtn, &QPushButton::clicked, this, &CCDCustomPaperFormatEditor::rotateSelectedLabel);
    connect(ui._removeBtn, &QPushButton::clicked, this, &CCDCustomPaperFormatEditor::removeSelectedLabel);
    connect(ui._zoomSlider, &QSlider::valueChanged, this, &CCDCustomPaperFormatEditor::zoomSlider);
    connect(ui._zoomInBtn, &QPushButton::clicked, this, &CCDCustomPaperFormatEditor::zoomIn);
    connect(ui._zoomOutBtn, &QPushButton::clicked, this, &CCDCustomPaperFormatEditor::zoomOut);
    connect(ui._printOutlinesBtn, &QPushButton::clicked, this, &CCDCustomPaperFormatEditor::printOutlinesBtn);
    connect(ui._sendPaperMailBtn, &QPushButton::clicked, this, &CCDCustomPaperFormatEditor::sendPaperMail);
    connect(ui._editElementListBtn, &QPushButton::clicked, this,
            &CCDCustomPaperFormatEditor::editElementList);
}

double CCDCustomPaperFormatEditor::unitFactor()
{
    // Read afresh at each call, so a changed unit setting takes effect at the next refresh.
    return convertDotToMeasurementUnits(CCDMainPropertiesController::properties().measurementUnits());
}

void CCDCustomPaperFormatEditor::startEditorSheetWithPaperFormat(
    const std::shared_ptr<CCDPaperFormat>& format)
{
    // The object is shared with the host, not copied, so edits act on the host's format directly.
    m_paperFormat = format;
    {
        // Blocked because the view still shows the previous format; the updateControls below
        // applies the new zoom once.
        const QSignalBlocker blocker(m_ui->_zoomSlider);
        m_ui->_zoomSlider->setValue(m_ui->_zoomSlider->minimum());
    }
    if (m_host)
        m_host->showPageWithIndex(2);
    m_labelMatrix->loadLabels();
    updateControls();
}

// ---- labels

void CCDCustomPaperFormatEditor::addLabelWithType(int type, const QString& id, const QPointF& point)
{
    if (!m_paperFormat)
        return;
    // A negative index means that no label was added, and the selection then stays as it was.
    const int index = CustomPaperFormatEdits::addLabelFromDrop(*m_paperFormat, type, id, point);
    if (index < 0)
        return;
    // The view takes in the new label before it is asked to select it.
    m_paperView->updateView();
    m_paperView->selectLabelWithIndex(index);
    // A move by nothing sends the new label through moveLabel like any other move and refreshes
    // the controls.
    moveSelectedLabel(0, 0);
    // Key presses go to the paper from now on, not to the control that had the focus before.
    m_paperView->setFocus(Qt::OtherFocusReason);
}

void CCDCustomPaperFormatEditor::removeSelectedLabel()
{
    const int index = indexOfSelectedLabel();
    if (!m_paperFormat || index < 0)
        return;
    CustomPaperFormatEdits::removeLabel(*m_paperFormat, index);
    // The old index would now mean the following label, or lie past the end: of three labels,
    // removing index 2 leaves only 0 and 1.
    m_paperView->selectLabelWithIndex(-1);
    updateControls();
}

void CCDCustomPaperFormatEditor::rotateSelectedLabel()
{
    const int index = indexOfSelectedLabel();
    if (!m_paperFormat || index < 0)
        return;
    CustomPaperFormatEdits::rotateLabel(*m_paperFormat, index);
    // The turned label also goes through moveLabel, at the place where it stands.
    moveSelectedLabel(0, 0);
}

void CCDCustomPaperFormatEditor::moveSelectedLabel(double dx, double dy)
{
    const int index = indexOfSelectedLabel();
    if (!m_paperFormat || index < 0)
        return;
    CustomPaperFormatEdits::moveLabel(*m_paperFormat, index, dx, dy);
    updateControls();
}

void CCDCustomPaperFormatEditor::selectLabelAtIndex(int index)
{
    m_paperView->selectLabelWithIndex(index);
    updateControls();
}

int CCDCustomPaperFormatEditor::indexOfSelectedLabel() const
{
    return m_paperView->selectedIndex();
}

// ---- controls

void CCDCustomPaperFormatEditor::updateControls()
{
    Ui::CustomPaperEditor& ui = *m_ui;
    // Filling or disabling a field can take its focus away and so send editingFinished. This flag
    // keeps the size and position handlers from reading half-filled fields back into the format.
    m_updating = true;
    const double k = unitFactor();
    CCDPaperFormat* format = m_paperFormat.get();
    // The text is set only when it differs: setText moves the cursor to the end, and nameField
    // comes through here at each keystroke, which would disturb typing in the middle of a name.
    if (ui._nameField->text() != (format ? format->idString() : QString()))
        ui._nameField->setText(format ? format->idString() : QString());
    // Comes before the selection is read below, so that the view has taken in the format's current
    // labels.
    m_paperView->updateView();
    zoomSlider();

    const int index = indexOfSelectedLabel();
    const CCDLabelFormat* label = format && index >= 0 ? format->labelAtIndex(index) : nullptr;
    if (!label) {
        ui._labelName->setText(swTr("Not Selected"));
        ui._labelXField->clear();
        ui._labelYField->clear();
    } else {
        ui._labelName->setText(
            CCDDesignElementFormat::designElementUserName(label->labelType(), label->name()));
        ui._labelXField->setText(shown(label->x(), k));
        ui._labelYField->setText(shown(label->y(), k));
    }
    for (QWidget* widget : {static_cast<QWidget*>(ui._labelXField), static_cast<QWidget*>(ui._labelYField),
                            static_cast<QWidget*>(ui._rotateBtn), static_cast<QWidget*>(ui._removeBtn)})
        widget->setEnabled(label != nullptr);

    if (format) {
        const int tag = CustomPaperFormatEdits::paperSizeTag(*format);
        // Tag 0 has no fixed size, so the format's own custom size is shown; for other tags the
        // size follows from the format.
        const QSizeF size =
            tag == 0 ? format->customPaperSize() : CCDPaperFormat::paperSizeForPaperFormat(*format);
        ui._paperWidthField->setText(shown(size.width(), k));
        ui._paperHeightField->setText(shown(size.height(), k));
        // findData gives -1 for a tag that is not in the list; the first entry is then shown in
        // place of a blank box.
        ui._paperSizePopUp->setCurrentIndex(std::max(0, ui._paperSizePopUp->findData(tag)));
        ui._paperWidthField->setEnabled(tag == 0);
        ui._paperHeightField->setEnabled(tag == 0);
        ui._directPrintingBtn->setChecked(format->directToDisc());
    }
    // Checked at each refresh, so a change of name, size or labels enables or disables OK at once.
    ui._okBtn->setEnabled(format && CustomPaperFormatEdits::canAccept(*format));
    updateMeasurementControls();
    m_updating = false;
}

void CCDCustomPaperFormatEditor::updateMeasurementControls()
{
    const QString unit =
        CAEnvironment::stringForMeasurementUnit(CCDMainPropertiesController::properties().measurementUnits());
    // The unit captions are found by their tag property. A widget without one reads as 0 and is
    // passed over, and a tagged widget that is no label is skipped too.
    for (QWidget* child : m_page->findChildren<QWidget*>())
        if (child->property("tag").toInt() == kUnitLabelTag)
            if (auto* label = qobject_cast<QLabel*>(child))
                label->setText(unit);
}

// ---- actions

void CCDCustomPaperFormatEditor::okBtn()
{
    // Tested again at the moment of acceptance, so the rule does not rest on the button's state
    // alone.
    if (!m_paperFormat || !CustomPaperFormatEdits::canAccept(*m_paperFormat))
        return;
    // A false answer, as after a failed save, leaves the page open with the edits in place.
    if (m_host && m_host->editorPageDidEnd(1, m_paperFormat))
        m_host->showPageWithIndex(1);
}

void CCDCustomPaperFormatEditor::cancelBtn()
{
    // Code 0 tells the host to drop the edits; no canAccept test applies, so an incomplete format
    // can be left.
    if (m_host && m_host->editorPageDidEnd(0, m_paperFormat))
        m_host->showPageWithIndex(1);
}

void CCDCustomPaperFormatEditor::paperSizePopUp()
{
    if (!m_paperFormat)
        return;
    CustomPaperFormatEdits::choosePaperSize(*m_paperFormat, m_ui->_paperSizePopUp->currentData().toInt());
    updateControls();
}

void CCDCustomPaperFormatEditor::customPaperSizeChange()
{
    // While updateControls is filling the fields, their contents are not user input.
    if (!m_paperFormat || m_updating)
        return;
    const double k = unitFactor();
    // A size that is no number or out of range is refused; the fields show the size kept.
    CustomPaperFormatEdits::setTypedPaperSize(
        *m_paperFormat, QSizeF(typed(m_ui->_paperWidthField, k), typed(m_ui->_paperHeightField, k)));
    updateControls();
}

void CCDCustomPaperFormatEditor::directPrintingBtn()
{
    if (!m_paperFormat)
        return;
    m_paperFormat->setDirectToDisc(m_ui->_directPrintingBtn->isChecked());
    updateControls();
}

void CCDCustomPaperFormatEditor::nameField()
{
    if (!m_paperFormat)
        return;
    // Stored at each keystroke and not made unique here; the host settles the id when OK is
    // pressed.
    m_paperFormat->setId(m_ui->_nameField->text());
    updateControls();
}

void CCDCustomPaperFormatEditor::labelPositionChange()
{
    const int index = indexOfSelectedLabel();
    if (!m_paperFormat || index < 0 || m_updating)
        return;
    const double k = unitFactor();
    CustomPaperFormatEdits::setTypedLabelPosition(
        *m_paperFormat, index, QPointF(typed(m_ui->_labelXField, k), typed(m_ui->_labelYField, k)));
    // Passes the typed place through moveLabel and refills both fields, so they show the position
    // the format really holds.
    moveSelectedLabel(0, 0);
}

void CCDCustomPaperFormatEditor::zoomSlider()
{
    m_paperView->setZoom(m_ui->_zoomSlider->value() / kSliderScale);
}

void CCDCustomPaperFormatEditor::zoomIn()
{
    QSlider* slider = m_ui->_zoomSlider;
    // Each step multiplies the value and rounds it: 100 goes to 150, then 225. The maximum caps
    // it, and setValue sends the signal that applies the zoom.
    slider->setValue(std::min(int(std::lround(slider->value() * kZoomFactor)), slider->maximum()));
}

void CCDCustomPaperFormatEditor::zoomOut()
{
    QSlider* slider = m_ui->_zoomSlider;
    // The reverse step, down to the slider's minimum: 225 goes to 150, then 100.
    slider->setValue(std::max(int(std::lround(slider->value() / kZoomFactor)), slider->minimum()));
}

void CCDCustomPaperFormatEditor::printOutlinesBtn()
{
    m_paperView->print(QString(), true);
}

void CCDCustomPaperFormatEditor::sendPaperMail()
{
    if (m_paperFormat)
        CAEnvironment::sendPaperFormat(m_paperFormat.get());
}

void CCDCustomPaperFormatEditor::setElementListDialog(std::function<QDialog*()> prepared)
{
    // Shared by all editors; until a function is set here, editElementList does nothing.
    elementListDialog() = std::move(prepared);
}

void CCDCustomPaperFormatEditor::editElementList()
{
    if (!elementListDialog())
        return;
    QDialog* dialog = elementListDialog()();
    sw::DialogRunner::beginSheet(dialog, m_page->window(), QStringLiteral("CustomElementDialog"),
                                 [this](int code) {
                                     // A nonzero code means the dialog was accepted, so the list
                                     // of labels is read again to show the changes.
                                     if (code != 0)
                                         m_labelMatrix->loadLabels();
                                 });
}
