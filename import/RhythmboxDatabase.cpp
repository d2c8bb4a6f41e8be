#include "import/RhythmboxDatabase.h"

#include "import/AudioTagReader.h"
#include "platform/MappedFile.h"
#include "platform/PlistText.h"
#include "platform/PropertyList.h"

#include <QDate>
#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sw {

namespace {

// GDate's day 1 is 1 January of year 1; QDate counts from the astronomers' epoch.
constexpr qint64 kGDateToJulianDay = 1721425;
// How far the scanner moves on before the file's pages behind it are let go.
constexpr qsizetype kReleaseStep = 4 << 20;
// Rhythmbox writes more than this for a song (one of four short fields takes
// about 170 bytes); a reserve from it is never short for a real library, and
// its untouched pages cost nothing.
constexpr qsizetype kFewestBytesPerSong = 128;

struct XmlError
{
    const char* at;
    const char* message;
};

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

bool endsName(char c)
{
    return isSpace(c) || c == '/' || c == '>' || c == '=' || c == '<' || c == '"' || c == '\'';
}

// A pull scanner of one XML document's elements over its bytes. Every loop is
// flat (nesting costs a name on a list, never a call), every search runs
// forward, and whatever is not well-formed throws XmlError where it is found.
// After a start tag the caller takes the element with exactly one of: the
// nextChild() loop until it answers false, text() or skip().
class Scanner
{
public:
    explicit Scanner(QByteArrayView bytes)
        : m_begin(bytes.data()), m_end(bytes.data() + bytes.size()), p(m_begin)
    {
    }

    qsizetype offset() const { return p - m_begin; }
    int lineOf(const char* at) const { return 1 + int(std::count(m_begin, std::min(at, m_end), '\n')); }
    QByteArrayView name() const { return m_name; }

    // Past the declaration, comments and instructions onto the root's start tag.
    void root()
    {
        if (m_end - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0)
            p += 3;
        for (;;) {
            while (p < m_end && isSpace(*p))
                ++p;
            if (p == m_end)
                throw XmlError{p, "the file holds no element"};
            if (*p != '<')
                throw XmlError{p, "text before the root element"};
            if (at("<!DOCTYPE"))
                throw XmlError{p, "document type declarations are not accepted"};
            if (!misc())
                break;
        }
        startTag();
    }

    // After the root's end: nothing but space, comments and instructions.
    void end()
    {
        for (;;) {
            while (p < m_end && isSpace(*p))
                ++p;
            if (p == m_end)
                return;
            if (*p != '<' || !misc())
                throw XmlError{p, "content after the root element"};
        }
    }

    // The open element's next child start tag, or false at its end tag (which
    // closes it). Text between children is passed over.
    bool nextChild()
    {
        if (m_selfClosing) {
            m_selfClosing = false;
            return false;
        }
        for (;;) {
            toTag();
            if (p[1] == '/') {
                endTag();
                return false;
            }
            if (!cdata() && !misc()) {
                startTag();
                return true;
            }
        }
    }

    // The element's text, child elements left out, entities decoded; valid
    // until the scanner moves on.
    QByteArrayView text()
    {
        if (m_selfClosing) {
            m_selfClosing = false;
            return {};
        }
        const char* from = p;
        toTag();
        if (p[1] == '/' && !std::memchr(from, '&', size_t(p - from))) {
            const QByteArrayView plain(from, p - from);
            endTag();
            return plain;
        }
        m_text.clear();
        p = from;
        for (;;) {
            from = p;
            toTag();
            decode(from, p, m_text);
            if (p[1] == '/') {
                endTag();
                return QByteArrayView(m_text.data(), qsizetype(m_text.size()));
            }
            if (at("<![CDATA[")) {
                const char* close = find(p + 9, "]]>");
                m_text.append(p + 9, size_t(close - p - 9));
                p = close + 3;
            } else if (!misc()) {
                startTag();
                skip();
            }
        }
    }

    // Passes over the element to its end.
    void skip()
    {
        if (m_selfClosing) {
            m_selfClosing = false;
            return;
        }
        const std::size_t depth = m_open.size();
        while (m_open.size() >= depth) {
            toTag();
            if (p[1] == '/') {
                endTag();
            } else if (!cdata() && !misc()) {
                startTag();
                m_selfClosing = false;
            }
        }
    }

    // The current start tag's attribute of that name, entities decoded.
    std::optional<QByteArrayView> attribute(QByteArrayView wanted)
    {
        const char* q = m_attributes.data();
        const char* const end = q + m_attributes.size();
        while (q < end) {
            while (q < end && isSpace(*q))
                ++q;
            const char* nameAt = q;
            while (q < end && *q != '=' && !isSpace(*q))
                ++q;
            const QByteArrayView name(nameAt, q - nameAt);
            while (q < end && *q != '"' && *q != '\'')
                ++q;
            if (q == end)
                break;
            const char quote = *q++;
            const char* valueAt = q;
            q = static_cast<const char*>(std::memchr(q, quote, size_t(end - q)));
            if (!q)
                break;
            if (name == wanted) {
                m_value.clear();
                decode(valueAt, q, m_value);
                return QByteArrayView(m_value.data(), qsizetype(m_value.size()));
            }
            ++q;
        }
        return std::nullopt;
    }

private:
    template <size_t N> bool at(const char (&literal)[N]) const
    {
        return m_end - p >= qsizetype(N - 1) && std::memcmp(p, literal, N - 1) == 0;
    }

    // The first `what` at or after from; the end of the document is an error.
    const char* find(const char* from, std::string_view what) const
    {
        const std::string_view rest(from, size_t(m_end - from));
        const size_t found = rest.find(what);
        if (found == std::string_view::npos)
            throw XmlError{m_end, "the file ends early"};
        return from + found;
    }

    // Onto the next '<', with at least one byte after it.
    void toTag()
    {
        const void* lt = std::memchr(p, '<', size_t(m_end - p));
        if (!lt || static_cast<const char*>(lt) + 1 >= m_end)
            throw XmlError{m_end, "the file ends early"};
        p = static_cast<const char*>(lt);
    }

    // Passes over a CDATA section at p; false when p is at none.
    bool cdata()
    {
        if (!at("<![CDATA["))
            return false;
        p = find(p + 9, "]]>") + 3;
        return true;
    }

    // Passes over a comment or an instruction at p; false when p is at neither.
    bool misc()
    {
        if (at("<!--")) {
            p = find(p + 4, "-->") + 3;
            return true;
        }
        if (at("<?")) {
            p = find(p + 2, "?>") + 2;
            return true;
        }
        if (at("<!"))
            throw XmlError{p, "a declaration is not accepted here"};
        return false;
    }

    QByteArrayView nameAt(const char* from)
    {
        p = from;
        while (p < m_end && !endsName(*p))
            ++p;
        if (p == from)
            throw XmlError{from, "a tag without a name"};
        return QByteArrayView(from, p - from);
    }

    void skipSpace()
    {
        while (p < m_end && isSpace(*p))
            ++p;
        if (p == m_end)
            throw XmlError{p, "the file ends early"};
    }

    // The start tag at p, its attributes checked; an element that does not
    // close itself is opened.
    void startTag()
    {
        m_name = nameAt(p + 1);
        const char* attributes = p;
        for (;;) {
            skipSpace();
            if (*p == '>') {
                m_attributes = QByteArrayView(attributes, p - attributes);
                ++p;
                m_selfClosing = false;
                m_open.push_back(m_name);
                return;
            }
            if (*p == '/') {
                if (p + 1 >= m_end || p[1] != '>')
                    throw XmlError{p, "a tag is not closed"};
                m_attributes = QByteArrayView(attributes, p - attributes);
                p += 2;
                m_selfClosing = true;
                return;
            }
            nameAt(p);
            skipSpace();
            if (*p != '=')
                throw XmlError{p, "an attribute without a value"};
            ++p;
            skipSpace();
            if (*p != '"' && *p != '\'')
                throw XmlError{p, "an attribute value without quotes"};
            const char quote = *p++;
            const void* close = std::memchr(p, quote, size_t(m_end - p));
            if (!close)
                throw XmlError{m_end, "the file ends early"};
            if (std::memchr(p, '<', size_t(static_cast<const char*>(close) - p)))
                throw XmlError{p, "'<' in an attribute value"};
            p = static_cast<const char*>(close) + 1;
        }
    }

    // The end tag at p, which must close the innermost open element.
    void endTag()
    {
        const char* tagAt = p;
        const QByteArrayView name = nameAt(p + 2);
        skipSpace();
        if (*p != '>' || m_open.empty() || m_open.back() != name)
            throw XmlError{tagAt, "an end tag does not match its start tag"};
        ++p;
        m_open.pop_back();
    }

    // Text with its entity and character references replaced, appended to out.
    void decode(const char* s, const char* e, std::string& out) const
    {
        const std::optional<PlistText::BadReference> bad =
            PlistText::appendDecoded(out, s, e, std::numeric_limits<size_t>::max());
        if (bad && !bad->terminated)
            throw XmlError{bad->at, "a reference without its ';'"};
        if (bad)
            throw XmlError{bad->at, "an undefined entity or a reference to no character"};
    }

    const char* const m_begin;
    const char* const m_end;
    const char* p;
    QByteArrayView m_name;
    QByteArrayView m_attributes;
    bool m_selfClosing = false;
    std::vector<QByteArrayView> m_open; // names of the open elements, outermost first
    std::string m_text;
    std::string m_value;
};

// The texts of the records' "Total Time", "Year" and "Track Number", each made once.
class NumberTexts
{
public:
    const QString& duration(qint64 seconds) { return cached(m_durations, seconds, getSecondsString); }
    const QString& number(qint64 value)
    {
        return cached(m_numbers, value, [](qint64 n) { return QString::number(n); });
    }

private:
    template <class Make>
    static const QString& cached(std::unordered_map<qint64, QString>& cache, qint64 key, Make make)
    {
        const auto found = cache.find(key);
        return found != cache.end() ? found->second : cache.emplace(key, make(key)).first->second;
    }
    std::unordered_map<qint64, QString> m_durations, m_numbers;
};

// Rhythmbox keeps its numbers unsigned: a negative one, or one beyond 64 bits, is none.
qint64 number(QByteArrayView text)
{
    text = PlistText::trimmed(text);
    qint64 value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value > 0 ? value : 0;
}

// A real number (beats per minute); one that is no number, or a negative one, is none.
double real(QByteArrayView text)
{
    text = PlistText::trimmed(text);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return 0;
    return std::max(value, 0.0);
}

// A rating from 0 to 5; one that is no number is none.
double rating(QByteArrayView text)
{
    return std::min(real(text), 5.0);
}

// The media types Rhythmbox counts as lossless.
bool isLosslessKind(QByteArrayView mediaType)
{
    for (const char* kind : {"audio/x-flac", "audio/x-alac", "audio/x-shorten", "audio/x-wavpack"})
        if (PlistText::trimmed(mediaType) == kind)
            return true;
    return false;
}

using Text = RhythmboxSong::Text;
constexpr int kTexts = int(Text::ComposerSortName) + 1;

// The fields of an entry the songs keep, by element name; the entry's kind is
// its attribute, never an element of it.
struct Field
{
    QByteArrayView name;
    Text text = Text::None;
    RhythmboxSong::Number number = nullptr;
    RhythmboxSong::Real real = nullptr;
};

const Field* fieldNamed(QByteArrayView name)
{
    static const Field fields[] = {
        {"title", Text::Title},
        {"artist", Text::Artist},
        {"album", Text::Album},
        {"genre", Text::Genre},
        {"composer", Text::Composer},
        {"album-artist", Text::AlbumArtist},
        {"location", Text::Location},
        {"comment", Text::Comment},
        {"mb-artistsortname", Text::ArtistSortName},
        {"album-sortname", Text::AlbumSortName},
        {"composer-sortname", Text::ComposerSortName},
        {"duration", Text::None, &RhythmboxSong::duration},
        {"track-number", Text::None, &RhythmboxSong::trackNumber},
        {"disc-number", Text::None, &RhythmboxSong::discNumber},
        {"play-count", Text::None, &RhythmboxSong::playCount},
        {"bitrate", Text::None, &RhythmboxSong::bitrate},
        {"file-size", Text::None, &RhythmboxSong::fileSize},
        {"first-seen", Text::None, &RhythmboxSong::firstSeen},
        {"last-seen", Text::None, &RhythmboxSong::lastSeen},
        {"last-played", Text::None, &RhythmboxSong::lastPlayed},
        {"mtime", Text::None, &RhythmboxSong::mtime},
        {"date", Text::None, &RhythmboxSong::date},
        {"rating", Text::None, nullptr, &RhythmboxSong::rating},
        {"beats-per-minute", Text::None, nullptr, &RhythmboxSong::bpm},
    };
    for (const Field& field : fields)
        if (field.name == name)
            return &field;
    return nullptr;
}

// One entry's texts while it is read, decoded into buffers kept from song to
// song; an element given twice keeps its last text, as Rhythmbox does.
class EntryTexts
{
public:
    void clear()
    {
        for (QString& text : m_texts)
            text.truncate(0);
    }
    void set(Text field, QByteArrayView utf8)
    {
        QString& text = m_texts[int(field)];
        text.resize(m_decoder.requiredSpace(utf8.size()));
        const QChar* end = m_decoder.appendToBuffer(text.data(), utf8);
        text.truncate(end - text.constData());
    }
    QStringView operator[](Text field) const { return m_texts[int(field)]; }

private:
    // As QString::fromUtf8: a byte order mark inside a text stays.
    QStringDecoder m_decoder{QStringConverter::Utf8,
                             QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom};
    QString m_texts[kTexts];
};

void readField(Scanner& scanner, RhythmboxSong& song, EntryTexts& texts)
{
    const Field* field = fieldNamed(scanner.name());
    if (!field) {
        scanner.skip();
        return;
    }
    const QByteArrayView text = scanner.text();
    if (field->text != Text::None)
        texts.set(field->text, text);
    else if (field->number)
        song.*field->number = number(text);
    else if (field->real == &RhythmboxSong::rating)
        song.rating = rating(text);
    else
        song.*field->real = real(text);
}

// The song's records: the one the sheet shows, with only the keys the
// library's tracks have, and the rest of its texts beside it. Rhythmbox writes
// "Unknown" for an artist, album, genre or composer a file lacks, and shows
// and sorts the song by it: so does the sheet.
void makeRecords(RhythmboxSong& song, const EntryTexts& texts, NumberTexts& numbers,
                 TrackRecord::Builder& shown, TrackRecord::Builder& rest)
{
    static const TrackRecord::Key album(u"Album"), artist(u"Artist"), composer(u"Composer"), genre(u"Genre"),
        location(u"Location"), name(u"Name"), totalTime(u"Total Time"), trackId(u"Track ID"),
        trackNumber(u"Track Number"), discNumber(u"Disc Number"), year(u"Year");
    // The rest's keys in key order, as a record is built.
    static const std::pair<TrackRecord::Key, Text> besides[] = {
        {TrackRecord::Key(u"Album Artist"), Text::AlbumArtist},
        {TrackRecord::Key(u"Comments"), Text::Comment},
        {TrackRecord::Key(u"Sort Album"), Text::AlbumSortName},
        {TrackRecord::Key(u"Sort Artist"), Text::ArtistSortName},
        {TrackRecord::Key(u"Sort Composer"), Text::ComposerSortName},
    };
    const auto put = [&](const TrackRecord::Key& key, Text field) {
        if (const QStringView text = texts[field]; !text.isEmpty())
            shown.add(key, text);
    };
    put(album, Text::Album);
    put(artist, Text::Artist);
    put(composer, Text::Composer);
    put(genre, Text::Genre);
    put(location, Text::Location);
    if (!texts[Text::Title].isEmpty())
        shown.add(name, texts[Text::Title]);
    // "Total Time" stands for milliseconds: a duration beyond them is none.
    if (song.duration > 0 && song.duration <= std::numeric_limits<qint64>::max() / 1000)
        shown.add(totalTime, QStringView(numbers.duration(song.duration)));
    shown.add(trackId, song.id);
    if (song.trackNumber > 0)
        shown.add(trackNumber, QStringView(numbers.number(song.trackNumber)));
    if (song.discNumber > 0)
        shown.add(discNumber, QStringView(numbers.number(song.discNumber)));
    if (song.date > 0 && song.date <= RhythmboxSong::kMaxDay) {
        const QDate date = QDate::fromJulianDay(song.date + kGDateToJulianDay);
        if (date.isValid())
            shown.add(year, QStringView(numbers.number(date.year())));
    }
    for (const auto& [key, field] : besides)
        if (!texts[field].isEmpty())
            rest.add(key, texts[field]);
    song.record = shown.take();
    song.rest = rest.take();
    if (song.rest.isEmpty())
        song.rest = TrackRecord(); // no block kept for nothing
}

} // namespace

bool RhythmboxDatabase::read(const QString& path, QHash<qint64, TrackRecord>& tracks,
                             const std::function<bool()>& stop, QString* error)
{
    MappedFile file(path, PropertyList::kMaxInputSize);
    if (!file.isOpen()) {
        *error = file.errorString();
        return false;
    }
    const qsizetype guess = file.bytes().size() / kFewestBytesPerSong;
    songs.reserve(std::size_t(guess));
    tracks.reserve(guess);
    Scanner scanner(file.bytes());
    NumberTexts numbers;
    EntryTexts texts;
    TrackRecord::Builder shown, rest;
    try {
        scanner.root();
        if (scanner.name() != "rhythmdb") {
            *error =
                QStringLiteral("its root element is <%1>, not <rhythmdb>")
                    .arg(QString::fromUtf8(scanner.name().first(qMin<qsizetype>(scanner.name().size(), 40))));
            return false;
        }
        qsizetype released = 0;
        while (scanner.nextChild()) {
            const std::optional<QByteArrayView> type =
                scanner.name() == "entry" ? scanner.attribute("type") : std::nullopt;
            const bool podcast = type == "podcast-post";
            if (!podcast && type != "song") {
                scanner.skip();
                continue;
            }
            RhythmboxSong song;
            song.podcast = podcast;
            texts.clear();
            bool hidden = false;
            bool losslessKind = false;
            while (scanner.nextChild()) {
                if (scanner.name() == "hidden")
                    hidden = number(scanner.text()) != 0;
                else if (scanner.name() == "media-type")
                    losslessKind = isLosslessKind(scanner.text());
                else
                    readField(scanner, song, texts);
            }
            song.lossless = losslessKind && song.bitrate == 0;
            // Rhythmbox hides a song whose file has left its folder: only its
            // "Missing Files" lists it, never the library or a playlist.
            if (!hidden) {
                song.id = qint64(songs.size()) + 1;
                makeRecords(song, texts, numbers, shown, rest);
                tracks.insert(song.id, song.record);
                if (podcast)
                    podcasts.push_back(song.id);
                songs.push_back(std::move(song));
            }
            if (scanner.offset() - released > kReleaseStep) {
                released = scanner.offset();
                file.releaseBefore(released);
            }
            if (stop && stop())
                return true; // what was read so far stays
        }
        scanner.end();
    } catch (const XmlError& failure) {
        *error = file.truncated() ? file.truncatedMessage()
                                  : QStringLiteral("%1 at line %2")
                                        .arg(QLatin1String(failure.message))
                                        .arg(scanner.lineOf(failure.at));
        return false;
    }
    if (file.truncated()) {
        *error = file.truncatedMessage();
        return false;
    }
    return true;
}

qint64 RhythmboxDatabase::idAt(QStringView location) const
{
    if (location.isEmpty())
        return -1;
    if (m_byLocation.empty() && !songs.empty()) {
        m_byLocation.reserve(songs.size());
        for (std::size_t i = 0; i < songs.size(); ++i) {
            const QStringView at = songs[i].text(RhythmboxSong::Text::Location);
            if (!at.isEmpty())
                m_byLocation.push_back({qHash(at), i});
        }
        std::sort(m_byLocation.begin(), m_byLocation.end());
    }
    const std::size_t hash = qHash(location);
    auto [from, to] =
        std::equal_range(m_byLocation.begin(), m_byLocation.end(), std::pair(hash, std::size_t(0)),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    // Of songs at one location, the last in the file answers.
    for (auto it = to; it != from; --it) {
        const RhythmboxSong& song = songs[std::prev(it)->second];
        if (song.text(RhythmboxSong::Text::Location) == location)
            return song.id;
    }
    return -1;
}

} // namespace sw
