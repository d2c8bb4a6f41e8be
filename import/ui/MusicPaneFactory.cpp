/*
 * Creates the music pane's controller, hands it out and returns its view.
 */
#include "import/ui/MusicPaneFactory.h"

#include "import/ui/CCDImportMusicController.h"

QWidget* makeMusicPane(QObject*& controller)
{
    auto* pane = new CCDImportMusicController;
    controller = pane;
    return pane->view();
}
