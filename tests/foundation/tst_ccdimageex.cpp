// An image with its own screen bitmap: made at the target's device-pixel size,
// made again only when that size changes; printing draws the picture itself.
#include "PictureTestSupport.h"
#include "TestSupport.h"
#include "foundation/CCDImageEx.h"

using namespace picturetest;

class TestCCDImageEx : public QObject
{
    Q_OBJECT
private slots:
    void screenBitmapFollowsTheDevicePixelSize_data()
    {
        // The bitmap follows the drawn rectangle times the painter's scale, not the picture's own
        // 144 x 72. Drawn at 72 x 36, zoom 2 gives 144 x 72 and zoom 0.5 gives 36 x 18.
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QSize>("bitmap");
        QTest::newRow("actual size") << 1.0 << QSize(72, 36);
        QTest::newRow("zoom 2") << 2.0 << QSize(144, 72);
        QTest::newRow("zoom 0.5") << 0.5 << QSize(36, 18);
    }
    void screenBitmapFollowsTheDevicePixelSize()
    {
        QFETCH(double, zoom);
        QFETCH(QSize, bitmap);
        const auto image = CCDImageEx::initWithData(pdfBands(144, 72, {Qt::red, Qt::blue}));
        QVERIFY(image);
        QImage canvas(int(100 * zoom), int(50 * zoom), QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        painter.scale(zoom, zoom);
        image->drawInRect(painter, QRectF(0, 0, 72, 36));
        QCOMPARE(QSize(image->lastCachedWidth(), image->lastCachedHeight()), bitmap);
        painter.end();
        // The two bands meet at x = 36 of the 72 drawn, so 10 lies in the red one and 60 in the
        // blue one; both scale with the zoom.
        QVERIFY(near(canvas.pixelColor(int(10 * zoom), int(18 * zoom)), Qt::red));
        QVERIFY(near(canvas.pixelColor(int(60 * zoom), int(18 * zoom)), Qt::blue));
    }

    void printingDrawsThePictureItself()
    {
        const auto image = CCDImageEx::initWithData(pdfBands(144, 72, {Qt::red, Qt::blue}));
        const QByteArray output =
            pdf(144, 72, [&](QPainter& painter) { image->drawInRect(painter, QRectF(0, 0, 144, 72)); });
        // Zero means that no screen bitmap was made. The output is checked as well, since an
        // embedded bitmap would appear there as an image object.
        QCOMPARE(image->lastCachedWidth(), 0);
        QVERIFY(!output.contains("/Subtype /Image"));
    }

    void bytesThatAreNoPictureMakeNone() { QVERIFY(!CCDImageEx::initWithData("no picture")); }
};

SW_TEST(TestCCDImageEx)
#include "tst_ccdimageex.moc"
