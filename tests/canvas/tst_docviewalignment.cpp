// Alignment and distribution of the selection: where components end, that one
// undo step takes them back, and the circle texts' notifications.
#include "CanvasFixture.h"
#include "TestSupport.h"

#include "kernel/components/CFTACircleText.h"
#include "platform/NotificationCenter.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"

#include <cmath>
#include <numbers>

namespace {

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

class TestDocViewAlignment : public QObject
{
    Q_OBJECT
private slots:
    // A turned component is aligned by the box around it.
    void leftEdges()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        CFTComponent* a = f.addShape(QRectF(10, 10, 20, 20));
        CFTComponent* b = f.addShape(QRectF(40, 40, 20, 20));
        CFTComponent* c = f.addShape(QRectF(25, 80, 30, 10));
        c->SetAngle(0.5);
        const double target = std::min({boxLeft(a), boxLeft(b), boxLeft(c)});
        const QRectF bBefore = b->GetNSBoundRect();
        for (CFTComponent* each : {a, b, c})
            f.view().select(each);
        f.canvas->alignComponentsLeft(nullptr);
        for (CFTComponent* each : {a, b, c})
            QCOMPARE_LT(std::abs(boxLeft(each) - target), 1e-9);
        QCOMPARE_LT(std::abs(boxLeft(a) - 10), 1e-9);
        sw::UndoManager* undo = f.document->undoManager();
        QCOMPARE(undo->undoActionName(), swTr("CHANGE_ALIGN_COLUMN"));
        undo->undo();
        QCOMPARE(b->GetNSBoundRect(), bBefore);
    }

    // Components left of 0 align on the rightmost of their own edges, not on 0.
    void rightEdgesLeftOfZero()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        CFTComponent* a = f.addShape(QRectF(-60, 10, 20, 20));
        CFTComponent* b = f.addShape(QRectF(-50, 40, 20, 20));
        f.view().select(a);
        f.view().select(b);
        f.canvas->alignComponentsRight(nullptr);
        QCOMPARE(boxRight(a), -30.0);
        QCOMPARE(boxRight(b), -30.0);
    }

    void centreLineOfTwoIsHalfway()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        CFTComponent* a = f.addShape(QRectF(0, 10, 20, 20));
        CFTComponent* b = f.addShape(QRectF(80, 40, 40, 20));
        f.view().select(a);
        f.view().select(b);
        f.canvas->alignComponentsCenterVertically(nullptr);
        QCOMPARE(a->GetNSBoundRect().center().x(), 55.0);
        QCOMPARE(b->GetNSBoundRect().center().x(), 55.0);
    }

    void equalGaps_data()
    {
        QTest::addColumn<QList<double>>("lefts");
        QTest::addColumn<QList<double>>("expected");
        QTest::newRow("two stay") << QList<double>{0, 100} << QList<double>{0, 100};
        // Width 10 each: from 10 to 150 the middle two take 20, three gaps of 40.
        QTest::newRow("four") << QList<double>{0, 20, 30, 150} << QList<double>{0, 50, 100, 150};
        QTest::newRow("four unsorted") << QList<double>{150, 30, 0, 20} << QList<double>{150, 100, 0, 50};
    }

    void equalGaps()
    {
        QFETCH(QList<double>, lefts);
        QFETCH(QList<double>, expected);
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        std::vector<CFTComponent*> shapes;
        for (double left : lefts) {
            shapes.push_back(f.addShape(QRectF(left, 10, 10, 10)));
            f.view().select(shapes.back());
        }
        f.canvas->distributeComponentsSpacingHorizontally(nullptr);
        for (int i = 0; i < lefts.size(); ++i)
            QCOMPARE_LT(std::abs(shapes[i]->GetOriginX() - expected[i]), 1e-9);
    }

    // Taken in the order 10°, 50°, 100°: a quarter turn back, then a third of a turn apart.
    void equalAngles()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        const QPointF centre(100, 75);
        std::vector<CFTComponent*> shapes;
        for (double angle : {10.0, 100.0, 50.0}) {
            const double a = angle * std::numbers::pi / 180;
            const QPointF at = centre + QPointF(40 * std::cos(a), -40 * std::sin(a));
            shapes.push_back(f.addShape(QRectF(at.x() - 5, at.y() - 5, 10, 10)));
            f.view().select(shapes.back());
        }
        f.canvas->distributeCircleSpacingButton(nullptr);
        const double after10 = degrees(f.canvas->getAngleOfObject(shapes[0], centre));
        const double after100 = degrees(f.canvas->getAngleOfObject(shapes[1], centre));
        const double after50 = degrees(f.canvas->getAngleOfObject(shapes[2], centre));
        QCOMPARE_LT(std::abs(std::remainder(after50 - after10 - 120, 360)), 1e-6);
        QCOMPARE_LT(std::abs(std::remainder(after100 - after50 - 120, 360)), 1e-6);
        QCOMPARE_LT(std::abs(f.canvas->getRadiusOfObject(shapes[1], centre) - 40), 1e-6);
        sw::UndoManager* undo = f.document->undoManager();
        QCOMPARE(undo->undoActionName(), swTr("CHANGE_ANGLE"));
        undo->undo();
        QCOMPARE_LT(std::abs(degrees(f.canvas->getAngleOfObject(shapes[1], centre)) - 100), 1e-6);
    }

    void circleTextNotifications()
    {
        CanvasFixture f(kDocumentDVDCover, QSizeF(200, 150));
        CFTComponent* first = f.view().CreateCircleTextWithBounds(10, 10, 60, 60);
        CFTComponent* second = f.view().CreateCircleTextWithBounds(80, 10, 60, 60);
        CFTComponent* text = f.addText(QRectF(10, 90, 50, 20));
        for (CFTComponent* c : {first, second, text})
            f.view().select(c);
        QObject owner;
        int posted = 0;
        sw::NotificationCenter::defaultCenter().addObserver(
            &owner, QStringLiteral("CircleTextRightAlignment"), f.canvas->window(),
            [&posted](const sw::Notification&) { ++posted; });
        f.canvas->alignRight(nullptr);
        QCOMPARE(posted, 2);
        QCOMPARE(int(text->GetAlignment()) & 0x0F, 2);
        QCOMPARE(f.document->undoManager()->undoActionName(), swTr("CHANGE_ALIGNMENT"));
    }
};

SW_TEST(TestDocViewAlignment)
#include "tst_docviewalignment.moc"
