#pragma once
// The design-element type menu (the window's add-page pull-down, the
// inspector's Change Type pop-up) and the two commands its items send:
// addPage: adds a design element of the item's type, changePage: changes the
// current one's. Item tags: the type id (3 to 36; 36 a custom element, named by
// the title), -3 a group header (does nothing), -1 "Custom Design Element...",
// -2 "Design Element From Paper...".

#include <QString>

class CCDPageCommandTarget;
class QAction;
class QMenu;
class QObject;
class QToolButton;

namespace CCDDesignElementTypeMenu {

// Appends the type menu to the menu; items send the selector to the target
// (null: along the responder chain), headers to nobody.
void fillPopupWithElementTypes(QMenu* menu, QObject* target, const QString& selector);
// Rebuilds the add-page pull-down: the "page_add" face and the type menu sending addPage: to the target.
void updateCustomDesignList(QToolButton* pullDown, QObject* target);

void addPage(const QAction* item, CCDPageCommandTarget& canvas);
void changePage(const QAction* item, CCDPageCommandTarget& canvas);
// The paper chooser over the canvas's window, offering Add (add) or Replace;
// the chosen label becomes a new design element or the current one's format.
void designElementFromPaper(CCDPageCommandTarget& canvas, bool add);

} // namespace CCDDesignElementTypeMenu
