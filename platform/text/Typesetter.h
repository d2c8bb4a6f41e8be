#pragma once
// Turns a line's proposed rectangle into its line fragment: adds the line's
// spacing and its paragraph's spacing before and after to the proposed height
// and asks the container what part of that rectangle the line may take. The
// layout manager owns one typesetter and asks it for every line.

#include <QRectF>

namespace sw {

class TextContainer;

class Typesetter
{
public:
    Typesetter() = default;
    virtual ~Typesetter();
    Typesetter(const Typesetter&) = delete;
    Typesetter& operator=(const Typesetter&) = delete;

    struct LineFragmentRects
    {
        QRectF lineFragmentRect; // the whole line, spacing included; empty: no room
        QRectF usedRect;         // the line's glyph area: without paragraph spacing
        QRectF remainingRect;    // what the container left beside the fragment
    };

    // The fragment for a line that starts at startingCharacterIndex, whose glyphs
    // need proposedRect.height(): that height plus lineSpacing below, plus
    // paragraphSpacingBefore above (first line of a paragraph) and
    // paragraphSpacingAfter below (last line) is proposed to the container. The
    // used rectangle has the fragment's width until the line is broken.
    virtual LineFragmentRects lineFragmentRects(TextContainer* container, int startingCharacterIndex,
                                                const QRectF& proposedRect, qreal lineSpacing,
                                                qreal paragraphSpacingBefore, qreal paragraphSpacingAfter);
};

} // namespace sw
