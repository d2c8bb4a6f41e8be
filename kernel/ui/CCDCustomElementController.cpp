/*
 * Runs the dialog in which custom design elements are added, removed, renamed and measured, and
 * serves as the model of its table. The shared list holds lengths in points; extractElementAtIndex
 * shows them in the element's unit and storeElementAtIndex writes them back, with m_shown telling
 * which fields still stand for the stored length. Values set from code run under m_updating, so
 * that they are not taken for edits. Edits go straight into the shared list: OK stores it, and
 * cancelling loads it again.
 */
#include "kernel/ui/CCDCustomElementController.h"

#include "foundation/ConversionUtilities.h"
#include "kernel/catalogues/CCDCustomElementList.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/catalogues/_CCDCustomElementRepresentation.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "platform/Strings.h"
#include "ui_CustomElementDialog.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <utility>

namespace {

// The unit a field shows: factors in the platform's single precision, used as
// they are; the values shown for a stored length of 0 and the lower limits.
struct DisplayUnit
{
    double toShown;
    double toPoints;
    // width, height, corner radius, hole diameter, outer diameter, inner diameter
    std::array<double, 6> defaults;
    double minimumSide; // width, height and outer diameter
    double minimumInner;
};

// Both rows describe about the same lengths, 121 mm being 4.76 in and 10 mm being 0.39 in, so a
// change in one row needs its counterpart in the other.
const DisplayUnit kMillimetres{double(0.35277778f), 2.8346457481384277, {121, 121, 0, 0, 117.6, 41}, 10., 5.};
const DisplayUnit kInches{double(0.013888889f), 72, {4.76, 4.76, 0, 0, 4.63, 1.61}, 0.39, 0.20};

// Any unit but inches shows as millimetres.
int displayedUnit(int units)
{
    return units == 1 ? 1 : 0;
}

const DisplayUnit& displayUnit(int units)
{
    return displayedUnit(units) == 1 ? kInches : kMillimetres;
}

const QString kListChanged = QStringLiteral("Custom Desing List Changed");
constexpr int kNameColumn = 1;
// QDialog emits rejected for code 0 but not for 2, so closing with OK does not run discardEdits.
constexpr int kOkCode = 2;
constexpr int kCancelCode = 0;

// The platform's grey.
const QColor kIconGrey = QColor::fromRgbF(0.5f, 0.5f, 0.5f);

// Never destroyed with the statics: widgets cannot outlive the application
// object, so the controller goes when the application quits (or a test resets it).
CCDCustomElementController*& sharedSlot()
{
    static CCDCustomElementController* shared = nullptr;
    return shared;
}

} // namespace

CCDCustomElementController& CCDCustomElementController::sharedCustomElementController()
{
    CCDCustomElementController*& shared = sharedSlot();
    if (!shared) {
        shared = new CCDCustomElementController;
        // The controller is the context of the connection, so a reset drops it and the next
        // controller makes its own.
        if (QCoreApplication* application = QCoreApplication::instance())
            QObject::connect(application, &QCoreApplication::aboutToQuit, shared, [] { resetShared(); });
    }
    return *shared;
}

void CCDCustomElementController::resetShared()
{
    // The slot is emptied before the delete starts, so it never points to a half-destroyed
    // controller. Without a controller this deletes null, which does nothing.
    delete std::exchange(sharedSlot(), nullptr);
}

CCDCustomElementController::CCDCustomElementController()
    : m_window(std::make_unique<QDialog>()), m_ui(std::make_unique<Ui::CustomElementDialog>())
{
    m_ui->setupUi(m_window.get());
    // The limits the layout sets, whatever the unit; the unit's limits narrow them.
    for (int which = 0; which < FieldCount; ++which)
        m_interfaceRange[which] = {field(Field(which))->minimum(), field(Field(which))->maximum()};
    m_designType = new QButtonGroup(m_window.get());
    // btnRectangularOrCircle reads these ids back: 0 is rectangular, 1 circular.
    m_designType->addButton(m_ui->_designTypeRectangular, 0);
    m_designType->addButton(m_ui->_designTypeCircular, 1);
    QTableView* table = m_ui->_tableView;
    // Has to come before connectControls: setModel gives the table a new selection model, and that
    // is the one to connect to.
    table->setModel(this);
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    table->horizontalHeader()->resizeSection(0, 28);
    table->verticalHeader()->setDefaultSectionSize(24);
    connectControls();
    updatePreView();
}

CCDCustomElementController::~CCDCustomElementController()
{
    // The table goes first: it still asks its model while it is taken down, and
    // a name editor still open must not commit into a controller going away.
    m_takingDown = true;
    m_window.reset();
}

QDialog* CCDCustomElementController::window() const
{
    return m_window.get();
}

CCDCustomElementList& CCDCustomElementController::list()
{
    return CCDCustomElementList::getShared();
}

// The order of the enum matters to the callers: fields before OuterDiameterCirc belong to the
// rectangular shape, the others to the circular one.
QDoubleSpinBox* CCDCustomElementController::field(Field which) const
{
    switch (which) {
    case Width:
        return m_ui->_fieldWidth;
    case Height:
        return m_ui->_fieldHeight;
    case CornerRadius:
        return m_ui->_fieldCornerRadius;
    case HoleDiameterRect:
        return m_ui->_fieldHoleDiameterRect;
    case OuterDiameterCirc:
        return m_ui->_fieldOuterDiameterCirc;
    case InnerDiameter:
    case FieldCount:
        break;
    }
    return m_ui->_fieldInnerDiameter;
}

void CCDCustomElementController::connectControls()
{
    for (int which = 0; which < FieldCount; ++which)
        connect(field(Field(which)), &QDoubleSpinBox::valueChanged, this, [this] {
            if (!m_updating)
                changeDesignParameters();
        });
    // A click or a choice by the user emits idClicked and activated; setChecked and
    // setCurrentIndex do not, so these two connections need no m_updating guard.
    connect(m_designType, &QButtonGroup::idClicked, this, [this] { btnRectangularOrCircle(); });
    connect(m_ui->_units, &QComboBox::activated, this, [this] { changeUnits(); });
    connect(m_ui->_btnAdd, &QPushButton::clicked, this, [this] { btnAdd(); });
    connect(m_ui->_btnRemove, &QPushButton::clicked, this, [this] { btnRemove(); });
    connect(m_ui->_btnOk, &QPushButton::clicked, this, [this] { btnOk(); });
    connect(m_ui->_btnCancel, &QPushButton::clicked, this, [this] { btnCancel(); });
    connect(m_ui->_tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { tableViewSelectionDidChange(); });
    // Escape and the window's close button cancel too.
    connect(m_window.get(), &QDialog::rejected, this, [this] { discardEdits(); });
}

// ---- running

void CCDCustomElementController::prepareToRun(const QString& name)
{
    // The list is shared and may have changed since the table last read it; the bare reset makes
    // the table read it again and drops the old selection.
    beginResetModel();
    endResetModel();
    if (list().count() == 0)
        btnAdd();
    updateControls();
    int named = -1;
    // The loop goes on after a match, so of several elements with this name the last one is
    // selected.
    for (int row = 0; row < list().count(); ++row)
        if (list().elementAtIndex(row)->name() == name)
            named = row;
    // Selecting a row fills the controls through selectionChanged. With nothing selected no signal
    // comes, so they are filled by hand; a selection made by btnAdd has already done it.
    if (named >= 0)
        selectRow(named);
    else if (selectedDesignIndex() < 0)
        tableViewSelectionDidChange();
}

void CCDCustomElementController::btnOk()
{
    // Text typed into a field but not yet read has to reach the list before it is stored.
    commitEditing();
    sw::Defaults& defaults = sw::Defaults::standard();
    // Taken before store(), because afterwards the key may already hold the edited list and the
    // former value could not be put back.
    const QVariant saved = defaults.objectForKey(CCDCustomElementList::kDefaultsKey);
    if (!list().store()) {
        // The settings keep the list last saved, so Cancel still discards the edits.
        defaults.setObject(saved, CCDCustomElementList::kDefaultsKey);
        refuse(swTr("The custom design elements could not be saved to the settings file %1. Your "
                    "changes are still here: try again, or cancel to discard them.")
                   .arg(defaults.filePath()));
        return;
    }
    // The reload comes before the notification, so that observers run when the formats have been
    // loaded again.
    CCDDesignElementFormat::loadCustomDesignElementFormats();
    m_window->done(kOkCode);
    sw::NotificationCenter::defaultCenter().post(kListChanged);
}

void CCDCustomElementController::btnCancel()
{
    m_window->done(kCancelCode); // rejected: discardEdits
}

void CCDCustomElementController::discardEdits()
{
    beginResetModel();
    list().load();
    endResetModel();
    // A model reset clears the selection without emitting selectionChanged, so the controls have
    // to be refreshed by hand.
    tableViewSelectionDidChange();
}

// ---- list commands

void CCDCustomElementController::btnAdd()
{
    commitEditing();
    const int selected = selectedDesignIndex();
    // The new element goes below the selected one, or to the end: with row 2 of 5 selected it
    // becomes row 3, with none selected row 5.
    const int row = selected >= 0 ? selected + 1 : list().count();
    deselectAll();
    QStringList names;
    for (const CCDCustomElement& element : list().array())
        names.append(element.name());
    const CCDCustomElement element =
        CCDCustomElement::elementWithName(uniqueName(swTr("Untitled Element"), names));
    beginResetModel();
    const bool inserted = list().insertElement(element, row);
    endResetModel();
    if (!inserted)
        return;
    updateControls();
    // Selecting fills the fields first, so a length of 0 shows as the unit's default, and the
    // store below makes that default a real length: an outer diameter of 117.6 mm becomes about
    // 333.35 points.
    selectRow(row);
    // A new element keeps the values it shows.
    storeElementAtIndex(row);
    updatePreView();
    // The name editor opens last, since the model reset above would have closed it.
    m_ui->_tableView->edit(index(row, kNameColumn));
}

void CCDCustomElementController::btnRemove()
{
    commitEditing();
    // Read before deselectAll, after which it would be -1 and nothing would be removed.
    const int row = selectedDesignIndex();
    deselectAll();
    if (row >= 0) {
        beginResetModel();
        list().removeElementAtIndex(row);
        endResetModel();
        updateControls();
        // The next element has moved up into the same row. When the last one went, the new last
        // one is taken: removing row 4 of 5 leaves 4 elements, and min(4, 3) selects row 3.
        if (list().count() > 0)
            selectRow(std::min(row, list().count() - 1));
    }
    updatePreView();
}

void CCDCustomElementController::btnRectangularOrCircle()
{
    commitEditing();
    const int row = selectedDesignIndex();
    CCDCustomElement* element = list().elementAtIndex(row);
    // The shape is set before the extraction, which picks the fields to fill by it; storing
    // afterwards writes the values shown for the new shape, defaults included.
    if (element)
        element->setRectangular(m_designType->checkedId() == 0);
    // Without an element this resets the controls to a circular one in millimetres.
    extractElementAtIndex(row);
    if (element)
        storeElementAtIndex(row);
    updatePreView();
}

void CCDCustomElementController::changeUnits()
{
    commitEditing();
    const int row = selectedDesignIndex();
    // Only the unit is written: the lengths in points stay as they are.
    if (CCDCustomElement* element = list().elementAtIndex(row))
        element->setUnits(m_ui->_units->currentIndex() == 0 ? 0 : 1);
    // Shows the same points in the new unit, with its decimals and limits: 72 points read 25.4 in
    // millimetres and 1 in inches.
    extractElementAtIndex(row);
}

// ---- the element table

int CCDCustomElementController::numberOfRowsInTableView() const
{
    return list().count();
}

QVariant CCDCustomElementController::objectValueForTableColumn(int column, int row) const
{
    const CCDCustomElement* element = list().elementAtIndex(row);
    if (!element)
        return {};
    if (column == kNameColumn)
        return element->name();
    return QPixmap::fromImage(iconForElement(*element));
}

// Reached through setData when the table's name editor commits. An unchanged name is accepted
// before the checks, so it raises no message even if the checks would refuse it. A refusal leaves
// the element as it was.
bool CCDCustomElementController::setObjectValue(const QVariant& value, int column, int row)
{
    CCDCustomElement* element = list().elementAtIndex(row);
    if (column != kNameColumn || !element || m_takingDown)
        return false;
    const QString name = value.toString();
    const QString old = element->name();
    if (name == old)
        return true;
    // Documents find custom elements by name: a second one of a name would
    // silently take the first one's size.
    QString refusal;
    if (name.isEmpty())
        refusal = swTr("A custom design element needs a name; \"%1\" keeps its name.").arg(old);
    else if (!CCDCustomElementList::isAcceptableName(name))
        refusal =
            swTr("\"%1\" is the name of a built-in design element; \"%2\" keeps its name.").arg(name, old);
    else if (list().elementWithName(name)) // not this one: its name is old
        refusal = swTr("Another custom design element is already called \"%1\"; \"%2\" keeps its name.")
                      .arg(name, old);
    if (!refusal.isEmpty()) {
        refuse(refusal);
        return false;
    }
    element->setName(name);
    emit dataChanged(index(row, kNameColumn), index(row, kNameColumn));
    return true;
}

void CCDCustomElementController::tableViewSelectionDidChange()
{
    extractElementAtIndex(selectedDesignIndex());
}

// Gives -1 when nothing is selected. Callers pass that on to elementAtIndex and rely on null
// coming back.
int CCDCustomElementController::selectedDesignIndex() const
{
    const QModelIndexList rows = m_ui->_tableView->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

QImage CCDCustomElementController::iconForElement(const CCDCustomElement& element)
{
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be cleared before the shape is drawn over it.
    image.fill(Qt::transparent);
    _CCDCustomElementRepresentation representation;
    representation.setElement(element);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    representation.fillFitted(painter, QSizeF(20, 20), 1.0, kIconGrey);
    return image;
}

void CCDCustomElementController::selectRow(int row)
{
    m_ui->_tableView->selectRow(row);
}

void CCDCustomElementController::deselectAll()
{
    m_ui->_tableView->selectionModel()->clearSelection();
}

// Makes each spin box read the text typed so far; a value that changes emits valueChanged and is
// handled like any other edit. The commands call this first so that they work on what the user
// sees. A name being edited in the table is not committed here.
void CCDCustomElementController::commitEditing()
{
    for (int which = 0; which < FieldCount; ++which)
        field(Field(which))->interpretText();
}

// Returns at once: open() does not wait for the answer, so callers go on and must leave their
// state in order by themselves. The box blocks only the dialog's window and deletes itself when
// closed.
void CCDCustomElementController::refuse(const QString& message)
{
    auto* box = new QMessageBox(QMessageBox::Warning, m_window->windowTitle(), message, QMessageBox::Ok,
                                m_window.get());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

// ---- showing and storing

void CCDCustomElementController::updateControls()
{
    const bool enabled = list().count() > 0;
    if (!enabled)
        m_ui->_designTypeRectangular->setChecked(true);
    m_ui->_designTypeRectangular->setEnabled(enabled);
    m_ui->_designTypeCircular->setEnabled(enabled);
    // This enables the corner radius too; updatePreView may disable it again for a rectangular
    // element, so it has to run later.
    for (int which = 0; which < FieldCount; ++which)
        field(Field(which))->setEnabled(enabled);
    m_ui->_btnRemove->setEnabled(enabled);
    m_ui->_units->setEnabled(enabled);
}

void CCDCustomElementController::setShapeControls(bool rectangular)
{
    (rectangular ? m_ui->_designTypeRectangular : m_ui->_designTypeCircular)->setChecked(true);
    m_ui->_tabView->setCurrentIndex(rectangular ? 0 : 1);
}

void CCDCustomElementController::setUnitControls(int unit)
{
    m_ui->_units->setCurrentIndex(unit);
    for (int which = 0; which < FieldCount; ++which) {
        QDoubleSpinBox* box = field(Field(which));
        // The unit's limits follow; meanwhile nothing may be pulled into the old ones.
        box->setDecimals(decimalsOfMeasurementUnit(displayedUnit(unit)));
        // Follows setDecimals, which may round the limits along with the value; this puts the
        // layout's full range back.
        box->setRange(m_interfaceRange[which].first, m_interfaceRange[which].second);
    }
}

// The order of the steps matters: the unit opens the limits wide, the values go in, the unit's own
// limits are applied, and recordShown then compares the values from before and after that. Setting
// the values under the former element's limits would cut them off.
void CCDCustomElementController::extractElementAtIndex(int index)
{
    const CCDCustomElement* stored = list().elementAtIndex(index);
    // No element shows as a new one would: circular, in millimetres.
    const CCDCustomElement element = stored ? *stored : CCDCustomElement();
    const int unit = displayedUnit(element.units());
    const DisplayUnit& shown = displayUnit(unit);
    const bool rectangular = element.isRectangular();

    std::array<double, FieldCount> lengths{};
    if (rectangular) {
        lengths[Width] = element.width();
        lengths[Height] = element.height();
        lengths[CornerRadius] = element.cornerRadius();
        lengths[HoleDiameterRect] = element.holeDiameter();
    } else {
        lengths[OuterDiameterCirc] = element.outerDiameter();
        lengths[InnerDiameter] = element.innerDiameter();
    }
    // The former state is kept and put back, so a call made while the guard is already up does not
    // lift it too early.
    const bool wasUpdating = std::exchange(m_updating, true);
    setUnitControls(unit);
    setShapeControls(rectangular);
    std::array<double, FieldCount> unclamped{};
    for (int which = 0; which < FieldCount; ++which) {
        // For a circular element Width gives true == false and is skipped. Skipped fields keep
        // their old value, and their length stays 0, so recordShown does not take them for stored
        // lengths.
        const bool ofShape = (which < OuterDiameterCirc) == rectangular;
        if (!ofShape)
            continue;
        const double length = lengths[which];
        QDoubleSpinBox* box = field(Field(which));
        // A length of 0 counts as not set and shows the default; 360 points show as 127 mm or 5
        // in.
        box->setValue(length != 0 ? length * shown.toShown : shown.defaults[which]);
        // Read back because the box rounds to its decimals; comparing with the unrounded product
        // would make rounding look like clamping.
        unclamped[which] = box->value();
    }
    m_updating = wasUpdating;
    rearrangeTextEditFormattersForElement(index);
    recordShown(lengths, unclamped);
    updatePreView();
}

// Marks a field as showing the stored length only if it shows neither a default nor a clamped
// value. A stored width of 14.17 points is about 5 mm, gets raised to the minimum of 10 and stays
// unmarked, so the next store writes 10 mm, about 28.35 points.
void CCDCustomElementController::recordShown(const std::array<double, FieldCount>& lengths,
                                             const std::array<double, FieldCount>& unclamped)
{
    for (int which = 0; which < FieldCount; ++which) {
        const double value = field(Field(which))->value();
        m_shown[which] = {value, lengths[which] != 0 && value == unclamped[which]};
    }
}

// Fits the limits to the element's unit and to the sizes now shown; without an element millimetres
// apply. It raises the guard itself, because a value pulled along by a limit emits valueChanged
// and would count as an edit.
void CCDCustomElementController::rearrangeTextEditFormattersForElement(int index)
{
    const CCDCustomElement* element = list().elementAtIndex(index);
    const DisplayUnit& unit = displayUnit(element ? element->units() : 0);
    const bool wasUpdating = std::exchange(m_updating, true);
    // Raising a limit pulls the shown value along.
    field(Width)->setMinimum(unit.minimumSide);
    field(Height)->setMinimum(unit.minimumSide);
    field(OuterDiameterCirc)->setMinimum(unit.minimumSide);
    // Read after the minimums are set, as they may have raised either side. With 121 by 100 the
    // hole and the corner radius can go up to 50.
    const double halfSide = std::min(field(Width)->value(), field(Height)->value()) / 2;
    field(HoleDiameterRect)->setRange(0, halfSide);
    field(CornerRadius)->setMaximum(halfSide);
    field(InnerDiameter)->setRange(unit.minimumInner, field(OuterDiameterCirc)->value() / 2);
    m_updating = wasUpdating;
}

void CCDCustomElementController::storeField(Field which, CCDCustomElement& element, double factor,
                                            void (CCDCustomElement::*setter)(double))
{
    const double value = field(which)->value();
    Shown& shown = m_shown[which];
    // An untouched field is not written: it shows a rounded length, and the two unit factors are
    // not exact inverses, so writing it back could shift the stored length a little each time.
    if (!(shown.isStoredLength && value == shown.value))
        (element.*setter)(value * factor);
    // The element now holds what the field shows, so another store without an edit in between
    // writes nothing.
    shown = {value, true};
}

// The fields must be showing this very element, as extractElementAtIndex leaves them: m_shown
// describes the element last shown, and storing into another one could skip lengths that differ.
void CCDCustomElementController::storeElementAtIndex(int index)
{
    CCDCustomElement* element = list().elementAtIndex(index);
    if (!element)
        return;
    const int unit = m_ui->_units->currentIndex() == 0 ? 0 : 1;
    element->setUnits(unit);
    const double factor = displayUnit(unit).toPoints;
    // Needs the unit set above and has to precede the writes, so that dependent fields are cut to
    // the new size first. When the width goes from 100 to 60 mm with a height of 100, a hole of 40
    // drops to 30; it then differs from m_shown and is stored too.
    rearrangeTextEditFormattersForElement(index);
    if (element->isRectangular()) {
        storeField(CornerRadius, *element, factor, &CCDCustomElement::setCornerRadius);
        storeField(Width, *element, factor, &CCDCustomElement::setWidth);
        storeField(Height, *element, factor, &CCDCustomElement::setHeight);
        storeField(HoleDiameterRect, *element, factor, &CCDCustomElement::setHoleDiameter);
        // The length that belongs only to the circular shape is cleared, and the hole is written
        // to both diameters; the other branch does the same in reverse.
        element->setOuterDiameter(0);
        element->setInnerDiameter(element->holeDiameter());
    } else {
        storeField(OuterDiameterCirc, *element, factor, &CCDCustomElement::setOuterDiameter);
        storeField(InnerDiameter, *element, factor, &CCDCustomElement::setInnerDiameter);
        element->setHoleDiameter(element->innerDiameter());
        element->setCornerRadius(0);
    }
}

void CCDCustomElementController::textChanged()
{
    const int index = selectedDesignIndex();
    if (list().elementAtIndex(index))
        storeElementAtIndex(index);
    updatePreView();
}

void CCDCustomElementController::updatePreView()
{
    const CCDCustomElement* element = list().elementAtIndex(selectedDesignIndex());
    // Runs on each refresh, so the field is enabled again as soon as hasValidOuterDiameter no
    // longer holds. A circular element leaves it as it is.
    if (element && element->isRectangular())
        field(CornerRadius)->setEnabled(!element->hasValidOuterDiameter());
    m_ui->_preview->replaceCustomElementParameters(element);
    // The icon follows: only the selected element is ever edited (every other
    // change resets the model). The name is left alone, it may be being edited.
    if (const int row = selectedDesignIndex(); row >= 0)
        emit dataChanged(index(row, 0), index(row, 0), {Qt::DecorationRole});
}

// ---- QAbstractTableModel

int CCDCustomElementController::rowCount(const QModelIndex& parent) const
{
    // A valid parent asks for the children of a cell; a flat table has to answer 0 there.
    return parent.isValid() ? 0 : numberOfRowsInTableView();
}

int CCDCustomElementController::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant CCDCustomElementController::data(const QModelIndex& index, int role) const
{
    const bool name = index.column() == kNameColumn;
    // The edit role has to answer as well, so that the name editor opens with the present name in
    // it.
    if ((name && (role == Qt::DisplayRole || role == Qt::EditRole)) || (!name && role == Qt::DecorationRole))
        return objectValueForTableColumn(index.column(), index.row());
    return {};
}

bool CCDCustomElementController::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Other roles are turned down before setObjectValue runs, so they cannot bring up a refusal
    // message.
    return role == Qt::EditRole && setObjectValue(value, index.column(), index.row());
}

Qt::ItemFlags CCDCustomElementController::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Without this flag the table would not open the editor that btnAdd asks for.
    if (index.column() == kNameColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}
