/*
 * Chooses the titles of the import sources by looking at the disk on each call. Nothing is cached,
 * so a library file that appears or goes changes the next answer.
 */
#include "import/ui/SourceTitles.h"

#include "catalogues/CiPhoto.h"
#include "foundation/CCDMainPropertiesController.h"
#include "import/MusicLibraryReader.h"
#include "platform/Strings.h"

#include <QFileInfo>

namespace sw::SourceTitles {

bool offersMusicApplicationChoice()
{
    // False for a missing path and for a folder alike, so neither offers the choice.
    return QFileInfo(MusicLibraryReader::libraryPath()).isFile();
}

bool readsMusicApplication()
{
    // The reader takes the library file unless the user asked for the music application.
    return !offersMusicApplicationChoice() || CCDMainPropertiesController::properties().appleScriptImport();
}

QString musicLibrary()
{
    return readsMusicApplication() ? swTr("Rhythmbox Library") : swTr("Music Library");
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
