#pragma once
// The side panel beside the canvas: a custom tab view with one page per mode
// ("music", "photo", "video", "data" for the import panes, "design" for the
// picture browsers), each made the first time it is shown. The document
// window puts it in its side-panel slot, gives it the mode buttons as its row
// of tabs and selects pages by their actions.

#include "views/CCDTabViewWithCustomTabs.h"

#include <QPointer>

#include <functional>

namespace sw {

class CCDCatalogDesignController;
class CCDCatalogDesignView;
class CCPictBrowserView;

class CCatalogTabView : public CCDTabViewWithCustomTabs
{
    Q_OBJECT

public:
    // Page indexes, as the mode buttons' panes are loaded.
    enum Page { EmptyPage = 0, MusicPage = 1, PhotoPage = 2, VideoPage = 3, DataPage = 4, DesignPage = 5 };

    // Makes an import pane's controller and view: the view, or null when it
    // cannot be made; the controller through `controller` (owned by the panel).
    using PaneFactory = std::function<QWidget*(int page, QObject*& controller)>;

    explicit CCatalogTabView(QWidget* parent = nullptr);
    ~CCatalogTabView() override;

    // The import panes come from their own folder; without a factory they cannot be loaded.
    static void setImportPaneFactory(PaneFactory factory);

    static QString identifierOfPage(int page);
    // Loads the page's pane the first time, records the page, then selects it.
    void selectTabViewItemAtIndex(int page) override;
    // The empty page has no identifier to select it by.
    void selectTabViewItemWithIdentifier(const QString& identifier);
    QString identifierOfSelectedTab() const;

    // The pane controller of a data-source type: 0 and 2 music, 3 video, 4
    // photo, 5 data and files; none for other types or a pane not made yet.
    QObject* importMediaControllerWithType(int type) const;
    CCDCatalogDesignController* designController() const { return m_design; }
    CCDCatalogDesignView* designView() const;
    CCPictBrowserView* pictBrowser() const;

    // Passed on to the clip-art browser.
    void setViewResponder(QWidget* responder);
    void selectDesignSubViewWithIdentifier(const QString& identifier);
    QString identifierOfSelectedDesignSubView() const;

private:
    void loadPane(int page);

    QObject* m_controllers[DesignPage] = {};
    bool m_tried[DesignPage + 1] = {};
    CCDCatalogDesignController* m_design = nullptr;
    QPointer<QWidget> m_viewResponder;
};

} // namespace sw
