/*
 * Runs a pane with two picture sources, photo-library albums and a plain folder, and keeps two
 * copies of the pane state in step. The handlers for the popup, the sheet and the folder button
 * share one path: pullModel, one call on m_photo that decides, pushModel, then the widgets are
 * redrawn from m_photo. The library is first touched on a worker thread, and a queued call to
 * libraryLoaded brings control back to the pane's thread to fill the album popup. The import
 * handlers announce new data once the widgets are up to date and ask for a refill of the data
 * holders last.
 */
#include "import/ui/CCDImportPhotoController.h"

#include "catalogues/CiPhoto.h"
#include "import/ImportFormats.h"
#include "import/ui/BundleIcons.h"
#include "import/ui/CCDImportPicturesAccViewController.h"
#include "import/ui/CCDiPhotoImportDialog.h"
#include "import/ui/ImportPictureArea.h"
#include "import/ui/SourceTitles.h"
#include "platform/Defaults.h"
#include "platform/ui/DialogRunner.h"
#include "views/CCScrollViewWithText.h"
#include "views/CiPhotoCatalog.h"

#include "ui_ImportPhoto.h"

#include <QEvent>
#include <QStyle>
#include <QTabBar>
#include <QThreadPool>

namespace {

sw::Defaults& defaults()
{
    return sw::Defaults::standard();
}

QStringList albumTreeNames()
{
    return sw::CiPhoto::sharedInstance().albumsTreeNodeNames();
}

} // namespace

CCDImportPhotoController::CCDImportPhotoController(QObject* parent)
    : CCDImportMediaController(ImportFormats::PhotoPane, parent), m_ui(std::make_unique<Ui::ImportPhoto>()),
      m_iPhotoCatalog(new sw::CiPhotoCatalog), m_photo(defaults())
{
    auto* view = new QWidget;
    m_ui->setupUi(view);
    m_iPhotoCatalog->setObjectName(QStringLiteral("_iPhotoCatalog"));
    m_iPhotoCatalog->installInScrollArea(m_ui->_scrollViewiPhoto);
    m_ui->_customFolderCatalog->setEmptyStateText(tr("No Images"));
    // A click puts the picture into the selected pictures, or in as a new one, as in the catalogues.
    m_ui->_customFolderCatalog->grid()->setAction(QStringLiteral("replaceImage:"));
    m_iPhotoCatalog->setAction(QStringLiteral("replaceImageiPhoto:"));
    pushModel();
    setUpPane({.view = view,
               .splitView = m_ui->_splitView,
               .formatsPopUp = m_ui->_importDataFormatsPopUp,
               .fieldTable = m_ui->_fieldTable,
               .picturesShare = 3});

    connect(m_ui->_iPhotoButton, &QPushButton::clicked, this, &CCDImportPhotoController::iPhotoButton);
    connect(m_ui->_customFolderButton, &QPushButton::clicked, this,
            &CCDImportPhotoController::customFolderButton);
    // Qt emits activated for a user's choice and not for setCurrentIndex, so the handler can
    // correct the popup without calling itself.
    connect(m_ui->_iPhotoCategoryPopup, &QComboBox::activated, this,
            &CCDImportPhotoController::iPhotoCategoryPopup);

    m_ui->_tabView->setTabText(0, sw::SourceTitles::photoLibrary());
    m_ui->_tabView->setTabIcon(0, sw::bundleIcon(QStringLiteral("library")));
    m_ui->_tabView->setElideMode(Qt::ElideNone);
    m_ui->_tabView->installEventFilter(this);
    m_ui->_tabView->setCurrentIndex(1);
    updateControls();
    loadLibrary();
    loadObjectViewHeight();
}

bool CCDImportPhotoController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->_tabView && event->type() == QEvent::Resize)
        fitTabTitles();
    return CCDImportMediaController::eventFilter(watched, event);
}

void CCDImportPhotoController::fitTabTitles()
{
    // Whole titles first: the library's icon shows only where both tabs have room for it.
    QTabBar* bar = m_ui->_tabView->tabBar();
    const int icon = bar->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, bar);
    // The icon size goes back to normal before measuring: sizeHint then counts the icon, and a
    // pane made wider gets its icon back. If the bar wants 260 pixels with the icon and the tab
    // widget has 240, the size drops to 0 by 0; at 280 the icon stays.
    bar->setIconSize(QSize(icon, icon));
    if (bar->sizeHint().width() > m_ui->_tabView->width())
        bar->setIconSize(QSize(0, 0));
}

// A large library takes a while to read: the pane shows at once and its album
// popup is filled once the read is done. Until then the popup is left alone, so
// the remembered album is not given up for want of albums.
void CCDImportPhotoController::loadLibrary()
{
    m_ui->_iPhotoCategoryPopup->setEnabled(false);
    m_pool = std::make_unique<QThreadPool>();
    m_pool->setMaxThreadCount(1);
    // The destructor waits for the pool, so the worker never outlives the pane.
    m_pool->start([this] {
        sw::CiPhoto::sharedInstance();
        // Queued, because libraryLoaded touches widgets and must run on the pane's thread. Qt
        // drops the call if the pane is destroyed before it is delivered.
        QMetaObject::invokeMethod(this, &CCDImportPhotoController::libraryLoaded, Qt::QueuedConnection);
    });
}

void CCDImportPhotoController::libraryLoaded()
{
    m_libraryLoaded = true;
    m_ui->_tabView->setTabText(0, sw::SourceTitles::photoLibrary());
    m_ui->_iPhotoCategoryPopup->setEnabled(true);
    // With no photo library on this machine the album sheet has nothing to
    // show: its button says where the pane looked.
    const QString missing = sw::CiPhoto::missingLibraryText();
    m_ui->_iPhotoButton->setEnabled(missing.isEmpty());
    m_ui->_iPhotoButton->setToolTip(missing);
    filliPhotoCategoryPopup();
}

CCDImportPhotoController::~CCDImportPhotoController()
{
    m_pool->waitForDone();
    // The QPointer is null when the sheet has already gone with the window it was parented to, and
    // deleting null does nothing.
    delete m_iPhotoDialog.data();
}

CCDiPhotoImportDialog* CCDImportPhotoController::iPhotoDialog() const
{
    return m_iPhotoDialog;
}

QComboBox* CCDImportPhotoController::categoryPopup() const
{
    return m_ui->_iPhotoCategoryPopup;
}

QTabWidget* CCDImportPhotoController::tabView() const
{
    return m_ui->_tabView;
}

CCScrollViewWithText* CCDImportPhotoController::scrollViewiPhoto() const
{
    return m_ui->_scrollViewiPhoto;
}

ImportPictureArea* CCDImportPhotoController::customFolderCatalog() const
{
    return m_ui->_customFolderCatalog;
}

// The base's model drives the format popup and the preview; the photo model
// the album and folder rules. Each change on one side is copied to the other.
void CCDImportPhotoController::pullModel()
{
    // The assignment goes through the base type, so just the ImportPaneModel part is overwritten;
    // the album and folder state in m_photo stays. A handler that skipped this step would let its
    // pushModel undo changes made on the base's side, such as another format chosen.
    static_cast<ImportPaneModel&>(m_photo) = model();
}

void CCDImportPhotoController::pushModel()
{
    model() = static_cast<const ImportPaneModel&>(m_photo);
}

void CCDImportPhotoController::iPhotoButton()
{
    if (!m_iPhotoDialog) {
        // The sheet is a child of the pane's window; if that window takes it along, m_iPhotoDialog
        // turns null and the next click makes a new sheet.
        m_iPhotoDialog = new CCDiPhotoImportDialog(view() ? view()->window() : nullptr);
        m_iPhotoDialog->setObjectName(QStringLiteral("iPhotoImportDialog"));
    }
    m_iPhotoDialog->beginSheetModalForWindow(view() ? view()->window() : nullptr, this);
}

void CCDImportPhotoController::filliPhotoCategoryPopup()
{
    pullModel();
    const PhotoPaneModel::AlbumGridChange change = m_photo.fillCategoryPopup(albumTreeNames(), defaults());
    pushModel();
    showCategoryItems();
    showAlbumGrid(change);
    m_ui->_tabView->setCurrentIndex(0);
}

void CCDImportPhotoController::iPhotoCategoryPopup(int item)
{
    pullModel();
    const PhotoPaneModel::AlbumGridChange change = m_photo.iPhotoCategoryPopup(item, defaults());
    pushModel();
    m_ui->_iPhotoCategoryPopup->setCurrentIndex(m_photo.selectedCategoryItem());
    showAlbumGrid(change);
    updateControls();
}

void CCDImportPhotoController::showCategoryItems()
{
    QComboBox* popup = m_ui->_iPhotoCategoryPopup;
    // Clearing and refilling move the current index by themselves; blocked, the popup does not
    // report choices nobody made.
    const QSignalBlocker block(popup);
    popup->clear();
    for (const QString& title : m_photo.categoryItems()) {
        // A separator takes a row of its own, which keeps popup rows equal to model positions:
        // with the titles A, empty, B, the item B is row 2 in both.
        if (title.isEmpty())
            popup->insertSeparator(popup->count());
        else
            popup->addItem(title);
    }
    popup->setCurrentIndex(m_photo.selectedCategoryItem());
}

void CCDImportPhotoController::showAlbumGrid(const PhotoPaneModel::AlbumGridChange& change)
{
    // ImportResult shows the keys the model keeps from the sheet, Album asks the library for the
    // named album's keys, and None leaves the grid as it is. An album the library gives no keys
    // for empties the grid.
    switch (change.kind) {
    case PhotoPaneModel::AlbumGridChange::ImportResult:
        showAlbumPictures(m_photo.selectedImageKeys());
        break;
    case PhotoPaneModel::AlbumGridChange::Album:
        showAlbumPictures(sw::CiPhoto::sharedInstance().imageKeys(change.album).value_or(QStringList()));
        break;
    case PhotoPaneModel::AlbumGridChange::None:
        break;
    }
}

void CCDImportPhotoController::showAlbumPictures(const QStringList& keys)
{
    m_iPhotoCatalog->loadPicturesWithKeys(keys);
    // Counted in the grid after loading and not from keys, so the empty text follows what is
    // really shown.
    m_ui->_scrollViewiPhoto->setDrawEmptyString(m_iPhotoCatalog->imagesCount() == 0);
}

void CCDImportPhotoController::selectFormatInPopup()
{
    QComboBox* popup = formatsPopUp();
    if (!popup)
        return;
    // The popup lists the formats in order, separators included.
    const QList<ImportFormat>& formats = m_photo.dataFormats();
    int index = m_photo.selectedFormatIndex();
    // The model's index counts just while a custom folder is loaded. Otherwise the format is
    // looked up by its text and delimiter, the first match winning and separators passed over by
    // their empty description: with A, separator, B and the model holding B's pair, the loop ends
    // at index 2.
    if (index < 0 || !m_photo.isCustomFolderLoaded()) {
        index = -1;
        for (int i = 0; i < formats.size(); ++i)
            if (!formats.at(i).description.isEmpty() && formats.at(i).format == m_photo.dataFormatString() &&
                formats.at(i).delimiter == m_photo.delimiter()) {
                index = i;
                break;
            }
    }
    // With no match the index is still -1 and the popup keeps its row.
    if (index >= 0 && index < popup->count())
        popup->setCurrentIndex(index);
}

void CCDImportPhotoController::directoryImportSheetDidEnd(QWidget*, int result,
                                                          CCDImportDialogController* sheet)
{
    // Another kind of sheet casts to null: the model then gets no keys and the album grid stays as
    // it is.
    auto* albumSheet = qobject_cast<CCDiPhotoImportDialog*>(sheet);
    const QStringList keys =
        albumSheet && result != ImportSheetClosed ? albumSheet->selectedImageKeys() : QStringList();
    pullModel();
    // Only tested for null below: a source means the data holders are to be refilled.
    const ImportDataSource* refill =
        m_photo.albumSheetDidEnd(albumSheet, result, keys, albumTreeNames(), defaults());
    pushModel();
    updateFormatsMenu();
    selectFormatInPopup();
    showCategoryItems();
    if (albumSheet && result != ImportSheetClosed)
        showAlbumPictures(m_photo.selectedImageKeys());
    m_ui->_tabView->setCurrentIndex(0);
    updateControls();
    if (albumSheet && result != ImportSheetClosed)
        emit importedDataChanged();
    if (refill)
        sendToResponders(QStringLiteral("rearrangeDataHolders:"), albumSheet);
}

QString CCDImportPhotoController::browseDirectory()
{
    sw::FilePanelRequest request;
    request.name = QStringLiteral("importPicturesAccessoryView");
    request.title = tr("Choose folder");
    request.prompt = tr("Choose");
    request.choosesFolders = true;
    request.directory = m_photo.dialogDirectory();
    request.usualFolder = QStandardPaths::PicturesLocation;
    request.window = view() ? view()->window() : nullptr;
    if (!m_importPicturesAccView)
        m_importPicturesAccView = std::make_unique<CCDImportPicturesAccViewController>();
    request.accessoryView = m_importPicturesAccView->openView();
    const sw::FilePanelResult result = sw::DialogRunner::runOpenPanel(request);
    if (result.code != sw::DialogRunner::OKButton || result.paths.isEmpty())
        return QString();
    return result.paths.first();
}

void CCDImportPhotoController::customFolderButton()
{
    const QString folder = browseDirectory();
    if (folder.isEmpty())
        return;
    pullModel();
    const ImportDataSource* refill = m_photo.folderImport(folder, defaults());
    pushModel();
    // The grid reads the pictures by their "Image Path"; the folder items name them only.
    m_ui->_customFolderCatalog->setItems(m_photo.getArtWorks(), m_photo.dialogDirectory());
    updateFormatsMenu();
    selectFormatInPopup();
    m_ui->_iPhotoCategoryPopup->setCurrentIndex(m_photo.selectedCategoryItem());
    updateControls();
    // Sent after model and widgets are updated, so a receiver that asks the pane for its data gets
    // the new pictures; the refill comes after it for the same reason.
    emit importedDataChanged();
    if (refill)
        sendToResponders(QStringLiteral("rearrangeDataHolders:"), this);
}

void CCDImportPhotoController::updateControls()
{
    // The base goes first, so that the photo model has the last word on the format popup.
    CCDImportMediaController::updateControls();
    if (!m_ui->_tabView)
        return;
    m_ui->_tabView->setCurrentIndex(m_photo.selectedTab());
    if (QComboBox* popup = formatsPopUp())
        popup->setEnabled(m_photo.isFormatPopupEnabled());
}
