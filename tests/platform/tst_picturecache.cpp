// The answers kept in the cache's folder, which threads of this process and
// other processes read, write and trim at once: never seen half made or made
// again empty, and a part planted in the folder is read within its bounds.
#include "NotAFile.h"
#include "TestSupport.h"
#include "platform/picture/PictureCache.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include <malloc.h>
#include <zlib.h>

namespace PictureCache = sw::PictureCache;

namespace {

const QByteArray& pictureKey()
{
    static const QByteArray key = PictureCache::key(sw::ImageKind::Svg, "<svg/>");
    return key;
}

// Pixels of a photo and of flat colour, the same for a size every time.
QImage drawingOf(const QSize& pixels)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    QRandomGenerator random(quint32(pixels.width()));
    for (int y = 0; y < pixels.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            line[x] = y < pixels.height() / 2 ? 0xff000000 | random.bounded(0x1000000) : qRgb(40, 90, x);
    }
    return image;
}

PictureCache::Look lookOf()
{
    return {.size = QSizeF(120, 80), .firstLook = drawingOf(QSize(30, 20))};
}

const QByteArray kRecording = QByteArray(5000, 'r');

bool sameLook(const PictureCache::Look& a, const PictureCache::Look& b)
{
    return a.size == b.size && a.firstLook == b.firstLook && a.refusal == b.refusal;
}

// A look's part (a picture's size and first look) or a drawing's, as another
// process, or someone else, leaves it: the contents framed as the cache frames
// them, with the check that passes.
QByteArray plantedPart(const QString& name, quint32 format, bool look, const QSize& claimed,
                       const QByteArray& pixels)
{
    QByteArray contents;
    QDataStream out(&contents, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << quint32(0x53575043) << format << quint8(look ? 0 : 2);
    if (look)
        out << 120.0 << 80.0 << QString() << qint64(0) << false;
    out << qint32(claimed.width()) << qint32(claimed.height()) << pixels;
    const QByteArray latin = name.toLatin1();
    uLong crc = crc32_z(0L, reinterpret_cast<const Bytef*>(latin.constData()), size_t(latin.size()));
    crc = crc32_z(crc, reinterpret_cast<const Bytef*>(contents.constData()), size_t(contents.size()));
    for (int i = 0; i < 4; ++i)
        contents += char(crc >> (8 * i));
    return contents;
}

// Raw deflate, as the cache packs pixels: qCompress's zlib stream without its
// length before it, nor the zlib header and Adler-32 around it.
QByteArray deflatedBytes(const QByteArray& bytes)
{
    return qCompress(bytes, 1).mid(4 + 2).chopped(4);
}

// The process's peak of memory mapped, in kilobytes; -1 when it is not told.
qint64 peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmPeak:"))
            return line.mid(7).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Whether `work` maps no more than `bytes` of memory beyond what the process
// holds, at its peak. Measured in a child, where nothing else of this process
// counts: the kernel starts a child's peak at its size. There every block past
// 128 KiB is a mapping of its own, counted whether or not the work touches it
// and even where the heap has room for it.
bool mapsAtMost(qint64 bytes, const std::function<void()>& work)
{
    return sw::test::passesInChild([&] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        const qint64 before = peakKilobytes();
        work();
        const qint64 after = peakKilobytes();
        return before > 0 && after >= before && (after - before) * 1024 <= bytes;
    });
}

} // namespace

class TestPictureCache : public QObject
{
    Q_OBJECT

    QTemporaryDir m_cache;

private slots:
    void init()
    {
        QVERIFY(m_cache.isValid());
        PictureCache::useFolder(m_cache.path());
        PictureCache::clear();
    }
    void cleanupTestCase() { PictureCache::useFolder(QString()); }

    // A picture's export asks for its parts on many threads while others keep
    // them, and the folder is trimmed meanwhile: a part is there whole or not at
    // all. A part read while a trim took it was made again empty, to be found
    // damaged by the next reader (the next export drew it again).
    void manyThreadsAskAndKeepAtOnce_data()
    {
        QTest::addColumn<int>("threads");
        QTest::addColumn<qint64>("bound");
        QTest::newRow("trimmed while read") << 16 << qint64(16 * 1024);
        QTest::newRow("trimmed now and then") << 16 << qint64(40 * 1024);
        QTest::newRow("never trimmed") << 16 << qint64(256) * 1024 * 1024;
    }
    void manyThreadsAskAndKeepAtOnce()
    {
        QFETCH(int, threads);
        QFETCH(qint64, bound);
        PictureCache::useFolder(m_cache.path(), bound);
        const std::vector<QSize> sizes{QSize(64, 48), QSize(96, 72), QSize(128, 96)};
        const int parts = int(sizes.size()) + 2;
        const int damagedBefore = PictureCache::damagedFound();
        std::atomic<int> read{0}, differed{0};
        const auto found = [&](const auto& answer, const auto& same) {
            if (answer) {
                ++read;
                differed += !same(*answer);
            }
        };
        std::vector<std::thread> workers;
        for (int thread = 0; thread < threads; ++thread)
            workers.emplace_back([&, thread] {
                for (int round = 0; round < 300; ++round) {
                    const int part = (thread + round) % parts;
                    const bool keeps = (thread + round / parts) % 3 == 0;
                    // What is in memory is forgotten, as a new process finds the folder.
                    if (!keeps)
                        PictureCache::clearMemory();
                    if (part == 0 && keeps) {
                        PictureCache::keepLook(pictureKey(), lookOf());
                    } else if (part == 0) {
                        found(PictureCache::look(pictureKey()),
                              [](const PictureCache::Look& look) { return sameLook(look, lookOf()); });
                    } else if (part == 1 && keeps) {
                        PictureCache::keepVectors(pictureKey(), {.recording = kRecording});
                    } else if (part == 1) {
                        found(PictureCache::vectors(pictureKey()), [](const PictureCache::Vectors& vectors) {
                            return vectors.recording == kRecording;
                        });
                    } else if (const QSize pixels = sizes[size_t(part - 2)]; keeps) {
                        PictureCache::keepDrawing(pictureKey(), drawingOf(pixels));
                    } else {
                        found(PictureCache::drawing(pictureKey(), pixels),
                              [&pixels](const QImage& drawing) { return drawing == drawingOf(pixels); });
                    }
                }
            });
        for (std::thread& worker : workers)
            worker.join();
        QCOMPARE(PictureCache::damagedFound() - damagedBefore, 0);
        QCOMPARE(differed.load(), 0);
        QVERIFY(read > 0);
    }

    // The folder is the user's: what lies there is read within the bounds of
    // a first look or a drawing, whatever its frame claims, and goes when it
    // does not read. Nothing is allocated for pixels that its stream could not
    // make: a claim of 2048 x 2048 pixels over 35 bytes took 16 MB.
    void plantedPartIsReadWithinBounds_data()
    {
        QTest::addColumn<quint32>("format");
        QTest::addColumn<bool>("look");
        QTest::addColumn<QSize>("claimed");
        QTest::addColumn<QByteArray>("pixels");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("damaged");
        const QByteArray exact(8 * 8 * 4, '\x7f');
        const QByteArray few = deflatedBytes(QByteArray(4096, '\0'));
        QTest::newRow("as the cache writes it")
            << 6u << false << QSize(8, 8) << deflatedBytes(exact) << true << false;
        QTest::newRow("unpacks beyond its pixels")
            << 6u << false << QSize(8, 8) << deflatedBytes(exact + exact) << false << true;
        QTest::newRow("unpacks short of its pixels")
            << 6u << false << QSize(8, 8) << deflatedBytes(exact.left(100)) << false << true;
        QTest::newRow("its stream cut")
            << 6u << false << QSize(8, 8) << deflatedBytes(exact).chopped(2) << false << true;
        QTest::newRow("not a stream")
            << 6u << false << QSize(8, 8) << QByteArray(40, '\xff') << false << true;
        QTest::newRow("claims more pixels than its bytes could make")
            << 6u << false << QSize(2048, 2048) << few << false << true;
        QTest::newRow("more pixels than a drawing's bound")
            << 6u << false << QSize(4096, 2048) << deflatedBytes(QByteArray(4096 * 2048 * 4, '\0')) << false
            << true;
        QTest::newRow("a side past every picture's")
            << 6u << false << QSize(1 << 30, 1) << deflatedBytes(exact) << false << true;
        QTest::newRow("raw pixels of the format before")
            << 5u << false << QSize(8, 8) << exact << false << false;
        QTest::newRow("a first look as the cache writes it")
            << 6u << true << QSize(8, 8) << deflatedBytes(exact) << true << false;
        QTest::newRow("a first look that claims more pixels than its bytes could make")
            << 6u << true << QSize(1024, 1024) << few << false << true;
    }
    void plantedPartIsReadWithinBounds()
    {
        QFETCH(quint32, format);
        QFETCH(bool, look);
        QFETCH(QSize, claimed);
        QFETCH(QByteArray, pixels);
        QFETCH(bool, readable);
        QFETCH(bool, damaged);
        const QString name =
            QString::fromLatin1(pictureKey().toHex()) +
            (look ? QString() : QStringLiteral(".%1x%2").arg(claimed.width()).arg(claimed.height()));
        const QString path = QDir(m_cache.path()).filePath(name);
        const QByteArray part = plantedPart(name, format, look, claimed, pixels);
        const auto plant = [&] {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(part) == part.size();
        };
        const auto read = [&]() -> std::optional<QImage> {
            if (!look)
                return PictureCache::drawing(pictureKey(), claimed);
            const std::optional<PictureCache::Look> found = PictureCache::look(pictureKey());
            return found ? std::optional<QImage>(found->firstLook) : std::nullopt;
        };
        // Deflate makes at most 1,032 bytes of one; the reading itself a megabyte at most.
        QVERIFY(plant());
        QVERIFY2(mapsAtMost(pixels.size() * 1032 + 1024 * 1024, [&] { read(); }),
                 "more memory was taken than the part's stream could fill");
        QVERIFY(plant());
        const int damagedBefore = PictureCache::damagedFound();
        const std::optional<QImage> image = read();
        QCOMPARE(image.has_value(), readable);
        if (image) {
            QCOMPARE(image->size(), claimed);
            QCOMPARE(reinterpret_cast<const QRgb*>(image->constScanLine(3))[3], 0x7f7f7f7fu);
        }
        QCOMPARE(PictureCache::damagedFound() - damagedBefore, damaged ? 1 : 0);
        QCOMPARE(QFile::exists(path), readable);
    }
};

SW_TEST(TestPictureCache)
#include "tst_picturecache.moc"
