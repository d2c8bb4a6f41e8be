// Export data of a design element: TIFF, JPEG and PDF read back, the disc
// printers' picture, random patterns, picture placement, the export options
// in the defaults and the export written through the panel hook.
// Also runs under a comma-decimal locale: SW_TEST_ALSO_UNDER_GERMAN_LOCALE
#include "DocumentTesting.h"
#include "FadeCheck.h"
#include "HeldHelper.h"
#include "PdfReadBack.h"
#include "TestSupport.h"
#include "document/CCDDocument.h"
#include "document/ExportFormats.h"
#include "document/ExportOptions.h"
#include "foundation/CDDDrawer.h"
#include "foundation/ShadowResolution.h"
#include "platform/Defaults.h"
#include "platform/picture/PictureCache.h"
#include "platform/picture/PictureOutput.h"
#include "platform/picture/PictureWork.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QMimeDatabase>
#include <QPainter>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

using namespace documenttest;
namespace options = sw::ExportOptions;

namespace {

// The mask drops the alpha byte of the 0xAARRGGBB value, so an opaque and a transparent white both
// pass. The match is exact: one level off in a channel, such as 0xfffffe, is not white.
bool isWhite(const QImage& image, int x, int y)
{
    return (image.pixel(x, y) & 0xffffff) == 0xffffff;
}
// Allows up to 59 of 255 in each channel, so slight antialiasing or a PDF renderer's rounding
// still counts as black. A line spread half over white comes out near 128 and fails here; isMark
// is the looser test for that.
bool isBlack(const QImage& image, int x, int y)
{
    const QColor c(image.pixel(x, y));
    return c.red() < 60 && c.green() < 60 && c.blue() < 60;
}
// A mark's thin line: dark on the pixel or one either side of it.
bool isMark(const QImage& image, int x, int y, bool horizontal)
{
    // The three probes run across the line: up and down for a horizontal mark, left and right for
    // a vertical one. A trim line seldom falls on a whole pixel, such as 37.5 for 4.5 points at
    // 600 dpi, so the dark pixel may be the one on either side.
    for (int d = -1; d <= 1; ++d) {
        const QColor c(image.pixel(horizontal ? x : x + d, horizontal ? y + d : y));
        if (c.red() < 128 && c.green() < 128 && c.blue() < 128)
            return true;
    }
    return false;
}
// Red need not be pure: above 200 with the other two channels below 60 leaves room for the
// rounding of a renderer or encoder. White fails on green and blue, black on red.
bool isRed(const QImage& image, int x, int y)
{
    const QColor c(image.pixel(x, y));
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

// QImage keeps whole dots per metre, so the way back to dpi is not exact and must be rounded, not
// cut. 600 dpi is stored as 23622 dots per metre, which gives 599.9988; a plain int() would report
// 599.
int dpiOf(const QImage& image)
{
    return int(std::lround(image.dotsPerMeterX() * 0.0254));
}

// Gives the same empty array for an empty file and for one that cannot be opened, such as a
// missing one. Callers that must tell these apart check for existence themselves, as
// exportReplacesALinkNotItsTarget does for a dangling link.
QByteArray bytesAt(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The format is found from the bytes themselves, and bytes that are no picture give a null image.
// Its size is then 0 x 0, so the size comparison in the calling test fails.
QImage decoded(const QByteArray& data)
{
    return QImage::fromData(data);
}

// Lets the helper's requests go once `together` of them are held at once, else after ten seconds:
// whether they were.
std::future<bool> releasedWhenHeld(sw::test::HeldHelper& helper, const std::function<int()>& held,
                                   int together)
{
    // The async policy is required: with the default one the work might be put off until get(),
    // which the callers reach only after the blocking read or export that waits for this very
    // release. The helper is taken by reference and must outlive the future; `held` is copied and
    // runs on the new thread.
    return std::async(std::launch::async, [&helper, held, together] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (held() < together && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Counted again after the loop, since the deadline may have ended it. The helper is
        // released in either case, so requests made one at a time give a false result after ten
        // seconds instead of a test that hangs.
        const bool all = held() >= together;
        helper.release();
        return all;
    });
}

} // namespace

// Each private slot is run by Qt Test as a test, and a slot named with `_data` supplies the rows
// that the test of the same name runs once each, read with QFETCH. QVERIFY and QCOMPARE return
// from the function on failure, so settings that reach beyond one test are put back by scope
// guards or by init(), not by lines at a test's end.
class TestDocumentExport : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test and each data row. The option dictionaries and the panel
    // hook are shared by the whole process: a stored resolution would change the sizes a later
    // test expects, and a hook left behind would hold references to the finished test's locals.
    void init()
    {
        sw::Defaults& defaults = sw::Defaults::standard();
        defaults.removeObjectForKey(options::kOptionsKey);
        defaults.removeObjectForKey(options::kJPEGOptionsKey);
        CCDDocument::setExportPanel({});
    }

    // ---- bitmaps

    void tiffOfLabel_data()
    {
        QTest::addColumn<double>("bleed");
        QTest::addColumn<bool>("cutMarks");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("marksShown");
        // The label is 120 points square, so the side in pixels is (120 + 2 * bleed) * dpi / 72:
        // with a bleed of 9 at 600 dpi, 138 * 600 / 72 = 1150. At 150 dpi the result is 287.5, and
        // the last row expects it rounded up to 288.
        QTest::newRow("bleed 9, marks, 600 dpi") << 9.0 << true << 600 << 1150 << true;
        QTest::newRow("bleed 9, no marks") << 9.0 << false << 600 << 1150 << false;
        QTest::newRow("no bleed") << 0.0 << false << 600 << 1000 << false;
        QTest::newRow("resolution 0 draws at 600") << 9.0 << false << 0 << 1150 << false;
        // A mark runs from the outer edge to 4.5 points before the corner, so its length is the
        // bleed less 4.5. A bleed of 3 leaves a negative length and one of 4.5 leaves zero; both
        // must give an image without marks though they were asked for.
        QTest::newRow("bleed 3 holds no mark") << 3.0 << true << 600 << 1050 << false;
        QTest::newRow("bleed 4.5 holds no mark") << 4.5 << true << 600 << 1075 << false;
        QTest::newRow("150 dpi") << 9.0 << true << 150 << 288 << true;
    }
    void tiffOfLabel()
    {
        QFETCH(double, bleed);
        QFETCH(bool, cutMarks);
        QFETCH(int, dpi);
        QFETCH(int, pixels);
        QFETCH(bool, marksShown);
        auto document = redLabel();
        CCDDocument::ExportRequest request;
        request.bleedsSize = bleed;
        request.printCutMarks = cutMarks;
        request.imageResolution = dpi;
        const QByteArray tiff = document->TIFFDataForComponents(request);
        QVERIFY(tiff.startsWith("II*") || tiff.startsWith("MM"));
        const QImage image = decoded(tiff);
        QCOMPARE(image.size(), QSize(pixels, pixels));
        // Pixels per point, with the same fallback to 600 that the export is expected to make for
        // a resolution of 0: 600 / 72 = 8.33.
        const double s = (dpi > 0 ? dpi : 600) / 72.0;
        QCOMPARE(dpiOf(image), dpi > 0 ? dpi : 600);
        QVERIFY(isRed(image, pixels / 2, pixels / 2));
        // Without a bleed there is no white margin, so the trim line is the image's edge and the
        // checks below have nothing to look at.
        if (bleed <= 0)
            return;
        // The bleed is white; each mark lies on a trim line, stopping 4.5 points from the corner.
        const int trim = int(bleed * s), outer = int((bleed - 1) * s);
        QVERIFY(isWhite(image, 1, 1));
        QVERIFY(isWhite(image, pixels / 2, 1));
        QCOMPARE(isMark(image, 1, trim, true), marksShown);                       // left, top trim line
        QCOMPARE(isMark(image, pixels - 2, pixels - 1 - trim, true), marksShown); // right, bottom
        QCOMPARE(isMark(image, trim, 1, false), marksShown);                      // top, left trim line
        QCOMPARE(isMark(image, pixels - 1 - trim, pixels - 2, false), marksShown);
        // Looks 4 points before the corner, inside the 4.5-point gap. With a bleed of 9 at 600 dpi
        // the mark ends at pixel 37.5 and the probe is at int(5 * 8.33) = 41. A bleed of 3 would
        // give a negative coordinate, so the narrow bleeds are left out.
        if (bleed > 4.5)
            QVERIFY(isWhite(image, int((bleed - 4) * s), trim)); // the gap before the corner
        QVERIFY(isWhite(image, outer, outer));
        // Nothing in the bleed off the trim lines.
        QVERIFY(isWhite(image, 1, pixels / 2 + int(10 * s)));
    }

    // Encodes the same bitmap a second time at a known quality and compares the bytes, which holds
    // as long as the document uses Qt's JPEG writer with no other settings. Factor 7 must equal
    // quality 70.
    void jpegQualityIsFactorTimesTen()
    {
        auto document = redLabel();
        CCDDocument::ExportRequest request;
        request.imageResolution = 150;
        const QImage bitmap = document->BitmapImageRepForComponents(request);
        // Writes into a QByteArray through a buffer, so no file is needed. The buffer must be open
        // for writing before the writer uses it.
        auto encode = [&](int quality) {
            QByteArray data;
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, "jpeg");
            writer.setQuality(quality);
            writer.write(bitmap);
            return data;
        };
        const QByteArray jpeg = document->JPEGDataForComponents(request, 7);
        QVERIFY(jpeg.startsWith("\xff\xd8"));
        QCOMPARE(jpeg, encode(70));
        // Shows that quality changes the bytes of this simple picture at all; without it, the
        // comparison above could pass with the factor ignored.
        QVERIFY(jpeg != encode(40));
        // 25 times ten is 250, past the top of the scale, and must act as 100.
        QCOMPARE(document->JPEGDataForComponents(request, 25), encode(100));
    }

    // A selection is exported at the extent of its own components, and the bleed in the request is
    // left aside. Were the 9 points added on both sides, 68 points at 150 dpi would give 142
    // pixels instead of 105.
    void selectionBitmapStatesItsOwnSize()
    {
        auto label = std::make_unique<CFTCDDocument>();
        label->setSize(118, 118);
        CFTFilledBasicShape* box = redBox(QRectF(30, 40, 50, 50));
        label->AddObject(box, 0, false);
        auto document = CCDDocument::withElement(std::move(label));
        // The request holds only the address of this vector, so the vector must live until the
        // rendering is done.
        const std::vector<CFTComponent*> selection{box};
        CCDDocument::ExportRequest request;
        request.components = &selection;
        request.bleedsSize = 9;
        request.imageResolution = 150;
        const QImage image = document->BitmapImageRepForComponents(request);
        QCOMPARE(image.size(), QSize(105, 105)); // 50 points at 150 dpi, rounded up
        QCOMPARE(dpiOf(image), 150);
        QVERIFY(isRed(image, 50, 50));
    }

    void nothingToRender_data()
    {
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("element");
        // The box column has two uses. A size of 0 x 0 asks for a selected shape without extent,
        // while -1 x -1 in the other rows means no selection at all, so that only the resolution
        // or the element number can be the cause of the refusal.
        QTest::newRow("selection without extent") << QRectF(10, 10, 0, 0) << 600 << 0;
        // 120 points at 100000 dpi is about 166667 pixels a side, some 2.8 * 10^10 in all, against
        // a limit of 2^28, which is about 2.7 * 10^8.
        QTest::newRow("more than 2^28 pixels") << QRectF(0, 0, -1, -1) << 100000 << 0;
        QTest::newRow("element past the end") << QRectF(0, 0, -1, -1) << 600 << 5;
    }
    void nothingToRender()
    {
        QFETCH(QRectF, box);
        QFETCH(int, dpi);
        QFETCH(int, element);
        auto document = redLabel();
        std::vector<CFTComponent*> selection;
        // QRectF calls both 0 x 0 and -1 x -1 invalid, so isValid() alone cannot tell the rows
        // apart. size().isNull() is true for 0 x 0 and false for -1 x -1, which lets only the
        // first one make a shape.
        if (box.isValid() || box.size().isNull()) {
            CFTFilledBasicShape* flat = redBox(box);
            document->ftDocument()->AddObject(flat, 0, false);
            selection.push_back(flat);
        }
        CCDDocument::ExportRequest request;
        // A null pointer asks for the whole element. An empty vector is not passed, as that would
        // be another request from the one these rows mean to test.
        request.components = selection.empty() ? nullptr : &selection;
        request.imageResolution = dpi;
        request.designElement = unsigned(element);
        QString why;
        QVERIFY(document->BitmapImageRepForComponents(request, &why).isNull());
        QVERIFY(!why.isEmpty());
        // Emptied before each further export, or the reason left by the last one would satisfy the
        // check for the next.
        why.clear();
        QVERIFY(document->TIFFDataForComponents(request, &why).isEmpty());
        QVERIFY(!why.isEmpty());
        // Leaves out the row with the huge resolution: the pixel limit is asked of the bitmap
        // exports, and nothing is claimed here about a PDF at that setting.
        if (dpi == 600) {
            why.clear();
            QVERIFY(document->PDFDataForComponents(request, &why).isEmpty());
            QVERIFY(!why.isEmpty());
        }
    }

    // ---- PDF

    void pdfOfLabel()
    {
        // The page is read back by outside programs. Where they are absent the test reports itself
        // as skipped, which keeps a machine without them from looking like a failure.
        if (!PdfReadBack::toolsAvailable())
            QSKIP("pdfinfo and pdftoppm are not installed");
        auto document = redLabel();
        CCDDocument::ExportRequest request;
        request.bleedsSize = 9;
        request.printCutMarks = true;
        const PdfReadBack pdf(document->PDFDataForComponents(request));
        QCOMPARE(pdf.info(QStringLiteral("Pages")), QStringLiteral("1"));
        QCOMPARE(pdf.info(QStringLiteral("Page size")), QStringLiteral("138 x 138 pts"));
        // 144 dpi makes two pixels of each point, so the 138-point page is 276 pixels wide and the
        // trim line, 9 points in, is at pixel 18. A mark covers pixels 0 to 9 along it: 4 is on
        // the mark, and 16 is past its end but before the label.
        const QImage page = pdf.page(1, 144);
        QCOMPARE(page.size(), QSize(276, 276));
        QVERIFY(isRed(page, 138, 138));
        QVERIFY(isWhite(page, 6, 6));
        QVERIFY(isBlack(page, 4, 18));  // a cut mark on the top trim line
        QVERIFY(isWhite(page, 16, 18)); // 4.5 points short of the corner
    }

    // A shadow goes into the PDF as its coverage (the soft mask) under one flat
    // colour, stored losslessly. Read back it shows the shadow's colour faded
    // by its coverage, where the bitmap export draws it (within the half pixel
    // by which the two renderers may place an image).
    void pdfShadowIsAFlatColourUnderItsCoverage()
    {
        if (!PdfReadBack::toolsAvailable())
            QSKIP("pdfinfo and pdftoppm are not installed");
        auto label = std::make_unique<CFTCDDocument>();
        label->setDocumentType(kDocumentLabel);
        label->setSize(120, 120);
        CFTFilledBasicShape* shape = redBox(QRectF(30, 30, 50, 40));
        shape->setType(kCompCircle);
        shape->SetHasShadow(true);
        shape->SetShadowOffset(6, -6);
        shape->SetShadowBlurRadius(8);
        // The shadow's opacity is 0.7, so over white its red and green go no lower than about 255
        // * 0.3 = 76 while blue stays at 255. The pixel checks below rest on this: red falls with
        // coverage, blue does not.
        const CDDColor blue(0, 0, 1, 0.7);
        shape->SetShadowColor(&blue);
        label->AddObject(shape, 0, false);
        const auto document = CCDDocument::withElement(std::move(label));
        CCDDocument::ExportRequest request;
        const QByteArray data = document->PDFDataForComponents(request);
        // Looks for the mask's key in the raw bytes, so it depends on the writer leaving the
        // object dictionaries uncompressed.
        QVERIFY(data.contains("/SMask"));
        // Set only now, after the PDF was made: it is for the bitmap, which must come out at the
        // same two pixels to a point as the page read back at 144 dpi, or the two could not be
        // compared pixel by pixel.
        request.imageResolution = 144;
        const QImage bitmap =
            document->BitmapImageRepForComponents(request).convertToFormat(QImage::Format_RGB32);
        const QImage page = PdfReadBack(data).page(1, 144).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(page.size(), bitmap.size());
        // Right of the shape's outline (161 pixels) the page is shadow on white.
        int shadowed = 0;
        for (int y = 40; y < 180; ++y) {
            for (int x = 166; x < 200; ++x) {
                const QColor a(page.pixel(x, y));
                // Red above 250 is bare or almost bare paper and tells nothing about the shadow,
                // so it is neither checked nor counted.
                if (a.red() > 250)
                    continue;
                ++shadowed;
                // A flat blue faded over white keeps blue near 255 and lowers red and green by the
                // same amount. Colour noise from lossy compression, or a shadow blended with
                // another colour, would break one of the two conditions.
                QVERIFY2(a.blue() >= 252 && std::abs(a.red() - a.green()) <= 2,
                         qPrintable(QStringLiteral("%1,%2 is %3").arg(x).arg(y).arg(a.name())));
                // Takes the smallest difference in red among the nine bitmap pixels around this
                // one, which allows for the shift between the renderers. Red alone will do, since
                // green was just found to follow it. The loop bounds keep the neighbours inside
                // the 240-pixel image.
                int nearest = 255;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        nearest = std::min(nearest, std::abs(a.red() - qRed(bitmap.pixel(x + dx, y + dy))));
                QVERIFY2(nearest <= 3, qPrintable(QStringLiteral("%1,%2 is %3 in the PDF, %4 in the bitmap")
                                                      .arg(x)
                                                      .arg(y)
                                                      .arg(a.name(), QColor(bitmap.pixel(x, y)).name())));
            }
        }
        // Guards against an empty success: with no shadow on the page, each pixel would be passed
        // over above and nothing would have been compared. The area holds 34 * 140 = 4760 pixels.
        QVERIFY(shadowed > 500);
    }

    // A picture that fades to transparent is exported as the screen shows it:
    // the PDF writer would make the fade opaque, so the fade alone goes in as
    // pixels with its transparency; an opaque gradient stays vectors.
    void pdfKeepsAPicturesFade_data() { fadecheck::rows(); }
    void pdfKeepsAPicturesFade()
    {
        // The form travels as an int in the row and is cast back to the enum; `asPixels` says
        // whether that form's sun should reach the PDF as an image or stay vectors.
        QFETCH(int, form);
        QFETCH(bool, asPixels);
        if (!PdfReadBack::toolsAvailable())
            QSKIP("pdfinfo and pdftoppm are not installed");
        if (!fadecheck::canMake(fadecheck::Form(form)))
            QSKIP("rsvg-convert is not installed");
        auto label = std::make_unique<CFTCDDocument>();
        label->setDocumentType(kDocumentLabel);
        label->setSize(120, 120);
        const auto picture = fadecheck::sun(fadecheck::Form(form));
        QVERIFY(picture);
        fadecheck::paint(label.get(), picture);
        const auto document = CCDDocument::withElement(std::move(label));
        const double dpi = 144;
        CCDDocument::ExportRequest request;
        request.imageResolution = int(dpi);
        const PdfReadBack pdf(document->PDFDataForComponents(request));
        const QImage page = pdf.page(1, int(dpi)).convertToFormat(QImage::Format_RGB32);
        // The reference is drawn from the document that was exported, at the resolution the page
        // is read back at, so both images have the same pixel grid.
        const QImage screen = fadecheck::onScreen(document->ftDocument(), dpi);
        QCOMPARE(page.size(), screen.size());
        const QRectF sun = fadecheck::sunRect(QSizeF(120, 120));
        // Checks the sample before the PDF: the screen itself must show a fade in exactly those
        // rows that expect pixels. Otherwise a sample drawn without its fade would make the
        // comparison below meaningless.
        QCOMPARE(fadecheck::fadesIntoTheSky(screen, sun, dpi), asPixels);
        const fadecheck::Difference difference = fadecheck::compare(screen, page, QPoint(), sun, dpi);
        QVERIFY2(difference.worst <= 12, qPrintable(difference.where));
        // The fade goes in at the resolution it needs, never more than the export's.
        const QList<int> ppi = pdf.imageResolutions();
        QCOMPARE(!ppi.isEmpty(), asPixels);
        for (int value : ppi)
            QVERIFY2(value <= int(dpi) + 1, qPrintable(QString::number(value)));
    }

    // Only the fade of a photo's picture goes in as pixels, small beside the
    // photo, however fine the export: the PDF is at most twice that of the
    // same picture with an opaque sun, which the writer keeps as vectors; and
    // its sun still fades into the photo as the screen shows it.
    void pdfOfAFadingPhotoStaysSmall()
    {
        if (!PdfReadBack::toolsAvailable())
            QSKIP("pdfinfo and pdftoppm are not installed");
        const double dpi = 144;
        // Makes the same label with a fading or an opaque sun and returns its PDF. QVERIFY cannot
        // be used here, since it returns without a value; an unreadable picture gives an empty
        // array, which is checked after both calls.
        auto export_ = [&](bool fades, QImage* screen) {
            auto label = std::make_unique<CFTCDDocument>();
            label->setDocumentType(kDocumentLabel);
            label->setSize(120, 120);
            const auto picture = sw::Image::fromData(fadecheck::photoUnderSunSvg(fades));
            if (!picture)
                return QByteArray();
            fadecheck::paint(label.get(), picture);
            const auto document = CCDDocument::withElement(std::move(label));
            // Drawn while the document still exists, as it ends with this lambda. The opaque
            // export passes null, since only its byte count is used.
            if (screen)
                *screen = fadecheck::onScreen(document->ftDocument(), dpi);
            CCDDocument::ExportRequest request;
            // The export is at 600 dpi, where pixels cost most, while the comparison is done at
            // 144. Storing the whole page as an image at 600 dpi would be 1000 x 1000 pixels and
            // put the size limit to the test.
            request.imageResolution = 600;
            return document->PDFDataForComponents(request);
        };
        QImage screen;
        const QByteArray fading = export_(true, &screen), opaque = export_(false, nullptr);
        QVERIFY(!fading.isEmpty() && !opaque.isEmpty());
        QVERIFY2(fading.size() <= 2 * opaque.size(),
                 qPrintable(QStringLiteral("%1 bytes, opaque %2").arg(fading.size()).arg(opaque.size())));
        const PdfReadBack pdf(fading);
        const QImage page = pdf.page(1, int(dpi)).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(page.size(), screen.size());
        const QRectF sun = fadecheck::sunRect(QSizeF(120, 120));
        QVERIFY(fadecheck::fadesIntoTheSky(screen, sun, dpi));
        // Uses the error averaged over the sun's area, not the worst pixel as in
        // pdfKeepsAPicturesFade, so a few pixels that the two renderers place differently along
        // the photo's detail do not decide the result.
        const double rmse = fadecheck::rmse(screen, page, sun, dpi);
        QVERIFY2(rmse <= 0.04, qPrintable(QString::number(rmse)));
    }

    // The boxes cover (10, 20) to (40, 50) and (60, 40) to (80, 90), so the union starts at (10,
    // 20) and is 70 x 70. At 72 dpi a page pixel is one point, and adding (10, 20) to it gives the
    // spot on the label: (60, 60) is (70, 80), inside the second box.
    void pdfOfSelectionSpansItsUnion()
    {
        if (!PdfReadBack::toolsAvailable())
            QSKIP("pdfinfo and pdftoppm are not installed");
        auto document = redLabel();
        CFTFilledBasicShape* a = redBox(QRectF(10, 20, 30, 30));
        CFTFilledBasicShape* b = redBox(QRectF(60, 40, 20, 50));
        document->ftDocument()->AddObject(a, 0, false);
        document->ftDocument()->AddObject(b, 0, false);
        const std::vector<CFTComponent*> selection{a, b};
        CCDDocument::ExportRequest request;
        request.components = &selection;
        const PdfReadBack pdf(document->PDFDataForComponents(request));
        QCOMPARE(pdf.info(QStringLiteral("Page size")), QStringLiteral("70 x 70 pts"));
        const QImage page = pdf.page(1, 72);
        QVERIFY(isRed(page, 5, 5));    // a's middle
        QVERIFY(isRed(page, 60, 60));  // b's lower part
        QVERIFY(isWhite(page, 60, 5)); // between them: the label's fill is not part of the selection
    }

    // ---- the disc printers' picture

    void discPicture_data()
    {
        QTest::addColumn<QSizeF>("label");
        // QSizeF() is -1 x -1, so isEmpty() is true for it and the test puts the element's own
        // size in its place. That size is known only once the document exists.
        QTest::newRow("the element's size") << QSizeF();
        QTest::newRow("a smaller label, centred") << QSizeF(300, 300);
    }
    void discPicture()
    {
        QFETCH(QSizeF, label);
        auto document = std::make_unique<CCDDocument>(); // a disc label
        CFTCDDocument* disc = document->ftDocument();
        const double W = disc->getWidth(), H = disc->getHeight();
        disc->AddObject(redBox(QRectF(0, 0, W, H / 2)), 0, false); // the top half
        const QSizeF size = label.isEmpty() ? QSizeF(W, H) : label;
        CCDDocument::ExportRequest request;
        request.imageResolution = 300;
        request.bleedsSize = 9; // not used
        // The rectangle starts at (50, 50), yet the hole is expected in the middle of the picture:
        // only its size counts, and its origin must not shift the drawing.
        const QImage image = document->BMPDataForComponents(request, QRectF(QPointF(50, 50), size));
        const double s = 300 / 72.0;
        // Each side is rounded to the nearest pixel. The 300-point label at 300 dpi gives 300 *
        // 300 / 72 = 1250.
        QCOMPARE(image.size(),
                 QSize(int(std::lround(size.width() * s)), int(std::lround(size.height() * s))));
        const int cx = image.width() / 2, cy = image.height() / 2;
        QVERIFY(isWhite(image, cx, cy)); // the hole, on the picture's centre
        // Mirrored: the top half is drawn at the bottom.
        const int ring = int(std::lround(std::min(size.width(), W) * s * 0.35));
        QVERIFY(isRed(image, cx, cy + ring));
        QVERIFY(isWhite(image, cx, cy - ring));
        // The bottom left corner is on the side where red is drawn, so white there shows that the
        // colour is cut at the disc's edge. It is asked only of the full-size picture.
        if (label.isEmpty())
            QVERIFY(isWhite(image, 2, image.height() - 2)); // outside the disc
        // An element number the document does not have must give a null image, as nothingToRender
        // expects of the other exports.
        request.designElement = 3;
        QVERIFY(document->BMPDataForComponents(request, QRectF(0, 0, W, H)).isNull());
    }

    // ---- pictures an output would leave out

    // A picture its reader refused before the output came (on the window's thread it is drawn nowhere)
    // is named to the user, with why, before the output is made: Cancel makes nothing, and the output's
    // maker says nothing more; made all the same, the output is written.
    void outputsNameAPictureLeftOut_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("made");
        for (const char* output : {"PDF", "TIFF", "disc picture"})
            for (bool made : {false, true})
                QTest::addRow("%s, %s", output, made ? "made all the same" : "cancelled") << output << made;
    }
    void outputsNameAPictureLeftOut()
    {
        QFETCH(QString, output);
        QFETCH(bool, made);
        const sw::test::AsTheWindow window;
        const QString turbulence = sw::test::fixturePath(QStringLiteral("outside/turbulence.svg"));
        auto document = std::make_unique<CCDDocument>();
        CFTCDDocument* disc = document->ftDocument();
        CFTPicture* picture = pictureOf(turbulence, QRectF(40, 40, 100, 100));
        disc->AddObject(picture, 0, false);
        // The image is taken out of the picture object's data to follow its loading. The two
        // conditions belong together: the reader must have finished, and its answer must be a
        // refusal. Exporting earlier would test a picture still being read, which is another case.
        const std::shared_ptr<sw::Image> image = picture->GetObjectData().value<std::shared_ptr<sw::Image>>();
        QVERIFY(image && image->waitForLook(QString()) && !image->isValid());
        std::vector<sw::PictureOutput::LeftOut> named;
        // The hook stands in for the question to the user: what it is handed is kept for the
        // checks, and what it returns is the answer, true to go on and false to cancel.
        sw::PictureOutput::setConfirmation(
            [&](const std::vector<sw::PictureOutput::LeftOut>& leftOut, const QString&) {
                named = leftOut;
                return made;
            });
        // The hook is shared by the process and refers to `named` and `made`. The guard is
        // declared after `named`, so it is destroyed first and the hook is gone before what it
        // refers to, also when a check below returns early.
        const auto unconfirmed = qScopeGuard([] { sw::PictureOutput::setConfirmation({}); });
        CCDDocument::ExportRequest request;
        request.imageResolution = 72;
        QString error;
        bool written = false;
        if (output == QLatin1String("PDF"))
            written = !document->PDFDataForComponents(request, &error).isEmpty();
        else if (output == QLatin1String("TIFF"))
            written = !document->TIFFDataForComponents(request, &error).isEmpty();
        else
            written = !document
                           ->BMPDataForComponents(request, QRectF(0, 0, disc->getWidth(), disc->getHeight()),
                                                  &error)
                           .isNull();
        QCOMPARE(named.size(), size_t(1));
        QCOMPARE(named.front().picture, QStringLiteral("turbulence.svg"));
        QVERIFY2(named.front().why.contains(QStringLiteral("work to draw")), qPrintable(named.front().why));
        QCOMPARE(written, made);
        // A cancelled output leaves the fixed cancellation text in the error, which lets the
        // caller tell the user's choice from a failure. An output that goes ahead with a picture
        // missing leaves no error.
        QCOMPARE(error, made ? QString() : sw::PictureOutput::cancellation());
    }

    // A package whose picture turns out damaged when it is read, while the export waits for it, the
    // backup of its folder beside it whole: the export draws the backup's picture, and names no
    // picture as left out.
    void anExportOfAPackageWithABackupNamesNoPicture_data()
    {
        QTest::addColumn<QString>("output");
        QTest::newRow("PDF") << "PDF";
        QTest::newRow("TIFF") << "TIFF";
    }
    void anExportOfAPackageWithABackupNamesNoPicture()
    {
        QFETCH(QString, output);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Cover.slvdoc"));
        const QString picture = folder.filePath(QStringLiteral("art.svg"));
        {
            QFile file(picture);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Its own bytes: no answer kept by an earlier run covers it.
            file.write(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\">"
                                      "<rect width=\"30\" height=\"20\" fill=\"red\"/><!-- %1 %2 --></svg>")
                           .arg(output)
                           .arg(QDateTime::currentMSecsSinceEpoch())
                           .toUtf8());
        }
        {
            const sw::test::AsTheWindow window;
            CCDDocument made;
            made.ftDocument()->AddObject(pictureOf(picture, QRectF(20, 20, 60, 40)), 0, false);
            // False makes writeToPath write a package, that is a folder in which the picture is a
            // file of its own. A flat file would leave no picture on disk to damage.
            sw::Defaults::standard().setBool(false, QStringLiteral("FTSaveAsFile"));
            QVERIFY2(made.writeToPath(path), qPrintable(made.lastError()));
        }
        const auto flat =
            qScopeGuard([] { sw::Defaults::standard().removeObjectForKey(QStringLiteral("FTSaveAsFile")); });
        // The name that the picture gets inside the package is not assumed but found by listing,
        // and exactly one SVG must be there before its name is used below.
        const QStringList items = QDir(path).entryList({QStringLiteral("*.svg")}, QDir::Files);
        QCOMPARE(items.size(), 1);
        const QString backup = folder.filePath(QStringLiteral("Cover~.slvdoc"));
        // The copy must be made before the file is damaged below. It keeps the same file name, and
        // the folder's name is the document's with a tilde before the extension.
        QVERIFY(QDir().mkpath(backup) &&
                QFile::copy(path + u'/' + items.front(), backup + u'/' + items.front()));
        {
            QFile damaged(path + u'/' + items.front());
            QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
            damaged.write(
                QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\">"
                               "<!-- %1 --><rect")
                    .arg(output)
                    .toUtf8());
        }

        const sw::test::AsTheWindow window;
        // Its file read when the export waits for it: refused then, as the damaged file is.
        sw::test::HeldHelper helper([](const sw::PictureProtocol::Request& request) {
            if (request.op != sw::PictureProtocol::Op::Open || request.bytes.contains("</svg>"))
                return sw::test::redPicture(request);
            sw::PictureProtocol::Reply reply;
            reply.reason = QStringLiteral("the SVG picture cannot be read: Premature end of document.");
            return reply;
        });
        // Runs when the export starts to wait for a picture. Only then is the helper let go, so
        // the damage comes to light in the middle of the export and not while the document is
        // read. It then polls until the wait is over and returns true.
        sw::PictureWork::setWaiter([&helper](const sw::PictureWork::Wait& wait) {
            helper.release();
            while (!wait.done())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return true;
        });
        // Declared after the helper and so destroyed before it. In the other order the waiter
        // would, for a moment, refer to a helper that no longer exists.
        const auto plainly = qScopeGuard([] { sw::PictureWork::setWaiter({}); });
        CCDDocument document;
        QVERIFY2(document.readFromPath(path), qPrintable(document.lastError()));
        std::vector<sw::PictureOutput::LeftOut> named;
        sw::PictureOutput::setConfirmation(
            [&](const std::vector<sw::PictureOutput::LeftOut>& leftOut, const QString&) {
                named = leftOut;
                return true;
            });
        const auto unconfirmed = qScopeGuard([] { sw::PictureOutput::setConfirmation({}); });
        CCDDocument::ExportRequest request;
        request.imageResolution = 72;
        QString error;
        const QByteArray data = output == QLatin1String("PDF")
                                    ? document.PDFDataForComponents(request, &error)
                                    : document.TIFFDataForComponents(request, &error);
        QVERIFY2(!data.isEmpty(), qPrintable(error));
        // Collected only for the failure message, so that a failed run shows which picture was
        // named and why.
        QStringList names;
        for (const sw::PictureOutput::LeftOut& left : named)
            names << left.picture + QStringLiteral(": ") + left.why;
        QVERIFY2(named.empty(), qPrintable(names.join(u'\n')));
        // The backup's picture, drawn.
        if (output == QLatin1String("TIFF"))
            QVERIFY(isRed(decoded(data), 50, 40));
    }

    // Without a window (a process that only exports), a document's pictures are asked for together:
    // its reading asks for their looks at once, and its export for their vectors, none waited for
    // before the next is asked.
    void picturesWithoutAWindowAreAskedTogether()
    {
        constexpr int kPictures = 3;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("three.slvdoc"));
        {
            // Limited to this block: the document is made as the window would make it, while the
            // reading and the export further down must run without one.
            const sw::test::AsTheWindow window;
            CCDDocument made;
            for (int i = 0; i < kPictures; ++i) {
                const QString file = folder.filePath(QStringLiteral("%1.svg").arg(i));
                QFile out(file);
                QVERIFY(out.open(QIODevice::WriteOnly));
                // Each file gets its own colour, #102030, #102031 and #102032, padded to six hex
                // digits. Were the bytes the same, one answer could serve for all three and the
                // helper might be asked just once.
                out.write(
                    QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\">"
                                   "<rect width=\"30\" height=\"20\" fill=\"#%1\"/></svg>")
                        .arg(0x102030 + i, 6, 16, QLatin1Char('0'))
                        .toUtf8());
                // Closed before the picture is made from it, as the bytes may still be in QFile's
                // buffer and the file on disk empty or cut short.
                out.close();
                made.ftDocument()->AddObject(pictureOf(file, QRectF(10 + 40 * i, 10, 30, 20)), 0, false);
            }
            sw::Defaults::standard().setBool(false, QStringLiteral("FTSaveAsFile"));
            QVERIFY2(made.writeToPath(path), qPrintable(made.lastError()));
        }
        const auto flat =
            qScopeGuard([] { sw::Defaults::standard().removeObjectForKey(QStringLiteral("FTSaveAsFile")); });
        // Nothing known of them: the reading asks the helper.
        sw::PictureCache::clear();
        CCDDocument document;
        {
            sw::test::HeldHelper helper(&sw::test::redPicture, sw::test::HeldHelper::Holds::Everything);
            // Started before the reading, which waits for the helper and so could not start it
            // afterwards. It is declared after the helper on purpose: the destructor of a future
            // from std::async waits for its thread, so even an early return ends that thread
            // before the helper is gone.
            std::future<bool> looks = releasedWhenHeld(
                helper, [&helper] { return helper.opened(); }, kPictures);
            QVERIFY2(document.readFromPath(path), qPrintable(document.lastError()));
            QVERIFY(looks.get());
        }
        // A fresh helper, so its counts begin at zero and the requests answered while reading are
        // not mistaken for those of the export. This one counts requests other than opening.
        sw::test::HeldHelper helper(&sw::test::redPicture, sw::test::HeldHelper::Holds::Everything);
        std::future<bool> vectors = releasedWhenHeld(
            helper, [&helper] { return helper.otherwise(); }, kPictures);
        QString error;
        const QByteArray pdf = document.PDFDataForComponents({}, &error);
        QVERIFY(vectors.get());
        QVERIFY2(!pdf.isEmpty(), qPrintable(error));
    }

    // ---- random patterns and picture placement

    void randomPatternsCycle()
    {
        auto document = redLabel();
        // The position in the cycle is static, shared by all documents, so patterns made earlier
        // would otherwise shift the numbers expected below.
        CCDDocument::resetRandomImageCycle();
        QList<int> used;
        for (int i = 0; i < 4; ++i) {
            const std::shared_ptr<sw::Image> image = document->createRandomImageWithSize(QSizeF());
            QVERIFY(image);
            QVERIFY(!image->isBitmap());
            QCOMPARE(image->size(), QSizeF(120, 120));
            // Read after each call, so the list holds the position the call left behind. Starting
            // from zero, four calls give 1, 2, 0, 1: three positions, then round again.
            used.append(CCDDocument::randomImageCycle());
        }
        QCOMPARE(used, QList<int>({1, 2, 0, 1}));
        QCOMPARE(document->createRandomImageWithSize(QSizeF(30, 40))->size(), QSizeF(30, 40));
        // QSizeF() above is -1 x -1 and means that no size was given, which falls back to the
        // label's 120 x 120. A width of 0 is a size that was given, and it must yield no image
        // rather than the fallback.
        QVERIFY(!document->createRandomImageWithSize(QSizeF(0, 40))); // a size given, but nothing to draw
    }

    void imageRectForImage_data()
    {
        QTest::addColumn<QSizeF>("image");
        QTest::addColumn<QRectF>("container");
        QTest::addColumn<QRectF>("placed");
        // The result is relative to the container: its origin of (5, 5) does not appear in it.
        // Each side is limited to the container's separately, and what is left over is split
        // evenly, so the image is centred.
        QTest::newRow("larger both ways")
            << QSizeF(300, 200) << QRectF(5, 5, 150, 100) << QRectF(0, 0, 150, 100);
        QTest::newRow("smaller, centred")
            << QSizeF(50, 20) << QRectF(9, 9, 150, 100) << QRectF(50, 40, 50, 20);
        // Only the height exceeds the container: it is cut from 80 to 60 while the width stays
        // 100, so the proportions are not kept. The free width of 50 gives an x of 25.
        QTest::newRow("narrower") << QSizeF(100, 80) << QRectF(0, 0, 150, 60) << QRectF(25, 0, 100, 60);
        QTest::newRow("lower") << QSizeF(200, 40) << QRectF(0, 0, 150, 60) << QRectF(0, 10, 150, 40);
        // The image is wide and the container tall, so the container counts as 100 x 60. The
        // offsets are then (100 - 40) / 2 = 30 and (60 - 20) / 2 = 20. A square container, as in
        // the next row, has no orientation to differ.
        QTest::newRow("orientations differ: container turned")
            << QSizeF(40, 20) << QRectF(0, 0, 60, 100) << QRectF(30, 20, 40, 20);
        QTest::newRow("square container fits either")
            << QSizeF(20, 40) << QRectF(0, 0, 100, 100) << QRectF(40, 30, 20, 40);
    }
    void imageRectForImage()
    {
        QFETCH(QSizeF, image);
        QFETCH(QRectF, container);
        QFETCH(QRectF, placed);
        auto document = redLabel();
        QCOMPARE(document->imageRectForImage(image, container), placed);
    }

    // ---- options and the export

    void optionsReadBack_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<double>("bleed");
        QTest::addColumn<int>("resolution");
        QTest::addColumn<double>("compression");
        QTest::newRow("as stored") << QVariantMap{{"BleedsSize", 12.5},
                                                  {"Resolution", 300},
                                                  {"CompressionFactor", 4.0}}
                                   << 12.5 << 300 << 4.0;
        // A resolution of 0 and an absent one both read as 600. An absent factor reads as 7 and an
        // absent bleed as 0, which is what the columns of the other rows rely on where they leave
        // a key out.
        QTest::newRow("resolution 0") << QVariantMap{{"Resolution", 0}} << 0.0 << 600 << 7.0;
        QTest::newRow("resolution absent") << QVariantMap{{"BleedsSize", 9.0}} << 9.0 << 600 << 7.0;
        // Values out of range are brought to the nearest limit, not replaced by the default: 25
        // becomes 10 and -3 becomes 0. The bleed is held between 0 and 72 points in the same way,
        // while text that is no number reads as 0.
        QTest::newRow("factor above 10") << QVariantMap{{"CompressionFactor", 25.0}} << 0.0 << 600 << 10.0;
        QTest::newRow("factor below 0") << QVariantMap{{"CompressionFactor", -3.0}} << 0.0 << 600 << 0.0;
        QTest::newRow("bleed past an inch") << QVariantMap{{"BleedsSize", 500.0}} << 72.0 << 600 << 7.0;
        QTest::newRow("negative bleed") << QVariantMap{{"BleedsSize", -4.0}} << 0.0 << 600 << 7.0;
        QTest::newRow("text values") << QVariantMap{{"BleedsSize", QStringLiteral("nonsense")}} << 0.0 << 600
                                     << 7.0;
    }
    void optionsReadBack()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(double, bleed);
        QFETCH(int, resolution);
        QFETCH(double, compression);
        // Written straight into the defaults, bypassing options::store, so that values which are
        // absent, out of range or of the wrong type reach the reading code as a damaged preference
        // would.
        sw::Defaults::standard().setObject(stored, options::kJPEGOptionsKey);
        const options::Settings settings = options::settingsForType(options::kJPEGType);
        QCOMPARE(settings.bleedsSize, bleed);
        QCOMPARE(settings.resolution, resolution);
        QCOMPARE(settings.compressionFactor, compression);
    }

    void unitLimitsAreNumbers_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("increment");
        QTest::addColumn<double>("maximum");
        // The three maxima are the same length, one inch: 25.4 millimetres, 1 inch and 72 points.
        QTest::newRow("millimetres") << 0 << 1.0 << 25.4;
        QTest::newRow("inches") << 1 << 0.125 << 1.0;
        QTest::newRow("points") << 2 << 1.0 << 72.0;
    }
    void unitLimitsAreNumbers()
    {
        QFETCH(int, unit);
        QFETCH(double, increment);
        QFETCH(double, maximum);
        options::UnitLimits limits;
        QVERIFY(options::limitsForUnit(unit, &limits));
        QCOMPARE(limits.increment, increment);
        QCOMPARE(limits.maximum, maximum);
        QCOMPARE(limits.minimum, 0.001);
        // An unknown unit must be reported by the return value; what the limits then hold is not
        // checked.
        QVERIFY(!options::limitsForUnit(7, &limits));
    }

    // The name and the format chosen in the export panel, and what is written where.
    void exportNameKeepsItsFormat_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("type");
        const QString pdf = options::kPDFType, tiff = options::kTIFFType, jpeg = options::kJPEGType;
        // An extension that belongs to one of the formats decides the type, even against the
        // format chosen in the panel. Only a name without such an extension follows the panel, and
        // it gets that format's extension added.
        QTest::newRow("no extension: the format's") << "/d/cover" << tiff << "/d/cover.tiff" << tiff;
        QTest::newRow("the format's own") << "/d/cover.tiff" << tiff << "/d/cover.tiff" << tiff;
        QTest::newRow("its other extension") << "/d/cover.TIF" << tiff << "/d/cover.TIF" << tiff;
        QTest::newRow("a JPEG name under TIFF is JPEG") << "/d/export.jpg" << tiff << "/d/export.jpg" << jpeg;
        QTest::newRow("a JPEG name, any case") << "/d/export.JPEG" << pdf << "/d/export.JPEG" << jpeg;
        QTest::newRow("a PDF name under JPEG is PDF") << "/d/export.pdf" << jpeg << "/d/export.pdf" << pdf;
        QTest::newRow("a TIFF name under PDF is TIFF") << "/d/export.tif" << pdf << "/d/export.tif" << tiff;
        QTest::newRow("another extension keeps it and adds")
            << "/d/cover.v2" << jpeg << "/d/cover.v2.jpg" << jpeg;
        // The dot already there is used, so the result is not "cover..pdf".
        QTest::newRow("a name ending in a dot") << "/d/cover." << pdf << "/d/cover.pdf" << pdf;
        // The leading dot makes this a name without an extension, so ".jpg" does not make it a
        // JPEG. In the same way the dot in the folder "photos.jpg", two rows down, is not looked
        // at.
        QTest::newRow("a hidden file's name") << "/d/.jpg" << tiff << "/d/.jpg.tiff" << tiff;
        QTest::newRow("a folder's path is no name") << "/d/exports/" << pdf << "/d/exports/" << pdf;
        QTest::newRow("a folder with a dot")
            << "/d/photos.jpg/cover" << pdf << "/d/photos.jpg/cover.pdf" << pdf;
    }
    void exportNameKeepsItsFormat()
    {
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        QFETCH(QString, path);
        QFETCH(QString, type);
        const options::NamedExport named = options::nameWithType(typed, chosen);
        QCOMPARE(named.path, path);
        QCOMPARE(named.type, type);
    }

    // Each format's extensions name it alone, and its writer writes what they say.
    void eachFormatWritesWhatItsExtensionsSay()
    {
        auto document = redLabel();
        const QMimeDatabase mime;
        // Gathers the extensions of the formats seen so far, across the outer loop, so one claimed
        // by two formats is found whatever the case of its letters.
        QStringList named;
        for (const sw::ExportFormat& format : sw::exportFormats()) {
            QVERIFY2(!format.extensions.isEmpty(), qPrintable(format.name));
            const QByteArray data = document->dataRepresentationOfType(format.type);
            // The type is told from the bytes here and from the name alone further down, where
            // MatchExtension keeps the database from looking at a file. The two must agree for
            // each extension.
            const QString written = mime.mimeTypeForData(data).name();
            for (const QString& extension : format.extensions) {
                QVERIFY2(!named.contains(extension, Qt::CaseInsensitive), qPrintable(extension));
                named << extension;
                QCOMPARE(options::typeForExtension(extension.toUpper()), format.type);
                QCOMPARE(
                    mime.mimeTypeForFile(QStringLiteral("cover.") + extension, QMimeDatabase::MatchExtension)
                        .name(),
                    written);
            }
            // The first extension in a format's list is the one added to a bare name, so the order
            // of that list matters.
            QCOMPARE(options::nameWithType(QStringLiteral("/d/cover"), format.type).path,
                     QStringLiteral("/d/cover.") + format.extensions.first());
        }
    }

    void dataRepresentation_data()
    {
        QTest::addColumn<bool>("exporting");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QSize>("pixels");
        QTest::newRow("not exporting: no bleed, 600 dpi") << false << options::kTIFFType << QSize(1000, 1000);
        QTest::newRow("TIFF: 9-pt bleeds at 600 dpi") << true << options::kTIFFType << QSize(1150, 1150);
        QTest::newRow("JPEG: no bleeds at 150 dpi") << true << options::kJPEGType << QSize(250, 250);
    }
    void dataRepresentation()
    {
        QFETCH(bool, exporting);
        QFETCH(QString, type);
        QFETCH(QSize, pixels);
        auto document = redLabel();
        QByteArray data;
        if (exporting) {
            // The data is asked for from inside the panel hook because the document counts as
            // exporting only during saveDocumentTo, and only then do the export options apply.
            // Outside it, the same TIFF has no bleed: 1000 pixels instead of 1150.
            CCDDocument::setExportPanel(
                [&](QObject*, const sw::ExportPanelRequest&) -> std::optional<sw::ExportChoice> {
                    data = document->dataRepresentationOfType(type);
                    // No choice means that the panel was cancelled, so nothing is written to disk.
                    // The bytes were already taken, and the result of saveDocumentTo is of no
                    // interest here.
                    return std::nullopt;
                });
            document->saveDocumentTo();
        } else {
            data = document->dataRepresentationOfType(type);
        }
        const QImage image = decoded(data);
        QCOMPARE(image.size(), pixels);
    }

    void firstExportWritesBothDictionaries()
    {
        auto document = redLabel();
        QTemporaryDir folder;
        sw::ExportPanelRequest asked;
        QObject* askedFor = nullptr;
        CCDDocument::setExportPanel([&](QObject* owner, const sw::ExportPanelRequest& request) {
            // Copied, not referred to, because the checks run after the panel has returned and the
            // request need not live that long.
            asked = request;
            askedFor = owner;
            return std::optional<sw::ExportChoice>(
                {folder.filePath(QStringLiteral("label.tiff")), options::kTIFFType});
        });
        QVERIFY(document->saveDocumentTo());
        QCOMPARE(askedFor, document.get());
        const sw::Defaults& defaults = sw::Defaults::standard();
        // init() removed both dictionaries, so what is found here was put there by this export.
        // The JPEG options are filled in as well, although the export was a TIFF.
        QCOMPARE(defaults.dictionaryForKey(options::kOptionsKey),
                 options::defaultsForKey(options::kOptionsKey));
        QCOMPARE(
            defaults.dictionaryForKey(options::kJPEGOptionsKey).value(options::kCompressionFactor).toDouble(),
            7.0);
        QCOMPARE(asked.types, QStringList({options::kPDFType, options::kTIFFType, options::kJPEGType}));
        QCOMPARE(asked.name, document->displayName());
        const QImage written(folder.filePath(QStringLiteral("label.tiff")));
        QCOMPARE(written.size(), QSize(1150, 1150));
        // The exporting state must end with the call, or the document's later output would go on
        // using the export options, as dataRepresentation shows.
        QVERIFY(!document->isExporting());
        QVERIFY(document->fileName().isEmpty()); // the document keeps its own file
    }

    void bleedsOffExportsTheElementsSize()
    {
        // Stored for TIFF but exported as PDF: the two share one dictionary, and JPEG has its own.
        // The bleed of 9 points stays stored while bleeds are off, and the page must still be 120
        // points wide, not 138.
        options::store(options::kTIFFType, {9.0, true, false, 300, 0.0});
        auto document = redLabel();
        QByteArray data;
        CCDDocument::setExportPanel([&](QObject*, const sw::ExportPanelRequest&) {
            data = document->dataRepresentationOfType(options::kPDFType);
            return std::optional<sw::ExportChoice>();
        });
        document->saveDocumentTo();
        if (!PdfReadBack::toolsAvailable())
            QSKIP("pdfinfo is not installed");
        QCOMPARE(PdfReadBack(data).info(QStringLiteral("Page size")), QStringLiteral("120 x 120 pts"));
    }

    void failedExportLeavesTheFile_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("resolution");
        // The resolution passes through the options and fails only when the bitmap is made. The
        // second row has a usable resolution and fails on the type, so the two stop the export at
        // different points.
        QTest::newRow("too many pixels") << options::kTIFFType << 100000;
        QTest::newRow("unknown type") << QStringLiteral("GIFImage") << 600;
    }
    void failedExportLeavesTheFile()
    {
        QFETCH(QString, type);
        QFETCH(int, resolution);
        options::store(options::kTIFFType, {9.0, false, true, resolution, 0.0});
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("old.tiff"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            // Known contents, written and closed before the export. Comparing them afterwards
            // shows that the file was not emptied or replaced ahead of the failure.
            old.write("the old export");
        }
        auto document = redLabel();
        QStringList alerts;
        document->setAlertPanel([&](const sw::DocumentAlertRequest& request) {
            alerts.append(request.message);
            return 0;
        });
        CCDDocument::setExportPanel([&](QObject*, const sw::ExportPanelRequest&) {
            return std::optional<sw::ExportChoice>({path, type});
        });
        QVERIFY(!document->saveDocumentTo());
        // One failure must give one alert: a message from the maker of the data and another from
        // the save would make two.
        QCOMPARE(alerts.size(), 1);
        QVERIFY(alerts.first().contains(QStringLiteral("old.tiff")));
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("the old export"));
    }

    // A folder typed that is not there (or is a file) is all the alert says: not the name the
    // panel made up from nothing ("nosuchdir/" became ".pdf.pdf"); nothing is written.
    void missingFolderIsNamed_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("said");
        QTest::newRow("a folder alone") << "nosuchdir/.pdf.pdf"
                                        << "nosuchdir"
                                        << "The folder “%1” does not exist.";
        QTest::newRow("a name in it") << "nosuchdir/label.pdf"
                                      << "nosuchdir"
                                      << "The folder “%1” does not exist.";
        QTest::newRow("two deep") << "no/such/label.tiff"
                                  << "no/such"
                                  << "The folder “%1” does not exist.";
        QTest::newRow("a file for a folder") << "plain/label.pdf"
                                             << "plain"
                                             << "“%1” is not a folder.";
    }
    void missingFolderIsNamed()
    {
        QFETCH(QString, typed);
        QFETCH(QString, folder);
        QFETCH(QString, said);
        QTemporaryDir root;
        {
            QFile plain(root.filePath(QStringLiteral("plain")));
            QVERIFY(plain.open(QIODevice::WriteOnly));
        }
        const QString expected = said.arg(root.filePath(folder));
        // The refusal is checked first on its own, then as the alert of a whole export, so a
        // failure shows whether the wording or its path to the user is at fault. Both name the
        // folder by its full path.
        QCOMPARE(options::folderRefusal(root.filePath(typed)), expected);
        auto document = redLabel();
        QStringList alerts;
        document->setAlertPanel([&](const sw::DocumentAlertRequest& request) {
            alerts.append(request.message);
            return 0;
        });
        CCDDocument::setExportPanel([&](QObject*, const sw::ExportPanelRequest&) {
            return std::optional<sw::ExportChoice>({root.filePath(typed), options::kPDFType});
        });
        QVERIFY(!document->saveDocumentTo());
        QCOMPARE(alerts, QStringList{expected});
        // Hidden entries are listed too, since a file named ".pdf.pdf" would not show up
        // otherwise. That "plain" alone is left also shows that the missing folders were not
        // created.
        QCOMPARE(QDir(root.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                 QStringList{QStringLiteral("plain")});
        // An empty answer means no objection: the folder is there, and the file itself need not
        // exist.
        QVERIFY(options::folderRefusal(root.filePath(QStringLiteral("label.pdf"))).isEmpty());
    }

    // The panel named the link and asked before replacing it: the export takes the
    // link's place, whatever it leads to, which stays as it was.
    void exportReplacesALinkNotItsTarget_data()
    {
        QTest::addColumn<QString>("linked");
        QTest::addColumn<QString>("type");
        QTest::newRow("PDF over a link to one of our documents") << "document" << options::kPDFType;
        QTest::newRow("JPEG over a link to one of our documents") << "document" << options::kJPEGType;
        QTest::newRow("PDF over a link to a package") << "package" << options::kPDFType;
        QTest::newRow("JPEG over a link to another file") << "file" << options::kJPEGType;
        QTest::newRow("PDF over a dangling link") << "nothing" << options::kPDFType;
    }
    void exportReplacesALinkNotItsTarget()
    {
        QFETCH(QString, linked);
        QFETCH(QString, type);
        QTemporaryDir folder;
        QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("elsewhere"))));
        const QString target = folder.filePath(QStringLiteral("elsewhere/Kept.slvdoc"));
        auto document = redLabel();
        if (linked == QLatin1String("document") || linked == QLatin1String("package")) {
            // True saves the document as one flat file and false as a package, which is a folder.
            // The guard below is inside this block, so the setting is back to its default before
            // the export runs.
            sw::Defaults::standard().setBool(linked == QLatin1String("document"),
                                             QStringLiteral("FTSaveAsFile"));
            const auto flatAgain = qScopeGuard(
                [] { sw::Defaults::standard().removeObjectForKey(QStringLiteral("FTSaveAsFile")); });
            QVERIFY(document->writeToPath(target));
        } else if (linked == QLatin1String("file")) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("someone else's notes");
        }
        // A folder has no bytes of its own, so a package is represented by its doc.thread file.
        // For the dangling link this is empty, both before and after, and the existence check at
        // the end decides instead.
        const QByteArray before =
            QFileInfo(target).isDir() ? bytesAt(target + QStringLiteral("/doc.thread")) : bytesAt(target);
        const QString link = folder.filePath(QStringLiteral("Export.out"));
        QVERIFY(QFile::link(target, link));
        CCDDocument::setExportPanel([&](QObject*, const sw::ExportPanelRequest&) {
            return std::optional<sw::ExportChoice>({link, type});
        });
        QVERIFY2(document->saveDocumentTo(), qPrintable(document->lastError()));
        // Must come before the contents are judged: reading through a link that was left in place
        // would show the target's bytes, or an export written into the target, and could look like
        // success.
        QVERIFY(!QFileInfo(link).isSymLink());
        const QByteArray exported = bytesAt(link);
        QVERIFY(type == options::kPDFType ? exported.startsWith("%PDF-")
                                          : exported.startsWith("\xff\xd8\xff"));
        QCOMPARE(QFileInfo(target).isDir() ? bytesAt(target + QStringLiteral("/doc.thread"))
                                           : bytesAt(target),
                 before);
        // For the dangling link, the export must not have created the missing target by writing
        // through the link; in the other rows the target must still be there.
        QCOMPARE(QFileInfo::exists(target), linked != QLatin1String("nothing"));
    }

    void documentTypeIsTheFlatFile()
    {
        auto document = redLabel();
        // Asked for outside an export. The result must be a property list in its XML form, which
        // the opening tag shows; a binary one has no such text.
        const QByteArray data = document->dataRepresentationOfType(CCDDocument::kDocumentType);
        QVERIFY(data.contains("<plist"));
    }

    // Soft shadows are rendered at the resolution their blur needs instead of
    // the export's full one. At print size (300 dpi) the page must look as it
    // did with full-resolution shadows: no pixel may differ by more than 4 of
    // 255 levels in any channel, which the eye cannot tell apart on paper, and
    // on average by less than a quarter of a level.
    void softShadowsLookTheSameAtPrintSize()
    {
        auto label = std::make_unique<CFTCDDocument>();
        label->setDocumentType(kDocumentLabel);
        label->setSize(340, 340);
        const CDDColor shadow(0, 0, 0, 0.6);
        // Six shapes in a grid of three by two, alternating between rounded rectangles and
        // circles, each turned further than the last. The blur radius grows from 4 to 19, so both
        // slightly and strongly softened shadows are compared.
        for (int i = 0; i < 6; ++i) {
            auto* shape = redBox(QRectF(30 + (i % 3) * 100, 40 + (i / 3) * 140, 60 + i * 4, 50));
            shape->setType(i % 2 ? kCompCircle : kCompRoundedRectangle);
            shape->SetAngle(0.3 * i);
            shape->SetHasShadow(true);
            shape->SetShadowOffset(4, -4);
            shape->SetShadowBlurRadius(4 + 3 * i);
            shape->SetShadowColor(&shadow);
            label->AddObject(shape, 0, false);
        }
        const double bound = sw::ShadowResolution::maxBlurPixels();
        // The bound is shared by the process and render() changes it, so it is put back at the end
        // of the test whatever happens in between.
        const auto restore = qScopeGuard([bound] { sw::ShadowResolution::setMaxBlurPixels(bound); });
        // Draws the label with a given bound on the blur. A bound of 0 serves as the
        // full-resolution reference, and the value in use before the test gives the picture to be
        // judged. Everything else is the same in both runs, so any difference comes from the
        // shadows.
        const auto render = [&](double blurBound) {
            sw::ShadowResolution::setMaxBlurPixels(blurBound);
            const double scale = 300 / 72.0;
            QImage page(QSize(340, 340) * scale, QImage::Format_ARGB32_Premultiplied);
            // The white ground also makes the image opaque. Premultiplied and plain colour values
            // are then equal, which lets the loop below read the pixels as they are stored.
            page.fill(Qt::white);
            QPainter painter(&page);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(scale, scale);
            CDDDrawer drawer(false, &painter);
            // The drawer keeps a scale of its own beside the painter's transform, and both are
            // given the same 300 / 72, about 4.17 pixels to a point.
            drawer.m_dScale = scale;
            label->DrawComponents(label->GetComponents(0, false), &drawer, false, nullptr);
            return page;
        };
        const QImage fullResolution = render(0);
        const QImage needed = render(bound);
        int worst = 0;
        qint64 total = 0;
        for (int y = 0; y < needed.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(needed.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(fullResolution.constScanLine(y));
            for (int x = 0; x < needed.width(); ++x) {
                // The largest difference of the three channels stands for the pixel, so a shift in
                // one colour is not thinned out by the other two. The mean is taken over this
                // value too, which makes it stricter than an average over the channels.
                const int d =
                    std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                              std::abs(qBlue(a[x]) - qBlue(b[x]))});
                worst = std::max(worst, d);
                total += d;
            }
        }
        const double mean = double(total) / (qint64(needed.width()) * needed.height());
        // Two limits, as each misses something: a large area off by one level passes the
        // worst-pixel limit but shows in the mean, while a few pixels far off hardly move the mean
        // over some two million pixels.
        QVERIFY2(worst <= 4 && mean < 0.25,
                 qPrintable(QStringLiteral("worst %1, mean %2").arg(worst).arg(mean)));
    }
};

SW_TEST(TestDocumentExport)
#include "tst_documentexport.moc"
