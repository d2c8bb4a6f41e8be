/*
 * Keeps the size last asked for apart from the size the widget has. resizeEvent enlarges a widget
 * below the minimum unless m_takingFrame shows that setFrame is at work.
 */
#include "views/CCDMinSizeView.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Truncated toward zero, held within int.
int truncated(double value)
{
    if (!std::isfinite(value))
        return 0;
    return int(std::clamp(std::trunc(value), double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}
} // namespace

void CCDMinSizeView::record(const QSizeF& size)
{
    m_width = truncated(size.width());
    m_height = truncated(size.height());
}

void CCDMinSizeView::setFrame(const QRectF& frame)
{
    record(frame.size());
    m_takingFrame = true;
    setGeometry(frame.toRect());
    m_takingFrame = false;
}

void CCDMinSizeView::setFrameSize(const QSizeF& size)
{
    // Recorded before the limit applies: 40 x 30 is remembered as such while the widget becomes
    // 100 x 50.
    record(size);
    resize(std::max(m_width, kMinWidth), std::max(m_height, kMinHeight));
}

QSize CCDMinSizeView::minimumSizeHint() const
{
    return QWidget::minimumSizeHint().expandedTo(QSize(kMinWidth, kMinHeight));
}

// The correcting resize can bring this handler in again, but the size then passes the test.
void CCDMinSizeView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Any resizing but a frame asked for is the container's: kept to the minimum.
    if (!m_takingFrame && (width() < kMinWidth || height() < kMinHeight))
        resize(std::max(width(), kMinWidth), std::max(height(), kMinHeight));
}
