/*
 * Builds a library in the music application's form out of Rhythmbox's two files. The database is
 * read first and fills the track records and the song list; the playlists come after it because
 * each of them needs that list, to look up a location's id or to evaluate criteria. Failing to
 * read the database ends the whole read with a message, while trouble with the playlists only
 * costs playlists. The stop question runs through every stage, and a stopped read still returns a
 * library made of what was read so far.
 */
#include "import/RhythmboxLibrary.h"

#include "import/RhythmboxDatabase.h"
#include "platform/Log.h"
#include "platform/MappedFile.h"
#include "platform/PropertyList.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace sw {

namespace {

// One element's text; nested elements are skipped, so a hostile nesting costs nothing.
QString text(QXmlStreamReader& reader)
{
    // Leaves the reader on the element's end tag, from where the caller's loop goes on to the next
    // sibling.
    return reader.readElementText(QXmlStreamReader::SkipChildElements);
}

// Another program's file, read without trusting it: no document type
// declaration (and so no entity of its own), a bounded size. The reader takes
// it through a device, a piece at a time, never turned into UTF-16 whole.
class XmlFile
{
public:
    // The byte array only wraps the mapped bytes without owning them, so it is valid just as long
    // as m_file is.
    explicit XmlFile(const QString& path)
        : m_file(path, PropertyList::kMaxInputSize),
          m_bytes(QByteArray::fromRawData(m_file.bytes().data(), m_file.bytes().size())), m_device(&m_bytes)
    {
        m_device.open(QIODevice::ReadOnly);
        m_reader.setDevice(&m_device);
    }
    bool isOpen() const { return m_file.isOpen(); }
    QString errorString() const { return m_file.errorString(); }
    QXmlStreamReader& reader() { return m_reader; }

    // Moves to the root element, which must be named `root`.
    bool openRoot(const char* root, QString* error)
    {
        // The loop also ends on a reading error, since atEnd() is true then too; failure()
        // afterwards tells the cases apart.
        while (!m_reader.atEnd()) {
            switch (m_reader.readNext()) {
            // A declaration can only stand before the root element, so looking for it up to the
            // root is enough.
            case QXmlStreamReader::DTD:
                *error = QStringLiteral("document type declarations are not accepted");
                return false;
            case QXmlStreamReader::StartElement:
                // The reader stays on the root's start tag, so the caller's next
                // readNextStartElement() gives the root's first child.
                if (m_reader.name() == QLatin1String(root))
                    return true;
                *error = QStringLiteral("its root element is <%1>, not <%2>")
                             .arg(m_reader.name().toString(), QLatin1String(root));
                return false;
            default:
                break;
            }
        }
        *error = failure();
        if (error->isEmpty())
            *error = QStringLiteral("the file holds no element");
        return false;
    }
    // Why the read stopped early; empty when it did not.
    QString failure() const
    {
        // Asked before the reader's own error: a file cut at the size limit usually breaks the XML
        // as well, and the cut is the real cause.
        if (m_file.truncated())
            return m_file.truncatedMessage();
        if (m_reader.hasError())
            return QStringLiteral("%1 at line %2").arg(m_reader.errorString()).arg(m_reader.lineNumber());
        return QString();
    }

private:
    // The order of these members matters: each one reads from the one before it, so they are made
    // in this order and destroyed in reverse.
    MappedFile m_file;
    QByteArray m_bytes;
    QBuffer m_device;
    QXmlStreamReader m_reader;
};

// The marker is the dictionary key that tells the playlist's kind, set to true; a null marker
// makes an ordinary playlist.
MusicPlaylist playlistNamed(const QString& name, const char* marker)
{
    MusicPlaylist playlist;
    playlist.dictionary.insert(QStringLiteral("Name"), name);
    if (marker)
        playlist.dictionary.insert(QLatin1String(marker), true);
    return playlist;
}

// Stop ends the read between playlists or inside an automatic playlist's
// evaluation; the playlists made so far stay.
void readPlaylists(const QString& path, const QDateTime& now, MusicLibrary& library,
                   const RhythmboxDatabase& database, const std::function<bool()>& stop, qint64 budget)
{
    XmlFile file(path);
    QString error;
    if (!file.isOpen() || !file.openRoot("rhythmdb-playlists", &error))
        return;
    QXmlStreamReader& reader = file.reader();
    while (reader.readNextStartElement()) {
        if (reader.name() != u"playlist") {
            // Without the skip the next call would step into this element, and its end tag would
            // then end the loop before the playlists after it.
            reader.skipCurrentElement();
            continue;
        }
        if (stop && stop())
            return;
        // Kept as a copy because the reader moves on below; type is a view into it.
        const QXmlStreamAttributes attributes = reader.attributes();
        const QStringView type = attributes.value(QLatin1String("type"));
        const QString name = attributes.value(QLatin1String("name")).toString();
        if (type == u"automatic") {
            const RhythmboxQuery query = RhythmboxQuery::read(reader, attributes);
            MusicPlaylist playlist = playlistNamed(name, "Smart Criteria");
            playlist.unreadable = query.unreadable();
            if (playlist.unreadable.isEmpty()) {
                // Only a playlist that is evaluated spends the budget.
                const qint64 cost = qint64(query.criteriaCount()) * qint64(database.songs.size());
                // With 1,000 songs, a playlist of 3 criteria costs 3,000: a budget of 5,000 drops
                // to 2,000, and a second such playlist sets it to -1. No cost is below 0, so it
                // stays there.
                budget = cost <= budget ? budget - cost : -1; // once spent, every later one is not evaluated
                if (budget < 0)
                    playlist.unreadable = QStringLiteral(
                        "the automatic playlists before it used up the tests one reading allows");
            }
            if (playlist.unreadable.isEmpty()) {
                // No value means stop was asked during the evaluation; this playlist is then
                // dropped whole rather than listed with part of its songs.
                std::optional<std::vector<qint64>> ids = query.matches(database.songs, now, stop);
                if (!ids)
                    return;
                playlist.trackIds = std::move(*ids);
            } else {
                SW_LOG() << QStringLiteral(
                                "Rhythmbox's automatic playlist \"%1\" is listed as unreadable: %2")
                                .arg(name, playlist.unreadable);
            }
            library.playlists.push_back(std::move(playlist));
        } else if (type == u"static" || type == u"queue") {
            // Rhythmbox saves the queue's sidebar label, whose count of songs
            // goes stale ("Play Queue (2)"); the queue is always called so.
            MusicPlaylist playlist = type == u"queue"
                                         ? playlistNamed(QStringLiteral("Play Queue"), "Party Shuffle")
                                         : playlistNamed(name, nullptr);
            while (reader.readNextStartElement()) {
                if (reader.name() == u"location") {
                    // Ids start at 1 and -1 means no song there, so locations the database does
                    // not hold are passed over. A location listed twice gives its id twice, in the
                    // playlist's order.
                    const qint64 id = database.idAt(text(reader));
                    if (id > 0)
                        playlist.trackIds.push_back(id);
                } else {
                    reader.skipCurrentElement();
                }
            }
            library.playlists.push_back(std::move(playlist));
        } else {
            reader.skipCurrentElement();
        }
    }
}

} // namespace

QString RhythmboxLibrary::folder(const QString& home)
{
    if (home.isEmpty()) {
        // Only an absolute path counts; an unset, empty or relative value falls through to the
        // folder under the home directory.
        const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
        if (QDir::isAbsolutePath(dataHome))
            return QDir(dataHome).filePath(QStringLiteral("rhythmbox"));
    }
    return QDir(home.isEmpty() ? QDir::homePath() : home).filePath(QStringLiteral(".local/share/rhythmbox"));
}

QString RhythmboxLibrary::databasePath(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("rhythmdb.xml"));
}

QString RhythmboxLibrary::playlistsPath(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("playlists.xml"));
}

bool RhythmboxLibrary::exists(const QString& folder)
{
    // Only the database decides; the playlists file may be absent.
    return QFileInfo(databasePath(folder)).isFile();
}

std::optional<MusicLibrary> RhythmboxLibrary::read(const Request& request, QString* error)
{
    MusicLibrary library;
    RhythmboxDatabase database;
    QString why;
    // A stop during this read is no failure: it returns true with the songs read so far.
    if (!database.read(databasePath(request.folder), library.tracks, request.stop, &why)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(databasePath(request.folder), why);
        return std::nullopt;
    }
    MusicPlaylist master = playlistNamed(QStringLiteral("Library"), "Master");
    // Podcast episodes stay out of the master playlist; they have their own below.
    for (const RhythmboxSong& song : database.songs)
        if (!song.podcast)
            master.trackIds.push_back(song.id);
    library.playlists.push_back(std::move(master));
    if (!database.podcasts.empty()) {
        MusicPlaylist podcasts = playlistNamed(QStringLiteral("Podcasts"), "Podcasts");
        podcasts.trackIds = database.podcasts;
        library.playlists.push_back(std::move(podcasts));
    }
    // Asked again because the database read does not tell whether it was stopped. The time may be
    // in any zone, as the criteria use it as seconds since the epoch.
    if (!(request.stop && request.stop()))
        readPlaylists(playlistsPath(request.folder),
                      request.now.isValid() ? request.now : QDateTime::currentDateTimeUtc(), library,
                      database, request.stop, request.criteriaBudget);
    // These two also run after a stop, so a partial library is ordered and has its tree like a
    // full one.
    library.orderPlaylists();
    library.buildTree();
    return library;
}

} // namespace sw
