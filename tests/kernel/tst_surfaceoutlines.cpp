// Printable outlines of formats and label positions: discs with holes and
// bleed, discs cut by chords, rounded and plain cards, tapered and notched
// cards from fold lines, turned labels, and the format thumbnail.
#include "TestSupport.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/catalogues/CCDLabelFormat.h"

#include <QImage>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace {

// Points per millimetre, 72 / 25.4. Fold distances are given in millimetres while rectangles,
// indents and skews are in points, so expected fold positions are multiplied by this: a fold 10 mm
// from the middle lies 28.35 points from it.
constexpr double kMm = 2.8346457;

// Sizes are narrowed to float on the way in, which is one reason the geometry checks use
// tolerances instead of exact equality.
CCDLabelFormat label(double width, double height, double hole, double cornerRadius = 0, int type = 3)
{
    CCDLabelFormat position;
    position.setLabelType(type);
    position.setWidth(float(width));
    position.setHeight(float(height));
    position.setHoleDiameter(float(hole));
    position.setCornerRadius(float(cornerRadius));
    return position;
}

// Without folds this gives a plain rectangular card. In the fold rows below, the first number is
// the distance between the pair in millimetres, the second is 1 for vertical and 0 for horizontal,
// and the fourth is the distance from the right edge, or negative for a pair set about the middle.
CCDDesignElementFormat card(std::vector<_foldLine> folds = {})
{
    CCDDesignElementFormat format;
    format.setDesignType(4);
    format.setFoldLines(folds);
    return format;
}

// The sub-paths' bounding rectangles, outer outline first.
QList<QRectF> parts(const QPainterPath& path)
{
    // Curves are flattened to polygons here, so a round outline's rectangle is only as exact as
    // that flattening. The tests index the result: 0 must be the outer edge and 1 the hole, so the
    // order in which the sub-paths are added matters.
    QList<QRectF> rects;
    for (const QPolygonF& polygon : path.toSubpathPolygons())
        rects.append(polygon.boundingRect());
    return rects;
}

// Compares the four edges, not position and size, so a shape that is shifted and one that is
// resized both fail.
bool near(const QRectF& a, const QRectF& b, double tolerance = 0.01)
{
    return std::abs(a.left() - b.left()) < tolerance && std::abs(a.top() - b.top()) < tolerance &&
           std::abs(a.right() - b.right()) < tolerance && std::abs(a.bottom() - b.bottom()) < tolerance;
}

// The outer outline's vertices, without the point that closes it.
QList<QPointF> vertices(const QPainterPath& path)
{
    // value(0) gives an empty polygon for an empty path, so a missing outline shows up as a wrong
    // vertex count and not as an out-of-range access.
    QPolygonF outline = path.toSubpathPolygons().value(0);
    // A closed sub-path repeats its start as its last point. Dropping it makes a plain rectangle
    // count as 4 vertices, not 5.
    if (outline.size() > 1 && outline.first() == outline.last())
        outline.removeLast();
    return QList<QPointF>(outline.begin(), outline.end());
}

// A null format with a label of corner radius 0 gives a disc, while a card() format gives a
// rectangle or a folded shape. The default scale of 1 and bleed of 0 leave the label's sizes as
// given.
QPainterPath outline(const QRectF& rect, const CCDDesignElementFormat* format, const CCDLabelFormat& position,
                     double k = 1.0, double bleed = 0.0)
{
    return CCDDesignElementFormat::designSurfacePathForRect(rect, format, &position, k, bleed);
}

} // namespace

// Most tests build a label and perhaps a card format, ask for the path, then check its bounds,
// sub-paths, vertices or single points inside and outside. Each _data slot fills the rows for the
// slot of the same name, and QFETCH must use the same column names and types. As the Q_OBJECT
// class lives in a .cpp file, the generated .moc has to be included after it.
class TestSurfaceOutlines : public QObject
{
    Q_OBJECT
private slots:
    void discHoleShrinksWithInnerBleed_data()
    {
        QTest::addColumn<double>("bleed");
        QTest::addColumn<double>("hole");
        // The bleed eats into the hole from both sides, so the diameter left is 41 - 2 * bleed: 35
        // for 3 and 1 for 20.
        QTest::newRow("no bleed") << 0.0 << 41.0;
        QTest::newRow("bleed 3") << 3.0 << 35.0;
        QTest::newRow("bleed 20") << 20.0 << 1.0;
        // 41 - 42 is negative, so the hole sub-path must vanish altogether and not come back as a
        // small inverted circle.
        QTest::newRow("bleed 21: no hole") << 21.0 << 0.0;
    }
    void discHoleShrinksWithInnerBleed()
    {
        QFETCH(double, bleed);
        QFETCH(double, hole);
        const QRectF rect(10, 20, 340, 340);
        const QPainterPath path = outline(rect, nullptr, label(340, 340, 41), 1.0, bleed);
        const QList<QRectF> rects = parts(path);
        QCOMPARE(rects.size(), hole > 0 ? 2 : 1);
        QVERIFY(near(rects[0], rect)); // the outer edge never moves
        // The hole shares the rectangle's centre, (10 + 170, 20 + 170) = (180, 190).
        if (hole > 0)
            QVERIFY(near(rects[1], QRectF(180 - hole / 2, 190 - hole / 2, hole, hole)));
        // The centre is outside the path exactly when there is a hole. Odd-even filling is what
        // cuts it out, whichever way the inner circle runs.
        QCOMPARE(path.contains(rect.center()), hole == 0);
        QCOMPARE(path.fillRule(), Qt::OddEvenFill);
    }

    void discWiderThanTheRectIsCutByChords()
    {
        // The rectangle is half as high as the disc, so the chords lie 85 from the centre, and 85
        // / 170 = sin 30 degrees.
        const QRectF rect(0, 0, 340, 170);
        const QPainterPath path = outline(rect, nullptr, label(340, 340, 0));
        QVERIFY(near(path.boundingRect(), rect, 0.05)); // arcs are Bezier curves
        // a = 30 degrees: the chords meet the circle 170 cos 30 from the centre.
        const double reach = 170 * std::cos(M_PI / 6);
        // reach is about 147.2. One unit below the chord the circle is slightly wider, about
        // 147.8, so probes at 146.2 and 148.2 fall on either side of the edge.
        QVERIFY(path.contains(QPointF(170 + reach - 1, 1)));
        QVERIFY(!path.contains(QPointF(170 + reach + 1, 1)));
        QVERIFY(path.contains(QPointF(339, 85)));
        QVERIFY(!path.contains(QPointF(1, 1)));
    }

    void narrowLabelGivesTheInscribedCircle()
    {
        // The label's 120 is less than the rectangle's width of 300, so the circle takes the
        // shorter side, 200, as its diameter and is centred: x runs from 50 to 250.
        const QPainterPath path = outline(QRectF(0, 0, 300, 200), nullptr, label(120, 120, 0));
        QVERIFY(near(path.boundingRect(), QRectF(50, 0, 200, 200)));
    }

    // The rounded corner's edge crosses the diagonal at 0.2929 r from the corner.
    void cornerRadius_data()
    {
        QTest::addColumn<double>("radius");
        QTest::addColumn<double>("k");
        QTest::addColumn<bool>("cornerPointInside");
        QTest::addColumn<bool>("curved");
        QTest::newRow("0.001 is none") << 0.001 << 1.0 << true << false;
        QTest::newRow("0.002 rounds") << 0.002 << 1.0 << true << true;
        QTest::newRow("radius 4") << 4.0 << 1.0 << true << true;
        // With k 1 the fraction is kept: 0.2929 * 4.5 = 1.318 lies beyond the probe at 1.25,
        // whereas radius 4 gives 1.17 and leaves the probe inside.
        QTest::newRow("radius 4.5") << 4.5 << 1.0 << false << true;
        // 9 * 0.5 = 4.5 is cut to 4, so the probe is inside again. A radius left at 4.5 would fail
        // this row.
        QTest::newRow("9 at k 0.5 is 4, not 4.5") << 9.0 << 0.5 << true << true;
    }
    void cornerRadius()
    {
        QFETCH(double, radius);
        QFETCH(double, k);
        QFETCH(bool, cornerPointInside);
        QFETCH(bool, curved);
        const CCDDesignElementFormat format = card();
        const QPainterPath path = outline(QRectF(0, 0, 100, 60), &format, label(100, 60, 0, radius), k);
        QVERIFY(near(path.boundingRect(), QRectF(0, 0, 100, 60)));
        QCOMPARE(path.contains(QPointF(1.25, 1.25)), cornerPointInside);
        bool hasCurve = false;
        // A radius of 0.002 is far too small for the probe point to notice, so the path's elements
        // are searched for a curve. This is what separates that row from the one at 0.001.
        for (int i = 0; i < path.elementCount(); ++i)
            hasCurve |= path.elementAt(i).type == QPainterPath::CurveToElement;
        QCOMPARE(hasCurve, curved);
    }

    void scaledHoleIsTruncated()
    {
        // 41 * 0.5 = 20.5 is cut to 20, so the hole starts at 85 - 10 = 75. Uncut, it would start
        // at 74.75, well outside the tolerance. The rectangle is passed already scaled; k applies
        // to the label's sizes only.
        const QPainterPath path = outline(QRectF(0, 0, 170, 170), nullptr, label(340, 340, 41), 0.5);
        QVERIFY(near(parts(path).value(1), QRectF(75, 75, 20, 20)));
    }

    void cards_data()
    {
        QTest::addColumn<std::vector<_foldLine>>("folds");
        QTest::addColumn<double>("hole");
        QTest::addColumn<int>("subpaths");
        QTest::newRow("plain card") << std::vector<_foldLine>{} << 0.0 << 1;
        QTest::newRow("plain card with the label's hole") << std::vector<_foldLine>{} << 41.0 << 2;
        QTest::newRow("vertical folds") << std::vector<_foldLine>{{6.5, 1, 0, -2}} << 0.0 << 1;
        // Horizontal folds without notch lengths leave the card whole.
        QTest::newRow("horizontal fold") << std::vector<_foldLine>{{0.5, 0, 1, 0}} << 0.0 << 1;
        // A pair of horizontal folds alone does not notch the card either, and the label's hole is
        // still cut as a second sub-path.
        QTest::newRow("horizontal pair") << std::vector<_foldLine>{{10, 0, 0, -1}} << 41.0 << 2;
    }
    void cards()
    {
        QFETCH(std::vector<_foldLine>, folds);
        QFETCH(double, hole);
        QFETCH(int, subpaths);
        const CCDDesignElementFormat format = card(folds);
        const QRectF rect(5, 5, 300, 200);
        const QPainterPath path = outline(rect, &format, label(300, 200, hole));
        QCOMPARE(parts(path).size(), subpaths);
        QVERIFY(near(parts(path)[0], rect));
        // Four corners show that the folds added no points to the outer edge, which the bounding
        // rectangle alone could not tell.
        QCOMPARE(vertices(path).size(), 4);
    }

    void taperedCard()
    {
        // The last pair is 20 mm apart about the middle, so its left fold lies 10 mm left of x =
        // 150, at 121.65. Using the first pair would put it only 5 mm away.
        CCDDesignElementFormat format = card({{10, 1, 0, -1}, {20, 1, 0, -1}}); // the second pair counts
        format.setRightIndent(60);
        format.setRightHeightIndent(80);
        format.setSkewHeight(40);
        format.setSkewLength(30);
        // Qt's y axis points down, so Y is the upper edge on screen and T the lower one.
        const double X = 0, Y = 0, R = 300, T = 200, H = 200;
        const double fx1 = 150 - 10 * kMm;
        // The corners are compared by index, so the starting point and direction count as well as
        // the shape. The upper side runs from (300, 0) to (240, 0), slants to (151.65, 60), goes
        // level to (121.65, 60), then slants to (0, 80); the lower side mirrors it. The 60 is (200
        // - 80) / 2 and the 80 is (200 - 40) / 2.
        const QList<QPointF> expected{{R, T},
                                      {R, Y},
                                      {R - 60, Y},
                                      {fx1 + 30, Y + (H - 80) / 2},
                                      {fx1, Y + (H - 80) / 2},
                                      {X, Y + (H - 40) / 2},
                                      {X, T - (H - 40) / 2},
                                      {fx1, T - (H - 80) / 2},
                                      {fx1 + 30, T - (H - 80) / 2},
                                      {R - 60, T}};
        const QList<QPointF> got = vertices(outline(QRectF(0, 0, 300, 200), &format, label(300, 200, 0)));
        // The counts must match first: QCOMPARE leaves the test on failure, so the loop never
        // indexes past the shorter list. A corner that is off is reported by its index.
        QCOMPARE(got.size(), expected.size());
        for (int i = 0; i < got.size(); ++i)
            QVERIFY2(QLineF(got[i], expected[i]).length() < 1e-3, qPrintable(QString::number(i)));
    }

    void notchedCards_data()
    {
        QTest::addColumn<bool>("left");
        QTest::newRow("notched on the left") << true;
        QTest::newRow("notched on the right") << false;
    }
    void notchedCards()
    {
        QFETCH(bool, left);
        // Horizontal pair 40 mm apart about the middle; vertical pair 20 mm from the right.
        CCDDesignElementFormat format = card({{40, 0, 0, -1}, {5, 1, 0, 20}});
        format.setSkewHeight(85);
        format.setSkewLength(85);
        // Only one side's indents are set, and that choice decides which way round the card is
        // built. The skew sizes then apply to the opposite end.
        if (left) {
            format.setLeftIndent(170);
            format.setLeftHeightIndent(113);
        } else {
            format.setRightIndent(170);
            format.setRightHeightIndent(113);
        }
        const double X = 0, Y = 0, R = 540, T = 170, H = 170;
        const double fy1 = 85 - 20 * kMm, fy2 = 85 + 20 * kMm;
        const double fx1 = R - 20 * kMm, fx2 = fx1 + 5 * kMm;
        QList<QPointF> expected;
        if (left) {
            // The full-height panel runs from 540 - 170 - 85 = 285 to 540 - 85 = 455. To its left
            // is a strip 113 high starting at y = 28.5, and the right end is 85 high starting at y
            // = 42.5.
            const double x1 = R - 170 - 85, x2 = R - 85;
            expected = {{X, Y + (H - 113) / 2},
                        {x1, Y + (H - 113) / 2},
                        {x1, Y},
                        {x2, Y},
                        {x2, fy1},
                        {fx2, fy1},
                        {fx2, Y + (H - 85) / 2},
                        {R, Y + (H - 85) / 2},
                        {R, T - (H - 85) / 2},
                        {fx2, T - (H - 85) / 2},
                        {fx2, fy2},
                        {x2, fy2},
                        {x2, T},
                        {x1, T},
                        {x1, T - (H - 113) / 2},
                        {X, T - (H - 113) / 2}};
        } else {
            // Measured from the left here: the full-height panel begins after the skew length, at
            // 85, and is 170 wide, ending at 255.
            const double xs = X + 85, x1 = xs + 170;
            expected = {{xs, Y},
                        {x1, Y},
                        {x1, Y + (H - 113) / 2},
                        {R, Y + (H - 113) / 2},
                        {R, T - (H - 113) / 2},
                        {x1, T - (H - 113) / 2},
                        {x1, T},
                        {xs, T},
                        {xs, fy2},
                        {fx1, fy2},
                        {fx1, T - (H - 85) / 2},
                        {X, T - (H - 85) / 2},
                        {X, Y + (H - 85) / 2},
                        {fx1, Y + (H - 85) / 2},
                        {fx1, fy1},
                        {xs, fy1}};
        }
        const QList<QPointF> got = vertices(outline(QRectF(0, 0, R, T), &format, label(R, T, 0)));
        QCOMPARE(got.size(), expected.size());
        for (int i = 0; i < got.size(); ++i)
            QVERIFY2(QLineF(got[i], expected[i]).length() < 1e-3, qPrintable(QString::number(i)));
    }

    // A business-card disc standing upright is built lying down and turned back.
    void turnedBusinessCards_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QPointF>("inside");
        QTest::addColumn<QPointF>("outside");
        // The centre is (95, 155). The inside probe is 124 above it, just within the radius of
        // 125, and the corner probe is far outside. A shape left lying down would miss the upper
        // probe.
        QTest::newRow("upright, turned") << QRectF(20, 30, 150, 250) << QPointF(95, 31) << QPointF(21, 31);
        QTest::newRow("lying, unturned") << QRectF(20, 30, 250, 150) << QPointF(21, 105) << QPointF(21, 31);
    }
    void turnedBusinessCards()
    {
        QFETCH(QRectF, rect);
        QFETCH(QPointF, inside);
        QFETCH(QPointF, outside);
        const CCDLabelFormat position = label(rect.width(), rect.height(), 41, 0, 15);
        const QPainterPath path = CCDLabelFormat::labelSurfacePathForRect(rect, position, 1.0, 0.0);
        QVERIFY(near(path.boundingRect(), rect));
        QVERIFY(path.contains(inside));
        QVERIFY(!path.contains(outside));
        QVERIFY(!path.contains(rect.center())); // the hole
        // The hole must stay centred after the turn; 20.5 is half of 41.
        QVERIFY(near(parts(path).value(1), QRectF(rect.center() - QPointF(20.5, 20.5), QSizeF(41, 41))));
        // The member overload takes no scale and must give the same path as the static one at k 1.
        QCOMPARE(position.labelSurfacePathForRect(rect, 0.0), path);
    }

    void turnedSuperJewelBoxInsertCoversItsRect()
    {
        const QRectF rect(10, 10, 500, 300); // type 21 lying down is turned
        const QPainterPath path = CCDLabelFormat::labelSurfacePathForRect(
            rect, label(rect.width(), rect.height(), 0, 0, 21), 1.0, 0.0);
        // A shape turned without swapping its sides would cover 300 by 500 about the same centre,
        // so the bounds catch it. The point near the corner then shows that the insert is
        // rectangular even with corner radius 0.
        QVERIFY(near(path.boundingRect(), rect));
        QVERIFY(path.contains(QPointF(11, 11)));
    }

    void labelWithoutAFormat_data()
    {
        QTest::addColumn<double>("cornerRadius");
        QTest::addColumn<bool>("cornerInside");
        QTest::newRow("disc") << 0.0 << false;
        QTest::newRow("rounded card") << 5.0 << true;
    }
    void labelWithoutAFormat()
    {
        QFETCH(double, cornerRadius);
        QFETCH(bool, cornerInside);
        CCDLabelFormat position = label(200, 100, 0, cornerRadius);
        position.setName(QStringLiteral("No such element")); // type 36, unknown
        const QPainterPath path =
            CCDLabelFormat::labelSurfacePathForRect(QRectF(0, 0, 200, 100), position, 1, 0);
        // With radius 0 the label becomes a disc 200 wide cut by chords, whose edge at y = 3
        // starts near x = 11.7, so (3, 3) is outside. With radius 5 the corner is cut only to
        // about 1.46 along the diagonal, so the point is inside.
        QCOMPARE(path.contains(QPointF(3, 3)), cornerInside);
        QVERIFY(path.contains(QPointF(100, 50)));
    }

    void degenerateSizesGiveNoOutline_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<double>("labelWidth");
        // Rectangle and label width are both zero, so any ratio of the two would be 0 / 0.
        QTest::newRow("empty rect, empty label") << QRectF(0, 0, 0, 0) << 0.0;
        QTest::newRow("no height") << QRectF(0, 0, 100, 0) << 100.0;
        QTest::newRow("negative width") << QRectF(0, 0, -10, 50) << 50.0;
    }
    void degenerateSizesGiveNoOutline()
    {
        QFETCH(QRectF, rect);
        QFETCH(double, labelWidth);
        const QPainterPath path = outline(rect, nullptr, label(labelWidth, labelWidth, 41));
        QVERIFY(path.isEmpty());
        const QRectF bounds = path.boundingRect();
        // A NaN or infinity that had leaked into the path from such a ratio would show in its
        // bounds.
        QVERIFY(std::isfinite(bounds.width()) && std::isfinite(bounds.height()));
    }

    void thumbnailScale_data()
    {
        QTest::addColumn<QSizeF>("format");
        QTest::addColumn<QSizeF>("frame");
        QTest::addColumn<double>("scale");
        // Formats smaller than 335 are scaled as if they were 335 square, so small ones keep their
        // relative size in a list instead of all filling the frame. The factor 0.9 leaves a
        // margin.
        QTest::newRow("small: the 335 square") << QSizeF(100, 100) << QSizeF(64, 64) << 64 / 335.0 * 0.9;
        QTest::newRow("small in a wide frame") << QSizeF(334, 20) << QSizeF(110, 64) << 64 / 335.0 * 0.9;
        QTest::newRow("wide") << QSizeF(400, 200) << QSizeF(64, 64) << 64 / 400.0 * 0.9;
        QTest::newRow("tall") << QSizeF(200, 400) << QSizeF(64, 64) << 64 / 400.0 * 0.9;
        // The tighter direction decides: 64 / 518.74 = 0.123 is less than 110 / 773.86 = 0.142, so
        // the height sets the scale although the format is wider than high.
        QTest::newRow("DVD wrap") << QSizeF(773.86, 518.74) << QSizeF(110, 64) << 64 / 518.74 * 0.9;
    }
    void thumbnailScale()
    {
        QFETCH(QSizeF, format);
        QFETCH(QSizeF, frame);
        QFETCH(double, scale);
        QCOMPARE(CCDDesignElementFormat::thumbnailScale(format.width(), format.height(), frame), scale);
    }

    void thumbnailDrawsTheOutlineCentred()
    {
        CCDDesignElementFormat disc;
        disc.setWidth(340);
        disc.setHeight(340);
        disc.setInnerDiameterLarge(120);
        const QImage image =
            CCDDesignElementFormat::createImageForDesignElementFormat(&disc, QSizeF(110, 64));
        QCOMPARE(image.size(), QSize(110, 64));
        // 340 * (64 / 340 * 0.9) = 57.6, a radius of 28.8 about (55, 32). The ring probes at x =
        // 80 and x = 30 lie 25 from the centre, clear of the hole's radius of about 10.2. The
        // shadow probe at y = 61 is just under the disc's lower edge at 60.8.
        const double diameter = 340 * CCDDesignElementFormat::thumbnailScale(340, 340, QSizeF(110, 64));
        // White ring, empty hole and corners; the disc centred in the frame.
        QCOMPARE(image.pixelColor(55 + int(diameter / 2) - 3, 32), QColor(Qt::white));
        QCOMPARE(image.pixelColor(55, 32).alpha(), 0);
        QCOMPARE(image.pixelColor(1, 1).alpha(), 0);
        QCOMPARE(image.pixelColor(55 - int(diameter / 2) + 3, 32), QColor(Qt::white));
        // The shadow falls below the disc.
        QVERIFY(image.pixelColor(55, int(32 + diameter / 2) + 1).alpha() > 0);
        // A frame with a zero side gives a null image, whereas a null format is accepted and must
        // leave the middle of the image transparent.
        QVERIFY(CCDDesignElementFormat::createImageForDesignElementFormat(&disc, QSizeF(0, 10)).isNull());
        const QImage empty = CCDDesignElementFormat::createImageForDesignElementFormat(nullptr, QSizeF(8, 8));
        QCOMPARE(empty.pixelColor(4, 4).alpha(), 0);
    }
};

SW_TEST(TestSurfaceOutlines)
#include "tst_surfaceoutlines.moc"
