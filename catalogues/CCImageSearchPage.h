#pragma once
// Reads the result page of the web image-search service: one result per
// "imgurl=" (full-size picture, up to "&"), "imgrefurl=" (the page showing it,
// up to "&") and "<img src=" (thumbnail, up to a space), in that order.

#include <QByteArray>
#include <QList>
#include <QString>

namespace sw {

struct CCImageSearchResult
{
    QString thumbnail;
    QString image;
    QString webSite;

    bool operator==(const CCImageSearchResult&) const = default;
};

namespace CCImageSearchPage {

// Values longer than this, or holding white space, are not addresses.
constexpr qsizetype kMaxValueLength = 8 * 1024;
constexpr qsizetype kMaxResults = 500;

// The results in page order. A result with an empty or oversized value, or whose
// picture or thumbnail is not an http(s) address, is left out and reading goes
// on at the next "imgurl="; reading stops at the first marker not found.
QList<CCImageSearchResult> parse(const QByteArray& page);

} // namespace CCImageSearchPage
} // namespace sw
