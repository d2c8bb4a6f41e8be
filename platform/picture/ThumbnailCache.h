#pragma once
// Thumbnails made from picture files, kept in a cache bounded by their pixel
// bytes (about 64 MiB by default) that lets the least recently used go, so a
// grid over a large photo library holds a screenful or two of thumbnails, not
// one per picture of the library. A file that cannot be read is remembered
// as such until it falls out of the cache. Main thread only.

#include <QCache>
#include <QImage>
#include <QSize>
#include <QString>

namespace sw {

class ThumbnailCache
{
public:
    static constexpr qint64 kDefaultBytes = qint64(64) * 1024 * 1024;

    explicit ThumbnailCache(qint64 maxBytes = kDefaultBytes);
    // The album sheets' cache.
    static ThumbnailCache& shared();

    // The picture scaled to fit `fit` keeping its aspect ratio (never
    // enlarged); a null image when the file cannot be read.
    QImage thumbnail(const QString& path, const QSize& fit);

    qint64 maxBytes() const { return qint64(m_cache.maxCost()); }
    qint64 totalBytes() const { return qint64(m_cache.totalCost()); }
    int count() const { return int(m_cache.count()); }
    // Files read so far (each miss reads one).
    int fileReads() const { return m_fileReads; }
    void clear() { m_cache.clear(); }

private:
    static QImage read(const QString& path, const QSize& fit);

    QCache<QString, QImage> m_cache;
    int m_fileReads = 0;
};

} // namespace sw
