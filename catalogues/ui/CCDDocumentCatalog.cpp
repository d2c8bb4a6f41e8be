/*
 * Lays out document previews as a grid in a scroll area and lets the user click or drag them.
 * changeBySearch fills m_cells from names that exist on disk, without reading previews; paintEvent
 * notices visible cells not yet tried and queues loadPending, which reads them and repaints. Mouse
 * events go through m_press and end either in a drag that carries the document path or in a
 * release that selects the cell and sends the action. Drawing and hit testing both work from
 * m_columns, and sizeToCells must follow a change of cells or columns.
 */
#include "catalogues/ui/CCDDocumentCatalog.h"

#include "catalogues/CCPictGridModel.h"
#include "platform/PasteboardTypes.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"
#include "platform/ui/ActionRouter.h"
#include "views/CellDrawing.h"
#include "views/CellPress.h"
#include "views/GridScrollArea.h"

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>

#include <cmath>

namespace sw {

namespace {

void runDrag(CCDDocumentCatalog* grid, QMimeData* data, const QPixmap& image)
{
    // The QDrag takes ownership of the mime data, and Qt disposes of the drag object itself, so
    // neither is deleted here.
    auto* drag = new QDrag(grid);
    drag->setMimeData(data);
    drag->setPixmap(image);
    drag->setHotSpot(image.rect().center());
    drag->exec(Qt::CopyAction);
}

} // namespace

CCDDocumentCatalog::CCDDocumentCatalog(QWidget* parent) : QWidget(parent), m_dragStarter(runDrag)
{
    sizeToCells();
}

CCDDocumentCatalog::~CCDDocumentCatalog() = default;

void CCDDocumentCatalog::installInScrollArea(QScrollArea* area)
{
    // Both pointers are stored before adopt, so a viewport resize that arrives during it already
    // finds them.
    m_scrollArea = area;
    m_viewport = area->viewport();
    GridScrollArea::adopt(area, this);
}

bool CCDDocumentCatalog::eventFilter(QObject* watched, QEvent* event)
{
    if (const auto resize = GridScrollArea::viewportResize(m_viewport, watched, event))
        fitMatrixWithSize(resize->newSize, resize->oldSize, resize->live);
    // The resize is only observed, not consumed: the viewport still handles it.
    return QWidget::eventFilter(watched, event);
}

void CCDDocumentCatalog::changeBySearch(const QVariantList& items, const QString& folder)
{
    const QDir root(folder);
    m_cells.clear();
    for (const QVariant& value : items) {
        const QVariantMap item = value.toMap();
        const QString name = item.value(QStringLiteral("name")).toString();
        const QString path = root.filePath(name);
        // An empty name must be refused by itself: filePath would then give the folder, which may
        // well exist.
        if (name.isEmpty() || !QFileInfo::exists(path))
            continue;
        CCDDocumentCell cell;
        cell.setImageReference(path);
        const QString hint = item.value(QStringLiteral("hint")).toString();
        // Without a hint the caption is the file name less its last suffix: "cats/tabby.big.png"
        // gives "tabby.big".
        cell.setImageHint(hint.isEmpty() ? QFileInfo(name).completeBaseName() : hint);
        m_cells.append(cell);
    }
    // Both indices refer to the old list. A stale selection would make selectedPath answer another
    // document or read past the end.
    m_selected = -1;
    m_press.cell = -1;
    sizeToCells();
    update();
}

void CCDDocumentCatalog::clearMatrix()
{
    // The empty folder name is never looked up, since there are no items to resolve against it.
    changeBySearch({}, QString());
}

double CCDDocumentCatalog::fitMatrixWithSize(const QSizeF& newSize, const QSizeF& oldSize, bool live)
{
    // The current column count goes in as well as both widths. When the count changes the
    // selection is dropped, without sending the action.
    const int columns = CCPictGridModel::columnsForWidth(newSize.width(), oldSize.width(), live, m_columns);
    if (columns != m_columns) {
        m_columns = columns;
        m_selected = -1;
    }
    sizeToCells();
    update();
    // The answer is the width after sizeToCells, which need not be the width asked for.
    return width();
}

void CCDDocumentCatalog::sizeToCells()
{
    resize(GridScrollArea::gridSize(int(m_cells.size()), m_columns, m_scrollArea));
}

QSize CCDDocumentCatalog::sizeHint() const
{
    return size();
}

QRectF CCDDocumentCatalog::cellFrame(int index) const
{
    return CCPictGridModel::cellFrame(index, m_columns, CCPictGridModel::kCellShift);
}

int CCDDocumentCatalog::cellAtPoint(const QPointF& point) const
{
    return CCPictGridModel::cellAtPoint(point, m_columns, int(m_cells.size()), CCPictGridModel::kCellShift);
}

void CCDDocumentCatalog::loadPending()
{
    // Cleared first, so that a later paint can queue another pass.
    m_loadQueued = false;
    bool loaded = false;
    for (CCDDocumentCell& cell : m_cells) {
        // Takes in untried cells outside the visible area too. loadPreview stands left of the ||
        // because a true value on its left would skip the read for the remaining cells.
        if (!cell.isImageLoaded() && !cell.hasFailed())
            loaded = cell.loadPreview() || loaded;
    }
    if (loaded)
        update();
}

void CCDDocumentCatalog::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    static const std::shared_ptr<Image> plate = ImageRegistry::imageNamed(QStringLiteral("clipart_plashka"));
    bool pending = false;
    for (int index = 0; index < m_cells.size(); ++index) {
        const QRectF r = cellFrame(index);
        if (!r.intersects(event->rect()))
            continue;
        const CCDDocumentCell& cell = m_cells.at(index);
        // Failed cells do not count as pending; otherwise each paint would queue another load for
        // them.
        pending = pending || (!cell.isImageLoaded() && !cell.hasFailed());
        if (index == m_selected || index == m_press.cell)
            CellDrawing::drawHighlight(painter, r, index == m_press.cell);
        CellDrawing::drawPlate(painter, plate.get(), r);
        if (cell.isImageLoaded()) {
            // Converts pixels to logical units: a 400 x 300 preview with ratio 2 is laid out as
            // 200 x 150.
            const QSizeF size = QSizeF(cell.preview().size()) / cell.preview().devicePixelRatio();
            painter.drawImage(CellDrawing::pictureRect(r, size), cell.preview());
        }
        CellDrawing::drawCaption(painter, r, cell.imageHint(), palette().color(QPalette::WindowText));
    }
    // Previews are read on the next turn of the event loop: painting reads no file.
    if (pending && !m_loadQueued) {
        // The flag keeps repeated paints down to one queued call, and passing this as context
        // drops the call if the grid is destroyed first.
        m_loadQueued = true;
        QTimer::singleShot(0, this, &CCDDocumentCatalog::loadPending);
    }
}

QString CCDDocumentCatalog::selectedPath() const
{
    return m_selected >= 0 ? m_cells.at(m_selected).imageReference() : QString();
}

// The caller owns the returned data. Null means a bad index or a cell without a loaded preview,
// and image is then left untouched.
QMimeData* CCDDocumentCatalog::dragDataForCell(int index, QPixmap* image) const
{
    if (index < 0 || index >= m_cells.size() || !m_cells.at(index).isImageLoaded())
        return nullptr;
    const CCDDocumentCell& cell = m_cells.at(index);
    auto* data = new QMimeData;
    data->setData(PasteboardTypes::mimeType(PasteboardTypes::Collage), cell.imageReference().toUtf8());
    if (image) {
        QPixmap pixmap(cell.preview().size());
        pixmap.setDevicePixelRatio(cell.preview().devicePixelRatio());
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setOpacity(0.5);
        painter.drawImage(QPointF(0, 0), cell.preview());
        painter.end();
        *image = pixmap;
    }
    return data;
}

void CCDDocumentCatalog::setDragStarter(DragStarter starter)
{
    // An empty starter restores the default, so mouseMoveEvent can call m_dragStarter without a
    // check.
    m_dragStarter = starter ? std::move(starter) : DragStarter(runDrag);
}

void CCDDocumentCatalog::mousePressEvent(QMouseEvent* event)
{
    m_press.press(event, cellAtPoint(event->position()));
    if (m_press.cell >= 0)
        update(cellFrame(m_press.cell).toAlignedRect());
}

void CCDDocumentCatalog::mouseMoveEvent(QMouseEvent* event)
{
    const int index = m_press.dragged(event);
    if (index < 0)
        return;
    update(cellFrame(index).toAlignedRect());
    QPixmap image;
    // The starter receives ownership of the data. A cell without preview yields none, and no drag
    // starts.
    if (QMimeData* data = dragDataForCell(index, &image))
        m_dragStarter(this, data, image);
}

void CCDDocumentCatalog::mouseReleaseEvent(QMouseEvent*)
{
    const int index = m_press.released();
    if (index < 0)
        return;
    // The previously selected cell is repainted too, to lose its highlight.
    if (m_selected >= 0)
        update(cellFrame(m_selected).toAlignedRect());
    // Set before the action is sent, so a receiver that reads selectedPath gets the cell just
    // clicked.
    m_selected = index;
    update(cellFrame(index).toAlignedRect());
    if (!m_action.isEmpty())
        ActionRouter::sendAction(m_action, nullptr, this);
}

} // namespace sw
