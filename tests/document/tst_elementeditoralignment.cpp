// Alignment and distribution of the selection by the editor, with no widget:
// where components end, that one undo step takes them back, and what the
// circle texts tell the views.
#include "EditorTesting.h"
#include "TestSupport.h"

#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/components/CFTDefComponentText.h"
#include "platform/Strings.h"

#include <cmath>
#include <numbers>

using editortest::EditorFixture;

namespace {

// Reads the box around the component as drawn, which takes in its angle, while GetNSBoundRect is
// used below for the bounds. Only the left of the four results is kept.
double boxLeft(const CFTComponent* c)
{
    double l = 0, t = 0, r = 0, b = 0;
    c->GetDrawRect(&l, &t, &r, &b, false, false);
    return l;
}

double boxRight(const CFTComponent* c)
{
    double l = 0, t = 0, r = 0, b = 0;
    c->GetDrawRect(&l, &t, &r, &b, false, false);
    return r;
}

double degrees(double radians)
{
    return radians * 180 / std::numbers::pi;
}

} // namespace

// The checks count on the fixture's default element being 200 by 150, as the centre (100, 75)
// appears in several of them. Changing that size means changing the expected numbers here.
class TestElementEditorAlignment : public QObject
{
    Q_OBJECT
private slots:
    // A turned component is aligned by the box around it.
    void leftEdges()
    {
        EditorFixture f;
        CFTComponent* a = f.addShape(QRectF(10, 10, 20, 20));
        CFTComponent* b = f.addShape(QRectF(40, 40, 20, 20));
        CFTComponent* c = f.addShape(QRectF(25, 80, 30, 10));
        // Turned by 0.5 radians, the 30 by 10 shape needs a box about 31.1 wide. Around its centre
        // at x 40 that puts the left edge near 24.4 instead of 25, so aligning by the plain bounds
        // would miss the tolerance.
        c->SetAngle(0.5);
        // Has to be worked out before the alignment, as the edges move afterwards. Here it is the
        // left edge of a, at 10.
        const double target = std::min({boxLeft(a), boxLeft(b), boxLeft(c)});
        const QRectF bBefore = b->GetNSBoundRect();
        f.select({a, b, c});
        f.editor->alignComponentsLeft();
        for (CFTComponent* each : {a, b, c})
            QCOMPARE_LT(std::abs(boxLeft(each) - target), 1e-9);
        // The component that sets the line must not move itself.
        QCOMPARE_LT(std::abs(boxLeft(a) - 10), 1e-9);
        QCOMPARE(f.undo()->undoActionName(), swTr("CHANGE_ALIGN_COLUMN"));
        f.undo()->undo();
        QCOMPARE(b->GetNSBoundRect(), bBefore);
    }

    // Components left of 0 align on the rightmost of their own edges, not on 0.
    void rightEdgesLeftOfZero()
    {
        EditorFixture f;
        CFTComponent* a = f.addShape(QRectF(-60, 10, 20, 20));
        CFTComponent* b = f.addShape(QRectF(-50, 40, 20, 20));
        f.select({a, b});
        f.editor->alignComponentsRight();
        // The right edges start at -60 + 20 = -40 and -50 + 20 = -30, so -30 is the rightmost. A
        // maximum counted from 0 would pull both components to 0.
        QCOMPARE(boxRight(a), -30.0);
        QCOMPARE(boxRight(b), -30.0);
    }

    void centreLineOfTwoIsHalfway()
    {
        EditorFixture f;
        CFTComponent* a = f.addShape(QRectF(0, 10, 20, 20));
        CFTComponent* b = f.addShape(QRectF(80, 40, 40, 20));
        f.select({a, b});
        f.editor->alignComponentsCenterVertically();
        // The line is the mean of the two centres, (10 + 100) / 2 = 55. The middle of the area
        // they cover together, from 0 to 120, would be 60.
        QCOMPARE(a->GetNSBoundRect().center().x(), 55.0);
        QCOMPARE(b->GetNSBoundRect().center().x(), 55.0);
    }

    // On the element's centre line, and the panels told.
    void toTheElementCentre_data()
    {
        QTest::addColumn<bool>("alongX");
        QTest::addColumn<QPointF>("centre");
        // The centre starts at (20, 20). Each row moves one coordinate and expects the other to
        // stay at 20.
        QTest::newRow("along x") << true << QPointF(100, 20);
        QTest::newRow("along y") << false << QPointF(20, 75);
    }

    void toTheElementCentre()
    {
        QFETCH(bool, alongX);
        QFETCH(QPointF, centre);
        EditorFixture f;
        CFTComponent* a = f.addShape(QRectF(10, 10, 20, 20));
        f.select({a});
        f.editor->alignComponentsToDocumentCenter(alongX);
        QCOMPARE(a->GetNSBoundRect().center(), centre);
        QVERIFY(f.seen.selections > 0);
        QCOMPARE(f.undo()->undoActionName(), swTr("CHANGE_ALIGN_COLUMN"));
    }

    void equalGaps_data()
    {
        QTest::addColumn<QList<double>>("lefts");
        QTest::addColumn<QList<double>>("expected");
        QTest::newRow("two stay") << QList<double>{0, 100} << QList<double>{0, 100};
        // Width 10 each: from 10 to 150 the middle two take 20, three gaps of 40.
        QTest::newRow("four") << QList<double>{0, 20, 30, 150} << QList<double>{0, 50, 100, 150};
        // Expected values follow the order of the list, not the order on the page. Sorted, the
        // lefts are 0, 20, 30 and 150; the shape at 30 is third and goes to 100, the one at 20 is
        // second and goes to 50.
        QTest::newRow("four unsorted") << QList<double>{150, 30, 0, 20} << QList<double>{150, 100, 0, 50};
    }

    void equalGaps()
    {
        QFETCH(QList<double>, lefts);
        QFETCH(QList<double>, expected);
        EditorFixture f;
        std::vector<CFTComponent*> shapes;
        for (double left : lefts) {
            // Each shape is selected as soon as it is added, so the selection has the order of the
            // list and the unsorted row really hands the editor an unsorted selection.
            shapes.push_back(f.addShape(QRectF(left, 10, 10, 10)));
            f.view->select(shapes.back());
        }
        f.editor->distributeComponentsSpacingHorizontally();
        for (int i = 0; i < lefts.size(); ++i)
            QCOMPARE_LT(std::abs(shapes[i]->GetOriginX() - expected[i]), 1e-9);
    }

    // Taken in the order 10°, 50°, 100°: a quarter turn back, then a third of a turn apart.
    void equalAngles()
    {
        EditorFixture f;
        const QPointF centre(100, 75);
        std::vector<CFTComponent*> shapes;
        // Listed out of order, so spacing by selection order instead of by angle would put the
        // wrong neighbours next to each other.
        for (double angle : {10.0, 100.0, 50.0}) {
            const double a = angle * std::numbers::pi / 180;
            // The sine is subtracted because y grows downwards while angles count
            // counterclockwise: 90 degrees gives y = 75 - 40 = 35, above the centre.
            const QPointF at = centre + QPointF(40 * std::cos(a), -40 * std::sin(a));
            shapes.push_back(f.addShape(QRectF(at.x() - 5, at.y() - 5, 10, 10)));
            f.view->select(shapes.back());
        }
        QVERIFY(f.editor->distributeCircleSpacing());
        const double after10 = degrees(ElementEditor::getAngleOfObject(*shapes[0], centre));
        const double after100 = degrees(ElementEditor::getAngleOfObject(*shapes[1], centre));
        const double after50 = degrees(ElementEditor::getAngleOfObject(*shapes[2], centre));
        // Angles may come back a whole turn apart, so the difference is folded first. A gap of
        // -240 degrees is the same as 120: -240 - 120 = -360, which leaves 0.
        QCOMPARE_LT(std::abs(std::remainder(after50 - after10 - 120, 360)), 1e-6);
        QCOMPARE_LT(std::abs(std::remainder(after100 - after50 - 120, 360)), 1e-6);
        // Spacing may only turn a component about the centre; its distance of 40 has to stay.
        QCOMPARE_LT(std::abs(ElementEditor::getRadiusOfObject(*shapes[1], centre) - 40), 1e-6);
        QCOMPARE(f.undo()->undoActionName(), swTr("CHANGE_ANGLE"));
        f.undo()->undo();
        QCOMPARE_LT(std::abs(degrees(ElementEditor::getAngleOfObject(*shapes[1], centre)) - 100), 1e-6);
    }

    // One component has nothing to space against: nothing is done, and the caller is told.
    void oneComponentIsNotSpaced()
    {
        EditorFixture f;
        CFTComponent* a = f.addShape(QRectF(10, 10, 10, 10));
        f.select({a});
        QVERIFY(!f.editor->distributeCircleSpacing());
        QVERIFY(!f.undo()->canUndo());
    }

    // Every selected component the same distance from the centre: the mean.
    void equalRadii()
    {
        EditorFixture f;
        const QPointF centre(100, 75);
        // Centred 20 to the right of the element's centre, with the other 60 to the left, so the
        // mean distance is (20 + 60) / 2 = 40. Lying on opposite sides, they also show that
        // distance counts and not position.
        CFTComponent* near = f.addShape(QRectF(100 + 20 - 5, 75 - 5, 10, 10));
        CFTComponent* far = f.addShape(QRectF(100 - 60 - 5, 75 - 5, 10, 10));
        f.select({near, far});
        QVERIFY(f.editor->distributeCircleAlignMiddle());
        QCOMPARE_LT(std::abs(ElementEditor::getRadiusOfObject(*near, centre) - 40), 1e-6);
        QCOMPARE_LT(std::abs(ElementEditor::getRadiusOfObject(*far, centre) - 40), 1e-6);
        QCOMPARE(f.undo()->undoActionName(), swTr("CHANGE_ANGLE"));
    }

    void circleTextsAreTold()
    {
        EditorFixture f;
        CFTComponent* first = f.view->CreateCircleTextWithBounds(10, 10, 60, 60);
        CFTComponent* second = f.view->CreateCircleTextWithBounds(80, 10, 60, 60);
        CFTComponent* text = f.addText(QRectF(10, 90, 50, 20));
        f.select({first, second, text});
        f.editor->alignParagraphs(2);
        // One entry for each circle text, while the ordinary text is changed without this message.
        // The mask below keeps the low four bits, so other bits in the alignment do not matter.
        QCOMPARE(f.seen.circleTextAlignments, QList<int>({2, 2}));
        QCOMPARE(int(text->GetAlignment()) & 0x0F, 2);
        QCOMPARE(int(f.element->getDefaultText()->GetAlignment()) & 0x0F, 2);
        QCOMPARE(f.undo()->undoActionName(), swTr("CHANGE_ALIGNMENT"));
    }
};

SW_TEST(TestElementEditorAlignment)
#include "tst_elementeditoralignment.moc"
