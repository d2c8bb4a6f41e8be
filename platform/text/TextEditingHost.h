#pragma once
// What an in-place text editor needs of the surface that shows it (the
// canvas): to be shown and hidden, to receive the keys, the rulers, and the
// document's undo manager. The host feeds the editor its events and paints it
// last, under the editor's transform.

#include <QString>

namespace sw {

class TextEditor;
class TextEditorDelegate;
class TextStorageDelegate;
class UndoManager;

class TextEditingHost
{
public:
    virtual ~TextEditingHost() = default;

    // The editor is shown over the host / taken away again.
    virtual void addTextEditor(TextEditor* editor) = 0;
    virtual void removeTextEditor(TextEditor* editor) = 0;
    // Keys and input-method events go to this editor; null gives them back to the host.
    virtual void makeFirstResponder(TextEditor* editor) = 0;
    virtual TextEditor* firstResponder() const = 0;
    // The undo manager of the document shown (null: the edit is not undoable).
    virtual UndoManager* undoManager() const = 0;
    // Whether the host's rulers are shown, and a request to make them describe
    // the editor (null: the host's own client again).
    virtual bool rulersVisible() const { return false; }
    virtual void setupRulers(TextEditor* editor) { (void)editor; }
    // The editor's look changed.
    virtual void textEditorNeedsDisplay(TextEditor* editor) { (void)editor; }
    // What the user pasted or dropped into the editor was refused; the message says
    // what and why, for the host to show.
    virtual void textEditorRefused(const TextEditor* editor, const QString& message)
    {
        (void)editor;
        (void)message;
    }
    // Who is told of the user's changes while the host edits: of the editors,
    // and of the edited text storages (null: nobody).
    virtual TextEditorDelegate* textEditorDelegate() { return nullptr; }
    virtual TextStorageDelegate* textStorageDelegate() { return nullptr; }
};

} // namespace sw
