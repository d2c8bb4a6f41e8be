/*
 * Ties at most one well at a time to the shared colour panel. activate() releases the previous
 * holder before it takes the panel over, and deactivate() lets go again; clicks, hiding, disabling
 * and destruction all lead to one of the two. A colour chosen in the panel arrives in takeColor(),
 * which stores it and then emits colorChosen().
 */
#include "inspector/ColorWell.h"

#include "platform/ui/ColorPanel.h"

#include <QEvent>
#include <QPainter>

namespace sw {

namespace {

QPointer<ColorWell>& activeWell()
{
    static QPointer<ColorWell> well;
    return well;
}

} // namespace

ColorWell::ColorWell(QWidget* parent) : QToolButton(parent)
{
    setCheckable(true);
    setMinimumSize(44, 22);
    connect(this, &QToolButton::clicked, this, [this](bool on) {
        if (on)
            activate();
        else
            deactivate();
    });
}

ColorWell::~ColorWell()
{
    deactivate();
}

void ColorWell::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

bool ColorWell::isActive() const
{
    return activeWell() == this;
}

void ColorWell::activate()
{
    if (!isEnabled() || isActive())
        return;
    if (ColorWell* other = activeWell())
        other->deactivate();
    activeWell() = this;
    setChecked(true);
    ColorPanel& panel = ColorPanel::shared();
    panel.setShowsAlpha(true);
    // Set before the connection is made, so nothing the panel emits while it is loaded reaches
    // takeColor() as a user's choice.
    panel.setColor(m_color);
    m_panel = connect(&panel, &ColorPanel::colorChosen, this, &ColorWell::takeColor);
    panel.orderFront();
}

void ColorWell::deactivate()
{
    if (activeWell() == this)
        activeWell() = nullptr;
    // Also runs for a well that was not active; disconnecting an empty or already cut connection
    // does nothing.
    disconnect(m_panel);
    setChecked(false);
}

void ColorWell::takeColor(const QColor& color)
{
    setColor(color);
    emit colorChosen();
}

void ColorWell::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    QPainter painter(this);
    const QRect swatch = rect().adjusted(5, 5, -5, -5);
    // White goes underneath so that a translucent colour is seen against it and not against the
    // button face.
    painter.fillRect(swatch, Qt::white);
    painter.fillRect(swatch, m_color);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
}

void ColorWell::changeEvent(QEvent* event)
{
    // EnabledChange arrives after the state has changed, so isEnabled() already gives the new one.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        deactivate();
    QToolButton::changeEvent(event);
}

void ColorWell::hideEvent(QHideEvent* event)
{
    deactivate();
    QToolButton::hideEvent(event);
}

} // namespace sw
