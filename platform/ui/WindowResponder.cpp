/*
 * Answers three window-level action selectors for objects that are top-level widgets. One function
 * tells whether an object takes a selector; the other carries it out, or returns false and does
 * nothing when the object or the selector does not qualify.
 */
#include "platform/ui/WindowResponder.h"

#include "platform/ui/WindowFrames.h"

#include <QWidget>

namespace sw::WindowResponder {

namespace {

QWidget* asWindow(const QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    // isWidgetType() makes the downcast valid; the const_cast lets the const query and perform
    // share this helper.
    auto* widget = static_cast<QWidget*>(const_cast<QObject*>(object));
    return widget->isWindow() ? widget : nullptr;
}

bool isWindowAction(const QString& selector)
{
    return selector == QLatin1String("performClose:") || selector == QLatin1String("performMiniaturize:") ||
           selector == QLatin1String("performZoom:");
}

} // namespace

bool respondsTo(const QObject* object, const QString& selector)
{
    return isWindowAction(selector) && asWindow(object);
}

bool perform(QObject* object, const QString& selector)
{
    QWidget* window = asWindow(object);
    if (!window || !isWindowAction(selector))
        return false;
    if (selector == QLatin1String("performClose:"))
        window->close();
    else if (selector == QLatin1String("performMiniaturize:"))
        window->showMinimized();
    else
        WindowFrames::zoom(window);
    return true;
}

} // namespace sw::WindowResponder
