// Rhythmbox's song database (rhythmdb.xml) beside a playlists file that uses
// every criterion kind: any bytes are read or refused with a message, and a
// library read lists in its playlists only songs it holds.
#include "RhythmboxFuzz.h"
#include "import/RhythmboxLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sw::fuzz::readRhythmbox(true, data, size);
    return 0;
}
