// The component base class: what every kind can do, handles, picking, the
// rubber band, turning, group resizing, the base archive (numbers follow the
// locale: SW_TEST_ALSO_UNDER_GERMAN_LOCALE), the templates, the factory and
// drawing through the off-screen renderer.
#include "ComponentTesting.h"
#include "TestSupport.h"
#include "foundation/ArchiveKeys.h"
#include "foundation/CDDArchive.h"
#include "foundation/CDDDrawer.h"
#include "kernel/components/CFTAAddressText.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTAText.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/components/CFTCounterField.h"
#include "kernel/components/CFTDefComponentBox.h"
#include "kernel/components/CFTDefComponentText.h"
#include "kernel/components/CFTExtPicture.h"
#include "kernel/components/CFTFileField.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/components/CFTSeparator.h"
#include "kernel/components/CFTViewContext.h"
#include "platform/text/Font.h"
#include "platform/text/TextAttributes.h"

#include <QPainter>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// A turned rectangle painted in its fill colour, behind it its shadow.
class PaintedBox : public CFTComponent
{
public:
    using CFTComponent::CFTComponent;
    // The base class answers 0 here, as the "component" row shows; 1 is what CFTBoxField answers
    // in the rows below.
    int getClassID() const override { return 1; }
    // Works in component coordinates, with y growing downwards. The three flags are not used, so
    // the box looks the same whatever the renderer passes.
    void Draw(CDDDrawer* drawer, bool, const CFTComponentsInterface* components, bool, bool) override
    {
        // The shadow goes first because it reaches under the box: in rendersWithItsShadow it would
        // otherwise cover the centre pixel, which has to be pure red.
        drawShadow(drawer, components);
        QPainter* painter = drawer->painter();
        painter->save();
        // Moving the origin to the centre makes the rotation turn the box about its own middle.
        // For the box (40, 40, 60, 30) the origin becomes (70, 55) and the filled rectangle (-30,
        // -15, 60, 30).
        painter->translate(centerX(), centerY());
        // GetAngle is in radians and QPainter::rotate takes degrees: 0.3 becomes about 17.2.
        painter->rotate(GetAngle() * 180 / kPi);
        painter->fillRect(QRectF(-GetSizeX() / 2, -GetSizeY() / 2, GetSizeX(), GetSizeY()),
                          GetFillColor()->toQColor());
        painter->restore();
    }
};

using Maker = std::function<std::unique_ptr<CFTComponent>()>;

using componenttest::GroupView;
using componenttest::reading;
using componenttest::written;

} // namespace

// Each slot builds its own components, so the tests share no state and can run alone. A slot
// ending in _data fills the table for the slot it is named after, which then runs once per row;
// the column names and types must match its QFETCH lines. Most geometry tests use the frame (10,
// 20, 100, 50), which is origin and size: right edge 110, bottom 70, centre (60, 45).
class TestComponent : public QObject
{
    Q_OBJECT
private slots:
    // What each class can do; a class differs from the base only where its row says.
    void capabilities_data()
    {
        // Table values have to be copyable and a unique_ptr is not, so a row carries a function
        // and the component is built only when the row runs.
        QTest::addColumn<Maker>("make");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("classID");
        QTest::addColumn<QStringList>("can"); // every capability answering true
        QTest::addColumn<int>("placing");
        QTest::addColumn<float>("tileScale");
        // The lists build on each other: shape and text extend base, and field extends text. A
        // change to base therefore changes the expectation of every row.
        const QStringList base = {"canStrok", "canRotate", "CanHaveShadow", "IsConvex"};
        const QStringList shape = base + QStringList{"canSetShape"};
        // The inner lambda captures type by value because it runs long after box has returned; a
        // reference would dangle.
        const auto box = [](int type) {
            return Maker([type] {
                auto made = std::make_unique<CFTBoxField>(nullptr);
                made->setType(compType(type));
                return made;
            });
        };
        // Values follow the column order: type 0, class ID 0, the capabilities, placing 3, tile
        // scale 1.
        QTest::newRow("component") << Maker([] { return std::make_unique<CFTComponent>(); }) << 0 << 0 << base
                                   << 3 << 1.0f;
        QTest::newRow("box template") << Maker([] { return std::make_unique<CFTDefComponentBox>(); }) << 0
                                      << 0 << (base + QStringList{"canFill"}) << 3 << 1.0f;
        QTest::newRow("text template") << Maker([] { return std::make_unique<CFTDefComponentText>(); }) << 0
                                       << 0 << (base + QStringList{"canFill"}) << 3 << 1.0f;
        QTest::newRow("rectangle") << box(1) << 1 << 1 << (shape + QStringList{"canFill"}) << 3 << 1.0f;
        // The CFTBoxField rows share class ID 1, so their answers hang on the type: 1 and 30 can
        // be filled, 38 cannot, and only 30 can be curved or change its side count.
        QTest::newRow("star") << box(30) << 30 << 1
                              << (shape + QStringList{"canFill", "canCurved", "canChangeSideCount"}) << 3
                              << 1.0f;
        QTest::newRow("diagonal line") << box(38) << 38 << 1 << shape << 3 << 1.0f;
        QTest::newRow("filled basic shape")
            << Maker([] { return std::make_unique<CFTFilledBasicShape>(nullptr); }) << 1 << 20
            << (shape + QStringList{"canFill", "canSetImage"}) << 0 << 7621.0f;
        QTest::newRow("picture") << Maker([] { return std::make_unique<CFTPicture>(); }) << 3 << 6
                                 << (base + QStringList{"canFill", "canSetImage", "canMasked"}) << 0
                                 << 7621.0f;
        // Placing and tile scale vary separately: this class keeps the picture's 7621 but answers
        // placing 3 where the picture answers 0.
        QTest::newRow("edit background")
            << Maker([] { return std::make_unique<CFTExtPicture>(); }) << 3 << 7
            << (base + QStringList{"canFill", "canSetImage", "canMasked"}) << 3 << 7621.0f;
        QTest::newRow("separator") << Maker([] { return std::make_unique<CFTSeparator>(nullptr); }) << 2 << 2
                                   << base << 3 << 1.0f;
        const QStringList text = base + QStringList{"canFill", "canSetText", "canChangeTextStyle"};
        QTest::newRow("text frame") << Maker([] { return std::make_unique<CFTAText>(); }) << 4 << 3 << text
                                    << 3 << 1.0f;
        QTest::newRow("circle text") << Maker([] { return std::make_unique<CFTACircleText>(); }) << 4 << 4
                                     << text << 3 << 1.0f;
        // The name isFieldEditor also matters in capabilities(): a component answering true there
        // skips the text category and address type checks.
        const QStringList field = text + QStringList{"canGroup", "isFieldEditor"};
        QTest::newRow("address text")
            << Maker([] { return std::make_unique<CFTAAddressText>(); }) << 7 << 10 << field << 3 << 1.0f;
        QTest::newRow("counter") << Maker([] { return std::make_unique<CFTCounterField>(); }) << 4 << 14
                                 << field << 3 << 1.0f;
        QTest::newRow("file field") << Maker([] { return std::make_unique<CFTFileField>(); }) << 4 << 15
                                    << field << 3 << 1.0f;
    }
    void capabilities()
    {
        QFETCH(Maker, make);
        QFETCH(int, type);
        QFETCH(int, classID);
        QFETCH(QStringList, can);
        QFETCH(int, placing);
        QFETCH(float, tileScale);
        std::unique_ptr<CFTComponent> c = make();
        QCOMPARE(int(c->getType()), type);
        QCOMPARE(c->getClassID(), classID);
        // The names must be spelled exactly as in the rows, because a capability whose name is not
        // in the row's list is expected to be false. No row lists canUngroup or canHighlighted, so
        // both have to be false for every class here.
        const std::vector<std::pair<QString, bool>> answers = {
            {"canFill", c->canFill()},
            {"canStrok", c->canStrok()},
            {"canRotate", c->canRotate()},
            {"CanHaveShadow", c->CanHaveShadow()},
            {"IsConvex", c->IsConvex()},
            {"canSetImage", c->canSetImage()},
            {"canMasked", c->canMasked()},
            {"canSetShape", c->canSetShape()},
            {"canCurved", c->canCurved()},
            {"canChangeSideCount", c->canChangeSideCount()},
            {"canSetText", c->canSetText()},
            {"canChangeTextStyle", c->canChangeTextStyle()},
            {"canGroup", c->canGroup()},
            {"canUngroup", c->canUngroup()},
            {"canHighlighted", c->canHighlighted()},
            {"isFieldEditor", c->isFieldEditor()},
        };
        // Stops at the first mismatch and prints the name of that capability, since the condition
        // alone would not tell which one failed.
        for (const auto& [name, answer] : answers)
            QVERIFY2(answer == can.contains(name), qPrintable(name));
        // The neutral answers of a component without the property.
        QCOMPARE(int(c->GetDataPlacing()), placing);
        QCOMPARE(c->GetTileScale(), tileScale);
        // Fields and the text template (the address type of new address texts) answer their own.
        if (!c->isFieldEditor() && !dynamic_cast<CFTDefComponentText*>(c.get())) {
            QCOMPARE(int(c->GetTextCategory()), -1);
            QCOMPARE(int(c->GetAddressType()), -1);
        }
        QCOMPARE(c->GetLocation(), -1);
        QVERIFY(c->IsPreferredAddress() && c->GetToFrom() && c->IsImageRotate());
        QVERIFY(c->getDataRef().isEmpty() && c->GetDataFormat().isEmpty());
        // Compared by pointer: ending an edit has to hand back this very component, not a copy or
        // another one.
        QCOMPARE(c->endEditText(nullptr), c.get());
        // Only components without a text object are asked; those with one may have a font to give.
        if (!c->GetText())
            QVERIFY(!c->GetFont(nullptr) && !c->GetFontAttr(nullptr));
    }

    void styleSetters()
    {
        // One component runs through all the steps, so the later checks rely on the earlier
        // setters, and the order matters.
        CFTComponent c;
        const CDDColor half(1, 0, 0, 0.5f);
        c.SetFillColor(&half);
        // The opacity follows the alpha of the fill colour, here 0.5; no separate setter is
        // called.
        QCOMPARE(c.GetOpacity(), 0.5f);
        QCOMPARE(*c.GetTextColor(), half); // the fill colour
        const CDDColor blue(0, 0, 1, 1);
        // On the base class this leaves GetTextColor answering the fill colour, as the next check
        // shows. CFTDefComponentText keeps a text colour of its own, see textTemplate.
        c.SetTextColor(&blue);
        QCOMPARE(*c.GetTextColor(), half);
        QVERIFY(!c.IsStroked());
        // Setting a width is enough to turn the stroke on; there is no separate switch to call.
        c.SetLineWidth(3);
        QVERIFY(c.IsStroked());
        QCOMPARE(c.GetStrokeWidth(), 3.0f);
        c.SetDefaultShadow(true);
        QVERIFY(c.HasShadow());
        QCOMPARE(c.GetShadowOffsetX(), 10.0);
        // A negative vertical offset lies below the component, although y grows downwards in its
        // coordinates. rendersWithItsShadow finds this shadow 10 to the right and 10 further down.
        QCOMPARE(c.GetShadowOffsetY(), -10.0);
        QCOMPARE(c.GetShadowBlurRadius(), 10.0);
        QCOMPARE(*c.GetShadowColor(), CDDColor(0, 0, 0, 0.8f));
    }

    // Rectangle (10, 20, 100, 50), tolerance 3.
    void pickDot_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("dot");
        // The numbers follow column and row: the left column holds 5, 6, 7, the middle 9 and 11,
        // the right 13, 14, 15, from top to bottom. The place that would be 10 is the centre,
        // which has no handle and gives 0.
        QTest::newRow("top left") << QPointF(11, 21) << 50.0 << 5;
        QTest::newRow("left middle") << QPointF(9, 45) << 50.0 << 6;
        QTest::newRow("bottom left") << QPointF(10, 70) << 50.0 << 7;
        QTest::newRow("top middle") << QPointF(60, 19) << 50.0 << 9;
        QTest::newRow("bottom middle") << QPointF(61, 71) << 50.0 << 11;
        QTest::newRow("top right") << QPointF(110, 20) << 50.0 << 13;
        QTest::newRow("right middle") << QPointF(112, 46) << 50.0 << 14;
        QTest::newRow("bottom right") << QPointF(109, 69) << 50.0 << 15;
        QTest::newRow("centre is no handle") << QPointF(60, 45) << 50.0 << 0;
        // The distance must be less than the tolerance: 10 - 7 is exactly 3, so this point misses.
        QTest::newRow("exactly at the tolerance") << QPointF(7, 20) << 50.0 << 0;
        QTest::newRow("interior") << QPointF(30, 30) << 50.0 << 0;
        // With height 2 the left handles lie at y 20, 21 and 22, all within 3 of the point. The
        // top one is reported even though the middle one is hit exactly.
        QTest::newRow("flat rectangle: top row wins") << QPointF(10, 21) << 2.0 << 5;
    }
    void pickDot()
    {
        QFETCH(QPointF, point);
        QFETCH(double, height);
        QFETCH(int, dot);
        QCOMPARE(CFTComponent::PickDot(point.x(), point.y(), 3, 10, 20, 100, height), dot);
        // The member function has to agree with the static one, which gets the same frame as plain
        // numbers.
        CFTComponent c(10, 20, 100, height);
        QCOMPARE(c.PickMyDot(point.x(), point.y(), 3), dot);
    }

    // Dragging a handle past the opposite side must not leave a negative size: the frame is turned
    // the right way round and the handle gets the number of the side it has become, so that a drag
    // can go on with it.
    void draggingAHandle_data()
    {
        QTest::addColumn<int>("dot");
        QTest::addColumn<QPointF>("drag");
        QTest::addColumn<int>("renumbered");
        QTest::addColumn<QRectF>("rect");
        // The left edge moves from 10 to 140, past the right edge at 110. The frame then runs from
        // 110 to 140, and handle 6 has become the right one, 14.
        QTest::newRow("left past the right edge") << 6 << QPointF(130, 0) << 14 << QRectF(110, 20, 30, 50);
        QTest::newRow("top past the bottom") << 9 << QPointF(0, 60) << 11 << QRectF(10, 70, 100, 10);
        // The corner (110, 70) moves to (-10, 0) while the opposite corner (10, 20) stays put,
        // giving a 20 x 20 frame whose dragged corner is now the top left, 5.
        QTest::newRow("corner past both") << 15 << QPointF(-120, -70) << 5 << QRectF(-10, 0, 20, 20);
        // A side handle moves on one axis only: the 9 downwards is ignored.
        QTest::newRow("right middle grows") << 14 << QPointF(5, 9) << 14 << QRectF(10, 20, 105, 50);
    }
    void draggingAHandle()
    {
        QFETCH(int, dot);
        QFETCH(QPointF, drag);
        QFETCH(int, renumbered);
        QFETCH(QRectF, rect);
        CFTComponent c(10, 20, 100, 50);
        // MoveDot changes dot in place. QFETCH made a local copy, so the table row is not touched.
        c.MoveDot(dot, drag.x(), drag.y(), nullptr);
        QCOMPARE(dot, renumbered);
        QCOMPARE(c.GetNSBoundRect(), rect);
    }

    // Each type asks for a pair of opposite handles, and the expected points are their positions.
    // In the turned row top and bottom lie at (60, 20) and (60, 70), 25 above and below the centre
    // (60, 45). A quarter turn carries them 25 to the right and left, to (85, 45) and (35, 45).
    void cursorRectangles_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("angle");
        QTest::addColumn<QPointF>("first");
        QTest::addColumn<QPointF>("second");
        QTest::newRow("left and right") << 0 << 0.0 << QPointF(10, 45) << QPointF(110, 45);
        QTest::newRow("top and bottom") << 1 << 0.0 << QPointF(60, 20) << QPointF(60, 70);
        QTest::newRow("5 and 15") << 2 << 0.0 << QPointF(10, 20) << QPointF(110, 70);
        QTest::newRow("13 and 7") << 3 << 0.0 << QPointF(110, 20) << QPointF(10, 70);
        // Near a right angle the pairs swap, then turn with the component.
        QTest::newRow("turned a quarter: left and right asks top and bottom")
            << 0 << kPi / 2 << QPointF(85, 45) << QPointF(35, 45);
    }
    void cursorRectangles()
    {
        QFETCH(int, type);
        QFETCH(double, angle);
        QFETCH(QPointF, first);
        QFETCH(QPointF, second);
        CFTComponent c(10, 20, 100, 50);
        c.SetAngle(angle);
        SRect rects[2];
        // With the flag false the member function gives no rectangles; with true it gives two. The
        // return value is the number filled in, so rects is read only after the second call.
        QCOMPARE(c.getCursorRectsByType(cursorType(type), rects, false, 3), 0);
        QCOMPARE(c.getCursorRectsByType(cursorType(type), rects, true, 3), 2);
        const auto centre = [](const SRect& r) { return QPointF(r.x + r.width / 2, r.y + r.height / 2); };
        QVERIFY2(QLineF(centre(rects[0]), first).length() < 1e-9,
                 qPrintable(QString::number(centre(rects[0]).x())));
        QVERIFY(QLineF(centre(rects[1]), second).length() < 1e-9);
        // The rectangles are centred on the handles and twice as wide as the size passed: 2 x 3 =
        // 6.
        QCOMPARE(rects[0].width, 6.0);
        // The static form takes no angle, so it can be compared only with an unturned component.
        // Unlike the member function it gives both rectangles with the flag false.
        if (angle == 0) {
            SRect plain[2];
            QCOMPARE(CFTComponent::getCursorRectsByType(cursorType(type), plain, false, 3, 10, 20, 100, 50),
                     2);
            QCOMPARE(plain[1].x, rects[1].x);
        }
        // A type without a handle pair gives 0 rather than filling anything.
        QCOMPARE(CFTComponent::getCursorRectsByType(cursorType(7), rects, true, 3, 10, 20, 100, 50), 0);
    }

    void pickingHitsTheOutlineBand()
    {
        CFTComponent c(10, 20, 100, 50);
        bool selected = false;
        actionType action = kActionBody;
        // The point is 1 from the left edge at x = 10, within the tolerance of 3, so the component
        // is returned and action is changed to 3.
        QCOMPARE(c.PickMe(11, 40, selected, 3, action, 0), &c);
        QCOMPARE(int(action), 3);
        // Set back so that the two misses below can show that they leave action alone.
        action = kActionBody;
        QVERIFY(!c.PickMe(60, 45, selected, 3, action, 0)); // the interior
        QVERIFY(!c.PickMe(7, 40, selected, 3, action, 0));  // exactly at the tolerance
        QCOMPARE(int(action), int(kActionBody));
        // The point lies on the right edge, just above the bottom corner.
        QCOMPARE(c.TestMe(110, 69, selected, 3), &c);
    }

    void rubberBand_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<QRectF>("band");
        QTest::addColumn<bool>("hit");
        // Component (10, 20, 100, 50).
        QTest::newRow("equal band") << 0.0 << QRectF(10, 20, 100, 50) << false;
        // Shared edges are not enough: the component's corners lie on the band's border, not
        // inside it.
        QTest::newRow("taller band, same left and right") << 0.0 << QRectF(10, 0, 100, 100) << false;
        QTest::newRow("band over the interior") << 0.0 << QRectF(30, 30, 20, 20) << true;
        // Neither rectangle has a corner inside the other here, so a test of corners alone would
        // miss this crossing.
        QTest::newRow("band across the middle") << 0.0 << QRectF(0, 40, 200, 10) << true;
        QTest::newRow("band holding a corner") << 0.0 << QRectF(100, 60, 20, 20) << true;
        QTest::newRow("band beside") << 0.0 << QRectF(120, 20, 20, 20) << false;
        // A turned component is hit through its outline, unlike the upright one above. This band
        // surrounds the centre (60, 45) by 5 each way and reaches no edge, so it misses.
        QTest::newRow("turned: band inside") << 0.5 << QRectF(55, 40, 10, 10) << false;
        // Level with the centre the turned box ends at about x = 112 (60 + 25 / sin 0.5). The band
        // runs on to 155 and so crosses the edge.
        QTest::newRow("turned: band across an edge") << 0.5 << QRectF(55, 40, 100, 10) << true;
        QTest::newRow("turned: band holding the whole") << 0.5 << QRectF(-50, -50, 300, 300) << true;
    }
    void rubberBand()
    {
        QFETCH(double, angle);
        QFETCH(QRectF, band);
        QFETCH(bool, hit);
        CFTComponent c(10, 20, 100, 50);
        c.SetAngle(angle);
        // The function takes two corners, not a corner and a size.
        QCOMPARE(c.isIntersectRect(band.left(), band.top(), band.right(), band.bottom()), hit);
        // Either corner order.
        QCOMPARE(c.isIntersectRect(band.right(), band.bottom(), band.left(), band.top()), hit);
    }

    void turning()
    {
        CFTComponent c(10, 20, 100, 50);
        c.SetAngle(3);
        // Rotate subtracts its argument: 3 - (-0.5) = 3.5. That is past pi, so a full turn is
        // taken off and about -2.78 remains.
        c.Rotate(-0.5, 60, 45);
        QCOMPARE(c.GetAngle(), 3.5 - 2 * kPi);
        // The frame is that of the unturned component; the angle is kept apart from it, so turning
        // about the centre leaves the frame as it was.
        QCOMPARE(c.GetNSBoundRect(), QRectF(10, 20, 100, 50));

        // Turning about another point moves the centre along.
        CFTComponent about(0, 0, 20, 10);
        // The argument is negative again, so the angle grows by a quarter turn, which takes (x, y)
        // to (-y, x) about the origin.
        about.Rotate(-kPi / 2, 0, 0);
        QCOMPARE(about.GetAngle(), kPi / 2);
        // The centre (10, 5) turns a quarter about the top-left corner, which stays where it was.
        QVERIFY(QLineF(QPointF(about.GetOriginX() + 10, about.GetOriginY() + 5), QPointF(-5, 10)).length() <
                1e-9);
        QCOMPARE(about.GetSizeX(), 20.0);
        double x, y;
        // Gives the handle's position after turning. The stored origin is now (-15, 5), but the
        // turned top-left corner is still at (0, 0).
        about.GetDotCoord(5, &x, &y);
        QVERIFY(QLineF(QPointF(x, y), QPointF(0, 0)).length() < 1e-9);

        // A sweep through the centre turns nothing; a quarter sweep turns a quarter.
        CFTComponent swept(10, 20, 100, 50);
        swept.SetAngle(0.25);
        // The arguments are old and new x, old and new y, then the pivot. This sweep runs from
        // (60, 45) to (160, 45) and starts on the pivot itself, where there is no direction to
        // measure an angle from, so the angle has to stay at 0.25.
        swept.Rotate(60, 160, 45, 45, 60, 45);
        QCOMPARE(swept.GetAngle(), 0.25);
        // From (160, 45) to (60, 145) about (60, 45): right of the pivot to below it, a quarter
        // circle. The check further down accepts either sign.
        swept.Rotate(160, 60, 45, 145, 60, 45);
        QVERIFY(std::isfinite(swept.GetAngle()));
        QVERIFY(std::fabs(std::fabs(swept.GetAngle() - 0.25) - kPi / 2) < 1e-9);
    }

    void groupResize()
    {
        CFTComponent c(10, 10, 20, 10);
        // A group of width 0 gives 0 factors on that axis, never infinite ones.
        const GroupView flat(QRectF(10, 10, 0, 40));
        // Mode 3 records the component's place in the group as fractions of the group's size;
        // ResizeWithGroupSize then applies them to the new size. The fractions outlive
        // EndOperation, which is called before the resize here.
        c.StartOperation(operMode(3), &flat, 0, 15);
        c.EndOperation(operMode(3));
        c.ResizeWithGroupSize(10, 10, 0, 40, 10, 10, 0, 80, false, false);
        // Dividing 20 by a width of 0 would give infinity, and infinity times 0 is not a number;
        // either would spoil the frame for good.
        QVERIFY(std::isfinite(c.GetOriginX()) && std::isfinite(c.GetSizeX()));
        // The height was 10 of 40, a quarter, and a quarter of 80 is 20.
        QCOMPARE(c.GetSizeY(), 20.0);

        // Doubling the group doubles the component in place.
        CFTComponent d(10, 10, 20, 10);
        const GroupView group(QRectF(0, 0, 100, 50));
        d.StartOperation(operMode(3), &group, 0, 15);
        // The size is 0.2 of the group on both axes, so in a 200 x 100 group it becomes 40 x 20.
        // The position scales the same way, from (10, 10) to (20, 20).
        d.ResizeWithGroupSize(0, 0, 100, 50, 0, 0, 200, 100, false, false);
        QCOMPARE(d.GetNSBoundRect(), QRectF(20, 20, 40, 20));
        // An operation that makes no editing copy records no place in the group.
        CFTComponent e(10, 10, 20, 10);
        e.StartOperation(operMode(1), &group, 0, 15);
        // With factors of 1 the centre lands on the group's far corner (100, 50) and the size is
        // the full 100 x 50, which puts the origin at (50, 25).
        e.ResizeWithGroupSize(0, 0, 100, 50, 0, 0, 100, 50, false, false);
        QCOMPARE(e.GetNSBoundRect(), QRectF(50, 25, 100, 50)); // factors still 1: the whole group
    }

    void baseArchive()
    {
        CFTComponent c(10, 20, 100, 50);
        QVariantMap keys = written(c);
        QCOMPARE(keys.value("Class ID").toString(), QStringLiteral("Abstract Component"));
        QCOMPARE(keys.value("Bounds").toString(), QStringLiteral("{{10, 20}, {100, 50}}"));
        QCOMPARE(keys.value("Pen Width").toString(), QStringLiteral("1.00,0"));
        QCOMPARE(keys.value("Text wrapping").toString(), QStringLiteral("3"));
        // The shadow keys are written only when the shadow is on. Reading relies on this: the
        // presence of the horizontal offset is what turns the shadow on again.
        QVERIFY(!keys.contains("Shadow Horizontal Offset"));

        c.SetDefaultShadow(true);
        c.SetAngle(0.5);
        keys = written(c);
        QVERIFY(keys.contains("Shadow Horizontal Offset") && keys.contains("Shadow Color"));
        CFTComponent back;
        QVERIFY(back.Serialize(reading(keys), nullptr));
        QCOMPARE(back.GetNSBoundRect(), QRectF(10, 20, 100, 50));
        // The expected value goes through float as well. 0.5 survives that exactly, but an angle
        // such as 0.3 would not compare equal to its double.
        QCOMPARE(back.GetAngle(), double(float(0.5)));
        QVERIFY(back.HasShadow());
        QCOMPARE(back.GetShadowOffsetY(), -10.0);

        // No "Bounds": zero size at the unchanged origin; shadow off when its key is absent.
        CFTComponent kept(5, 6, 7, 8);
        // Turned on beforehand, so that the last check proves that reading turns it off and not
        // merely that it starts off.
        kept.SetHasShadow(true);
        QVERIFY(kept.Serialize(reading({}), nullptr));
        QCOMPARE(kept.GetNSBoundRect(), QRectF(5, 6, 0, 0));
        QVERIFY(!kept.HasShadow());
    }

    // Values that read as infinite or not a number count as missing.
    void nonFiniteValuesAreMissing()
    {
        // 1e999 is beyond the range of a double. One bad number discards the whole of "Bounds":
        // the valid 10 x 10 is not taken either, and the result is the same as without the key.
        // The shadow stays off although its key is present.
        CFTComponent c(5, 6, 7, 8);
        QVERIFY(c.Serialize(reading({{"Bounds", "{{1e999, 0}, {10, 10}}"},
                                     {"Angle", "1e999"},
                                     {"Text Wrapping Inset", "nan"},
                                     {"Shadow Horizontal Offset", "1e999"}}),
                            nullptr));
        QCOMPARE(c.GetNSBoundRect(), QRectF(5, 6, 0, 0));
        QCOMPARE(c.GetAngle(), 0.0);
        QVERIFY(!c.HasShadow());
    }

    // The horizontal offset alone: the rest of the shadow takes a new shadow's values, white.
    void shadowFromItsOffsetAlone()
    {
        CFTComponent c;
        QVERIFY(c.Serialize(reading({{"Shadow Horizontal Offset", "4"}}), nullptr));
        QVERIFY(c.HasShadow());
        QCOMPARE(c.GetShadowOffsetX(), 4.0);
        // Taken from a default CDDShadow and not from SetDefaultShadow, whose colour is black at
        // 0.8.
        QCOMPARE(c.GetShadowOffsetY(), CDDShadow().getShadowOffsetY());
        QCOMPARE(c.GetShadowBlurRadius(), CDDShadow().getShadowBlurRadius());
        QCOMPARE(*c.GetShadowColor(), CDDColor());
    }

    void boxTemplate()
    {
        CFTDefComponentBox box;
        box.Init();
        QVERIFY(box.IsFilled() && !box.IsStroked());
        QCOMPARE(*box.GetFillColor(), CDDColor(0, 0, 0, 0.5f));
        QCOMPARE(*box.GetStrokeColor(), CDDColor(0, 0, 0, 1));
        // Choosing a line style turns the stroke on, as a line width does on the base class.
        box.SetLineStyle(lineStyle(3));
        QVERIFY(box.IsStroked());
        QCOMPARE(int(box.GetLineStyle()), 3);

        const QVariantMap keys = written(box);
        // A QVariantMap gives its keys in sorted order, so the list must be sorted too. A template
        // stores its style only: no "Class ID" and no "Bounds".
        QCOMPARE(keys.keys(),
                 (QStringList{"Color", "Fill Background", "Outline Color", "Pen Width", "Stroke"}));
        CFTDefComponentBox back;
        back.Serialize(reading(keys), nullptr);
        QVERIFY(back.IsStroked() && back.IsFilled());
        QCOMPARE(*back.GetFillColor(), CDDColor(0, 0, 0, 0.5f));
        QCOMPARE(int(back.GetLineStyle()), 3);
    }

    void textTemplate()
    {
        CFTDefComponentText text;
        text.Init();
        QVERIFY(!text.GetHaveBackColor() && !text.IsShadowed());
        QCOMPARE(int(text.GetAddressType()), 1);
        QCOMPARE(*text.GetTextColor(), CDDColor(0, 0, 0, 1));
        const CDDColor yellow(1, 1, 0, 1);
        // Setting a fill colour also turns the background on, which was off after Init.
        text.SetFillColor(&yellow);
        QVERIFY(text.GetHaveBackColor());
        QCOMPARE(*text.GetFillColor(), yellow);
        text.SetShadow(true);
        // The text's shadow and the component's shadow are separate switches: SetShadow changes
        // only the first. That is why the keys below hold "Shadow" but none of the component's
        // shadow offsets.
        QVERIFY(text.IsShadowed() && !text.HasShadow());
        text.GetText()->SetFont(sw::Font(QStringLiteral("DejaVuSerif-Bold"), 18));

        const QVariantMap keys = written(text);
        QCOMPARE(keys.keys(),
                 (QStringList{"Background Color", "Color", "Fill Background", "Horizontal Alignment",
                              "Shadow", "Text Color", "Text Storage::DefValue"}));
        CFTDefComponentText back;
        back.Serialize(reading(keys), nullptr);

        QVERIFY(back.GetHaveBackColor() && back.IsShadowed());
        QCOMPARE(*back.GetFillColor(), yellow);
        const std::optional<sw::Font> font = back.GetFont(nullptr);
        // QVERIFY leaves the function when the optional is empty, so the dereferences below are
        // reached only with a font.
        QVERIFY(font);
        QCOMPARE(font->postScriptName(), QStringLiteral("DejaVuSerif-Bold"));
        QCOMPARE(font->pointSize(), 18.0);
    }

    // Older files kept the text colour under "Color".
    void textTemplateColourFromColor()
    {
        CFTDefComponentText writer;
        const CDDColor red(1, 0, 0, 1);
        writer.SetFillColor(&red); // the background, not "Color"
        // Starts from a complete set of template keys and removes those that newer files use for
        // the text colour, so that "Color" is the one left to supply it.
        QVariantMap keys = written(writer);
        keys.remove("Text Color");
        keys.remove("Text Storage::DefValue"); // its stored look would take over the sample's colour
        CFTComponent plain;
        plain.SetFillColor(&red);
        // Writing a plain component with a red fill gives red in the archive's own form, so the
        // test does not have to spell out that form.
        keys.insert("Color", written(plain).value("Color"));
        CFTDefComponentText text;
        text.Serialize(reading(keys), nullptr);
        QCOMPARE(*text.GetTextColor(), red);
        CDDColor sample;
        // The colour has to reach the template's text object too, not only the answer of
        // GetTextColor.
        text.GetText()->getTextColor(sample);
        QCOMPARE(sample, red);
    }

    void factoryRefusals_data()
    {
        QTest::addColumn<QVariantMap>("keys");
        QTest::addColumn<int>("id");
        // The id is the number expected in the warning. A name can be known, with a number of its
        // own such as 9 or 17, and still be refused; a missing, abstract or unknown name is
        // reported as 0.
        QTest::newRow("no class id") << QVariantMap{} << 0;
        QTest::newRow("abstract") << QVariantMap{{"Class ID", "Abstract Component"}} << 0;
        QTest::newRow("barcode") << QVariantMap{{"Class ID", "Barcode"}} << 9;
        QTest::newRow("linked frame") << QVariantMap{{"Class ID", "Extended Text Block"}} << 17;
        QTest::newRow("guideline") << QVariantMap{{"Class ID", "Layout Guideline"}} << 18;
        QTest::newRow("unknown name") << QVariantMap{{"Class ID", "Teapot"}} << 0;
    }
    void factoryRefusals()
    {
        QFETCH(QVariantMap, keys);
        QFETCH(int, id);
        std::vector<CFTComponent*> list;
        // Has to be registered before the call. The test also fails if the warning does not come,
        // so this checks the number as well as silencing the message.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Unknown nClassID (=%1)").arg(id)));
        QVERIFY(!CFTComponent::SerializeFromArchive(reading(keys), &list, nullptr));
        QVERIFY(list.empty());
    }

    void factoryIgnoresAStoringArchive()
    {
        CDDArchive storing(true);
        // From here on any warning fails the test: a storing archive has to be turned down
        // silently, unlike the names above. The list pointer is null, so the call must also return
        // without using it.
        QTest::failOnWarning(QRegularExpression(".*"));
        QVERIFY(!CFTComponent::SerializeFromArchive(storing, nullptr, nullptr));
    }

    // The renderer reaches the component through its drawing interface: the
    // turned box and its shadow, offset right and down, the component unchanged.
    void rendersWithItsShadow()
    {
        PaintedBox box(40, 40, 60, 30);
        const CDDColor red(1, 0, 0, 1);
        box.SetFillColor(&red);
        box.SetAngle(0.3);
        box.SetDefaultShadow(true);
        const QImage image = componenttest::rendered({&box}, QSizeF(200, 150));
        QVERIFY(!image.isNull());
        // Steps from a centre along the turned box's own axes, so that the sample points can be
        // given in terms of its half sizes, 30 and 15.
        const auto at = [&](QPointF centre, double along, double across) {
            const double c = std::cos(0.3), s = std::sin(0.3);
            return (centre + QPointF(along * c - across * s, along * s + across * c)).toPoint();
        };
        const QPointF body(70, 55), shadowCentre = body + QPointF(10, 10);
        QCOMPARE(image.pixel(body.toPoint()), qRgb(255, 0, 0));
        // 12 across from the shadow's centre is inside the shadow, whose half height is 15, but
        // about 18.6 across from the box's centre, so the red box does not cover this pixel.
        const QPoint inShadow = at(shadowCentre, 0, 12);
        // Limits rather than exact values, because the shadow is blurred and not fully opaque.
        QVERIFY2(qAlpha(image.pixel(inShadow)) > 100 && qRed(image.pixel(inShadow)) < 100,
                 qPrintable(QString::number(image.pixel(inShadow), 16)));
        // 27 is 12 beyond the box's edge on the side facing away from the shadow, where nothing
        // may be painted.
        QCOMPARE(qAlpha(image.pixel(at(body, 0, -27))), 0);
        QCOMPARE(box.GetNSBoundRect(), QRectF(40, 40, 60, 30));
        QCOMPARE(box.GetAngle(), 0.3);
    }
};

SW_TEST(TestComponent)
#include "tst_component.moc"
