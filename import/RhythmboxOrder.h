#pragma once
// The order Rhythmbox 3.4 lists an automatic playlist's songs in, by the
// playlist's sort key as its track list sorts that column:
//   Artist       artist (its sort name when it has one), then as Album
//   Composer     composer (likewise), then as Album
//   Album, Track album (likewise), disc (1 when none), track number, location
//   Genre        genre, then as Artist
//   Title        title, then location
//   Year         day, then as Album
//   Comment      the comment's characters by code point, then location
//   Rating, BPM  the value rounded up, then location
//   Quality      bit rate, lossless files above all, then location
//   Time, PlayCount, LastPlayed, FirstSeen, Location: the number, then location
// Texts compare in the user's collation (CollatedTexts), locations by code
// point. A key its track list has no column for (AlbumArtist, which the
// editor offers, among them) sorts as Artist; a playlist without a key sorts
// as Artist, ascending. Descending turns the whole order round, ties included.

#include <QString>

#include <vector>

namespace sw {

struct RhythmboxSong;

namespace RhythmboxOrder {

void sort(std::vector<const RhythmboxSong*>& songs, const QString& key, bool descending);

} // namespace RhythmboxOrder

} // namespace sw
