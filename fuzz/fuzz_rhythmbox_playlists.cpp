// Rhythmbox's playlists (playlists.xml) over a small library of its songs:
// any bytes give the library with the playlists they hold, never a crash, and
// every playlist lists only songs of the library.
#include "RhythmboxFuzz.h"
#include "import/RhythmboxLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sw::fuzz::readRhythmbox(false, data, size);
    return 0;
}
