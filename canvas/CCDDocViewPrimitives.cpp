// The canvas as the editor's observer, and the steps of the canvas's own
// undoable edits (pictures, group turns and flips, layer moves) that are not
// yet the editor's. The primitives forward to the editor (CCDDocView.h).
#include "canvas/CCDDocView.h"

#include "platform/UndoManager.h"

#include <utility>

// ---- EditObserver

void CCDDocView::editNeedsDisplay()
{
    update();
}

// ---- shared steps of the canvas's own edits

void CCDDocView::registerInverse(std::function<void()> inverse)
{
    if (sw::UndoManager* undo = undoManager())
        undo->registerUndo(this, std::move(inverse));
}

void CCDDocView::refresh(const CFTComponent* c, int what)
{
    if (what & kD)
        update();
    if (what & kI)
        invalidateObject(c);
    if (what & kS)
        selectionChanged();
}
