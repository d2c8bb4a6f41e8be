#pragma once
// What the application writes into its preferences before any window exists:
// the anti-aliasing threshold, and first-run frames for the document window,
// the properties panel and (on wide screens) the colour and font panels; on a
// screen larger than the wide set was laid out for, the document window takes
// the room left of the properties panel. Stored frames are kept. The defaults are written to disk before
// returning.
#include <QSize>
#include <QString>

namespace sw {

class Defaults;

// Screens at least this wide get the wide set of frames.
constexpr int kWideScreenWidth = 1200;

// A height of 0: the wide set's own screen height.
void writeStartupPreferences(Defaults& defaults, int screenWidth, int screenHeight = 0);

// The first-run frame of the window saved under "NSWindow Frame <name>" on a screen of that size, as
// writeStartupPreferences writes it; empty for a window it writes none for.
QString newSessionFrame(const QString& name, int screenWidth, int screenHeight = 0);
// Where a window whose frame was saved on a screen of another size opens on a screen of this size: the
// new session's frame on a wide screen, where the new session arranges the document window and every
// panel; none on a narrow one, whose new session leaves the colour and font panels to the platform (the
// saved frames are fitted onto it instead).
QString frameForAnotherScreenSize(const QString& name, int screenWidth, int screenHeight);
// The main screen's size as the frames are chosen by: its width, and the height it leaves windows;
// 0 x 0 without a screen.
QSize mainScreenSize();

} // namespace sw
