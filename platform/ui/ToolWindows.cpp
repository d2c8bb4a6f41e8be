#include "platform/ui/ToolWindows.h"

#include "platform/ui/ActionRouter.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace sw::ToolWindows {

namespace {
const QWidget* g_mappedAgain = nullptr;

// Hands the keys back to the window that had them when the panel is activated as it appears:
// an activation before the panel's first paint comes from its showing, not from the user, who
// has not seen it yet.
class KeysStay : public QObject
{
public:
    explicit KeysStay(QWidget* panel) : QObject(panel)
    {
        setObjectName(QStringLiteral("swKeysStay"));
        panel->installEventFilter(this);
    }
    void arm(QWidget* holder)
    {
        m_holder = holder;
        m_armed = holder != nullptr;
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!m_armed)
            return false;
        if (event->type() == QEvent::Paint || event->type() == QEvent::Hide) {
            m_armed = false;
        } else if (event->type() == QEvent::WindowActivate) {
            m_armed = false;
            if (m_holder && m_holder->isVisible())
                m_holder->activateWindow();
        }
        return false;
    }

private:
    QPointer<QWidget> m_holder;
    bool m_armed = false;
};

} // namespace

void keepAbove(QWidget* panel, QWidget* owner)
{
    if (!panel)
        return;
    QWindow* ownerHandle = nullptr;
    if (owner) {
        owner = owner->window();
        owner->winId();
        ownerHandle = owner->windowHandle();
    }
    if (panel->windowType() != Qt::Tool)
        panel->setWindowFlags((panel->windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool);
    panel->winId();
    QWindow* handle = panel->windowHandle();
    if (!handle || handle->transientParent() == ownerHandle)
        return;
    const bool shown = panel->isVisible();
    const QRect frame = panel->geometry();
    if (shown)
        panel->hide();
    handle->setTransientParent(ownerHandle);
    if (shown) {
        panel->setGeometry(frame);
        g_mappedAgain = panel;
        showWithoutKeys(panel);
        g_mappedAgain = nullptr;
    }
}

QWidget* owner(const QWidget* panel)
{
    const QWindow* handle = panel ? panel->windowHandle() : nullptr;
    const QWindow* parent = handle ? handle->transientParent() : nullptr;
    if (!parent)
        return nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->windowHandle() == parent)
            return window;
    return nullptr;
}

bool isMappedAgain(const QWidget* panel)
{
    return panel && panel == g_mappedAgain;
}

void showWithoutKeys(QWidget* panel)
{
    if (!panel)
        return;
    panel->setAttribute(Qt::WA_ShowWithoutActivating);
    if (!panel->isVisible()) {
        auto* keys = panel->findChild<KeysStay*>(QStringLiteral("swKeysStay"), Qt::FindDirectChildrenOnly);
        if (!keys)
            keys = new KeysStay(panel);
        QWidget* holder = QApplication::activeWindow();
        keys->arm(holder != panel ? holder : nullptr);
        panel->show();
    }
    panel->raise();
}

bool giveKeysBack(QWidget* panel)
{
    QWidget* main = ActionRouter::mainWindow();
    if (!main || !main->isVisible() || !panel || !panel->isActiveWindow())
        return false;
    main->activateWindow();
    return true;
}

} // namespace sw::ToolWindows
