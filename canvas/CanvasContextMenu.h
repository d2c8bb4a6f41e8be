#pragma once
// The canvas's right-click menu: the edit, ordering, layer and alignment
// commands, the picture editor for a picture and the text styles for a text.
// Its items send their selectors to the canvas, which validates them as it
// validates the main menu's.
class CCDDocView;
class QMenu;

class CanvasContextMenu
{
public:
    // A new menu for the canvas's selection as it is now; the caller owns it.
    static QMenu* make(CCDDocView* canvas);
};
