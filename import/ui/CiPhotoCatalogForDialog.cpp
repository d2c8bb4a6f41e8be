/*
 * Draws the sheet model's pictures as a grid and turns mouse and key input into a list of selected
 * cell indexes. Only layout and gesture state live here; pictures and selection are read from the
 * model at each paint. A press is merely noted: moving past the drag distance starts a rubber
 * band, and a release without one counts as a click. Both paths end in select(), which stores the
 * cells in the model, repaints and emits selectionChanged().
 */
#include "import/ui/CiPhotoCatalogForDialog.h"

#include "catalogues/CiPhotoAlbumPictures.h"
#include "catalogues/CiPhotoImportModel.h"
#include "import/ui/CCDiPhotoCell.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <set>

using Pictures = sw::CiPhotoAlbumPictures;

CiPhotoCatalogForDialog::CiPhotoCatalogForDialog(sw::CiPhotoImportModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_captionStyle(Qt::AlignLeft | Qt::AlignVCenter)
{
    m_captionStyle.setWrapMode(QTextOption::NoWrap);
    // With this attribute Qt no longer clears the background, so paintEvent() must fill the whole
    // exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without focus by click or Tab, keyPressEvent() would not receive the select-all shortcut.
    setFocusPolicy(Qt::StrongFocus);
    sizeToCells();
}

CiPhotoCatalogForDialog::~CiPhotoCatalogForDialog() = default;

int CiPhotoCatalogForDialog::numberOfImages() const
{
    return m_model.pictures().numberOfImages();
}

int CiPhotoCatalogForDialog::numberOfRows() const
{
    // Rounds up so that a partly filled row counts: 7 pictures in 3 columns give 9 / 3 = 3 rows,
    // and no pictures give 2 / 3 = 0. The column count must stay above zero.
    return (numberOfImages() + m_columns - 1) / m_columns;
}

void CiPhotoCatalogForDialog::changeAlbum()
{
    // The anchor is an index among the previous pictures, so a later shift-click must not extend
    // from it.
    m_anchor = -1;
    sizeToCells();
    update();
}

void CiPhotoCatalogForDialog::sizeToCells()
{
    const QWidget* container = parentWidget();
    // Until the sheet shows, its view has no width of its own yet.
    const int available = container && container->isVisible() ? container->width() : 0;
    // Four columns need 600 points; in a container 560 wide each cell shrinks to 140. The division
    // rounds down, so the columns never exceed the container, and the minimum of 1 keeps the width
    // usable as a divisor in inFullCells().
    m_cellWidth = available > 0 && m_columns * Pictures::kCellWidth > available
                      ? std::max(1, available / m_columns)
                      : int(Pictures::kCellWidth);
    QSize size(m_columns * m_cellWidth, numberOfRows() * Pictures::kCellHeight);
    // Covering the whole container lets a click below the last row reach this widget, where it
    // clears the selection.
    if (container)
        size = size.expandedTo(container->size());
    resize(size);
    update();
}

void CiPhotoCatalogForDialog::resizeWithOldSuperviewSize(int oldWidth, int newWidth)
{
    const int columns = Pictures::columnsForWidth(newWidth, m_columns, newWidth > oldWidth);
    if (columns != m_columns) {
        m_columns = columns;
        update();
    }
    // Needed even when the column count stays the same, because the cell width also follows the
    // container's width.
    sizeToCells();
}

QRect CiPhotoCatalogForDialog::cellFrame(int index) const
{
    // With 3 columns of 150 points, index 7 is column 1 of row 2, so its frame starts at (150,
    // 336).
    return QRect((index % m_columns) * m_cellWidth, (index / m_columns) * Pictures::kCellHeight, m_cellWidth,
                 Pictures::kCellHeight);
}

QPointF CiPhotoCatalogForDialog::inFullCells(const QPointF& point) const
{
    // Only x is scaled, as heights are never narrowed. With cells 140 wide, x = 300 becomes about
    // 321, which lies in column 2 on both scales.
    return QPointF(point.x() * Pictures::kCellWidth / m_cellWidth, point.y());
}

int CiPhotoCatalogForDialog::cellAt(const QPointF& point) const
{
    // Takes a point in widget coordinates and converts it itself; callers treat a negative result
    // as no cell.
    return Pictures::cellAtPoint(inFullCells(point), m_columns, numberOfImages());
}

QRectF CiPhotoCatalogForDialog::getSelectionBoxRect() const
{
    if (!m_dragging)
        return QRectF();
    // A band pulled up or to the left would otherwise have a negative width or height.
    return QRectF(m_start, m_current).normalized();
}

void CiPhotoCatalogForDialog::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor::fromRgbF(0.95, 0.95, 0.95));
    const Pictures& pictures = m_model.pictures();
    const int count = pictures.numberOfImages();
    const QRect dirty = event->rect();
    // An exposed area from y = 200 to 500 covers rows 1 to 2. Without pictures the last row is -1
    // and the loop does not run.
    const int firstRow = std::max(0, dirty.top() / Pictures::kCellHeight);
    const int lastRow = std::min(numberOfRows() - 1, dirty.bottom() / Pictures::kCellHeight);
    const QList<int>& selectedCells = m_model.selectedCells();
    // A set keeps the lookup for each cell short even after select-all, when the list holds every
    // index.
    const std::set<int> selected(selectedCells.begin(), selectedCells.end());
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = 0; column < m_columns; ++column) {
            const int index = row * m_columns + column;
            const Pictures::Picture* picture = index < count ? pictures.cellAt(index) : nullptr;
            // A picture without a thumbnail keeps its place as an empty cell.
            if (!picture || picture->thumbPath.isEmpty())
                continue;
            CCDiPhotoCell cell;
            cell.setImageIndex(picture->key);
            cell.setAlbumIndex(picture->album);
            cell.setImageReference(picture->thumbPath);
            cell.setImageName(picture->caption);
            cell.setCaptionOption(&m_captionStyle);
            cell.setSelected(selected.count(index) > 0);
            cell.drawWithFrame(painter, cellFrame(index));
        }

    // Painted after the cells so that the band lies over the thumbnails.
    const QRectF band = getSelectionBoxRect();
    if (!band.isNull()) {
        QColor knob = palette().color(QPalette::Highlight);
        knob.setAlphaF(0.2);
        painter.fillRect(band, knob);
        QPen pen(Qt::white);
        pen.setCosmetic(true);
        pen.setWidth(1);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(band);
    }
}

void CiPhotoCatalogForDialog::select(const QList<int>& cells)
{
    // Sizes first: comparing two empty lists hands memcmp null pointers.
    const QList<int>& selected = m_model.selectedCells();
    if (cells.size() == selected.size() && (cells.isEmpty() || cells == selected))
        return;
    // Reached only for a real change, so moving the mouse within the same cells does not emit the
    // signal again.
    m_model.setSelectedCells(cells);
    update();
    emit selectionChanged();
}

void CiPhotoCatalogForDialog::selectAll()
{
    QList<int> all;
    const int count = numberOfImages();
    all.reserve(count);
    for (int i = 0; i < count; ++i)
        all.append(i);
    select(all);
}

void CiPhotoCatalogForDialog::deselectAllCells()
{
    m_anchor = -1;
    select({});
}

void CiPhotoCatalogForDialog::clickCell(int cell, Qt::KeyboardModifiers modifiers)
{
    if (cell < 0) {
        // A click beside the cells with Shift or Control held leaves the selection as it is.
        if (!(modifiers & (Qt::ShiftModifier | Qt::ControlModifier)))
            deselectAllCells();
        return;
    }
    QList<int> cells = m_model.selectedCells();
    if (modifiers & Qt::ControlModifier) {
        // removeOne() fails when the cell was not selected, which makes this a toggle. Sorting
        // afterwards matters because select() compares lists in order.
        if (!cells.removeOne(cell))
            cells.append(cell);
        std::sort(cells.begin(), cells.end());
        m_anchor = cell;
    } else if ((modifiers & Qt::ShiftModifier) && m_anchor >= 0) {
        // The range replaces the selection and the anchor stays put: with anchor 4, a shift-click
        // on 1 selects 1 to 4, and one on 6 then selects 4 to 6.
        cells.clear();
        for (int i = std::min(m_anchor, cell); i <= std::max(m_anchor, cell); ++i)
            cells.append(i);
    } else {
        cells = {cell};
        m_anchor = cell;
    }
    select(cells);
}

void CiPhotoCatalogForDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_dragging = false;
    m_pressPoint = event->position();
}

void CiPhotoCatalogForDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    if (!m_dragging) {
        // Small movements during a click must not turn it into a band.
        if ((event->position() - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
            return;
        m_dragging = true;
        const qreal halfPixel = 0.5 / devicePixelRatioF();
        m_start = m_pressPoint - QPointF(halfPixel, halfPixel);
    }
    m_current = event->position();
    // Nothing changes until both ends of the band are over cells.
    if (cellAt(m_start) >= 0 && cellAt(m_current) >= 0) {
        // The band's first cell becomes the anchor, so a shift-click afterwards extends from
        // there.
        m_anchor = cellAt(m_start);
        select(Pictures::rubberBandCells(inFullCells(m_start), inFullCells(m_current), m_columns,
                                         numberOfImages()));
    }
    // The band follows the pointer even when the selection did not change.
    update();
}

void CiPhotoCatalogForDialog::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    if (m_dragging) {
        m_dragging = false;
        m_start = m_current = QPointF();
    } else {
        // The cell under the release point counts, not the one under the press.
        clickCell(cellAt(event->position()), event->modifiers());
    }
    update();
}

void CiPhotoCatalogForDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    // The base class ignores keys it does not handle, which passes them on to the parent widget.
    QWidget::keyPressEvent(event);
}
