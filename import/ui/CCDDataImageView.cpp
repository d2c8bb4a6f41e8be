/*
 * Starts a drag of the view's tag as soon as the left button goes down, without waiting for a
 * move, and leaves other buttons to QLabel.
 */
#include "import/ui/CCDDataImageView.h"

#include "import/ImportPasteboard.h"

#include <QMimeData>
#include <QMouseEvent>

CCDDataImageView::CCDDataImageView(QWidget* parent) : QLabel(parent), m_dragStarter(runImportDrag) {}

CCDDataImageView::Drag CCDDataImageView::dragForTag() const
{
    Drag drag;
    drag.data = new QMimeData;
    ImportPasteboard::setDataReference(*drag.data, m_tag);
    drag.image = pixmap();
    // Integer halves: a picture 15 wide is held at 7.
    drag.hotSpot = QPoint(drag.image.width() / 2, drag.image.height() / 2);
    return drag;
}

void CCDDataImageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    event->accept();
    m_dragStarter(this, dragForTag());
}
