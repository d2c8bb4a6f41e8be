#include "app/CCDTabButton.h"

#include "platform/ui/ActionRouter.h"
#include "views/InterfaceImages.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
const QString kForeground = QStringLiteral("tab_foreground");
const QString kBackground = QStringLiteral("tab_background");
} // namespace

CCDTabButton::CCDTabButton(QWidget* parent) : QWidget(parent)
{
    setProperty("tag", kViewTag);
    setFixedSize(sizeHint());
}

QSize CCDTabButton::sizeHint() const
{
    const QSize size = sw::InterfaceImages::size(kForeground).toSize();
    return size.isEmpty() ? QSize(60, 15) : size;
}

void CCDTabButton::setEditBackground(bool background)
{
    m_foreground = !background;
    update();
}

void CCDTabButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    sw::InterfaceImages::draw(painter, m_foreground ? kForeground : kBackground, rect());
}

void CCDTabButton::mousePressEvent(QMouseEvent* event)
{
    const double x = event->position().x();
    if (x > 7 && x < width() - 26) {
        const bool foreground = x < 0.5 * width() - 10;
        if (foreground != m_foreground) {
            m_foreground = foreground;
            sw::ActionRouter::sendAction(QStringLiteral("editBackButton:"), nullptr, this);
        }
    }
    update();
}
