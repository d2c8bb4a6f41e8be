/*
 * Shows the pictures of a folder the user picks, either with all its subfolders in one grid or one
 * folder at a time through a pop-up. m_folder is the chosen root and m_shown the folder now in the
 * grid; they differ after a subfolder is picked. Browsing stores the folder and the recursion
 * choice in the defaults, loadPictures fills pop-up, watcher and grid from them, and a watcher
 * signal leads back to a reload.
 */
#include "catalogues/ui/CCustomFolderBrowserView.h"

#include "catalogues/CCFolderWatcher.h"
#include "catalogues/CCPictureFolder.h"
#include "catalogues/ui/CCOpenRecursivelyFoldersAccViewController.h"
#include "catalogues/ui/FolderPanel.h"
#include "foundation/CAEnvironment.h"
#include "platform/Defaults.h"
#include "platform/Strings.h"
#include "platform/ui/DialogRunner.h"
#include "ui_CustomFolderBrowserView.h"
#include "views/CCPictCatalog.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace sw {

namespace {

const QString kFolderKey = QStringLiteral("RecentImagesCustomFolder");
const QString kRecursiveKey = QStringLiteral("FTOpenRecursivelyFolders");
// Qt::UserRole already holds an item's path, so the tag needs a role of its own.
constexpr int kTagRole = Qt::UserRole + 1;

QString lastComponent(const QString& folder)
{
    // Without cleanPath a trailing slash would give an empty name: "/a/Photos/" becomes "Photos".
    return QFileInfo(QDir::cleanPath(folder)).fileName();
}

} // namespace

CCustomFolderBrowserView::CCustomFolderBrowserView(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::CustomFolderBrowserView>()), m_grid(new CCPictCatalog),
      m_watcher(new CCFolderWatcher(this))
{
    m_ui->setupUi(this);
    m_grid->installInScrollArea(m_ui->scrollView);
    m_grid->setAction(QStringLiteral("replaceImage:"));
    m_ui->browseButton->setText(swTr("Browse..."));
    m_ui->subFolderPopup->setEnabled(false);
    connect(m_ui->browseButton, &QPushButton::clicked, this, [this] { onBrowseFolder(m_ui->browseButton); });
    // The activated signal comes from user choices alone, so the index changes made in code below
    // do not re-enter subFoldersMenu.
    connect(m_ui->subFolderPopup, &QComboBox::activated, this, &CCustomFolderBrowserView::subFoldersMenu);
    connect(m_watcher, &CCFolderWatcher::changed, this, &CCustomFolderBrowserView::reloadAfterChange);

    const QString remembered = Defaults::standard().stringForKey(kFolderKey);
    // A remembered folder that is gone is ignored. One that exists is just noted here; its
    // pictures wait for loadPictures.
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        m_folder = remembered;
}

CCustomFolderBrowserView::~CCustomFolderBrowserView() = default;

QComboBox* CCustomFolderBrowserView::subFolderPopup() const
{
    return m_ui->subFolderPopup;
}

QPushButton* CCustomFolderBrowserView::browseButton() const
{
    return m_ui->browseButton;
}

// Returns the chosen folder, or an empty string when the panel was cancelled or held back. The
// first-launch flag holds back a single call, since it is cleared on the way out.
QString CCustomFolderBrowserView::browseDirectory()
{
    Defaults& defaults = Defaults::standard();
    if (!defaults.hasStoredValue(kRecursiveKey)) {
        defaults.setBool(false, kRecursiveKey);
        defaults.synchronize();
    }
    CAEnvironment& environment = CAEnvironment::sharedEnvironment();
    // A window that has just opened shows its pages without putting a panel up.
    if (environment.isFirstLaunch()) {
        environment.setFirstLaunch(false);
        return QString();
    }
    if (!m_recursivelyAccessory)
        m_recursivelyAccessory = new CCOpenRecursivelyFoldersAccViewController(this);
    FilePanelRequest request = chooseFolderRequest(window(), m_folder);
    request.accessoryView = m_recursivelyAccessory->loadView();
    m_recursivelyAccessory->setRecursively(defaults.boolForKey(kRecursiveKey));
    const FilePanelResult result = DialogRunner::runOpenPanel(request);
    // Cancelling leaves both stored values alone, even if the recursion box was changed in the
    // panel.
    if (result.code != DialogRunner::OKButton || result.paths.isEmpty())
        return QString();
    const QString folder = result.paths.first();
    defaults.setString(folder, kFolderKey);
    // Has to be stored before returning, because loadPictures reads the recursion choice from the
    // defaults.
    defaults.setBool(m_recursivelyAccessory->isRecursively(), kRecursiveKey);
    defaults.synchronize();
    return folder;
}

void CCustomFolderBrowserView::onBrowseFolder(QObject*)
{
    // A click on the button must bring up the panel, so the flag that would suppress it is cleared
    // first.
    CAEnvironment::sharedEnvironment().setFirstLaunch(false);
    const QString folder = browseDirectory();
    if (folder.isEmpty())
        return;
    m_folder = folder;
    loadPictures();
    m_ui->scrollView->verticalScrollBar()->setValue(0);
}

void CCustomFolderBrowserView::loadPictures()
{
    if (m_folder.isEmpty())
        return;
    m_recursive = Defaults::standard().boolForKey(kRecursiveKey);
    QComboBox* popup = m_ui->subFolderPopup;
    popup->clear();
    // With everything in one grid there is no subfolder to pick, so the pop-up just names the root
    // and is disabled. The watcher gets the subfolders as well.
    if (m_recursive) {
        popup->addItem(lastComponent(m_folder));
        popup->setEnabled(false);
        const QStringList entries = CCPictureFolder::recursiveEntries(m_folder, true);
        m_watcher->watch(CCPictureFolder::withSubFolders(m_folder));
        m_shown = m_folder;
        show(m_folder, entries);
        return;
    }
    fillSubFolderMenu();
    popup->setItemText(0, lastComponent(m_folder));
    popup->setCurrentIndex(0);
    popup->setEnabled(true);
    m_shown = m_folder;
    m_watcher->watch({m_folder});
    show(m_folder, CCPictureFolder::directEntries(m_folder));
}

// Expects an empty pop-up. Row 0 is the face that shows the current name, row 1 the root with its
// tag, row 2 a separator, and subfolders follow from row 3 with their paths as item data.
void CCustomFolderBrowserView::fillSubFolderMenu()
{
    QComboBox* popup = m_ui->subFolderPopup;
    popup->addItem(QString());
    popup->addItem(lastComponent(m_folder));
    popup->setItemData(1, kFolderTag, kTagRole);
    popup->insertSeparator(2);
    for (const CCPictureFolder::SubFolder& sub : CCPictureFolder::subFolderTree(m_folder))
        popup->addItem(sub.title, sub.path);
}

void CCustomFolderBrowserView::subFoldersMenu(int item)
{
    if (m_folder.isEmpty()) {
        const QString folder = browseDirectory();
        if (folder.isEmpty())
            return;
        m_folder = folder;
    }
    QComboBox* popup = m_ui->subFolderPopup;
    const QString path = popup->itemData(item).toString();
    const int tag = popup->itemData(item, kTagRole).toInt();
    // A subfolder item carries its path; an item without one leads to the root.
    const QString folder = !path.isEmpty() && tag == 0 ? path : m_folder;
    m_shown = folder;
    m_watcher->watch({folder});
    show(folder, CCPictureFolder::directEntries(folder));
    // The pop-up shows the folder's own name, never an indented item.
    if (tag == kFolderTag || !path.isEmpty())
        popup->setItemText(0, lastComponent(folder));
    popup->setCurrentIndex(0);
}

// Every load ends here. An empty folder counts as loaded too.
void CCustomFolderBrowserView::show(const QString& folder, const QStringList& entries)
{
    m_grid->changeBySearch(CCPictureFolder::pictureItems(folder, entries), folder);
    m_loaded = true;
    ++m_loadCount;
}

void CCustomFolderBrowserView::reloadAfterChange()
{
    if (m_folder.isEmpty())
        return;
    // With the root on show the pop-up is rebuilt as well, since subfolders may have come or gone.
    // The scroll offset is taken before the reload and put back after it.
    if (m_recursive || m_shown == m_folder) {
        const int offset = m_ui->scrollView->verticalScrollBar()->value();
        const int item = m_ui->subFolderPopup->currentIndex();
        loadPictures();
        // Tested after the reload, which reads the recursion setting again and may have changed
        // it.
        if (!m_recursive && item >= 0)
            m_ui->subFolderPopup->setCurrentIndex(item);
        m_ui->scrollView->verticalScrollBar()->setValue(offset);
        return;
    }
    // Calling loadPictures here would throw the user back to the root, so just the grid is
    // refilled.
    show(m_shown, CCPictureFolder::directEntries(m_shown));
}

} // namespace sw
