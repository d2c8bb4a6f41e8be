/*
 * Runs one fuzz input through the library reader and aborts when the result breaks a rule, which
 * the fuzzer records as a finding. readRhythmbox is the entry: it keeps one temporary folder for
 * the whole process, writes the fixed companion file on the first call, overwrites the input file
 * on each call and then has the folder checked. A refused input is a normal outcome as long as it
 * comes with a message.
 */
#pragma once
// The Rhythmbox data folder the Rhythmbox fuzz targets read: each writes its
// input as one of the two files beside a fixed other, reads the library as the
// music sheet does and checks what came back.

#include "import/RhythmboxLibrary.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace sw::fuzz {

// Owns the temporary folder, which is removed with the object, and the two fixed texts. The texts
// belong together: the playlists name locations and values of the songs, so their criteria have
// something to match.
class RhythmboxFolder
{
public:
    // A few songs with every field the criteria test, a podcast episode and a station.
    static constexpr const char* kSongs = R"(<?xml version="1.0" standalone="yes"?>
<rhythmdb version="2.0">
  <entry type="song"><title>One &amp; Two</title><genre>Rock</genre><artist>Artist A</artist><album>Hush</album><track-number>1</track-number><disc-number>1</disc-number><duration>200</duration><file-size>4000000</file-size><location>file:///m/1.ogg</location><mtime>1700000000</mtime><first-seen>1700000000</first-seen><last-seen>1700000000</last-seen><last-played>1699990000</last-played><play-count>3</play-count><bitrate>192</bitrate><rating>4.000000</rating><date>730000</date><composer>C</composer><album-artist>A</album-artist><comment>c</comment><beats-per-minute>119.5</beats-per-minute><mb-artistsortname>A, The</mb-artistsortname><album-sortname>H</album-sortname><composer-sortname>C</composer-sortname><media-type>audio/x-vorbis</media-type></entry>
  <entry type="song"><title>Three</title><artist>Unknown</artist><duration>90</duration><file-size>1000</file-size><location>file:///m/3.ogg</location><date>720000</date><rating>1</rating></entry>
  <entry type="song"><title>Four</title><artist>Artist B</artist><duration>400</duration><location>file:///m/4.ogg</location><media-type>audio/x-flac</media-type></entry>
  <entry type="podcast-post"><title>Episode</title><location>https://example.org/e.mp3</location></entry>
  <entry type="iradio"><title>Station</title></entry>
</rhythmdb>
)";
    // Playlists of every kind, criterion, sort key and limit.
    static constexpr const char* kEveryCriterion = R"(<?xml version="1.0"?>
<rhythmdb-playlists>
  <playlist name="A" type="automatic" sort-key="Rating" sort-direction="1" limit-count="2">
    <conjunction><equals prop="type">song</equals><subquery><conjunction><greater prop="rating">1</greater><disjunction/><like prop="artist-folded">artist</like><not-like prop="title">x</not-like></conjunction></subquery></conjunction>
  </playlist>
  <playlist name="B" type="automatic" sort-key="Title" limit-size="1" limit-time="300">
    <conjunction><prefix prop="location">file</prefix><suffix prop="location">ogg</suffix><less prop="duration">1000</less><current-time-within prop="first-seen">604800</current-time-within><current-time-not-within prop="last-played">60</current-time-not-within></conjunction>
  </playlist>
  <playlist name="C" type="automatic" sort-key="Year"><conjunction><greater prop="date">700000</greater><less prop="date">740000</less><equals prop="date">730000</equals></conjunction></playlist>
  <playlist name="D" type="automatic" sort-key="Genre" sort-direction="1" limit-count="2">
    <conjunction><equals prop="type">song</equals><subquery><conjunction><not-equal prop="date">730486</not-equal><disjunction/><not-equal prop="genre">Rock</not-equal><greater prop="beats-per-minute">100.000000</greater><like prop="album-artist-folded">A</like><prefix prop="title-folded">Ön</prefix></conjunction></subquery></conjunction>
  </playlist>
  <playlist name="E" type="automatic" sort-key="BPM"><conjunction><not-equal prop="rating">4</not-equal></conjunction></playlist>
  <playlist name="F" type="automatic" sort-key="Comment" sort-direction="1"><conjunction/></playlist>
  <playlist name="G" type="automatic" sort-key="Quality"><conjunction><between prop="date">1</between></conjunction></playlist>
  <playlist name="Q" type="queue"><location>file:///m/3.ogg</location></playlist>
  <playlist name="S" type="static"><location>file:///m/4.ogg</location><location>file:///gone.ogg</location></playlist>
</rhythmdb-playlists>
)";

    // Both paths come from the reader's own functions, so the files lie where read() looks for
    // them.
    QString database() const { return RhythmboxLibrary::databasePath(m_dir.path()); }
    QString playlists() const { return RhythmboxLibrary::playlistsPath(m_dir.path()); }

    // For the fixed texts only, as strlen needs a terminating zero. Fuzz input may contain zeros
    // or lack one at the end and must go through the overload with a size.
    bool write(const QString& path, const char* text) const { return write(path, text, std::strlen(text)); }
    bool write(const QString& path, const void* data, size_t size) const
    {
        // Truncating matters because the file is reused: a short input would otherwise keep the
        // tail of a longer one before it. A failed or short write aborts, since the check would
        // then judge something other than the input. The file is closed on return, before anything
        // reads it.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(static_cast<const char*>(data), qint64(size)) != qint64(size))
            std::abort();
        // Never false; the value exists so that a call can initialize a static.
        return true;
    }

    // A library refused says why; one read lists in its playlists only its own songs.
    void check() const
    {
        RhythmboxLibrary::Request request;
        request.folder = m_dir.path();
        // A fixed clock makes a finding repeatable, as the playlists have criteria relative to
        // now. It is 60 seconds after the first song's first-seen, well within the 604800 asked
        // for, and 10060 seconds after its last-played, beyond the 60 there.
        request.now = QDateTime::fromSecsSinceEpoch(1700000060, Qt::UTC);
        QString error;
        const std::optional<MusicLibrary> library = RhythmboxLibrary::read(request, &error);
        if (!library) {
            if (error.isEmpty())
                std::abort();
            return;
        }
        for (const MusicPlaylist& playlist : library->playlists)
            for (qint64 id : playlist.trackIds)
                if (!library->tracks.contains(id))
                    std::abort();
    }

private:
    QTemporaryDir m_dir;
};

// One run: the fixed other file written once, the input as the database or the playlists.
inline void readRhythmbox(bool inputIsDatabase, const uint8_t* data, size_t size)
{
    // Static, so the folder is made once and not for every input.
    static const RhythmboxFolder folder;
    // The initializer runs on the first call only and picks the companion file by that call's
    // inputIsDatabase. A process must therefore pass the same value every time; otherwise the
    // input would overwrite the fixed file and be read beside an older input.
    static const bool written = inputIsDatabase
                                    ? folder.write(folder.playlists(), RhythmboxFolder::kEveryCriterion)
                                    : folder.write(folder.database(), RhythmboxFolder::kSongs);
    (void)written;
    // Takes the place of the previous input, while the companion file stays untouched.
    folder.write(inputIsDatabase ? folder.database() : folder.playlists(), data, size);
    folder.check();
}

} // namespace sw::fuzz
