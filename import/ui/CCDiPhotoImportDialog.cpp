/*
 * Shows a photo library as an album tree beside a picture grid and lets the user import from it. A
 * load reads the library in the background, then its delivery gives the result to the model and
 * updateControls rebuilds the tree. From there the selected rows go through updateFilteredAll to
 * the model and on to the grid. Tree items hold bare album addresses, so the tree and
 * m_albumsTree, which keeps the albums alive, have to be replaced together.
 */
#include "import/ui/CCDiPhotoImportDialog.h"

#include "catalogues/CiPhoto.h"
#include "catalogues/CiPhotoAlbumPictures.h"
#include "catalogues/CiPhotoImportModel.h"
#include "import/ui/CCDLaunchScriptController.h"
#include "import/ui/CiPhotoCatalogForDialog.h"
#include "import/ui/SourceTitles.h"
#include "platform/Log.h"
#include "platform/picture/ImageRegistry.h"

#include "ui_iPhotoImportDialog.h"
#include "views/CCDImageAndTextCell.h"

#include <QCloseEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTreeWidgetItemIterator>

namespace {

constexpr int kLineScroll = 20;
// Bounds the recursion of addAlbums: levels 0 to 64 are listed, anything deeper is left out.
constexpr int kMaxTreeDepth = 64;
constexpr int kAlbumRole = Qt::UserRole + 1;

// Reads back the address addAlbums stored in the item; it is good only while m_albumsTree holds
// the tree the item was made from.
const sw::CiPhotoAlbum* albumOf(const QTreeWidgetItem* item)
{
    return reinterpret_cast<const sw::CiPhotoAlbum*>(item->data(0, kAlbumRole).value<quintptr>());
}

} // namespace

CCDiPhotoImportDialog::CCDiPhotoImportDialog(QWidget* parent)
    : CCDImportDialogController(parent), m_ui(std::make_unique<Ui::iPhotoImportDialog>()),
      m_model(std::make_unique<sw::CiPhotoImportModel>(sw::CiPhoto::sharedInstance()))
{
    m_ui->setupUi(this);
    setWindowTitle(sw::SourceTitles::photoLibrary());
    setRearrangeCheckBox(m_ui->_checkAutomaticallyRearrangeDataHolders);

    // A missing picture is only logged; iconForAlbumType then returns an empty icon for that name.
    for (const char* name : {"library", "album", "folder", "Cal", "roll"}) {
        const QString path = sw::ImageRegistry::bundledImagePath(QLatin1String(name));
        if (path.isEmpty())
            SW_LOG() << QStringLiteral("%1.tif not found").arg(QLatin1String(name));
        else
            m_icons.insert(QLatin1String(name), QIcon(path));
    }

    m_pictCatalog = new CiPhotoCatalogForDialog(*m_model);
    m_pictCatalog->setObjectName(QStringLiteral("m_pictCatalog"));
    // The scroll area takes ownership of the grid here; m_pictCatalog is just a way to reach it.
    m_ui->m_scrollView->setWidget(m_pictCatalog);
    m_ui->m_scrollView->verticalScrollBar()->setSingleStep(kLineScroll);
    // The grid lays itself out by the viewport's width, which it learns through eventFilter.
    m_ui->m_scrollView->viewport()->installEventFilter(this);
    // Pane 1, the grid side, takes the extra width when the sheet grows.
    m_ui->_splitView->setStretchFactor(1, 1);
    m_ui->_splitView->setSizes({180, 540});
    // Says why no album is listed, above the tree and grid.
    m_emptyState = new QLabel(m_ui->_importView);
    m_emptyState->setObjectName(QStringLiteral("_emptyStateText"));
    m_emptyState->setWordWrap(true);
    m_emptyState->hide();
    m_ui->_importLayout->insertWidget(0, m_emptyState);

    // Each album's icon at the left edge of its name.
    m_ui->_albumOutlineView->setItemDelegateForColumn(0, new CCDImageAndTextCell(m_ui->_albumOutlineView));
    connect(m_ui->_albumOutlineView, &QTreeWidget::itemSelectionChanged, this,
            &CCDiPhotoImportDialog::updateFilteredAll);
    connect(m_ui->_albumOutlineView, &QTreeWidget::itemClicked, this,
            &CCDiPhotoImportDialog::albumOutlineClick);
    connect(m_ui->_btnUpdateSource, &QPushButton::clicked, this, &CCDiPhotoImportDialog::updateSource);
    // Despite its name, _btnOK is the sheet's cancel button; _btnImport is the one that ends it
    // with a result to import.
    setCancelButton(m_ui->_btnOK);
    connect(m_ui->_btnImport, &QPushButton::clicked, this,
            [this] { endSheetWithResult(ImportSheetSelectedRows); });
}

// Defined here because the unique_ptr members need the complete types, which the header only
// declares.
CCDiPhotoImportDialog::~CCDiPhotoImportDialog() = default;

// Made at the first call and held by a plain pointer, so no widget is destroyed by static cleanup
// after the application object has gone.
CCDiPhotoImportDialog& CCDiPhotoImportDialog::sharediPhotoImportDialog()
{
    static CCDiPhotoImportDialog* shared = new CCDiPhotoImportDialog;
    return *shared;
}

bool CCDiPhotoImportDialog::isImported() const
{
    return m_model->isImported();
}

QVariantList CCDiPhotoImportDialog::getData() const
{
    return m_model->getData();
}

QVariantList CCDiPhotoImportDialog::getArtWorks() const
{
    return m_model->getArtWorks();
}

QStringList CCDiPhotoImportDialog::selectedImageKeys() const
{
    return m_model->selectedImageKeys();
}

QWidget* CCDiPhotoImportDialog::getView() const
{
    return m_ui->_importView;
}

void CCDiPhotoImportDialog::beginSheetModalForWindow(QWidget* window, ImportSheetDelegate* delegate)
{
    setWindowTitle(sw::SourceTitles::photoLibrary());
    CCDImportDialogController::beginSheetModalForWindow(window, delegate);
    // Only the first showing loads by itself; later ones keep what was read until updateSource
    // asks again.
    if (!m_bLaunched)
        loadDataFromiPhoto();
}

void CCDiPhotoImportDialog::loadDataFromiPhoto()
{
    // Behind any run under way: the library is read once that one has ended.
    CCDLaunchScriptController& progress = CCDLaunchScriptController::sharedLaunchScriptController();
    // Set before the run starts, so showing the sheet again while it is still loading does not
    // queue a second read.
    m_bLaunched = true;
    // The outer function does just the read and leaves the sheet alone; the function it returns
    // touches the model and widgets and so belongs on the window's thread. The last argument is
    // the sheet while it is visible, otherwise its parent, since the sheet itself may be hidden
    // while its view is used elsewhere.
    progress.launchScript(
        this,
        [this](const std::optional<QString>&) -> BackgroundLoader::Delivery {
            const bool imported = sw::CiPhotoImportModel::loadData();
            // The loader drops the delivery when the sheet is gone.
            return [this, imported] {
                m_model->takeLoaded(imported);
                updateControls();
            };
        },
        isVisible() ? static_cast<QWidget*>(this) : parentWidget());
}

void CCDiPhotoImportDialog::updateControls()
{
    reloadTree();
    QTreeWidget* tree = m_ui->_albumOutlineView;
    if (tree->topLevelItemCount() > 0) {
        QTreeWidgetItem* first = tree->topLevelItem(0);
        // Making the row current may select it too; clearing and selecting again leaves exactly
        // this one row selected.
        tree->setCurrentItem(first);
        tree->clearSelection();
        first->setSelected(true);
        tree->scrollToItem(first);
        m_pictCatalog->deselectAllCells();
        tree->setFocus();
    } else {
        tree->clearSelection();
        m_pictCatalog->deselectAllCells();
    }
    const sw::CiPhoto& reader = sw::CiPhoto::sharedInstance();
    // Listed albums need no text; otherwise a read error takes precedence over the general text
    // for a missing library.
    const QString why = reader.albumsCount() > 0 ? QString()
                        : !reader.loadError().isEmpty()
                            ? tr("The photo library could not be read: %1").arg(reader.loadError())
                            : sw::CiPhoto::missingLibraryText();
    m_emptyState->setText(why);
    m_emptyState->setVisible(!why.isEmpty());
    // Needed even after the selection signals above, because an empty tree may send none and the
    // grid would keep its former pictures.
    updateFilteredAll();
}

QString CCDiPhotoImportDialog::emptyStateText() const
{
    // Asks whether the label would show within the import view, so the answer holds while the
    // sheet itself is hidden.
    return m_emptyState->isVisibleTo(m_ui->_importView) ? m_emptyState->text() : QString();
}

// Compares tree pointers, not contents. Since m_albumsTree keeps the earlier tree alive, a new one
// cannot turn up at the same address and be missed.
void CCDiPhotoImportDialog::windowDidUpdate(QObject*)
{
    // Until its first read the sheet shows no tree; the same library needs no new one.
    if (!m_model->isImported() || sw::CiPhoto::sharedInstance().albumsTree() == m_albumsTree)
        return;
    QTreeWidget* tree = m_ui->_albumOutlineView;
    // reloadTree deletes the items, so chosen rows are remembered by position: the second child of
    // the first top row is {0, 1}. If the new library has no row there, the lookup ends in null
    // and that choice is dropped.
    QList<QList<int>> chosen;
    for (QTreeWidgetItemIterator it(tree, QTreeWidgetItemIterator::Selected); *it; ++it) {
        QList<int> path;
        for (QTreeWidgetItem* item = *it; item; item = item->parent())
            path.prepend(item->parent() ? item->parent()->indexOfChild(item)
                                        : tree->indexOfTopLevelItem(item));
        chosen.append(path);
    }
    reloadTree();
    // Holds back the selection signals so that the grid is refilled once, at the end, and not for
    // each restored row.
    const QSignalBlocker block(tree);
    for (const QList<int>& path : chosen) {
        QTreeWidgetItem* item = tree->topLevelItem(path.first());
        for (qsizetype level = 1; item && level < path.size(); ++level)
            item = item->child(path.at(level));
        if (item)
            item->setSelected(true);
    }
    updateFilteredAll();
}

// Clears the items before letting go of the albums they point to. The tree's signals are blocked
// meanwhile, so the caller has to run updateFilteredAll afterwards or the model stays on the
// former albums.
void CCDiPhotoImportDialog::reloadTree()
{
    QTreeWidget* tree = m_ui->_albumOutlineView;
    const QSignalBlocker block(tree);
    tree->clear();
    m_albumsTree = sw::CiPhoto::sharedInstance().albumsTree();
    if (m_albumsTree)
        addAlbums(nullptr, *m_albumsTree, 0);
    m_ui->_btnImport->setEnabled(true);
}

// Adds one row per album and then its folders beneath it; a null parent means the top level.
void CCDiPhotoImportDialog::addAlbums(QTreeWidgetItem* parent,
                                      const std::vector<const sw::CiPhotoAlbum*>& albums, int depth)
{
    if (depth > kMaxTreeDepth)
        return;
    const sw::CiPhoto& reader = sw::CiPhoto::sharedInstance();
    for (const sw::CiPhotoAlbum* album : albums) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_ui->_albumOutlineView);
        item->setData(0, kAlbumRole, QVariant::fromValue(reinterpret_cast<quintptr>(album)));
        // An album the reader does not have in its array gets a row without name or icon, but its
        // address is stored and its folders are still added.
        if (reader.indexOfObjectInAlbumsArray(album) != sw::CiPhoto::kNotFound) {
            item->setText(0, album->name);
            item->setIcon(0, iconForAlbumType(album->albumType));
        }
        addAlbums(item, album->folders, depth + 1);
        item->setExpanded(true);
    }
}

QIcon CCDiPhotoImportDialog::iconForAlbumType(const QString& albumType) const
{
    return m_icons.value(sw::CiPhotoAlbumPictures::iconForAlbumType(albumType));
}

void CCDiPhotoImportDialog::updateFilteredAll()
{
    QList<const sw::CiPhotoAlbum*> albums;
    QTreeWidget* tree = m_ui->_albumOutlineView;
    for (QTreeWidgetItemIterator it(tree, QTreeWidgetItemIterator::Selected); *it; ++it)
        albums.append(albumOf(*it));
    m_model->showAlbums(albums);
    // The grid draws from the model, so the model must have the new albums before this call.
    m_pictCatalog->changeAlbum();
    m_ui->m_scrollView->verticalScrollBar()->setValue(0);
}

// Clicking a row that is already the selection sends no selection change, so the chosen pictures
// are dropped here.
void CCDiPhotoImportDialog::albumOutlineClick()
{
    if (m_pictCatalog->numberOfImages() > 0)
        m_pictCatalog->deselectAllCells();
}

bool CCDiPhotoImportDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->m_scrollView->viewport() && event->type() == QEvent::Resize) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        m_pictCatalog->resizeWithOldSuperviewSize(resize->oldSize().width(), resize->size().width());
    }
    // The resize is only observed; the event still goes on to the base class and the viewport.
    return CCDImportDialogController::eventFilter(watched, event);
}

void CCDiPhotoImportDialog::closeEvent(QCloseEvent* event)
{
    // Keeps Qt from closing the window by itself, so that the sheet ends through
    // endSheetWithResult as it does with its buttons.
    event->ignore();
    endSheetWithResult(ImportSheetClosed);
}
