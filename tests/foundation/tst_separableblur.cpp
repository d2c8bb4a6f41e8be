// The shadow blur: spread, symmetry and conservation of the mask.
#include "TestSupport.h"
#include "foundation/SeparableBlur.h"

#include <QImage>
#include <QPainter>

class TestSeparableBlur : public QObject
{
    Q_OBJECT
private:
    static QImage squareMask(int size, const QRect& square)
    {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.fillRect(square, Qt::black);
        return image;
    }
    static int alphaAt(const QImage& a, int x, int y) { return a.constScanLine(y)[x]; }

private slots:
    void spreadStaysWithinRadius_data()
    {
        QTest::addColumn<double>("radius");
        QTest::addColumn<int>("reach");
        QTest::newRow("0 leaves the mask") << 0.0 << 0;
        QTest::newRow("4") << 4.0 << 4;
        QTest::newRow("7.5 rounds up") << 7.5 << 8;
    }
    void spreadStaysWithinRadius()
    {
        QFETCH(double, radius);
        QFETCH(int, reach);
        const QImage blurred = sw::blurredAlpha(squareMask(64, QRect(24, 24, 16, 16)), radius);
        QCOMPARE(blurred.format(), QImage::Format_Alpha8);
        QCOMPARE(blurred.size(), QSize(64, 64));
        int minX = 64, maxX = -1, total = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (int a = alphaAt(blurred, x, y)) {
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    total += a;
                }
        QCOMPARE(minX, 24 - reach);
        QCOMPARE(maxX, 39 + reach);
        // The mask's weight is kept, within rounding.
        QVERIFY(std::abs(total - 16 * 16 * 255) <= 64 * 64 / 2);
        // Symmetric about the square's centre.
        for (int d = 0; d < 20; ++d)
            QCOMPARE(alphaAt(blurred, 24 - reach + d, 32), alphaAt(blurred, 39 + reach - d, 32));
    }

    void edgeIsSoftAndMonotonic()
    {
        const QImage blurred = sw::blurredAlpha(squareMask(64, QRect(0, 0, 32, 64)), 8);
        int previous = 256;
        for (int x = 20; x < 44; ++x) {
            const int a = alphaAt(blurred, x, 32);
            QVERIFY(a <= previous);
            previous = a;
        }
        QCOMPARE(alphaAt(blurred, 20, 32), 255);
        QVERIFY(std::abs(alphaAt(blurred, 31, 32) + alphaAt(blurred, 32, 32) - 255) <= 2); // half at the edge
        QCOMPARE(alphaAt(blurred, 41, 32), 0);
    }

    void nullImage() { QVERIFY(sw::blurredAlpha(QImage(), 5).isNull()); }
};

SW_TEST(TestSeparableBlur)
#include "tst_separableblur.moc"
