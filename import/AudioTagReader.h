#pragma once
// Tags of audio files: ID3v1 and ID3v2.2/2.3/2.4 tags with the first MPEG frame
// (and its Xing header) of MP3 files, and the "ilst" metadata of MP4 files, as one
// tag record per file. Only the pieces that hold tags are read, never the sound,
// so a folder of large files is scanned quickly. Re-entrant: readers on several
// threads share nothing.
//
// The tag record is a QVariantMap: "Path", "Name", "Artist", "Album", "Composer",
// "Year", "Genre", "Comment", "BPM", "TrackNumber", "TotalTracks", "DiscNumber",
// "TotalDiscs", "Total Time" (texts), "BitRate" (an int, kbit/s) and "Images"
// (a QVariantList of TagPicture, in file order). A key is absent when the file
// does not give it.

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace sw {

class ByteSource;

// The record of the file at `path`; empty when it is no readable regular file.
QVariantMap getDataFromID3Tag(const QString& path);
// The record of the bytes of `source`, with "Path" set to `path`.
QVariantMap readAudioTags(ByteSource& source, const QString& path);

// The length in milliseconds of the sound of `source` (or the file at `path`),
// from the header of its own kind: FLAC's STREAMINFO, the last Ogg page's
// granule position (Vorbis, Opus), MP4's "mvhd" or sound track "mdhd", WAV's
// "data" size over its byte rate, or MPEG audio frames: the frame count of
// the first frame's Xing, Info or VBRI header, else the frames counted to the
// end of the audio, each header giving the next one's place (never a length
// guessed from one frame's bit rate). An ID3v2 tag in front is skipped unread.
// Reads at most maxBytes for the headers and maxCountedBytes more for counting
// frames; none for a file of another kind, a header that does not read, or
// frames to count beyond maxCountedBytes.
std::optional<qint64> readAudioMilliseconds(ByteSource& source, qint64 maxBytes, qint64 maxCountedBytes);
std::optional<qint64> readAudioMilliseconds(const QString& path, qint64 maxBytes, qint64 maxCountedBytes);

// The ID3v1 genre names with the Winamp extensions, index 0 "Blues" to 125 "Dance Hall".
const QStringList& genres();
// The name for a genre number; "Other" outside the list.
QString genreName(qint64 index);

// Duration texts: "" for 0, "0:59", "1:01", "1:0:01", "1:2:03:04" with days.
QString getSecondsString(qint64 seconds);
QString getSecondsStringMicroseconds(qint64 milliseconds); // milliseconds, despite the name
// A byte count as "G,M,K,B Gb", "M,K,B Mb", "K,B Kb" or "B b" (each number the count
// of its unit left over by the larger ones); 0 gives `zeroText` when given, else
// the localised "Zero b".
QString getSizeString(qint64 size, const char* zeroText = nullptr);

} // namespace sw
