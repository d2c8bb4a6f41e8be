#pragma once
// Tags of audio files: ID3v1 and ID3v2.2/2.3/2.4 tags of MP3 files with the
// length of their audio, measured as readAudioMilliseconds measures it, and the
// "ilst" metadata of MP4 files, as one tag record per file. Only the pieces
// that hold tags are read, and the sound only where no header counts its
// frames. Re-entrant: readers on several threads share nothing.
//
// The tag record is a QVariantMap: "Path", "Name", "Artist", "Album", "Composer",
// "Year", "Genre", "Comment", "BPM", "TrackNumber", "TotalTracks", "DiscNumber",
// "TotalDiscs", "Total Time" (texts), "BitRate" (an int, kbit/s) and "Images"
// (a QVariantList of TagPicture, in file order). A key is absent when the file
// does not give it.

#include "import/ImportStop.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace sw {

class ByteSource;

// The most audio read to count MPEG frames where no header counts them: five
// hours at 320 kbit/s.
constexpr qint64 kMaxCountedAudioBytes = 720LL * 1024 * 1024;

// Whether a record measures the length of MPEG audio, which may mean counting
// its frames, or leaves "Total Time" and "BitRate" out (a reader after the
// tags or pictures alone).
enum class TagReading { WithLength, TagsOnly };

// The record of the file at `path`; empty when it is no readable regular file.
// Frames counted for a length end when `stop` answers true, the length then
// left out.
QVariantMap getDataFromID3Tag(const QString& path, TagReading reading = TagReading::WithLength,
                              const ImportStop& stop = {});
// The record of the bytes of `source`, with "Path" set to `path`.
QVariantMap readAudioTags(ByteSource& source, const QString& path,
                          TagReading reading = TagReading::WithLength, const ImportStop& stop = {});

// The length in milliseconds of the sound of `source` (or the file at `path`),
// from the header of its own kind: FLAC's STREAMINFO; Ogg Vorbis and Opus by
// the granule position of each chained stream's last page; MP4's "mvhd" or
// sound track "mdhd", else the sample durations of its fragments ("moof");
// WAV's and RF64's "data" size over the byte rate; or MPEG audio frames: the
// frame count of the first frame's Xing, Info or VBRI header (one the audio's
// bytes cannot hold at the lowest bit rate of its layer is not believed), else
// the frames counted to the end of the audio, each header giving the next
// one's place (free format: as far as the first frame, which ends where the
// second starts), never a length guessed from one frame's bit rate. ID3v2 tags in
// front and ID3v1, APE and Lyrics3 tags at the end are no audio. Reads at most
// maxBytes for the headers and maxCountedBytes more for counting frames,
// fragments or chained streams; none for a file of another kind, a header that
// does not read, a count beyond maxCountedBytes, or one `stop` ended (it is
// asked between the pieces read for counting).
std::optional<qint64> readAudioMilliseconds(ByteSource& source, qint64 maxBytes, qint64 maxCountedBytes,
                                            const ImportStop& stop = {});
std::optional<qint64> readAudioMilliseconds(const QString& path, qint64 maxBytes, qint64 maxCountedBytes,
                                            const ImportStop& stop = {});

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
