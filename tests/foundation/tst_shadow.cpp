// Drop shadows: cache resolution, placement, painting, cache reuse.
#include "FakeComponent.h"
#include "TestSupport.h"
#include "foundation/CDDShadow.h"

#include <QImage>
#include <QPainter>
#include <numbers>

namespace {

// A transparent page of size points at the drawer's scale.
struct Page
{
    // The pixel size, the painter's scale and the drawer's m_dScale all come from one factor.
    // Tests can then draw in points, and the shadow picks its cache resolution for the scale
    // really painted at.
    explicit Page(QSize size, double scale = 1.0)
        : image(size * scale, QImage::Format_ARGB32_Premultiplied), drawer(true)
    {
        // A new QImage holds arbitrary pixels, so without this the alpha checks would read noise.
        image.fill(Qt::transparent);
        painter.begin(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        drawer.setPainter(&painter);
        drawer.m_dScale = scale;
    }
    // Painting has to end before the image is read. The drawer still points at the ended painter
    // afterwards, so this comes last for a page.
    QImage finish()
    {
        painter.end();
        return image;
    }
    // Members are destroyed in reverse order, so the painter goes before the image it paints on.
    // Declaring the image after the painter would turn that round.
    QImage image;
    QPainter painter;
    CDDDrawer drawer;
};

// A shadowed red rectangle at (100, 100), 100 x 50, offset (10, -10), black.
FakeComponent shadowedRectangle(double blur)
{
    FakeComponent c(100, 100, 100, 50);
    const CDDColor black(0, 0, 0, 1);
    c.hasShadow = true;
    // A negative y offset moves the shadow down the page. It covers (110, 110) to (210, 160), so a
    // strip 10 points wide shows to the right of and below the component; the tests sample there.
    c.shadow = CDDShadow(10, -10, blur, &black);
    return c;
}

} // namespace

class TestShadow : public QObject
{
    Q_OBJECT
private slots:
    void cacheResolution_data()
    {
        QTest::addColumn<double>("blur");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("expected");
        // Between blur 0 and blur 20 the resolution falls in a straight line from the drawing
        // scale to the cap: cap + (20 - blur) * (scale - cap) / 20. With blur 10, scale 4 and cap
        // 2 that is 2 + 10 * 2 / 20 = 3.
        QTest::newRow("sharp at the drawing scale") << 0.0 << 4.0 << 4.0;
        QTest::newRow("blur 25 capped") << 25.0 << 4.0 << 2.0;
        QTest::newRow("blur 20 capped") << 20.0 << 4.0 << 2.0;
        QTest::newRow("blur 10 halfway") << 10.0 << 4.0 << 3.0;
        QTest::newRow("negative blur is sharp") << -3.0 << 4.0 << 4.0;
        // A scale under the cap is used as it is, since the cap can only lower the resolution.
        QTest::newRow("below the cap") << 10.0 << 1.0 << 1.0;
        // The scale is about 4.17 here, which gives 2 + 15 * 2.17 / 20, roughly 3.63.
        QTest::newRow("at 300 dpi") << 5.0 << 300 / 72.0 << 2 + 15 * (300 / 72.0 - 2) / 20;
    }
    void cacheResolution()
    {
        QFETCH(double, blur);
        QFETCH(double, scale);
        QFETCH(double, expected);
        // The third argument is the cap that the rows' expected values are worked out with.
        QVERIFY(std::abs(CDDShadow::cacheResolution(blur, scale, 2.0) - expected) < 1e-12);
    }

    void valuesAndDefaults()
    {
        const CDDShadow shadow;
        QCOMPARE(shadow.getShadowOffsetX(), 10.0);
        QCOMPARE(shadow.getShadowOffsetY(), -10.0);
        QCOMPARE(shadow.getShadowBlurRadius(), 10.0);
        QCOMPARE(*shadow.getShadowColor(), CDDColor(0.5f, 0.5f, 0.5f, 1));
        // Null means the default grey in the constructor, but in the setter it leaves the present
        // colour alone, as the blue below shows.
        QCOMPARE(*CDDShadow(1, 2, 3, nullptr).getShadowColor(), CDDColor(0.5f, 0.5f, 0.5f, 1));
        CDDShadow precise(0.1, 0.2, 0.3, nullptr);
        // The numbers pass through float on their way in, so 0.1 comes back as double(0.1f), which
        // isn't equal to 0.1. Whoever compares a stored value with a double literal must allow for
        // that.
        QCOMPARE(precise.getShadowOffsetX(), double(0.1f));
        QCOMPARE(precise.getShadowBlurRadius(), double(0.3f));
        const CDDColor blue(0, 0, 1, 0.5f);
        precise.setShadowColor(&blue);
        precise.setShadowColor(nullptr);
        QCOMPARE(*precise.getShadowColor(), blue);
        CDDShadow copy;
        copy = precise;
        QCOMPARE(copy.getShadowBlurRadius(), precise.getShadowBlurRadius());
        QCOMPARE(*copy.getShadowColor(), blue);
        QVERIFY(!copy.isCacheValid());
    }

    void placement()
    {
        FakeComponent c(100, 100, 100, 50);
        CDDPen pen;
        pen.mWidth = 1;
        c.pen = pen;
        const CDDShadow shadow(10, -10, 10, nullptr);
        // The shadow's area is 24 points larger than the component in both directions. Downwards
        // it starts at 100 + 10 - 12 = 98 and ends at 172. Across it runs from 98.5 to 222.5, half
        // a point further right than the same sum gives.
        QCOMPARE(shadow.paintRect(c), QRectF(98.5, 98, 124, 74));
    }

    void paintsBehindTheComponent_data()
    {
        QTest::addColumn<double>("blur");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("minAlpha");
        QTest::addColumn<int>("maxAlpha");
        // The point is past the component's corner at (200, 150) but within the shadow's at (210,
        // 160), so its alpha comes from the shadow alone.
        QTest::newRow("sharp, inside") << 0.0 << QPoint(205, 155) << 255 << 255;
        QTest::newRow("sharp, above the offset") << 0.0 << QPoint(205, 105) << 0 << 0;
        QTest::newRow("sharp, left of it") << 0.0 << QPoint(105, 155) << 0 << 0;
        // Five points from two edges at once, so the blur thins it from both sides. The next row
        // is as near to one edge only and must be darker.
        QTest::newRow("blurred, inner corner") << 10.0 << QPoint(205, 155) << 40 << 200;
        QTest::newRow("blurred, 5 points inside") << 10.0 << QPoint(160, 155) << 170 << 255;
        // Fifteen points past both edges, with a blur of 10: nothing may be left there.
        QTest::newRow("blurred, beyond the blur") << 10.0 << QPoint(225, 175) << 0 << 0;
    }
    void paintsBehindTheComponent()
    {
        QFETCH(double, blur);
        QFETCH(QPoint, point);
        QFETCH(int, minAlpha);
        QFETCH(int, maxAlpha);
        FakeComponent c = shadowedRectangle(blur);
        Page page(QSize(300, 250));
        c.Draw(&page.drawer, false, nullptr, false, false);
        const QImage image = page.finish();
        QCOMPARE(image.pixel(150, 125), qRgb(255, 0, 0)); // the component covers its shadow
        const QRgb p = image.pixel(point);
        QVERIFY2(qAlpha(p) >= minAlpha && qAlpha(p) <= maxAlpha, qPrintable(QString::number(qAlpha(p))));
        // Black has red 0 at whatever alpha, so a red value here would mean that the component's
        // own colour got into the shadow.
        QCOMPARE(qRed(p), 0); // black
    }

    void silhouetteIsDrawnUnturnedInAShadowPass()
    {
        FakeComponent c = shadowedRectangle(4);
        // The turn and the mirroring are set to other than their defaults, since otherwise a
        // silhouette drawn without them, or a failure to put them back, would go unnoticed.
        c.angle = 0.5;
        c.flipX = true;
        // The scale of 1.5 serves the same end for m_dScale, which must be back at this value
        // after the silhouette has been drawn.
        Page page(QSize(300, 250), 1.5);
        c.Draw(&page.drawer, false, nullptr, false, false);
        QCOMPARE(c.unturnedCount, 1);
        QVERIFY(c.passSeenInSilhouette);
        // The drawer and the component are as they were.
        QVERIFY(!page.drawer.m_bShadowPass);
        QCOMPARE(page.drawer.m_dScale, 1.5);
        QCOMPARE(page.drawer.painter(), &page.painter);
        QCOMPARE(c.angle, 0.5);
        QVERIFY(c.flipX);
    }

    // The cached shadow is turned and mirrored like the component. The fake
    // paints only the left half of its rectangle.
    void followsTurnAndMirroring_data()
    {
        QTest::addColumn<bool>("flipX");
        QTest::addColumn<double>("angle");
        QTest::addColumn<QPoint>("shadowed");
        QTest::addColumn<QPoint>("clear");
        // The sharp shadow of the left half covers x from 110 to 160, so 115 is dark and 205 is
        // empty although it lies within the full rectangle's shadow.
        QTest::newRow("as is") << false << 0.0 << QPoint(115, 155) << QPoint(205, 155);
        QTest::newRow("mirrored") << true << 0.0 << QPoint(205, 155) << QPoint(115, 155);
        // The turn is about the centre, but the offset isn't turned with it. Were it turned too,
        // the shadow would move to the upper left and end at (190, 140), leaving (205, 155) clear.
        QTest::newRow("half turn") << false << std::numbers::pi << QPoint(205, 155) << QPoint(115, 155);
    }
    void followsTurnAndMirroring()
    {
        QFETCH(bool, flipX);
        QFETCH(double, angle);
        QFETCH(QPoint, shadowed);
        QFETCH(QPoint, clear);
        FakeComponent c = shadowedRectangle(0);
        c.leftHalfOnly = true;
        c.flipX = flipX;
        c.angle = angle;
        Page page(QSize(300, 250));
        // Drawing the shadow by itself keeps the component off the page, so the alpha read below
        // can come from nothing else.
        c.shadow.draw(&c, &page.drawer, nullptr);
        const QImage image = page.finish();
        QCOMPARE(qAlpha(image.pixel(shadowed)), 255);
        QCOMPARE(qAlpha(image.pixel(clear)), 0);
    }

    void pictureFillsDimTheShadow_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("classID");
        QTest::addColumn<int>("fillingType");
        QTest::addColumn<int>("alpha");
        // Fill alpha 0.5: the silhouette is half transparent; picture fills halve it again.
        QTest::newRow("shape") << int(kCompRectangle) << ComponentClass::kBasicShape << 0 << 128;
        // A picture is dimmed by what it is, even with filling type 0. For the filled shapes below
        // it is the filling type that decides. The numbers are 0.5 * 255, about 128, and half of
        // that, 64.
        QTest::newRow("picture") << int(kCompPicture) << ComponentClass::kPicture << 0 << 64;
        QTest::newRow("filled shape with a picture")
            << int(kCompRectangle) << ComponentClass::kFilledBasicShape << 1 << 64;
        QTest::newRow("filled shape with a colour")
            << int(kCompRectangle) << ComponentClass::kFilledBasicShape << 0 << 128;
    }
    void pictureFillsDimTheShadow()
    {
        QFETCH(int, type);
        QFETCH(int, classID);
        QFETCH(int, fillingType);
        QFETCH(int, alpha);
        FakeComponent c = shadowedRectangle(0);
        c.fill = CDDColor(1, 0, 0, 0.5f);
        // The table carries the type as an int, which is turned back into the enum here.
        c.type = compType(type);
        c.classID = classID;
        c.fillingType = fillingType;
        Page page(QSize(300, 250));
        // Drawing the shadow without its component matters here, because the point read next lies
        // inside the component's rectangle and would otherwise be covered.
        c.shadow.draw(&c, &page.drawer, nullptr);
        QVERIFY(std::abs(qAlpha(page.finish().pixel(150, 130)) - alpha) <= 2);
    }

    void cacheIsReusedUntilSomethingThatShowsChanges()
    {
        FakeComponent c = shadowedRectangle(10);
        Page page(QSize(300, 250));
        // Captures by reference, so each call sees the changes made to the component and the
        // drawer in between. unturnedCount goes up when the silhouette is drawn anew and stays put
        // when the cache serves.
        const auto draw = [&] { c.shadow.draw(&c, &page.drawer, nullptr); };
        draw();
        QCOMPARE(c.unturnedCount, 1);
        QVERIFY(c.shadow.isCacheValid());
        draw();
        QCOMPARE(c.unturnedCount, 1);
        c.shadow.setShadowOffset(3, 4); // only moves the painting
        draw();
        QCOMPARE(c.unturnedCount, 1);
        c.shadow.setShadowBlurRadius(6);
        draw();
        QCOMPARE(c.unturnedCount, 2);
        c.fill = CDDColor(0, 1, 0, 1);
        draw();
        QCOMPARE(c.unturnedCount, 3);
        c.w = 90;
        draw();
        QCOMPARE(c.unturnedCount, 4);
        // With blur 6 the resolution follows the scale as long as that is below the cap, so going
        // from 1 to 1.5 makes the cached picture too coarse.
        page.drawer.m_dScale = 1.5; // a new resolution factor
        draw();
        QCOMPARE(c.unturnedCount, 5);
        c.shadow.invalidateCache();
        draw();
        QCOMPARE(c.unturnedCount, 6);
        c.x += 20; // moving the component keeps its shadow
        draw();
        QCOMPARE(c.unturnedCount, 6);
        c.angle = 0.3; // so does turning it: the silhouette is drawn unturned
        draw();
        QCOMPARE(c.unturnedCount, 6);

        // Strongly blurred shadows are capped at the maximal scale: zooming from 3 to 4 reuses them.
        c.shadow.setShadowBlurRadius(25);
        // A blur of 25 is past the 20 at which the resolution has come down to the cap, so 3 and 4
        // ask for the same picture. The one redraw here is owed to the changed blur and
        // resolution.
        page.drawer.m_dScale = 3;
        draw();
        QCOMPARE(c.unturnedCount, 7);
        page.drawer.m_dScale = 4;
        draw();
        QCOMPARE(c.unturnedCount, 7);
    }

    void hugeComponentsGetABoundedCache()
    {
        // 2000 x 3000 points at 600 dpi would be 16667 x 25000 pixels unbounded.
        FakeComponent c(0, 0, 2000, 3000);
        const CDDColor black(0, 0, 0, 1);
        // With blur 0 the resolution would follow the drawing scale of about 8.3, so a lower scale
        // in the result can come only from the limit on the cache's size.
        c.shadow = CDDShadow(10, -10, 0, &black);
        Page page(QSize(10, 10));
        page.drawer.m_dScale = 600 / 72.0;
        c.shadow.draw(&c, &page.drawer, nullptr);
        QCOMPARE(c.unturnedCount, 1);
        // 16 M pixels over 2000 x 3000 points: about 1.67 pixels per point.
        QVERIFY2(c.silhouetteScale > 1.6 && c.silhouetteScale < 1.68,
                 qPrintable(QString::number(c.silhouetteScale)));
    }

    // A copy takes the parameters but not the cache, whichever way it is made.
    void copiesStartWithoutACache()
    {
        FakeComponent c = shadowedRectangle(10);
        Page page(QSize(300, 250));
        c.shadow.draw(&c, &page.drawer, nullptr);
        QVERIFY(c.shadow.isCacheValid());
        const CDDShadow constructed(c.shadow);
        QVERIFY(!constructed.isCacheValid());
        QCOMPARE(constructed.getShadowBlurRadius(), 10.0);
        // This one gets a sharp cache of its own first. The assignment must drop it, or the next
        // draw would show the old picture under the new blur.
        FakeComponent other = shadowedRectangle(0);
        other.shadow.draw(&other, &page.drawer, nullptr);
        QVERIFY(other.shadow.isCacheValid());
        other.shadow = c.shadow;
        QVERIFY(!other.shadow.isCacheValid());
        QCOMPARE(other.shadow.getShadowBlurRadius(), 10.0);
        other.shadow.draw(&other, &page.drawer, nullptr);
        // One silhouette before the assignment and one after it.
        QCOMPARE(other.unturnedCount, 2); // drawn again with the new blur
    }

    void nothingWithoutComponentOrDrawer()
    {
        FakeComponent c = shadowedRectangle(10);
        Page page(QSize(10, 10));
        // Both calls must return before anything is drawn or cached, which the two checks below
        // confirm.
        c.shadow.draw(nullptr, &page.drawer, nullptr);
        c.shadow.draw(&c, nullptr, nullptr);
        QCOMPARE(c.unturnedCount, 0);
        QVERIFY(!c.shadow.isCacheValid());
    }
};

SW_TEST(TestShadow)
#include "tst_shadow.moc"
