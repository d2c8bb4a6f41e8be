// Which outlines a linked text's line wraps around, and real text laid out
// around them through the wrapping container.
#include "TestSupport.h"
#include "WrapShapes.h"
#include "WrapSide.h"

#include "base/CFTComponentsInterface.h"
#include "foundation/CDDWrappingPath.h"
#include "foundation/ComponentsWrapOutlineSource.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/components/TextWrapPaths.h"
#include "text/CCTextExtContainer.h"

#include "platform/text/Font.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextStorage.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <map>
#include <memory>
#include <numbers>

using namespace sw::test;

namespace {

// Request angles are in radians. Half of this value is the quarter turn in testBox_data, and the
// whole of it is the half turn.
constexpr double kStraightAngle = std::numbers::pi;

using Side = WrapSide;

// The components named by a test, bottom to top.
struct WrapScene
{
    // The order of the calls is the stacking order, so it also fixes the index by which a test
    // names its text. Inserting a component in the middle shifts the indices after it.
    void add(const QString& name, const QPainterPath& outline, textWrap wrap, int classID = 1)
    {
        // Each obstacle lives on the heap, so its address stays the same when the vector grows or
        // the scene is moved. The name map and the lists handed out depend on that, as both hold
        // plain pointers.
        owned.push_back(std::make_unique<WrapObstacle>(outline, wrap, classID));
        names[owned.back().get()] = name;
    }
    // The pointers are borrowed: they are valid only as long as the scene lives.
    std::vector<CFTComponent*> list() const
    {
        std::vector<CFTComponent*> result;
        for (const auto& component : owned)
            result.push_back(component.get());
        return result;
    }
    // The names of the components whose outlines these are.
    QString namesOf(const std::vector<CDDWrappingPath*>& paths) const
    {
        // The names come out in the order of the paths, not of the scene, so comparing the joined
        // string also checks the order of the answer. A path that belongs to no component adds no
        // name.
        QStringList found;
        for (CDDWrappingPath* path : paths) {
            for (const auto& component : owned) {
                // A path is recognised by its address. This needs GetPathForTextWrap to hand out
                // the same object at each call, as a fresh copy would match nothing.
                if (component->GetPathForTextWrap(nullptr) == path)
                    found << names.at(component.get());
            }
        }
        return found.join(QLatin1Char(' '));
    }

    std::vector<std::unique_ptr<WrapObstacle>> owned;
    std::map<const CFTComponent*, QString> names;
};

// Near the line (0, 0, 300, 14) unless said.
WrapScene sideScene()
{
    // The indices run from "below" 0, "text" 1, "A" 2 and "other-text" 3 up to "touching" 7 and
    // "E" 8. The rows of pathsAbove_data count on these positions.
    WrapScene scene;
    // Covers x 10 to 60 and y -10 to 20, so it does overlap the line. Only its place under the
    // text keeps it out of the answers.
    scene.add(QStringLiteral("below"), rectOutline(10, -10, 50, 30), kWrapTextOnRight);
    scene.add(QStringLiteral("text"), rectOutline(0, 0, 300, 200), kWrapTextOnLeft,
              ComponentClass::kLinkedText);
    scene.add(QStringLiteral("A"), rectOutline(200, -10, 50, 30), kWrapTextOnLeft);
    scene.add(QStringLiteral("other-text"), rectOutline(0, 0, 300, 100), kWrapTextOnLeft,
              ComponentClass::kLinkedText);
    // Overlaps the line and lies above the text, so the mode alone rules it out.
    scene.add(QStringLiteral("none"), rectOutline(100, -10, 50, 30), kWrapNone);
    // Out of reach of the unmoved line; a request moved by (1000, 1000) meets it.
    scene.add(QStringLiteral("far"), rectOutline(1000, 1000, 50, 30), kWrapNoTextBeside);
    scene.add(QStringLiteral("D"), ellipseOutline(QPointF(150, 7), 30, 20), kWrapLargerSide);
    // Its top edge at y 14 is the bottom edge of the line. They share an edge but no area, which
    // must not count as a hit.
    scene.add(QStringLiteral("touching"), rectOutline(0, 14, 50, 30), kWrapTextOnRight);
    scene.add(QStringLiteral("E"), starOutline(QPointF(20, 0), 20, 8, 5), kWrapTextOnRight);
    return scene;
}

} // namespace

class TestTextWrapPaths : public QObject
{
    Q_OBJECT
private slots:
    void testBox_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QPointF>("move");
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<double>("angle");
        QTest::addColumn<QRectF>("box");
        QTest::newRow("moved") << QRectF(0, 0, 300, 14) << QPointF(10, 20) << QPointF() << 0.0
                               << QRectF(10, 20, 300, 14);
        // The half extents 50 and 10 swap around the centre (50, 10): x runs from 40 to 60 and y
        // from -40 to 60.
        QTest::newRow("turned a quarter about its centre")
            << QRectF(0, 0, 100, 20) << QPointF() << QPointF(50, 10) << kStraightAngle / 2
            << QRectF(40, -40, 20, 100);
        // Shows the order of the steps. Moved first, the rectangle spans 100 to 200 by 100 to 120,
        // and half a turn about (100, 100) takes it to 0 to 100 by 80 to 100. Turning first and
        // then moving would give 200 to 300 by 280 to 300.
        QTest::newRow("moved, then turned about the frame's centre")
            << QRectF(0, 0, 100, 20) << QPointF(100, 100) << QPointF(100, 100) << kStraightAngle
            << QRectF(0, 80, 100, 20);
        // Neither 0.1 nor 10.1 is exact in binary, so rounding to float changes them. The right
        // edge is the rounded 10.1 itself, not the rounded left edge plus ten.
        QTest::newRow("single precision")
            << QRectF(0.1, 0.2, 10, 10) << QPointF() << QPointF() << 0.0
            << QRectF(QPointF(float(0.1), float(0.2)), QPointF(float(10.1), float(10.2)));
    }
    void testBox()
    {
        QFETCH(QRectF, rect);
        QFETCH(QPointF, move);
        QFETCH(QPointF, centre);
        QFETCH(double, angle);
        QFETCH(QRectF, box);
        const QRectF answer = textWrapTestBox({.rect = rect,
                                               .dx = move.x(),
                                               .dy = move.y(),
                                               .cx = centre.x(),
                                               .cy = centre.y(),
                                               .angle = angle});
        // QRectF stores a width and a height, so right() and bottom() are sums that can carry a
        // tiny double error. Comparing as floats drops it.
        QCOMPARE(float(answer.left()), float(box.left()));
        QCOMPARE(float(answer.top()), float(box.top()));
        QCOMPARE(float(answer.right()), float(box.right()));
        QCOMPARE(float(answer.bottom()), float(box.bottom()));
        // Each edge is a float.
        for (const double edge : {answer.left(), answer.top(), answer.right(), answer.bottom()})
            QCOMPARE(edge, double(float(edge)));
    }

    // Above the text, top down; never a linked text, an outline of mode 3, one
    // below the text or one whose bounds miss (or only touch) the test box.
    void pathsAbove_data()
    {
        QTest::addColumn<int>("textIndex");
        QTest::addColumn<QPointF>("move");
        QTest::addColumn<int>("wrap");
        QTest::addColumn<QString>("paths");
        // The answer runs from the top down, the reverse of the order in which sideScene adds
        // them.
        QTest::newRow("any mode") << 1 << QPointF() << int(kWrapAny) << QStringLiteral("E D A");
        QTest::newRow("mode 0") << 1 << QPointF() << int(kWrapTextOnLeft) << QStringLiteral("A");
        QTest::newRow("mode 1") << 1 << QPointF() << int(kWrapTextOnRight) << QStringLiteral("E");
        QTest::newRow("mode 4") << 1 << QPointF() << int(kWrapLargerSide) << QStringLiteral("D");
        // The outline "none" has just this mode and overlaps the line, yet asking for the mode
        // does not bring it back.
        QTest::newRow("mode 3 asked") << 1 << QPointF() << int(kWrapNone) << QString();
        // The box becomes 1000 to 1300 by 1000 to 1014, which meets "far" and leaves the outlines
        // near the origin behind.
        QTest::newRow("moved onto a far outline")
            << 1 << QPointF(1000, 1000) << int(kWrapAny) << QStringLiteral("far");
        // Seen from index 3, "A" at index 2 lies below and drops out.
        QTest::newRow("the other linked text asks")
            << 3 << QPointF() << int(kWrapAny) << QStringLiteral("E D");
        QTest::newRow("the text on top") << 8 << QPointF() << int(kWrapAny) << QString();
        // The scene has nine components, so 9 is one past the last index. The answer is then
        // empty.
        QTest::newRow("no text in the list") << 9 << QPointF() << int(kWrapAny) << QString();
    }
    void pathsAbove()
    {
        QFETCH(int, textIndex);
        QFETCH(QPointF, move);
        QFETCH(int, wrap);
        QFETCH(QString, paths);
        // The scene has to outlive the answers, which point at outlines reached through its
        // components.
        const WrapScene scene = sideScene();
        const TextWrapRequest request{
            .rect = QRectF(0, 0, 300, 14), .dx = move.x(), .dy = move.y(), .wrap = textWrap(wrap)};
        const auto answer = textWrapPathsAbove(scene.list(), std::size_t(textIndex), request, nullptr);
        QCOMPARE(scene.namesOf(answer), paths);
        // The components' own cached outlines, the same at the next question.
        QCOMPARE(textWrapPathsAbove(scene.list(), std::size_t(textIndex), request, nullptr), answer);
    }

    // Real text laid out in a frame over a disc label: to the right of the centre
    // hole, to the left of an ellipse and to the right of a star near the frame's
    // left edge; no line lies over an outline.
    void textFlowsAroundOutlines()
    {
        WrapScene scene;
        scene.add(QStringLiteral("text"), rectOutline(20, 20, 320, 320), kWrapTextOnLeft,
                  ComponentClass::kLinkedText);
        scene.add(QStringLiteral("hole"), ellipseOutline(QPointF(180, 180), 50, 50), kWrapTextOnRight);
        scene.add(QStringLiteral("ellipse"), ellipseOutline(QPointF(300, 80), 60, 40), kWrapTextOnLeft);
        scene.add(QStringLiteral("star"), starOutline(QPointF(60, 290), 45, 20, 5), kWrapLargerSide);
        Side side;
        side.list = scene.list();
        // The text is at the bottom, so the three shapes all lie above it and can push its lines
        // aside.
        side.textIndex = 0;
        // The source is given the address of side, and the container below the address of the
        // source. Declaring them in this order keeps each alive until its user is gone.
        const ComponentsWrapOutlineSource source(&side);

        sw::TextAttributes look;
        look.setFont(sw::Font(QStringLiteral("DejaVuSans"), 10));
        QString words;
        // The sentence is 74 characters long, so it is added 55 times and gives 4070 characters,
        // text for many lines down the frame.
        while (words.size() < 4000)
            words +=
                QStringLiteral("Text runs beside the outlines of the shapes above it and never over them. ");
        sw::LayoutManager layout;
        layout.setTextStorage(std::make_shared<sw::TextStorage>(sw::AttributedString(words, look)));
        CCTextExtContainer container(QSizeF(320, 320), &source);
        // The outlines are in element coordinates, while lines are laid out from the container's
        // own corner. This origin ties the two together and has to match the corner of the text's
        // frame.
        container.setOriginX(20);
        container.setOriginY(20);
        layout.addTextContainer(&container);
        const QList<sw::LineFragment> lines = layout.lineFragments(&container);
        // With few or no lines the checks in the loop below would pass without having tested much.
        QVERIFY(lines.size() > 15);

        // Staying clear of the outlines is not enough, since text that avoided the whole area
        // would do that too. Each flag asks for at least one line that really runs beside its
        // shape.
        bool besideHole = false, besideEllipse = false, besideStar = false;
        for (const sw::LineFragment& line : lines) {
            const QRectF onElement = line.rect.translated(20, 20);
            for (const auto& component : scene.owned) {
                if (component->getClassID() == ComponentClass::kLinkedText)
                    continue;
                // The outline as it was walked: flattened.
                QPainterPath walked;
                // The polygon cuts slightly inside a convex curve. A line allowed to reach the
                // polygon could overlap the true curve by a hair, so the check uses the polygon.
                for (const QPolygonF& polygon : component->outline.toSubpathPolygons())
                    walked.addPolygon(polygon);
                // The line is shrunk by a hundredth on each side, so that one ending exactly at an
                // outline does not count as lying over it.
                QVERIFY2(!walked.intersects(onElement.adjusted(0.01, 0.01, -0.01, -0.01)),
                         qPrintable(scene.names.at(component.get()) + QStringLiteral(" under a line at y ") +
                                    QString::number(onElement.y())));
            }
            // The disc is widest at its centre height, where its right edge is 180 + 50 = 230.
            // Only a line crossing y 180 has to start there or further right.
            besideHole |= onElement.left() >= 230 - 0.01 && onElement.top() < 180 && onElement.bottom() > 180;
            // The left tip of the ellipse is at 300 - 60 = 240, at height 80.
            besideEllipse |=
                onElement.right() <= 240 + 0.01 && onElement.top() < 80 && onElement.bottom() > 80;
            // The frame runs from x 20 to 340 and the star is centred at 60, so the larger side is
            // the right one. A line crossing its centre height has to start at or beyond that
            // centre.
            besideStar |= onElement.left() >= 60 && onElement.top() < 290 && onElement.bottom() > 290;
        }
        QVERIFY(besideHole);
        QVERIFY(besideEllipse);
        QVERIFY(besideStar);

        // For the eye: build/tests/wrapped-text.png.
        QImage image(720, 720, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The page is 360 points wide and high, the frame plus 20 on each side, which fills the
        // 720 pixels at this scale.
        painter.scale(2, 2);
        painter.setPen(QPen(Qt::lightGray, 0.5));
        painter.drawRect(QRectF(20, 20, 320, 320));
        // The shapes are filled before the text is drawn, so a line that did run over one would
        // stay visible.
        for (const auto& component : scene.owned) {
            if (component->getClassID() != ComponentClass::kLinkedText)
                painter.fillPath(component->outline, QColor(200, 220, 255));
        }
        // The offset is the container's origin once more, so the glyphs land where the line
        // rectangles were checked.
        layout.draw(&painter, layout.characterRangeForTextContainer(&container), QPointF(20, 20));
        painter.end();
        const QString file = QCoreApplication::applicationDirPath() + QStringLiteral("/wrapped-text.png");
        QVERIFY(image.save(file));
        qInfo("drawn to %s", qPrintable(file));
    }
};

SW_TEST(TestTextWrapPaths)
#include "tst_textwrappaths.moc"
