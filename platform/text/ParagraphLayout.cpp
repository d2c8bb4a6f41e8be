/*
 * Turns one paragraph of an attributed string into a QTextLayout, then measures, draws and splits
 * into clusters the lines that a caller breaks from it. The constructor copies the paragraph's
 * contents, inserts soft hyphens at the given places and cuts the attribute runs into segments.
 * The inserted characters make layout positions differ from storage positions; toLayout and
 * toStorage convert between the two. The QTextLayout knows only fonts and paragraph options:
 * colours, baseline shifts, underlines and strokes stay in the segments. Measuring and drawing
 * therefore walk the segments and clip each one to the line.
 */
#include "platform/text/ParagraphLayout.h"

#include "platform/text/AttributeName.h"
#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"
#include "platform/text/LayoutFontCache.h"
#include "platform/text/LayoutUnits.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>

namespace sw {

namespace {

const QChar kSoftHyphen(0x00AD);

// Underline styles keep the platform's numbers: 1 single, 2 thick, 9 double.
constexpr int kUnderlineThick = 2;
constexpr int kUnderlineDouble = 9;

// AlignAbsolute keeps left and right where they are in right-to-left paragraphs, where Qt would
// otherwise swap them. Natural alignment leaves the loop of cases and follows the text's
// direction.
Qt::Alignment qtAlignment(ParagraphStyle::Alignment alignment)
{
    switch (alignment) {
    case ParagraphStyle::AlignLeft:
        return Qt::AlignLeft | Qt::AlignAbsolute;
    case ParagraphStyle::AlignRight:
        return Qt::AlignRight | Qt::AlignAbsolute;
    case ParagraphStyle::AlignCenter:
        return Qt::AlignHCenter;
    case ParagraphStyle::AlignJustified:
        return Qt::AlignJustify;
    case ParagraphStyle::AlignNatural:
        break;
    }
    return Qt::AlignLeading;
}

QTextOption::WrapMode qtWrapMode(ParagraphStyle::LineBreakMode mode)
{
    switch (mode) {
    case ParagraphStyle::WordWrapping:
        // Breaks inside a word only when the word alone is wider than the line.
        return QTextOption::WrapAtWordBoundaryOrAnywhere;
    case ParagraphStyle::CharWrapping:
        return QTextOption::WrapAnywhere;
    // Every other mode keeps the paragraph on one line.
    default:
        return QTextOption::NoWrap;
    }
}

QTextOption::TabType qtTabType(TextTab::Type type)
{
    switch (type) {
    case TextTab::Right:
        return QTextOption::RightTab;
    case TextTab::Center:
        return QTextOption::CenterTab;
    // A decimal tab aligns on a delimiter; the constructor supplies the '.' for it.
    case TextTab::Decimal:
        return QTextOption::DelimiterTab;
    case TextTab::Left:
        break;
    }
    return QTextOption::LeftTab;
}

// Where the font's designer put the underline: its centre below the baseline
// and its thickness, from the font's "post" table. (Qt's own figures move it
// up against the letters and leave the rounding down to whole device pixels,
// which a layout in points never sees.)
struct UnderlineMetrics
{
    qreal centre;
    qreal thickness;
};
UnderlineMetrics underlineMetrics(const QFont& font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray post = raw.isValid() ? raw.fontTable("post") : QByteArray();
    // The two values read lie at bytes 8 to 11, so a shorter table cannot be used.
    if (post.size() >= 12 && raw.unitsPerEm() > 0) {
        // Font tables store numbers with the high byte first; the cast to qint16 brings back the
        // sign.
        const auto read = [&post](int at) {
            return qint16(quint16(quint8(post.at(at))) << 8 | quint8(post.at(at + 1)));
        };
        // Turns font units into layout units. At 1000 units per em and a size of 12, a position of
        // -100 and a thickness of 50 become 1.2 and 0.6, which puts the centre 1.2 + 0.3 = 1.5
        // below the baseline.
        const qreal scale = raw.pixelSize() / raw.unitsPerEm();
        const qreal thickness = read(10) * scale;
        // The table gives the top of the underline (negative: below the baseline).
        if (thickness > 0)
            return UnderlineMetrics{-read(8) * scale + thickness / 2, thickness};
    }
    // Reached when the table is missing or too short, or gives no positive thickness.
    const QFontMetricsF metrics(font);
    return UnderlineMetrics{metrics.underlinePos() + metrics.lineWidth() / 2, metrics.lineWidth()};
}

// A line from x0 to x1 at y, thickness high, as a filled rectangle (a pen
// would round its ends).
void fillLine(QPainter* painter, qreal x0, qreal x1, qreal y, qreal thickness, const QColor& color)
{
    painter->fillRect(QRectF(qMin(x0, x1), y - thickness / 2, qAbs(x1 - x0), thickness), color);
}

} // namespace

// The order of the steps matters: toLayout needs the finished list of soft hyphens, the segments
// need toLayout, and the QTextLayout needs the text and the segments.
ParagraphLayout::ParagraphLayout(const AttributedString& text, int start, int contentsEnd, int end,
                                 const TextAttributes& emptyAttributes, const Font& fallbackFont,
                                 const QList<int>& softHyphens)
    : m_start(start), m_contentsEnd(contentsEnd), m_end(end)
{
    for (int s : softHyphens) {
        // Only places strictly inside the contents count, so that a soft hyphen has text on both
        // sides.
        if (s > start && s < contentsEnd)
            m_softHyphens << s;
    }
    // toLayout searches this list by halves and counts one inserted character per entry, so it
    // must be sorted and free of duplicates.
    std::sort(m_softHyphens.begin(), m_softHyphens.end());
    m_softHyphens.erase(std::unique(m_softHyphens.begin(), m_softHyphens.end()), m_softHyphens.end());

    // The line end stays out of the layout text; layout positions cover the contents only.
    const QString characters = text.string().mid(start, contentsEnd - start);
    m_layoutText.reserve(characters.size() + m_softHyphens.size());
    int copied = 0;
    // Copies the text piece by piece with a soft hyphen after each. For "hyphen" starting at 100
    // with a break at 102, "hy" is copied, the soft hyphen gets layout index 2 and "phen" follows
    // from 3. The recorded index already includes the soft hyphens inserted before it.
    for (int k = 0; k < m_softHyphens.size(); ++k) {
        const int offset = m_softHyphens[k] - start;
        m_layoutText += QStringView(characters).mid(copied, offset - copied);
        m_softHyphenLayoutIndices << int(m_layoutText.size());
        m_layoutText += kSoftHyphen;
        copied = offset;
    }
    m_layoutText += QStringView(characters).mid(copied);

    // The look of the paragraph: its first character's, the line end's for an
    // empty paragraph, the given one for a paragraph without characters.
    TextAttributes first = emptyAttributes;
    if (contentsEnd > start)
        first = text.attributesAt(start);
    else if (end > contentsEnd)
        first = text.attributesAt(contentsEnd);
    // The style of the first character holds for the whole paragraph; styles of later runs are not
    // looked at.
    m_style = first.paragraphStyle().value_or(ParagraphStyle::defaultStyle());

    if (contentsEnd > start) {
        text.enumerateRuns(TextRange::fromTo(start, contentsEnd),
                           [&](const TextAttributes& attributes, const TextRange& range) {
                               Segment segment = makeSegment(attributes, fallbackFont);
                               // The segments meet without gaps, in layout positions. A soft
                               // hyphen inserted where two runs meet belongs to the run before it,
                               // because toLayout of the border gives the position after the
                               // hyphen.
                               segment.from = toLayout(range.location);
                               segment.to = toLayout(range.end());
                               m_segments.push_back(std::move(segment));
                           });
    } else {
        // An empty paragraph still gets one segment: the layout's font is taken from the first
        // segment, and metricsAt starts from the last.
        m_segments.push_back(makeSegment(first, fallbackFont));
    }

    m_layout = std::make_unique<QTextLayout>(m_layoutText, m_segments.front().font);
    // Keeps the shaped text after line breaking, so that the later measuring and drawing need not
    // shape it again.
    m_layout->setCacheEnabled(true);
    // Formats carry only fonts: a paragraph in one font (colours aside) needs none, and
    // spares the layout a format collection and a font resolved for every item.
    const Segment& front = m_segments.front();
    // Kern is part of the font here, set as letter spacing in makeSegment, so runs that differ
    // only in kern count as different fonts and get formats.
    const bool oneFont = std::all_of(m_segments.begin(), m_segments.end(),
                                     [&](const Segment& segment) { return segment.font == front.font; });
    if (!oneFont) {
        QList<QTextLayout::FormatRange> formats;
        formats.reserve(qsizetype(m_segments.size()));
        for (const Segment& segment : m_segments) {
            QTextLayout::FormatRange format;
            format.start = segment.from;
            format.length = segment.to - segment.from;
            format.format.setFont(segment.font, QTextCharFormat::FontPropertiesAll);
            formats << format;
        }
        m_layout->setFormats(formats);
    }

    QTextOption option;
    // Unrounded design metrics keep widths free of any device's pixels.
    option.setUseDesignMetrics(true);
    option.setWrapMode(qtWrapMode(m_style.lineBreakMode()));
    option.setAlignment(qtAlignment(m_style.alignment()));
    const qreal tabOrigin = m_style.firstLineHeadIndent();
    QList<QTextOption::Tab> tabs;
    tabs.reserve(m_style.tabStops().size());
    for (const TextTab& stop : m_style.tabStops()) {
        // Stops are counted from the first line's head indent: with an indent of 30, a stop at 100
        // becomes 70, and one at 30 or less is dropped.
        const qreal position = stop.location() - tabOrigin;
        if (position <= 0)
            continue;
        tabs << QTextOption::Tab(position, qtTabType(stop.type()),
                                 stop.type() == TextTab::Decimal ? QLatin1Char('.') : QChar());
    }
    option.setTabs(tabs);
    // Beyond the last stop tabs keep to the default grid.
    const qreal interval = m_style.defaultTabInterval() > 0 ? m_style.defaultTabInterval() : 28.0;
    option.setTabStopDistance(interval);
    m_layout->setTextOption(option);
}

ParagraphLayout::~ParagraphLayout() = default;

// Reads everything drawing needs out of the attributes once, so that later steps do not go back to
// the attributed string. The caller sets the segment's positions.
ParagraphLayout::Segment ParagraphLayout::makeSegment(const TextAttributes& attributes,
                                                      const Font& fallbackFont) const
{
    Segment segment;
    const std::optional<Font> font = attributes.font();
    // A missing font and an invalid one both lead to the fallback font.
    segment.font = LayoutFontCache::layoutFont(font && font->isValid() ? *font : fallbackFont);
    // Kern is extra advance after every character, in points, that is in
    // layout units; the font's own pair kerning stays on.
    const qreal kern = attributes.number(AttributeName::Kern, 0);
    // The spacing goes into the segment's own QFont; QFont detaches on change, so other copies of
    // the same font keep theirs.
    if (kern != 0)
        segment.font.setLetterSpacing(QFont::AbsoluteSpacing, kern);
    segment.color = attributes.foregroundColor().value_or(QColor(Qt::black));
    // A positive shift raises the text: it adds to the ascent and is subtracted from y when
    // drawing.
    segment.shift = attributes.number(AttributeName::BaselineOffset, 0);
    segment.underline = int(attributes.number(AttributeName::Underline, 0));
    segment.underlineColor = attributes.get<QColor>(AttributeName::UnderlineColor).value_or(segment.color);
    segment.strikethrough = int(attributes.number(AttributeName::Strikethrough, 0));
    segment.strikethroughColor = segment.color;
    // An invalid colour stands for no background, and drawBackground skips such segments.
    segment.background = attributes.get<QColor>(AttributeName::BackgroundColor).value_or(QColor());
    segment.strokeWidth = attributes.number(AttributeName::StrokeWidth, 0);
    segment.strokeColor = attributes.get<QColor>(AttributeName::StrokeColor).value_or(segment.color);
    return segment;
}

// Moves the paragraph to another place in the storage without laying it out again. The layout
// text, the segments and the layout indices of the soft hyphens count from the paragraph's start,
// so they stay as they are.
void ParagraphLayout::shift(int delta)
{
    m_start += delta;
    m_contentsEnd += delta;
    m_end += delta;
    for (int& hyphen : m_softHyphens)
        hyphen += delta;
}

// Counts the soft hyphens at or before storageIndex. In the "hyphen" example from 100 with a break
// at 102, 101 gives 1 and 102 gives 3, the "p" after the soft hyphen.
int ParagraphLayout::toLayout(int storageIndex) const
{
    const int inserted = int(std::upper_bound(m_softHyphens.begin(), m_softHyphens.end(), storageIndex) -
                             m_softHyphens.begin());
    return storageIndex - m_start + inserted;
}

// Counts only the soft hyphens before layoutIndex, so an inserted one and the character after it
// share a storage index: in the same example layout positions 2 and 3 both give 102.
int ParagraphLayout::toStorage(int layoutIndex) const
{
    const int before = int(
        std::lower_bound(m_softHyphenLayoutIndices.begin(), m_softHyphenLayoutIndices.end(), layoutIndex) -
        m_softHyphenLayoutIndices.begin());
    return m_start + layoutIndex - before;
}

bool ParagraphLayout::isInsertedSoftHyphen(int layoutIndex) const
{
    return std::binary_search(m_softHyphenLayoutIndices.begin(), m_softHyphenLayoutIndices.end(),
                              layoutIndex);
}

// Also true for soft hyphens the text itself contains, unlike isInsertedSoftHyphen.
bool ParagraphLayout::isSoftHyphen(int layoutIndex) const
{
    return layoutIndex >= 0 && layoutIndex < m_layoutText.size() &&
           m_layoutText.at(layoutIndex) == kSoftHyphen;
}

ParagraphLayout::Metrics ParagraphLayout::metricsAt(int storageIndex) const
{
    const int index = toLayout(storageIndex);
    // Starting from the last segment gives the end of the contents an answer too, as no segment
    // ends beyond it.
    const Segment* segment = &m_segments.back();
    for (const Segment& candidate : m_segments) {
        if (index < candidate.to) {
            segment = &candidate;
            break;
        }
    }
    // The font is measured at the first request and the result kept in the segment, without the
    // shift, which is applied anew below.
    if (!segment->metrics) {
        const QFontMetricsF metrics(segment->font);
        segment->metrics = Metrics{metrics.ascent(), metrics.descent(), metrics.leading()};
    }
    // With an ascent of 9, a descent of 3 and a shift of 5, the ascent becomes 14 and the descent,
    // at -2, is held at 0.
    return Metrics{qMax<qreal>(0, segment->metrics->ascent + segment->shift),
                   qMax<qreal>(0, segment->metrics->descent - segment->shift), segment->metrics->leading};
}

bool ParagraphLayout::hasShiftedSegment(int from, int to) const
{
    return std::any_of(m_segments.begin(), m_segments.end(), [&](const Segment& segment) {
        // Both ranges exclude their end, so a segment that merely touches the range does not
        // count.
        return segment.shift != 0 && segment.from < to && from < segment.to;
    });
}

ParagraphLayout::Metrics ParagraphLayout::lineMetrics(const QTextLine& line) const
{
    const int from = line.textStart();
    const int to = from + line.textLength();
    // Qt's own line figures are right as long as nothing is shifted; it does not know the shifts,
    // which are held only in the segments.
    if (to == from || !hasShiftedSegment(from, to))
        return Metrics{line.ascent(), line.descent(), line.leading()};
    // Each run's own glyphs (fallback fonts included), moved by its offset.
    Metrics result;
    for (const Segment& segment : m_segments) {
        const int a = qMax(from, segment.from);
        const int b = qMin(to, segment.to);
        if (a >= b)
            continue;
        const QList<QGlyphRun> runs = line.glyphRuns(a, b - a);
        // Keeps the largest reach above and below the baseline. Beside a run with ascent 9 and
        // descent 3, a small one with 6 and 2 raised by 5 gives max(9, 11) = 11 and max(3, -3) =
        // 3.
        auto take = [&](qreal ascent, qreal descent, qreal leading) {
            result.ascent = qMax(result.ascent, ascent + segment.shift);
            result.descent = qMax(result.descent, descent - segment.shift);
            result.leading = qMax(result.leading, leading);
        };
        // A part without glyphs still takes room, measured by its segment's font.
        if (runs.isEmpty()) {
            const QFontMetricsF metrics(segment.font);
            take(metrics.ascent(), metrics.descent(), metrics.leading());
        }
        for (const QGlyphRun& run : runs) {
            const QRawFont font = run.rawFont();
            take(font.ascent(), font.descent(), font.leading());
        }
    }
    return result;
}

void ParagraphLayout::drawBackground(QPainter* painter, const QTextLine& line, int layoutFrom, int layoutTo,
                                     const QRectF& band, const QPointF& origin) const
{
    // Clipping to the line lets callers pass positions from anywhere in the paragraph; a part that
    // lies outside ends up with a >= b and is skipped.
    const int from = qMax(layoutFrom, line.textStart());
    const int to = qMin(layoutTo, line.textStart() + line.textLength());
    for (const Segment& segment : m_segments) {
        const int a = qMax(from, segment.from);
        const int b = qMin(to, segment.to);
        if (a >= b || !segment.background.isValid())
            continue;
        const qreal x0 = line.cursorToX(a);
        const qreal x1 = line.cursorToX(b);
        // The height comes from band, so runs of different sizes on a line get backgrounds of
        // equal height.
        painter->fillRect(QRectF(qMin(x0, x1), band.top(), qAbs(x1 - x0), band.height()).translated(origin),
                          segment.background);
    }
}

namespace {

// Outlined characters: the glyphs' outlines stroked at the width's share of the font size.
void drawStrokedRun(QPainter* painter, const QGlyphRun& run, const QPointF& origin, qreal strokeWidth,
                    const QColor& fill, const QColor& stroke)
{
    const QRawFont font = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    QPainterPath outline;
    // Joins all glyphs of the run into one path, each at its own pen position.
    for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
        outline.addPath(font.pathForGlyph(glyphs[i]).translated(positions[i]));
    outline.translate(origin);
    // A negative width means filled and outlined, a positive one outlined only. The fill goes
    // first so that the stroke lies on top of it.
    if (strokeWidth < 0)
        painter->fillPath(outline, fill);
    painter->strokePath(outline, QPen(stroke, qAbs(strokeWidth) / 100 * font.pixelSize()));
}

} // namespace

// baseline places only the underlines and strikethroughs; the glyphs stand where the QTextLine
// puts them. The two have to agree, or the lines drift away from the letters.
void ParagraphLayout::drawGlyphs(QPainter* painter, const QTextLine& line, int layoutFrom, int layoutTo,
                                 qreal baseline, const QPointF& origin) const
{
    const int lineStart = line.textStart();
    const int lineEnd = lineStart + line.textLength();
    const int from = qMax(layoutFrom, lineStart);
    const int to = qMin(layoutTo, lineEnd);
    // Decorations stop at the last visible character of a line.
    int decorationEnd = lineEnd;
    // On a line of nothing but spaces this runs back to lineStart, and no decoration is drawn.
    while (decorationEnd > lineStart && m_layoutText.at(decorationEnd - 1).isSpace())
        --decorationEnd;
    for (const Segment& segment : m_segments) {
        const int a = qMax(from, segment.from);
        const int b = qMin(to, segment.to);
        if (a >= b)
            continue;
        // y grows downwards, so raising the text means subtracting the shift. Underline and
        // strikethrough are placed from the same point and move along with it.
        const QPointF shifted = origin + QPointF(0, -segment.shift);
        painter->setPen(segment.color);
        for (const QGlyphRun& run : line.glyphRuns(a, b - a)) {
            if (segment.strokeWidth == 0)
                painter->drawGlyphRun(shifted, run);
            else
                drawStrokedRun(painter, run, shifted, segment.strokeWidth, segment.color,
                               segment.strokeColor);
        }
        // Leaves before the font tables are read, which only decorations need.
        if (!segment.underline && !segment.strikethrough)
            continue;
        const int decoratedEnd = qMin(b, decorationEnd);
        if (decoratedEnd <= a)
            continue;
        const qreal x0 = shifted.x() + line.cursorToX(a);
        const qreal x1 = shifted.x() + line.cursorToX(decoratedEnd);
        const qreal y = shifted.y() + baseline;
        const QFontMetricsF metrics(segment.font);
        const UnderlineMetrics underline = underlineMetrics(segment.font);
        const qreal thickness = underline.thickness;
        if (segment.underline) {
            // Only the low byte selects the style; higher bits do not change what is drawn.
            const int style = segment.underline & 0xFF;
            const qreal underlineY = y + underline.centre;
            if (style == kUnderlineDouble) {
                // The two lines lie one thickness above and below the single line's centre,
                // leaving a gap of one thickness. With centre 1.5 and thickness 0.6 they are
                // centred at 0.9 and 2.1, with the gap from 1.2 to 1.8.
                fillLine(painter, x0, x1, underlineY - thickness, thickness, segment.underlineColor);
                fillLine(painter, x0, x1, underlineY + thickness, thickness, segment.underlineColor);
            } else {
                fillLine(painter, x0, x1, underlineY, style == kUnderlineThick ? 2 * thickness : thickness,
                         segment.underlineColor);
            }
        }
        // strikeOutPos() is a distance above the baseline, hence the subtraction; the thickness is
        // the underline's.
        if (segment.strikethrough)
            fillLine(painter, x0, x1, y - metrics.strikeOutPos(), thickness, segment.strikethroughColor);
    }
}

// Starts from grapheme clusters and joins neighbours that draw the same glyph. The result covers
// the line without gaps, in order, as callers that search it by position need.
QList<TextRange> ParagraphLayout::layoutClusters(const QTextLine& line) const
{
    QList<TextRange> clusters;
    const int lineStart = line.textStart();
    const int lineEnd = lineStart + line.textLength();
    if (lineEnd <= lineStart)
        return clusters;
    // The glyphs a cluster draws, by glyph and pen position: a ligature answers
    // the same glyph for each of its characters.
    using GlyphKey = std::pair<quint32, qint64>;
    auto glyphsOf = [&](int from, int to) {
        std::vector<GlyphKey> keys;
        for (const QGlyphRun& run : line.glyphRuns(from, to - from)) {
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            // The position tells two equal letters side by side from one ligature glyph reported
            // twice. Rounding to 1/64 makes it comparable as a whole number: 120 becomes 7680.
            for (int i = 0; i < indexes.size(); ++i)
                keys.emplace_back(indexes[i], qRound64(positions[i].x() * 64));
        }
        std::sort(keys.begin(), keys.end());
        return keys;
    };
    auto shareGlyph = [](const std::vector<GlyphKey>& a, const std::vector<GlyphKey>& b) {
        auto i = a.begin();
        auto j = b.begin();
        // Both lists are sorted, so one pass over the two finds a common entry.
        while (i != a.end() && j != b.end()) {
            if (*i == *j)
                return true;
            if (*i < *j)
                ++i;
            else
                ++j;
        }
        return false;
    };

    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, m_layoutText);
    finder.setPosition(lineStart);
    int start = lineStart;
    std::vector<GlyphKey> previous;
    while (start < lineEnd) {
        int next = finder.toNextBoundary();
        // A boundary beyond the line, or none at all, is replaced by the line's end, so every
        // round moves on and the loop ends.
        if (next < 0 || next > lineEnd)
            next = lineEnd;
        std::vector<GlyphKey> glyphs = glyphsOf(start, next);
        // An inserted soft hyphen joins the cluster before it, because on its own it would turn
        // into an empty storage range: layout [2, 3) in the "hyphen" example gives 102 to 102. At
        // the start of a line there is nothing to join.
        if (!clusters.isEmpty() && (isInsertedSoftHyphen(start) || shareGlyph(previous, glyphs))) {
            clusters.last().length = next - clusters.last().location;
            // The joined cluster keeps the glyphs of all its parts, so a third character of the
            // same ligature is recognised too. shareGlyph needs them sorted again.
            previous.insert(previous.end(), glyphs.begin(), glyphs.end());
            std::sort(previous.begin(), previous.end());
        } else {
            clusters << TextRange::fromTo(start, next);
            previous = std::move(glyphs);
        }
        start = next;
    }
    return clusters;
}

} // namespace sw
