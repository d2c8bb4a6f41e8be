// The compact fill and line page over a real canvas: the component's opacity
// (not the fill colour's), each component's own angle, the default styles
// when nothing is selected or the smart-field tool is active.
#include "PageTesting.h"
#include "TestSupport.h"
#include "inspector/CCDFillLineSubView.h"
#include "kernel/components/CFTDefComponentText.h"

#include <QCheckBox>
#include <QSlider>

#include <cmath>

using sw::CCDFillLineSubView;

// Each test builds a canvas, points the page at it with updateWithView(), works a control and then
// reads the components themselves.
class TestFillLineSubView : public QObject
{
    Q_OBJECT

private slots:
    // The opacity is typed as a percentage and kept as a fraction: 40 gives 0.4 on both selected
    // shapes, and the slider follows the text field.
    void opacityIsTheComponentsOwn()
    {
        PageFixture f;
        CFTComponent* first = f.addSelectedShape(QRectF(10, 20, 40, 40));
        CFTComponent* second = f.addSelectedShape(QRectF(60, 20, 40, 40));
        CCDFillLineSubView page;
        page.updateWithView(f.canvas.canvas);
        typeInto(pageControl<QLineEdit>(&page, "m_fillOpacityTextField"), QStringLiteral("40"));
        QVERIFY(std::fabs(first->GetOpacity() - 0.4) < 1e-6);
        QVERIFY(std::fabs(second->GetOpacity() - 0.4) < 1e-6);
        QCOMPARE(pageControl<QSlider>(&page, "m_fillOpacitySlider")->value(), 40);
    }

    void typedAngleTurnsEachComponent()
    {
        PageFixture f;
        CFTFilledBasicShape* shape = f.addSelectedShape(QRectF(10, 20, 40, 40));
        CCDFillLineSubView page;
        page.updateWithView(f.canvas.canvas);
        typeInto(pageControl<QLineEdit>(&page, "m_rotateEdit"), QStringLiteral("200"));
        // Angles are kept in radians and brought into the half turn on either side of 0: 200
        // degrees become 200 - 360 = -160, so adding 160 degrees has to give 0.
        QVERIFY(std::fabs(shape->GetAngle() + 160 * M_PI / 180) < 1e-9);
        // The default component takes the typed angle along with the selection.
        QVERIFY(std::fabs(f.canvas.canvas->getDefComponent()->GetAngle() + 160 * M_PI / 180) < 1e-6);
    }

    void nothingSelectedShowsAndChangesTheDefaultBox()
    {
        PageFixture f;
        CFTComponent* box = f.canvas.canvas->getDefComponent();
        box->SetOpacity(0.7f);
        CCDFillLineSubView page;
        page.updateWithView(f.canvas.canvas);
        QCOMPARE(pageControl<QSlider>(&page, "m_fillOpacitySlider")->value(), 70);
        QVERIFY(!pageControl<QSlider>(&page, "m_rotateSlider")->isEnabled());
        pageControl<QSlider>(&page, "m_fillOpacitySlider")->setValue(30);
        // Changing a default is no edit of the document, so there is nothing to undo.
        QVERIFY(!f.undo().canUndo());
        QVERIFY(std::fabs(box->GetOpacity() - 0.3) < 1e-6);
    }

    void theSmartFieldToolChangesTheDefaultText()
    {
        PageFixture f;
        f.canvas.view().mToolMode = kToolSmartField;
        CFTComponent* text = f.canvas.element->getDefaultText();
        text->SetStroked(true);
        CCDFillLineSubView page;
        page.updateWithView(f.canvas.canvas);
        auto* line = pageControl<QCheckBox>(&page, "m_lineCheckbox");
        // Sets a known starting state, so the single click below is sure to switch the line off.
        line->setChecked(true);
        // Clicks near the left edge, where the box itself is drawn; the middle of a wide control
        // may lie beside its text.
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(4, line->height() / 2));
        QVERIFY(!text->IsStroked());
        QVERIFY(!f.undo().canUndo());
    }
};

SW_TEST(TestFillLineSubView)
#include "tst_filllinesubview.moc"
