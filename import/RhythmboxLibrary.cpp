#include "import/RhythmboxLibrary.h"

#include "import/RhythmboxQuery.h"
#include "platform/MappedFile.h"
#include "platform/PropertyList.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <limits>

namespace sw {

namespace {

// GDate's day 1 is 1 January of year 1; QDate counts from the astronomers' epoch.
constexpr qint64 kGDateToJulianDay = 1721425;

// One element's text; nested elements are skipped, so a hostile nesting costs nothing.
QString text(QXmlStreamReader& reader)
{
    return reader.readElementText(QXmlStreamReader::SkipChildElements);
}

// Rhythmbox keeps its numbers unsigned: a negative one, or one beyond 64 bits, is none.
qint64 number(QStringView value)
{
    return std::max<qint64>(value.trimmed().toLongLong(), 0);
}

// A rating from 0 to 5; one that is no number is none.
double rating(QStringView value)
{
    const double rating = value.trimmed().toDouble();
    return std::isfinite(rating) ? std::clamp(rating, 0.0, 5.0) : 0.0;
}

// Reads the element the reader is on into the song when it is one the song
// keeps; the name is looked at before the text moves the reader on.
void readField(QXmlStreamReader& reader, RhythmboxSong& song)
{
    const QStringView name = reader.name();
    // The entry's kind is its attribute, never an element of it.
    const RhythmboxSong::Text field = name == u"type" ? nullptr : RhythmboxSong::textNamed(name);
    if (field) {
        song.*field = text(reader);
    } else if (const RhythmboxSong::Number count = RhythmboxSong::numberNamed(name)) {
        song.*count = number(text(reader));
    } else if (name == u"rating") {
        song.rating = rating(text(reader));
    } else {
        reader.skipCurrentElement();
    }
}

// The record the sheet shows: only the keys the library's tracks have.
// Rhythmbox writes "Unknown" for a tag a file lacks; it is no name to print.
QVariantMap trackRecord(const RhythmboxSong& song, qint64 id)
{
    QVariantMap track;
    track.insert(QStringLiteral("Track ID"), id);
    const auto put = [&track](const char* key, const QString& value) {
        if (!value.isEmpty() && value != QLatin1String("Unknown"))
            track.insert(QLatin1String(key), value);
    };
    if (!song.title.isEmpty())
        track.insert(QStringLiteral("Name"), song.title);
    put("Artist", song.artist);
    put("Album", song.album);
    put("Composer", song.composer);
    put("Genre", song.genre);
    put("Location", song.location);
    if (song.date > 0 && song.date <= RhythmboxSong::kMaxDay) {
        const QDate date = QDate::fromJulianDay(song.date + kGDateToJulianDay);
        if (date.isValid())
            track.insert(QStringLiteral("Year"), date.year());
    }
    if (song.duration > 0 && song.duration <= std::numeric_limits<qint64>::max() / 1000)
        track.insert(QStringLiteral("Total Time"), song.duration * 1000);
    if (song.trackNumber > 0)
        track.insert(QStringLiteral("Track Number"), QString::number(song.trackNumber));
    rewriteTrackTexts(track);
    return track;
}

// Another program's file, read without trusting it: no document type
// declaration (and so no entity of its own), a bounded size.
class XmlFile
{
public:
    explicit XmlFile(const QString& path)
        : m_file(path, PropertyList::kMaxInputSize),
          m_bytes(QByteArray::fromRawData(m_file.bytes().data(), m_file.bytes().size())), m_reader(m_bytes)
    {
    }
    bool isOpen() const { return m_file.isOpen(); }
    QString errorString() const { return m_file.errorString(); }
    QXmlStreamReader& reader() { return m_reader; }

    // Moves to the root element, which must be named `root`.
    bool openRoot(const char* root, QString* error)
    {
        while (!m_reader.atEnd()) {
            switch (m_reader.readNext()) {
            case QXmlStreamReader::DTD:
                *error = QStringLiteral("document type declarations are not accepted");
                return false;
            case QXmlStreamReader::StartElement:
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
        if (m_file.truncated())
            return m_file.truncatedMessage();
        if (m_reader.hasError())
            return QStringLiteral("%1 at line %2").arg(m_reader.errorString()).arg(m_reader.lineNumber());
        return QString();
    }

private:
    MappedFile m_file;
    QByteArray m_bytes;
    QXmlStreamReader m_reader;
};

struct Database
{
    std::vector<RhythmboxSong> songs;
    std::vector<qint64> podcasts; // track ids of the podcast episodes
    QHash<QString, qint64> byLocation;
};

bool readDatabase(const QString& path, MusicLibrary& library, Database& database,
                  const std::function<bool()>& stop, QString* error)
{
    XmlFile file(path);
    if (!file.isOpen()) {
        *error = file.errorString();
        return false;
    }
    if (!file.openRoot("rhythmdb", error))
        return false;
    QXmlStreamReader& reader = file.reader();
    qint64 nextId = 1;
    while (reader.readNextStartElement()) {
        if (reader.name() != u"entry") {
            reader.skipCurrentElement();
            continue;
        }
        const QXmlStreamAttributes attributes = reader.attributes();
        const QStringView type = attributes.value(QLatin1String("type"));
        const bool song = type == u"song";
        const bool podcast = type == u"podcast-post";
        if (!song && !podcast) {
            reader.skipCurrentElement();
            continue;
        }
        RhythmboxSong entry;
        entry.type = type.toString();
        while (reader.readNextStartElement())
            readField(reader, entry);
        if (reader.hasError())
            break;
        const qint64 id = nextId++;
        library.tracks.insert(id, trackRecord(entry, id));
        if (podcast)
            database.podcasts.push_back(id);
        if (!entry.location.isEmpty())
            database.byLocation.insert(entry.location, id);
        entry.id = id;
        database.songs.push_back(std::move(entry));
        if (stop && stop())
            return true; // what was read so far stays
    }
    if (const QString why = file.failure(); !why.isEmpty()) {
        *error = why;
        return false;
    }
    return true;
}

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
void readPlaylists(const QString& path, const QDateTime& now, MusicLibrary& library, const Database& database,
                   const std::function<bool()>& stop)
{
    XmlFile file(path);
    QString error;
    if (!file.isOpen() || !file.openRoot("rhythmdb-playlists", &error))
        return;
    QXmlStreamReader& reader = file.reader();
    while (reader.readNextStartElement()) {
        if (reader.name() != u"playlist") {
            reader.skipCurrentElement();
            continue;
        }
        if (stop && stop())
            return;
        const QXmlStreamAttributes attributes = reader.attributes();
        const QStringView type = attributes.value(QLatin1String("type"));
        const QString name = attributes.value(QLatin1String("name")).toString();
        if (type == u"automatic") {
            const RhythmboxQuery query = RhythmboxQuery::read(reader, attributes);
            std::optional<std::vector<qint64>> ids = query.matches(database.songs, now, stop);
            if (!ids)
                return;
            MusicPlaylist playlist = playlistNamed(name, "Smart Criteria");
            playlist.trackIds = std::move(*ids);
            library.playlists.push_back(std::move(playlist));
        } else if (type == u"static" || type == u"queue") {
            MusicPlaylist playlist = playlistNamed(name, type == u"queue" ? "Party Shuffle" : nullptr);
            while (reader.readNextStartElement()) {
                if (reader.name() == u"location") {
                    const qint64 id = database.byLocation.value(text(reader), -1);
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
    return QFileInfo(databasePath(folder)).isFile();
}

std::optional<MusicLibrary> RhythmboxLibrary::read(const Request& request, QString* error)
{
    MusicLibrary library;
    Database database;
    QString why;
    if (!readDatabase(databasePath(request.folder), library, database, request.stop, &why)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(databasePath(request.folder), why);
        return std::nullopt;
    }
    MusicPlaylist master = playlistNamed(QStringLiteral("Library"), "Master");
    for (const RhythmboxSong& song : database.songs)
        if (song.type == QLatin1String("song"))
            master.trackIds.push_back(song.id);
    library.playlists.push_back(std::move(master));
    if (!database.podcasts.empty()) {
        MusicPlaylist podcasts = playlistNamed(QStringLiteral("Podcasts"), "Podcasts");
        podcasts.trackIds = database.podcasts;
        library.playlists.push_back(std::move(podcasts));
    }
    if (!(request.stop && request.stop()))
        readPlaylists(playlistsPath(request.folder),
                      request.now.isValid() ? request.now : QDateTime::currentDateTimeUtc(), library,
                      database, request.stop);
    library.orderPlaylists();
    library.buildTree();
    return library;
}

} // namespace sw
