#include "import/RhythmboxQuery.h"

#include "import/TrackOrder.h"

#include <QDate>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <tuple>

namespace sw {

namespace {

using Criterion = RhythmboxQuery::Criterion;

// Deeper nesting than any playlist editor makes: the rest is read as unknown.
constexpr int kMaxDepth = 16;
constexpr qint64 kGDateToJulianDay = 1721425;

Criterion::Op opNamed(QStringView name)
{
    static const std::pair<const char16_t*, Criterion::Op> ops[] = {
        {u"subquery", Criterion::Subquery},
        {u"disjunction", Criterion::Disjunction},
        {u"equals", Criterion::Equals},
        {u"like", Criterion::Like},
        {u"not-like", Criterion::NotLike},
        {u"prefix", Criterion::Prefix},
        {u"suffix", Criterion::Suffix},
        {u"greater", Criterion::Greater},
        {u"less", Criterion::Less},
        {u"current-time-within", Criterion::Within},
        {u"current-time-not-within", Criterion::NotWithin},
    };
    for (const auto& [text, op] : ops)
        if (name == QStringView(text))
            return op;
    return Criterion::Unknown;
}

// The year of a GDate day number; 0 for none or one outside GDate's days.
int yearOfDay(double day)
{
    if (!(day >= 1 && day <= double(RhythmboxSong::kMaxDay)))
        return 0;
    const QDate date = QDate::fromJulianDay(qint64(day) + kGDateToJulianDay);
    return date.isValid() ? date.year() : 0;
}

// Names the song field the criterion tests and parses its value once.
void resolve(Criterion& c, QStringView prop)
{
    const bool folded = prop.endsWith(u"-folded");
    // One suffix: Rhythmbox knows no doubly folded property.
    c.text = RhythmboxSong::textNamed(folded ? prop.chopped(7) : prop);
    if (c.text != RhythmboxSong::Text::None) {
        c.folded = folded;
        return;
    }
    if (folded)
        return;
    c.rating = prop == u"rating";
    c.number = c.rating ? nullptr : RhythmboxSong::numberNamed(prop);
    c.numberValue = QStringView(c.value).trimmed().toDouble(&c.numberOk);
    // The year forms: the song's year against the year of the day given.
    c.year = prop == u"date" &&
             (c.op == Criterion::Equals || c.op == Criterion::Greater || c.op == Criterion::Less);
    if (c.year && c.numberOk) {
        // A day beyond GDate's is no year to compare with (day 0 is "none").
        c.numberOk = c.numberValue >= 0 && c.numberValue <= double(RhythmboxSong::kMaxDay);
        c.numberValue = c.numberOk ? yearOfDay(c.numberValue) : 0;
    }
}

// The criteria of the <conjunction> the reader is on, to its end; `budget`
// counts down the criteria a playlist may still have (below 0: too many).
std::vector<Criterion> readConjunction(QXmlStreamReader& reader, int depth, int& budget)
{
    std::vector<Criterion> criteria;
    while (reader.readNextStartElement()) {
        if (--budget < 0) {
            reader.skipCurrentElement();
            continue;
        }
        Criterion criterion;
        criterion.op = opNamed(reader.name());
        const QString prop = reader.attributes().value(QLatin1String("prop")).toString();
        if (criterion.op == Criterion::Subquery) {
            while (reader.readNextStartElement()) {
                if (reader.name() == u"conjunction" && depth < kMaxDepth && criterion.subquery.empty())
                    criterion.subquery = readConjunction(reader, depth + 1, budget);
                else
                    reader.skipCurrentElement();
            }
            if (criterion.subquery.empty())
                criterion.op = Criterion::Unknown;
        } else {
            criterion.value = reader.readElementText(QXmlStreamReader::SkipChildElements);
            resolve(criterion, prop);
        }
        criteria.push_back(std::move(criterion));
    }
    return criteria;
}

bool matchesAll(const std::vector<Criterion>& criteria, const RhythmboxSong& song, qint64 now);

bool matchesOne(const Criterion& c, const RhythmboxSong& song, qint64 now)
{
    if (c.op == Criterion::Subquery)
        return matchesAll(c.subquery, song, now);
    if (c.text != RhythmboxSong::Text::None) {
        const QStringView text = song.text(c.text);
        switch (c.op) {
        case Criterion::Equals:
            return c.folded ? text.compare(c.value, Qt::CaseInsensitive) == 0 : text == c.value;
        case Criterion::Like:
            return text.contains(c.value, Qt::CaseInsensitive);
        case Criterion::NotLike:
            return !text.contains(c.value, Qt::CaseInsensitive);
        case Criterion::Prefix:
            return text.startsWith(c.value, Qt::CaseInsensitive);
        case Criterion::Suffix:
            return text.endsWith(c.value, Qt::CaseInsensitive);
        default:
            return false;
        }
    }
    if (!c.numberOk || !(c.number || c.rating))
        return false;
    const double number = c.rating ? song.rating : double(song.*c.number);
    const double value = c.numberValue;
    if (c.year) {
        const int year = yearOfDay(number);
        if (year == 0)
            return false;
        return c.op == Criterion::Equals    ? year == value
               : c.op == Criterion::Greater ? year >= value
                                            : year <= value;
    }
    switch (c.op) {
    case Criterion::Equals:
        return number == value;
    case Criterion::Greater:
        return number >= value;
    case Criterion::Less:
        return number <= value;
    case Criterion::Within:
        return number >= double(now) - value;
    case Criterion::NotWithin:
        return number < double(now) - value;
    default:
        return false;
    }
}

// Alternatives split by <disjunction/>: one whose criteria all match is enough.
bool matchesAll(const std::vector<Criterion>& criteria, const RhythmboxSong& song, qint64 now)
{
    bool alternative = true;
    for (const Criterion& c : criteria) {
        if (c.op == Criterion::Disjunction) {
            if (alternative)
                return true;
            alternative = true;
        } else if (alternative && !matchesOne(c, song, now)) {
            alternative = false;
        }
    }
    return alternative;
}

// A sort key Rhythmbox keeps whose column shows a text: the song's text and
// the record key the sheets sort that column by.
struct TextSort
{
    RhythmboxSong::Text text = RhythmboxSong::Text::None;
    QString recordKey;
};

std::optional<TextSort> textSort(const QString& key)
{
    using Text = RhythmboxSong::Text;
    static const std::tuple<const char16_t*, Text, const char16_t*> keys[] = {
        {u"Title", Text::Title, u"Name"},           {u"Artist", Text::Artist, u"Artist"},
        {u"Album", Text::Album, u"Album"},          {u"Genre", Text::Genre, u"Genre"},
        {u"Composer", Text::Composer, u"Composer"},
    };
    for (const auto& [sortKey, text, recordKey] : keys)
        if (key == QStringView(sortKey))
            return TextSort{text, QString::fromUtf16(recordKey)};
    return std::nullopt;
}

// The texts the sheets sort a song by, as Rhythmbox keeps them ("Unknown"
// included: Rhythmbox sorts it where the collation puts it).
TrackOrder::Track orderedTrack(const RhythmboxSong& song, RhythmboxSong::Text sorted)
{
    using Text = RhythmboxSong::Text;
    return {song.text(sorted).toString(), song.text(Text::Album).toString(), song.discNumber,
            song.trackNumber, song.text(Text::Title).toString()};
}

// The entry view's other column names Rhythmbox keeps as sort keys.
std::optional<std::function<bool(const RhythmboxSong&, const RhythmboxSong&)>> sorter(const QString& key)
{
    const auto byNumber = [](qint64 RhythmboxSong::*field) {
        return [field](const RhythmboxSong& a, const RhythmboxSong& b) { return a.*field < b.*field; };
    };
    if (key == QLatin1String("Location"))
        return [](const RhythmboxSong& a, const RhythmboxSong& b) {
            return a.text(RhythmboxSong::Text::Location)
                       .compare(b.text(RhythmboxSong::Text::Location), Qt::CaseInsensitive) < 0;
        };
    if (key == QLatin1String("Duration") || key == QLatin1String("Time"))
        return byNumber(&RhythmboxSong::duration);
    if (key == QLatin1String("Track"))
        return byNumber(&RhythmboxSong::trackNumber);
    if (key == QLatin1String("PlayCount"))
        return byNumber(&RhythmboxSong::playCount);
    if (key == QLatin1String("LastPlayed"))
        return byNumber(&RhythmboxSong::lastPlayed);
    if (key == QLatin1String("FirstSeen"))
        return byNumber(&RhythmboxSong::firstSeen);
    if (key == QLatin1String("LastSeen"))
        return byNumber(&RhythmboxSong::lastSeen);
    if (key == QLatin1String("Year"))
        return byNumber(&RhythmboxSong::date);
    if (key == QLatin1String("Quality"))
        return byNumber(&RhythmboxSong::bitrate);
    if (key == QLatin1String("Rating"))
        return [](const RhythmboxSong& a, const RhythmboxSong& b) { return a.rating < b.rating; };
    return std::nullopt;
}

} // namespace

RhythmboxSong::Text RhythmboxSong::textNamed(QStringView name)
{
    static const std::pair<const char16_t*, Text> texts[] = {
        {u"type", Text::Type},
        {u"title", Text::Title},
        {u"artist", Text::Artist},
        {u"album", Text::Album},
        {u"genre", Text::Genre},
        {u"composer", Text::Composer},
        {u"album-artist", Text::AlbumArtist},
        {u"location", Text::Location},
        {u"comment", Text::Comment},
    };
    for (const auto& [text, field] : texts)
        if (name == QStringView(text))
            return field;
    return Text::None;
}

QStringView RhythmboxSong::text(Text field) const
{
    // The record's keys, and the rest's for what the record leaves out.
    static const TrackRecord::Key keys[] = {
        TrackRecord::Key(u"Name"),     TrackRecord::Key(u"Artist"),   TrackRecord::Key(u"Album"),
        TrackRecord::Key(u"Genre"),    TrackRecord::Key(u"Composer"), TrackRecord::Key(u"Album Artist"),
        TrackRecord::Key(u"Location"), TrackRecord::Key(u"Comments"),
    };
    if (field == Text::None)
        return {};
    if (field == Text::Type)
        return podcast ? u"podcast-post" : u"song";
    const TrackRecord::Key& key = keys[int(field) - int(Text::Title)];
    const QStringView shown = record.view(key);
    return shown.isEmpty() ? rest.view(key) : shown;
}

RhythmboxSong::Number RhythmboxSong::numberNamed(QStringView name)
{
    static const std::pair<const char16_t*, Number> numbers[] = {
        {u"duration", &RhythmboxSong::duration},
        {u"track-number", &RhythmboxSong::trackNumber},
        {u"disc-number", &RhythmboxSong::discNumber},
        {u"play-count", &RhythmboxSong::playCount},
        {u"bitrate", &RhythmboxSong::bitrate},
        {u"file-size", &RhythmboxSong::fileSize},
        {u"first-seen", &RhythmboxSong::firstSeen},
        {u"last-seen", &RhythmboxSong::lastSeen},
        {u"last-played", &RhythmboxSong::lastPlayed},
        {u"mtime", &RhythmboxSong::mtime},
        {u"date", &RhythmboxSong::date},
    };
    for (const auto& [text, field] : numbers)
        if (name == QStringView(text))
            return field;
    return nullptr;
}

RhythmboxQuery RhythmboxQuery::read(QXmlStreamReader& reader, const QXmlStreamAttributes& playlist)
{
    RhythmboxQuery query;
    query.m_sortKey = playlist.value(QLatin1String("sort-key")).toString();
    query.m_descending = playlist.value(QLatin1String("sort-direction")).toInt() == 1;
    // Rhythmbox reads one limit: the count (by its older name when it has no
    // "limit-count"), else the size, else the time; 0 or less is none.
    const auto limit = [&playlist](const char* name) {
        return std::max<qint64>(playlist.value(QLatin1String(name)).toLongLong(), 0);
    };
    constexpr qint64 kMegabyte = 1024 * 1024;
    constexpr qint64 kMost = std::numeric_limits<qint64>::max();
    const qint64 count = limit(playlist.hasAttribute(QLatin1String("limit-count")) ? "limit-count" : "limit");
    if (count > 0) {
        query.m_limitCounts = true;
        query.m_limitMost = count;
    } else if (const qint64 megabytes = limit("limit-size"); megabytes > 0) {
        // The total in whole megabytes, rounded down, within the limit: up to
        // the last byte of the megabyte after it.
        query.m_limited = &RhythmboxSong::fileSize;
        query.m_limitMost = megabytes >= kMost / kMegabyte ? kMost : (megabytes + 1) * kMegabyte - 1;
    } else if (const qint64 seconds = limit("limit-time"); seconds > 0) {
        query.m_limited = &RhythmboxSong::duration;
        query.m_limitMost = seconds;
    }
    bool read = false;
    int budget = kMaxCriteria;
    while (reader.readNextStartElement()) {
        if (reader.name() == u"conjunction" && !read) {
            query.m_criteria = readConjunction(reader, 0, budget);
            read = true;
        } else {
            reader.skipCurrentElement();
        }
    }
    // No criteria at all, or too many: nothing is known to match.
    if (!read || budget < 0)
        query.m_criteria.assign(1, Criterion{});
    else
        query.m_criteriaCount = std::max(kMaxCriteria - budget, 1);
    return query;
}

std::optional<std::vector<qint64>> RhythmboxQuery::matches(const std::vector<RhythmboxSong>& songs,
                                                           const QDateTime& now,
                                                           const std::function<bool()>& stop) const
{
    // Stop is asked every so many songs: a criterion costs little, the question not nothing.
    constexpr std::size_t kSongsBetweenStops = 64;
    const qint64 seconds = now.toSecsSinceEpoch();
    std::vector<const RhythmboxSong*> found;
    for (std::size_t i = 0; i < songs.size(); ++i) {
        if (i % kSongsBetweenStops == 0 && stop && stop())
            return std::nullopt;
        if (matchesAll(m_criteria, songs[i], seconds))
            found.push_back(&songs[i]);
    }
    if (const std::optional<TextSort> by = textSort(m_sortKey)) {
        TrackOrder order(by->recordKey);
        for (const RhythmboxSong* song : found)
            order.add(orderedTrack(*song, by->text));
        const std::vector<int> places =
            order.places([&found](std::size_t k) { return found[k]->text(RhythmboxSong::Text::Location); });
        std::vector<std::pair<int, const RhythmboxSong*>> ranked;
        ranked.reserve(found.size());
        for (std::size_t k = 0; k < found.size(); ++k)
            ranked.emplace_back(places[k], found[k]);
        // The direction turns the whole order round, ties included.
        std::stable_sort(ranked.begin(), ranked.end(), [this](const auto& a, const auto& b) {
            return m_descending ? b.first < a.first : a.first < b.first;
        });
        for (std::size_t k = 0; k < found.size(); ++k)
            found[k] = ranked[k].second;
    } else if (const auto less = sorter(m_sortKey)) {
        // Songs equal by the key go by location, as Rhythmbox orders them, and
        // the direction turns both round: the order the file lists songs in
        // changes from save to save and must not show.
        const auto before = [&](const RhythmboxSong& a, const RhythmboxSong& b) {
            if ((*less)(a, b))
                return true;
            if ((*less)(b, a))
                return false;
            return a.text(RhythmboxSong::Text::Location) < b.text(RhythmboxSong::Text::Location);
        };
        std::stable_sort(found.begin(), found.end(), [&](const RhythmboxSong* a, const RhythmboxSong* b) {
            return m_descending ? before(*b, *a) : before(*a, *b);
        });
    }
    // Songs in the playlist's order, each taken while the total with it fits,
    // as Rhythmbox asks of each song it is handed: a song that does not fit is
    // passed over and a later one that does is taken. Rhythmbox is handed the
    // songs in an order of its database's that changes between starts, so a
    // song past the first that does not fit is shown at some starts only;
    // taken in the playlist's order, these are the songs it shows most.
    std::vector<qint64> ids;
    qint64 total = 0;
    for (const RhythmboxSong* song : found) {
        if (m_limitCounts || m_limited) {
            // Sizes and durations are never negative (the reader refuses such)
            // and the total stays within the limit: asked without adding.
            const qint64 more = m_limitCounts ? 1 : song->*m_limited;
            if (more > m_limitMost - total)
                continue;
            total += more;
        }
        ids.push_back(song->id);
    }
    return ids;
}

} // namespace sw
