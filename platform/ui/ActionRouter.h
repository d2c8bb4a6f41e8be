#pragma once
// Target/action and the responder chain over Qt widgets.
//
// A QAction made or adopted here carries a selector ("zoomIn:"), a tag, a
// state and a represented object. Sending a selector finds the first object
// that answers it and calls its Q_INVOKABLE method: "zoomIn:" calls
// `void zoomIn(QObject* sender)`, "delete:" calls `delete_` (C++ keywords take
// a trailing underscore). An object may also offer `bool validateMenuItem(QAction*)`.
//
// Without an explicit target the chain starts at the sender's own window (a widget's; an
// action's through its parent or the widgets showing it; a pop-up menu's, the window it opened
// from) and goes on with the key window's chain (the last activated window when none is key,
// as under a session without a window manager). Each window's chain is: its focus widget (for a
// menu bar holding it, the window's last other focus widget), its
// parents (each after the field editor it hosts, if any, and followed by its next responder, if any), the
// window, the window's controller, that controller's document; a panel's goes on with the same
// chain of the main window (the last active document window); last the application controller. Line edits and
// text edits answer cut:, copy:, paste:, selectAll:, delete:, undo: and redo: themselves; windows answer
// performClose:, performMiniaturize: and performZoom:.
//
// Menus validate their items when they open, shortcuts when pressed. After
// each input event one coalesced update pass validates the routed actions of
// visible tool bars (a tool bar with a Q_INVOKABLE `validateVisibleItems()` is
// left to that) and calls `windowDidUpdate(QObject* window)` on every visible
// window's controller. Main thread only.
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace sw {

class ActionRouter
{
public:
    // The state of a checkable item.
    enum State { OffState = 0, OnState = 1, MixedState = -1 };

    // An action sending the selector along the chain when triggered. Its title shows as given:
    // no item here has a mnemonic, so an "&" ("Fill & Shadow", a file's name) is no marker.
    static QAction* makeAction(const QString& title, const QString& selector, int tag = 0,
                               QObject* parent = nullptr);
    // Gives an item a title shown as given, as makeAction does.
    static void setTitle(QAction* action, const QString& title);
    // The text a menu, tool button or push button shows as the title given ("&" doubled).
    static QString literalTitle(const QString& title);
    // Makes an existing action send its selector when triggered.
    static void adopt(QAction* action, const QString& selector, int tag = 0);
    static QString selector(const QAction* action);
    static int tag(const QAction* action);
    static void setTag(QAction* action, int tag);
    // On and mixed check the action (making it checkable); the state itself is kept.
    static void setState(QAction* action, int state);
    static int state(const QAction* action);
    static void setRepresentedObject(QAction* action, const QVariant& object);
    static QVariant representedObject(const QAction* action);
    // A fixed target for the action instead of the chain (null: the chain).
    static void setTarget(QAction* action, QObject* target);
    static QObject* target(const QAction* action);

    // Sends the selector to the target, or along the chain when the target is
    // null. False when nothing answered.
    static bool sendAction(const QString& selector, QObject* target, QObject* sender);
    // Who would receive the selector: the target when it answers, else the first in the chain.
    static QObject* targetForAction(const QString& selector, QObject* target = nullptr,
                                    QObject* sender = nullptr);
    static bool respondsTo(const QObject* object, const QString& selector);
    // The responders in chain order for an action from the sender (tests, diagnostics).
    static QList<QObject*> responderChain(QObject* sender = nullptr);

    // Enables the action when something answers it and, where the answerer
    // validates, by its answer. Returns the new enabled state.
    static bool validate(QAction* action);
    // Validates the menu's routed items now and each time it opens.
    static void attachMenu(QMenu* menu);
    static void validateMenu(QMenu* menu);

    // ---- the links of the chain
    // A responder answering before the widget: the in-place editor it hosts
    // while one has the keys (null: none).
    static void setFieldEditor(QWidget* widget, QObject* editor);
    static QObject* fieldEditor(const QWidget* widget);
    // A responder answering right after the widget (null: its parent). A text
    // field with one hands it undo:, redo: and copy: when it has nothing to undo,
    // redo or copy, their shortcuts included; cut:, paste:, delete: and selectAll:
    // stay with the field.
    static void setNextResponder(QWidget* widget, QObject* next);
    static QObject* nextResponder(const QWidget* widget);
    // The links past a window.
    // The controller of a window (a document window's controller; for panels, usually none).
    static void setWindowController(QWidget* window, QObject* controller);
    static QObject* windowController(const QWidget* window);
    // The document a window controller shows.
    static void setDocument(QObject* windowController, QObject* document);
    static QObject* document(const QObject* windowController);
    // A window showing the document (a visible one first); null when none.
    static QWidget* documentWindow(const QObject* document);
    // A panel (a floating utility window: inspector, colour panel) passes the
    // chain on to the main window; tool windows (Qt::Tool) are panels anyway.
    static void setPanel(QWidget* window, bool panel);
    static bool isPanel(const QWidget* window);
    // The last active window that is not a panel; null when it has closed.
    static QWidget* mainWindow();
    // The application controller ends every chain.
    static void setApplicationController(QObject* controller);
    static QObject* applicationController();

    // ---- updates
    // Runs the update pass on the next turn of the event loop (once however often asked).
    static void setNeedsUpdate();
    // Runs it now.
    static void updateWindows();

    // Installs the event watching (key window, shortcuts, input events) on the
    // application; done by the first action made, safe to repeat.
    static void install();
    // Forgets the main window and the application controller (tests).
    static void reset();
};

} // namespace sw
