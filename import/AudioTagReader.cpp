/*
 * Turns the bytes of one audio file into a tag record and formats genre numbers, durations and
 * byte counts as text. The path entry point opens the file and hands it to the byte-source one,
 * which picks a branch by the first ten bytes: an ID3v2 header, an MP4 "ftyp" box, or neither,
 * where an ID3v1 tag at the end is tried. The parsers of each branch add their keys to the one
 * record passed by reference. Apart from the constant genre list, nothing is kept between calls.
 */
#include "import/AudioTagReader.h"

#include "import/AudioTagParsers.h"
#include "import/FileByteSource.h"
#include "platform/Strings.h"

namespace sw {

using namespace audiotags;

// Yields a wholly empty map when the file can't be opened, while a file that opens but holds no
// tags still yields its "Path". The opened source lives until the return, as the reader only
// borrows it.
QVariantMap getDataFromID3Tag(const QString& path, TagReading reading, const ImportStop& stop)
{
    auto file = FileByteSource::open(path);
    if (!file)
        return {};
    return readAudioTags(*file, path, reading, stop);
}

// The first match wins: a file with an ID3v2 header is never searched for an ID3v1 tag here, and
// whatever was gathered before an early return is kept.
QVariantMap readAudioTags(ByteSource& source, const QString& path, TagReading reading, const ImportStop& stop)
{
    QVariantMap record;
    record.insert(QStringLiteral("Path"), path);
    const qint64 size = source.size();
    const QByteArray head = source.read(0, 10);
    // The ten bytes are what the slices below rely on: ID3v2 needs bytes 6 to 9, and the "ftyp"
    // test bytes 4 to 7. Both the size and the bytes actually read are checked, since a read may
    // come back short.
    if (size <= 9 || head.size() < 10)
        return record;

    // Does nothing for TagsOnly, so that such a reader never pays for counting frames. The MP4
    // branch doesn't call it, so the reading mode has no effect there.
    const auto fillFromAudio = [&] {
        if (reading == TagReading::WithLength)
            fillBitRateAndDuration(source, audioStartAfterTags(source), record, stop);
    };

    if (head.startsWith("ID3")) {
        // The cast keeps bytes from 0x80 up positive where char is signed; otherwise a version
        // byte of 0xFF would become -1 and pass the "major > 4" test.
        const int major = uchar(head[3]);
        const uchar flags = uchar(head[5]);
        // The size excludes the ten-byte header, hence the read from offset 10. It only says how
        // much to ask for; the steps below go by the number of bytes that came back.
        const qint64 tagSize = packedLengthFrom(QByteArrayView(head).sliced(6, 4));
        const QByteArray tag = source.read(10, tagSize);
        fillFromAudio();

        // Tested after the audio was measured, so a tag of an unknown later version still leaves
        // "Total Time" and "BitRate" in the record where they were found.
        if (major > 4)
            return record;
        // Offset 10 lets pictures refer to their range of the file instead of holding the bytes.
        TagBytes area{tag, 10, source.filePath()};
        // Declared out here because `area` only views its bytes: inside the block below, the
        // buffer would be gone before the frames are parsed.
        QByteArray rebuilt;
        // 2.2 and 2.3 unsynchronise the whole tag; 2.4 marks it per frame.
        if ((flags & 0x80) && major <= 3) {
            rebuilt = resynchronised(tag);
            // Dropped bytes shift everything after them, so positions no longer match the file; -1
            // and the empty path make pictures keep their own bytes.
            area = TagBytes{rebuilt, -1, {}};
        }
        // Stays 0 without the extended header flag, and the frames then start at the first byte of
        // the area.
        qint64 extended = 0;
        if ((major == 3 || major == 4) && (flags & 0x40)) {
            if (area.bytes.size() < 4)
                return record;
            extended = packedLengthFrom(area.bytes.first(4));
            // A declared size beyond the tag would make the count passed to part() negative. A
            // size equal to the tag's passes and leaves no frames.
            if (extended > area.bytes.size())
                return record;
        }
        const TagBytes frames = area.part(qsizetype(extended), area.bytes.size() - qsizetype(extended));
        if (major <= 2)
            parseID3FramesV20(frames, record);
        else
            parseID3FramesV23(frames, record, major, (flags & 0x80) != 0);
        return record;
    }

    // An MP4 file opens with a box whose first four bytes are its length and the next four its
    // type, so the name is looked for at offset 4.
    if (head.sliced(4, 4) == "ftyp") {
        parseMP4Tag(source, record);
        return record;
    }

    // MP3 files without any tag still have their duration and bit rate.
    fillFromAudio();
    // ID3v1 is a fixed block in the last 128 bytes. The size test prevents a negative offset, and
    // the empty array it gives for shorter files fails the "TAG" test.
    if (const QByteArray endTag = size >= 128 ? source.read(size - 128, 128) : QByteArray();
        endTag.startsWith("TAG"))
        parseID3FramesV10(endTag, record);
    return record;
}

const QStringList& genres()
{
    // The position in the list is the genre number stored in tags, so inserting, removing or
    // sorting entries would rename the genres of existing files. It is built once, on first use,
    // which C++ makes thread-safe.
    static const QStringList names = {"Blues",
                                      "Classic Rock",
                                      "Country",
                                      "Dance",
                                      "Disco",
                                      "Funk",
                                      "Grunge",
                                      "Hip-Hop",
                                      "Jazz",
                                      "Metal",
                                      "New Age",
                                      "Oldies",
                                      "Other",
                                      "Pop",
                                      "R&B",
                                      "Rap",
                                      "Reggae",
                                      "Rock",
                                      "Techno",
                                      "Industrial",
                                      "Alternative",
                                      "Ska",
                                      "Death Metal",
                                      "Pranks",
                                      "Soundtrack",
                                      "Euro-Techno",
                                      "Ambient",
                                      "Trip-Hop",
                                      "Vocal",
                                      "Jazz+Funk",
                                      "Fusion",
                                      "Trance",
                                      "Classical",
                                      "Instrumental",
                                      "Acid",
                                      "House",
                                      "Game",
                                      "Sound Clip",
                                      "Gospel",
                                      "Noise",
                                      "AlternRock",
                                      "Bass",
                                      "Soul",
                                      "Punk",
                                      "Space",
                                      "Meditative",
                                      "Instrumental Pop",
                                      "Instrumental Rock",
                                      "Ethnic",
                                      "Gothic",
                                      "Darkwave",
                                      "Techno-Industrial",
                                      "Electronic",
                                      "Pop-Folk",
                                      "Eurodance",
                                      "Dream",
                                      "Southern Rock",
                                      "Comedy",
                                      "Cult",
                                      "Gangsta",
                                      "Top 40",
                                      "Christian Rap",
                                      "Pop/Funk",
                                      "Jungle",
                                      "Native American",
                                      "Cabaret",
                                      "New Wave",
                                      "Psychadelic",
                                      "Rave",
                                      "Showtunes",
                                      "Trailer",
                                      "Lo-Fi",
                                      "Tribal",
                                      "Acid Punk",
                                      "Acid Jazz",
                                      "Polka",
                                      "Retro",
                                      "Musical",
                                      "Rock & Roll",
                                      "Hard Rock",
                                      "Folk",
                                      "Folk-Rock",
                                      "National Folk",
                                      "Swing",
                                      "Fast Fusion",
                                      "Bebob",
                                      "Latin",
                                      "Revival",
                                      "Celtic",
                                      "Bluegrass",
                                      "Avantgarde",
                                      "Gothic Rock",
                                      "Progressive Rock",
                                      "Psychedelic Rock",
                                      "Symphonic Rock",
                                      "Slow Rock",
                                      "Big Band",
                                      "Chorus",
                                      "Easy Listening",
                                      "Acoustic",
                                      "Humour",
                                      "Speech",
                                      "Chanson",
                                      "Opera",
                                      "Chamber Music",
                                      "Sonata",
                                      "Symphony",
                                      "Booty Bass",
                                      "Primus",
                                      "Porn Groove",
                                      "Satire",
                                      "Slow Jam",
                                      "Club",
                                      "Tango",
                                      "Samba",
                                      "Folklore",
                                      "Ballad",
                                      "Power Ballad",
                                      "Rhythmic Soul",
                                      "Freestyle",
                                      "Duet",
                                      "Punk Rock",
                                      "Drum Solo",
                                      "A capella",
                                      "Euro-House",
                                      "Dance Hall"};
    return names;
}

QString genreName(qint64 index)
{
    const QStringList& names = genres();
    // The range is checked before the index is narrowed to qsizetype. 17 gives "Rock", while -1
    // and 255 give "Other", which a caller can't tell from the real entry 12.
    return index >= 0 && index < names.size() ? names[qsizetype(index)] : QStringLiteral("Other");
}

QString getSecondsString(qint64 seconds)
{
    // Negative lengths give the empty text too, so the divisions below only see positive numbers.
    if (seconds <= 0)
        return {};
    // Each remainder drops the larger units before dividing: 93784 seconds are 1 day, 2 hours, 3
    // minutes and 4 seconds. Only the seconds are padded to two digits, so this reads "1:2:3:04".
    const qint64 days = seconds / 86400;
    const qint64 hours = seconds % 86400 / 3600;
    const qint64 minutes = seconds % 3600 / 60;
    const qint64 rest = seconds % 60;
    if (days > 0)
        return QStringLiteral("%1:%2:%3:%4")
            .arg(days)
            .arg(hours)
            .arg(minutes)
            .arg(rest, 2, 10, QLatin1Char('0'));
    if (hours > 0)
        return QStringLiteral("%1:%2:%3").arg(hours).arg(minutes).arg(rest, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(minutes).arg(rest, 2, 10, QLatin1Char('0'));
}

QString getSecondsStringMicroseconds(qint64 milliseconds)
{
    // The division drops the fraction instead of rounding: 59999 gives "0:59", and anything under
    // 1000 gives the empty text.
    return getSecondsString(milliseconds / 1000);
}

QString getSizeString(qint64 size, const char* zeroText)
{
    // Only the pointer is tested, so an empty `zeroText` gives an empty text and not the localised
    // one. It is read as UTF-8.
    if (size == 0)
        return zeroText ? QString::fromUtf8(zeroText) : swTr("Zero b");
    // Splits the size into base-1024 digits. Gigabytes are not masked, as no larger unit takes the
    // excess: 2048 of them stay 2048.
    const qint64 g = size >> 30;
    const qint64 m = (size >> 20) & 1023;
    const qint64 k = (size >> 10) & 1023;
    const qint64 b = size & 1023;
    // The largest nonzero unit names the text, and the smaller ones follow even when zero. The
    // commas separate units, not thousands: 1536 bytes give "1,512 Kb", and one gigabyte plus one
    // byte gives "1,0,0,1 Gb".
    if (g > 0)
        return QStringLiteral("%1,%2,%3,%4 ").arg(g).arg(m).arg(k).arg(b) + swTr("Gb");
    if (m > 0)
        return QStringLiteral("%1,%2,%3 ").arg(m).arg(k).arg(b) + swTr("Mb");
    if (k > 0)
        return QStringLiteral("%1,%2 ").arg(k).arg(b) + swTr("Kb");
    return QStringLiteral("%1 ").arg(b) + swTr("b");
}

} // namespace sw
