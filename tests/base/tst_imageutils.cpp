// Mask pictures and JPEG export.
#include "TestSupport.h"
#include "base/ImageUtils.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace {

// A 2 x 2 picture whose pixels have the given first samples (grey or red).
QImage picture(QImage::Format format, const QList<int>& firstSamples)
{
    QImage image(2, 2, format);
    for (int i = 0; i < 4; ++i) {
        // Colour pixels get a fixed green of 40 and blue of 200, so a mask made from brightness
        // would be noticed: for a first sample of 128 qGray gives 95, while the test expects alpha
        // 128.
        const int v = firstSamples.at(i);
        image.setPixelColor(i % 2, i / 2,
                            format == QImage::Format_Grayscale8 ? QColor(v, v, v) : QColor(v, 40, 200));
    }
    return image;
}

} // namespace

class TestImageUtils : public QObject
{
    Q_OBJECT
private slots:
    void maskFromOpaquePicture_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("grey") << int(QImage::Format_Grayscale8);
        QTest::newRow("RGB32") << int(QImage::Format_RGB32);
        QTest::newRow("RGB888") << int(QImage::Format_RGB888);
    }
    void maskFromOpaquePicture()
    {
        QFETCH(int, format);
        const QList<int> samples{255, 0, 128, 64};
        QImage image = picture(static_cast<QImage::Format>(format), samples);
        image.setDotsPerMeterX(11811); // 300 dpi across, 150 down: the mask keeps both
        image.setDotsPerMeterY(5906);
        convertMaskImage(&image);
        QVERIFY(image.hasAlphaChannel());
        QCOMPARE(image.size(), QSize(2, 2));
        QCOMPARE(image.dotsPerMeterX(), 11811);
        QCOMPARE(image.dotsPerMeterY(), 5906);
        for (int i = 0; i < 4; ++i) {
            const QColor c = image.pixelColor(i % 2, i / 2);
            QCOMPARE(c.alpha(), samples.at(i));
            // A fully transparent pixel shows no colour, so black is required only where some
            // alpha remains.
            if (c.alpha() != 0)
                QCOMPARE(c.rgb() & 0xffffff, 0u); // black
        }
    }

    void maskFromPalettePicture()
    {
        QImage image(2, 1, QImage::Format_Indexed8);
        // Alpha must come from the red value of the table entry, not from the index or the
        // brightness. The first pixel has index 1, hence red 200 and alpha 200; the second has
        // index 0, hence 10.
        image.setColorTable({qRgb(10, 90, 90), qRgb(200, 0, 0)});
        image.setPixel(0, 0, 1);
        image.setPixel(1, 0, 0);
        convertMaskImage(&image);
        QCOMPARE(image.pixelColor(0, 0).alpha(), 200);
        QCOMPARE(image.pixelColor(1, 0).alpha(), 10);
    }

    void otherPicturesUnchanged_data()
    {
        QTest::addColumn<QImage>("image");
        QImage alpha(2, 2, QImage::Format_ARGB32);
        alpha.fill(QColor(255, 255, 255, 100));
        QImage grey16(2, 2, QImage::Format_Grayscale16);
        grey16.fill(Qt::gray);
        QImage mono(2, 2, QImage::Format_Mono);
        mono.fill(1);
        QTest::newRow("has alpha") << alpha;
        QTest::newRow("16-bit grey") << grey16;
        QTest::newRow("1-bit") << mono;
        QTest::newRow("null image") << QImage();
    }
    void otherPicturesUnchanged()
    {
        QFETCH(QImage, image);
        QImage converted = image;
        convertMaskImage(&converted);
        QCOMPARE(converted, image);
        // The format is compared as well, so an unsuitable picture may not be converted even if
        // its pixels would look the same.
        QCOMPARE(converted.format(), image.format());
        // A null pointer must be accepted and do nothing.
        convertMaskImage(nullptr);
    }

    void jpegSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("maxima");
        QTest::addColumn<QSize>("expected");
        // The tighter ratio decides: 10 / 100 = 0.1 against 500 / 1000 = 0.5. The width becomes
        // 1000 * 0.1 = 100; fitting by width would give a height of 50, five times the maximum.
        QTest::newRow("wide into a flat box stays within the height")
            << QSize(1000, 100) << QSize(500, 10) << QSize(100, 10);
        QTest::newRow("width bound") << QSize(400, 100) << QSize(200, 200) << QSize(200, 50);
        QTest::newRow("height bound") << QSize(100, 400) << QSize(300, 100) << QSize(25, 100);
        QTest::newRow("small picture fitted up") << QSize(100, 50) << QSize(200, 200) << QSize(200, 100);
        // The width sets the scale, and the height is 2 * 2 / 3 = 1.33, which becomes 2. Rounding
        // to the nearest would give 1, so this row shows that the rounding goes up.
        QTest::newRow("other side rounded up, capped") << QSize(3, 2) << QSize(2, 2) << QSize(2, 2);
        QTest::newRow("rounded up") << QSize(300, 200) << QSize(100, 100) << QSize(100, 67);
        // Scaling needs both maxima; a single 0 switches it off, and the other maximum is then
        // ignored.
        QTest::newRow("one maximum 0: own size") << QSize(300, 200) << QSize(0, 50) << QSize(300, 200);
        QTest::newRow("no maxima: own size") << QSize(30, 20) << QSize(0, 0) << QSize(30, 20);
    }
    void jpegSize()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, maxima);
        QFETCH(QSize, expected);
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        QByteArray data = convertImageToJPEGData(image, uint(maxima.width()), uint(maxima.height()));
        QBuffer buffer(&data);
        QImageReader reader(&buffer);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.size(), expected);
    }

    // JPEG has no alpha channel, and Qt::transparent is black with alpha 0, so dropping the alpha
    // without painting a ground first would give black. The check allows a few levels below 255
    // because the compression is lossy.
    void jpegHasWhiteBackground()
    {
        QImage clear(8, 8, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        const QImage back = QImage::fromData(convertImageToJPEGData(clear, 0, 0));
        QCOMPARE(back.size(), QSize(8, 8));
        QVERIFY(qGray(back.pixel(4, 4)) > 250);
    }

    // A null image gives empty data, even though the maxima are set.
    void jpegOfNothingIsEmpty() { QVERIFY(convertImageToJPEGData(QImage(), 10, 10).isEmpty()); }
};

SW_TEST(TestImageUtils)
#include "tst_imageutils.moc"
