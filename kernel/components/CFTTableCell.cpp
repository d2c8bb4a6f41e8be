/*
 * Ties a cell to the four guides that bound it; the cell stores no coordinates, so moving a guide
 * resizes the cells that share it.
 */
#include "kernel/components/CFTTableCell.h"

#include "platform/Log.h"

CFTTableCell::CFTTableCell(CFTTableDirectGuide* left, CFTTableDirectGuide* right, CFTTableDirectGuide* top,
                           CFTTableDirectGuide* bottom)
{
    // One null guide leaves all four pointers null, so isComplete() is false and the bounds read
    // 0.
    if (!left || !right || !top || !bottom) {
        SW_LOG() << QStringLiteral("failed initialize cell with missing direct guide");
        return;
    }
    m_left = left;
    m_right = right;
    m_top = top;
    m_bottom = bottom;
}

CFTTableDirectGuide* CFTTableCell::guide(int side) const
{
    switch (side) {
    case kPlugLeft:
        return m_left;
    case kPlugRight:
        return m_right;
    case kPlugTop:
        return m_top;
    case kPlugBottom:
        return m_bottom;
    default:
        return nullptr;
    }
}

// Picture, mask and tint are not copied; this cell keeps its own.
void CFTTableCell::copyCell(const CFTTableCell& other)
{
    m_left = other.m_left;
    m_right = other.m_right;
    m_top = other.m_top;
    m_bottom = other.m_bottom;
    m_bHighlighted = other.m_bHighlighted;
}
