// What the disc view draws into the canvas's painter: the back list, then the
// front list over it (the back list alone while the background is edited),
// borders by selection in the back list and by the document's flag in the
// front list, the highlighted component marked, and the snap lines shown now;
// a linked text wraps round a component above it on screen as in print.
#include "DiscViewScene.h"
#include "InkTesting.h"
#include "TestSupport.h"
#include "WrapShapes.h"
#include "WrapSide.h"

#include "foundation/CCRenderingView.h"
#include "foundation/CDDDrawer.h"
#include "foundation/CDDTextBlock.h"
#include "kernel/components/CFTTextExt.h"
#include "platform/text/Font.h"
#include "platform/text/TextStorage.h"

#include <QImage>
#include <QPainter>

using viewtest::Scene;

namespace {

// Pixels per point in the test images. The helpers below multiply by it, so the tests can speak in
// points: the point (55, 55) is read at pixel (110, 110).
constexpr double kZoom = 2.0;

// Paints its rectangle in its colour and notes how the view asked it to draw.
class Probe : public CFTComponent
{
public:
    // The log is borrowed: the list must live as long as the probe may be drawn. Probes that share
    // one list leave their entries in drawing order.
    Probe(const QString& name, const QRectF& r, const QColor& colour, QStringList* log)
        : CFTComponent(r.x(), r.y(), r.width(), r.height()), name(name), colour(colour), log(log)
    {
    }
    // Turns the view's arguments into one log entry, so a comparison of the log checks which
    // components were drawn, in what order and with which flags. The last flag is ignored.
    void Draw(CDDDrawer* drawer, bool border, const CFTComponentsInterface* components, bool current,
              bool) override
    {
        QString entry = name;
        if (border)
            entry += QStringLiteral(" border");
        if (current)
            entry += QStringLiteral(" highlighted");
        // No expected log holds this suffix, so a scale other than the zoom or a missing
        // components interface fails the comparison and names the cause in its message.
        if (drawer->m_dScale != kZoom || !components)
            entry += QStringLiteral(" unscaled or without the view");
        *log << entry;
        // Filled in points. In drawn() the painter carries the zoom already, so multiplying by
        // m_dScale here would enlarge the rectangle twice.
        drawer->painter()->fillRect(QRectF(mdOriginX, mdOriginY, mdSizeX, mdSizeY), colour);
    }
    QString name;
    QColor colour;
    QStringList* log;
};

// The view drawn at the zoom into an image of the size (points), white unless said.
QImage drawn(CFTCDView& view, QSizeF points = {120, 120}, const QColor& background = Qt::white)
{
    QImage image(int(points.width() * kZoom), int(points.height() * kZoom), QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels, so it must be filled before any of them is compared.
    image.fill(background);
    QPainter painter(&image);
    painter.scale(kZoom, kZoom);
    // The painter is local to this function, so the view holds it just for the draw and gets null
    // back before it is destroyed.
    view.setPainter(&painter);
    // A rectangle without size asks for everything, which the "empty rectangle" row further down
    // pins.
    view.Draw(0, 0, 0, 0);
    view.setPainter(nullptr);
    return image;
}

// Masks the alpha byte away: QImage::pixel() answers 0xAARRGGBB, while the rows state plain
// 0xRRGGBB colours.
QRgb at(const QImage& image, double x, double y)
{
    return image.pixel(int(x * kZoom), int(y * kZoom)) & 0xffffff;
}

// Whether a snap-line blue shows inside the rectangle (points).
bool blueIn(const QImage& image, const QRectF& r)
{
    // Both ends are read, so a strip from 49 to 51 points covers pixels 98 to 102. The rectangle
    // must lie inside the image, because pixelColor() has no valid answer outside it.
    for (int y = int(r.top() * kZoom); y <= int(r.bottom() * kZoom); ++y) {
        for (int x = int(r.left() * kZoom); x <= int(r.right() * kZoom); ++x) {
            const QColor c = image.pixelColor(x, y);
            // White fails on its red and green of 255; the limits still accept a line blended
            // slightly with the background.
            if (c.blue() > 200 && c.red() < 100 && c.green() < 100)
                return true;
        }
    }
    return false;
}

// Fixes the shared helper's scale at kZoom, so its rectangles are in points like those of at() and
// blueIn().
bool inked(const QImage& image, const QRectF& r)
{
    return sw::test::inked(image, r, kZoom);
}

} // namespace

class TestDiscViewDrawing : public QObject
{
    Q_OBJECT
private slots:
    void lists_data()
    {
        QTest::addColumn<bool>("editBackground");
        QTest::addColumn<bool>("borders");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("highlighted");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QRgb>("overlap"); // where the back and the front component overlap
        QTest::addColumn<QRgb>("frontOnly");
        const QRgb red = 0xff0000, green = 0x00ff00, white = 0xffffff;
        // The back spans 10 to 70 and the front 40 to 100 both ways, so (55, 55) lies in both and
        // (90, 90) in the front alone. Green at the first point means that the front was painted
        // later.
        QTest::newRow("front over back, borders on") << false << true << QStringList() << QString()
                                                     << QStringList{"back", "front border"} << green << green;
        // Both are selected and the flag is off: the back has a border because of its selection,
        // the front has none in spite of it.
        QTest::newRow("borders off: the back by its selection")
            << false << false << QStringList{"back", "front"} << QString()
            << QStringList{"back border", "front"} << green << green;
        QTest::newRow("the highlighted component")
            << false << false << QStringList() << "front" << QStringList{"back", "front highlighted"} << green
            << green;
        // The flag is on, yet the back gets no border, as it is not selected. The front is not
        // drawn, so (90, 90) keeps the white of the image.
        QTest::newRow("edit background: the back list only")
            << true << true << QStringList() << QString() << QStringList{"back"} << red << white;
        QTest::newRow("edit background, the back selected")
            << true << true << QStringList{"back"} << QString() << QStringList{"back border"} << red << white;
    }
    void lists()
    {
        QFETCH(bool, editBackground);
        QFETCH(bool, borders);
        QFETCH(QStringList, selected);
        QFETCH(QString, highlighted);
        QFETCH(QStringList, log);
        QFETCH(QRgb, overlap);
        QFETCH(QRgb, frontOnly);
        Scene scene(118, 118, kDocumentDiscLabel);
        QStringList drawnLog;
        auto* back = scene.add(new Probe("back", QRectF(10, 10, 60, 60), Qt::red, &drawnLog), true);
        auto* front = scene.add(new Probe("front", QRectF(40, 40, 60, 60), Qt::green, &drawnLog));
        CFTCDView& view = scene.view;
        view.mZoom = kZoom;
        view.mEditBackgroundMode = editBackground;
        scene.controller.m_bShowObjectBorders = borders;
        for (const QString& name : selected)
            view.select(name == "back" ? static_cast<CFTComponent*>(back) : front);
        // A row without a name passes null, which marks no component.
        view.mHighlightedComponent = highlighted == "front" ? front : nullptr;

        const QImage image = drawn(view);
        QCOMPARE(drawnLog, log);
        // Only the back covers this point, so it is red in every row, whichever lists are drawn.
        QCOMPARE(at(image, 20, 20), QRgb(0xff0000));
        QCOMPARE(at(image, 55, 55), overlap);
        QCOMPARE(at(image, 90, 90), frontOnly);
    }

    void onlyWhatMayPaintIntoTheRectangleIsDrawn_data()
    {
        QTest::addColumn<QRectF>("region");
        QTest::addColumn<bool>("shadowed");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("empty rectangle: everything") << QRectF() << false << QStringList{"left", "right"};
        // The probes span x from 10 to 40 and from 70 to 100, so each half reaches just one of
        // them.
        QTest::newRow("left half") << QRectF(0, 0, 50, 118) << false << QStringList{"left"};
        QTest::newRow("right half") << QRectF(60, 0, 58, 118) << false << QStringList{"right"};
        // The region begins 3 points right of the left probe's edge at 40, and the probe is still
        // expected: the view must leave some slack round a component's bounds when it decides what
        // to skip.
        QTest::newRow("just past the left one's edge")
            << QRectF(43, 0, 5, 118) << false << QStringList{"left"};
        // Both probes end at y 90, so a region from y 100 is beyond that slack and nothing is
        // drawn unless a shadow reaches down to it.
        QTest::newRow("clear of both") << QRectF(0, 100, 118, 18) << false << QStringList();
        // The left one's shadow falls 10 points off with a blur of 10.
        QTest::newRow("reached by the shadow") << QRectF(0, 100, 118, 18) << true << QStringList{"left"};
    }
    void onlyWhatMayPaintIntoTheRectangleIsDrawn()
    {
        QFETCH(QRectF, region);
        QFETCH(bool, shadowed);
        QFETCH(QStringList, log);
        Scene scene(118, 118, kDocumentDiscLabel);
        QStringList drawnLog;
        auto* left = scene.add(new Probe("left", QRectF(10, 10, 30, 80), Qt::red, &drawnLog));
        scene.add(new Probe("right", QRectF(70, 10, 30, 80), Qt::green, &drawnLog));
        left->SetHasShadow(shadowed);
        scene.controller.m_bShowObjectBorders = false;
        CFTCDView& view = scene.view;
        view.mZoom = kZoom;
        // Neither filled nor scaled, because this test reads the log and not the pixels.
        QImage image(240, 240, QImage::Format_ARGB32);
        QPainter painter(&image);
        view.setPainter(&painter);
        view.Draw(region.x(), region.y(), region.width(), region.height());
        view.setPainter(nullptr);
        QCOMPARE(drawnLog, log);
    }

    void snapLines_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<bool>("horizontal");
        QTest::newRow("none") << false << false;
        QTest::newRow("vertical") << true << false;
        QTest::newRow("horizontal") << false << true;
        QTest::newRow("both") << true << true;
    }
    void snapLines()
    {
        QFETCH(bool, vertical);
        QFETCH(bool, horizontal);
        Scene scene;
        CFTCDView& view = scene.view;
        view.mZoom = kZoom;
        view.mVerticalSnapShown = vertical;
        view.mHorizontalSnapShown = horizontal;
        // Shown before, not now: not drawn.
        view.mVerticalSnapShownBefore = view.mHorizontalSnapShownBefore = true;
        // The vertical line runs at x 50 from y 10 to 90, the horizontal one at y 100 from x 20 to
        // 80. They do not touch, so each can be looked for without finding the other.
        view.mVerticalSnapX = 50;
        view.mVerticalSnapTop = 10;
        view.mVerticalSnapBottom = 90;
        view.mHorizontalSnapY = 100;
        view.mHorizontalSnapLeft = 20;
        view.mHorizontalSnapRight = 80;
        const QImage image = drawn(view);
        QCOMPARE(blueIn(image, QRectF(49, 10, 2, 80)), vertical);
        QCOMPARE(blueIn(image, QRectF(20, 99, 60, 2)), horizontal);
        // This strip stops at y 97, because the horizontal line passes x 49 to 51 at y 100 and
        // would be found by a longer one.
        QVERIFY(!blueIn(image, QRectF(49, 92, 2, 5)));  // the vertical line ends at its bottom
        QVERIFY(!blueIn(image, QRectF(85, 99, 10, 2))); // the horizontal one at its right
    }

    // A linked text frame shows its outline while a gesture moves, resizes or
    // turns it, borders off or not; the release ends the operation and the
    // outline goes with it.
    void releaseEndsTheOperationOutline_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QPointF>("press");
        QTest::addColumn<int>("operation");
        // The frame spans (20, 20) to (80, 60): (50, 40) is its middle and (80, 60) its
        // bottom-right corner. The same middle press moves or turns the text, depending on the
        // tool.
        QTest::newRow("move") << int(kToolSelect) << QPointF(50, 40) << ViewOper::kMoving;
        QTest::newRow("resize by the bottom-right handle")
            << int(kToolSelect) << QPointF(80, 60) << ViewOper::kResizing;
        QTest::newRow("turn about the hole") << int(kToolRotation) << QPointF(50, 40) << ViewOper::kRotating;
    }
    void releaseEndsTheOperationOutline()
    {
        QFETCH(int, tool);
        QFETCH(QPointF, press);
        QFETCH(int, operation);
        Scene scene(118, 118, kDocumentDiscLabel);
        scene.controller.m_bShowObjectBorders = false;
        auto* text = scene.add(new CFTTextExt);
        text->InitWithOneTextBlockHavingOrigin({.x = 20, .y = 20, .width = 60, .height = 40});
        CFTCDView& view = scene.view;
        view.mZoom = kZoom;
        view.mToolMode = tool;
        view.select(text);
        const QRectF all(0, 0, 118, 118);
        // The text is empty and the borders are off, so nothing may show although the text is
        // selected: Draw() itself paints no selection knobs. The transparent background makes the
        // outline the one thing that can leave ink.
        QVERIFY(!inked(drawn(view, all.size(), Qt::transparent), all));

        view.MouseLDown(press.x(), press.y(), 0);
        view.MouseMove(press.x() + 6, press.y() + 9, 0);
        // Checked between press and release, so that an outline found below is known to belong to
        // the gesture which the row names.
        QCOMPARE(view.mOperation, operation);
        QVERIFY(inked(drawn(view, all.size(), Qt::transparent), all));
        view.MouseUp(press.x() + 6, press.y() + 9, 0);
        QVERIFY(!inked(drawn(view, all.size(), Qt::transparent), all));
    }

    // A band above a linked text that no text may run beside keeps the text
    // out of it, drawn by the view (screen) and by the element (print).
    void textWrapsRoundComponentsAbove_data()
    {
        QTest::addColumn<bool>("print");
        QTest::newRow("screen") << false;
        QTest::newRow("print") << true;
    }
    void textWrapsRoundComponentsAbove()
    {
        QFETCH(bool, print);
        Scene scene(300, 100);
        scene.controller.m_bShowObjectBorders = false;
        // The band covers the whole width from y 35 to 59. It leaves the frame 25 points above it
        // and 31 below, each with room for lines of the 10-point font.
        const QRectF frame(10, 10, 280, 80), band(0, 35, 300, 24);
        auto* text = new CFTTextExt;
        text->InitWithOneTextBlockHavingOrigin(
            {.x = frame.x(), .y = frame.y(), .width = frame.width(), .height = frame.height()});
        sw::TextAttributes look;
        look.setFont(sw::Font(QStringLiteral("DejaVuSans"), 10));
        text->GetTextBlock()->getContents()->setAttributedString(sw::AttributedString(
            QStringLiteral("Words keep clear of the band above them. ").repeated(20), look));
        // The text goes in first and the obstacle after it, which puts the obstacle above the
        // text. A text does not wrap round what lies below it.
        scene.add(text);
        scene.add(new sw::test::WrapObstacle(
            sw::test::rectOutline(band.x(), band.y(), band.width(), band.height()), kWrapNoTextBeside));

        QImage image;
        if (print) {
            // Renders the design element without the scene's view, so the element itself has to
            // answer which outlines the text meets.
            CCRenderingView printed(QRectF(0, 0, 300, 100), scene.element, 0);
            printed.rectForPage(1);
            image = printed.image(kZoom).convertToFormat(QImage::Format_ARGB32);
        } else {
            scene.view.mZoom = kZoom;
            image = drawn(scene.view, {300, 100}, Qt::transparent);
        }
        // Ink on both sides of the band shows that the text went on after it; a text that stopped
        // at the band would pass the last check as well.
        QVERIFY(inked(image, QRectF(frame.x(), frame.y(), frame.width(), band.top() - frame.y())));
        QVERIFY(
            inked(image, QRectF(frame.x(), band.bottom(), frame.width(), frame.bottom() - band.bottom())));
        // The shared part runs from (10, 35) to (290, 59). One point is taken off each side, so
        // glyph edges that just touch the band do not count.
        QVERIFY(!inked(image, frame.intersected(band).adjusted(1, 1, -1, -1)));
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// below; the linker would miss the meta-object otherwise.
SW_TEST(TestDiscViewDrawing)
#include "tst_discviewdrawing.moc"
