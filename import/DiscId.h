#pragma once
// The disc dictionary of an audio CD from its table of contents, and the CDDB
// disc id (the published algorithm). Blocks are frames of 1/75 second.
//
// Disc dictionary: "CD ID" ("%08x"), "CD Tracks" (per audio track "Track Length"
// "m:ss" and "Track Offset" its start block), "CD Length" (whole seconds of the
// lead-out block), and when the session holds data tracks as well "CD Disc
// Offsets": the start blocks of all its tracks, which the id and the query count.

#include <QString>
#include <QVariantMap>

#include <optional>
#include <span>

namespace sw {

class TocSource;

// One audio track, or the lead-out entry after the last one.
struct track
{
    qint32 offset = 0; // start block; the lead-out block for the lead-out entry
    qint32 minutes = 0;
    qint32 seconds = 0;
    qint32 frames = 0;
};

struct FramesString
{
    qint32 minutes = 0;
    qint32 seconds = 0;
    qint32 frames = 0;
};

// The first disc of the source that gives a disc dictionary.
std::optional<QVariantMap> getTOCData(TocSource& source);
// The machine's drives.
std::optional<QVariantMap> getTOCData();

// One table of contents (".TOC.plist" form). None unless its first session with
// audio holds 1 to 99 tracks with start blocks ascending from 0 or more and the
// lead-out after the last start.
std::optional<QVariantMap> fillTOCData(const QVariant& tableOfContents);
// A ".TOC.plist" file.
std::optional<QVariantMap> fillTOCData(const QString& path);

// entries: the trackCount audio tracks, then the lead-out entry.
quint32 cddb_discid(int trackCount, std::span<const track> entries);
int cddb_sum(int n);
FramesString getFramesString(qint32 frames);

} // namespace sw
