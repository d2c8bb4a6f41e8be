#include "app/ImportPaneFactory.h"

#include "catalogues/ui/CCatalogTabView.h"
#include "import/ui/CCDImportFinderController.h"
#include "import/ui/MusicPaneFactory.h"
#include "import/ui/PhotoVideoPaneFactory.h"

namespace ImportPaneFactory {

QWidget* makeImportPane(int page, QObject*& controller)
{
    controller = nullptr;
    switch (page) {
    // ---- the music pane
    case sw::CCatalogTabView::MusicPage:
        return makeMusicPane(controller);

    // ---- the photo pane
    case sw::CCatalogTabView::PhotoPage:
        return makePhotoPane(controller);

    // ---- the video pane
    case sw::CCatalogTabView::VideoPage:
        return makeVideoPane(controller);

    // ---- the data-and-files pane, holding the text-file pane
    case sw::CCatalogTabView::DataPage: {
        auto* pane = new CCDImportFinderController;
        controller = pane;
        return pane->view();
    }
    default:
        return nullptr;
    }
}

} // namespace ImportPaneFactory
