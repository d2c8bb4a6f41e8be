#include "import/RhythmboxQuery.h"

#include "import/CollatedTexts.h"
#include "import/RhythmboxOrder.h"

#include <QDate>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <optional>

namespace sw {

namespace {

using Criterion = RhythmboxQuery::Criterion;
using Field = Criterion::Field;
using Text = RhythmboxSong::Text;

// Deeper nesting than any playlist editor makes.
constexpr int kMaxDepth = 16;
constexpr qint64 kGDateToJulianDay = 1721425;

std::optional<Criterion::Op> opNamed(QStringView name)
{
    static const std::pair<const char16_t*, Criterion::Op> ops[] = {
        {u"subquery", Criterion::Subquery},
        {u"disjunction", Criterion::Disjunction},
        {u"equals", Criterion::Equals},
        {u"not-equal", Criterion::NotEqual},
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
    return std::nullopt;
}

// A whole number as Rhythmbox reads it (g_ascii_strtoull): space, a sign and
// the digits up to the first that is none; a minus wraps, too many digits
// give the largest; no digits give 0.
quint64 wholeIn(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    const bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    quint64 value = 0;
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 0x80; ++i) {
        const quint64 digit = text[i].unicode() - u'0';
        if (value > (std::numeric_limits<quint64>::max() - digit) / 10)
            return std::numeric_limits<quint64>::max();
        value = value * 10 + digit;
    }
    return negative ? quint64(0) - value : value;
}

// A real number as Rhythmbox reads it (g_ascii_strtod): the longest number
// the text starts with, after space and a plus; 0 for none.
double fractionIn(QStringView text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    const char* from = bytes.constData() + (bytes.startsWith('+') ? 1 : 0);
    double value = 0;
    std::from_chars(from, bytes.constData() + bytes.size(), value);
    return value;
}

// The first and last day (GDate day numbers) of the year of a day, as
// Rhythmbox turns a year criterion into a range; 0 and 0 for day 0.
std::pair<quint64, quint64> yearOfDay(quint64 day)
{
    // GDate takes the day in 32 bits.
    const quint32 gdate = quint32(day);
    if (day == 0 || gdate == 0)
        return {0, 0};
    const int year = QDate::fromJulianDay(qint64(gdate) + kGDateToJulianDay).year();
    const auto first = [](int of) { return quint64(QDate(of, 1, 1).toJulianDay() - kGDateToJulianDay); };
    return {first(year), first(year + 1) - 1};
}

// Rhythmbox's folded form of a text (rb_search_fold): decomposed, marks and
// punctuation dropped, letters in lower case, everything else kept. Written
// into `out`, whose room is kept from song to song.
void fold(QStringView text, QString& out)
{
    out.resize(0);
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    const QString decomposed = ascii ? QString() : text.toString().normalized(QString::NormalizationForm_D);
    const QStringView source = ascii ? text : QStringView(decomposed);
    for (qsizetype i = 0; i < source.size(); ++i) {
        char32_t c = source[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < source.size() && source[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(source[i].unicode(), source[i + 1].unicode());
            ++i;
        }
        switch (QChar::category(c)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Punctuation_Connector:
        case QChar::Punctuation_Dash:
        case QChar::Punctuation_Open:
        case QChar::Punctuation_Close:
        case QChar::Punctuation_InitialQuote:
        case QChar::Punctuation_FinalQuote:
        case QChar::Punctuation_Other:
            break;
        case QChar::Letter_Uppercase:
        case QChar::Letter_Lowercase:
        case QChar::Letter_Titlecase:
        case QChar::Letter_Modifier:
        case QChar::Letter_Other:
            c = QChar::toLower(c);
            [[fallthrough]];
        default:
            if (QChar::requiresSurrogates(c)) {
                out.append(QChar(QChar::highSurrogate(c)));
                out.append(QChar(QChar::lowSurrogate(c)));
            } else {
                out.append(QChar(char16_t(c)));
            }
        }
    }
}

// The texts Rhythmbox keeps a folded form of, and of those the ones whose
// criteria's values it folds too (not the album artist's: its criteria
// compare the folded name with the value as typed).
bool hasFoldedForm(Text text)
{
    return text == Text::Title || text == Text::Artist || text == Text::Album || text == Text::Genre ||
           text == Text::Composer || text == Text::AlbumArtist;
}

bool foldsValue(Text text)
{
    return hasFoldedForm(text) && text != Text::AlbumArtist;
}

// Reading one playlist's criteria: the criteria it may still have (below 0:
// too many) and why it cannot be read, the first reason found.
struct Reading
{
    int budget = RhythmboxQuery::kMaxCriteria;
    QString unreadable;

    void refuse(const QString& why)
    {
        if (unreadable.isEmpty())
            unreadable = why;
    }
};

// A name from the file as a reason quotes it: its first 40 characters.
QString quoted(QStringView name)
{
    constexpr qsizetype kMost = 40;
    return name.size() <= kMost ? name.toString() : name.first(kMost).toString() + QChar(0x2026);
}

// Names the song field the criterion tests and takes its value as Rhythmbox
// does; refuses what Rhythmbox could not read (it would stop on it) and the
// properties the songs are read without.
void resolve(Criterion& c, QStringView name, QStringView prop, const QString& text, Reading& reading)
{
    const auto cannotCompare = [&] {
        reading.refuse(QStringLiteral("Rhythmbox cannot compare \"%1\" by <%2>").arg(quoted(prop), name));
    };
    const bool folded = prop.endsWith(u"-folded");
    const Text named = RhythmboxSong::textNamed(folded ? prop.chopped(7) : prop);
    if (named == Text::Type && !folded) {
        c.field = Field::Type;
        c.value = text;
        if (c.op != Criterion::Equals && c.op != Criterion::NotEqual && c.op != Criterion::Like &&
            c.op != Criterion::NotLike)
            cannotCompare();
    } else if (named != Text::None && named != Text::Type && (!folded || hasFoldedForm(named))) {
        c.field = Field::Text;
        c.text = named;
        c.folded = folded;
        if (folded && foldsValue(named))
            fold(text, c.value);
        else
            c.value = text;
        if (c.op == Criterion::Within || c.op == Criterion::NotWithin)
            cannotCompare();
    } else if (const RhythmboxSong::Number number = folded ? nullptr : RhythmboxSong::numberNamed(prop)) {
        c.number = number;
        c.whole = wholeIn(text);
        // Rhythmbox reads these four on the day as their year forms.
        const bool year = prop == u"date" && (c.op == Criterion::Equals || c.op == Criterion::NotEqual ||
                                              c.op == Criterion::Greater || c.op == Criterion::Less);
        c.field = year ? Field::Year : Field::Number;
        if (year)
            std::tie(c.firstDay, c.lastDay) = yearOfDay(c.whole);
        if (c.op == Criterion::Prefix || c.op == Criterion::Suffix)
            cannotCompare();
    } else if (const RhythmboxSong::Real real = folded ? nullptr : RhythmboxSong::realNamed(prop)) {
        c.field = Field::Real;
        c.real = real;
        c.fraction = fractionIn(text);
        if (c.op == Criterion::Prefix || c.op == Criterion::Suffix || c.op == Criterion::Within ||
            c.op == Criterion::NotWithin)
            cannotCompare();
    } else {
        // Rhythmbox knows some of these (year, media-type, album-artist-sortname, ...).
        reading.refuse(QStringLiteral("this program does not read the property \"%1\"").arg(quoted(prop)));
    }
}

// The criteria of the <conjunction> the reader is on, to its end.
std::vector<Criterion> readConjunction(QXmlStreamReader& reader, int depth, Reading& reading)
{
    std::vector<Criterion> criteria;
    while (reader.readNextStartElement()) {
        if (--reading.budget < 0 || !reading.unreadable.isEmpty()) {
            reader.skipCurrentElement();
            continue;
        }
        const QString name = reader.name().toString();
        const std::optional<Criterion::Op> op = opNamed(name);
        if (!op) {
            reading.refuse(QStringLiteral("Rhythmbox knows no criterion <%1>").arg(quoted(name)));
            reader.skipCurrentElement();
            continue;
        }
        Criterion criterion;
        criterion.op = *op;
        if (criterion.op == Criterion::Subquery) {
            // Rhythmbox reads the subquery's first element, which must be a conjunction.
            const bool child = reader.readNextStartElement();
            const bool conjunction = child && reader.name() == u"conjunction";
            if (conjunction && depth < kMaxDepth) {
                criterion.subquery = readConjunction(reader, depth + 1, reading);
            } else {
                reading.refuse(conjunction
                                   ? QStringLiteral("subqueries nest more than %1 deep").arg(kMaxDepth)
                                   : QStringLiteral("a <subquery> holds no <conjunction>"));
                if (child)
                    reader.skipCurrentElement();
            }
            while (child && reader.readNextStartElement())
                reader.skipCurrentElement();
        } else if (criterion.op == Criterion::Disjunction) {
            reader.skipCurrentElement();
        } else {
            const QString prop = reader.attributes().value(QLatin1String("prop")).toString();
            const QString value = reader.readElementText(QXmlStreamReader::SkipChildElements);
            resolve(criterion, name, prop, value, reading);
        }
        criteria.push_back(std::move(criterion));
    }
    // Rhythmbox splits the criteria at each <disjunction/>: it drops an empty
    // last alternative and stops (an assertion) on any other empty one.
    bool empty = true;
    for (const Criterion& c : criteria) {
        const bool disjunction = c.op == Criterion::Disjunction;
        if (disjunction && empty)
            reading.refuse(QStringLiteral("a <disjunction/> has no criterion before it"));
        empty = disjunction;
    }
    if (!criteria.empty() && criteria.back().op == Criterion::Disjunction)
        criteria.pop_back();
    return criteria;
}

// A number against a criterion's value: equals, not-equal, greater (at
// least) and less (at most); like and not-like Rhythmbox tests on a number as
// equals.
template <class Number> bool compares(Criterion::Op op, Number number, Number value)
{
    switch (op) {
    case Criterion::NotEqual:
        return number != value;
    case Criterion::Greater:
        return number >= value;
    case Criterion::Less:
        return number <= value;
    default:
        return number == value;
    }
}

// One evaluation's state: the time criteria count back from and the song's
// texts folded so far, each folded once however many criteria test it.
struct Matching
{
    quint64 now = 0;
    const RhythmboxSong* song = nullptr;
    std::array<QString, std::size_t(Text::ComposerSortName) + 1> folded; // room kept from song to song
    std::array<bool, std::size_t(Text::ComposerSortName) + 1> done{};

    QStringView foldedText(const RhythmboxSong& of, Text text)
    {
        if (song != &of) {
            song = &of;
            done.fill(false);
        }
        const auto i = std::size_t(text);
        if (!done[i]) {
            fold(of.text(text), folded[i]);
            done[i] = true;
        }
        return folded[i];
    }
};

bool matchesAll(const std::vector<Criterion>& criteria, const RhythmboxSong& song, Matching& matching);

bool matchesOne(const Criterion& c, const RhythmboxSong& song, Matching& matching)
{
    if (c.op == Criterion::Subquery)
        return matchesAll(c.subquery, song, matching);
    switch (c.field) {
    case Field::Type: {
        const bool same = song.text(Text::Type) == c.value;
        return c.op == Criterion::NotEqual ? !same : same;
    }
    case Field::Text: {
        const QStringView text = c.folded ? matching.foldedText(song, c.text) : song.text(c.text);
        switch (c.op) {
        case Criterion::Equals:
            return text == c.value;
        case Criterion::NotEqual:
            return text != c.value;
        case Criterion::Like:
            return text.contains(c.value);
        case Criterion::NotLike:
            return !text.contains(c.value);
        case Criterion::Prefix:
            return text.startsWith(c.value);
        case Criterion::Suffix:
            return text.endsWith(c.value);
        case Criterion::Greater:
            return compareCodePoints(text, c.value) >= 0;
        case Criterion::Less:
            return compareCodePoints(text, c.value) <= 0;
        default:
            return false;
        }
    }
    case Field::Year: {
        const quint64 day = quint64(song.date);
        switch (c.op) {
        case Criterion::Equals:
            return day >= c.firstDay && day <= c.lastDay;
        case Criterion::NotEqual:
            // Year 0 (the value 0) has no first day before it: every song is outside.
            return day <= c.firstDay - 1 || day >= c.lastDay + 1;
        case Criterion::Greater:
            return day >= c.firstDay;
        default:
            return day <= c.lastDay;
        }
    }
    case Field::Number: {
        const quint64 number = quint64(song.*c.number);
        if (c.op == Criterion::Within || c.op == Criterion::NotWithin)
            return (number >= matching.now - c.whole) == (c.op == Criterion::Within);
        return compares(c.op, number, c.whole);
    }
    case Field::Real:
        return compares(c.op, song.*c.real, c.fraction);
    }
    return false;
}

// Alternatives split by <disjunction/>, none empty: one whose criteria all
// match is enough.
bool matchesAll(const std::vector<Criterion>& criteria, const RhythmboxSong& song, Matching& matching)
{
    bool alternative = true;
    for (const Criterion& c : criteria) {
        if (c.op == Criterion::Disjunction) {
            if (alternative)
                return true;
            alternative = true;
        } else if (alternative && !matchesOne(c, song, matching)) {
            alternative = false;
        }
    }
    return alternative;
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
        {u"mb-artistsortname", Text::ArtistSortName},
        {u"album-sortname", Text::AlbumSortName},
        {u"composer-sortname", Text::ComposerSortName},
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
        TrackRecord::Key(u"Name"),          TrackRecord::Key(u"Artist"),
        TrackRecord::Key(u"Album"),         TrackRecord::Key(u"Genre"),
        TrackRecord::Key(u"Composer"),      TrackRecord::Key(u"Album Artist"),
        TrackRecord::Key(u"Location"),      TrackRecord::Key(u"Comments"),
        TrackRecord::Key(u"Sort Artist"),   TrackRecord::Key(u"Sort Album"),
        TrackRecord::Key(u"Sort Composer"),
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

RhythmboxSong::Real RhythmboxSong::realNamed(QStringView name)
{
    if (name == u"rating")
        return &RhythmboxSong::rating;
    if (name == u"beats-per-minute")
        return &RhythmboxSong::bpm;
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
    // Rhythmbox reads the playlist's first element as its criteria.
    Reading reading;
    const bool child = reader.readNextStartElement();
    if (child && reader.name() == u"conjunction")
        query.m_criteria = readConjunction(reader, 0, reading);
    else
        reading.refuse(QStringLiteral("the playlist holds no <conjunction>"));
    if (child && !reader.isEndElement())
        reader.skipCurrentElement();
    while (child && reader.readNextStartElement())
        reader.skipCurrentElement();
    if (reading.budget < 0)
        reading.refuse(QStringLiteral("it has more than %1 criteria").arg(kMaxCriteria));
    query.m_unreadable = reading.unreadable;
    if (!query.m_unreadable.isEmpty())
        query.m_criteria.clear();
    query.m_criteriaCount = std::max(kMaxCriteria - std::max(reading.budget, 0), 1);
    return query;
}

std::optional<std::vector<qint64>> RhythmboxQuery::matches(const std::vector<RhythmboxSong>& songs,
                                                           const QDateTime& now,
                                                           const std::function<bool()>& stop) const
{
    // Criteria with no alternative at all give Rhythmbox nothing to look for (a
    // subquery of none matches every song).
    if (!m_unreadable.isEmpty() || m_criteria.empty())
        return std::vector<qint64>();
    // Stop is asked every so many songs: a criterion costs little, the question not nothing.
    constexpr std::size_t kSongsBetweenStops = 64;
    Matching matching;
    matching.now = quint64(now.toSecsSinceEpoch());
    std::vector<const RhythmboxSong*> found;
    for (std::size_t i = 0; i < songs.size(); ++i) {
        if (i % kSongsBetweenStops == 0 && stop && stop())
            return std::nullopt;
        if (matchesAll(m_criteria, songs[i], matching))
            found.push_back(&songs[i]);
    }
    RhythmboxOrder::sort(found, m_sortKey, m_descending);
    // Songs in the playlist's order up to the first that does not fit. Which
    // later songs that would fit Rhythmbox shows too depends on the order its
    // database hands it the songs, which changes between starts; most often
    // it shows none of them.
    std::vector<qint64> ids;
    qint64 total = 0;
    for (const RhythmboxSong* song : found) {
        if (m_limitCounts || m_limited) {
            // Sizes and durations are never negative (the reader refuses such)
            // and the total stays within the limit: asked without adding.
            const qint64 more = m_limitCounts ? 1 : song->*m_limited;
            if (more > m_limitMost - total)
                break;
            total += more;
        }
        ids.push_back(song->id);
    }
    return ids;
}

} // namespace sw
