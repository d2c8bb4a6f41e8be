// The outline of a custom design element as the dialog draws it: discs, cards
// cut to a disc, rounded and plain cards, holes, and fitting into an area.
#include "TestSupport.h"
#include "kernel/catalogues/CCDCustomElement.h"
#include "kernel/catalogues/_CCDCustomElementRepresentation.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>

namespace {

// The parameter `more` arrives by value and the three keys here are inserted last, so they win
// over equal keys passed in it. "Rectangular" set to "1" is what tells a card from the maps that
// disc() builds.
QVariantMap card(double w, double h, QVariantMap more = {})
{
    more.insert(QStringLiteral("Rectangular"), QStringLiteral("1"));
    more.insert(QStringLiteral("Width"), w);
    more.insert(QStringLiteral("Height"), h);
    return more;
}

// Leaves "Rectangular" out, so the element is read as a disc; a hole of 0 gives a full disc.
QVariantMap disc(double d, double hole)
{
    return QVariantMap{{"CircOuterDiameter", d}, {"CircHoleDiameter", hole}};
}

_CCDCustomElementRepresentation representation(const QVariantMap& element)
{
    _CCDCustomElementRepresentation result;
    result.setElement(CCDCustomElement(element));
    return result;
}

} // namespace

// Rows describe an element as a key map, and representation() turns that map into the object under
// test. outline() probes the resulting path with points, many of them close to an edge, so that a
// wrong radius or centre shows; fillFitted() probes painted pixels instead.
class TestCustomElementRepresentation : public QObject
{
    Q_OBJECT
private slots:
    void outline_data()
    {
        QTest::addColumn<QVariantMap>("element");
        QTest::addColumn<QSizeF>("extent");
        QTest::addColumn<QPolygonF>("inside");
        QTest::addColumn<QPolygonF>("outside");

        // The cutting circle has its centre at (120, 80) and radius 100, so it spans x from 20 to
        // 220: 21 is in, 19 is out. Vertically it would span -20 to 180, beyond the card, which
        // therefore keeps straight edges at 0 and 160. (50, 1) is about 105 from the centre and is
        // cut off.
        QTest::newRow("240 x 160 cut to 200: flat top and bottom")
            << card(240, 160, {{"RectOuterDiameter", 200.0}}) << QSizeF(240, 160)
            << QPolygonF{{120, 1}, {120, 159}, {21, 80}, {219, 80}}
            << QPolygonF{{19, 80}, {221, 80}, {2, 2}, {50, 1}, {238, 158}};
        QTest::newRow("160 x 240 cut to 200: flat left and right")
            << card(160, 240, {{"RectOuterDiameter", 200.0}}) << QSizeF(160, 240)
            << QPolygonF{{1, 120}, {159, 120}, {80, 21}, {80, 219}}
            << QPolygonF{{80, 19}, {80, 221}, {2, 2}, {1, 50}, {158, 238}};
        // The hole has radius 18 around (60, 60): (41, 60) is 19 away and still filled, (60, 45)
        // is 15 away and open.
        QTest::newRow("disc 120, hole 36: open at the centre")
            << disc(120, 36) << QSizeF(120, 120) << QPolygonF{{60, 2}, {60, 40}, {41, 60}}
            << QPolygonF{{60, 60}, {60, 45}, {2, 2}, {118, 118}};
        // A hole as wide as the disc would leave nothing to draw, so it is dropped and the centre
        // stays filled.
        QTest::newRow("disc 120, hole 120: no hole")
            << disc(120, 120) << QSizeF(120, 120) << QPolygonF{{60, 60}} << QPolygonF{{2, 2}};
        QTest::newRow("card 120 x 80, hole 30")
            << card(120, 80, {{"RectHoleDiameter", 30.0}}) << QSizeF(120, 80) << QPolygonF{{60, 20}, {1, 1}}
            << QPolygonF{{60, 40}, {70, 40}};
        QTest::newRow("card 120 x 80, hole 80 as the smaller side: not drawn")
            << card(120, 80, {{"RectHoleDiameter", 80.0}}) << QSizeF(120, 80) << QPolygonF{{60, 40}}
            << QPolygonF{};
        // The first corner arc is centred at (8, 8): (1, 1) is about 9.9 away and cut off, (8, 1)
        // is 7 away and kept.
        QTest::newRow("radius 8 on 120 x 80 cuts the corners")
            << card(120, 80, {{"CornerRadius", 8.0}}) << QSizeF(120, 80)
            << QPolygonF{{60, 1}, {1, 40}, {8, 1}, {119, 40}, {60, 79}}
            << QPolygonF{{1, 1}, {119, 1}, {1, 79}, {119, 79}};
        // Drawn with radius 40: the two half discs meet the straight edges.
        QTest::newRow("radius 70 on 120 x 80: a stadium, not a bow tie")
            << card(120, 80, {{"CornerRadius", 70.0}}) << QSizeF(120, 80)
            << QPolygonF{{60, 1}, {60, 79}, {1, 40}, {119, 40}, {60, 40}, {40, 2}, {80, 78}}
            << QPolygonF{{5, 5}, {115, 5}, {5, 75}, {115, 75}};
        // Past the smaller side the radius is dropped, not held to half of it as in the row above,
        // so even (1, 1) is filled.
        QTest::newRow("radius above the smaller side: a plain card")
            << card(120, 80, {{"CornerRadius", 90.0}}) << QSizeF(120, 80) << QPolygonF{{1, 1}, {119, 79}}
            << QPolygonF{{121, 40}};
        // 80 equals the card's height, so no cut is made; a circle of that size would lose (1, 1).
        QTest::newRow("outer diameter on a side: not a disc")
            << card(120, 80, {{"RectOuterDiameter", 80.0}}) << QSizeF(120, 80) << QPolygonF{{1, 1}, {119, 79}}
            << QPolygonF{};
        QTest::newRow("a disc's readers ignore the card keys")
            << QVariantMap{{"CircOuterDiameter", 50.0}, {"Width", 300.0}, {"CornerRadius", 5.0}}
            << QSizeF(50, 50) << QPolygonF{{25, 25}, {25, 1}} << QPolygonF{{1, 1}, {100, 25}};
        QTest::newRow("nothing written: no extent")
            << QVariantMap{{"Name", "E"}} << QSizeF(0, 0) << QPolygonF{} << QPolygonF{{0, 0}, {1, 1}};
    }
    void outline()
    {
        QFETCH(QVariantMap, element);
        QFETCH(QSizeF, extent);
        QFETCH(QPolygonF, inside);
        QFETCH(QPolygonF, outside);
        // Starting from -1 lets the row without extent prove that getElementPath writes 0 to both.
        double width = -1, height = -1;
        QPainterPath path = representation(element).getElementPath(width, height);
        QCOMPARE(QSizeF(width, height), extent);
        // The hole stays open whichever rule fills the outline.
        for (const Qt::FillRule rule : {Qt::WindingFill, Qt::OddEvenFill}) {
            // An inner circle is open under odd-even filling anyway; under winding fill it is open
            // only if the path really takes the hole out.
            path.setFillRule(rule);
            for (const QPointF& point : inside)
                QVERIFY2(path.contains(point), qPrintable(QStringLiteral("(%1, %2) outside, rule %3")
                                                              .arg(point.x())
                                                              .arg(point.y())
                                                              .arg(int(rule))));
            for (const QPointF& point : outside)
                QVERIFY2(!path.contains(point), qPrintable(QStringLiteral("(%1, %2) inside, rule %3")
                                                               .arg(point.x())
                                                               .arg(point.y())
                                                               .arg(int(rule))));
        }
    }

    // Scaled to fit usable × area and centred; no extent draws nothing.
    void fillFitted_data()
    {
        QTest::addColumn<QVariantMap>("element");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QRect>("covered");
        // The usable space is 150 x 75, so the scale is min(150/300, 75/100) = 0.5. The card
        // becomes 150 x 50, and centring leaves 25 on each side.
        QTest::newRow("300 x 100 card in 0.75 of 200 x 100")
            << card(300, 100) << QSize(200, 100) << QRect(25, 25, 150, 50);
        // The usable space is 150 x 60 and the scale min(150/40, 60/40) = 1.5, giving a disc of 60
        // at ((200 - 60)/2, (80 - 60)/2) = (70, 10).
        QTest::newRow("disc 40 in 0.75 of 200 x 80")
            << disc(40, 0) << QSize(200, 80) << QRect(70, 10, 60, 60);
        QTest::newRow("no extent") << QVariantMap{{"Rectangular", "1"}} << QSize(200, 100) << QRect();
        QTest::newRow("no area") << card(300, 100) << QSize(0, 0) << QRect();
    }
    void fillFitted()
    {
        QFETCH(QVariantMap, element);
        QFETCH(QSize, area);
        QFETCH(QRect, covered);
        QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The block ends the painter, and with it the drawing, before pixels are read.
            QPainter painter(&image);
            representation(element).fillFitted(painter, QSizeF(area), 0.75, Qt::white);
        }
        // A default QRect marks the rows that must leave the whole image transparent.
        if (covered.isNull()) {
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    QCOMPARE(image.pixel(x, y), 0u);
            return;
        }
        QCOMPARE(image.pixel(covered.center()), QColor(Qt::white).rgba());
        // QRect::right() is left + width - 1, so right() + 1 is the first column beyond the shape:
        // 175 for the rectangle (25, 25, 150, 50). The same holds for bottom().
        QCOMPARE(qAlpha(image.pixel(covered.left() - 1, covered.center().y())), 0);
        QCOMPARE(qAlpha(image.pixel(covered.right() + 1, covered.center().y())), 0);
        QCOMPARE(qAlpha(image.pixel(covered.center().x(), covered.top() - 1)), 0);
        QCOMPARE(qAlpha(image.pixel(covered.center().x(), covered.bottom() + 1)), 0);
        // One pixel in from the edge, since the outermost pixel of a disc may be covered only in
        // part.
        QCOMPARE(image.pixel(covered.left() + 1, covered.center().y()), QColor(Qt::white).rgba());
        QCOMPARE(image.pixel(covered.center().x(), covered.bottom() - 1), QColor(Qt::white).rgba());
    }
};

SW_TEST(TestCustomElementRepresentation)
#include "tst_customelementrepresentation.moc"
