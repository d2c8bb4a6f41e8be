#include "import/DiscBurningProject.h"

#include "import/AudioTagReader.h"
#include "import/FileByteSource.h"
#include "import/ZipMember.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>
#include <QXmlStreamReader>

#include <sys/stat.h>

namespace sw {

namespace {

const QString kPlaylistName = QStringLiteral("PlayList Name");
const QString kName = QStringLiteral("Name");
const QString kTotalTime = QStringLiteral("Total Time");
const QString kArtist = QStringLiteral("Artist");

constexpr qint64 kFramesPerSecond = 75;

// One source of a track: a length known from the project, or what plays of a
// file from `start` to its end, known once the file is measured.
struct Part
{
    std::optional<qint64> length; // milliseconds
    QString file;
    qint64 start = 0;
};

Part known(std::optional<qint64> length)
{
    Part part;
    part.length = length;
    return part;
}

Part toEndOf(const QString& file, qint64 start)
{
    Part part;
    part.file = file;
    part.start = start;
    return part;
}

struct Track
{
    QString title;
    QString artist;
    QString file; // the first source file's path
    std::vector<Part> parts;
    bool titledByFile = false; // a missing title or artist comes from the file's tags
};

// Sums of lengths: none once a part is unknown or the sum no longer fits.
std::optional<qint64> plus(std::optional<qint64> a, std::optional<qint64> b)
{
    qint64 sum = 0;
    if (!a || !b || *a < 0 || *b < 0 || __builtin_add_overflow(*a, *b, &sum))
        return std::nullopt;
    return sum;
}

// The project's reading, with the counts that bound it.
class ProjectReader
{
public:
    explicit ProjectReader(const QByteArray& xml) : reader(xml) {}

    QXmlStreamReader reader;

    // Moves to the root element; false (with the reason) for a document type
    // declaration other than a bare one naming a root `isRoot` accepts, or a
    // broken document. Which root it is the caller judges, and says.
    bool openRoot(bool (*isRoot)(QStringView), QString* why)
    {
        while (!reader.atEnd()) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            if (token == QXmlStreamReader::DTD && !isBareDoctype(isRoot)) {
                *why = QStringLiteral("document type declarations are not accepted");
                return false;
            }
            if (token == QXmlStreamReader::StartElement)
                return true;
        }
        *why = reader.hasError() ? reader.errorString() : QStringLiteral("the file is empty");
        return false;
    }

    // The text of the current element, its child elements skipped.
    QString text()
    {
        QString out;
        walkElement([&] { out += reader.text(); });
        return out;
    }

    void skip()
    {
        walkElement([] {});
    }

    // Counts a track or a source; false (the reading ends with the reason) past the bound.
    bool countTrack() { return count(m_tracks, DiscBurningProject::kMaxTracks, "tracks"); }
    bool countSource() { return count(m_sources, DiscBurningProject::kMaxSources, "sources"); }

private:
    // K3b writes `<!DOCTYPE k3b_audio_project>` (and so for its other kinds
    // of project); a subset (entities), an external identifier or another
    // program's root is refused.
    bool isBareDoctype(bool (*isRoot)(QStringView)) const
    {
        return isRoot(reader.dtdName()) && reader.entityDeclarations().isEmpty() &&
               reader.notationDeclarations().isEmpty() && reader.dtdPublicId().isEmpty() &&
               reader.dtdSystemId().isEmpty() && !reader.text().contains(u'[');
    }

    // Reads to the end of the current element, handing its own text (not its
    // children's) to `onText`. The reader walks nested elements one by one, so
    // a deep pile of them is refused rather than walked.
    template <class OnText> void walkElement(OnText onText)
    {
        int depth = 1;
        while (depth > 0 && !reader.atEnd()) {
            switch (reader.readNext()) {
            case QXmlStreamReader::StartElement:
                if (++depth > DiscBurningProject::kMaxNesting) {
                    reader.raiseError(QStringLiteral("its elements are nested more than %1 deep")
                                          .arg(DiscBurningProject::kMaxNesting));
                    return;
                }
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                break;
            case QXmlStreamReader::Characters:
            case QXmlStreamReader::EntityReference:
                if (depth == 1)
                    onText();
                break;
            default:
                break;
            }
        }
    }

    bool count(int& counter, int bound, const char* what)
    {
        if (++counter <= bound)
            return true;
        reader.raiseError(QStringLiteral("it holds more than %1 %2").arg(bound).arg(QLatin1String(what)));
        return false;
    }

    int m_tracks = 0;
    int m_sources = 0;
};

QString pathOfUri(const QString& uri)
{
    const QUrl url(uri);
    return url.isLocalFile() ? url.toLocalFile() : (url.scheme().isEmpty() ? uri : QString());
}

// What a project needs of a file: its length, its tags' title and artist.
struct FileFacts
{
    bool lengthWanted = false;
    bool tagsWanted = false;
    std::optional<qint64> length; // milliseconds
    QString title;
    QString artist;
};

void readFacts(const QString& path, FileFacts& facts, const ImportStop& stop)
{
    const qint64 budget = DiscBurningProject::kMaxLengthBytes;
    if (facts.lengthWanted)
        facts.length = readAudioMilliseconds(path, budget, DiscBurningProject::kMaxCountedBytes, stop);
    if (!facts.tagsWanted)
        return;
    auto file = FileByteSource::open(path);
    if (!file)
        return;
    BudgetedByteSource budgeted(*file, budget);
    const QVariantMap tags = readAudioTags(budgeted, path, TagReading::TagsOnly);
    facts.title = tags.value(kName).toString();
    facts.artist = tags.value(kArtist).toString();
}

// One file however its path is spelt ("/proc/self/cwd/..." names what the
// plain path does): its device and inode, or its path when it does not stat.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    QString path;

    bool operator==(const FileIdentity&) const = default;
};

size_t qHash(const FileIdentity& identity, size_t seed = 0)
{
    return qHashMulti(seed, quint64(identity.device), quint64(identity.inode), identity.path);
}

FileIdentity identityOf(const QString& path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) == 0)
        return {info.st_dev, info.st_ino, {}};
    return {0, 0, path};
}

// Fills in the parts that play to the end of their file from the file's audio
// header, and titles and artists from its tags where the project lacks them,
// each file (one device and inode, however spelt) read once; false when stopped.
bool measureFiles(std::vector<Track>& tracks, const DiscBurningProject::Polling& polling)
{
    QHash<QString, FileIdentity> identities; // by the path as the project spells it
    QHash<FileIdentity, FileFacts> facts;
    QStringList files; // a spelling of each file, in the project's order
    const auto identity = [&](const QString& file) {
        if (!identities.contains(file))
            identities.insert(file, identityOf(file));
        return identities[file];
    };
    const auto want = [&](const QString& file) -> FileFacts& {
        const FileIdentity id = identity(file);
        if (!facts.contains(id))
            files.append(file);
        return facts[id];
    };
    for (const Track& track : tracks) {
        for (const Part& part : track.parts) {
            if (!part.file.isEmpty())
                want(part.file).lengthWanted = true;
        }
        if (track.titledByFile && !track.file.isEmpty() && (track.title.isEmpty() || track.artist.isEmpty()))
            want(track.file).tagsWanted = true;
    }
    // Stop is asked inside a file too, where counting its frames may take long:
    // a file whose count it ended has no length, and the reading stops with it.
    const ImportStop stopped = importStopOr(polling.stop);
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (stopped())
            return false;
        if (polling.progress)
            polling.progress(int(i), int(files.size()));
        readFacts(files.at(i), facts[identity(files.at(i))], stopped);
    }
    if (stopped())
        return false;
    if (polling.progress)
        polling.progress(int(files.size()), int(files.size()));
    for (Track& track : tracks) {
        for (Part& part : track.parts) {
            if (part.file.isEmpty())
                continue;
            const std::optional<qint64> whole = facts.value(identity(part.file)).length;
            part.length =
                whole ? std::optional<qint64>(std::max<qint64>(*whole - part.start, 0)) : std::nullopt;
        }
        if (track.titledByFile && facts.contains(identity(track.file))) {
            const FileFacts& file = facts[identity(track.file)];
            if (track.title.isEmpty())
                track.title = file.title;
            if (track.artist.isEmpty())
                track.artist = file.artist;
        }
    }
    return true;
}

QVariantList recordsOf(const std::vector<Track>& tracks, const QString& discName)
{
    QVariantList records;
    for (const Track& track : tracks) {
        QVariantMap record{{kPlaylistName, discName}};
        record.insert(kName, !track.title.isEmpty() ? track.title : QFileInfo(track.file).completeBaseName());
        std::optional<qint64> length = track.parts.empty() ? std::nullopt : std::optional<qint64>(0);
        for (const Part& part : track.parts)
            length = plus(length, part.length);
        // Under a second the duration text is empty: the length is left out.
        if (const QString time = length ? getSecondsStringMicroseconds(*length) : QString(); !time.isEmpty())
            record.insert(kTotalTime, time);
        if (!track.artist.isEmpty())
            record.insert(kArtist, track.artist);
        records.append(record);
    }
    return records;
}

// Whether a project read to its end gave tracks; false when the reading failed
// or found no audio track (`noTracks`, else "it holds no tracks", says why).
bool finished(const QXmlStreamReader& reader, const std::vector<Track>& tracks, const QString& noTracks,
              QString* why)
{
    if (reader.error() == QXmlStreamReader::CustomError) {
        *why = reader.errorString();
        return false;
    }
    if (reader.hasError()) {
        *why = QStringLiteral("%1 at line %2").arg(reader.errorString()).arg(reader.lineNumber());
        return false;
    }
    if (tracks.empty()) {
        *why = noTracks.isEmpty() ? QStringLiteral("it holds no tracks") : noTracks;
        return false;
    }
    return true;
}

// Brasero's times: nanoseconds; none for a negative or broken one.
std::optional<qint64> nanoseconds(const QString& value)
{
    bool ok = false;
    const qint64 number = value.trimmed().toLongLong(&ok);
    return ok && number >= 0 ? std::optional<qint64>(number) : std::nullopt;
}

// Brasero keeps titles and artists percent-escaped, and times in nanoseconds.
Track braseroTrack(ProjectReader& project)
{
    QXmlStreamReader& reader = project.reader;
    Track track;
    std::optional<qint64> start = 0;
    std::optional<qint64> end = 0;
    while (reader.readNextStartElement()) {
        const QStringView name = reader.name();
        if (name == u"uri")
            track.file = pathOfUri(QUrl::fromPercentEncoding(project.text().toUtf8()));
        else if (name == u"title")
            track.title = QUrl::fromPercentEncoding(project.text().toUtf8());
        else if (name == u"artist")
            track.artist = QUrl::fromPercentEncoding(project.text().toUtf8());
        else if (name == u"start")
            start = nanoseconds(project.text());
        else if (name == u"end")
            end = nanoseconds(project.text());
        else
            project.skip();
    }
    if (!start || !end)
        track.parts.push_back({});
    else if (*end > *start)
        track.parts.push_back(known((*end - *start) / 1000000));
    else
        track.parts.push_back(toEndOf(track.file, 0));
    return track;
}

bool isBraseroRoot(QStringView name)
{
    return name == u"braseroproject";
}

// K3b's projects of every kind: "k3b_audio_project", "k3b_data_project", ...
bool isK3bRoot(QStringView name)
{
    return name.startsWith(u"k3b_") && name.endsWith(u"_project");
}

std::optional<std::vector<Track>> readBrasero(ProjectReader& project, QString* discName, QString* why)
{
    QXmlStreamReader& reader = project.reader;
    if (reader.name() != u"braseroproject") {
        *why = QStringLiteral("it is no Brasero project");
        return std::nullopt;
    }
    std::vector<Track> tracks;
    bool otherTracks = false;
    while (reader.readNextStartElement()) {
        if (reader.name() == u"label") {
            *discName = project.text();
        } else if (reader.name() == u"track") {
            while (reader.readNextStartElement()) {
                if (reader.name() == u"audio") {
                    if (project.countTrack())
                        tracks.push_back(braseroTrack(project));
                } else {
                    otherTracks = true;
                    project.skip();
                }
            }
        } else {
            project.skip();
        }
    }
    if (!finished(reader, tracks,
                  otherTracks ? QStringLiteral("it is a data or video project, not an audio one") : QString(),
                  why))
        return std::nullopt;
    return tracks;
}

// K3b's positions: "minutes:seconds:frames" at 75 frames a second, or frames
// alone, in milliseconds; none for a broken one or one too large to count.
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
        qint64 scaled = 0;
        if (!ok || part < 0 || __builtin_mul_overflow(part, scale, &scaled) ||
            __builtin_add_overflow(frames, scaled, &frames))
            return std::nullopt;
        scale *= i == parts.size() - 1 && parts.size() > 1 ? kFramesPerSecond : 60;
    }
    qint64 milliseconds = 0;
    if (__builtin_mul_overflow(frames / kFramesPerSecond, qint64(1000), &milliseconds) ||
        __builtin_add_overflow(milliseconds, frames % kFramesPerSecond * 1000 / kFramesPerSecond,
                               &milliseconds))
        return std::nullopt;
    return milliseconds;
}

// An offset attribute: 0 when absent, none when broken.
std::optional<qint64> offset(const QXmlStreamAttributes& attributes, QLatin1String name)
{
    const QStringView value = attributes.value(name);
    return value.trimmed().isEmpty() ? std::optional<qint64>(0) : msf(value);
}

// One part of a K3b track: from its start to its end, else to the end of
// `file` (measured later) or of what it plays (`whole`).
Part k3bPart(const QXmlStreamAttributes& attributes, std::optional<qint64> whole, const QString& file = {})
{
    const std::optional<qint64> start = offset(attributes, QLatin1String("start_offset"));
    const std::optional<qint64> end = offset(attributes, QLatin1String("end_offset"));
    if (!start || !end)
        return {};
    if (*end > 0)
        return known(std::max<qint64>(*end - *start, 0));
    if (!file.isEmpty())
        return toEndOf(file, *start);
    if (!whole)
        return {};
    return known(std::max<qint64>(*whole - *start, 0));
}

void readCdText(ProjectReader& project, QString& title, QString& artist)
{
    QXmlStreamReader& reader = project.reader;
    while (reader.readNextStartElement()) {
        if (reader.name() == u"title")
            title = project.text();
        else if (reader.name() == u"artist")
            artist = project.text();
        else
            project.skip();
    }
}

Track k3bTrack(ProjectReader& project)
{
    QXmlStreamReader& reader = project.reader;
    Track track;
    track.titledByFile = true;
    while (reader.readNextStartElement()) {
        if (reader.name() == u"cd-text") {
            readCdText(project, track.title, track.artist);
        } else if (reader.name() == u"sources") {
            while (reader.readNextStartElement()) {
                if (!project.countSource())
                    break;
                const QXmlStreamAttributes attributes = reader.attributes();
                if (reader.name() == u"file") {
                    const QString path = pathOfUri(attributes.value(QLatin1String("url")).toString());
                    if (track.file.isEmpty())
                        track.file = path;
                    track.parts.push_back(k3bPart(attributes, std::nullopt, path));
                } else if (reader.name() == u"silence") {
                    track.parts.push_back(known(msf(attributes.value(QLatin1String("length")))));
                } else if (reader.name() == u"cdtrack") {
                    track.parts.push_back(
                        k3bPart(attributes, msf(attributes.value(QLatin1String("length")))));
                } else {
                    track.parts.push_back({});
                }
                project.skip();
            }
        } else {
            project.skip();
        }
    }
    return track;
}

std::optional<std::vector<Track>> readK3b(ProjectReader& project, QString* discName, QString* why)
{
    QXmlStreamReader& reader = project.reader;
    const QStringView root = reader.name();
    if (root != u"k3b_audio_project") {
        *why = isK3bRoot(root) ? QStringLiteral("it is a K3b project of another kind (%1), not an audio one")
                                     .arg(root.toString())
                               : QStringLiteral("it is no K3b project");
        return std::nullopt;
    }
    QString discArtist;
    std::vector<Track> tracks;
    while (reader.readNextStartElement()) {
        if (reader.name() == u"cd-text") {
            readCdText(project, *discName, discArtist);
        } else if (reader.name() == u"contents") {
            while (reader.readNextStartElement()) {
                if (reader.name() == u"track") {
                    if (project.countTrack())
                        tracks.push_back(k3bTrack(project));
                } else {
                    project.skip();
                }
            }
        } else {
            project.skip();
        }
    }
    if (!finished(reader, tracks, QString(), why))
        return std::nullopt;
    return tracks;
}

} // namespace

QStringList DiscBurningProject::fileTypes()
{
    return {QStringLiteral("brasero"), QStringLiteral("k3b")};
}

std::optional<QVariantList> DiscBurningProject::read(const QString& path, QString* error,
                                                     const Polling& polling)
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
    return fromBytes(file.read(kMaxProjectBytes), path, error, polling);
}

std::optional<QVariantList> DiscBurningProject::fromBytes(const QByteArray& bytes, const QString& fileName,
                                                          QString* error, const Polling& polling)
{
    const QString name = QFileInfo(fileName).fileName();
    QString why;
    QString discName;
    std::optional<std::vector<Track>> tracks;
    if (fileName.endsWith(QLatin1String(".k3b"), Qt::CaseInsensitive)) {
        const std::optional<QByteArray> xml =
            readZipMember(bytes, QStringLiteral("maindata.xml"), kMaxProjectBytes, &why);
        if (xml) {
            ProjectReader project(*xml);
            if (project.openRoot(isK3bRoot, &why))
                tracks = readK3b(project, &discName, &why);
            // Without a CD-Text title the disc goes by the project's file, as
            // K3b's tab shows the project (the extension left out).
            if (discName.isEmpty())
                discName = QFileInfo(name).completeBaseName();
        }
    } else if (fileName.endsWith(QLatin1String(".brasero"), Qt::CaseInsensitive)) {
        ProjectReader project(bytes);
        if (project.openRoot(isBraseroRoot, &why))
            tracks = readBrasero(project, &discName, &why);
    } else {
        why = QStringLiteral("only Brasero (.brasero) and K3b (.k3b) projects are read");
    }
    if (tracks && !measureFiles(*tracks, polling)) {
        tracks.reset();
        why = QStringLiteral("the reading was stopped");
    }
    if (!tracks) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(name, why);
        return std::nullopt;
    }
    return recordsOf(*tracks, discName);
}

} // namespace sw
