/*
 * Builds a library dictionary by running one script per playlist and then one per track through a
 * replaceable bridge. The shared bridge starts as one that answers none, which ends the read at
 * the playlist count. Script results are lists read by position, and the helpers turn short lists
 * and odd texts into empty or zero values. A stop during the playlists skips the tracks; in both
 * phases what was read so far is still returned.
 */
#include "import/MusicScriptBridge.h"

#include <QUrl>

namespace sw {

namespace {

class NoMusicApplication : public MusicScriptBridge
{
public:
    std::optional<QVariant> runScript(const QString&) override { return std::nullopt; }
    std::optional<QString> scriptText(const QString&) override { return std::nullopt; }
};

// Made on first use and handed out by reference, so that setShared can swap the object in place.
// The swap destroys the old bridge, and references obtained from shared() before it must not be
// used afterwards.
std::unique_ptr<MusicScriptBridge>& sharedBridge()
{
    static std::unique_ptr<MusicScriptBridge> bridge = std::make_unique<NoMusicApplication>();
    return bridge;
}

std::optional<qlonglong> integerResult(MusicScriptBridge& bridge, const QString& source)
{
    const std::optional<QVariant> result = bridge.runScript(source);
    if (!result)
        return std::nullopt;
    // Only a failed script gives none. A text that is no number gives 0, so such a playlist count
    // leads to an empty library rather than to no library.
    return result->toString().trimmed().toLongLong();
}

QString item(const QVariantList& list, qsizetype index)
{
    // A position past the end reads as an empty text, so callers need no length check; the index
    // must not be negative.
    return index < list.size() ? list.at(index).toString() : QString();
}

} // namespace

MusicScriptBridge::~MusicScriptBridge() = default;

MusicScriptBridge& MusicScriptBridge::shared()
{
    return *sharedBridge();
}

void MusicScriptBridge::setShared(std::unique_ptr<MusicScriptBridge> bridge)
{
    sharedBridge() = bridge ? std::move(bridge) : std::make_unique<NoMusicApplication>();
}

QString fileUrlFromVolumePath(const QString& location)
{
    QString path = location;
    path.replace(QLatin1Char(':'), QLatin1Char('/'));
    // What stands before the first separator, the volume name, is dropped. The slashes stay
    // unescaped, while other special characters become UTF-8 percent codes: "Disk:é.mp3" gives
    // "/%C3%A9.mp3". The escaped bytes are plain ASCII, so reading them as Latin-1 loses nothing.
    const qsizetype slash = path.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    const QByteArray escaped = QUrl::toPercentEncoding(path.mid(slash), "/");
    return QStringLiteral("file://localhost") + QString::fromLatin1(escaped);
}

std::optional<QVariantMap> xmlDictionaryFromAppleScript(MusicScriptBridge& bridge, bool oldVersion,
                                                        const std::function<bool()>& stop)
{
    const std::optional<qlonglong> playlistCount =
        integerResult(bridge, QStringLiteral("tell application \"iTunes\" to get number of playlists"));
    if (!playlistCount)
        return std::nullopt;
    const QString playlistScript =
        bridge.scriptText(oldVersion ? QStringLiteral("PlaylistsOld") : QStringLiteral("Playlists"))
            .value_or(QString());
    QVariantList playlists;
    bool stopped = false;
    for (qlonglong i = 1; i <= *playlistCount && !stopped; ++i) {
        // The number is put in front of the script text with nothing between them, so the text has
        // to bring its own line break. Numbering starts at 1, and a failed playlist is left out
        // without shifting the others.
        const std::optional<QVariant> result =
            bridge.runScript(QStringLiteral("set n to ") + QString::number(i) + playlistScript);
        if (!result)
            continue;
        // Positions: 0 name, 1 kind, 2 persistent ID, 3 parent's ID, 4 smart flag, and track IDs
        // from 5 on.
        const QVariantList items = result->toList();
        QVariantMap playlist{{QStringLiteral("Name"), item(items, 0)},
                             {QStringLiteral("Playlist Persistent ID"), item(items, 2)}};
        if (!item(items, 3).isEmpty())
            playlist.insert(QStringLiteral("Parent Persistent ID"), item(items, 3));
        QVariantList trackItems;
        for (qsizetype t = 5; t < items.size(); ++t) {
            // Polled per track because one playlist can hold many; the IDs gathered before the
            // stop are kept.
            if (stop()) {
                stopped = true;
                break;
            }
            trackItems.append(QVariantMap{{QStringLiteral("Track ID"), items.at(t).toString()}});
        }
        if (!trackItems.isEmpty())
            playlist.insert(QStringLiteral("Playlist Items"), trackItems);
        const QString kind = item(items, 1);
        QString marker;
        // At most one marker is set, and the order decides: the first playlist is "Master"
        // whatever its kind, and the smart flag counts only when no kind has matched.
        if (i == 1)
            marker = QStringLiteral("Master");
        else if (kind == QLatin1String("folder"))
            marker = QStringLiteral("Folder");
        else if (kind == QLatin1String("Podcasts") || kind == QLatin1String("Party Shuffle") ||
                 kind == QLatin1String("Videos"))
            marker = kind;
        else if (items.size() > 4 && items.at(4).toBool())
            marker = QStringLiteral("Smart Criteria");
        if (!marker.isEmpty())
            playlist.insert(marker, true);
        playlists.append(playlist);
        if (stop())
            stopped = true;
    }
    QVariantMap tracks;
    if (!stopped) {
        const qlonglong trackCount =
            integerResult(bridge,
                          QStringLiteral("tell application \"iTunes\" to get number of tracks of playlist 1"))
                .value_or(0);
        const QString trackScript = bridge.scriptText(QStringLiteral("Tracks")).value_or(QString());
        for (qlonglong j = 1; j <= trackCount; ++j) {
            const std::optional<QVariant> result =
                bridge.runScript(QStringLiteral("set n to ") + QString::number(j) + trackScript);
            if (result) {
                const QVariantList items = result->toList();
                QVariantMap track;
                const auto putUnlessEmpty = [&](const char* key, qsizetype index) {
                    if (!item(items, index).isEmpty())
                        track.insert(QLatin1String(key), item(items, index));
                };
                putUnlessEmpty("Album", 0);
                putUnlessEmpty("Artist", 1);
                putUnlessEmpty("Name", 2);
                track.insert(QStringLiteral("Total Time"), item(items, 3).toLongLong());
                track.insert(QStringLiteral("Track ID"), item(items, 4));
                // A "0" stands for no value here, so the key is left out instead of storing a
                // zero.
                if (item(items, 5) != QLatin1String("0"))
                    track.insert(QStringLiteral("Year"), item(items, 5).toLongLong());
                if (item(items, 6) != QLatin1String("0"))
                    track.insert(QStringLiteral("Artwork Count"), item(items, 6));
                track.insert(QStringLiteral("Location"), fileUrlFromVolumePath(item(items, 7)));
                // Keyed by the same ID text that the playlist items carry, so an item's "Track ID"
                // finds its track. A repeated ID replaces the earlier track.
                tracks.insert(item(items, 4), track);
            }
            if (stop())
                break;
        }
    }
    return QVariantMap{{QStringLiteral("Playlists"), playlists}, {QStringLiteral("Tracks"), tracks}};
}

} // namespace sw
