#pragma once
// The main menu, built from one table and shared by every document window:
// each window's menu bar shows the same menus, so an item changed here
// changes everywhere. Items send their selector along the responder chain.
//
// Menus where a Linux desktop keeps them: no application menu (tag 402 names
// none); File ends with Quit 406, Edit with Preferences, Help ends with
// Register 403 and About 404. Tags the application works with: 200 Object
// (Shapes 250; 210 holding the image filter item 212), 300 Design Element (350
// holding 351 add, 352 change), 400 Help (407, 408, 410).
#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace sw {

class MainMenu : public QObject
{
    Q_OBJECT
public:
    explicit MainMenu(QObject* parent = nullptr);
    ~MainMenu() override;

    // The top-level menus, in order.
    QList<QMenu*> menus() const { return m_menus; }
    // A menu bar for the window showing these menus.
    QMenuBar* makeMenuBar(QWidget* window) const;

    // The item with the tag, searched through every level; null when none.
    QAction* item(int tag) const;
    // The submenu of that item.
    QMenu* submenu(int tag) const;

    // Rebuilds the shapes submenu from the pictures below the folder (empty
    // when it does not exist): one item per picture file, sorted by path.
    void fillShapesMenu(const QString& folder);
    // Rebuilds both design-element submenus (add: addPage:, change: changePage:).
    void fillDesignElementsMenu();
    // The recent documents, newest first, above the Clear Menu item.
    void fillRecentDocumentsMenu(const QStringList& paths);
    QMenu* recentDocumentsMenu() const;
    // The Quit, About and help items as the product shows them after launch.
    void finishLaunching();
    // The Window menu; below its own items one checkable item per window (titled
    // as the window, sending makeKeyAndOrderFront: with the window as represented
    // object), the active one checked.
    QMenu* windowsMenu() const;
    void fillWindowsMenu(const QList<QWidget*>& windows, const QWidget* active);

    // The picture files the shapes menu offers, sorted by path; symbolic links are not followed.
    static QStringList shapeFiles(const QString& folder);

private:
    void build();
    void fillDesignElements(QMenu* menu, const QString& selector);
    // The menu or submenu holding the item that sends the selector.
    QMenu* menuHolding(const QString& selector) const;

    QList<QMenu*> m_menus;
};

} // namespace sw
