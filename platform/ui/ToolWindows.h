#pragma once
// Floating panels (font, colour, properties) kept above the document window
// they serve: the window system keeps a tool window over its transient
// parent, whichever of the two the user clicks.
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

} // namespace sw::ToolWindows
