#include "import/MusicFolderSheetModel.h"

#include "import/ImportStop.h"

#include <QFileInfo>

MusicFolderSheetModel::MusicFolderSheetModel()
    : m_table(sw::TrackTable::folderColumns(), QStringLiteral("Path"))
{
}

MusicFolderSheetModel::Scan MusicFolderSheetModel::scan(const QString& folder,
                                                        const sw::CCDMusicFolderItem::Stop& stop)
{
    Scan result;
    result.rootFolder = folder;
    result.root = sw::CCDMusicFolderItem::scan(folder, result.files, sw::importStopOr(stop));
    return result;
}

void MusicFolderSheetModel::takeScan(Scan scan)
{
    m_scan = std::move(scan);
    m_table.setLists({sw::TrackList{QString(), sw::TrackRecord::fromMaps(m_scan.files)}});
    m_scan.files.clear(); // the table holds the list, and reorders it
    m_table.setChosenFolders({});
}

bool MusicFolderSheetModel::needsFolder() const
{
    return m_scan.rootFolder.isEmpty() || !QFileInfo(m_scan.rootFolder).isDir();
}

void MusicFolderSheetModel::selectFolders(const QList<const sw::CCDMusicFolderItem*>& folders)
{
    QStringList paths;
    for (const sw::CCDMusicFolderItem* folder : folders) {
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
