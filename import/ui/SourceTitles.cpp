#include "import/ui/SourceTitles.h"

#include "catalogues/CiPhoto.h"
#include "foundation/CCDMainPropertiesController.h"
#include "import/MusicLibraryReader.h"
#include "platform/Strings.h"

#include <QFileInfo>

namespace sw::SourceTitles {

QString musicLibrary()
{
    // The reader takes the library file unless the user asked for the music application.
    const bool file = QFileInfo(MusicLibraryReader::libraryPath()).isFile() &&
                      !CCDMainPropertiesController::properties().appleScriptImport();
    return file ? swTr("Music Library") : swTr("Rhythmbox Library");
}

QString musicApplicationChoice()
{
    return swTr("Read the Rhythmbox library");
}

QString photoLibrary()
{
    return QFileInfo(CiPhoto::databasePath()).isFile() ? swTr("Photo Library") : swTr("Shotwell Library");
}

QString discProject()
{
    return swTr("Brasero or K3b Project");
}

} // namespace sw::SourceTitles
