#pragma once
// The pieces of the audio tag reader, for the reader's own sources and its tests.

#include "import/ImportStop.h"
#include "import/TagPicture.h"

#include <QByteArrayView>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace sw {

class ByteSource;

namespace audiotags {

// Bytes of a tag and where they came from: a plain copy of the file from
// `fileOffset`, or bytes rebuilt in memory (unsynchronisation undone, offset -1),
// which pictures then have to keep.
struct TagBytes
{
    QByteArrayView bytes;
    qint64 fileOffset = -1;
    QString path;

    TagBytes part(qsizetype from, qsizetype count) const;
    // A picture of these bytes, referring to its range of the file where it can.
    TagPicture picture(QByteArrayView pictureBytes) const;
};

enum class TextCoding { Latin1, Utf16, Utf16BigEndian, Utf8 };

// ---- the record's keys, shared by the ID3 and MP4 parsers
inline const QString kName = QStringLiteral("Name");
inline const QString kArtist = QStringLiteral("Artist");
inline const QString kAlbum = QStringLiteral("Album");
inline const QString kComposer = QStringLiteral("Composer");
inline const QString kYear = QStringLiteral("Year");
inline const QString kGenre = QStringLiteral("Genre");
inline const QString kComment = QStringLiteral("Comment");
inline const QString kBpm = QStringLiteral("BPM");
inline const QString kTrackNumber = QStringLiteral("TrackNumber");
inline const QString kTotalTracks = QStringLiteral("TotalTracks");
inline const QString kDiscNumber = QStringLiteral("DiscNumber");
inline const QString kTotalDiscs = QStringLiteral("TotalDiscs");
inline const QString kTotalTime = QStringLiteral("Total Time");
inline const QString kBitRate = QStringLiteral("BitRate");
inline const QString kImages = QStringLiteral("Images");

// Limits of what a declared size may make us read.
constexpr qint64 kMaxTagSize = qint64(1) << 28;
constexpr qint64 kAudioWindow = 64 * 1024;
constexpr qint64 kMaxMoovSize = 64LL * 1024 * 1024;
// Top-level MP4 boxes looked through for "moov": files hold a handful.
constexpr int kMaxMp4TopLevelBoxes = 1024;
// Top-level boxes after "moov" in a fragmented file: two a fragment ("moof",
// "mdat"), a fragment a second for over a hundred hours.
constexpr int kMaxMp4FragmentBoxes = 1 << 20;

// The `count`-byte big-endian number at `at`; the caller checks the range.
quint64 bigEndian(QByteArrayView bytes, qsizetype at, int count);
quint64 littleEndian(QByteArrayView bytes, qsizetype at, int count);
// Counts of samples or ticks, which times 1000 may pass 64 bits.
using WideCount = unsigned __int128;
// units / perSecond in milliseconds; none for nothing or what does not fit.
std::optional<qint64> millisecondsOf(WideCount units, quint64 perSecond);

// ---- ID3v2 sizes and texts
quint32 packedLengthFrom(QByteArrayView fourBytes);
TextCoding convertTextCodingByte(uchar coding);
// None when the bytes do not decode in that coding.
std::optional<QString> decodeText(QByteArrayView bytes, TextCoding coding);
std::optional<QString> parseTextFrameV20(QByteArrayView data);
struct CommentText
{
    QString text;
    bool described = false; // the comment has a (non-empty) short description
};
std::optional<CommentText> parseCommentFrameV20(QByteArrayView data);
TagPicture parseImageFrameV20(const TagBytes& data);
TagPicture parseImageFrameV23(const TagBytes& data);
// None for a null text. bareNumbers: a value that is only a decimal number names a
// genre as "(17)" does (ID3v2.4).
std::optional<QString> getGenresFromStringV20(const QString& text, bool bareNumbers = false);
// Undoes unsynchronisation: every 0xFF 0x00 becomes 0xFF.
QByteArray resynchronised(QByteArrayView bytes);

// ---- ID3 frame walks
void parseID3FramesV10(QByteArrayView tag, QVariantMap& record);
QString getString(QByteArrayView bytes, qsizetype width);
void parseID3FramesV20(const TagBytes& frames, QVariantMap& record);
void parseFrameV20(const TagBytes& data, QByteArrayView id, QVariantMap& record);
// unsynchronised: a 2.4 tag whose header says every frame is unsynchronised.
void parseID3FramesV23(const TagBytes& frames, QVariantMap& record, int majorVersion,
                       bool unsynchronised = false);
void parseFrameV23(const TagBytes& data, QByteArrayView id, QVariantMap& record, int majorVersion);

// ---- audio and MP4
// Where the audio starts: after the ID3v2 tags at the start of `source`.
qint64 audioStartAfterTags(ByteSource& source);
// Where the audio from `start` ends: before the ID3v1, APE and Lyrics3 tags at
// the end of `source`.
qint64 audioEndBeforeTags(ByteSource& source, qint64 start);
struct MpegAudio
{
    qint64 milliseconds = 0;
    qint64 audioBytes = 0; // from `start` to the tags at the end
};
// MPEG audio from `start` of `source` to the tags at its end. A frame counts
// once the frames after it follow on, each where the one before ends (in free
// format, frames as long as the first, which ends where the next starts); the
// first such frame among the first kAudioWindow bytes gives the length by the
// frame count of its Xing, Info or VBRI header (when the audio's bytes can
// hold that many at the lowest bit rate of its layer), else the frames are
// counted to the end of the audio, read through `counted`. None when no frame is
// found or `counted` gives out first.
std::optional<MpegAudio> measureMpegAudio(ByteSource& source, qint64 start, ByteSource& counted);
// "Total Time" and "BitRate" (the average over the audio) of the MPEG audio
// from `start`, frames counted up to kMaxCountedAudioBytes until `stop`
// answers true; neither when none is found or the count was stopped.
void fillBitRateAndDuration(ByteSource& source, qint64 start, QVariantMap& record,
                            const ImportStop& stop = {});
void parseMP4Tag(ByteSource& source, QVariantMap& record);
// The top-level "moov" box (header included) into *moov, answering where it
// starts; none when there is none among the first kMaxMp4TopLevelBoxes boxes
// or it is larger than maxSize.
std::optional<qint64> findMp4Moov(ByteSource& source, QByteArray* moov, qint64 maxSize);
// The length of the protected-audio track a "moov" box describes; 0 when none.
qint64 mp4MoovSeconds(QByteArrayView moov);
// The length in milliseconds of the "moov" box: its "mvhd", else its sound
// track's "mdhd"; none when unknown.
std::optional<qint64> mp4MoovMilliseconds(QByteArrayView moov);
// The length in milliseconds of the MP4 file: its "moov" box (at most maxMoov
// bytes, read through `headers`), or where the file is fragmented its "mehd",
// else its sound track's samples in "moov" and in the "moof" boxes after it,
// read through `counted` (none when that gives out first).
std::optional<qint64> mp4FileMilliseconds(ByteSource& headers, qint64 maxMoov, ByteSource& counted);
// The "moov" box, header included.
void parseMP4Moov(const TagBytes& moov, QVariantMap& record);

} // namespace audiotags
} // namespace sw
