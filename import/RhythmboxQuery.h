#pragma once
// The criteria of one of Rhythmbox's automatic playlists, as its
// "playlists.xml" keeps them: a <conjunction> of criteria (equals, like,
// not-like, prefix, suffix, greater, less, current-time-within,
// current-time-not-within, each on one property; the year forms on "date"),
// split into alternatives by <disjunction/>, with <subquery> for nesting; the
// playlist's sort key, direction and limits on its attributes. A criterion or
// property this reader does not know matches nothing, so an automatic
// playlist never lists a song it would not.

#include <QDateTime>
#include <QString>
#include <QXmlStreamAttributes>

#include <vector>

class QXmlStreamReader;

namespace sw {

// One song (or podcast episode) of the library as the criteria see it.
struct RhythmboxSong
{
    qint64 id = 0;
    QString type, title, artist, album, genre, composer, albumArtist, location, comment;
    double rating = 0;
    qint64 duration = 0; // seconds
    qint64 trackNumber = 0, discNumber = 0, playCount = 0, bitrate = 0, fileSize = 0;
    qint64 firstSeen = 0, lastSeen = 0, lastPlayed = 0, mtime = 0; // seconds since 1970
    qint64 date = 0;                                               // GDate day number, 0 when none

    // The fields by the names Rhythmbox gives them, in its database's elements
    // and its criteria's properties alike; null for other names.
    using Text = QString RhythmboxSong::*;
    using Number = qint64 RhythmboxSong::*;
    static Text textNamed(QStringView name);
    static Number numberNamed(QStringView name);
};

class RhythmboxQuery
{
public:
    // Reads the <playlist> element the reader is on, to its end.
    static RhythmboxQuery read(QXmlStreamReader& reader, const QXmlStreamAttributes& playlist);

    // The ids of the matching songs, sorted and limited as the playlist asks.
    std::vector<qint64> matches(const std::vector<RhythmboxSong>& songs, const QDateTime& now) const;

    struct Criterion
    {
        enum Op {
            Unknown,
            Subquery,
            Disjunction,
            Equals,
            Like,
            NotLike,
            Prefix,
            Suffix,
            Greater,
            Less,
            Within,
            NotWithin,
        };
        Op op = Unknown;
        QString prop;
        QString value;
        std::vector<Criterion> subquery;
    };

private:
    std::vector<Criterion> m_criteria;
    QString m_sortKey;
    bool m_descending = false;
    qint64 m_limitCount = 0;
    qint64 m_limitBytes = 0;
    qint64 m_limitSeconds = 0;
};

} // namespace sw
