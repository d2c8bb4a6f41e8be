#include "import/DiscBurningProject.h"

#include "import/AudioTagReader.h"
#include "import/ZipMember.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QXmlStreamReader>

namespace sw {

namespace {

const QString kPlaylistName = QStringLiteral("PlayList Name");
const QString kName = QStringLiteral("Name");
const QString kTotalTime = QStringLiteral("Total Time");
const QString kArtist = QStringLiteral("Artist");

constexpr qint64 kFramesPerSecond = 75;

struct Track
{
    QString title;
    QString artist;
    QString file;                 // the first source file's path
    std::optional<qint64> length; // milliseconds; none when a part is unknown
};

QString text(QXmlStreamReader& reader)
{
    return reader.readElementText(QXmlStreamReader::SkipChildElements);
}

// A duration text as the tag reader writes it ("1:2:03", "4:05"), in milliseconds.
std::optional<qint64> durationOfText(const QString& duration)
{
    if (duration.isEmpty())
        return std::nullopt;
    qint64 seconds = 0;
    for (const QString& part : duration.split(QLatin1Char(':')))
        seconds = seconds * 60 + part.toLongLong();
    return seconds * 1000;
}

// The length of a file's sound from its tags.
std::optional<qint64> lengthOfFile(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    return durationOfText(getDataFromID3Tag(path).value(kTotalTime).toString());
}

void addPart(Track& track, std::optional<qint64> length)
{
    if (track.length && length && *length >= 0)
        *track.length += *length;
    else
        track.length.reset();
}

QString pathOfUri(const QString& uri)
{
    const QUrl url(uri);
    return url.isLocalFile() ? url.toLocalFile() : (url.scheme().isEmpty() ? uri : QString());
}

QVariantList recordsOf(const std::vector<Track>& tracks, const QString& discName)
{
    QVariantList records;
    for (const Track& track : tracks) {
        QVariantMap record{{kPlaylistName, discName}};
        record.insert(kName, !track.title.isEmpty() ? track.title : QFileInfo(track.file).completeBaseName());
        if (track.length && *track.length > 0)
            record.insert(kTotalTime, getSecondsStringMicroseconds(*track.length));
        if (!track.artist.isEmpty())
            record.insert(kArtist, track.artist);
        records.append(record);
    }
    return records;
}

// The records of a project read to its end; none when the reading failed or
// found no audio track (`noTracks`, else "it holds no tracks", says why).
std::optional<QVariantList> finished(const QXmlStreamReader& reader, const std::vector<Track>& tracks,
                                     const QString& discName, const QString& noTracks, QString* why)
{
    if (reader.hasError()) {
        *why = QStringLiteral("%1 at line %2").arg(reader.errorString()).arg(reader.lineNumber());
        return std::nullopt;
    }
    if (tracks.empty()) {
        *why = noTracks.isEmpty() ? QStringLiteral("it holds no tracks") : noTracks;
        return std::nullopt;
    }
    return recordsOf(tracks, discName);
}

// Moves to the root element; false (with the reason) for a document type
// declaration or a broken document.
bool openRoot(QXmlStreamReader& reader, QString* why)
{
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::DTD) {
            *why = QStringLiteral("document type declarations are not accepted");
            return false;
        }
        if (token == QXmlStreamReader::StartElement)
            return true;
    }
    *why = reader.hasError() ? reader.errorString() : QStringLiteral("the file is empty");
    return false;
}

// Brasero keeps titles and artists percent-escaped, and times in nanoseconds.
Track braseroTrack(QXmlStreamReader& reader)
{
    Track track;
    qint64 start = 0;
    qint64 end = 0;
    while (reader.readNextStartElement()) {
        const QStringView name = reader.name();
        if (name == u"uri")
            track.file = pathOfUri(QUrl::fromPercentEncoding(text(reader).toUtf8()));
        else if (name == u"title")
            track.title = QUrl::fromPercentEncoding(text(reader).toUtf8());
        else if (name == u"artist")
            track.artist = QUrl::fromPercentEncoding(text(reader).toUtf8());
        else if (name == u"start")
            start = text(reader).toLongLong();
        else if (name == u"end")
            end = text(reader).toLongLong();
        else
            reader.skipCurrentElement();
    }
    track.length = end > start ? std::optional<qint64>((end - start) / 1000000) : lengthOfFile(track.file);
    return track;
}

std::optional<QVariantList> readBrasero(QXmlStreamReader& reader, QString* why)
{
    if (reader.name() != u"braseroproject") {
        *why = QStringLiteral("it is no Brasero project");
        return std::nullopt;
    }
    QString label;
    std::vector<Track> tracks;
    bool otherTracks = false;
    while (reader.readNextStartElement()) {
        if (reader.name() == u"label") {
            label = text(reader);
        } else if (reader.name() == u"track") {
            while (reader.readNextStartElement()) {
                if (reader.name() == u"audio") {
                    tracks.push_back(braseroTrack(reader));
                } else {
                    otherTracks = true;
                    reader.skipCurrentElement();
                }
            }
        } else {
            reader.skipCurrentElement();
        }
    }
    return finished(
        reader, tracks, label,
        otherTracks ? QStringLiteral("it is a data or video project, not an audio one") : QString(), why);
}

// K3b's positions: "minutes:seconds:frames" at 75 frames a second, or frames alone.
std::optional<qint64> msf(QStringView value)
{
    const QList<QStringView> parts = value.trimmed().split(u':');
    if (parts.size() > 3 || value.trimmed().isEmpty())
        return std::nullopt;
    qint64 frames = 0;
    qint64 scale = 1;
    for (qsizetype i = parts.size() - 1; i >= 0; --i) {
        bool ok = false;
        const qint64 part = parts.at(i).toLongLong(&ok);
        if (!ok || part < 0)
            return std::nullopt;
        frames += part * scale;
        scale *= i == parts.size() - 1 && parts.size() > 1 ? kFramesPerSecond : 60;
    }
    return frames * 1000 / kFramesPerSecond;
}

// One part of a K3b track: from its start to its end, or to the end of what it plays.
std::optional<qint64> k3bPart(const QXmlStreamAttributes& attributes, std::optional<qint64> whole)
{
    const qint64 start = msf(attributes.value(QLatin1String("start_offset"))).value_or(0);
    const qint64 end = msf(attributes.value(QLatin1String("end_offset"))).value_or(0);
    if (end > 0)
        return end > start ? end - start : 0;
    if (!whole)
        return std::nullopt;
    return *whole > start ? *whole - start : 0;
}

void readCdText(QXmlStreamReader& reader, QString& title, QString& artist)
{
    while (reader.readNextStartElement()) {
        if (reader.name() == u"title")
            title = text(reader);
        else if (reader.name() == u"artist")
            artist = text(reader);
        else
            reader.skipCurrentElement();
    }
}

Track k3bTrack(QXmlStreamReader& reader)
{
    Track track;
    track.length = 0;
    bool anySource = false;
    while (reader.readNextStartElement()) {
        if (reader.name() == u"cd-text") {
            readCdText(reader, track.title, track.artist);
        } else if (reader.name() == u"sources") {
            while (reader.readNextStartElement()) {
                const QXmlStreamAttributes attributes = reader.attributes();
                anySource = true;
                if (reader.name() == u"file") {
                    const QString path = pathOfUri(attributes.value(QLatin1String("url")).toString());
                    if (track.file.isEmpty())
                        track.file = path;
                    const bool toEnd = msf(attributes.value(QLatin1String("end_offset"))).value_or(0) == 0;
                    addPart(track, k3bPart(attributes, toEnd ? lengthOfFile(path) : std::nullopt));
                } else if (reader.name() == u"silence") {
                    addPart(track, msf(attributes.value(QLatin1String("length"))));
                } else if (reader.name() == u"cdtrack") {
                    addPart(track, k3bPart(attributes, msf(attributes.value(QLatin1String("length")))));
                } else {
                    addPart(track, std::nullopt);
                }
                reader.skipCurrentElement();
            }
        } else {
            reader.skipCurrentElement();
        }
    }
    if (!anySource)
        track.length.reset();
    return track;
}

std::optional<QVariantList> readK3b(QXmlStreamReader& reader, QString* why)
{
    const QStringView root = reader.name();
    if (root != u"k3b_audio_project") {
        *why = root.startsWith(u"k3b_")
                   ? QStringLiteral("it is a K3b project of another kind (%1), not an audio one")
                         .arg(root.toString())
                   : QStringLiteral("it is no K3b project");
        return std::nullopt;
    }
    QString discTitle;
    QString discArtist;
    std::vector<Track> tracks;
    while (reader.readNextStartElement()) {
        if (reader.name() == u"cd-text") {
            readCdText(reader, discTitle, discArtist);
        } else if (reader.name() == u"contents") {
            while (reader.readNextStartElement()) {
                if (reader.name() == u"track")
                    tracks.push_back(k3bTrack(reader));
                else
                    reader.skipCurrentElement();
            }
        } else {
            reader.skipCurrentElement();
        }
    }
    return finished(reader, tracks, discTitle, QString(), why);
}

} // namespace

QStringList DiscBurningProject::fileTypes()
{
    return {QStringLiteral("brasero"), QStringLiteral("k3b")};
}

std::optional<QVariantList> DiscBurningProject::read(const QString& path, QString* error)
{
    QFile file(path);
    const QString name = QFileInfo(path).fileName();
    const auto refuse = [&](const QString& why) -> std::optional<QVariantList> {
        if (error)
            *error = QStringLiteral("%1: %2").arg(name, why);
        return std::nullopt;
    };
    if (!QFileInfo(path).isFile())
        return refuse(QStringLiteral("no such file"));
    if (QFileInfo(path).size() > kMaxProjectBytes)
        return refuse(QStringLiteral("larger than %1 bytes").arg(kMaxProjectBytes));
    if (!file.open(QIODevice::ReadOnly))
        return refuse(file.errorString());
    return fromBytes(file.read(kMaxProjectBytes), path, error);
}

std::optional<QVariantList> DiscBurningProject::fromBytes(const QByteArray& bytes, const QString& fileName,
                                                          QString* error)
{
    const QString name = QFileInfo(fileName).fileName();
    QString why;
    std::optional<QVariantList> records;
    const bool k3b = fileName.endsWith(QLatin1String(".k3b"), Qt::CaseInsensitive);
    if (k3b) {
        const std::optional<QByteArray> xml =
            readZipMember(bytes, QStringLiteral("maindata.xml"), kMaxProjectBytes, &why);
        if (xml) {
            QXmlStreamReader reader(*xml);
            if (openRoot(reader, &why))
                records = readK3b(reader, &why);
        }
    } else if (fileName.endsWith(QLatin1String(".brasero"), Qt::CaseInsensitive)) {
        QXmlStreamReader reader(bytes);
        if (openRoot(reader, &why))
            records = readBrasero(reader, &why);
    } else {
        why = QStringLiteral("only Brasero (.brasero) and K3b (.k3b) projects are read");
    }
    if (!records && error)
        *error = QStringLiteral("%1: %2").arg(name, why);
    return records;
}

} // namespace sw
