// Cleared bitmaps share spans of memory: a bitmap must come transparent even
// where an earlier one, painted and gone, stood, and bitmaps made and dropped on
// several threads must each get space of their own.
#include "TestSupport.h"
#include "platform/ClearedBitmaps.h"

#include <QPainter>
#include <atomic>
#include <thread>
#include <vector>

namespace ClearedBitmaps = sw::ClearedBitmaps;
using Placement = ClearedBitmaps::Placement;

namespace {

bool everyPixelIs(const QImage& image, QRgb value)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] != value)
                return false;
    }
    return true;
}

} // namespace

class TestClearedBitmaps : public QObject
{
    Q_OBJECT
private slots:
    void comesTransparentAndWhole_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("made");
        struct Size
        {
            const char* name;
            QSize size;
            bool made;
        };
        const Size sizes[] = {
            {"a label's preview", QSize(394, 150), true},
            {"one pixel", QSize(1, 1), true},
            {"odd width", QSize(3, 7), true},
            {"larger than a shared span takes", QSize(1200, 600), true},
            {"empty", QSize(0, 10), false},
            {"negative", QSize(-4, 10), false},
            {"width overflows a line", QSize(1 << 30, 1), false},
        };
        QTest::addColumn<int>("placement");
        for (const auto& [placement, where] :
             {std::pair{Placement::Shared, "shared"}, std::pair{Placement::OwnPages, "own pages"}})
            for (const Size& size : sizes)
                QTest::addRow("%s, %s", size.name, where) << size.size << size.made << int(placement);
    }
    void comesTransparentAndWhole()
    {
        QFETCH(QSize, size);
        QFETCH(bool, made);
        QFETCH(int, placement);
        // Whatever ran before: the bitmap after a painted one in the same span.
        QImage before = ClearedBitmaps::transparent(QSize(64, 64), Placement(placement));
        before.fill(Qt::red);
        QImage image = ClearedBitmaps::transparent(size, Placement(placement));
        QCOMPARE(!image.isNull(), made);
        if (!made)
            return;
        QCOMPARE(image.size(), size);
        QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
        QVERIFY(everyPixelIs(image, 0));
        image.fill(Qt::blue); // the whole of it is there to write
        QVERIFY(everyPixelIs(image, qRgb(0, 0, 255)));
        QVERIFY(everyPixelIs(before, qRgb(255, 0, 0)));
    }

    void spaceIsNotHandedOutTwice()
    {
        // Dropped bitmaps leave their space painted; the next ones, as many as
        // fill several spans, still come transparent.
        for (int round = 0; round < 3; ++round) {
            std::vector<QImage> images;
            for (int i = 0; i < 100; ++i) {
                images.push_back(ClearedBitmaps::transparent(QSize(394, 150), Placement::Shared));
                QVERIFY(!images.back().isNull());
                QVERIFY2(everyPixelIs(images.back(), 0),
                         qPrintable(QStringLiteral("round %1, bitmap %2").arg(round).arg(i)));
                QPainter(&images.back()).fillRect(QRect(0, 0, 394, 150), Qt::green);
            }
            // Dropped out of order, a span outlives the first bitmaps dropped.
            for (size_t i = 0; i < images.size(); i += 2)
                images[i] = QImage();
            for (size_t i = 1; i < images.size(); i += 2)
                QVERIFY(everyPixelIs(images[i], qRgb(0, 255, 0)));
        }
    }

    void threadsGetSpaceOfTheirOwn()
    {
        std::atomic<int> failures{0};
        std::vector<std::thread> threads;
        for (int mark = 1; mark <= 8; ++mark)
            threads.emplace_back([mark, &failures] {
                const QRgb colour = qRgba(mark, mark, mark, 255);
                for (int round = 0; round < 20; ++round) {
                    std::vector<QImage> images;
                    for (int i = 0; i < 10; ++i) {
                        QImage image = ClearedBitmaps::transparent(QSize(200, 100), Placement::Shared);
                        if (image.isNull() || !everyPixelIs(image, 0))
                            ++failures;
                        image.fill(colour);
                        images.push_back(image);
                    }
                    for (const QImage& image : images)
                        if (!everyPixelIs(image, colour))
                            ++failures;
                }
            });
        for (std::thread& thread : threads)
            thread.join();
        QCOMPARE(failures.load(), 0);
    }
};

SW_TEST(TestClearedBitmaps)
#include "tst_clearedbitmaps.moc"
