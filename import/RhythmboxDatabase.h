#pragma once
// The songs of Rhythmbox's "rhythmdb.xml": one pass over the file's bytes
// (UTF-8, as Rhythmbox writes it) by a scanner of its own, with no copy of the
// file in another encoding and no string for an element it does not keep.
// Never trusted: a document type declaration, a root that is not <rhythmdb>
// or a document that is not well-formed refuses the file with a message.
// A song's texts are held in its records, once (TrackRecord).

#include "import/MusicLibrary.h"
#include "import/RhythmboxQuery.h"

#include <functional>

namespace sw {

struct RhythmboxDatabase
{
    // Songs and podcast episodes, in file order, numbered from 1; those
    // Rhythmbox hides (their files gone) are left out.
    std::vector<RhythmboxSong> songs;
    std::vector<qint64> podcasts; // track ids of the podcast episodes

    // Reads the file at path: the songs here, their records into tracks.
    // False when the file cannot be read (*error says why); stop ends the read
    // after a song, what was read so far staying.
    bool read(const QString& path, QHash<qint64, TrackRecord>& tracks, const std::function<bool()>& stop,
              QString* error);

    // The track id of the song at a location; -1 for none.
    qint64 idAt(QStringView location) const;

private:
    // Each song's location's hash and the song's index, by hash: made on the
    // first question, and smaller than a table of the locations' texts.
    mutable std::vector<std::pair<std::size_t, std::size_t>> m_byLocation;
};

} // namespace sw
