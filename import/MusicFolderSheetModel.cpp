/*
 * Scans an audio folder into a tree and a flat list of tag maps, then shows that list through a
 * track table. scan touches no member and only returns its result; takeScan puts the result into
 * the model. From then on the tree in m_scan answers for folders, and the table alone holds the
 * records.
 */
#include "import/MusicFolderSheetModel.h"

#include "import/ImportStop.h"
#include "platform/Strings.h"

#include <QFileInfo>

#include <algorithm>

MusicFolderSheetModel::MusicFolderSheetModel()
    : m_table(sw::TrackTable::folderColumns(), QStringLiteral("Path"))
{
}

MusicFolderSheetModel::Scan MusicFolderSheetModel::scan(const QString& folder,
                                                        const sw::CCDMusicFolderItem::Stop& stop)
{
    Scan result;
    result.rootFolder = folder;
    result.root =
        sw::CCDMusicFolderItem::scan(folder, result.files, sw::importStopOr(stop), &result.passedOver);
    return result;
}

void MusicFolderSheetModel::takeScan(Scan scan)
{
    m_scan = std::move(scan);
    m_table.setLists({sw::TrackList{QString(), sw::TrackRecord::fromMaps(m_scan.files)}});
    m_scan.files.clear(); // the table holds the list, and reorders it
    // Folders chosen earlier are paths in the tree just replaced.
    m_table.setChosenFolders({});
}

namespace {

// "FLAC", "FLAC and OGG", "AIFF, FLAC and OGG".
QString kinds(const QStringList& names)
{
    if (names.size() < 2)
        return names.value(0);
    return swTr("%1 and %2").arg(names.mid(0, names.size() - 1).join(QStringLiteral(", ")), names.last());
}

} // namespace

QString MusicFolderSheetModel::emptyNote() const
{
    const auto& lists = m_table.lists();
    // The table is asked, not m_scan.files, which takeScan has emptied. Without a root there is no
    // folder to name, so the note stays empty.
    if (!m_scan.root || std::any_of(lists.begin(), lists.end(),
                                    [](const sw::TrackList& list) { return !list.tracks.isEmpty(); }))
        return QString();
    const QString folder = m_scan.root->name();
    if (m_scan.passedOver.isEmpty())
        return swTr("“%1” and its folders hold no MP3 or M4P files, the files Music Files reads. "
                    "Choose another folder.")
            .arg(folder);
    // Both texts go in with one arg call, so a folder whose name contains "%2" is shown as it is.
    return swTr("“%1” and its folders hold no MP3 or M4P files, the files Music Files reads; its %2 files "
                "are not read here. Choose another folder.")
        .arg(folder, kinds(m_scan.passedOver));
}

bool MusicFolderSheetModel::needsFolder() const
{
    // The disk is checked at each call, so a folder removed since the scan is noticed.
    return m_scan.rootFolder.isEmpty() || !QFileInfo(m_scan.rootFolder).isDir();
}

void MusicFolderSheetModel::selectFolders(const QList<const sw::CCDMusicFolderItem*>& folders)
{
    QStringList paths;
    for (const sw::CCDMusicFolderItem* folder : folders) {
        // A null entry selects the root's path, whereas an empty list passes on no path at all.
        const sw::CCDMusicFolderItem* item = folder ? folder : root();
        if (item)
            paths.append(item->path());
    }
    m_table.setChosenFolders(paths);
}

QVariantList MusicFolderSheetModel::getArtWorks() const
{
    return m_table.artworks(
        [](const QVariantMap& track) { return track.value(QStringLiteral("Images")).toList(); });
}
