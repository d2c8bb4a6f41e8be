// The drawer's primitives, editing marks, FIM and static services.
#include "FakeComponent.h"
#include "PdfReadBack.h"
#include "TestSupport.h"
#include "foundation/CDDColor.h"
#include "foundation/CDDDrawer.h"
#include "foundation/CDDPen.h"

#include <QImage>
#include <QPainter>
#include <functional>

namespace {

using DrawOp = std::function<void(CDDDrawer&)>;

// Paints op with a drawer of the given scale into a white image of size x size
// points; the painter maps points to pixels like the canvas does.
QImage paintDrawer(double scale, int size, const DrawOp& op, bool onScreen = true)
{
    // The side is cut to whole pixels: 40 points at scale 3 give 120.
    QImage image(int(size * scale), int(size * scale), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    CDDDrawer drawer(onScreen, &painter);
    // The drawer's own scale is set apart from the painter's transform and must agree with it;
    // left at its default of 1, snapping would aim at the wrong pixels on a zoomed image.
    drawer.m_dScale = scale;
    op(drawer);
    return image;
}

bool isWhite(const QImage& image, int x, int y)
{
    // The match is exact, so the faintest antialiased trace counts as ink. That is what lets the
    // sharpness tests notice a line smeared over two pixels.
    return image.pixel(x, y) == qRgb(255, 255, 255);
}

// Columns of a row that are not white, between from and to.
QList<int> inkedColumns(const QImage& image, int row, int from, int to)
{
    // Both ends of the range are included, so to must stay below the image width.
    QList<int> out;
    for (int x = from; x <= to; ++x)
        if (!isWhite(image, x, row))
            out << x;
    return out;
}

QList<int> inkedRows(const QImage& image, int column, int from, int to)
{
    // The same scan down one column, again with both ends included.
    QList<int> out;
    for (int y = from; y <= to; ++y)
        if (!isWhite(image, column, y))
            out << y;
    return out;
}

} // namespace

// Lets a DrawOp travel through the test table as a QVariant, which addColumn and QFETCH need.
Q_DECLARE_METATYPE(DrawOp)

class TestDrawer : public QObject
{
    Q_OBJECT
private slots:
    void snapRect_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("snappedX");
        QTest::addColumn<double>("snappedW");
        // In device pixels the origin goes from 20.6 to 21, which is 10.5 points again at scale 2.
        QTest::newRow("scale 2") << 2.0 << 10.3 << 5.0 << 10.5 << 5.0;
        QTest::newRow("scale 1 rounds") << 1.0 << 10.3 << 5.0 << 10.0 << 5.0;
        QTest::newRow("scale 1 far edge") << 1.0 << 10.6 << 5.0 << 11.0 << 5.0;
        // Here the origin moves from device pixel 30 to 31, although 30 is already whole. Simple
        // rounding of x times scale would not pass this row.
        QTest::newRow("scale 3") << 3.0 << 10.0 << 1.0 << 31.0 / 3 << 1.0;
    }
    void snapRect()
    {
        QFETCH(double, scale);
        QFETCH(double, x);
        QFETCH(double, w);
        QFETCH(double, snappedX);
        QFETCH(double, snappedW);
        CDDDrawer drawer(true);
        drawer.m_dScale = scale;
        // Both axes get the same input, so one expected pair checks that x and y follow the same
        // rule.
        double sx = x, sw = w, sy = x, sh = w;
        drawer.SnapRect(&sx, &sy, &sw, &sh);
        QCOMPARE(sx, snappedX);
        QCOMPARE(sw, snappedW);
        QCOMPARE(sy, snappedX);
        QCOMPARE(sh, snappedW);
        // A size is snapped only with its origin.
        double lone = 7.3;
        // Null pointers are accepted for parts the caller does not want snapped.
        drawer.SnapRect(nullptr, nullptr, &lone, nullptr);
        QCOMPARE(lone, 7.3);
    }

    void defaults()
    {
        // A drawer can be built without a painter; the tests below use such drawers just to
        // compute snapped positions.
        CDDDrawer drawer(false);
        QCOMPARE(drawer.m_dScale, 1.0);
        QCOMPARE(drawer.m_dMaxShadowScale, 2.0);
        QVERIFY(!drawer.m_bOnScreen);
        QVERIFY(!drawer.m_bShadowPass);
        QVERIFY(!drawer.painter());
        drawer.StrokeRect(0, 0, 10, 10, nullptr, nullptr); // no painter: nothing happens
    }

    // One-device-pixel lines land on one pixel column at every zoom, wherever
    // the rectangle starts. The vertical edge at x = 10.37 is scanned at mid height.
    void onePixelLinesStaySharp_data()
    {
        QTest::addColumn<DrawOp>("op");
        QTest::addColumn<double>("scale");
        const DrawOp box = [](CDDDrawer& d) { d.DrawSelectionBox(10.37, 10.21, 20.4, 20.6, 0); };
        const DrawOp rect = [](CDDDrawer& d) {
            CDDPen pen;
            // The pen width is in points, so dividing by the scale gives one device pixel: a third
            // of a point at zoom 3.
            pen.mWidth = 1 / d.m_dScale;
            const CDDColor black(0, 0, 0, 1);
            d.StrokeRect(10.37, 10.21, 20.4, 20.6, &black, &pen);
        };
        const DrawOp snapLine = [](CDDDrawer& d) { d.DrawSnapLine(10.37, 10.21, 10.37, 31); };
        for (double scale : {1.0, 2.0, 3.0}) {
            QTest::addRow("selection box, zoom %g", scale) << box << scale;
            QTest::addRow("stroked rectangle, zoom %g", scale) << rect << scale;
            QTest::addRow("snap line, zoom %g", scale) << snapLine << scale;
        }
    }
    void onePixelLinesStaySharp()
    {
        QFETCH(DrawOp, op);
        QFETCH(double, scale);
        const QImage image = paintDrawer(scale, 40, op);
        // The expected column comes from the drawer's own snap(), so this test checks that the ink
        // fills exactly that pixel; the snapped values themselves are pinned in snapRect.
        CDDDrawer probe(true);
        probe.m_dScale = scale;
        // A snapped position times the scale is whole except for floating-point error, as with
        // 31.0 / 3 times 3, so it is rounded rather than cut.
        const int edge = int(std::lround(probe.snap(10.37) * scale));
        // A row where the snap line's dash is on (5 pixels on from its start).
        const int row = int(std::lround(probe.snap(10.21) * scale)) + 2;
        // Three columns on either side are scanned too, so a line that is blurred, too wide or
        // shifted by one fails.
        QCOMPARE(inkedColumns(image, row, edge - 3, edge + 3), QList<int>{edge});
    }

    void strokeAndFillFigureAppliesFlipsAndTurn_data()
    {
        QTest::addColumn<bool>("flipX");
        QTest::addColumn<double>("angle");
        QTest::addColumn<QPoint>("inked");
        QTest::addColumn<QPoint>("clear");
        // Right-angled triangle with its right angle bottom left in (10, 10, 20, 20).
        QTest::newRow("as is") << false << 0.0 << QPoint(12, 27) << QPoint(27, 27 - 14);
        // Mirroring about the box's centre line x = 20 sends pixel column 12, which covers 12 to
        // 13, to column 27.
        QTest::newRow("mirrored") << true << 0.0 << QPoint(27, 27) << QPoint(12, 27 - 14);
        // A positive angle turns clockwise on screen, as y grows downwards: the right angle moves
        // from bottom left to top left, and the bottom right corner becomes empty.
        QTest::newRow("quarter turn") << false << M_PI / 2 << QPoint(12, 12) << QPoint(27, 27);
    }
    void strokeAndFillFigureAppliesFlipsAndTurn()
    {
        QFETCH(bool, flipX);
        QFETCH(double, angle);
        QFETCH(QPoint, inked);
        QFETCH(QPoint, clear);
        QTransform before;
        const QImage image = paintDrawer(1, 40, [&](CDDDrawer& d) {
            const CDDColor fill(0, 0, 1, 1);
            before = d.painter()->transform();
            // A null stroke colour and pen leave the outline out, so only the blue fill is drawn.
            d.StrokeAndFillFigure(CDDDrawer::PathTriangle(10, 10, 20, 20, 0, true), 10, 10, 20, 20, angle,
                                  nullptr, nullptr, &fill, flipX, false);
            // Inside a lambda a failed QCOMPARE records the failure but returns only from the
            // lambda, so the pixel checks after it still run.
            QCOMPARE(d.painter()->transform(), before); // the painter is left as it was
        });
        QCOMPARE(image.pixel(inked), qRgb(0, 0, 255));
        QVERIFY(isWhite(image, clear.x(), clear.y()));
    }

    void strokeUsesThePensDashes()
    {
        const QImage image = paintDrawer(1, 60, [](CDDDrawer& d) {
            const CDDColor black(0, 0, 0, 1);
            CDDPen pen;
            pen.mWidth = 2;
            pen.mStyle = 1; // 4, 2 times the width: 8 on, 4 off
            // The line is centred on y = 11 and 2 wide, so it covers rows 10 and 11 fully and the
            // scanned row has no half-covered pixels.
            d.StrokeAndFillFigure(CDDDrawer::PathLine(0, 11, 48, 0), 0, 11, 48, 0, 0, &black, &pen, nullptr,
                                  false, false);
        });
        QList<int> expected;
        // The pattern repeats every 12 pixels: columns 0 to 7 are inked, 8 to 11 clear, 12 to 19
        // inked, and so on. Line caps that lengthened the dashes would ink the gaps.
        for (int x = 0; x < 48; ++x)
            if (x % 12 < 8)
                expected << x;
        QCOMPARE(inkedColumns(image, 11, 0, 50), expected);
    }

    void separators_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QPoint>("inked");
        // Each point lies on its own separator and off the other three within the box (10, 10, 20,
        // 20), so a mix-up of kinds fails. A negative point marks the row that expects no ink.
        QTest::newRow("horizontal") << 0 << QPoint(15, 20);
        QTest::newRow("vertical") << 1 << QPoint(20, 15);
        QTest::newRow("diagonal down") << 2 << QPoint(15, 15);
        QTest::newRow("diagonal up") << 3 << QPoint(25, 15);
        QTest::newRow("unknown kind draws nothing") << 9 << QPoint(-1, -1);
    }
    void separators()
    {
        QFETCH(int, kind);
        QFETCH(QPoint, inked);
        const QImage image = paintDrawer(1, 40, [&](CDDDrawer& d) {
            const CDDColor black(0, 0, 0, 1);
            CDDPen pen;
            pen.mWidth = 2;
            d.DrawSeparator(10, 10, 20, 20, 0, kind, &black, &pen, false, false);
        });
        // Counts the rows holding any ink, so that the unknown kind is checked over the whole
        // image.
        int inkedCount = 0;
        for (int y = 0; y < 40; ++y)
            inkedCount += !inkedColumns(image, y, 0, 39).isEmpty();
        if (inked.x() < 0) {
            QCOMPARE(inkedCount, 0);
        } else {
            QVERIFY(!isWhite(image, inked.x(), inked.y()));
        }
    }

    void guidelineBands()
    {
        // x = 10.3 at scale 1: the band starts at 9.5 and is half the pen's 4 points wide.
        const QImage image = paintDrawer(1, 40, [](CDDDrawer& d) {
            const CDDColor black(0, 0, 0, 1);
            CDDPen pen;
            pen.mWidth = 4;
            // The ends may come in either order: this line is given from 30 up to 5, the
            // horizontal one from 20 to 35.
            d.StrokeVerticalLine(10.3, 30, 5, &black, &pen);
            d.StrokeHorizontalLine(20, 35, 20.3, &black, &pen);
        });
        // The band runs from 9.5 to 11.5, so columns 9 and 11 are half covered and only column 10
        // is full black. The scan stays left of the horizontal line, which starts at 20.
        QCOMPARE(inkedColumns(image, 15, 0, 18), (QList<int>{9, 10, 11}));
        QCOMPARE(image.pixel(10, 15), qRgb(0, 0, 0));
        QCOMPARE(inkedRows(image, 30, 12, 39), (QList<int>{19, 20, 21}));
        // Column 10 shows the vertical line's length: rows 5 to 29, with the end at 30 not
        // included.
        QCOMPARE(inkedRows(image, 10, 0, 39), (QList<int>{5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                                                          18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29}));
    }

    void pointInPathLeavesThePathAlone_data()
    {
        QTest::addColumn<bool>("flipX");
        QTest::addColumn<bool>("flipY");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("inside");
        // Right angle at the bottom left of (0, 0, 100, 50).
        QTest::newRow("as is, bottom left") << false << false << QPointF(5, 45) << true;
        QTest::newRow("as is, top right") << false << false << QPointF(95, 5) << false;
        // The flip mirrors the figure inside its box, so the filled corner is now at the bottom
        // right, where the unflipped triangle is empty.
        QTest::newRow("mirrored x") << true << false << QPointF(95, 45) << true;
        QTest::newRow("mirrored y") << false << true << QPointF(5, 5) << true;
        QTest::newRow("mirrored both") << true << true << QPointF(95, 5) << true;
    }
    void pointInPathLeavesThePathAlone()
    {
        QFETCH(bool, flipX);
        QFETCH(bool, flipY);
        QFETCH(QPointF, point);
        QFETCH(bool, inside);
        // The test works on one path and compares it with a copy afterwards, because a flip
        // applied to the caller's path would spoil the next hit test.
        const QPainterPath path = CDDDrawer::PathTriangle(0, 0, 100, 50, 0, true);
        const QPainterPath before = path;
        QCOMPARE(CDDDrawer::IsPointInPath(path, point.x(), point.y(), 0, 0, 100, 50, flipX, flipY), inside);
        QCOMPARE(path, before);
        // An empty path contains nothing, even when the point is inside the box.
        QVERIFY(!CDDDrawer::IsPointInPath(QPainterPath(), 5, 5, 0, 0, 10, 10, false, false));
    }

    void fimBars_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("bars");
        // The numbers are the positions, out of nine, that carry a bar. Positions 0 and 8 are
        // filled in every type, and the height check in fimBars relies on position 0.
        QTest::newRow("FIM A") << 0 << QList<int>{0, 1, 4, 7, 8};
        QTest::newRow("FIM B") << 1 << QList<int>{0, 2, 3, 5, 6, 8};
        QTest::newRow("FIM C") << 2 << QList<int>{0, 1, 3, 5, 7, 8};
        QTest::newRow("FIM D") << 3 << QList<int>{0, 1, 2, 4, 6, 7, 8};
    }
    void fimBars()
    {
        QFETCH(int, type);
        QFETCH(QList<int>, bars);
        int answer = -1;
        // Scale 4: bar i is centred at 4 x (10 + 4.5 i) pixels and 9 pixels wide.
        const QImage image =
            paintDrawer(4, 60, [&](CDDDrawer& d) { answer = d.DrawFIMBarcode(10, 50, type); });
        // The answer is the number of positions, not of bars drawn: FIM A has five bars and still
        // gives 9.
        QCOMPARE(answer, 9);
        QList<int> found;
        for (int i = 0; i < 9; ++i)
            if (image.pixel(int(4 * (10 + 4.5 * i)), 4 * 30) == qRgb(0, 0, 0))
                found << i;
        QCOMPARE(found, bars);
        // Bars rise 45 points from y.
        const int column = 4 * 10;
        // The y passed in is the lower end: from 50 the bars reach up to 5 points, which is pixel
        // rows 20 to 199.
        QCOMPARE(inkedRows(image, column, 0, 239).first(), 4 * 5);
        QCOMPARE(inkedRows(image, column, 0, 239).last(), 4 * 50 - 1);
    }

    void unknownFimTypeDrawsNothing()
    {
        int answer = -1;
        const QImage image = paintDrawer(1, 60, [&](CDDDrawer& d) { answer = d.DrawFIMBarcode(10, 50, 4); });
        // Zero tells the caller that the type was not recognised; the place of the first bar stays
        // white.
        QCOMPARE(answer, 0);
        QVERIFY(isWhite(image, 10, 30));
    }

    void knobsKeepTheirPixelSize_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("zoom 1") << 1.0;
        QTest::newRow("zoom 2") << 2.0;
        QTest::newRow("zoom 3") << 3.0;
    }
    void knobsKeepTheirPixelSize()
    {
        QFETCH(double, scale);
        const QImage image = paintDrawer(scale, 40, [](CDDDrawer& d) { d.DrawDot(10.2, 10.2); });
        // The knob and its shadow span 4 + 1 pixels (plus the frame's one) in both directions.
        CDDDrawer probe(true);
        probe.m_dScale = scale;
        // The dot has equal x and y, so this one number serves as both its left column and its top
        // row.
        const int corner = int(std::lround(probe.snap(10.2) * scale));
        const QList<int> columns = inkedColumns(image, corner + 2, 0, image.width() - 1);
        QCOMPARE(columns.first(), corner);
        // The upper bound does not grow with the scale, which is what shows that the knob is sized
        // in pixels and not in points.
        QVERIFY(columns.size() >= 5 && columns.size() <= 6);
        // Two pixels in from the corner is the body of the knob, clear of frame and shadow.
        QCOMPARE(image.pixel(corner + 2, corner + 2), QColor::fromRgbF(0.75f, 0.75f, 0.83203125f).rgb());
    }

    void specialDots_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("red");
        QTest::newRow("overflow is red") << 1 << true;
        QTest::newRow("linked") << 2 << false;
        QTest::newRow("plain") << 0 << false;
    }
    void specialDots()
    {
        QFETCH(int, kind);
        QFETCH(bool, red);
        const QImage image =
            paintDrawer(2, 40, [&](CDDDrawer& d) { d.DrawSpecialDot(20, 20, 0, 0, 0, kind); });
        bool anyRed = false, anyInk = false;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Needs strong red with little green and blue, so neither grey nor white can pass
                // as red.
                anyRed |= c.red() > 200 && c.green() < 80 && c.blue() < 80;
                anyInk |= !isWhite(image, x, y);
            }
        QCOMPARE(anyRed, red);
        QVERIFY(anyInk);
        // Eight device pixels wide whatever the zoom: corner at floor(40 - 3.5) = 36.
        QVERIFY(!isWhite(image, 36, 40));
        QVERIFY(isWhite(image, 34, 40));
        // The mark starts at 36 and is still inked at 36 + 8 = 44. Sizing in points would double
        // its width at this scale and reach the columns that must be white.
        QVERIFY(!isWhite(image, 44, 40));
        QVERIFY(isWhite(image, 46, 40));
    }

    void loadingBand()
    {
        QVERIFY(!CDDDrawer::loadingImage().isNull());
        QCOMPARE(CDDDrawer::loadingImageSize(), QSizeF(CDDDrawer::loadingImage().size()));
        QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
        // Black shows up the half-transparent white band, which would vanish on the white ground
        // of paintDrawer.
        image.fill(Qt::black);
        QPainter painter(&image);
        CDDDrawer drawer(true, &painter);
        drawer.DrawLoadingText(0, 0, 200, 100);
        // Painting must be finished before the pixels are read.
        painter.end();
        QCOMPARE(image.pixelColor(2, 98).red(), 127 + 1); // white at half alpha over black
        QCOMPARE(image.pixel(2, 70), qRgb(0, 0, 0));      // above the band
        bool blue = false;
        for (int x = 0; x < 200; ++x)
            blue |= image.pixelColor(x, 90).blue() > image.pixelColor(x, 90).red() + 40;
        QVERIFY(blue);
    }

    void dragImage_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QSize>("size");
        QTest::newRow("scale 1") << 1.0 << QSize(102, 52);
        // The image has a border of one point on each side: (100 + 2) x 2 by (50 + 2) x 2.
        QTest::newRow("scale 2") << 2.0 << QSize(204, 104);
        QTest::newRow("scale 0 gives nothing") << 0.0 << QSize(0, 0);
    }
    void dragImage()
    {
        QFETCH(double, scale);
        QFETCH(QSize, size);
        FakeComponent component(0, 0, 100, 50);
        const QImage image = CDDDrawer::dragComponentImage(&component, scale);
        QCOMPARE(image.size(), size);
        if (size.isEmpty()) {
            // At scale 0 the component must not be asked to draw at all, and the empty image has
            // no pixels for the checks below.
            QCOMPARE(component.drawCount, 0);
            return;
        }
        QCOMPARE(component.lastScale, scale);
        QVERIFY(!component.lastOnScreen);
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);                                 // the border
        QCOMPARE(image.pixel(int(2 * scale), int(2 * scale)), qRgb(255, 0, 0)); // the component
        // With the border the component spans 1 to 101 by 1 to 51 points, so this pixel is just
        // inside its far corner.
        QCOMPARE(image.pixel(int(100 * scale), int(50 * scale)), qRgb(255, 0, 0));
        QVERIFY(CDDDrawer::dragComponentImage(nullptr, 1).isNull());
    }

    void componentPdf()
    {
        QVERIFY(CDDDrawer::PDFDataForComponent(nullptr, 0, 600).isEmpty());
        FakeComponent component(10, 20, 100, 50);
        const QByteArray pdf = CDDDrawer::PDFDataForComponent(&component, 0, 300);
        QVERIFY(pdf.startsWith("%PDF"));
        // The resolution reaches the component as a scale relative to 72 points per inch, here
        // about 4.17.
        QCOMPARE(component.lastScale, 300 / 72.0);
        QVERIFY(!component.lastOnScreen);
        // Everything above needs no outside tools and is checked even when the rest is skipped.
        if (!PdfReadBack::toolsAvailable())
            QSKIP("pdfinfo and pdftoppm are not installed");
        const PdfReadBack readBack(pdf);
        QCOMPARE(readBack.info(QStringLiteral("Page size")), QStringLiteral("100 x 50 pts"));
        // At 72 dots per inch one pixel is one point, so the page size can be compared directly.
        const QImage page = readBack.page(1, 72);
        QCOMPARE(page.size(), QSize(100, 50));
        // The draw rectangle fills the page: red at both far corners.
        QCOMPARE(page.pixel(1, 1), qRgb(255, 0, 0));
        QCOMPARE(page.pixel(98, 48), qRgb(255, 0, 0));
    }
};

SW_TEST(TestDrawer)
#include "tst_drawer.moc"
