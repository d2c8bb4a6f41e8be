#pragma once
// What the web download module (libsw_webfetch.so, over QtNetwork) offers: one
// HTTP GET whose steps are told through callbacks. It is loaded the first time a
// web picture is fetched (ReaderModule.h): QtNetwork and the Kerberos, proxy and
// resolver libraries it brings cost every start a tenth of its loading, and most
// processes never fetch anything.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

namespace sw::webfetch {

// A running download; opaque outside the module.
struct Download;

struct Request
{
    QUrl url;
    int idleMilliseconds; // the transfer ends after this long without a byte
    int maxRedirects;
};

// Called on the thread that started the download, from its event loop. A callback
// may stop the download (stop()); a step that answers false has done so, and the
// module then tells nothing more.
struct Events
{
    // The server sends the download to `target`; true follows it, and the bytes
    // start afresh.
    std::function<bool(const QUrl& target)> redirected;
    // The response's announced length, -1 when it announces none.
    std::function<bool(qint64 length)> announced;
    std::function<bool(const QByteArray& bytes)> received;
    // The end: an empty reason when every byte has been received.
    std::function<void(const QString& failure)> finished;
};

struct Functions
{
    int version;
    Download* (*start)(const Request& request, Events events);
    // Ends the request if it still runs and frees the download; no callback after.
    void (*stop)(Download* download);
};

constexpr int kVersion = 1;
constexpr const char* kLibrary = "libsw_webfetch.so";
constexpr const char* kEntry = "sw_webfetch_functions";

} // namespace sw::webfetch
