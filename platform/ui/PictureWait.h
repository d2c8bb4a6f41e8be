#pragma once
// How the window's thread waits by name for pictures from outside (a
// command for the size it needs, an output for the pictures it draws): a
// moment plainly, then with a sheet that names the file it reads and moves
// while the pictures are made beside the window, and Stop, which ends that
// wait only (PictureWork::waitUntil). The window goes on drawing throughout,
// but takes no other command: its input waits under the sheet, and a window
// closed by the window manager, like a script's command that would change
// something, comes once the command has ended (DialogRunner::Holding).
//
// Also how an output that would leave pictures out asks the user first
// (PictureOutput::setConfirmation). Installed at start-up.

#include <functional>

namespace sw::PictureWait {

void install();

// Calls now when no command waits by name; else once the waiting command has
// ended, also what it asks the user after its wait: run in the wait, the call
// would run inside that command.
void whenNoneWaits(std::function<void()> call);

} // namespace sw::PictureWait
