/*
 * Builds the request for a panel that chooses folders, opening at the given start and naming the
 * standard pictures location as the usual folder.
 */
#include "catalogues/ui/FolderPanel.h"

#include "platform/Strings.h"

namespace sw {

FilePanelRequest chooseFolderRequest(QWidget* window, const QString& start)
{
    FilePanelRequest request;
    request.name = QStringLiteral("Choose folder");
    request.title = swTr("Choose folder");
    request.prompt = swTr("Choose");
    request.choosesFolders = true;
    request.directory = start;
    request.usualFolder = QStandardPaths::PicturesLocation;
    request.window = window;
    return request;
}

} // namespace sw
