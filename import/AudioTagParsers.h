#pragma once
// The pieces of the audio tag reader, for the reader's own sources and its tests.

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

// The `count`-byte big-endian number at `at`; the caller checks the range.
quint64 bigEndian(QByteArrayView bytes, qsizetype at, int count);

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
struct AudioTiming
{
    qint64 seconds = 0;
    qint64 bitRate = 0; // kbit/s
};
// `window`: the first bytes of the audio; `audioBytes`: how many there are in all.
AudioTiming audioTiming(QByteArrayView window, qint64 audioBytes);
// `window`: the first bytes of the audio; `audioBytes`: how many there are in all.
void fillBitRateAndDuration(QByteArrayView window, qint64 audioBytes, QVariantMap& record);
void parseMP4Tag(ByteSource& source, QVariantMap& record);
// The top-level "moov" box (header included) into *moov, answering where it
// starts; none when there is none among the first kMaxMp4TopLevelBoxes boxes
// or it is larger than maxSize.
std::optional<qint64> findMp4Moov(ByteSource& source, QByteArray* moov, qint64 maxSize);
// The length of the protected-audio track a "moov" box describes; 0 when none.
qint64 mp4MoovSeconds(QByteArrayView moov);
// Lengths in milliseconds, none when unknown. MPEG audio: `window` holds the
// first bytes of the `audioBytes` of audio that start at `start` in `source`;
// a frame counts once the frames after it follow on; its Xing, Info or VBRI
// frame count gives the length, else its frames are counted to the end of the
// audio, read from `source` (none when that gives out first). MP4: the "moov"
// box's "mvhd", else its sound track's "mdhd".
std::optional<qint64> mpegMilliseconds(QByteArrayView window, qint64 audioBytes, ByteSource& source,
                                       qint64 start);
std::optional<qint64> mp4MoovMilliseconds(QByteArrayView moov);
// The "moov" box, header included.
void parseMP4Moov(const TagBytes& moov, QVariantMap& record);

} // namespace audiotags
} // namespace sw
