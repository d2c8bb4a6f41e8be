/*
 * Turns a property-list dictionary into track records and playlists, and arranges the playlists
 * for an outline. fromDictionary fills both; orderPlaylists then moves the playlists into display
 * order and drops their links. buildTree has to come after it, because the links it makes are
 * indexes into that order. trackLists joins the two halves by looking up each playlist's ids among
 * the tracks.
 */
#include "import/MusicLibrary.h"

#include "import/AudioTagReader.h"

#include <QSet>

#include <algorithm>

namespace sw {

namespace {

const QString kName = QStringLiteral("Name");
const QString kYear = QString::fromUtf16(kTrackYearKey);
const QString kTotalTime = QString::fromUtf16(kTrackTimeKey);

} // namespace

qint64 trackIdOf(QStringView text)
{
    // Parses an optional minus and the digits right after it, so " -12abc" gives -12. Text with no
    // leading digits, or a number too large for 64 bits, gives 0.
    text = text.trimmed();
    qsizetype end = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    while (end < text.size() && text.at(end).isDigit())
        ++end;
    return text.left(end).toLongLong();
}

qint64 trackIdOf(const QVariant& id)
{
    bool ok = false;
    const qlonglong value = id.toLongLong(&ok);
    // Text such as "12abc" fails the strict conversion above and is parsed by its leading digits
    // instead.
    return ok ? value : trackIdOf(QStringView(id.toString()));
}

QString trackYearText(const QVariant& year)
{
    // A value that does not convert to an integer is written as "0".
    return QString::asprintf("%d", year.toInt());
}

QString trackTimeText(const QVariant& milliseconds)
{
    return getSecondsStringMicroseconds(milliseconds.toLongLong());
}

void rewriteTrackTexts(QVariantMap& track)
{
    const auto year = track.constFind(kYear);
    // Values that are already text stay as they are, so a second run over the same track changes
    // nothing.
    if (year != track.constEnd() && year->typeId() != QMetaType::QString)
        track.insert(kYear, trackYearText(*year));
    const auto time = track.constFind(kTotalTime);
    if (time != track.constEnd() && time->typeId() != QMetaType::QString)
        track.insert(kTotalTime, trackTimeText(*time));
}

MusicLibrary MusicLibrary::fromDictionary(const QVariantMap& dictionary)
{
    MusicLibrary library;
    library.applicationVersion = dictionary.value(QStringLiteral("Application Version")).toString();
    const QVariantMap tracks = dictionary.value(QStringLiteral("Tracks")).toMap();
    library.tracks.reserve(tracks.size());
    for (auto it = tracks.constBegin(); it != tracks.constEnd(); ++it) {
        QVariantMap track = it.value().toMap();
        rewriteTrackTexts(track);
        // Ids are compared as numbers: the keys "12" and "12abc" name the same track, and the one
        // later in key order replaces the other.
        library.tracks.insert(trackIdOf(QStringView(it.key())), track);
    }
    const QVariantList playlists = dictionary.value(QStringLiteral("Playlists")).toList();
    for (const QVariant& value : playlists) {
        MusicPlaylist playlist;
        playlist.dictionary = value.toMap();
        // take removes the items from the dictionary, so the playlist keeps its tracks as ids and
        // not twice.
        const QVariantList items = playlist.dictionary.take(QStringLiteral("Playlist Items")).toList();
        playlist.trackIds.reserve(items.size());
        // An item without a "Track ID" is kept as id 0, so the ids stay level with the items.
        for (const QVariant& item : items)
            playlist.trackIds.push_back(trackIdOf(item.toMap().value(QStringLiteral("Track ID"))));
        library.playlists.push_back(std::move(playlist));
    }
    return library;
}

void MusicLibrary::orderPlaylists()
{
    // Each special kind takes the next front place, so a short list or a
    // missing kind leaves no gap.
    std::vector<MusicPlaylist> special;
    std::vector<MusicPlaylist> folders, smart, plain;
    std::vector<bool> taken(playlists.size(), false);
    // The outer loop runs over the markers, so their order decides the result: a plain list, a
    // "Videos" list and a "Master" list come out as Master, Videos, plain.
    for (const char* marker : {"Master", "Podcasts", "Videos", "Party Shuffle"}) {
        for (std::size_t i = 0; i < playlists.size(); ++i) {
            // taken is tested first because a taken playlist has been moved from and its
            // dictionary can no longer be relied on. It also puts a playlist with two markers
            // under the earlier one only.
            if (!taken[i] && playlists[i].has(marker)) {
                taken[i] = true;
                special.push_back(std::move(playlists[i]));
            }
        }
    }
    for (std::size_t i = 0; i < playlists.size(); ++i) {
        if (taken[i])
            continue;
        // A playlist with both "Folder" and "Smart Criteria" counts as a folder, since that is
        // tested first.
        MusicPlaylist& playlist = playlists[i];
        if (playlist.has("Folder"))
            folders.push_back(std::move(playlist));
        else if (playlist.has("Smart Criteria"))
            smart.push_back(std::move(playlist));
        else
            plain.push_back(std::move(playlist));
    }
    const auto byName = [](const MusicPlaylist& a, const MusicPlaylist& b) {
        return a.name().compare(b.name()) < 0;
    };
    // This overwrites the old vector, so it has to wait until each playlist has been moved into
    // one of the groups.
    playlists = std::move(special);
    for (auto* group : {&folders, &smart, &plain}) {
        // Equal names keep their earlier order. The comparison goes by character code, so "Zoo"
        // comes before "apple".
        std::stable_sort(group->begin(), group->end(), byName);
        std::move(group->begin(), group->end(), std::back_inserter(playlists));
    }
    // Links made before the sort are indexes into the old order and would now point at other
    // playlists.
    for (MusicPlaylist& playlist : playlists)
        playlist.children.clear();
    topLevel.clear();
}

void MusicLibrary::buildTree()
{
    const QString parentKey = QStringLiteral("Parent Persistent ID");
    QHash<QString, int> byId;
    for (int i = int(playlists.size()) - 1; i >= 0; --i) {
        playlists[std::size_t(i)].children.clear();
        const QString id =
            playlists[std::size_t(i)].dictionary.value(QStringLiteral("Playlist Persistent ID")).toString();
        if (!id.isEmpty())
            byId.insert(id, i); // the first of equal ids wins
    }
    topLevel.clear();
    // Holds the parent's index, -1 for a playlist at the top level, or -2 for one that is left
    // out.
    std::vector<int> parent(playlists.size(), -1);
    for (std::size_t i = 0; i < playlists.size(); ++i) {
        const QVariantMap& dictionary = playlists[i].dictionary;
        if (!dictionary.contains(parentKey)) {
            topLevel.push_back(int(i));
            continue;
        }
        // An empty parent id finds nothing, as empty ids are never entered in byId. A playlist
        // naming itself as parent is left out as well.
        const int found = byId.value(dictionary.value(parentKey).toString(), -1);
        if (found >= 0 && found != int(i))
            parent[i] = found;
        else
            parent[i] = -2; // not shown
    }
    // Only playlists whose chain of parents ends at the top level are linked:
    // a cycle would otherwise show playlists inside themselves.
    std::vector<int> reaches(playlists.size(), 0); // 0 unknown, 1 reaches top, -1 does not
    for (std::size_t i = 0; i < playlists.size(); ++i) {
        std::vector<int> chain;
        int at = int(i);
        QSet<int> seen;
        // Climbs until it leaves the list, meets a playlist with a known verdict, or comes back to
        // one already in this chain. Since the whole chain then gets the verdict, later climbs
        // stop early.
        while (at >= 0 && reaches[std::size_t(at)] == 0 && !seen.contains(at)) {
            seen.insert(at);
            chain.push_back(at);
            at = parent[std::size_t(at)];
        }
        // If A names B as parent and B names A, the climb from A returns to A while its verdict is
        // still 0, so both get -1. A chain ending at parent -1 gets 1, and one ending at -2 gets
        // -1.
        const int verdict = at == -1 || (at >= 0 && reaches[std::size_t(at)] == 1) ? 1 : -1;
        for (int c : chain)
            reaches[std::size_t(c)] = verdict;
    }
    // Going through the playlists by index keeps the children of each parent in display order.
    for (std::size_t i = 0; i < playlists.size(); ++i) {
        if (parent[i] >= 0 && reaches[i] == 1)
            playlists[std::size_t(parent[i])].children.push_back(int(i));
    }
}

QString MusicPlaylist::iconName() const
{
    // The first match wins, so the order matters: a playlist with both "Videos" and "Smart
    // Criteria" gets the videos icon.
    if (has("Master"))
        return QStringLiteral("libraryTunes");
    if (has("Folder"))
        return QStringLiteral("folder");
    if (has("Podcasts"))
        return QStringLiteral("podcasts");
    if (has("Party Shuffle"))
        return QStringLiteral("party");
    if (has("Videos"))
        return QStringLiteral("videos");
    if (has("Smart Criteria"))
        return QStringLiteral("smart");
    return QStringLiteral("playlist");
}

std::vector<TrackList> MusicLibrary::trackLists() const
{
    std::vector<TrackList> lists;
    lists.reserve(playlists.size());
    for (const MusicPlaylist& playlist : playlists) {
        TrackList list;
        list.playlistName = playlist.name();
        if (list.playlistName.isNull())
            list.playlistName = QLatin1String("");
        list.tracks.reserve(playlist.trackIds.size());
        // An unknown id still adds a record, so row n of the list remains item n of the playlist.
        for (qint64 id : playlist.trackIds)
            list.tracks.append(tracks.value(id));
        lists.push_back(std::move(list));
    }
    return lists;
}

int MusicLibrary::majorVersion() const
{
    return applicationVersion.isEmpty() ? 0 : applicationVersion.left(1).toInt();
}

} // namespace sw
