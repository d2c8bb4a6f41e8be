#pragma once
// The way to the music application through its scripting interface. The
// library sheet asks it for the library when there is no library file or the
// user chose scripting. This system has no such application, so the default
// bridge answers none and the sheet shows no playlists; tests give fakes.

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace sw {

class MusicScriptBridge
{
public:
    virtual ~MusicScriptBridge();
    // The result of a script compiled from source: a text, a boolean, or a list
    // of those; none when it fails.
    virtual std::optional<QVariant> runScript(const QString& source) = 0;
    // The text of one of the sheet's script files ("Playlists", "PlaylistsOld",
    // "Tracks"); none when missing.
    virtual std::optional<QString> scriptText(const QString& name) = 0;

    // The bridge the sheets use (the default: answers none).
    static MusicScriptBridge& shared();
    // Replaces the shared bridge; null puts the default back (tests).
    static void setShared(std::unique_ptr<MusicScriptBridge> bridge);
};

// The library dictionary ("Playlists", "Tracks") read through the bridge;
// none when the application gives no playlist count. The old playlist script
// serves applications before version 5. `stop` is polled between items.
std::optional<QVariantMap> xmlDictionaryFromAppleScript(MusicScriptBridge& bridge, bool oldVersion,
                                                        const std::function<bool()>& stop);

// A location given as a colon-separated volume path, as a file URL text:
// "Macintosh HD:Users:x:a b.mp3" gives "file://localhost/Users/x/a%20b.mp3";
// none without any separator gives "".
QString fileUrlFromVolumePath(const QString& location);

} // namespace sw
