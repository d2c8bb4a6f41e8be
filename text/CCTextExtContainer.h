#pragma once
// The text container of one frame of a linked text: it cuts each proposed line
// around the wrap outlines of the objects near the frame, so that text runs
// beside them, moves a line down when it finds no room, and answers an empty
// rectangle when nothing fits any more (the text goes on in the next frame).
// Before each layout the frame tells it where it stands on the design element
// (origin, angle) and whom to ask for outlines.

#include "text/WrapOutlineSource.h"

#include "platform/text/TextContainer.h"

#include <vector>

struct WrapLine;

class CCTextExtContainer : public sw::TextContainer
{
public:
    // ---- lifecycle
    explicit CCTextExtContainer(const QSizeF& size);
    CCTextExtContainer(const QSizeF& size, const WrapOutlineSource* ftInterface);

    // ---- where the frame stands; a change lays the text out again from here
    const WrapOutlineSource* ftComponentsInterface() const { return m_ftInterface; }
    void setFTComponentsInterface(const WrapOutlineSource* ftInterface);
    void setOriginX(double x);
    void setOriginY(double y);
    double getOriginX() const { return mdOriginX; }
    double getOriginY() const { return mdOriginY; }
    void setAngle(double angle);
    double getAngle() const { return mdAngle; }

    // ---- layout
    // Never simple: the layout manager must ask for every line.
    bool isSimpleRectangularTextContainer() const override { return false; }
    // The line runs to the container's right edge, starting past the outlines on
    // its left and ending before those on its right; one fragment per line, with
    // more than 40 points of room and of width where an outline cuts it, else the
    // line moves down by its own height. The remaining rectangle is always empty.
    QRectF lineFragmentRectForProposedRect(const QRectF& proposed, QRectF* remaining) override;

private:
    void changed();
    // The automatic outlines of the line list become text-on-left or text-on-right
    // for this line, as they are classified in m_frameOutlines.
    void classifyAutomaticOutlines(const WrapLine& frame);

    const WrapOutlineSource* m_ftInterface = nullptr;
    double mdOriginX = 0;
    double mdOriginY = 0;
    double mdAngle = 0;

    // The two answers of the current attempt, kept to reuse their storage.
    std::vector<WrapOutline> m_lineOutlines;
    std::vector<WrapOutline> m_frameOutlines;
};
