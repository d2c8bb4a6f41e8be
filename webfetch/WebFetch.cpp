// The web request module: QtNetwork behind the table platform/WebFetchModule.h
// declares, loaded by the first request.
#include "platform/WebFetchModule.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace sw::webfetch {

// One request, on the heap from start until stop, or until the outermost callback returns if stop
// came during one. Finishing does not free it: the caller still has to call stop.
struct Download
{
    // Null once stop has let the reply go, so a second stop during the same callback skips the
    // abort.
    QPointer<QNetworkReply> reply;
    QObject listener; // the context of our connections to the reply
    Events events;
    int telling = 0; // callbacks under way
    bool stopped = false;
};

} // namespace sw::webfetch

namespace {

using sw::webfetch::Download;
using sw::webfetch::Events;
using sw::webfetch::Request;

QNetworkAccessManager* networkAccess()
{
    // The application owns the manager and deletes it; the QPointer then reads null, so a later
    // call makes a new one instead of using a dangling pointer.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return manager;
}

void stop(Download* download)
{
    if (QNetworkReply* reply = download->reply) {
        download->reply = nullptr;
        // Only ours: the reply's own wiring stays.
        QObject::disconnect(reply, nullptr, &download->listener, nullptr);
        // abort() emits finished, so the disconnect has to come first or a stopped download would
        // still report an outcome.
        reply->abort();
        reply->deleteLater();
    }
    // Stopped from one of its callbacks, the download goes when the callback returns.
    if (download->telling > 0)
        download->stopped = true;
    else
        delete download;
}

// Calls back; false when the callback stopped the download, which is then no longer there.
template <typename Call> bool tell(Download* download, Call call)
{
    // Callbacks can nest, as when one runs an event loop: after a stop at depth 2, the inner
    // return brings the count to 1 and only the outer one, at 0, deletes.
    ++download->telling;
    call(download->events);
    if (--download->telling == 0 && download->stopped) {
        delete download;
        return false;
    }
    // Still allocated here, but with a stop pending from a nested callback the caller must treat
    // it as gone.
    return !download->stopped;
}

Download* start(const Request& request, Events events)
{
    QNetworkRequest http(request.url);
    http.setTransferTimeout(request.idleMilliseconds);
    http.setAttribute(QNetworkRequest::Http2AllowedAttribute, request.http2);
    switch (request.redirects) {
    case sw::webfetch::Redirects::Safe:
        break; // QtNetwork's own policy
    case sw::webfetch::Redirects::Asked:
        http.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                          QNetworkRequest::UserVerifiedRedirectPolicy);
        http.setMaximumRedirectsAllowed(request.maxRedirects);
        break;
    case sw::webfetch::Redirects::None:
        http.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        break;
    }
    auto* download = new Download;
    download->events = std::move(events);
    // The content type picks the method: without one the request is a GET and the body is not
    // sent.
    if (request.contentType.isEmpty()) {
        download->reply = networkAccess()->get(http);
    } else {
        http.setHeader(QNetworkRequest::ContentTypeHeader, QString::fromLatin1(request.contentType));
        download->reply = networkAccess()->post(http, request.body);
    }
    QNetworkReply* reply = download->reply;
    QObject* listener = &download->listener;
    if (request.redirects == sw::webfetch::Redirects::Asked)
        QObject::connect(reply, &QNetworkReply::redirected, listener, [download, reply](const QUrl& target) {
            bool follow = false;
            // The result of tell is tested first: after a stop the reply must not be told to go
            // on, whatever the callback answered.
            if (tell(download, [&](Events& events) { follow = events.redirected(target); }) && follow)
                emit reply->redirectAllowed();
        });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, listener, [download, reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // -1 stands for a length the server did not give.
        tell(download,
             [&](Events& events) { events.announced(length.isValid() ? length.toLongLong() : -1); });
    });
    QObject::connect(reply, &QNetworkReply::readyRead, listener, [download, reply] {
        tell(download, [&](Events& events) { events.received(reply->readAll()); });
    });
    QObject::connect(reply, &QNetworkReply::finished, listener, [download, reply] {
        // The status is 0 when no HTTP answer came.
        sw::webfetch::Outcome outcome{
            .failure = QString(),
            .status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
            .redirection = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl(),
        };
        // On success the bytes still buffered go out before finished, possibly as an empty array;
        // after an error they are not delivered.
        if (reply->error() != QNetworkReply::NoError)
            outcome.failure = reply->errorString();
        else if (!tell(download, [&](Events& events) { events.received(reply->readAll()); }))
            return;
        tell(download, [&](Events& events) { events.finished(outcome); });
    });
    return download;
}

const sw::webfetch::Functions kFunctions{
    .version = sw::webfetch::kVersion,
    .start = &start,
    .stop = &stop,
};

} // namespace

// Of the type Module calls it through: a call through another is undefined.
extern "C" __attribute__((visibility("default"))) const void* sw_module_table()
{
    return &kFunctions;
}
