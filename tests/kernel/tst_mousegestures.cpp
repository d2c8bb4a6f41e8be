// The editing view's mouse protocol, one gesture per row: what a press starts,
// what each drag step does, what the release reports, and double and right
// clicks, checked as the canvas sees them.
#include "GestureTable.h"
#include "TestSupport.h"

using namespace gesture;

namespace {

// Operations, tools and result bits as the rows use them.
enum : int {
    // The rows compare these numbers with the state the view reports, so they have to agree with
    // the view's own. The gaps, such as 14, 15 and 21, are values no row needs; closing them up
    // would shift the rest.
    opIdle = 0,
    opCreatePress = 1,
    opComponentPress = 2,
    opRotationPress = 3,
    opHandlePress = 4,
    opEmptyPress = 5,
    opSizing = 6,
    opRubberBand = 7,
    opMoving = 8,
    opRotating = 9,
    opResizing = 10,
    opEditing = 11,
    opIncomingLink = 12,
    opOutgoingLink = 13,
    opGuidelineCreated = 16,
    opGuidelineCreating = 17,
    opTableCellPress = 20,
    opTableGuidePress = 22,
    opTableGuideTracking = 23,
};
enum : int {
    // A row sets one of these as the scene's tool or switches to it between steps. As with the
    // operations, the number itself counts, so the gap at 4 stays.
    toolSelect = 0,
    toolText = 1,
    toolRectangle = 2,
    toolLine = 3,
    toolPick = 5,
    toolLinkedText = 6,
    toolCircleText = 7,
    toolAddNext = 8,
    toolAddPrevious = 9,
    toolHorizontalGuide = 10,
    toolVerticalGuide = 11,
    toolRotation = 12,
    toolSmartField = 13,
    toolHandedBack = 14,
    toolEllipse = 15,
};
namespace bit {
enum : int {
    // A step's result is an OR of these: a move that also snapped gives geometry | snapLines, 0x1
    // | 0x40 = 0x41. Each value has to stay a single bit of its own.
    geometry = 0x1,
    created = 0x2,
    selection = 0x4,
    band = 0x8,
    editing = 0x20,
    snapLines = 0x40,
    pictureEditor = 0x80,
    addressFirst = 0x100,
    addressSecond = 0x200,
    outgoingReleased = 0x400,
    incomingReleased = 0x800,
    frameAfter = 0x2000,
    frameBefore = 0x8000,
    smartFieldEditor = 0x10000,
    handedBack = 0x20000,
    trackingEnded = 0x40000,
};
} // namespace bit

// Angles are compared in radians, so a quarter turn is written as half of this.
const double kHalfTurn = 3.14159265358979323846;

// A (0, 0, 50, 50) and B (100, 0, 40, 40) on an element of the given type.
Scene twoShapes(documentType type = kDocumentDiscLabel, QStringList selected = {})
{
    // The rows' numbers rest on this layout: A's right edge lies at 50, B starts 50 points further
    // on, and (120, 20) is the middle of B.
    Scene scene;
    scene.type = type;
    scene.parts = {{"A", "shape", QRectF(0, 0, 50, 50)}, {"B", "shape", QRectF(100, 0, 40, 40)}};
    scene.selected = selected;
    return scene;
}

Scene withTool(int tool, QList<Part> parts = {}, QStringList selected = {})
{
    // Fields not set here, such as type, size, zoom and side, keep the Scene's defaults; rows that
    // depend on one change it afterwards.
    Scene scene;
    scene.tool = tool;
    scene.parts = parts;
    scene.selected = selected;
    return scene;
}

} // namespace

// Each test is a pair: the _data function fills a table of scenes and steps, and the slot of the
// same name plays one row of it. Rows share no state, since each carries its own scene, so a
// gesture that needs an earlier one has to include those steps in its row.
class TestMouseGestures : public QObject
{
    Q_OBJECT

    static void columns()
    {
        // Has to run before the first row is added, because Qt Test rejects data for columns it
        // does not know. The names and types must match those fetched in playRow.
        QTest::addColumn<Scene>("scene");
        QTest::addColumn<QList<Step>>("steps");
    }
    static void playRow()
    {
        QFETCH(Scene, scene);
        QFETCH(QList<Step>, steps);
        // play() hands back a description of what went wrong, empty on success, so the message of
        // a failing row tells which expectation was missed.
        const QString failure = play(scene, steps);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

private slots:
    void snapping_data()
    {
        columns();
        // The pointer goes 48 left, which would put B at 52. That is 2 points from A's right edge,
        // so B is pulled to 50 and a line shows at x 50 from y 0 to 50. The release keeps the
        // snapped place and takes the line away.
        QTest::newRow("B dragged 48 left snaps onto A's right edge")
            << twoShapes()
            << QList<Step>{down(120, 20).gives(bit::selection).op(opComponentPress).sel({"B"}),
                           move(72, 20)
                               .gives(bit::geometry | bit::snapLines)
                               .op(opMoving)
                               .at("B", 50, 0, 40, 40)
                               .vline(50, 0, 50),
                           up(72, 20).gives(bit::geometry | bit::snapLines).at("B", 50, 0, 40, 40).noLines()};
        // The same drag with the command bit leaves B at the unsnapped 52. The release reports
        // snapLines all the same, although no line was showing.
        QTest::newRow("the command bit turns snapping off")
            << twoShapes()
            << QList<Step>{down(120, 20),
                           move(72, 20, kCommand).gives(bit::geometry).at("B", 52, 0, 40, 40).noLines(),
                           up(72, 20, kCommand).gives(bit::geometry | bit::snapLines).noLines()};
        // The pointer does not move between the two steps; only the command bit changes. The line
        // has to go all the same, so a step must not keep lines from the one before.
        QTest::newRow("a line shown by one step goes with the next")
            << twoShapes()
            << QList<Step>{down(120, 20), move(72, 20).vline(50, 0, 50), move(72, 20, kCommand).noLines(),
                           up(72, 20).noLines()};
        // B goes 97 left, from 100 to 3. That is near enough to the element's left edge at 0 to
        // snap if the edge were offered, and the next row uses the same drag to show that it can
        // be.
        Scene onDisc;
        onDisc.parts = {{"B", "shape", QRectF(100, 50, 40, 40)}};
        QTest::newRow("a disc's card edges offer no snap")
            << onDisc
            << QList<Step>{down(120, 70), move(23, 70).gives(bit::geometry).at("B", 3, 50, 40, 40).noLines()};
        // Only the document type differs from the disc scene. B is pulled from 3 to 0, and the
        // line runs along the whole edge, from y 0 to 300.
        Scene onLabel = onDisc;
        onLabel.type = kDocumentLabel;
        QTest::newRow("a rectangular label's edges do")
            << onLabel
            << QList<Step>{
                   down(120, 70),
                   move(23, 70).gives(bit::geometry | bit::snapLines).at("B", 0, 50, 40, 40).vline(0, 0, 300),
                   up(23, 70).gives(bit::geometry | bit::snapLines).noLines()};
        // The canvas's zoom is only read as one when it is a positive number.
        for (const double zoom : {0.0, -2.0, qQNaN()}) {
            Scene unzoomed = twoShapes();
            unzoomed.zoom = zoom;
            QTest::addRow("zoom %g snaps within 4.5 points, as at zoom 1", zoom)
                << unzoomed
                << QList<Step>{down(120, 20),
                               move(94, 20).gives(bit::geometry).at("B", 74, 0, 40, 40).noLines(),
                               move(72, 20)
                                   .gives(bit::geometry | bit::snapLines)
                                   .at("B", 50, 0, 40, 40)
                                   .vline(50, 0, 50)};
        }
    }
    void snapping() { playRow(); }

    void selection_data()
    {
        columns();
        // The press already replaces A by B. The release reports the selection again although it
        // is the same by then.
        QTest::newRow("a click leaves the component alone selected")
            << twoShapes(kDocumentDiscLabel, {"A"})
            << QList<Step>{down(120, 20).gives(bit::selection).op(opComponentPress).sel({"B"}),
                           up(120, 20).gives(bit::selection | bit::snapLines).sel({"B"}).toolIs(toolSelect)};
        // With shift the release must not narrow the selection to the clicked component, as it
        // does after a plain click.
        QTest::newRow("a shift click adds")
            << twoShapes(kDocumentDiscLabel, {"A"})
            << QList<Step>{down(120, 20, kShift).gives(bit::selection).sel({"A", "B"}),
                           up(120, 20, kShift).gives(bit::selection | bit::snapLines).sel({"A", "B"})};
        // The press takes B out. If the release toggled too, B would be back in at the end of the
        // same click.
        QTest::newRow("a shift click on a selected one removes it, on the press only")
            << twoShapes(kDocumentDiscLabel, {"A", "B"})
            << QList<Step>{down(120, 20, kShift).gives(bit::selection).sel({"A"}),
                           up(120, 20, kShift).gives(bit::selection | bit::snapLines).sel({"A"})};
        // At the press it is still open whether this is a click or the start of a drag, so both
        // stay selected. The release without a move settles it as a click and leaves B alone.
        QTest::newRow("a click on a member of a multiple selection leaves it alone")
            << twoShapes(kDocumentDiscLabel, {"A", "B"})
            << QList<Step>{down(120, 20).gives(0).op(opComponentPress).sel({"A", "B"}),
                           up(120, 20).gives(bit::selection | bit::snapLines).sel({"B"})};
        // The other outcome of the same press: after a move the selection is kept, and both
        // components go by the pointer's (10, 10). The release must not narrow it now.
        QTest::newRow("a drag of a member moves the whole selection")
            << twoShapes(kDocumentDiscLabel, {"A", "B"})
            << QList<Step>{down(120, 20).gives(0),
                           move(130, 30)
                               .gives(bit::geometry)
                               .op(opMoving)
                               .sel({"A", "B"})
                               .at("A", 10, 10, 50, 50)
                               .at("B", 110, 10, 40, 40),
                           up(130, 30).gives(bit::geometry | bit::snapLines).sel({"A", "B"})};
        // The press selects B in place of A, so A stays put. B's lower edge ends at 55, 5 points
        // from A's at 50 and just out of the snapping reach of 4.5, so the 15 points are kept
        // exactly.
        QTest::newRow("a drag of an unselected one moves it alone")
            << twoShapes(kDocumentDiscLabel, {"A"})
            << QList<Step>{down(120, 20).sel({"B"}),
                           move(120, 35).gives(bit::geometry).at("A", 0, 0, 50, 50).at("B", 100, 15, 40, 40),
                           up(120, 35).sel({"B"})};
        // The point (50, 50) lies in all three squares. Later parts lie on top, so the cycle
        // starts with S3 and goes down to S1 before it starts again.
        Scene stack;
        stack.parts = {{"S1", "shape", QRectF(0, 0, 100, 100)},
                       {"S2", "shape", QRectF(10, 10, 100, 100)},
                       {"S3", "shape", QRectF(20, 20, 100, 100)}};
        QTest::newRow("command clicks cycle down the stack, then from the top")
            << stack << QList<Step>{down(50, 50, kCommand).sel({"S3"}), up(50, 50, kCommand).sel({"S3"}),
                                    down(50, 50, kCommand).sel({"S2"}), up(50, 50, kCommand).sel({"S2"}),
                                    down(50, 50, kCommand).sel({"S1"}), up(50, 50, kCommand).sel({"S1"}),
                                    down(50, 50, kCommand).sel({"S3"}), up(50, 50, kCommand).sel({"S3"})};
        // The selection goes by name, so L can be listed before its part is appended.
        Scene linked = twoShapes(kDocumentDiscLabel, {"L", "A"});
        linked.parts.append({"L", "linked", QRectF(150, 100, 80, 50)});
        // The press leaves the selection alone, since a rubber band may follow. The release clears
        // it, and L's own record of selected frames has to be cleared along with it.
        QTest::newRow("a click on empty space deselects, linked frames too")
            << linked
            << QList<Step>{
                   down(250, 250).gives(0).op(opEmptyPress).sel({"L", "A"}),
                   up(250, 250).gives(bit::selection | bit::snapLines).sel({}).selectedFrameCount("L", 0)};
        // L covers x 150 to 230 and y 100 to 150, clear of A and B, so the press at (190, 125)
        // hits its middle and nothing else.
        Scene linkedBeside = twoShapes(kDocumentDiscLabel, {"A"});
        linkedBeside.parts.append({"L", "linked", QRectF(150, 100, 80, 50)});
        // A linked text is selected on two levels, as a component and by frame, so the row checks
        // both the name and the number of selected frames.
        QTest::newRow("a click on a linked text leaves it alone selected, with the frame under it")
            << linkedBeside
            << QList<Step>{down(190, 125)
                               .gives(bit::selection)
                               .op(opComponentPress)
                               .sel({"L"})
                               .selectedFrameCount("L", 1),
                           up(190, 125).sel({"L"})};
        // The shift press keeps A, and the frame under the pointer is still marked in L.
        QTest::newRow("a shift click on a linked text adds it")
            << linkedBeside
            << QList<Step>{
                   down(190, 125, kShift).gives(bit::selection).sel({"A", "L"}).selectedFrameCount("L", 1),
                   up(190, 125, kShift).sel({"A", "L"})};
        // Beside its glyphs a text answers only its outline, which counts on a
        // selected text alone.
        Scene words;
        words.parts = {{"T", "words", QRectF(100, 60, 100, 40)}};
        // The press lies inside T's rectangle, which ends at (200, 100), but away from its glyphs.
        // So it counts as a press on nothing, and the following move draws a band while T stays
        // where it was.
        QTest::newRow("beside the glyphs of an unselected text a press starts a rubber band")
            << words
            << QList<Step>{down(190, 95).gives(0).op(opEmptyPress).sel({}),
                           move(195, 97).op(opRubberBand).at("T", 100, 60, 100, 40)};
        // The same press with T selected beforehand. The selection alone turns the rubber band
        // into a move, here by (5, 5).
        Scene selectedWords = words;
        selectedWords.selected = {"T"};
        QTest::newRow("beside the glyphs of a selected text a press grabs it")
            << selectedWords
            << QList<Step>{down(190, 95).gives(0).op(opComponentPress).sel({"T"}),
                           move(195, 100).op(opMoving).at("T", 105, 65, 100, 40)};
        // The band from (-10, -10) to (60, 60) crosses A but not B, so the selection changes from
        // B to A. The next step leaves it as it is and reports the band only, without the
        // selection bit.
        QTest::newRow("a rubber band selects what it crosses")
            << twoShapes(kDocumentDiscLabel, {"B"})
            << QList<Step>{down(-10, -10).op(opEmptyPress),
                           move(60, 60).gives(bit::band | bit::selection).op(opRubberBand).sel({"A"}),
                           move(61, 61).gives(bit::band).sel({"A"}),
                           up(61, 61).gives(bit::band | bit::snapLines).op(opIdle)};
        // The band takes exactly T's rectangle, (100, 60) to (140, 100). Crossing means cutting
        // the outline, and equal edges do not count as that.
        Scene text;
        text.parts = {{"T", "text", QRectF(100, 60, 40, 40)}};
        QTest::newRow("a rubber band equal to a component's rectangle selects nothing")
            << text
            << QList<Step>{down(100, 60).op(opEmptyPress), move(140, 100).gives(bit::band).sel({}),
                           up(140, 100).gives(bit::band | bit::snapLines).sel({})};
        Scene frame;
        frame.parts = {{"L", "linked", QRectF(100, 100, 80, 50)}};
        // Unlike with plain shapes, a step that leaves L selected reports the selection bit again.
        // When the band shrinks back to (95, 95) it no longer reaches L at 100, and the frame is
        // let go too.
        QTest::newRow("a rubber band across a linked text selects it with that frame")
            << frame
            << QList<Step>{
                   down(90, 90),
                   move(120, 120).gives(bit::band | bit::selection).sel({"L"}).selectedFrameCount("L", 1),
                   move(121, 121).gives(bit::band | bit::selection).sel({"L"}),
                   move(95, 95).gives(bit::band | bit::selection).sel({}).selectedFrameCount("L", 0)};
        // The band touches A alone. Shift keeps B from the selection before the band, and A comes
        // after it.
        QTest::newRow("a shift rubber band keeps what it leaves")
            << twoShapes(kDocumentDiscLabel, {"B"})
            << QList<Step>{down(-10, -10, kShift), move(60, 60, kShift).sel({"B", "A"})};
        // The press at (138, 38) is 2 points off B's corner at (140, 40), so it has to take the
        // handle. The press at (250, 250) is far off and must not. B is clicked again in between,
        // because handles belong to a selected component.
        for (const double zoom : {0.0, -2.0, qQNaN()}) {
            Scene unzoomed = twoShapes(kDocumentDiscLabel, {"B"});
            unzoomed.zoom = zoom;
            QTest::addRow("zoom %g picks handles within 4.5 points, as at zoom 1", zoom)
                << unzoomed
                << QList<Step>{down(250, 250).gives(0).op(opEmptyPress).sel({"B"}),
                               up(250, 250).gives(bit::selection | bit::snapLines).sel({}),
                               down(120, 20).sel({"B"}), up(120, 20),
                               down(138, 38).gives(0).op(opHandlePress).dotIs(15)};
        }
    }
    void selection() { playRow(); }

    void handles_data()
    {
        columns();
        // Dot 15 is the bottom-right one here. The opposite corner stays at (100, 0), so 20 points
        // each way turn 40 x 40 into 60 x 60.
        QTest::newRow("a handle drag resizes one component")
            << twoShapes(kDocumentDiscLabel, {"B"})
            << QList<Step>{down(140, 40).gives(0).op(opHandlePress).dotIs(15),
                           move(160, 60).gives(bit::geometry).op(opResizing).at("B", 100, 0, 60, 60),
                           up(160, 60).gives(bit::geometry | bit::snapLines).sel({"B"})};
        // The group (0, 0, 140, 50) by its top-right handle, which lies on B's corner.
        QTest::newRow("a group corner keeps the ratio")
            << twoShapes(kDocumentDiscLabel, {"A", "B"})
            << QList<Step>{down(140, 0).gives(0).op(opHandlePress).sel({"A", "B"}),
                           move(168, 20)
                               .gives(bit::geometry)
                               .op(opResizing)
                               .at("A", 0, -10, 60, 60)
                               .at("B", 120, -10, 48, 48),
                           up(168, 20).gives(bit::geometry | bit::snapLines).sel({"A", "B"})};
        // C comes last and so lies on top at (140, 0). The group's handle has to win over it: C is
        // neither selected nor resized, and the figures are those of the row above.
        Scene covered = twoShapes(kDocumentDiscLabel, {"A", "B"});
        covered.parts.append({"C", "shape", QRectF(130, -20, 30, 30)});
        QTest::newRow("a group handle over an unselected component resizes the group")
            << covered
            << QList<Step>{down(140, 0).gives(0).op(opHandlePress).sel({"A", "B"}),
                           move(168, 20)
                               .gives(bit::geometry)
                               .op(opResizing)
                               .at("A", 0, -10, 60, 60)
                               .at("B", 120, -10, 48, 48)
                               .at("C", 130, -20, 30, 30),
                           up(168, 20).gives(bit::geometry | bit::snapLines).sel({"A", "B"})};
        // Each direction takes its own factor now: 168 / 140 = 1.2 across and, with the top at 20
        // and the bottom still at 50, 30 / 50 = 0.6 down. A becomes 60 x 30 and B 48 x 24.
        QTest::newRow("with shift the group corner is free")
            << twoShapes(kDocumentDiscLabel, {"A", "B"})
            << QList<Step>{down(140, 0, kShift).op(opHandlePress), move(168, 20, kShift)
                                                                       .gives(bit::geometry)
                                                                       .at("A", 0, 20, 60, 30)
                                                                       .at("B", 120, 20, 48, 24)};
    }
    void handles() { playRow(); }

    void rotation_data()
    {
        columns();
        // On the 200 x 200 element the centre is (100, 100), and A's own centre lies 50 points to
        // the right of it, where the press goes.
        Scene disc = withTool(toolRotation, {{"A", "shape", QRectF(140, 90, 20, 20)}});
        disc.size = QSizeF(200, 200);
        // The pointer goes a quarter turn round the centre. A's centre follows to (100, 150),
        // which puts its corner at (90, 140), and A itself turns by the same angle. The rotation
        // tool stays chosen after the release.
        QTest::newRow("the rotation tool turns about the element centre on a disc")
            << disc
            << QList<Step>{down(150, 100).gives(bit::selection).op(opRotationPress).sel({"A"}),
                           move(100, 150)
                               .gives(bit::geometry)
                               .op(opRotating)
                               .at("A", 90, 140, 20, 20)
                               .angle("A", kHalfTurn / 2),
                           up(100, 150).gives(bit::geometry | bit::snapLines).toolIs(toolRotation)};
        // Under shift the distance from the centre changes instead of the angle: 50 becomes 30, so
        // A's centre is at 130 and its corner at 120.
        QTest::newRow("shift moves towards the centre instead")
            << disc
            << QList<Step>{down(150, 100), move(130, 100, kShift).at("A", 120, 90, 20, 20).angle("A", 0)};
        // Copied from the disc scene, so A and the tool are the same; the type, the size and the
        // missing hole make the difference.
        Scene card = disc;
        card.type = kDocumentBusinessCard;
        card.size = QSizeF(250, 150);
        card.hole = false;
        // The first move only changes the tool and the operation, and A stays put. The second
        // measures from the press at (150, 100), not from the point of the switch, so A goes by
        // (20, 10) to (160, 100) and loses none of the way.
        QTest::newRow("on a card without a hole it moves and the select tool takes over")
            << card
            << QList<Step>{
                   down(150, 100).op(opRotationPress),
                   move(160, 100).gives(0).op(opComponentPress).toolIs(toolSelect).at("A", 140, 90, 20, 20),
                   move(170, 110).gives(bit::geometry).op(opMoving).at("A", 160, 100, 20, 20),
                   up(170, 110).gives(bit::geometry | bit::snapLines).toolIs(toolSelect)};
        // The element's centre, (150, 150), is also that of C. The pointer at (250, 150) is 100
        // away from it, which becomes the radius: a square of 200 from (50, 50). An ordinary
        // handle drag would have kept the opposite corner.
        Scene circle = withTool(toolCircleText, {{"C", "shape", QRectF(100, 100, 100, 100)}}, {"C"});
        QTest::newRow("a handle drag with the circle-text tool re-fits about the element centre")
            << circle
            << QList<Step>{down(200, 200).op(opHandlePress).dotIs(15),
                           move(250, 150).gives(bit::geometry).op(opResizing).at("C", 50, 50, 200, 200),
                           up(250, 150).gives(bit::geometry | bit::snapLines).toolIs(toolSelect)};
    }
    void rotation() { playRow(); }

    void creation_data()
    {
        columns();
        // The press makes nothing yet; the first move creates the component and selects it, and
        // later moves report geometry alone. That it was created is reported at the release, where
        // editing starts and the select tool comes back.
        QTest::newRow("rectangle down-right drags the bottom-right corner")
            << withTool(toolRectangle)
            << QList<Step>{down(100, 100).gives(0).op(opCreatePress),
                           move(130, 120)
                               .gives(bit::selection | bit::geometry)
                               .op(opSizing)
                               .dotIs(15)
                               .type("new", 1)
                               .at("new", 100, 100, 30, 20),
                           move(150, 140).gives(bit::geometry).at("new", 100, 100, 50, 40),
                           up(150, 140)
                               .gives(bit::created | bit::editing | bit::geometry | bit::snapLines)
                               .op(opEditing)
                               .toolIs(toolSelect)
                               .sel({"new"})};
        // The press point stays the bottom-right corner, so the origin follows the pointer: at
        // (70, 80) the box is 30 x 20, at (60, 60) it is 40 x 40.
        QTest::newRow("rectangle up-left drags the top-left corner")
            << withTool(toolRectangle)
            << QList<Step>{down(100, 100), move(70, 80).dotIs(5).at("new", 70, 80, 30, 20),
                           move(60, 60).at("new", 60, 60, 40, 40)};
        QTest::newRow("line up-left, dot 5")
            << withTool(toolLine)
            << QList<Step>{down(100, 100), move(70, 80).dotIs(5).type("new", 38).at("new", 70, 80, 30, 20)};
        // Dragged the other way, the box still has its origin at the top left and a positive size.
        QTest::newRow("line down-right, dot 5 all the same")
            << withTool(toolLine)
            << QList<Step>{down(100, 100), move(130, 120).type("new", 38).at("new", 100, 100, 30, 20)};
        // The drag goes up and right, so the press point stays the bottom-left corner and the box
        // starts at (100, 80). Its sides may differ, 30 by 20, as no shift is held.
        QTest::newRow("ellipse, free without shift")
            << withTool(toolEllipse)
            << QList<Step>{down(100, 100),
                           move(130, 80).dotIs(13).type("new", 17).at("new", 100, 80, 30, 20)};
        // The tool changes between press and move, so the view waits to create something but has
        // no kind to create. The step answers -1, which is no set of bits, and no component comes
        // into being.
        QTest::newRow("a drag with the select tool in the create state makes nothing")
            << withTool(toolRectangle)
            << QList<Step>{down(100, 100), useTool(toolSelect), move(130, 120).gives(-1).count(0)};
        // A click has no drag to take a size from, so the release creates the frame at a fixed
        // size. The geometry bit is absent, as nothing was resized.
        QTest::newRow("linked text by click: 100 x 50 at the click")
            << withTool(toolLinkedText)
            << QList<Step>{down(100, 100).gives(0).op(opCreatePress),
                           up(100, 100)
                               .gives(bit::created | bit::editing | bit::snapLines)
                               .op(opEditing)
                               .at("new", 100, 100, 100, 50)};
        // The text chosen before lets go: only the new one is edited, not two looking chosen.
        QTest::newRow("linked text by click while a text is chosen: that one lets go")
            << withTool(toolLinkedText, {{"T", "text", QRectF(10, 10, 60, 20)}}, {"T"})
            << QList<Step>{down(100, 100).gives(0).op(opCreatePress).sel({"T"}),
                           up(100, 100)
                               .gives(bit::created | bit::editing | bit::selection | bit::snapLines)
                               .op(opEditing)
                               .sel({})
                               .at("new", 100, 100, 100, 50)};
        // The move to (140, 102) is 40 wide but 2 high, so nothing is made yet. Once both lengths
        // are enough, the frame gets its full size from the press point, not from where the wait
        // ended.
        QTest::newRow("linked text by drag, once long enough both ways")
            << withTool(toolLinkedText)
            << QList<Step>{down(100, 100), move(140, 102).gives(0).op(opCreatePress).count(0),
                           move(140, 130).op(opSizing).dotIs(15).at("new", 100, 100, 40, 30),
                           move(150, 150).at("new", 100, 100, 50, 50),
                           up(150, 150)
                               .gives(bit::created | bit::editing | bit::geometry | bit::snapLines)
                               .sel({"new"})};
        // Four points each way are too short and six are enough, which brackets the limit of 5.
        // With a zoom of zero or NaN taken as it is, the comparison would not hold its meaning.
        for (const double zoom : {0.0, -2.0, qQNaN()}) {
            Scene unzoomed = withTool(toolLinkedText);
            unzoomed.zoom = zoom;
            QTest::addRow("zoom %g: a linked text waits for 5 points both ways, as at zoom 1", zoom)
                << unzoomed
                << QList<Step>{down(100, 100), move(104, 104).gives(0).op(opCreatePress).count(0),
                               move(106, 106).op(opSizing).count(1).at("new", 100, 100, 6, 6)};
        }
        QTest::newRow("linked text dragged up-left")
            << withTool(toolLinkedText)
            << QList<Step>{down(100, 100), move(60, 70).dotIs(5).at("new", 60, 70, 40, 30)};
        // Three points are too short for a drag, so the first release makes a frame as a click
        // does. The second gesture has to start from its own press at (200, 200); a leftover from
        // the first would give it another size. The tool is chosen again because creating a text
        // hands back the select tool.
        QTest::newRow("a short drag leaves nothing to the next gesture")
            << withTool(toolLinkedText)
            << QList<Step>{down(100, 100),        move(103, 103).count(0),
                           up(103, 103).count(1), useTool(toolLinkedText),
                           down(200, 200),        move(206, 206).count(2).at("new", 200, 200, 6, 6)};
        // This one is made at the press. The press is 100 points from the centre (150, 150),
        // giving a square of 200 from (50, 50); moving to 50 points from it halves the size round
        // the same centre.
        QTest::newRow("circle text: centred on the element, rim through the pointer")
            << withTool(toolCircleText)
            << QList<Step>{
                   down(150, 50).gives(bit::geometry).op(opSizing).sel({"new"}).at("new", 50, 50, 200, 200),
                   move(150, 100).gives(bit::geometry).at("new", 100, 100, 100, 100),
                   up(150, 100)
                       .gives(bit::created | bit::editing | bit::geometry | bit::snapLines)
                       .op(opEditing)};
        // The first move makes the guideline at the pointer and reports nothing; from the next on,
        // moves report geometry. The release reports it as created.
        QTest::newRow("horizontal guideline follows the pointer")
            << withTool(toolHorizontalGuide)
            << QList<Step>{
                   down(100, 100).op(opCreatePress),
                   move(100, 120).gives(0).op(opGuidelineCreated).guidesAt({120}),
                   move(100, 150).gives(bit::geometry).op(opGuidelineCreating).guidesAt({150}),
                   up(100, 150).gives(bit::created | bit::snapLines).guidesAt({150}).toolIs(toolSelect)};
        // Only x counts here: the last move also goes 30 down, and the guideline stands at 180 all
        // the same.
        QTest::newRow("vertical guideline follows the pointer")
            << withTool(toolVerticalGuide)
            << QList<Step>{down(100, 100), move(110, 100).guidesAt({110}), move(180, 130).guidesAt({180}),
                           up(180, 130).gives(bit::created | bit::snapLines)};
        // The element has one side: a view on another can place nothing.
        for (const int tool : {toolHorizontalGuide, toolVerticalGuide}) {
            Scene elsewhere = withTool(tool, {{"A", "shape", QRectF(0, 0, 50, 50)}}, {"A"});
            elsewhere.side = 1;
            QTest::addRow("guideline tool %d on a side the element lacks moves nothing", tool)
                << elsewhere
                << QList<Step>{down(100, 100).op(opCreatePress), move(110, 120).gives(0).op(opCreatePress),
                               move(140, 150).gives(0).op(opCreatePress).at("A", 0, 0, 50, 50).sel({"A"}),
                               up(140, 150).gives(bit::snapLines).op(opCreatePress).guidesAt({})};
        }
        // This tool creates at the press, so the press itself has to fail quietly and leave the
        // view idle; the moves after it then have nothing to size.
        Scene circleElsewhere = withTool(toolCircleText);
        circleElsewhere.side = 1;
        QTest::newRow("circle text on a side the element lacks: nothing made, nothing reported")
            << circleElsewhere
            << QList<Step>{down(150, 50).gives(0).op(opIdle), move(150, 100).gives(0),
                           up(150, 100).gives(bit::snapLines).op(opIdle)};
        // A is selected beforehand to show that a press that makes nothing does not drop the
        // selection either.
        Scene textElsewhere = withTool(toolText, {{"A", "shape", QRectF(0, 0, 50, 50)}}, {"A"});
        textElsewhere.side = 1;
        QTest::newRow("text tool on a side the element lacks: nothing made, nothing reported")
            << textElsewhere
            << QList<Step>{down(100, 100).gives(0).op(opIdle).sel({"A"}),
                           up(100, 100).gives(bit::snapLines).op(opIdle)};
        // The count stays at 1, A alone, as the view adds no component itself. It asks for the
        // editor at the press, clears the selection and goes on as if sizing, so the later steps
        // report what they do for other kinds.
        QTest::newRow("smart field tool: the canvas makes it at the press")
            << withTool(toolSmartField, {{"A", "shape", QRectF(0, 0, 50, 50)}}, {"A"})
            << QList<Step>{down(200, 200).gives(bit::smartFieldEditor | bit::created).op(opSizing).sel({}),
                           move(220, 220).gives(bit::geometry).count(1),
                           up(220, 220)
                               .gives(bit::created | bit::editing | bit::geometry | bit::snapLines)
                               .op(opEditing)};
        // The text exists from the press on, so the release has nothing left to create. The last
        // press comes while that text is still being edited: it makes no second one, and the view
        // goes idle.
        QTest::newRow("text tool: \"Simple text\" at the press, editing")
            << withTool(toolText)
            << QList<Step>{down(100, 100)
                               .gives(bit::editing | bit::created)
                               .op(opEditing)
                               .sel({"new"})
                               .shows("new", "Simple text"),
                           up(100, 100).gives(bit::snapLines).op(opEditing).toolIs(toolSelect),
                           useTool(toolText), down(250, 250).gives(0).op(opIdle).count(1)};
        // The count of 1 shows that the text under the pointer is taken and no new one is laid
        // over it.
        QTest::newRow("text tool on a text edits it")
            << withTool(toolText, {{"T", "text", QRectF(100, 100, 80, 30)}})
            << QList<Step>{down(140, 115).gives(bit::editing).op(opEditing).sel({"T"}).count(1)};
    }
    void creation() { playRow(); }

    void frames_data()
    {
        columns();
        Scene linked;
        linked.type = kDocumentLabel;
        linked.parts = {{"L", "linked", QRectF(20, 20, 100, 60)}};
        linked.selected = {"L"};
        // L's outgoing link handle sits at (120, 70), its incoming one at (20, 30).
        QTest::newRow("a frame added after by click spans the printable width below it")
            << linked
            << QList<Step>{down(120, 70).gives(0).op(opOutgoingLink),
                           up(120, 70).gives(bit::outgoingReleased | bit::snapLines), useTool(toolAddNext),
                           down(50, 150).op(opCreatePress),
                           up(50, 150)
                               .gives(bit::frameAfter | bit::editing | bit::created | bit::snapLines)
                               .op(opEditing)
                               .frameCount("L", 2)
                               .at("L", 0, 150, 300, 150)};
        // The move to (152, 151) is too short to make a frame. The next one adds it to L and
        // starts sizing it from the press at (150, 150), so the release finds it there already and
        // reports neither created nor frameBefore.
        QTest::newRow("a frame added before by drag")
            << linked
            << QList<Step>{down(20, 30).op(opIncomingLink),
                           up(20, 30).gives(bit::incomingReleased | bit::snapLines),
                           useTool(toolAddPrevious),
                           down(150, 150),
                           move(152, 151).gives(0).op(opCreatePress).frameCount("L", 1),
                           move(190, 180)
                               .gives(bit::frameBefore | bit::selection | bit::geometry)
                               .op(opSizing)
                               .frameCount("L", 2)
                               .at("L", 150, 150, 40, 30),
                           move(200, 200).at("L", 150, 150, 50, 50),
                           up(200, 200).gives(bit::editing | bit::geometry | bit::snapLines).sel({"L"})};
        // No link handle was clicked first, so there is no text to extend, and the release returns
        // to idle without making one.
        QTest::newRow("an add-frame click without a link source adds nothing")
            << withTool(toolAddNext)
            << QList<Step>{down(50, 150), up(50, 150).gives(bit::snapLines).op(opIdle).count(0)};
        // At y 300 no height is left above the margin. The link source is set here, so it is the
        // missing room alone that keeps the frame out.
        QTest::newRow("an add-frame click at the bottom margin adds nothing")
            << linked
            << QList<Step>{down(120, 70), up(120, 70), useTool(toolAddNext), down(50, 300),
                           up(50, 300).gives(bit::snapLines).op(opIdle).frameCount("L", 1)};
    }
    void frames() { playRow(); }

    void addressPanel_data()
    {
        columns();
        // The rows press at three places in the 100 x 60 panel: (20, 45) and (80, 45) hit its two
        // address parts, (50, 15) its text.
        const QList<Part> panel = {{"P", "panel", QRectF(0, 0, 100, 60)}};
        // The press only reports which part was hit and leaves the view idle, so no drag can start
        // from it.
        QTest::newRow("a press on a selected panel's first address part")
            << withTool(toolSelect, panel, {"P"})
            << QList<Step>{down(20, 45).gives(bit::addressFirst).op(opIdle).sel({"P"})};
        QTest::newRow("on its second address part")
            << withTool(toolSelect, panel, {"P"})
            << QList<Step>{down(80, 45).gives(bit::addressSecond).op(opIdle)};
        QTest::newRow("on its text: editing at once")
            << withTool(toolSelect, panel, {"P"})
            << QList<Step>{down(50, 15).gives(bit::editing).op(opEditing).sel({"P"})};
        // While the panel is unselected the press could begin a drag, so it selects and waits;
        // editing starts once the release shows it was a click. On a selected panel, as in the row
        // above, the press edits straight away.
        QTest::newRow("a click on an unselected panel's text: editing at the release")
            << withTool(toolSelect, panel)
            << QList<Step>{
                   down(50, 15).gives(bit::selection).op(opComponentPress).sel({"P"}),
                   up(50, 15).gives(bit::selection | bit::editing | bit::snapLines).op(opEditing).sel({"P"})};
        // With the text tool an unselected panel needs no first click: the press selects it and
        // starts editing.
        QTest::newRow("the text tool on a panel edits it")
            << withTool(toolText, panel)
            << QList<Step>{down(50, 45).gives(bit::editing).op(opEditing).sel({"P"})};
    }
    void addressPanel() { playRow(); }

    void clicks_data()
    {
        columns();
        // One part of each kind, set apart so that a point hits one of them. S is selected at the
        // start, so a row can tell a selection left alone from one that was replaced.
        const QList<Part> parts = {{"P", "picture", QRectF(0, 0, 50, 50)},
                                   {"F", "pictureshape", QRectF(100, 0, 50, 50)},
                                   {"S", "smart", QRectF(0, 100, 50, 20)},
                                   {"A", "shape", QRectF(100, 100, 50, 50)}};
        const Scene scene = withTool(toolSelect, parts, {"S"});
        // Opening the picture editor does not select the picture: S stays selected.
        QTest::newRow("double click on a picture opens its editor")
            << scene << QList<Step>{doubleClick(25, 25).gives(bit::pictureEditor).sel({"S"})};
        QTest::newRow("double click on a shape filled with a picture too")
            << scene << QList<Step>{doubleClick(125, 25).gives(bit::pictureEditor)};
        QTest::newRow("double click with command opens nothing")
            << scene << QList<Step>{doubleClick(25, 25, kCommand).gives(0)};
        QTest::newRow("double click on a smart field opens its editor")
            << scene << QList<Step>{doubleClick(25, 110).gives(bit::smartFieldEditor)};
        // A plain shape has no editor of its own kind to open, so its text is edited in place, and
        // here the selection does change.
        QTest::newRow("double click on a shape makes it the only one, editing")
            << scene << QList<Step>{doubleClick(125, 125).gives(bit::editing).op(opEditing).sel({"A"})};
        QTest::newRow("double click with the rotation tool does nothing")
            << withTool(toolRotation, parts, {"S"}) << QList<Step>{doubleClick(125, 125).gives(0).sel({"S"})};
        QTest::newRow("double click on nothing") << scene << QList<Step>{doubleClick(250, 250).gives(0)};
        // Both stay selected, so what follows the right click can apply to the whole selection.
        QTest::newRow("right click on a selected one changes nothing")
            << withTool(toolSelect, parts, {"S", "A"})
            << QList<Step>{rightDown(125, 125).gives(0).sel({"S", "A"})};
        QTest::newRow("right click on nothing empties the selection")
            << scene << QList<Step>{rightDown(250, 250).gives(bit::selection).sel({})};
        // The right press changes the selection at once, with no release needed, and replaces S
        // since A was not part of it.
        QTest::newRow("right click on another selects it alone")
            << scene << QList<Step>{rightDown(125, 125).gives(bit::selection).sel({"A"})};
        QTest::newRow("right click with shift adds it")
            << scene << QList<Step>{rightDown(125, 125, kShift).gives(bit::selection).sel({"S", "A"})};
        // The pick is reported with the created bit, though nothing is made, and the picked
        // component is found in the selection.
        QTest::newRow("pick tool: the picked one alone")
            << withTool(toolPick, parts, {"S"}) << QList<Step>{down(125, 125).gives(bit::created).sel({"A"})};
        // The view reports the press and does nothing itself, even with a component under the
        // pointer: S stays selected and A is not.
        QTest::newRow("handed-back tool: the canvas takes the press")
            << withTool(toolHandedBack, parts, {"S"})
            << QList<Step>{down(125, 125).gives(bit::handedBack).sel({"S"})};
    }
    void clicks() { playRow(); }

    void table_data()
    {
        columns();
        Scene table;
        table.parts = {{"T", "table", QRectF(0, 0, 100, 100)}};
        // A first click makes the table current; the next press looks into it.
        QTest::newRow("a press on an inner guide tracks it")
            << table
            << QList<Step>{down(20, 20), up(20, 20).sel({"T"}),
                           down(50, 20).gives(bit::selection).op(opTableGuidePress),
                           move(60, 20).gives(bit::geometry).op(opTableGuideTracking),
                           up(60, 20).gives(bit::trackingEnded | bit::snapLines)};
        // The second press at the same point now reaches the cell. Dragging to (80, 80) stays in
        // the cell operation and must not move the table, so no geometry is reported.
        QTest::newRow("a press on a cell selects cells by rectangle")
            << table
            << QList<Step>{down(20, 20), up(20, 20), down(20, 20).gives(bit::selection).op(opTableCellPress),
                           move(80, 80).gives(0).op(opTableCellPress), up(80, 80).gives(bit::snapLines)};
    }
    void table() { playRow(); }
};

SW_TEST(TestMouseGestures)
#include "tst_mousegestures.moc"
