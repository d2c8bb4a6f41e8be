// The Design Element page over a real canvas: margins in the user's unit and
// their limits, LightScribe elements, the centre-hole switch bringing a margin
// down in the same step, a refresh that writes nothing, the paper name.
#include "DialogScript.h"
#include "PageTesting.h"
#include "TestSupport.h"
#include "inspector/CCDDocumentSubView.h"
#include "inspector/Stepper.h"
#include "platform/Strings.h"

#include <QRadioButton>

#include <cmath>

using sw::CCDDocumentSubView;

namespace {

// A disc label with both centre holes.
void makeDisc(CFTCDDocument* element, int type)
{
    // The sizes fix the limits the tests rely on: half of the small hole is 7.5, half of the large
    // one 20, and a tenth of the outer diameter 11.8. The margins of 10 and 5 set below therefore
    // fit while the large hole is chosen.
    element->setDocumentType(documentType(type));
    // format() is copied, so the edits count only once setFormat() hands them back.
    CFTCDDocument::Format edited = element->format();
    edited.innerDiameterSmall = 15;
    edited.innerDiameterLarge = 40;
    edited.outerDiameter = 118;
    element->setFormat(edited);
    // False selects the large hole, 40 across.
    element->smallDiameter = false;
    element->innerMargin = 10;
    element->outerMargin = 5;
}

} // namespace

class TestDocumentSubView : public QObject
{
    Q_OBJECT

private slots:
    void marginsPerType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("outer");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("disc label") << 3 << "5" << true;
        // LightScribe elements show an outer margin of 0 with the controls disabled, whatever
        // margin is stored.
        QTest::newRow("LightScribe full") << 22 << "0" << false;
        QTest::newRow("LightScribe title") << 24 << "0" << false;
    }
    void marginsPerType()
    {
        QFETCH(int, type);
        QFETCH(QString, outer);
        QFETCH(bool, enabled);
        PageFixture f;
        makeDisc(f.canvas.element, type);
        CCDDocumentSubView page;
        page.updateWithView(f.canvas.canvas);
        QCOMPARE(pageControl<QLineEdit>(&page, "_marginOuterDiameterTextField")->text(), outer);
        QCOMPARE(pageControl<QLineEdit>(&page, "_marginOuterDiameterTextField")->isEnabled(), enabled);
        QCOMPARE(pageControl<sw::Stepper>(&page, "_marginInnerDiameterStepper")->isEnabled(), enabled);
        QCOMPARE(page.docType(), type);
        // Still 5 in the rows that display 0: filling the page must not write the shown value back
        // to the element.
        QCOMPARE(f.canvas.element->outerMargin, 5.0);
        QCOMPARE(pageControl<QLineEdit>(&page, "_paperNameTextField")->text(), QStringLiteral("Standard"));
    }

    void typedMarginInMillimetres()
    {
        // With 0 the page works in millimetres, while the element goes on storing points.
        PageFixture f(0);
        makeDisc(f.canvas.element, 3);
        CCDDocumentSubView page;
        page.updateWithView(f.canvas.canvas);
        typeInto(pageControl<QLineEdit>(&page, "_marginOuterDiameterTextField"), QStringLiteral("2"));
        // 2 mm is 2 x 72 / 25.4 = 5.669291 points.
        QVERIFY(std::fabs(f.canvas.element->outerMargin - 5.669291) < 1e-6);
        QCOMPARE(f.undo().undoActionName(), swTr("CHANGE_OUTER_DIAMETER_MARGINE"));
        // Past a tenth of the outer diameter (11.8 pt, 4.16 mm): refused.
        DialogScript script;
        // 5 mm is 14.17 points, above the limit of 11.8. The alert is modal, so its answer has to
        // be scripted before the text is typed.
        script.answer(QStringLiteral("InvalidNumber"), sw::DialogRunner::AlertFirstButtonReturn);
        typeInto(pageControl<QLineEdit>(&page, "_marginOuterDiameterTextField"), QStringLiteral("5"));
        QVERIFY(script.finished());
        QVERIFY(std::fabs(f.canvas.element->outerMargin - 5.669291) < 1e-6);
    }

    // The limit applies to what the user enters, not to what is stored: 12 exceeds 7.5, yet the
    // page shows it, leaves it in the element and registers no undo.
    void aLargerStoredMarginShowsAsItIs()
    {
        PageFixture f;
        makeDisc(f.canvas.element, 3);
        f.canvas.element->smallDiameter = true;
        f.canvas.element->innerMargin = 12; // above half the small hole
        CCDDocumentSubView page;
        page.updateWithView(f.canvas.canvas);
        QCOMPARE(pageControl<QLineEdit>(&page, "_marginInnerDiameterTextField")->text(),
                 QStringLiteral("12"));
        QCOMPARE(f.canvas.element->innerMargin, 12.0);
        QVERIFY(!f.undo().canUndo());
    }

    // A margin of 12 is within the large hole's 20 but not the small hole's 7.5, so choosing the
    // small hole must lower it to 7.5 as well.
    void theSmallHoleBringsTheMarginDownInTheSameStep()
    {
        PageFixture f;
        makeDisc(f.canvas.element, 3);
        f.canvas.element->innerMargin = 12;
        CCDDocumentSubView page;
        page.updateWithView(f.canvas.canvas);
        QVERIFY(pageControl<QWidget>(&page, "_innerDiameterSize")->isEnabled());
        auto* small = pageControl<QRadioButton>(&page, "_smallHoleCell");
        // A radio button reacts only over its indicator and text, and the widget's centre can lie
        // outside both, so the click goes 4 pixels from the left edge.
        QTest::mouseClick(small, Qt::LeftButton, {}, QPoint(4, small->height() / 2));
        QVERIFY(f.canvas.element->smallDiameter);
        QCOMPARE(f.canvas.element->innerMargin, 7.5);
        // Level 0 means the undo group has been closed; the single undo below must then bring back
        // both the hole and the margin.
        QCOMPARE(f.undo().groupingLevel(), 0);
        f.undo().undo();
        QVERIFY(!f.canvas.element->smallDiameter);
        QCOMPARE(f.canvas.element->innerMargin, 12.0);
    }

    void equalHolesDisableTheSwitch()
    {
        PageFixture f;
        makeDisc(f.canvas.element, 3);
        CFTCDDocument::Format edited = f.canvas.element->format();
        // With both holes at 15 there is nothing to choose between, so the switch is disabled.
        edited.innerDiameterLarge = 15;
        f.canvas.element->setFormat(edited);
        CCDDocumentSubView page;
        page.updateWithView(f.canvas.canvas);
        QVERIFY(!pageControl<QWidget>(&page, "_innerDiameterSize")->isEnabled());
    }

    void previews_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("image");
        QTest::newRow("disc") << 3 << "preview_disc";
        QTest::newRow("mini") << 29 << "preview_disc_mini";
        QTest::newRow("LightScribe") << 25 << "preview_ls_full";
        QTest::newRow("spelled as shipped") << 33 << "preview_partiafull";
        QTest::newRow("custom") << 36 << "preview_custom";
    }
    void previews()
    {
        QFETCH(int, type);
        QFETCH(QString, image);
        // The name is compared letter for letter, so the unusual spelling in the data has to be
        // kept. The function is static and needs neither a page nor a canvas.
        QCOMPARE(CCDDocumentSubView::previewImageName(type), image);
    }
};

SW_TEST(TestDocumentSubView)
#include "tst_documentsubview.moc"
