#pragma once
// What the web request module (libsw_webfetch.so, over QtNetwork) offers: one
// HTTP request whose steps are told through callbacks. It is loaded by the first
// request (Module.h): QtNetwork and the Kerberos, proxy and resolver
// libraries it brings cost every start a tenth of its loading, and most
// processes never fetch anything.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

namespace sw::webfetch {

// A running request; opaque outside the module.
struct Download;

enum class Redirects {
    Safe,  // followed, except from https to http
    Asked, // each asked through Events::redirected, at most Request::maxRedirects
    None,  // the request ends and the target is told at the end
};

struct Request
{
    QUrl url;
    int idleMilliseconds = 0; // the transfer ends after this long without a byte; 0 waits
    Redirects redirects = Redirects::Safe;
    int maxRedirects = 0;
    // A POST of `body` when the type is given, else a GET.
    QByteArray contentType;
    QByteArray body;
    bool http2 = true;
};

struct Outcome
{
    QString failure;  // empty when every byte has been received
    int status = 0;   // the HTTP status, 0 without an answer
    QUrl redirection; // a redirection not followed
};

// Called on the thread that started the request, from its event loop. A callback
// may stop the request (stop()): nothing more is told then. After finished, the
// request waits for stop().
struct Events
{
    // With Redirects::Asked, the server sends the request to `target`; true
    // follows it, and the bytes start afresh.
    std::function<bool(const QUrl& target)> redirected = [](const QUrl&) { return true; };
    // The response's announced length, -1 when it announces none.
    std::function<void(qint64 length)> announced = [](qint64) {};
    std::function<void(const QByteArray& bytes)> received;
    std::function<void(const Outcome& outcome)> finished;
};

struct Functions
{
    int version;
    Download* (*start)(const Request& request, Events events);
    // Ends the request if it still runs and frees it; no callback after.
    void (*stop)(Download* download);
};

constexpr int kVersion = 2;
constexpr const char* kLibrary = "libsw_webfetch.so";

// The module's table, loaded by the first call; null with the reason in *failure
// when it cannot be loaded.
const Functions* functions(QString* failure);

} // namespace sw::webfetch
