#pragma once
// The download of a web picture for a CDDPicture whose image is a placeholder
// named "PREFIX_URL_NEED_LOAD <image address> <page address>". Events arrive on
// the main thread's event loop. When the bytes are a picture, it is registered
// as "PREFIX_URL_LOADED <image address> <page address>", its bytes are kept in
// the temporary folder and the picture takes it; in every case the picture
// then posts "ImageHasLoadedFromInternet".
//
// Only http and https addresses are fetched (redirections too, never from https
// back to http), at most kMaxDownloadBytes, idle at most kTimeoutMilliseconds
// and in all at most the deadline (a server trickling bytes cannot keep a
// download alive). Pictures waiting for the same name share one request.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <memory>

class CDDPicture;

namespace sw::detail {
class SharedDownload;
}

class CImageURL
{
public:
    static constexpr int kTimeoutMilliseconds = 60000;
    static constexpr qint64 kMaxDownloadBytes = 20LL * 1024 * 1024;
    static constexpr int kMaxRedirects = 10;
    static constexpr int kDeadlineMilliseconds = 180000;

    // ---- lifecycle
    // A loader for the picture (not owned) and its placeholder name; null when
    // the name gives no http or https address.
    static std::unique_ptr<CImageURL> initWithDDPicture(CDDPicture* picture, const QString& imageName);
    ~CImageURL();
    CImageURL(const CImageURL&) = delete;
    CImageURL& operator=(const CImageURL&) = delete;

    // ---- loading
    void startLoading();
    // Stops waiting for the download (the request ends when no other picture
    // waits for it); the picture is no longer loading and announces the change.
    void cancelLoading();
    // The picture is going away: later events leave it alone.
    void pictureReleased();
    // Takes the received bytes into the picture (see above).
    void finishLoading();
    bool isRunning() const { return m_URLConnection != nullptr; }

    QUrl imageURL() const { return m_imageURL; }
    QString imageName() const { return m_strImageName; }

    // ---- network access
    // The download itself is the web request module's (platform/WebFetchModule.h).
    // Requests sent since the start of the process.
    static int requestCount();
    // The whole download's deadline for requests started from now on (tests);
    // 0 or less restores kDeadlineMilliseconds.
    static void setDeadlineMilliseconds(int milliseconds);
    // Whether a download at `from` may go on at `to`: a web address, and no
    // step down from https to http.
    static bool mayFollowRedirect(const QUrl& from, const QUrl& to);

private:
    CImageURL(CDDPicture* picture, const QString& imageName, const QUrl& url);
    friend class sw::detail::SharedDownload;
    // From the shared download.
    void downloadSucceeded(const QByteArray& bytes);
    void downloadFailed(const QString& reason);

    QUrl m_imageURL;
    QString m_strImageName;
    CDDPicture* m_picture;
    std::shared_ptr<sw::detail::SharedDownload> m_URLConnection;
    QByteArray m_receivedData;
};
