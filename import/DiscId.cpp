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

bool isPlausible(const std::vector<qint32>& starts, qint32 leadout)
{
    if (starts.size() > kMaxTracks || starts.front() < 0 || leadout <= starts.back())
        return false;
    for (std::size_t i = 1; i < starts.size(); ++i)
        if (starts[i] <= starts[i - 1])
            return false;
    return true;
}

QVariantMap discDictionary(const std::vector<qint32>& starts, qint32 leadout)
{
    std::vector<track> entries;
    QVariantList tracks;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const qint32 next = i + 1 < starts.size() ? starts[i + 1] : leadout;
        const FramesString length = getFramesString(next - starts[i]);
        entries.push_back({starts[i], length.minutes, length.seconds, length.frames});
        tracks.append(QVariantMap{
            {QStringLiteral("Track Length"), QString::asprintf("%i:%02i", length.minutes, length.seconds)},
            {QStringLiteral("Track Offset"), QString::number(starts[i])}});
    }
    const FramesString total = getFramesString(leadout);
    entries.push_back({leadout, total.minutes, total.seconds, total.frames});
    const quint32 id = cddb_discid(int(starts.size()), entries);
    return {{QStringLiteral("CD ID"), QString::asprintf("%08x", id)},
            {QStringLiteral("CD Tracks"), tracks},
            {QStringLiteral("CD Length"), QString::number(total.minutes * 60 + total.seconds)}};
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
        std::vector<qint32> starts;
        for (const QVariant& trackValue : session.value(QStringLiteral("Track Array")).toList()) {
            const QVariantMap entry = trackValue.toMap();
            if (entry.isEmpty() || isDataTrack(entry.value(QStringLiteral("Data"))))
                continue;
            const std::optional<qint32> start = block(entry.value(QStringLiteral("Start Block")));
            if (!start)
                return std::nullopt;
            starts.push_back(*start);
        }
        if (starts.empty())
            continue;
        const std::optional<qint32> leadout = block(session.value(QStringLiteral("Leadout Block")));
        if (!leadout || !isPlausible(starts, *leadout))
            return std::nullopt;
        return discDictionary(starts, *leadout);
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

quint32 cddb_discid(int trackCount, std::span<const track> entries)
{
    if (trackCount <= 0 || entries.size() < std::size_t(trackCount) + 1)
        return 0;
    int checksum = 0;
    for (int i = 0; i < trackCount; ++i)
        checksum += cddb_sum(entries[i].offset / kFramesPerSecond);
    const quint32 seconds = quint32(entries[trackCount].offset - entries[0].offset) / kFramesPerSecond;
    return (quint32(checksum % 255) << 24) | (seconds << 8) | quint32(trackCount);
}

int cddb_sum(int n)
{
    int sum = 0;
    for (; n > 0; n /= 10)
        sum += n % 10;
    return sum;
}

FramesString getFramesString(qint32 frames)
{
    const qint32 withinMinute = frames % kFramesPerMinute;
    return {frames / kFramesPerMinute, withinMinute / kFramesPerSecond, withinMinute % kFramesPerSecond};
}

} // namespace sw
