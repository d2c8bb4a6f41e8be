#pragma once
// A one-row palette of CModeCell cells, 32 x 32 points each, without spacing.
// It keeps no selection of its own: a press highlights the cell, tracking
// follows the mouse wherever it goes, and the release sends the cell's action
// along the responder chain (when released over that cell) and clears the
// palette; whoever shows the current mode selects its cell again.
//
// The default palette holds the six creation tools of the canvas.

#include <QWidget>

#include <vector>

#include "app/CModeCell.h"

class CRadioMode : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCellSize = 32;

    // The six tool cells: selection, extended text, circle text, rectangle, circle, line.
    explicit CRadioMode(QWidget* parent = nullptr);
    // A palette of the given cells (the catalogue selector).
    CRadioMode(std::vector<CModeCell> cells, QWidget* parent);

    int numberOfColumns() const { return int(m_cells.size()); }
    CModeCell& cellAtColumn(int column) { return m_cells.at(size_t(column)); }
    const CModeCell& cellAtColumn(int column) const { return m_cells.at(size_t(column)); }
    // -1 when no cell has the tag.
    int columnWithTag(int tag) const;
    // False (nothing selected) when no cell has the tag.
    bool selectCellWithTag(int tag);
    void deselectAllCells();
    // The tag of the selected cell; nothing selected gives false.
    bool selectedTag(int* tag) const;
    QRect cellFrame(int column) const;
    // -1 outside the cells.
    int columnAt(const QPoint& point) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::vector<CModeCell> m_cells;
    int m_tracking = -1; // the column pressed, -1 when not tracking
};
