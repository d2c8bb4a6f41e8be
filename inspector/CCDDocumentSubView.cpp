/*
 * Shows the disc settings of the canvas's current element (margins, hole size, text wrap, type and
 * paper) and sends the user's changes back. updateWithView() reads the element into the controls;
 * typed text, steppers and buttons go the other way, as edits on an ElementEditor. Lengths are
 * multiplied by unitFactor() for display and divided by it before they are stored. The type popup
 * is filled by callbacks that all instances share and that setTypeMenu() installs.
 */
#include "inspector/CCDDocumentSubView.h"

#include "document/edit/ElementEditor.h"
#include "inspector/Stepper.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/view/CFTCDView.h"
#include "platform/NotificationCenter.h"
#include "platform/Strings.h"
#include "ui_DocumentSubView.h"
#include "views/EditingCanvas.h"
#include "views/InterfaceImages.h"

#include <QButtonGroup>
#include <QMenu>

namespace sw {

namespace {

// Made on first use. Its callbacks can still be unset, so they are tested before each call.
CCDDocumentSubView::TypeMenu& typeMenu()
{
    static CCDDocumentSubView::TypeMenu installed;
    return installed;
}

// These types have no margins to set: the panel shows 0 and disables the margin controls. Type 25
// shares the preview picture of type 22 but is not one of them.
bool isLightScribe(int type)
{
    return type >= 22 && type <= 24;
}

} // namespace

// Does not refresh panels that exist already: they use the new callbacks when their list is next
// rebuilt.
void CCDDocumentSubView::setTypeMenu(TypeMenu menu)
{
    typeMenu() = std::move(menu);
}

// Several types share one picture, and a number not listed gets the custom one.
QString CCDDocumentSubView::previewImageName(int type)
{
    switch (type) {
    case 3:
    case 30:
        return QStringLiteral("preview_disc");
    case 4:
    case 7:
        return QStringLiteral("preview_cover");
    case 5:
        return QStringLiteral("preview_back");
    case 6:
        return QStringLiteral("preview_slvdoc");
    case 8:
        return QStringLiteral("preview_spine");
    case 9:
        return QStringLiteral("preview_disc_core");
    case 10:
    case 13:
        return QStringLiteral("preview_dvd_back");
    case 11:
        return QStringLiteral("preview_dvd_slvdoc");
    case 12:
        return QStringLiteral("preview_dvd_cover");
    case 14:
    case 29:
        return QStringLiteral("preview_disc_mini");
    case 15:
        return QStringLiteral("preview_disk_bcard");
    case 16:
        return QStringLiteral("preview_sjb_cover");
    case 17:
    case 18:
    case 20:
    case 21:
        return QStringLiteral("preview_sjb_back");
    case 19:
        return QStringLiteral("preview_sjb_slvdoc");
    case 22:
    case 25:
        return QStringLiteral("preview_ls_full");
    case 23:
        return QStringLiteral("preview_ls_content");
    case 24:
        return QStringLiteral("preview_ls_title");
    case 26:
        return QStringLiteral("preview_vhs_cover");
    case 27:
        return QStringLiteral("preview_vhs_label");
    case 28:
        return QStringLiteral("preview_vhs_spine");
    case 31:
        return QStringLiteral("preview_partialshort");
    case 32:
        return QStringLiteral("preview_partialmedium");
    case 33:
        return QStringLiteral("preview_partiafull");
    case 34:
        return QStringLiteral("preview_fullshort");
    case 35:
        return QStringLiteral("preview_fulllong");
    default:
        return QStringLiteral("preview_custom");
    }
}

// The limit is half the hole's diameter: a hole 40 across allows an inner margin of up to 20, in
// the format's own unit.
double CCDDocumentSubView::innerMarginLimit(const CFTCDDocument& element, bool smallHole)
{
    return (smallHole ? element.format().innerDiameterSmall : element.format().innerDiameterLarge) / 2;
}

// A disc 120 across allows an outer margin of up to 12.
double CCDDocumentSubView::outerMarginLimit(const CFTCDDocument& element)
{
    return 0.1 * element.format().outerDiameter;
}

CCDDocumentSubView::CCDDocumentSubView(QWidget* parent)
    : CCDPropertiesSubView(parent), m_ui(std::make_unique<Ui::DocumentSubView>())
{
    m_ui->setupUi(this);
    auto& ui = *m_ui;
    NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("Custom Desing List Changed"), nullptr,
        [this](const Notification&) { updateCustomDesignList(); });
    updateMeasurementControls();
    setDesignElementImage();
    // updateCustomDesignList() uses the popup's menu without a null test, so the menu has to be
    // there before the first fill. The button does not own a menu set on it, hence the parent.
    ui._designElemPopup->setMenu(new QMenu(ui._designElemPopup));
    updateCustomDesignList();

    auto* holes = new QButtonGroup(this);
    // The ids are the columns innerDiameterMatrixAction() receives: 0 for the small hole, 1 for
    // the large one.
    holes->addButton(ui._smallHoleCell, 0);
    holes->addButton(ui._largeHoleCell, 1);
    // Sent for clicks only, so the setChecked() in updateWithView() starts no edit.
    connect(holes, &QButtonGroup::idClicked, this, &CCDDocumentSubView::innerDiameterMatrixAction);
    onTyped(ui._marginOuterDiameterTextField, [this] { marginOuterDiameterTextFieldAction(); });
    onTyped(ui._marginInnerDiameterTextField, [this] { marginInnerDiameterTextFieldAction(); });
    connect(ui._marginOuterDiameterStepper, &Stepper::clicked, this,
            &CCDDocumentSubView::marginOuterDiameterStepperAction);
    connect(ui._marginInnerDiameterStepper, &Stepper::clicked, this,
            &CCDDocumentSubView::marginInnerDiameterStepperAction);
    connect(ui._btnTextWrap, &QAbstractButton::clicked, this, &CCDDocumentSubView::textWrapButton);
    connect(ui._btnDesignElementFromPaper, &QAbstractButton::clicked, this,
            &CCDDocumentSubView::btnDesignElementFromPaper);
}

void CCDDocumentSubView::btnDesignElementFromPaper()
{
    if (EditingCanvas* canvas = docView(); canvas && typeMenu().designElementFromPaper)
        typeMenu().designElementFromPaper(canvas->canvasWidget(), false);
}

CCDDocumentSubView::~CCDDocumentSubView()
{
    // The callback holds this and must not run once the panel is gone.
    NotificationCenter::defaultCenter().removeObserver(this);
}

QString CCDDocumentSubView::displayName() const
{
    return swTr("Design Element");
}

void CCDDocumentSubView::setDesignElementImage()
{
    const QSize side(64, 64);
    // Reads m_docType, so a new type has to be stored before the call.
    m_ui->_paperPreview->setPixmap(InterfaceImages::icon(previewImageName(m_docType)).pixmap(side));
}

void CCDDocumentSubView::updateCustomDesignList()
{
    QMenu* menu = m_ui->_designElemPopup->menu();
    menu->clear();
    // The submenus are the menu's children, which clearing leaves behind.
    const auto submenus = menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
    // findChildren() returned a list of its own, so it stays intact while each deleted submenu
    // leaves the menu's children.
    qDeleteAll(submenus);
    m_ui->_designElemPopup->setText(swTr("Change Type"));
    // A disabled heading, there even when no callback fills the rest.
    menu->addAction(swTr("Change Type"))->setEnabled(false);
    if (typeMenu().fillPopup)
        typeMenu().fillPopup(menu, nullptr, QStringLiteral("changePage:"));
}

// The type popup is not among these controls, so it keeps its state when the panel is switched
// off.
void CCDDocumentSubView::validateControls(bool enabled)
{
    const auto& ui = *m_ui;
    for (QWidget* control : std::initializer_list<QWidget*>{
             ui._marginOuterDiameterTextField, ui._marginInnerDiameterTextField,
             ui._marginOuterDiameterStepper, ui._marginInnerDiameterStepper, ui._innerDiameterSize,
             ui._designElemenTypeTextField, ui._btnDesignElementFromPaper, ui._btnTextWrap,
             ui._paperNameTextField, ui._paperPreview})
        control->setEnabled(enabled);
}

// Null without a canvas, without a view or current element, or when that element is not a
// CFTCDDocument; callers test for it.
CFTCDDocument* CCDDocumentSubView::element() const
{
    CFTCDView* view = docView() ? docView()->ftView() : nullptr;
    return view ? dynamic_cast<CFTCDDocument*>(view->currentElement()) : nullptr;
}

void CCDDocumentSubView::updateWithView(QObject* canvas)
{
    setDocView(asCanvas(canvas));
    if (!docView()) {
        validateControls(false);
        return;
    }
    CFTCDDocument* d = element();
    updateMeasurementControls();
    // Everything goes off first and only what suits the element comes back on, so no control stays
    // enabled from the element shown before.
    validateControls(false);
    if (!d)
        return;
    auto& ui = *m_ui;
    const int type = int(d->getDocumentType());
    // Without an inner hole the hole, margin and wrap controls stay disabled, while type and paper
    // are still shown.
    if (d->HasInnerHole()) {
        // Only shown: a margin beyond its limit shows as it is and is not written back.
        const double k = unitFactor();
        const double holeLimit = innerMarginLimit(*d, d->smallDiameter);
        const double outerLimit = outerMarginLimit(*d);
        // Keeps the steppers silent while they are filled, so no signal from here can start an
        // edit.
        const QSignalBlocker b1(ui._marginOuterDiameterStepper), b2(ui._marginInnerDiameterStepper);
        (d->smallDiameter ? ui._smallHoleCell : ui._largeHoleCell)->setChecked(true);
        // With both diameters equal there is nothing to choose.
        ui._innerDiameterSize->setEnabled(d->format().innerDiameterSmall != d->format().innerDiameterLarge);
        const bool margins = !isLightScribe(type);
        for (QWidget* control : std::initializer_list<QWidget*>{
                 ui._marginOuterDiameterTextField, ui._marginInnerDiameterTextField,
                 ui._marginOuterDiameterStepper, ui._marginInnerDiameterStepper})
            control->setEnabled(margins);
        ui._btnTextWrap->setEnabled(true);
        ui._btnTextWrap->setChecked(d->wrap);
        const double outer = margins ? d->outerMargin : 0;
        const double inner = margins ? d->innerMargin : 0;
        // The range stretches to a margin beyond its limit: with a limit of 12, a margin of 15 and
        // a factor of 1 it ends at 15, so the real value can be shown.
        ui._marginOuterDiameterStepper->setRange(0, std::max(outerLimit, outer) * k);
        ui._marginInnerDiameterStepper->setRange(0, std::max(holeLimit, inner) * k);
        ui._marginOuterDiameterStepper->setValue(outer * k);
        ui._marginInnerDiameterStepper->setValue(inner * k);
        showLength(ui._marginOuterDiameterTextField, outer * k);
        showLength(ui._marginInnerDiameterTextField, inner * k);
    }
    const QString paper = d->format().paperFormatName.string();
    ui._paperNameTextField->setText(paper.isEmpty() ? swTr("Standard") : paper);
    ui._designElemenTypeTextField->setText(
        CCDDesignElementFormat::designElementUserName(type, d->format().formatID.string()));
    for (QWidget* control :
         std::initializer_list<QWidget*>{ui._designElemenTypeTextField, ui._btnDesignElementFromPaper,
                                         ui._paperNameTextField, ui._paperPreview})
        control->setEnabled(true);
    m_docType = type;
    setDesignElementImage();
}

// Takes the margin from the field's text for typing and steppers alike, so both pass the same
// check.
void CCDDocumentSubView::changeMargin(bool outer, QLineEdit* field)
{
    CFTCDDocument* d = element();
    // An empty field is not read as 0: the margin stays as it was.
    if (!d || field->text().trimmed().isEmpty())
        return;
    const double k = unitFactor();
    const double limit = outer ? outerMarginLimit(*d) : innerMarginLimit(*d, d->smallDiameter);
    // The text is in the shown unit, so the limit is scaled to it: 12 at a factor of 0.5 is
    // checked as 6.
    const std::optional<double> typed =
        checkedNumber(field->text(), {outer ? swTr("Outer margin") : swTr("Inner margin"), 0, limit * k});
    if (!typed) {
        // Puts the element's stored margin back in place of the refused text.
        updateWithView(canvasObject());
        return;
    }
    // Back to the element's unit: 6 typed at a factor of 0.5 becomes 12.
    const double margin = *typed / k;
    edit([outer, margin](ElementEditor& editor) {
        editor.setDiscMargin(outer ? ElementEditor::DiscMargin::kOuter : ElementEditor::DiscMargin::kInner,
                             margin);
    });
}

void CCDDocumentSubView::marginOuterDiameterTextFieldAction()
{
    changeMargin(true, m_ui->_marginOuterDiameterTextField);
}

void CCDDocumentSubView::marginInnerDiameterTextFieldAction()
{
    changeMargin(false, m_ui->_marginInnerDiameterTextField);
}

void CCDDocumentSubView::marginOuterDiameterStepperAction()
{
    // changeMargin() reads the field, so the stepper's value has to be written there first.
    showLength(m_ui->_marginOuterDiameterTextField, m_ui->_marginOuterDiameterStepper->value());
    changeMargin(true, m_ui->_marginOuterDiameterTextField);
}

void CCDDocumentSubView::marginInnerDiameterStepperAction()
{
    showLength(m_ui->_marginInnerDiameterTextField, m_ui->_marginInnerDiameterStepper->value());
    changeMargin(false, m_ui->_marginInnerDiameterTextField);
}

void CCDDocumentSubView::innerDiameterMatrixAction(int column)
{
    CFTCDDocument* d = element();
    if (!d)
        return;
    const bool small = column == 0;
    // A margin beyond the new hole's limit comes down in the same step.
    const double limit = innerMarginLimit(*d, small);
    // Going from a hole 40 across to one of 20 lowers the limit from 20 to 10: an inner margin of
    // 15 is passed on as 10, while for one of 8 no margin is passed. Types 22 to 24 never pass
    // one.
    const bool clamp = !isLightScribe(int(d->getDocumentType())) && d->innerMargin > limit;
    edit([small, margin = clamp ? std::optional<double>(limit) : std::nullopt](ElementEditor& editor) {
        editor.setHoleSize(small, margin);
    });
}

void CCDDocumentSubView::textWrapButton()
{
    // The button has already toggled when its click arrives, so this is the new state.
    const bool wrap = m_ui->_btnTextWrap->isChecked();
    edit([wrap](ElementEditor& editor) { editor.setDiscTextWrap(wrap); });
}

} // namespace sw
