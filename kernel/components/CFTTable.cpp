// The picture table: its grid, lookups, structure editing, guide tracking,
// picking and resizing. Drawing is in CFTTableDrawing.cpp.
#include "kernel/components/CFTTable.h"

#include <algorithm>
#include <cmath>

namespace {

// The editing view's mode while a guide is dragged.
constexpr int kTrackGuide = 22;

// The lists own their objects while callers pass plain pointers, so the search compares addresses.
template <typename T> auto findOwned(std::vector<std::unique_ptr<T>>& list, const T* object)
{
    return std::find_if(list.begin(), list.end(), [object](const auto& p) { return p.get() == object; });
}

template <typename T> bool holds(const std::vector<std::unique_ptr<T>>& list, const T* object)
{
    return std::any_of(list.begin(), list.end(), [object](const auto& p) { return p.get() == object; });
}

// Takes the object out of `from` into `to` when it is there; true when moved.
template <typename T>
bool moveOwned(std::vector<std::unique_ptr<T>>& from, std::vector<std::unique_ptr<T>>& to, const T* object)
{
    // Only the owning pointer changes lists; the object stays at its address, so plain pointers
    // held by cells, the selection or a caller remain valid.
    const auto it = findOwned(from, object);
    if (it == from.end())
        return false;
    to.push_back(std::move(*it));
    from.erase(it);
    return true;
}

// Any side other than left, right or top is answered with the bottom edge.
double edgeOf(const CFTTableCell& cell, int side)
{
    switch (side) {
    case kPlugLeft:
        return cell.x1();
    case kPlugRight:
        return cell.x2();
    case kPlugTop:
        return cell.y1();
    default:
        return cell.y2();
    }
}

bool pointInRect(const QRectF& r, double x, double y)
{
    // Left and top edges count as inside, right and bottom do not, so a point on the edge shared
    // by two neighbouring cells belongs to just one of them.
    return x >= r.left() && x < r.right() && y >= r.top() && y < r.bottom();
}

} // namespace

// ---- lifecycle

CFTTable::CFTTable(double x, double y, double width, double height, unsigned columns, unsigned rows,
                   CFTComponent* style)
    : CFTComponent(x, y, width, height)
{
    initWithSizeAndDimension(width, height, columns, rows);
    initTextStyles(style);
}

// The owning lists free their guides and cells here, the released ones included, so a pointer a
// caller has kept must not outlive the table.
CFTTable::~CFTTable() = default;

// Rebuilds the whole grid from evenly spaced guides. With 0 columns or 0 rows the table is left
// with no guides and no cells. Positions are relative to the table's origin, not to the page.
void CFTTable::initWithSizeAndDimension(double width, double height, unsigned columns, unsigned rows)
{
    m_columns = columns;
    m_rows = rows;
    // These plain pointers refer to the old grid and must be dropped before it is released.
    m_highlighted = m_tracked = nullptr;
    m_selectedCells.clear();
    // Guides and cells of the old grid are released, not deleted: a caller may still hold them.
    for (Guides* list : {&m_verticalGuides, &m_horizontalGuides}) {
        std::move(list->begin(), list->end(), std::back_inserter(m_releasedGuides));
        list->clear();
    }
    std::move(m_cells.begin(), m_cells.end(), std::back_inserter(m_releasedCells));
    m_cells.clear();
    if (columns == 0 || rows == 0)
        return;

    // The four borders are created first and carry their side, which is how they are found again
    // after sorting.
    m_verticalGuides.push_back(std::make_unique<CFTTableDirectGuide>(kGuideVertical, 0, kPlugLeft));
    m_verticalGuides.push_back(std::make_unique<CFTTableDirectGuide>(kGuideVertical, width, kPlugRight));
    m_horizontalGuides.push_back(std::make_unique<CFTTableDirectGuide>(kGuideHorizontal, 0, kPlugTop));
    m_horizontalGuides.push_back(
        std::make_unique<CFTTableDirectGuide>(kGuideHorizontal, height, kPlugBottom));
    // With width 300 and 3 columns the list holds 0, 300, 100, 200 at this point.
    for (unsigned i = 1; i < columns; ++i)
        m_verticalGuides.push_back(
            std::make_unique<CFTTableDirectGuide>(kGuideVertical, i * width / columns, kPlugInner));
    for (unsigned j = 1; j < rows; ++j)
        m_horizontalGuides.push_back(
            std::make_unique<CFTTableDirectGuide>(kGuideHorizontal, j * height / rows, kPlugInner));
    // The cell loop below takes inner guides by index, so both lists must be in order of position
    // first: 0, 100, 200, 300 in the example above.
    rearrangeDirectGuides(kGuideVertical);
    rearrangeDirectGuides(kGuideHorizontal);

    // Cells are made row by row. Neighbours share the guide object between them, so moving one
    // guide resizes the cells on both of its sides and no cell needs updating.
    for (unsigned j = 0; j < rows; ++j) {
        for (unsigned i = 0; i < columns; ++i) {
            CFTTableDirectGuide* left =
                i == 0 ? tableDirectGuideWithPlugSide(kPlugLeft, kGuideVertical) : m_verticalGuides[i].get();
            CFTTableDirectGuide* right = i == columns - 1
                                             ? tableDirectGuideWithPlugSide(kPlugRight, kGuideVertical)
                                             : m_verticalGuides[i + 1].get();
            CFTTableDirectGuide* top = j == 0 ? tableDirectGuideWithPlugSide(kPlugTop, kGuideHorizontal)
                                              : m_horizontalGuides[j].get();
            CFTTableDirectGuide* bottom = j == rows - 1
                                              ? tableDirectGuideWithPlugSide(kPlugBottom, kGuideHorizontal)
                                              : m_horizontalGuides[j + 1].get();
            m_cells.push_back(std::make_unique<CFTTableCell>(left, right, top, bottom));
        }
    }
}

void CFTTable::initWithDimension(unsigned columns, unsigned rows)
{
    initWithSizeAndDimension(mdSizeX, mdSizeY, columns, rows);
}

void CFTTable::initTextStyles(CFTComponent* style)
{
    // A style lends its stroke and fill once and is not kept. Without one the outline is switched
    // on in opaque black and the fill colour is left as it was.
    if (style) {
        mbHasOutline = style->IsStroked();
        mOutlineColor.copy(style->GetStrokeColor());
        mColor.copy(style->GetFillColor());
        mOutlinePen.mWidth = style->GetStrokeWidth();
    } else {
        mbHasOutline = true;
        mOutlineColor.setRGBA(0, 0, 0, 1);
    }
    // The selection (green) and drop (red) pens do not depend on the style.
    m_selectionPen.mWidth = 3.0;
    m_selectionColor.setRGBA(0, 1, 0, 1);
    m_dropPen.mWidth = 3.0;
    m_dropColor.setRGBA(1, 0, 0, 1);
}

// ---- lookup

CFTTable::Guides& CFTTable::guidesOf(int orientation)
{
    // Any value other than vertical gives the horizontal list here, whereas the const overload
    // answers null for an unknown orientation. Callers that may get such a value check it first.
    return orientation == kGuideVertical ? m_verticalGuides : m_horizontalGuides;
}

const CFTTable::Guides* CFTTable::guidesOf(int orientation) const
{
    if (orientation == kGuideVertical)
        return &m_verticalGuides;
    return orientation == kGuideHorizontal ? &m_horizontalGuides : nullptr;
}

CFTTableDirectGuide* CFTTable::tableDirectGuideAtIndex(int index, int orientation) const
{
    const Guides* guides = guidesOf(orientation);
    // An unknown orientation or an index out of range gives null, so callers can probe past the
    // ends.
    if (!guides || index < 0 || index >= int(guides->size()))
        return nullptr;
    return (*guides)[index].get();
}

int CFTTable::tableDirectGuideCount(int orientation) const
{
    const Guides* guides = guidesOf(orientation);
    return guides ? int(guides->size()) : 0;
}

CFTTableDirectGuide* CFTTable::tableDirectGuideWithPlugSide(int side, int orientation) const
{
    const Guides* guides = guidesOf(orientation);
    if (!guides)
        return nullptr;
    for (const auto& guide : *guides) {
        if (guide->plugSide() == side)
            return guide.get();
    }
    return nullptr;
}

// Matches by position and not by identity: a guide that is not in the table finds the one lying at
// the same place, and of several at one position the first is returned. Gives -1 for null or no
// match.
int CFTTable::indexOfDirectGuide(const CFTTableDirectGuide* guide) const
{
    const Guides* guides = guide ? guidesOf(guide->orientation()) : nullptr;
    if (!guides)
        return -1;
    for (size_t i = 0; i < guides->size(); ++i) {
        if ((*guides)[i]->position() == guide->position())
            return int(i);
    }
    return -1;
}

// All four guides must be the very same objects; a cell that merely covers the same area does not
// match.
CFTTableCell* CFTTable::enclosedCellWithDirectGuides(const CFTTableDirectGuide* left,
                                                     const CFTTableDirectGuide* right,
                                                     const CFTTableDirectGuide* top,
                                                     const CFTTableDirectGuide* bottom) const
{
    for (const auto& cell : m_cells) {
        if (cell->guide(kPlugLeft) == left && cell->guide(kPlugRight) == right &&
            cell->guide(kPlugTop) == top && cell->guide(kPlugBottom) == bottom)
            return cell.get();
    }
    return nullptr;
}

// Side 0 accepts the guide on any side of a cell, another value only on that side. A cell is
// listed once at most, in the order of the cell list.
std::vector<CFTTableCell*> CFTTable::cellsForDirectGuide(const CFTTableDirectGuide* guide, int side) const
{
    std::vector<CFTTableCell*> found;
    if (!guide)
        return found;
    for (const auto& cell : m_cells) {
        bool touches = false;
        for (int s = kPlugLeft; s <= kPlugBottom; ++s)
            touches = touches || ((side == 0 || side == s) && cell->guide(s) == guide);
        if (touches)
            found.push_back(cell.get());
    }
    return found;
}

CFTTableCell* CFTTable::cellAtPoint(double x, double y) const
{
    for (const auto& cell : m_cells) {
        if (pointInRect(GetCellNSBoundRect(cell.get()), x, y))
            return cell.get();
    }
    return nullptr;
}

// Cells measure from the table's origin; this moves them to page coordinates. A null cell gives an
// empty rectangle.
QRectF CFTTable::GetCellNSBoundRect(const CFTTableCell* cell) const
{
    return cell ? cell->bounds().translated(mdOriginX, mdOriginY) : QRectF();
}

void CFTTable::cellsBoundBox(const std::vector<CFTTableCell*>& cells, double* x1, double* y1, double* x2,
                             double* y2)
{
    // An empty list leaves these start values, a box whose left and top lie beyond its right and
    // bottom. The guide hit test counts on this: a guide without cells then has no stretch that
    // could be hit.
    double l = 1e6, t = 1e6, r = 0, b = 0;
    for (const CFTTableCell* cell : cells) {
        l = std::min(l, cell->x1());
        t = std::min(t, cell->y1());
        r = std::max(r, cell->x2());
        b = std::max(b, cell->y2());
    }
    putEdges(x1, y1, x2, y2, l, t, r, b);
}

// Gives the stretch along the guide that its cells cover, from the first to the last of them,
// relative to the table. For a null guide the outputs are left untouched.
void CFTTable::oppositeDirectGuidePositions(const CFTTableDirectGuide* guide, double* from, double* to) const
{
    if (!guide)
        return;
    double x1, y1, x2, y2;
    cellsBoundBox(cellsForDirectGuide(guide, 0), &x1, &y1, &x2, &y2);
    const bool vertical = guide->orientation() == kGuideVertical;
    if (from)
        *from = vertical ? y1 : x1;
    if (to)
        *to = vertical ? y2 : x2;
}

// The nearest cell is the one whose given edge has the smallest coordinate, for right and bottom
// as well. On a tie the earlier cell in the list stays.
CFTTableCell* CFTTable::tableNearestCell(const std::vector<CFTTableCell*>& cells, int side)
{
    CFTTableCell* nearest = nullptr;
    for (CFTTableCell* cell : cells) {
        if (!nearest || edgeOf(*cell, side) < edgeOf(*nearest, side))
            nearest = cell;
    }
    return nearest;
}

CFTTableCell* CFTTable::tableSortedNearestCell(const std::vector<CFTTableCell*>& cells)
{
    CFTTableCell* nearest = nullptr;
    for (CFTTableCell* cell : cells) {
        if (!nearest || (cell->x1() < nearest->x1() && cell->y1() < nearest->y1()))
            nearest = cell;
    }
    return nearest;
}

int CFTTable::oppositeSortedDrawingSide(int side)
{
    if (side == 1 || side == 2)
        return 3;
    return side == 3 ? 1 : side - 3;
}

// ---- editing the structure

void CFTTable::addCell(CFTTableCell* cell)
{
    // The table takes ownership. A cell it released earlier is taken back from that list, since
    // wrapping it in a second owning pointer would delete it twice. Any other cell must come from
    // new and must not be deleted by the caller.
    if (!cell || holds(m_cells, cell))
        return;
    if (!moveOwned(m_releasedCells, m_cells, cell))
        m_cells.emplace_back(cell);
}

void CFTTable::deleteCell(CFTTableCell* cell)
{
    // The cell is kept among the released ones, so the caller's pointer stays usable and can be
    // handed to addCell again. It only has to leave the selection.
    if (!moveOwned(m_cells, m_releasedCells, cell))
        return;
    std::erase(m_selectedCells, cell);
}

// Ownership works as in addCell. The guide goes to the end of its list, so call
// rearrangeDirectGuides before anything that relies on neighbours, such as dragging a guide or
// fitting a flat grid.
void CFTTable::addDirectGuide(CFTTableDirectGuide* guide)
{
    if (!guide)
        return;
    Guides& guides = guidesOf(guide->orientation());
    if (holds(guides, guide))
        return;
    if (!moveOwned(m_releasedGuides, guides, guide))
        guides.emplace_back(guide);
}

void CFTTable::deleteDirectGuide(CFTTableDirectGuide* guide)
{
    if (!guide || !moveOwned(guidesOf(guide->orientation()), m_releasedGuides, guide))
        return;
    // Tracking looks up the highlighted guide in its list by identity, so a guide that has left
    // the list must not stay highlighted or tracked.
    if (m_highlighted == guide)
        m_highlighted = nullptr;
    if (m_tracked == guide)
        m_tracked = nullptr;
}

void CFTTable::addSelectedCell(CFTTableCell* cell)
{
    // Null and cells already selected are ignored, so callers may pass the result of a lookup
    // directly.
    if (cell && std::find(m_selectedCells.begin(), m_selectedCells.end(), cell) == m_selectedCells.end())
        m_selectedCells.push_back(cell);
}

void CFTTable::rearrangeDirectGuides(int orientation)
{
    // Checked here because the lookup would take any unknown value for horizontal.
    if (orientation != kGuideVertical && orientation != kGuideHorizontal)
        return;
    Guides& guides = guidesOf(orientation);
    // A stable sort keeps guides at equal positions in their former order.
    std::stable_sort(guides.begin(), guides.end(),
                     [](const auto& a, const auto& b) { return a->position() < b->position(); });
}

// Scales the guides only; the table's own size is left to the caller. A factor of 1.5 moves a
// guide from 100 to 150.
void CFTTable::rearrangeCellsByRate(double kx, double ky)
{
    for (const auto& guide : m_verticalGuides)
        guide->setPosition(guide->position() * kx);
    for (const auto& guide : m_horizontalGuides)
        guide->setPosition(guide->position() * ky);
}

// ---- tracking

CFTTableDirectGuide* CFTTable::directGuideAtPoint(double x, double y, double t) const
{
    // Written this way round so that NaN is refused along with zero and negative tolerances; t is
    // a divisor below.
    if (!(t > 0))
        return nullptr;
    x -= mdOriginX;
    y -= mdOriginY;
    // The reach grows with the tolerance: at t 4.5 it is half of m_guideHitWidth to each side, at
    // t 9 the whole of it.
    const double half = m_guideHitWidth / 2 / (4.5 / t);
    // Vertical guides are tried first, so they win where two guides cross.
    for (const Guides* guides : {&m_verticalGuides, &m_horizontalGuides}) {
        for (const auto& guide : *guides) {
            const bool vertical = guide->orientation() == kGuideVertical;
            const double across = vertical ? x : y, along = vertical ? y : x;
            double from = 0, to = 0;
            oppositeDirectGuidePositions(guide.get(), &from, &to);
            if (std::fabs(across - guide->position()) < half && along > from && along < to)
                return guide.get();
        }
    }
    return nullptr;
}

void CFTTable::setHighlightTrackingAtPoint(bool on, double x, double y, double t)
{
    // Cleared before the search, so a miss or a border leaves nothing highlighted.
    m_highlighted = nullptr;
    if (!on)
        return;
    CFTTableDirectGuide* guide = directGuideAtPoint(x, y, t);
    // The borders follow the frame; only inner guides are dragged.
    if (guide && !guide->isBorder())
        m_highlighted = guide;
}

void CFTTable::moveHighlightTracking(double dx, double dy)
{
    CFTTableDirectGuide* guide = m_highlighted;
    if (!guide)
        return;
    // The first move of a guide that is not yet tracked records where it started.
    if (m_tracked != guide) {
        m_tracked = guide;
        m_trackStart = guide->position();
        m_trackMove = 0;
    }
    Guides& guides = guidesOf(guide->orientation());
    const int k = int(findOwned(guides, guide) - guides.begin());
    const bool vertical = guide->orientation() == kGuideVertical;
    // The drag is summed without limits and the limits are applied to the result only, so the
    // guide stays with the mouse. Between neighbours at 100 and 200, a guide from 150 dragged by
    // 60 stops at 194; dragged back by 20 it goes to 190.
    m_trackMove += vertical ? dx : dy;
    double position = m_trackStart + m_trackMove;
    // The neighbours are found by index, which needs a sorted list. The upper limit is applied
    // last and so wins when the neighbours are too close for both.
    if (k > 0 && position < guides[k - 1]->position() + 5)
        position = guides[k - 1]->position() + 5 + 1;
    if (k + 1 < int(guides.size()) && position > guides[k + 1]->position() - 5)
        position = guides[k + 1]->position() - 5 - 1;
    guide->setPosition(position);
}

void CFTTable::MarkAsDropDestination(bool on)
{
    // Without a point given, the drop position goes back to 0, 0.
    m_bDrop = on;
    m_dropX = m_dropY = 0;
}

void CFTTable::MarkAsDropDestination(bool on, double x, double y)
{
    m_bDrop = on;
    m_dropX = x;
    m_dropY = y;
}

// ---- component operations

void CFTTable::StartOperation(operMode mode, const CFTViewContext* view, int modifiers, int dot)
{
    CFTComponent::StartOperation(mode, view, modifiers, dot);
    if (mode != kTrackGuide)
        return;
    mbIsOperating = true;
    // Starts the sum afresh. Without this, a second drag of the same guide would carry on from the
    // first one's start and distance, as the guide would still count as tracked.
    if (m_highlighted) {
        m_tracked = m_highlighted;
        m_trackStart = m_highlighted->position();
        m_trackMove = 0;
    }
    mdLastOriginX = mdOriginX;
    mdLastOriginY = mdOriginY;
    mdLastSizeX = mdSizeX;
    mdLastSizeY = mdSizeY;
    mdLastAngle = mdAngle;
}

// Scales each guide with the table: a change of width from 300 to 450 moves 100 to 150 and brings
// the right border along to 450. After a collapse to 0, growing to 90 with four guides gives 0,
// 30, 60, 90, which relies on the list being in order.
void CFTTable::fitGuides(double oldWidth, double oldHeight)
{
    const auto fit = [](Guides& guides, double oldSize, double newSize) {
        // A flat grid has no proportions to keep: its guides spread out evenly.
        const size_t n = guides.size();
        for (size_t i = 0; i < n; ++i) {
            Guides::value_type& guide = guides[i];
            if (oldSize != 0)
                guide->setPosition(guide->position() * newSize / oldSize);
            else
                guide->setPosition(n > 1 ? newSize * double(i) / double(n - 1) : 0.0);
        }
    };
    fit(m_verticalGuides, oldWidth, mdSizeX);
    fit(m_horizontalGuides, oldHeight, mdSizeY);
}

void CFTTable::MoveDot(int& dot, double dx, double dy, const CFTViewContext* view)
{
    // The old size must be saved before the base changes it, as the guides are scaled by the ratio
    // of the two.
    const double w = mdSizeX, h = mdSizeY;
    CFTComponent::MoveDot(dot, dx, dy, view);
    fitGuides(w, h);
}

void CFTTable::SetSize(double width, double height)
{
    const double w = mdSizeX, h = mdSizeY;
    CFTComponent::SetSize(width, height);
    fitGuides(w, h);
}

CFTComponent* CFTTable::PickMe(double x, double y, bool&, double t, actionType& action, int)
{
    // The frame is grown by t so that a press just outside the border still reaches the table.
    const QRectF grown = QRectF(mdOriginX, mdOriginY, mdSizeX, mdSizeY).adjusted(-t, -t, t, t);
    if (!pointInRect(grown, x, y))
        return nullptr;
    // The action is both question and answer: a table start is turned into a guide or a cell
    // action, an incoming cell action is passed back unchanged, and anything else becomes a body
    // action and drops the highlighted guide.
    if (action == kActionTableStart) {
        const CFTTableDirectGuide* guide = directGuideAtPoint(x, y, t);
        // Inner guides are tested before cells, as each one lies on the edge of cells that would
        // otherwise take the press.
        if (guide && !guide->isBorder()) {
            action = kActionTableGuide;
            return this;
        }
        // In the band outside the cells there is no cell to select.
        m_selectedCells.clear();
        // A point over no cell gives null, which is ignored, so the selection ends up empty.
        addSelectedCell(cellAtPoint(x, y));
        action = kActionTableCell;
        return this;
    }
    if (action != kActionTableCell) {
        m_highlighted = nullptr;
        action = kActionBody;
    }
    return this;
}

CFTComponent* CFTTable::PickMyRect(double x1, double y1, double x2, double y2, bool& selected, double t,
                                   actionType& action, int modifiers)
{
    // The band may be dragged in any direction, so its corners are put in order first.
    const QRectF band = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    m_selectedCells.clear();
    for (const auto& cell : m_cells) {
        // Overlap is enough; a cell need not lie inside the band. A band without width or height
        // meets no cell, so the selection ends up empty.
        if (GetCellNSBoundRect(cell.get()).intersects(band)) {
            m_selectedCells.push_back(cell.get());
            m_highlighted = nullptr;
        }
    }
    return CFTComponent::PickMyRect(x1, y1, x2, y2, selected, t, action, modifiers);
}

int CFTTable::getCursorRectsByType(cursorType type, SRect* rects, bool selected, double size)
{
    if (!selected || !rects)
        return 0;
    // The guides' rectangles are added after those of the base, so the array must hold
    // kMaxCursorRects entries.
    int count = CFTComponent::getCursorRectsByType(type, rects, selected, size);
    if (type != kCursorLeftRight && type != kCursorTopBottom)
        return count;
    const Guides& guides = type == kCursorLeftRight ? m_verticalGuides : m_horizontalGuides;
    for (const auto& guide : guides) {
        if (count >= kMaxCursorRects)
            break;
        // Borders cannot be dragged as guides and get no guide cursor.
        if (guide->isBorder())
            continue;
        double from = 0, to = 0;
        // The rectangle covers only the stretch where the guide has cells, the same stretch the
        // hit test accepts.
        oppositeDirectGuidePositions(guide.get(), &from, &to);
        if (type == kCursorLeftRight)
            rects[count++] =
                SRect{mdOriginX + guide->position() - size / 2, mdOriginY + from, 2 * size, to - from};
        else
            rects[count++] =
                SRect{mdOriginX + from, mdOriginY + guide->position() - size / 2, to - from, 2 * size};
    }
    return count;
}

// Adds up the arrivals of the pictures and masks of the cells now in the grid; released cells do
// not count.
quint64 CFTTable::pictureArrivals() const
{
    quint64 arrivals = 0;
    for (const std::unique_ptr<CFTTableCell>& cell : m_cells)
        arrivals += cell->picture().arrivals() + cell->mask().arrivals();
    return arrivals;
}
