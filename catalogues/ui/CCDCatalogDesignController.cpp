/*
 * Makes the design pane on first request and turns a click on a page button into a page change,
 * storing the chosen page's identifier through CAEnvironment.
 */
#include "catalogues/ui/CCDCatalogDesignController.h"

#include "catalogues/ui/CCDCatalogDesignView.h"
#include "foundation/CAEnvironment.h"

#include <QButtonGroup>

namespace sw {

CCDCatalogDesignController::CCDCatalogDesignController(QObject* parent) : QObject(parent) {}

CCDCatalogDesignController::~CCDCatalogDesignController() = default;

CCDCatalogDesignView* CCDCatalogDesignController::loadView()
{
    // The QPointer reads null again if the pane is deleted, so the next call makes and connects a
    // new one.
    if (!m_view) {
        m_view = new CCDCatalogDesignView;
        connect(m_view->pageButtons(), &QButtonGroup::idClicked, this,
                &CCDCatalogDesignController::changeDesignView);
    }
    return m_view;
}

void CCDCatalogDesignController::changeDesignView(int tag)
{
    // A tag outside the list gives an empty identifier, which ends the call below after the
    // first-launch flag is cleared.
    const QString identifier = CCDCatalogDesignView::identifiers().value(tag);
    CAEnvironment::sharedEnvironment().setFirstLaunch(false);
    if (!m_view || identifier.isEmpty())
        return;
    m_view->selectDesignViewWithIdentifier(identifier);
    CAEnvironment::setDesignViewItemId(identifier);
}

void CCDCatalogDesignController::selectDesignViewWithItemId(const QString& identifier)
{
    if (m_view)
        m_view->selectDesignViewWithIdentifier(identifier);
}

} // namespace sw
