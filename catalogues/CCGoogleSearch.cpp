#include "catalogues/CCGoogleSearch.h"

#include "catalogues/CCImageSearchPage.h"
#include "foundation/ConversionUtilities.h"
#include "platform/Defaults.h"
#include "platform/Log.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace sw {

CCGoogleSearch::CCGoogleSearch(QObject* parent) : QObject(parent), m_network(new QNetworkAccessManager(this))
{
}

CCGoogleSearch::~CCGoogleSearch()
{
    stop();
}

QUrl CCGoogleSearch::requestUrl(const QString& server, const QString& query, int sizeType)
{
    QString base = server.trimmed();
    while (base.endsWith(u'/'))
        base.chop(1);
    const QUrl baseUrl(base);
    const QString scheme = baseUrl.scheme().toLower();
    if (!baseUrl.isValid() || (scheme != u"http" && scheme != u"https") || baseUrl.host().isEmpty())
        return {};
    const QString size = sizeType == 1 ? QStringLiteral("xxlarge") : QString();
    return QUrl(base + QStringLiteral("/images?imgsz=") + size + QStringLiteral("&ie=UTF-8&oe=UTF-8&q=") +
                urlEncode(query));
}

namespace {

QString serverSetting()
{
    return Defaults::standard().stringForKey(QStringLiteral("FTImageSearchServer"));
}

} // namespace

bool CCGoogleSearch::hasServer()
{
    return !requestUrl(serverSetting(), QString(), 2).isEmpty();
}

void CCGoogleSearch::searchWithString(const QString& query, int sizeType)
{
    free();
    m_inUse = true;
    m_query = query;
    const QString server = serverSetting();
    const QUrl url = requestUrl(server, query, sizeType);
    if (url.isEmpty()) {
        SW_LOG() << (server.isEmpty()
                         ? QStringLiteral("No image-search server is set: nothing searched")
                         : QStringLiteral("The image-search server '%1' is no web address").arg(server));
        emit stopped(this);
        return;
    }
    const quint64 generation = m_generation;
    QNetworkReply* reply = get(url);
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, generation] { pageFinished(reply, generation); });
}

QNetworkReply* CCGoogleSearch::get(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(kIdleTimeoutMs);
    QNetworkReply* reply = m_network->get(request);
    // Stop reading a reply that grows beyond the limit.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxReplyBytes)
            reply->abort();
    });
    return reply;
}

std::optional<QByteArray> CCGoogleSearch::body(QNetworkReply* reply)
{
    if (reply->error() != QNetworkReply::NoError)
        return std::nullopt;
    const QByteArray bytes = reply->read(kMaxReplyBytes + 1);
    if (bytes.size() > kMaxReplyBytes)
        return std::nullopt;
    return bytes;
}

void CCGoogleSearch::pageFinished(QNetworkReply* reply, quint64 generation)
{
    reply->deleteLater();
    if (generation != m_generation || !m_inUse)
        return;
    m_reply = nullptr;
    const auto page = body(reply);
    if (!page)
        SW_LOG() << QStringLiteral("Image search failed: %1").arg(reply->errorString());
    m_current = 0;
    for (const CCImageSearchResult& result : CCImageSearchPage::parse(page.value_or(QByteArray())))
        m_items.push_back(std::make_unique<CCGoogleSearchItem>(result));
    if (m_items.empty()) {
        emit stopped(this);
        return;
    }
    emit cleared(this);
    if (generation == m_generation)
        startLoadThumbnail();
}

void CCGoogleSearch::startLoadThumbnail()
{
    const quint64 generation = m_generation;
    QNetworkReply* reply = get(m_items[size_t(m_current)]->urlThumbnail());
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, generation] { thumbnailFinished(reply, generation); });
}

void CCGoogleSearch::thumbnailFinished(QNetworkReply* reply, quint64 generation)
{
    reply->deleteLater();
    if (generation != m_generation || !m_inUse)
        return;
    m_reply = nullptr;
    CCGoogleSearchItem* item = m_items[size_t(m_current)].get();
    // A thumbnail that failed still reaches the owner, without data, and the
    // next one loads: one bad server does not end the search.
    item->setData(body(reply).value_or(QByteArray()));
    emit added(this, item);
    if (generation != m_generation || !m_inUse)
        return;
    if (m_current < itemCount() - 1) {
        ++m_current;
        startLoadThumbnail();
    }
}

void CCGoogleSearch::stop()
{
    if (!m_inUse)
        return;
    ++m_generation;
    if (m_reply)
        m_reply->abort();
    m_reply = nullptr;
}

void CCGoogleSearch::free()
{
    if (!m_inUse)
        return;
    stop();
    m_items.clear();
    m_current = 0;
    m_query.clear();
    m_inUse = false;
}

CCGoogleSearchItem* CCGoogleSearch::itemAtIndex(int index) const
{
    return index >= 0 && index < itemCount() ? m_items[size_t(index)].get() : nullptr;
}

} // namespace sw
