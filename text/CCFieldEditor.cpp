/*
 * Filters key presses for address texts and passes everything else to the base editor.
 */
#include "text/CCFieldEditor.h"

#include "platform/text/TextEditorDelegate.h"

#include <QKeyEvent>

bool CCFieldEditor::keyPress(QKeyEvent* event)
{
    if (!_isAddressFieldEditor || !event || event->type() != QEvent::KeyPress)
        return TextEditor::keyPress(event);
    switch (event->key()) {
    // Key_Enter is the keypad key; the main Return key is Key_Return and falls through to the
    // base.
    case Qt::Key_Enter:
        endEditingWithMovement(sw::kTextMovementOther);
        return true;
    case Qt::Key_Backtab:
        endEditingWithMovement(sw::kTextMovementBacktab);
        return true;
    case Qt::Key_Tab:
        // Shift-Tab can arrive as Key_Backtab or as Key_Tab with Shift held, so both give the
        // backward movement.
        endEditingWithMovement((event->modifiers() & Qt::ShiftModifier) ? sw::kTextMovementBacktab
                                                                        : sw::kTextMovementTab);
        return true;
    default:
        return TextEditor::keyPress(event);
    }
}
