#pragma once
// A cell of a picture table: the picture between four guides of the table.
// Its bounds are the guides' positions, in table coordinates; the guides
// belong to the table.

#include "foundation/CDDPicture.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/components/CFTTableDirectGuide.h"

#include <QRectF>

class CFTTableCell : public CFTComponent
{
public:
    // A cell missing any of its guides is logged and stays incomplete.
    CFTTableCell(CFTTableDirectGuide* left, CFTTableDirectGuide* right, CFTTableDirectGuide* top,
                 CFTTableDirectGuide* bottom);

    bool isComplete() const { return m_left && m_right && m_top && m_bottom; }
    // The guide on a side (kPlugLeft ... kPlugBottom); null for other sides.
    CFTTableDirectGuide* guide(int side) const;
    // The guides and the highlighted flag of another cell.
    void copyCell(const CFTTableCell& other);

    // ---- bounds from the guides, in table coordinates; 0 where a guide is missing
    double x1() const { return m_left ? m_left->position() : 0.0; }
    double x2() const { return m_right ? m_right->position() : 0.0; }
    double y1() const { return m_top ? m_top->position() : 0.0; }
    double y2() const { return m_bottom ? m_bottom->position() : 0.0; }
    QRectF bounds() const { return QRectF(x1(), y1(), x2() - x1(), y2() - y1()); }
    double GetOriginX() const override { return x1(); }
    double GetOriginY() const override { return y1(); }
    double GetSizeX() const override { return x2() - x1(); }
    double GetSizeY() const override { return y2() - y1(); }

    // ---- what it shows
    const CDDPicture& picture() const { return m_picture; }
    CDDPicture& picture() { return m_picture; }
    const CDDPicture& mask() const { return m_mask; }
    void setMask(const CDDPicture& mask) override { m_mask = mask; }
    const CDDColor& tint() const { return m_tint; }
    void setTint(const CDDColor& tint) { m_tint = tint; }
    bool isHighlighted() const { return m_bHighlighted; }
    void setHighlighted(bool on) { m_bHighlighted = on; }

private:
    CFTTableDirectGuide* m_left = nullptr;
    CFTTableDirectGuide* m_right = nullptr;
    CFTTableDirectGuide* m_top = nullptr;
    CFTTableDirectGuide* m_bottom = nullptr;
    CDDPicture m_picture;
    CDDPicture m_mask;
    CDDColor m_tint;
    bool m_bHighlighted = false;
};
