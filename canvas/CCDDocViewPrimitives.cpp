// The canvas as the editor's observer: the editor's steps, done and undone,
// tell it what to draw again.
#include "canvas/CCDDocView.h"

// ---- EditObserver

void CCDDocView::editNeedsDisplay()
{
    update();
}

void CCDDocView::layersChanged(int side)
{
    if (editBackgroundMode())
        cacheDesignView(side);
}
