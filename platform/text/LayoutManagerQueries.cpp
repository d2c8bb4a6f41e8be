// The layout manager's questions by character, its clusters and its drawing.
#include "platform/text/LayoutManager.h"

#include "platform/text/LayoutManagerPrivate.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>

namespace sw {

// Helpers -------------------------------------------------------------------------

int LayoutManager::Private::lineIndexForCharacter(int index)
{
    // Layout comes first, because everything below reads lines and firstUnlaid, which the call can
    // change.
    ensureLayout();
    const LineRecord* extra = extraLine();
    // The extra line is kept out of the search and handled on its own below; only the index at the
    // end of the text may lead to it.
    const auto end = lines.end() - (extra ? 1 : 0);
    // Lines lie in text order, so their ends rise and a binary search works. The first line that
    // ends beyond index holds it: with lines [0, 5) and [5, 9), index 5 passes over the first and
    // lands on the second.
    auto it = std::upper_bound(lines.begin(), end, index, [](int value, const LineRecord& line) {
        return value < line.fragment.characterRange.end();
    });
    // A negative index would otherwise match the first line, since it lies before that line's end.
    if (index < 0)
        return -1;
    // A character at or after firstUnlaid is overflow, whatever line the search found.
    if (it != end)
        return index < firstUnlaid ? int(it - lines.begin()) : -1;
    const int length = storage ? storage->length() : 0;
    // Past the last line only the position just behind the text has an answer, and only when all
    // of the text was laid out.
    if (index != length || firstUnlaid < length)
        return -1;
    // The end of the text: the extra line, or the end of the last line.
    if (extra)
        return int(lines.size()) - 1;
    // Without an extra line the end of the text belongs to the last line: of three lines the
    // answer is 2. No lines at all give -1.
    return end == lines.begin() ? -1 : int(end - lines.begin()) - 1;
}

// The pointer leads into the lines vector, so it must not be kept across a call that lays out or
// cuts lines.
const LineFragment* LayoutManager::Private::lineFragmentForCharacter(int index, TextRange* effectiveRange)
{
    const int line = lineIndexForCharacter(index);
    const LineFragment* fragment = line < 0 ? nullptr : &lines[size_t(line)].fragment;
    // Written on failure too, so a caller never reads a range left over from an earlier call.
    if (effectiveRange)
        *effectiveRange = fragment ? fragment->characterRange : TextRange();
    return fragment;
}

// The index handed to visit counts all of lines, so it also fits the list lineFragments() returns.
// visit gets a reference into the vector and must not change text or containers while it runs.
void LayoutManager::Private::visitTextLines(const TextRange& range,
                                            const std::function<void(const LineRecord&, size_t)>& visit)
{
    ensureLayout();
    for (size_t i = 0; i < lines.size(); ++i) {
        const LineRecord& line = lines[i];
        // The extra line is passed over because it has no characters to draw or to split into
        // clusters.
        if (!line.fragment.isExtraLineFragment && line.fragment.characterRange.intersects(range))
            visit(line, i);
    }
}

QRectF LayoutManager::Private::uniteLineRects(TextContainer* container,
                                              const std::function<QRectF(const LineRecord&)>& rectOf)
{
    ensureLayout();
    QRectF result;
    bool any = false;
    for (const LineRecord& line : lines) {
        if (line.fragment.container != container)
            continue;
        const QRectF rect = rectOf(line);
        // isNull() asks for both width and height to be 0, so the zero-wide but line-high
        // rectangle of an empty range still counts.
        if (rect.isNull())
            continue;
        result = any ? result.united(rect) : rect;
        any = true;
    }
    return result;
}

// Looks only at what is laid out already; callers run ensureLayout() before it.
const LayoutManager::Private::LineRecord* LayoutManager::Private::extraLine() const
{
    return !lines.empty() && lines.back().fragment.isExtraLineFragment ? &lines.back() : nullptr;
}

QTextLine LayoutManager::Private::qtLineOf(const LineRecord& line) const
{
    return paragraphOf(line).textLayout().lineAt(line.qtLine);
}

// Clamps index to the paragraph's contents before converting it. For a paragraph from 10 with
// contents up to 15 and no soft hyphens, index 3 becomes 0, while the line end at 15 and a range
// end at 40 both become 5. Callers can therefore pass the ends of a range that runs over many
// paragraphs.
int LayoutManager::Private::layoutPosition(const LineRecord& line, int index) const
{
    const ParagraphLayout& paragraph = paragraphOf(line);
    return paragraph.toLayout(qBound(paragraph.start(), index, paragraph.contentsEnd()));
}

// Lines and containers ------------------------------------------------------------

QList<LineFragment> LayoutManager::lineFragments()
{
    d->ensureLayout();
    QList<LineFragment> result;
    result.reserve(qsizetype(d->lines.size()));
    for (const Private::LineRecord& line : d->lines)
        result << line.fragment;
    return result;
}

QList<LineFragment> LayoutManager::lineFragments(TextContainer* container)
{
    d->ensureLayout();
    QList<LineFragment> result;
    for (const Private::LineRecord& line : d->lines) {
        if (line.fragment.container == container)
            result << line.fragment;
    }
    return result;
}

// Runs once through all lines and joins the first and last one found in the container. An unknown
// container gets a default range.
TextRange LayoutManager::characterRangeForTextContainer(TextContainer* container)
{
    d->ensureLayout();
    const int index = int(d->containers.indexOf(container));
    if (index < 0)
        return TextRange();
    int before = 0;
    int start = -1;
    int end = -1;
    for (const Private::LineRecord& line : d->lines) {
        if (line.fragment.isExtraLineFragment)
            continue;
        // Remembers where the earlier containers stop. If they took characters up to 40 and this
        // one took none, the answer is the empty range at 40.
        if (line.containerIndex < index) {
            before = line.fragment.characterRange.end();
        } else if (line.containerIndex == index) {
            if (start < 0)
                start = line.fragment.characterRange.location;
            end = line.fragment.characterRange.end();
        }
    }
    return start < 0 ? TextRange(before, 0) : TextRange::fromTo(start, end);
}

// effectiveRange gets the characters of the whole container, not those of the line. An index equal
// to the text's length can still find a container, through the extra line or the last line.
TextContainer* LayoutManager::textContainerForCharacter(int index, TextRange* effectiveRange)
{
    const int line = d->lineIndexForCharacter(index);
    TextContainer* container = line < 0 ? nullptr : d->lines[size_t(line)].fragment.container;
    if (effectiveRange)
        *effectiveRange = container ? characterRangeForTextContainer(container) : TextRange();
    return container;
}

int LayoutManager::firstUnlaidCharacterIndex()
{
    d->ensureLayout();
    return d->firstUnlaid;
}

bool LayoutManager::hasOverflow()
{
    d->ensureLayout();
    // Without a storage the length counts as 0.
    return d->firstUnlaid < (d->storage ? d->storage->length() : 0);
}

QRectF LayoutManager::lineFragmentRectForCharacter(int index, TextRange* effectiveRange)
{
    const LineFragment* fragment = d->lineFragmentForCharacter(index, effectiveRange);
    return fragment ? fragment->rect : QRectF();
}

QRectF LayoutManager::lineFragmentUsedRectForCharacter(int index, TextRange* effectiveRange)
{
    const LineFragment* fragment = d->lineFragmentForCharacter(index, effectiveRange);
    return fragment ? fragment->usedRect : QRectF();
}

QPointF LayoutManager::locationForCharacter(int index)
{
    const int lineIndex = d->lineIndexForCharacter(index);
    if (lineIndex < 0)
        return QPointF();
    const Private::LineRecord& line = d->lines[size_t(lineIndex)];
    // For a line end the position is clamped to the end of the contents, so the answer is the pen
    // position after the last visible character.
    const qreal x = d->qtLineOf(line).cursorToX(d->layoutPosition(line, index));
    // Both figures come in container coordinates and are made relative to the fragment: a baseline
    // at 112 in a fragment whose top is 100 gives 12.
    return QPointF(x - line.fragment.rect.x(), line.fragment.baseline - line.fragment.rect.y());
}

// Each line of the container contributes the part of range it holds, and uniteLineRects joins the
// parts.
QRectF LayoutManager::boundingRectForCharacterRange(const TextRange& range, TextContainer* container)
{
    return d->uniteLineRects(container, [&](const Private::LineRecord& line) {
        const TextRange& characters = line.fragment.characterRange;
        int from = qMax(range.location, characters.location);
        int to = qMin(range.end(), characters.end());
        if (range.isEmpty()) {
            // An empty range: a zero-wide rectangle where it stands.
            const bool here = characters.contains(range.location) ||
                              (range.location == characters.end() && &line == &d->lines.back());
            // A position between two lines belongs to the later one; the end of a line counts only
            // on the very last line. With lines [0, 5) and [5, 9), position 5 stands on the second
            // line, and so does 9.
            if (!here)
                return QRectF();
            from = to = range.location;
        } else if (from >= to) {
            return QRectF();
        }
        const QTextLine qtLine = d->qtLineOf(line);
        const qreal x0 = qtLine.cursorToX(d->layoutPosition(line, from));
        const qreal x1 = qtLine.cursorToX(d->layoutPosition(line, to));
        // In right-to-left text the later position has the smaller x, so the edges are put in
        // order: 80 and 30 give a rectangle at 30, 50 wide.
        return QRectF(qMin(x0, x1), line.fragment.rect.top(), qAbs(x1 - x0), line.fragment.rect.height());
    });
}

// Works in three steps: the line by y, the character by x, then the cluster that holds this
// character. The answer is the cluster's first character, even when point lies over a later part
// of a ligature.
int LayoutManager::characterIndexForPoint(const QPointF& point, TextContainer* container, qreal* fraction)
{
    d->ensureLayout();
    if (fraction)
        *fraction = 0;
    const Private::LineRecord* chosen = nullptr;
    // Takes the first line whose bottom lies below point. A point above the lines gets the first
    // one, and because chosen is set before the test, a point below them gets the last.
    for (const Private::LineRecord& line : d->lines) {
        if (line.fragment.container != container)
            continue;
        chosen = &line;
        if (point.y() < line.fragment.rect.bottom())
            break;
    }
    // A container without lines answers the place where its empty character range stands.
    if (!chosen)
        return characterRangeForTextContainer(container).location;
    if (chosen->fragment.isExtraLineFragment)
        return chosen->fragment.characterRange.location;
    const ParagraphLayout& paragraph = d->paragraphOf(*chosen);
    const QTextLine qtLine = d->qtLineOf(*chosen);
    const QList<TextRange> clusters = paragraph.layoutClusters(qtLine);
    // The line of an empty paragraph has no clusters; its start is the only answer.
    if (clusters.isEmpty())
        return chosen->fragment.characterRange.location;
    // CursorOnCharacter asks for the character under x instead of the nearest gap between two
    // characters.
    const int position = qtLine.xToCursor(point.x(), QTextLine::CursorOnCharacter);
    auto it = std::find_if(clusters.begin(), clusters.end(),
                           [position](const TextRange& cluster) { return position < cluster.end(); });
    // A position behind the last cluster, as for a point beyond the end of the line, falls back to
    // that cluster.
    const TextRange& cluster = it == clusters.end() ? clusters.last() : *it;
    if (fraction) {
        // The signs cancel in right-to-left text: with x0 = 80, x1 = 70 and point at 77 the
        // fraction is -3 / -10 = 0.3. A cluster without width keeps 0, which avoids a division by
        // zero.
        const qreal x0 = qtLine.cursorToX(cluster.location);
        const qreal x1 = qtLine.cursorToX(cluster.end());
        *fraction = x1 == x0 ? 0 : qBound<qreal>(0, (point.x() - x0) / (x1 - x0), 1);
    }
    return paragraph.toStorage(cluster.location);
}

QRectF LayoutManager::usedRectForTextContainer(TextContainer* container)
{
    return d->uniteLineRects(container,
                             [](const Private::LineRecord& line) { return line.fragment.usedRect; });
}

QRectF LayoutManager::extraLineFragmentRect()
{
    // extraLine() does not lay out by itself, so layout has to come before it, here and in the
    // next two methods.
    d->ensureLayout();
    const Private::LineRecord* extra = d->extraLine();
    return extra ? extra->fragment.rect : QRectF();
}

QRectF LayoutManager::extraLineFragmentUsedRect()
{
    d->ensureLayout();
    const Private::LineRecord* extra = d->extraLine();
    return extra ? extra->fragment.usedRect : QRectF();
}

TextContainer* LayoutManager::extraLineFragmentTextContainer()
{
    d->ensureLayout();
    const Private::LineRecord* extra = d->extraLine();
    return extra ? extra->fragment.container : nullptr;
}

// Clusters ------------------------------------------------------------------------

TextRange LayoutManager::clusterRangeForCharacter(int index)
{
    const int lineIndex = d->lineIndexForCharacter(index);
    const int length = d->storage ? d->storage->length() : 0;
    // An index outside the text gets an empty range at the nearer end of it.
    if (index < 0 || index >= length)
        return TextRange(qBound(0, index, length), 0);
    if (lineIndex >= 0) {
        const Private::LineRecord& line = d->lines[size_t(lineIndex)];
        const ParagraphLayout& paragraph = d->paragraphOf(line);
        // The line end is not part of the layout text, so it is answered here as one cluster: a
        // two-character line end at 15 gives [15, 17).
        if (index >= paragraph.contentsEnd())
            return TextRange::fromTo(paragraph.contentsEnd(), paragraph.end());
        const int position = paragraph.toLayout(index);
        // Clusters come in order, so the first that ends beyond position holds it.
        for (const TextRange& cluster : paragraph.layoutClusters(d->qtLineOf(line))) {
            if (position < cluster.end())
                return TextRange::fromTo(paragraph.toStorage(cluster.location),
                                         paragraph.toStorage(cluster.end()));
        }
    }
    // Not laid out: the grapheme cluster alone.
    const QString& text = d->storage->string();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // Tests both sides of the character. With a letter at 4 and its combining accent at 5, index 4
    // finds no boundary at 5 and moves on to 6, and index 5 goes back to 4; both give [4, 6). The
    // qMax calls catch the -1 the finder returns when it finds no further boundary.
    finder.setPosition(index + 1);
    const int end = finder.isAtBoundary() ? index + 1 : qMax(finder.toNextBoundary(), index + 1);
    finder.setPosition(index);
    const int start = finder.isAtBoundary() ? index : qMax(finder.toPreviousBoundary(), 0);
    return TextRange::fromTo(start, end);
}

QList<GlyphCluster> LayoutManager::glyphClusters(const TextRange& range)
{
    QList<GlyphCluster> result;
    d->visitTextLines(range, [&](const Private::LineRecord& line, size_t i) {
        const ParagraphLayout& paragraph = d->paragraphOf(line);
        const QTextLine qtLine = d->qtLineOf(line);
        for (const TextRange& cluster : paragraph.layoutClusters(qtLine)) {
            const TextRange characters =
                TextRange::fromTo(paragraph.toStorage(cluster.location), paragraph.toStorage(cluster.end()));
            // Whole lines are visited, so clusters outside range are sorted out here. One that
            // range touches only in part is given in full.
            if (!characters.intersects(range))
                continue;
            const qreal x0 = qtLine.cursorToX(cluster.location);
            const qreal x1 = qtLine.cursorToX(cluster.end());
            GlyphCluster glyph;
            glyph.characterRange = characters;
            glyph.lineIndex = int(i);
            // The pen position is the cluster's leading edge, which is its right side in
            // right-to-left text; boundingRect below starts at the left side in either case.
            glyph.location =
                QPointF(x0 - line.fragment.rect.x(), line.fragment.baseline - line.fragment.rect.y());
            glyph.advance = qAbs(x1 - x0);
            glyph.boundingRect =
                QRectF(qMin(x0, x1), line.fragment.rect.top(), glyph.advance, line.fragment.rect.height());
            result << glyph;
        }
    });
    return result;
}

// Drawing -------------------------------------------------------------------------

void LayoutManager::drawBackground(QPainter* painter, const TextRange& range, const QPointF& origin)
{
    // The ends of range are clamped to each line's paragraph here and to the line itself inside
    // ParagraphLayout, so one range serves all lines.
    d->visitTextLines(range, [&](const Private::LineRecord& line, size_t) {
        d->paragraphOf(line).drawBackground(
            painter, d->qtLineOf(line), d->layoutPosition(line, range.location),
            d->layoutPosition(line, range.end()), line.fragment.usedRect, origin);
    });
}

void LayoutManager::drawGlyphs(QPainter* painter, const TextRange& range, const QPointF& origin)
{
    // Drawing glyphs changes the painter's pen; save and restore keep that from the caller.
    painter->save();
    d->visitTextLines(range, [&](const Private::LineRecord& line, size_t) {
        d->paragraphOf(line).drawGlyphs(painter, d->qtLineOf(line), d->layoutPosition(line, range.location),
                                        d->layoutPosition(line, range.end()), line.fragment.baseline, origin);
    });
    painter->restore();
}

void LayoutManager::draw(QPainter* painter, const TextRange& range, const QPointF& origin)
{
    // All backgrounds are painted before the first glyph, so the background of one line cannot
    // cover letters that reach over from its neighbour.
    drawBackground(painter, range, origin);
    drawGlyphs(painter, range, origin);
}

} // namespace sw
