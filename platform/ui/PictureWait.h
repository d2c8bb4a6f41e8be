#pragma once
// How the window's thread waits by name for pictures from outside (a
// command for the size it needs, an output for the pictures it draws): a
// moment plainly, then with a sheet that names the file it reads and moves
// while the pictures are made beside the window, and Stop, which ends that
// wait only (PictureWork::waitUntil). The window goes on drawing throughout,
// but takes no other command: its input waits under the sheet, a window
// closed by the window manager closes once the command has ended, and
// scripts' commands wait for it or are refused (DialogRunner::Holding).
//
// Also how an output that would leave pictures out asks the user first
// (PictureOutput::setConfirmation). Installed at start-up.

namespace sw::PictureWait {

void install();

} // namespace sw::PictureWait
