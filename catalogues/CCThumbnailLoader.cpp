#include "catalogues/CCThumbnailLoader.h"

#include "base/HemeraImage.h"
#include "platform/RegularFile.h"
#include "platform/picture/Image.h"
#include "platform/picture/PictureKinds.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QMutex>
#include <QThreadPool>

namespace sw {

namespace {

// The clip-art reader changes a process-wide limit while it decodes.
QMutex g_hemeraLock;

QSize fitted(const QSizeF& size, const QSize& cell)
{
    if (size.width() <= 0 || size.height() <= 0 || cell.isEmpty())
        return {};
    QSizeF result = size;
    if (result.width() > cell.width() || result.height() > cell.height())
        result.scale(QSizeF(cell), Qt::KeepAspectRatio);
    return QSize(qMax(1, qRound(result.width())), qMax(1, qRound(result.height())));
}

// A picture from outside: its size, then its drawing at the cell's, waited for (a loader's thread holds no
// window).
QImage decodeVector(const QByteArray& bytes, const QSize& cell)
{
    const std::shared_ptr<Image> image = Image::fromDataSoon(bytes);
    if (!image || !image->waitForLook(QString()) || !image->isValid())
        return {};
    const QSize pixels = fitted(image->size(), cell);
    return pixels.isEmpty() ? QImage() : image->drawnFor(pixels, QString());
}

// `format`: the kind its bytes showed, decoded as that alone; else the extension, a hint the bytes
// overrule (a photo library's other kinds).
QImage decodeBitmap(const QByteArray& bytes, const char* format, bool sniffed, const QSize& cell)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(!sniffed);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.width() <= 0 || size.height() <= 0 || size.width() > Image::kMaxPixelsPerSide ||
        size.height() > Image::kMaxPixelsPerSide)
        return {};
    const QSize pixels = fitted(QSizeF(size), cell);
    // JPEG decodes straight at the smaller size.
    if (pixels != size)
        reader.setScaledSize(pixels);
    QImage image = reader.read();
    if (!image.isNull() && image.size() != pixels)
        image = image.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace

CCThumbnailLoader::CCThumbnailLoader(int threads, QObject* parent)
    : QObject(parent), m_pool(new QThreadPool(this)), m_threads(qMax(1, threads))
{
    m_pool->setMaxThreadCount(m_threads);
}

CCThumbnailLoader::~CCThumbnailLoader()
{
    m_closing = true;
    m_waiting.clear();
    m_pool->waitForDone();
}

QImage CCThumbnailLoader::decode(const QString& path, const QSize& cell)
{
    // Photo libraries and folders are other people's files: a FIFO among them
    // would hold a pool thread, and the grid's closing, for ever, and a link to
    // a device would be read until memory runs out. So only a regular file is
    // read, opened without waiting, and no further than a picture may be long.
    const QString extension = QFileInfo(path).suffix().toLower();
    using PictureKinds::Reader;
    // A kind no reader of ours reads (PostScript) is not read at all: an image plug-in of the
    // system's could hand it to an interpreter.
    const PictureKinds::Kind* named = PictureKinds::byExtension(extension);
    if (named && named->reader == Reader::None)
        return {};
    const std::optional<QByteArray> bytes = RegularFile::read(path, Image::kMaxFileBytes);
    if (!bytes)
        return {};
    if (extension == u"hpi") {
        const QMutexLocker locker(&g_hemeraLock);
        const QImage image = loadHemeraImageFromData(*bytes);
        return image.width() > 0 && image.height() > 0 ? image : QImage();
    }
    // A kind the helper reads, by its name or by its bytes.
    const PictureKinds::Kind* sniffed = PictureKinds::find(PictureKinds::sniff(*bytes));
    for (const PictureKinds::Kind* row : {named, sniffed})
        if (row && row->reader == Reader::Helper)
            return decodeVector(*bytes, cell);
    if (sniffed && sniffed->reader == Reader::None)
        return {};
    // Qt's SVG plug-in would read what the drawing names.
    if (Image::qtReadsAsSvg(*bytes, extension.toLatin1()))
        return {};
    if (sniffed)
        return decodeBitmap(*bytes, sniffed->imageFormat, true, cell);
    return decodeBitmap(*bytes, extension.toLatin1().constData(), false, cell);
}

void CCThumbnailLoader::request(const QString& key, const QString& path, const QSize& cell)
{
    if (m_running.contains(key) ||
        std::any_of(m_waiting.cbegin(), m_waiting.cend(), [&](const Job& job) { return job.key == key; }))
        return;
    m_waiting.append({key, path, cell});
    startJobs();
}

void CCThumbnailLoader::keepOnly(const QSet<QString>& keys)
{
    m_waiting.removeIf([&](const Job& job) { return !keys.contains(job.key); });
}

void CCThumbnailLoader::clear()
{
    m_waiting.clear();
}

void CCThumbnailLoader::startJobs()
{
    while (!m_waiting.isEmpty() && m_running.size() < m_threads) {
        const Job job = m_waiting.takeFirst();
        m_running.insert(job.key);
        // The destructor waits for every job, so the loader outlives them; the
        // result goes through its event queue to the main thread.
        m_pool->start([this, job] {
            const QImage image = decode(job.path, job.cell);
            QMetaObject::invokeMethod(
                this, [this, key = job.key, image] { finished(key, image); }, Qt::QueuedConnection);
        });
    }
}

void CCThumbnailLoader::finished(const QString& key, const QImage& image)
{
    m_running.remove(key);
    if (m_closing)
        return;
    emit decoded(key, image);
    startJobs();
}

} // namespace sw
