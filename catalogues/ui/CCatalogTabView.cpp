/*
 * Builds the side panel's pages as empty containers and fills one when it is first selected.
 * Selecting a page loads its pane, records its identifier in CAEnvironment and then switches the
 * tab. Import panes come from a factory shared by all panels, the design pane from a controller
 * created here. Accessors into the design pane give null or an empty string until that pane
 * exists.
 */
#include "catalogues/ui/CCatalogTabView.h"

#include "catalogues/ui/CCDCatalogDesignController.h"
#include "catalogues/ui/CCDCatalogDesignView.h"
#include "catalogues/ui/CCPictBrowserView.h"
#include "foundation/CAEnvironment.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"

#include <QVBoxLayout>

namespace sw {

namespace {

CCatalogTabView::PaneFactory& importPaneFactory()
{
    static CCatalogTabView::PaneFactory factory;
    return factory;
}

// Both tables are indexed by Page, so their order has to match the enum.
const char* const kIdentifiers[] = {"", "music", "photo", "video", "data", "design"};
const char* const kInterfaceFiles[] = {"",           "ImportMusic",      "ImportPhoto", "ImportVideo",
                                       "ImportData", "CatalogDesignView"};

} // namespace

CCatalogTabView::CCatalogTabView(QWidget* parent) : CCDTabViewWithCustomTabs(parent)
{
    // Pages are added in enum order, which lets a Page value serve as tab index later. The layout
    // is what loadPane puts the pane into.
    for (int page = EmptyPage; page <= DesignPage; ++page) {
        auto* tab = new QWidget;
        tab->setObjectName(identifierOfPage(page));
        auto* layout = new QVBoxLayout(tab);
        layout->setContentsMargins(0, 0, 0, 0);
        addTabViewItem(identifierOfPage(page), tab);
    }
}

CCatalogTabView::~CCatalogTabView() = default;

// Has to be called before an import page is first shown: a page tried without a factory is not
// tried again.
void CCatalogTabView::setImportPaneFactory(PaneFactory factory)
{
    importPaneFactory() = std::move(factory);
}

QString CCatalogTabView::identifierOfPage(int page)
{
    return page >= EmptyPage && page <= DesignPage ? QString::fromLatin1(kIdentifiers[page]) : QString();
}

void CCatalogTabView::loadPane(int page)
{
    if (page < MusicPage || page > DesignPage || m_tried[page])
        return;
    // Tried once: a pane that cannot be made leaves its page empty for good.
    m_tried[page] = true;
    QWidget* view = nullptr;
    if (page == DesignPage) {
        m_design = new CCDCatalogDesignController(this);
        view = m_design->loadView();
    } else if (importPaneFactory()) {
        QObject* controller = nullptr;
        view = importPaneFactory()(page, controller);
        // The panel adopts the controller even when no view came with it, so it is deleted with
        // the panel.
        if (controller)
            controller->setParent(this);
        m_controllers[page] = controller;
    }
    if (!view) {
        SW_LOG() << QStringLiteral("%1.nib not found").arg(QString::fromLatin1(kInterfaceFiles[page]));
        return;
    }
    tabViewItemAtIndex(page)->layout()->addWidget(view);
    if (page == DesignPage) {
        // A responder set before the design pane existed was just remembered, and is delivered
        // now.
        if (m_viewResponder)
            m_design->view()->pictBrowser()->setViewResponder(m_viewResponder);
        m_design->selectDesignViewWithItemId(CAEnvironment::designViewItemId());
    }
}

void CCatalogTabView::selectTabViewItemAtIndex(int page)
{
    if (page < EmptyPage || page > DesignPage)
        return;
    loadPane(page);
    // The empty page is selected but not recorded, so the last real page stays remembered.
    if (page != EmptyPage)
        CAEnvironment::setCatalogDesignItemId(identifierOfPage(page));
    CCDTabViewWithCustomTabs::selectTabViewItemAtIndex(page);
    if (page == DesignPage)
        NotificationCenter::defaultCenter().post(QStringLiteral("GeneratorsNeedsValidateData Notification"),
                                                 this);
}

void CCatalogTabView::selectTabViewItemWithIdentifier(const QString& identifier)
{
    if (!identifier.isEmpty())
        CCDTabViewWithCustomTabs::selectTabViewItemWithIdentifier(identifier);
}

QString CCatalogTabView::identifierOfSelectedTab() const
{
    return identifierOfPage(indexOfSelectedTabViewItem());
}

// These types are not Page values: type 4 gives the photo pane, which is page 2, and type 5 the
// data pane, page 4. The result is null until the page has been loaded.
QObject* CCatalogTabView::importMediaControllerWithType(int type) const
{
    switch (type) {
    case 0:
    case 2:
        return m_controllers[MusicPage];
    case 3:
        return m_controllers[VideoPage];
    case 4:
        return m_controllers[PhotoPage];
    case 5:
        return m_controllers[DataPage];
    default:
        // 7, the text-file pane, is never made by the panel.
        return nullptr;
    }
}

CCDCatalogDesignView* CCatalogTabView::designView() const
{
    return m_design ? m_design->view() : nullptr;
}

CCPictBrowserView* CCatalogTabView::pictBrowser() const
{
    return designView() ? designView()->pictBrowser() : nullptr;
}

// Keeps the responder for a browser made later and passes it on at once if there is one already.
void CCatalogTabView::setViewResponder(QWidget* responder)
{
    m_viewResponder = responder;
    if (CCPictBrowserView* browser = pictBrowser())
        browser->setViewResponder(responder);
}

void CCatalogTabView::selectDesignSubViewWithIdentifier(const QString& identifier)
{
    // Selecting the page first creates the controller if needed. A first load restores the
    // recorded sub-view, which the identifier given here then replaces.
    selectTabViewItemAtIndex(DesignPage);
    if (m_design)
        m_design->selectDesignViewWithItemId(identifier);
}

QString CCatalogTabView::identifierOfSelectedDesignSubView() const
{
    return designView() ? designView()->identifierOfSelectedDesignView() : QString();
}

} // namespace sw
