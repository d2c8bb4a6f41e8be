// Drawing an editor, and the text an input method composes in it.

#include "platform/text/AttributeName.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextEditor.h"
#include "platform/text/TextEditorPrivate.h"
#include "platform/text/TextStorage.h"
#include "platform/text/TextStorageDelegate.h"

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QPainter>
#include <QPalette>

namespace sw {

namespace {

// In points of the container's coordinates. The drawn caret, insertionPointRect and the rectangle
// given to the input method share this width, so they agree.
constexpr qreal kCaretWidth = 1.0;
// Sets the pen width in draw and, doubled, the distance of the line below the baseline.
constexpr qreal kMarkedUnderline = 1.0;

} // namespace

// Input method ---------------------------------------------------------------------------------

bool TextEditor::hasMarkedText() const
{
    return m_shared && !m_shared->marked.isEmpty();
}

QString TextEditor::markedText() const
{
    return m_shared ? m_shared->marked : QString();
}

// Turns the composed text into typed text; does nothing when none is being composed.
void TextEditor::unmarkText()
{
    if (!hasMarkedText())
        return;
    // Copied first, because the shared text must be empty before typeText changes the storage;
    // otherwise it would count as composed and stored at once.
    const QString committed = m_shared->marked;
    m_shared->marked.clear();
    // The committed text is a step of its own.
    m_shared->typingRecord.reset();
    typeText(committed);
    // Ends the step, so the next key typed starts a new one instead of extending the commit.
    m_shared->typingRecord.reset();
}

// One event may both commit text and start a new composition, so the commit goes into the storage
// first and the new preedit text then sits at the caret behind it.
void TextEditor::inputMethodEvent(QInputMethodEvent* event)
{
    if (!m_shared || !event)
        return;
    const QString commit = event->commitString();
    m_shared->marked.clear();
    if (!commit.isEmpty()) {
        m_shared->typingRecord.reset();
        typeText(commit);
        m_shared->typingRecord.reset();
    }
    m_shared->marked = event->preeditString();
    // The cursor stands at the end of the composed text unless the event has a Cursor attribute.
    // That is clamped: with 4 composed characters, a start of 9 gives 4.
    m_shared->markedCursor = int(m_shared->marked.size());
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor)
            m_shared->markedCursor = std::clamp(attribute.start, 0, int(m_shared->marked.size()));
    }
    // The composed text is shared and can reflow the text from one container into the next, so
    // each editor repaints.
    for (TextEditor* editor : m_shared->editors)
        editor->setNeedsDisplay();
}

QVariant TextEditor::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const TextStorage* storage = textStorage();
    switch (query) {
    case Qt::ImEnabled:
        return storage != nullptr;
    case Qt::ImCursorRectangle: {
        QRectF rect;
        // Measured with the composed text in place, since its cursor has no position in the
        // storage otherwise. Without composed text markedStart is -1 and the selection's start is
        // measured.
        withMarkedTextLaidOut([&](int markedStart) {
            const int index =
                markedStart >= 0 ? markedStart + m_shared->markedCursor : selectedRange().location;
            qreal height = 0;
            const QPointF point = caretPoint(index, &height);
            rect = QRectF(point.x(), point.y(), kCaretWidth, height);
        });
        return rect;
    }
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition: {
        if (!storage)
            return 0;
        // Positions count from the start of the paragraph, to match ImSurroundingText. In
        // "ab\ncde" with the caret at 5, the paragraph starts at 3, so the answer is 2 within
        // "cde".
        const TextRange paragraph = storage->paragraphRange(TextRange(selectedRange().location, 0));
        return selectedRange().location - paragraph.location;
    }
    case Qt::ImSurroundingText:
        return storage ? storage->string().mid(storage->paragraphRange(selectedRange()).location,
                                               storage->paragraphRange(selectedRange()).length)
                       : QString();
    case Qt::ImCurrentSelection:
        return storage ? storage->string().mid(selectedRange().location, selectedRange().length) : QString();
    default:
        return {};
    }
}

void TextEditor::withMarkedTextLaidOut(const std::function<void(int markedStart)>& paint) const
{
    const auto storage = sharedStorage();
    // -1 tells paint that nothing was inserted and that storage indices are unshifted.
    if (!storage || !hasMarkedText())
        return paint(-1);
    // Laid out in place for as long as it is drawn or measured, then taken out
    // again: the storage's delegate never sees it.
    TextStorageDelegate* delegate = storage->delegate();
    storage->setDelegate(nullptr);
    const int start = selectedRange().location;
    // Kept so that the selection can be put back at the end, whatever the two temporary edits do
    // to it.
    const TextRange selection = selectedRange();
    TextAttributes look = m_shared->typingAttributes;
    look.set(AttributeName::Underline, 1);
    storage->beginEditing();
    storage->replaceCharacters(TextRange(start, 0), AttributedString(m_shared->marked, look));
    storage->endEditing();
    // Here characters from start on are shifted by the length of the composed text. Paint must
    // change neither the storage nor the composed text, because the deletion below relies on the
    // same start and length.
    paint(start);
    storage->beginEditing();
    storage->deleteCharacters(TextRange(start, int(m_shared->marked.size())));
    storage->endEditing();
    storage->setDelegate(delegate);
    m_shared->selection = selection;
}

// Caret ------------------------------------------------------------------------------------------

QPointF TextEditor::caretPoint(int index, qreal* height) const
{
    LayoutManager* manager = layoutManager();
    const TextStorage* storage = textStorage();
    if (height)
        *height = 0;
    if (!manager || !storage)
        return {};
    const QString& text = storage->string();
    const int length = int(text.size());
    index = std::clamp(index, 0, length);
    const QList<LineFragment> fragments = manager->lineFragments();
    auto lineAt = [&](int lineIndex) -> const LineFragment* {
        return lineIndex >= 0 && lineIndex < fragments.size() ? &fragments.at(lineIndex) : nullptr;
    };
    const LineFragment* line = nullptr;
    qreal x = 0;
    // Sets line and x from the glyphs of one character: the leading edge, or with after the
    // trailing one. A cluster at 12 with advance 7 in a line at 0 gives 12 or 19. False when there
    // is no glyph or line to measure.
    auto fromCluster = [&](int character, bool after) {
        const QList<GlyphCluster> clusters = manager->glyphClusters(TextRange(character, 1));
        if (clusters.isEmpty())
            return false;
        const GlyphCluster& cluster = after ? clusters.last() : clusters.first();
        line = lineAt(cluster.lineIndex);
        if (!line)
            return false;
        x = line->rect.x() + cluster.location.x() + (after ? cluster.advance : 0);
        return true;
    };
    bool found = false;
    // The character behind the caret is preferred, so at a soft wrap the caret shows at the start
    // of the lower line. Separators are passed over.
    if (index < length && !AttributedString::isParagraphSeparator(text.at(index)))
        found = fromCluster(index, false);
    // At the end of a paragraph or of the text, the trailing edge of the preceding character
    // serves. In "ab\ncd", index 2 is measured after "b".
    if (!found && index > 0 && !AttributedString::isParagraphSeparator(text.at(index - 1)))
        found = fromCluster(index - 1, true);
    if (!found) {
        // At the start of an empty line: its paragraph's line, or the extra line at the end.
        for (const LineFragment& fragment : fragments) {
            // In "a\n\nb", index 2 has separators on both sides, so the line containing it is
            // used. Past a final newline no line contains the index, and the extra line is taken.
            if ((index < length && fragment.characterRange.contains(index)) ||
                (index >= length && fragment.isExtraLineFragment)) {
                line = &fragment;
                break;
            }
        }
        if (!line)
            return {};
        if (line->isExtraLineFragment)
            x = line->usedRect.x() + (line->container ? line->container->lineFragmentPadding() : 0);
        else
            x = line->rect.x() + manager->locationForCharacter(index).x();
    }
    // A height of 0 tells callers that the caret belongs to another container; draw and
    // insertionPointRect then show none.
    if (line->container != m_container) {
        if (height)
            *height = 0;
        return QPointF(x, line->rect.y());
    }
    if (height)
        *height = line->usedRect.height() > 0 ? line->usedRect.height() : line->rect.height();
    return QPointF(x, line->usedRect.height() > 0 ? line->usedRect.y() : line->rect.y());
}

QRectF TextEditor::insertionPointRect() const
{
    qreal height = 0;
    const QPointF point = caretPoint(selectedRange().location, &height);
    if (height <= 0)
        return {};
    return QRectF(point.x(), point.y(), kCaretWidth, height);
}

bool TextEditor::shouldDrawInsertionPoint() const
{
    return true;
}

// Drawing ------------------------------------------------------------------------------------------

void TextEditor::draw(QPainter* painter)
{
    LayoutManager* manager = layoutManager();
    if (!painter || !manager || !m_container)
        return;
    withMarkedTextLaidOut([&](int markedStart) {
        painter->save();
        if (m_drawsBackground)
            painter->fillRect(QRectF(QPointF(0, 0), m_frame.size()), Qt::white);
        // Asked for inside the callback, so that the range counts the composed characters too.
        const TextRange shown = manager->characterRangeForTextContainer(m_container);
        const TextRange selection = selectedRange();
        const QPalette palette = QGuiApplication::palette();
        // No highlight while composing: the inserted text has shifted the characters that the
        // selection's indices refer to.
        if (!selection.isEmpty() && markedStart < 0 && selection.intersects(shown)) {
            const QColor fill = palette.color(QPalette::Active, QPalette::Highlight).lighter(160);
            for (const LineFragment& line : manager->lineFragments(m_container)) {
                const TextRange part = line.characterRange.intersected(selection);
                if (part.isEmpty())
                    continue;
                painter->fillRect(manager->boundingRectForCharacterRange(part, m_container), fill);
            }
        }
        // Drawn after the highlight, so the glyphs stay on top of it.
        manager->draw(painter, shown, QPointF(0, 0));
        const QColor ink = palette.color(QPalette::Active, QPalette::Text);
        if (markedStart >= 0) {
            const TextRange marked(markedStart, int(m_shared->marked.size()));
            painter->setPen(QPen(ink, kMarkedUnderline));
            for (const LineFragment& line : manager->lineFragments(m_container)) {
                const TextRange part = line.characterRange.intersected(marked);
                if (part.isEmpty())
                    continue;
                const QRectF rect = manager->boundingRectForCharacterRange(part, m_container);
                // A line at y 20 with its baseline 12 below gets the underline at 34.
                const qreal y = line.rect.y() + line.baseline + 2 * kMarkedUnderline;
                painter->drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
            }
        }
        // While composing, the caret shows even if characters are selected, at the input method's
        // cursor: text inserted at 5 with cursor 2 puts it at index 7.
        if (shouldDrawInsertionPoint() && (selection.isEmpty() || markedStart >= 0)) {
            const int index = markedStart >= 0 ? markedStart + m_shared->markedCursor : selection.location;
            qreal height = 0;
            const QPointF point = caretPoint(index, &height);
            if (height > 0)
                painter->fillRect(QRectF(point.x(), point.y(), kCaretWidth, height), ink);
        }
        painter->restore();
    });
}

} // namespace sw
