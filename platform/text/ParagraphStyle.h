#pragma once
// The layout of a paragraph: alignment, spacings, indents, line breaking and tab
// stops, in points. A value type: copy it, change the copy, set it over a range.
// It is a character attribute of the text; a paragraph is laid out with the
// style of its first character.

#include "platform/text/TextTab.h"

#include <QList>
#include <QMetaType>

namespace sw {

class ParagraphStyle
{
public:
    // The platform's values, also those of the archives.
    enum Alignment { AlignLeft = 0, AlignRight = 1, AlignCenter = 2, AlignJustified = 3, AlignNatural = 4 };
    enum LineBreakMode {
        WordWrapping = 0,
        CharWrapping = 1,
        Clipping = 2,
        TruncatingHead = 3,
        TruncatingTail = 4,
        TruncatingMiddle = 5
    };

    // The platform's default style: natural alignment, no spacing or indents,
    // word wrapping and 12 left tab stops every 28 points (28 to 336).
    ParagraphStyle();
    static const ParagraphStyle& defaultStyle();
    static QList<TextTab> defaultTabStops();

    Alignment alignment() const { return m_alignment; }
    void setAlignment(Alignment alignment) { m_alignment = alignment; }

    // Extra space between the lines of the paragraph.
    double lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(double value) { m_lineSpacing = value; }
    // Space after the paragraph.
    double paragraphSpacing() const { return m_paragraphSpacing; }
    void setParagraphSpacing(double value) { m_paragraphSpacing = value; }
    double paragraphSpacingBefore() const { return m_paragraphSpacingBefore; }
    void setParagraphSpacingBefore(double value) { m_paragraphSpacingBefore = value; }

    // Indents from the container's leading edge (negative: past it). The tail
    // indent as the platform sets it: from the trailing edge when 0 or less,
    // from the leading edge when positive.
    double firstLineHeadIndent() const { return m_firstLineHeadIndent; }
    void setFirstLineHeadIndent(double value) { m_firstLineHeadIndent = value; }
    double headIndent() const { return m_headIndent; }
    void setHeadIndent(double value) { m_headIndent = value; }
    double tailIndent() const { return m_tailIndent; }
    void setTailIndent(double value)
    {
        m_tailIndent = value;
        m_tailFromTrailingEdge = value <= 0;
    }
    // A tail indent from the trailing edge whatever its sign: negative moves the
    // line end inwards, positive lets lines run past the edge (as a negative
    // right indent in RTF does), which the platform's sign rule cannot say.
    void setTailIndentFromTrailingEdge(double value)
    {
        m_tailIndent = value;
        m_tailFromTrailingEdge = true;
    }
    bool isTailIndentFromTrailingEdge() const { return m_tailFromTrailingEdge; }

    // Line height limits (0: none) and multiple (0: natural).
    double minimumLineHeight() const { return m_minimumLineHeight; }
    void setMinimumLineHeight(double value) { m_minimumLineHeight = value; }
    double maximumLineHeight() const { return m_maximumLineHeight; }
    void setMaximumLineHeight(double value) { m_maximumLineHeight = value; }
    double lineHeightMultiple() const { return m_lineHeightMultiple; }
    void setLineHeightMultiple(double value) { m_lineHeightMultiple = value; }

    LineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode) { m_lineBreakMode = mode; }

    // Tab stops, kept sorted by location; beyond the last one, stops every
    // defaultTabInterval points (none when 0).
    const QList<TextTab>& tabStops() const { return m_tabStops; }
    void setTabStops(const QList<TextTab>& tabs);
    void addTabStop(const TextTab& tab);
    // Removes the first stop equal to tab; whether one was found.
    bool removeTabStop(const TextTab& tab);
    double defaultTabInterval() const { return m_defaultTabInterval; }
    void setDefaultTabInterval(double value) { m_defaultTabInterval = value; }

    friend bool operator==(const ParagraphStyle& a, const ParagraphStyle& b);
    friend bool operator!=(const ParagraphStyle& a, const ParagraphStyle& b) { return !(a == b); }

private:
    Alignment m_alignment = AlignNatural;
    double m_lineSpacing = 0;
    double m_paragraphSpacing = 0;
    double m_paragraphSpacingBefore = 0;
    double m_firstLineHeadIndent = 0;
    double m_headIndent = 0;
    double m_tailIndent = 0;
    bool m_tailFromTrailingEdge = true;
    double m_minimumLineHeight = 0;
    double m_maximumLineHeight = 0;
    double m_lineHeightMultiple = 0;
    LineBreakMode m_lineBreakMode = WordWrapping;
    QList<TextTab> m_tabStops;
    double m_defaultTabInterval = 0;
};

} // namespace sw

Q_DECLARE_METATYPE(sw::ParagraphStyle)
