#pragma once
// The document window's tool bar. Its items are made by identifier (the nine
// window items, spaces, separators and the customise item); the tool palette
// is one of them. Every document window shares the identifier, so the user's
// arrangement, display mode and size mode, stored under
// "NSToolbar Configuration Main Window Toolbar Identifier", reach every open
// tool bar at once. The window-update pass calls validateVisibleItems().

#include <QStringList>
#include <QToolBar>
#include <QVariant>

#include <functional>
#include <optional>

class CRadioMode;
class QMenu;

class CCDToolbar : public QToolBar
{
    Q_OBJECT
public:
    // The display modes and size modes of the stored configuration.
    enum DisplayMode {
        DisplayModeDefault = 0,
        DisplayModeIconAndLabel = 1,
        DisplayModeIconOnly = 2,
        DisplayModeLabelOnly = 3
    };
    enum SizeMode { SizeModeDefault = 0, SizeModeRegular = 1, SizeModeSmall = 2 };

    struct Configuration
    {
        QStringList itemIdentifiers;
        int displayMode = DisplayModeIconOnly;
        int sizeMode = SizeModeDefault;
        bool operator==(const Configuration&) const = default;
    };

    static const QString kIdentifier; // "Main Window Toolbar Identifier"
    static const QString kCollapseClipart, kRadioMode, kZoomIn, kZoomOut, kInfo, kInsertPicture, kPrint,
        kShowColors, kShowFonts;
    static const QString kSpace, kFlexibleSpace, kSeparator, kCustomize;

    // The window controller is the target of the inspector, colour and font
    // items; its document (ActionRouter::document) the print item's. The
    // stored configuration, if any, is applied at once.
    explicit CCDToolbar(QObject* winController, QWidget* parent = nullptr);
    ~CCDToolbar() override;

    static QStringList defaultItemIdentifiers();
    static QStringList allowedItemIdentifiers();
    // The defaults key of the stored configuration.
    static QString configurationKey();
    // The stored form read soundly: unknown and repeated identifiers dropped
    // (spaces and separators may repeat), modes out of range defaulted; the
    // default configuration for a value of the wrong kind or without any known item.
    static Configuration configurationFromStoredValue(const QVariant& stored);
    static QVariantMap storedValue(const Configuration& configuration);
    static Configuration defaultConfiguration();
    static QString labelForItemIdentifier(const QString& identifier);

    Configuration configuration() const { return m_configuration; }
    QStringList itemIdentifiers() const { return m_configuration.itemIdentifiers; }
    int displayMode() const { return m_configuration.displayMode; }
    int sizeMode() const { return m_configuration.sizeMode; }
    // Applies the mode to this tool bar and tells the window to re-place it.
    void setDisplayMode(int mode);
    void setSizeMode(int mode);
    // What the user chose: applied to every open tool bar and stored.
    void setUserConfiguration(const Configuration& configuration);

    // The item shown for the identifier; null when it is not in the tool bar.
    QAction* itemWithIdentifier(const QString& identifier) const;
    CRadioMode* toolPalette() const { return m_palette; }
    QObject* winController() const { return m_winController; }

    // The canvas's current tool mode; nothing while there is no canvas.
    void setToolModeSource(std::function<std::optional<int>()> source) { m_toolMode = std::move(source); }
    // Run after each validation (the window re-selects its catalogue cell).
    void setAfterValidation(std::function<void()> followUp) { m_afterValidation = std::move(followUp); }

    // The tool bar's own menu (its context menu): the display modes, the small
    // size and the customisation dialog, as every window's tool bar offers them.
    QMenu* makeContextMenu();

    Q_INVOKABLE void validateVisibleItems();
    // The customise item: the customisation dialog, run through DialogRunner ("Customize Toolbar").
    Q_INVOKABLE void runToolbarCustomizationPalette(QObject* sender);

signals:
    // The display or size mode changed: the window re-places the tool bar.
    void arrangeToolBar(bool force);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void applyConfiguration(const Configuration& configuration);
    QAction* makeItem(const QString& identifier);
    void rebuild();

    QObject* m_winController = nullptr;
    CRadioMode* m_palette = nullptr;
    QHash<QString, QAction*> m_items;
    Configuration m_configuration;
    std::function<std::optional<int>()> m_toolMode;
    std::function<void()> m_afterValidation;
};
