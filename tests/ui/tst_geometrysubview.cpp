// The Geometry page over a real canvas: typed positions and sizes in the
// user's unit, the aspect toggle, steppers over several components, rotation
// snapping and wrapping, refused numbers. Also runs under de_DE.UTF-8
// (SW_TEST_ALSO_UNDER_GERMAN_LOCALE), where "2,5" is a number.
#include "DialogScript.h"
#include "PageTesting.h"
#include "TestSupport.h"
#include "foundation/CDDPicture.h"
#include "inspector/CCDGeometrySubView.h"
#include "inspector/Stepper.h"
#include "kernel/components/CFTPicture.h"
#include "platform/picture/Image.h"

#include <QLocale>
#include <QPushButton>
#include <QSlider>

#include <cmath>

using sw::CCDGeometrySubView;

namespace {

// Reads all four values back from the component, so one comparison catches a move that also
// resizes, or a resize that also moves.
QRectF boundsOf(const CFTComponent* c)
{
    return QRectF(c->GetOriginX(), c->GetOriginY(), c->GetSizeX(), c->GetSizeY());
}

// An absolute bound, because unit and degree conversions do not come out exact. A relative
// comparison would be far too strict where the expected angle is 0.
bool near(double a, double b)
{
    return std::fabs(a - b) < 1e-4;
}

} // namespace

// Qt Test calls the private slots one by one. A slot with the suffix _data runs before its
// namesake and supplies the rows that QFETCH reads. Each test builds its own fixture, so no
// selection or undo history carries over.
class TestGeometrySubView : public QObject
{
    Q_OBJECT

private slots:
    void typedWidthKeepsTheAspectInMillimetres()
    {
        // Unit 0 is millimetres here, 1 is inches and 2 is points; the fixture's default also
        // behaves as points.
        PageFixture f(0);
        CFTFilledBasicShape* shape = f.addSelectedShape(QRectF(10, 20, 100, 50));
        CCDGeometrySubView page;
        // The shape has to be selected before this call, which fills the page from the canvas and
        // its selection. A later change of selection needs another call.
        page.updateWithView(f.canvas.canvas);
        typeInto(pageControl<QLineEdit>(&page, "_sizeWidthTextField"), QStringLiteral("50"));
        const QRectF bounds = boundsOf(shape);
        // 50 mm are 50 * 72 / 25.4 = 141.7323 points. The sides were 100 to 50, so the height
        // follows at half of that, 70.8661.
        QVERIFY2(near(bounds.width(), 141.7323) && near(bounds.height(), 70.8661),
                 qPrintable(QStringLiteral("%1 x %2").arg(bounds.width()).arg(bounds.height())));
        QCOMPARE(bounds.topLeft(), QPointF(10, 20));
        QCOMPARE(f.undo().undoActionName(), QStringLiteral("Change Size"));
    }

    // Rounded shown values must not move the edges the user did not type.
    void untypedFieldsKeepTheComponentsValues()
    {
        // In inches the fields show rounded values: y = 20 points appears as 0.278, which would
        // read back as 20.016. Typing x must therefore leave y at exactly 20.
        PageFixture f(1);
        CFTFilledBasicShape* shape = f.addSelectedShape(QRectF(10.3, 20, 100, 50));
        CCDGeometrySubView page;
        page.updateWithView(f.canvas.canvas);
        typeInto(pageControl<QLineEdit>(&page, "_positionXTextField"), QStringLiteral("1"));
        QCOMPARE(boundsOf(shape), QRectF(72, 20, 100, 50));
        // One inch is 72 points, so the height grows from 50 to 72 and the width by the same
        // factor, from 100 to 144.
        typeInto(pageControl<QLineEdit>(&page, "_sizeHeightTextField"), QStringLiteral("1"));
        QCOMPARE(boundsOf(shape), QRectF(72, 20, 144, 72));
    }

    void typedNumbers_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("value"); // the edge or side in points when accepted
        // The row with a comma is accepted or refused depending on the locale the test runs under,
        // so its expectation is worked out here and not fixed.
        const bool comma = QLocale().decimalPoint() == QStringLiteral(",");
        QTest::newRow("plain") << "_positionXTextField"
                               << "25" << true << 25.0;
        // A decimal point has to be read as 2.5 under both locales, also where the comma is the
        // separator.
        QTest::newRow("C decimal") << "_positionXTextField"
                                   << "2.5" << true << 2.5;
        QTest::newRow("locale decimal") << "_positionXTextField"
                                        << "2,5" << comma << 2.5;
        QTest::newRow("no number") << "_positionXTextField"
                                   << "abc" << false << 0.0;
        // The exponent is beyond the range of a double, so no finite value exists and the text is
        // refused like "abc".
        QTest::newRow("overflow") << "_positionXTextField"
                                  << "1e999" << false << 0.0;
        QTest::newRow("far right") << "_positionXTextField"
                                   << "14401" << false << 0.0;
        // The bound itself is still accepted: -14400 passes, while 14401 and a width of 14400.5
        // are refused.
        QTest::newRow("far left") << "_positionYTextField"
                                  << "-14400" << true << -14400.0;
        QTest::newRow("too wide") << "_sizeWidthTextField"
                                  << "14400.5" << false << 0.0;
        // A negative size is not refused. It becomes 0, and no alert is scripted for it.
        QTest::newRow("negative size") << "_sizeWidthTextField"
                                       << "-5" << true << 0.0;
    }
    void typedNumbers()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(double, value);
        PageFixture f;
        CFTFilledBasicShape* shape = f.addSelectedShape(QRectF(10, 20, 100, 50));
        CCDGeometrySubView page;
        page.updateWithView(f.canvas.canvas);
        // The answer has to be in place before the typing, because the alert comes up while
        // typeInto is still running.
        DialogScript script;
        if (!accepted)
            script.answer(QStringLiteral("InvalidNumber"), sw::DialogRunner::AlertFirstButtonReturn);
        auto* edit = page.findChild<QLineEdit*>(field);
        // Taken before the typing, since a refused entry must bring back exactly this text.
        const QString shown = edit->text();
        typeInto(edit, text);
        QVERIFY(script.finished());
        if (!accepted) {
            QCOMPARE(boundsOf(shape), QRectF(10, 20, 100, 50));
            QCOMPARE(edit->text(), shown);
            QVERIFY(!f.undo().canUndo());
            return;
        }
        QVERIFY(f.undo().canUndo());
        const QRectF bounds = boundsOf(shape);
        // The column names the field, and the field decides which side is compared. Anything that
        // is not one of the two positions counts as the width.
        const double got = field == "_positionXTextField"   ? bounds.x()
                           : field == "_positionYTextField" ? bounds.y()
                                                            : bounds.width();
        QCOMPARE(got, value);
    }

    void severalComponentsStepBySizeAndShareAnEdge()
    {
        PageFixture f;
        CFTFilledBasicShape* wide = f.addSelectedShape(QRectF(10, 20, 100, 50));
        // The second shape has no width, which makes the ratio of its sides undefined; the steps
        // below depend on that.
        CFTFilledBasicShape* line = f.addSelectedShape(QRectF(40, 90, 0, 40));
        CCDGeometrySubView page;
        page.updateWithView(f.canvas.canvas);
        QVERIFY(page.multipleSelection());
        // The left edges lie at 10 and 40, and the field shows neither of them.
        QVERIFY(pageControl<QLineEdit>(&page, "_positionXTextField")->text().isEmpty());

        auto* widthStepper = pageControl<sw::Stepper>(&page, "_sizeWidthStepper");
        // One step adds half a point to each width separately. The wide shape goes from 100 to
        // 100.5, and its height follows to 50 * 1.005 = 50.25.
        widthStepper->stepUp();
        QCOMPARE(boundsOf(wide), QRectF(10, 20, 100.5, 50.25));
        // A zero side gives no ratio: the other side stays.
        QCOMPARE(boundsOf(line), QRectF(40, 90, 0.5, 40));
        // With several components the stepper passes on only the change and falls back to 0, so
        // the next step starts afresh.
        QCOMPARE(widthStepper->value(), 0.0);
        // Back down keeps the proportion; a further step makes nothing negative.
        widthStepper->stepDown();
        // Now 0.5 by 40 is a valid ratio, so going from 0.5 to 0 takes the height to 0 as well.
        QCOMPARE(boundsOf(line), QRectF(40, 90, 0, 0));
        widthStepper->stepDown();
        QCOMPARE(boundsOf(line), QRectF(40, 90, 0, 0));
        // The wide shape took both steps down, from 100.5 over 100 to 99.5, although the other one
        // had already stopped at 0.
        QCOMPARE(boundsOf(wide), QRectF(10, 20, 99.5, 49.75));

        typeInto(pageControl<QLineEdit>(&page, "_positionXTextField"), QStringLiteral("5"));
        // A typed edge is absolute: both shapes get x = 5, and each keeps its own y.
        QCOMPARE(boundsOf(wide).topLeft(), QPointF(5, 20));
        QCOMPARE(boundsOf(line).topLeft(), QPointF(5, 90));
        QCOMPARE(f.undo().undoActionName(), QStringLiteral("Change Position"));
        // A single undo has to bring back both shapes, each to its own former edge.
        f.undo().undo();
        QCOMPARE(boundsOf(line).topLeft(), QPointF(40, 90));
        QCOMPARE(boundsOf(wide).topLeft(), QPointF(10, 20));

        // The position steppers move the selection as the arrow keys do: the canvas answers them.
        pageControl<sw::Stepper>(&page, "_positionXStepper")->stepUp();
        // Stepping down increases y, from 20 to 21 and from 90 to 91, because y grows downwards on
        // the canvas.
        pageControl<sw::Stepper>(&page, "_positionYStepper")->stepDown();
        QCOMPARE(boundsOf(wide).topLeft(), QPointF(11, 21));
        QCOMPARE(boundsOf(line).topLeft(), QPointF(41, 91));
    }

    void sizeWithTheAspectToggleAndAZeroSide()
    {
        PageFixture f;
        CFTFilledBasicShape* line = f.addSelectedShape(QRectF(0, 0, 0, 40));
        CCDGeometrySubView page;
        page.updateWithView(f.canvas.canvas);
        // No ratio can be taken from a width of 0, so the height stays at 40 although the page
        // otherwise keeps the aspect.
        typeInto(pageControl<QLineEdit>(&page, "_sizeWidthTextField"), QStringLiteral("30"));
        QCOMPARE(boundsOf(line), QRectF(0, 0, 30, 40));
    }

    void rotationSlider_data()
    {
        // Values three degrees away from 0, 90 or -90 snap to that angle; 40 is too far from any
        // of them and stays.
        QTest::addColumn<int>("value");
        QTest::addColumn<double>("degrees");
        QTest::newRow("near right angle") << 87 << 90.0;
        QTest::newRow("near minus right angle") << -93 << -90.0;
        QTest::newRow("near zero") << -3 << 0.0;
        QTest::newRow("free") << 40 << 40.0;
    }
    void rotationSlider()
    {
        QFETCH(int, value);
        QFETCH(double, degrees);
        PageFixture f;
        CFTFilledBasicShape* shape = f.addSelectedShape(QRectF(10, 20, 100, 50));
        CCDGeometrySubView page;
        page.updateWithView(f.canvas.canvas);
        pageControl<QSlider>(&page, "_rotateSlider")->setValue(value);
        // The component stores radians while the slider and the field work in degrees.
        QVERIFY(near(shape->GetAngle(), degrees * M_PI / 180));
        // The field shows the snapped angle and not the raw slider position, for example 90 for
        // 87.
        QCOMPARE(pageControl<QLineEdit>(&page, "_rotateEdit")->text(), QLocale().toString(degrees));
        QCOMPARE(f.undo().undoActionName(), QStringLiteral("Set Angle"));
    }

    void rotationField_data()
    {
        // Typed angles lose their fraction and wrap into the range above -180 up to and including
        // 180. So 540 gives 180 and not -180, and 190 gives 190 - 360 = -170.
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("degrees");
        QTest::newRow("past a turn") << "370" << 10.0;
        QTest::newRow("past minus half") << "-181" << 179.0;
        QTest::newRow("past half") << "190" << -170.0;
        QTest::newRow("one and a half") << "540" << 180.0;
        QTest::newRow("fraction") << "12.9" << 12.0;
        // Far too large for an integer, so the remainder has to be taken before any conversion.
        // The expectation does the same: fmod is exact and lies from 0 to below 360 here, and 360
        // comes off when it exceeds 180.
        QTest::newRow("huge") << "1e300"
                              << std::trunc(std::fmod(1e300, 360.0)) -
                                     360 * (std::trunc(std::fmod(1e300, 360.0)) > 180);
    }
    void rotationField()
    {
        QFETCH(QString, text);
        QFETCH(double, degrees);
        PageFixture f;
        CFTFilledBasicShape* shape = f.addSelectedShape(QRectF(10, 20, 100, 50));
        CCDGeometrySubView page;
        page.updateWithView(f.canvas.canvas);
        typeInto(pageControl<QLineEdit>(&page, "_rotateEdit"), text);
        QVERIFY(near(shape->GetAngle(), degrees * M_PI / 180));
        QCOMPARE(pageControl<QSlider>(&page, "_rotateSlider")->value(), int(degrees));
    }

    void aSliderDragIsOneStep()
    {
        PageFixture f;
        CFTFilledBasicShape* shape = f.addSelectedShape(QRectF(10, 20, 100, 50));
        CCDGeometrySubView page;
        page.updateWithView(f.canvas.canvas);
        auto* slider = pageControl<QSlider>(&page, "_rotateSlider");
        // Holding the slider down marks the following values as one drag, which ends when it is
        // let go.
        slider->setSliderDown(true);
        for (int step = 1; step <= 10; ++step)
            slider->setValue(10 * step);
        slider->setSliderDown(false);
        // The drag passes over 90 on its way, yet the last value counts: 100 is ten degrees off
        // and does not snap.
        QVERIFY(near(shape->GetAngle(), 100 * M_PI / 180));
        QCOMPARE(f.undo().undoActionName(), QStringLiteral("Set Angle"));
        f.undo().undo();
        QCOMPARE(shape->GetAngle(), 0.0);
        // Nothing is left to undo after one step, so the ten values did not leave ten entries.
        QVERIFY(!f.undo().canUndo());
    }

    // A picture whose image is not loaded keeps its size.
    void naturalSizeSkipsPicturesWithoutImage()
    {
        PageFixture f;
        QImage bitmap(30, 20, QImage::Format_ARGB32);
        bitmap.fill(Qt::red);
        auto* loaded = new CFTPicture(CDDPicture(sw::Image::fromBitmap(bitmap)));
        auto* empty = new CFTPicture;
        // Both pictures get the same frame and are selected together, so only the image can
        // explain a different result.
        for (CFTPicture* picture : {loaded, empty}) {
            picture->SetOrigin(10, 20);
            picture->SetSize(100, 50);
            f.canvas.element->AddObject(picture, 0, false);
            f.canvas.view().select(picture);
        }
        CCDGeometrySubView page;
        page.updateWithView(f.canvas.canvas);
        QTest::mouseClick(pageControl<QPushButton>(&page, "_originalSizeButton"), Qt::LeftButton);
        // The 30 by 20 bitmap gives a size of 30 by 20, and the origin stays where it was.
        QCOMPARE(boundsOf(loaded), QRectF(10, 20, 30, 20));
        QCOMPARE(boundsOf(empty), QRectF(10, 20, 100, 50));
        QCOMPARE(f.undo().undoActionName(), QStringLiteral("Change Size"));
    }

    // Lengths to the unit's precision; points, degrees and percentages to hundredths.
    void fieldsShowTheUnitsPrecision_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("shown");
        // Worked out, 10 * 25.4 / 72 = 3.5278 is shown as 3.53. Inches keep a third decimal: 10.3
        // / 72 = 0.14306 becomes 0.143.
        QTest::newRow("10 pt in millimetres") << 0 << 10.0 << 3.53;
        QTest::newRow("2.5 pt in millimetres") << 0 << 2.5 << 0.88;
        QTest::newRow("10.3 pt in inches") << 1 << 10.3 << 0.143;
        QTest::newRow("points") << 2 << 4.1421356 << 4.14;
    }
    void fieldsShowTheUnitsPrecision()
    {
        QFETCH(int, unit);
        QFETCH(double, x);
        QFETCH(double, shown);
        PageFixture f(unit);
        f.addSelectedShape(QRectF(x, 20, 100, 50));
        CCDGeometrySubView page;
        page.updateWithView(f.canvas.canvas);
        QCOMPARE(pageControl<QLineEdit>(&page, "_positionXTextField")->text(), QLocale().toString(shown));
        QLineEdit angle;
        // This helper needs no page and no unit, so the angle gets two decimals whichever row is
        // running.
        sw::CCDPropertiesSubView::showNumber(&angle, 4.1421356);
        QCOMPARE(angle.text(), QLocale().toString(4.14));
    }

    void aRefreshWritesNothing()
    {
        PageFixture f;
        f.addSelectedShape(QRectF(10, 20, 100, 50));
        f.addSelectedShape(QRectF(40, 90, 0, 40));
        CCDGeometrySubView page;
        page.updateWithView(f.canvas.canvas);
        // The shape selected last goes, which leaves the one at x = 10 for the refreshed field to
        // show.
        f.canvas.view().deselect(f.canvas.view().mSelection.back());
        page.updateWithView(f.canvas.canvas);
        QVERIFY(!page.multipleSelection());
        QCOMPARE(pageControl<QLineEdit>(&page, "_positionXTextField")->text(), QStringLiteral("10"));
        // Filling the fields and the slider must not come back as an edit, or merely changing the
        // selection would add undo steps.
        QVERIFY(!f.undo().canUndo());
        page.updateWithView(nullptr);
        QVERIFY(!pageControl<QLineEdit>(&page, "_positionXTextField")->isEnabled());
        // Without a canvas there is nothing to write to, yet the slider can still be set from
        // code; that must neither crash nor record a step.
        pageControl<QSlider>(&page, "_rotateSlider")->setValue(20);
        QVERIFY(!f.undo().canUndo());
    }
};

SW_TEST(TestGeometrySubView)
#include "tst_geometrysubview.moc"
