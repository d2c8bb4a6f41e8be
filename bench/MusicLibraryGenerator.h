#pragma once
// Writes a music library XML property list shaped like the ones music players export:
// a "Tracks" dictionary keyed by track ID with the usual per-track keys (names with
// non-ASCII letters and entities, file:// locations, dates), then "Playlists" with their
// "Playlist Items". Deterministic: the same arguments give the same bytes.

#include <QString>

namespace sw::bench {

struct MusicLibraryShape
{
    int tracks = 30000;
    int playlists = 50;
};

// Writes the library to path; false when the file cannot be written.
bool writeMusicLibrary(const QString& path, const MusicLibraryShape& shape = {});

} // namespace sw::bench
