// The burnt picture: 300 dpi, white under everything, clipped to the disc's
// outline with its hole, mirrored top to bottom, and grey levels from its
// real channels.
#include "TestSupport.h"
#include "foundation/CDDRenderableDocument.h"
#include "printing/CCDLabelFlashPrinting.h"
#include "printing/DiscLabelImage.h"
#include "printing/LabelFlashGeometry.h"
#include "tests/foundation/FakeComponent.h"

#include <memory>

namespace {

// Millimetres to points, at 72 points and 25.4 mm to the inch: a 120 mm disc.
constexpr double kDisc = 120 * 72 / 25.4; // 340.157 points
// The 15 mm hole is about 42.5 points wide.
constexpr double kHole = 15 * 72 / 25.4;

// A document whose side 0 has one background and one front component. The other side yields a
// green component, a colour no test expects, so drawing the wrong side is noticed. It owns the
// components and hands out raw pointers, so it must live through the render and have both set
// before it.
class DiscDocument : public CDDRenderableDocument
{
public:
    int sideCount() const override { return 2; }
    std::vector<CDDDrawableComponent*> drawableComponents(int side, bool back) const override
    {
        if (side != 0)
            return {&other};
        return back ? std::vector<CDDDrawableComponent*>{background.get()}
                    : std::vector<CDDDrawableComponent*>{front.get()};
    }
    const CFTComponentsInterface* componentsInterface() const override { return nullptr; }
    void validateObjectsValue() const override { ++validations; }

    std::unique_ptr<FakeComponent> background;
    std::unique_ptr<FakeComponent> front;
    // Mutable because the const drawableComponents() has to hand out a non-const pointer.
    mutable FakeComponent other{0, 0, 1000, 1000, CDDColor(0, 1, 0, 1)};
    mutable int validations = 0;
};

QPainterPath discOutline(double size, double offset = 0)
{
    QPainterPath path;
    const QPointF centre(offset + size / 2, offset + size / 2);
    path.addEllipse(centre, size / 2, size / 2);
    // QPainterPath fills by the odd-even rule by default, so the inner circle cuts a hole instead
    // of being filled twice.
    path.addEllipse(centre, kHole / 2, kHole / 2);
    return path;
}

} // namespace

class TestDiscLabelImage : public QObject
{
    Q_OBJECT
private slots:
    void pixels_data()
    {
        QTest::addColumn<QPointF>("at"); // points on the label, top-left origin
        QTest::addColumn<QRgb>("colour");
        // The front component covers the element's top half in red, the
        // background the whole element in blue: mirrored, red lies below.
        QTest::newRow("lower half shows the upper") << QPointF(kDisc / 2, kDisc * 0.8) << qRgb(255, 0, 0);
        // This is 68 points from the top, which mirrors to 272. The red front ends at 170, so the
        // blue background shows.
        QTest::newRow("upper half shows the lower") << QPointF(kDisc / 2, kDisc * 0.2) << qRgb(0, 0, 255);
        // The background covers this point too, so white here proves that the outline clips it.
        QTest::newRow("the hole stays white") << QPointF(kDisc / 2, kDisc / 2) << qRgb(255, 255, 255);
        // The corner point lies about 236 points from the centre, beyond the radius of 170, though
        // still inside the components' square.
        QTest::newRow("outside the disc is white") << QPointF(3, 3) << qRgb(255, 255, 255);
    }
    void pixels()
    {
        QFETCH(QPointF, at);
        QFETCH(QRgb, colour);
        DiscDocument document;
        document.background = std::make_unique<FakeComponent>(0, 0, kDisc, kDisc, CDDColor(0, 0, 1, 1));
        document.front = std::make_unique<FakeComponent>(0, 0, kDisc, kDisc / 2, CDDColor(1, 0, 0, 1));
        const QImage image = DiscLabelImage::render({.document = &document,
                                                     .elementSize = {kDisc, kDisc},
                                                     .labelSize = {kDisc, kDisc},
                                                     .outline = discOutline(kDisc)});
        QCOMPARE(image.format(), QImage::Format_RGB32);
        QCOMPARE(image.size(), QSize(1417, 1417)); // 340.157 × 300 / 72
        // Turns points into pixels: the centre, at 170.08 points, falls on pixel 708.
        QCOMPARE(image.pixel(int(at.x() * 300 / 72), int(at.y() * 300 / 72)), colour);
        QCOMPARE(document.validations, 1);
        // No dpi is passed, so the default of 300 applies: about 4.17 pixels to the point.
        QCOMPARE(document.front->lastScale, 300.0 / 72);
    }

    void windowIsCentredOnTheElement()
    {
        // A 400-point element seen through a 340-point label: 30 points cut on each side.
        DiscDocument document;
        // An empty background: the document always returns this pointer, so it must be set, but it
        // must not cover the white.
        document.background = std::make_unique<FakeComponent>(0, 0, 0, 0);
        document.front = std::make_unique<FakeComponent>(30, 360, 10, 10, CDDColor(1, 0, 0, 1));
        const QImage image = DiscLabelImage::render(
            {.document = &document, .elementSize = {400, 400}, .labelSize = {340, 340}, .dpi = 72});
        QCOMPARE(image.size(), QSize(340, 340));
        // Element y 360..370 mirrors to 30..40, less the 30 cut off: rows 0..10.
        QCOMPARE(image.pixel(5, 5), qRgb(255, 0, 0));
        // Columns run from 30 - 30 = 0 to 10 as well, so column 5 is inside the red square and
        // only the row, 15, lies below it.
        QCOMPARE(image.pixel(5, 15), qRgb(255, 255, 255));
    }

    void nothingToRender()
    {
        DiscDocument document;
        // Neither a missing document nor a label without width gets as far as validating the
        // document, which is why the count stays at 0.
        QVERIFY(DiscLabelImage::render({.document = nullptr, .elementSize = {10, 10}, .labelSize = {10, 10}})
                    .isNull());
        QVERIFY(DiscLabelImage::render({.document = &document, .elementSize = {10, 10}, .labelSize = {0, 10}})
                    .isNull());
        QCOMPARE(document.validations, 0);
    }

    void greyComesFromTheRealChannels()
    {
        DiscDocument document;
        document.background = std::make_unique<FakeComponent>(0, 0, 100, 50, CDDColor(0, 0, 1, 1));
        document.front = std::make_unique<FakeComponent>(0, 50, 100, 50, CDDColor(1, 0, 0, 1));
        const QImage image = DiscLabelImage::render(
            {.document = &document, .elementSize = {100, 100}, .labelSize = {100, 100}, .dpi = 72});
        // The device source returns no drives; the steps used here work on the picture alone.
        CCDLabelFlashPrinting job(std::make_unique<CCDLabelFlashIODriver>(
            [] { return std::vector<std::unique_ptr<ScsiDevice>>{}; }));
        // The order is needed: the picture first, then the options, which must be set before the
        // draw data and its grey picture are made.
        job.setImage(image);
        QVERIFY(job.setGradBMPOptions());
        QVERIFY(job.makeDrawData());
        // Taken from the job, so the expected values follow whatever gamma its options lead to.
        const double gamma = job.geometry().gamma;
        // Mirrored: the red lower half is on top, the blue upper half below.
        QCOMPARE(job.greyPicture()[10 * 100 + 50], GammaCorrection(76, gamma));
        // Row 90, column 50 of a picture 100 pixels wide. Pure blue weighs 0.114 x 255 = 29 and
        // pure red 0.299 x 255 = 76, so swapped channels would exchange the two results.
        QCOMPARE(job.greyPicture()[90 * 100 + 50], GammaCorrection(29, gamma));
    }
};

SW_TEST(TestDiscLabelImage)
#include "tst_disclabelimage.moc"
