#include "platform/WindowPlacement.h"

#include <algorithm>

namespace sw::WindowPlacement {

namespace {

// Between a panel and the window beside it.
constexpr int kGap = 6;

// The start of a span of `length` inside [low, low + room), as near `wanted` as it can be;
// `low` when the span is longer than the room.
int clampedStart(int wanted, int length, int low, int room)
{
    return std::max(low, std::min(wanted, low + room - length));
}

} // namespace

QRect fitted(const QRect& frame, const QSize& minimum, const QRect& area)
{
    const QSize size(std::max(std::min(frame.width(), area.width()), minimum.width()),
                     std::max(std::min(frame.height(), area.height()), minimum.height()));
    return QRect(QPoint(clampedStart(frame.x(), size.width(), area.x(), area.width()),
                        clampedStart(frame.y(), size.height(), area.y(), area.height())),
                 size);
}

QRect beside(const QRect& panel, const QRect& owner, const QRect& area)
{
    if (!panel.intersects(owner))
        return panel;
    const int top = clampedStart(owner.y(), panel.height(), area.y(), area.height());
    const QRect right(QPoint(owner.x() + owner.width() + kGap, top), panel.size());
    if (area.contains(right))
        return right;
    const QRect left(QPoint(owner.x() - kGap - panel.width(), top), panel.size());
    if (area.contains(left))
        return left;
    return panel;
}

QRect centredOver(const QRect& frame, const QRect& over)
{
    QRect centred = frame;
    centred.moveCenter(over.center());
    return centred;
}

} // namespace sw::WindowPlacement
