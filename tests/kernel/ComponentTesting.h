#pragma once
// Helpers of the component tests: a component written into a fresh flat
// archive, a reading archive on a dictionary, a component drawn off screen.
#include "ComponentArchiving.h"
#include "foundation/CCRenderingView.h"
#include "foundation/CDDArchive.h"
#include "kernel/components/CFTComponent.h"

#include <QImage>
#include <QVariantMap>

namespace componenttest {

using sw::test::reading;
using sw::test::written;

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
