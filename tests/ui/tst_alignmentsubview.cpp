// The Alignment page over a real canvas: which buttons a selection enables,
// and each button's command reaching the canvas, the centring ones on their axis.
#include "PageTesting.h"
#include "TestSupport.h"
#include "inspector/CCDShadowSubView.h"
#include "platform/ui/ActionRouter.h"

#include <QPushButton>

using sw::CCDShadowSubView;

namespace {

// Finds the page's buttons by object name and checks them against a fixture canvas. One test reads
// which are enabled after updateWithView, one asks the router about the command name each button
// carries, and one clicks a button and reads the shapes' origins back. Shapes are added before
// updateWithView is called with the canvas, because the page is read or clicked straight after
// that call.
const char* const kButtons[] = {"_alignComponentsLeftButton",
                                "_alignComponentsRightButton",
                                "_alignComponentsTopButton",
                                "_alignComponentsBottomButton",
                                "_alignCentersVerticallyButton",
                                "_alignCentersHorizontallyButton",
                                "_distributeSpacingHorizontallyButton",
                                "_distributeSpacingVerticallyButton",
                                "_distributeCentersHorizontallyButton",
                                "_distributeCentersVerticallyButton",
                                "_circleSpacingButton",
                                "_circleAlignMiddleButton",
                                "_moveToCenterHorizontalButton",
                                "_moveToCenterVerticalButton"};

// Matches by prefix, so only the two _moveToCenter buttons pass. The _alignCenters and
// _distributeCenters names begin differently and count as needing two shapes.
bool isCentring(const QString& name)
{
    return name.startsWith(QLatin1String("_moveToCenter"));
}

} // namespace

class TestAlignmentSubView : public QObject
{
    Q_OBJECT

private slots:
    // None selected: all off; one: only the two centring buttons; two: all on.
    void buttonsFollowTheSelection_data()
    {
        QTest::addColumn<int>("selected");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("two") << 2;
    }
    void buttonsFollowTheSelection()
    {
        QFETCH(int, selected);
        PageFixture f;
        // Shapes are 40 wide and start 60 apart: two cover x 10 to 50 and 70 to 110, without
        // overlap.
        for (int i = 0; i < selected; ++i)
            f.addSelectedShape(QRectF(10 + 60 * i, 20, 40, 40));
        CCDShadowSubView page;
        page.updateWithView(f.canvas.canvas);
        for (const char* name : kButtons) {
            // With one shape, _moveToCenterVerticalButton gives true and
            // _alignComponentsLeftButton false; with none, both give false.
            const bool enabled = selected > 1 || (selected == 1 && isCentring(QString::fromLatin1(name)));
            QVERIFY2(pageControl<QPushButton>(&page, name)->isEnabled() == enabled, name);
        }
        // The shapes stay selected in the fixture, so in the "two" row every button has to go from
        // on to off.
        page.updateWithView(nullptr);
        for (const char* name : kButtons)
            QVERIFY2(!pageControl<QPushButton>(&page, name)->isEnabled(), name);
    }

    // Every button's command is one the canvas answers.
    void theCanvasAnswersEveryButton()
    {
        // No shape and no updateWithView here: the selector property has to be there once the page
        // is built.
        PageFixture f;
        CCDShadowSubView page;
        for (const char* name : kButtons) {
            const QString selector = pageControl<QPushButton>(&page, name)->property("selector").toString();
            QVERIFY2(sw::ActionRouter::respondsTo(f.canvas.canvas, selector), name);
        }
    }

    // Aligning moves the components on the canvas; the centring buttons each
    // keep to their own axis.
    void buttonsMoveTheComponents_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QPointF>("first");
        QTest::addColumn<QPointF>("second");
        QTest::newRow("left") << "_alignComponentsLeftButton" << QPointF(10, 20) << QPointF(10, 100);
        QTest::newRow("top") << "_alignComponentsTopButton" << QPointF(10, 20) << QPointF(70, 20);
        // Both shapes get 150, so each is centred by itself. Centred as a pair they would keep the
        // 60 between their origins.
        QTest::newRow("centre horizontally")
            << "_moveToCenterHorizontalButton" << QPointF(150, 20) << QPointF(150, 100);
        QTest::newRow("centre vertically")
            << "_moveToCenterVerticalButton" << QPointF(10, 150) << QPointF(70, 150);
    }
    void buttonsMoveTheComponents()
    {
        QFETCH(QString, button);
        QFETCH(QPointF, first);
        QFETCH(QPointF, second);
        PageFixture f;
        CFTFilledBasicShape* a = f.addSelectedShape(QRectF(10, 20, 40, 40));
        CFTFilledBasicShape* b = f.addSelectedShape(QRectF(70, 100, 40, 40));
        CCDShadowSubView page;
        page.updateWithView(f.canvas.canvas);
        // A disabled button ignores the click, so this relies on the two selected shapes and the
        // update above.
        QTest::mouseClick(pageControl<QPushButton>(&page, qPrintable(button)), Qt::LeftButton);
        // Both coordinates are compared, so a move along the wrong axis fails too.
        QCOMPARE(QPointF(a->GetOriginX(), a->GetOriginY()), first);
        QCOMPARE(QPointF(b->GetOriginX(), b->GetOriginY()), second);
        QVERIFY(f.undo().canUndo());
    }
};

SW_TEST(TestAlignmentSubView)
#include "tst_alignmentsubview.moc"
