/*
 * Takes a dragged design element off the printed sheet when it is dropped on the bin. Hovering and
 * dropping both ask positionForDrop, so a drop is judged by the same rule as the hover before it.
 * That rule needs a readable payload, a sheet view in the same window that accepts the payload's
 * origin, and an index within the sheet's map. The removal itself is done by the sheet view, which
 * is looked up on each call and not stored here.
 */
#include "printing/ui/CCDLabelTrashView.h"

#include "foundation/CAEnvironment.h"
#include "printing/DesignElementDrag.h"
#include "printing/ui/CCDPrintingView.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kClosedHand = 9;
constexpr int kCloud = 12;
constexpr int kBan = 13;
constexpr int kBinSize = 48;

} // namespace

CCDLabelTrashView::CCDLabelTrashView(QWidget* parent) : QWidget(parent)
{
    // Without this Qt delivers no drag events to the widget.
    setAcceptDrops(true);
    // The bin alone, stretched along the matrix, reads as a drawer: it says what it is for.
    auto* caption = new QLabel(tr("Drag a design element here to take it off the paper"), this);
    caption->setObjectName(QStringLiteral("trashCaption"));
    caption->setWordWrap(true);
    auto* layout = new QHBoxLayout(this);
    // The bin is painted straight onto the widget, outside the layout, so the left 48 + 4 pixels
    // are kept free of the caption.
    layout->setContentsMargins(kBinSize + 4, 0, 0, 0);
    layout->addWidget(caption);
    setMinimumHeight(kBinSize);
}

CCDPrintingView* CCDLabelTrashView::printingView() const
{
    for (CCDPrintingView* view : window()->findChildren<CCDPrintingView*>())
        if (view->tag() == CCDPrintingView::kTag)
            return view;
    return nullptr;
}

int CCDLabelTrashView::positionForDrop(const QMimeData* data) const
{
    const auto payload = DesignElementDrag::read(data);
    const CCDPrintingView* view = printingView();
    if (!payload || !view || !view->acceptsOrigin(payload->origin))
        return -1;
    const int position = payload->containerIndex;
    // The map may have shrunk since the payload was written, so the index is checked against its
    // present size: with 4 entries 0 to 3 pass, and a matrix drag's -1 fails.
    return position >= 0 && position < int(view->designElementsMap().size()) ? position : -1;
}

bool CCDLabelTrashView::concludeDrop(const QMimeData* data)
{
    const int position = positionForDrop(data);
    if (position < 0)
        return false;
    // Not null here: a position of 0 or more is given only when the view was found.
    CCDPrintingView* view = printingView();
    if (view->isSinglePaper())
        view->removeDEFromPlainPaper(position);
    else
        view->removeDesignElementFromMap(position);
    return true;
}

QSize CCDLabelTrashView::sizeHint() const
{
    return QWidget::sizeHint().expandedTo({kBinSize, kBinSize});
}

void CCDLabelTrashView::paintEvent(QPaintEvent*)
{
    // A bin: lid, body and three ribs.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 48-pixel square is centred in the height and then inset, leaving 32 x 38 for the
    // drawing.
    const QRectF box = QRectF(0, (height() - kBinSize) / 2.0, kBinSize, kBinSize).adjusted(8, 6, -8, -4);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1.5));
    painter.drawLine(QPointF(box.left(), box.top() + 4), QPointF(box.right(), box.top() + 4));
    painter.drawRect(QRectF(box.center().x() - 5, box.top(), 10, 4));
    const QRectF body(box.left() + 3, box.top() + 6, box.width() - 6, box.height() - 6);
    painter.drawRoundedRect(body, 2, 2);
    for (int i = 1; i <= 3; ++i) {
        // Ribs at the quarters of the body: with its width of 26 they stand 6.5, 13 and 19.5 from
        // its left edge.
        const double x = body.left() + body.width() * i / 4;
        painter.drawLine(QPointF(x, body.top() + 4), QPointF(x, body.bottom() - 4));
    }
}

void CCDLabelTrashView::dragEnterEvent(QDragEnterEvent* event)
{
    const auto payload = DesignElementDrag::read(event->mimeData());
    // -1 marks a drag that comes from no sheet position. The cursor follows the source alone;
    // whether the drop is taken is decided in dragMoveEvent.
    const bool fromMatrix = payload && payload->containerIndex == -1;
    setCursor(CAEnvironment::cursorFromType(fromMatrix ? kClosedHand : kCloud));
    dragMoveEvent(event);
}

void CCDLabelTrashView::dragMoveEvent(QDragMoveEvent* event)
{
    if (positionForDrop(event->mimeData()) < 0) {
        event->ignore();
        return;
    }
    // A move, not a copy, since the element leaves its position; the drag's source gets this
    // action back.
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void CCDLabelTrashView::dragLeaveEvent(QDragLeaveEvent*)
{
    setCursor(CAEnvironment::cursorFromType(kBan));
    update();
}

void CCDLabelTrashView::dropEvent(QDropEvent* event)
{
    if (concludeDrop(event->mimeData())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
    // Undoes the cursor set on entering, whether or not the drop was taken.
    unsetCursor();
}
