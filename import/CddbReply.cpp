/*
 * Reads the text replies of a CDDB server and merges what they say into a disc's variant map.
 * Bytes go through decode() first; parseQuery() then yields a match and parseRead() the titles and
 * year, both after checking the status code on the first line. withMatch() and withReadData() take
 * the disc by value and return the changed copy. The functions share no state, and a reply that
 * does not fit gives an empty optional.
 */
#include "import/CddbReply.h"

#include <QStringDecoder>

namespace sw::CddbReply {

namespace {

// The status code of a reply's first line; 0 when it has none.
int statusCode(const QStringList& lines)
{
    if (lines.isEmpty())
        return 0;
    const QString& status = lines.first();
    // The code must stand alone: "210 ok" and a bare "210" pass, "2100 ok" does not.
    if (status.size() < 3 || (status.size() > 3 && status.at(3) != u' '))
        return 0;
    bool ok = false;
    const int code = status.left(3).toInt(&ok);
    return ok ? code : 0;
}

// Expects category, disc id, then the title words, with any status code already removed. The title
// may be empty.
std::optional<Match> matchFromWords(const QStringList& words)
{
    if (words.size() < 2 || !isCategory(words.at(0)) || !isDiscId(words.at(1)))
        return std::nullopt;
    return Match{words.at(0), words.at(1), words.mid(2)};
}

// Two ASCII digits at most, so the later toInt() cannot fail or overflow and track numbers stay
// within 0 to 99.
bool isTrackNumber(QStringView digits)
{
    if (digits.isEmpty() || digits.size() > 2)
        return false;
    return std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QString decode(const QByteArray& body)
{
    QStringDecoder utf8(QStringConverter::Utf8);
    // The decoder converts only when its result becomes a QString, so the type must be spelled out
    // here; with auto, hasError() would be asked before anything was decoded.
    QString text = utf8.decode(body);
    if (utf8.hasError())
        return QString::fromLatin1(body);
    return text;
}

QStringList lines(const QString& text)
{
    // A final line end leaves an empty last element: "200 x\r\n" gives "200 x" and "".
    QStringList result = text.split(u'\n');
    for (QString& line : result)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return result;
}

bool isCategory(const QString& text)
{
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'a' && c <= u'z'; });
}

bool isDiscId(const QString& text)
{
    return text.size() == 8 && std::all_of(text.begin(), text.end(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
           });
}

std::optional<Match> parseQuery(const QString& text)
{
    const QStringList all = lines(text);
    switch (statusCode(all)) {
    case 200:
        // An exact match stands on the status line itself, after the code.
        return matchFromWords(all.first().split(u' ').mid(1));
    case 210:
    case 211:
        // With 210 and 211 the matches follow one per line, and only the first is taken; a "."
        // straight away means an empty list.
        if (all.size() < 2 || all.at(1) == QLatin1String("."))
            return std::nullopt;
        return matchFromWords(all.at(1).split(u' '));
    default:
        return std::nullopt;
    }
}

std::optional<ReadData> parseRead(const QString& text)
{
    const QStringList all = lines(text);
    if (statusCode(all) != 210)
        return std::nullopt;
    const qsizetype end = all.indexOf(QLatin1String("."), 1);
    if (end < 0)
        return std::nullopt; // cut short
    ReadData data;
    for (qsizetype i = 1; i < end; ++i) {
        const QString& line = all.at(i);
        // Splits at the first equals sign, so a title may contain more: "TTITLE0=A=B" gives "A=B".
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0 || line.startsWith(u'#'))
            continue;
        const QStringView key = QStringView(line).left(equals);
        const QString value = line.mid(equals + 1);
        // A long value may be spread over several lines with the same key, so the pieces are
        // joined in order: "TTITLE3=Long " and "TTITLE3=Name" give "Long Name" for track 3. A year
        // line without a value still sets the year, to an empty text.
        if (key == QLatin1String("DYEAR"))
            data.year = data.year.value_or(QString()) + value;
        else if (key.startsWith(QLatin1String("TTITLE")) && isTrackNumber(key.mid(6)))
            data.titles[key.mid(6).toInt()] += value;
    }
    return data;
}

// The words "Band / Album / Live" give the disc name "Band / Album / Live", the artist "Band " and
// the name " Album": the artist ends at the first slash and the name at the second. Without a
// slash the artist is empty and the name is the whole title.
QVariantMap withMatch(QVariantMap disc, const Match& match)
{
    QString title;
    for (const QString& word : match.titleWords)
        title += word + u' ';
    QString artist = QLatin1String("");
    QString name = title;
    const qsizetype slash = title.indexOf(u'/');
    if (slash >= 0) {
        artist = title.left(slash);
        name = title.mid(slash + 1);
        const qsizetype second = name.indexOf(u'/');
        if (second >= 0)
            name.truncate(second);
    }
    // Drops the blank each word was given.
    if (name.size() > 1)
        name.chop(1);
    if (title.size() > 1)
        title.chop(1);
    disc.insert(QStringLiteral("Genre"), match.category);
    disc.insert(QStringLiteral("CD ID"), match.discId);
    disc.insert(QStringLiteral("CD Disc Name"), title);
    disc.insert(QStringLiteral("CD Artist"), artist);
    disc.insert(QStringLiteral("CD Name"), name);
    return disc;
}

QStringList discOffsets(const QVariantMap& disc)
{
    // A stored list wins even when it is empty; otherwise the offsets come from the tracks, in
    // their order.
    if (const QVariant all = disc.value(QStringLiteral("CD Disc Offsets")); all.isValid())
        return all.toStringList();
    QStringList offsets;
    for (const QVariant& track : disc.value(QStringLiteral("CD Tracks")).toList())
        offsets.append(track.toMap().value(QStringLiteral("Track Offset")).toString());
    return offsets;
}

QVariantMap withReadData(QVariantMap disc, const ReadData& data)
{
    QVariantList titled;
    const QVariantList tracks = disc.value(QStringLiteral("CD Tracks")).toList();
    const QStringList offsets = discOffsets(disc);
    for (qsizetype i = 0; i < tracks.size(); ++i) {
        // Titles are numbered by the track's place on the disc, data tracks counted.
        const qsizetype place =
            offsets.indexOf(tracks.at(i).toMap().value(QStringLiteral("Track Offset")).toString());
        const auto title = data.titles.constFind(int(place < 0 ? i : place));
        if (title == data.titles.cend())
            continue;
        // The new entry carries only length and title; the offset is not copied, which is why the
        // offsets are collected before the loop.
        titled.append(QVariantMap{
            {QStringLiteral("Track Length"), tracks.at(i).toMap().value(QStringLiteral("Track Length"))},
            {QStringLiteral("Track Title"), *title}});
    }
    // Tracks without a title drop out of the new list, but when none has one the old list stays.
    if (!titled.isEmpty())
        disc.insert(QStringLiteral("CD Tracks"), titled);
    if (data.year)
        disc.insert(QStringLiteral("Year"), *data.year);
    return disc;
}

} // namespace sw::CddbReply
