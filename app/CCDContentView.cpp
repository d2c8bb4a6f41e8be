/*
 * Places the tool bar, the strip and the canvas area inside the right-hand pane and draws the
 * pane's left edge. The two setters with a body only hook up notices: nothing moves until
 * arrangeToolBar runs, called from outside, by the tool bar's signal or after a resize of the
 * pane. The views are held as QPointers, so one deleted elsewhere reads as null and is passed
 * over.
 */
#include "app/CCDContentView.h"

#include "app/CCDToolbar.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

CCDContentView::CCDContentView(QWidget* parent) : QWidget(parent) {}

CCDContentView::~CCDContentView() = default;

void CCDContentView::setRightView(QWidget* view)
{
    // The old pane must stop reporting here, or its resizes would still pass through eventFilter.
    if (m_rightView)
        m_rightView->removeEventFilter(this);
    m_rightView = view;
    if (view)
        view->installEventFilter(this);
}

void CCDContentView::setToolbar(CCDToolbar* toolbar)
{
    if (m_toolbar)
        disconnect(m_toolbar, nullptr, this, nullptr);
    m_toolbar = toolbar;
    if (toolbar)
        connect(toolbar, &CCDToolbar::arrangeToolBar, this, &CCDContentView::arrangeToolBar);
}

void CCDContentView::arrangeToolBar(bool force)
{
    if (!m_rightView || !m_toolbar)
        return;
    if (!force && m_toolbar->parentWidget() == m_rightView)
        return;
    if (m_toolbar->parentWidget() != m_rightView) {
        m_toolbar->setParent(m_rightView);
        m_toolbar->show();
    }
    // Laid last, the tool bar lies above whatever the pane held before.
    m_toolbar->raise();
    const int th = m_toolbar->sizeHint().height();
    const QRect pane = m_rightView->rect();
    m_toolbar->setGeometry(1, 0, pane.width(), th);
    // Only the tool bar is reparented; strip and canvas area get pane coordinates. With a tool bar
    // 50 high in a pane of 600, the strip takes 50 to 74 and the canvas the remaining 526.
    if (m_statusBarView)
        m_statusBarView->setGeometry(0, th, pane.width(), kStripHeight);
    if (m_canvasView)
        m_canvasView->setGeometry(0, th + kStripHeight, pane.width(),
                                  std::max(0, pane.height() - th - kStripHeight));
    update();
}

bool CCDContentView::eventFilter(QObject* watched, QEvent* event)
{
    // Forced, because an unforced call returns at once when the tool bar is already in the pane.
    if (watched == m_rightView && event->type() == QEvent::Resize && m_toolbar &&
        m_toolbar->parentWidget() == m_rightView)
        arrangeToolBar(true);
    return QWidget::eventFilter(watched, event);
}

void CCDContentView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    if (!m_toolbar || !m_toolbar->isVisible())
        return;
    // The editing pane's left edge: a dark line beside the tool bar, a light one beside the strip.
    const QPoint top = m_toolbar->mapTo(this, QPoint(0, 0));
    painter.setPen(QColor::fromRgbF(0.45, 0.45, 0.45));
    painter.drawLine(QPointF(top.x(), top.y()), QPointF(top.x(), top.y() + m_toolbar->height()));
    if (m_statusBarView) {
        const QPoint strip = m_statusBarView->mapTo(this, QPoint(0, 0));
        painter.setPen(QColor::fromRgbF(0.75, 0.75, 0.75));
        painter.drawLine(QPointF(strip.x() + 0.5, strip.y()),
                         QPointF(strip.x() + 0.5, strip.y() + m_statusBarView->height()));
    }
}
