#include "platform/picture/ThumbnailCache.h"

#include "platform/RegularFile.h"
#include "platform/picture/Image.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace sw {

ThumbnailCache::ThumbnailCache(qint64 maxBytes) : m_cache(qsizetype(std::max<qint64>(maxBytes, 1))) {}

ThumbnailCache& ThumbnailCache::shared()
{
    static ThumbnailCache cache;
    return cache;
}

QImage ThumbnailCache::thumbnail(const QString& path, const QSize& fit)
{
    const QString key = QStringLiteral("%1x%2:").arg(fit.width()).arg(fit.height()) + path;
    if (const QImage* cached = m_cache.object(key))
        return *cached;
    ++m_fileReads;
    const QImage image = read(path, fit);
    // An unreadable file costs one byte, so it is not read again at every draw.
    m_cache.insert(key, new QImage(image), std::max<qsizetype>(image.sizeInBytes(), 1));
    return image;
}

QImage ThumbnailCache::read(const QString& path, const QSize& fit)
{
    // A library's photos and cached thumbnails are other programs' files: a
    // FIFO among them would stop the window for ever, a link to a device fill
    // memory. Only a regular file is read, without waiting, and only so far.
    std::optional<QByteArray> bytes = RegularFile::read(path, Image::kMaxFileBytes);
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (!bytes || Image::qtReadsAsSvg(*bytes, format))
        return QImage();
    QBuffer buffer(&*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && fit.isValid() && (size.width() > fit.width() || size.height() > fit.height()))
        reader.setScaledSize(size.scaled(fit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (image.isNull() || !fit.isValid())
        return image;
    if (image.width() > fit.width() || image.height() > fit.height())
        image = image.scaled(fit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace sw
