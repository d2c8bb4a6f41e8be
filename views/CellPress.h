#pragma once
// A press on a grid cell, followed to a click or a drag: a press moved past
// the platform's drag distance is a drag, a release before that a click.

#include <QPoint>

class QMouseEvent;

namespace sw {

struct CellPress
{
    int cell = -1; // the pressed cell, or -1
    QPoint point;

    // Follows a left press on the cell (-1: none).
    void press(const QMouseEvent* event, int pressed);
    // The cell to drag when the press has moved far enough; -1 otherwise.
    int dragged(const QMouseEvent* event);
    // The clicked cell, or -1.
    int released();
};

} // namespace sw
