// The shadow blur: spread, symmetry and conservation of the mask; the box passes against the exact kernel.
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

    void nullImage()
    {
        QVERIFY(sw::blurredAlpha(QImage(), 5).isNull());
        QVERIFY(sw::boxBlurredAlpha(QImage(), 5).isNull());
        QVERIFY(sw::boxBlurredAlpha(QImage(), 30).isNull());
    }

    // The box passes stand in for the exact kernel: a square and a disc, each
    // blurred both ways, differ by at most 5 of 255 levels (a shadow at 0.6
    // opacity: 3 levels on the page) and by under one level on average over
    // the part the blur reaches. Where the exact kernel stops at the radius the
    // boxes' tail goes on faintly: at 4/3 of the radius it is down to one level.
    void boxPassesMatchTheExactKernel_data()
    {
        QTest::addColumn<double>("radius");
        QTest::newRow("2: the exact kernel itself") << 2.0;
        QTest::newRow("4.5: boxes at full size") << 4.5;
        QTest::newRow("11") << 11.0;
        QTest::newRow("16: the widest at full size") << 16.0;
        QTest::newRow("24: on a copy halved") << 24.0;
        QTest::newRow("41: on a copy a third the size") << 41.0;
    }
    void boxPassesMatchTheExactKernel()
    {
        QFETCH(double, radius);
        const int reach = int(std::ceil(radius * 4 / 3)), side = 2 * reach + 24;
        QImage shapes(2 * side, side, QImage::Format_ARGB32_Premultiplied);
        shapes.fill(Qt::transparent);
        {
            QPainter p(&shapes);
            p.setRenderHint(QPainter::Antialiasing);
            p.fillRect(QRect(reach, reach, 24, 24), Qt::black);
            p.setBrush(Qt::black);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(side + side / 2.0, side / 2.0), 11.5, 11.5);
        }
        const QImage exact = sw::blurredAlpha(shapes, radius), boxes = sw::boxBlurredAlpha(shapes, radius);
        QCOMPARE(boxes.format(), QImage::Format_Alpha8);
        QCOMPARE(boxes.size(), shapes.size());
        int worst = 0, reached = 0;
        qint64 total = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < 2 * side; ++x) {
                const int a = alphaAt(exact, x, y), b = alphaAt(boxes, x, y);
                worst = std::max(worst, std::abs(a - b));
                total += std::abs(a - b);
                reached += a > 0 || b > 0;
                if (y == 0 || x == 0 || x == side - 1 || x == side || x == 2 * side - 1)
                    QVERIFY2(b <= 1, qPrintable(QStringLiteral("%1 at (%2, %3)").arg(b).arg(x).arg(y)));
            }
        }
        const double mean = double(total) / reached;
        QVERIFY2(worst <= 5 && mean < 1,
                 qPrintable(QStringLiteral("worst %1, mean %2").arg(worst).arg(mean)));
    }
};

SW_TEST(TestSeparableBlur)
#include "tst_separableblur.moc"
