#pragma once
// One result of an internet image search: where its picture and the page that
// shows it are, and the thumbnail bytes once they have arrived (none when the
// download failed).

#include "catalogues/CCImageSearchPage.h"

#include <QByteArray>
#include <QUrl>

namespace sw {

class CCGoogleSearchItem
{
public:
    explicit CCGoogleSearchItem(const CCImageSearchResult& result);

    QUrl urlThumbnail() const { return m_thumbnail; }
    // Written into space-separated picture names: use its encoded form.
    QUrl urlImage() const { return m_image; }
    QString getWebSite() const { return m_webSite; }
    QByteArray getData() const { return m_data; }
    void setData(const QByteArray& data) { m_data = data; }

private:
    QUrl m_thumbnail;
    QUrl m_image;
    QString m_webSite;
    QByteArray m_data;
};

} // namespace sw
