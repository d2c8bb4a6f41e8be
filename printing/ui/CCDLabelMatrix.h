#pragma once
// The label palette of the custom paper-format editor: one cell per
// design-element format, three to a row, the built-in formats first and the
// user's own after a separator line; a cell is dragged onto the editor's sheet
// to add a label position of that type. Cells are 110 x 80 points, 3 apart
// across and 5 down, with a 4-point margin round them.

#include "printing/ui/CCDLabelCell.h"

#include <QPoint>
#include <QWidget>

#include <memory>
#include <vector>

class CCDDesignElementFormat;
class QMimeData;

class CCDLabelMatrix : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kColumns = 3;
    static constexpr double kColumnSpacing = 3;
    static constexpr double kRowSpacing = 5;
    static constexpr double kMargin = 4;

    explicit CCDLabelMatrix(QWidget* parent = nullptr);

    // Refills the cells from the built-in and custom design-element formats.
    void loadLabels();
    // Rows of built-in formats: their count at the first load, in threes.
    static int builtInRows();
    int numberOfRows() const { return m_rows; }
    int numberOfColumns() const { return kColumns; }
    QRectF cellFrameAtRow(int row, int column) const;
    bool getRowColumnForPoint(const QPointF& point, int* row, int* column) const;
    const CCDLabelCell& cellAt(int row, int column) const;
    // The format a cell shows; null for an empty cell.
    const CCDDesignElementFormat* formatAt(int row, int column) const;
    // The y of the line between the built-in and the custom rows.
    double separatorY() const;
    // The drag of a cell's format; null for an empty cell.
    std::unique_ptr<QMimeData> dragDataForCell(int row, int column) const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::vector<CCDLabelCell> m_cells;
    int m_rows = 0;
    int m_pressedRow = -1;
    int m_pressedColumn = -1;
    QPoint m_pressPoint;
};
