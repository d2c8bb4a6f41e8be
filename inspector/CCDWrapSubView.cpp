/*
 * Shows how text wraps around the selected components and writes changes of wrap type and distance
 * through an ElementEditor. updateWithView compares the whole selection and chooses between a
 * fully disabled page, a page with just the wrap switch available, and a page with all controls
 * live. Switching wrap on or picking a type ends in another refresh, so the controls come back
 * from the components themselves. Distances are shown in the user's unit but stored in points,
 * converted by unitFactor in both directions.
 */
#include "inspector/CCDWrapSubView.h"

#include "document/edit/ElementEditor.h"
#include "inspector/Stepper.h"
#include "kernel/components/CFTComponent.h"
#include "platform/Strings.h"
#include "ui_WrapSubView.h"
#include "views/EditingCanvas.h"

#include <QButtonGroup>

namespace sw {

namespace {

// A wrap type, not a cell tag. The number 3 means no wrapping here, while the cell tagged 3 stands
// for type 4, so values must pass through the two conversions below.
constexpr int kNoWrap = 3;
constexpr int kOutlineWrap = 4;
constexpr double kMaximumInset = 1000; // points

} // namespace

int CCDWrapSubView::wrapTypeOfTag(int tag)
{
    return tag == 3 ? kOutlineWrap : tag;
}

int CCDWrapSubView::tagOfWrapType(int type)
{
    // Types 0 to 2 equal their tags and type 4 belongs to cell 3. Type 3, no wrapping, has no cell
    // and gives -1, as does an unknown type.
    if (type >= 0 && type <= 2)
        return type;
    return type == kOutlineWrap ? 3 : -1;
}

CCDWrapSubView::CCDWrapSubView(QWidget* parent)
    : CCDPropertiesSubView(parent), m_ui(std::make_unique<Ui::WrapSubView>())
{
    m_ui->setupUi(this);
    updateMeasurementControls();
    auto& ui = *m_ui;
    auto* cells = new QButtonGroup(this);
    for (QRadioButton* cell : {ui._wrapCell0, ui._wrapCell1, ui._wrapCell2, ui._wrapCell3})
        cells->addButton(cell, cell->property("tag").toInt());
    connect(cells, &QButtonGroup::idClicked, this, &CCDWrapSubView::setWrapType);
    connect(ui._wrapNeeded, &QAbstractButton::clicked, this, &CCDWrapSubView::adjustWrap);
    onTyped(ui._wrapInset, [this] { setInset(); });
    connect(ui._wrapInsetStepper, &Stepper::clicked, this, &CCDWrapSubView::setInsetWithStepper);
}

CCDWrapSubView::~CCDWrapSubView() = default;

QString CCDWrapSubView::displayName() const
{
    return swTr("Wrap");
}

void CCDWrapSubView::selectCell(int tag)
{
    const QList<QRadioButton*> cells{m_ui->_wrapCell0, m_ui->_wrapCell1, m_ui->_wrapCell2, m_ui->_wrapCell3};
    for (QRadioButton* cell : cells) {
        cell->setAutoExclusive(false);
        cell->setChecked(cell->property("tag").toInt() == tag);
        cell->setAutoExclusive(true);
    }
}

void CCDWrapSubView::updateWithView(QObject* canvas)
{
    setDocView(asCanvas(canvas));
    // Without a canvas the controls keep their last state.
    if (!docView())
        return;
    const std::vector<CFTComponent*> selected = selection();
    if (selected.empty()) {
        disableAll();
        return;
    }
    // The first component is the reference the others are compared with, which is why the empty
    // selection has to be turned away before this.
    const int type0 = selected.front()->textWrapType();
    const double inset0 = selected.front()->textWrapInset();
    bool unwrappable = false;
    bool typesDiffer = false;
    bool insetsDiffer = false;
    bool partly = false;
    for (CFTComponent* component : selected) {
        // A single linked text in the selection disables the whole page, whatever the other
        // components allow.
        if (component->getClassID() == ComponentClass::kLinkedText) {
            unwrappable = true;
            continue;
        }
        typesDiffer |= component->textWrapType() != type0;
        insetsDiffer |= component->textWrapInset() != inset0;
        partly |= component->textWrapType() == kNoWrap;
    }
    auto& ui = *m_ui;
    if (unwrappable) {
        disableAll();
        return;
    }
    // One unwrapped component is enough to show the switch as off. It stays enabled, so that
    // switching it on gives the whole selection the outline wrap.
    if (partly) {
        ui._wrapNeeded->setChecked(false);
        ui._wrapNeeded->setEnabled(true);
        disableControls();
        return;
    }
    ui._wrapNeeded->setChecked(true);
    ui._wrapNeeded->setEnabled(true);
    for (QWidget* control :
         std::initializer_list<QWidget*>{ui._wrapType, ui._wrapInset, ui._wrapInsetStepper})
        control->setEnabled(true);
    selectCell(typesDiffer ? -1 : tagOfWrapType(type0));
    const QSignalBlocker quiet(ui._wrapInsetStepper);
    // An empty field stands for differing distances, so no component's value is passed off as
    // common to all.
    if (insetsDiffer) {
        ui._wrapInset->clear();
        ui._wrapInsetStepper->setValue(0);
    } else {
        // Shown in the user's unit, kept in points.
        const double shown = inset0 * unitFactor();
        showLength(ui._wrapInset, shown);
        ui._wrapInsetStepper->setValue(shown);
    }
}

void CCDWrapSubView::adjustWrap()
{
    const std::vector<CFTComponent*> selected = selection();
    if (!docView() || selected.empty())
        return;
    // Switching on starts with the outline type for the whole selection; a type used before is not
    // remembered.
    const int type = m_ui->_wrapNeeded->isChecked() ? kOutlineWrap : kNoWrap;
    edit([type](ElementEditor& editor) { editor.editSelection(Property::kWrapType, type); });
    selectCell(3);
    adjustControls();
}

void CCDWrapSubView::setWrapType(int tag)
{
    edit([type = wrapTypeOfTag(tag)](ElementEditor& editor) {
        editor.editSelection(Property::kWrapType, type);
    });
    adjustControls();
}

void CCDWrapSubView::applyInset(double shown)
{
    // The reverse of the display conversion: with a factor of 0.5, a shown 18 is stored as 36
    // points.
    const double inset = shown / unitFactor();
    edit([inset](ElementEditor& editor) { editor.editSelection(Property::kWrapInset, inset); });
}

void CCDWrapSubView::setInset()
{
    const double k = unitFactor();
    // The limit is scaled to the user's unit, so it stays at 1000 points: with a factor of 0.5 the
    // field takes up to 500.
    const std::optional<double> typed =
        checkedNumber(m_ui->_wrapInset->text(), {swTr("Distance"), 0, kMaximumInset * k});
    if (!typed) {
        updateWithView(canvasObject());
        return;
    }
    applyInset(*typed);
    const QSignalBlocker quiet(m_ui->_wrapInsetStepper);
    m_ui->_wrapInsetStepper->setValue(*typed);
}

void CCDWrapSubView::setInsetWithStepper()
{
    // A stepped value is clamped to the range, where a typed one outside it is refused.
    const double shown = std::clamp(m_ui->_wrapInsetStepper->value(), 0.0, kMaximumInset * unitFactor());
    applyInset(shown);
    showLength(m_ui->_wrapInset, shown);
}

void CCDWrapSubView::adjustControls()
{
    if (m_ui->_wrapNeeded->isChecked())
        enableControls();
    else
        disableControls();
}

void CCDWrapSubView::enableControls()
{
    auto& ui = *m_ui;
    for (QWidget* control :
         std::initializer_list<QWidget*>{ui._wrapType, ui._wrapInset, ui._wrapInsetStepper})
        control->setEnabled(true);
    // The zeros last just until the refresh below, which shows the real distance or clears the
    // field. That refresh never calls adjustControls, so the two cannot loop.
    showLength(ui._wrapInset, 0);
    {
        const QSignalBlocker quiet(ui._wrapInsetStepper);
        ui._wrapInsetStepper->setValue(0);
    }
    updateWithView(canvasObject());
}

// Leaves the wrap switch to the caller, so it can remain usable while the rest is off; disableAll
// turns it off too.
void CCDWrapSubView::disableControls()
{
    auto& ui = *m_ui;
    selectCell(-1);
    ui._wrapType->setEnabled(false);
    ui._wrapInset->clear();
    ui._wrapInset->setEnabled(false);
    const QSignalBlocker quiet(ui._wrapInsetStepper);
    ui._wrapInsetStepper->setValue(0);
    ui._wrapInsetStepper->setEnabled(false);
}

void CCDWrapSubView::disableAll()
{
    m_ui->_wrapNeeded->setChecked(false);
    m_ui->_wrapNeeded->setEnabled(false);
    disableControls();
}

} // namespace sw
