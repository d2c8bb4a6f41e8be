// The rule: creating drags straightened at their end, handles and cursor
// rectangles by direction, picking along the pen, and its own pen in the
// archive.
#include "ComponentTesting.h"
#include "TestSupport.h"
#include "kernel/components/CFTDefComponentBox.h"
#include "kernel/components/CFTSeparator.h"

#include <memory>

using componenttest::reading;
using componenttest::rendered;
using componenttest::written;

// Checks a separator component through its public calls: dragging it out, hitting its handles and
// its body, taking its pen from a template, storing it and painting it. Most tests build a rule
// directly from an origin and a size in which one side is 0, and that zero side is what tells
// horizontal from vertical. The `_data` slots feed their rows to the slot of the same name, which
// builds a new separator for each row, so no state passes between rows. The archive and drawing
// tests go through the shared helpers for writing, reading and rendering.
class TestSeparator : public QObject
{
    Q_OBJECT
private slots:
    // Drawn from (10, 10) with the separator tool.
    void creatingDrag_data()
    {
        QTest::addColumn<QPointF>("drag");
        QTest::addColumn<QRectF>("rule");
        QTest::newRow("down and right: vertical") << QPointF(30, 50) << QRectF(10, 10, 0, 50);
        QTest::newRow("left: horizontal, starting further left")
            << QPointF(-40, 10) << QRectF(-30, 10, 40, 0);
        // The result is normalised: a drag of -20 from y 10 gives a rule starting at -10 with
        // height 20, not a negative height. The smaller x part of 5 is dropped.
        QTest::newRow("up: vertical, starting higher") << QPointF(5, -20) << QRectF(10, -10, 0, 20);
        QTest::newRow("equal: horizontal") << QPointF(25, 25) << QRectF(10, 10, 25, 0);
    }
    void creatingDrag()
    {
        QFETCH(QPointF, drag);
        QFETCH(QRectF, rule);
        CFTSeparator separator(10, 10, 0, 0, nullptr);
        separator.StartOperation(operMode(1), nullptr, 0, 0);
        int dot = 0;
        // The drag arrives in two halves, so the separator has to add up its steps; straightening
        // after the first half must not lose the second.
        separator.MoveDot(dot, drag.x() / 2, drag.y() / 2, nullptr);
        separator.MoveDot(dot, drag.x() / 2, drag.y() / 2, nullptr);
        separator.EndOperation(operMode(1));
        QCOMPARE(separator.GetNSBoundRect(), rule);
        // Later drags use the handles of the base, and are straightened again.
        separator.StartOperation(operMode(4), nullptr, 0, 14);
        // 11 is the end handle of a vertical rule and 14 that of a horizontal one, the same
        // numbers handlesAndCursors() expects from picking.
        dot = rule.height() > 0 ? 11 : 14;
        // The step is oblique on purpose. A vertical rule (10, 10, 0, 50) takes only the 9 and
        // becomes 59 long; a horizontal one takes only the 7.
        separator.MoveDot(dot, 7, 9, nullptr);
        separator.EndOperation(operMode(4));
        QVERIFY(separator.GetSizeX() == 0 || separator.GetSizeY() == 0);
        QVERIFY(separator.GetSizeX() >= 0 && separator.GetSizeY() >= 0);
        // The end handle moved the end along the rule only.
        QCOMPARE(separator.GetNSBoundRect(),
                 rule.height() > 0 ? rule.adjusted(0, 0, 0, 9) : rule.adjusted(0, 0, 7, 0));
    }

    void handlesAndCursors_data()
    {
        QTest::addColumn<QRectF>("rule");
        QTest::addColumn<int>("startDot");
        QTest::addColumn<int>("endDot");
        QTest::addColumn<int>("cursor");
        QTest::newRow("horizontal") << QRectF(10, 20, 100, 0) << 6 << 14 << 0;
        QTest::newRow("vertical") << QRectF(10, 20, 0, 100) << 9 << 11 << 1;
    }
    void handlesAndCursors()
    {
        QFETCH(QRectF, rule);
        QFETCH(int, startDot);
        QFETCH(int, endDot);
        QFETCH(int, cursor);
        CFTSeparator separator(rule.x(), rule.y(), rule.width(), rule.height(), nullptr);
        // The point is 1 off the start on both axes, inside the tolerance of 3. Both rules start
        // at (10, 20), so only the direction decides between handle 6 and handle 9.
        QCOMPARE(separator.PickMyDot(11, 21, 3), startDot);
        QCOMPARE(separator.PickMyDot(rule.right() - 1, rule.bottom() + 1, 3), endDot);
        QCOMPARE(separator.PickMyDot(60, 60, 3), 0);
        SRect rects[2];
        for (int asked = 0; asked < 4; ++asked)
            QCOMPARE(separator.getCursorRectsByType(cursorType(asked), rects, true, 3),
                     asked == cursor ? 2 : 0);
        separator.getCursorRectsByType(cursorType(cursor), rects, true, 3);
        // The second rectangle belongs to the end of the rule: its origin lies the tolerance of 3
        // to the left of and above that point.
        QCOMPARE(QPointF(rects[1].x + 3, rects[1].y + 3), rule.bottomRight());
        QCOMPARE(separator.getCursorRectsByType(cursorType(cursor), rects, false, 3), 0);
    }

    void picking_data()
    {
        QTest::addColumn<double>("pen");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("hit");
        // Horizontal rule (10, 20, 100, 0), tolerance 4.
        QTest::newRow("on it") << 1.0 << QPointF(50, 20) << true;
        QTest::newRow("within the tolerance") << 1.0 << QPointF(50, 21.5) << true;
        QTest::newRow("beyond it") << 1.0 << QPointF(50, 23) << false;
        // A distance of 4 misses with a pen of 1, where 3 is already too far, but half of a pen of
        // 10 reaches 5 to either side.
        QTest::newRow("within a wide pen") << 10.0 << QPointF(50, 24) << true;
        QTest::newRow("past the end") << 1.0 << QPointF(120, 20) << false;
    }
    void picking()
    {
        QFETCH(double, pen);
        QFETCH(QPointF, point);
        QFETCH(bool, hit);
        CFTSeparator separator(10, 20, 100, 0, nullptr);
        separator.SetLineWidth(pen);
        bool selected = false;
        actionType action = kActionThroughSelection;
        QCOMPARE(separator.PickMe(point.x(), point.y(), selected, 4, action, 0) != nullptr, hit);
        // The action is passed in and must come back unchanged, whether the rule was hit or not.
        QCOMPARE(int(action), int(kActionThroughSelection));
    }

    void styleFromTheTemplate()
    {
        CFTDefComponentBox defaults;
        defaults.Init();
        defaults.SetLineWidth(2.5);
        CFTSeparator drawn(0, 0, 10, 0, &defaults);
        QCOMPARE(*drawn.GetFillColor(), CDDColor(0, 0, 0, 1));
        QCOMPARE(drawn.GetStrokeWidth(), 2.5f);
        QVERIFY(drawn.IsStroked() && drawn.canStrok());
        CFTSeparator inserted(&defaults); // the template is not used
        QCOMPARE(inserted.GetStrokeWidth(), 1.0f);
    }

    // The stored pen is the rule's own, and reading gives it back.
    void archive()
    {
        CFTSeparator separator(10, 20, 100, 0, nullptr);
        separator.SetLineWidth(3);
        separator.SetLineStyle(lineStyle(2));
        const QVariantMap keys = written(separator);
        QCOMPARE(keys.value("Class ID").toString(), QStringLiteral("Separator"));
        // The pen is stored as one string: the width with two decimals, a comma, then the number
        // of the line style.
        QCOMPARE(keys.value("Pen Width").toString(), QStringLiteral("3.00,2"));
        std::unique_ptr<CFTComponent> back(
            CFTComponent::SerializeFromArchive(reading(keys), nullptr, nullptr));
        QVERIFY(dynamic_cast<CFTSeparator*>(back.get()));
        QCOMPARE(back->GetStrokeWidth(), 3.0f);
        QCOMPARE(int(back->GetLineStyle()), 2);
    }

    void drawsAlongTheRule()
    {
        CFTSeparator separator(10, 20, 80, 0, nullptr);
        const CDDColor red(1, 0, 0, 1);
        separator.SetFillColor(&red);
        separator.SetLineWidth(4);
        const QImage image = rendered({&separator}, QSizeF(100, 40));
        // Forcing the alpha bits on compares the colour alone. The pen of 4 covers y 18 to 22, so
        // y 20 is painted and y 30 below stays transparent.
        QCOMPARE(image.pixel(50, 20) | 0xff000000u, qRgb(255, 0, 0));
        QCOMPARE(qAlpha(image.pixel(50, 30)), 0);
    }
};

// The moc output is included below because a class with Q_OBJECT defined in a .cpp file needs its
// meta-object code in the same translation unit.
SW_TEST(TestSeparator)
#include "tst_separator.moc"
