#pragma once
// A stand-in for the canvas while editors are driven headless: it records the
// first responder and the delegate calls, and owns a document undo manager
// whose steps are one call each (no event loop runs between keystrokes).

#include "platform/UndoManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextEditingHost.h"
#include "platform/text/TextEditor.h"
#include "platform/text/TextEditorDelegate.h"

#include <QKeyEvent>
#include <QStringList>
#include <vector>

class TextEditingTestHost : public sw::TextEditingHost, public sw::TextEditorDelegate
{
public:
    mutable sw::UndoManager undo;
    sw::TextEditor* responder = nullptr;
    std::vector<sw::TextEditor*> shown;
    int changes = 0;
    int selectionChanges = 0;
    int typingAttributeChanges = 0;
    int endedWith = -1;
    int endings = 0;
    QStringList refusals;

    TextEditingTestHost() { undo.setGroupsByEvent(false); }

    void addTextEditor(sw::TextEditor* editor) override { shown.push_back(editor); }
    void removeTextEditor(sw::TextEditor* editor) override { std::erase(shown, editor); }
    void makeFirstResponder(sw::TextEditor* editor) override { responder = editor; }
    sw::TextEditor* firstResponder() const override { return responder; }
    sw::UndoManager* undoManager() const override { return &undo; }
    void textEditorRefused(const sw::TextEditor*, const QString& message) override
    {
        refusals.append(message);
    }
    sw::TextEditorDelegate* textEditorDelegate() override { return this; }
    void textDidChange(sw::TextEditor&) override { ++changes; }
    void textDidEndEditing(sw::TextEditor&, int movement) override
    {
        endedWith = movement;
        ++endings;
    }
    void textViewDidChangeSelection(sw::TextEditor&) override { ++selectionChanges; }
    void textViewDidChangeTypingAttributes(sw::TextEditor&) override { ++typingAttributeChanges; }

    // Shows editor over container, the whole container as its frame.
    void attach(sw::TextEditor& editor, sw::TextContainer* container)
    {
        editor.setTextContainer(container);
        editor.setHost(this);
        editor.setDelegate(this);
        editor.setFrame(QRectF(QPointF(0, 0), container->size()));
    }

    static void key(sw::TextEditor& editor, int code, Qt::KeyboardModifiers modifiers = {},
                    const QString& text = {})
    {
        QKeyEvent event(QEvent::KeyPress, code, modifiers, text);
        editor.keyPress(&event);
    }
    static void type(sw::TextEditor& editor, const QString& text)
    {
        for (QChar c : text)
            key(editor, 0, {}, QString(c));
    }
};
