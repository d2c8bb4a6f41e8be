#pragma once
// A picture table: the component's frame divided into a grid of picture cells
// by movable guides. Dragging an inner guide resizes the cells on both sides
// of it; a picture dragged over the table marks the cell under it. The table
// owns its guides and cells, those taken out of it included, until it goes.
// Nothing creates a table and it has no archive form.

#include "kernel/components/CFTComponent.h"
#include "kernel/components/CFTTableCell.h"
#include "kernel/components/CFTTableDirectGuide.h"

#include <memory>
#include <vector>

class CFTTable : public CFTComponent
{
public:
    // ---- lifecycle
    // The frame, a grid of columns x rows, and the style of the style component.
    CFTTable(double x, double y, double width, double height, unsigned columns, unsigned rows,
             CFTComponent* style);
    ~CFTTable() override;
    // Rebuilds the grid: border guides, evenly spaced inner guides, the cells row
    // by row. With no columns or no rows the table stays empty.
    void initWithSizeAndDimension(double width, double height, unsigned columns, unsigned rows);
    void initWithDimension(unsigned columns, unsigned rows);
    // Stroke and fill from the style component (black outline without one), and
    // the selection (green) and drop (red) pens.
    void initTextStyles(CFTComponent* style);
    unsigned columns() const { return m_columns; }
    unsigned rows() const { return m_rows; }

    // ---- lookup
    CFTTableDirectGuide* tableDirectGuideAtIndex(int index, int orientation) const;
    int tableDirectGuideCount(int orientation) const;
    CFTTableDirectGuide* tableDirectGuideWithPlugSide(int side, int orientation) const;
    // The first guide of the guide's orientation at its position; -1 for none.
    int indexOfDirectGuide(const CFTTableDirectGuide* guide) const;
    CFTTableCell* enclosedCellWithDirectGuides(const CFTTableDirectGuide* left,
                                               const CFTTableDirectGuide* right,
                                               const CFTTableDirectGuide* top,
                                               const CFTTableDirectGuide* bottom) const;
    // The cells that have the guide on that side (0: on any side).
    std::vector<CFTTableCell*> cellsForDirectGuide(const CFTTableDirectGuide* guide, int side) const;
    // The first cell whose rectangle on the page holds the point; null for none.
    CFTTableCell* cellAtPoint(double x, double y) const;
    QRectF GetCellNSBoundRect(const CFTTableCell* cell) const;
    // The box (table coordinates) round the cells.
    static void cellsBoundBox(const std::vector<CFTTableCell*>& cells, double* x1, double* y1, double* x2,
                              double* y2);
    // How far the guide runs: from and to, along it, over the cells it bounds.
    void oppositeDirectGuidePositions(const CFTTableDirectGuide* guide, double* from, double* to) const;
    // The cell whose edge on that side has the smallest coordinate.
    static CFTTableCell* tableNearestCell(const std::vector<CFTTableCell*>& cells, int side);
    static CFTTableCell* tableSortedNearestCell(const std::vector<CFTTableCell*>& cells);
    static int oppositeSortedDrawingSide(int side);

    // ---- editing the structure. Adding takes ownership of what the table does
    // not hold yet; removing keeps the object alive in the released lists.
    void addCell(CFTTableCell* cell);
    void deleteCell(CFTTableCell* cell);
    void addDirectGuide(CFTTableDirectGuide* guide);
    void deleteDirectGuide(CFTTableDirectGuide* guide);
    void addSelectedCell(CFTTableCell* cell);
    const std::vector<CFTTableCell*>& selectedCells() const { return m_selectedCells; }
    void rearrangeDirectGuides(int orientation);
    void rearrangeCellsByRate(double kx, double ky);
    void rearrangeCellsByOffset() {}
    double cellsHorizontalSpace() const { return mdSizeX; }
    double cellsVerticalSpace() const { return mdSizeY; }

    // ---- tracking a guide with the mouse
    CFTTableDirectGuide* highlightTrackingObject() const { return m_highlighted; }
    CFTTableDirectGuide* lastHighlightTrackingObject() const { return m_tracked; }
    double lastHighlightTrackingPosition() const { return m_trackStart; }
    // On: the inner guide under the point becomes the highlighted one; off: none.
    void setHighlightTrackingAtPoint(bool on, double x, double y, double t);
    // Moves the highlighted guide, never closer than 6 points to its neighbours.
    void moveHighlightTracking(double dx, double dy);
    // t is the pick tolerance, 4.5 / zoom.
    CFTTableDirectGuide* directGuideAtPoint(double x, double y, double t) const;
    void MarkAsDropDestination(bool on) override;
    void MarkAsDropDestination(bool on, double x, double y) override;
    bool IsDropDestination() override { return m_bDrop; }

    // ---- component operations
    compType getType() const override { return compType(42); }
    int getClassID() const override { return ComponentClass::kTable; }
    quint64 pictureArrivals() const override;
    bool canSetImage() override { return true; }
    void StartOperation(operMode mode, const CFTViewContext* view, int modifiers, int dot) override;
    void MoveDot(int& dot, double dx, double dy, const CFTViewContext* view) override;
    void SetSize(double width, double height) override;
    CFTComponent* PickMe(double x, double y, bool& selected, double t, actionType& action,
                         int modifiers) override;
    CFTComponent* PickMyRect(double x1, double y1, double x2, double y2, bool& selected, double t,
                             actionType& action, int modifiers) override;
    // Up to 64 rectangles: the base ones, then one per inner guide of the type's direction.
    int getCursorRectsByType(cursorType type, SRect* rects, bool selected, double halfSize) override;
    void Draw(CDDDrawer* drawer, bool selected, const CFTComponentsInterface* components, bool current,
              bool flag) override;

    static constexpr int kMaxCursorRects = 64;

private:
    using Guides = std::vector<std::unique_ptr<CFTTableDirectGuide>>;
    Guides& guidesOf(int orientation);
    const Guides* guidesOf(int orientation) const;
    // Scales the grid to a new size after the frame changed from the old one.
    void fitGuides(double oldWidth, double oldHeight);
    // Drawing (CFTTableDrawing.cpp)
    void drawCell(CDDDrawer* drawer, CFTTableCell& cell) const;
    void drawGridLines(CDDDrawer* drawer) const;
    void drawGuideLine(CDDDrawer* drawer, const CFTTableDirectGuide& guide, const CDDColor& color,
                       const CDDPen& pen) const;

    unsigned m_columns = 0;
    unsigned m_rows = 0;
    double m_guideHitWidth = 3.0;
    Guides m_verticalGuides;
    Guides m_horizontalGuides;
    CFTTableDirectGuide* m_highlighted = nullptr;
    std::vector<std::unique_ptr<CFTTableCell>> m_cells;
    std::vector<CFTTableCell*> m_selectedCells;
    Guides m_releasedGuides;
    std::vector<std::unique_ptr<CFTTableCell>> m_releasedCells;
    bool m_bDrop = false;
    double m_dropX = 0;
    double m_dropY = 0;
    CFTTableDirectGuide* m_tracked = nullptr;
    double m_trackStart = 0;
    double m_trackMove = 0;
    CDDPen m_selectionPen;
    CDDColor m_selectionColor;
    CDDPen m_dropPen;
    CDDColor m_dropColor;
};
