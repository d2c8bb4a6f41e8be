/*
 * Lays out the design-element formats as a grid and starts a drag from the cell under the mouse.
 * loadLabels copies the catalogue's formats into the cells and fixes the widget's size, while
 * formatAt goes back to the catalogue itself for drags. Both rely on the same index rule: the
 * built-in rows are padded to full threes and the custom formats start on the row after them.
 * Painting, tooltips and mouse presses share cellFrameAtRow, so what is hit is what was drawn. A
 * press records its cell, a move far enough turns it into a drag, and a release forgets it.
 */
#include "printing/ui/CCDLabelMatrix.h"

#include "foundation/CAEnvironment.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "printing/LabelDrag.h"

#include <QApplication>
#include <QDrag>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace {

constexpr int kOpenHand = 8;
constexpr int kClosedHand = 9;

// Adding 2 before the integer division rounds up: 6 formats need 2 rows, 7 need 3, none needs 0.
int roundedUpThirds(size_t count)
{
    return int((count + 2) / 3);
}

// Counted once, when the built-in formats are first there.
int& sharedBuiltInRows()
{
    // -1 means not counted yet, so a call made before the formats exist leaves the count open for
    // a later one. Once set it stays, even if the list changes size.
    static int rows = -1;
    if (rows < 0) {
        if (const auto* builtIn = CCDDesignElementFormat::sharedDesignElementFormats())
            rows = roundedUpThirds(builtIn->size());
    }
    return rows;
}

} // namespace

// Starts with blank cells for the built-in rows, so the widget has a size before loadLabels fills
// it.
CCDLabelMatrix::CCDLabelMatrix(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("_labelMatrix"));
    setCursor(CAEnvironment::cursorFromType(kOpenHand));
    m_rows = builtInRows();
    m_cells.resize(size_t(m_rows * kColumns));
    setFixedSize(sizeHint());
}

int CCDLabelMatrix::builtInRows()
{
    // Hides the "not counted yet" -1 from callers, who multiply the result into cell counts and
    // positions.
    return std::max(0, sharedBuiltInRows());
}

void CCDLabelMatrix::loadLabels()
{
    static const std::vector<CCDDesignElementFormat> none;
    const auto* loaded = CCDDesignElementFormat::sharedDesignElementFormats();
    const auto& builtIn = loaded ? *loaded : none;
    const auto& custom = CCDDesignElementFormat::customDesignElementFormats();
    // Counts cells, padding included. With 7 built-in formats there are 9 such cells: 7 and 8 stay
    // blank and the first custom format goes to cell 9.
    const int builtInCells = builtInRows() * kColumns;
    m_rows = builtInRows() + roundedUpThirds(custom.size());
    m_cells.assign(size_t(m_rows * kColumns), CCDLabelCell());
    for (int i = 0; i < int(m_cells.size()); ++i) {
        const CCDDesignElementFormat* format = nullptr;
        if (i < builtInCells)
            format = i < int(builtIn.size()) ? &builtIn[size_t(i)] : nullptr;
        else if (i - builtInCells < int(custom.size()))
            format = &custom[size_t(i - builtInCells)];
        m_cells[size_t(i)].setDesignElementFormat(format);
    }
    // The size was fixed for the old row count, so it has to be set again whenever m_rows changes.
    setFixedSize(sizeHint());
    if (parentWidget())
        parentWidget()->update();
    update();
}

QSize CCDLabelMatrix::sizeHint() const
{
    // Three columns give 3 * 110 + 2 * 3 + 2 * 4 = 344. Four rows give 4 * 80 + 3 * 5 + 2 * 4 =
    // 343. Without rows the spacing is held at 0 and the margins remain.
    const double width = kColumns * CCDLabelCell::kWidth + (kColumns - 1) * kColumnSpacing + 2 * kMargin;
    const double height =
        m_rows * CCDLabelCell::kHeight + std::max(0, m_rows - 1) * kRowSpacing + 2 * kMargin;
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

QRectF CCDLabelMatrix::cellFrameAtRow(int row, int column) const
{
    return QRectF(kMargin + column * (CCDLabelCell::kWidth + kColumnSpacing),
                  kMargin + row * (CCDLabelCell::kHeight + kRowSpacing), CCDLabelCell::kWidth,
                  CCDLabelCell::kHeight);
}

// A point in a gap or the margin belongs to no cell; row and column are then left as the caller
// set them, which mousePressEvent depends on.
bool CCDLabelMatrix::getRowColumnForPoint(const QPointF& point, int* row, int* column) const
{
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

const CCDLabelCell& CCDLabelMatrix::cellAt(int row, int column) const
{
    // One shared blank cell answers for positions outside the grid, so the returned reference is
    // valid for them too.
    static const CCDLabelCell empty;
    const int index = row * kColumns + column;
    if (row < 0 || column < 0 || column >= kColumns || index >= int(m_cells.size()))
        return empty;
    return m_cells[size_t(index)];
}

// Points into the catalogue's own list, not to the cell's copy, so the pointer must not be kept
// across a change of that list. The padding cells of the last row in either part give null.
const CCDDesignElementFormat* CCDLabelMatrix::formatAt(int row, int column) const
{
    if (row < 0 || column < 0 || column >= kColumns || row >= m_rows)
        return nullptr;
    if (row < builtInRows()) {
        const auto* builtIn = CCDDesignElementFormat::sharedDesignElementFormats();
        const size_t index = size_t(row * kColumns + column);
        return builtIn && index < builtIn->size() ? &(*builtIn)[index] : nullptr;
    }
    const auto& custom = CCDDesignElementFormat::customDesignElementFormats();
    const size_t index = size_t((row - builtInRows()) * kColumns + column);
    return index < custom.size() ? &custom[index] : nullptr;
}

double CCDLabelMatrix::separatorY() const
{
    // Falls in the middle of the 5-point gap. With two built-in rows the second ends at 169 and
    // the next starts at 174; the line is at 2 * 85 + 4 - 2.5 = 171.5.
    return builtInRows() * (CCDLabelCell::kHeight + kRowSpacing) + kMargin - 2.5;
}

std::unique_ptr<QMimeData> CCDLabelMatrix::dragDataForCell(int row, int column) const
{
    const CCDDesignElementFormat* format = formatAt(row, column);
    if (!format)
        return nullptr;
    auto data = std::make_unique<QMimeData>();
    LabelDrag::write(*data, {format->getDesignType(), format->getID()});
    return data;
}

bool CCDLabelMatrix::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        int row = 0;
        int column = 0;
        const QString tip =
            getRowColumnForPoint(help->pos(), &row, &column) ? cellAt(row, column).toolTip() : QString();
        // Blank cells and gaps have no tip, so a tip still showing from a neighbouring cell is
        // taken away.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

void CCDLabelMatrix::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < int(m_cells.size()); ++i)
        m_cells[size_t(i)].drawWithFrame(painter, cellFrameAtRow(i / kColumns, i % kColumns));
    painter.setPen(QPen(Qt::black, 1));
    const double y = separatorY();
    // 340 is the width of 344 less the right margin.
    painter.drawLine(QPointF(kMargin, y), QPointF(340, y));
}

void CCDLabelMatrix::mousePressEvent(QMouseEvent* event)
{
    // Reset first: another button or a miss leaves -1, and mouseMoveEvent then starts nothing.
    m_pressedRow = -1;
    if (event->button() != Qt::LeftButton ||
        !getRowColumnForPoint(event->position(), &m_pressedRow, &m_pressedColumn))
        return QWidget::mousePressEvent(event);
    setCursor(CAEnvironment::cursorFromType(kClosedHand));
    m_pressPoint = event->position().toPoint();
}

void CCDLabelMatrix::mouseMoveEvent(QMouseEvent* event)
{
    // Small movements under the platform's drag distance still count as a click.
    if (m_pressedRow < 0 || !(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    const int row = m_pressedRow;
    // Cleared before the drag because exec runs its own event loop; one press thus starts at most
    // one drag.
    m_pressedRow = -1;
    auto data = dragDataForCell(row, m_pressedColumn);
    if (data) {
        const CCDDesignElementFormat* format = formatAt(row, m_pressedColumn);
        const QImage outline =
            CCDDesignElementFormat::createImageForDesignElementFormat(format, QSizeF(150, 150));
        // A transparent pixel is added on each side: a 150 x 150 outline becomes 152 x 152, held
        // at its middle (76, 76).
        QImage framed(outline.size() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
        framed.fill(Qt::transparent);
        QPainter painter(&framed);
        painter.drawImage(1, 1, outline);
        painter.end();
        auto* drag = new QDrag(this);
        // QDrag takes ownership of the data, hence the release.
        drag->setMimeData(data.release());
        drag->setPixmap(QPixmap::fromImage(framed));
        drag->setHotSpot(QPoint(framed.width() / 2, framed.height() / 2));
        drag->exec(Qt::CopyAction, Qt::CopyAction);
    }
    // The button is usually let go inside the drag, where mouseReleaseEvent does not see it, so
    // the open hand is restored here as well.
    setCursor(CAEnvironment::cursorFromType(kOpenHand));
}

void CCDLabelMatrix::mouseReleaseEvent(QMouseEvent*)
{
    m_pressedRow = -1;
    setCursor(CAEnvironment::cursorFromType(kOpenHand));
}
