/*
 * Paints a frame out of one-unit strips over the window background, and a rule above the page
 * control while there is one.
 */
#include "app/CCDAssDocPreview.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

const QColor kLightGrey = QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3);
const QColor kDarkGrey = QColor::fromRgbF(1.0 / 3, 1.0 / 3, 1.0 / 3);

} // namespace

void CCDAssDocPreview::setPageControl(QWidget* pageControl)
{
    m_pageControl = pageControl;
    update();
}

void CCDAssDocPreview::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().window());
    const int w = width();
    const int h = height();
    painter.fillRect(0, 0, 1, h, kLightGrey);     // left
    // The order settles the corners: this covers the left strip's top end, and the right strip
    // later covers this one's end.
    painter.fillRect(0, 0, w, 1, kDarkGrey);      // top
    painter.fillRect(0, h - 1, w, 1, kLightGrey); // bottom
    painter.fillRect(w - 1, 0, 1, h, kLightGrey); // right
    if (!m_pageControl)
        return;
    // Inside the bevel, at the strip's top.
    const int y = m_pageControl->geometry().top() - 1;
    // A control at top 1 gives y = 0, which is the bevel's own row, so no rule is drawn.
    if (y > 0 && y < h - 1)
        painter.fillRect(1, y, w - 2, 1, kLightGrey);
}
