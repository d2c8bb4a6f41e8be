/*
 * Sorts a list of song pointers in place by a Rhythmbox sort key. Comparing texts in the user's
 * collation is costly, so the sort first collects the texts the key needs, then replaces each by
 * its place in the collation, and only then compares songs, mostly by plain numbers. The
 * comparisons chain: genre falls back to artist, artist to album, and every chain ends at the
 * location.
 */
#include "import/RhythmboxOrder.h"

#include "import/CollatedTexts.h"
#include "import/RhythmboxQuery.h"

#include <algorithm>
#include <cmath>

namespace sw {

namespace {

using Text = RhythmboxSong::Text;

// Several sort keys can share one of these; Number stands for all the whole-number columns, whose
// field travels beside it.
enum class Key { Artist, Composer, Album, Genre, Title, Year, Comment, Rating, Bpm, Quality, Number };

// The text keys the order ranks for a sort key.
struct Ranked
{
    // A text left false is never collated: its place stays 0 in all entries and so compares equal.
    bool artist = false, composer = false, album = false, genre = false, title = false;
};

// Must name every text byKey() reaches for the key, fallbacks included. Genre goes on through
// byArtist() to byAlbum(), so it needs all three; leaving one out would silently skip that step of
// the order.
Ranked rankedFor(Key key)
{
    switch (key) {
    case Key::Artist:
        return {.artist = true, .album = true};
    case Key::Composer:
        return {.composer = true, .album = true};
    case Key::Album:
    case Key::Year:
        return {.album = true};
    case Key::Genre:
        return {.artist = true, .album = true, .genre = true};
    case Key::Title:
        return {.title = true};
    default:
        return {};
    }
}

// One song as the order compares it: the places of its texts in the
// collation and the numbers the key asks for.
struct Entry
{
    const RhythmboxSong* song = nullptr;
    // Views, not copies: the songs' texts must stay unchanged while the entries are in use.
    QStringView location, comment; // looked up once, not at each comparison
    // Each holds first the number CollatedTexts::add() gave the text, later its place in the
    // collation; only the places may be compared.
    int artist = 0, composer = 0, album = 0, genre = 0, title = 0;
    qint64 disc = 1;
    double rounded = 0; // a rating or beats per minute, rounded up
};

// Three-way result: negative, 0 or positive as a sorts before, with or after b. For bool, false
// comes before true.
template <class T> int compare(const T& a, const T& b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

int byLocation(const Entry& a, const Entry& b)
{
    return compareCodePoints(a.location, b.location);
}

// Disc goes before track number, so track 9 of disc 1 comes before track 1 of disc 2.
int byAlbum(const Entry& a, const Entry& b)
{
    if (const int c = compare(a.album, b.album))
        return c;
    if (const int c = compare(a.disc, b.disc))
        return c;
    if (const int c = compare(a.song->trackNumber, b.song->trackNumber))
        return c;
    // Rhythmbox's album order then goes by location, never by title.
    return byLocation(a, b);
}

int byArtist(const Entry& a, const Entry& b)
{
    if (const int c = compare(a.artist, b.artist))
        return c;
    return byAlbum(a, b);
}

// The song's number a numeric key sorts by.
using Number = qint64 RhythmboxSong::*;

// Cases that return have the location as their last step already, through byAlbum(); those that
// break get it from the last line. The number is read for Key::Number alone.
int byKey(Key key, Number number, const Entry& a, const Entry& b)
{
    int c = 0;
    switch (key) {
    case Key::Artist:
        return byArtist(a, b);
    case Key::Composer:
        return (c = compare(a.composer, b.composer)) ? c : byAlbum(a, b);
    case Key::Album:
        return byAlbum(a, b);
    case Key::Genre:
        return (c = compare(a.genre, b.genre)) ? c : byArtist(a, b);
    case Key::Title:
        c = compare(a.title, b.title);
        break;
    case Key::Year:
        return (c = compare(a.song->date, b.song->date)) ? c : byAlbum(a, b);
    case Key::Comment:
        c = compareCodePoints(a.comment, b.comment);
        break;
    case Key::Rating:
    case Key::Bpm:
        c = compare(a.rounded, b.rounded);
        break;
    case Key::Quality:
        // Lossless above every bit rate.
        c = compare(a.song->lossless, b.song->lossless);
        // Two lossless songs tie here whatever their bit rates, and the location decides.
        if (c == 0 && !a.song->lossless)
            c = compare(a.song->bitrate, b.song->bitrate);
        break;
    case Key::Number:
        // A null field means the key is the location itself, so the tie is left to the last line.
        c = number ? compare(a.song->*number, b.song->*number) : 0;
        break;
    }
    return c ? c : byLocation(a, b);
}

// The key a sort key names, and for a number the song's field; the track
// list's other columns (and none) sort as Artist.
std::pair<Key, Number> keyNamed(const QString& name)
{
    // Names must match exactly, case included: "title" is not found here and ends up as Artist.
    static const std::pair<const char16_t*, Key> texts[] = {
        {u"Artist", Key::Artist}, {u"Composer", Key::Composer}, {u"Album", Key::Album},
        {u"Track", Key::Album},   {u"Genre", Key::Genre},       {u"Title", Key::Title},
        {u"Year", Key::Year},     {u"Comment", Key::Comment},   {u"Rating", Key::Rating},
        {u"BPM", Key::Bpm},       {u"Quality", Key::Quality},
    };
    for (const auto& [text, key] : texts)
        if (name == QStringView(text))
            return {key, nullptr};
    static const std::pair<const char16_t*, Number> numbers[] = {
        {u"Time", &RhythmboxSong::duration},
        {u"PlayCount", &RhythmboxSong::playCount},
        {u"LastPlayed", &RhythmboxSong::lastPlayed},
        {u"FirstSeen", &RhythmboxSong::firstSeen},
    };
    for (const auto& [text, number] : numbers)
        if (name == QStringView(text))
            return {Key::Number, number};
    // Has no numeric field, and the null pointer makes byKey() compare locations only.
    if (name == u"Location")
        return {Key::Number, nullptr};
    return {Key::Artist, nullptr};
}

// A text, or the name it sorts by when the song has one.
QString sortedBy(const RhythmboxSong& song, Text text, Text sortName)
{
    const QStringView name = song.text(sortName);
    return (name.isEmpty() ? song.text(text) : name).toString();
}

} // namespace

// The pointers are rearranged, the songs untouched; an empty list stays empty.
void RhythmboxOrder::sort(std::vector<const RhythmboxSong*>& songs, const QString& key, bool descending)
{
    const std::pair<Key, Number> named = keyNamed(key);
    const Key sorted = named.first;
    const Number number = named.second;
    // Without a key Rhythmbox keeps its track list's first order, ascending.
    descending = descending && !key.isEmpty();
    const Ranked ranked = rankedFor(sorted);
    CollatedTexts artists, composers, albums, genres, titles;
    std::vector<Entry> entries;
    entries.reserve(songs.size());
    for (const RhythmboxSong* song : songs) {
        // Sets the song and its location; the other members keep their defaults until the key asks
        // for them.
        Entry entry{song, song->text(Text::Location)};
        if (sorted == Key::Comment)
            entry.comment = song->text(Text::Comment);
        if (ranked.artist)
            entry.artist = artists.add(sortedBy(*song, Text::Artist, Text::ArtistSortName));
        if (ranked.composer)
            entry.composer = composers.add(sortedBy(*song, Text::Composer, Text::ComposerSortName));
        if (ranked.album)
            entry.album = albums.add(sortedBy(*song, Text::Album, Text::AlbumSortName));
        if (ranked.genre)
            entry.genre = genres.add(song->text(Text::Genre).toString());
        if (ranked.title)
            entry.title = titles.add(song->text(Text::Title).toString());
        // A song without a disc number sorts among those of disc 1, not before them.
        entry.disc = song->discNumber > 0 ? song->discNumber : 1;
        // Ratings of 3.2 and 3.9 both become 4 and tie, leaving their order to the location.
        entry.rounded = std::ceil(sorted == Key::Bpm ? song->bpm : song->rating);
        entries.push_back(entry);
    }
    // Runs only once every song's text is added, since a place depends on all the texts. With
    // places {1, 0}, an entry holding 0 gets 1 and one holding 1 gets 0.
    const auto place = [](const CollatedTexts& texts, int Entry::*field, std::vector<Entry>& all) {
        const std::vector<int> places = texts.places();
        for (Entry& entry : all)
            entry.*field = places[std::size_t(entry.*field)];
    };
    if (ranked.artist)
        place(artists, &Entry::artist, entries);
    if (ranked.composer)
        place(composers, &Entry::composer, entries);
    if (ranked.album)
        place(albums, &Entry::album, entries);
    if (ranked.genre)
        place(genres, &Entry::genre, entries);
    if (ranked.title)
        place(titles, &Entry::title, entries);
    // Descending flips the sign of the whole comparison, so locations run backwards as well.
    // Entries equal in everything give false both ways, as a strict order must, and keep their
    // incoming order.
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        const int c = byKey(sorted, number, a, b);
        return descending ? c > 0 : c < 0;
    });
    for (std::size_t k = 0; k < entries.size(); ++k)
        songs[k] = entries[k].song;
}

} // namespace sw
