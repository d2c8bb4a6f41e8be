// The changes an editor makes to its text, their undo, the pasteboard and drops.

#include "platform/Log.h"
#include "platform/UndoManager.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include "platform/text/AttributeName.h"
#include "platform/text/Font.h"
#include "platform/text/FontManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/PastedText.h"
#include "platform/text/TextEditingHost.h"
#include "platform/text/TextEditor.h"
#include "platform/text/TextEditorDelegate.h"
#include "platform/text/TextEditorPrivate.h"
#include "platform/text/TextStorage.h"

#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextBoundaryFinder>
#include <QUrl>

namespace sw {

namespace {

// Copying writes rich text under this type, and pasting and dropping look for the same one.
const QString kRtfMime = QStringLiteral("text/rtf");

// What one loosening adds to the kern and one tightening takes from it.
constexpr double kKernStep = 1.0;
constexpr double kBaselineStep = 1.0;
// The font of pasted characters where neither they nor the insertion point have one.
constexpr const char* kFallbackFontName = "Helvetica";
constexpr double kFallbackFontSize = 12;

// A refusal (`refusal` with its reason for %1) is logged and goes to the host to show.
void refuse(const TextEditor& editor, const QString& refusal, const QString& why)
{
    // The refusal must hold a %1, which the reason replaces. An editor without a host leaves only
    // the log line.
    const QString message = refusal.arg(why);
    SW_LOG() << message;
    if (TextEditingHost* host = editor.host())
        host->textEditorRefused(&editor, message);
}

// The pasteboard's rich text, within what a paste or a drop may take in: none for data that
// is no RTF, and none, with *refused set, beyond that bound.
std::optional<AttributedString> richText(const TextEditor& editor, const QMimeData* data,
                                         const QString& refusal, bool* refused)
{
    // An empty reason together with no text means data that could not be read as RTF; the callers
    // then try the plain text. A reason that was filled in means a refusal, and they stop there.
    QString why;
    std::optional<AttributedString> text =
        RtfReader::readPasted(data->data(kRtfMime), editor.pasteAttributes().font(), &why);
    *refused = !why.isEmpty();
    if (*refused)
        refuse(editor, refusal, why);
    return text;
}

// The pasteboard's plain text in the insertion point's style, within the same kind of bound.
std::optional<AttributedString> plainText(const TextEditor& editor, const QMimeData* data,
                                          const QString& refusal)
{
    // The reason and the text are looked at separately: a reason is reported, and the missing text
    // alone decides that nothing is returned.
    QString why;
    const std::optional<QString> text = PastedText::plain(data, &why);
    if (!why.isEmpty())
        refuse(editor, refusal, why);
    if (!text)
        return std::nullopt;
    return AttributedString(*text, editor.pasteAttributes());
}

} // namespace

// Undo ---------------------------------------------------------------------------------------

void TextEditorUndo::registerReplacement(UndoManager* manager, const std::shared_ptr<TextStorage>& storage,
                                         const std::shared_ptr<TextEditorUndoRecord>& record)
{
    // Without a manager the change itself stands, but no step is registered for it.
    if (!manager || !storage)
        return;
    // The step holds the storage by shared pointer, so the text lives as long as the step can run.
    // It also holds the record itself rather than a copy, which is what lets typeText() lengthen a
    // step that is already registered.
    manager->registerUndo(storage.get(), [manager, storage, record] {
        // The range is worked out when the step runs, not when it is registered, because a typing
        // record may have grown since and a whole-text step has to cover the length of that
        // moment.
        const TextRange now =
            record->wholeText ? TextRange(0, storage->length()) : record->range.clamped(storage->length());
        auto inverse = std::make_shared<TextEditorUndoRecord>();
        // The inverse covers what the old text will occupy, and its own old text must be read
        // before the replacement below. If "abc" at 4 became "X", the record is (4, 1) with "abc";
        // its inverse is (4, 3) with "X". Running the inverse registers the first form again, so
        // the two can alternate without end.
        inverse->range = TextRange(now.location, record->old.length());
        inverse->old = storage->substring(now);
        inverse->wholeText = record->wholeText;
        storage->beginEditing();
        storage->replaceCharacters(now, record->old);
        storage->endEditing();
        registerReplacement(manager, storage, inverse);
        // After a whole-text step the caret goes to the start, since the selection would otherwise
        // span the entire text.
        restored(*storage, record->wholeText ? TextRange(0, 0) : inverse->range);
    });
}

// Each shared state showing the storage is brought in line once. Its typing record is dropped,
// because the range in it no longer describes the text and further typing would extend a wrong
// step. The selection belongs to the shared state, so one editor sets it and reports the change
// for all: the first responder if there is one, otherwise the front editor.
void TextEditorUndo::restored(const TextStorage& storage, const TextRange& range)
{
    for (const auto& shared : TextEditor::Shared::forStorage(&storage)) {
        // A state without editors has nobody to select or report, and front() needs at least one.
        if (shared->editors.empty())
            continue;
        shared->typingRecord.reset();
        shared->marked.clear();
        shared->anchor = range.location;
        TextEditor* editor = shared->editors.front();
        for (TextEditor* candidate : shared->editors) {
            if (candidate->isFirstResponder())
                editor = candidate;
        }
        editor->setSelectedRange(range);
        editor->didChangeText();
    }
}

// The common path of the changes that are no typing. The caller fills the record beforehand: old
// with the text before the change, range with the place the new text will take. Selection and
// notification stay with the caller.
void TextEditor::changeUndoably(const std::shared_ptr<TextStorage>& storage,
                                const std::shared_ptr<TextEditorUndoRecord>& record,
                                const std::function<void()>& change, const QString& actionName)
{
    // Ends the typing step, so characters typed after this change start one of their own instead
    // of growing a range the change may have moved.
    m_shared->typingRecord.reset();
    // The bracket makes the storage process whatever the change does as one batch, when the
    // outermost endEditing() is reached.
    storage->beginEditing();
    change();
    storage->endEditing();
    if (UndoManager* manager = undoManager()) {
        TextEditorUndo::registerReplacement(manager, storage, record);
        if (!actionName.isEmpty())
            manager->setActionName(actionName);
    }
}

// An empty range inserts, an empty text deletes. The caret ends behind the new text: five
// characters put over (2, 3) give the record (2, 5) and a caret at 7. False means there was no
// text to change.
bool TextEditor::replaceCharacters(const TextRange& range, const AttributedString& text,
                                   const QString& actionName)
{
    const auto storage = sharedStorage();
    if (!storage || !m_shared)
        return false;
    // Clamping keeps the record true to what is really replaced: (8, 5) in a text of 10 becomes
    // (8, 2).
    const TextRange replaced = range.clamped(storage->length());
    auto record = std::make_shared<TextEditorUndoRecord>();
    record->range = TextRange(replaced.location, text.length());
    record->old = storage->substring(replaced);
    changeUndoably(
        storage, record, [&] { storage->replaceCharacters(replaced, text); }, actionName);
    m_shared->anchor = record->range.end();
    setSelectedRange(TextRange(record->range.end(), 0));
    didChangeText();
    return true;
}

// Attributes leave the length alone, so one range serves both for the change and for its undo,
// which puts the same characters back with their former attributes. An empty range returns early
// and registers nothing.
void TextEditor::changeAttributesInRange(const TextRange& range,
                                         const std::function<void(TextAttributes&)>& change,
                                         const QString& actionName)
{
    const auto storage = sharedStorage();
    if (!storage || !m_shared)
        return;
    const TextRange changed = range.clamped(storage->length());
    if (changed.isEmpty())
        return;
    auto record = std::make_shared<TextEditorUndoRecord>();
    record->range = changed;
    record->old = storage->substring(changed);
    changeUndoably(
        storage, record, [&] { storage->modifyAttributes(changed, change); }, actionName);
    setNeedsDisplay();
    didChangeText();
}

// To be called before a change whose extent is not known in advance. It saves a copy of the entire
// text and changes nothing itself; the range stays unset, because the step measures the storage
// when it runs.
void TextEditor::registerContentsForUndo(const QString& actionName)
{
    const auto storage = sharedStorage();
    UndoManager* manager = undoManager();
    if (!storage || !manager)
        return;
    // Characters typed later must not grow a step that lies beneath this one.
    if (m_shared)
        m_shared->typingRecord.reset();
    auto record = std::make_shared<TextEditorUndoRecord>();
    record->old = AttributedString(*storage);
    record->wholeText = true;
    TextEditorUndo::registerReplacement(manager, storage, record);
    if (!actionName.isEmpty())
        manager->setActionName(actionName);
}

// Typing ---------------------------------------------------------------------------------------

void TextEditor::typeText(const QString& text)
{
    const auto storage = sharedStorage();
    if (!storage || !m_shared || text.isEmpty())
        return;
    UndoManager* manager = undoManager();
    const TextRange selection = selectedRange();
    const auto& record = m_shared->typingRecord;
    // The change count tells whether another step came in between, and the empty selection at the
    // record's end tells whether the caret was moved. Without a manager no step is extended.
    const bool extends = record && manager && m_shared->typingManager == manager &&
                         manager->changeCount() == m_shared->typingCount && selection.isEmpty() &&
                         selection.location == record->range.end();
    const AttributedString typed(text, m_shared->typingAttributes);
    m_shared->typingInProgress = true;
    if (extends) {
        storage->beginEditing();
        storage->replaceCharacters(selection, typed);
        storage->endEditing();
        // The registered step holds this same record, so it takes back the new characters too.
        // Typing "a" at 4 gives (4, 1); "b" typed at 5 makes it (4, 2), and one undo removes both.
        record->range.length += typed.length();
    } else {
        auto fresh = std::make_shared<TextEditorUndoRecord>();
        fresh->range = TextRange(selection.location, typed.length());
        // A selection that is typed over has to be saved before the replacement, so that undo
        // brings it back.
        fresh->old = storage->substring(selection);
        storage->beginEditing();
        storage->replaceCharacters(selection, typed);
        storage->endEditing();
        TextEditorUndo::registerReplacement(manager, storage, fresh);
        m_shared->typingRecord = fresh;
        m_shared->typingManager = manager;
        // Read after registering, so the count includes this step; the next character compares
        // equal unless something else was registered meanwhile.
        m_shared->typingCount = manager ? manager->changeCount() : 0;
    }
    const int caret = selection.location + typed.length();
    m_shared->anchor = caret;
    setSelectedRange(TextRange(caret, 0));
    // Lowered only once the selection has been set, so the flag covers both the storage change and
    // the caret's move, but not the notification below.
    m_shared->typingInProgress = false;
    didChangeText();
}

void TextEditor::insertText(const QString& text)
{
    if (!m_shared)
        return;
    m_shared->marked.clear();
    // Typing moves the caret, so the next move up or down has to find a new x to keep.
    m_shared->goalX = -1;
    typeText(text);
}

// One reset goes before the newline and one after, so it joins neither neighbour: typing "ab", a
// newline and "cd" registers three steps.
void TextEditor::insertNewline()
{
    // A new line ends the typing step: the clean-ups that follow join its own.
    if (m_shared)
        m_shared->typingRecord.reset();
    insertText(QStringLiteral("\n"));
    if (m_shared)
        m_shared->typingRecord.reset();
}

// Unlike a newline, a tab may continue the current typing step.
void TextEditor::insertTab()
{
    insertText(QStringLiteral("\t"));
}

// A selection goes as a whole. At a caret the character before it goes, and at the start of the
// text nothing happens.
void TextEditor::deleteBackward()
{
    const TextStorage* storage = textStorage();
    if (!storage)
        return;
    unmarkText();
    TextRange range = selectedRange();
    if (range.isEmpty()) {
        if (range.location == 0)
            return;
        // A whole character goes, but only one code point of a combined cluster.
        int start = range.location - 1;
        // Half a surrogate pair must not stay behind. With the caret at 5 and a pair at 3 and 4,
        // start moves from 4 to 3 and (3, 2) goes. An "e" followed by a combining accent loses
        // only the accent.
        if (start > 0 && storage->string().at(start).isLowSurrogate() &&
            storage->string().at(start - 1).isHighSurrogate())
            --start;
        range = TextRange::fromTo(start, range.location);
    }
    replaceCharacters(range, AttributedString());
}

// Here the whole cluster goes, unlike in deleteBackward(): in front of an "e" with a combining
// accent, both are removed.
void TextEditor::deleteForward()
{
    const TextStorage* storage = textStorage();
    if (!storage)
        return;
    unmarkText();
    TextRange range = selectedRange();
    if (range.isEmpty()) {
        if (range.location >= storage->length())
            return;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, storage->string());
        finder.setPosition(range.location);
        const qsizetype next = finder.toNextBoundary();
        // The finder answers -1 when there is no further boundary; the deletion then runs to the
        // end of the text.
        range = TextRange::fromTo(range.location, next < 0 ? storage->length() : int(next));
    }
    replaceCharacters(range, AttributedString());
}

// With nothing selected it returns before a replacement, so no empty undo step is registered.
void TextEditor::deleteSelection()
{
    if (!selectedRange().isEmpty())
        replaceCharacters(selectedRange(), AttributedString());
}

// Pasteboard ----------------------------------------------------------------------------------

void TextEditor::copy()
{
    const TextStorage* storage = textStorage();
    const TextRange range = selectedRange();
    if (!storage || range.isEmpty())
        return;
    const AttributedString copied = storage->substring(range);
    auto* data = new QMimeData;
    data->setData(kRtfMime, RtfWriter::write(copied));
    data->setText(copied.string());
    // The clipboard takes ownership of the data, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

void TextEditor::cut()
{
    if (selectedRange().isEmpty())
        return;
    // Copying has to come first, as it reads the selection that is then deleted.
    copy();
    deleteSelection();
}

// Looks at the offered formats, not at the content, so paste() may still refuse or find nothing to
// insert.
bool TextEditor::canPaste() const
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return textStorage() && data && (data->hasFormat(kRtfMime) || data->hasText());
}

TextAttributes TextEditor::pasteAttributes() const
{
    // The style at the insertion point, and always a font to set the characters in.
    TextAttributes attributes = m_shared ? m_shared->typingAttributes : TextAttributes();
    if (!attributes.font())
        attributes.setFont(Font(QString::fromLatin1(kFallbackFontName), kFallbackFontSize));
    return attributes;
}

void TextEditor::paste()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !m_shared)
        return;
    // The pasted styles stay; runs without a font of their own take the insertion point's.
    if (data->hasFormat(kRtfMime)) {
        bool refused = false;
        if (auto rich = richText(*this, data, QStringLiteral("The text was not pasted: %1."), &refused))
            return pasteText(*rich);
        // After a refusal the plain text is not tried: the user has been told that nothing was
        // pasted. Data that is no RTF goes on to the plain text.
        if (refused)
            return;
    }
    pasteAsPlainText();
}

// Takes the plain form even when rich text is offered; the characters get the style of the
// insertion point.
void TextEditor::pasteAsPlainText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !m_shared)
        return;
    if (const auto text = plainText(*this, data, QStringLiteral("The text was not pasted: %1.")))
        pasteText(*text);
}

// Pastes and text drops both end here. The text replaces the selection as one undoable change.
void TextEditor::pasteText(const AttributedString& text)
{
    if (!m_shared)
        return;
    unmarkText();
    // willPaste() gets a copy it may alter, and the altered text is what goes in; the caller's
    // text stays as it is.
    AttributedString pasted(text);
    willPaste(pasted);
    replaceCharacters(selectedRange(), pasted);
}

// Drops --------------------------------------------------------------------------------------

bool TextEditor::acceptsDrop(const QMimeData* data) const
{
    return data && (data->hasText() || data->hasFormat(kRtfMime) || data->hasColor() || data->hasUrls());
}

// Local files win over rich text, and rich text over plain. Three files give three lines of paths.
// URLs that are not local are passed over, so a dragged web link comes in through its text, if it
// has one.
std::optional<AttributedString> TextEditor::droppedText(const QMimeData* data) const
{
    QStringList files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    // A file manager names its files as text too: the paths, not that text.
    if (!files.isEmpty())
        return AttributedString(files.join(u'\n'), pasteAttributes());
    if (data->hasFormat(kRtfMime)) {
        bool refused = false;
        if (auto rich = richText(*this, data, QStringLiteral("The text was not dropped: %1."), &refused))
            return rich;
        // As with a paste, refused rich text does not come in as plain text instead.
        if (refused)
            return std::nullopt;
    }
    return plainText(*this, data, QStringLiteral("The text was not dropped: %1."));
}

// A colour is tried before any text and goes to the current selection, wherever it was dropped.
// Text goes in at the point. The result tells whether the drop was used.
bool TextEditor::performDrop(const QMimeData* data, const QPointF& point)
{
    if (!m_shared || !textStorage() || !acceptsDrop(data))
        return false;
    if (data->hasColor()) {
        const QColor color = qvariant_cast<QColor>(data->colorData());
        if (!color.isValid())
            return false;
        changeColor(color);
        return true;
    }
    const std::optional<AttributedString> text = droppedText(data);
    // Checked before the selection moves, so a drop that brings no text leaves the caret in place.
    if (!text || text->length() == 0)
        return false;
    unmarkText();
    // An empty selection at the drop point makes pasteText() insert there instead of replacing
    // what was selected.
    setSelectedRange(TextRange(characterIndexForPoint(point), 0));
    pasteText(*text);
    return true;
}

// Attributes ----------------------------------------------------------------------------------

void TextEditor::applyToSelection(const std::function<void(TextAttributes&)>& change,
                                  const QString& actionName)
{
    if (!m_shared)
        return;
    const TextRange range = selectedRange();
    if (range.isEmpty()) {
        change(m_shared->typingAttributes);
    } else {
        changeAttributesInRange(range, change, actionName);
        // Typed over, the characters give way to their new look.
        if (const auto storage = sharedStorage(); storage && range.location < storage->length())
            m_shared->typingAttributes = storage->attributesAt(range.location);
    }
    if (m_delegate)
        m_delegate->textViewDidChangeTypingAttributes(*this);
}

// Attributes without a font stay as they are, since there is nothing to convert.
void TextEditor::changeFont(const FontManager& converter)
{
    applyToSelection([&converter](TextAttributes& attributes) {
        if (auto font = attributes.font())
            attributes.setFont(converter.convertFont(*font));
    });
}

// The converter's result replaces the entire set, so an attribute it leaves out is gone.
void TextEditor::changeAttributes(const FontManager& converter)
{
    applyToSelection(
        [&converter](TextAttributes& attributes) { attributes = converter.convertAttributes(attributes); });
}

void TextEditor::changeColor(const QColor& color)
{
    applyToSelection([&color](TextAttributes& attributes) { attributes.setForegroundColor(color); });
}

void TextEditor::useStandardLigatures()
{
    applyToSelection([](TextAttributes& attributes) { attributes.set(AttributeName::Ligature, 1); });
}

void TextEditor::useAllLigatures()
{
    applyToSelection([](TextAttributes& attributes) { attributes.set(AttributeName::Ligature, 2); });
}

void TextEditor::turnOffLigatures()
{
    applyToSelection([](TextAttributes& attributes) { attributes.set(AttributeName::Ligature, 0); });
}

// Sets an explicit zero rather than removing the attribute.
void TextEditor::turnOffKerning()
{
    applyToSelection([](TextAttributes& attributes) { attributes.set(AttributeName::Kern, 0.0); });
}

// The step is added to the value found, so differences within a selection remain: kerns of 0.5 and
// 2 become 1.5 and 3.
void TextEditor::loosenKerning()
{
    applyToSelection([](TextAttributes& attributes) {
        attributes.set(AttributeName::Kern, attributes.number(AttributeName::Kern) + kKernStep);
    });
}

// There is no lower bound: from 0 it goes to -1, drawing the characters closer together.
void TextEditor::tightenKerning()
{
    applyToSelection([](TextAttributes& attributes) {
        attributes.set(AttributeName::Kern, attributes.number(AttributeName::Kern) - kKernStep);
    });
}

void TextEditor::underline()
{
    toggleOnSelection(AttributeName::Underline, 1);
}

void TextEditor::outline()
{
    toggleOnSelection(AttributeName::StrokeWidth, AttributeName::OutlineStrokeWidth);
}

// On when the selection's first character (the typing attributes at a caret) lacks it.
void TextEditor::toggleOnSelection(const QString& name, double on)
{
    const TextStorage* storage = textStorage();
    const TextRange range = selectedRange();
    // A caret, or a range that starts at the end of the text, has no character to ask, so the
    // typing attributes answer.
    const TextAttributes first = storage && !range.isEmpty() && range.location < storage->length()
                                     ? storage->attributesAt(range.location)
                                     : typingAttributes();
    // Decided once for the whole selection, which therefore ends uniform: if the first character
    // is underlined and the others are not, all lose the underline. Any value but zero counts as
    // on.
    const double value = first.number(name) == 0 ? on : 0.0;
    applyToSelection([&name, value](TextAttributes& attributes) { attributes.set(name, value); });
}

// Relative like the kerning: repeated calls add up, and lowerBaseline() takes back one step at a
// time.
void TextEditor::raiseBaseline()
{
    applyToSelection([](TextAttributes& attributes) {
        attributes.set(AttributeName::BaselineOffset,
                       attributes.number(AttributeName::BaselineOffset) + kBaselineStep);
    });
}

void TextEditor::lowerBaseline()
{
    applyToSelection([](TextAttributes& attributes) {
        attributes.set(AttributeName::BaselineOffset,
                       attributes.number(AttributeName::BaselineOffset) - kBaselineStep);
    });
}

// Paragraph attributes belong to whole paragraphs, so the selection is widened to them; even a
// caret covers the paragraph it stands in.
TextRange TextEditor::rangeForParagraphAttributeChange() const
{
    const TextStorage* storage = textStorage();
    return storage ? storage->paragraphRange(selectedRange()) : TextRange();
}

ParagraphStyle TextEditor::paragraphStyleAtSelection() const
{
    const TextStorage* storage = textStorage();
    const int at = selectedRange().location;
    // At the end of the text the last character answers: with a length of 10 and the caret at 10,
    // index 9 is read. An empty text falls back to the typing attributes.
    const TextAttributes attributes = storage && at < storage->length() ? storage->attributesAt(at)
                                      : storage && !storage->isEmpty()
                                          ? storage->attributesAt(storage->length() - 1)
                                          : typingAttributes();
    return attributes.paragraphStyle().value_or(ParagraphStyle::defaultStyle());
}

// Changes the style found at the selection once and gives the result to the entire range, so
// paragraphs that differed before end up with the same style.
void TextEditor::changeParagraphStyle(const std::function<void(ParagraphStyle&)>& change,
                                      const QString& actionName, const TextRange& range)
{
    ParagraphStyle style = paragraphStyleAtSelection();
    change(style);
    auto apply = [&style](TextAttributes& attributes) { attributes.setParagraphStyle(style); };
    changeAttributesInRange(range, apply, actionName);
    // Keeps the style for what is typed next; for an empty range this is the only effect.
    if (m_shared)
        apply(m_shared->typingAttributes);
}

// Unlike changeParagraphStyle(), this alters each style it meets, so indents and spacing that
// differ between paragraphs survive.
void TextEditor::setParagraphAlignment(int alignment)
{
    const TextRange range = rangeForParagraphAttributeChange();
    auto apply = [alignment](TextAttributes& attributes) {
        ParagraphStyle style = attributes.paragraphStyle().value_or(ParagraphStyle::defaultStyle());
        style.setAlignment(ParagraphStyle::Alignment(alignment));
        attributes.setParagraphStyle(style);
    };
    // Without characters to carry the alignment, the typing attributes keep it for the text to
    // come.
    if (range.isEmpty()) {
        if (m_shared)
            apply(m_shared->typingAttributes);
        return;
    }
    changeAttributesInRange(range, apply);
    if (m_shared)
        apply(m_shared->typingAttributes);
}

} // namespace sw
