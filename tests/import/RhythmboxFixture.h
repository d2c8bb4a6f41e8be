#pragma once
// A Rhythmbox library the tests (and bench/) write, shaped as Rhythmbox 3.4
// writes its files (see tests/fixtures/rhythmbox/ for a pair it wrote itself):
// `songs` songs of ten artists on albums of twelve tracks, every fifth without
// a composer and every seventh with "Unknown" for its album, dated from 1980 on,
// rated 0 to 5; two podcast episodes and a radio station; and playlists: the
// play queue, the three automatic playlists Rhythmbox makes, two automatic ones
// of our own (an artist by its folded name or a year range, and the five
// longest songs) and two static ones.
#include <QByteArray>
#include <QDate>
#include <QString>

namespace sw::test::rhythmbox {

// GDate's day number, as Rhythmbox keeps dates.
inline qint64 gdate(int year)
{
    return QDate(year, 1, 1).toJulianDay() - 1721425;
}

inline QString artistOf(int song)
{
    return QStringLiteral("Artist %1").arg(song % 10);
}

inline QString locationOf(int song)
{
    return QStringLiteral("file:///music/%1/track%2.ogg").arg(song % 10).arg(song);
}

// Seconds since 1970 at which every song was first seen.
constexpr qint64 kFirstSeen = 1700000000;

inline QByteArray database(int songs)
{
    QByteArray xml = "<?xml version=\"1.0\" standalone=\"yes\"?>\n<rhythmdb version=\"2.0\">\n";
    xml.reserve(songs * 700);
    for (int i = 0; i < songs; ++i) {
        xml += "  <entry type=\"song\">\n";
        xml += "    <title>Song " + QByteArray::number(i) + " &amp; more</title>\n";
        xml += "    <genre>Rock</genre>\n";
        xml += "    <artist>" + artistOf(i).toUtf8() + "</artist>\n";
        xml += i % 7 == 0 ? QByteArray("    <album>Unknown</album>\n")
                          : "    <album>Album " + QByteArray::number(i / 12) + "</album>\n";
        xml += "    <track-number>" + QByteArray::number(i % 12 + 1) + "</track-number>\n";
        xml += "    <duration>" + QByteArray::number(120 + i % 240) + "</duration>\n";
        xml += "    <file-size>" + QByteArray::number(4000000 + i) + "</file-size>\n";
        xml += "    <location>" + locationOf(i).toUtf8() + "</location>\n";
        xml += "    <mtime>1700000000</mtime>\n";
        xml += "    <first-seen>" + QByteArray::number(kFirstSeen) + "</first-seen>\n";
        xml += "    <last-seen>1700000000</last-seen>\n";
        xml += "    <rating>" + QByteArray::number(i % 6) + ".000000</rating>\n";
        xml += "    <play-count>" + QByteArray::number(i % 4) + "</play-count>\n";
        xml += "    <date>" + QByteArray::number(gdate(1980 + i % 40)) + "</date>\n";
        xml += "    <media-type>audio/x-vorbis</media-type>\n";
        if (i % 5 != 0)
            xml += "    <composer>Composer " + QByteArray::number(i % 3) + "</composer>\n";
        xml += "  </entry>\n";
    }
    for (int i = 0; i < 2; ++i) {
        xml += "  <entry type=\"podcast-post\">\n    <title>Episode " + QByteArray::number(i + 1) +
               "</title>\n    <artist>The Show</artist>\n    <duration>1800</duration>\n"
               "    <location>https://example.org/ep" +
               QByteArray::number(i + 1) + ".mp3</location>\n  </entry>\n";
    }
    xml += "  <entry type=\"iradio\">\n    <title>A Station</title>\n"
           "    <location>http://radio.example.org/stream</location>\n  </entry>\n";
    xml += "</rhythmdb>\n";
    return xml;
}

inline QByteArray playlists()
{
    return R"(<?xml version="1.0"?>
<rhythmdb-playlists>
  <playlist name="My Top Rated" show-browser="true" browser-position="180" search-type="search-match" type="automatic" sort-key="Rating" sort-direction="1">
    <conjunction>
      <equals prop="type">song</equals>
      <subquery>
        <conjunction>
          <greater prop="rating">4.000000</greater>
        </conjunction>
      </subquery>
    </conjunction>
  </playlist>
  <playlist name="Recently Added" show-browser="true" browser-position="180" search-type="search-match" type="automatic" sort-key="FirstSeen" sort-direction="1">
    <conjunction>
      <equals prop="type">song</equals>
      <subquery>
        <conjunction>
          <current-time-within prop="first-seen">604800</current-time-within>
        </conjunction>
      </subquery>
    </conjunction>
  </playlist>
  <playlist name="Recently Played" show-browser="true" browser-position="180" search-type="search-match" type="automatic" sort-key="LastPlayed" sort-direction="1">
    <conjunction>
      <equals prop="type">song</equals>
      <subquery>
        <conjunction>
          <current-time-within prop="last-played">604800</current-time-within>
        </conjunction>
      </subquery>
    </conjunction>
  </playlist>
  <playlist name="Artist 3 or the Eighties" show-browser="true" browser-position="180" search-type="search-match" type="automatic" sort-key="Title" sort-direction="0">
    <conjunction>
      <equals prop="type">song</equals>
      <subquery>
        <conjunction>
          <like prop="artist-folded">artist 3</like>
          <disjunction/>
          <greater prop="date">)" +
           QByteArray::number(gdate(1981)) + R"(</greater>
          <less prop="date">)" +
           QByteArray::number(gdate(1982)) + R"(</less>
        </conjunction>
      </subquery>
    </conjunction>
  </playlist>
  <playlist name="Five Longest" show-browser="true" browser-position="180" search-type="search-match" type="automatic" sort-key="Time" sort-direction="1" limit-count="5">
    <conjunction>
      <equals prop="type">song</equals>
    </conjunction>
  </playlist>
  <playlist name="Play Queue" show-browser="true" browser-position="180" search-type="search-match" type="queue">
    <location>)" +
           locationOf(2).toUtf8() +
           R"(</location>
  </playlist>
  <playlist name="Road Trip" show-browser="true" browser-position="180" search-type="search-match" type="static">
    <location>)" +
           locationOf(5).toUtf8() +
           R"(</location>
    <location>file:///music/gone.ogg</location>
    <location>)" +
           locationOf(1).toUtf8() +
           R"(</location>
  </playlist>
  <playlist name="Empty" show-browser="true" browser-position="180" search-type="search-match" type="static"/>
</rhythmdb-playlists>
)";
}

} // namespace sw::test::rhythmbox
