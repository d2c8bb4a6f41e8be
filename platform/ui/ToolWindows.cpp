#include "platform/ui/ToolWindows.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace sw::ToolWindows {

namespace {
const QWidget* g_mappedAgain = nullptr;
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
        panel->show();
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

} // namespace sw::ToolWindows
