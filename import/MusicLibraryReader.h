#pragma once
// Reads the user's music library for the library sheet: the library file
// "Music/iTunes/iTunes Music Library.xml" under the home folder (XML read as
// a stream, a binary library through PropertyList), or the music application:
// Rhythmbox's library when it keeps one, else the script bridge. Runs on the
// loader's worker; polls `stop` after each track and playlist and keeps what
// was read.

#include "import/MusicLibrary.h"

#include <functional>
#include <optional>

namespace sw {

class MusicScriptBridge;

class MusicLibraryReader
{
public:
    using Stop = std::function<bool()>;

    // The library file under the given home folder (QDir::homePath() when empty).
    static QString libraryPath(const QString& home = QString());

    // The library file alone; none when it is no property-list dictionary.
    static std::optional<MusicLibrary> readFile(const QString& path, const Stop& stop,
                                                QString* error = nullptr);

    struct Request
    {
        QString path;              // the library file
        bool useScripting = false; // "FTAppleScriptImport"
        MusicScriptBridge* bridge = nullptr;
        Stop stop;
        QString rhythmboxFolder; // the music application's library (none: not asked)
    };
    // The whole load: the file, or the music application when the file is
    // missing or scripting is chosen (the file after all when the application
    // answers nothing); playlists ordered and the tree built.
    // None when neither gives a library; *error then says why when a library
    // was there but could not be read.
    static std::optional<MusicLibrary> load(const Request& request, QString* error = nullptr);
};

} // namespace sw
