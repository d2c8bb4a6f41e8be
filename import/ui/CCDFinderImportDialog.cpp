/*
 * Runs the folder import sheet: a folder tree on one side, the files of the selected folders on
 * the other. A folder picked in the panel is read by the loader; the finished tree is swapped into
 * m_model, and updateControls shows it with its root selected. From then on every change of the
 * tree's selection goes through folderSelectionChanged, which hands the selected folders to the
 * model and reloads the file table. The tree view works on items that m_model holds, so the view
 * must let go of its root before the model takes another tree.
 */
#include "import/ui/CCDFinderImportDialog.h"

#include "import/ui/FileRecordTable.h"
#include "import/ui/FolderTreeModel.h"
#include "import/ui/SheetLoading.h"
#include "platform/Strings.h"
#include "platform/ui/DialogRunner.h"
#include "ui_FinderImportDialog.h"
#include "views/CCDImageAndTextCell.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSplitter>

#include <algorithm>
#include <memory>

using sw::CCDDirectoryItem;
using sw::FinderImportModel;

CCDFinderImportDialog::CCDFinderImportDialog(QWidget* parent)
    : CCDImportDialogController(parent), m_ui(std::make_unique<Ui::FinderImportDialog>()),
      m_folders(new FolderTreeModel(this))
{
    m_ui->setupUi(this);
    setWindowTitle(swTr("Import Files"));
    m_ui->_btnUpdateSource->setText(swTr("Choose Folder..."));
    m_ui->_searchTextField->setPlaceholderText(swTr("Search"));
    m_ui->_checkAutomaticallyRearrangeDataHolders->setText(swTr("Automatically rearrange data holders"));
    // _btnOK is the button that leaves the sheet without importing: setCancelButton titles it and
    // ends the sheet with ImportSheetClosed.
    setCancelButton(m_ui->_btnOK);
    m_ui->_btnImport->setText(swTr("Import"));
    setRearrangeCheckBox(m_ui->_checkAutomaticallyRearrangeDataHolders);

    QTreeView* tree = m_ui->_folderOutlineView;
    tree->setModel(m_folders);
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setIconSize(QSize(FileRecordTable::kIconSize, FileRecordTable::kIconSize));
    tree->setItemDelegateForColumn(0, new CCDImageAndTextCell(tree));
    tree->header()->setStretchLastSection(true);
    m_files = new FileRecordTable(m_model.files(), m_ui->_filesTableView, m_ui->_searchTextField,
                                  m_ui->_btnImport, &FileRecordTable::pathIcon, this);
    m_ui->_splitView->setStretchFactor(0, 1);
    m_ui->_splitView->setStretchFactor(1, 3);
    m_ui->_splitView->installEventFilter(this);

    // Connected only after setModel, because a QTreeView gets a new selection model with each
    // model it is given; a connection made earlier would listen to the old one.
    connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CCDFinderImportDialog::folderSelectionChanged);
    connect(tree, &QTreeView::collapsed, this, &CCDFinderImportDialog::folderCollapsed);
    // clicked also comes for a folder that is already selected, when selectionChanged stays
    // silent, so any click in the tree drops the selected file rows.
    connect(tree, &QTreeView::clicked, m_files, &FileRecordTable::deselectAll);
    connect(m_ui->_btnUpdateSource, &QPushButton::clicked, this, [this] { loadDataFromFolder(true); });
    connect(m_ui->_btnImport, &QPushButton::clicked, this,
            [this] { endSheetWithResult(ImportSheetSelectedRows); });
}

CCDFinderImportDialog::~CCDFinderImportDialog() = default;

bool CCDFinderImportDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Placed once, at the first real width, wherever the view is shown: the folders a
    // quarter, the files the rest, as their columns need the room. Later the user's split holds.
    QSplitter* split = m_ui->_splitView;
    if (watched == split && event->type() == QEvent::Resize && !m_splitPlaced && split->width() > 0) {
        m_splitPlaced = true;
        // The files get the remainder, so the two sizes add up to the full width: 801 gives 200
        // and 601.
        const int folders = split->width() / 4;
        split->setSizes({folders, split->width() - folders});
    }
    return CCDImportDialogController::eventFilter(watched, event);
}

QWidget* CCDFinderImportDialog::getView() const
{
    return m_ui->_importView;
}

void CCDFinderImportDialog::beginSheetModalForWindow(QWidget* window, ImportSheetDelegate* delegate)
{
    // The sheet is begun before a folder is asked for, since the folder panel takes this dialog as
    // its window. A sheet shown again with its tree still loaded skips the panel.
    CCDImportDialogController::beginSheetModalForWindow(window, delegate);
    if (!m_model.root())
        loadDataFromFolder(false);
}

void CCDFinderImportDialog::loadDataFromFolder(bool ask)
{
    if (!m_model.needsFolderPanel(ask))
        return;
    sw::FilePanelRequest request;
    request.name = QStringLiteral("FinderImportFolder");
    request.directory = m_model.panelStartFolder(ask);
    request.choosesFolders = true;
    request.prompt = swTr("Choose");
    request.window = this;
    const sw::FilePanelResult chosen = sw::DialogRunner::runOpenPanel(request);
    // A cancelled panel or an empty path returns here, so the tree and files already shown stay as
    // they are.
    if (chosen.code != sw::DialogRunner::OKButton || chosen.paths.isEmpty() || chosen.paths.first().isEmpty())
        return;
    loadData(chosen.paths.first());
}

void CCDFinderImportDialog::loadData(const QString& path)
{
    sw::launchSheetLoading(
        this,
        [this](const std::optional<QString>& folder) -> BackgroundLoader::Delivery {
            // Held by a shared pointer so that the delivery can be copied without copying the
            // tree. The reading touches no member of the dialog; members change only in the
            // delivery.
            auto tree =
                std::make_shared<FinderImportModel::LoadedTree>(FinderImportModel::readFolder(*folder));
            // The loader drops the delivery when the sheet has gone.
            return [this, tree] {
                // The tree view drops the old root first, so it holds no item of the old tree
                // while takeTree replaces it; updateControls then sets the new root.
                m_folders->setRoot(nullptr);
                m_model.takeTree(std::move(*tree));
                updateControls();
            };
        },
        path);
}

void CCDFinderImportDialog::updateControls()
{
    // Selecting the root and moving the current index can each fire selectionChanged. The flag
    // makes folderSelectionChanged return at once meanwhile, and the single call at the end, made
    // after the flag is cleared, fills the file table once.
    m_updating = true;
    QTreeView* tree = m_ui->_folderOutlineView;
    m_folders->setRoot(m_model.root());
    if (m_model.root()) {
        const QModelIndex root = m_folders->rootIndex();
        tree->selectionModel()->select(root, QItemSelectionModel::ClearAndSelect);
        tree->setCurrentIndex(root);
        tree->scrollTo(root);
        m_files->deselectAll();
        tree->setFocus();
    } else {
        tree->clearSelection();
        m_files->deselectAll();
    }
    m_updating = false;
    folderSelectionChanged();
}

void CCDFinderImportDialog::folderSelectionChanged()
{
    if (m_updating)
        return;
    // The rows from the top down, as the tree shows them.
    QList<CCDDirectoryItem*> folders;
    const QItemSelectionModel* selection = m_ui->_folderOutlineView->selectionModel();
    // indexBelow steps through the rows on view, so folders inside a collapsed one are passed
    // over, and the list follows the screen whatever order the rows were clicked in. Without a
    // root the first index is invalid and the model gets an empty list.
    for (QModelIndex row = m_folders->rootIndex(); row.isValid();
         row = m_ui->_folderOutlineView->indexBelow(row))
        if (selection->isSelected(row))
            folders.append(m_folders->item(row));
    m_model.setSelectedFolders(folders);
    m_files->reload();
}

void CCDFinderImportDialog::folderCollapsed(const QModelIndex& collapsed)
{
    // A selection that lay wholly inside the collapsed rows moves to their folder;
    // rows that went out of sight leave it.
    QItemSelectionModel* selection = m_ui->_folderOutlineView->selectionModel();
    // Climbs the parents of the index, starting above it, so the collapsed folder does not count
    // as inside itself.
    const auto inside = [&collapsed](QModelIndex index) {
        for (index = index.parent(); index.isValid(); index = index.parent())
            if (index == collapsed)
                return true;
        return false;
    };
    const QModelIndexList selected = selection->selectedRows();
    // all_of is also true for an empty list: collapsing a folder with nothing selected selects
    // that folder.
    const bool allInside = std::all_of(selected.begin(), selected.end(), inside);
    if (allInside) {
        selection->select(collapsed, QItemSelectionModel::ClearAndSelect);
        return;
    }
    // With x inside the collapsed folder and B outside it both selected, x is deselected and B
    // stays. The loop runs over its own list of indexes, so deselecting does not disturb it.
    for (const QModelIndex& index : selected)
        if (inside(index))
            selection->select(index, QItemSelectionModel::Deselect);
}
