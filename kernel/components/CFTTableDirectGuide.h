#pragma once
// One line of a picture table's grid: a vertical guide at an x position or a
// horizontal one at a y position, relative to the table's origin, and which
// border of the table it is (0 for an inner guide). Owned by its table.

// 1 vertical (its position is an x), 0 horizontal (a y).
enum tableDirectGuideOrientation : int {
    kGuideHorizontal = 0,
    kGuideVertical = 1,
};

// The border a guide is, or 0 for an inner guide; also the side of a cell a
// guide bounds.
enum tablePlugSide : int {
    kPlugInner = 0,
    kPlugLeft = 1,
    kPlugRight = 2,
    kPlugTop = 3,    // the border at y = 0
    kPlugBottom = 4, // the border at y = height
};

class CFTTableDirectGuide
{
public:
    CFTTableDirectGuide() = default;
    CFTTableDirectGuide(tableDirectGuideOrientation orientation, double position, tablePlugSide side)
        : m_orientation(orientation), m_position(position), m_plugSide(side)
    {
    }

    tableDirectGuideOrientation orientation() const { return m_orientation; }
    double position() const { return m_position; }
    void setPosition(double position) { m_position = position; }
    tablePlugSide plugSide() const { return m_plugSide; }
    bool isBorder() const { return m_plugSide != kPlugInner; }

private:
    tableDirectGuideOrientation m_orientation = kGuideHorizontal;
    double m_position = 0;
    tablePlugSide m_plugSide = kPlugInner;
};
