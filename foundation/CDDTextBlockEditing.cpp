// CDDTextBlock: in-place editing of a frame of a linked text, and the clean-ups
// that keep list markers and anchored text consistent while the user types.
#include "foundation/CDDTextBlock.h"

#include "base/GeometryUtils.h"
#include "platform/UndoManager.h"
#include "platform/text/TextEditingHost.h"
#include "platform/text/TextStorage.h"
#include "text/CCLayoutManager.h"
#include "text/CCTextExtContainer.h"
#include "text/CCTextList.h"
#include "text/CCTextView.h"
#include "text/SystemAttributeName.h"

#include <QPointF>

#include <numbers>

namespace {

// These index mEditFrame, where alignEditorFrame keeps the frame as the caller gave it, before the
// vertical inset and the rotation are worked in.
enum EditFrame { kX, kY, kWidth, kHeight, kAngle };

double degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

} // namespace

// The block owns the editor and builds it on first use; later edits get the same one back. The
// default size is provisional, since startEditing gives it the real frame.
CCTextView* CDDTextBlock::getEditor()
{
    if (!mEditor) {
        mEditor = std::make_unique<CCTextView>();
        mEditor->setFrame(QRectF(0, 0, kDefaultWidth, kDefaultHeight));
        mEditor->setDrawsBackground(false);
        mEditor->setAllowsUndo(true);
    }
    return mEditor.get();
}

bool CDDTextBlock::isViewNeedsRulers(const sw::TextEditingHost* host) const
{
    return host && host->rulersVisible();
}

// Returns without a sign to the caller when an edit is already running or the container or layout
// manager is missing. m_bIsEditing must be set before alignEditorFrame is called, because that
// method does nothing for a block that is not being edited.
void CDDTextBlock::startEditing(double x, double y, double width, double height, double angle,
                                sw::TextEditingHost* host)
{
    if (m_bIsEditing || !mTextContainer || !mLayoutManager)
        return;
    if (sw::TextStorage* storage = getContents())
        storage->setDelegate(host ? host->textStorageDelegate() : nullptr);
    m_bIsEditing = true;
    mEditingHost = host;
    CCTextView* editor = getEditor();
    editor->setTextContainer(mTextContainer.get());
    editor->setHost(host);
    editor->setDelegate(host ? host->textEditorDelegate() : nullptr);
    // The rotation is cleared first so that, for an angle of 0, alignEditorFrame can stop after
    // setting the plain frame.
    editor->setFrameRotation(0);
    alignEditorFrame(angle, x, y, width, height);
    if (host) {
        host->addTextEditor(editor);
        host->makeFirstResponder(editor);
    }
}

// Takes apart what startEditing joined, and a second call does nothing. Marked text is settled
// while the editor still has its container and delegate, and mEditingHost is cleared last because
// the steps before it need the host.
void CDDTextBlock::endEditing()
{
    if (!m_bIsEditing)
        return;
    m_bIsEditing = false;
    CCTextView* editor = getEditor();
    editor->unmarkText();
    editor->setDelegate(nullptr);
    editor->setSpellChecker(false);
    if (sw::TextEditingHost* host = mEditingHost) {
        if (host->firstResponder() == editor)
            host->makeFirstResponder(nullptr);
        host->removeTextEditor(editor);
        host->setupRulers(nullptr);
        // The storage's delegate is cleared only if it is still this host's; one that somebody
        // else has set since then stays.
        if (sw::TextStorage* storage = getContents();
            storage && storage->delegate() == host->textStorageDelegate())
            storage->setDelegate(nullptr);
    }
    if (mLayoutManager)
        mLayoutManager->setHighlightedDataField(0);
    editor->setSelectedRange(sw::TextRange(0, 0));
    editor->setTextContainer(nullptr);
    editor->setHost(nullptr);
    editor->setFrameRotation(0);
    mEditingHost = nullptr;
}

// The container gets the same size as the editor's frame, so lines break where the editor shows
// them. The corner is computed for an unrotated frame and then turned about the centre of the text
// area, because the origin and the rotation are set separately.
void CDDTextBlock::alignEditorFrame(double angle, double x, double y, double width, double height)
{
    if (!m_bIsEditing)
        return;
    mEditFrame[kX] = x;
    mEditFrame[kY] = y;
    mEditFrame[kWidth] = width;
    mEditFrame[kHeight] = height;
    mEditFrame[kAngle] = angle;
    double top = 0, textHeight = 0;
    textArea(y, height, mdInsetOffset, &top, &textHeight);
    CCTextView* editor = getEditor();
    editor->setFrame(QRectF(x, top, width, textHeight));
    if (mTextContainer)
        mTextContainer->setSize(QSizeF(width, textHeight));
    // Both angles must be 0 to stop here. If the block has become upright while the editor is
    // still turned, the steps below run and bring the rotation back to 0.
    if (angle == 0 && editor->frameRotation() == 0)
        return;
    // For x = 0, top = 0, a width of 100 and a text height of 20 the centre is (50, 10), so a half
    // turn moves the corner to (100, 20) and sets 180 degrees.
    double ox = x;
    double oy = top;
    rotatePoint(&ox, &oy, angle, x + width / 2, top + textHeight / 2);
    editor->setFrameOrigin(QPointF(ox, oy));
    editor->setFrameRotation(degrees(angle));
}

void CDDTextBlock::activateEditor(const QPointF* click, bool rulers)
{
    if (!m_bIsEditing)
        return;
    CCTextView* editor = getEditor();
    // The click comes in the host's coordinates and is converted through the editor's present
    // frame, so the frame has to be aligned before this call.
    if (click)
        editor->mousePress(editor->containerPointForHostPoint(*click));
    if (mEditingHost) {
        mEditingHost->makeFirstResponder(editor);
        if (rulers)
            mEditingHost->setupRulers(editor);
    }
}

void CDDTextBlock::placeCaretAtFirstCharacter()
{
    if (!m_bIsEditing)
        return;
    CCTextView* editor = getEditor();
    // In a linked text this frame may begin in the middle of the storage, hence the start of its
    // own range and not 0.
    editor->setSelectedRange(sw::TextRange(containerRange().location, 0));
    if (mEditingHost)
        mEditingHost->makeFirstResponder(editor);
}

sw::TextRange CDDTextBlock::selectionOrWhole() const
{
    const sw::TextStorage* text = getContents();
    if (!text)
        return {};
    // A bare caret counts as a selection here: the range returned is then empty, and does not
    // widen to the whole text.
    if (m_bIsEditing && mEditor)
        return mEditor->selectedRange();
    return sw::TextRange(0, text->length());
}

bool CDDTextBlock::replayingUndo() const
{
    // Undo and redo put back text together with its attributes. Both clean-ups below stand aside
    // meanwhile, or they would change the text being restored.
    const sw::UndoManager* manager = mEditor ? mEditor->undoManager() : nullptr;
    return manager && (manager->isUndoing() || manager->isRedoing());
}

void CDDTextBlock::AnchorText()
{
    sw::TextStorage* text = getContents();
    if (!text || !m_bIsEditing)
        return;
    const sw::TextRange selection = mEditor->selectedRange();
    if (selection.isEmpty())
        return;
    // The first selected character decides for the whole selection: if it is anchored the
    // attribute is removed throughout, otherwise it is set throughout, so a mixed selection
    // becomes uniform.
    const bool anchored = text->attributeAt(sw::AttributeName::AnchorText, selection.location).toBool();
    mEditor->changeAttributesInRange(selection, [anchored](sw::TextAttributes& attributes) {
        if (anchored)
            attributes.remove(sw::AttributeName::AnchorText);
        else
            attributes.set(sw::AttributeName::AnchorText, true);
    });
}

// Clean-ups -------------------------------------------------------------------------------

void CDDTextBlock::textDidProcessEditing(sw::TextStorage* storage)
{
    sw::TextStorage* text = getContents();
    // An unchanged length means that attributes alone changed, or that as many characters went as
    // came; neither needs a clean-up.
    if (!text || storage != text || text->isEmpty() || text->changeInLength() == 0 || replayingUndo())
        return;
    const sw::TextRange edited = text->editedRange().clamped(text->length());
    if (edited.length == 1 &&
        sw::AttributedString::isParagraphSeparator(text->string().at(edited.location))) {
        // Return: the line end remembers the list to renumber.
        if (const auto list = selectedTextList()) {
            // The list moves from one attribute to the other: the line end must not count as part
            // of a marker, and textDidChange later finds the list under EndTextListItem and
            // renumbers it.
            text->addAttribute(sw::AttributeName::EndTextListItem, sw::identityVariant(list), edited);
            text->removeAttribute(sw::AttributeName::TextList, edited);
        }
        // With a marker at 10 to 13 and the new line end at 13, contents and marker are both 10 to
        // 13, so the item is empty. One typed letter makes contents 10 to 14 and the item stays.
        const sw::TextRange paragraph = text->paragraphRange(edited);
        const sw::TextRange contents = sw::TextRange::fromTo(paragraph.location, edited.location);
        sw::TextRange marker;
        if (text->attributeAt(sw::AttributeName::TextList, paragraph.location, &marker).isValid() &&
            marker == contents && !contents.isEmpty()) {
            // An item holding nothing but its marker: its line goes.
            text->removeAttribute(sw::AttributeName::EndTextListItem, edited);
            text->addAttribute(sw::AttributeName::RemoveLine, true, contents);
        }
        text->removeAttribute(sw::AttributeName::AnchorText, edited);
        return;
    }
    // Typed characters do not join the marker or the anchored text they follow;
    // the characters around them keep theirs.
    if (!edited.isEmpty()) {
        text->removeAttribute(sw::AttributeName::TextList, edited);
        text->removeAttribute(sw::AttributeName::AnchorText, edited);
    }
}

void CDDTextBlock::textDidChange(sw::TextEditor* editor)
{
    sw::TextStorage* text = getContents();
    if (!text || text->isEmpty() || !editor || replayingUndo())
        return;
    // The character just before the caret is the one last typed: with the caret at 14, k is 13. At
    // the very start of the text k is held at 0.
    const int caret = editor->selectedRange().location;
    const int k = std::clamp(caret - 1, 0, text->length() - 1);
    const auto ended = CCTextList::fromAttribute(text->attributeAt(sw::AttributeName::EndTextListItem, k));
    const sw::TextRange paragraph = text->paragraphRange(sw::TextRange(k, 0));
    const bool removesLine = text->attributeAt(sw::AttributeName::RemoveLine, paragraph.location).toBool();
    if (!ended && !removesLine)
        return;
    // One step with the keystroke: Undo gives back the text exactly.
    editor->registerContentsForUndo();
    // With the storage's delegate off, the edits below do not come back as if the user had typed
    // them. It must be set again before leaving.
    auto* delegate = text->delegate();
    text->setDelegate(nullptr);
    int newCaret = caret;
    if (ended) {
        // The mark is used up here, so a later change next to this line end does not renumber the
        // list again.
        text->removeAttribute(sw::AttributeName::EndTextListItem, sw::TextRange(k, 1));
        updateTextList(ended);
        // The new item's marker stands in front of the caret.
        sw::TextRange marker;
        if (newCaret < text->length() &&
            text->attributeAt(sw::AttributeName::TextList, newCaret, &marker).isValid() &&
            marker.location == newCaret)
            newCaret = marker.end();
    }
    if (removesLine) {
        // The paragraph is looked up anew because renumbering may have moved the text. Deleting it
        // takes its line end too: for a line from 10 to 14 the caret ends at 10.
        const sw::TextRange line = text->paragraphRange(sw::TextRange(std::min(k, text->length() - 1), 0));
        if (text->attributeAt(sw::AttributeName::RemoveLine, line.location).toBool()) {
            text->deleteCharacters(line);
            newCaret = std::min(line.location, text->length());
        }
    }
    text->setDelegate(delegate);
    editor->setSelectedRange(sw::TextRange(std::clamp(newCaret, 0, text->length()), 0));
}
