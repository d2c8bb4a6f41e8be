// The wrapping text container: lines cut around fixed outlines in a 300 × 200
// frame, moved down where they find no room, two questions per attempt.
#include "TestSupport.h"
#include "WrapCases.h"
#include "WrapShapes.h"

#include "text/CCTextExtContainer.h"
#include "text/WrappingGeometry.h"

#include "platform/text/Font.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextStorage.h"

#include <algorithm>
#include <deque>
#include <numbers>
#include <vector>

using namespace sw::test;

namespace {

// Answers its outlines as the editing view does: those of the asked mode (any
// but 3 for 5) whose bounds meet the box of the moved and turned rectangle.
class FixedOutlines : public WrapOutlineSource
{
public:
    // Fills two parallel lists: shapes[i] and modes[i] belong to the same outline. Answers carry
    // pointers into shapes, so this object must outlive their use; nothing is added to shapes
    // after construction.
    explicit FixedOutlines(const Outlines& outlines)
    {
        for (const Outline& outline : outlines) {
            shapes.emplace_back(outline.path);
            modes.push_back(outline.mode);
        }
    }

    // Moves the asked rectangle by the request's origin, turns it about the centre and tests the
    // outlines' bounds against the upright box around the result. That box is larger than a turned
    // rectangle, so an answered outline may not really touch the line; the container has to find
    // that out itself.
    void appendOutlines(const Request& request, std::vector<WrapOutline>& outlines) const override
    {
        requests.push_back(request);
        const WrapLine corners =
            WrapLine::fromRect(request.rect.translated(request.origin), request.centre, request.angle);
        // The corners go round the rectangle in order, which keeps the polygon from crossing
        // itself.
        const QPolygonF polygon{corners.topLeft, corners.topRight, corners.bottomRight, corners.bottomLeft};
        const QRectF box = polygon.boundingRect();
        for (size_t i = 0; i < shapes.size(); ++i) {
            const bool modeMatches =
                request.mode == WrapOutline::kAny ? modes[i] != WrapOutline::kNone : modes[i] == request.mode;
            if (modeMatches && shapes[i].bounds().intersects(box))
                outlines.push_back({&shapes[i], modes[i]});
        }
    }

    std::deque<FlattenedOutline> shapes;
    std::vector<int> modes;
    // Mutable because the question arrives through a const method. The requests stay in the order
    // asked, which twoQuestionsPerAttempt depends on.
    mutable std::vector<Request> requests;
};

const int kAutomatic = WrapOutline::kLargerSide;

// Compares position and size one by one. The limits are inclusive, so a tolerance of 0 is allowed
// and asks for equal values.
bool near(const QRectF& a, const QRectF& b, double tolerance)
{
    return qAbs(a.x() - b.x()) <= tolerance && qAbs(a.y() - b.y()) <= tolerance &&
           qAbs(a.width() - b.width()) <= tolerance && qAbs(a.height() - b.height()) <= tolerance;
}

QString text(const QRectF& r)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

// Each test gives the container fixed outlines, or none, and asks for the line fragment at a
// proposed rectangle. The outlines are in the coordinates the frame is placed in, while proposed
// and returned rectangles are relative to the frame's own corner; origin and angle link the two.
// One table of cases covers the geometry, another test checks the sequence of questions put to the
// source, and the last one runs a real layout to see that changes to the container reach the text.
class TestCCTextExtContainer : public QObject
{
    Q_OBJECT
private slots:
    void withoutInterfaceLinesRunToTheRightEdge_data()
    {
        QTest::addColumn<QRectF>("proposed");
        QTest::addColumn<QRectF>("fragment");
        // The proposed width of 100 does not limit the line: from x = 5 it runs to the right edge
        // at 300 and is 295 wide.
        QTest::newRow("a line") << QRectF(5, 20, 100, 14) << QRectF(5, 20, 295, 14);
        // 186 + 14 is exactly 200, the bottom of the frame, and still fits; the row below, ending
        // at 204, gets an empty rectangle.
        QTest::newRow("the last line that fits") << QRectF(0, 186, 300, 14) << QRectF(0, 186, 300, 14);
        QTest::newRow("a line below the bottom") << QRectF(0, 190, 300, 14) << QRectF();
    }
    void withoutInterfaceLinesRunToTheRightEdge()
    {
        QFETCH(QRectF, proposed);
        QFETCH(QRectF, fragment);
        CCTextExtContainer container(QSizeF(300, 200));
        QVERIFY(!container.isSimpleRectangularTextContainer());
        // Starts as a real rectangle so that the last check proves the container cleared it and
        // did not merely leave it alone.
        QRectF remaining(1, 1, 1, 1);
        QCOMPARE(container.lineFragmentRectForProposedRect(proposed, &remaining), fragment);
        QCOMPARE(remaining, QRectF());
    }

    void linesAroundOutlines_data()
    {
        QTest::addColumn<Outlines>("outlines");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<double>("angle");
        QTest::addColumn<QRectF>("proposed");
        QTest::addColumn<QRectF>("fragment");
        QTest::addColumn<double>("tolerance");
        const QSizeF frame(300, 200);
        const QPointF at0(0, 0);
        const QRectF firstLine(0, 0, 300, 14);
        // The fourth line of a frame filled with 14-point lines. The outlines below that end at y
        // = 40 cut the lines at 0, 14 and 28, and this is the first one clear of them.
        const QRectF line42(0, 42, 300, 14);

        // The outline starts at y = 300, below the 200-point frame, so the answer is the one given
        // without any outlines.
        QTest::newRow("nothing near")
            << Outlines{{rectOutline(-100, 300, 50, 50), kRightOnly}} << frame << at0 << 0.0
            << QRectF(5, 20, 100, 14) << QRectF(5, 20, 295, 14) << 0.0;
        // The outline covers x from -20 to 60. The text goes to its right, from 60 to the frame's
        // edge: 240 wide.
        QTest::newRow("mode 1 at the left") << Outlines{{rectOutline(-20, -20, 80, 60), kRightOnly}} << frame
                                            << at0 << 0.0 << firstLine << QRectF(60, 0, 240, 14) << 0.0;
        QTest::newRow("mode 0 at the right") << Outlines{{rectOutline(220, -20, 100, 60), kLeftOnly}} << frame
                                             << at0 << 0.0 << firstLine << QRectF(0, 0, 220, 14) << 0.0;
        // The band covers y from 50 to 80. The lines at 42, 56 and 70 all meet it; the one at 84
        // is the first that does not, and it gets the full width.
        QTest::newRow("mode 2 band: the lines it crosses are skipped")
            << Outlines{{rectOutline(100, 50, 100, 30), kNoBeside}} << frame << at0 << 0.0 << line42
            << QRectF(0, 84, 300, 14) << 0.0;
        // The lines at 172 and 186 both meet the band, and the next one would start at 200, the
        // frame's bottom, so the search ends with an empty rectangle.
        QTest::newRow("mode 2 band at the bottom: no room left")
            << Outlines{{rectOutline(100, 170, 100, 40), kNoBeside}} << frame << at0 << 0.0
            << QRectF(0, 172, 300, 14) << QRectF() << 0.0;
        QTest::newRow("automatic, across the left edge")
            << Outlines{{rectOutline(-20, -20, 80, 60), kAutomatic}} << frame << at0 << 0.0 << firstLine
            << QRectF(60, 0, 240, 14) << 0.0;
        QTest::newRow("automatic, across the right edge")
            << Outlines{{rectOutline(220, -20, 100, 60), kAutomatic}} << frame << at0 << 0.0 << firstLine
            << QRectF(0, 0, 220, 14) << 0.0;
        // The outline lies from 20 to 70: 20 points are free on its left and 230 on its right, so
        // the wider right side takes the text.
        QTest::newRow("automatic, nearer the left edge")
            << Outlines{{rectOutline(20, -20, 50, 60), kAutomatic}} << frame << at0 << 0.0 << firstLine
            << QRectF(70, 0, 230, 14) << 0.0;
        // The mirror case: 230 points are free on the left and 20 on the right.
        QTest::newRow("automatic, nearer the right edge")
            << Outlines{{rectOutline(230, -20, 50, 60), kAutomatic}} << frame << at0 << 0.0 << firstLine
            << QRectF(0, 0, 230, 14) << 0.0;
        // The outline ends at x = 260. The 40 points after it are not enough, since a piece beside
        // an outline must be wider than 40, so the line moves down until it is clear at 42.
        QTest::newRow("40.0 left after the start: moves below the outline")
            << Outlines{{rectOutline(-20, -20, 280, 60), kRightOnly}} << frame << at0 << 0.0 << firstLine
            << line42 << 0.0;
        // One point less of outline leaves 300 - 259 = 41, just over the limit. Together with the
        // row above it fixes which side of the limit 40 itself falls on.
        QTest::newRow("41 left after the start: used")
            << Outlines{{rectOutline(-20, -20, 279, 60), kRightOnly}} << frame << at0 << 0.0 << firstLine
            << QRectF(259, 0, 41, 14) << 0.0;
        // The same limit for text in front of an outline: 40 points are refused here and 41
        // accepted in the next row.
        QTest::newRow("40.0 wide before the outline: moves below it")
            << Outlines{{rectOutline(40, -20, 300, 60), kLeftOnly}} << frame << at0 << 0.0 << firstLine
            << line42 << 0.0;
        QTest::newRow("41 wide before the outline: used")
            << Outlines{{rectOutline(41, -20, 300, 60), kLeftOnly}} << frame << at0 << 0.0 << firstLine
            << QRectF(0, 0, 41, 14) << 0.0;
        // A frame at (100, 50) turned by 30° about its centre (250, 150), the
        // outlines turned with it: the answers are those of the unturned frame.
        const QPointF turnedAt(100, 50);
        const double turn = kPi / 6;
        // The centre of the frame: 100 + 300 / 2 and 50 + 200 / 2. Outlines and frame must turn
        // about the same point, or their relative position would change.
        const QPointF centre(250, 150);
        // Before turning, the outline lies at (-20, -20) relative to the frame's corner, as in
        // "mode 1 at the left", and the same answer is expected. The small tolerance allows for
        // rounding in the rotation.
        QTest::newRow("turned frame")
            << Outlines{{turnedOutline(rectOutline(80, 30, 80, 60), turn, centre), kRightOnly}} << frame
            << turnedAt << turn << firstLine << QRectF(60, 0, 240, 14) << 1e-3;
        // Relative to the frame the outlines end at x = 60 and begin at x = 220, so the text gets
        // the 160 points between them.
        QTest::newRow("turned frame, two automatic outlines")
            << Outlines{{turnedOutline(rectOutline(80, 30, 80, 60), turn, centre), kAutomatic},
                        {turnedOutline(rectOutline(320, 30, 100, 60), turn, centre), kAutomatic}}
            << frame << turnedAt << turn << firstLine << QRectF(60, 0, 160, 14) << 1e-3;
        // The ring's hole is free: the line starts in it and ends at the hole's edge.
        QTest::newRow("ring, the line starting in its hole")
            << Outlines{{ringOutline(QPointF(0, 100), 100, 60), kLeftOnly}} << frame << at0 << 0.0
            << QRectF(0, 93, 300, 14) << QRectF(0, 93, std::sqrt(60.0 * 60.0 - 7.0 * 7.0), 14) << 0.5;
        // A point low in the line must not beat one farther along it.
        QTest::newRow("ranked along the line")
            << Outlines{{polygonOutline({{-50, -50}, {10, -50}, {10, 1}, {3, 13}, {-50, 13}}), kRightOnly}}
            << frame << at0 << 0.0 << firstLine << QRectF(10, 0, 290, 14) << 0.0;
        // A narrow frame keeps lines that an answered outline does not cut.
        QTest::newRow("30 wide, an outline near but not cutting")
            << Outlines{{ellipseOutline(QPointF(60, 60), 35, 35), kLeftOnly}} << QSizeF(30, 200) << at0 << 0.0
            << QRectF(0, 25, 30, 14) << QRectF(0, 25, 30, 14) << 0.0;
        // With a radius of 45 the circle reaches into the 30-point frame between about y = 26.5
        // and 93.5. The lines from 25 to 81 are cut, and a piece of so narrow a frame can never
        // exceed 40 points, so the next whole line, at 95, is taken.
        QTest::newRow("30 wide, an outline cutting: moves below it")
            << Outlines{{ellipseOutline(QPointF(60, 60), 45, 45), kLeftOnly}} << QSizeF(30, 200) << at0 << 0.0
            << QRectF(0, 25, 30, 14) << QRectF(0, 95, 30, 14) << 0.0;
        // A disc's hole inside a small frame: the text goes on its wider side, where the first
        // line is the widest; no narrower piece on the other side is offered instead.
        QTest::newRow("automatic circle inside the frame, 43.2 right of it: used")
            << Outlines{{ellipseOutline(QPointF(30, 25), 29, 29), kAutomatic}} << QSizeF(100, 50) << at0
            << 0.0 << QRectF(0, 0, 100, 14)
            << QRectF(30 + std::sqrt(29.0 * 29.0 - 11.0 * 11.0), 0, 70 - std::sqrt(29.0 * 29.0 - 11.0 * 11.0),
                      14)
            << 0.5;
        // The first line comes closest to the centre at y = 14, 11 points above it. There the
        // circle reaches x = 34 + 26.8 = 60.8, which leaves 39.2. The lines at 14 and 28 are
        // nearer the centre and have even less room, and a fourth would pass the bottom at 50.
        QTest::newRow("automatic circle inside the frame, 39.2 right of it at best: no line")
            << Outlines{{ellipseOutline(QPointF(34, 25), 29, 29), kAutomatic}} << QSizeF(100, 50) << at0
            << 0.0 << QRectF(0, 0, 100, 14) << QRectF() << 0.0;
        // Ends exactly at the bottom, so it is still allowed, and the outline moves its start to x
        // = 40.
        QTest::newRow("the last line that fits")
            << Outlines{{rectOutline(-20, 180, 60, 30), kRightOnly}} << frame << at0 << 0.0
            << QRectF(0, 186, 300, 14) << QRectF(40, 186, 260, 14) << 0.0;
        QTest::newRow("a line below the bottom")
            << Outlines{{rectOutline(-20, 180, 60, 30), kRightOnly}} << frame << at0 << 0.0
            << QRectF(0, 190, 300, 14) << QRectF() << 0.0;
        // A proposed line without height yields an empty rectangle, although there would be room
        // beside the outline.
        QTest::newRow("a line with no height")
            << Outlines{{rectOutline(-20, -20, 60, 30), kRightOnly}} << frame << at0 << 0.0
            << QRectF(0, 0, 300, 0) << QRectF() << 0.0;
    }
    void linesAroundOutlines()
    {
        QFETCH(Outlines, outlines);
        QFETCH(QSizeF, size);
        QFETCH(QPointF, origin);
        QFETCH(double, angle);
        QFETCH(QRectF, proposed);
        QFETCH(QRectF, fragment);
        QFETCH(double, tolerance);
        // Declared before the container, which is given its address, and therefore destroyed after
        // it.
        const FixedOutlines source(outlines);
        CCTextExtContainer container(size, &source);
        container.setOriginX(origin.x());
        container.setOriginY(origin.y());
        container.setAngle(angle);
        QRectF remaining(1, 1, 1, 1);
        const QRectF answer = container.lineFragmentRectForProposedRect(proposed, &remaining);
        // An empty expected rectangle means that no line fits. The answer must then be null
        // itself, not just close to zero in size.
        if (fragment.isNull())
            QVERIFY2(answer.isNull(), qPrintable(text(answer)));
        else
            QVERIFY2(near(answer, fragment, tolerance), qPrintable(text(answer)));
        QCOMPARE(remaining, QRectF());
        // The owners' automatic outlines are never left marked.
        for (size_t i = 0; i < outlines.size(); ++i)
            QCOMPARE(source.modes[i], outlines[i].mode);
    }

    // Each attempt asks for the line's outlines (any mode) and the frame's
    // automatic ones; a blocked line asks again one line lower.
    void twoQuestionsPerAttempt()
    {
        // With the frame at (10, 20) this outline is at (100, 50) inside it, the band that
        // linesAroundOutlines uses for skipped lines.
        const FixedOutlines source(Outlines{{rectOutline(110, 70, 100, 30), kNoBeside}});
        CCTextExtContainer container(QSizeF(300, 200), &source);
        container.setOriginX(10);
        container.setOriginY(20);
        // The caller may pass no place for the remaining rectangle.
        QCOMPARE(container.lineFragmentRectForProposedRect(QRectF(0, 42, 300, 14), nullptr),
                 QRectF(0, 84, 300, 14));
        const auto& asked = source.requests;
        // The lines at 42, 56 and 70 are blocked and cost two questions each. The line at 84 meets
        // no outline and is settled by its first question alone: 3 × 2 + 1 = 7.
        QCOMPARE(asked.size(), size_t(7));
        for (size_t i = 0; i < asked.size(); ++i) {
            QCOMPARE(asked[i].requester, static_cast<const void*>(&container));
            // The turning centre is the middle of the frame in outer coordinates, 10 + 150 and 20
            // + 100, and is the same for both kinds of question.
            QCOMPARE(asked[i].centre, QPointF(160, 120));
            if (i % 2 == 0) {
                QCOMPARE(asked[i].mode, WrapOutline::kAny);
                // The division is a whole-number one, so requests 0, 2, 4 and 6 ask for the lines
                // at 42, 56, 70 and 84. These rectangles are relative to the frame, and the origin
                // sent with them moves them to its place.
                QCOMPARE(asked[i].rect, QRectF(0, 42 + 14 * qreal(i / 2), 300, 14));
                QCOMPARE(asked[i].origin, QPointF(10, 20));
            } else {
                QCOMPARE(asked[i].mode, WrapOutline::kLargerSide);
                // The question about the whole frame has its position already in the rectangle, so
                // the origin sent with it is zero. Sending the frame's origin as well would move
                // it twice.
                QCOMPARE(asked[i].rect, QRectF(10, 20, 300, 200));
                QCOMPARE(asked[i].origin, QPointF(0, 0));
            }
        }
    }

    // The frame moves before a layout: its text is laid out again.
    void movingTheFrameLaysOutAgain()
    {
        const FixedOutlines source(Outlines{{rectOutline(-20, -20, 80, 60), kRightOnly}});
        sw::TextAttributes look;
        look.setFont(sw::Font(QStringLiteral("DejaVuSans"), 12));
        sw::LayoutManager layout;
        layout.setTextStorage(
            std::make_shared<sw::TextStorage>(sw::AttributedString(QStringLiteral("words"), look)));
        CCTextExtContainer container(QSizeF(300, 200), &source);
        container.setLineFragmentPadding(0);
        layout.addTextContainer(&container);
        // The outline's right edge is at x = 60 and the frame still starts at 0.
        QCOMPARE(layout.lineFragments().first().rect.x(), 60.0);
        // The outline stays where it is while the frame moves 30 to the left, so its edge is now
        // 60 + 30 = 90 points inside the frame. The next question to the layout must show this
        // without any change to the text.
        container.setOriginX(-30);
        QCOMPARE(layout.lineFragments().first().rect.x(), 90.0);
        // Taking the source away also has to discard the old layout; the line then starts at the
        // frame's edge again.
        container.setFTComponentsInterface(nullptr);
        QCOMPARE(layout.lineFragments().first().rect.x(), 0.0);
    }
};

SW_TEST(TestCCTextExtContainer)
#include "tst_cctextextcontainer.moc"
