#include "catalogues/CCImageSearchPage.h"

#include <QUrl>

#include <optional>

namespace sw::CCImageSearchPage {

namespace {

enum class Value {
    Found,
    Refused, // empty, too long or with white space: the result is given up
    End,     // marker or end character not found: the page is done
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The value after the next marker from pos, up to the end character; pos moves
// past the marker, and past the value when there is one.
Value readValue(const QByteArray& page, qsizetype& pos, const char* marker, char end, QString& value)
{
    const qsizetype at = page.indexOf(marker, pos);
    if (at < 0)
        return Value::End;
    pos = at + qsizetype(qstrlen(marker));
    while (pos < page.size() && isSpace(page[pos]) && page[pos] != end)
        ++pos;
    const qsizetype stop = page.indexOf(end, pos);
    if (stop < 0)
        return Value::End;
    const QByteArray bytes = page.mid(pos, stop - pos);
    if (bytes.isEmpty() || bytes.size() > kMaxValueLength ||
        std::any_of(bytes.cbegin(), bytes.cend(), [](char c) { return isSpace(c); }))
        return Value::Refused;
    pos = stop;
    value = QString::fromLatin1(bytes);
    return Value::Found;
}

bool isWebAddress(const QString& text)
{
    const QUrl url(text);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

} // namespace

QList<CCImageSearchResult> parse(const QByteArray& page)
{
    QList<CCImageSearchResult> results;
    qsizetype pos = 0;
    while (results.size() < kMaxResults) {
        CCImageSearchResult result;
        Value found = readValue(page, pos, "imgurl=", '&', result.image);
        if (found == Value::Found)
            found = readValue(page, pos, "imgrefurl=", '&', result.webSite);
        if (found == Value::Found)
            found = readValue(page, pos, "<img src=", ' ', result.thumbnail);
        if (found == Value::End)
            break;
        if (found == Value::Refused)
            continue;
        result.image.replace(QStringLiteral("%2520"), QStringLiteral("%20"));
        if (isWebAddress(result.image) && isWebAddress(result.thumbnail))
            results.append(result);
    }
    return results;
}

} // namespace sw::CCImageSearchPage
