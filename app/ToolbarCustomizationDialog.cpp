/*
 * Edits a CCDToolbar configuration directly in widgets. setConfiguration() fills the shown list
 * and the mode controls, the buttons change them in place, and configuration() builds a new value
 * from what they hold, so there is no second copy to keep in step. The available list is filled
 * once, in the constructor, and is a source to copy from. The dialog does not apply the result
 * itself; that is left to whoever reads configuration().
 */
#include "app/ToolbarCustomizationDialog.h"

#include "platform/Strings.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {
// The role under which a list item keeps its identifier; the visible text is a label, so comparing
// and reading back use this role.
constexpr int kIdentifierRole = Qt::UserRole;
}

ToolbarCustomizationDialog::ToolbarCustomizationDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(swTr("Customize Toolbar"));
    m_shown = new QListWidget(this);
    m_available = new QListWidget(this);
    for (const QString& identifier : CCDToolbar::allowedItemIdentifiers())
        appendItem(m_available, identifier);

    auto* add = new QPushButton(swTr("Add"), this);
    auto* remove = new QPushButton(swTr("Remove"), this);
    auto* up = new QPushButton(swTr("Move Up"), this);
    auto* down = new QPushButton(swTr("Move Down"), this);
    auto* defaults = new QPushButton(swTr("Default Set"), this);
    connect(add, &QPushButton::clicked, this, &ToolbarCustomizationDialog::addSelected);
    connect(remove, &QPushButton::clicked, this, &ToolbarCustomizationDialog::removeSelected);
    connect(up, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveSelected(1); });
    connect(defaults, &QPushButton::clicked, this, &ToolbarCustomizationDialog::useDefaultSet);

    m_displayMode = new QComboBox(this);
    // Each entry carries its mode as a plain int, by which setConfiguration() finds it and
    // configuration() reads it back.
    m_displayMode->addItem(swTr("Icon & Text"), int(CCDToolbar::DisplayModeIconAndLabel));
    m_displayMode->addItem(swTr("Icon Only"), int(CCDToolbar::DisplayModeIconOnly));
    m_displayMode->addItem(swTr("Text Only"), int(CCDToolbar::DisplayModeLabelOnly));
    m_smallSize = new QCheckBox(swTr("Use Small Size"), this);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(swTr("Done"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* middle = new QVBoxLayout;
    for (QPushButton* button : {add, remove, up, down, defaults})
        middle->addWidget(button);
    middle->addStretch();
    auto* lists = new QHBoxLayout;
    lists->addWidget(m_shown);
    lists->addLayout(middle);
    lists->addWidget(m_available);
    auto* modes = new QHBoxLayout;
    modes->addWidget(new QLabel(swTr("Show"), this));
    modes->addWidget(m_displayMode);
    modes->addWidget(m_smallSize);
    modes->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(modes);
    layout->addWidget(buttons);
}

void ToolbarCustomizationDialog::appendItem(QListWidget* list, const QString& identifier)
{
    auto* item = new QListWidgetItem(CCDToolbar::labelForItemIdentifier(identifier), list);
    item->setData(kIdentifierRole, identifier);
}

void ToolbarCustomizationDialog::setConfiguration(const CCDToolbar::Configuration& configuration)
{
    m_shown->clear();
    for (const QString& identifier : configuration.itemIdentifiers)
        appendItem(m_shown, identifier);
    // The box has no entry for the default mode, so it shows as icon and text, and configuration()
    // then returns that mode instead. For an unlisted mode findData() answers -1, which becomes
    // row 0.
    const int mode = configuration.displayMode == CCDToolbar::DisplayModeDefault
                         ? CCDToolbar::DisplayModeIconAndLabel
                         : configuration.displayMode;
    m_displayMode->setCurrentIndex(std::max(0, m_displayMode->findData(mode)));
    m_smallSize->setChecked(configuration.sizeMode == CCDToolbar::SizeModeSmall);
}

CCDToolbar::Configuration ToolbarCustomizationDialog::configuration() const
{
    CCDToolbar::Configuration configuration;
    for (int row = 0; row < m_shown->count(); ++row)
        configuration.itemIdentifiers.append(m_shown->item(row)->data(kIdentifierRole).toString());
    configuration.displayMode = m_displayMode->currentData().toInt();
    configuration.sizeMode =
        m_smallSize->isChecked() ? CCDToolbar::SizeModeSmall : CCDToolbar::SizeModeRegular;
    return configuration;
}

void ToolbarCustomizationDialog::addSelected()
{
    const QListWidgetItem* chosen = m_available->currentItem();
    if (!chosen)
        return;
    const QString identifier = chosen->data(kIdentifierRole).toString();
    // Spaces and separators may be added repeatedly; any other identifier already shown ends the
    // call without a change.
    const bool repeatable = identifier == CCDToolbar::kSpace || identifier == CCDToolbar::kFlexibleSpace ||
                            identifier == CCDToolbar::kSeparator;
    if (!repeatable) {
        for (int row = 0; row < m_shown->count(); ++row)
            if (m_shown->item(row)->data(kIdentifierRole).toString() == identifier)
                return;
    }
    // The new item goes below the current row, or to the end when there is none: with row 1
    // current it becomes row 2. It is then made current, so repeated adds keep their order.
    const int at = m_shown->currentRow() < 0 ? m_shown->count() : m_shown->currentRow() + 1;
    auto* item = new QListWidgetItem(chosen->text());
    item->setData(kIdentifierRole, identifier);
    m_shown->insertItem(at, item);
    m_shown->setCurrentRow(at);
}

void ToolbarCustomizationDialog::removeSelected()
{
    // takeItem() gives up ownership, so the item is deleted here. With no current row it gets -1
    // and returns null, and deleting null does nothing.
    delete m_shown->takeItem(m_shown->currentRow());
}

void ToolbarCustomizationDialog::moveSelected(int by)
{
    const int row = m_shown->currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= m_shown->count())
        return;
    // The target row still fits after the take: moving row 1 of 3 down leaves two items, and
    // inserting at 2 appends.
    QListWidgetItem* item = m_shown->takeItem(row);
    m_shown->insertItem(to, item);
    m_shown->setCurrentRow(to);
}

void ToolbarCustomizationDialog::useDefaultSet()
{
    // This resets the display mode and the size as well as the items.
    setConfiguration(CCDToolbar::defaultConfiguration());
}
