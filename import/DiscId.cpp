/*
 * Turns a disc's table of contents, held as nested variant maps, into a dictionary with its CDDB
 * id, audio tracks and length. The contents come from a TocSource or a property list file and pass
 * through fillTOCData, which takes the first session holding an audio track, checks its block
 * numbers and hands them to discDictionary. Positions are counted in frames, 75 to the second,
 * until they are formatted. Whatever cannot be read or is out of order ends as an empty optional,
 * not as a partial dictionary.
 */
#include "import/DiscId.h"

#include "import/CdioTocSource.h"
#include "platform/PropertyList.h"
#include "platform/VariantNumbers.h"

#include <limits>
#include <vector>

namespace sw {

namespace {

constexpr qint32 kFramesPerSecond = 75;
constexpr qint32 kFramesPerMinute = 4500;
// The disc id holds the track count in eight bits; a CD holds at most 99.
constexpr std::size_t kMaxTracks = 99;

bool isInteger(const QVariant& value)
{
    return isNumericVariant(value) && !isRealVariant(value) && value.typeId() != QMetaType::Bool;
}

// Booleans and reals are refused rather than converted, and a number outside 32 bits gives none
// instead of being cut down.
std::optional<qint32> block(const QVariant& value)
{
    if (!isInteger(value))
        return std::nullopt;
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    if (!ok || number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(number);
}

bool isDataTrack(const QVariant& flag)
{
    return isNumericVariant(flag) && flag.toBool();
}

struct SessionTrack
{
    qint32 start = 0;
    bool data = false;
};

// The session must not be empty, since front() and back() are read unchecked; the caller ensures
// this by having seen an audio track. Strictly rising starts below the lead-out keep every length
// computed later above zero.
bool isPlausible(const std::vector<SessionTrack>& session, qint32 leadout)
{
    if (session.size() > kMaxTracks || session.front().start < 0 || leadout <= session.back().start)
        return false;
    for (std::size_t i = 1; i < session.size(); ++i)
        if (session[i].start <= session[i - 1].start)
            return false;
    return true;
}

// The id and the query count every track of the session, data tracks too, as
// CDDB servers do; the tracks the user sees are the audio ones, each as long as
// the stretch up to the next audio track.
QVariantMap discDictionary(const std::vector<SessionTrack>& session, qint32 leadout)
{
    std::vector<track> entries;
    QVariantList tracks;
    QStringList discOffsets;
    for (std::size_t i = 0; i < session.size(); ++i) {
        const qint32 start = session[i].start;
        const qint32 next = i + 1 < session.size() ? session[i + 1].start : leadout;
        const FramesString span = getFramesString(next - start);
        entries.push_back({start, span.minutes, span.seconds, span.frames});
        discOffsets.append(QString::number(start));
        if (session[i].data)
            continue;
        // With audio at 0, data at 1000 and audio at 3000, the first track's length is 3000
        // frames, "0:40", while its entry for the id spans only 1000.
        qint32 nextAudio = leadout;
        for (std::size_t k = i + 1; k < session.size(); ++k) {
            if (!session[k].data) {
                nextAudio = session[k].start;
                break;
            }
        }
        const FramesString length = getFramesString(nextAudio - start);
        tracks.append(QVariantMap{
            {QStringLiteral("Track Length"), QString::asprintf("%i:%02i", length.minutes, length.seconds)},
            {QStringLiteral("Track Offset"), QString::number(start)}});
    }
    const FramesString total = getFramesString(leadout);
    entries.push_back({leadout, total.minutes, total.seconds, total.frames});
    const quint32 id = cddb_discid(int(session.size()), entries);
    QVariantMap disc{{QStringLiteral("CD ID"), QString::asprintf("%08x", id)},
                     {QStringLiteral("CD Tracks"), tracks},
                     {QStringLiteral("CD Length"), QString::number(total.minutes * 60 + total.seconds)}};
    // The sizes differ only when a data track was left out of the list; the id then rests on
    // offsets the listed tracks lack, so all of them are given.
    if (discOffsets.size() != tracks.size())
        disc.insert(QStringLiteral("CD Disc Offsets"), discOffsets);
    return disc;
}

} // namespace

std::optional<QVariantMap> getTOCData(TocSource& source)
{
    for (const QVariant& tableOfContents : source.tablesOfContents())
        if (std::optional<QVariantMap> disc = fillTOCData(tableOfContents))
            return disc;
    return std::nullopt;
}

std::optional<QVariantMap> getTOCData()
{
    CdioTocSource drives;
    return getTOCData(drives);
}

std::optional<QVariantMap> fillTOCData(const QVariant& tableOfContents)
{
    if (tableOfContents.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantList sessions = tableOfContents.toMap().value(QStringLiteral("Sessions")).toList();
    for (const QVariant& sessionValue : sessions) {
        const QVariantMap session = sessionValue.toMap();
        std::vector<SessionTrack> tracks;
        bool audio = false;
        bool readable = true;
        for (const QVariant& trackValue : session.value(QStringLiteral("Track Array")).toList()) {
            const QVariantMap entry = trackValue.toMap();
            // A value that is no map converts to an empty one and is passed over without making
            // the session unreadable.
            if (entry.isEmpty())
                continue;
            const bool data = isDataTrack(entry.value(QStringLiteral("Data")));
            const std::optional<qint32> start = block(entry.value(QStringLiteral("Start Block")));
            readable = readable && start;
            // The 0 only fills the place of an unreadable start; `readable` is false by then, so
            // it never reaches the dictionary.
            tracks.push_back({start.value_or(0), data});
            audio = audio || !data;
        }
        if (!audio)
            continue;
        const std::optional<qint32> leadout = block(session.value(QStringLiteral("Leadout Block")));
        // The first session with audio decides: if it fails here, later sessions are not tried.
        if (!readable || !leadout || !isPlausible(tracks, *leadout))
            return std::nullopt;
        return discDictionary(tracks, *leadout);
    }
    return std::nullopt;
}

std::optional<QVariantMap> fillTOCData(const QString& path)
{
    const std::optional<QVariant> tableOfContents = PropertyList::readFile(path);
    if (!tableOfContents)
        return std::nullopt;
    return fillTOCData(*tableOfContents);
}

// Needs one entry more than there are tracks, the lead-out last, and gives 0 otherwise. Starts 150
// and 15150 with lead-out 30150 are 2, 202 and 402 seconds: digit sums 2 + 4 = 6, length 400
// (0x190), two tracks, so 06019002.
quint32 cddb_discid(int trackCount, std::span<const track> entries)
{
    if (trackCount <= 0 || entries.size() < std::size_t(trackCount) + 1)
        return 0;
    int checksum = 0;
    for (int i = 0; i < trackCount; ++i)
        checksum += cddb_sum(entries[i].offset / kFramesPerSecond);
    // Whole seconds of the lead-out less whole seconds of the first start, as every
    // CDDB server computes it.
    const quint32 seconds =
        quint32(entries[trackCount].offset / kFramesPerSecond - entries[0].offset / kFramesPerSecond);
    return (quint32(checksum % 255) << 24) | (seconds << 8) | quint32(trackCount);
}

int cddb_sum(int n)
{
    int sum = 0;
    for (; n > 0; n /= 10)
        sum += n % 10;
    return sum;
}

// 20000 frames are 4 minutes (18000), 26 seconds (1950) and 50 frames.
FramesString getFramesString(qint32 frames)
{
    const qint32 withinMinute = frames % kFramesPerMinute;
    return {frames / kFramesPerMinute, withinMinute / kFramesPerSecond, withinMinute % kFramesPerSecond};
}

} // namespace sw
