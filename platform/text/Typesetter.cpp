/*
 * Grows a line's proposed rectangle by its spacing, has the container fit it and derives the glyph
 * area from the result, keeping nothing between calls.
 */
#include "platform/text/Typesetter.h"

#include "platform/text/TextContainer.h"

namespace sw {

Typesetter::~Typesetter() = default;

Typesetter::LineFragmentRects Typesetter::lineFragmentRects(TextContainer* container,
                                                            int startingCharacterIndex,
                                                            const QRectF& proposedRect, qreal lineSpacing,
                                                            qreal paragraphSpacingBefore,
                                                            qreal paragraphSpacingAfter)
{
    Q_UNUSED(startingCharacterIndex);
    LineFragmentRects rects;
    if (!container)
        return rects;
    QRectF whole = proposedRect;
    // The top stays put: height 14 with lineSpacing 2, 10 before and 6 after proposes 32.
    whole.setHeight(proposedRect.height() + lineSpacing + paragraphSpacingBefore + paragraphSpacingAfter);
    rects.lineFragmentRect = container->lineFragmentRectForProposedRect(whole, &rects.remainingRect);
    if (rects.lineFragmentRect.isEmpty()) {
        // Drops any remainder the container wrote, so no room means three empty rectangles.
        rects = LineFragmentRects();
        return rects;
    }
    // Measured from the fragment's top, not the proposed one: in that example 10 down and 16 high.
    rects.usedRect = QRectF(rects.lineFragmentRect.x(), rects.lineFragmentRect.y() + paragraphSpacingBefore,
                            rects.lineFragmentRect.width(), proposedRect.height() + lineSpacing);
    return rects;
}

} // namespace sw
