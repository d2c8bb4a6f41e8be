#pragma once
// The photo pane ("iPhoto"): pictures and their titles from the photo
// library's albums, through the album popup and the photo-album sheet, or
// from any folder of picture files. The album tab shows the chosen album or
// the sheet's last import in the photo-library grid (a drag carries the
// library's picture, as the canvas takes it from the catalogues), the folder
// tab the chosen folder's pictures; the titles go formatted into the preview. PhotoPaneModel holds the rules;
// the pane keeps the base's model in step with it.

#include "import/PhotoPaneModel.h"
#include "import/ui/CCDImportMediaController.h"

#include <QPointer>

#include <memory>

namespace Ui {
class ImportPhoto;
}
namespace sw {
class CiPhotoCatalog;
}
class CCDiPhotoImportDialog;
class CCScrollViewWithText;
class CCDImportPicturesAccViewController;
class ImportPictureArea;
class QComboBox;
class QTabWidget;
class QThreadPool;

class CCDImportPhotoController : public CCDImportMediaController
{
    Q_OBJECT
public:
    explicit CCDImportPhotoController(QObject* parent = nullptr);
    ~CCDImportPhotoController() override;

    const PhotoPaneModel& photoModel() const { return m_photo; }

    // The album sheet, made on first use, shown over the pane's window.
    void iPhotoButton();
    CCDiPhotoImportDialog* iPhotoDialog() const;
    // The album popup rebuilt from the shared library reader.
    void filliPhotoCategoryPopup();
    // An item of the album popup chosen.
    void iPhotoCategoryPopup(int item);
    // A folder of pictures chosen and imported.
    void customFolderButton();
    // The folder to import; empty when none was chosen. The panel carries the
    // refill check box.
    QString browseDirectory();
    CCDImportPicturesAccViewController* importPicturesAccView() const
    {
        return m_importPicturesAccView.get();
    }
    // The photo library has been read and the album popup filled.
    bool isLibraryLoaded() const { return m_libraryLoaded; }

    void updateControls() override;
    void directoryImportSheetDidEnd(QWidget* window, int result, CCDImportDialogController* sheet) override;

    QVariantList getArtWorks() const override { return m_photo.getArtWorks(); }

    QComboBox* categoryPopup() const;
    QTabWidget* tabView() const;
    sw::CiPhotoCatalog* iPhotoCatalog() const { return m_iPhotoCatalog; }
    // The album grid's scroll view: its empty-state text shows while the grid holds no pictures.
    CCScrollViewWithText* scrollViewiPhoto() const;
    ImportPictureArea* customFolderCatalog() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitTabTitles();
    void pullModel();
    void pushModel();
    void showCategoryItems();
    void showAlbumGrid(const PhotoPaneModel::AlbumGridChange& change);
    void showAlbumPictures(const QStringList& keys);
    void selectFormatInPopup();
    void loadLibrary();
    void libraryLoaded();

    std::unique_ptr<Ui::ImportPhoto> m_ui;
    sw::CiPhotoCatalog* m_iPhotoCatalog;
    PhotoPaneModel m_photo;
    QPointer<CCDiPhotoImportDialog> m_iPhotoDialog;
    std::unique_ptr<CCDImportPicturesAccViewController> m_importPicturesAccView;
    std::unique_ptr<QThreadPool> m_pool;
    bool m_libraryLoaded = false;
};
