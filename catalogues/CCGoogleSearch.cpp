/*
 * Runs one image search at a time: it fetches the result page, turns it into items, then fetches
 * their thumbnails, each finished one starting the next. Every request goes through get(), which
 * shares one download pointer and one receive buffer, so a request must have ended before the next
 * begins. Callbacks carry the generation they were started under and do nothing once stop() has
 * raised it. Signals may lead the owner to stop or restart the search, so the state is checked
 * again before the work goes on.
 */
#include "catalogues/CCGoogleSearch.h"

#include "catalogues/CCImageSearchPage.h"
#include "foundation/ConversionUtilities.h"
#include "platform/Defaults.h"
#include "platform/Log.h"
#include "platform/WebFetchModule.h"

namespace sw {

CCGoogleSearch::CCGoogleSearch(QObject* parent) : QObject(parent) {}

CCGoogleSearch::~CCGoogleSearch()
{
    // The callbacks of a running download hold this object's pointer, so the download is ended
    // first.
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
    // The query has no part in whether the address comes out empty, so an empty one will do.
    return !requestUrl(serverSetting(), QString(), 2).isEmpty();
}

void CCGoogleSearch::searchWithString(const QString& query, int sizeType)
{
    // Cancels an earlier search and raises the generation before the new one captures it. On an
    // object not in use this does nothing.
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
    get(url, [this, generation](const std::optional<QByteArray>& page, const QString& failure) {
        pageFinished(page, failure, generation);
    });
}

// Without web functions, done is called before get() returns; otherwise it is called from the
// download's events.
void CCGoogleSearch::get(const QUrl& url, Done done)
{
    QString failure;
    const webfetch::Functions* web = webfetch::functions(&failure);
    if (!web) {
        done(std::nullopt, failure);
        return;
    }
    m_received.clear();
    webfetch::Events events{
        .received =
            [this, done](const QByteArray& bytes) {
                m_received += bytes;
                if (m_received.size() <= kMaxReplyBytes)
                    return;
                // Not read beyond the limit.
                const Done tell = done;
                endReply();
                tell(std::nullopt, QStringLiteral("the reply is larger than %1 bytes").arg(kMaxReplyBytes));
            },
        .finished =
            [this, done](const webfetch::Outcome& outcome) {
                // A local copy, so that the calls below do not depend on the captured one once
                // endReply() has stopped the download.
                const Done tell = done;
                // The body is moved out and the download ended before the callback runs, because
                // the callback may call get() again, which clears m_received and sets a new
                // m_reply.
                const QByteArray body = std::exchange(m_received, QByteArray());
                endReply();
                if (outcome.failure.isEmpty())
                    tell(body, QString());
                else
                    tell(std::nullopt, outcome.failure);
            },
    };
    m_reply = web->start({.url = url, .idleMilliseconds = kIdleTimeoutMs}, std::move(events));
}

void CCGoogleSearch::endReply()
{
    // The pointer is cleared before the download is stopped, so a second call finds nothing to
    // end.
    if (webfetch::Download* reply = std::exchange(m_reply, nullptr))
        webfetch::functions(nullptr)->stop(reply);
}

void CCGoogleSearch::pageFinished(const std::optional<QByteArray>& page, const QString& failure,
                                  quint64 generation)
{
    if (generation != m_generation || !m_inUse)
        return;
    // A failed page is logged and then parsed as an empty one, so it ends in stopped() just like a
    // page without results.
    if (!page)
        SW_LOG() << QStringLiteral("Image search failed: %1").arg(failure);
    m_current = 0;
    for (const CCImageSearchResult& result : CCImageSearchPage::parse(page.value_or(QByteArray())))
        m_items.push_back(std::make_unique<CCGoogleSearchItem>(result));
    if (m_items.empty()) {
        emit stopped(this);
        return;
    }
    emit cleared(this);
    // A slot of cleared() may have stopped, freed or restarted the search; the items may then be
    // gone.
    if (generation == m_generation)
        startLoadThumbnail();
}

void CCGoogleSearch::startLoadThumbnail()
{
    const quint64 generation = m_generation;
    get(m_items[size_t(m_current)]->urlThumbnail(),
        [this, generation](const std::optional<QByteArray>& thumbnail, const QString&) {
            thumbnailFinished(thumbnail, generation);
        });
}

void CCGoogleSearch::thumbnailFinished(const std::optional<QByteArray>& thumbnail, quint64 generation)
{
    // Must come before m_items is indexed, since free() empties the list.
    if (generation != m_generation || !m_inUse)
        return;
    CCGoogleSearchItem* item = m_items[size_t(m_current)].get();
    // A thumbnail that failed still reaches the owner, without data, and the
    // next one loads: one bad server does not end the search.
    item->setData(thumbnail.value_or(QByteArray()));
    emit added(this, item);
    // The owner may have ended the search while handling added(); item and m_current are not to be
    // used then.
    if (generation != m_generation || !m_inUse)
        return;
    // With three items m_current goes 0, 1, 2 and stays at 2. No further signal marks the end.
    if (m_current < itemCount() - 1) {
        ++m_current;
        startLoadThumbnail();
    }
}

void CCGoogleSearch::stop()
{
    // m_inUse stays set after a stop, so the items remain readable until free() or the next
    // search.
    if (!m_inUse)
        return;
    ++m_generation;
    endReply();
}

void CCGoogleSearch::free()
{
    if (!m_inUse)
        return;
    // Has to run while m_inUse is still true, or stop() would return without cancelling anything.
    stop();
    m_items.clear();
    m_current = 0;
    m_query.clear();
    m_inUse = false;
}

// The item still belongs to the search: the pointer is good until free(), a new search or
// destruction.
CCGoogleSearchItem* CCGoogleSearch::itemAtIndex(int index) const
{
    return index >= 0 && index < itemCount() ? m_items[size_t(index)].get() : nullptr;
}

} // namespace sw
