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

// Hands the keys back to the window that had them when the panel is activated though the user did
// not mean to give it the keys: as it appears (an activation before its first paint comes from its
// showing: the user has not seen it yet), or late for the click that made a choice with the mouse,
// which gives the keys back (an activation before the next press in the panel comes from that click).
class KeysStay : public QObject
{
public:
    enum Until { FirstPaint, NextPress };

    explicit KeysStay(QWidget* panel) : QObject(panel), m_panel(panel)
    {
        setObjectName(QStringLiteral("swKeysStay"));
    }
    static KeysStay* of(QWidget* panel)
    {
        auto* keys = panel->findChild<KeysStay*>(QStringLiteral("swKeysStay"), Qt::FindDirectChildrenOnly);
        return keys ? keys : new KeysStay(panel);
    }
    void arm(QWidget* holder, Until until)
    {
        disarm();
        if (!holder || holder == m_panel)
            return;
        m_holder = holder;
        m_until = until;
        m_armed = true;
        // A press reaches the panel's children, not the panel: the application's events are watched.
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != m_panel)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            disarm();
            break;
        case QEvent::Hide:
            if (watched == m_panel)
                disarm();
            break;
        case QEvent::Paint:
            if (watched == m_panel && m_until == FirstPaint)
                disarm();
            break;
        case QEvent::WindowActivate:
            if (watched == m_panel) {
                const QPointer<QWidget> holder = m_holder;
                disarm();
                if (holder && holder->isVisible())
                    holder->activateWindow();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void disarm()
    {
        if (m_armed)
            qApp->removeEventFilter(this);
        m_armed = false;
        m_holder = nullptr;
    }

    QWidget* m_panel;
    QPointer<QWidget> m_holder;
    Until m_until = FirstPaint;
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
        KeysStay::of(panel)->arm(QApplication::activeWindow(), KeysStay::FirstPaint);
        panel->show();
    }
    panel->raise();
}

bool giveKeysBack(QWidget* panel)
{
    QWidget* main = ActionRouter::mainWindow();
    if (!main || !main->isVisible() || !panel)
        return false;
    if (panel->isActiveWindow())
        main->activateWindow();
    else // the click that made the choice activates the panel yet, on a busy machine
        KeysStay::of(panel)->arm(main, KeysStay::NextPress);
    return true;
}

} // namespace sw::ToolWindows
