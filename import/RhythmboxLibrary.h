#pragma once
// Rhythmbox's library as the music application's: the songs of its
// "rhythmdb.xml" and the playlists of its "playlists.xml", both in
// $XDG_DATA_HOME/rhythmbox (~/.local/share/rhythmbox). Read only, as a stream,
// and never trusted: a document type declaration, a root that is not
// Rhythmbox's or a broken document refuses the library with a message.
//
// The library comes as the music library sheet shows one: a master playlist
// "Library" with every song, "Podcasts" with the podcast episodes when there
// are any, then the play queue (as the party-shuffle kind), the automatic
// playlists (as smart ones, their criteria evaluated here as Rhythmbox
// evaluates them; one whose criteria are not read is listed as unreadable,
// and the log names what was not read) and the static ones. Track records
// hold "Track ID", "Name", "Artist", "Album", "Composer", "Genre", "Year",
// "Total Time", "Track Number", "Disc Number" and "Location", each when the
// song has it ("Unknown" where Rhythmbox wrote so for a tag a file lacks).

#include "import/MusicLibrary.h"

#include <QDateTime>

#include <functional>
#include <optional>

namespace sw {

class RhythmboxLibrary
{
public:
    // Rhythmbox's data folder under `home` (QDir::homePath() when empty); the
    // environment's XDG_DATA_HOME wins when set and `home` is not given.
    static QString folder(const QString& home = QString());
    static QString databasePath(const QString& folder);
    static QString playlistsPath(const QString& folder);
    // Whether Rhythmbox keeps a library in that folder.
    static bool exists(const QString& folder);

    struct Request
    {
        QString folder;
        std::function<bool()> stop;
        // "Within the last week" in automatic playlists counts back from here
        // (the current time when invalid).
        QDateTime now;
        // Criterion tests (criteria times songs, summed over the automatic playlists)
        // the whole file may cost; the playlists past it match nothing, as one
        // playlist over the criteria cap does. A cap on one playlist alone still
        // let a crafted file of thousands of them run for minutes; this allows one
        // playlist at the cap over a million songs.
        qint64 criteriaBudget = qint64(256) * 1'000'000;
    };
    // The library, playlists ordered and the tree built; none when the
    // database cannot be read (*error says why). A playlists file that cannot
    // be read leaves the library with its master and podcast playlists.
    static std::optional<MusicLibrary> read(const Request& request, QString* error = nullptr);
};

} // namespace sw
