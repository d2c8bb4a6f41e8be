// What the canvas paints, read back from the grabbed widget: the desk, the
// paper, the veil over what lies outside the surface, LightScribe rings,
// margin guides and the foreground shown while the background is edited.
#include "CanvasFixture.h"
#include "TestSupport.h"

#include "foundation/CCDMainPropertiesController.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/Defaults.h"

#include <cmath>

namespace {

// Differs clearly from both the desk's grey of 238 and plain white, so an exact comparison tells
// paper from either.
const QColor kPaper(255, 250, 205);

// An element of the type with its catalogue geometry and the test paper colour.
void formatElement(CanvasFixture& f, int type)
{
    const auto format = CCDDesignElementFormat::designElementFormat(type, QString());
    // A type without a format fails here, before its pointer is used below. The macro's return
    // leaves only this helper, not the test that called it.
    QVERIFY(format);
    CCDDocument::setDesignElementFormat(format.get(), f.element, QString());
    f.element->setPaperColor(CDDColor(kPaper));
    // Comes last, once the element has its new geometry and paper colour.
    f.canvas->setupView();
}

// qGray weighs the channels, but for a neutral colour it gives the channel value itself: the desk
// (238, 238, 238) yields 238. The brightness checks below rely on that.
int grey(const QColor& colour)
{
    return qGray(colour.rgb());
}

// The tolerance holds for each channel separately, so a colour of similar brightness but another
// hue does not match.
bool near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Counts device pixels, so the same drawing gives a larger number on a screen with a higher pixel
// ratio. Callers therefore compare with a threshold or with zero, not with an exact amount.
int pixelsNear(const QImage& image, const QColor& colour, int tolerance)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += near(image.pixelColor(x, y), colour, tolerance);
    return count;
}

// The value is written first and the shared controller reset afterwards, so that its next use
// starts from the new value. The setting outlives a test, which is why the tests switch it off
// again at their end.
void setShowForeground(bool on)
{
    sw::Defaults::standard().setBool(on, QStringLiteral("FTShowForegroundObjects"));
    CCDMainPropertiesController::resetShared();
}

} // namespace

class TestDocViewDrawing : public QObject
{
    Q_OBJECT
private slots:
    void deskAndPaper()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        f.element->setPaperColor(CDDColor(kPaper));
        const QImage image = f.grab();
        const qreal ratio = image.devicePixelRatio();
        // These two points are in widget coordinates and need scaling by hand: (795, 595) at a
        // ratio of 2 is pixel (1590, 1190). The pixelAt calls below take points of the element
        // instead.
        QCOMPARE(image.pixelColor((QPointF(5, 5) * ratio).toPoint()), QColor(238, 238, 238));
        QCOMPARE(image.pixelColor((QPointF(795, 595) * ratio).toPoint()), QColor(238, 238, 238));
        QCOMPARE(f.pixelAt(image, QPointF(100, 75)), kPaper);
        QCOMPARE(f.pixelAt(image, QPointF(5, 5)), kPaper);
        // The shadow falls below the surface, not above it; the veil dims it too.
        const int below = grey(f.pixelAt(image, QPointF(100, 152)));
        // The surface ends at y = 150, so 152 lies just beneath it. Bare desk would read 238;
        // anything under 230 means the shadow is there.
        QVERIFY2(below < 230, qPrintable(QString::number(below)));
        QCOMPARE(f.pixelAt(image, QPointF(100, -8)), QColor(238, 238, 238));
    }

    void veilOverWhatReachesOutOfTheCard_data()
    {
        QTest::addColumn<bool>("margins");
        QTest::addColumn<bool>("borders");
        QTest::addColumn<int>("outside");
        // Either setting alone is enough to keep the overhang visible. It then reads 190, between
        // the shape's black and the desk's 238; with both off the plain desk shows.
        QTest::newRow("both shown: dimmed") << true << true << 190;
        QTest::newRow("borders shown: dimmed") << false << true << 190;
        QTest::newRow("margins shown: dimmed") << true << false << 190;
        QTest::newRow("both off: clipped") << false << false << 238;
    }
    void veilOverWhatReachesOutOfTheCard()
    {
        QFETCH(bool, margins);
        QFETCH(bool, borders);
        QFETCH(int, outside);
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        // The shape spans x from -60 to 60, so half of it hangs over the left edge: (-30, 70)
        // samples the part outside and (30, 70) the part on the paper, which must stay undimmed.
        f.addShape(QRectF(-60, 50, 120, 40));
        f.document->ftDocumentController()->m_bShowMargins = margins;
        f.document->ftDocumentController()->m_bShowObjectBorders = borders;
        const QImage image = f.grab();
        QVERIFY(std::abs(grey(f.pixelAt(image, QPointF(-30, 70))) - outside) <= 2);
        QVERIFY(grey(f.pixelAt(image, QPointF(30, 70))) < 10);
    }

    void lightScribeRings_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("innerRadius");
        QTest::addColumn<double>("outerRadius");
        QTest::newRow("22 full label") << int(kDocumentLightScribeFull) << 67.4646 << 166.3937;
        QTest::newRow("23 content label") << int(kDocumentLightScribeContent) << 71.0079 << 103.4646;
        QTest::newRow("24 title label") << int(kDocumentLightScribeTitle) << 89.0079 << 103.4646;
    }
    void lightScribeRings()
    {
        QFETCH(int, type);
        QFETCH(double, innerRadius);
        QFETCH(double, outerRadius);
        CanvasFixture f(type, QSizeF(100, 100));
        formatElement(f, type);
        // Taken after the format is applied, since that replaces the 100 x 100 size given to the
        // fixture.
        const QPointF centre(f.element->getDocumentSizeX() / 2, f.element->getDocumentSizeY() / 2);
        const QImage image = f.grab();
        for (const double angle : {0.0, 45.0, 180.0}) {
            // A unit vector, scaled below by a radius. For 45 degrees and the content label,
            // 71.0079 + 3 = 74.0079 along the ray is about 52.3 points from the centre on both
            // axes.
            const QPointF direction(std::cos(angle * M_PI / 180), std::sin(angle * M_PI / 180));
            // Past the shadow the ring casts into its hole.
            QCOMPARE(f.pixelAt(image, centre + direction * (innerRadius - 12)), QColor(238, 238, 238));
            // Three points in from either edge keeps the samples off the blended pixels of the
            // outline.
            QCOMPARE(f.pixelAt(image, centre + direction * (innerRadius + 3)), kPaper);
            QCOMPARE(f.pixelAt(image, centre + direction * (outerRadius - 3)), kPaper);
            // Outside the ring the shadow may colour the pixel, so the check asks only that it is
            // not paper.
            QVERIFY(f.pixelAt(image, centre + direction * (outerRadius + 4)) != kPaper);
        }
    }

    void marginGuides_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("margins");
        QTest::addColumn<bool>("guides");
        QTest::newRow("disc, margins shown") << int(kDocumentDiscLabel) << true << true;
        QTest::newRow("disc, margins hidden") << int(kDocumentDiscLabel) << false << false;
        // The three LightScribe types draw no margin guides even with margins switched on.
        QTest::newRow("22") << int(kDocumentLightScribeFull) << true << false;
        QTest::newRow("23") << int(kDocumentLightScribeContent) << true << false;
        QTest::newRow("24") << int(kDocumentLightScribeTitle) << true << false;
    }
    void marginGuides()
    {
        QFETCH(int, type);
        QFETCH(bool, margins);
        QFETCH(bool, guides);
        CanvasFixture f(type, QSizeF(100, 100));
        formatElement(f, type);
        f.document->ftDocumentController()->m_bShowMargins = margins;
        const int ink = pixelsNear(f.grab(), QColor(145, 200, 215), 6);
        // More than 50 matching pixels count as a drawn guide; a few blended pixels that happen to
        // come near the colour do not.
        QCOMPARE(ink > 50, guides);
    }

    void marginGuidesWithoutAFormatDrawNoOuterCircle()
    {
        // A custom element whose definition is gone: the hole's guide alone.
        CanvasFixture f(36, QSizeF(340, 340));
        // This is a copy, so the edits take effect only with setFormat below. Both inner diameters
        // are zero, which leaves the hole's guide without extent, and the count must be exactly 0.
        CFTCDDocument::Format edited = f.element->format();
        edited.formatID = CDDString(QStringLiteral("gone"));
        edited.outerDiameter = 340;
        edited.innerDiameterSmall = 0;
        edited.innerDiameterLarge = 0;
        f.element->setFormat(edited);
        QCOMPARE(pixelsNear(f.grab(), QColor(145, 200, 215), 6), 0);
    }

    void foregroundWhileTheBackgroundIsEdited_data()
    {
        QTest::addColumn<bool>("preference");
        QTest::addColumn<int>("shown");
        // The shape is black on white paper: at half strength it reads about 255 / 2, or 128, and
        // when it is not shown the paper's 255 remains.
        QTest::newRow("preference on: half strength") << true << 128;
        QTest::newRow("preference off: not shown") << false << 255;
    }
    void foregroundWhileTheBackgroundIsEdited()
    {
        QFETCH(bool, preference);
        QFETCH(int, shown);
        // Set before the canvas exists, so that it works with this value from the start.
        setShowForeground(preference);
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        f.element->setPaperColor(CDDColor(QColor(Qt::white)));
        f.addShape(QRectF(50, 50, 60, 40));
        f.canvas->setEditBackgroundMode(true);
        const QImage image = f.grab();
        QVERIFY(std::abs(grey(f.pixelAt(image, QPointF(80, 70))) - shown) <= 3);
        setShowForeground(false);
    }

    void cachedForegroundIsRebuiltOnZoomInAndKeptOnZoomOut()
    {
        setShowForeground(true);
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        f.addShape(QRectF(50, 50, 60, 40));
        f.canvas->setEditBackgroundMode(true);
        // In device pixels.
        const int ratio = int(f.canvas->devicePixelRatioF());
        // The cache is there as soon as the mode is on, without a grab first, and has the
        // element's size at 100 percent times the device ratio.
        QCOMPARE(f.canvas->cachedDesignView().size(), QSize(200, 150) * ratio);
        f.canvas->setZoomByValue(200);
        f.grab();
        QCOMPARE(f.canvas->cachedDesignView().size(), QSize(400, 300) * ratio);
        f.canvas->setZoomByValue(100);
        f.grab();
        // At 200 percent the 200 x 150 element needs 400 x 300. Back at 100 percent the larger
        // image still has enough detail, so it is kept rather than made again.
        QCOMPARE(f.canvas->cachedDesignView().size(), QSize(400, 300) * ratio);
        f.canvas->setEditBackgroundMode(false);
        // Leaving background editing releases the image, so a later session cannot show an old
        // foreground.
        QVERIFY(f.canvas->cachedDesignView().isNull());
        setShowForeground(false);
    }
};

SW_TEST(TestDocViewDrawing)
#include "tst_docviewdrawing.moc"
