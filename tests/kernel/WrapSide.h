#pragma once
// One side's component list as the editing view answers a linked text's wrap
// queries: the outlines of the components above the text at textIndex.
#include "base/CFTComponentsInterface.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/components/TextWrapPaths.h"

#include <cstddef>
#include <vector>

namespace sw::test {

// A component that is nothing but an outline text wraps around; class id 16
// makes it stand for a linked text.
class WrapObstacle : public CFTComponent
{
public:
    WrapObstacle(const QPainterPath& outline, textWrap wrap, int classID = 1)
        : CFTComponent(outline.boundingRect().x(), outline.boundingRect().y(), outline.boundingRect().width(),
                       outline.boundingRect().height()),
          outline(outline), classID(classID)
    {
        mTextWrapType = wrap;
    }
    int getClassID() const override { return classID; }
    // Follows the component when it moves.
    QPainterPath GetPath(CDDDrawer*) override
    {
        return outline.translated(mdOriginX - outline.boundingRect().x(),
                                  mdOriginY - outline.boundingRect().y());
    }
    QPainterPath outline;
    int classID;
};

class WrapSide : public CFTComponentsInterface
{
public:
    std::vector<CDDWrappingPath*> GetIntersectPathForRect(const QRectF& rect, double dx, double dy, double cx,
                                                          double cy, double angle, const void*,
                                                          textWrap wrap) const override
    {
        return textWrapPathsAbove(
            list, textIndex,
            {.rect = rect, .dx = dx, .dy = dy, .cx = cx, .cy = cy, .angle = angle, .wrap = wrap}, nullptr);
    }

    std::vector<CFTComponent*> list;
    std::size_t textIndex = 0;
};

} // namespace sw::test
