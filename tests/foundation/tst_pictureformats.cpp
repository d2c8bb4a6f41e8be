// PDF and SVG pictures: their size in points, rasterising for the screen, and
// vectors kept on the PDF route; other kinds refused with a clear reason.
#include "PdfReadBack.h"
#include "PictureTestSupport.h"
#include "TestSupport.h"
#include "foundation/CDDPicture.h"
#include "foundation/PictureLoader.h"
#include "platform/picture/Image.h"

using namespace picturetest;
using sw::Image;
using sw::ImageKind;

// Feeds small generated PDF and SVG byte strings, and some unusable ones, to
// PictureLoader::imageFromData, which hands back an image or else a null pointer with a reason in
// its error argument. The decoding cases look at the image itself, and the drawing cases wrap a
// decoded PDF in a CDDPicture and send it down the screen route and the PDF route. Screen drawing
// goes through the picture's cache at the painter's scale, while PDF output must leave that cache
// untouched. Each test builds its own picture, so the cases share no state and can run in any
// order.
class TestPictureFormats : public QObject
{
    Q_OBJECT
private slots:
    void vectorPicturesDecode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QSizeF>("points");
        QTest::newRow("pdf") << pdfBands(144, 72, {Qt::red, Qt::blue}) << int(ImageKind::Pdf)
                             << QSizeF(144, 72);
        QTest::newRow("svg") << svgBands(144, 72, {Qt::red, Qt::blue}) << int(ImageKind::Svg)
                             << QSizeF(144, 72);
    }
    void vectorPicturesDecode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, kind);
        QFETCH(QSizeF, points);
        QString error;
        const std::shared_ptr<Image> image = sw::PictureLoader::imageFromData(bytes, &error);
        QVERIFY2(image, qPrintable(error));
        QCOMPARE(int(image->kind()), kind);
        QVERIFY(!image->isBitmap());
        QVERIFY(image->vector());
        QCOMPARE(image->size(), points);
        // The original bytes stay with the decoded image unchanged, so rasterising it does not
        // replace its source.
        QCOMPARE(image->encodedData(), bytes);

        // At 300 dpi: 600 x 300 pixels, left half red, right half blue.
        const QImage raster = image->rasterized(QSize(600, 300));
        QCOMPARE(raster.size(), QSize(600, 300));
        QVERIFY(near(raster.pixelColor(100, 150), Qt::red));
        QVERIFY(near(raster.pixelColor(500, 150), Qt::blue));
    }

    void pdfPictureFillsTheScreenCacheAt300Dpi()
    {
        CDDPicture picture(sw::PictureLoader::imageFromData(pdfBands(144, 72, {Qt::red, Qt::blue})));
        // The scale is pixels per point: 144 x 72 points times 300/72 gives the 600 x 300 cache
        // expected below. A vector picture has no pixel size of its own to hold the cache smaller.
        const double scale = 300.0 / 72.0;
        const QImage shown = paint(scale, 144, 72, [&](CDDDrawer& drawer) {
            picture.draw(0, 0, 144, 72, false, nullptr, false, nullptr, 1, &drawer, kPlacingOnce, 0, false,
                         false, false, 0, nullptr, 0, kFillingStretch, 3, nullptr, nullptr);
        });
        QCOMPARE(picture.cacheSize(), QSize(600, 300));
        QVERIFY(near(shown.pixelColor(100, 150), Qt::red));
        QVERIFY(near(shown.pixelColor(500, 150), Qt::blue));
    }

    void pdfPictureStaysVectorInPdfOutput()
    {
        CDDPicture picture(sw::PictureLoader::imageFromData(pdfBands(144, 72, {Qt::red, Qt::blue})));
        const QByteArray output = paintPdf(200, 100, [&](CDDDrawer& drawer) {
            picture.draw(20, 10, 144, 72, false, nullptr, false, nullptr, 1, &drawer, kPlacingOnce, 0, false,
                         false, false, 0, nullptr, 0, kFillingStretch, 3, nullptr, nullptr);
        });
        QVERIFY(!output.contains("/Subtype /Image")); // no bitmap made of it
        QCOMPARE(picture.cacheRenderCount(), 0);
        if (!PdfReadBack::toolsAvailable())
            QSKIP("poppler-utils missing");
        // At 72 dpi one pixel is one point. The picture starts at x = 20 and is 144 wide, so red
        // runs to 92 and blue from there to 164.
        const QImage page = PdfReadBack(output).page(1, 72);
        QVERIFY(!page.isNull());
        QVERIFY(near(page.pixelColor(50, 50), Qt::red));
        QVERIFY(near(page.pixelColor(130, 50), Qt::blue));
        QVERIFY(near(page.pixelColor(10, 50), Qt::white)); // outside the picture
    }

    void unsupportedKindsSayWhy_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kind");
        QTest::newRow("eps") << QByteArray("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\nshowpage\n")
                             << int(sw::ImageKind::Eps);
        // The length is given because the data starts with a zero byte, where a plain C string
        // would end at once: 4 control bytes and 14 characters make 18.
        QTest::newRow("unknown") << QByteArray("\x00\x01\x02\x03 not a picture", 18)
                                 << int(sw::ImageKind::Unknown);
    }
    void unsupportedKindsSayWhy()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, kind);
        QString error;
        QVERIFY(!sw::PictureLoader::imageFromData(bytes, &error));
        // The reason must be the message for the detected kind, so a wrongly recognised format
        // fails here even though it is refused.
        QCOMPARE(error, Image::unsupportedFormatMessage(sw::ImageKind(kind)));
    }

    void brokenVectorDataIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("pdf header only") << QByteArray("%PDF-1.4\n%%EOF\n");
        QTest::newRow("truncated pdf") << pdfBands(144, 72, {Qt::red}).left(60);
        QTest::newRow("svg without size") << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>");
        QTest::newRow("broken svg") << QByteArray(
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"5\"><rect");
    }
    void brokenVectorDataIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QString error;
        QVERIFY(!sw::PictureLoader::imageFromData(bytes, &error));
        // Only the presence of a reason is checked, as its wording may differ between the PDF and
        // SVG cases.
        QVERIFY(!error.isEmpty());
    }
};

SW_TEST(TestPictureFormats)
#include "tst_pictureformats.moc"
