#pragma once
// What the application writes into its preferences before any window exists:
// the anti-aliasing threshold, and first-run frames for the document window,
// the properties panel and (on wide screens) the colour and font panels.
// Stored frames are kept. The defaults are written to disk before returning.
namespace sw {

class Defaults;

// Screens at least this wide get the wide set of frames.
constexpr int kWideScreenWidth = 1200;

void writeStartupPreferences(Defaults& defaults, int screenWidth);

} // namespace sw
