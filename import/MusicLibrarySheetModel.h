#pragma once
// The music-library sheet without widgets: the loaded library behind the
// outline, the track table of the selected playlists, and what the sheet hands
// the pane (records, cover pictures). The library is read on the loader's
// worker (load) and taken on the main thread (takeLibrary).

#include "import/ImportSheet.h"
#include "import/MusicLibraryReader.h"
#include "import/TrackTable.h"

#include <memory>

class MusicLibrarySheetModel : public ImportSheet
{
public:
    MusicLibrarySheetModel();

    // Worker: the whole load; none when there is no library. Without a stop
    // function of its own the request polls the environment's stop flag.
    static std::optional<sw::MusicLibrary> load(const sw::MusicLibraryReader::Request& request,
                                                QString* error = nullptr);
    // Main thread: replaces the playlists; the filter, sort state and
    // selection's track ids survive. Answers whether the outline is to select
    // its first row (the playlist count changed or scripting was switched).
    bool takeLibrary(std::optional<sw::MusicLibrary> library, bool scriptingChanged = false);
    bool isImported() const { return m_imported; }
    // A library has playlists to show; without, the sheet's empty state names
    // the library file it looked for.
    bool hasPlaylists() const { return m_library && !m_library->playlists.empty(); }

    // ---- outline ----------------------------------------------------------
    const sw::MusicLibrary* library() const { return m_library.get(); }
    // Playlist indexes: the top level, or a playlist's children.
    const std::vector<int>& children(int playlist) const;
    QString playlistName(int playlist) const;
    QString iconName(int playlist) const;
    // Why a playlist's tracks cannot be listed; empty when they can.
    QString unreadableWhy(int playlist) const;
    // The outline's selection, as playlist indexes.
    void selectPlaylists(const QList<int>& playlists);

    // ---- table ------------------------------------------------------------
    sw::TrackTable& table() { return m_table; }
    const sw::TrackTable& table() const { return m_table; }
    void setFilter(const QString& filter);
    void setSelectedTracks(const QList<int>& rows);

    // ---- the pane's requests ------------------------------------------------
    int tag() const override { return 1; }
    QVariantList getData() const override { return m_table.getData(); }
    // The covers of the tracks with a non-zero "Artwork Count" and a file at
    // their "Location": every picture of the file's tag, in its order, each an
    // sw::TagPicture decoded only when shown. Kept until the selection or the
    // filter changes.
    QVariantList getArtWorks() const override;
    bool automaticallyRearrangeDataHolders() const override { return m_rearrange; }
    void setAutomaticallyRearrangeDataHolders(bool on) { m_rearrange = on; }

private:
    const sw::MusicPlaylist* playlistAt(int playlist) const;

    std::unique_ptr<sw::MusicLibrary> m_library;
    sw::TrackTable m_table;
    mutable QVariantList m_artworkCache;
    bool m_imported = false;
    bool m_rearrange = false;
};
