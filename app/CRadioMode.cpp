/*
 * Lays its cells out as a row of equal squares and turns a left click into the action of the cell
 * under it. A press stores the column in m_tracking and highlights the cell, moves switch the
 * highlight, and the release ends the tracking, clears the row and sends the action. Painting, hit
 * testing and tool tips share the geometry of cellFrame and columnAt, so these two have to agree.
 * The state set by selectCellWithTag lasts until the next selection, a call of deselectAllCells or
 * the release that ends a press.
 */
#include "app/CRadioMode.h"

#include "platform/Strings.h"
#include "platform/ui/ActionRouter.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {
std::vector<CModeCell> toolCells()
{
    struct Row
    {
        const char* icon;
        int tag;
        const char* action;
        const char* toolTip;
    };
    static const Row rows[] = {
        {"arrow", 0, "selectMode:", "Selection"},
        {"T_box", 6, "textExtMode:", "Extended Text"},
        {"circle_txt", 7, "circleTextMode:", "Circle Text"},
        {"box", 2, "fieldMode:", "Rectangle"},
        {"circle", 15, "circleMode:", "Circle"},
        {"line", -1, "separatorMode:", "Line"},
    };
    std::vector<CModeCell> cells;
    for (const Row& row : rows) {
        CModeCell cell(QString::fromLatin1(row.icon));
        cell.setTag(row.tag);
        cell.setAction(QString::fromLatin1(row.action));
        cell.setToolTip(swTr(row.toolTip));
        cells.push_back(cell);
    }
    return cells;
}
} // namespace

CRadioMode::CRadioMode(QWidget* parent) : CRadioMode(toolCells(), parent) {}

CRadioMode::CRadioMode(std::vector<CModeCell> cells, QWidget* parent)
    : QWidget(parent), m_cells(std::move(cells))
{
    // sizeHint counts m_cells, so the cells have to be in place before this line; six of them give
    // 192 x 32.
    setFixedSize(sizeHint());
    setMouseTracking(false);
}

QSize CRadioMode::sizeHint() const
{
    return {numberOfColumns() * kCellSize, kCellSize};
}

int CRadioMode::columnWithTag(int tag) const
{
    for (int c = 0; c < numberOfColumns(); ++c)
        if (m_cells[size_t(c)].tag() == tag)
            return c;
    return -1;
}

bool CRadioMode::selectCellWithTag(int tag)
{
    // Clearing first keeps at most one cell selected.
    deselectAllCells();
    const int column = columnWithTag(tag);
    if (column < 0)
        return false;
    m_cells[size_t(column)].setState(true);
    update();
    return true;
}

void CRadioMode::deselectAllCells()
{
    for (CModeCell& cell : m_cells)
        cell.setState(false);
    update();
}

bool CRadioMode::selectedTag(int* tag) const
{
    for (const CModeCell& cell : m_cells) {
        if (cell.state()) {
            *tag = cell.tag();
            return true;
        }
    }
    return false;
}

QRect CRadioMode::cellFrame(int column) const
{
    return {column * kCellSize, 0, kCellSize, kCellSize};
}

int CRadioMode::columnAt(const QPoint& point) const
{
    // The sign of x is tested before dividing, since -5 / 32 is 0 in C++ and would hit the first
    // column; 70 / 32 gives column 2.
    if (point.y() < 0 || point.y() >= kCellSize || point.x() < 0)
        return -1;
    const int column = point.x() / kCellSize;
    return column < numberOfColumns() ? column : -1;
}

void CRadioMode::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int c = 0; c < numberOfColumns(); ++c)
        m_cells[size_t(c)].drawInteriorWithFrame(painter, cellFrame(c));
}

void CRadioMode::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_tracking = columnAt(event->position().toPoint());
    if (m_tracking >= 0) {
        m_cells[size_t(m_tracking)].setHighlighted(true);
        update();
    }
}

void CRadioMode::mouseMoveEvent(QMouseEvent* event)
{
    if (m_tracking < 0)
        return QWidget::mouseMoveEvent(event);
    // Tracking goes on off the cell: the highlight shows whether a release would choose it.
    const bool inside = columnAt(event->position().toPoint()) == m_tracking;
    CModeCell& cell = m_cells[size_t(m_tracking)];
    if (cell.isHighlighted() != inside) {
        cell.setHighlighted(inside);
        update();
    }
}

void CRadioMode::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_tracking < 0 || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const int column = m_tracking;
    // Tracking ends before the action goes out, so moves or releases handled during it find no
    // pressed cell.
    m_tracking = -1;
    CModeCell& cell = m_cells[size_t(column)];
    cell.setHighlighted(false);
    const QString action = cell.action();
    const bool chosen = columnAt(event->position().toPoint()) == column;
    // The clear comes before the action, because a handler that selects the new mode's cell would
    // otherwise have its selection wiped.
    deselectAllCells();
    if (chosen && !action.isEmpty())
        sw::ActionRouter::sendAction(action, nullptr, this);
}

bool CRadioMode::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int column = columnAt(help->pos());
        // The cell's frame is passed with the tip, so the tip goes away when the mouse leaves that
        // cell.
        if (column >= 0 && !m_cells[size_t(column)].toolTip().isEmpty())
            QToolTip::showText(help->globalPos(), m_cells[size_t(column)].toolTip(), this, cellFrame(column));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}
