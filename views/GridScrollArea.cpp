#include "views/GridScrollArea.h"

#include "catalogues/CCPictGridModel.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace sw::GridScrollArea {

void adopt(QScrollArea* area, QWidget* grid)
{
    area->setWidget(grid);
    area->setWidgetResizable(false);
    area->setFrameShape(QFrame::NoFrame);
    area->viewport()->setAutoFillBackground(false);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A column cut at the view's edge makes the grid wider than the view: no swipe, Shift and wheel,
    // or arrow key may slide it sideways, so the range the area gives the hidden bar is taken back.
    QScrollBar* across = area->horizontalScrollBar();
    QObject::connect(across, &QAbstractSlider::rangeChanged, across, [across](int minimum, int maximum) {
        if (minimum != 0 || maximum != 0)
            across->setRange(0, 0);
    });
    area->viewport()->installEventFilter(grid);
}

QSize gridSize(int cells, int columns, const QScrollArea* area)
{
    const QSizeF size = CCPictGridModel::gridSize(cells, columns, CCPictGridModel::kCellShift);
    int shown = int(std::ceil(size.width()));
    if (area)
        shown = qMax(shown, area->viewport()->width());
    return {shown, int(std::ceil(size.height()))};
}

std::optional<Resize> viewportResize(const QObject* viewport, const QObject* watched, const QEvent* event)
{
    if (!viewport || watched != viewport || event->type() != QEvent::Resize)
        return std::nullopt;
    const auto* resize = static_cast<const QResizeEvent*>(event);
    // The first size is no live resize: the columns are free to follow it.
    const bool first = !resize->oldSize().isValid();
    return Resize{QSizeF(resize->size()), first ? QSizeF(0, 0) : QSizeF(resize->oldSize()), !first};
}

} // namespace sw::GridScrollArea
