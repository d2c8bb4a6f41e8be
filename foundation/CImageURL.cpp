#include "foundation/CImageURL.h"

#include "foundation/CDDPicture.h"
#include "foundation/PictureLoader.h"
#include "foundation/PictureReference.h"
#include "foundation/TempCopies.h"
#include "platform/Image.h"
#include "platform/ImageRegistry.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <list>

namespace Ref = sw::PictureReference;

namespace {

QPointer<QNetworkAccessManager> g_manager;
int g_requestCount = 0;
int g_deadlineMilliseconds = CImageURL::kDeadlineMilliseconds;

QNetworkAccessManager* networkAccess()
{
    if (!g_manager)
        g_manager = new QNetworkAccessManager(QCoreApplication::instance());
    return g_manager;
}

bool isWebAddress(const QUrl& url)
{
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

// The name the downloaded bytes get in the temporary folder: the address's last
// path component, with the picture kind's extension when it has none that says
// how to read it.
QString temporaryNameHint(const QUrl& url, sw::ImageKind kind)
{
    QString name = url.fileName();
    const QString suffix = QFileInfo(name).suffix().toLower();
    const QString extension = sw::Image::extensionForKind(kind);
    if (name.isEmpty())
        name = QStringLiteral("download");
    if ((suffix.isEmpty() || suffix == QLatin1String("hpi")) && !extension.isEmpty())
        name += u'.' + extension;
    return name;
}

} // namespace

namespace sw::detail {

// One request, shared by every loader waiting for the same placeholder name.
class SharedDownload : public std::enable_shared_from_this<SharedDownload>
{
public:
    static std::shared_ptr<SharedDownload> attach(CImageURL* loader)
    {
        std::shared_ptr<SharedDownload> download = running().value(loader->imageName()).lock();
        if (!download) {
            download.reset(new SharedDownload(loader->imageName()));
            running().insert(loader->imageName(), download);
            download->start(loader->imageURL());
        }
        download->m_waiting.push_back(loader);
        return download;
    }

    void detach(CImageURL* loader)
    {
        m_waiting.remove(loader);
        m_notifying.remove(loader);
        if (m_waiting.empty() && m_notifying.empty())
            stop();
    }

    ~SharedDownload() { stop(); }

private:
    explicit SharedDownload(const QString& name) : m_name(name) {}

    static QHash<QString, std::weak_ptr<SharedDownload>>& running()
    {
        static QHash<QString, std::weak_ptr<SharedDownload>> downloads;
        return downloads;
    }

    void start(const QUrl& url)
    {
        QNetworkRequest request(url);
        request.setTransferTimeout(CImageURL::kTimeoutMilliseconds);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::UserVerifiedRedirectPolicy);
        request.setMaximumRedirectsAllowed(CImageURL::kMaxRedirects);
        ++g_requestCount;
        m_reply = networkAccess()->get(request);
        m_at = url;
        const std::weak_ptr<SharedDownload> self = weak_from_this();
        QNetworkReply* reply = m_reply;
        const int deadline = g_deadlineMilliseconds;
        m_deadline.setSingleShot(true);
        QObject::connect(&m_deadline, &QTimer::timeout, &m_listener, [self, deadline] {
            if (auto download = self.lock())
                download->fail(QStringLiteral("the download took longer than %1 ms").arg(deadline));
        });
        m_deadline.start(deadline);
        QObject::connect(reply, &QNetworkReply::redirected, &m_listener, [self, reply](const QUrl& target) {
            if (auto download = self.lock()) {
                if (!isWebAddress(target))
                    return download->fail(
                        QStringLiteral("redirected to an address that is not http or https"));
                if (!CImageURL::mayFollowRedirect(download->m_at, target))
                    return download->fail(QStringLiteral("redirected from https to http"));
                download->m_at = target;
                download->m_buffer.clear(); // each response starts the bytes afresh
                emit reply->redirectAllowed();
            }
        });
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &m_listener, [self, reply] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (auto download = self.lock();
                download && length.isValid() && length.toLongLong() > CImageURL::kMaxDownloadBytes)
                download->failTooLarge();
        });
        QObject::connect(reply, &QNetworkReply::readyRead, &m_listener, [self, reply] {
            if (auto download = self.lock()) {
                download->keep(reply->read(CImageURL::kMaxDownloadBytes + 1 - download->m_buffer.size()));
            }
        });
        QObject::connect(reply, &QNetworkReply::finished, &m_listener, [self, reply] {
            if (auto download = self.lock()) {
                if (reply->error() != QNetworkReply::NoError)
                    return download->fail(reply->errorString());
                if (download->keep(reply->readAll()))
                    download->finish(true, QString());
            }
        });
    }

    void stop()
    {
        m_deadline.stop();
        if (running().value(m_name).lock().get() == this || running().value(m_name).expired())
            running().remove(m_name);
        if (QNetworkReply* reply = m_reply) {
            m_reply = nullptr;
            QObject::disconnect(reply, nullptr, &m_listener,
                                nullptr); // only ours: the reply's own wiring stays
            reply->abort();
            reply->deleteLater();
        }
    }

    void fail(const QString& reason) { finish(false, reason); }
    void failTooLarge() { fail(QStringLiteral("the picture is larger than the download limit")); }

    // Adds bytes of the response; past the download limit the download fails instead.
    bool keep(const QByteArray& bytes)
    {
        m_buffer += bytes;
        if (m_buffer.size() <= CImageURL::kMaxDownloadBytes)
            return true;
        failTooLarge();
        return false;
    }

    // Every waiting loader hears the end once; a loader that goes away while
    // others are told is skipped.
    void finish(bool succeeded, const QString& reason)
    {
        const std::shared_ptr<SharedDownload> keepAlive = shared_from_this();
        stop();
        m_notifying.splice(m_notifying.end(), m_waiting);
        while (!m_notifying.empty()) {
            CImageURL* loader = m_notifying.front();
            m_notifying.pop_front();
            if (succeeded)
                loader->downloadSucceeded(m_buffer);
            else
                loader->downloadFailed(reason);
        }
    }

    QString m_name;
    QObject m_listener; // the context of our connections to the reply
    QPointer<QNetworkReply> m_reply;
    QTimer m_deadline;
    QUrl m_at; // the address answering now
    QByteArray m_buffer;
    std::list<CImageURL*> m_waiting;
    std::list<CImageURL*> m_notifying;
};

} // namespace sw::detail

// ---- lifecycle

CImageURL::CImageURL(CDDPicture* picture, const QString& imageName, const QUrl& url)
    : m_imageURL(url), m_strImageName(imageName), m_picture(picture)
{
}

std::unique_ptr<CImageURL> CImageURL::initWithDDPicture(CDDPicture* picture, const QString& imageName)
{
    const auto addresses = Ref::webAddresses(imageName);
    if (!addresses)
        return nullptr;
    const QUrl url(addresses->image, QUrl::StrictMode);
    if (!isWebAddress(url)) {
        SW_DEBUG_LOG() << "no web address to load in" << imageName;
        return nullptr;
    }
    return std::unique_ptr<CImageURL>(new CImageURL(picture, imageName, url));
}

CImageURL::~CImageURL()
{
    if (auto download = std::move(m_URLConnection))
        download->detach(this);
}

// ---- loading

void CImageURL::startLoading()
{
    if (!m_URLConnection)
        m_URLConnection = sw::detail::SharedDownload::attach(this);
}

void CImageURL::cancelLoading()
{
    auto download = std::move(m_URLConnection);
    if (!download)
        return;
    download->detach(this);
    if (m_picture) {
        m_picture->m_bIsLoading = false;
        m_picture->updateImage();
    }
}

void CImageURL::pictureReleased()
{
    m_picture = nullptr;
}

void CImageURL::downloadSucceeded(const QByteArray& bytes)
{
    m_URLConnection.reset();
    m_receivedData = bytes;
    finishLoading();
}

void CImageURL::downloadFailed(const QString& reason)
{
    m_URLConnection.reset();
    SW_DEBUG_LOG() << "cannot load" << m_imageURL.toDisplayString() << ":" << reason;
    if (m_picture) {
        m_picture->m_bIsLoading = false;
        m_picture->updateImage();
    }
}

void CImageURL::finishLoading()
{
    CDDPicture* picture = m_picture;
    if (!picture)
        return;
    picture->m_bIsLoading = false;
    const auto addresses = Ref::webAddresses(m_strImageName);
    const QString loadedName = Ref::loadedName(addresses->image, addresses->page);
    if (std::shared_ptr<sw::Image> registered = sw::ImageRegistry::registeredImage(loadedName)) {
        picture->m_strDataRef = CDDString(); // the placeholder's file is not this picture
        picture->setLoadedImage(std::move(registered));
    } else if (std::shared_ptr<sw::Image> image = sw::PictureLoader::imageFromData(m_receivedData)) {
        image->setName(loadedName);
        const QString path =
            sw::TempCopies::store(m_receivedData, temporaryNameHint(m_imageURL, image->kind()));
        if (path.isEmpty()) {
            SW_DEBUG_LOG() << QStringLiteral("can't copy URL %1 to temp path").arg(m_imageURL.fileName());
        }
        picture->m_strDataRef = CDDString(path);
        picture->setLoadedImage(std::move(image));
    } else {
        SW_DEBUG_LOG() << "no picture at" << m_imageURL.toDisplayString();
    }
    m_receivedData.clear();
    picture->updateImage();
}

// ---- network access

void CImageURL::setNetworkAccessManager(QNetworkAccessManager* manager)
{
    g_manager = manager;
}

int CImageURL::requestCount()
{
    return g_requestCount;
}

void CImageURL::setDeadlineMilliseconds(int milliseconds)
{
    g_deadlineMilliseconds = milliseconds > 0 ? milliseconds : kDeadlineMilliseconds;
}

bool CImageURL::mayFollowRedirect(const QUrl& from, const QUrl& to)
{
    if (!isWebAddress(to))
        return false;
    return !(from.scheme() == QLatin1String("https") && to.scheme() != QLatin1String("https"));
}
