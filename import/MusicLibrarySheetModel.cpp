/*
 * Holds the loaded library for the sheet and keeps a track table and a picture cache in step with
 * it. load leaves the model alone; takeLibrary swaps the result in and gives the table new lists.
 * Playlists are addressed by their index in the library, so an index means something only until
 * the next takeLibrary. The methods here that change lists, filter or selection also empty the
 * cache, and getArtWorks fills it again when asked.
 */
#include "import/MusicLibrarySheetModel.h"

#include "import/AudioTagReader.h"
#include "import/ImportStop.h"

#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace {

// A static vector, so that children can return a reference even when there is nothing to list.
const std::vector<int>& noPlaylists()
{
    static const std::vector<int> none;
    return none;
}

// The pictures in the tag of a track's file, in the file's order: the library's
// "Artwork Count" only says whether to look. Each is decoded when it is shown
// or dragged; the tag is read now, for their number.
QVariantList picturesOfTrack(const QVariantMap& track)
{
    // A missing count reads as 0, which spares opening the file.
    if (track.value(QStringLiteral("Artwork Count")).toInt() <= 0)
        return {};
    const QUrl url(track.value(QStringLiteral("Location")).toString());
    // path() leaves out a host such as "localhost" and decodes escapes, so "%20" becomes a space
    // and the result can be used as a file path.
    const QString path = url.isLocalFile() || url.scheme() == QLatin1String("file") ? url.path() : QString();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    return sw::getDataFromID3Tag(path, sw::TagReading::TagsOnly).value(QStringLiteral("Images")).toList();
}

} // namespace

MusicLibrarySheetModel::MusicLibrarySheetModel()
    : m_table(sw::TrackTable::libraryColumns(), QStringLiteral("Track ID"))
{
}

std::optional<sw::MusicLibrary> MusicLibrarySheetModel::load(const sw::MusicLibraryReader::Request& request,
                                                             QString* error)
{
    // The caller's request is const, so the stop is replaced in a copy.
    sw::MusicLibraryReader::Request polled = request;
    polled.stop = sw::importStopOr(request.stop);
    return sw::MusicLibraryReader::load(polled, error);
}

bool MusicLibrarySheetModel::takeLibrary(std::optional<sw::MusicLibrary> library, bool scriptingChanged)
{
    // Counted before the old library is replaced, for the comparison at the end.
    const std::size_t before = m_library ? m_library->playlists.size() : 0;
    if (!library) {
        m_library.reset();
        m_table.setLists({});
        m_artworkCache.clear();
        return false;
    }
    // Frees the old library: pointers from playlistAt and references from children into it end
    // here.
    m_library = std::make_unique<sw::MusicLibrary>(std::move(*library));
    m_imported = true;
    m_artworkCache.clear();
    m_table.setLists(m_library->trackLists());
    // True when there are playlists and either scripting was switched or their number changed.
    // Going from 12 playlists to 12 others without a switch gives false.
    return hasPlaylists() && (scriptingChanged || m_library->playlists.size() != before);
}

const std::vector<int>& MusicLibrarySheetModel::children(int playlist) const
{
    if (!m_library)
        return noPlaylists();
    // A negative index stands for the outline's invisible root.
    if (playlist < 0)
        return m_library->topLevel;
    return playlist < int(m_library->playlists.size()) ? m_library->playlists[std::size_t(playlist)].children
                                                       : noPlaylists();
}

const sw::MusicPlaylist* MusicLibrarySheetModel::playlistAt(int playlist) const
{
    // The bounds check that the name, icon and reason lookups below rely on; they answer null with
    // an empty string. The pointer holds until the next takeLibrary.
    return m_library && playlist >= 0 && playlist < int(m_library->playlists.size())
               ? &m_library->playlists[std::size_t(playlist)]
               : nullptr;
}

QString MusicLibrarySheetModel::playlistName(int playlist) const
{
    const sw::MusicPlaylist* found = playlistAt(playlist);
    return found ? found->name() : QString();
}

QString MusicLibrarySheetModel::iconName(int playlist) const
{
    const sw::MusicPlaylist* found = playlistAt(playlist);
    return found ? found->iconName() : QString();
}

QString MusicLibrarySheetModel::unreadableWhy(int playlist) const
{
    const sw::MusicPlaylist* found = playlistAt(playlist);
    return found ? found->unreadable : QString();
}

void MusicLibrarySheetModel::selectPlaylists(const QList<int>& playlists)
{
    // The cached pictures belong to the tracks of the previous choice.
    m_artworkCache.clear();
    m_table.setChosenLists(playlists);
}

void MusicLibrarySheetModel::setFilter(const QString& filter)
{
    m_artworkCache.clear();
    m_table.setFilter(filter);
}

void MusicLibrarySheetModel::setSelectedTracks(const QList<int>& rows)
{
    m_artworkCache.clear();
    m_table.setSelectedRows(rows);
}

QVariantList MusicLibrarySheetModel::getArtWorks() const
{
    // An empty cache counts as not yet read, so tracks without pictures are looked up again at
    // each call.
    if (m_artworkCache.isEmpty())
        m_artworkCache = m_table.artworks(picturesOfTrack);
    return m_artworkCache;
}
