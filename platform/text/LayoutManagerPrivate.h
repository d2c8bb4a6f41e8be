#pragma once
// The layout state of a LayoutManager, shared by its source files: the laid-out
// paragraphs (each one QTextLayout) and their lines, in text order. Layout is
// kept for a prefix of the text; invalidation cuts it back to a paragraph start
// and layout resumes there from the flow state the paragraph began with.

#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphLayout.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QTextLine;

namespace sw {

class AttributedString;
class Hyphenator;

struct LayoutManager::Private
{
    // Where the next line goes: a container and a y inside it.
    struct FlowState
    {
        int container = 0;
        qreal y = 0;
        friend bool operator==(const FlowState&, const FlowState&) = default;
    };
    struct LineRecord
    {
        LineFragment fragment;
        int containerIndex = 0;
        int paragraph = 0; // into paragraphs
        int qtLine = 0;    // line number in the paragraph's QTextLayout
    };
    struct ParagraphRecord
    {
        std::unique_ptr<ParagraphLayout> layout;
        FlowState startState;
        FlowState endState;
        int firstLine = 0; // into lines
        int lineCount = 0;
        bool complete = false; // every line found room
        bool extra = false;    // the extra line fragment's empty paragraph
    };
    std::shared_ptr<TextStorage> storage;
    TextAttributes defaultAttributes;
    QList<TextContainer*> containers;
    std::unique_ptr<Typesetter> typesetter;
    float hyphenationFactor = 0;
    QString hyphenationLanguage; // empty: the system's
    bool hyphenatorLoaded = false;
    std::shared_ptr<const Hyphenator> loadedHyphenator;

    std::vector<ParagraphRecord> paragraphs;
    std::vector<LineRecord> lines;
    bool complete = false;
    int firstUnlaid = 0;
    // The paragraphs after an edit, as they were laid out before it, moved to their places
    // in the edited text. Layout takes them back unchanged once it reaches the first of them
    // at its start and in the flow state it began with: from there on nothing can differ.
    // Any other invalidation drops them.
    std::vector<ParagraphRecord> reusable;
    std::vector<LineRecord> reusableLines; // their lines; a reusable record's firstLine indexes here
    size_t reusableFirst = 0;              // the records before it were passed by

    // Layout (LayoutManager.cpp)
    void ensureLayout();
    bool layParagraph(const AttributedString& text, int start, int contentsEnd, int end, FlowState& state,
                      bool extra);
    bool placeLine(ParagraphLayout& paragraph, QTextLine& line, FlowState& state, bool first, bool extra,
                   LineRecord& result);
    // Storage indices inside [start, end) after which the words may be hyphenated.
    QList<int> hyphenationPoints(const AttributedString& text, int start, int end);
    // A line that broke at a hyphenation point is broken at the word before
    // when, broken there, it is filled at least by the hyphenation factor.
    void keepHyphenationIfNeeded(const ParagraphLayout& paragraph, QTextLine& line, qreal lineWidth);
    QString effectiveHyphenationLanguage() const;
    const Hyphenator* hyphenator();
    TextAttributes extraLineAttributes(const AttributedString& text) const;
    Font fallbackFont() const;
    void truncate(int paragraphIndex);
    void truncateFromContainer(int containerIndex);
    // After the container's size changed: true when every line stays as laid
    // (only its fragment takes the new width), so nothing is laid out again.
    bool keepLayoutAfterResize();
    void truncateFromCharacter(int index);
    // The first paragraph whose layout an edit at index can change.
    int firstParagraphAffectedAt(int index) const;
    // Invalidation by an edit of the storage (ranges and change as the storage reports them):
    // the paragraphs wholly after it are kept for reuse.
    void textEdited(const TextRange& editedRange, int changeInLength, const TextRange& invalidatedRange);
    // Takes the reusable paragraphs back when the first one not passed by starts at position
    // in state; state and position then move past them.
    bool takeBackReusable(int& position, FlowState& state);
    void dropReusable();

    // Queries (LayoutManagerQueries.cpp)
    int lineIndexForCharacter(int index);
    // The fragment of the line holding index (null when none); effectiveRange
    // receives its characters (empty when none).
    const LineFragment* lineFragmentForCharacter(int index, TextRange* effectiveRange);
    // Lays out, then visits the lines holding characters of range (with their index).
    void visitTextLines(const TextRange& range, const std::function<void(const LineRecord&, size_t)>& visit);
    const LineRecord* extraLine() const;
    // Lays out, then unites the rectangles rectOf answers for the container's
    // lines (null ones left out).
    QRectF uniteLineRects(TextContainer* container, const std::function<QRectF(const LineRecord&)>& rectOf);
    const ParagraphLayout& paragraphOf(const LineRecord& line) const
    {
        return *paragraphs[size_t(line.paragraph)].layout;
    }
    QTextLine qtLineOf(const LineRecord& line) const;
    // The storage position as a layout position of the line's paragraph.
    int layoutPosition(const LineRecord& line, int index) const;
};

} // namespace sw
