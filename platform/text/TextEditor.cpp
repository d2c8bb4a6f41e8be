/*
 * Edits the text of a layout manager through one of its containers: selection, caret movement,
 * mouse tracking and key dispatch. Editors whose containers belong to the same layout manager
 * share one state (selection, anchor, typing attributes, goal column), found through a registry
 * that holds it weakly while the editors own it. Mouse and caret moves are turned into a character
 * index and end in setSelectedRange, which clamps the range, updates the shared state, asks for
 * repainting and tells the delegate. Until attachShared has found a layout manager there is no
 * shared state, and setSelectedRange and the mouse and key handlers return at once.
 */
#include "platform/text/TextEditor.h"

#include "platform/text/Font.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextEditingHost.h"
#include "platform/text/TextEditorDelegate.h"
#include "platform/text/TextEditorPrivate.h"
#include "platform/text/TextStorage.h"

#include <QHash>
#include <QKeyEvent>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace sw {

namespace {

// The shared state of each layout manager that editors show.
// Never destroyed: an editor that outlives everything (the shared one of the
// simple texts) may still leave it at exit.
QHash<const LayoutManager*, std::weak_ptr<TextEditor::Shared>>& sharedStates()
{
    static auto* states = new QHash<const LayoutManager*, std::weak_ptr<TextEditor::Shared>>;
    return *states;
}

int graphemeBoundary(const QString& text, int index, bool forward)
{
    // Steps over whole user-visible characters: from 0 in "e" plus a combining accent, forward
    // gives 2. The finder answers -1 when there is no boundary left, which becomes the end or the
    // start of the text.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(std::clamp(index, 0, int(text.size())));
    const qsizetype next = forward ? finder.toNextBoundary() : finder.toPreviousBoundary();
    if (next < 0)
        return forward ? int(text.size()) : 0;
    return int(next);
}

bool isWordCharacter(QChar c)
{
    // The apostrophe counts so that a double click on "don't" takes the whole word.
    return c.isLetterOrNumber() || c == u'_' || c == u'\'';
}

} // namespace

std::shared_ptr<TextEditor::Shared> TextEditor::Shared::forLayoutManager(LayoutManager* layoutManager)
{
    auto& states = sharedStates();
    // An entry whose state has died locks to null and is replaced by the insert below.
    if (auto existing = states.value(layoutManager).lock())
        return existing;
    auto state = std::make_shared<Shared>();
    state->layoutManager = layoutManager;
    // A fresh editor types in its layout's default look, as an empty text is drawn.
    state->typingAttributes = layoutManager->defaultAttributes();
    states.insert(layoutManager, state);
    return state;
}

std::vector<std::shared_ptr<TextEditor::Shared>> TextEditor::Shared::forStorage(const TextStorage* storage)
{
    // The pointers returned are strong, so the states stay alive while the caller works through
    // them, even if their last editor leaves meanwhile.
    std::vector<std::shared_ptr<Shared>> found;
    for (const auto& weak : std::as_const(sharedStates())) {
        auto state = weak.lock();
        if (state && state->layoutManager && state->layoutManager->textStorage().get() == storage)
            found.push_back(std::move(state));
    }
    return found;
}

// Lifecycle ---------------------------------------------------------------------------

TextEditor::TextEditor() = default;

TextEditor::~TextEditor()
{
    // The host must let go of this editor before it is gone; the call below then unlinks the
    // container and the shared state.
    if (m_host && m_host->firstResponder() == this)
        m_host->makeFirstResponder(nullptr);
    setTextContainer(nullptr);
}

void TextEditor::setTextContainer(TextContainer* container)
{
    if (container == m_container)
        return;
    // Another editor may have taken the container over since, and its link must stay.
    if (m_container && m_container->textView() == this)
        m_container->setTextView(nullptr);
    // Must come before attachShared, which overwrites m_shared: this editor would otherwise stay
    // listed in the old state as a dangling pointer.
    detachShared();
    m_container = container;
    if (m_container) {
        m_container->setTextView(this);
        attachShared();
    }
}

void TextEditor::attachShared()
{
    LayoutManager* manager = m_container ? m_container->layoutManager() : nullptr;
    if (!manager)
        return;
    m_shared = Shared::forLayoutManager(manager);
    m_shared->editors.push_back(this);
}

void TextEditor::detachShared()
{
    if (!m_shared)
        return;
    auto& editors = m_shared->editors;
    editors.erase(std::remove(editors.begin(), editors.end(), this), editors.end());
    if (editors.empty()) {
        // The entry is taken out by hand because a caller of forStorage may still hold the state;
        // a new editor would then find it alive and inherit the old selection.
        sharedStates().remove(m_shared->layoutManager);
        m_shared->typingRecord.reset();
    }
    m_shared.reset();
}

LayoutManager* TextEditor::layoutManager() const
{
    return m_container ? m_container->layoutManager() : nullptr;
}

std::shared_ptr<TextStorage> TextEditor::sharedStorage() const
{
    LayoutManager* manager = layoutManager();
    return manager ? manager->textStorage() : nullptr;
}

TextStorage* TextEditor::textStorage() const
{
    // The raw pointer does not keep the storage alive; use sharedStorage() where the storage could
    // be released during the work.
    return sharedStorage().get();
}

TextRange TextEditor::containerCharacterRange() const
{
    LayoutManager* manager = layoutManager();
    return manager ? manager->characterRangeForTextContainer(m_container) : TextRange();
}

UndoManager* TextEditor::undoManager() const
{
    return m_allowsUndo && m_host ? m_host->undoManager() : nullptr;
}

bool TextEditor::isFirstResponder() const
{
    return m_host && m_host->firstResponder() == this;
}

// Geometry ------------------------------------------------------------------------------

void TextEditor::setFrame(const QRectF& frame)
{
    // Only the place on the host changes here; the container keeps its size, so the text is not
    // laid out again.
    m_frame = frame;
    setNeedsDisplay();
}

void TextEditor::setFrameOrigin(const QPointF& origin)
{
    m_frame.moveTopLeft(origin);
    setNeedsDisplay();
}

void TextEditor::setFrameRotation(qreal degrees)
{
    m_rotation = degrees;
    setNeedsDisplay();
}

QTransform TextEditor::transform() const
{
    // Points are rotated about the frame's top left corner, then moved. With the frame at (100,
    // 50) and 90 degrees, container point (10, 0) goes to (0, 10) and lands at (100, 60).
    QTransform transform;
    transform.translate(m_frame.x(), m_frame.y());
    transform.rotate(m_rotation);
    return transform;
}

QPointF TextEditor::containerPointForHostPoint(const QPointF& point) const
{
    return transform().inverted().map(point);
}

// Selection -------------------------------------------------------------------------------

TextRange TextEditor::selectedRange() const
{
    if (!m_shared)
        return {};
    const TextStorage* storage = textStorage();
    // The text may have become shorter since the selection was stored, so it is clamped again on
    // each reading.
    return storage ? m_shared->selection.clamped(storage->length()) : TextRange();
}

void TextEditor::setSelectedRange(const TextRange& range, bool stillSelecting)
{
    if (!m_shared)
        return;
    const TextStorage* storage = textStorage();
    const TextRange clamped = storage ? range.clamped(storage->length()) : TextRange();
    const bool moved = clamped != m_shared->selection;
    // A selection set from outside typing ends the current typing record, so what is typed next
    // starts a new one.
    if (!m_shared->typingInProgress) {
        m_shared->typingRecord.reset();
        // The anchor survives when it is one end of the new range: anchor 5 stays for 5..8 and for
        // 2..5, but 7..9 moves it to 7. Callers that need an anchor inside the range set it again
        // afterwards.
        if (clamped.location != m_shared->anchor && clamped.end() != m_shared->anchor)
            m_shared->anchor = clamped.location;
    }
    m_shared->selection = clamped;
    selectionMoved(clamped);
    // While a drag goes on, the selection is stored and drawn, but the keys do not change editors
    // and the delegate is not told.
    if (stillSelecting)
        return;
    if (moved || !m_shared->typingInProgress)
        showSelection();
    if (m_delegate)
        m_delegate->textViewDidChangeSelection(*this);
}

void TextEditor::selectionMoved(const TextRange& range)
{
    const TextStorage* storage = textStorage();
    // Typing leaves these attributes alone, so a look set through setTypingAttributes is not
    // replaced by that of the neighbouring text after each character.
    if (storage && !storage->isEmpty() && !m_shared->typingInProgress) {
        // The look of what is typed next: the selection's first character, or
        // the character before the caret.
        int index = range.isEmpty() ? range.location - 1 : range.location;
        // A caret at 5 reads character 4; a caret at 0 gives -1 and is clamped to the first
        // character.
        index = std::clamp(index, 0, storage->length() - 1);
        m_shared->typingAttributes = storage->attributesAt(index);
    }
    // The selection is shared and may run through several containers, so each of their editors is
    // repainted.
    for (TextEditor* editor : m_shared->editors)
        editor->setNeedsDisplay();
}

void TextEditor::showSelection()
{
    LayoutManager* manager = layoutManager();
    if (!manager || !m_host)
        return;
    // The editor of the container holding the caret takes the keys.
    const int start = m_shared->selection.location;
    TextContainer* container = manager->textContainerForCharacter(start);
    // After a final line break the caret stands behind the last character, where no container
    // holds a character; the extra line's container is taken then.
    if (!container && start >= manager->firstUnlaidCharacterIndex())
        container = manager->extraLineFragmentTextContainer();
    if (!container || container == m_container)
        return;
    auto* other = dynamic_cast<TextEditor*>(container->textView());
    // The keys are handed over only by the editor that has them, so a selection set in an inactive
    // editor does not take the focus.
    if (other && other->m_host && other->m_host->firstResponder() != other && isFirstResponder())
        other->m_host->makeFirstResponder(other);
}

void TextEditor::selectAll()
{
    if (const TextStorage* storage = textStorage()) {
        // Set first, so that setSelectedRange finds the anchor at the start of the range and keeps
        // it.
        m_shared->anchor = 0;
        setSelectedRange(TextRange(0, storage->length()));
    }
}

TextAttributes TextEditor::typingAttributes() const
{
    return m_shared ? m_shared->typingAttributes : TextAttributes();
}

bool TextEditor::isTyping() const
{
    // The record lives on between keystrokes, until a selection change outside typing or the last
    // editor's leaving drops it.
    return m_shared && m_shared->typingRecord;
}

void TextEditor::setTypingAttributes(const TextAttributes& attributes)
{
    if (m_shared)
        m_shared->typingAttributes = attributes;
}

// Mouse ---------------------------------------------------------------------------------------

int TextEditor::characterIndexForPoint(const QPointF& point) const
{
    LayoutManager* manager = layoutManager();
    const TextStorage* storage = textStorage();
    if (!manager || !storage || storage->isEmpty())
        return 0;
    qreal fraction = 0;
    int index = manager->characterIndexForPoint(point, m_container, &fraction);
    const QString& text = storage->string();
    // A point in the right half goes behind the whole cluster, so the caret never lands inside
    // one. A paragraph separator is excepted: the index behind it belongs to the next line, not
    // the one clicked.
    if (index < text.size() && fraction >= 0.5 && !AttributedString::isParagraphSeparator(text.at(index)))
        index = manager->clusterRangeForCharacter(index).end();
    // Below the last line of the text: its end.
    const TextRange inContainer = containerCharacterRange();
    // Applies only in the container that holds the end of the text. With an extra line fragment
    // the result above stands.
    if (inContainer.end() == storage->length() &&
        point.y() > manager->usedRectForTextContainer(m_container).bottom() &&
        !manager->extraLineFragmentTextContainer())
        index = storage->length();
    return std::clamp(index, 0, storage->length());
}

TextRange TextEditor::wordRangeAt(int index) const
{
    const TextStorage* storage = textStorage();
    if (!storage)
        return {};
    const QString& text = storage->string();
    int start = std::clamp(index, 0, int(text.size()));
    int end = start;
    // A character outside any word is a range of its own: in "a, b" index 1 gives 1..2. At the end
    // of the text the range is empty.
    if (start < text.size() && isWordCharacter(text.at(start))) {
        while (start > 0 && isWordCharacter(text.at(start - 1)))
            --start;
        while (end < text.size() && isWordCharacter(text.at(end)))
            ++end;
    } else if (start < text.size()) {
        end = start + 1;
    }
    return TextRange::fromTo(start, end);
}

void TextEditor::mousePress(const QPointF& point, Qt::KeyboardModifiers modifiers, int clickCount)
{
    if (!m_shared)
        return;
    unmarkText();
    if (m_host && !isFirstResponder())
        m_host->makeFirstResponder(this);
    // A negative goal column means none: the next vertical move takes it from the caret.
    m_shared->goalX = -1;
    const int index = characterIndexForPoint(point);
    m_dragWords = clickCount >= 2;
    if (modifiers & Qt::ShiftModifier) {
        // Kept in a local because setSelectedRange may move the shared anchor, for instance when
        // the range is clamped.
        const int anchor = m_shared->anchor;
        m_dragAnchor = anchor;
        setSelectedRange(TextRange::fromTo(std::min(anchor, index), std::max(anchor, index)));
        m_shared->anchor = anchor;
        return;
    }
    const TextRange range = m_dragWords ? wordRangeAt(index) : TextRange(index, 0);
    // For a double click this is the start of the word, not the index clicked; mouseDrag adds the
    // rest of the word again.
    m_dragAnchor = range.location;
    m_shared->anchor = range.location;
    setSelectedRange(range);
}

void TextEditor::mouseDrag(const QPointF& point)
{
    // A negative drag anchor means no press is being tracked.
    if (!m_shared || m_dragAnchor < 0)
        return;
    const int index = characterIndexForPoint(point);
    TextRange range = TextRange::fromTo(std::min(m_dragAnchor, index), std::max(m_dragAnchor, index));
    // Both end words are taken whole. In "hello world", a double click on "world" (6..11) dragged
    // back to 2 gives 2..6, then 0..11 with both words. The anchor 6 is now inside the range, so
    // setSelectedRange moves it to 0 and it has to be put back below.
    if (m_dragWords)
        range = range.united(wordRangeAt(index)).united(wordRangeAt(m_dragAnchor));
    setSelectedRange(range, true);
    m_shared->anchor = m_dragAnchor;
}

void TextEditor::mouseRelease(const QPointF& point)
{
    if (!m_shared || m_dragAnchor < 0)
        return;
    // Takes in the final point as a drag, then sets the same range once more as finished, so that
    // the delegate hears of it. The anchor is kept in a local because the drag state is cleared
    // before that.
    mouseDrag(point);
    const int anchor = m_dragAnchor;
    m_dragAnchor = -1;
    setSelectedRange(m_shared->selection, false);
    m_shared->anchor = anchor;
}

// Keys ----------------------------------------------------------------------------------------

bool TextEditor::keyPress(QKeyEvent* event)
{
    if (!m_shared || !event)
        return false;
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    // The shortcuts are tested first because the switch would refuse their letters: it inserts no
    // text while Control is held.
    if (event->matches(QKeySequence::Copy))
        copy();
    else if (event->matches(QKeySequence::Cut))
        cut();
    else if (event->matches(QKeySequence::Paste))
        paste();
    else if (event->matches(QKeySequence::SelectAll))
        selectAll();
    else {
        switch (event->key()) {
        case Qt::Key_Left:
            moveLeft(extend);
            break;
        case Qt::Key_Right:
            moveRight(extend);
            break;
        case Qt::Key_Up:
            moveUp(extend);
            break;
        case Qt::Key_Down:
            moveDown(extend);
            break;
        case Qt::Key_Home:
            control ? moveToBeginningOfDocument(extend) : moveToBeginningOfLine(extend);
            break;
        case Qt::Key_End:
            control ? moveToEndOfDocument(extend) : moveToEndOfLine(extend);
            break;
        case Qt::Key_Backspace:
            deleteBackward();
            break;
        case Qt::Key_Delete:
            deleteForward();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            insertNewline();
            break;
        case Qt::Key_Tab:
            insertTab();
            break;
        case Qt::Key_Backtab:
            // The key counts as handled although it does nothing, so keyPress answers true for it.
            break;
        default: {
            const QString text = event->text();
            // False tells the caller that the key was not used: no text, Control or Meta held, or
            // a first character that does not print, as with Escape.
            if (text.isEmpty() || control || (event->modifiers() & Qt::MetaModifier) || !text.at(0).isPrint())
                return false;
            insertText(text);
            return true;
        }
        }
    }
    return true;
}

// Moving the caret ------------------------------------------------------------------------------

void TextEditor::moveCaretTo(int index, bool extend)
{
    const TextStorage* storage = textStorage();
    if (!storage)
        return;
    index = std::clamp(index, 0, storage->length());
    if (extend) {
        // Extending pivots on the anchor: with anchor 5, index 8 selects 5..8 and a following
        // index 3 selects 3..5.
        const int anchor = m_shared->anchor;
        setSelectedRange(TextRange::fromTo(std::min(anchor, index), std::max(anchor, index)));
        m_shared->anchor = anchor;
    } else {
        m_shared->anchor = index;
        setSelectedRange(TextRange(index, 0));
    }
}

// The end of the selection that moves when it is extended.
static int movingEnd(const TextRange& selection, int anchor)
{
    // For 3..8 an anchor of 3 gives 8 and an anchor of 8 gives 3; for a bare caret at the anchor
    // both ends are the same.
    return anchor == selection.location ? selection.end() : selection.location;
}

void TextEditor::moveHorizontally(bool forward, bool extend)
{
    const TextStorage* storage = textStorage();
    if (!storage)
        return;
    unmarkText();
    m_shared->goalX = -1;
    const TextRange selection = selectedRange();
    // Without extending, a selection collapses to its edge and no step is made: 3..8 becomes a
    // caret at 3 for left, at 8 for right.
    if (!extend && !selection.isEmpty())
        return moveCaretTo(forward ? selection.end() : selection.location, false);
    const int from = extend ? movingEnd(selection, m_shared->anchor) : selection.location;
    moveCaretTo(graphemeBoundary(storage->string(), from, forward), extend);
}

void TextEditor::moveLeft(bool extend)
{
    moveHorizontally(false, extend);
}

void TextEditor::moveRight(bool extend)
{
    moveHorizontally(true, extend);
}

void TextEditor::verticalMove(int lines, bool extend)
{
    LayoutManager* manager = layoutManager();
    const TextStorage* storage = textStorage();
    if (!manager || !storage)
        return;
    unmarkText();
    const TextRange selection = selectedRange();
    // A selection that is not extended is left from its upper edge going up and from its lower
    // edge going down.
    const int from =
        extend ? movingEnd(selection, m_shared->anchor) : (lines < 0 ? selection.location : selection.end());
    const QList<LineFragment> fragments = manager->lineFragments();
    int current = -1;
    for (int i = 0; i < fragments.size(); ++i) {
        const LineFragment& line = fragments.at(i);
        if (line.characterRange.contains(from) || (line.isExtraLineFragment && from >= storage->length())) {
            current = i;
            break;
        }
        // The end of the text lies in no line's range, so the line ending there is noted without
        // leaving the loop: for "ab\n" and a caret at 3, the extra line that follows is the better
        // match.
        if (from == line.characterRange.end() && from == storage->length())
            current = i;
    }
    if (current < 0)
        return;
    if (m_shared->goalX < 0)
        m_shared->goalX = caretPoint(from, nullptr).x();
    const int target = current + lines;
    // Above the first line the caret goes to the start of the text, below the last one to its end.
    if (target < 0)
        return moveCaretTo(0, extend);
    if (target >= fragments.size())
        return moveCaretTo(storage->length(), extend);
    const LineFragment& line = fragments.at(target);
    const qreal goal = m_shared->goalX;
    if (line.isExtraLineFragment)
        return moveCaretTo(storage->length(), extend);
    // The line is hit at its middle height and in its own container, which may differ from this
    // editor's; setSelectedRange then passes the keys on through showSelection.
    qreal fraction = 0;
    int index =
        manager->characterIndexForPoint(QPointF(goal, line.rect.center().y()), line.container, &fraction);
    index = std::clamp(index, line.characterRange.location, line.characterRange.end());
    const QString& text = storage->string();
    // The same rounding to the nearer side of a cluster as in characterIndexForPoint.
    if (fraction >= 0.5 && index < text.size() && !AttributedString::isParagraphSeparator(text.at(index)))
        index = manager->clusterRangeForCharacter(index).end();
    moveCaretTo(index, extend);
    m_shared->goalX = goal;
}

void TextEditor::moveUp(bool extend)
{
    verticalMove(-1, extend);
}

void TextEditor::moveDown(bool extend)
{
    verticalMove(1, extend);
}

void TextEditor::moveToBeginningOfLine(bool extend)
{
    LayoutManager* manager = layoutManager();
    if (!manager)
        return;
    unmarkText();
    m_shared->goalX = -1;
    TextRange line;
    manager->lineFragmentRectForCharacter(selectedRange().location, &line);
    // An empty range means no line of characters was found, so the caret stays at the start of the
    // selection.
    moveCaretTo(line.isEmpty() ? selectedRange().location : line.location, extend);
}

void TextEditor::moveToEndOfLine(bool extend)
{
    LayoutManager* manager = layoutManager();
    const TextStorage* storage = textStorage();
    if (!manager || !storage)
        return;
    unmarkText();
    m_shared->goalX = -1;
    TextRange line;
    manager->lineFragmentRectForCharacter(selectedRange().end(), &line);
    if (line.isEmpty())
        return moveCaretTo(selectedRange().end(), extend);
    int end = line.end();
    const QString& text = storage->string();
    // Behind the separator the caret would stand on the next line: for "ab\n" the line is 0..3 and
    // the caret goes to 2.
    while (end > line.location && AttributedString::isParagraphSeparator(text.at(end - 1)))
        --end;
    moveCaretTo(end, extend);
}

void TextEditor::moveToBeginningOfDocument(bool extend)
{
    unmarkText();
    moveCaretTo(0, extend);
}

void TextEditor::moveToEndOfDocument(bool extend)
{
    unmarkText();
    if (const TextStorage* storage = textStorage())
        moveCaretTo(storage->length(), extend);
}

// Ending and delegate -------------------------------------------------------------------------------

void TextEditor::endEditingWithMovement(int movement)
{
    // Only passes the movement on; closing the editor or going to another one is left to the
    // delegate.
    if (m_delegate)
        m_delegate->textDidEndEditing(*this, movement);
}

void TextEditor::didChangeText()
{
    if (m_delegate)
        m_delegate->textDidChange(*this);
}

bool TextEditor::fontForFontPanel(Font* font) const
{
    const TextStorage* storage = textStorage();
    // The end lying before the text's end also keeps the location at a valid character for
    // attributesAt.
    if (!storage || storage->isEmpty() || selectedRange().end() >= storage->length())
        return false;
    const auto found = storage->attributesAt(selectedRange().location).font();
    if (!found)
        return false;
    // The caller's font is written only on success; a null pointer just asks whether there is one.
    if (font)
        *font = *found;
    return true;
}

void TextEditor::setNeedsDisplay()
{
    // Without a host the editor is shown nowhere, and there is nothing to repaint.
    if (m_host)
        m_host->textEditorNeedsDisplay(this);
}

} // namespace sw
