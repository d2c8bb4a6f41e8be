#pragma once
// One paragraph of a layout manager's text as a QTextLayout: the characters up
// to (not including) the paragraph's line end, the attribute runs turned into
// formats in layout units, the paragraph style of its first character turned
// into text options. With hyphenation on, soft hyphens at the words'
// hyphenation points are inserted into the layout's text only; the index
// functions translate between the two.
//
// QTextLayout ignores a format's baseline offset, so runs with one are drawn
// shifted here and grow the ascent or descent of their lines. It also measures
// tab stops from each line's own start, with one set of stops per paragraph:
// the stops are moved by the first line's head indent, so that they count from
// the start of the text area on the first line (where tabs are used).

#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextRange.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QTextLayout;
class QTextLine;

namespace sw {

class AttributedString;
class Font;

class ParagraphLayout
{
public:
    // The paragraph [start, end) of text whose line end begins at contentsEnd.
    // An empty paragraph takes its look from the line end, or from
    // emptyAttributes when it has none (the extra line after a final line end).
    // softHyphens: storage indices (inside the paragraph) before which a soft
    // hyphen is inserted. Runs without a font use fallbackFont.
    ParagraphLayout(const AttributedString& text, int start, int contentsEnd, int end,
                    const TextAttributes& emptyAttributes, const Font& fallbackFont,
                    const QList<int>& softHyphens);
    ~ParagraphLayout();
    ParagraphLayout(const ParagraphLayout&) = delete;
    ParagraphLayout& operator=(const ParagraphLayout&) = delete;

    int start() const { return m_start; }
    int contentsEnd() const { return m_contentsEnd; }
    int end() const { return m_end; }
    const ParagraphStyle& style() const { return m_style; }
    const QList<int>& softHyphens() const { return m_softHyphens; }
    QTextLayout& textLayout() const { return *m_layout; }
    const QString& layoutText() const { return m_layoutText; }

    // Moves the paragraph by delta characters of the storage, after an edit before it that
    // left its own characters as they were.
    void shift(int delta);

    // Storage index (start to contentsEnd) <-> index into layoutText().
    int toLayout(int storageIndex) const;
    int toStorage(int layoutIndex) const;
    // Whether the layout character at layoutIndex is a soft hyphen (inserted or typed).
    bool isSoftHyphen(int layoutIndex) const;
    // Whether it is one of the soft hyphens inserted for hyphenation.
    bool isInsertedSoftHyphen(int layoutIndex) const;

    struct Metrics
    {
        qreal ascent = 0;
        qreal descent = 0;
        qreal leading = 0;
        qreal height() const { return ascent + descent + leading; }
    };
    // Of the run holding the storage index (a guess for a line starting there).
    Metrics metricsAt(int storageIndex) const;
    // Of a broken line, baseline offsets included.
    Metrics lineMetrics(const QTextLine& line) const;

    // Draws what lies in [layoutFrom, layoutTo) of the line: background colours
    // over band's height, or glyphs with decorations. origin: the container's.
    void drawBackground(QPainter* painter, const QTextLine& line, int layoutFrom, int layoutTo,
                        const QRectF& band, const QPointF& origin) const;
    void drawGlyphs(QPainter* painter, const QTextLine& line, int layoutFrom, int layoutTo, qreal baseline,
                    const QPointF& origin) const;

    // The grapheme clusters of the line in layout indices, joined where one
    // glyph (a ligature) serves several; inserted soft hyphens join the cluster
    // before them.
    QList<TextRange> layoutClusters(const QTextLine& line) const;

private:
    struct Segment
    {
        int from = 0; // layout indices
        int to = 0;
        QFont font;
        QColor color;
        qreal shift = 0; // baseline offset, up
        int underline = 0;
        QColor underlineColor;
        int strikethrough = 0;
        QColor strikethroughColor;
        QColor background;
        // Percent of the font size: above 0 the glyphs are outlined only, below 0 filled and outlined.
        qreal strokeWidth = 0;
        QColor strokeColor;
        mutable std::optional<Metrics> metrics; // of the font, unshifted; measured when first asked
    };
    Segment makeSegment(const TextAttributes& attributes, const Font& fallbackFont) const;
    bool hasShiftedSegment(int from, int to) const;

    int m_start;
    int m_contentsEnd;
    int m_end;
    QList<int> m_softHyphens;
    QList<int> m_softHyphenLayoutIndices;
    QString m_layoutText;
    ParagraphStyle m_style;
    std::vector<Segment> m_segments;
    std::unique_ptr<QTextLayout> m_layout;
};

} // namespace sw
