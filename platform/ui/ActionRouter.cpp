#include "platform/ui/ActionRouter.h"

#include "platform/ui/TextResponder.h"
#include "platform/ui/WindowResponder.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QToolBar>
#include <QWidget>

namespace sw {

namespace {

const char* const kSelector = "swSelector";
const char* const kTag = "swTag";
const char* const kState = "swState";
const char* const kRepresented = "swRepresentedObject";
const char* const kTarget = "swTarget";
const char* const kWindowController = "swWindowController";
const char* const kDocument = "swDocument";
const char* const kPanel = "swPanel";
const char* const kFieldEditor = "swFieldEditor";
const char* const kNextResponder = "swNextResponder";
const char* const kAttachedMenu = "swRoutedMenu";
const char* const kLastFocus = "swLastFocus";

QPointer<QWidget> g_mainWindow;
// Windows that were main, the latest last: when the main window goes, the one before it that still
// shows takes its place, as a window manager's next activation would (without one, none comes).
QList<QPointer<QWidget>> g_formerMainWindows;
QPointer<QObject> g_applicationController;
bool g_updatePending = false;
QSet<QAction*> g_routedActions;

// "zoomIn:" → "zoomIn", "delete:" → "delete_", "a:b:" → "a_b".
QByteArray methodName(const QString& selector)
{
    QString name = selector;
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    name.replace(QLatin1Char(':'), QLatin1Char('_'));
    static const QSet<QString> keywords = {
        QStringLiteral("delete"), QStringLiteral("new"),      QStringLiteral("default"),
        QStringLiteral("export"), QStringLiteral("register"), QStringLiteral("switch"),
        QStringLiteral("case"),   QStringLiteral("class"),    QStringLiteral("operator"),
        QStringLiteral("this"),   QStringLiteral("template"), QStringLiteral("union"),
        QStringLiteral("and"),    QStringLiteral("or"),       QStringLiteral("not"),
        QStringLiteral("xor"),    QStringLiteral("try"),      QStringLiteral("throw"),
        QStringLiteral("catch"),  QStringLiteral("goto"),     QStringLiteral("return"),
        QStringLiteral("do"),     QStringLiteral("continue"), QStringLiteral("break")};
    if (keywords.contains(name))
        name += QLatin1Char('_');
    return name.toLatin1();
}

// Method indexes by class and selector; -1 when the class does not answer.
int actionMethodIndex(const QMetaObject* meta, const QString& selector)
{
    static QHash<QPair<const QMetaObject*, QString>, int> cache;
    const auto key = qMakePair(meta, selector);
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    const int index = meta->indexOfMethod(methodName(selector) + "(QObject*)");
    cache.insert(key, index);
    return index;
}

int validateMethodIndex(const QMetaObject* meta)
{
    static QHash<const QMetaObject*, int> cache;
    const auto found = cache.constFind(meta);
    if (found != cache.constEnd())
        return *found;
    const int index = meta->indexOfMethod("validateMenuItem(QAction*)");
    cache.insert(meta, index);
    return index;
}

QObject* objectProperty(const QObject* object, const char* name)
{
    return object ? object->property(name).value<QObject*>() : nullptr;
}

// Stores a link that clears itself when the linked object goes.
void setLink(QObject* holder, const char* name, QObject* linked)
{
    QObject* old = objectProperty(holder, name);
    if (old)
        QObject::disconnect(old, &QObject::destroyed, holder, nullptr);
    holder->setProperty(name, linked ? QVariant::fromValue(linked) : QVariant());
    if (linked)
        QObject::connect(linked, &QObject::destroyed, holder,
                         [holder, name] { holder->setProperty(name, QVariant()); });
}

// The widget a window's chain starts from: its focus widget, but for a menu bar. A menu bar keeps
// the focus its menus took while the user walks them with the keys, even once another window is
// key: the window's last other focus widget stands for it.
QWidget* chainFocus(QWidget* window)
{
    QWidget* focus = window->focusWidget();
    if (!qobject_cast<QMenuBar*>(focus))
        return focus;
    auto* before = qobject_cast<QWidget*>(objectProperty(window, kLastFocus));
    return before && before->window() == window ? before : nullptr;
}

void appendWindowChain(QList<QObject*>& chain, QWidget* window)
{
    if (!window)
        return;
    for (QWidget* widget = chainFocus(window); widget && widget != window; widget = widget->parentWidget()) {
        if (QObject* editor = ActionRouter::fieldEditor(widget))
            chain.append(editor);
        chain.append(widget);
        if (QObject* next = ActionRouter::nextResponder(widget))
            chain.append(next);
    }
    chain.append(window);
    if (QObject* controller = ActionRouter::windowController(window)) {
        chain.append(controller);
        if (QObject* document = ActionRouter::document(controller))
            chain.append(document);
    }
}

bool isMainWindowCandidate(const QWidget* window)
{
    const Qt::WindowType type = window->windowType();
    return (type == Qt::Window || type == Qt::Dialog) && !ActionRouter::isPanel(window) &&
           !window->inherits("QDialog");
}

// A window's chain, a panel's followed by the main window's; each responder once.
void appendKeyChain(QList<QObject*>& chain, QWidget* window)
{
    if (!window)
        return;
    QList<QObject*> links;
    appendWindowChain(links, window);
    if (ActionRouter::isPanel(window) && g_mainWindow && g_mainWindow != window)
        appendWindowChain(links, g_mainWindow);
    for (QObject* link : std::as_const(links)) {
        if (!chain.contains(link))
            chain.append(link);
    }
}

// The window a widget sits in; a pop-up menu belongs to the window it opened from.
QWidget* owningWindow(QWidget* widget)
{
    QWidget* window = widget ? widget->window() : nullptr;
    while (window && (window->windowType() == Qt::Popup || window->inherits("QMenu")))
        window = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    return window;
}

// The window a sender belongs to: a widget's own, an action's through its parent or
// else the widgets showing it, when they all sit in one window. Null when none or
// several (the main menu's items, shared by every window's menu bar).
QWidget* senderWindow(QObject* sender)
{
    if (!sender)
        return nullptr;
    if (sender->isWidgetType())
        return owningWindow(static_cast<QWidget*>(sender));
    auto* action = qobject_cast<QAction*>(sender);
    if (!action)
        return nullptr;
    if (QObject* parent = action->parent(); parent && parent->isWidgetType()) {
        if (QWidget* window = owningWindow(static_cast<QWidget*>(parent)))
            return window;
    }
    QWidget* found = nullptr;
    const auto shownIn = action->associatedObjects();
    for (QObject* object : shownIn) {
        if (!object->isWidgetType())
            continue;
        QWidget* window = owningWindow(static_cast<QWidget*>(object));
        if (!window || (found && found != window))
            return nullptr;
        found = window;
    }
    return found;
}

// A text field with a next responder hands on undo, redo and copy when it has nothing
// to undo, redo or copy; the keys that would change what the next responder holds stay
// in the field whatever it holds: Select All in an empty field must not choose all the
// next responder's things (for the next typed value to change them all), nor Paste
// without text put things in, nor Cut or Delete take them away.
bool passesOn(const QObject* responder, const QString& selector)
{
    static const QSet<QString> handed{QStringLiteral("undo:"), QStringLiteral("redo:"),
                                      QStringLiteral("copy:")};
    if (!responder->isWidgetType() || !handed.contains(selector) ||
        !ActionRouter::nextResponder(static_cast<const QWidget*>(responder)))
        return false;
    auto* field = const_cast<QObject*>(responder);
    return TextResponder::respondsTo(field, selector) && !TextResponder::validate(field, selector);
}

bool matchesShortcut(const QAction* action, const QKeySequence& pressed)
{
    const auto shortcuts = action->shortcuts();
    for (const QKeySequence& shortcut : shortcuts) {
        if (shortcut.matches(pressed) == QKeySequence::ExactMatch)
            return true;
    }
    return false;
}

bool invoke(QObject* receiver, const QString& selector, QObject* sender)
{
    const int index = actionMethodIndex(receiver->metaObject(), selector);
    if (index < 0)
        return TextResponder::perform(receiver, selector) || WindowResponder::perform(receiver, selector);
    return receiver->metaObject()->method(index).invoke(receiver, Qt::DirectConnection,
                                                        Q_ARG(QObject*, sender));
}

// Escape closing a menu of the menu bar leaves the bar in its keyboard mode, taking the window's keys
// until a second Escape (a click on the title strip does not end it). Once no menu is open any more,
// the keys go back to the widget that had them: the text being edited goes on taking the letters.
void releaseMenuBarKeys()
{
    if (QApplication::activePopupWidget())
        return; // a menu of the bar leads to the next (walking them with the arrow keys)
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        auto* bar = qobject_cast<QMenuBar*>(window->focusWidget());
        if (!bar)
            continue;
        // The bar leaves its keyboard mode as it loses the focus.
        if (QWidget* before = chainFocus(window))
            before->setFocus(Qt::MenuBarFocusReason);
        else
            bar->clearFocus();
    }
}

QWidget* nextMainWindow()
{
    for (auto it = g_formerMainWindows.crbegin(); it != g_formerMainWindows.crend(); ++it) {
        QWidget* window = it->data();
        if (window && window != g_mainWindow.data() && window->isVisible() && !ActionRouter::isPanel(window))
            return window;
    }
    return nullptr;
}

// Follows the key window, validates shortcuts before they fire, and asks for
// the update pass after input.
class Watcher : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::WindowActivate:
            if (watched->isWidgetType()) {
                auto* widget = static_cast<QWidget*>(watched);
                if (widget->isWindow() && isMainWindowCandidate(widget)) {
                    g_formerMainWindows.removeIf(
                        [widget](const QPointer<QWidget>& former) { return !former || former == widget; });
                    g_formerMainWindows.append(widget);
                    g_mainWindow = widget;
                }
            }
            break;
        case QEvent::Hide:
            if (watched == g_mainWindow.data())
                g_mainWindow = nextMainWindow();
            else if (qobject_cast<QMenu*>(watched))
                // The bar takes the keys only after its menu has hidden.
                QTimer::singleShot(0, this, releaseMenuBarKeys);
            break;
        case QEvent::ShortcutOverride: {
            auto* key = static_cast<QKeyEvent*>(event);
            const QKeySequence pressed(key->keyCombination());
            const auto actions = g_routedActions;
            bool passed = false;
            for (QAction* action : actions) {
                if (matchesShortcut(action, pressed)) {
                    ActionRouter::validate(action);
                    passed = passed || passesOn(watched, ActionRouter::selector(action));
                }
            }
            // The field does not claim the key: the item's shortcut sends it along the chain.
            if (passed) {
                key->ignore();
                return true;
            }
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            ActionRouter::setNeedsUpdate();
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

QAction* ActionRouter::makeAction(const QString& title, const QString& selector, int tag, QObject* parent)
{
    auto* action = new QAction(literalTitle(title), parent);
    adopt(action, selector, tag);
    return action;
}

void ActionRouter::setTitle(QAction* action, const QString& title)
{
    action->setText(literalTitle(title));
}

QString ActionRouter::literalTitle(const QString& title)
{
    return QString(title).replace(QLatin1Char('&'), QLatin1String("&&"));
}

void ActionRouter::adopt(QAction* action, const QString& selector, int tag)
{
    install();
    const bool routed = action->property(kSelector).isValid();
    action->setProperty(kSelector, selector);
    action->setProperty(kTag, tag);
    action->setObjectName(selector);
    if (routed)
        return;
    g_routedActions.insert(action);
    QObject::connect(action, &QObject::destroyed, [action] { g_routedActions.remove(action); });
    QObject::connect(action, &QAction::triggered, action,
                     [action] { sendAction(ActionRouter::selector(action), target(action), action); });
}

QString ActionRouter::selector(const QAction* action)
{
    return action->property(kSelector).toString();
}

int ActionRouter::tag(const QAction* action)
{
    return action->property(kTag).toInt();
}

void ActionRouter::setTag(QAction* action, int tag)
{
    action->setProperty(kTag, tag);
}

void ActionRouter::setState(QAction* action, int state)
{
    action->setProperty(kState, state);
    if (state != OffState)
        action->setCheckable(true);
    if (action->isCheckable())
        action->setChecked(state != OffState);
}

int ActionRouter::state(const QAction* action)
{
    return action->property(kState).toInt();
}

void ActionRouter::setRepresentedObject(QAction* action, const QVariant& object)
{
    action->setProperty(kRepresented, object);
}

QVariant ActionRouter::representedObject(const QAction* action)
{
    return action->property(kRepresented);
}

void ActionRouter::setTarget(QAction* action, QObject* target)
{
    setLink(action, kTarget, target);
}

QObject* ActionRouter::target(const QAction* action)
{
    return objectProperty(action, kTarget);
}

bool ActionRouter::respondsTo(const QObject* object, const QString& selector)
{
    if (!object)
        return false;
    return actionMethodIndex(object->metaObject(), selector) >= 0 ||
           TextResponder::respondsTo(object, selector) || WindowResponder::respondsTo(object, selector);
}

QList<QObject*> ActionRouter::responderChain(QObject* sender)
{
    QList<QObject*> chain;
    QWidget* key = QApplication::activeWindow();
    if (!key)
        key = g_mainWindow;
    QWidget* own = senderWindow(sender);
    appendKeyChain(chain, own);
    if (own != key)
        appendKeyChain(chain, key);
    if (g_applicationController)
        chain.append(g_applicationController);
    return chain;
}

QObject* ActionRouter::targetForAction(const QString& selector, QObject* target, QObject* sender)
{
    if (target)
        return respondsTo(target, selector) ? target : nullptr;
    const auto chain = responderChain(sender);
    for (QObject* responder : chain) {
        if (respondsTo(responder, selector) && !passesOn(responder, selector))
            return responder;
    }
    return nullptr;
}

bool ActionRouter::sendAction(const QString& selector, QObject* target, QObject* sender)
{
    QObject* receiver = targetForAction(selector, target, sender);
    if (!receiver)
        return false;
    const bool sent = invoke(receiver, selector, sender);
    setNeedsUpdate();
    return sent;
}

bool ActionRouter::validate(QAction* action)
{
    const QString name = selector(action);
    bool enabled = false;
    if (!name.isEmpty()) {
        if (QObject* receiver = targetForAction(name, target(action), action)) {
            const int index = validateMethodIndex(receiver->metaObject());
            if (actionMethodIndex(receiver->metaObject(), name) < 0)
                enabled =
                    !TextResponder::respondsTo(receiver, name) || TextResponder::validate(receiver, name);
            else if (index >= 0)
                receiver->metaObject()->method(index).invoke(
                    receiver, Qt::DirectConnection, Q_RETURN_ARG(bool, enabled), Q_ARG(QAction*, action));
            else
                enabled = true;
        }
    } else {
        enabled = action->isEnabled();
    }
    action->setEnabled(enabled);
    return enabled;
}

void ActionRouter::attachMenu(QMenu* menu)
{
    install();
    if (!menu->property(kAttachedMenu).toBool()) {
        menu->setProperty(kAttachedMenu, true);
        QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { validateMenu(menu); });
    }
    validateMenu(menu);
}

void ActionRouter::validateMenu(QMenu* menu)
{
    const auto actions = menu->actions();
    for (QAction* action : actions) {
        if (!action->isSeparator() && !action->menu() && action->property(kSelector).isValid())
            validate(action);
    }
}

void ActionRouter::setFieldEditor(QWidget* widget, QObject* editor)
{
    setLink(widget, kFieldEditor, editor);
}

QObject* ActionRouter::fieldEditor(const QWidget* widget)
{
    return objectProperty(widget, kFieldEditor);
}

void ActionRouter::setNextResponder(QWidget* widget, QObject* next)
{
    install();
    if (objectProperty(widget, kNextResponder) != next)
        setLink(widget, kNextResponder, next);
}

QObject* ActionRouter::nextResponder(const QWidget* widget)
{
    return objectProperty(widget, kNextResponder);
}

void ActionRouter::setWindowController(QWidget* window, QObject* controller)
{
    install();
    setLink(window, kWindowController, controller);
}

QObject* ActionRouter::windowController(const QWidget* window)
{
    return objectProperty(window, kWindowController);
}

void ActionRouter::setDocument(QObject* windowController, QObject* document)
{
    setLink(windowController, kDocument, document);
}

QObject* ActionRouter::document(const QObject* windowController)
{
    return objectProperty(windowController, kDocument);
}

QWidget* ActionRouter::documentWindow(const QObject* document)
{
    if (!document || !qApp)
        return nullptr;
    QWidget* hidden = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (ActionRouter::document(windowController(window)) != document)
            continue;
        if (window->isVisible())
            return window;
        hidden = hidden ? hidden : window;
    }
    return hidden;
}

void ActionRouter::setPanel(QWidget* window, bool panel)
{
    install();
    window->setProperty(kPanel, panel);
    if (panel && g_mainWindow == window)
        g_mainWindow = nullptr;
}

bool ActionRouter::isPanel(const QWidget* window)
{
    return window->property(kPanel).toBool() || window->windowType() == Qt::Tool;
}

QWidget* ActionRouter::mainWindow()
{
    return g_mainWindow;
}

void ActionRouter::setApplicationController(QObject* controller)
{
    install();
    g_applicationController = controller;
}

QObject* ActionRouter::applicationController()
{
    return g_applicationController;
}

void ActionRouter::setNeedsUpdate()
{
    if (g_updatePending || !QCoreApplication::instance())
        return;
    g_updatePending = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        if (g_updatePending)
            updateWindows();
    });
}

void ActionRouter::updateWindows()
{
    g_updatePending = false;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (!window->isVisible())
            continue;
        const auto toolBars = window->findChildren<QToolBar*>();
        for (QToolBar* toolBar : toolBars) {
            if (!toolBar->isVisible())
                continue;
            // A tool bar with items beyond its actions validates them itself.
            const int own = toolBar->metaObject()->indexOfMethod("validateVisibleItems()");
            if (own >= 0) {
                toolBar->metaObject()->method(own).invoke(toolBar, Qt::DirectConnection);
                continue;
            }
            const auto actions = toolBar->actions();
            for (QAction* action : actions) {
                if (action->property(kSelector).isValid())
                    validate(action);
            }
        }
        if (QObject* controller = windowController(window)) {
            if (respondsTo(controller, QStringLiteral("windowDidUpdate:")))
                invoke(controller, QStringLiteral("windowDidUpdate:"), window);
        }
    }
    g_updatePending = false;
}

void ActionRouter::install()
{
    static QPointer<Watcher> watcher;
    if (watcher || !qApp)
        return;
    watcher = new Watcher(qApp);
    qApp->installEventFilter(watcher);
    if (auto* application = qobject_cast<QApplication*>(qApp))
        QObject::connect(application, &QApplication::focusChanged, watcher, [](QWidget*, QWidget* now) {
            if (now && !qobject_cast<QMenuBar*>(now))
                setLink(now->window(), kLastFocus, now);
        });
}

void ActionRouter::reset()
{
    g_mainWindow = nullptr;
    g_formerMainWindows.clear();
    g_applicationController = nullptr;
    g_updatePending = false;
}

} // namespace sw
