#include "app/CCDAboutPanel.h"

#include <QEvent>

CCDAboutPanel::CCDAboutPanel(CCDAboutPanelDelegate* delegate, QWidget* parent)
    // A title bar and a close button, as any window has; a click or key inside still closes it.
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_delegate(delegate)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    setPalette(palette);
    setFocusPolicy(Qt::StrongFocus);
}

bool CCDAboutPanel::offer(QEvent* event)
{
    if (!m_delegate)
        return false;
    if (event->type() == QEvent::KeyPress)
        return m_delegate->handlesKeyDown(event, this);
    if (event->type() == QEvent::MouseButtonPress)
        return m_delegate->handlesMouseDown(event, this);
    return false;
}

bool CCDAboutPanel::event(QEvent* event)
{
    if (offer(event))
        return true;
    if (event->type() == QEvent::WindowActivate && m_delegate)
        m_delegate->windowDidBecomeKey();
    return QDialog::event(event);
}

// Clicks and keys reaching the panel's children are the panel's too.
bool CCDAboutPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (offer(event))
        return true;
    return QDialog::eventFilter(watched, event);
}

void CCDAboutPanel::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    // Borderless panels become key as soon as they show.
    if (m_delegate)
        m_delegate->windowDidBecomeKey();
}
