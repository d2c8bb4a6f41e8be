/*
 * Builds a tool bar's actions from a list of identifiers and keeps that list, the display mode and
 * the size mode the same across open tool bars. A user's choice enters through
 * setUserConfiguration(), which stores it and hands a checked copy to each registered tool bar.
 * applyConfiguration() then rebuilds the actions if the list changed and sets both modes. Named
 * items are made once per tool bar and reused from m_items, while spaces and separators are made
 * anew at each rebuild. A separate validation pass refreshes the items and the palette's
 * selection.
 */
#include "app/CCDToolbar.h"

#include "app/CRadioMode.h"
#include "app/ToolbarCustomizationDialog.h"
#include "platform/Defaults.h"
#include "platform/Strings.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/DialogRunner.h"
#include "views/InterfaceImages.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSet>
#include <QWidgetAction>

using sw::ActionRouter;

const QString CCDToolbar::kIdentifier = QStringLiteral("Main Window Toolbar Identifier");
// The item identifiers are written to the defaults as they stand; changing one makes
// configurationFromStoredValue() drop that item from arrangements already saved.
const QString CCDToolbar::kCollapseClipart = QStringLiteral("Collapse Clipart Item Identifier");
const QString CCDToolbar::kRadioMode = QStringLiteral("RadioMode Item Identifier");
const QString CCDToolbar::kZoomIn = QStringLiteral("ZoomIn Item Identifier");
const QString CCDToolbar::kZoomOut = QStringLiteral("ZoomOut Item Identifier");
const QString CCDToolbar::kInfo = QStringLiteral("Info Item Identifier");
const QString CCDToolbar::kInsertPicture = QStringLiteral("Insert Picture Item Identifier");
const QString CCDToolbar::kPrint = QStringLiteral("Print cards Item Identifier");
const QString CCDToolbar::kShowColors = QStringLiteral("Show Colors Item Identifier");
const QString CCDToolbar::kShowFonts = QStringLiteral("Show Fonts Item Identifier");
const QString CCDToolbar::kSpace = QStringLiteral("NSToolbarSpaceItem");
const QString CCDToolbar::kFlexibleSpace = QStringLiteral("NSToolbarFlexibleSpaceItem");
const QString CCDToolbar::kSeparator = QStringLiteral("NSToolbarSeparatorItem");
const QString CCDToolbar::kCustomize = QStringLiteral("NSToolbarCustomizeToolbarItem");

namespace {

const QString kItemIdentifiersKey = QStringLiteral("TB Item Identifiers");
const QString kDisplayModeKey = QStringLiteral("TB Display Mode");
const QString kSizeModeKey = QStringLiteral("TB Size Mode");

// Every tool bar open now, to share the user's arrangement.
QList<CCDToolbar*>& openToolbars()
{
    static QList<CCDToolbar*> toolbars;
    return toolbars;
}

// Where makeItem() points an item's action: Chain sets no target, the other two set the window
// controller or its document.
enum class Target { Chain, Controller, Document };

struct ItemRow
{
    const QString* identifier;
    const char* label;
    const char* toolTip; // null: the label
    const char* image;
    Target target;
    const char* action;
};

const ItemRow kItemRows[] = {
    {&CCDToolbar::kCollapseClipart, "Collapse Clipart", "Show or hide the Source panel", "clipart_hide",
     Target::Chain, "collapseClipartPanel:"},
    {&CCDToolbar::kZoomIn, "Zoom In", nullptr, "zoom_in", Target::Chain, "zoomIn:"},
    {&CCDToolbar::kZoomOut, "Zoom Out", nullptr, "zoom_out", Target::Chain, "zoomOut:"},
    {&CCDToolbar::kInfo, "Inspector", nullptr, "inspector", Target::Controller, "showProperties:"},
    {&CCDToolbar::kInsertPicture, "Insert Picture", nullptr, "picture", Target::Chain, "insertImage:"},
    {&CCDToolbar::kPrint, "Print", nullptr, "print", Target::Document, "printDocument:"},
    {&CCDToolbar::kShowColors, "Colors", "Show the Colors window", "spectrum", Target::Controller,
     "orderFrontColorPanel:"},
    {&CCDToolbar::kShowFonts, "Fonts", nullptr, "fonts", Target::Controller, "orderFrontFontPanel:"},
};

// Null for the palette, the spaces, the separator and the customise item, which have no row;
// callers deal with those by identifier.
const ItemRow* rowFor(const QString& identifier)
{
    for (const ItemRow& row : kItemRows)
        if (*row.identifier == identifier)
            return &row;
    return nullptr;
}

bool mayRepeat(const QString& identifier)
{
    return identifier == CCDToolbar::kSpace || identifier == CCDToolbar::kFlexibleSpace ||
           identifier == CCDToolbar::kSeparator;
}

// The type check comes on top of toInt() because that would also convert text and booleans. With
// last = 3, a stored 3 is kept, while 4, -1 or the string "2" gives the fallback.
int modeOrDefault(const QVariant& value, int last, int fallback)
{
    bool ok = false;
    const int mode = value.toInt(&ok);
    const bool number = value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong ||
                        value.typeId() == QMetaType::Double || value.typeId() == QMetaType::UInt ||
                        value.typeId() == QMetaType::ULongLong;
    return number && ok && mode >= 0 && mode <= last ? mode : fallback;
}

} // namespace

CCDToolbar::CCDToolbar(QObject* winController, QWidget* parent)
    : QToolBar(parent), m_winController(winController), m_palette(new CRadioMode(this))
{
    setObjectName(kIdentifier);
    setMovable(false);
    setFloatable(false);
    // This policy is what brings a right click to contextMenuEvent().
    setContextMenuPolicy(Qt::DefaultContextMenu);
    // The palette is a child of the tool bar from the start but has no place in it until
    // makeItem() wraps it, so it stays out of sight when the arrangement omits it.
    m_palette->hide();
    openToolbars().append(this);
    // The platform restores the user's arrangement as the tool bar is made.
    applyConfiguration(
        configurationFromStoredValue(sw::Defaults::standard().objectForKey(configurationKey())));
}

CCDToolbar::~CCDToolbar()
{
    // setUserConfiguration() calls every pointer in this list, so a tool bar must leave it before
    // it is gone.
    openToolbars().removeAll(this);
}

QStringList CCDToolbar::defaultItemIdentifiers()
{
    return {kCollapseClipart, kSpace,   kRadioMode, kSpace, kPrint,         kInsertPicture, kSeparator,
            kZoomIn,          kZoomOut, kSeparator, kInfo,  kFlexibleSpace, kShowColors,    kShowFonts};
}

// Also the filter for stored arrangements: a new item must be listed here, besides having its row
// in kItemRows, or it is dropped on reading.
QStringList CCDToolbar::allowedItemIdentifiers()
{
    return {kCollapseClipart, kRadioMode, kZoomIn,    kZoomOut,       kInfo,  kInsertPicture, kPrint,
            kShowColors,      kShowFonts, kCustomize, kFlexibleSpace, kSpace, kSeparator};
}

QString CCDToolbar::configurationKey()
{
    return QStringLiteral("NSToolbar Configuration ") + kIdentifier;
}

CCDToolbar::Configuration CCDToolbar::defaultConfiguration()
{
    return {defaultItemIdentifiers(), DisplayModeIconOnly, SizeModeDefault};
}

CCDToolbar::Configuration CCDToolbar::configurationFromStoredValue(const QVariant& stored)
{
    const Configuration fallback = defaultConfiguration();
    if (stored.typeId() != QMetaType::QVariantMap)
        return fallback;
    const QVariantMap map = stored.toMap();
    const QVariant items = map.value(kItemIdentifiersKey);
    if (items.typeId() != QMetaType::QVariantList && items.typeId() != QMetaType::QStringList)
        return fallback;
    const QStringList allowed = allowedItemIdentifiers();
    Configuration configuration;
    // Repeats are dropped after the first: Zoom In, Space, Zoom In, Space becomes Zoom In, Space,
    // Space.
    QSet<QString> seen;
    const QVariantList list = items.toList();
    for (const QVariant& item : list) {
        if (item.typeId() != QMetaType::QString)
            continue;
        const QString identifier = item.toString();
        if (!allowed.contains(identifier) || (seen.contains(identifier) && !mayRepeat(identifier)))
            continue;
        seen.insert(identifier);
        configuration.itemIdentifiers.append(identifier);
    }
    // A list stored empty is kept as an empty tool bar; only one that had entries, none of them
    // usable, falls back to the default.
    if (configuration.itemIdentifiers.isEmpty() && !list.isEmpty())
        return fallback;
    configuration.displayMode =
        modeOrDefault(map.value(kDisplayModeKey), DisplayModeLabelOnly, fallback.displayMode);
    configuration.sizeMode = modeOrDefault(map.value(kSizeModeKey), SizeModeSmall, fallback.sizeMode);
    return configuration;
}

QVariantMap CCDToolbar::storedValue(const Configuration& configuration)
{
    // The identifiers go out as a list of variants, one of the two list types
    // configurationFromStoredValue() accepts.
    return {{kItemIdentifiersKey, QVariant(configuration.itemIdentifiers).toList()},
            {kDisplayModeKey, configuration.displayMode},
            {kSizeModeKey, configuration.sizeMode}};
}

QString CCDToolbar::labelForItemIdentifier(const QString& identifier)
{
    if (const ItemRow* row = rowFor(identifier))
        return swTr(row->label);
    if (identifier == kRadioMode)
        return swTr("Editing Panel");
    if (identifier == kSpace)
        return swTr("Space");
    if (identifier == kFlexibleSpace)
        return swTr("Flexible Space");
    if (identifier == kSeparator)
        return swTr("Separator");
    if (identifier == kCustomize)
        return swTr("Customize");
    return QString();
}

void CCDToolbar::setDisplayMode(int mode)
{
    // Out-of-range modes are clamped here, not defaulted as when read from storage: 7 becomes 3,
    // text only.
    m_configuration.displayMode = std::clamp(mode, int(DisplayModeDefault), int(DisplayModeLabelOnly));
    switch (m_configuration.displayMode) {
    case DisplayModeIconOnly:
        setToolButtonStyle(Qt::ToolButtonIconOnly);
        break;
    case DisplayModeLabelOnly:
        setToolButtonStyle(Qt::ToolButtonTextOnly);
        break;
    default:
        setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        break;
    }
    // Sent on each call, even when the mode is the same, so applyConfiguration() causes two of
    // these signals, one for each mode.
    emit arrangeToolBar(true);
}

void CCDToolbar::setSizeMode(int mode)
{
    m_configuration.sizeMode = std::clamp(mode, int(SizeModeDefault), int(SizeModeSmall));
    // Default and regular size look alike, with icons of 32; only small differs.
    const int side = m_configuration.sizeMode == SizeModeSmall ? 24 : 32;
    setIconSize(QSize(side, side));
    emit arrangeToolBar(true);
}

void CCDToolbar::setUserConfiguration(const Configuration& configuration)
{
    sw::Defaults::standard().setObject(storedValue(configuration), configurationKey());
    // Read back through the same checks as a stored value, so every window shows the same.
    const Configuration sound = configurationFromStoredValue(storedValue(configuration));
    // The loop runs over a copy of the list, as applying a configuration emits signals whose
    // receivers might open another tool bar.
    const auto toolbars = openToolbars();
    for (CCDToolbar* toolbar : toolbars)
        toolbar->applyConfiguration(sound);
}

void CCDToolbar::applyConfiguration(const Configuration& configuration)
{
    // A change of mode alone leaves the actions in place. A tool bar without actions is rebuilt
    // even if the lists match.
    const bool itemsChanged =
        configuration.itemIdentifiers != m_configuration.itemIdentifiers || actions().isEmpty();
    // Set before rebuild(), which takes the identifiers from m_configuration.
    m_configuration.itemIdentifiers = configuration.itemIdentifiers;
    if (itemsChanged)
        rebuild();
    setDisplayMode(configuration.displayMode);
    setSizeMode(configuration.sizeMode);
}

QAction* CCDToolbar::itemWithIdentifier(const QString& identifier) const
{
    // m_items also keeps items the user has removed from the tool bar, so being among actions()
    // decides. Spaces and separators are never in m_items and give null.
    QAction* item = m_items.value(identifier);
    return item && actions().contains(item) ? item : nullptr;
}

// Makes the action for one identifier, or returns null if it has neither a row nor a branch of its
// own. The caller stores the result in m_items; nothing here looks for an earlier one.
QAction* CCDToolbar::makeItem(const QString& identifier)
{
    if (identifier == kRadioMode) {
        auto* item = new QWidgetAction(this);
        // The action owns the palette from here on, and deleting it would delete m_palette too.
        // Being kept in m_items protects it from the clean-up in rebuild().
        item->setDefaultWidget(m_palette);
        // The palette was hidden while out of the tool bar; the item must show regardless.
        item->setVisible(true);
        item->setText(labelForItemIdentifier(identifier));
        return item;
    }
    if (identifier == kCustomize) {
        QAction* item = ActionRouter::makeAction(labelForItemIdentifier(identifier),
                                                 QStringLiteral("runToolbarCustomizationPalette:"), 0, this);
        // The tool bar itself is the target, since it implements runToolbarCustomizationPalette().
        ActionRouter::setTarget(item, this);
        item->setIcon(sw::InterfaceImages::icon(QStringLiteral("customize")));
        return item;
    }
    const ItemRow* row = rowFor(identifier);
    if (!row)
        return nullptr;
    const QString label = swTr(row->label);
    QAction* item = ActionRouter::makeAction(label, QString::fromLatin1(row->action), 0, this);
    item->setToolTip(row->toolTip ? swTr(row->toolTip) : label);
    item->setIcon(sw::InterfaceImages::icon(QString::fromLatin1(row->image)));
    // Chain rows are left without a target. The document is looked up once, as the item is made;
    // later rebuilds reuse the item with the target it has.
    if (row->target == Target::Controller)
        ActionRouter::setTarget(item, m_winController);
    else if (row->target == Target::Document)
        ActionRouter::setTarget(item, m_winController ? ActionRouter::document(m_winController) : nullptr);
    return item;
}

void CCDToolbar::rebuild()
{
    const auto shown = actions();
    for (QAction* action : shown) {
        removeAction(action);
        // Only spaces and separators are deleted; named items stay in m_items for reuse. A space's
        // widget goes with its action, because addWidget() wraps it in a QWidgetAction that owns
        // it.
        if (!m_items.values().contains(action))
            delete action;
    }
    for (const QString& identifier : std::as_const(m_configuration.itemIdentifiers)) {
        if (identifier == kSeparator) {
            addSeparator();
        } else if (identifier == kSpace || identifier == kFlexibleSpace) {
            auto* space = new QWidget(this);
            // A plain space is 12 wide; a flexible one takes the spare room, which in the default
            // arrangement pushes Colors and Fonts to the far end.
            if (identifier == kSpace)
                space->setFixedWidth(12);
            else
                space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            addWidget(space);
        } else {
            QAction* item = m_items.value(identifier);
            if (!item) {
                item = makeItem(identifier);
                if (!item)
                    continue;
                m_items.insert(identifier, item);
            }
            // Each named identifier occurs at most once in the list, as
            // configurationFromStoredValue() has dropped repeats. That matters because one action
            // cannot sit in two places of the same tool bar.
            addAction(item);
        }
    }
}

void CCDToolbar::validateVisibleItems()
{
    const auto shown = actions();
    // Actions without a selector, such as separators, have nothing to validate.
    for (QAction* action : shown)
        if (!ActionRouter::selector(action).isEmpty())
            ActionRouter::validate(action);
    if (itemWithIdentifier(kRadioMode) && m_toolMode) {
        // Without a mode the palette keeps its selection. Otherwise mode 2 selects tag 2, and mode
        // 3 selects tag -1.
        if (const std::optional<int> mode = m_toolMode()) {
            // The separator line tool shows on the line cell, tagged -1.
            m_palette->selectCellWithTag(*mode == 3 ? -1 : *mode);
        }
    }
    if (m_afterValidation)
        m_afterValidation();
}

QMenu* CCDToolbar::makeContextMenu()
{
    auto* menu = new QMenu(this);
    // An action group is exclusive by default, so one display mode is checked at a time.
    auto* modes = new QActionGroup(menu);
    const std::pair<const char*, DisplayMode> displayModes[] = {{"Icon & Text", DisplayModeIconAndLabel},
                                                                {"Icon Only", DisplayModeIconOnly},
                                                                {"Text Only", DisplayModeLabelOnly}};
    for (const auto& [title, mode] : displayModes) {
        QAction* item = menu->addAction(ActionRouter::literalTitle(swTr(title)));
        item->setCheckable(true);
        // The default mode is ticked as "Icon & Text" because setDisplayMode() draws both with the
        // text under the icon.
        item->setChecked(displayMode() == mode ||
                         (mode == DisplayModeIconAndLabel && displayMode() == DisplayModeDefault));
        modes->addAction(item);
        connect(item, &QAction::triggered, this, [this, mode = mode] {
            // Starts from a copy of the whole configuration, so the item list and the size mode
            // survive the change of display mode.
            Configuration chosen = m_configuration;
            chosen.displayMode = mode;
            setUserConfiguration(chosen);
        });
    }
    menu->addSeparator();
    QAction* small = menu->addAction(swTr("Use Small Size"));
    small->setCheckable(true);
    small->setChecked(sizeMode() == SizeModeSmall);
    connect(small, &QAction::triggered, this, [this](bool on) {
        Configuration chosen = m_configuration;
        // Unticking stores the regular size, not the default one.
        chosen.sizeMode = on ? SizeModeSmall : SizeModeRegular;
        setUserConfiguration(chosen);
    });
    menu->addSeparator();
    QAction* customise = menu->addAction(swTr("Customize Toolbar..."));
    // Queued: the dialog runs once the menu has closed.
    connect(
        customise, &QAction::triggered, this, [this] { runToolbarCustomizationPalette(this); },
        Qt::QueuedConnection);
    return menu;
}

void CCDToolbar::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = makeContextMenu();
    // popup() returns at once, so the menu has to delete itself on closing; otherwise each right
    // click would leave one more child on the tool bar.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void CCDToolbar::runToolbarCustomizationPalette(QObject*)
{
    ToolbarCustomizationDialog dialog(this);
    dialog.setConfiguration(m_configuration);
    const int code = sw::DialogRunner::runModal(&dialog, QStringLiteral("Customize Toolbar"));
    // Any other way of closing the dialog changes and stores nothing. OK sends the edited
    // arrangement to each open tool bar, not just this one.
    if (code != sw::DialogRunner::OKButton)
        return;
    setUserConfiguration(dialog.configuration());
}
