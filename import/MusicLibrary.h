#pragma once
// One loaded music library: the track records by track id, each held once,
// and the playlists in display order, each listing its tracks by id. Records
// for the tables are made from these when shown or returned.

#include "import/TrackTable.h"

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <vector>

namespace sw {

struct MusicPlaylist
{
    // The playlist's own keys ("Name", kind markers, persistent ids); its
    // "Playlist Items" are in trackIds.
    QVariantMap dictionary;
    // Its items' "Track ID", in playlist order.
    std::vector<qint64> trackIds;
    // Indexes into MusicLibrary::playlists of the playlists inside it.
    std::vector<int> children;
    // Why its tracks cannot be listed (an automatic playlist whose criteria
    // are not read); empty when they can.
    QString unreadable;

    QString name() const { return dictionary.value(QStringLiteral("Name")).toString(); }
    bool has(const char* marker) const { return dictionary.contains(QLatin1String(marker)); }
    // The outline icon's resource name: "libraryTunes", "folder", "podcasts",
    // "party", "videos", "smart" or "playlist".
    QString iconName() const;
};

struct MusicLibrary
{
    QString applicationVersion;
    // By track id; "Year" and "Total Time" already as texts.
    QHash<qint64, TrackRecord> tracks;
    std::vector<MusicPlaylist> playlists;
    // Indexes into playlists of the outline's top level.
    std::vector<int> topLevel;

    // The library of a property-list dictionary ("Application Version",
    // "Playlists", "Tracks"); the playlists in file order.
    static MusicLibrary fromDictionary(const QVariantMap& dictionary);

    // Master, Podcasts, Videos and Party Shuffle first (those present, in that
    // order), then the folders, the smart playlists and the plain ones, each
    // group by name.
    void orderPlaylists();
    // Links each playlist to its parent by persistent id; a playlist whose
    // parent is missing, or that sits in a parent cycle, is left out.
    void buildTree();

    // One track list per playlist for the track table: the held track
    // records (an empty one for an id naming no track), named by playlist.
    std::vector<TrackList> trackLists() const;

    // The first character of the version, as an integer (0 when none).
    int majorVersion() const;
};

// A track id given as an integer or as its text ("12abc" counts as 12, as the
// music application's own readers take it).
qint64 trackIdOf(const QVariant& id);
qint64 trackIdOf(QStringView text);

// The track dictionary's "Year" (integer) and "Total Time" (milliseconds) as texts.
void rewriteTrackTexts(QVariantMap& track);
// The keys it rewrites, and what it makes of each value that is no text.
inline constexpr char16_t kTrackYearKey[] = u"Year";
inline constexpr char16_t kTrackTimeKey[] = u"Total Time";
QString trackYearText(const QVariant& year);
QString trackTimeText(const QVariant& milliseconds);

} // namespace sw
