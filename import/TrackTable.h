#pragma once
// The track table the music sheets share (library, audio folder, audio CD),
// without widgets: the track lists of the sheet's outline, the rows shown for
// the chosen lists or folders under the filter, sorting by column slots with a
// direction per slot, the selection kept across refilters, the records handed
// to the pane and drag reordering. Main thread only.
//
// Rows refer to their track by list and position; a row's map is made only
// when it is returned: the stored track with "PlayList Name" (when the list
// has a name to give) and "Playlist Track ID", its number in the last filtering.
//
// Rows sort in the order of TrackOrder.

#include "import/TrackRecord.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <vector>

namespace sw {

struct TrackColumn
{
    QString identifier; // the table column's identifier
    QString key;        // the record key shown and sorted by ("" for the row number)
    int slot = 6;       // the sort slot and its direction flag
};

struct TrackList
{
    QString playlistName; // given to its records as "PlayList Name" when not null
    QList<TrackRecord> tracks;
};

class TrackTable
{
public:
    // Rows are numbered, sorted and reordered by this key.
    static const QString kPlaylistTrackId; // "Playlist Track ID"
    static constexpr int kMaxRecords = 400;

    // "number", "name", "duration", "artist", "album", "year" (5), "composer" (6).
    static QList<TrackColumn> libraryColumns();
    // As the library's, with "composer" in slot 5, and "year" and "File Name" sharing slot 6.
    static QList<TrackColumn> folderColumns();

    // `identityKey` keeps the selection across refilters: "Track ID" or "Path".
    TrackTable(QList<TrackColumn> columns, QString identityKey);

    // ---- content ------------------------------------------------------------
    // Replaces the lists (a new load); the filter, the sort state and the
    // selection's identities survive.
    void setLists(std::vector<TrackList> lists);
    const std::vector<TrackList>& lists() const { return m_lists; }
    // The lists whose tracks are shown (the outline's selected playlists), in
    // ascending order; indexes past the lists are ignored.
    void setChosenLists(QList<int> lists);
    // Folder mode: the tracks of list 0 whose "Path" lies in one of these
    // folders (a folder inside another chosen one adds nothing).
    void setChosenFolders(QStringList folders);
    bool hasChosenSource() const;

    // ---- filter and sort ----------------------------------------------------
    // Matches inside "Name", "Total Time", "Artist", "Album", "Composer" or
    // "Year", ignoring case; empty shows all.
    void setFilter(const QString& filter);
    QString filter() const { return m_filter; }
    // A click on a column header: the same slot again flips its direction.
    void clickColumn(const QString& identifier);
    QString sortKey() const { return m_sortKey; }
    bool sortAscending() const { return m_ascending; }
    int lastClickedSlot() const { return m_lastClickedSlot; }
    bool slotAscending(int slot) const { return m_directions.value(slot, true); }
    // Rebuilds the rows (called by the setters above).
    void refilter();

    // ---- rows ---------------------------------------------------------------
    int rowCount() const { return int(m_rows.size()); }
    // What a cell shows: the row number from 1 for "number", "" for unknown columns.
    QString text(int row, const QString& identifier) const;
    QVariantMap record(int row) const;
    // The list and position of a row's track.
    int listOf(int row) const { return m_rows.at(std::size_t(row)).list; }
    int positionOf(int row) const { return m_rows.at(std::size_t(row)).position; }

    // ---- selection ----------------------------------------------------------
    void setSelectedRows(QList<int> rows);
    QList<int> selectedRows() const { return m_selected; }

    // The selected rows' records in row order, else (with a chosen list or
    // folder) the first rows', at most kMaxRecords.
    QVariantList getData() const;
    // The rows getArtWorks walks: the selected ones, else the first kMaxRecords
    // shown when a list or folder is chosen.
    QList<int> artworkRows() const;
    // Artwork records ("name", "hint", "image") for the pictures that
    // `picturesOf` gives for each walked row's record, at most kMaxRecords.
    QVariantList artworks(const std::function<QVariantList(const QVariantMap&)>& picturesOf) const;

    // ---- drag reordering ----------------------------------------------------
    // Offered with one list (or folder) chosen and the rows in number order.
    bool canReorder() const;
    // Moves the tracks of the dragged rows (their positions in the list, each
    // copy on its own) before the track of the row shown at `dropRow` (after
    // the last shown one when `dropRow` is the row count); false when refused.
    bool moveRows(QList<int> draggedRows, int dropRow);

private:
    struct Row
    {
        int list = 0;
        int position = 0;
        int number = 0;
    };

    const TrackRecord& trackOf(const Row& row) const;
    const TrackColumn* column(const QString& identifier) const;
    const std::vector<QString>& haystacks(int list);
    void forgetTexts(int list);
    // The place of each track of the lists rows come from in the sort key's
    // order (ties broken), made when first needed.
    void rankTracks();
    QSet<QString> selectedIdentities() const;
    void rebuild(const QSet<QString>& remembered);
    void sortRows();

    QList<TrackColumn> m_columns;
    QString m_identityKey;
    std::vector<TrackList> m_lists;
    QList<int> m_chosenLists;
    QStringList m_chosenFolders;
    bool m_folderMode = false;
    QString m_filter;
    QString m_sortKey;
    bool m_ascending = true;
    int m_lastClickedSlot = 0;
    QList<bool> m_directions;
    std::vector<Row> m_rows;
    // Per list and track, made when first needed: the six filter texts case-
    // folded and joined, and the track's place in the order of the sort key
    // (for the lists rows come from; empty until ranked).
    std::vector<std::vector<QString>> m_haystacks;
    std::vector<std::vector<int>> m_ranks;
    bool m_ranked = false;
    QList<int> m_selected;
};

} // namespace sw
