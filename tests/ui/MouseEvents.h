#pragma once
// Left-button mouse events at fractional widget points (QTest's take whole pixels).

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace sw::test {

inline void sendMouse(QWidget* widget, QEvent::Type type, const QPointF& point)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, point, widget->mapToGlobal(point), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace sw::test
