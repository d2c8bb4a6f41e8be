/*
 * Lays the text of a storage into lines, paragraph by paragraph, through a chain of containers,
 * and keeps the result until something changes. ensureLayout() resumes after the last kept
 * paragraph and carries a flow state (container index and y) from line to line through
 * layParagraph() and placeLine(). Most changes only cut: truncate() drops the paragraphs from some
 * index on, and the next ensureLayout() lays them out again. After a text edit, later paragraphs
 * it did not touch are set aside in reusable and taken back if the flow reaches them in the same
 * state.
 */
#include "platform/text/LayoutManager.h"

#include "platform/text/Font.h"
#include "platform/text/Hyphenator.h"
#include "platform/text/LayoutManagerPrivate.h"
#include "platform/text/LayoutUnits.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextMeasurement.h"
#include "platform/text/TextStorage.h"
#include "platform/text/TextView.h"
#include "platform/text/Typesetter.h"

#include <QLocale>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <typeinfo>
#include <utility>

namespace sw {

namespace {

constexpr float kMinimumHyphenationFactor = 0.05f;
// A line is proposed again when it turns out taller, or last in its paragraph;
// bounded, so that a container that keeps changing its mind cannot stall layout.
constexpr int kMaxLineAttempts = 8;

// A setting of zero or less counts as unset. The maximum is applied last, so it wins over both the
// multiple and the minimum: metrics of 20 with a multiple of 1.5 give 30, and a maximum of 24
// brings that down to 24.
qreal lineHeightFor(const ParagraphLayout::Metrics& metrics, const ParagraphStyle& style)
{
    qreal height = metrics.height();
    if (style.lineHeightMultiple() > 0)
        height *= style.lineHeightMultiple();
    if (style.minimumLineHeight() > 0)
        height = qMax(height, style.minimumLineHeight());
    if (style.maximumLineHeight() > 0)
        height = qMin(height, style.maximumLineHeight());
    return height;
}

// The width a line's text may take in a line fragment of the container.
qreal textWidthIn(const QRectF& fragment, qreal padding, qreal indent, const ParagraphStyle& style)
{
    const qreal textLeft = fragment.x() + padding + indent;
    // With a fragment from 0 to 200, padding 5 and indent 10, the text starts at 15. A tail indent
    // of 100 from the leading edge ends it at 105 (width 90); one of -20 from the trailing edge
    // ends it at 175 (width 160).
    qreal textRight = fragment.right() - padding;
    if (!style.isTailIndentFromTrailingEdge())
        textRight = qMin(textRight, fragment.x() + padding + style.tailIndent());
    else
        textRight += style.tailIndent();
    return qMax<qreal>(0, textRight - textLeft);
}

// Looks at single UTF-16 units, so surrogate halves do not count and letters outside the Basic
// Multilingual Plane split a word, as digits and apostrophes do.
bool isWordCharacter(QChar c)
{
    return c.isLetter() || c.isMark();
}

} // namespace

// Layout ----------------------------------------------------------------------

void LayoutManager::Private::ensureLayout()
{
    if (complete)
        return;
    static const AttributedString empty;
    const AttributedString& text = storage ? *storage : empty;
    FlowState state;
    int position = 0;
    // The end state of the last kept paragraph says in which container and at what height the next
    // one starts, so nothing before it has to be laid out again.
    if (!paragraphs.empty()) {
        state = paragraphs.back().endState;
        position = paragraphs.back().layout->end();
    }
    bool overflow = false;
    while (position < text.length()) {
        if (takeBackReusable(position, state))
            continue;
        const AttributedString::ParagraphBounds bounds = text.paragraphBounds(position);
        if (!layParagraph(text, bounds.start, bounds.contentsEnd, bounds.end, state, false)) {
            overflow = true;
            break;
        }
        position = bounds.end;
    }
    if (overflow) {
        // Part of the failed paragraph may have been placed, so the unlaid text begins after the
        // last placed line, not at the paragraph's start.
        firstUnlaid = lines.empty() ? 0 : lines.back().fragment.characterRange.end();
    } else {
        firstUnlaid = text.length();
        // An empty text, or one that ends in a separator, has a last line without characters where
        // the caret can stand: "ab\n" gets one at 3.
        if (text.isEmpty() || AttributedString::isParagraphSeparator(text.string().back()))
            layParagraph(text, text.length(), text.length(), text.length(), state, true);
    }
    dropReusable();
    complete = true;
}

bool LayoutManager::Private::takeBackReusable(int& position, FlowState& state)
{
    while (reusableFirst < reusable.size() && reusable[reusableFirst].layout->start() < position)
        ++reusableFirst;
    // The same start is not enough: if an edit above added a line, y differs and the old
    // rectangles would overlap or leave a hole, so the paragraph is laid out afresh. Only the
    // first of a run is compared, as those behind it were laid out from the end of the one before.
    if (reusableFirst == reusable.size() || reusable[reusableFirst].layout->start() != position ||
        reusable[reusableFirst].startState != state)
        return false;
    // The run of paragraphs that follow one another from here (an edit not yet laid out
    // leaves a gap).
    while (reusableFirst < reusable.size() && reusable[reusableFirst].layout->start() == position) {
        ParagraphRecord& record = reusable[reusableFirst++];
        const auto first = reusableLines.begin() + record.firstLine;
        record.firstLine = int(lines.size());
        for (auto line = first; line != first + record.lineCount; ++line) {
            lines.push_back(*line);
            lines.back().paragraph = int(paragraphs.size());
        }
        position = record.layout->end();
        state = record.endState;
        paragraphs.push_back(std::move(record));
    }
    return true;
}

void LayoutManager::Private::dropReusable()
{
    reusable.clear();
    reusableLines.clear();
    reusableFirst = 0;
}

TextAttributes LayoutManager::Private::extraLineAttributes(const AttributedString& text) const
{
    return text.isEmpty() ? defaultAttributes : text.attributesAt(text.length() - 1);
}

Font LayoutManager::Private::fallbackFont() const
{
    const std::optional<Font> font = defaultAttributes.font();
    return font && font->isValid() ? *font : LayoutUnits::defaultFont();
}

bool LayoutManager::Private::layParagraph(const AttributedString& text, int start, int contentsEnd, int end,
                                          FlowState& state, bool extra)
{
    ParagraphRecord record;
    record.startState = state;
    record.extra = extra;
    record.firstLine = int(lines.size());
    const int paragraphIndex = int(paragraphs.size());

    // With hyphenation on, every hyphenation point becomes a soft hyphen of the
    // layout; placeLine takes back the breaks at them that the factor forbids.
    const bool hyphenate = !extra && hyphenationFactor >= kMinimumHyphenationFactor && hyphenator();
    const QList<int> softHyphens = hyphenate ? hyphenationPoints(text, start, contentsEnd) : QList<int>();
    record.layout = std::make_unique<ParagraphLayout>(text, start, contentsEnd, end,
                                                      extra ? extraLineAttributes(text) : TextAttributes(),
                                                      fallbackFont(), softHyphens);
    ParagraphLayout& paragraph = *record.layout;
    paragraph.textLayout().beginLayout();
    std::vector<LineRecord> placed;
    bool fits = true;
    for (;;) {
        QTextLine line = paragraph.textLayout().createLine();
        if (!line.isValid())
            break;
        LineRecord result;
        // A line that finds no container ends the paragraph. The lines placed so far are kept, but
        // the record stays incomplete, which makes truncate() drop the whole paragraph so that it
        // is tried again.
        if (!placeLine(paragraph, line, state, placed.empty(), extra, result)) {
            fits = false;
            break;
        }
        result.paragraph = paragraphIndex;
        result.qtLine = line.lineNumber();
        placed.push_back(result);
    }
    paragraph.textLayout().endLayout();

    record.lineCount = int(placed.size());
    record.complete = fits;
    record.endState = state;
    lines.insert(lines.end(), placed.begin(), placed.end());
    paragraphs.push_back(std::move(record));
    return fits;
}

// Proposes a rectangle to the typesetter, breaks the text to the width it gets and proposes again
// when the result needs more. False means that no container is left; state then points past the
// last one. On success state.y is the bottom of the fragment, where the next line is proposed.
bool LayoutManager::Private::placeLine(ParagraphLayout& paragraph, QTextLine& line, FlowState& state,
                                       bool first, bool extra, LineRecord& result)
{
    const ParagraphStyle& style = paragraph.style();
    const int lineStart = paragraph.toStorage(line.textStart());
    const qreal indent = first ? style.firstLineHeadIndent() : style.headIndent();
    const qreal before = first ? style.paragraphSpacingBefore() : 0;
    qreal height = lineHeightFor(paragraph.metricsAt(lineStart), style);
    qreal after = 0;
    bool askedWithAfter = false;

    TextContainer* container = nullptr;
    Typesetter::LineFragmentRects rects;
    ParagraphLayout::Metrics metrics;
    qreal textLeft = 0;
    qreal lineWidth = 0;
    bool last = false;
    for (int attempt = 1;; ++attempt) {
        if (state.container >= containers.size())
            return false;
        container = containers.at(state.container);
        const QRectF proposed(0, state.y, container->size().width(), height);
        rects =
            typesetter->lineFragmentRects(container, lineStart, proposed, style.lineSpacing(), before, after);
        if (rects.lineFragmentRect.isEmpty()) {
            // No room left here: the line goes on at the top of the next container.
            ++state.container;
            state.y = 0;
            continue;
        }
        const QRectF& fragment = rects.lineFragmentRect;
        const qreal padding = container->lineFragmentPadding();
        textLeft = fragment.x() + padding + indent;
        lineWidth = textWidthIn(fragment, padding, indent, style);
        line.setLineWidth(lineWidth);
        keepHyphenationIfNeeded(paragraph, line, lineWidth);
        // Measured after keepHyphenationIfNeeded(), which may shorten the line and so take away
        // its tallest characters.
        metrics = paragraph.lineMetrics(line);
        last = line.textStart() + line.textLength() >= paragraph.layoutText().size();
        if (attempt >= kMaxLineAttempts)
            break;
        const qreal needed = lineHeightFor(metrics, style);
        // A line that starts in a font 14 high and contains a run 28 high is proposed at 14, then
        // again at 28, since the taller fragment may lie elsewhere or be narrower. The height only
        // grows, so text pushed off by a narrower fragment cannot make it shrink back and
        // alternate.
        if (needed > height + 1e-6) {
            height = needed;
            continue;
        }
        // Whether this is the paragraph's last line is known only after breaking it, so the
        // spacing after it is asked for in a further proposal, once.
        if (last && !askedWithAfter && style.paragraphSpacing() > 0) {
            after = style.paragraphSpacing();
            askedWithAfter = true;
            continue;
        }
        break;
    }

    const QRectF& fragment = rects.lineFragmentRect;
    const qreal padding = container->lineFragmentPadding();
    // Extra height goes above the text, as descent and leading are measured up from the bottom:
    // with top 100, height 30, descent 4 and leading 1 the baseline is at 125. QTextLine is
    // positioned by its top, so its own ascent is then taken off.
    const qreal baseline = rects.usedRect.top() + height - metrics.descent - metrics.leading;
    line.setPosition(QPointF(textLeft, baseline - line.ascent()));
    state.y = fragment.bottom();

    const int layoutEnd = line.textStart() + line.textLength();
    const bool justified = style.alignment() == ParagraphStyle::AlignJustified && !last;
    const qreal naturalWidth = justified ? lineWidth : line.naturalTextWidth();
    const qreal naturalLeft = justified ? textLeft : line.naturalTextRect().left();

    LineFragment& out = result.fragment;
    out.characterRange =
        TextRange::fromTo(lineStart, last ? paragraph.end() : paragraph.toStorage(layoutEnd));
    out.container = container;
    out.rect = fragment;
    out.usedRect = QRectF(naturalLeft - padding, rects.usedRect.top(), naturalWidth + 2 * padding,
                          rects.usedRect.height());
    out.baseline = baseline;
    out.hyphenated = !last && layoutEnd > line.textStart() && paragraph.isSoftHyphen(layoutEnd - 1);
    out.isExtraLineFragment = extra;
    result.containerIndex = state.container;
    return true;
}

// Needs a dictionary: layParagraph() calls this only after hyphenator() gave one. Offsets become
// storage positions, so offset 3 in a word at 10 gives 13. A single character has no inner
// position and is skipped.
QList<int> LayoutManager::Private::hyphenationPoints(const AttributedString& text, int start, int end)
{
    QList<int> points;
    const QString& characters = text.string();
    int index = start;
    while (index < end) {
        while (index < end && !isWordCharacter(characters.at(index)))
            ++index;
        const int wordStart = index;
        while (index < end && isWordCharacter(characters.at(index)))
            ++index;
        if (index - wordStart < 2)
            continue;
        for (int offset : hyphenator()->hyphenationPoints(characters.mid(wordStart, index - wordStart)))
            points << wordStart + offset;
    }
    return points;
}

// Undoes a break at an inserted soft hyphen when the line is full enough without it. With a width
// of 200 and a factor of 0.9, text of 185 up to the previous break fills 0.925 and the line is
// broken there; text of 150 fills 0.75 and the hyphen stays.
void LayoutManager::Private::keepHyphenationIfNeeded(const ParagraphLayout& paragraph, QTextLine& line,
                                                     qreal lineWidth)
{
    const int lineStart = line.textStart();
    const int lineEnd = lineStart + line.textLength();
    if (lineEnd <= lineStart || !paragraph.isInsertedSoftHyphen(lineEnd - 1))
        return;
    // Where the line would break without hyphenation: the last break before,
    // other than at an inserted soft hyphen.
    const QString& text = paragraph.layoutText();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    finder.setPosition(lineEnd);
    // The finder answers -1 when it has no earlier boundary; that ends the loop and is caught by
    // the test after it.
    int plainEnd = finder.toPreviousBoundary();
    while (plainEnd > lineStart && paragraph.isInsertedSoftHyphen(plainEnd - 1))
        plainEnd = finder.toPreviousBoundary();
    if (plainEnd <= lineStart)
        return; // the word fills the line alone: a hyphen beats a break anywhere
    int inkEnd = plainEnd;
    while (inkEnd > lineStart && text.at(inkEnd - 1).isSpace())
        --inkEnd;
    // Trailing spaces were left out because they fill nothing visible. The absolute value serves
    // right-to-left text, where x falls as the text goes on.
    const qreal filled = qAbs(line.cursorToX(inkEnd) - line.cursorToX(lineStart));
    if (lineWidth <= 0 || filled / lineWidth < hyphenationFactor)
        return;
    // Break at plainEnd, keeping the width for alignment. QTextLine counts its
    // columns in glyphs (a ligature is one): find the count that ends there.
    int low = 1;
    int high = plainEnd - lineStart;
    // Binary search for the smallest count that reaches plainEnd. Each probe breaks the line
    // itself anew, and the last one probed need not be the answer, so low is set once more
    // afterwards.
    while (low < high) {
        const int middle = (low + high) / 2;
        line.setNumColumns(middle, lineWidth);
        if (line.textStart() + line.textLength() < plainEnd)
            low = middle + 1;
        else
            high = middle;
    }
    line.setNumColumns(low, lineWidth);
    if (line.textStart() + line.textLength() != plainEnd)
        line.setLineWidth(lineWidth); // no count ends there: keep the hyphen
}

QString LayoutManager::Private::effectiveHyphenationLanguage() const
{
    return hyphenationLanguage.isEmpty() ? QLocale::system().name() : hyphenationLanguage;
}

// The flag is kept apart from the pointer because a null result is remembered too: a failed lookup
// is not repeated for each paragraph, but only after setHyphenationLanguage() clears the flag.
const Hyphenator* LayoutManager::Private::hyphenator()
{
    if (!hyphenatorLoaded) {
        hyphenatorLoaded = true;
        loadedHyphenator = Hyphenator::forLanguage(effectiveHyphenationLanguage());
    }
    return loadedHyphenator.get();
}

// Invalidation ------------------------------------------------------------------

void LayoutManager::Private::truncate(int paragraphIndex)
{
    // Drops the paragraphs from paragraphIndex on with their lines, and everything set aside in
    // reusable. Passing the number of paragraphs has an effect too: with five paragraphs of which
    // the last did not fit, truncate(5) still drops that one, so layout tries it again.
    paragraphIndex = qBound(0, paragraphIndex, int(paragraphs.size()));
    // An unfinished paragraph (overflow) and the extra line are laid out anew:
    // layout resumes after the last paragraph kept.
    while (paragraphIndex > 0 &&
           (!paragraphs[size_t(paragraphIndex - 1)].complete || paragraphs[size_t(paragraphIndex - 1)].extra))
        --paragraphIndex;
    const int lineCut = paragraphIndex < int(paragraphs.size()) ? paragraphs[size_t(paragraphIndex)].firstLine
                                                                : int(lines.size());
    lines.resize(size_t(lineCut));
    while (int(paragraphs.size()) > paragraphIndex)
        paragraphs.pop_back();
    complete = false;
    dropReusable();
}

// Gives each line the new width without breaking the text again, and answers false, with nothing
// changed, when that could give another layout. The first loop only checks and collects; the
// second applies once all lines have passed.
bool LayoutManager::Private::keepLayoutAfterResize()
{
    // Only the plain case: one rectangular container, the plain typesetter,
    // everything laid, each paragraph one line.
    const Typesetter* setter = typesetter.get();
    // The exact type is compared because a subclass could place lines in its own way.
    if (!complete || containers.size() != 1 || !setter || typeid(*setter) != typeid(Typesetter) ||
        !containers.first()->isSimpleRectangularTextContainer() || lines.empty())
        return false;
    TextContainer* container = containers.first();
    const qreal width = container->size().width();
    const qreal padding = container->lineFragmentPadding();
    std::vector<std::pair<QRectF, qreal>> resized; // each line's fragment and text width
    resized.reserve(lines.size());
    for (const ParagraphRecord& record : paragraphs) {
        if (!record.complete || record.lineCount != 1)
            return false;
        const LineRecord& line = lines[size_t(record.firstLine)];
        const ParagraphStyle& style = record.layout->style();
        if (style.alignment() == ParagraphStyle::AlignJustified)
            return false;
        const QRectF& was = line.fragment.rect;
        const QRectF now = container->lineFragmentRectForProposedRect(
            QRectF(was.x(), was.y(), width, was.height()), nullptr);
        // Only the fragment's width may change; a new position or height would also affect the
        // lines that follow.
        if (now.isEmpty() || now.x() != was.x() || now.y() != was.y() || now.height() != was.height())
            return false;
        const qreal textWidth = textWidthIn(now, padding, style.firstLineHeadIndent(), style);
        // The text still fits with room to spare past QTextLine's own rounding
        // (1/64): the line takes the new width as it is, without a new layout.
        const QTextLine qtLine = qtLineOf(line);
        if (qtLine.textLength() == 0 || textWidth < qtLine.naturalTextWidth() + 1.0 / 32)
            return false;
        resized.emplace_back(now, textWidth);
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        LineRecord& line = lines[i];
        QTextLine qtLine = qtLineOf(line);
        qtLine.setLineWidth(resized[i].second);
        line.fragment.rect = resized[i].first;
        line.fragment.usedRect.moveLeft(qtLine.naturalTextRect().left() - padding);
    }
    return true;
}

// A paragraph counts by the container of its last line, so one that begins in container 0 and ends
// in 1 is dropped whole when container 1 changes. One without lines counts by the container it
// began in.
void LayoutManager::Private::truncateFromContainer(int containerIndex)
{
    int index = 0;
    for (const ParagraphRecord& record : paragraphs) {
        const int reached = record.lineCount > 0
                                ? lines[size_t(record.firstLine + record.lineCount - 1)].containerIndex
                                : record.startState.container;
        if (reached >= containerIndex)
            break;
        ++index;
    }
    truncate(index);
}

// Finds the first paragraph that holds the character or would take in text added there, or gives
// the number of paragraphs when there is none. In "ab\ncd" index 2 gives 0, index 3 gives 1, and
// index 5 gives 1 as well.
int LayoutManager::Private::firstParagraphAffectedAt(int index) const
{
    int paragraph = 0;
    for (const ParagraphRecord& record : paragraphs) {
        const ParagraphLayout& layout = *record.layout;
        // A paragraph without a line end also grows by text added at its end.
        if (layout.end() > index || (layout.end() == index && layout.contentsEnd() == layout.end()))
            break;
        ++paragraph;
    }
    return paragraph;
}

void LayoutManager::Private::truncateFromCharacter(int index)
{
    truncate(firstParagraphAffectedAt(index));
}

// Compares positions of the text before the edit, which the records still hold. Typing x at 1 in
// "ab\ncd\nef" gives an edited range of 1 to 2, a change of 1 and, with the first paragraph
// invalidated, 0 to 4. keepFrom is then the larger of 2 and 3, so the paragraphs at 3 and 6 are
// kept and move to 4 and 7. The added 1 rules out a paragraph starting right at the old end of the
// edit, as the separator before it may be gone.
void LayoutManager::Private::textEdited(const TextRange& editedRange, int changeInLength,
                                        const TextRange& invalidatedRange)
{
    // In the text before the edit, a paragraph keeps its characters, its attributes and its
    // place at a paragraph start when it starts after every character the edit replaced or
    // restyled, and after the paragraphs the storage touched.
    const int keepFrom =
        qMax(editedRange.end() - changeInLength + 1, invalidatedRange.end() - changeInLength);
    const int cut = firstParagraphAffectedAt(invalidatedRange.location);

    std::vector<ParagraphRecord> kept;
    std::vector<LineRecord> keptLines;
    auto keep = [&](ParagraphRecord&& record, const LineRecord* recordLines) {
        const int firstLine = int(keptLines.size());
        for (int i = 0; i < record.lineCount; ++i) {
            keptLines.push_back(recordLines[i]);
            keptLines.back().fragment.characterRange.location += changeInLength;
        }
        record.firstLine = firstLine;
        record.layout->shift(changeInLength);
        kept.push_back(std::move(record));
    };
    // Laid-out paragraphs come first, then those kept from an earlier edit not yet laid out.
    for (size_t i = size_t(cut); i < paragraphs.size(); ++i) {
        ParagraphRecord& record = paragraphs[i];
        if (!record.complete || record.extra)
            break;
        if (record.layout->start() >= keepFrom)
            keep(std::move(record), lines.data() + record.firstLine);
    }
    for (size_t i = reusableFirst; i < reusable.size(); ++i) {
        if (reusable[i].layout->start() >= keepFrom)
            keep(std::move(reusable[i]), reusableLines.data() + reusable[i].firstLine);
    }
    // truncate() cuts lines and clears reusable, so the lines to keep are copied before it and the
    // kept paragraphs are stored after it.
    truncate(cut);
    reusable = std::move(kept);
    reusableLines = std::move(keptLines);
}

// Lifecycle ---------------------------------------------------------------------

LayoutManager::LayoutManager() : d(std::make_unique<Private>())
{
    d->typesetter = std::make_unique<Typesetter>();
    d->defaultAttributes.setFont(LayoutUnits::defaultFont());
}

// Containers and storage can outlive the manager, so their pointers to it are cleared; the
// containers themselves are not deleted.
LayoutManager::~LayoutManager()
{
    for (TextContainer* container : std::as_const(d->containers))
        container->m_layoutManager = nullptr;
    if (d->storage)
        d->storage->removeObserver(this);
}

const std::shared_ptr<TextStorage>& LayoutManager::textStorage() const
{
    return d->storage;
}

void LayoutManager::setTextStorage(std::shared_ptr<TextStorage> storage)
{
    if (storage == d->storage)
        return;
    if (d->storage)
        d->storage->removeObserver(this);
    d->storage = std::move(storage);
    if (d->storage)
        d->storage->addObserver(this);
    d->truncate(0);
}

const TextAttributes& LayoutManager::defaultAttributes() const
{
    return d->defaultAttributes;
}

void LayoutManager::setDefaultAttributes(const TextAttributes& attributes)
{
    d->defaultAttributes = attributes;
    d->truncate(0);
}

void LayoutManager::textStorageEdited(TextStorage& storage, int mask, const TextRange& editedRange,
                                      int changeInLength, const TextRange& invalidatedRange)
{
    Q_UNUSED(mask);
    if (&storage == d->storage.get())
        d->textEdited(editedRange, changeInLength, invalidatedRange);
}

// Containers ----------------------------------------------------------------------

const QList<TextContainer*>& LayoutManager::textContainers() const
{
    return d->containers;
}

void LayoutManager::addTextContainer(TextContainer* container)
{
    insertTextContainer(container, int(d->containers.size()));
}

void LayoutManager::insertTextContainer(TextContainer* container, int index)
{
    if (!container)
        return;
    // Taken out first, as the container may already be in this manager: the count then drops by
    // one, and the index is clamped to what is left. Moving the first of three to index 3 thus
    // puts it at 2.
    if (container->m_layoutManager)
        container->m_layoutManager->removeTextContainer(container);
    index = qBound(0, index, int(d->containers.size()));
    d->containers.insert(index, container);
    container->m_layoutManager = this;
    // Appending keeps the paragraphs that fit: truncate() only steps back over one that did not,
    // which can then run on into the new container, and over the extra line.
    d->truncateFromContainer(index);
}

void LayoutManager::removeTextContainerAtIndex(int index)
{
    if (index < 0 || index >= d->containers.size())
        return;
    // Paragraphs that reach this container or a later one go, so no line is left pointing at a
    // container that is no longer listed.
    d->truncateFromContainer(index);
    d->containers.takeAt(index)->m_layoutManager = nullptr;
}

// A container that is not here gives index -1, which removeTextContainerAtIndex() ignores.
void LayoutManager::removeTextContainer(TextContainer* container)
{
    removeTextContainerAtIndex(int(d->containers.indexOf(container)));
}

void LayoutManager::textContainerChangedGeometry(TextContainer* container)
{
    const int index = int(d->containers.indexOf(container));
    if (index >= 0 && !d->keepLayoutAfterResize())
        d->truncateFromContainer(index);
}

// Typesetting ---------------------------------------------------------------------

Typesetter* LayoutManager::typesetter() const
{
    return d->typesetter.get();
}

void LayoutManager::setTypesetter(std::unique_ptr<Typesetter> typesetter)
{
    // Null puts the plain typesetter back, so placeLine() can use the pointer without a test.
    d->typesetter = typesetter ? std::move(typesetter) : std::make_unique<Typesetter>();
    d->truncate(0);
}

float LayoutManager::hyphenationFactor() const
{
    return d->hyphenationFactor;
}

void LayoutManager::setHyphenationFactor(float factor)
{
    if (factor == d->hyphenationFactor)
        return;
    d->hyphenationFactor = factor;
    d->truncate(0);
}

QString LayoutManager::hyphenationLanguage() const
{
    return d->effectiveHyphenationLanguage();
}

void LayoutManager::setHyphenationLanguage(const QString& language)
{
    d->hyphenationLanguage = language;
    d->hyphenatorLoaded = false;
    d->loadedHyphenator.reset();
    d->truncate(0);
}

// Invalidation --------------------------------------------------------------------

void LayoutManager::invalidateLayout(const TextRange& characterRange)
{
    d->truncateFromCharacter(characterRange.location);
}

void LayoutManager::invalidateAllLayout()
{
    d->truncate(0);
}

// True also while the layout is only partly done; paragraphs set aside in reusable do not count.
bool LayoutManager::keepsLayout() const
{
    return !d->paragraphs.empty();
}

void LayoutManager::ensureLayout()
{
    d->ensureLayout();
}

qreal LayoutManager::defaultLineHeightForFont(const Font& font)
{
    return TextMeasurement::fontMetrics(font).lineHeight();
}

TextView* LayoutManager::textViewForBeginningOfSelection()
{
    TextView* anyView = nullptr;
    for (TextContainer* container : std::as_const(d->containers)) {
        if ((anyView = container->textView()))
            break;
    }
    if (!anyView)
        return nullptr;
    // The views of one text share one selection.
    const int start = anyView->selectedRange().location;
    // The caret may stand where there is no character, as at 3 in "ab\n"; the container of the
    // extra line is used then. If the container found has no view, the first view met above stands
    // in.
    TextContainer* container = textContainerForCharacter(start);
    if (!container && start >= firstUnlaidCharacterIndex())
        container = extraLineFragmentTextContainer();
    return container && container->textView() ? container->textView() : anyView;
}

} // namespace sw
