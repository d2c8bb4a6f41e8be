#pragma once
// Helpers of the component tests: a component written into a fresh flat
// archive, a reading archive on a dictionary, a component drawn off screen.
#include "ComponentArchiving.h"
#include "foundation/CCRenderingView.h"
#include "foundation/CDDArchive.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/components/CFTViewContext.h"

#include <QImage>
#include <QVariantMap>

namespace componenttest {

using sw::test::reading;
using sw::test::written;

// A view resizing a group (smart selection) with the given rectangle.
class GroupView : public CFTViewContext
{
public:
    explicit GroupView(const QRectF& group) : group(group) {}
    double zoom() const override { return 1; }
    bool isGroupMode() const override { return true; }
    QRectF groupRect() const override { return group; }
    QRectF group;
};

// The components drawn as for printing into the page frame (0, 0, width,
// height) at scale pixels per point, transparent where nothing is drawn.
inline QImage rendered(std::vector<CFTComponent*> components, const QSizeF& page, double scale = 1.0)
{
    CCRenderingView::Components list(components.begin(), components.end());
    CCRenderingView view(QRectF(QPointF(0, 0), page), 0, list, {}, nullptr, false, 0, false, false, true,
                         false, 72, nullptr);
    return view.image(scale);
}

} // namespace componenttest
