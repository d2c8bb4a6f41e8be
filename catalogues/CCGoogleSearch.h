#pragma once
// The internet image search: asks the image-search server (the setting
// "FTImageSearchServer", a base address; none by default, and then nothing is
// searched) for a result page, reads its results and downloads their
// thumbnails one after another, telling its owner through signals:
//  - cleared: the results are known, before any thumbnail loads;
//  - added: a thumbnail has arrived, or failed (the item then has no data);
//    current() names its item;
//  - stopped: the search found nothing (also when the page could not be had).
// Replies that arrive after stop(), free() or a new search change nothing.

#include "catalogues/CCGoogleSearchItem.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace sw::webfetch {
struct Download;
} // namespace sw::webfetch

namespace sw {

class CCGoogleSearch : public QObject
{
    Q_OBJECT

public:
    // Pages and thumbnails larger than this are not read.
    static constexpr qint64 kMaxReplyBytes = 4 * 1024 * 1024;
    // A request with no data for this long is given up.
    static constexpr int kIdleTimeoutMs = 60000;

    explicit CCGoogleSearch(QObject* parent = nullptr);
    ~CCGoogleSearch() override;

    // Size type 1 asks for extra-large pictures, 2 for any size.
    void searchWithString(const QString& query, int sizeType = 1);
    // Cancels the requests; the results handed out stay with the owner.
    void stop();
    // Stops and forgets the results.
    void free();

    bool isInUse() const { return m_inUse; }
    int itemCount() const { return int(m_items.size()); }
    int current() const { return m_current; }
    CCGoogleSearchItem* itemAtIndex(int index) const;

    // The page address of a query, empty when the server setting is no http(s) address.
    static QUrl requestUrl(const QString& server, const QString& query, int sizeType);
    // Whether the server setting names a server a search can ask.
    static bool hasServer();

signals:
    void cleared(sw::CCGoogleSearch* search);
    void added(sw::CCGoogleSearch* search, sw::CCGoogleSearchItem* item);
    void stopped(sw::CCGoogleSearch* search);

private:
    // The reply's body reaches `done`, or none with the reason when the request failed
    // or the body grew beyond the limit.
    using Done = std::function<void(const std::optional<QByteArray>& body, const QString& failure)>;
    void get(const QUrl& url, Done done);
    void endReply();
    void pageFinished(const std::optional<QByteArray>& page, const QString& failure, quint64 generation);
    void startLoadThumbnail();
    void thumbnailFinished(const std::optional<QByteArray>& thumbnail, quint64 generation);

    webfetch::Download* m_reply = nullptr;
    QByteArray m_received; // of the running request
    std::vector<std::unique_ptr<CCGoogleSearchItem>> m_items;
    int m_current = 0;
    bool m_inUse = false;
    QString m_query;
    // Bumped by stop, free and every search: replies of an older one are ignored.
    quint64 m_generation = 0;
};

} // namespace sw
