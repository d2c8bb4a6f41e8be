#pragma once
// A grid of document previews, laid out as the thumbnail grid: each cell
// shows the stored preview of a document's first design element, read once
// (a document that fails is tried again only at the next refill). A click
// selects and sends the grid's action, also on a cell without preview; a drag
// from a cell with a preview carries the document's path as a collage.

#include "catalogues/ui/CCDDocumentCell.h"
#include "views/CellPress.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QMimeData;
class QScrollArea;

namespace sw {

class CCDDocumentCatalog : public QWidget
{
    Q_OBJECT
    // The collage chosen: what the canvas reads from the grid's action.
    Q_PROPERTY(QString selectedPath READ selectedPath)

public:
    // Runs a drag (the default: a QDrag from the grid); tests read what it carries.
    using DragStarter = std::function<void(CCDDocumentCatalog* grid, QMimeData* data, const QPixmap& image)>;

    explicit CCDDocumentCatalog(QWidget* parent = nullptr);
    ~CCDDocumentCatalog() override;

    void installInScrollArea(QScrollArea* area);
    // Items {"name", "hint"}: a cell for each whose file exists in the folder.
    void changeBySearch(const QVariantList& items, const QString& folder);
    void clearMatrix();
    int imagesCount() const { return int(m_cells.size()); }
    int columns() const { return m_columns; }
    const CCDDocumentCell& cellAt(int index) const { return m_cells.at(index); }
    // Reads the previews of the cells not yet tried (painting asks for this on the next turn).
    void loadPending();

    QRectF cellFrame(int index) const;
    int cellAtPoint(const QPointF& point) const;
    double fitMatrixWithSize(const QSizeF& newSize, const QSizeF& oldSize, bool live);

    void setAction(const QString& selector) { m_action = selector; }
    int selectedIndex() const { return m_selected; }
    QString selectedPath() const;
    // The drag a press on the cell would start: no data for none.
    QMimeData* dragDataForCell(int index, QPixmap* image) const;
    void setDragStarter(DragStarter starter);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sizeToCells();

    QList<CCDDocumentCell> m_cells;
    QPointer<QScrollArea> m_scrollArea;
    const QObject* m_viewport = nullptr; // see GridScrollArea::viewportResize
    int m_columns = 2;
    int m_selected = -1;
    CellPress m_press;
    QString m_action;
    DragStarter m_dragStarter;
    bool m_loadQueued = false;
};

} // namespace sw
