// The printed sheet's geometry without a view: bleed, automatic assignment,
// plain-paper capacity and stacking, picture placement, the LightScribe ring,
// cut lines and the calibration shift.
#include "TestSupport.h"
#include "kernel/catalogues/CCDPaperFormat.h"
#include "platform/Defaults.h"
#include "printing/PrintedSheetLayout.h"

namespace {

// Builds a label position from doubles, which are narrowed to float as the format stores them.
// Calculated positions are therefore compared with a tolerance further down. The type matters to
// few of the tests, so it has a default.
CCDLabelFormat label(double x, double y, double w, double h, int type = 3)
{
    CCDLabelFormat made;
    made.setLabelType(type);
    made.setX(float(x));
    made.setY(float(y));
    made.setWidth(float(w));
    made.setHeight(float(h));
    return made;
}

using Rects = QList<QRectF>;

} // namespace

// The layout functions are called without an object and get their input as arguments, except
// printTransform, which reads the stored defaults. Lengths are in points of 1/72 inch: 5 mm are
// 14.173228 and 20 mm are 56.692913, the two values that recur in the stacking and capacity
// figures.
class TestPrintedSheetLayout : public QObject
{
    Q_OBJECT
private slots:
    // The bleed is half of the smallest gap between neighbouring labels, across or down, and at
    // most 2.5. A gap of 3 gives 1.5; a gap of 200 would give 100 and is held at 2.5, which a
    // single label gets as well. Labels that touch have a gap of 0 and so no bleed.
    void computedBleed_data()
    {
        QTest::addColumn<Rects>("labels");
        QTest::addColumn<bool>("direct");
        QTest::addColumn<double>("bleed");
        QTest::newRow("touching") << Rects{{0, 0, 100, 50}, {100, 0, 100, 50}, {0, 50, 100, 50}} << false
                                  << 0.0;
        QTest::newRow("3 pt apart") << Rects{{0, 0, 100, 50}, {103, 0, 100, 50}} << false << 1.5;
        QTest::newRow("3 pt apart vertically") << Rects{{0, 0, 100, 50}, {0, 53, 100, 50}} << false << 1.5;
        QTest::newRow("far apart") << Rects{{0, 0, 100, 50}, {300, 200, 100, 50}} << false << 2.5;
        QTest::newRow("one label") << Rects{{10, 10, 100, 50}} << false << 2.5;
        // Sorted by their tops the labels start at 0, 52 and 104 and are 50 high, so the gaps are
        // 2 and the bleed is 1. Comparing them in the order given would pair the first with the
        // second and miss this.
        QTest::newRow("out of order, nearest counts")
            << Rects{{0, 104, 100, 50}, {0, 0, 100, 50}, {0, 52, 100, 50}} << false << 1.0;
        // The first two overlap by 10, which is skipped and not taken as a negative gap. The
        // second ends at 90 and the third starts at 91, so the gap is 1 and the bleed 0.5.
        QTest::newRow("overlapping labels leave no gap between them")
            << Rects{{0, 0, 100, 50}, {0, 40, 100, 50}, {0, 91, 100, 50}} << false << 0.5;
        // The top and bottom of the first label are both at 0. Taken as a gap this would force the
        // bleed to 0, but the real distance to the next label is 60, so the upper limit applies.
        QTest::newRow("a label of no height is no gap to itself")
            << Rects{{0, 0, 100, 0}, {0, 60, 100, 50}} << false << 2.5;
        // Same labels as in "far apart", so the direct-to-disc flag alone turns 2.5 into 0.
        QTest::newRow("disc tray") << Rects{{0, 0, 100, 50}, {300, 200, 100, 50}} << true << 0.0;
    }
    void computedBleed()
    {
        QFETCH(Rects, labels);
        QFETCH(bool, direct);
        QFETCH(double, bleed);
        CCDPaperFormat format;
        format.setPaperSize(3);
        format.setDirectToDisc(direct);
        for (const QRectF& r : labels)
            format.addLabel(label(r.x(), r.y(), r.width(), r.height()));
        QCOMPARE(PrintedSheetLayout::computedBleed(&format), bleed);
    }

    // Shows the order of precedence: a custom bleed wins everywhere, then plain paper gets its
    // fixed 5 mm, and otherwise the value is computed from the format. The two labels in the test
    // are 3 apart, hence 1.5.
    void bleedInForce_data()
    {
        QTest::addColumn<bool>("custom");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<double>("bleed");
        QTest::newRow("computed") << false << false << 1.5;
        QTest::newRow("plain paper") << false << true << 14.173228;
        QTest::newRow("custom on a sheet") << true << false << 7.2;
        QTest::newRow("custom on plain paper") << true << true << 7.2;
    }
    void bleedInForce()
    {
        QFETCH(bool, custom);
        QFETCH(bool, plain);
        QFETCH(double, bleed);
        CCDPaperFormat format;
        format.addLabel(label(0, 0, 100, 50));
        format.addLabel(label(103, 0, 100, 50));
        // Plain paper comes without a format, so the null pointer must not be followed in those
        // rows. The next check covers null with neither custom bleed nor plain paper, which gives
        // 0.
        QCOMPARE(PrintedSheetLayout::bleedInForce(custom, 7.2, plain ? nullptr : &format, plain), bleed);
        QCOMPARE(PrintedSheetLayout::bleedInForce(false, 0, nullptr, false), 0.0);
    }

    // The result has one entry per label position: the index of the element placed there, or -1.
    // Positions are served in order, and each takes the first unused element of a fitting type.
    // For 3 3 4 with elements 3 4 3, position 0 takes element 0, position 1 passes over the 4 and
    // takes element 2, and position 2 takes element 1.
    void assignment_data()
    {
        QTest::addColumn<QList<int>>("labelTypes");
        QTest::addColumn<QList<int>>("elementTypes");
        QTest::addColumn<QList<int>>("placed");
        QTest::newRow("3 3 4 / 3 4 3") << QList<int>{3, 3, 4} << QList<int>{3, 4, 3} << QList<int>{0, 2, 1};
        QTest::newRow("more positions than elements")
            << QList<int>{3, 3, 3} << QList<int>{3} << QList<int>{0, -1, -1};
        QTest::newRow("no matching type") << QList<int>{5} << QList<int>{3, 4} << QList<int>{-1};
        // Types 22 to 25 stand in for each other here: the two positions of type 24 pass over the
        // disc element and take the 25 and the 22.
        QTest::newRow("title label takes any disc-drive element")
            << QList<int>{24, 24} << QList<int>{3, 25, 22} << QList<int>{1, 2};
        QTest::newRow("disc label takes no LightScribe element")
            << QList<int>{3} << QList<int>{22} << QList<int>{-1};
        QTest::newRow("no elements") << QList<int>{3} << QList<int>{} << QList<int>{-1};
        // Position 22 takes the 24 at index 1, and position 23 the 22 at index 3. The two
        // positions of type 3 take indexes 0 and 2. Each group thus runs through its own elements
        // without disturbing the other.
        QTest::newRow("disc-drive and disc positions mixed, each in its elements' order")
            << QList<int>{22, 3, 23, 3} << QList<int>{3, 24, 3, 22} << QList<int>{1, 0, 3, 2};
    }
    void assignment()
    {
        QFETCH(QList<int>, labelTypes);
        QFETCH(QList<int>, elementTypes);
        QFETCH(QList<int>, placed);
        const std::vector<int> result = PrintedSheetLayout::assignElements(
            {labelTypes.begin(), labelTypes.end()}, {elementTypes.begin(), elementTypes.end()});
        QCOMPARE(QList<int>(result.begin(), result.end()), placed);
    }

    // Elements are centred across the page and stacked down it as one centred block: a 300 by 200
    // element on 600 by 800 lands at 150, 300. With two, the block is 200 + 56.692913 + 200 high,
    // and the 28.346457 in the sum below is a 14.173228 margin at top and bottom. The second
    // starts at 171.653543 + 200 + 56.692913 = 428.346457.
    void stacking_data()
    {
        QTest::addColumn<QSizeF>("page");
        QTest::addColumn<QList<QSizeF>>("elements");
        QTest::addColumn<Rects>("placed");
        QTest::newRow("one element centred")
            << QSizeF(600, 800) << QList<QSizeF>{{300, 200}} << Rects{{150, 300, 300, 200}};
        // (800 - 28.346457 - 456.692913) / 2 + 14.173228
        QTest::newRow("two elements 20 mm apart")
            << QSizeF(600, 800) << QList<QSizeF>{{300, 200}, {100, 200}}
            << Rects{{150, 171.653543, 300, 200}, {250, 428.346457, 100, 200}};
        // A width of 700 does not fit 600 but does fit the height of 800, so the sides are
        // exchanged. The 300 by 700 result is then centred: (600 - 300) / 2 = 150 and (800 - 700)
        // / 2 = 50.
        QTest::newRow("turned: wider than the page, narrower than its height")
            << QSizeF(600, 800) << QList<QSizeF>{{700, 300}} << Rects{{150, 50, 300, 700}};
    }
    void stacking()
    {
        QFETCH(QSizeF, page);
        QFETCH(QList<QSizeF>, elements);
        QFETCH(Rects, placed);
        std::vector<CCDLabelFormat> labels;
        for (const QSizeF& size : elements)
            labels.push_back(label(0, 0, size.width(), size.height()));
        // Works in place: the labels go in with position 0, 0 and come out with their final
        // position and, if turned, with their sides exchanged.
        QVERIFY(PrintedSheetLayout::stack(page, labels));
        for (size_t i = 0; i < labels.size(); ++i) {
            const QRectF got(labels[i].x(), labels[i].y(), labels[i].width(), labels[i].height());
            // Positions are calculated and stored in single precision, hence the tolerance. Sizes
            // are at most exchanged, not calculated, so they are compared directly.
            QVERIFY2(qAbs(got.x() - placed[i].x()) < 1e-3 && qAbs(got.y() - placed[i].y()) < 1e-3 &&
                         got.size() == placed[i].size(),
                     qPrintable(QStringLiteral("%1: %2 %3 %4 %5")
                                    .arg(i)
                                    .arg(got.x())
                                    .arg(got.y())
                                    .arg(got.width())
                                    .arg(got.height())));
        }
        // Stacking again leaves everything (a turned label included) where it is.
        std::vector<CCDLabelFormat> again = labels;
        // A turned label is now 300 wide and fits the page, so a second run has no reason to turn
        // it back. Without that, each new layout would flip it.
        QVERIFY(PrintedSheetLayout::stack(page, again));
        QVERIFY(again == labels);
    }

    // The heights plus 56.69 between neighbours must stay within 800 - 14.17 = 785.83. 300 + 420 +
    // 56.69 = 776.69 passes, while 430 makes 786.69 and does not. The replace column is the index
    // of the label that the new one displaces, or -1 to add it.
    void capacity_data()
    {
        QTest::addColumn<QList<double>>("stacked"); // heights, width 100
        QTest::addColumn<double>("height");         // the new element's
        QTest::addColumn<int>("replace");
        QTest::addColumn<bool>("accepted");
        // The first element is accepted whatever its height, even 5000 on a page of 800, so plain
        // paper never refuses an element while it is empty.
        QTest::newRow("empty page takes anything") << QList<double>{} << 5000.0 << -1 << true;
        // 300 + 430 + 56.69 > 800 - 14.17: refused, as the stack could not take it.
        QTest::newRow("430 under 300 does not stack") << QList<double>{300} << 430.0 << -1 << false;
        QTest::newRow("420 under 300 stacks") << QList<double>{300} << 420.0 << -1 << true;
        QTest::newRow("replacing the 300 by 700") << QList<double>{300} << 700.0 << 0 << true;
        // The replaced label no longer counts: 300 + 430 + 56.69 is again too much, and the 420 of
        // the next row fits. Had both old labels been counted, that row would be refused as well.
        QTest::newRow("replacing one of two") << QList<double>{300, 300} << 430.0 << 1 << false;
        QTest::newRow("replacing with room") << QList<double>{300, 300} << 420.0 << 1 << true;
    }
    void capacity()
    {
        QFETCH(QList<double>, stacked);
        QFETCH(double, height);
        QFETCH(int, replace);
        QFETCH(bool, accepted);
        const QSizeF page(600, 800);
        std::vector<CCDLabelFormat> labels;
        for (double h : stacked)
            labels.push_back(label(0, 0, 100, h));
        QCOMPARE(PrintedSheetLayout::canStack(page, labels, QSizeF(100, height), replace), accepted);
        // One rule: whatever is accepted stacks.
        if (accepted && !labels.empty()) {
            // Makes the same change to the list that canStack was asked about, so the two
            // functions are held to one answer. The empty page is left out, since its 5000 is
            // accepted without regard to the page.
            if (replace >= 0)
                labels[size_t(replace)] = label(0, 0, 100, height);
            else
                labels.push_back(label(0, 0, 100, height));
            QVERIFY(PrintedSheetLayout::stack(page, labels));
        }
    }

    // The target is the label widened by the bleed on each side, so 100 by 50 with a bleed of 2
    // becomes 104 by 54 starting at -2, -2. On each axis a smaller picture keeps its size and is
    // centred, and a larger one is limited to the target.
    void imageRect_data()
    {
        QTest::addColumn<QSizeF>("image");
        QTest::addColumn<QSizeF>("labelSize");
        QTest::addColumn<double>("bleed");
        QTest::addColumn<QRectF>("rect");
        QTest::newRow("same size") << QSizeF(100, 50) << QSizeF(100, 50) << 0.0 << QRectF(0, 0, 100, 50);
        QTest::newRow("with bleed") << QSizeF(104, 54) << QSizeF(100, 50) << 2.0 << QRectF(-2, -2, 104, 54);
        // A picture whose sides are the label's exchanged keeps its full size at the origin.
        // Treating the axes separately would have given 25, 0 with 50 by 50.
        QTest::newRow("turned picture") << QSizeF(50, 100) << QSizeF(100, 50) << 0.0 << QRectF(0, 0, 50, 100);
        QTest::newRow("smaller picture is centred, never enlarged")
            << QSizeF(60, 30) << QSizeF(100, 50) << 0.0 << QRectF(20, 10, 60, 30);
        // The axes are independent: 80 is narrower than 100 and is centred at (100 - 80) / 2 = 10,
        // while the height of 60 is cut to 50.
        QTest::newRow("narrower only") << QSizeF(80, 60) << QSizeF(100, 50) << 0.0 << QRectF(10, 0, 80, 50);
    }
    void imageRect()
    {
        QFETCH(QSizeF, image);
        QFETCH(QSizeF, labelSize);
        QFETCH(double, bleed);
        QFETCH(QRectF, rect);
        QCOMPARE(PrintedSheetLayout::imageRectForImage(image, labelSize, bleed), rect);
    }

    void plainPaperTurn()
    {
        // The position already has its sides exchanged, as stack leaves it, while the element
        // still draws itself as 700 by 300. The turn maps x, y to 150 + y, 750 - x, a quarter turn
        // anticlockwise on the page.
        const CCDLabelFormat placed = label(150, 50, 300, 700);
        const QTransform turn = PrintedSheetLayout::plainPaperTurn(placed);
        // The element's top-left corner lands at the position's bottom-left.
        QCOMPARE(turn.map(QPointF(0, 0)), QPointF(150, 750));
        QCOMPARE(turn.map(QPointF(700, 0)), QPointF(150, 50));
        QCOMPARE(turn.map(QPointF(700, 300)), QPointF(450, 50));
        QCOMPARE(turn.mapRect(QRectF(0, 0, 700, 300)), QRectF(150, 50, 300, 700));
    }

    // Radii in points: 67.46 is 23.8 mm, 71.01 is 25.05 mm, 89.01 is 31.4 mm, 103.46 is 36.5 mm
    // and 166.39 is 58.7 mm. The title ring is the outer part of the content ring, with which it
    // shares its outer edge.
    void lightScribeRing_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("inner");
        QTest::addColumn<double>("outer");
        QTest::newRow("full") << 22 << 67.46457 << 166.39370;
        QTest::newRow("content") << 23 << 71.00787 << 103.46457;
        QTest::newRow("title") << 24 << 89.00787 << 103.46457;
    }
    void lightScribeRing()
    {
        QFETCH(int, type);
        QFETCH(double, inner);
        QFETCH(double, outer);
        const QSizeF size(340, 340);
        const QPainterPath ring = PrintedSheetLayout::lightScribeClipRing(type, size);
        const QPointF centre(170, 170);
        // Probes one point inside and one point outside each edge, so a radius may be off by less
        // than 1 before this fails. The inner edge is tested along x and the outer along y.
        QVERIFY(!ring.contains(centre + QPointF(inner - 1, 0)));
        QVERIFY(ring.contains(centre + QPointF(inner + 1, 0)));
        QVERIFY(ring.contains(centre + QPointF(0, outer - 1)));
        QVERIFY(!ring.contains(centre + QPointF(0, outer + 1)));
    }

    // Two lines per corner, the horizontal one first, in the order top left, top right, bottom
    // left, bottom right. Each runs from 25.67 to 5.67 (2 mm) outside the label, which keeps the
    // marks off the printed area near the edge.
    void cutLines()
    {
        const auto lines = PrintedSheetLayout::cutLines(QSizeF(100, 50));
        const QList<QLineF> expected{{-25.6692915, 0, -5.6692915, 0},    {0, -25.6692915, 0, -5.6692915},
                                     {125.6692915, 0, 105.6692915, 0},   {100, -25.6692915, 100, -5.6692915},
                                     {-25.6692915, 50, -5.6692915, 50},  {0, 75.6692915, 0, 55.6692915},
                                     {125.6692915, 50, 105.6692915, 50}, {100, 75.6692915, 100, 55.6692915}};
        for (int i = 0; i < 8; ++i) {
            QVERIFY2(qAbs(lines[size_t(i)].p1().x() - expected[i].p1().x()) < 1e-6 &&
                         qAbs(lines[size_t(i)].p1().y() - expected[i].p1().y()) < 1e-6 &&
                         qAbs(lines[size_t(i)].p2().x() - expected[i].p2().x()) < 1e-6 &&
                         qAbs(lines[size_t(i)].p2().y() - expected[i].p2().y()) < 1e-6,
                     qPrintable(QString::number(i)));
            QCOMPARE(lines[size_t(i)].length(), 20.0);
        }
    }

    // The stored pair is multiplied by 2.85, and y changes its sign: x 2 and y 3 shift by 5.7 and
    // -8.55. A disc tray uses xd and yd, where the stored -4 gives +11.4.
    void printTransform_data()
    {
        QTest::addColumn<bool>("direct");
        QTest::addColumn<QPointF>("shift");
        QTest::newRow("paper") << false << QPointF(2 * 2.85, -3 * 2.85);
        QTest::newRow("disc tray") << true << QPointF(1 * 2.85, 4 * 2.85);
    }
    void printTransform()
    {
        QFETCH(bool, direct);
        QFETCH(QPointF, shift);
        sw::Defaults::standard().setObject(
            QVariantMap{{QStringLiteral("P"), QVariantMap{{QStringLiteral("x"), 2},
                                                          {QStringLiteral("y"), 3},
                                                          {QStringLiteral("xd"), 1},
                                                          {QStringLiteral("yd"), -4}}}},
            QStringLiteral("FTCalibrationDictionary"));
        const QTransform transform = PrintedSheetLayout::printTransform(QStringLiteral("P"), direct);
        const QPointF got = transform.map(QPointF(0, 0));
        QVERIFY(qAbs(got.x() - shift.x()) < 1e-4 && qAbs(got.y() - shift.y()) < 1e-4); // single precision
        // A printer without an entry of its own is not shifted, even though the dictionary holds
        // one for another printer.
        QCOMPARE(PrintedSheetLayout::printTransform(QStringLiteral("Q"), direct).map(QPointF(0, 0)),
                 QPointF(0, 0));
    }
};

SW_TEST(TestPrintedSheetLayout)
#include "tst_printedsheetlayout.moc"
