/*
 * Creates the photo and video panes, both through one helper that ties the controller's lifetime
 * to its view.
 */
#include "import/ui/PhotoVideoPaneFactory.h"

#include "import/ui/CCDImportPhotoController.h"
#include "import/ui/CCDImportVideoController.h"

#include <QWidget>

namespace {

QWidget* adopt(CCDImportMediaController* pane, QObject*& controller)
{
    QWidget* view = pane->view();
    // As the view's child, the controller is deleted with it.
    pane->setParent(view);
    controller = pane;
    return view;
}

} // namespace

QWidget* makePhotoPane(QObject*& controller)
{
    return adopt(new CCDImportPhotoController, controller);
}

QWidget* makeVideoPane(QObject*& controller)
{
    return adopt(new CCDImportVideoController, controller);
}
