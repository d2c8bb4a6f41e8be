#pragma once
// A picture grid inside a scroll area: the area shows it at its own size,
// without frame, background or horizontal scrolling, and tells it the
// viewport's new sizes so that its columns follow the width.

#include <QSize>
#include <QSizeF>

#include <optional>

class QEvent;
class QObject;
class QScrollArea;
class QWidget;

namespace sw::GridScrollArea {

void adopt(QScrollArea* area, QWidget* grid);

// The grid's size for its cells: as wide as the view at least (a column cut at its edge stays
// cut), as high as its rows.
QSize gridSize(int cells, int columns, const QScrollArea* area);

struct Resize
{
    QSizeF newSize;
    QSizeF oldSize; // (0, 0) for the first size, which is no live resize
    bool live = false;
};
// The viewport's resize the event is, if it is one. The viewport is compared,
// never called: its area may be in the middle of being destroyed.
std::optional<Resize> viewportResize(const QObject* viewport, const QObject* watched, const QEvent* event);

} // namespace sw::GridScrollArea
