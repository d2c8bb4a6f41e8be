// The tool palette: its six cells, the background each cell shows by shape,
// highlight and state, tracking a press to its release, and what it paints.
#include "TestSupport.h"
#include "app/CModeCell.h"
#include "app/CRadioMode.h"
#include "platform/Resources.h"
#include "platform/picture/ImageRegistry.h"
#include "platform/ui/ActionRouter.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

using sw::ActionRouter;

namespace {

// Stands in as the application controller and records each mode message that reaches it, in order.
// Q_INVOKABLE lets the methods be called by name, and the names are the cells' action strings
// without the colon: "circleMode:" arrives at circleMode.
class Canvas : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void selectMode(QObject*) { calls << QStringLiteral("selectMode"); }
    Q_INVOKABLE void circleMode(QObject*) { calls << QStringLiteral("circleMode"); }
    Q_INVOKABLE void separatorMode(QObject*) { calls << QStringLiteral("separatorMode"); }
    QStringList calls;
};

QImage paint(CRadioMode& palette)
{
    QImage image(palette.size(), QImage::Format_ARGB32);
    // Fills first because rendering covers only what the palette paints: the flags leave out
    // DrawWindowBackground, so pixels no cell touches stay white.
    image.fill(Qt::white);
    palette.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// How blue a cell's background is, left of its icon.
int blueness(const QImage& image, int column)
{
    // Grey or white gives 0, since blue and red are equal there; a blue tint gives a positive
    // number. Column 3 is sampled at x = 3 * 32 + 4 = 100.
    const QRgb pixel = image.pixel(column * CRadioMode::kCellSize + 4, 16);
    return qBlue(pixel) - qRed(pixel);
}

} // namespace

// Checks the palette from the single cell outwards: the background name a cell derives from its
// tag, highlight and state, then selection by tag, then real mouse events, and last the rendered
// pixels. Tests that expect or rule out a message register a Canvas with the shared ActionRouter
// and reset it at the end.
class TestToolPalette : public QObject
{
    Q_OBJECT

private slots:
    void cells()
    {
        CRadioMode palette;
        QCOMPARE(palette.size(), QSize(192, 32));
        QCOMPARE(palette.numberOfColumns(), 6);
        const QStringList icons = {"arrow", "T_box", "circle_txt", "box", "circle", "line"};
        // Tags are not column numbers: tag 2 is column 3 and tag 15 is column 4. Since -1 is a
        // real tag, the line cell's, it cannot also mean "nothing selected".
        const QList<int> tags = {0, 6, 7, 2, 15, -1};
        const QStringList actions = {
            "selectMode:", "textExtMode:", "circleTextMode:", "fieldMode:", "circleMode:", "separatorMode:"};
        const QStringList tips = {"Selection", "Extended Text", "Circle Text", "Rectangle", "Circle", "Line"};
        for (int c = 0; c < 6; ++c) {
            const CModeCell& cell = palette.cellAtColumn(c);
            QCOMPARE(cell.imageName(), icons[c]);
            QCOMPARE(cell.tag(), tags[c]);
            QCOMPARE(cell.action(), actions[c]);
            QCOMPARE(cell.toolTip(), tips[c]);
        }
    }

    // The name is a shape and a suffix. Tag 0 gives left, -1 gives right and others mid; the
    // suffix is s2b when on, mouse when highlighted, both joined when both hold, and normal when
    // neither does.
    void backgroundName_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<bool>("highlighted");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("name");
        QTest::newRow("left, normal") << 0 << false << false << "left_normal";
        QTest::newRow("left, pressed") << 0 << true << false << "left_mouse";
        QTest::newRow("middle, selected") << 15 << false << true << "mid_s2b";
        QTest::newRow("middle, selected and pressed") << 7 << true << true << "mid_s2b_mouse";
        QTest::newRow("middle, pressed") << 15 << true << false << "mid_mouse";
        QTest::newRow("right, selected") << -1 << false << true << "right_s2b";
        QTest::newRow("right, normal") << -1 << false << false << "right_normal";
        QTest::newRow("any other tag is the middle") << 42 << false << false << "mid_normal";
    }
    void backgroundName()
    {
        QFETCH(int, tag);
        QFETCH(bool, highlighted);
        QFETCH(bool, on);
        QFETCH(QString, name);
        // The same icon name serves every row, so the shape can come only from the tag.
        CModeCell cell(QStringLiteral("circle"));
        cell.setTag(tag);
        cell.setHighlighted(highlighted);
        cell.setState(on);
        QCOMPARE(cell.getFileName(), name);
    }

    void selectingByTag()
    {
        CRadioMode palette;
        // Starts at a value no cell has, so the -1 below must have been written by selectedTag.
        int tag = 99;
        QVERIFY(palette.selectCellWithTag(-1));
        QVERIFY(palette.selectedTag(&tag));
        QCOMPARE(tag, -1);
        // No cell has tag 8. The failed call also drops the earlier selection, which is why
        // selectedTag reports false next.
        QVERIFY(!palette.selectCellWithTag(8));
        QVERIFY(!palette.selectedTag(&tag));
    }

    void pressReleaseSendsAndClears()
    {
        Canvas canvas;
        ActionRouter::setApplicationController(&canvas);
        CRadioMode palette;
        // Selected beforehand so that the press shows both effects at once, s2b and mouse, and the
        // release has a selection to clear.
        palette.selectCellWithTag(15);
        const QPoint circle = palette.cellFrame(4).center();
        QTest::mousePress(&palette, Qt::LeftButton, {}, circle);
        QCOMPARE(palette.cellAtColumn(4).getFileName(), QStringLiteral("mid_s2b_mouse"));
        QTest::mouseRelease(&palette, Qt::LeftButton, {}, circle);
        // Exactly one entry: the press sends nothing and the release sends once.
        QCOMPARE(canvas.calls, QStringList{QStringLiteral("circleMode")});
        int tag = 0;
        QVERIFY(!palette.selectedTag(&tag));
        QCOMPARE(palette.cellAtColumn(4).getFileName(), QStringLiteral("mid_normal"));
        // The router is shared by all tests, so it is reset while the canvas still exists.
        ActionRouter::reset();
    }

    void draggingOffKeepsTrackingAndReleasingElsewhereSendsNothing()
    {
        Canvas canvas;
        ActionRouter::setApplicationController(&canvas);
        CRadioMode palette;
        palette.show();
        QVERIFY(QTest::qWaitForWindowExposed(&palette));
        palette.selectCellWithTag(0);
        const QPoint line = palette.cellFrame(5).center();
        QTest::mousePress(&palette, Qt::LeftButton, {}, line);
        QCOMPARE(palette.cellAtColumn(5).getFileName(), QStringLiteral("right_mouse"));
        // A move changes no button, hence NoButton, but the left one is still held, hence
        // LeftButton in the held set. The point (40, 60) lies below the palette, which is 32 high.
        QMouseEvent away(QEvent::MouseMove, QPointF(40, 60), palette.mapToGlobal(QPointF(40, 60)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&palette, &away);
        QCOMPARE(palette.cellAtColumn(5).getFileName(), QStringLiteral("right_normal"));
        QMouseEvent back(QEvent::MouseMove, QPointF(line), palette.mapToGlobal(QPointF(line)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&palette, &back);
        QCOMPARE(palette.cellAtColumn(5).getFileName(), QStringLiteral("right_mouse"));
        // The last move was back over the cell, so the position of the release itself decides that
        // no action goes out.
        QTest::mouseRelease(&palette, Qt::LeftButton, {}, QPoint(40, 60));
        QVERIFY(canvas.calls.isEmpty());
        int tag = 0;
        // Tag 0 was selected before the press; tracking clears that selection even when nothing is
        // sent.
        QVERIFY(!palette.selectedTag(&tag));
        ActionRouter::reset();
    }

    void paintsEachStateBackground()
    {
        CRadioMode palette;
        QImage image = paint(palette);
        for (int c = 0; c < 6; ++c)
            QVERIFY2(blueness(image, c) < 20, qPrintable(QString::number(c)));
        // Tag 2 belongs to column 3, so that cell turns blue while its neighbour, column 2, stays
        // neutral.
        palette.selectCellWithTag(2);
        image = paint(palette);
        QVERIFY(blueness(image, 3) > 40);
        QVERIFY(blueness(image, 2) < 20);
        // Held down: darker than at rest.
        const int restGray = qGray(image.pixel(4, 16));
        QTest::mousePress(&palette, Qt::LeftButton, {}, palette.cellFrame(0).center());
        // Painted between press and release, as the pressed background shows only while the button
        // is down.
        image = paint(palette);
        QVERIFY(qGray(image.pixel(4, 16)) < restGray);
        // Far outside the 192 by 32 palette, so tracking ends without an action.
        QTest::mouseRelease(&palette, Qt::LeftButton, {}, QPoint(300, 300));
        // The icon sits centred over the background: the arrow's ink at the middle of the first cell.
        palette.deselectAllCells();
        image = paint(palette);
        QVERIFY(qGray(image.pixel(16, 14)) < 100);
    }

    void missingBackgroundLeavesTheCellBlank()
    {
        QTemporaryDir empty;
        const QString root = sw::Resources::root();
        sw::Resources::setRoot(empty.path());
        // Reset after each change of root, so that pictures found under one root do not serve for
        // the other.
        sw::ImageRegistry::reset();
        CRadioMode palette;
        const QImage image = paint(palette);
        // Restored before the pixels are compared: a failing QCOMPARE returns at once and would
        // leave later tests with the empty root.
        sw::Resources::setRoot(root);
        sw::ImageRegistry::reset();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(image.pixel(x, y), QColor(Qt::white).rgb());
    }
};

SW_TEST(TestToolPalette)
#include "tst_toolpalette.moc"
