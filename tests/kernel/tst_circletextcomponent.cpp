// The circle text: direction and anchor, resizing about the centre with the
// ratio kept, the flip of direction, constrained drags, picking by the glyph
// boxes of the last drawing, and the archive with its unset data-holder strings.
// Numbers in the archive do not follow the locale: SW_TEST_ALSO_UNDER_GERMAN_LOCALE.
#include "ComponentArchiving.h"
#include "TestSupport.h"
#include "base/GeometryUtils.h"
#include "foundation/CDDDrawer.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTDefComponentText.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>

using namespace sw::test;

namespace {

// The constructor takes only the position, so the size is set in a second step. The style is
// initialised before the component sees it.
std::unique_ptr<CFTACircleText> circle(double x, double y, double w, double h)
{
    CFTDefComponentText style;
    style.Init();
    auto c = std::make_unique<CFTACircleText>(x, y, &style);
    c->SetSize(w, h);
    return c;
}

// Nobody looks at the pixels. The drawing is done for its side effect, the glyph boxes that
// picking reads afterwards. The image is declared before the painter and the painter before the
// drawer, so they are destroyed in the reverse order and the painter ends while its image still
// exists.
void drawOnScreen(CFTComponent& c, bool unturned = false)
{
    QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    CDDDrawer drawer(true, &painter);
    if (unturned)
        c.DrawUnturned(&drawer, nullptr);
    else
        c.Draw(&drawer, false, nullptr, false, false);
}

// A glyph box is stored unturned, with an angle that turns it about its corner (x, y). The centre
// is therefore found first and then turned about that corner. A 4 by 2 box at (10, 10) has its
// unturned centre at (12, 11); after a half turn it is (8, 9).
QPointF centreOf(const FTAGlyphLocation& g)
{
    double x = g.x + g.width / 2, y = g.y + g.height / 2;
    rotatePoint(&x, &y, g.angle, g.x, g.y);
    return {x, y};
}

} // namespace

// Each slot builds its own circle text, so no state passes between them. Tests of picking must
// draw first, since drawing is what fills the glyph boxes, and tests of the archive go through
// written() and reading() to compare both the keys and the object read back.
class TestCircleText : public QObject
{
    Q_OBJECT
private slots:
    void newCircleText()
    {
        auto c = circle(10, 10, 120, 120);
        QCOMPARE(c->getClassID(), 4);
        QCOMPARE(int(c->getType()), 4);
        QCOMPARE(c->textRotationAngle(), 1.5707964f);
        QVERIFY(!c->isInverted() && c->GetRightTextDirection());
        QCOMPARE(c->GetText()->getString().string(), QStringLiteral("Simple Circle Text"));
        const QVariantMap keys = written(*c);
        // The number 64 is the direction bit alone: the low bits that hold the alignment are 0.
        // The direction() rows show 32 taking its place when the text is inverted.
        QCOMPARE(keys.value("Horizontal Alignment").toString(), QStringLiteral("64"));
        QCOMPARE(keys.value("Text Rotation Angle").toString(), QStringLiteral("1.571"));
        QCOMPARE(keys.value("Circle Text Is Inverted").toString(), QStringLiteral("NO"));
        // Strings that were never set leave no key at all, which dataHolderStrings() relies on to
        // tell unset from empty.
        QVERIFY(!keys.contains("Format String") && !keys.contains("Delimiter String"));
    }

    void direction_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("right");
        QTest::addColumn<float>("anchor");
        QTest::addColumn<int>("word");
        // The expected word joins the direction bit and the alignment: 64 | 1 = 65 here, then 32 |
        // 1 = 33 and 32 | 2 = 34 for the inverted rows.
        QTest::newRow("right, centred") << 1 << true << 1.5707964f << (64 | 1);
        QTest::newRow("inverted, centred") << 1 << false << -1.5707964f << (32 | 1);
        QTest::newRow("inverted, right aligned") << 2 << false << -1.5707964f << (32 | 2);
    }
    void direction()
    {
        QFETCH(int, alignment);
        QFETCH(bool, right);
        QFETCH(float, anchor);
        QFETCH(int, word);
        auto c = circle(0, 0, 100, 100);
        // The alignment goes in with the right direction bit, before the direction is set. An
        // inverted row must then swap 64 for 32 and leave the low bits alone: 2 | 64 = 66 becomes
        // 34.
        c->SetAlignment(textAlignment(alignment | 64));
        c->SetRightTextDirection(right);
        QCOMPARE(c->GetRightTextDirection(), right);
        QCOMPARE(c->isInverted(), !right);
        QCOMPARE(c->textRotationAngle(), anchor);
        QCOMPARE(int(c->GetAlignment()), word);
    }

    void resizing_data()
    {
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<int>("dot");
        QTest::addColumn<QPointF>("drag");
        QTest::addColumn<QRectF>("expected");
        QTest::addColumn<bool>("flipped");
        // The drag counts on both sides of the centre: 10 to the right makes the width 100 + 2 *
        // 10 = 120, and 2:1 makes the height 60. The centre (50, 25) stays, which puts the origin
        // at (-10, -5).
        QTest::newRow("corner keeps 2:1 and the centre")
            << QRectF(0, 0, 100, 50) << 15 << QPointF(10, 0) << QRectF(-10, -5, 120, 60) << false;
        // Here the height leads: 10 upwards gives 100 + 20 = 120, and 1:2 gives a width of 60
        // about the centre (25, 50).
        QTest::newRow("upright corner keeps 1:2")
            << QRectF(0, 0, 50, 100) << 5 << QPointF(0, -10) << QRectF(-5, -10, 60, 120) << false;
        QTest::newRow("side grows about the centre")
            << QRectF(0, 0, 100, 50) << 14 << QPointF(10, 0) << QRectF(-10, 0, 120, 50) << false;
        // Besides the direction, the anchor changes sign. The centre still holds: 20 + 10 / 2 =
        // 25, as in the frame before the drag.
        QTest::newRow("top handle below the bottom flips")
            << QRectF(0, 0, 100, 50) << 9 << QPointF(0, 80) << QRectF(0, 20, 100, 10) << true;
        // 100 - 2 * 80 would be -60, so the width is held at 1 and centred on x = 50, hence 49.5.
        // A side handle does not flip the text.
        QTest::newRow("doubled inward drag stops at 1 pt")
            << QRectF(0, 0, 100, 50) << 14 << QPointF(-80, 0) << QRectF(49.5, 0, 1, 50) << false;
        // The ratio of a 0 x 0 frame would be 0 / 0. Both sides come out at 1 instead, centred on
        // (20, 20).
        QTest::newRow("0 x 0 frame: no NaN")
            << QRectF(20, 20, 0, 0) << 15 << QPointF(0, 0) << QRectF(19.5, 19.5, 1, 1) << false;
    }
    void resizing()
    {
        QFETCH(QRectF, frame);
        QFETCH(int, dot);
        QFETCH(QPointF, drag);
        QFETCH(QRectF, expected);
        QFETCH(bool, flipped);
        auto c = circle(frame.x(), frame.y(), frame.width(), frame.height());
        // Sets the position again after circle() has set the size, so that the drag starts from
        // exactly the frame in the row.
        c->SetOrigin(frame.x(), frame.y());
        c->MoveDot(dot, drag.x(), drag.y(), nullptr);
        QCOMPARE(c->GetNSBoundRect(), expected);
        QCOMPARE(c->GetRightTextDirection(), !flipped);
        QCOMPARE(c->textRotationAngle(), flipped ? -1.5707964f : 1.5707964f);
    }

    // A circle text never grows with its text.
    void keepsItsFrameWhenTheTextChanges()
    {
        auto c = circle(0, 0, 80, 80);
        // 200 wide letters cannot fit a frame of 80 by 80, so any fitting to the text would show.
        // The drawing is included because a fit could also happen during layout.
        c->SetString(CDDString(QString(200, u'W')));
        drawOnScreen(*c);
        QCOMPARE(c->GetNSBoundRect(), QRectF(0, 0, 80, 80));
    }

    void constrainedDrag_data()
    {
        QTest::addColumn<int>("dot");
        QTest::addColumn<QPointF>("drag");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QPointF>("expected");
        // The frame is 100 by 50, so its diagonal falls 1 for every 2 across. The larger part of
        // the drag leads: 20 across gives 20 * 50 / 100 = 10 down, and the 3 is discarded.
        QTest::newRow("bottom right: along the diagonal") << 15 << QPointF(20, 3) << 0 << QPointF(20, 10);
        // The same lengths, but the diagonal through this corner rises to the right, so dy turns
        // negative although the drag went down.
        QTest::newRow("top right: the other diagonal") << 13 << QPointF(20, 3) << 0 << QPointF(20, -10);
        // Now 20 down leads and gives 20 * 100 / 50 = 40 across.
        QTest::newRow("vertical lead") << 15 << QPointF(3, 20) << 0 << QPointF(40, 20);
        QTest::newRow("shift: free") << 15 << QPointF(20, 3) << 0x20000 << QPointF(20, 3);
        QTest::newRow("side handle: free") << 14 << QPointF(20, 3) << 0 << QPointF(20, 3);
    }
    void constrainedDrag()
    {
        QFETCH(int, dot);
        QFETCH(QPointF, drag);
        QFETCH(int, flags);
        QFETCH(QPointF, expected);
        auto c = circle(0, 0, 100, 50);
        c->StartOperation(operMode(4), nullptr, 0, dot);
        double dx = drag.x(), dy = drag.y();
        // The vector is changed in place, so dx and dy hold the constrained drag afterwards.
        c->ModifyVectorForConstrain(dot, &dx, &dy, flags);
        QCOMPARE(QPointF(dx, dy), expected);
    }

    // Before the first drawing the whole frame picks; afterwards the glyphs do,
    // and the empty middle only picks a selected circle text.
    void pickingByGlyphs()
    {
        // The frame runs from 20 to 220, so (120, 120) is its centre, well inside the ring of
        // letters.
        auto c = circle(20, 20, 200, 200);
        bool unselected = false, selected = true;
        actionType action = kActionThroughSelection;
        QCOMPARE(c->PickMe(120, 120, unselected, 4.5, action, 0), c.get());
        drawOnScreen(*c);
        QVERIFY(!c->glyphLocations().empty());
        // Reset because PickMe() also reports through this argument, and the earlier pick may have
        // changed it.
        action = kActionThroughSelection;
        QVERIFY(!c->PickMe(120, 120, unselected, 4.5, action, 0));
        QCOMPARE(int(action), 6);
        QCOMPARE(c->PickMe(120, 120, selected, 4.5, action, 0), c.get());
        QCOMPARE(int(action), 3);
        // Aims at the middle of a glyph, not at its stored corner, which would lie on the edge of
        // the box.
        const QPointF glyph = centreOf(c->glyphLocations().front());
        QCOMPARE(c->PickMe(glyph.x(), glyph.y(), unselected, 4.5, action, 0), c.get());
        QVERIFY(!c->PickMe(10, 10, selected, 4.5, action, 0)); // outside the frame
        // Selecting by rectangle follows the glyphs as well: a 2 by 2 rectangle on a letter hits,
        // while a 10 by 10 one in the empty middle does not.
        QVERIFY(c->isIntersectRect(glyph.x() - 1, glyph.y() - 1, glyph.x() + 1, glyph.y() + 1));
        QVERIFY(!c->isIntersectRect(115, 115, 125, 125));
    }

    // The silhouette pass of the shadow draws unturned: it must not replace
    // the boxes that picking uses.
    void unturnedDrawingKeepsTheGlyphBoxes()
    {
        auto c = circle(20, 20, 200, 200);
        // The text needs an angle of its own, since without one the turned and the unturned
        // drawing would not differ.
        c->SetAngle(0.7);
        drawOnScreen(*c);
        // A copy, not a reference: the second drawing could otherwise change both sides of the
        // comparison below.
        const std::vector<FTAGlyphLocation> boxes = c->glyphLocations();
        QVERIFY(!boxes.empty());
        drawOnScreen(*c, true);
        QCOMPARE(c->glyphLocations().size(), boxes.size());
        QCOMPARE(c->glyphLocations().front().angle, boxes.front().angle);
        // Drawing unturned must not leave the component itself with a changed angle.
        QCOMPARE(c->GetAngle(), 0.7);
    }

    void dataHolderStrings_data()
    {
        QTest::addColumn<QVariant>("format"); // invalid: unset
        QTest::addColumn<QVariant>("delimiter");
        QTest::addColumn<bool>("holder");
        QTest::newRow("unset") << QVariant() << QVariant() << false;
        QTest::newRow("format only") << QVariant("#AR") << QVariant() << false;
        // An empty string counts as set. Only when both strings are set, whatever their content,
        // is the text a data holder.
        QTest::newRow("both, empty delimiter") << QVariant("#AR #TI") << QVariant("") << true;
        QTest::newRow("both empty") << QVariant("") << QVariant("") << true;
    }
    void dataHolderStrings()
    {
        QFETCH(QVariant, format);
        QFETCH(QVariant, delimiter);
        QFETCH(bool, holder);
        auto c = circle(0, 0, 100, 100);
        // The setter is skipped for an invalid variant, since passing an empty string would mean
        // set and not unset.
        if (format.isValid())
            c->SetFormatString(CDDString(format.toString()));
        if (delimiter.isValid())
            c->SetDelimeterString(CDDString(delimiter.toString()));
        QCOMPARE(c->isDataHolder(), holder);
        const QVariantMap keys = written(*c);
        QCOMPARE(keys.contains("Format String"), format.isValid());
        QCOMPARE(keys.contains("Delimiter String"), delimiter.isValid());
        OwnedList list;
        auto* back = dynamic_cast<CFTACircleText*>(
            CFTComponent::SerializeFromArchive(reading(keys), &list.items, nullptr));
        QVERIFY(back);
        QCOMPARE(back->isDataHolder(), holder);
        // Checks presence apart from content, so that an empty string comes back as empty and does
        // not turn into unset.
        QCOMPARE(bool(back->GetFormatString()), format.isValid());
        if (format.isValid())
            QCOMPARE(back->GetFormatString()->string(), format.toString());
    }

    void archiveOfAnInvertedCircleText()
    {
        // Four different numbers, so that a swapped position or size would show in the frame read
        // back.
        auto c = circle(5, 6, 70, 80);
        c->SetRightTextDirection(false);
        c->SetAngle(0.25);
        OwnedList list;
        // The cast gives null if the archive produced another kind of component, which the next
        // check catches.
        auto* back = dynamic_cast<CFTACircleText*>(
            CFTComponent::SerializeFromArchive(reading(written(*c)), &list.items, nullptr));
        QVERIFY(back);
        QVERIFY(back->isInverted() && !back->GetRightTextDirection());
        QCOMPARE(back->textRotationAngle(), -1.571f);           // stored with three decimals
        QCOMPARE(back->GetNSBoundRect(), QRectF(5, 6, 70, 80)); // no fit to the text
        QCOMPARE(back->GetText()->getString().string(), QStringLiteral("Simple Circle Text"));
    }

    void strokeColourIsLockedWhileEditing()
    {
        auto c = circle(0, 0, 100, 100);
        const CDDColor red(1, 0, 0, 1), blue(0, 0, 1, 1);
        c->SetStrokeColor(&red);
        QVERIFY(c->IsStroked());
        // From here until endEditText() the stroke colour must not change: the call with blue is
        // ignored and red stays. Red was set before editing began, which shows that the setter
        // works otherwise.
        c->startEditText(nullptr, nullptr);
        c->SetStrokeColor(&blue);
        QCOMPARE(*c->GetStrokeColor(), red);
        c->endEditText(nullptr);
        QVERIFY(!c->isEditing());
    }
};

SW_TEST(TestCircleText)
#include "tst_circletextcomponent.moc"
