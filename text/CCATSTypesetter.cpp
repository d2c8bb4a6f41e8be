/*
 * Lays out a line through the base class, and asks it a second time without the spacing after the
 * paragraph when there is some, to borrow that answer's width.
 */
#include "text/CCATSTypesetter.h"

sw::Typesetter::LineFragmentRects
CCATSTypesetter::lineFragmentRects(sw::TextContainer* container, int startingCharacterIndex,
                                   const QRectF& proposedRect, qreal lineSpacing,
                                   qreal paragraphSpacingBefore, qreal paragraphSpacingAfter)
{
    LineFragmentRects rects =
        Typesetter::lineFragmentRects(container, startingCharacterIndex, proposedRect, lineSpacing,
                                      paragraphSpacingBefore, paragraphSpacingAfter);
    if (paragraphSpacingAfter > 0) {
        // Only the trailing spacing differs between the two calls; the spacing before stays, so
        // both start from the same proposal.
        const LineFragmentRects without = Typesetter::lineFragmentRects(
            container, startingCharacterIndex, proposedRect, lineSpacing, paragraphSpacingBefore, 0);
        rects.lineFragmentRect.setWidth(without.lineFragmentRect.width());
        rects.usedRect.setWidth(without.lineFragmentRect.width());
    }
    return rects;
}
