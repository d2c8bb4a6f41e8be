// Off-screen rendering: margin, crop marks, rotation, FIM, clip, background,
// random patterns, document pages, and PDF read back with poppler's tools.
#include "FakeComponent.h"
#include "PdfReadBack.h"
#include "TestSupport.h"
#include "foundation/CCRenderingView.h"
#include "foundation/CDDRenderableDocument.h"

#include <QImage>
#include <cstdlib>
#include <memory>

namespace {

using Components = CCRenderingView::Components;

// Builds a view from loose components, with defaults that switch off all but the thing under test.
// At 72 dpi the drawer's scale is 1, so a test that doesn't care about resolution can reason in
// points.
CCRenderingView componentsView(const QRectF& frame, float marker, Components front, Components back = {},
                               bool cutLines = false, int rotateMode = 0, bool fim = false,
                               bool background = false, const QPainterPath* clip = nullptr,
                               float resolution = 72, bool printing = true)
{
    // The constructor takes its flags in another order than this helper, and several are
    // neighbouring bools. Swapping two of them still compiles, so check both lists when adding a
    // parameter.
    return CCRenderingView(frame, marker, std::move(front), std::move(back), clip, cutLines, rotateMode,
                           false, fim, printing, background, resolution, nullptr);
}

// qRgb() sets alpha to 255, so the comparison demands a fully opaque pixel. A partly covered,
// antialiased edge pixel fails, which is why the tests pick points well inside a shape or edges
// that fall on whole pixels.
bool isRed(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == qRgb(255, 0, 0);
}

// Only the alpha counts, so a white pixel isn't clear. That distinction is what the background
// test relies on.
bool isClear(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y)) == 0;
}

// Adds 1 for each pixel that isn't fully transparent, whatever its colour. A null image has no
// rows and gives 0.
int inkedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) != 0;
    return count;
}

// A document whose sides hold one front component each and nothing on the back. The sides own the
// components and hand out raw pointers, so a document must live at least as long as the view that
// draws it.
class FakeDocument : public CDDRenderableDocument
{
public:
    int sideCount() const override { return int(sides.size()); }
    // The side isn't checked against the size: for the front it must lie between 0 and sideCount()
    // - 1. The back ignores it and is empty.
    std::vector<CDDDrawableComponent*> drawableComponents(int side, bool back) const override
    {
        return back ? Components{} : Components{sides[size_t(side)].get()};
    }
    const CFTComponentsInterface* componentsInterface() const override { return nullptr; }
    // Counts the calls from a const method, hence the mutable counter. The test compares the count
    // with the number of pages.
    void validateObjectsValue() const override { ++validations; }

    std::vector<std::unique_ptr<FakeComponent>> sides;
    mutable int validations = 0;
};

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data fills the table for the slot
// of the same name. QFETCH looks columns up by their string, so a renamed column must be changed
// in both.
class TestRenderingView : public QObject
{
    Q_OBJECT
private slots:
    void marginOffsetsAndDoesNotClip()
    {
        // 300 x 200 with marker 9: content 282 x 182 at (9, 9).
        FakeComponent corner(0, 0, 10, 10);
        // In content coordinates it spans x from 277 to 287. The margin of 9 moves that to 286 to
        // 296 on the page, and y to 59 to 69. Pixel 294 is therefore red and 297 is clear.
        FakeComponent hanging(277, 50, 10, 10); // 5 points past the content's right edge
        CCRenderingView view = componentsView(QRectF(0, 0, 300, 200), 9, {&corner, &hanging});
        const QImage image = view.image(1);
        QCOMPARE(image.size(), QSize(300, 200));
        // The corner component covers 9 to 19 on the page, so 9 and 18 are its first and last
        // pixels and 8 is just outside.
        QVERIFY(isRed(image, 9, 9));
        QVERIFY(isRed(image, 18, 18));
        QVERIFY(isClear(image, 8, 8));
        QVERIFY(isRed(image, 294, 62)); // in the margin, which carries the bleed
        QVERIFY(isClear(image, 297, 62));
    }

    void cropMarks()
    {
        // Without components the marks are all that can leave ink, so each clear pixel below also
        // proves that no mark strays there.
        CCRenderingView view = componentsView(QRectF(0, 0, 300, 200), 9, {}, {}, true);
        // At 4 pixels per point the 0.5-point marks are two pixel rows or columns.
        const QImage image = view.image(4);
        // The product is truncated to a pixel index: 4.4 points become pixel 17, the last one
        // before the mark's end at 4.5 points, which is pixel 18.
        const auto black = [&](double x, double y) {
            return image.pixel(int(x * 4), int(y * 4)) == qRgb(0, 0, 0);
        };
        // Content edges: x = 9 and 291, y = 9 and 191 on the page.
        for (double y : {9.0, 191.0}) {
            QVERIFY(black(1, y) && black(4.4, y));      // from the page edge to 4.5 before the content
            QVERIFY(isClear(image, 4 * 5, int(4 * y))); // the gap
            // On the far side the mark starts 4.5 points after the content: 291 + 4.5 = 295.5. So
            // 296 is inside it, 294 is in the gap, and 299.5 is nearly at the page edge of 300.
            QVERIFY(black(296, y) && black(299.5, y));
            QVERIFY(isClear(image, 4 * 294, int(4 * y)));
            QVERIFY(isClear(image, 4 * 150, int(4 * y))); // nothing along the content edge
        }
        for (double x : {9.0, 291.0}) {
            QVERIFY(black(x, 1) && black(x, 4.4));
            // The same sum downwards: 191 + 4.5 = 195.5, so the lower marks run from there to the
            // page edge at 200.
            QVERIFY(black(x, 196) && black(x, 199.5));
            QVERIFY(isClear(image, int(4 * x), 4 * 6));
            QVERIFY(isClear(image, int(4 * x), 4 * 100));
        }
        // The page's corner stays empty, since the marks lie in line with the content edges and
        // not along the page's border.
        QVERIFY(isClear(image, 4 * 2, 4 * 2));
    }

    void rotateModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<QPointF>("far");
        // Output 200 x 100 (W x H), no margin: where content (0, 0) and (100, 200) land.
        QTest::newRow("0") << 0 << QPointF(0, 0) << QPointF(100, 200);
        // Content (x, y) lands at (y, 100 - x), so (100, 200) goes to (200, 0) and the turned
        // content fills the output exactly.
        QTest::newRow("1") << 1 << QPointF(0, 100) << QPointF(200, 0);
        // A half turn gives (200 - x, 100 - y). The content is 200 high and the output 100, so its
        // far corner ends above the page at y = -100.
        QTest::newRow("2") << 2 << QPointF(200, 100) << QPointF(100, -100);
        QTest::newRow("3") << 3 << QPointF(200, 0) << QPointF(0, 100);
        // The turn is that of mode 1, but without the shift by the output height: (x, y) lands at
        // (y, -x), which puts the content above the page.
        QTest::newRow("5 only turns") << 5 << QPointF(0, 0) << QPointF(200, -100);
    }
    void rotateModes()
    {
        QFETCH(int, mode);
        QFETCH(QPointF, origin);
        QFETCH(QPointF, far);
        // The probe's size doesn't matter. It is there to record the transform in force when it is
        // drawn, from which the two reference points are mapped.
        FakeComponent probe(0, 0, 1, 1);
        CCRenderingView view = componentsView(QRectF(0, 0, 200, 100), 0, {&probe}, {}, false, mode);
        view.image(1);
        // One draw per image means that lastTransform belongs to this very call.
        QCOMPARE(probe.drawCount, 1);
        const QPointF o = probe.lastTransform.map(QPointF(0, 0));
        const QPointF f = probe.lastTransform.map(QPointF(100, 200));
        // An absolute tolerance is used because a turn can leave a residue such as 1e-15 where 0
        // is expected, and QCOMPARE's relative comparison of doubles would reject that.
        QVERIFY2(std::abs(o.x() - origin.x()) < 1e-9 && std::abs(o.y() - origin.y()) < 1e-9,
                 qPrintable(QStringLiteral("(%1, %2)").arg(o.x()).arg(o.y())));
        QVERIFY2(std::abs(f.x() - far.x()) < 1e-9 && std::abs(f.y() - far.y()) < 1e-9,
                 qPrintable(QStringLiteral("(%1, %2)").arg(f.x()).arg(f.y())));
    }

    void drawingOrderScaleAndQuality_data()
    {
        QTest::addColumn<float>("resolution");
        QTest::addColumn<bool>("printing");
        QTest::newRow("300 dpi print") << 300.0f << true;
        // The fraction is dropped, not rounded: 72.9 becomes 72, so the scale is 72 / 72 = 1.
        QTest::newRow("72.9 dpi screen quality truncates") << 72.9f << false;
    }
    void drawingOrderScaleAndQuality()
    {
        QFETCH(float, resolution);
        QFETCH(bool, printing);
        QStringList log;
        FakeComponent back(0, 0, 5, 5), front1(0, 0, 5, 5), front2(0, 0, 5, 5);
        back.name = QStringLiteral("back"), front1.name = QStringLiteral("front1"),
        front2.name = QStringLiteral("front2");
        // The three components append to one shared list, so the list shows the order across front
        // and back.
        back.log = front1.log = front2.log = &log;
        CCRenderingView view = componentsView(QRectF(0, 0, 50, 50), 0, {&front1, &front2}, {&back}, false, 0,
                                              false, false, nullptr, resolution, printing);
        view.image(1);
        QCOMPARE(log,
                 (QStringList{QStringLiteral("back"), QStringLiteral("front1"), QStringLiteral("front2")}));
        // The image is made at 1 pixel per point, yet the components see the scale of the view's
        // resolution: for 300 dpi, 300 / 72, about 4.17. The two must not be confused.
        QCOMPARE(front1.lastScale, int(resolution) / 72.0);
        QCOMPARE(front1.lastOnScreen, !printing);
        QCOMPARE(view.resolution(), int(resolution));
    }

    void facingIdentificationMark_data()
    {
        QTest::addColumn<double>("contentWidth");
        QTest::addColumn<double>("firstBar");
        // The mark starts 184.5 points before the content's right edge: 684 - 184.5 = 499.5.
        QTest::newRow("684 wide") << 684.0 << 499.5;
        // Here 150 - 184.5 would be -34.5. The start is held at 0, so the mark stays on the page.
        QTest::newRow("narrower than 184.5") << 150.0 << 0.0;
    }
    void facingIdentificationMark()
    {
        QFETCH(double, contentWidth);
        QFETCH(double, firstBar);
        CCRenderingView view = componentsView(QRectF(0, 0, contentWidth, 100), 0, {}, {}, false, 0, true);
        const QImage image = view.image(4);
        // FIM A: bars at positions 0, 1, 4, 7, 8 of pitch 4.5, from y = 0 to 45.
        const auto bar = [&](int i) {
            // Reads the bar's first pixel 20 points down. For 684 points, position 4 starts at
            // 499.5 + 18 = 517.5, which is pixel 2070. A transparent pixel has alpha 0 and so
            // doesn't pass for black.
            return image.pixel(int(4 * (firstBar + 4.5 * i)), 4 * 20) == qRgb(0, 0, 0);
        };
        QVERIFY(bar(0) && bar(1) && !bar(2) && !bar(3) && bar(4) && bar(7) && bar(8));
        // One point below the bars' end at 45, in the column of the first bar.
        QVERIFY(isClear(image, int(4 * firstBar), 4 * 46));
    }

    void clipAndBackground()
    {
        FakeComponent big(0, 0, 100, 100);
        QPainterPath clip;
        clip.addRect(0, 0, 50, 100);
        // The component reaches to x = 100 but the clip ends at 50, so the pixel at 60 is clear
        // only because of the clip.
        CCRenderingView clipped =
            componentsView(QRectF(0, 0, 100, 100), 0, {&big}, {}, false, 0, false, false, &clip);
        const QImage image = clipped.image(1);
        QVERIFY(isRed(image, 40, 50));
        QVERIFY(isClear(image, 60, 50));

        // The white area is the content's size at the view's origin, before the margin shift.
        CCRenderingView white = componentsView(QRectF(0, 0, 120, 120), 10, {}, {}, false, 0, false, true);
        const QImage page = white.image(1);
        QCOMPARE(page.pixel(1, 1), qRgb(255, 255, 255));
        QCOMPARE(page.pixel(99, 99), qRgb(255, 255, 255));
        QVERIFY(isClear(page, 101, 101));
    }

    void boundsSelectTheArea()
    {
        FakeComponent component(50, 40, 20, 10);
        CCRenderingView view = componentsView(QRectF(0, 0, 20, 10), 0, {&component});
        // The component lies wholly outside the original 20 x 10 frame. Moving the bounds to it
        // brings (50, 40) to pixel (0, 0) and its last point to pixel (19, 9).
        view.setBounds(QRectF(50, 40, 20, 10));
        QCOMPARE(view.rectForPage(1), QRectF(50, 40, 20, 10));
        const QImage image = view.image(1);
        QVERIFY(isRed(image, 0, 0));
        QVERIFY(isRed(image, 19, 9));
    }

    void randomPatterns_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("rectangles") << 0 << QSizeF(400, 400) << true;
        QTest::newRow("circles") << 1 << QSizeF(400, 400) << true;
        QTest::newRow("curves") << 2 << QSizeF(400, 300) << true;
        QTest::newRow("unknown type") << 3 << QSizeF(400, 400) << false;
        QTest::newRow("below one point wide") << 1 << QSizeF(0.5, 400) << false;
        QTest::newRow("below one point high") << 2 << QSizeF(400, 0.9) << false;
    }
    void randomPatterns()
    {
        QFETCH(int, type);
        QFETCH(QSizeF, size);
        QFETCH(bool, drawn);
        // A fixed seed makes patterns that draw on std::rand come out alike from run to run.
        std::srand(7);
        CCRenderingView view(QRectF(QPointF(0, 0), size), type);
        QCOMPARE(view.pageCount(), 1);
        QCOMPARE(view.resolution(), 600);
        const QImage image = view.image(1);
        // A null image and an image without ink both count as not drawn, so the test doesn't fix
        // which of the two a refused type or size yields.
        QCOMPARE(!image.isNull() && inkedPixels(image) > 0, drawn);
    }

    void pdfReadBack()
    {
        FakeComponent component(0, 0, 50, 40);
        CCRenderingView view = componentsView(QRectF(0, 0, 300, 200), 9, {&component}, {}, true);
        const QByteArray pdf = view.PDFData();
        // Checked before the skip, so that machines without the tools still test that a PDF is
        // made at all.
        QVERIFY(pdf.startsWith("%PDF"));
        if (!PdfReadBack::toolsAvailable())
            QSKIP("pdfinfo and pdftoppm are not installed");
        const PdfReadBack readBack(pdf);
        QCOMPARE(readBack.info(QStringLiteral("Page size")), QStringLiteral("300 x 200 pts"));
        QCOMPARE(readBack.info(QStringLiteral("Pages")), QStringLiteral("1"));
        // At 72 dpi one pixel is one point, so the page's coordinates serve directly as pixel
        // positions.
        const QImage page = readBack.page(1, 72);
        QCOMPARE(page.size(), QSize(300, 200));
        QCOMPARE(page.pixel(10, 10), qRgb(255, 0, 0));
        // The component covers 9 to 59 across and 9 to 49 down, which makes (58, 48) its last
        // pixel. Beyond it the rendered page shows white paper, where image() would be
        // transparent.
        QCOMPARE(page.pixel(58, 48), qRgb(255, 0, 0));
        QCOMPARE(page.pixel(60, 50), qRgb(255, 255, 255));
        // A mark of half a point is thinner than a pixel at this resolution and may come out grey,
        // hence a threshold instead of plain black.
        QVERIFY(qGray(page.pixel(2, 9)) < 160); // a crop mark
    }

    void documentModeOnePagePerSide()
    {
        FakeDocument document;
        // Red and blue sides let the page order be read from the colours further down.
        document.sides.push_back(std::make_unique<FakeComponent>(0, 0, 100, 100, CDDColor(1, 0, 0, 1)));
        document.sides.push_back(std::make_unique<FakeComponent>(0, 0, 100, 100, CDDColor(0, 0, 1, 1)));
        CCRenderingView view(QRectF(0, 0, 100, 100), &document, 0);
        QCOMPARE(view.pageCount(), 2);
        QVERIFY(view.isPrinting());
        QCOMPARE(view.resolution(), 600);
        const QByteArray pdf = view.PDFData();
        QVERIFY(pdf.startsWith("%PDF"));
        // Two sides, two calls: the values are validated for each page and not once per document.
        QCOMPARE(document.validations, 2);
        QCOMPARE(document.sides[1]->lastScale, 600 / 72.0);
        FakeDocument empty;
        // A document without sides yields no data at all instead of a PDF without pages. A frame
        // of zero width is treated alike.
        QVERIFY(CCRenderingView(QRectF(0, 0, 100, 100), &empty, 0).PDFData().isEmpty());
        QVERIFY(componentsView(QRectF(0, 0, 0, 100), 0, {}).PDFData().isEmpty());

        if (!PdfReadBack::toolsAvailable())
            QSKIP("pdfinfo and pdftoppm are not installed");
        const PdfReadBack readBack(pdf);
        QCOMPARE(readBack.info(QStringLiteral("Pages")), QStringLiteral("2"));
        // At 36 dpi a pixel covers two points, so (25, 25) is the point (50, 50), the middle of
        // the side.
        QCOMPARE(readBack.page(1, 36).pixel(25, 25), qRgb(255, 0, 0));
        QCOMPARE(readBack.page(2, 36).pixel(25, 25), qRgb(0, 0, 255));
    }
};

SW_TEST(TestRenderingView)
#include "tst_renderingview.moc"
