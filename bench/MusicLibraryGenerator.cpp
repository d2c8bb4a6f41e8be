/*
 * Writes a made-up music library as an XML property list, first the tracks and then the playlists
 * that refer to them by number. Pools of artist and album names are drawn before the file is
 * opened, and tracks pick from them. Text collects in one buffer that goes to the file whenever it
 * passes 1 MiB, and a failed write is remembered until the end. Random values come from one
 * generator with a fixed seed, so adding, removing or moving a draw changes everything drawn after
 * it.
 */
#include "MusicLibraryGenerator.h"

#include "platform/PlistText.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QUrl>

#include <cstdio>
#include <random>

namespace sw::bench {

namespace {

// Several words are not ASCII, so names hold UTF-8 sequences of two and three bytes.
const char* const kWords[] = {
    "Love",   "Night",   "Blue",   "River",  "Morning",  "Fire",   "Café",   "Über",       "Niño",
    "Ærø",    "Dreams",  "Heart",  "Москва", "東京",     "Ελλάδα", "Soleil", "Straße",     "Summer",
    "Rain",   "Shadows", "Golden", "Road",   "Señorita", "Glass",  "Ocean",  "Électrique", "Storm",
    "Kärlek", "Ghost",   "Echo",   "Wild",   "Garden",   "Silver", "Moon",
};
const char* const kGenres[] = {"Rock",  "Pop",   "Jazz",    "Classical",  "Electronic", "Hip-Hop",
                               "Folk",  "Blues", "Country", "Soundtrack", "R&B",        "Reggae",
                               "Latin", "Metal", "Ambient", "Soul"};
// The first letter matters: track() gives .mp3 to the kind starting with M and .m4a to the others.
const char* const kKinds[] = {"MPEG audio file", "AAC audio file", "Purchased AAC audio file",
                              "Apple Lossless audio file"};

// Serves for a single file: the name pools, the buffer and the random state are not reset between
// calls of write().
class Generator
{
public:
    explicit Generator(const MusicLibraryShape& shape) : m_shape(shape), m_random(20260101) {}
    bool write(const QString& path);

private:
    // Gives 0 to n - 1. n must be positive, as 0 would divide by zero.
    int below(int n) { return int(m_random() % unsigned(n)); }
    QByteArray words(int count)
    {
        QByteArray text;
        for (int i = 0; i < count; ++i) {
            if (i)
                text += ' ';
            text += kWords[below(int(std::size(kWords)))];
        }
        return text;
    }
    QByteArray escaped(const QByteArray& text)
    {
        QByteArray out;
        PlistText::appendEscaped(out, text);
        return out;
    }
    QByteArray date()
    {
        // Days stop at 28, so that every month and year drawn makes a valid date.
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02dZ", 2003 + below(20),
                      1 + below(12), 1 + below(28), below(24), below(60), below(60));
        return buffer;
    }
    QByteArray persistentId()
    {
        char buffer[24];
        std::snprintf(buffer, sizeof buffer, "%08X%08X", unsigned(m_random()), unsigned(m_random()));
        return buffer;
    }
    // Writes the name unescaped, which suits the plain literals passed here. The value must follow
    // at once on the same line.
    void key(const char* name, int indent)
    {
        m_out.append(indent, '\t');
        m_out += "<key>";
        m_out += name;
        m_out += "</key>";
    }
    void integer(const char* name, qint64 value)
    {
        key(name, 3);
        m_out.append("<integer>").append(QByteArray::number(value)).append("</integer>\n");
    }
    // Expects a value that is already valid XML text; callers escape whatever may hold markup
    // characters.
    void string(const char* name, const QByteArray& value)
    {
        key(name, 3);
        m_out.append("<string>").append(value).append("</string>\n");
    }
    void dateValue(const char* name)
    {
        key(name, 3);
        m_out.append("<date>").append(date()).append("</date>\n");
    }
    void flush()
    {
        // Called between entries, so the buffer holds at most about 1 MiB plus one entry. The
        // first playlist is a single entry that lists every track, and it grows with the library.
        if (m_out.size() > (1 << 20)) {
            // After one failure nothing more is written, but the buffer is still emptied, so
            // memory stays bounded while the loops run out.
            m_ok = m_ok && m_file.write(m_out) == m_out.size();
            m_out.clear();
        }
    }
    void track(int id);
    void playlist(int index, int id);

    MusicLibraryShape m_shape;
    std::mt19937 m_random;
    QList<QByteArray> m_artists;
    QList<QByteArray> m_albums;
    QFile m_file;
    QByteArray m_out;
    bool m_ok = true;
};

bool Generator::write(const QString& path)
{
    // Every 17th artist gets an ampersand, 89 of the 1500, and below every 29th album gets angle
    // brackets. The pools keep this raw text; it is escaped or percent-encoded at each use.
    for (int i = 0; i < 1500; ++i) {
        QByteArray artist = words(1 + below(3));
        if (i % 17 == 0)
            artist += " & The " + words(1);
        m_artists.append(artist);
    }
    for (int i = 0; i < 2500; ++i)
        m_albums.append(words(1 + below(4)) + (i % 29 == 0 ? " <Live>" : ""));

    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    m_out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
             "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
             "<plist version=\"1.0\">\n<dict>\n"
             "\t<key>Major Version</key><integer>1</integer>\n"
             "\t<key>Minor Version</key><integer>1</integer>\n"
             "\t<key>Date</key><date>2012-01-05T18:22:41Z</date>\n"
             "\t<key>Application Version</key><string>10.5.2</string>\n"
             "\t<key>Features</key><integer>5</integer>\n"
             "\t<key>Show Content Ratings</key><true/>\n"
             "\t<key>Music Folder</key><string>file:///Users/anna/Music/iTunes/iTunes%20Media/</string>\n"
             "\t<key>Library Persistent ID</key><string>" +
             persistentId() + "</string>\n\t<key>Tracks</key>\n\t<dict>\n";
    for (int i = 0; i < m_shape.tracks; ++i) {
        // Track numbers are even and start at 1000, so track 5 is 1010. playlist() repeats this
        // formula and must change with it.
        track(1000 + 2 * i);
        flush();
    }
    m_out += "\t</dict>\n\t<key>Playlists</key>\n\t<array>\n";
    for (int i = 0; i < m_shape.playlists; ++i) {
        playlist(i, 90000 + i);
        flush();
    }
    m_out += "\t</array>\n</dict>\n</plist>\n";
    // Writes the remainder, whatever its size, since flush() passes over a buffer of 1 MiB or
    // less.
    m_ok = m_ok && m_file.write(m_out) == m_out.size();
    m_file.close();
    return m_ok;
}

void Generator::track(int id)
{
    // Artist and album are drawn separately, so one album name can appear under several artists.
    const QByteArray artist = m_artists.at(below(int(m_artists.size())));
    const QByteArray album = m_albums.at(below(int(m_albums.size())));
    QByteArray name = words(1 + below(5));
    // Numbers rise by 2, which shares no factor with the odd divisors used here, so each optional
    // part falls on every 11th, 37th, 5th, 3rd or 7th track. The first with a guest artist is
    // 1012.
    if (id % 11 == 0)
        name += " (feat. " + m_artists.at(below(int(m_artists.size()))) + ")";
    if (id % 37 == 0)
        name += " \"Remix\" <Edit>";
    const int number = 1 + below(16);
    const char* kind = kKinds[below(int(std::size(kKinds)))];

    m_out.append("\t\t<key>").append(QByteArray::number(id)).append("</key>\n\t\t<dict>\n");
    integer("Track ID", id);
    string("Name", escaped(name));
    string("Artist", escaped(artist));
    if (id % 5 == 0)
        string("Album Artist", escaped(artist));
    if (id % 3 == 0)
        string("Composer", escaped(m_artists.at(below(int(m_artists.size())))));
    string("Album", escaped(album));
    string("Genre", escaped(kGenres[below(int(std::size(kGenres)))]));
    string("Kind", kind);
    integer("Size", 2000000 + below(12000000));
    integer("Total Time", 90000 + below(400000));
    integer("Track Number", number);
    // Adds 0 to 7 to the track's own number, so the count is never below it.
    integer("Track Count", number + below(8));
    integer("Year", 1960 + below(60));
    dateValue("Date Modified");
    dateValue("Date Added");
    integer("Bit Rate", QList<int>{128, 192, 256, 320}.at(below(4)));
    integer("Sample Rate", 44100);
    if (id % 3 == 0) {
        integer("Play Count", below(200));
        // Passes the range of a signed 32-bit integer, hence the qint64 parameter of integer().
        // The date on the next line is drawn separately and does not match this value.
        integer("Play Date", 3300000000LL + below(100000000));
        dateValue("Play Date UTC");
    }
    if (id % 7 == 0)
        string("Comments", "Ripped &amp; tagged &#8212; " + escaped(words(3)));
    string("Persistent ID", persistentId());
    string("Track Type", "File");
    // Each part is encoded by itself, which keeps the slashes between them as separators. Encoding
    // also replaces markup characters, so no XML escaping is needed. Track 7 begins its file name
    // with 07.
    string("Location", "file:///Users/anna/Music/iTunes/iTunes%20Media/Music/" +
                           QUrl::toPercentEncoding(artist) + "/" + QUrl::toPercentEncoding(album) + "/" +
                           QByteArray::number(number).rightJustified(2, '0') + "%20" +
                           QUrl::toPercentEncoding(name) + (kind[0] == 'M' ? ".mp3" : ".m4a"));
    m_out += "\t\t</dict>\n";
}

void Generator::playlist(int index, int id)
{
    m_out += "\t\t<dict>\n";
    string("Name", index == 0 ? QByteArray("Library") : escaped(words(1 + below(3))));
    if (index == 0)
        m_out += "\t\t\t<key>Master</key><true/>\n\t\t\t<key>Visible</key><false/>\n";
    integer("Playlist ID", id);
    string("Playlist Persistent ID", persistentId());
    m_out += "\t\t\t<key>All Items</key><true/>\n\t\t\t<key>Playlist Items</key>\n\t\t\t<array>\n";
    // The first playlist holds all tracks in order. With 3000 tracks the others get 0 to 199
    // entries, in which a track may repeat. The lower bound of 1 keeps below() valid for small
    // libraries; with no tracks the count is 0 and the loop never draws.
    const int count = index == 0 ? m_shape.tracks : below(qMax(1, m_shape.tracks / 15));
    for (int i = 0; i < count; ++i) {
        const int track = 1000 + 2 * (index == 0 ? i : below(m_shape.tracks));
        m_out.append("\t\t\t\t<dict>\n\t\t\t\t\t<key>Track ID</key><integer>")
            .append(QByteArray::number(track))
            .append("</integer>\n\t\t\t\t</dict>\n");
    }
    m_out += "\t\t\t</array>\n\t\t</dict>\n";
}

} // namespace

bool writeMusicLibrary(const QString& path, const MusicLibraryShape& shape)
{
    // A fresh Generator restarts the random sequence, so equal shapes give equal files within a
    // build.
    return Generator(shape).write(path);
}

} // namespace sw::bench
