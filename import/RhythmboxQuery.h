#pragma once
// The criteria of one of Rhythmbox's automatic playlists, as its
// "playlists.xml" keeps them and its automatic-playlist editor writes them: a
// <conjunction> of criteria (equals, not-equal, like, not-like, prefix,
// suffix, greater, less, current-time-within, current-time-not-within, each on
// one property; those four first on "date" compare years), split into
// alternatives by <disjunction/>, with <subquery> for nesting; the playlist's
// sort key, direction and limits on its attributes. Each is matched as
// Rhythmbox 3.4 matches it. A criterion Rhythmbox could not read either (an
// unknown element, a comparison its property has not, a <disjunction/> with no
// criterion before it) or on a property the songs are read without makes the
// playlist unreadable: it lists nothing and says why.

#include "import/TrackRecord.h"

#include <QDateTime>
#include <QString>
#include <QXmlStreamAttributes>

#include <functional>
#include <optional>
#include <vector>

class QXmlStreamReader;

namespace sw {

// One song (or podcast episode) of the library as the criteria see it. Its
// texts are kept in its two records, once: a library may hold millions.
struct RhythmboxSong
{
    // The texts by the names Rhythmbox gives them ("type" is the entry's kind).
    enum class Text : quint8 {
        None,
        Type,
        Title,
        Artist,
        Album,
        Genre,
        Composer,
        AlbumArtist,
        Location,
        Comment,
        ArtistSortName,
        AlbumSortName,
        ComposerSortName
    };

    qint64 id = 0;
    bool podcast = false;
    // The song as the music sheets show it, which holds its texts...
    TrackRecord record;
    // ...but for those the sheets leave out: the album artist, the comment and
    // the names it sorts by.
    TrackRecord rest;
    double rating = 0, bpm = 0;
    // A lossless kind (FLAC and the like) without a bit rate: above every bit rate.
    bool lossless = false;
    qint64 duration = 0; // seconds
    qint64 trackNumber = 0, discNumber = 0, playCount = 0, bitrate = 0, fileSize = 0;
    qint64 firstSeen = 0, lastSeen = 0, lastPlayed = 0, mtime = 0; // seconds since 1970
    qint64 date = 0;                                               // GDate day number, 0 when none

    // GDate keeps its day number in 32 bits.
    static constexpr qint64 kMaxDay = 0xffffffff;

    // The text as the database gives it; empty when it gives none.
    QStringView text(Text field) const;

    // The fields by the names Rhythmbox gives them, in its database's elements
    // and its criteria's properties alike; None or null for other names.
    using Number = qint64 RhythmboxSong::*;
    using Real = double RhythmboxSong::*;
    static Text textNamed(QStringView name);
    static Number numberNamed(QStringView name);
    static Real realNamed(QStringView name);
};

class RhythmboxQuery
{
public:
    // More criteria than any playlist editor makes (subqueries' included): a
    // playlist with more is unreadable rather than run for minutes.
    static constexpr int kMaxCriteria = 256;

    // Criteria read, subqueries' included: what testing one song costs.
    int criteriaCount() const { return m_criteriaCount; }
    // Why the playlist cannot be read (what Rhythmbox would not know either,
    // or a property not read); empty when it can.
    const QString& unreadable() const { return m_unreadable; }

    // Reads the <playlist> element the reader is on, to its end.
    static RhythmboxQuery read(QXmlStreamReader& reader, const QXmlStreamAttributes& playlist);

    // The ids of the matching songs, sorted and limited as the playlist asks
    // (none when it is unreadable or has no criteria); none when `stop` answered true on the way.
    std::optional<std::vector<qint64>> matches(const std::vector<RhythmboxSong>& songs, const QDateTime& now,
                                               const std::function<bool()>& stop = {}) const;

    // One criterion, resolved when read so that a song costs no parsing.
    struct Criterion
    {
        enum Op {
            Subquery,
            Disjunction,
            Equals,
            NotEqual,
            Like,
            NotLike,
            Prefix,
            Suffix,
            Greater,
            Less,
            Within,
            NotWithin,
        };
        Op op = Equals;
        // What it tests of the song: a text (folded when the property is a
        // "-folded" one), the entry's kind, a whole number, a real one, or the
        // day against the year of the value's day.
        enum class Field : quint8 { Text, Type, Number, Real, Year };
        Field field = Field::Text;
        RhythmboxSong::Text text = RhythmboxSong::Text::None;
        bool folded = false;
        RhythmboxSong::Number number = nullptr;
        RhythmboxSong::Real real = nullptr;
        QString value;        // a text value, folded when Rhythmbox folds it
        quint64 whole = 0;    // a whole value as Rhythmbox reads it (wrapped as its unsigned long)
        double fraction = 0;  // a real value
        quint64 firstDay = 0; // the value's year, from its first day...
        quint64 lastDay = 0;  // ...to its last
        std::vector<Criterion> subquery;
    };

private:
    std::vector<Criterion> m_criteria;
    int m_criteriaCount = 1;
    QString m_unreadable;
    QString m_sortKey;
    bool m_descending = false;
    // Rhythmbox keeps one limit: what it counts of each song (the song
    // itself, its bytes or its seconds) and the most of that the playlist holds.
    qint64 RhythmboxSong::*m_limited = nullptr;
    bool m_limitCounts = false;
    qint64 m_limitMost = 0;
};

} // namespace sw
