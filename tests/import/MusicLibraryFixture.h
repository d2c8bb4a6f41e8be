/*
 * Builds a library as nested maps: tracks keyed by their id as text, and playlists whose items
 * point at those tracks by "Track ID" and at their parents by persistent id. Nothing checks these
 * references, so a playlist can name a track or a parent that does not exist.
 */
#pragma once
// A music library the tests write: three tracks and a playlist of every kind,
// folders, a child, an orphan (its parent id names no playlist) and a parent
// cycle, in no particular order.
#include <QVariantList>
#include <QVariantMap>

namespace sw::test::music {

inline QVariantMap playlist(const QString& name, const QString& marker, const QVariantList& ids = {},
                            const QString& id = QString(), const QString& parent = QString())
{
    QVariantMap p{{"Name", name}};
    if (!marker.isEmpty())
        p.insert(marker, true);
    if (!id.isEmpty())
        p.insert("Playlist Persistent ID", id);
    if (!parent.isEmpty())
        p.insert("Parent Persistent ID", parent);
    QVariantList items;
    for (const QVariant& trackId : ids)
        items.append(QVariantMap{{"Track ID", trackId}});
    // A playlist without tracks has no "Playlist Items" key at all, rather than an empty list; an
    // empty marker, id or parent is left out in the same way.
    if (!items.isEmpty())
        p.insert("Playlist Items", items);
    return p;
}

inline QVariantMap track(int id, const QString& name, const QString& artist, qlonglong year, qlonglong ms)
{
    return {
        {"Track ID", id},           {"Name", name},    {"Artist", artist},
        {"Album", "Album " + name}, {"Year", year},    {"Total Time", ms},
        {"Composer", "Comp"},       {"Genre", "Rock"}, {"Location", "file://localhost/m/" + name + ".mp3"}};
}

inline QVariantMap library()
{
    QVariantMap tracks;
    tracks.insert("1", track(1, "Song", "Zed", 1999, 245000));
    tracks.insert("2", track(2, "Other", "abba", 2001, 61000));
    tracks.insert("3", track(3, "Third", "Mid", 1980, 3600000));
    // "Smart" gives its track id as text where the others use numbers, and "Child" lists 99, which
    // no track has. "Cycle A" (CA) has CB for its parent and "Cycle B" (CB) has CA, so following
    // parents from either never reaches a top.
    const QVariantList playlists{
        playlist("Plain B", QString(), {1, 2}),
        playlist("Party", "Party Shuffle"),
        playlist("Smart", "Smart Criteria", {"3"}),
        playlist("Folder Z", "Folder", {}, "F1"),
        playlist("Child", QString(), {3, 99}, "C1", "F1"),
        playlist("Orphan", QString(), {1}, "O1", "NOPE"),
        playlist("Cycle A", QString(), {}, "CA", "CB"),
        playlist("Cycle B", QString(), {}, "CB", "CA"),
        playlist("Videos", "Videos"),
        playlist("Plain A", QString(), {2}),
        playlist("Library", "Master", {1, 2, 3}),
        playlist("Podcasts", "Podcasts"),
        playlist("Folder A", "Folder", {}, "F2"),
    };
    return {{"Application Version", "10.1"}, {"Tracks", tracks}, {"Playlists", playlists}};
}

} // namespace sw::test::music
