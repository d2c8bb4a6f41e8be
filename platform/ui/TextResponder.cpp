#include "platform/ui/TextResponder.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace sw::TextResponder {

namespace {

enum class Edit { None, Cut, Copy, Paste, SelectAll, Delete, Undo, Redo };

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
    return data && data->hasText() && !data->text().isEmpty();
}

bool validateLine(const QLineEdit* edit, Edit what)
{
    switch (what) {
    case Edit::Cut:
    case Edit::Delete:
        return edit->hasSelectedText() && !edit->isReadOnly() && edit->echoMode() == QLineEdit::Normal;
    case Edit::Copy:
        return edit->hasSelectedText() && edit->echoMode() == QLineEdit::Normal;
    case Edit::Paste:
        return !edit->isReadOnly() && clipboardHasText();
    case Edit::SelectAll:
        return !edit->text().isEmpty();
    case Edit::Undo:
        return edit->isUndoAvailable();
    case Edit::Redo:
        return edit->isRedoAvailable();
    case Edit::None:
        break;
    }
    return false;
}

void performLine(QLineEdit* edit, Edit what)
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
        edit->del();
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

// QTextEdit and QPlainTextEdit share these calls but no base class offering them.
template <typename TextEdit> bool validateText(const TextEdit* edit, Edit what)
{
    const bool selection = edit->textCursor().hasSelection();
    switch (what) {
    case Edit::Cut:
    case Edit::Delete:
        return selection && !edit->isReadOnly();
    case Edit::Copy:
        return selection;
    case Edit::Paste:
        return edit->canPaste();
    case Edit::SelectAll:
        return !edit->document()->isEmpty();
    case Edit::Undo:
        return !edit->isReadOnly() && edit->document()->isUndoAvailable();
    case Edit::Redo:
        return !edit->isReadOnly() && edit->document()->isRedoAvailable();
    case Edit::None:
        break;
    }
    return false;
}

template <typename TextEdit> void performText(TextEdit* edit, Edit what)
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
    case Edit::Delete: {
        if (edit->isReadOnly())
            break;
        QTextCursor cursor = edit->textCursor();
        cursor.removeSelectedText();
        edit->setTextCursor(cursor);
        break;
    }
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
        return validateLine(line, what);
    if (auto* text = qobject_cast<QTextEdit*>(object))
        return validateText(text, what);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(object))
        return validateText(plain, what);
    return false;
}

bool perform(QObject* object, const QString& selector)
{
    const Edit what = editFor(selector);
    if (what == Edit::None)
        return false;
    if (auto* line = qobject_cast<QLineEdit*>(object))
        performLine(line, what);
    else if (auto* text = qobject_cast<QTextEdit*>(object))
        performText(text, what);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(object))
        performText(plain, what);
    else
        return false;
    return true;
}

} // namespace sw::TextResponder
