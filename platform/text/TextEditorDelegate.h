#pragma once
// Told by an in-place text editor about the user's changes. The host usually
// is the delegate: it grows the edited component with its text and ends the
// edit when the editor asks to.

namespace sw {

class TextEditor;

// How an edit was left (the platform's text movement codes).
enum TextMovement : int {
    kTextMovementOther = 0,
    kTextMovementReturn = 16,
    kTextMovementTab = 17,
    kTextMovementBacktab = 18,
};

class TextEditorDelegate
{
public:
    virtual ~TextEditorDelegate() = default;
    // After each change of the characters or attributes the user made.
    virtual void textDidChange(TextEditor& editor) { (void)editor; }
    // The editor asks to end the edit, left by movement.
    virtual void textDidEndEditing(TextEditor& editor, int movement)
    {
        (void)editor;
        (void)movement;
    }
    virtual void textViewDidChangeSelection(TextEditor& editor) { (void)editor; }
    // The look of what is typed next changed (a colour or font given to the caret or to the
    // selected characters): what shows it follows.
    virtual void textViewDidChangeTypingAttributes(TextEditor& editor) { (void)editor; }
};

} // namespace sw
