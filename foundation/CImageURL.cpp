/*
 * Loads the picture behind a web address and hands it to a CDDPicture in place of its placeholder.
 * A loader attaches to a SharedDownload, so loaders with the same image name wait for one request.
 * The download enforces the time limit, the size limit and the redirect rules, then tells the
 * waiting loaders how it ended. On success a loader looks for the picture in the registry before
 * decoding the bytes and storing a temporary copy. The loaders own the download together; the
 * table of running downloads and the network callbacks hold weak references.
 */
#include "foundation/CImageURL.h"

#include "foundation/CDDPicture.h"
#include "foundation/PictureLoader.h"
#include "foundation/PictureReference.h"
#include "foundation/TempCopies.h"
#include "platform/Log.h"
#include "platform/WebFetchModule.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"
#include "platform/picture/PictureKinds.h"

#include <QFileInfo>
#include <QHash>
#include <QTimer>

#include <list>

namespace Ref = sw::PictureReference;

namespace {

int g_requestCount = 0;
int g_deadlineMilliseconds = CImageURL::kDeadlineMilliseconds;

// A host is required as well as the scheme, so an address such as "http:" without one is refused.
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
    // For a picture kind with the extension png, "photo" becomes "photo.png", "photo.hpi" becomes
    // "photo.hpi.png", an address without a file name gives "download.png", and "photo.jpg" stays
    // as it is.
    QString name = url.fileName();
    const QString suffix = QFileInfo(name).suffix().toLower();
    const QString extension = sw::PictureKinds::extensionOf(kind);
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
    // The download is held by a shared pointer before start runs, because start takes a weak
    // reference to it. Loaders that join later do not start a request; the first loader's address
    // is the one fetched.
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

    // Both lists are searched, since a loader may leave while the end is being announced. When the
    // last one goes the request is stopped.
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
        ++g_requestCount;
        m_at = url;
        // The callbacks hold a weak reference, so they neither keep an abandoned download alive
        // nor touch one that is gone.
        const std::weak_ptr<SharedDownload> self = weak_from_this();
        QString reason;
        const sw::webfetch::Functions* web = sw::webfetch::functions(&reason);
        if (!web) {
            // Told from the event loop, as a download's end is: the loader is not waiting yet.
            QTimer::singleShot(0, &m_listener, [self, reason] {
                if (auto download = self.lock())
                    download->fail(reason);
            });
            return;
        }
        // This limits the whole download, while the idle time passed to the fetch limits a pause.
        // The value is copied so that the message names the limit that was in force at the start.
        const int deadline = g_deadlineMilliseconds;
        m_deadline.setSingleShot(true);
        QObject::connect(&m_deadline, &QTimer::timeout, &m_listener, [self, deadline] {
            if (auto download = self.lock())
                download->fail(QStringLiteral("the download took longer than %1 ms").arg(deadline));
        });
        m_deadline.start(deadline);
        sw::webfetch::Events events{
            .redirected =
                [self](const QUrl& target) {
                    auto download = self.lock();
                    if (!download)
                        return false;
                    if (!isWebAddress(target))
                        return download->fail(
                            QStringLiteral("redirected to an address that is not http or https"));
                    // The comparison is with the address answering now, not the first one, so a
                    // chain that has reached https cannot drop back to http at a later step.
                    if (!CImageURL::mayFollowRedirect(download->m_at, target))
                        return download->fail(QStringLiteral("redirected from https to http"));
                    download->m_at = target;
                    download->m_buffer.clear(); // each response starts the bytes afresh
                    return true;
                },
            .announced =
                [self](qint64 length) {
                    // An announced length ends the download before its bytes arrive; keep counts
                    // the bytes themselves, which also covers a response whose length is not
                    // announced or is wrong.
                    if (auto download = self.lock(); download && length > CImageURL::kMaxDownloadBytes)
                        download->failTooLarge();
                },
            .received =
                [self](const QByteArray& bytes) {
                    if (auto download = self.lock())
                        download->keep(bytes);
                },
            .finished =
                [self](const sw::webfetch::Outcome& outcome) {
                    if (auto download = self.lock())
                        download->finish(outcome.failure.isEmpty(), outcome.failure);
                },
        };
        m_fetch = web->start({.url = url,
                              .idleMilliseconds = CImageURL::kTimeoutMilliseconds,
                              .redirects = sw::webfetch::Redirects::Asked,
                              .maxRedirects = CImageURL::kMaxRedirects},
                             std::move(events));
    }

    void stop()
    {
        // May run several times: the fetch pointer is exchanged for null, so the fetch is stopped
        // once. The table entry is removed if it is this download's or has expired, so a newer
        // download under the same name keeps its entry.
        m_deadline.stop();
        if (running().value(m_name).lock().get() == this || running().value(m_name).expired())
            running().remove(m_name);
        if (sw::webfetch::Download* fetch = std::exchange(m_fetch, nullptr))
            sw::webfetch::functions(nullptr)->stop(fetch);
    }

    // False: the download has ended (for the redirection's answer).
    bool fail(const QString& reason)
    {
        finish(false, reason);
        return false;
    }
    void failTooLarge() { fail(QStringLiteral("the picture is larger than the download limit")); }

    // Adds bytes of the response; past the download limit the download fails.
    void keep(const QByteArray& bytes)
    {
        m_buffer += bytes;
        if (m_buffer.size() > CImageURL::kMaxDownloadBytes)
            failTooLarge();
    }

    // Every waiting loader hears the end once; a loader that goes away while
    // others are told is skipped.
    void finish(bool succeeded, const QString& reason)
    {
        // The loaders drop their references as they are told, and the last one would otherwise
        // destroy this object in the middle of the loop.
        const std::shared_ptr<SharedDownload> keepAlive = shared_from_this();
        // Stopping first frees the name, so a loader that starts again while being told gets a new
        // request and not this finished one.
        stop();
        m_notifying.splice(m_notifying.end(), m_waiting);
        while (!m_notifying.empty()) {
            // The loader leaves the list before it is told, so it hears the end once even if it
            // detaches or is destroyed during the call.
            CImageURL* loader = m_notifying.front();
            m_notifying.pop_front();
            if (succeeded)
                loader->downloadSucceeded(m_buffer);
            else
                loader->downloadFailed(reason);
        }
    }

    QString m_name;
    QObject m_listener; // the context of the deadline and of a failure told later
    sw::webfetch::Download* m_fetch = nullptr;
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

// Gives null when the name holds no web addresses, or when the image address does not parse
// strictly as http or https with a host. No request is made yet; startLoading does that.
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
    // The picture is not told, unlike in cancelLoading; the loader just leaves the download so
    // that it is not called afterwards.
    if (auto download = std::move(m_URLConnection))
        download->detach(this);
}

// ---- loading

void CImageURL::startLoading()
{
    // Repeated calls while a request is running have no effect. The connection is emptied when the
    // download ends, so a later call can try again.
    if (!m_URLConnection)
        m_URLConnection = sw::detail::SharedDownload::attach(this);
}

void CImageURL::cancelLoading()
{
    // The local pointer keeps the download alive through detach, and the empty member already
    // shows the loader as idle when the picture updates.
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
    // The loader does not own the picture. The later steps test for null, so a download that ends
    // after this call changes no picture.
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
    // Runs after a successful download, yet the bytes may still not be a picture; then the loading
    // flag falls and the picture updates without a new image.
    CDDPicture* picture = m_picture;
    if (!picture)
        return;
    picture->m_bIsLoading = false;
    // The result is used without a test because initWithDDPicture made this loader only after the
    // same name had given addresses.
    const auto addresses = Ref::webAddresses(m_strImageName);
    const QString loadedName = Ref::loadedName(addresses->image, addresses->page);
    // A picture already registered under this name is shared, and the downloaded bytes are not
    // decoded again.
    if (std::shared_ptr<sw::Image> registered = sw::ImageRegistry::registeredImage(loadedName)) {
        picture->m_strDataRef = CDDString(); // the placeholder's file is not this picture
        picture->setLoadedImage(std::move(registered));
    } else if (std::shared_ptr<sw::Image> image = sw::PictureLoader::imageFromData(m_receivedData)) {
        image->setName(loadedName);
        const QString path =
            sw::TempCopies::store(m_receivedData, temporaryNameHint(m_imageURL, image->kind()));
        // A failed copy does not stop the loading: the image is still shown, with an empty data
        // reference.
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

int CImageURL::requestCount()
{
    return g_requestCount;
}

void CImageURL::setDeadlineMilliseconds(int milliseconds)
{
    // Zero or a negative value brings back the default. Downloads already running keep the
    // deadline they started with.
    g_deadlineMilliseconds = milliseconds > 0 ? milliseconds : kDeadlineMilliseconds;
}

bool CImageURL::mayFollowRedirect(const QUrl& from, const QUrl& to)
{
    if (!isWebAddress(to))
        return false;
    // Going from http to https is allowed, as is staying on the same scheme; going from https to
    // http is refused.
    return !(from.scheme() == QLatin1String("https") && to.scheme() != QLatin1String("https"));
}
