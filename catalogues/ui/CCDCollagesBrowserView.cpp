#include "catalogues/ui/CCDCollagesBrowserView.h"

#include "catalogues/CCPictureFolder.h"
#include "catalogues/ui/CCDDocumentCatalog.h"
#include "foundation/CAEnvironment.h"
#include "platform/NotificationCenter.h"
#include "ui_CollagesBrowserView.h"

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

bool CCDCollagesBrowserView::loadPictures(bool load, bool scrollToRecent)
{
    if (load) {
        const QString folder = collagesPath();
        m_grid->changeBySearch(CCPictureFolder::items(folder, CCPictureFolder::collages(folder)), folder);
        m_signature = CCPictureFolder::listingSignature(CCPictureFolder::withSubFolders(collagesPath()));
        m_loaded = true;
        ++m_loadCount;
    }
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
    if (m_loaded &&
        CCPictureFolder::listingSignature(CCPictureFolder::withSubFolders(collagesPath())) == m_signature)
        return;
    loadPictures(true, true);
}

} // namespace sw
