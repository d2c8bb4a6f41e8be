/*
 * Lays a document's elements out row by row in a grid of cells, shows their descriptions as
 * tooltips and starts drags from them. loadDesignElementsFromDocument fills the cells and sets the
 * widget's size; painting, hit testing and dragging then share cellFrameAtRow and elementIndexAt.
 * A press records an index, and a move past the drag distance uses it up to start one drag.
 * Document and elements are held by plain pointers, so the matrix must be loaded again when the
 * elements change or the document goes.
 */
#include "printing/ui/CCDDesignElementMatrix.h"

#include "document/CCDDocument.h"
#include "foundation/CAEnvironment.h"
#include "platform/NotificationCenter.h"
#include "platform/picture/PictureWork.h"
#include "printing/DesignElementDrag.h"

#include <QApplication>
#include <QDrag>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

CCDDesignElementMatrix::CCDDesignElementMatrix(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("_designElementMatrix"));
    setAccessibleName(QStringLiteral("Design Elements"));
    setCursor(CAEnvironment::cursorFromType(8));
    // Before a document is loaded there are three rows, which gives 209 by 237 points.
    setFixedSize(sizeHint());
    // The thumbnails draw pictures from outside as they are at hand: made again as they come.
    sw::NotificationCenter::defaultCenter().addObserver(this,
                                                        QString::fromLatin1(sw::PictureWork::kPictureArrived),
                                                        nullptr, [this](const sw::Notification&) {
                                                            // Cells not yet drawn stay unmarked, since they will
                                                            // make their first thumbnail later anyway; the
                                                            // marked ones wait until they are painted.
                                                            for (CCDDesignElementCell& cell : m_cells)
                                                                cell.pictureArrived();
                                                            update();
                                                        });
}

void CCDDesignElementMatrix::loadDesignElementsFromDocument(CCDDocument* document)
{
    m_document = document;
    const int count = document ? int(document->designElementsCount()) : 0;
    // Rounded up, so five elements take three rows and the last cell stays empty.
    m_rows = count / 2 + count % 2;
    // All cells are replaced, which drops the old thumbnails along with the old element pointers.
    m_cells.assign(size_t(count), CCDDesignElementCell());
    for (int i = 0; i < count; ++i)
        m_cells[size_t(i)].setDesignElement(document->designByIndex(unsigned(i)));
    setFixedSize(sizeHint());
    update();
}

QSize CCDDesignElementMatrix::sizeHint() const
{
    const double width = kColumns * CCDDesignElementCell::kWidth + (kColumns - 1) * kSpacing + 2 * kMargin;
    // The maximum keeps an empty document from counting -1 gaps: no rows give just the two
    // margins, 6 points.
    const double height =
        m_rows * CCDDesignElementCell::kHeight + std::max(0, m_rows - 1) * kSpacing + 2 * kMargin;
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

QRectF CCDDesignElementMatrix::cellFrameAtRow(int row, int column) const
{
    // Row 1, column 1 starts at (106, 81): the margin of 3 plus one cell and one gap each way.
    return QRectF(kMargin + column * (CCDDesignElementCell::kWidth + kSpacing),
                  kMargin + row * (CCDDesignElementCell::kHeight + kSpacing), CCDDesignElementCell::kWidth,
                  CCDDesignElementCell::kHeight);
}

bool CCDDesignElementMatrix::getRowColumnForPoint(const QPointF& point, int* row, int* column) const
{
    // The gaps and margins belong to no cell, so a point there gives false and leaves row and
    // column untouched.
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (cellFrameAtRow(r, c).contains(point)) {
                *row = r;
                *column = c;
                return true;
            }
        }
    }
    return false;
}

int CCDDesignElementMatrix::elementIndexAt(int row, int column) const
{
    // With five elements, row 2, column 1 gives index 5, which is past the end and so an empty
    // cell.
    const int index = column + kColumns * row;
    if (row < 0 || column < 0 || column >= kColumns || index >= int(m_cells.size()))
        return -1;
    return index;
}

std::unique_ptr<QMimeData> CCDDesignElementMatrix::dragDataForCell(int row, int column) const
{
    const int index = elementIndexAt(row, column);
    if (index < 0)
        return nullptr;
    auto data = std::make_unique<QMimeData>();
    DesignElementDrag::write(*data, {index, -1, DesignElementDrag::originFor(m_document)});
    return data;
}

bool CCDDesignElementMatrix::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        int row = 0;
        int column = 0;
        // Two tests are needed, as a point may lie in a cell of the last row that holds no
        // element.
        const int index = getRowColumnForPoint(help->pos(), &row, &column) ? elementIndexAt(row, column) : -1;
        if (index >= 0 && m_document)
            QToolTip::showText(help->globalPos(), m_document->descriptionByDocIndex(unsigned(index)), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void CCDDesignElementMatrix::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Only the cells the scroll area shows: each makes its thumbnail when first drawn.
    const QRectF shown(event->rect());
    for (size_t i = 0; i < m_cells.size(); ++i) {
        // The reverse of elementIndexAt: index 3 is row 1, column 1.
        const QRectF frame = cellFrameAtRow(int(i) / kColumns, int(i) % kColumns);
        if (frame.intersects(shown))
            m_cells[i].drawWithFrame(painter, frame);
    }
}

void CCDDesignElementMatrix::mousePressEvent(QMouseEvent* event)
{
    int row = 0;
    int column = 0;
    // Cleared first, so that a press outside the cells or with another button cannot leave an
    // older index to drag.
    m_pressedIndex = -1;
    if (event->button() != Qt::LeftButton || !getRowColumnForPoint(event->position(), &row, &column))
        return QWidget::mousePressEvent(event);
    setCursor(CAEnvironment::cursorFromType(9));
    // An empty cell gives -1, and mouseMoveEvent then starts nothing.
    m_pressedIndex = elementIndexAt(row, column);
    m_pressPoint = event->position().toPoint();
}

void CCDDesignElementMatrix::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressedIndex < 0 || !(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    const int index = m_pressedIndex;
    // Cleared before exec, which handles events until the drop, so one press starts no second
    // drag.
    m_pressedIndex = -1;
    auto data = dragDataForCell(index / kColumns, index % kColumns);
    if (!data)
        return;
    auto* drag = new QDrag(this);
    // QDrag takes ownership of the data, hence the release.
    drag->setMimeData(data.release());
    setDragPicture(*drag, m_document->designByIndex(unsigned(index)));
    drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
    // The drag may swallow the button's release, so mouseReleaseEvent cannot be relied on to bring
    // the open hand back.
    setCursor(CAEnvironment::cursorFromType(8));
}

void CCDDesignElementMatrix::mouseReleaseEvent(QMouseEvent*)
{
    m_pressedIndex = -1;
    setCursor(CAEnvironment::cursorFromType(8));
}

void CCDDesignElementMatrix::setDragPicture(QDrag& drag, CFTCDDocument* element)
{
    const QImage picture =
        CCDDocument::createImageWithftDocument(element, 20, false, CCDDocument::PicturesAs::AtHand);
    // Without a picture the drag still runs, just with no pixmap set here.
    if (picture.isNull())
        return;
    // A one-point transparent margin round the element.
    QImage framed(picture.size() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
    framed.fill(Qt::transparent);
    QPainter painter(&framed);
    painter.drawImage(1, 1, picture);
    painter.end();
    drag.setPixmap(QPixmap::fromImage(framed));
    // An 80 by 60 picture is framed to 82 by 62 and held at (41, 31).
    drag.setHotSpot(QPoint(framed.width() / 2, framed.height() / 2));
}
