#pragma once
// The document's design elements as thumbnails, two to a row, from which the
// user drags an element onto the printed sheet. Cells are 100 x 75 points
// 3 apart, with a 3-point margin round them.

#include "printing/ui/CCDDesignElementCell.h"

#include <QWidget>

#include <memory>
#include <vector>

class CCDDocument;
class CFTCDDocument;
class QDrag;
class QMimeData;

class CCDDesignElementMatrix : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kColumns = 2;
    static constexpr double kSpacing = 3;
    static constexpr double kMargin = 3;

    explicit CCDDesignElementMatrix(QWidget* parent = nullptr);

    void loadDesignElementsFromDocument(CCDDocument* document);
    int numberOfRows() const { return m_rows; }
    int numberOfColumns() const { return kColumns; }
    QRectF cellFrameAtRow(int row, int column) const;
    // The cell under the point; false when it hits none.
    bool getRowColumnForPoint(const QPointF& point, int* row, int* column) const;
    // The element a cell shows; -1 for an empty cell.
    int elementIndexAt(int row, int column) const;
    // The drag of a cell's element; null for an empty cell.
    std::unique_ptr<QMimeData> dragDataForCell(int row, int column) const;
    // Whether the element's cell has been shown (and made its thumbnail).
    bool hasThumbnail(int index) const
    {
        return index >= 0 && index < int(m_cells.size()) && m_cells[size_t(index)].hasThumbnail();
    }

    QSize sizeHint() const override;

    // The element at 20 dpi with a transparent margin, held at its centre.
    static void setDragPicture(QDrag& drag, CFTCDDocument* element);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CCDDocument* m_document = nullptr;
    std::vector<CCDDesignElementCell> m_cells;
    int m_rows = 3;
    int m_pressedIndex = -1;
    QPoint m_pressPoint;
};
