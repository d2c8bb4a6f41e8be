// The editing view's own operations: picking (command picks through the
// selection), group handles and knobs on the selection as it is now, selection
// geometry, select all, creation and its templates, guidelines, the list
// operations of the disc view, frames added to a linked text by click and by
// drag (the drag's own displacement, no sums that outlive it; no frame below
// the bottom margin), and the outlines a linked text wraps around on screen
// and in print.
#include "DiscViewScene.h"
#include "TestSupport.h"

#include "foundation/CDDArchive.h"
#include "foundation/CDDWrappingPath.h"
#include "kernel/components/CFTAAddressText.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTAText.h"
#include "kernel/components/CFTExtPicture.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/components/CFTTextBlock.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTLayoutGuideline.h"

#include <QImage>
#include <QPainter>

#include <functional>
#include <map>
#include <memory>

using viewtest::picture;
using viewtest::Scene;

namespace {

constexpr int kShift = ViewModifier::kShift;
constexpr int kCommand = ViewModifier::kCommand;

// A component of any kind, for the selection-type counts.
class Typed : public CFTComponent
{
public:
    // Takes the kind as a plain number, so that a data row can list the kinds it needs.
    explicit Typed(int type) : CFTComponent(0, 0, 10, 10), type(type) {}
    compType getType() const override { return compType(type); }
    int type;
};

class Highlightable : public CFTPicture
{
public:
    bool canHighlighted() override { return true; }
};

class Hidden : public CFTPicture
{
public:
    // selectAll() has to pass over a component that answers true here.
    bool IsHidden() const override { return true; }
};

// A shape with a partner that is selected and deleted with it.
class LinkedShape : public CFTFilledBasicShape
{
public:
    LinkedShape() : CFTFilledBasicShape(0, 0, 10, 10, nullptr) {}
    // The link goes one way and owns nothing: the partner need not point back, and null means that
    // there is none.
    CFTComponent* GetLinked() const override { return partner; }
    CFTComponent* partner = nullptr;
};

// Records the editing the view starts and ends.
class Editable : public CFTComponent
{
public:
    Editable() : CFTComponent(0, 0, 10, 10) {}
    bool isEditing() const override { return editing; }
    // Just sets the flag and touches neither argument, which is why the test can pass null for the
    // text view and the host.
    void startEditText(sw::TextView*, sw::TextEditingHost*) override { editing = true; }
    // Counts the calls, so a test can tell the component whose editing was ended from one that was
    // left alone.
    CFTComponent* endEditText(sw::TextView*) override
    {
        editing = false;
        ++ended;
        return this;
    }
    bool editing = false;
    int ended = 0;
};

// Components with the wrap mode their outline carries.
class WrappedPicture : public CFTPicture
{
public:
    // The wrap mode is a protected matter of the component, so a subclass sets it; position and
    // size go through the setters.
    WrappedPicture(const QRectF& r, textWrap wrap)
    {
        SetOrigin(r.x(), r.y());
        SetSize(r.width(), r.height());
        mTextWrapType = wrap;
    }
};

class WrappedShape : public CFTFilledBasicShape
{
public:
    WrappedShape(const QRectF& r, textWrap wrap)
        : CFTFilledBasicShape(r.x(), r.y(), r.width(), r.height(), nullptr)
    {
        mTextWrapType = wrap;
    }
};

// A design element with margins of its own on every side.
class MarginedElement : public CFTCDDocument
{
public:
    // On the 200 x 150 element these margins leave a width of 200 - 10 - 20 = 170 and put the
    // bottom margin at y 150 - 30 = 120. The argument is ignored.
    double getMarginLeft(int) const override { return 10; }
    double getMarginRight(int) const override { return 20; }
    double getMarginBottom(int) const override { return 30; }
};

// Returns a text with one frame as a raw pointer. The caller has to hand it to an element or hold
// it in a smart pointer.
CFTTextExt* linkedText(const QRectF& frame)
{
    auto* text = new CFTTextExt;
    text->InitWithOneTextBlockHavingOrigin(
        {.x = frame.x(), .y = frame.y(), .width = frame.width(), .height = frame.height()});
    return text;
}

// Reads the rectangle through the getters, so that it works alike for components and for single
// text frames.
QRectF bounds(const CFTComponent* c)
{
    return QRectF(c->GetOriginX(), c->GetOriginY(), c->GetSizeX(), c->GetSizeY());
}

// Three pictures on one spot, named bottom to top, and the names of a list of them.
struct Stack
{
    // Later components lie above earlier ones, so C is on top and A at the bottom, and a point
    // inside the shared rectangle hits all three.
    Stack()
    {
        for (const char* name : {"A", "B", "C"})
            names[scene.add(picture(QRectF(10, 10, 40, 40)))] = QString::fromLatin1(name);
    }
    CFTComponent* named(const QString& name) const
    {
        for (const auto& [component, n] : names)
            if (n == name)
                return component;
        return nullptr;
    }
    // Null becomes an empty string, so a miss can be compared like a name. A component that is not
    // in the stack makes at() throw.
    QString nameOf(CFTComponent* c) const { return c ? names.at(c) : QString(); }

    Scene scene;
    std::map<CFTComponent*, QString> names;
};

} // namespace

class TestEditingView : public QObject
{
    Q_OBJECT
private slots:
    // ---- picking

    void pickObject_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<int>("action");
        // Without the command key the selection plays no part: the top one is hit whether it is
        // selected or not.
        QTest::newRow("plain: the top one") << QStringList() << 0 << "C" << int(kActionBody);
        QTest::newRow("plain, the top one selected") << QStringList{"C"} << 0 << "C" << int(kActionBody);
        QTest::newRow("command, nothing selected: the top one")
            << QStringList() << kCommand << "C" << int(kActionThroughSelection);
        // With the command key the pick is the next component below the selected one, and past the
        // bottom it starts again at the top. From C it goes to B, from B to A and from A to C.
        QTest::newRow("command: below the selected top")
            << QStringList{"C"} << kCommand << "B" << int(kActionThroughSelection);
        QTest::newRow("command: below the selected middle")
            << QStringList{"B"} << kCommand << "A" << int(kActionThroughSelection);
        QTest::newRow("command: the bottom selected starts again at the top")
            << QStringList{"A"} << kCommand << "C" << int(kActionThroughSelection);
        QTest::newRow("command, all selected: the top one")
            << QStringList{"A", "B", "C"} << kCommand << "C" << int(kActionThroughSelection);
        // With one component under the point there is nothing to go through to, so the action
        // stays the ordinary body one.
        QTest::newRow("command, the only one hit is selected: it, as picked")
            << QStringList{"A"} << kCommand << "A" << int(kActionBody);
    }
    // Selects the row's components, picks at (20, 20) and checks three answers together: the
    // component, the action and the selected flag.
    void pickObject()
    {
        QFETCH(QStringList, selected);
        QFETCH(int, modifiers);
        QFETCH(QString, picked);
        QFETCH(int, action);
        Stack stack;
        // The row is recognised by its name, so the text here and in pickObject_data() must stay
        // the same; if they differ, B and C stay in place and the row tests another case.
        if (QTest::currentDataTag() == QByteArray("command, the only one hit is selected: it, as picked")) {
            // B and C move away: only A is under the point.
            stack.named("B")->SetOrigin(100, 100);
            stack.named("C")->SetOrigin(100, 100);
        }
        for (const QString& name : selected)
            stack.scene.view.select(stack.named(name));
        bool isSelected = false;
        actionType answer = kActionBody;
        CFTComponent* hit = stack.scene.view.PickObject(20, 20, isSelected, answer, modifiers);
        QCOMPARE(stack.nameOf(hit), picked);
        QCOMPARE(int(answer), action);
        // The flag must agree with what the view says about the component it returned.
        QCOMPARE(isSelected, stack.scene.view.isSelected(hit));
    }

    void commandClicksCycleDownTheStack()
    {
        Stack stack;
        CFTCDView& view = stack.scene.view;
        QStringList picks;
        for (int i = 0; i < 4; ++i) {
            bool selected = false;
            actionType action = kActionBody;
            CFTComponent* hit = view.PickObject(20, 20, selected, action, kCommand);
            picks << stack.nameOf(hit);
            // Replaces the selection with the pick, as a click would, so the next pick starts from
            // there. Four picks go C, B, A and round to C again.
            view.mSelection = {hit};
        }
        QCOMPARE(picks, QStringList({"C", "B", "A", "C"}));
        // Starts as true, so the check below proves that a miss resets it.
        bool selected = true;
        actionType action = kActionBody;
        QCOMPARE(view.PickObject(300, 300, selected, action, kCommand), nullptr);
        QVERIFY(!selected);
    }

    void testObjectAndTextHolder()
    {
        Scene scene;
        CFTDefComponentText style;
        auto* text = scene.add(new CFTAText(10, 10, 40, 40, &style));
        // The picture spans 0 to 30 and lies over the text, which spans 10 to 50. The point (20,
        // 20) is in both, (5, 5) in the picture alone.
        auto* over = scene.add(picture(QRectF(0, 0, 30, 30)));
        bool hit = true;
        QCOMPARE(scene.view.TestObject(20, 20, hit), over);
        // The search for text goes through the picture on top. At (5, 5) there is no text below
        // it, so the answer is null and the flag is cleared.
        QCOMPARE(scene.view.TestTextHolderObject(20, 20, hit), text);
        QCOMPARE(scene.view.TestTextHolderObject(5, 5, hit), nullptr);
        QVERIFY(!hit);
    }

    void pickLayoutGuideline()
    {
        Scene scene;
        auto* guideline = new CFTLayoutGuideline(kGuidelineHorizontal, 40);
        QVERIFY(scene.element->AddLayoutGuideline(guideline, 0));
        bool selected = true;
        actionType action = kActionBody;
        // Hidden guidelines cannot be picked, even right under the pointer.
        scene.view.SetLayoutGuidelinesVisible(false);
        QCOMPARE(scene.view.PickLayoutGuideline(10, 41, selected, action, 0), nullptr);
        QVERIFY(!selected);
        scene.view.SetLayoutGuidelinesVisible(true);
        // The guideline is at y 40, so 41 is within reach and 60 is not.
        QCOMPARE(scene.view.PickLayoutGuideline(10, 41, selected, action, 0), guideline);
        QCOMPARE(scene.view.PickLayoutGuideline(10, 60, selected, action, 0), nullptr);
    }

    // One selected component answers its own handle; a group answers the
    // handle of the rectangle round the selection as it is now, and no
    // component, even where a member's handle lies under the point.
    void pickDot_data()
    {
        QTest::addColumn<bool>("group");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("dot");
        QTest::addColumn<bool>("component");
        // By these rows 5 is the top-left handle, 9 the top middle one and 15 the bottom-right
        // one; 0 stands for no handle.
        QTest::newRow("own corner") << false << QPointF(10, 10) << 5 << true;
        QTest::newRow("own opposite corner") << false << QPointF(50, 40) << 15 << true;
        // Off the handles no component is returned, even though the point lies inside the selected
        // one.
        QTest::newRow("inside, no handle") << false << QPointF(30, 25) << 0 << false;
        QTest::newRow("group corner on a member's corner") << true << QPointF(10, 10) << 5 << false;
        // The members span 10 to 50 by 10 to 40 and 100 to 120 by 50 to 70. The group runs from
        // (10, 10) to (120, 70), and its top middle is at x (10 + 120) / 2 = 65.
        QTest::newRow("group opposite corner") << true << QPointF(120, 70) << 15 << false;
        QTest::newRow("group top middle") << true << QPointF(65, 10) << 9 << false;
        QTest::newRow("a member's corner inside the group") << true << QPointF(50, 40) << 0 << false;
        QTest::newRow("corner of the rectangle a group resize left")
            << true << QPointF(300, 300) << 0 << false;
    }
    void pickDot()
    {
        QFETCH(bool, group);
        QFETCH(QPointF, point);
        QFETCH(int, dot);
        QFETCH(bool, component);
        Scene scene;
        CFTComponent* a = scene.add(picture(QRectF(10, 10, 40, 30)));
        CFTComponent* b = scene.add(picture(QRectF(100, 50, 20, 20)));
        scene.view.select(a);
        if (group)
            scene.view.select(b);
        // Left over from an earlier group resize.
        scene.view.mGroupX = scene.view.mGroupY = 0;
        // The old group rectangle ends at (300, 300), which the last row probes. Reading these
        // fields instead of the selection would report a handle there.
        scene.view.mGroupW = scene.view.mGroupH = 300;
        // Starts at -1, so the rows that expect 0 prove that PickDot() writes its answer also when
        // it finds nothing.
        int answer = -1;
        CFTComponent* picked = scene.view.PickDot(point.x(), point.y(), &answer);
        QCOMPARE(answer, dot);
        QCOMPARE(picked, component ? a : nullptr);
    }

    void groupCursorRectsFollowTheSelection()
    {
        Scene scene;
        CFTComponent* a = scene.add(picture(QRectF(10, 10, 40, 30)));
        CFTComponent* b = scene.add(picture(QRectF(100, 50, 20, 20)));
        SRect rects[2];
        // A component that is not selected has no handles and so gives no cursor rectangles.
        QCOMPARE(scene.view.getCursorRectsByType(kCursorDiagonal, rects, *a), 0);
        scene.view.select(a);
        QCOMPARE(scene.view.getCursorRectsByType(kCursorDiagonal, rects, *a), 2);
        // A cursor rectangle is 4.5 points wide and centred on its handle, hence the 2.25 taken
        // off each coordinate. Index 0 is the top-left corner, index 1 the bottom-right.
        QCOMPARE(QRectF(rects[1].x, rects[1].y, rects[1].width, rects[1].height),
                 QRectF(50 - 2.25, 40 - 2.25, 4.5, 4.5));
        scene.view.select(b);
        scene.view.mGroupX = scene.view.mGroupY = 0;
        scene.view.mGroupW = scene.view.mGroupH = 300;
        // The component passed in is still a, but with two selected the rectangles sit at the
        // corners of the group, (10, 10) and (120, 70).
        QCOMPARE(scene.view.getCursorRectsByType(kCursorDiagonal, rects, *a), 2);
        QCOMPARE(QRectF(rects[0].x, rects[0].y, rects[0].width, rects[0].height),
                 QRectF(10 - 2.25, 10 - 2.25, 4.5, 4.5));
        QCOMPARE(QRectF(rects[1].x, rects[1].y, rects[1].width, rects[1].height),
                 QRectF(120 - 2.25, 70 - 2.25, 4.5, 4.5));
    }

    // The eight knobs sit on the selection's bounds, not on the rectangle a
    // previous group resize left behind.
    void groupKnobsOnTheSelection()
    {
        Scene scene;
        // The two pictures together span (20, 20) to (120, 80), so the knobs belong at x 20, 70
        // and 120 and at y 20, 50 and 80.
        scene.view.select(scene.add(picture(QRectF(20, 20, 40, 30))));
        scene.view.select(scene.add(picture(QRectF(90, 50, 30, 30))));
        scene.view.mGroupX = scene.view.mGroupY = 150;
        scene.view.mGroupW = scene.view.mGroupH = 30;
        QImage image(200, 200, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        scene.view.setPainter(&painter);
        scene.view.DrawSelection();
        painter.end();
        // Looks one pixel up and left of the point, which is inside a knob centred there.
        const auto marked = [&](double x, double y) {
            return image.pixel(int(x) - 1, int(y) - 1) != qRgb(255, 255, 255);
        };
        for (const double x : {20.0, 70.0, 120.0}) {
            // Of the nine grid points, the middle one at (70, 50) must stay white; the other eight
            // carry a knob.
            for (const double y : {20.0, 50.0, 80.0})
                QCOMPARE(marked(x, y), x != 70 || y != 50);
        }
        // These points are the top and bottom rows of the leftover rectangle from 150 to 180.
        for (const double x : {150.0, 165.0, 180.0})
            QVERIFY(!marked(x, 150) && !marked(x, 180));
    }

    // Only components that can be highlighted are, and the redraw list gets
    // the one that lost the mark and the one that took it.
    void highlighting()
    {
        Scene scene;
        auto* marked = scene.add(new Highlightable);
        marked->SetSize(40, 40);
        scene.add(picture(QRectF(30, 30, 40, 40)));
        CFTCDView& view = scene.view;
        // The answer tells whether the mark changed: true when the component takes it, false for
        // the next move inside the same component.
        QVERIFY(view.UpdateHighlightedObject(10, 10));
        QCOMPARE(view.mHighlightedComponent, marked);
        QVERIFY(!view.UpdateHighlightedObject(12, 12));
        bool selected = true;
        // At (60, 60) there is just the plain picture, which refuses the mark. At (35, 35) both
        // overlap, and the search goes on below the plain one to the component that accepts it.
        QCOMPARE(view.HighlightedObject(60, 60, selected), nullptr); // only the plain picture there
        QCOMPARE(view.HighlightedObject(35, 35, selected), marked);  // below the plain one
        view.mInvalObjects.clear();                                  // as the canvas does after each event
        // Leaving the component is a change too: the mark becomes null, and the redraw list holds
        // one entry, as no other component took the mark.
        QVERIFY(view.UpdateHighlightedObject(60, 60));
        QCOMPARE(view.mHighlightedComponent, nullptr);
        QCOMPARE(view.mInvalObjects, std::vector<CFTComponent*>{marked});
    }

    // ---- selection

    void groupMode_data()
    {
        QTest::addColumn<int>("pictures");
        QTest::addColumn<int>("frames"); // selected frames of a selected linked text; -1 none
        QTest::addColumn<bool>("group");
        QTest::newRow("nothing") << 0 << -1 << false;
        QTest::newRow("one component") << 1 << -1 << false;
        QTest::newRow("two components") << 2 << -1 << true;
        // A linked text counts by its selected frames and not as one component, so two frames of a
        // single text already make a group.
        QTest::newRow("a linked text with one selected frame") << 0 << 1 << false;
        QTest::newRow("a linked text with two selected frames") << 0 << 2 << true;
    }
    void groupMode()
    {
        QFETCH(int, pictures);
        QFETCH(int, frames);
        QFETCH(bool, group);
        Scene scene;
        for (int i = 0; i < pictures; ++i)
            scene.view.select(scene.add(picture(QRectF(10 * i, 0, 5, 5))));
        if (frames > 0) {
            CFTTextExt* text = scene.add(linkedText(QRectF(0, 0, 50, 20)));
            // The added frame becomes the selected one, which leaves one selected frame until
            // selectAll() takes both.
            text->pushTextBlock(CFTTextExt::kAfterLast, 0, 40, 50, 20);
            if (frames == 2)
                text->selectAll();
            scene.view.select(text);
        }
        QCOMPARE(scene.view.isSmartSelectionMode(), group);
        QCOMPARE(scene.view.isGroupMode(), group);
    }

    void selectionGeometry()
    {
        Scene scene;
        CFTCDView& view = scene.view;
        // Filled with other values first, so the comparisons prove that each output is written.
        double x = 1, y = 2, w = 3, h = 4;
        view.getSelObjectsRect(&x, &y, &w, &h);
        // With nothing selected the search limits come back as they started: a minimum of 1e6 and
        // a maximum of -1e6, hence a size of -2e6. Callers must not take this for a real
        // rectangle.
        QCOMPARE(QList<double>({x, y, w, h}), QList<double>({1e6, 1e6, -2e6, -2e6}));
        view.getSelObjectsCenter(&x, &y);
        QCOMPARE(QPointF(x, y), QPointF(0, 0));

        view.select(scene.add(picture(QRectF(10, 10, 40, 30))));
        view.select(scene.add(picture(QRectF(100, 50, 20, 20))));
        scene.add(picture(QRectF(-5, 0, 10, 200)));
        view.getSelObjectsRect(&x, &y, &w, &h);
        QCOMPARE(QRectF(x, y, w, h), QRectF(10, 10, 110, 60));
        view.getSelObjectsCenter(&x, &y);
        // The centre is the mean of the components' centres, (30, 25) and (110, 60), which gives
        // (70, 42.5). The middle of the common rectangle would be (65, 40).
        QCOMPARE(QPointF(x, y), QPointF(70, 42.5));
        double untouched = 7;
        // If either pointer is null, neither value is written.
        view.getSelObjectsCenter(&untouched, nullptr);
        QCOMPARE(untouched, 7.0);
        double left = 0, top = 0, right = 0, bottom = 0;
        // Takes in every component, selected or not. The tall picture from x -5 sets left, top and
        // bottom, while the right edge of 120 comes from the selected one: 120 + 5 = 125 wide.
        view.GetObjectsBound(&left, &top, &right, &bottom);
        QCOMPARE(QRectF(QPointF(left, top), QPointF(right, bottom)), QRectF(-5, 0, 125, 200));

        // The box of the median centre starts its maxima at 0.
        view.mSelection = {scene.add(picture(QRectF(-50, -50, 20, 20)))};
        // The picture spans -50 to -30. The maximum stays at its starting 0, so each coordinate is
        // (-50 + 0) / 2 = -25 and not the -40 of the picture's own middle.
        view.getSelObjectsMedianCenter(&x, &y);
        QCOMPARE(QPointF(x, y), QPointF(-25, -25));
    }

    void selectAll_data()
    {
        QTest::addColumn<bool>("editBackground");
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("front") << false << QStringList{"shape", "text"};
        QTest::newRow("edit background: the back list only") << true << QStringList{"back"};
    }
    void selectAll()
    {
        QFETCH(bool, editBackground);
        QFETCH(QStringList, selected);
        Scene scene;
        std::map<const CFTComponent*, QString> names;
        names[scene.add(picture(QRectF(0, 0, 10, 10)))] = "shape";
        names[scene.add(new Hidden)] = "hidden";
        CFTTextExt* text = scene.add(linkedText(QRectF(0, 0, 50, 20)));
        // The second frame is selected when it is added and the first is not, which lets the last
        // check tell whether selectAll() reached into the text.
        text->pushTextBlock(CFTTextExt::kAfterLast, 0, 40, 50, 20);
        names[text] = "text";
        names[scene.add(picture(QRectF(0, 0, 10, 10)), true)] = "back";
        scene.view.mEditBackgroundMode = editBackground;
        // Something is selected beforehand, so the result shows that the old selection is
        // replaced: with the background edited, the front picture must drop out.
        scene.view.select(scene.front().front());
        scene.view.selectAll();
        QStringList got;
        for (const CFTComponent* c : scene.view.mSelection)
            got << names.at(c);
        QCOMPARE(got, selected);
        // In the front list both frames end up selected. While the background is edited the text
        // is not touched and keeps its one selected frame.
        QCOMPARE(text->getSelectedBlocks().size(), editBackground ? size_t(1) : size_t(2));
    }

    // ---- creation

    void creation_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("classID");
        QTest::addColumn<int>("type");
        QTest::addColumn<QRectF>("rect"); // an empty size: only the origin is checked
        // Pressed at (50, 40), the pointer now at (20, 10).
        QTest::newRow("text box spans press and pointer") << "TextBox" << 3 << 4 << QRectF(20, 10, 30, 30);
        // Shapes start at 1 x 1 whatever the distance dragged. The corner takes the smaller
        // coordinate on each axis, here the pointer's (20, 10).
        QTest::newRow("rectangle: 1 x 1 at the smaller corner")
            << "Rectangle" << 20 << 1 << QRectF(20, 10, 1, 1);
        QTest::newRow("ellipse") << "Ellipse" << 20 << 17 << QRectF(20, 10, 1, 1);
        QTest::newRow("line: a box field of kind 38") << "Separator" << 1 << 38 << QRectF(20, 10, 1, 1);
        QTest::newRow("box field") << "Field" << 1 << 17 << QRectF(20, 10, 1, 1);
        // The distance is 30 both ways, so the least distance that a linked text asks of a drag is
        // met.
        QTest::newRow("linked text by drag spans press and pointer")
            << "TextExt" << 16 << 40 << QRectF(20, 10, 30, 30);
        QTest::newRow("linked text by click: 100 x 50 at the press")
            << "TextExtPos" << 16 << 40 << QRectF(50, 40, 100, 50);
        // The size of this text is not pinned: the zero size in the row makes the test compare the
        // top-left corner alone.
        QTest::newRow("simple text at the press") << "TextPos" << 10 << 7 << QRectF(50, 40, 0, 0);
        QTest::newRow("linked text by bounds") << "TextExtBounds" << 16 << 40 << QRectF(5, 6, 70, 80);
        QTest::newRow("circle text by bounds") << "CircleBounds" << 4 << 4 << QRectF(5, 6, 70, 80);
    }
    void creation()
    {
        QFETCH(QString, operation);
        QFETCH(int, classID);
        QFETCH(int, type);
        QFETCH(QRectF, rect);
        // The rows name an operation and this table turns the name into a call. A row whose name
        // is not listed here makes at() throw.
        const std::map<QString, std::function<CFTComponent*(CFTCDView&)>> operations = {
            {"TextBox", [](CFTCDView& v) { return v.CreateTextBoxWithMouse(); }},
            {"Rectangle", [](CFTCDView& v) { return v.CreateFilledFieldWithMouse(kCompRectangle); }},
            {"Ellipse", [](CFTCDView& v) { return v.CreateFilledFieldWithMouse(kCompCircle); }},
            {"Separator", [](CFTCDView& v) { return v.CreateSeparatorWithMouse(); }},
            {"Field", [](CFTCDView& v) { return v.CreateFieldWithMouse(kCompCircle); }},
            {"TextExt", [](CFTCDView& v) { return v.CreateTextExtBoxWithMouse(); }},
            {"TextExtPos", [](CFTCDView& v) { return v.CreateTextExtBoxWithMousePos(); }},
            {"TextPos", [](CFTCDView& v) { return v.CreateTextBoxWithMousePos(); }},
            {"TextExtBounds", [](CFTCDView& v) { return v.CreateTextExtBoxWithBounds(5, 6, 70, 80); }},
            {"CircleBounds", [](CFTCDView& v) { return v.CreateCircleTextWithBounds(5, 6, 70, 80); }},
        };
        // Runs each operation twice, for the front and the back list: the component must land in
        // the list being edited and leave the other empty.
        for (const bool back : {false, true}) {
            Scene scene;
            scene.view.mEditBackgroundMode = back;
            scene.view.mPressX = 50;
            scene.view.mPressY = 40;
            scene.view.mCurrentX = 20;
            scene.view.mCurrentY = 10;
            CFTComponent* made = operations.at(operation)(scene.view);
            QVERIFY(made);
            QCOMPARE(made->getClassID(), classID);
            QCOMPARE(int(made->getType()), type);
            if (rect.size().isEmpty())
                QCOMPARE(bounds(made).topLeft(), rect.topLeft());
            else
                QCOMPARE(bounds(made), rect);
            QCOMPARE(scene.element->GetComponents(0, back), std::vector<CFTComponent*>{made});
            QVERIFY(scene.element->GetComponents(0, !back).empty());
        }
        // Nothing is made for an element that is not there, or a side it lacks.
        Scene nothing;
        // With its element taken off the list the view has nothing to add to, so each operation
        // answers null.
        nothing.controller.DeleteDocument(nothing.element);
        QCOMPARE(operations.at(operation)(nothing.view), nullptr);
        Scene sideless;
        // The element has a single side, number 0, so side 1 does not exist.
        sideless.view.mSide = 1;
        sideless.view.mPressX = sideless.view.mPressY = 50;
        QCOMPARE(operations.at(operation)(sideless.view), nullptr);
    }

    void creationTakesTheElementsTemplates()
    {
        Scene scene;
        const CDDColor red(1, 0, 0, 1), blue(0, 0, 1, 1);
        // The element's default box gives its fill to shapes and lines, its default text gives its
        // colour to both kinds of text. Changing the templates first shows that new components
        // read them when they are made.
        scene.element->getDefaultBox()->SetFillColor(&red);
        scene.element->getDefaultText()->SetTextColor(&blue);
        QCOMPARE(*scene.view.CreateFilledFieldWithMouse(kCompRectangle)->GetFillColor(), red);
        QCOMPARE(*scene.view.CreateSeparatorWithMouse()->GetFillColor(), red);
        QCOMPARE(*scene.view.CreateTextBoxWithMouse()->GetTextColor(), blue);
        auto* simple = static_cast<CFTAAddressText*>(scene.view.CreateTextBoxWithMousePos());
        QCOMPARE(*simple->GetTextColor(), blue);
        QCOMPARE(simple->getLabel()->getString().string(), QStringLiteral("Simple text"));
        QCOMPARE(int(simple->GetTextCategory()), 128);
    }

    // A drag makes a linked text once the pointer is 5 screen pixels from the
    // press in both directions (2.5 points at zoom 2).
    void linkedTextByDrag_data()
    {
        QTest::addColumn<QPointF>("move");
        QTest::addColumn<bool>("made");
        QTest::newRow("far across, too little down") << QPointF(40, 2) << false;
        QTest::newRow("far down, too little across") << QPointF(2, 40) << false;
        // At zoom 2, 2.5 points are exactly 5 pixels, so the limit itself is enough.
        QTest::newRow("5 pixels both ways") << QPointF(2.5, 2.5) << true;
        QTest::newRow("up and to the left") << QPointF(-3, -3) << true;
    }
    void linkedTextByDrag()
    {
        QFETCH(QPointF, move);
        QFETCH(bool, made);
        Scene scene;
        scene.view.mZoom = 2;
        scene.view.mPressX = 50;
        scene.view.mPressY = 40;
        scene.view.mCurrentX = 50 + move.x();
        scene.view.mCurrentY = 40 + move.y();
        // Uses the press and the pointer set above. One short direction is enough to refuse the
        // text, however long the other is.
        CFTComponent* text = scene.view.CreateTextExtBoxWithMouse();
        QCOMPARE(text != nullptr, made);
        QCOMPARE(scene.front().size(), size_t(made));
        // Dragging up and left by 3 puts the pointer at (47, 37). Normalising turns the negative
        // size round, so the expected frame is 3 x 3 with its corner at the pointer.
        if (made)
            QCOMPARE(bounds(text),
                     QRectF(QPointF(50, 40), QPointF(50 + move.x(), 40 + move.y())).normalized());
    }

    // Short steps of one drag never add up, and nothing of them reaches a
    // later gesture or another view.
    void linkedTextDragKeepsNoSums()
    {
        Scene scene;
        scene.view.mPressX = scene.view.mPressY = 50;
        scene.view.mCurrentX = scene.view.mCurrentY = 53;
        // The pointer stays 3 points from the press. If the calls were added up, the second would
        // reach 6 and make a text.
        for (int step = 0; step < 4; ++step)
            QCOMPARE(scene.view.CreateTextExtBoxWithMouse(), nullptr);
        // A second view on the same controller catches a sum that is shared between views.
        CFTCDView other(&scene.controller);
        other.mPressX = other.mPressY = 50;
        other.mCurrentX = other.mCurrentY = 53;
        QCOMPARE(other.CreateTextExtBoxWithMouse(), nullptr);
        QVERIFY(scene.front().empty());
    }

    void circleTextAtThePress_data()
    {
        QTest::addColumn<QPointF>("press");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<bool>("right");
        // The element is 200 x 150: its centre is (100, 75).
        QTest::newRow("above the centre: runs along the top")
            << QPointF(100, 25) << QRectF(50, 25, 100, 100) << true;
        QTest::newRow("below the centre") << QPointF(100, 125) << QRectF(50, 25, 100, 100) << false;
        // Here the distance is 30 and the box 60 x 60. A press level with the centre counts as not
        // above it, so the direction is the same as below.
        QTest::newRow("beside it, on the centre line") << QPointF(130, 75) << QRectF(70, 45, 60, 60) << false;
    }
    void circleTextAtThePress()
    {
        QFETCH(QPointF, press);
        QFETCH(QRectF, rect);
        QFETCH(bool, right);
        Scene scene;
        auto* circle = static_cast<CFTACircleText*>(scene.view.CreateCircleTextAtPress(press.x(), press.y()));
        QVERIFY(circle);
        QCOMPARE(circle->getClassID(), 4);
        QCOMPARE(bounds(circle), rect);
        QCOMPARE(circle->GetRightTextDirection(), right);
        QCOMPARE(scene.front(), std::vector<CFTComponent*>{circle});
    }

    void picturesAreNotPlaced()
    {
        Scene scene;
        const CDDPicture image;
        // The component is returned without being added to a list, so the test holds it in a smart
        // pointer.
        std::unique_ptr<CFTPicture> picture(scene.view.CreatePicture(image));
        QCOMPARE(bounds(picture.get()), QRectF(1, 1, 1, 1));
        std::unique_ptr<CFTExtPicture> background(scene.view.CreateBackground(image));
        // The background takes the element's full 200 x 150 at once, while an ordinary picture
        // starts as 1 x 1 at (1, 1).
        QCOMPARE(bounds(background.get()), QRectF(0, 0, 200, 150));
        QVERIFY(scene.front().empty() && scene.back().empty());
    }

    // ---- guidelines

    void guidelineCreation_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("position");
        QTest::newRow("horizontal at the pointer's y") << int(kGuidelineHorizontal) << 40.0;
        QTest::newRow("vertical at the pointer's x") << int(kGuidelineVertical) << 30.0;
    }
    void guidelineCreation()
    {
        QFETCH(int, type);
        QFETCH(double, position);
        Scene scene;
        scene.view.SetLayoutGuidelinesVisible(false);
        // The fractions are dropped and not rounded: 30.7 gives 30, where rounding would give 31.
        scene.view.mCurrentX = 30.7;
        scene.view.mCurrentY = 40.2;
        CFTLayoutGuideline* made = scene.view.CreateLayoutGuidelineWithMouse(guidelineType(type));
        QVERIFY(made);
        QCOMPARE(int(made->getType()), type);
        QCOMPARE(made->getPosition(), position);
        // The guidelines were hidden above, so making one must also show them; otherwise the user
        // would not see what was made.
        QVERIFY(scene.view.LayoutGuidelinesVisible());
        QCOMPARE(scene.view.GetLayoutGuidelines(), std::vector<CFTLayoutGuideline*>{made});

        CFTLayoutGuideline* placed = scene.view.CreateLayoutGuidelineWithOrigin(guidelineType(type), 12, 0);
        QCOMPARE(placed->getPosition(), 12.0);
        QCOMPARE(scene.view.GetLayoutGuidelines().size(), size_t(2));
        // The last argument was 0 in the call that worked; 3 has no counterpart in this element,
        // and the answer is null.
        QCOMPARE(scene.view.CreateLayoutGuidelineWithOrigin(guidelineType(type), 12, 3), nullptr);
        scene.view.DeleteCurrentLayoutGuidelines();
        QVERIFY(scene.view.GetLayoutGuidelines().empty());
        // Deleting clears the list but moves the guideline to the element's pool, so the pointer
        // is still good to ask about.
        QVERIFY(scene.element->isInPool(made));
    }

    // ---- the disc view's list operations

    void typeOfSelection_data()
    {
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<int>("tool");
        QTest::addColumn<int>("answer");
        // Kinds 1 and 17 are counted together and answered as 1.
        QTest::newRow("rectangle and ellipse count as one kind") << QList<int>{1, 17} << 0 << 1;
        // The kinds 2 and 38 count towards 1 as well, so 1 leads the picture by two to one.
        QTest::newRow("line, diagonal line and a picture") << QList<int>{2, 38, 3} << 0 << 1;
        // One of each is a tie and gives 0, as no kind is ahead; the third component in the next
        // row settles it.
        QTest::newRow("text and picture tie") << QList<int>{4, 3} << 0 << 0;
        QTest::newRow("most often") << QList<int>{4, 3, 4} << 0 << 4;
        QTest::newRow("linked text") << QList<int>{40} << 0 << 40;
        QTest::newRow("nothing, smart-field tool") << QList<int>{} << int(kToolSmartField) << 41;
        // With nothing selected the answer comes from the tool: 41 for the smart-field tool, 1 for
        // the select tool.
        QTest::newRow("nothing, select tool") << QList<int>{} << 0 << 1;
    }
    void typeOfSelection()
    {
        QFETCH(QList<int>, types);
        QFETCH(int, tool);
        QFETCH(int, answer);
        Scene scene;
        for (int type : types)
            scene.view.select(scene.add(new Typed(type)));
        scene.view.mToolMode = tool;
        QCOMPARE(int(scene.view.getTypeOfSelComponents()), answer);
    }

    void documentIndexOfComponent_data()
    {
        QTest::addColumn<int>("element");
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("back");
        QTest::addColumn<int>("index");
        QTest::newRow("first element, front") << 0 << 0 << false << 0;
        QTest::newRow("second element, back") << 1 << 0 << true << 1;
        // The component is in the second element but on side 1, while the view shows side 0, so it
        // is not found.
        QTest::newRow("another side is not looked at") << 1 << 1 << false << -1;
        QTest::newRow("in no element") << -1 << 0 << false << -1;
    }
    void documentIndexOfComponent()
    {
        QFETCH(int, element);
        QFETCH(int, side);
        QFETCH(bool, back);
        QFETCH(int, index);
        Scene scene;
        auto* second = new CFTCDDocument;
        second->addSide(std::make_unique<CFTACoreDoc::ftSide>());
        scene.controller.AddDocument(second);
        auto* component = picture(QRectF(0, 0, 5, 5));
        // Holds the component in the row where no element takes it, so it is still freed.
        std::unique_ptr<CFTComponent> stray;
        if (element < 0)
            stray.reset(component);
        else
            scene.controller.elementAt(element)->AddObject(component, side, back);
        QCOMPARE(scene.view.getDocumentIndexForComponent(component), index);
        // Null is answered like a component that is not found.
        QCOMPARE(scene.view.getDocumentIndexForComponent(nullptr), -1);
    }

    // The partner always leaves the selection: a deleted component's
    // partner would otherwise stay selected though it left the side too.
    void deleteComponentDeselectsItsPartner_data()
    {
        QTest::addColumn<bool>("deselect");
        QTest::newRow("the component kept selected") << false;
        QTest::newRow("the component deselected") << true;
    }
    void deleteComponentDeselectsItsPartner()
    {
        QFETCH(bool, deselect);
        Scene scene;
        auto* first = new LinkedShape;
        auto* second = new LinkedShape;
        // Linked from first to second only, and second is not put on the side itself. Deleting
        // first must still find it through the link.
        first->partner = second;
        scene.add(first);
        CFTComponent* other = scene.add(picture(QRectF(0, 0, 5, 5)));
        scene.view.mSelection = {first, second, other};
        // With the last flag false the deleted component itself stays selected and only its
        // partner is dropped; with true both go.
        scene.view.DeleteComponent(first, 0, false, 0, deselect);
        const std::vector<CFTComponent*> kept =
            deselect ? std::vector<CFTComponent*>{other} : std::vector<CFTComponent*>{first, other};
        QCOMPARE(scene.view.mSelection, kept);
        QCOMPARE(scene.front(), std::vector<CFTComponent*>{other});
        // Deleted components wait in the element's pool and are not freed, so the pointers
        // compared here are still valid.
        QVERIFY(scene.element->isInPool(first) && scene.element->isInPool(second));
    }

    void listOperations()
    {
        Scene scene;
        CFTCDView& view = scene.view;
        CFTComponent* a = scene.add(picture(QRectF(0, 0, 5, 5)));
        CFTTextExt* text = scene.add(linkedText(QRectF(0, 0, 50, 20)));
        text->pushTextBlock(CFTTextExt::kAfterLast, 0, 40, 50, 20);
        CFTComponent* b = scene.add(picture(QRectF(0, 0, 5, 5)));
        // Selected in the reverse of the list's order, so the two queries below can be told apart.
        view.mSelection = {b, text, a};
        // Answers in the list's order from bottom to top, whatever the order of selection.
        QCOMPARE(view.getSelComponentsWithDocZOrder(), (std::vector<CFTComponent*>{a, text, b}));
        // Keeps the order of selection and replaces the linked text by its selected frame, the
        // second one.
        QCOMPARE(view.getSelContainerComponents(),
                 (std::vector<CFTComponent*>{b, text->getBlockAtPos(1), a}));

        // Changing the edited list clears the selection, because the selected components belong to
        // the list being left.
        view.setEditBackgroundMode(true);
        QVERIFY(view.mSelection.empty());
        QVERIFY(view.mEditBackgroundMode);
        auto* inserted = picture(QRectF(0, 0, 5, 5));
        view.InsertComponent(inserted, 0, true, 0, true);
        QCOMPARE(scene.back(), std::vector<CFTComponent*>{inserted});
        QCOMPARE(view.mSelection, std::vector<CFTComponent*>{inserted});
        // Unlike deleting, this takes the component out without putting it in the pool. Nobody
        // else frees it then, so the test does.
        view.EreaseComponent(inserted, true);
        QVERIFY(scene.back().empty() && view.mSelection.empty());
        QVERIFY(!scene.element->isInPool(inserted));
        delete inserted;

        // The front list is a, text, b. One step down swaps b with the text below it; sending the
        // text to the back then moves it past both others to the first place.
        view.StepToBack(0, false, b, 0);
        QCOMPARE(scene.front(), (std::vector<CFTComponent*>{a, b, text}));
        view.SendToBack(0, false, text, 0);
        QCOMPARE(scene.front(), (std::vector<CFTComponent*>{text, a, b}));
        view.SendToFront(0, false, text, 7); // no element there
        QCOMPARE(scene.front(), (std::vector<CFTComponent*>{text, a, b}));
    }

    void rubberBandRectangle()
    {
        Scene scene;
        scene.view.mPressX = 50.25;
        scene.view.mPressY = 10;
        scene.view.mCurrentX = 20;
        scene.view.mCurrentY = 40.5;
        // The press is the right edge and the pointer the left, so the rectangle is turned round.
        // Fractions are kept: 50.25 - 20 = 30.25 and 40.5 - 10 = 30.5.
        QCOMPARE(scene.view.getNSSBRect(), QRectF(20, 10, 30.25, 30.5));
    }

    // The current list by default, a linked text as its selected frames.
    void componentsArchive()
    {
        Scene scene;
        scene.add(picture(QRectF(1, 0, 5, 5)), true);
        scene.add(picture(QRectF(2, 0, 5, 5)));
        CFTTextExt* text = scene.add(linkedText(QRectF(3, 0, 50, 20)));
        text->pushTextBlock(CFTTextExt::kAfterLast, 4, 40, 50, 20);
        scene.view.mEditBackgroundMode = true;
        CDDArchive back(true);
        // When storing, a null list stands for the list being edited, here the back one with its
        // single picture.
        QVERIFY(scene.view.SerializeComponents(back, nullptr));
        QCOMPARE(back.objectForKey("Components").toList().size(), 1);
        scene.view.mEditBackgroundMode = false;
        CDDArchive front(true);
        QVERIFY(scene.view.SerializeComponents(front, nullptr));
        CDDArchive reading(false);
        // The stored list is put into a fresh reading archive under the same key; reading then
        // fills the vector that is passed in.
        reading.Attach(QVariantMap{{"Components", front.objectForKey("Components")}});
        std::vector<CFTComponent*> read;
        QVERIFY(scene.view.SerializeComponents(reading, &read));
        QCOMPARE(read.size(), size_t(2));
        QCOMPARE(read[0]->GetOriginX(), 2.0);
        QCOMPARE(read[1]->getClassID(), 16);
        // The frames start at x 3 and x 4. Getting 4 proves that just the selected second frame
        // was stored.
        QCOMPARE(read[1]->GetOriginX(), 4.0); // the selected second frame only
        // Components read from an archive are in no element yet, so whoever read them has to free
        // them.
        for (CFTComponent* c : read)
            delete c;
    }

    void editingStartsAndEnds()
    {
        Scene scene;
        auto* editing = scene.add(new Editable);
        auto* idle = scene.add(new Editable);
        // Set directly, without the view being told, so ending the editing has to find the
        // component by asking isEditing().
        editing->editing = true;
        // The view answers null even though the component's own endEditText() returns itself.
        QCOMPARE(scene.view.endEditText(nullptr), nullptr);
        QCOMPARE(editing->ended, 1);
        QCOMPARE(idle->ended, 0);
        QCOMPARE(scene.view.mInvalObjects, std::vector<CFTComponent*>{editing});

        scene.view.mInvalObjects.clear();
        // Starting makes the component current, sets the text-editing operation and asks for one
        // redraw.
        scene.view.startEditText(nullptr, nullptr, idle);
        QVERIFY(idle->editing);
        QCOMPARE(scene.view.mCurrentComponent, idle);
        QCOMPARE(scene.view.mOperation, ViewOper::kEditingText);
        QCOMPARE(scene.view.mInvalObjects, std::vector<CFTComponent*>{idle});
    }

    // ---- frames added to a linked text

    // A click adds a frame across the printable width, from the click down to
    // the bottom margin; at or below the margin there is no room and nothing
    // is added (not a frame of negative height).
    void addFrameByClick_data()
    {
        QTest::addColumn<bool>("next");
        QTest::addColumn<double>("y");
        QTest::addColumn<QRectF>("frame"); // null: nothing added
        // The element is 200 x 150 with margins left 10, right 20, bottom 30.
        QTest::newRow("next") << true << 40.0 << QRectF(10, 40, 170, 80);
        QTest::newRow("previous") << false << 40.0 << QRectF(10, 40, 170, 80);
        // At y 120 the height would be 0, at 140 it would be -20; both are refused.
        QTest::newRow("next, at the bottom margin") << true << 120.0 << QRectF();
        QTest::newRow("previous, below the bottom margin") << false << 140.0 << QRectF();
    }
    void addFrameByClick()
    {
        QFETCH(bool, next);
        QFETCH(double, y);
        QFETCH(QRectF, frame);
        Scene scene(200, 150, kDocumentBusinessCard, new MarginedElement);
        CFTTextExt* text = scene.add(linkedText(QRectF(10, 10, 50, 20)));
        scene.view.mLinkSource = text;
        // The x of the click has no influence: the new frame starts at the left margin of 10 and
        // not at 70.
        scene.view.mPressX = 70;
        scene.view.mPressY = y;
        // Starts with a bit already set. The view adds its own bit to the result, and a refused
        // click leaves the value as it was.
        int result = 0x1;
        CFTComponent* answer = next ? scene.view.AddNextTextExtBoxWithMousePos(0, &result)
                                    : scene.view.AddPrevTextExtBoxWithMousePos(0, &result);
        if (frame.isNull()) {
            QCOMPARE(answer, nullptr);
            QCOMPARE(result, 0x1);
            QCOMPARE(text->blockCount(), 1);
            return;
        }
        QCOMPARE(answer, text);
        QCOMPARE(result, 0x1 | (next ? ViewResult::kFrameAddedAfter : ViewResult::kFrameAddedBefore));
        QCOMPARE(text->blockCount(), 2);
        // A following frame is placed after the existing one at position 1, a previous one before
        // it at position 0.
        QCOMPARE(bounds(text->getBlockAtPos(next ? 1 : 0)), frame);
    }

    // The link source takes frames only from the list being edited: a text of
    // another element, side or list would grow where the user does not look,
    // and the view would select it there.
    void addFrameNeedsALinkedTextOfTheCurrentList_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("sourceSide");
        QTest::addColumn<bool>("sourceInBack");
        QTest::addColumn<int>("viewSide");
        QTest::addColumn<bool>("editBackground");
        QTest::addColumn<bool>("added");
        QTest::newRow("no link source") << "none" << 0 << false << 0 << false << false;
        QTest::newRow("a picture") << "picture" << 0 << false << 0 << false << false;
        // This source is a linked text, but it belongs to the second element, so being of the
        // right kind is not enough.
        QTest::newRow("a linked text of another element") << "elsewhere" << 0 << false << 0 << false << false;
        QTest::newRow("the front list's text, the background edited")
            << "text" << 0 << false << 0 << true << false;
        QTest::newRow("the background's text, the front edited")
            << "text" << 0 << true << 0 << false << false;
        QTest::newRow("a text of the first side, the second shown")
            << "text" << 0 << false << 1 << false << false;
        QTest::newRow("a text of the second side, shown") << "text" << 1 << false << 1 << false << true;
        QTest::newRow("the background's text, edited") << "text" << 0 << true << 0 << true << true;
    }
    void addFrameNeedsALinkedTextOfTheCurrentList()
    {
        QFETCH(QString, source);
        QFETCH(int, sourceSide);
        QFETCH(bool, sourceInBack);
        QFETCH(int, viewSide);
        QFETCH(bool, editBackground);
        QFETCH(bool, added);
        Scene scene;
        scene.element->addSide(std::make_unique<CFTACoreDoc::ftSide>());
        auto* other = new CFTCDDocument;
        scene.controller.AddDocument(other);
        CFTTextExt* elsewhere = linkedText(QRectF(0, 0, 50, 20));
        other->AddObject(elsewhere, 0, false);
        CFTComponent* stray = scene.add(picture(QRectF(0, 0, 5, 5)));
        CFTTextExt* text = scene.add(linkedText(QRectF(0, 0, 50, 20)), sourceInBack, sourceSide);
        const std::map<QString, CFTComponent*> sources = {
            {"none", nullptr}, {"picture", stray}, {"elsewhere", elsewhere}, {"text", text}};
        scene.view.mLinkSource = sources.at(source);
        scene.view.mSide = viewSide;
        // Clears the selection but leaves the link source alone, which the last row needs in order
        // to add its frames.
        scene.view.setEditBackgroundMode(editBackground);
        // Press and pointer are 50 apart, far over the limit of a drag, so a refusal can come only
        // from the link source.
        scene.view.mPressX = scene.view.mPressY = 10;
        scene.view.mCurrentX = scene.view.mCurrentY = 60;
        int result = 0;
        // Tries both ways of adding, by click and by drag. When the source is accepted, each adds
        // one frame, which makes three with the first.
        QCOMPARE(scene.view.AddNextTextExtBoxWithMousePos(0, &result), added ? text : nullptr);
        QCOMPARE(scene.view.AddPrevTextExtBoxWithMouse(0, &result), added ? text : nullptr);
        QCOMPARE(result, added ? ViewResult::kFrameAddedAfter | ViewResult::kFrameAddedBefore : 0);
        QCOMPARE(text->blockCount(), added ? 3 : 1);
        QCOMPARE(elsewhere->blockCount(), 1);
    }

    // A drag adds a frame once the pointer is 5 screen pixels from the press
    // in either direction; the frame spans the press point and the pointer.
    void addFrameByDrag_data()
    {
        QTest::addColumn<bool>("next");
        QTest::addColumn<QPointF>("pointer");
        QTest::addColumn<QRectF>("frame"); // null: nothing added
        // Pressed at (100, 100), zoom 1.
        QTest::newRow("5 across, none down: a frame of no height")
            << true << QPointF(105, 100) << QRectF(100, 100, 5, 0);
        // Each direction is judged alone: 4 and 4 are refused although together they make 8.
        QTest::newRow("too short both ways") << true << QPointF(104, 104) << QRectF();
        QTest::newRow("up, previous") << false << QPointF(100, 94) << QRectF(100, 94, 0, 6);
        // The pointer is left of the press and below it, so the frame starts at the pointer's x of
        // 80 and the press's y of 100.
        QTest::newRow("down and to the left") << true << QPointF(80, 130) << QRectF(80, 100, 20, 30);
    }
    void addFrameByDrag()
    {
        QFETCH(bool, next);
        QFETCH(QPointF, pointer);
        QFETCH(QRectF, frame);
        Scene scene;
        CFTTextExt* text = scene.add(linkedText(QRectF(10, 10, 50, 20)));
        scene.view.mLinkSource = text;
        scene.view.mPressX = scene.view.mPressY = 100;
        scene.view.mCurrentX = pointer.x();
        scene.view.mCurrentY = pointer.y();
        int result = 0;
        CFTComponent* answer = next ? scene.view.AddNextTextExtBoxWithMouse(0, &result)
                                    : scene.view.AddPrevTextExtBoxWithMouse(0, &result);
        QCOMPARE(answer, frame.isNull() ? nullptr : text);
        QCOMPARE(text->blockCount(), frame.isNull() ? 1 : 2);
        // Without a new frame there is no second block to measure, so the rest must be skipped.
        if (frame.isNull())
            return;
        QCOMPARE(result, next ? ViewResult::kFrameAddedAfter : ViewResult::kFrameAddedBefore);
        QCOMPARE(bounds(text->getBlockAtPos(next ? 1 : 0)), frame);
    }

    void addFrameDragKeepsNoSums()
    {
        Scene scene;
        CFTTextExt* text = scene.add(linkedText(QRectF(10, 10, 50, 20)));
        scene.view.mLinkSource = text;
        scene.view.mPressX = scene.view.mPressY = 100;
        scene.view.mCurrentX = scene.view.mCurrentY = 103;
        int result = 0;
        // The pointer rests 3 points from the press; adding up the calls would pass 5 on the
        // second one.
        for (int step = 0; step < 4; ++step)
            QCOMPARE(scene.view.AddNextTextExtBoxWithMouse(0, &result), nullptr);
        CFTCDView other(&scene.controller);
        // Both views share the text as link source but must not share any distance, so the first
        // view's tries cannot help this one.
        other.mLinkSource = text;
        other.mPressX = other.mPressY = 100;
        other.mCurrentX = other.mCurrentY = 103;
        QCOMPARE(other.AddPrevTextExtBoxWithMouse(0, &result), nullptr);
        QCOMPARE(text->blockCount(), 1);
    }

    // ---- text wrap

    // A linked text wraps round the card's outlines and the outlines of the
    // components above it, by their mode: never one of mode 3, never one
    // below the text. The design element answers the same when the text is
    // laid out for print without a view.
    void wrapOutlines_data()
    {
        QTest::addColumn<bool>("element");
        QTest::addColumn<int>("wrap");
        QTest::addColumn<bool>("owned"); // the container is the text's
        QTest::addColumn<QStringList>("components");
        // Every case is asked of the view and of the design element, with the same expected
        // outlines.
        for (const bool element : {false, true}) {
            const char* asker = element ? "design element" : "view";
            QTest::addRow("%s, mode 4", asker)
                << element << int(kWrapLargerSide) << true << QStringList{"picture"};
            QTest::addRow("%s, any mode", asker)
                << element << int(kWrapAny) << true << QStringList{"picture"};
            QTest::addRow("%s, mode 0", asker) << element << int(kWrapTextOnLeft) << true << QStringList();
            // The container tells which text is asking. If no text here owns it, nothing can be
            // said to lie above it, so no component outline is given.
            QTest::addRow("%s, a container of no text here", asker)
                << element << int(kWrapAny) << false << QStringList();
        }
    }
    void wrapOutlines()
    {
        QFETCH(bool, element);
        QFETCH(int, wrap);
        QFETCH(bool, owned);
        QFETCH(QStringList, components);
        Scene scene(118, 118, kDocumentDiscLabel);
        std::map<const CDDWrappingPath*, QString> names;
        // Notes the component's outline under a name before adding it. Outlines are recognised
        // later by address, so the component has to return the same object each time.
        const auto named = [&](CFTComponent* c, const QString& name) {
            names[c->GetPathForTextWrap(nullptr)] = name;
            scene.add(c);
        };
        named(new WrappedShape(QRectF(20, 60, 30, 30), kWrapLargerSide), "shape below");
        CFTTextExt* text = scene.add(linkedText(QRectF(0, 0, 118, 118)));
        named(new WrappedPicture(QRectF(20, 20, 30, 30), kWrapLargerSide), "picture");
        // Lies above the text and in the path of the line, so its mode alone keeps it out of the
        // answer.
        named(new WrappedShape(QRectF(60, 20, 30, 30), kWrapNone), "rectangle");
        // Never added to the scene, so its container is a valid one that belongs to no text there.
        std::unique_ptr<CFTTextExt> stranger(linkedText(QRectF(0, 0, 118, 118)));
        const void* container = (owned ? text : stranger.get())->getBlockAtPos(0)->textBlock().getContainer();

        // The line runs from y 30 to 44 and meets the picture and the rectangle, which both span y
        // 20 to 50.
        const QRectF line(0, 30, 118, 14);
        // Both classes implement the same interface, so one call below serves either of them.
        const CFTComponentsInterface& asker =
            element ? static_cast<const CFTComponentsInterface&>(*scene.element) : scene.view;
        const std::vector<CDDWrappingPath*> paths =
            asker.GetIntersectPathForRect(line, 0, 0, 0, 0, 0, container, textWrap(wrap));
        // Asks for the card's own outlines separately, with the same line and mode, as the measure
        // for what the answer holds besides components.
        const std::vector<CDDWrappingPath*> card =
            scene.element->GetPathsForTextWrap(nullptr, line, true, textWrap(wrap));
        QVERIFY(!card.empty()); // the hole at least
        QStringList found;
        std::vector<CDDWrappingPath*> rest;
        // Splits the answer into the components' outlines and the rest. The rest must equal the
        // card's list in content and order, also in the rows where no component takes part.
        for (CDDWrappingPath* path : paths) {
            if (names.contains(path))
                found << names.at(path);
            else
                rest.push_back(path);
        }
        QCOMPARE(found, components);
        QCOMPARE(rest, card);
    }

    // The view wraps round what lies on the side it edits.
    void viewWrapsOnItsOwnSide()
    {
        Scene scene;
        scene.element->addSide(std::make_unique<CFTACoreDoc::ftSide>());
        // The text and the picture above it both go on the second side, which leaves the first
        // side empty.
        CFTTextExt* text = scene.add(linkedText(QRectF(0, 0, 118, 118)), false, 1);
        auto* above = scene.add(new WrappedPicture(QRectF(20, 20, 30, 30), kWrapLargerSide), false, 1);
        const void* container = text->getBlockAtPos(0)->textBlock().getContainer();
        const QRectF line(0, 30, 118, 14);
        // The view still shows side 0, where the text's container is not found, so there is
        // nothing to wrap round.
        QVERIFY(scene.view.GetIntersectPathForRect(line, 0, 0, 0, 0, 0, container, kWrapLargerSide).empty());
        scene.view.mSide = 1;
        // The const_cast is needed because the expected vector holds non-const pointers while the
        // getter returns a const one. The answer is exactly the picture's outline: this kind of
        // element adds none of its own here.
        QCOMPARE(
            scene.view.GetIntersectPathForRect(line, 0, 0, 0, 0, 0, container, kWrapLargerSide),
            std::vector<CDDWrappingPath*>{const_cast<CDDWrappingPath*>(above->GetPathForTextWrap(nullptr))});
    }
};

SW_TEST(TestEditingView)
#include "tst_editingview.moc"
