#include "platform/WindowPlacement.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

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

bool coversAny(const QRect& frame, const QList<QRect>& frames)
{
    return std::any_of(frames.cbegin(), frames.cend(),
                       [&](const QRect& other) { return frame.intersects(other); });
}

// The panel in the column starting at x beside the owner: level with the owner's top, else below
// one of the other panels; none when it fits nowhere there.
std::optional<QRect> inColumn(int x, const QRect& owner, const Panel& request)
{
    const QRect& area = request.area;
    QList<int> belowOthers;
    for (const QRect& other : request.others)
        belowOthers.append(other.y() + other.height() + kGap);
    std::sort(belowOthers.begin(), belowOthers.end());
    QList<int> tops{owner.y()};
    tops.append(belowOthers);
    for (const int top : std::as_const(tops)) {
        const QRect place(QPoint(x, clampedStart(top, request.panel.height(), area.y(), area.height())),
                          request.panel.size());
        if (area.contains(place) && !place.intersects(owner) && !coversAny(place, request.others))
            return place;
    }
    return std::nullopt;
}

// The title strip of one of the windows would lie under the frame's.
bool hidesTitle(const QRect& frame, const QList<QRect>& windows, int step)
{
    return std::any_of(windows.cbegin(), windows.cend(), [&](const QRect& other) {
        return std::abs(frame.x() - other.x()) < step && std::abs(frame.y() - other.y()) < step;
    });
}

// The panel moved down (else up), as little as it takes, off the title strips of the other panels
// it would cover, whole in the area; none when no such place is found.
std::optional<QRect> offTitleStrips(const QRect& panel, const Panel& request)
{
    QRect moved = panel;
    for (qsizetype tries = 0; tries <= request.others.size(); ++tries) {
        std::optional<QRect> covered;
        for (const QRect& other : request.others) {
            const QRect strip(other.x(), other.y(), other.width(), std::min(request.title, other.height()));
            if (moved.intersects(strip)) {
                covered = strip;
                break;
            }
        }
        if (!covered)
            return moved;
        const QRect below = moved.translated(0, covered->bottom() + 1 - moved.y());
        const QRect above = moved.translated(0, covered->y() - kGap - (moved.y() + moved.height()));
        if (request.area.contains(below))
            moved = below;
        else if (request.area.contains(above))
            moved = above;
        else
            return std::nullopt;
    }
    return std::nullopt;
}

// Where no side has room: the panel over the owner's content, clear of the other panels (a panel over
// another may open beneath it, its title strip hidden), at the content's right edge, else its left, as
// high as it can stand; none when no such place is found.
std::optional<QRect> overOwner(const Panel& request)
{
    const QRect content = request.ownerContent.isEmpty() ? request.owner : request.ownerContent;
    const QSize size = request.panel.size();
    QList<int> tops{content.y()};
    for (const QRect& other : request.others) {
        if (const int below = other.y() + other.height() + kGap; below > content.y())
            tops.append(below);
    }
    std::sort(tops.begin(), tops.end());
    for (const int x : {content.x() + content.width() - size.width(), content.x()}) {
        for (const int top : std::as_const(tops)) {
            const QRect place(QPoint(x, top), size);
            if (request.area.contains(place) && content.contains(place) && !coversAny(place, request.others))
                return place;
        }
    }
    return std::nullopt;
}

// A panel the frame (the opening window moved, perhaps narrowed) covers beyond its content.
bool inTheWay(const QRect& panel, const QRect& frame, const Opening& request)
{
    return panel.intersects(frame) && (request.content.isEmpty() ||
                                       !contentMoved(request.frame, request.content, frame).contains(panel));
}

bool panelsInTheWay(const QRect& frame, const Opening& request)
{
    return std::any_of(request.panels.cbegin(), request.panels.cend(),
                       [&](const QRect& panel) { return inTheWay(panel, frame, request); });
}

// The frame narrowed, no further than the minimum width, to stand a gap clear of each panel in its way
// that it can: a panel towards its right edge pushes that edge back, one towards its left edge that one
// (a panel over its middle, or one it would have to narrow too far for, stays where it is).
QRect narrowedOffPanels(const QRect& frame, const Opening& request)
{
    QRect narrowed = frame;
    for (const QRect& panel : request.panels) {
        if (!inTheWay(panel, narrowed, request))
            continue;
        QRect off = narrowed;
        if (panel.center().x() >= frame.center().x())
            off.setRight(std::min(off.right(), panel.x() - kGap - 1));
        else
            off.setLeft(std::max(off.left(), panel.x() + panel.width() + kGap));
        if (off.width() >= request.minimumWidth && request.minimumWidth > 0 && !off.intersects(panel))
            narrowed = off;
    }
    return narrowed;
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

SideBySide beside(const Panel& request)
{
    // Where nothing better is found, it still shows the other panels' title strips; over another
    // panel or the owner's bars, it stands over the owner's content clear of the panels where it can.
    const QRect kept = offTitleStrips(request.panel, request).value_or(request.panel);
    const bool keptClear = !coversAny(kept, request.others) &&
                           (request.ownerContent.isEmpty() || !kept.intersects(request.owner) ||
                            request.ownerContent.contains(kept));
    const SideBySide unchanged{keptClear ? kept : overOwner(request).value_or(kept), request.owner};
    if (!request.panel.intersects(request.owner) && !coversAny(request.panel, request.others))
        return {kept, request.owner};
    const QRect& owner = request.owner;
    const int width = request.panel.width();
    for (const int x : {owner.x() + owner.width() + kGap, owner.x() - kGap - width}) {
        if (const auto place = inColumn(x, owner, request))
            return {*place, owner};
    }
    // Neither side has room, but the area may hold both: the owner makes room at its right,
    // narrower where it may be (a document window saved on a larger screen).
    const QRect& area = request.area;
    int ownerWidth = owner.width();
    if (ownerWidth + kGap + width > area.width() && request.ownerMinimumWidth > 0)
        ownerWidth = std::max(request.ownerMinimumWidth, area.width() - kGap - width);
    if (ownerWidth + kGap + width > area.width())
        return unchanged;
    const QRect moved(clampedStart(owner.x(), ownerWidth + kGap + width, area.x(), area.width()), owner.y(),
                      ownerWidth, owner.height());
    if (coversAny(moved, request.others))
        return unchanged;
    if (const auto place = inColumn(moved.x() + moved.width() + kGap, moved, request))
        return {*place, moved};
    return unchanged;
}

QRect cascaded(const Opening& request)
{
    const int step = std::max(request.step, 1);
    // Off the panels as far as it can be narrowed, its title strip still clear of the others'.
    const auto offPanels = [&](const QRect& frame) {
        const QRect narrowed = narrowedOffPanels(frame, request);
        return hidesTitle(narrowed, request.windows, step) ? frame : narrowed;
    };
    if (!hidesTitle(request.frame, request.windows, step))
        return offPanels(request.frame);
    // Upwards only where no step downwards shows the other title strips.
    static constexpr std::array<QPoint, 3> kDownwards{{{1, 1}, {-1, 1}, {0, 1}}};
    static constexpr std::array<QPoint, 3> kUpwards{{{1, -1}, {-1, -1}, {0, -1}}};
    const int furthest = (request.area.width() + request.area.height()) / step + 1;
    for (int steps = 1; steps <= furthest; ++steps) {
        for (const auto& directions : {kDownwards, kUpwards}) {
            std::optional<QRect> clear;
            std::optional<QRect> first;
            for (const QPoint direction : directions) {
                const QRect moved = fitted(request.frame.translated(direction * (steps * step)),
                                           request.frame.size(), request.area);
                if (hidesTitle(moved, request.windows, step))
                    continue;
                if (!panelsInTheWay(moved, request))
                    return moved;
                const QRect narrowed = offPanels(moved);
                if (!clear && !panelsInTheWay(narrowed, request))
                    clear = narrowed;
                if (!first)
                    first = narrowed;
            }
            if (clear)
                return *clear;
            if (first)
                return *first;
        }
    }
    return request.frame;
}

QRect contentMoved(const QRect& frame, const QRect& content, const QRect& moved)
{
    return QRect(
        QPoint(moved.left() + content.left() - frame.left(), moved.top() + content.top() - frame.top()),
        QPoint(moved.right() - (frame.right() - content.right()),
               moved.bottom() - (frame.bottom() - content.bottom())));
}

QRect zoomed(const Zoom& request)
{
    const QRect& area = request.area;
    QList<QRect> panels;
    // The frame's possible edges: the area's, and a gap beside each panel.
    QList<int> lefts{area.x()};
    QList<int> rights{area.x() + area.width()};
    QList<int> tops{area.y()};
    QList<int> bottoms{area.y() + area.height()};
    for (const QRect& panel : request.panels) {
        if (!panel.intersects(area))
            continue;
        panels.append(panel);
        lefts.append(panel.x() + panel.width() + kGap);
        rights.append(panel.x() - kGap);
        tops.append(panel.y() + panel.height() + kGap);
        bottoms.append(panel.y() - kGap);
    }
    QRect largest;
    qint64 largestArea = 0;
    for (const int left : std::as_const(lefts)) {
        for (const int right : std::as_const(rights)) {
            if (right - left < request.minimum.width())
                continue;
            for (const int top : std::as_const(tops)) {
                for (const int bottom : std::as_const(bottoms)) {
                    const QRect frame(left, top, right - left, bottom - top);
                    if (frame.height() < request.minimum.height() || !area.contains(frame) ||
                        coversAny(frame, panels))
                        continue;
                    if (const qint64 size = qint64(frame.width()) * frame.height(); size > largestArea) {
                        largest = frame;
                        largestArea = size;
                    }
                }
            }
        }
    }
    return largest.isEmpty() ? area : largest;
}

QRect centredOver(const QRect& frame, const QRect& over)
{
    QRect centred = frame;
    centred.moveCenter(over.center());
    return centred;
}

} // namespace sw::WindowPlacement
