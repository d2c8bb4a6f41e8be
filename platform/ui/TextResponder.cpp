/*
 * Turns an action name into an editing operation on a line edit, rich text edit or plain text
 * edit. The selector is first mapped to an Edit value, then the object is cast to one of the three
 * widget types and handed to a template shared by all of them. Overloaded helpers absorb the
 * differences between the types. Nothing is kept between calls except the constant name table, and
 * perform does not consult validate, so a caller wanting the state checked asks validate first.
 */
#include "platform/ui/TextResponder.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace sw::TextResponder {

namespace {

// None stands for a name not in the table; all three public functions answer false for it.
enum class Edit { None, Cut, Copy, Paste, SelectAll, Delete, Undo, Redo };

// The match is exact, colon and case included: "copy:" gives Copy, "copy" gives None.
Edit editFor(const QString& selector)
{
    static const QHash<QString, Edit> edits = {
        {QStringLiteral("cut:"), Edit::Cut},       {QStringLiteral("copy:"), Edit::Copy},
        {QStringLiteral("paste:"), Edit::Paste},   {QStringLiteral("selectAll:"), Edit::SelectAll},
        {QStringLiteral("delete:"), Edit::Delete}, {QStringLiteral("undo:"), Edit::Undo},
        {QStringLiteral("redo:"), Edit::Redo}};
    return edits.value(selector, Edit::None);
}

bool clipboardHasText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // The clipboard may hold no data at all, and an empty string counts as nothing to paste.
    return data && data->hasText() && !data->text().isEmpty();
}

// The three kinds of text widget answer alike; these say where they differ.
bool hasSelection(const QLineEdit* edit)
{
    return edit->hasSelectedText();
}
// Serves QTextEdit and QPlainTextEdit, which share no text-editing base class. A QLineEdit pointer
// picks the plain overload; a pointer typed as a QLineEdit subclass would pick this template
// instead.
template <typename TextEdit> bool hasSelection(const TextEdit* edit)
{
    return edit->textCursor().hasSelection();
}
// Passwords are not copied out of their field.
bool mayCopy(const QLineEdit* edit)
{
    return edit->echoMode() == QLineEdit::Normal;
}
template <typename TextEdit> bool mayCopy(const TextEdit*)
{
    return true;
}
bool canPaste(const QLineEdit* edit)
{
    return !edit->isReadOnly() && clipboardHasText();
}
template <typename TextEdit> bool canPaste(const TextEdit* edit)
{
    // The widget's own test covers read-only and the formats it accepts, which need not be plain
    // text.
    return edit->canPaste();
}
bool isEmpty(const QLineEdit* edit)
{
    return edit->text().isEmpty();
}
template <typename TextEdit> bool isEmpty(const TextEdit* edit)
{
    return edit->document()->isEmpty();
}
bool undoAvailable(const QLineEdit* edit, bool redo)
{
    return redo ? edit->isRedoAvailable() : edit->isUndoAvailable();
}
template <typename TextEdit> bool undoAvailable(const TextEdit* edit, bool redo)
{
    // The document's undo history knows nothing of the widget's read-only state, so that is tested
    // here.
    return !edit->isReadOnly() &&
           (redo ? edit->document()->isRedoAvailable() : edit->document()->isUndoAvailable());
}
void deleteSelection(QLineEdit* edit)
{
    edit->del();
}
template <typename TextEdit> void deleteSelection(TextEdit* edit)
{
    // A cursor edits the document directly, past the widget's read-only setting.
    if (edit->isReadOnly())
        return;
    // textCursor() returns a copy, so it is set back after the removal.
    QTextCursor cursor = edit->textCursor();
    cursor.removeSelectedText();
    edit->setTextCursor(cursor);
}

// For "copy:" on a password field with text selected, hasSelection is true but mayCopy false, so
// the answer is false.
template <typename TextWidget> bool validateEdit(const TextWidget* edit, Edit what)
{
    switch (what) {
    case Edit::Cut:
    case Edit::Delete:
        return hasSelection(edit) && !edit->isReadOnly() && mayCopy(edit);
    case Edit::Copy:
        return hasSelection(edit) && mayCopy(edit);
    case Edit::Paste:
        return canPaste(edit);
    case Edit::SelectAll:
        return !isEmpty(edit);
    case Edit::Undo:
    case Edit::Redo:
        return undoAvailable(edit, what == Edit::Redo);
    case Edit::None:
        break;
    }
    return false;
}

template <typename TextWidget> void performEdit(TextWidget* edit, Edit what)
{
    switch (what) {
    case Edit::Cut:
        edit->cut();
        break;
    case Edit::Copy:
        edit->copy();
        break;
    case Edit::Paste:
        edit->paste();
        break;
    case Edit::SelectAll:
        edit->selectAll();
        break;
    case Edit::Delete:
        deleteSelection(edit);
        break;
    case Edit::Undo:
        edit->undo();
        break;
    case Edit::Redo:
        edit->redo();
        break;
    case Edit::None:
        break;
    }
}

} // namespace

// Looks at the name and widget type only, not at whether the action is possible now; a null object
// gives false.
bool respondsTo(const QObject* object, const QString& selector)
{
    if (editFor(selector) == Edit::None)
        return false;
    return qobject_cast<const QLineEdit*>(object) || qobject_cast<const QTextEdit*>(object) ||
           qobject_cast<const QPlainTextEdit*>(object);
}

bool validate(QObject* object, const QString& selector)
{
    const Edit what = editFor(selector);
    if (auto* line = qobject_cast<QLineEdit*>(object))
        return validateEdit(line, what);
    if (auto* text = qobject_cast<QTextEdit*>(object))
        return validateEdit(text, what);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(object))
        return validateEdit(plain, what);
    return false;
}

bool perform(QObject* object, const QString& selector)
{
    const Edit what = editFor(selector);
    // Without this early return an unknown name would do nothing in performEdit and still be
    // reported as done.
    if (what == Edit::None)
        return false;
    if (auto* line = qobject_cast<QLineEdit*>(object))
        performEdit(line, what);
    else if (auto* text = qobject_cast<QTextEdit*>(object))
        performEdit(text, what);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(object))
        performEdit(plain, what);
    else
        return false;
    // True means the widget was handed the action, even if its text did not change.
    return true;
}

} // namespace sw::TextResponder
