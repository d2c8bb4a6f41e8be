/*
 * Turns track lists into the numbered, filtered and sorted rows of a table. The setters for
 * content, filter and sort end in rebuild(), which collects rows as list and position pairs, sorts
 * them and finds the selected tracks again by identity. Two caches serve it: the folded filter
 * texts of a list, and the rank of a track under the sort key. Rows, selection and ranks hold
 * plain indexes, so whoever changes the lists must read the selected identities first, then drop
 * the caches, then rebuild.
 */
#include "import/TrackTable.h"

#include "import/TrackOrder.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace sw {

namespace {

const QString kTrackName = QStringLiteral("Name");

// The index is not checked: it must lie in 0 to 5, the range haystacks() loops over. A key added
// here needs that loop's bound raised too.
const TrackRecord::Key& filterKey(int index)
{
    static const TrackRecord::Key keys[] = {TrackRecord::Key(u"Name"),     TrackRecord::Key(u"Total Time"),
                                            TrackRecord::Key(u"Artist"),   TrackRecord::Key(u"Album"),
                                            TrackRecord::Key(u"Composer"), TrackRecord::Key(u"Year")};
    return keys[index];
}

// A folder's own path with one trailing separator, so "Rock" never takes in "Rock Classics".
QString folderPrefix(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Between the filter texts of a track: no filter typed holds it.
const QChar kSeparator(0x1F);

// Lets trackOf() return a reference even when there is no track to refer to; being static, the
// record outlives the call.
const TrackRecord& emptyTrack()
{
    static const TrackRecord none;
    return none;
}

// The record's number under the library's key or the tag reader's.
qint64 numberOf(const TrackRecord& track, const TrackRecord::Key& key, const TrackRecord::Key& otherKey)
{
    // Presence decides, not the value: a record that holds `key` is not looked up under
    // `otherKey`, even if its number reads as 0.
    const QVariant value = track.contains(key) ? track.value(key) : track.value(otherKey);
    return value.toLongLong();
}

} // namespace

const QString TrackTable::kPlaylistTrackId = QStringLiteral("Playlist Track ID");

QList<TrackColumn> TrackTable::libraryColumns()
{
    return {{QStringLiteral("number"), QString(), 0},
            {QStringLiteral("name"), QStringLiteral("Name"), 1},
            {QStringLiteral("duration"), QStringLiteral("Total Time"), 2},
            {QStringLiteral("artist"), QStringLiteral("Artist"), 3},
            {QStringLiteral("album"), QStringLiteral("Album"), 4},
            {QStringLiteral("year"), QStringLiteral("Year"), 5},
            {QStringLiteral("composer"), QStringLiteral("Composer"), 6}};
}

QList<TrackColumn> TrackTable::folderColumns()
{
    return {{QStringLiteral("number"), QString(), 0},
            {QStringLiteral("File Name"), QStringLiteral("File Name"), 6},
            {QStringLiteral("name"), QStringLiteral("Name"), 1},
            {QStringLiteral("duration"), QStringLiteral("Total Time"), 2},
            {QStringLiteral("artist"), QStringLiteral("Artist"), 3},
            {QStringLiteral("album"), QStringLiteral("Album"), 4},
            {QStringLiteral("composer"), QStringLiteral("Composer"), 5},
            {QStringLiteral("year"), QStringLiteral("Year"), 6}};
}

// Seven direction flags serve slots 0 to 6. As the last clicked slot starts at 0 and "artist" has
// slot 3, this first click flips nothing and the table starts ascending by "Artist".
TrackTable::TrackTable(QList<TrackColumn> columns, QString identityKey)
    : m_columns(std::move(columns)), m_identityKey(std::move(identityKey)), m_directions(7, true)
{
    clickColumn(QStringLiteral("artist"));
}

void TrackTable::setLists(std::vector<TrackList> lists)
{
    // Must come before the lists are replaced: the old rows point into the old lists by index.
    const QSet<QString> remembered = selectedIdentities();
    m_lists = std::move(lists);
    // One empty text cache per new list; haystacks() fills it when a filter first needs it.
    m_haystacks.assign(m_lists.size(), {});
    m_ranked = false;
    rebuild(remembered);
}

void TrackTable::setChosenLists(QList<int> lists)
{
    // Sorted and without repeats, the same choice made in another order compares equal below and
    // keeps its ranks, and no list puts its rows in twice.
    std::sort(lists.begin(), lists.end());
    lists.erase(std::unique(lists.begin(), lists.end()), lists.end());
    // Ranks cover just the chosen lists, so another choice, or coming back from folder mode, needs
    // a new ranking.
    if (m_folderMode || lists != m_chosenLists)
        m_ranked = false;
    m_chosenLists = std::move(lists);
    m_folderMode = false;
    refilter();
}

void TrackTable::setChosenFolders(QStringList folders)
{
    QStringList kept;
    for (const QString& folder : folders) {
        const QString prefix = folderPrefix(folder);
        // With "/m" and "/m/Rock" chosen, "/m/Rock/" starts with "/m/" and is dropped, so its
        // tracks don't get a second row. Exact repeats pass this test, as a folder is not compared
        // with itself, and are caught by kept.contains().
        const bool inside = std::any_of(folders.begin(), folders.end(), [&](const QString& other) {
            return other != folder && prefix.startsWith(folderPrefix(other));
        });
        if (!inside && !kept.contains(folder))
            kept.append(folder);
    }
    m_chosenFolders = kept;
    // Folder mode ranks the whole of list 0, whichever folders are chosen, so a change of folders
    // keeps the ranks; a change of mode does not.
    if (!m_folderMode)
        m_ranked = false;
    m_folderMode = true;
    refilter();
}

bool TrackTable::hasChosenSource() const
{
    return m_folderMode ? !m_chosenFolders.isEmpty() : !m_chosenLists.isEmpty();
}

void TrackTable::setFilter(const QString& filter)
{
    m_filter = filter;
    refilter();
}

const TrackColumn* TrackTable::column(const QString& identifier) const
{
    for (const TrackColumn& c : m_columns) {
        if (c.identifier == identifier)
            return &c;
    }
    return nullptr;
}

void TrackTable::clickColumn(const QString& identifier)
{
    const TrackColumn* clicked = column(identifier);
    if (!clicked)
        return;
    // Keeps a column's slot within m_directions, whatever number the column was given.
    const int slot = std::clamp(clicked->slot, 0, int(m_directions.size()) - 1);
    // Clicking "artist" twice sorts descending; going to "album" and back keeps that direction,
    // since a click on another slot flips nothing. Columns that share a slot share the flag:
    // "year" and then "File Name" in the folder columns flips it.
    if (slot == m_lastClickedSlot)
        m_directions[slot] = !m_directions[slot];
    m_lastClickedSlot = slot;
    const QString key = clicked->key.isEmpty() ? kPlaylistTrackId : clicked->key;
    // A new direction alone keeps the ranks, because sortRows() just compares them the other way
    // round.
    if (key != m_sortKey)
        m_ranked = false;
    m_sortKey = key;
    m_ascending = m_directions[slot];
    refilter();
}

const TrackRecord& TrackTable::trackOf(const Row& row) const
{
    const auto& tracks = m_lists[std::size_t(row.list)].tracks;
    return row.position < tracks.size() ? tracks.at(row.position) : emptyTrack();
}

// Fills the texts of one list on first use. A list counts as filled when the sizes agree, so a
// change that keeps the number of tracks goes unnoticed here and needs forgetTexts().
const std::vector<QString>& TrackTable::haystacks(int list)
{
    std::vector<QString>& texts = m_haystacks[std::size_t(list)];
    const QList<TrackRecord>& tracks = m_lists[std::size_t(list)].tracks;
    if (texts.size() != std::size_t(tracks.size())) {
        texts.clear();
        texts.reserve(std::size_t(tracks.size()));
        QString joined;
        for (const TrackRecord& track : tracks) {
            joined.truncate(0);
            for (int k = 0; k < 6; ++k) {
                // The separator after each text stops a filter from matching across two fields:
                // artist "AB" and album "CD" don't match "BC".
                if (track.contains(filterKey(k)))
                    joined += track.text(filterKey(k)) + kSeparator;
            }
            texts.push_back(joined.toCaseFolded());
        }
    }
    return texts;
}

void TrackTable::forgetTexts(int list)
{
    m_haystacks[std::size_t(list)].clear();
    m_ranked = false;
}

// Gives the tracks of the current source one whole number each, so that sorting compares numbers
// instead of texts. It runs from sortRows() when m_ranked is false, and its result holds until the
// lists, the source or the sort key change.
void TrackTable::rankTracks()
{
    m_ranks.assign(m_lists.size(), {});
    m_ranked = true;
    QList<int> ranked = m_folderMode ? QList<int>{0} : m_chosenLists;
    // Drops the same indexes rebuild() skips, so a row that gets shown has a rank to look up.
    ranked.removeIf([this](int list) { return list < 0 || list >= int(m_lists.size()); });

    TrackOrder order(m_sortKey);
    const TrackRecord::Key sortKey(m_sortKey), album(u"Album"), disc(u"Disc Number"), discTag(u"DiscNumber"),
        number(u"Track Number"), numberTag(u"TrackNumber"), location(u"Location"), path(u"Path");
    std::vector<const TrackRecord*> tracks;
    for (int list : std::as_const(ranked)) {
        for (const TrackRecord& track : std::as_const(m_lists[std::size_t(list)].tracks)) {
            TrackOrder::Track entry{track.text(sortKey)};
            // Album, disc and track number are read just for sort keys whose ties are settled by
            // them.
            if (order.tiesByAlbum()) {
                entry.album = track.text(album);
                entry.disc = numberOf(track, disc, discTag);
                entry.number = numberOf(track, number, numberTag);
            }
            // `order` and `tracks` must grow together: places() asks for a location by the index
            // at which the entry was added.
            order.add(entry);
            tracks.push_back(&track);
        }
    }
    const std::vector<int> places = order.places([&](std::size_t k) {
        return tracks[k]->contains(location) ? tracks[k]->view(location) : tracks[k]->view(path);
    });
    // Tracks that tie to the end (one track in two playlists) share a rank.
    std::size_t k = 0;
    // Walks the lists in the same order as the loop above, which is what makes k point at the
    // right track.
    for (int list : std::as_const(ranked)) {
        std::vector<int>& ranks = m_ranks[std::size_t(list)];
        ranks.resize(std::size_t(m_lists[std::size_t(list)].tracks.size()));
        for (int& rank : ranks)
            rank = places[k++];
    }
}

// Valid only while m_selected, m_rows and m_lists still belong together, so it has to run before
// one of them is changed.
QSet<QString> TrackTable::selectedIdentities() const
{
    QSet<QString> identities;
    const TrackRecord::Key identity(m_identityKey);
    for (int row : m_selected)
        identities.insert(trackOf(m_rows[std::size_t(row)]).text(identity));
    return identities;
}

void TrackTable::refilter()
{
    rebuild(selectedIdentities());
}

// Collects the matching rows in list order, numbers them, sorts them and then restores the
// selection. The caller passes the identities in, because the old rows are gone after the first
// line.
void TrackTable::rebuild(const QSet<QString>& remembered)
{
    m_rows.clear();
    int number = 0;
    const QString folded = m_filter.toCaseFolded();
    // A filter that contains the separator could match across fields, so it is treated as no
    // filter.
    const bool filtering = !folded.isEmpty() && !folded.contains(kSeparator);
    const auto matches = [&](int list, int position) {
        return !filtering || haystacks(list)[std::size_t(position)].contains(folded);
    };
    if (m_folderMode) {
        if (!m_lists.empty()) {
            const auto& tracks = m_lists.front().tracks;
            const TrackRecord::Key pathKey(u"Path");
            for (const QString& folder : std::as_const(m_chosenFolders)) {
                const QString prefix = folderPrefix(folder);
                for (int i = 0; i < tracks.size(); ++i) {
                    // The number counts matching rows before sorting: if just the second and
                    // fourth track match, they get 0 and 1. A track that fails the filter uses up
                    // no number.
                    if (tracks.at(i).text(pathKey).startsWith(prefix) && matches(0, i))
                        m_rows.push_back({0, i, number++});
                }
            }
        }
    } else {
        for (int list : std::as_const(m_chosenLists)) {
            if (list < 0 || list >= int(m_lists.size()))
                continue;
            const auto& tracks = m_lists[std::size_t(list)].tracks;
            for (int i = 0; i < tracks.size(); ++i) {
                if (matches(list, i))
                    m_rows.push_back({list, i, number++});
            }
        }
    }
    // Sorting comes before the selection is restored, because m_selected holds row indexes of the
    // sorted order.
    sortRows();
    m_selected.clear();
    if (!remembered.isEmpty()) {
        const TrackRecord::Key identity(m_identityKey);
        for (int row = 0; row < rowCount(); ++row) {
            // Goes by identity, so when a track stands in two chosen playlists and one copy was
            // selected, both copies are selected afterwards.
            if (remembered.contains(trackOf(m_rows[std::size_t(row)]).text(identity)))
                m_selected.append(row);
        }
    }
}

void TrackTable::sortRows()
{
    if (m_rows.empty())
        return;
    // Rows arrive in number order, so this key needs no ranks: descending is the plain reverse.
    if (m_sortKey == kPlaylistTrackId) {
        if (!m_ascending)
            std::reverse(m_rows.begin(), m_rows.end());
        return;
    }
    if (!m_ranked)
        rankTracks();
    const auto rank = [this](const Row& row) {
        return m_ranks[std::size_t(row.list)][std::size_t(row.position)];
    };
    const bool ascending = m_ascending;
    // Stable, so tracks of equal rank stay in number order in both directions. Ranks 2, 1, 1 for
    // rows 0, 1, 2 give 1, 2, 0 ascending and 0, 1, 2 descending.
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const Row& a, const Row& b) {
        return ascending ? rank(a) < rank(b) : rank(a) > rank(b);
    });
}

QString TrackTable::text(int row, const QString& identifier) const
{
    if (row < 0 || row >= rowCount())
        return QString();
    const TrackColumn* shown = column(identifier);
    if (!shown)
        return QString();
    if (shown->key.isEmpty())
        return QString::asprintf("%i", row + 1);
    return trackOf(m_rows[std::size_t(row)]).text(shown->key);
}

QVariantMap TrackTable::record(int row) const
{
    // Unlike text(), which returns an empty string for a row out of range, at() throws here.
    const Row& r = m_rows.at(std::size_t(row));
    QVariantMap record = trackOf(r).toMap();
    const QString& name = m_lists[std::size_t(r.list)].playlistName;
    if (!name.isNull())
        record.insert(QStringLiteral("PlayList Name"), name);
    // Replaces a value the track itself holds under this key, so the record carries the number
    // from the last rebuild.
    record.insert(kPlaylistTrackId, r.number);
    return record;
}

void TrackTable::setSelectedRows(QList<int> rows)
{
    // Leaves m_selected ascending, without repeats and within the rows; selectedIdentities()
    // indexes m_rows with it unchecked.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.removeIf([this](int row) { return row < 0 || row >= rowCount(); });
    m_selected = std::move(rows);
}

QList<int> TrackTable::artworkRows() const
{
    if (!m_selected.isEmpty())
        return m_selected;
    QList<int> rows;
    if (hasChosenSource()) {
        for (int row = 0; row < std::min(rowCount(), kMaxRecords); ++row)
            rows.append(row);
    }
    return rows;
}

QVariantList TrackTable::getData() const
{
    QVariantList records;
    const QList<int> rows = artworkRows();
    for (int row : rows) {
        // A selection comes back from artworkRows() at full length, so the limit has to be applied
        // here.
        if (records.size() == kMaxRecords)
            break;
        records.append(record(row));
    }
    return records;
}

QVariantList TrackTable::artworks(const std::function<QVariantList(const QVariantMap&)>& picturesOf) const
{
    QVariantList artworks;
    for (int row : artworkRows()) {
        // The limit counts pictures, not rows: a track with three pictures uses three places, one
        // without uses none. Testing here also spares the call to picturesOf once the places are
        // gone.
        if (artworks.size() >= kMaxRecords)
            break;
        const QVariantMap track = record(row);
        const QVariantList pictures = picturesOf(track);
        const QString name = track.value(kTrackName).toString();
        for (int i = 0; i < pictures.size() && artworks.size() < kMaxRecords; ++i) {
            artworks.append(
                QVariantMap{{QStringLiteral("name"), name + QString::number(row) + QString::number(i)},
                            {QStringLiteral("hint"), name},
                            {QStringLiteral("image"), pictures.at(i)}});
        }
    }
    return artworks;
}

bool TrackTable::canReorder() const
{
    const int chosen = m_folderMode ? int(m_chosenFolders.size()) : int(m_chosenLists.size());
    return chosen == 1 && m_sortKey == kPlaylistTrackId;
}

// Works out the target as a position in the full list, then copies the list once, putting the
// dragged tracks in at the target and leaving them out where they stood. Tracks hidden by the
// filter keep their order among those not moved.
bool TrackTable::moveRows(QList<int> draggedRows, int dropRow)
{
    if (!canReorder() || draggedRows.isEmpty() || dropRow < 0 || dropRow > rowCount())
        return false;
    // One row out of range refuses the whole drop, before the list is touched.
    for (int row : std::as_const(draggedRows)) {
        if (row < 0 || row >= rowCount())
            return false;
    }
    const int list = m_folderMode ? 0 : m_chosenLists.front();
    if (list >= int(m_lists.size()))
        return false;
    QList<TrackRecord>& tracks = m_lists[std::size_t(list)].tracks;
    // Where the tracks land in the full list: before the track shown at the
    // drop row in the order shown (with a descending order, after it).
    int target = 0;
    // Ascending A B C D with a drop on row 2 gives target 2. Descending, the rows read D C B A,
    // and a drop on row 1 (C, position 2) gives 3, between C and D.
    if (dropRow < rowCount())
        target = positionOf(dropRow) + (m_ascending ? 0 : 1);
    else if (rowCount() > 0)
        target = positionOf(rowCount() - 1) + (m_ascending ? 1 : 0);
    QList<int> positions;
    for (int row : std::as_const(draggedRows)) {
        if (!positions.contains(positionOf(row)))
            positions.append(positionOf(row));
    }
    const QSet<int> moving(positions.begin(), positions.end());
    // Taken while the rows still match the list; after the move the same positions hold other
    // tracks.
    const QSet<QString> remembered = selectedIdentities();
    QList<TrackRecord> moved;
    for (int position : std::as_const(positions))
        moved.append(tracks.at(position));
    QList<TrackRecord> reordered;
    reordered.reserve(tracks.size());
    // The target counts positions of the old list, so nothing is subtracted for tracks taken out:
    // moving A of A B C D to 2 gives B A C D. The loop runs one step past the end so that a target
    // equal to the size is reached.
    for (int i = 0; i <= tracks.size(); ++i) {
        if (i == target)
            reordered.append(moved);
        if (i < tracks.size() && !moving.contains(i))
            reordered.append(tracks.at(i));
    }
    tracks = std::move(reordered);
    // The number of tracks is the same as before, so haystacks() would keep the old texts, and the
    // ranks go by position too.
    forgetTexts(list);
    rebuild(remembered);
    return true;
}

} // namespace sw
