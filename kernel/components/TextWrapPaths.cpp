/*
 * Collects the outlines a line of linked text has to flow around. The search starts from a text
 * container: the lists are scanned for the linked text owning it, then that list and index go to
 * the filter, which computes the line's test box once and checks the components above the text
 * against it. Nothing is stored between calls, and the returned pointers are borrowed from the
 * components.
 */
#include "kernel/components/TextWrapPaths.h"

#include "base/ComponentTypes.h"
#include "base/GeometryUtils.h"
#include "foundation/CDDWrappingPath.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/components/CFTTextExt.h"

#include <algorithm>

QRectF textWrapTestBox(const TextWrapRequest& request)
{
    // The move comes before the turn, so (cx, cy) is in moved coordinates. A 10 by 2 rectangle at
    // the origin, moved by (5, 0) and turned a quarter about (5, 0), gives a box 2 wide and 10
    // high.
    const QRectF moved = request.rect.translated(request.dx, request.dy);
    double xs[4] = {moved.left(), moved.right(), moved.right(), moved.left()};
    double ys[4] = {moved.top(), moved.top(), moved.bottom(), moved.bottom()};
    if (request.angle != 0) {
        for (int i = 0; i < 4; ++i)
            rotatePoint(&xs[i], &ys[i], request.angle, request.cx, request.cy);
    }
    const float left = float(*std::min_element(xs, xs + 4));
    const float right = float(*std::max_element(xs, xs + 4));
    const float top = float(*std::min_element(ys, ys + 4));
    const float bottom = float(*std::max_element(ys, ys + 4));
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

std::vector<CDDWrappingPath*> textWrapPathsAbove(std::span<CFTComponent* const> list, std::size_t textIndex,
                                                 const TextWrapRequest& request, CDDDrawer* drawer)
{
    std::vector<CDDWrappingPath*> paths;
    // Also protects the loop below: on an empty list size() - 1 would wrap to a huge index.
    if (textIndex >= list.size())
        return paths;
    const QRectF box = textWrapTestBox(request);
    // With five components and the text at index 2, this tests 4, then 3. Stopping above textIndex
    // also keeps the unsigned counter from wrapping.
    for (std::size_t i = list.size() - 1; i > textIndex; --i) {
        CFTComponent* component = list[i];
        if (!component || component->getClassID() == ComponentClass::kLinkedText)
            continue;
        const CDDWrappingPath* path = component->GetPathForTextWrap(drawer);
        if (!path || path->getWrapType() == kWrapNone)
            continue;
        if (request.wrap != kWrapAny && path->getWrapType() != request.wrap)
            continue;
        // Only bounds are compared, so an outline may be returned although its curve misses the
        // line.
        if (!path->getFlattenedPath().bounds().intersects(box))
            continue;
        // The interface hands out its owners' outlines as they are; its readers
        // only read them.
        paths.push_back(const_cast<CDDWrappingPath*>(path));
    }
    return paths;
}

std::vector<CDDWrappingPath*> textWrapPathsAboveOwner(std::span<const std::span<CFTComponent* const>> lists,
                                                      const void* container, const TextWrapRequest& request,
                                                      CDDDrawer* drawer)
{
    if (!container)
        return {};
    for (const std::span<CFTComponent* const> list : lists) {
        // The decrement sits in the condition so that index 0 is visited without the unsigned
        // counter running below it.
        for (std::size_t i = list.size(); i-- > 0;) {
            CFTComponent* component = list[i];
            if (!component || component->getClassID() != ComponentClass::kLinkedText)
                continue;
            const auto* text = dynamic_cast<const CFTTextExt*>(component);
            // The first owner found ends the search, even when nothing above it needs wrapping;
            // components in other lists do not count.
            if (text && text->hasTextContainer(container))
                return textWrapPathsAbove(list, i, request, drawer);
        }
    }
    return {};
}
