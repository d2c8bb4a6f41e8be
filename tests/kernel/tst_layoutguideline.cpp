// Layout guidelines: truncated positions, snapping on their own axis, picking
// and moving unless locked, cursor and drawing rectangles, and their archive.
// SW_TEST_ALSO_UNDER_GERMAN_LOCALE
#include "TestSupport.h"
#include "foundation/CDDArchive.h"
#include "kernel/document/CFTLayoutGuideline.h"

// Covers one guideline at a time. The constructor drops the fraction of a position, while
// setPosition(), Move() and the archive keep it, which is why the slots expect whole numbers in
// one place and 12.5 or 42.5 in another.
class TestLayoutGuideline : public QObject
{
    Q_OBJECT
private slots:
    void positionIsTruncated_data()
    {
        QTest::addColumn<double>("given");
        QTest::addColumn<double>("position");
        QTest::newRow("positive") << 100.9 << 100.0;
        // The cut is towards zero: -3.7 gives -3, where rounding down would give -4.
        QTest::newRow("negative") << -3.7 << -3.0;
    }
    void positionIsTruncated()
    {
        QFETCH(double, given);
        QFETCH(double, position);
        QCOMPARE(CFTLayoutGuideline(kGuidelineVertical, given).getPosition(), position);
    }

    void snapping_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("xCount");
        QTest::addColumn<int>("yCount");
        QTest::addColumn<float>("minX");
        QTest::addColumn<float>("maxXTo");
        QTest::addColumn<float>("minY");
        // A guideline offers one value on its own axis and none on the other. There the extremes
        // are 1000000 for a minimum and -1000000 for a maximum, so they lose against any real edge
        // when a caller combines them.
        QTest::newRow("vertical") << 0 << 1 << 0 << 50.0f << -50.0f << 1000000.0f;
        QTest::newRow("horizontal") << 1 << 0 << 1 << 1000000.0f << -1000000.0f << 50.0f;
    }
    void snapping()
    {
        QFETCH(int, type);
        QFETCH(int, xCount);
        QFETCH(int, yCount);
        QFETCH(float, minX);
        QFETCH(float, maxXTo);
        QFETCH(float, minY);
        CFTLayoutGuideline line(guidelineType(type), 50);
        line.Lock(); // locking keeps snapping
        float values[2] = {};
        // Both queries get the same array. Only the one on the guideline's axis may write, so 50
        // must stand in the first place in either row.
        QCOMPARE(line.getXSnapArrayTo(values), xCount);
        QCOMPARE(line.getYSnapArrayFrom(values), yCount);
        QCOMPARE(values[0], 50.0f);
        // A null array is answered with a count of 0, even on the axis that has a value.
        QCOMPARE(line.getXSnapArrayFrom(nullptr), 0);
        QCOMPARE(line.getMinSnapXFrom(), minX);
        QCOMPARE(line.getMaxSnapXTo(), maxXTo);
        QCOMPARE(line.getMinSnapYTo(), minY);
    }

    void picking_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("picked");
        QTest::newRow("vertical, inside the tolerance") << 0 << QPointF(104, 500) << false << true;
        // The limit itself is outside: with a tolerance of 4.5, x = 104 is 4 away from 100 and
        // hits, while 104.5 is exactly 4.5 away and misses.
        QTest::newRow("vertical, at the tolerance") << 0 << QPointF(104.5, 0) << false << false;
        QTest::newRow("horizontal ignores x") << 1 << QPointF(104, 100) << false << true;
        QTest::newRow("horizontal tests y") << 1 << QPointF(100, 95) << false << false;
        QTest::newRow("locked") << 0 << QPointF(100, 0) << true << false;
    }
    void picking()
    {
        QFETCH(int, type);
        QFETCH(QPointF, point);
        QFETCH(bool, locked);
        QFETCH(bool, picked);
        CFTLayoutGuideline line(guidelineType(type), 100);
        if (locked)
            line.Lock();
        bool selected = false;
        actionType action{};
        QCOMPARE(line.PickMe(point.x(), point.y(), selected, 4.5, action, 0) == &line, picked);
    }

    void movingAndCursors()
    {
        CFTLayoutGuideline line(kGuidelineVertical, 10);
        // Starting the operation records the position, so after the move the start still reads 10
        // while the position is 12.5. Of the offset (2.5, 7) a vertical guideline takes only the x
        // part.
        line.StartOperation(kOperNone, nullptr, 0, 0);
        line.Move(2.5, 7, nullptr);
        QCOMPARE(line.getPosition(), 12.5);
        QCOMPARE(line.getStartPosition(), 10.0);
        SRect rects[1];
        QCOMPARE(line.getCursorRectsByType(kCursorLeftRight, rects, false, 4), 1);
        // The rectangle is 5 wide and centred on the guideline, 12.5 ± 2.5, and spans the whole
        // range along it.
        QCOMPARE(QRectF(rects[0].x, rects[0].y, rects[0].width, rects[0].height),
                 QRectF(10, -1000000, 5, 2000000));
        QCOMPARE(line.getCursorRectsByType(kCursorTopBottom, rects, false, 4), 0);
        line.Lock();
        line.Move(5, 5, nullptr);
        QCOMPARE(line.getPosition(), 12.5);
        QCOMPARE(line.getCursorRectsByType(kCursorLeftRight, rects, false, 4), 0);
    }

    void drawRectKeepsItsFarCornerAtLeastOne()
    {
        CFTLayoutGuideline line(kGuidelineHorizontal, 0);
        // Set after construction, because the constructor would cut 0.2 to 0. The near edge is 0.2
        // - 0.5 = -0.3; the far edge would be 0.7 and is raised to 1.
        line.setPosition(0.2);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        line.GetDrawRect(&x1, &y1, &x2, &y2, false, false);
        QCOMPARE(QList<double>({x1, y1, x2, y2}), QList<double>({-1000000, -0.3, 1000000, 1.0}));
    }

    void archive()
    {
        CFTLayoutGuideline line(kGuidelineVertical, 100);
        line.Lock();
        CDDArchive out(true);
        QVERIFY(line.Serialize(out, nullptr));
        const QVariantMap written = out.Dettach();
        QCOMPARE(written.value("Origin"), QVariant(QStringLiteral("100.000")));
        QCOMPARE(written.value("Locked"), QVariant(QStringLiteral("YES")));
        QCOMPARE(written.value("Layout Guideline Type"), QVariant(QStringLiteral("0")));
        QCOMPARE(written.value("Class ID"), QVariant(QStringLiteral("Layout Guideline")));

        CDDArchive in(false);
        // Only the origin is given. The missing keys leave the guideline horizontal and unlocked.
        in.Attach(QVariantMap{{"Origin", "42.500"}});
        std::vector<CFTLayoutGuideline*> list;
        // The list only receives the pointer; the guideline is owned here by the unique_ptr.
        std::unique_ptr<CFTLayoutGuideline> read(CFTLayoutGuideline::SerializeFromArchive(in, &list));
        QCOMPARE(list.size(), size_t(1));
        QCOMPARE(read->getType(), kGuidelineHorizontal);
        QCOMPARE(read->getPosition(), 42.5);
        QVERIFY(!read->isLocked());
        // This archive was opened for storing and its contents are already taken out, so no
        // guideline comes from it.
        QCOMPARE(CFTLayoutGuideline::SerializeFromArchive(out, nullptr), nullptr);
    }

    // A damaged origin must not put a guideline at infinity, where snapping and
    // drawing would take it.
    void originThatIsNoFiniteNumberIsIgnored_data()
    {
        QTest::addColumn<QString>("origin");
        // 1e39 is an ordinary double but lies above the largest float, about 3.4e38, and becomes
        // infinity in single precision. A check made on the double alone would let it through.
        QTest::newRow("beyond single precision") << "1e39";
        QTest::newRow("below single precision") << "-1e39";
    }
    void originThatIsNoFiniteNumberIsIgnored()
    {
        QFETCH(QString, origin);
        CDDArchive in(false);
        in.Attach(QVariantMap{{"Origin", origin}, {"Layout Guideline Type", "0"}});
        // The guideline starts horizontal at 30. The damaged origin leaves the 30 as it was, while
        // the type from the same archive is still taken and turns it vertical.
        CFTLayoutGuideline line(kGuidelineHorizontal, 30);
        QVERIFY(line.Serialize(in, nullptr));
        QCOMPARE(line.getPosition(), 30.0);
        QCOMPARE(line.getType(), kGuidelineVertical);
    }
};

SW_TEST(TestLayoutGuideline)
#include "tst_layoutguideline.moc"
