#pragma once
// The import sources named for what they read on this machine: the music
// library file when it is there (Rhythmbox's library otherwise, or when the
// user asks for the music application), the photo album file or Shotwell's
// library, and Brasero and K3b projects. Titles only: the stored choices keep
// their values.
#include <QString>

namespace sw::SourceTitles {

// Rhythmbox's library is the one read: no library file is there, or the user asked for it.
bool readsMusicApplication();
// Whether the user can choose between the library file and Rhythmbox's library.
bool offersMusicApplicationChoice();
// "Music Library" or "Rhythmbox Library".
QString musicLibrary();
// The music-library sheet's tick box: read Rhythmbox's library even when the library file is there.
QString musicApplicationChoice();
// "Photo Library" or "Shotwell Library".
QString photoLibrary();
QString discProject();

} // namespace sw::SourceTitles
