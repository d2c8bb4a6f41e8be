// The canvas as a drag source (the selection, Option held) and a drop target.
#include "canvas/CCDDocView.h"

#include "kernel/view/CFTCDView.h"

#include <QMouseEvent>

void CCDDocView::dragSelectionOut(QMouseEvent* event)
{
    const QPointF q = kernelPoint(event->position());
    afterStep(m_ftView->MouseUp(q.x(), q.y(), modifierFlags(event->modifiers())), true);
    closePress();
}
