#pragma once
// Floating panels (font, colour, properties) kept above the document window
// they serve: the window system keeps a tool window over its transient
// parent, whichever of the two the user clicks. A panel shown leaves the keys
// with the window that has them: the text being edited goes on taking the
// letters typed; the panel takes them when the user clicks into it.
class QWidget;

namespace sw::ToolWindows {

// Makes the panel a tool window of the owner (null: of none). A shown panel
// is mapped again when its owner changes, since the window system reads the
// owner only when a window is mapped.
void keepAbove(QWidget* panel, QWidget* owner);
// The window the panel is kept above, or null.
QWidget* owner(const QWidget* panel);
// True while keepAbove shows the panel again for its new owner.
bool isMappedAgain(const QWidget* panel);
// Shows the panel in front without taking the keys: the window system is asked not to activate
// it, and where it does so anyway as the panel appears (the offscreen platform, some window
// managers) the keys go back to the window that had them.
void showWithoutKeys(QWidget* panel);
// After a choice made with the mouse in the panel: the keys go back to the main window, also when
// the click's activation of the panel comes later. False when there is no main window to take them.
bool giveKeysBack(QWidget* panel);

} // namespace sw::ToolWindows
