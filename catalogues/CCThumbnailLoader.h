#pragma once
// Decodes the pictures of grid cells on a thread pool, each to a bitmap that
// fits the cell (JPEG thumbnails decoded scaled; PDF through poppler; SVG
// through librsvg; "hpi" clip-art files whole and one at a time, as their reader
// asks). Results come back on the main thread through `decoded`, where the
// cell makes its Image (CCCellPicture::makeImage). Jobs wait in a queue from
// which those of cells scrolled away are dropped.

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>

class QThreadPool;

namespace sw {

class CCThumbnailLoader : public QObject
{
    Q_OBJECT

public:
    explicit CCThumbnailLoader(int threads = 2, QObject* parent = nullptr);
    // Waits for the decodes under way; their results are not delivered.
    ~CCThumbnailLoader() override;

    // Queues the decode of path under key; a key already waiting or under way is not queued again.
    void request(const QString& key, const QString& path, const QSize& cell);
    // Drops the waiting jobs whose keys are not in the set.
    void keepOnly(const QSet<QString>& keys);
    void clear();
    int waitingCount() const { return int(m_waiting.size()); }
    int runningCount() const { return int(m_running.size()); }

    // Any thread: the picture fitted into the cell, never larger than its own
    // size; "hpi" files whole. Null for a file that cannot be read or a picture
    // without width or height.
    static QImage decode(const QString& path, const QSize& cell);

signals:
    // A null image: the file could not be decoded.
    void decoded(const QString& key, const QImage& image);

private:
    struct Job
    {
        QString key;
        QString path;
        QSize cell;
    };
    void startJobs();
    void finished(const QString& key, const QImage& image);

    QThreadPool* m_pool;
    int m_threads;
    QList<Job> m_waiting;
    QSet<QString> m_running;
    bool m_closing = false;
};

} // namespace sw
