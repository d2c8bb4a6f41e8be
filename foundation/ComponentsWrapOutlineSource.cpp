/*
 * Turns the wrapping paths that an unowned components interface finds for a request into outlines
 * appended to the caller's list.
 */
#include "foundation/ComponentsWrapOutlineSource.h"

#include "base/CFTComponentsInterface.h"
#include "foundation/CDDWrappingPath.h"

void ComponentsWrapOutlineSource::appendOutlines(const Request& request,
                                                 std::vector<WrapOutline>& outlines) const
{
    if (!m_components)
        return;
    const std::vector<CDDWrappingPath*> paths = m_components->GetIntersectPathForRect(
        request.rect, request.origin.x(), request.origin.y(), request.centre.x(), request.centre.y(),
        request.angle, request.requester, textWrap(request.mode));
    for (const CDDWrappingPath* path : paths) {
        // The outline points at the path's flattened data and is usable only while that exists.
        if (path)
            outlines.push_back({&path->getFlattenedPath(), path->getWrapType()});
    }
}
