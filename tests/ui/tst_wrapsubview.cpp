// The Wrap page over a real canvas: wrapping switched on for the selection,
// the cells' wrap types, the inset taken and shown in the user's unit.
#include "PageTesting.h"
#include "TestSupport.h"
#include "inspector/CCDWrapSubView.h"
#include "inspector/Stepper.h"

#include <QCheckBox>

#include <cmath>

using sw::CCDWrapSubView;

// The mapping test needs only the page's static functions; the others each build a fixture canvas
// first, then call updateWithView, which the controls' state depends on.
class TestWrapSubView : public QObject
{
    Q_OBJECT

private slots:
    void cellsAndTypes_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("type");
        QTest::newRow("box") << 0 << 0;
        QTest::newRow("left") << 1 << 1;
        QTest::newRow("right") << 2 << 2;
        QTest::newRow("outline") << 3 << 4;
    }
    void cellsAndTypes()
    {
        QFETCH(int, tag);
        QFETCH(int, type);
        QCOMPARE(CCDWrapSubView::wrapTypeOfTag(tag), type);
        QCOMPARE(CCDWrapSubView::tagOfWrapType(type), tag);
        // Type 3 has no cell: the outline cell has tag 3 but maps to type 4, so the reverse lookup
        // must answer -1 instead of passing the number through.
        QCOMPARE(CCDWrapSubView::tagOfWrapType(3), -1);
    }

    void unwrappedSelectionSwitchesWrappingOn()
    {
        PageFixture f;
        f.addSelectedShape(QRectF(10, 20, 40, 40));
        f.addSelectedShape(QRectF(60, 20, 40, 40));
        CCDWrapSubView page;
        page.updateWithView(f.canvas.canvas);
        auto* box = pageControl<QCheckBox>(&page, "_wrapNeeded");
        QVERIFY(box->isEnabled());
        QVERIFY(!box->isChecked());
        QVERIFY(!pageControl<QLineEdit>(&page, "_wrapInset")->isEnabled());
        // The click lands near the left edge because a check box reacts only over its indicator
        // and label; the centre of a wide one could miss both.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        for (const CFTComponent* shape : f.canvas.view().mSelection)
            QCOMPARE(shape->textWrapType(), 4);
    }

    // Labelled in the unit, so taken in it: points only in the model.
    void insetInTheUsersUnit()
    {
        PageFixture f(0);
        CFTComponent* shape = f.addSelectedShape(QRectF(10, 20, 40, 40));
        CCDWrapSubView page;
        page.updateWithView(f.canvas.canvas);
        auto* field = pageControl<QLineEdit>(&page, "_wrapInset");
        field->setText(QLocale().toString(2.5));
        // setText emits no editingFinished, so the value is taken by calling setInset directly.
        page.setInset();
        // One point is 25.4 / 72 mm, so 2.5 mm is stored as about 7.087 points.
        QVERIFY(std::fabs(shape->textWrapInset() - 2.5 / (25.4 / 72)) < 1e-9);
        auto* stepper = pageControl<sw::Stepper>(&page, "_wrapInsetStepper");
        QCOMPARE(stepper->value(), 2.5);
        // A step is 5 points, about 1.764 mm: one step up takes 2.5 mm to about 4.264 mm, stored
        // as 12.087 points and shown rounded to 4.26.
        QVERIFY(std::fabs(stepper->singleStep() - 5 * 25.4 / 72) < 1e-9);
        stepper->stepUp();
        QVERIFY(std::fabs(shape->textWrapInset() - (2.5 + 5 * 25.4 / 72) / (25.4 / 72)) < 1e-6);
        QCOMPARE(field->text(), QLocale().toString(std::round((2.5 + 5 * 25.4 / 72) * 100) / 100));
    }

    void nothingSelectedDisablesAll()
    {
        PageFixture f;
        CCDWrapSubView page;
        page.updateWithView(f.canvas.canvas);
        QVERIFY(!pageControl<QCheckBox>(&page, "_wrapNeeded")->isEnabled());
        QVERIFY(!pageControl<QWidget>(&page, "_wrapType")->isEnabled());
    }
};

SW_TEST(TestWrapSubView)
#include "tst_wrapsubview.moc"
