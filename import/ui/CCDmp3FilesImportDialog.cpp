/*
 * Lets the user choose a folder of music files and shows its folder tree as an outline with the
 * tracks of the selected folders in a table. The chosen folder is scanned in the background, and
 * takeScan gives the result to the model and has updateControls rebuild the outline. Selected rows
 * then go to the model as folder addresses and the table is reloaded. Those addresses belong to
 * the model's current scan, so the outline must be rebuilt whenever the scan changes.
 */
#include "import/ui/CCDmp3FilesImportDialog.h"

#include "import/ImportSettings.h"
#include "platform/Strings.h"
#include "platform/ui/DialogRunner.h"
#include "views/CCDTextImageCell.h"

#include <QFileIconProvider>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

#include <functional>

namespace {

constexpr int kFolderRole = Qt::UserRole;

// Turns the address stored by fillOutline back into a folder; the item does not own it.
const sw::CCDMusicFolderItem* folderOf(const QStandardItem* item)
{
    return reinterpret_cast<const sw::CCDMusicFolderItem*>(item->data(kFolderRole).value<quintptr>());
}

} // namespace

CCDmp3FilesImportDialog::CCDmp3FilesImportDialog(QWidget* parent)
    : CCDMusicTrackSheet(QStringLiteral("mp3FilesImportDialog"), parent)
{
    installTrackTable(m_model.table(), sw::TrackTable::folderColumns());
    updateSourceButton()->setText(swTr("Choose Folder..."));
    setWindowTitle(swTr("Music Files"));
}

CCDmp3FilesImportDialog::~CCDmp3FilesImportDialog()
{
    // The table lives in m_model, which is gone by the time the base class's destructor runs.
    releaseTrackTable();
}

void CCDmp3FilesImportDialog::beginSheetModalForWindow(QWidget* window, ImportSheetDelegate* delegate)
{
    setAutomaticallyRearrangeDataHolders(ImportSettings::automaticallyRearrangeDataHolders());
    takeBackImportView();
    // Stored before loading, because the file panel needs a window to belong to while this sheet
    // is still hidden.
    m_window = window;
    if (!m_model.root())
        loadDataFromMp3Folder(false);
    CCDMusicTrackSheet::beginSheetModalForWindow(window, delegate);
}

void CCDmp3FilesImportDialog::loadDataFromMp3Folder(bool chooseAnew)
{
    // Without chooseAnew the panel appears only if the model still needs a folder.
    if (!chooseAnew && !m_model.needsFolder())
        return;
    sw::FilePanelRequest request;
    request.name = QStringLiteral("ChooseMusicFolder");
    request.title = swTr("Choose a folder of music files");
    if (chooseAnew)
        request.directory = m_model.rootFolder();
    request.usualFolder = QStandardPaths::MusicLocation;
    request.choosesFolders = true;
    request.prompt = swTr("Choose");
    // The panel belongs to this sheet when it is visible or no other window is known, otherwise to
    // the window the sheet is about to open on.
    request.window = isVisible() || !m_window ? static_cast<QWidget*>(this) : m_window.data();
    const sw::FilePanelResult chosen = sw::DialogRunner::runOpenPanel(request);
    if (chosen.code != sw::DialogRunner::OKButton)
        return;
    // An accepted panel without a path falls back on the model's present folder; if that is empty
    // too, nothing is scanned.
    const QString folder = chosen.paths.isEmpty() ? m_model.rootFolder() : chosen.paths.first();
    if (folder.isEmpty())
        return;
    QPointer<CCDmp3FilesImportDialog> guard(this);
    launchLoading(
        [guard](const std::optional<QString>& path) -> BackgroundLoader::Delivery {
            // The shared pointer takes the scan over into the delivery, which moves it out and so
            // can run only once; a missing path is scanned as an empty string.
            auto scan = std::make_shared<MusicFolderSheetModel::Scan>(
                MusicFolderSheetModel::scan(path.value_or(QString()), {}));
            return [guard, scan] {
                if (guard)
                    guard->takeScan(std::move(*scan));
            };
        },
        folder);
}

void CCDmp3FilesImportDialog::takeScan(MusicFolderSheetModel::Scan scan)
{
    m_model.takeScan(std::move(scan));
    // Has to follow at once, as the outline's items still hold folder addresses from before the
    // new scan.
    updateControls();
}

void CCDmp3FilesImportDialog::fillOutline()
{
    rebuildOutline([this](QStandardItem* root) {
        if (!m_model.root())
            return;
        const QFileIconProvider icons;
        // Builds an item with all its subfolders before returning it, so the root is appended as
        // one finished branch.
        const std::function<QStandardItem*(const sw::CCDMusicFolderItem*)> make =
            [&](const sw::CCDMusicFolderItem* folder) {
                QStandardItem* item = new CCDTextImageCell(folder->name());
                item->setIcon(icons.icon(QFileInfo(folder->path())));
                item->setEditable(false);
                item->setData(QVariant::fromValue(reinterpret_cast<quintptr>(folder)), kFolderRole);
                for (int i = 0; i < folder->childCount(); ++i)
                    item->appendRow(make(folder->childAtIndex(i)));
                return item;
            };
        root->appendRow(make(m_model.root()));
    });
}

void CCDmp3FilesImportDialog::updateControls()
{
    setEmptyStateText(m_model.emptyNote());
    fillOutline();
    if (m_model.root()) {
        selectFirstOutlineRow();
    } else {
        clearSelections();
    }
    // Runs even without a root, so that an empty selection clears the model's folders and the
    // table.
    outlineSelectionChanged();
}

void CCDmp3FilesImportDialog::outlineSelectionChanged()
{
    QList<const sw::CCDMusicFolderItem*> folders;
    for (const QStandardItem* item : selectedOutlineItems())
        folders.append(folderOf(item));
    // The model must have the new folders before the table is reloaded from it.
    m_model.selectFolders(folders);
    reloadTable();
}
