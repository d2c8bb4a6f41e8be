// The circle container: lines as long as the circumference of the line's
// ellipse, ending once the ellipses shrink to nothing.
#include "TestSupport.h"
#include "TextKitTesting.h"

#include "text/CCircleTextContainer.h"

#include "platform/text/Font.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextStorage.h"

#include <limits>

// Checks the widths a circle container gives to single lines, then how it behaves inside a layout.
// The width rows call the container directly with a rectangle at a chosen height, so no font or
// text takes part. The last test attaches a container to a layout manager over a long text and
// holds each line to the same rule: the radius left is the starting radius minus the line's y.
class TestCircleTextContainer : public QObject
{
    Q_OBJECT
private slots:
    void lineWidths_data()
    {
        QTest::addColumn<double>("rx");
        QTest::addColumn<double>("ry");
        QTest::addColumn<double>("y");
        QTest::addColumn<float>("width"); // 0: no line
        QTest::newRow("circle: 2 pi r") << 100.0 << 100.0 << 0.0 << 628.31854f;
        QTest::newRow("ellipse: the half-perimeter sum") << 100.0 << 50.0 << 0.0 << 484.46313f;
        // The line's y comes off both radii, leaving 90 and 40 here; in the circle row below, 100
        // - 25 = 75 gives 2 * pi * 75 = 471.2389.
        QTest::newRow("ellipse, a line further in") << 100.0 << 50.0 << 10.0 << 423.68857f;
        QTest::newRow("circle, a line further in") << 100.0 << 100.0 << 25.0 << 471.2389f;
        QTest::newRow("radius reaches 0") << 100.0 << 100.0 << 100.0 << 0.0f;
        // 50 - 50 = 0 ends the lines, although the other radius still has 50 left.
        QTest::newRow("smaller radius reaches 0 first") << 100.0 << 50.0 << 50.0 << 0.0f;
        QTest::newRow("past the centre: never a mirrored circle") << 100.0 << 100.0 << 150.0 << 0.0f;
        QTest::newRow("negative radii") << -20.0 << -20.0 << 0.0 << 0.0f;
        QTest::newRow("radius not a number")
            << std::numeric_limits<double>::quiet_NaN() << 10.0 << 0.0 << 0.0f;
    }
    void lineWidths()
    {
        QFETCH(double, rx);
        QFETCH(double, ry);
        QFETCH(double, y);
        QFETCH(float, width);
        CCircleTextContainer container;
        container.setRadius(rx, ry);
        // Far wider than any expected line, so the width can only come from the radii.
        const QRectF proposed(0, y, 1000000, 14);
        QRectF remaining;
        const QRectF line = container.lineFragmentRectForProposedRect(proposed, &remaining);
        // 0 marks a row without a line: only emptiness is checked, not the position or the
        // remaining rectangle.
        if (width == 0) {
            QVERIFY(line.isEmpty());
            return;
        }
        QCOMPARE(float(line.width()), width);
        QCOMPARE(line.topLeft(), proposed.topLeft());
        QCOMPARE(line.height(), proposed.height());
        QCOMPARE(remaining, QRectF(0, y + 14, 1000000, 1000000));
    }

    void radiiAndSize()
    {
        // The size passed in sets neither the radii, which start at 200, nor the size reported at
        // the end.
        CCircleTextContainer container(QSizeF(50, 50));
        QCOMPARE(container.xRadius(), 200.0);
        QCOMPARE(container.yRadius(), 200.0);
        container.setRadius(30, 20);
        QCOMPARE(container.xRadius(), 30.0);
        QCOMPARE(container.yRadius(), 20.0);
        QCOMPARE(container.size(), QSizeF(1000000, 1000000));
    }

    // Lines run on ever smaller circles until the radius is used up; the rest
    // of the text does not fit. Changing the radii lays the text out again.
    void linesShrinkAndEnd()
    {
        sw::TextAttributes look;
        look.setFont(sw::Font(QStringLiteral("DejaVuSans"), 12));
        auto storage = std::make_shared<sw::TextStorage>(
            sw::AttributedString(QString(QStringLiteral("word ")).repeated(200), look));
        sw::LayoutManager layout;
        CCircleTextContainer container;
        container.setLineFragmentPadding(1);
        layout.setTextStorage(storage);
        layout.addTextContainer(&container);
        container.setRadius(40, 40);

        const QList<sw::LineFragment> lines = layout.lineFragments();
        // With fewer than two lines the comparison with the previous line would never run.
        QVERIFY(lines.size() >= 2);
        for (int i = 0; i < lines.size(); ++i) {
            const double radius = 40 - lines[i].rect.y();
            QVERIFY(radius > 0);
            QCOMPARE(float(lines[i].rect.width()), float(2 * 3.141592653589793 * radius));
            if (i > 0)
                QVERIFY(lines[i].usedRect.width() <= lines[i - 1].usedRect.width());
        }
        QVERIFY(layout.hasOverflow());

        // Kept from the small circle, so that the larger one can be seen to take in more text.
        const int before = layout.firstUnlaidCharacterIndex();
        container.setRadius(80, 80);
        QVERIFY(layout.firstUnlaidCharacterIndex() > before);
    }
};

SW_TEST(TestCircleTextContainer)
#include "tst_circletextcontainer.moc"
