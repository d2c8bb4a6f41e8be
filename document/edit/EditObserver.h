#pragma once
// What an edit of a design element tells the views that show it. The canvas
// implements it; an editor without a view (a test, a script) may pass one that
// only records. Main thread only.

class CFTComponent;

class EditObserver
{
public:
    virtual ~EditObserver() = default;

    // The whole element is to be drawn again.
    virtual void editNeedsDisplay() = 0;
    // The component's area is to be drawn again.
    virtual void invalidateObject(const CFTComponent* component) = 0;
    // What the panels show of the selection may have changed.
    virtual void selectionChanged() = 0;
    // An in-place text edit ends before its component changes under it.
    virtual void endEditText() = 0;
    // A circle text took a paragraph alignment (0 left, 1 centre, 2 right, 4 justified).
    virtual void circleTextAligned(int code) = 0;
    // The shown element, its shape or the document's list changed: the view fits it again.
    virtual void designElementChanged() = 0;
    // Components moved between the side's two layers: a view that keeps a picture
    // of one layer while the other is edited makes it again.
    virtual void layersChanged(int /*side*/) {}
};
