// Thumbnails kept in a cache bounded by their bytes: sizes, the least
// recently used going first, unreadable files remembered.
#include "NotAFile.h"
#include "OpenWatch.h"
#include "TestSupport.h"
#include "platform/picture/ThumbnailCache.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using sw::ThumbnailCache;

class TestThumbnailCache : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString picture(const QString& name, const QSize& size)
    {
        const QString path = m_dir.filePath(name);
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::red);
        if (!QFile::exists(path))
            image.save(path, "PNG");
        return path;
    }

private slots:
    void sizes_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("fit");
        QTest::addColumn<QSize>("thumbnail");
        QTest::newRow("wide") << QSize(400, 200) << QSize(100, 100) << QSize(100, 50);
        QTest::newRow("tall") << QSize(200, 400) << QSize(100, 100) << QSize(50, 100);
        QTest::newRow("small stays small") << QSize(20, 10) << QSize(100, 100) << QSize(20, 10);
    }
    void sizes()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, fit);
        QFETCH(QSize, thumbnail);
        ThumbnailCache cache;
        const QString path =
            this->picture(QStringLiteral("p%1x%2.png").arg(picture.width()).arg(picture.height()), picture);
        QCOMPARE(cache.thumbnail(path, fit).size(), thumbnail);
    }

    // An SVG among the photos, under its own name or a bitmap's, is no
    // thumbnail: Qt's SVG reading would read the files it names.
    void markupIsNoThumbnail()
    {
        sw::test::CanaryFolder canary;
        QVERIFY(canary.isWatching());
        const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                               "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"40\" height=\"20\">"
                               "<image width=\"40\" height=\"20\" xlink:href=\"canary/secret.png\"/></svg>";
        for (const QString name : {"drawing.svg", "drawing.png"}) {
            QFile file(canary.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(svg);
            file.close();
            ThumbnailCache cache;
            QVERIFY(cache.thumbnail(file.fileName(), QSize(64, 64)).isNull());
        }
        QCOMPARE(canary.touched(), QStringList());
    }

    void leastRecentlyUsedGoes()
    {
        // Each 64 × 64 ARGB thumbnail holds 16 KiB; room for three.
        ThumbnailCache cache(3 * 64 * 64 * 4);
        QStringList paths;
        for (int i = 0; i < 4; ++i)
            paths.append(picture(QStringLiteral("lru%1.png").arg(i), QSize(64, 64)));
        const QSize fit(64, 64);
        cache.thumbnail(paths[0], fit);
        cache.thumbnail(paths[1], fit);
        cache.thumbnail(paths[2], fit);
        cache.thumbnail(paths[0], fit); // 0 used again: 1 is now the oldest
        QCOMPARE(cache.fileReads(), 3);
        cache.thumbnail(paths[3], fit);
        QCOMPARE(cache.count(), 3);
        QVERIFY(cache.totalBytes() <= cache.maxBytes());
        cache.thumbnail(paths[0], fit);
        cache.thumbnail(paths[2], fit);
        QCOMPARE(cache.fileReads(), 4);
        cache.thumbnail(paths[1], fit);
        QCOMPARE(cache.fileReads(), 5);
    }

    void unreadableFileReadOnce()
    {
        ThumbnailCache cache;
        const QString path = m_dir.filePath("broken.png");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();
        QVERIFY(cache.thumbnail(path, QSize(50, 50)).isNull());
        QVERIFY(cache.thumbnail(path, QSize(50, 50)).isNull());
        QCOMPARE(cache.fileReads(), 1);
        QCOMPARE(ThumbnailCache::shared().maxBytes(), ThumbnailCache::kDefaultBytes);
    }

    // The album sheet draws a library's cached thumbnails and photos: one that
    // is a FIFO stopped the window, a link to a device read until it aborted.
    void noRegularFileIsRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to /dev/zero") << "/dev/zero";
        QTest::newRow("FIFO") << "fifo";
    }
    void noRegularFileIsRefusedAtOnce()
    {
        QFETCH(QString, kind);
        QTemporaryDir scratch;
        const QString target = sw::test::notAFile(kind, scratch);
        QVERIFY(!target.isEmpty());
        const QString path = scratch.filePath("thumb0000000000000001.jpg");
        QVERIFY(QFile::link(target, path));
        QVERIFY(sw::test::passesInChild(
            [&] { return ThumbnailCache().thumbnail(path, QSize(360, 360)).isNull(); }));
    }
};

SW_TEST(TestThumbnailCache)
#include "tst_thumbnailcache.moc"
