// Drawing pictures: layout rectangles, placing and filling, crop, tiles, tint,
// mask, opacity, mirroring, clip and outline, the same on the screen route
// (through the cache) and the print route; and when the screen cache renders.
#include "HeldHelper.h"
#include "HeldPictureThreads.h"
#include "PdfReadBack.h"
#include "PictureTestSupport.h"
#include "TestSupport.h"
#include "base/KernelTypes.h"
#include "foundation/CDDDrawer.h"
#include "foundation/CDDPen.h"
#include "foundation/CDDPicture.h"
#include "foundation/ImageRect.h"
#include "platform/picture/Image.h"
#include "platform/picture/PictureBudget.h"
#include "platform/picture/PictureWork.h"

#include <QRandomGenerator>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include <numbers>

using namespace picturetest;

namespace {

// The arguments of CDDPicture::draw that the cases vary.
struct Draw
{
    QRectF rect = QRectF(0, 0, 100, 100);
    int placing = kPlacingOnce;
    int filling = kFillingStretch;
    const CDDPicture* mask = nullptr;
    std::optional<CDDColor> tint;
    float opacity = 1;
    double angle = 0;
    bool flipX = false;
    bool flipY = false;
    float tileScale = 0;
    std::optional<QPainterPath> clip;
    const CDDPen* outlinePen = nullptr;
    const CDDColor* outlineColor = nullptr;
};

void drawWith(CDDPicture& picture, CDDDrawer& drawer, const Draw& d)
{
    picture.draw(d.rect.x(), d.rect.y(), d.rect.width(), d.rect.height(), d.mask != nullptr, d.mask,
                 d.tint.has_value(), d.tint ? &*d.tint : nullptr, d.opacity, &drawer, d.placing, d.angle,
                 d.flipX, d.flipY, false, d.tileScale, d.clip ? &*d.clip : nullptr, 0, d.filling,
                 kCompPicture, d.outlineColor, d.outlinePen);
}

QImage shown(CDDPicture& picture, const Draw& d, bool onScreen, double w = 100, double h = 100,
             double scale = 1)
{
    return paint(
        scale, w, h, [&](CDDDrawer& drawer) { drawWith(picture, drawer, d); }, onScreen);
}

std::shared_ptr<sw::Image> bitmap(const QImage& image)
{
    return sw::Image::fromBitmap(image);
}

// 200 x 100: red, green, green, blue quarters.
std::shared_ptr<sw::Image> quarters()
{
    return bitmap(bands(200, 100, {Qt::red, Qt::green, Qt::green, Qt::blue}));
}

// A reader that finds no drawing in a picture's bytes: refused as damaged.
sw::PictureProtocol::Reply findsNoDrawing(const sw::PictureProtocol::Request&)
{
    sw::PictureProtocol::Reply reply;
    reply.reason = QStringLiteral("the SVG picture cannot be read: it holds no drawing");
    return reply;
}

// SVG bytes no answer kept by an earlier run or case covers.
QByteArray freshSvg()
{
    static int made = 0;
    return svgBands(30, 20, {Qt::blue}) + "<!-- " + QByteArray::number(++made) + " " +
           QByteArray::number(QRandomGenerator::global()->generate()) + " -->";
}

using Probe = QPair<QPoint, QColor>;
using Probes = QList<Probe>;

} // namespace

Q_DECLARE_METATYPE(Draw)
Q_DECLARE_METATYPE(std::shared_ptr<sw::Image>)

class TestPictureDrawing : public QObject
{
    Q_OBJECT
private slots:
    void layoutRectangles_data()
    {
        QTest::addColumn<QSizeF>("image");
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<QRectF>("fit");
        QTest::addColumn<QRectF>("cover");
        QTest::newRow("wide image") << QSizeF(200, 100) << QRectF(0, 0, 100, 100) << QRectF(0, 25, 100, 50)
                                    << QRectF(-50, 0, 200, 100);
        QTest::newRow("tall image") << QSizeF(100, 200) << QRectF(10, 10, 100, 100) << QRectF(35, 10, 50, 100)
                                    << QRectF(10, -40, 100, 200);
        QTest::newRow("same shape") << QSizeF(50, 25) << QRectF(0, 0, 200, 100) << QRectF(0, 0, 200, 100)
                                    << QRectF(0, 0, 200, 100);
        QTest::newRow("image of nothing")
            << QSizeF(0, 0) << QRectF(0, 0, 10, 10) << QRectF(0, 0, 10, 10) << QRectF(0, 0, 10, 10);
        QTest::newRow("frame of nothing")
            << QSizeF(20, 10) << QRectF(5, 5, 0, 0) << QRectF(5, 5, 0, 0) << QRectF(5, 5, 0, 0);
    }
    void layoutRectangles()
    {
        QFETCH(QSizeF, image);
        QFETCH(QRectF, frame);
        QFETCH(QRectF, fit);
        QFETCH(QRectF, cover);
        QCOMPARE(imageRectForImage(image, frame), fit);
        QCOMPARE(imageRectForImageOut(image, frame), cover);
    }

    void layoutOnBothRoutes_data()
    {
        QTest::addColumn<std::shared_ptr<sw::Image>>("image");
        QTest::addColumn<Draw>("draw");
        QTest::addColumn<Probes>("probes");
        const QColor clear(0, 0, 0, 0);
        const QColor red(Qt::red), green(Qt::green), blue(Qt::blue);
        Draw d;
        d.placing = kPlacingCover;
        QTest::newRow("covering shows the middle")
            << quarters() << d << Probes{{{2, 50}, green}, {{50, 50}, green}, {{97, 50}, green}};
        d = Draw();
        QTest::newRow("stretch") << quarters() << d
                                 << Probes{{{5, 50}, red}, {{50, 50}, green}, {{95, 50}, blue}};
        d.filling = kFillingFit;
        QTest::newRow("fit") << quarters() << d
                             << Probes{
                                    {{50, 10}, clear}, {{5, 50}, red}, {{95, 50}, blue}, {{50, 90}, clear}};
        d.filling = kFillingCover;
        QTest::newRow("cover") << quarters() << d
                               << Probes{{{2, 50}, green}, {{50, 2}, green}, {{97, 97}, green}};
        d.filling = 7;
        QTest::newRow("unknown filling stretches")
            << quarters() << d << Probes{{{5, 50}, red}, {{95, 50}, blue}};
        d = Draw();
        d.flipX = true;
        QTest::newRow("mirrored") << quarters() << d << Probes{{{5, 50}, blue}, {{95, 50}, red}};
        d = Draw();
        d.angle = std::numbers::pi;
        QTest::newRow("turned half way") << quarters() << d << Probes{{{5, 50}, blue}, {{95, 50}, red}};
        d = Draw();
        d.rect = QRectF(0, 0, 40, 10);
        d.placing = kPlacingTiled;
        d.tileScale = 100; // 10 x 10 point tiles of a square picture
        QTest::newRow("square tiles")
            << bitmap(bands(20, 20, {Qt::red, Qt::blue})) << d
            << Probes{{{2, 5}, red}, {{7, 5}, blue}, {{12, 5}, red}, {{17, 5}, blue}, {{32, 5}, red}};
        d.rect = QRectF(0, 0, 40, 10);
        QTest::newRow("wide tiles") // about 14.1 x 7.1 points
            << bitmap(bands(40, 20, {Qt::red, Qt::blue})) << d
            << Probes{{{3, 3}, red}, {{10, 3}, blue}, {{17, 3}, red}, {{3, 9}, red}, {{10, 9}, blue}};
        d = Draw();
        d.tint = CDDColor(0, 0, 1, 1);
        QImage holed = filled(100, 100, Qt::red);
        for (int y = 40; y < 60; ++y)
            for (int x = 40; x < 60; ++x)
                holed.setPixelColor(x, y, clear);
        QTest::newRow("tint keeps the picture's alpha")
            << bitmap(holed) << d << Probes{{{10, 10}, blue}, {{50, 50}, clear}};
        d.tint = CDDColor(0, 0, 1, 0.5f);
        QTest::newRow("translucent tint")
            << bitmap(filled(100, 100, Qt::red)) << d << Probes{{{10, 10}, QColor(128, 0, 127)}};
        d = Draw();
        d.opacity = 0.5f;
        QTest::newRow("opacity") << bitmap(filled(100, 100, Qt::red)) << d
                                 << Probes{{{10, 10}, QColor(255, 0, 0, 128)}};
        d.tint = CDDColor(0, 0, 1, 1);
        QTest::newRow("tint and opacity")
            << bitmap(filled(100, 100, Qt::red)) << d << Probes{{{10, 10}, QColor(0, 0, 255, 128)}};
        d = Draw();
        QPainterPath disc;
        disc.addEllipse(QRectF(0, 0, 100, 100));
        d.clip = disc;
        QTest::newRow("clip path") << bitmap(filled(100, 100, Qt::red)) << d
                                   << Probes{{{2, 2}, clear}, {{50, 50}, red}, {{97, 97}, clear}};
    }
    void layoutOnBothRoutes()
    {
        QFETCH(std::shared_ptr<sw::Image>, image);
        QFETCH(Draw, draw);
        QFETCH(Probes, probes);
        for (const bool onScreen : {true, false}) {
            CDDPicture picture(image);
            const QImage out = shown(picture, draw, onScreen, draw.rect.right(), draw.rect.bottom());
            for (const Probe& probe : probes) {
                const QColor seen = out.pixelColor(probe.first);
                QVERIFY2(near(seen, probe.second), qPrintable(QStringLiteral("%1 route at (%2, %3): %4")
                                                                  .arg(onScreen ? "screen" : "print")
                                                                  .arg(probe.first.x())
                                                                  .arg(probe.first.y())
                                                                  .arg(seen.name(QColor::HexArgb))));
            }
        }
    }

    void cropShowsItsPartOnBothRoutes()
    {
        for (const bool onScreen : {true, false}) {
            CDDPicture picture(quarters());
            picture.setSrcRect(50, 0, 100, 100); // the green middle
            const QImage out = shown(picture, Draw(), onScreen);
            for (const int x : {2, 50, 97})
                QVERIFY(near(out.pixelColor(x, 50), Qt::green));
        }
    }

    void maskMultipliesAlphaOnBothRoutes()
    {
        QImage halves(100, 100, QImage::Format_ARGB32);
        halves.fill(Qt::transparent);
        QPainter(&halves).fillRect(0, 0, 50, 100, Qt::black);
        const CDDPicture mask(bitmap(halves));
        Draw d;
        d.mask = &mask;
        for (const bool onScreen : {true, false}) {
            CDDPicture picture(bitmap(filled(100, 100, Qt::red)));
            const QImage out = shown(picture, d, onScreen);
            QVERIFY(near(out.pixelColor(10, 50), Qt::red));
            QCOMPARE(out.pixelColor(90, 50).alpha(), 0);
        }
    }

    void outlineIsStroked()
    {
        CDDPicture picture(bitmap(filled(10, 10, Qt::red)));
        CDDPen pen;
        pen.mWidth = 4;
        const CDDColor black(0, 0, 0, 1);
        Draw d;
        d.rect = QRectF(10, 10, 80, 80);
        d.outlinePen = &pen;
        d.outlineColor = &black;
        const QImage out = shown(picture, d, true);
        QVERIFY(near(out.pixelColor(50, 10), Qt::black));
        QVERIFY(near(out.pixelColor(50, 50), Qt::red));
        QCOMPARE(out.pixelColor(50, 5).alpha(), 0);
    }

    void coveringLooksTheSameInPdf()
    {
        CDDPicture picture(quarters());
        Draw d;
        d.placing = kPlacingCover;
        const QByteArray pdf = paintPdf(100, 100, [&](CDDDrawer& drawer) { drawWith(picture, drawer, d); });
        if (!PdfReadBack::toolsAvailable())
            QSKIP("poppler-utils missing");
        const QImage page = PdfReadBack(pdf).page(1, 72);
        QVERIFY(!page.isNull());
        for (const int x : {2, 50, 97})
            QVERIFY(near(page.pixelColor(x, 50), Qt::green));
    }

    // ---- the screen cache

    void cacheRendersOnlyWhenAnInputChanges()
    {
        CDDPicture picture(bitmap(filled(200, 200, Qt::red)));
        Draw d;
        auto renders = [&](const Draw& draw) {
            const int before = picture.cacheRenderCount();
            shown(picture, draw, true);
            return picture.cacheRenderCount() - before;
        };
        QCOMPARE(renders(d), 1);
        QCOMPARE(renders(d), 0);
        d.opacity = 0.5f;
        QCOMPARE(renders(d), 1);
        QCOMPARE(renders(d), 0);
        d.tint = CDDColor(0, 1, 0, 1);
        QCOMPARE(renders(d), 1);
        d.tint = CDDColor(0, 1, 0, 1); // an equal colour is no change
        QCOMPARE(renders(d), 0);
        d.filling = kFillingFit;
        QCOMPARE(renders(d), 1);
        d.rect = QRectF(0, 0, 50, 50);
        QCOMPARE(renders(d), 1);
        d.angle = 1; // turning and moving do not touch the cache
        d.rect = QRectF(20, 20, 50, 50);
        QCOMPARE(renders(d), 0);
        picture.updateCash();
        QCOMPARE(renders(d), 1);
        picture.setSrcRect(0, 0, 10, 10);
        QCOMPARE(renders(d), 1);
        CDDPicture mask(bitmap(filled(10, 10, Qt::black)));
        d.mask = &mask;
        QCOMPARE(renders(d), 1);
        mask.setData(bitmap(filled(10, 10, Qt::black)));
        QCOMPARE(renders(d), 1);
    }

    void cacheKeepsToTheBitmapsResolution_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QSize>("cache");
        QTest::newRow("zoom 2") << 2.0 << QSize(50, 20);
        QTest::newRow("zoom 0.5") << 0.5 << QSize(50, 25);
    }
    void cacheKeepsToTheBitmapsResolution()
    {
        QFETCH(double, zoom);
        QFETCH(QSize, cache);
        CDDPicture picture(bitmap(filled(50, 20, Qt::red)));
        Draw d;
        d.rect = QRectF(0, 0, 100, 50);
        shown(picture, d, true, 100, 50, zoom);
        QCOMPARE(picture.cacheSize(), cache);
    }

    // A picture from outside not yet read: its stand-in on screen, and the cache
    // made again, with the inputs as they were, once the drawing has come.
    void cacheMadeAgainWhenTheDrawingComes()
    {
        const sw::test::AsTheWindow window;
        // Held, so that a warm helper cannot answer before the first drawing.
        sw::test::HeldPictureThreads held;
        CDDPicture picture(sw::Image::fromDataSoon(svgBands(100, 100, {Qt::blue})));
        const auto blueInTheMiddle = [&] {
            const QColor middle = shown(picture, Draw(), true).pixelColor(50, 50);
            return middle.blue() > 200 && middle.red() < 60;
        };
        QVERIFY(!blueInTheMiddle());
        held.release();
        // Its first look, scaled, is blue as well: its drawing may come after it, and is waited for.
        QTRY_VERIFY_WITH_TIMEOUT(blueInTheMiddle() && sw::PictureWork::pending() == 0, 20000);
        QVERIFY(blueInTheMiddle());
        const int renders = picture.cacheRenderCount();
        QVERIFY(blueInTheMiddle());
        QCOMPARE(picture.cacheRenderCount(), renders);
    }

    // Before it is read, its stand-in keeps inside the outline and is as faded as the picture will be.
    void standInKeepsToTheOutlineAndTheOpacity()
    {
        const sw::test::AsTheWindow window;
        // Bytes of this run's own: no answer kept by an earlier one.
        const quint32 bits = QRandomGenerator::global()->bounded(4096u);
        const QColor blue(int(bits % 64), int(bits / 64), 255);
        CDDPicture picture(sw::Image::fromDataSoon(svgBands(100, 100, {blue})));
        Draw d;
        d.opacity = 0.5f;
        QPainterPath ellipse;
        ellipse.addEllipse(QRectF(0, 0, 100, 100));
        d.clip = ellipse;
        const QImage first = shown(picture, d, true);
        if (first.pixelColor(50, 50).blue() > 2 * first.pixelColor(50, 50).red())
            QSKIP("the picture was read before it was first drawn");
        QCOMPARE(first.pixelColor(3, 3).alpha(), 0);
        QVERIFY(std::abs(first.pixelColor(50, 50).alpha() - 128) <= 2);
    }

    // The canvas spends a paint's first moments on pictures' new caches, the rest keep theirs for the next
    // paint; however long its other pictures took, a paint still makes one, or a stack of many never
    // got past its stand-ins.
    void aLongPaintStillMakesOneCache()
    {
        // Pictures from outside, their looks known: their caches are made from their first looks, and no
        // drawing of theirs comes meanwhile.
        CDDPicture first(sw::Image::fromData(svgBands(50, 20, {Qt::red}))),
            second(sw::Image::fromData(svgBands(50, 20, {Qt::blue})));
        const sw::test::AsTheWindow window;
        const sw::test::HeldPictureThreads held;
        QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        CDDDrawer drawer(true);
        drawer.m_bRemakesLater = true;
        const auto paintBoth = [&] {
            drawWith(first, drawer, Draw());
            drawWith(second, drawer, Draw());
            return first.cacheRenderCount() + second.cacheRenderCount();
        };
        drawer.setPainter(&painter);
        drawer.beginPaint();
        // A paint whose other pictures took its time already.
        std::this_thread::sleep_for(std::chrono::milliseconds(CDDDrawer::kRemakingMs + 5));
        QCOMPARE(paintBoth(), 1);
        // A shadow's silhouette sets the painter and gives it back: the same paint.
        drawer.setPainter(nullptr);
        drawer.setPainter(&painter);
        QVERIFY(drawer.morePainting());
        drawer.beginPaint();
        std::this_thread::sleep_for(std::chrono::milliseconds(CDDDrawer::kRemakingMs + 5));
        QCOMPARE(paintBoth(), 2);
        QVERIFY(!drawer.morePainting());
    }

    // On screen a picture from outside is never blank: its drawing, else its stand-in, which is a light
    // frame while it is read and when it was not read (its reading stopped, its document's budget spent),
    // a crossed frame when it is refused of its own.
    void aPictureFromOutsideIsNeverBlankOnScreen_data()
    {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("shows");
        QTest::newRow("read") << "read"
                              << "its drawing";
        QTest::newRow("being read") << "being read"
                                    << "a frame";
        QTest::newRow("stopped in its strip") << "stopped"
                                              << "a frame";
        QTest::newRow("its document's budget spent") << "budget spent"
                                                     << "a frame";
        QTest::newRow("stopped, then needed past the spent budget") << "stopped, then needed"
                                                                    << "a frame";
        QTest::newRow("damaged") << "damaged"
                                 << "a crossed frame";
    }
    void aPictureFromOutsideIsNeverBlankOnScreen()
    {
        QFETCH(QString, reading);
        QFETCH(QString, shows);
        const sw::test::AsTheWindow window;
        sw::test::HeldHelper helper(reading == QLatin1String("damaged") ? &findsNoDrawing
                                                                        : &sw::test::redPicture);
        if (reading != QLatin1String("being read"))
            helper.release();
        auto budget = std::make_shared<sw::PictureBudget>();
        if (reading == QLatin1String("budget spent"))
            budget->spend(1e9);
        const bool stopped = reading.startsWith(QLatin1String("stopped"));
        std::shared_ptr<sw::Image> image;
        {
            // Stopped while it waits for a thread: nothing of it is read.
            std::optional<sw::test::HeldPictureThreads> queued;
            if (stopped)
                queued.emplace();
            const sw::PictureBudget::Scope scope(budget);
            image = sw::Image::fromDataSoon(freshSvg());
            QVERIFY(image);
            if (stopped) {
                budget->stopReading();
                // Not read from the moment it is stopped, though its work has not had its turn yet.
                QCOMPARE(budget->unread(), 0);
                QCOMPARE(budget->notRead(), 1);
            }
        }
        if (reading != QLatin1String("being read"))
            QTRY_COMPARE_WITH_TIMEOUT(sw::PictureWork::pending(), 0, 20000);
        if (reading == QLatin1String("stopped, then needed")) {
            // A command needs it once its document's pictures took all the work allowed them.
            budget->spend(1e9);
            QVERIFY(image->waitForLook(QStringLiteral("Reading the picture")));
            QCOMPARE(int(image->refusalCause()), int(sw::PictureRefusal::Budget));
        }
        QCOMPARE(budget->notRead(), reading == QLatin1String("budget spent") || stopped ? 1 : 0);

        CDDPicture picture(image);
        const auto drawn = [&picture] { return shown(picture, Draw(), true); };
        if (shows == QLatin1String("its drawing")) {
            QTRY_VERIFY_WITH_TIMEOUT(drawn().pixelColor(50, 50) == QColor(Qt::red), 20000);
            return;
        }
        const QImage painted = drawn();
        // Light and opaque inside, its diagonals drawn darker only when it is refused of its own.
        const QColor inside = painted.pixelColor(50, 15), diagonal = painted.pixelColor(30, 30);
        QCOMPARE(inside.alpha(), 255);
        QVERIFY2(inside.lightness() > 200 && inside.lightness() < 250, qPrintable(inside.name()));
        if (shows == QLatin1String("a crossed frame"))
            QVERIFY2(diagonal.lightness() < 200, qPrintable(diagonal.name()));
        else
            QCOMPARE(diagonal, inside);
    }

    void printRouteMakesNoCache()
    {
        CDDPicture picture(bitmap(filled(50, 20, Qt::red)));
        shown(picture, Draw(), false);
        QCOMPARE(picture.cacheRenderCount(), 0);
    }
};

SW_TEST(TestPictureDrawing)
#include "tst_picturedrawing.moc"
