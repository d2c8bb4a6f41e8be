// The web download module: QtNetwork behind the table platform/WebFetchModule.h
// declares, loaded the first time a web picture is fetched.
#include "platform/WebFetchModule.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace sw::webfetch {

struct Download
{
    QPointer<QNetworkReply> reply;
    QObject listener; // the context of our connections to the reply
    Events events;
};

} // namespace sw::webfetch

namespace {

using sw::webfetch::Download;
using sw::webfetch::Events;
using sw::webfetch::Request;

QNetworkAccessManager* networkAccess()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return manager;
}

void stop(Download* download)
{
    if (QNetworkReply* reply = download->reply) {
        // Only ours: the reply's own wiring stays.
        QObject::disconnect(reply, nullptr, &download->listener, nullptr);
        reply->abort();
        reply->deleteLater();
    }
    delete download;
}

// Each callback may stop (and so free) the download: after one that answers false,
// or after finished, the download is not touched again.
Download* start(const Request& request, Events events)
{
    QNetworkRequest get(request.url);
    get.setTransferTimeout(request.idleMilliseconds);
    get.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    get.setMaximumRedirectsAllowed(request.maxRedirects);
    auto* download = new Download;
    download->events = std::move(events);
    download->reply = networkAccess()->get(get);
    QNetworkReply* reply = download->reply;
    QObject* listener = &download->listener;
    QObject::connect(reply, &QNetworkReply::redirected, listener, [download, reply](const QUrl& target) {
        if (download->events.redirected(target))
            emit reply->redirectAllowed();
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, listener, [download, reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        download->events.announced(length.isValid() ? length.toLongLong() : -1);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, listener,
                     [download, reply] { download->events.received(reply->readAll()); });
    QObject::connect(reply, &QNetworkReply::finished, listener, [download, reply] {
        if (reply->error() != QNetworkReply::NoError)
            return download->events.finished(reply->errorString());
        if (download->events.received(reply->readAll()))
            download->events.finished(QString());
    });
    return download;
}

const sw::webfetch::Functions kFunctions{
    .version = sw::webfetch::kVersion,
    .start = &start,
    .stop = &stop,
};

} // namespace

extern "C" __attribute__((visibility("default"))) const sw::webfetch::Functions* sw_webfetch_functions()
{
    return &kFunctions;
}
