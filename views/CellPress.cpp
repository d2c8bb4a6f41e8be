/*
 * Tells a click from a drag through one field, the pressed cell, which press() sets and dragged()
 * or released() takes.
 */
#include "views/CellPress.h"

#include <QApplication>
#include <QMouseEvent>

#include <utility>

namespace sw {

void CellPress::press(const QMouseEvent* event, int pressed)
{
    cell = event->button() == Qt::LeftButton ? pressed : -1;
    point = event->position().toPoint();
}

int CellPress::dragged(const QMouseEvent* event)
{
    if (cell < 0 ||
        (event->position().toPoint() - point).manhattanLength() < QApplication::startDragDistance())
        return -1;
    // Taking the cell ends the press, so the release after a drag gives no click.
    return std::exchange(cell, -1);
}

int CellPress::released()
{
    return std::exchange(cell, -1);
}

} // namespace sw
