#pragma once
// The typesetter of linked multi-frame texts: the width of a line never depends
// on the spacing after its paragraph, also where a wrapping container cuts the
// (taller) proposed rectangle of a paragraph's last line around other shapes.

#include "platform/text/Typesetter.h"

class CCATSTypesetter : public sw::Typesetter
{
public:
    // The base's rectangles; with spacing after, the line fragment and used
    // widths are those the line gets without it (origins, heights and the
    // remaining rectangle stay).
    LineFragmentRects lineFragmentRects(sw::TextContainer* container, int startingCharacterIndex,
                                        const QRectF& proposedRect, qreal lineSpacing,
                                        qreal paragraphSpacingBefore, qreal paragraphSpacingAfter) override;
};
