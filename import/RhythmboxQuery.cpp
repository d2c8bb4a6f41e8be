#include "import/RhythmboxQuery.h"

#include <QDate>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>
#include <optional>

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

// The criteria of the <conjunction> the reader is on, to its end.
std::vector<Criterion> readConjunction(QXmlStreamReader& reader, int depth)
{
    std::vector<Criterion> criteria;
    while (reader.readNextStartElement()) {
        Criterion criterion;
        criterion.op = opNamed(reader.name());
        criterion.prop = reader.attributes().value(QLatin1String("prop")).toString();
        if (criterion.op == Criterion::Subquery) {
            while (reader.readNextStartElement()) {
                if (reader.name() == u"conjunction" && depth < kMaxDepth && criterion.subquery.empty())
                    criterion.subquery = readConjunction(reader, depth + 1);
                else
                    reader.skipCurrentElement();
            }
            if (criterion.subquery.empty())
                criterion.op = Criterion::Unknown;
        } else {
            criterion.value = reader.readElementText(QXmlStreamReader::SkipChildElements);
        }
        criteria.push_back(std::move(criterion));
    }
    return criteria;
}

// A text property, or its "-folded" form (one suffix: Rhythmbox knows no
// doubly folded property, so "artist-folded-folded" is unknown).
std::optional<QString> textProp(const RhythmboxSong& song, QStringView prop)
{
    const bool folded = prop.endsWith(u"-folded");
    const RhythmboxSong::Text field = RhythmboxSong::textNamed(folded ? prop.chopped(7) : prop);
    if (!field)
        return std::nullopt;
    return folded ? (song.*field).toCaseFolded() : song.*field;
}

std::optional<double> numberProp(const RhythmboxSong& song, QStringView prop)
{
    if (prop == u"rating")
        return song.rating;
    if (const RhythmboxSong::Number field = RhythmboxSong::numberNamed(prop))
        return double(song.*field);
    return std::nullopt;
}

int yearOfDay(double day)
{
    const QDate date = QDate::fromJulianDay(qint64(day) + kGDateToJulianDay);
    return day > 0 && date.isValid() ? date.year() : 0;
}

bool matchesAll(const std::vector<Criterion>& criteria, const RhythmboxSong& song, qint64 now);

bool matchesOne(const Criterion& c, const RhythmboxSong& song, qint64 now)
{
    if (c.op == Criterion::Subquery)
        return matchesAll(c.subquery, song, now);
    if (const std::optional<QString> text = textProp(song, c.prop)) {
        switch (c.op) {
        case Criterion::Equals:
            return *text == c.value;
        case Criterion::Like:
            return text->contains(c.value, Qt::CaseInsensitive);
        case Criterion::NotLike:
            return !text->contains(c.value, Qt::CaseInsensitive);
        case Criterion::Prefix:
            return text->startsWith(c.value, Qt::CaseInsensitive);
        case Criterion::Suffix:
            return text->endsWith(c.value, Qt::CaseInsensitive);
        default:
            return false;
        }
    }
    const std::optional<double> number = numberProp(song, c.prop);
    bool ok = false;
    const double value = c.value.trimmed().toDouble(&ok);
    if (!number || !ok)
        return false;
    if (c.prop == QLatin1String("date") &&
        (c.op == Criterion::Equals || c.op == Criterion::Greater || c.op == Criterion::Less)) {
        // The year forms: the song's year against the year of the day given.
        const int year = yearOfDay(*number);
        const int wanted = yearOfDay(value);
        if (year == 0)
            return false;
        return c.op == Criterion::Equals    ? year == wanted
               : c.op == Criterion::Greater ? year >= wanted
                                            : year <= wanted;
    }
    switch (c.op) {
    case Criterion::Equals:
        return *number == value;
    case Criterion::Greater:
        return *number >= value;
    case Criterion::Less:
        return *number <= value;
    case Criterion::Within:
        return *number >= double(now) - value;
    case Criterion::NotWithin:
        return *number < double(now) - value;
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

// The entry view's column names Rhythmbox keeps as sort keys.
std::optional<std::function<bool(const RhythmboxSong&, const RhythmboxSong&)>> sorter(const QString& key)
{
    const auto byText = [](QString RhythmboxSong::*field) {
        return [field](const RhythmboxSong& a, const RhythmboxSong& b) {
            return QString::compare(a.*field, b.*field, Qt::CaseInsensitive) < 0;
        };
    };
    const auto byNumber = [](qint64 RhythmboxSong::*field) {
        return [field](const RhythmboxSong& a, const RhythmboxSong& b) { return a.*field < b.*field; };
    };
    if (key == QLatin1String("Title"))
        return byText(&RhythmboxSong::title);
    if (key == QLatin1String("Artist"))
        return byText(&RhythmboxSong::artist);
    if (key == QLatin1String("Album"))
        return byText(&RhythmboxSong::album);
    if (key == QLatin1String("Genre"))
        return byText(&RhythmboxSong::genre);
    if (key == QLatin1String("Composer"))
        return byText(&RhythmboxSong::composer);
    if (key == QLatin1String("Location"))
        return byText(&RhythmboxSong::location);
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
        {u"type", &RhythmboxSong::type},
        {u"title", &RhythmboxSong::title},
        {u"artist", &RhythmboxSong::artist},
        {u"album", &RhythmboxSong::album},
        {u"genre", &RhythmboxSong::genre},
        {u"composer", &RhythmboxSong::composer},
        {u"album-artist", &RhythmboxSong::albumArtist},
        {u"location", &RhythmboxSong::location},
        {u"comment", &RhythmboxSong::comment},
    };
    for (const auto& [text, field] : texts)
        if (name == QStringView(text))
            return field;
    return nullptr;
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
    query.m_limitCount = playlist.value(QLatin1String("limit-count")).toLongLong();
    query.m_limitBytes = playlist.value(QLatin1String("limit-size")).toLongLong() * 1024 * 1024;
    query.m_limitSeconds = playlist.value(QLatin1String("limit-time")).toLongLong();
    bool read = false;
    while (reader.readNextStartElement()) {
        if (reader.name() == u"conjunction" && !read) {
            query.m_criteria = readConjunction(reader, 0);
            read = true;
        } else {
            reader.skipCurrentElement();
        }
    }
    if (!read) // no criteria at all: nothing is known to match
        query.m_criteria.push_back(Criterion{});
    return query;
}

std::vector<qint64> RhythmboxQuery::matches(const std::vector<RhythmboxSong>& songs,
                                            const QDateTime& now) const
{
    const qint64 seconds = now.toSecsSinceEpoch();
    std::vector<const RhythmboxSong*> found;
    for (const RhythmboxSong& song : songs)
        if (matchesAll(m_criteria, song, seconds))
            found.push_back(&song);
    if (const auto less = sorter(m_sortKey)) {
        std::stable_sort(found.begin(), found.end(), [&](const RhythmboxSong* a, const RhythmboxSong* b) {
            return m_descending ? (*less)(*b, *a) : (*less)(*a, *b);
        });
    }
    std::vector<qint64> ids;
    qint64 bytes = 0;
    qint64 time = 0;
    for (const RhythmboxSong* song : found) {
        if (m_limitCount > 0 && qint64(ids.size()) >= m_limitCount)
            break;
        if (m_limitBytes > 0 && bytes + song->fileSize > m_limitBytes)
            break;
        if (m_limitSeconds > 0 && time + song->duration > m_limitSeconds)
            break;
        bytes += song->fileSize;
        time += song->duration;
        ids.push_back(song->id);
    }
    return ids;
}

} // namespace sw
