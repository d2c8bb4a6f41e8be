#pragma once
// The audio-folder sheet without widgets: the scanned folder tree, the sheet's
// own list of track records, and the track table of the selected folders.
// The scan runs on the loader's worker (scan) and is taken on the main thread
// (takeScan).

#include "import/CCDMusicFolderItem.h"
#include "import/ImportSheet.h"
#include "import/TrackTable.h"

#include <memory>

class MusicFolderSheetModel : public ImportSheet
{
public:
    struct Scan
    {
        QString rootFolder;
        std::shared_ptr<sw::CCDMusicFolderItem> root;
        QList<QVariantMap> files;
        QStringList passedOver; // extensions of the audio files in other formats
    };

    MusicFolderSheetModel();

    // Worker: scans the folder and its subfolders; `stop` as in MusicLibrarySheetModel::load.
    static Scan scan(const QString& folder, const sw::CCDMusicFolderItem::Stop& stop);
    // Main thread: replaces the tree and the list; filter and sort state survive.
    void takeScan(Scan scan);

    const QString& rootFolder() const { return m_scan.rootFolder; }
    const sw::CCDMusicFolderItem* root() const { return m_scan.root.get(); }
    // Whether showing the sheet asks for a folder: none known, or it is gone.
    bool needsFolder() const;
    // What the sheet says in place of its lists when the folder holds no file it
    // reads; empty otherwise.
    QString emptyNote() const;

    // The outline's selection, as folder items (none stands for the root).
    void selectFolders(const QList<const sw::CCDMusicFolderItem*>& folders);
    sw::TrackTable& table() { return m_table; }
    const sw::TrackTable& table() const { return m_table; }

    int tag() const override { return 2; }
    QVariantList getData() const override { return m_table.getData(); }
    // The pictures each record's tags gave during the scan.
    QVariantList getArtWorks() const override;
    bool automaticallyRearrangeDataHolders() const override { return m_rearrange; }
    void setAutomaticallyRearrangeDataHolders(bool on) { m_rearrange = on; }

private:
    Scan m_scan;
    sw::TrackTable m_table;
    bool m_rearrange = false;
};
