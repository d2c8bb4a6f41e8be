// Drawing of the picture table: cell pictures, the grid, the selection, the
// guide being dragged and the drop mark.
#include "kernel/components/CFTTable.h"

#include "foundation/CDDDrawer.h"

#include <algorithm>

void CFTTable::drawCell(CDDDrawer* drawer, CFTTableCell& cell) const
{
    const QRectF area = GetCellNSBoundRect(&cell);
    if (cell.isHighlighted()) {
        const CDDColor lightGrey(0.75f, 0.75f, 0.75f, 1);
        drawer->DrawFilledBox(area.x(), area.y(), area.width(), area.height(), 0, &lightGrey);
    }
    CDDPicture& picture = cell.picture();
    const double iw = picture.getImageSizeX(), ih = picture.getImageSizeY();
    // A picture without a size or an empty area stops here, after any highlight was painted; this
    // also keeps the scale below from dividing by zero.
    if (iw <= 0 || ih <= 0 || area.isEmpty())
        return;
    // Proportions kept, centred, touching two opposite sides.
    const double scale = std::min(area.width() / iw, area.height() / ih);
    // A 200 x 100 picture in a 100 x 100 cell gets the scale min(0.5, 1) = 0.5: it is drawn 100 x
    // 50, with 25 left free above and below.
    const QSizeF size(iw * scale, ih * scale);
    const QRectF placed(area.center() - QPointF(size.width() / 2, size.height() / 2), size);
    // The rectangle already has the picture's proportions, so stretching to fill it does not
    // distort.
    picture.draw(placed.x(), placed.y(), placed.width(), placed.height(), cell.mask().hasImage(),
                 &cell.mask(), false, &cell.tint(), 1.0f, drawer, kPlacingOnce, 0, false, false, false, 1.0f,
                 nullptr, 0, kFillingStretch, 0, nullptr, nullptr);
}

// Each guide once, by the first of the cells it bounds, along the whole run
// of the cells that have it on the same side.
void CFTTable::drawGridLines(CDDDrawer* drawer) const
{
    for (const auto& cell : m_cells) {
        for (int side = kPlugLeft; side <= kPlugBottom; ++side) {
            const CFTTableDirectGuide* guide = cell->guide(side);
            if (!guide || tableSortedNearestCell(cellsForDirectGuide(guide, 0)) != cell.get())
                continue;
            double x1, y1, x2, y2;
            // Only cells with the guide on this same side enter the box, so one edge of it lies on
            // the guide. For kPlugRight, x2 is the guide's position and y1 to y2 the length of the
            // line.
            cellsBoundBox(cellsForDirectGuide(guide, side), &x1, &y1, &x2, &y2);
            // Cell bounds are relative to the table; the drawer needs the table's origin added.
            x1 += mdOriginX, x2 += mdOriginX, y1 += mdOriginY, y2 += mdOriginY;
            switch (side) {
            case kPlugLeft:
                drawer->StrokeLine(x1, y1, x1, y2, &mOutlineColor, &mOutlinePen, 0);
                break;
            case kPlugRight:
                drawer->StrokeLine(x2, y1, x2, y2, &mOutlineColor, &mOutlinePen, 0);
                break;
            case kPlugTop:
                drawer->StrokeLine(x1, y1, x2, y1, &mOutlineColor, &mOutlinePen, 0);
                break;
            default:
                drawer->StrokeLine(x1, y2, x2, y2, &mOutlineColor, &mOutlinePen, 0);
                break;
            }
        }
    }
}

void CFTTable::drawGuideLine(CDDDrawer* drawer, const CFTTableDirectGuide& guide, const CDDColor& color,
                             const CDDPen& pen) const
{
    // The run is measured along the guide: y values for a vertical guide, x values for a
    // horizontal one.
    double from = 0, to = 0;
    oppositeDirectGuidePositions(&guide, &from, &to);
    const double at = guide.position();
    if (guide.orientation() == kGuideVertical)
        drawer->StrokeLine(mdOriginX + at, mdOriginY + from, mdOriginX + at, mdOriginY + to, &color, &pen, 0);
    else
        drawer->StrokeLine(mdOriginX + from, mdOriginY + at, mdOriginX + to, mdOriginY + at, &color, &pen, 0);
}

void CFTTable::Draw(CDDDrawer* drawer, bool, const CFTComponentsInterface*, bool, bool)
{
    if (!drawer)
        return;
    // The order is the stacking: pictures first, then the grid over their edges, then selection,
    // dragged guide and drop mark on top.
    for (const auto& cell : m_cells)
        drawCell(drawer, *cell);
    if (IsStroked())
        drawGridLines(drawer);
    if (!m_selectedCells.empty()) {
        double x1, y1, x2, y2;
        cellsBoundBox(m_selectedCells, &x1, &y1, &x2, &y2);
        const double x = mdOriginX + x1, y = mdOriginY + y1, w = x2 - x1, h = y2 - y1;
        const double p = m_selectionPen.mWidth, s = mOutlinePen.mWidth;
        // The selection frame is pushed outwards by half its pen. With pens 4 and 2 it starts 2
        // before the cells and is w + 4 + 1 - 1 = w + 4 wide; the outline is then stroked again
        // over it.
        drawer->StrokeRect(x - p / 2, y - p / 2, w + p + s / 2 - 1, h + p + s / 2 - 1, &m_selectionColor,
                           &m_selectionPen);
        drawer->StrokeRect(x, y, w - 1, h - 1, &mOutlineColor, &mOutlinePen);
    }
    if (m_highlighted) {
        // The selection pen goes first, so its colour shows only where it is wider than the
        // outline pen drawn over it.
        drawGuideLine(drawer, *m_highlighted, m_selectionColor, m_selectionPen);
        drawGuideLine(drawer, *m_highlighted, mOutlineColor, mOutlinePen);
    }
    if (m_bDrop) {
        // The cell is looked up again at each draw from the stored drop point; a point outside the
        // cells draws no mark.
        if (const CFTTableCell* cell = cellAtPoint(m_dropX, m_dropY)) {
            const QRectF r = GetCellNSBoundRect(cell);
            drawer->StrokeRect(r.x(), r.y(), r.width(), r.height(), &m_dropColor, &m_dropPen);
        }
    }
}
