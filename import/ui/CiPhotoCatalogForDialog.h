#pragma once
// The photo-album sheet's picture grid: cells of 150 by 168 points without
// spacing, as many columns as the album grids' rule gives for the scroll
// view's width, narrowed so that the last column is not cut off, several cells selectable by click,
// shift-click, control-click or a rubber band. Only the rows in view are painted, so an album of any size
// costs only what shows. The pictures and the selection are the sheet
// model's.

#include <QPointF>
#include <QTextOption>
#include <QWidget>

namespace sw {
class CiPhotoImportModel;
}

class CiPhotoCatalogForDialog : public QWidget
{
    Q_OBJECT
public:
    explicit CiPhotoCatalogForDialog(sw::CiPhotoImportModel& model, QWidget* parent = nullptr);
    ~CiPhotoCatalogForDialog() override;

    // The model shows other albums: new rows, sized to the cells, redrawn.
    void changeAlbum();
    int numberOfImages() const;
    int numberOfColumns() const { return m_columns; }
    int numberOfRows() const;
    const QTextOption& cellCaptionParagraphStyle() const { return m_captionStyle; }

    void selectAll();
    void deselectAllCells();

    // Sized to the cells, at least as large as the view it is shown in.
    void sizeToCells();
    // The container's width changed: the column rule.
    void resizeWithOldSuperviewSize(int oldWidth, int newWidth);
    // The rubber band in grid coordinates; empty when none is shown.
    QRectF getSelectionBoxRect() const;

signals:
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRect cellFrame(int index) const;
    int cellAt(const QPointF& point) const;
    // A point in the grid of full-width cells the column rule counts with.
    QPointF inFullCells(const QPointF& point) const;
    void select(const QList<int>& cells);
    void clickCell(int cell, Qt::KeyboardModifiers modifiers);

    sw::CiPhotoImportModel& m_model;
    int m_columns = 3;
    // Narrower than a full cell when the column rule gives more columns than the view holds.
    int m_cellWidth = 150;
    QTextOption m_captionStyle;
    QPointF m_pressPoint;
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_start;
    QPointF m_current;
    int m_anchor = -1;
};
