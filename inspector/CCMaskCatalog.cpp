/*
 * Builds a grid of mask thumbnails and runs its selection. setup() makes one cell for each library
 * entry that has a thumbnail, and a click on a cell comes back through cellActivated, which moves
 * the selection and then emits action. The selection is stored nowhere but in the cells' own
 * states, so selectedCell() has to search for it, and the methods here clear every cell before
 * they switch one on.
 */
#include "inspector/CCMaskCatalog.h"

#include "foundation/PictureReference.h"
#include "inspector/CCMaskCell.h"
#include "inspector/MaskLibrary.h"
#include "platform/picture/Image.h"

#include <QFileInfo>
#include <QGridLayout>

CCMaskCatalog::CCMaskCatalog(QWidget* parent) : CCMaskCatalog(parent, 2, 2, 67, false) {}

// The number of columns must be above zero: setup() and numberOfRows() divide by it.
CCMaskCatalog::CCMaskCatalog(QWidget* parent, int columns, int spacing, int cellSide,
                             bool allowsEmptySelection)
    : QWidget(parent), m_columns(columns), m_spacing(spacing), m_cellSize(cellSide, cellSide),
      m_allowsEmptySelection(allowsEmptySelection), m_grid(new QGridLayout(this))
{
    setProperty("tag", kTag);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(spacing);
    m_grid->setSizeConstraint(QLayout::SetFixedSize);
}

CCMaskCatalog::~CCMaskCatalog() = default;

void CCMaskCatalog::setup()
{
    if (m_inited)
        return;
    // Set before the loop, so a library that yields no cells is not read a second time either.
    m_inited = true;
    // Entries that are no picture or have no thumbnail leave no gap.
    for (const QString& name : MaskLibrary::entries()) {
        std::shared_ptr<sw::Image> thumbnail = MaskLibrary::thumbnail(name);
        if (!thumbnail)
            continue;
        auto* cell = new CCMaskCell(this);
        cell->setFixedSize(m_cellSize);
        cell->setImage(std::move(thumbnail));
        cell->setName(name);
        cell->setToolTip(QFileInfo(name).completeBaseName());
        connect(cell, &CCMaskCell::activated, this, &CCMaskCatalog::cellActivated);
        // Counts the cells made so far, not the entries read: in two columns, index 3 lands in row
        // 1, column 1.
        const int index = int(m_cells.size());
        m_grid->addWidget(cell, index / m_columns, index % m_columns);
        m_cells.append(cell);
    }
    adjustSize();
}

int CCMaskCatalog::numberOfRows() const
{
    // Rounds up so that a partly filled last row counts: 5 cells in 2 columns give (5 + 1) / 2 =
    // 3, and no cells give 0.
    return int((m_cells.size() + m_columns - 1) / m_columns);
}

CCMaskCell* CCMaskCatalog::selectedCell() const
{
    for (CCMaskCell* cell : m_cells)
        if (cell->state())
            return cell;
    return nullptr;
}

void CCMaskCatalog::deselectAllCells()
{
    for (CCMaskCell* cell : m_cells)
        cell->setState(false);
}

bool CCMaskCatalog::selectCellByImage(const std::shared_ptr<sw::Image>& image)
{
    deselectAllCells();
    if (!image)
        return false;
    const QString name = sw::PictureReference::withoutFullSize(image->name());
    for (CCMaskCell* cell : m_cells)
        if (!name.isEmpty() && cell->name() == name) {
            cell->setState(true);
            return true;
        }
    return false;
}

void CCMaskCatalog::cellActivated(CCMaskCell* cell)
{
    deselectAllCells();
    cell->setState(true);
    // Emitted last, so that receivers already find the clicked cell through selectedCell(). A
    // click on the selected cell emits again.
    emit action(this);
}

std::shared_ptr<sw::Image> CCMaskCatalog::fullSizeMask(const QString& name)
{
    return MaskLibrary::fullSizeMask(name);
}
