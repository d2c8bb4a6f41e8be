#pragma once
// The photo-album import sheet: the photo library's album tree beside a grid
// of the selected albums' pictures. The library is read again on the
// background loader when the sheet first shows (and on updateSource); the
// import takes the selected pictures' captions and paths, or those of the
// first 400 pictures when none is selected.

#include "import/ui/CCDImportDialogController.h"

#include <QIcon>

#include <memory>

namespace Ui {
class iPhotoImportDialog;
}
namespace sw {
class CiPhotoImportModel;
struct CiPhotoAlbum;
} // namespace sw
class CiPhotoCatalogForDialog;
class QLabel;
class QTreeWidgetItem;

class CCDiPhotoImportDialog : public CCDImportDialogController
{
    Q_OBJECT
public:
    explicit CCDiPhotoImportDialog(QWidget* parent = nullptr);
    ~CCDiPhotoImportDialog() override;
    static CCDiPhotoImportDialog& sharediPhotoImportDialog();

    int tag() const override { return 1; }
    bool isImported() const override;
    QVariantList getData() const override;
    QVariantList getArtWorks() const override;
    QStringList selectedImageKeys() const;

    // The album tree and picture grid, which the new-document assistant puts in its own page;
    // asking for them leaves them where they are.
    QWidget* getView() const;

    void beginSheetModalForWindow(QWidget* window, ImportSheetDelegate* delegate) override;
    // Reads the library on the loader unless a run is in progress.
    void loadDataFromiPhoto();
    void updateSource() { loadDataFromiPhoto(); }
    // The window holding the sheet's content was updated: the tree follows a
    // library another sheet has read since, keeping the chosen rows.
    Q_INVOKABLE void windowDidUpdate(QObject* window);
    // After a read: the tree rebuilt, the first album selected.
    void updateControls() override;
    // The selected albums into the grid.
    void updateFilteredAll();

    // Why no album is listed (no library on this machine, or one that cannot
    // be read); empty while albums are listed.
    QString emptyStateText() const;

    CiPhotoCatalogForDialog* catalog() const { return m_pictCatalog; }
    sw::CiPhotoImportModel& model() const { return *m_model; }
    // The tree's icon for an "Album Type".
    QIcon iconForAlbumType(const QString& albumType) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void reloadTree();
    void addAlbums(QTreeWidgetItem* parent, const std::vector<const sw::CiPhotoAlbum*>& albums, int depth);
    void albumOutlineClick();

    std::unique_ptr<Ui::iPhotoImportDialog> m_ui;
    std::unique_ptr<sw::CiPhotoImportModel> m_model;
    CiPhotoCatalogForDialog* m_pictCatalog = nullptr;
    QLabel* m_emptyState = nullptr;
    // Keeps the nodes the tree's items point to alive.
    std::shared_ptr<const std::vector<const sw::CiPhotoAlbum*>> m_albumsTree;
    QHash<QString, QIcon> m_icons;
    bool m_bLaunched = false;
};
