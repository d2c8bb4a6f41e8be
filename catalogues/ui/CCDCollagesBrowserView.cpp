/*
 * Shows the collages of two folders, the one from collagesPath() and the user's own, in a single
 * grid. Each load also keeps a signature of the folders' listing. When the design pane asks for
 * validation, a fresh signature is compared with the kept one and the grid is filled again only if
 * they differ.
 */
#include "catalogues/ui/CCDCollagesBrowserView.h"

#include "catalogues/CCPictureFolder.h"
#include "catalogues/ui/CCDDocumentCatalog.h"
#include "foundation/CAEnvironment.h"
#include "platform/NotificationCenter.h"
#include "ui_CollagesBrowserView.h"

#include <QDir>
#include <QScrollArea>
#include <QScrollBar>

namespace sw {

CCDCollagesBrowserView::CCDCollagesBrowserView(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::CollagesBrowserView>()), m_grid(new CCDDocumentCatalog)
{
    m_ui->setupUi(this);
    m_grid->installInScrollArea(m_ui->scrollView);
    m_grid->setAction(QStringLiteral("replaceCollageByAction:"));
    NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("CollagesNeedsValidateData Notification"), nullptr,
        [this](const Notification&) { collagesNeedsValidateData(); });
}

CCDCollagesBrowserView::~CCDCollagesBrowserView()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

QString CCDCollagesBrowserView::collagesPath()
{
    return CAEnvironment::collagesPath();
}

QStringList CCDCollagesBrowserView::collagesFolders()
{
    QStringList folders;
    // An empty path is left out, since QDir would take it for the current directory.
    for (const QString& folder : {collagesPath(), CAEnvironment::userCollagesPath()})
        if (!folder.isEmpty())
            folders.append(folder);
    return folders;
}

namespace {

QByteArray listingSignature()
{
    QStringList folders;
    // Subfolders are included, so a change inside one of them also changes the signature.
    for (const QString& folder : CCDCollagesBrowserView::collagesFolders())
        folders += CCPictureFolder::withSubFolders(folder);
    return CCPictureFolder::listingSignature(folders);
}

} // namespace

bool CCDCollagesBrowserView::loadPictures(bool load, bool scrollToRecent)
{
    if (load) {
        // Two folders in one grid: each item named by its whole path.
        QVariantList items;
        for (const QString& folder : collagesFolders()) {
            const QDir root(folder);
            for (const QVariant& value : CCPictureFolder::items(folder, CCPictureFolder::collages(folder))) {
                QVariantMap item = value.toMap();
                // An item "a/b" found under "/c" becomes "/c/a/b", which keeps items of the same
                // name in both folders apart.
                item.insert(QStringLiteral("name"),
                            root.filePath(item.value(QStringLiteral("name")).toString()));
                items.append(item);
            }
        }
        m_grid->changeBySearch(items, QString());
        // Must be renewed with each fill, or the next validation would compare against an older
        // listing.
        m_signature = listingSignature();
        m_loaded = true;
        ++m_loadCount;
    }
    // Scrolls to the end of the grid, and does so even when nothing was loaded.
    if (scrollToRecent)
        m_ui->scrollView->verticalScrollBar()->setValue(m_ui->scrollView->verticalScrollBar()->maximum());
    return m_loaded;
}

void CCDCollagesBrowserView::collagesNeedsReloadData()
{
    loadPictures(true, true);
}

void CCDCollagesBrowserView::collagesNeedsValidateData()
{
    // The whole listing is compared, so that a collage replaced by another reloads.
    if (m_loaded && listingSignature() == m_signature)
        return;
    loadPictures(true, true);
}

} // namespace sw
