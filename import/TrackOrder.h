#pragma once
// The order the music sheets sort tracks in by one of their keys.
//
// Texts sort in the user's collation (CollatedTexts, as Rhythmbox shows a
// library), and ties are broken as Rhythmbox breaks them, so one library gives
// one order whatever order its file holds: by artist, composer or year, then
// album, disc (1 when none), track number and location (never the title); by
// album, the same from the disc on; by title, then location; by any other key,
// then location. "Total Time" and "Year" sort by
// the number their text stands for ("10:00" after "4:05").

#include "import/CollatedTexts.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

namespace sw {

class TrackOrder
{
public:
    // Sorting by a track record's key ("Name", "Artist", "Total Time", ...).
    explicit TrackOrder(const QString& key);

    // One track as the order sees it; the album's fields count only when
    // tiesByAlbum().
    struct Track
    {
        QString sorted; // the text under the key
        QString album;
        qint64 disc = 0; // 0 for none
        qint64 number = 0;
    };
    bool tiesByAlbum() const { return m_ties == Ties::Album; }

    void add(const Track& track);
    // Each added track's place in the order, by the order they were added;
    // tracks equal to the end (their location too) share one.
    std::vector<int> places(const std::function<QStringView(std::size_t)>& locationOf) const;

private:
    enum class Ties { Album, Title, Location };
    static Ties tiesAfter(const QString& key);
    struct Entry
    {
        qint64 primary; // a number, or the index of a text
        int album = 0;
        qint64 disc = 1;
        qint64 number = 0;
    };

    Ties m_ties;
    bool m_byNumber;
    CollatedTexts m_primaries, m_albums;
    std::vector<Entry> m_entries;
};

} // namespace sw
