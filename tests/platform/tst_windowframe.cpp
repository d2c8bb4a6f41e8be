// Stored window frames: the string form, the flip from bottom-up to top-down,
// and frames that would show on no screen; where a window opens: whole on the
// screen, a panel beside the window it serves, a window cascaded off another.
#include "TestSupport.h"
#include "platform/WindowFrame.h"
#include "platform/WindowPlacement.h"

#include <cstdlib>
#include <memory>

using sw::WindowFrame;
namespace WindowPlacement = sw::WindowPlacement;

namespace {
// The walk's screens, and document windows as drawn on them: the default frame and a larger one.
const QRect kScreen1280(0, 0, 1280, 800);
const QRect kScreen1600(0, 0, 1600, 1000);
const QRect kScreen1920(0, 0, 1920, 1080);
const QRect kDocument(56, 10, 856, 658);
// QRect takes x, y, width and height, so the right edge lies at 56 + 1305 = 1361. Panels beside
// this window are expected at 1367, which leaves a gap of 6.
const QRect kLargeDocument(56, 10, 1305, 952);
} // namespace

// The tests pass rectangles in and compare the rectangles that come out; no window is opened, so
// the results do not depend on the screens of the machine that runs them. Stored frames count y
// from the bottom of the desktop, the rectangles from its top.
class TestWindowFrame : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // The text expected back from toString(). For invalid input it is left empty and never
        // compared, as there is no frame to write.
        QTest::addColumn<QString>("written");
        QTest::newRow("stored form") << "57 336 854 636 0 0 1280 1002 " << true
                                     << "57 336 854 636 0 0 1280 1002 ";
        // The closing blank is optional when reading but is written again, so the text comes back
        // one character longer.
        QTest::newRow("no closing blank")
            << "2 123 760 621 0 0 1024 746" << true << "2 123 760 621 0 0 1024 746 ";
        // Reading accepts fractions and rounds each to the nearest whole: 924.4 becomes 924 and
        // 80.6 becomes 81.
        QTest::newRow("fractions round")
            << "924.4 80.6 201 309 0 0 1280 1002 " << true << "924 81 201 309 0 0 1280 1002 ";
        // Negative positions are valid, since a window may stand partly off its screen; only sizes
        // must be positive, as the rows for zero width and for no screen show.
        QTest::newRow("negative origin")
            << "-300 -20 400 300 0 0 1024 746 " << true << "-300 -20 400 300 0 0 1024 746 ";
        QTest::newRow("seven numbers") << "2 123 760 621 0 0 1024 " << false << "";
        QTest::newRow("nine numbers") << "2 123 760 621 0 0 1024 746 5" << false << "";
        QTest::newRow("word") << "2 123 wide 621 0 0 1024 746 " << false << "";
        QTest::newRow("zero width") << "2 123 0 621 0 0 1024 746 " << false << "";
        QTest::newRow("no screen") << "2 123 760 621 0 0 0 0 " << false << "";
        // This reads as a valid floating-point number but fits no int coordinate, so it has to be
        // refused before the conversion.
        QTest::newRow("huge") << "2 123 760 621 0 0 1e300 746 " << false << "";
        QTest::newRow("empty") << "" << false << "";
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, written);
        const auto frame = WindowFrame::parse(text);
        QCOMPARE(frame.has_value(), valid);
        if (frame)
            QCOMPARE(frame->toString(), written);
    }

    void placement_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<int>("desktopHeight");
        QTest::addColumn<QRect>("placed");
        // Expected answer of savedOnAnotherSize(), which is checked on the same frame and screens
        // as the placement.
        QTest::addColumn<bool>("anotherSize"); // of the screen it is placed on than of the one saved on
        const QList<QRect> narrow{QRect(0, 22, 1024, 746)};
        const QList<QRect> wide{QRect(0, 22, 1280, 1002)};
        // The flip takes the stored y and height from the desktop height: 768 - 123 - 621 = 24.
        QTest::newRow("narrow document, flipped")
            << "2 123 760 621 0 0 1024 746 " << narrow << 768 << QRect(2, 24, 760, 621) << false;
        QTest::newRow("narrow properties panel")
            << "766 196 214 546 0 0 1024 746 " << narrow << 768 << QRect(766, 26, 214, 546) << false;
        QTest::newRow("wide document")
            << "57 336 854 636 0 0 1280 1002 " << wide << 1024 << QRect(57, 52, 854, 636) << false;
        // The frame's top was 1002 - (336 + 636) = 30 below the top of its old area. The same 30
        // below this area's top at 22 gives 52. The size fits here, so it is kept although the
        // screen differs.
        QTest::newRow("wide frame on a narrow screen keeps its top offset")
            << "57 336 854 636 0 0 1280 1002 " << narrow << 768 << QRect(57, 52, 854, 636) << true;
        // The flip gives y = 768 - 100 - 300 = 368, which is on the screen and stays. Only x has
        // to move, to 1024 - 400 = 624, where the window's right edge meets the screen's.
        QTest::newRow("right of every screen: moved on")
            << "3000 100 400 300 0 0 1024 746 " << narrow << 768 << QRect(624, 368, 400, 300) << false;
        // The flipped y is 768 - 2000 - 300 = -1532, so the window is brought down to 22, the top
        // of the usable area and not of the desktop.
        QTest::newRow("above every screen: moved on")
            << "100 2000 400 300 0 0 1024 746 " << narrow << 768 << QRect(100, 22, 400, 300) << false;
        QTest::newRow("larger than the screen: shrunk")
            << "-5000 0 2000 900 0 0 1024 746 " << narrow << 768 << QRect(0, 22, 1024, 746) << false;
        // The window covers x 900 to 1300 on a screen that ends at 1024. The 124 pixels left of
        // its title strip are enough to take hold of, so it is not moved.
        QTest::newRow("partly off but title strip shown stays")
            << "900 100 400 300 0 0 1024 746 " << narrow << 768 << QRect(900, 368, 400, 300) << false;
        // The second screen's usable area starts at y = 168 and is 600 high. Its bottom lies at
        // 768, level with the first screen's, so its stored origin is 0 and the same flip applies.
        QTest::newRow("saved on the second screen, still there")
            << "1100 100 400 300 1024 0 800 600 "
            << QList<QRect>{QRect(0, 0, 1024, 768), QRect(1024, 168, 800, 600)} << 768
            << QRect(1100, 368, 400, 300) << false;
        const QList<QRect> small{QRect(0, 0, 1280, 800)};
        // The window stood nearer the right edge, 1920 - (1500 + 412) = 8 away from it. The same
        // distance here gives x = 1280 - 8 - 412 = 860, while the offset of 10 from the top is
        // kept.
        QTest::newRow("saved by the right edge of a larger screen: by this one's right edge")
            << "1500 490 412 580 0 0 1920 1080 " << small << 800 << QRect(860, 10, 412, 580) << true;
        // The bottom was the nearer edge with a distance of 20, so y = 800 - 20 - 300 = 480; x
        // stays 300, measured from the nearer left edge.
        QTest::newRow("saved near the bottom of a larger screen: near this one's bottom")
            << "300 20 400 300 0 0 1920 1080 " << small << 800 << QRect(300, 480, 400, 300) << true;
        // Neither side fits, so each shrinks by its own ratio and is cut to a whole number: 1300 *
        // 1280 / 1920 gives 866 and 900 * 800 / 1080 gives 666.
        QTest::newRow("saved larger than this screen: shrunk as the screen did")
            << "56 140 1300 900 0 0 1920 1080 " << small << 800 << QRect(56, 40, 866, 666) << true;
        // The height of 1010 alone is too large for 800, yet the width shrinks as well, from 1427
        // to 951. That leaves space at the right for panels.
        QTest::newRow("the document of a 1920 x 1080 session on 1280 x 800: room for the panels")
            << "39 40 1427 1010 0 0 1920 1080 " << small << 800 << QRect(39, 30, 951, 748) << true;
        // The offset from the top of the area is what counts: 768 - (123 + 621) = 24 below the old
        // top, and so 22 + 24 = 46 here. A plain flip would give 24.
        QTest::newRow("saved on this screen without its top bar: the same size")
            << "2 123 760 621 0 0 1024 768 " << narrow << 768 << QRect(2, 46, 760, 621) << false;
        // The stored x of 66 was 2 to the right of an area that began at 64; in an area that
        // begins at 0 it becomes 2.
        QTest::newRow("saved on this screen with a side bar: the same size")
            << "66 123 760 621 64 0 960 746 " << narrow << 768 << QRect(2, 24, 760, 621) << false;
        // Positions are taken relative to the lost screen: 1100 - 1024 = 76 from its left and 600
        // - (100 + 300) = 200 from its top, then applied to the screen that remains.
        QTest::newRow("saved on a screen now gone: the primary one")
            << "1100 100 400 300 1024 0 800 600 " << QList<QRect>{QRect(0, 0, 1024, 768)} << 768
            << QRect(76, 200, 400, 300) << true;
    }
    void placement()
    {
        QFETCH(QString, stored);
        QFETCH(QList<QRect>, screens);
        QFETCH(int, desktopHeight);
        QFETCH(QRect, placed);
        QFETCH(bool, anotherSize);
        const auto frame = WindowFrame::parse(stored);
        // The rows must hold readable frames; without this check a typing slip in one would
        // dereference an empty optional below.
        QVERIFY(frame);
        QCOMPARE(frame->placement(screens, desktopHeight), placed);
        QCOMPARE(frame->savedOnAnotherSize(screens, desktopHeight), anotherSize);
    }

    // Another size is more than the desktop's bars can take from a side: an eighth of it.
    void anotherSizeBeyondTheBars_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("anotherSize");
        // The eighth is taken of the present screen and both limits count as the same size. For
        // the width of 1152 it is 144, so 1008 to 1296 pass; for the height of 768 it is 96, so
        // 672 passes and 671 does not.
        QTest::newRow("an eighth narrower: the same") << "0 0 400 300 0 0 1008 768 " << false;
        QTest::newRow("a point more: another") << "0 0 400 300 0 0 1007 768 " << true;
        QTest::newRow("an eighth wider: the same") << "0 0 400 300 0 0 1296 768 " << false;
        QTest::newRow("a point more wide: another") << "0 0 400 300 0 0 1297 768 " << true;
        QTest::newRow("an eighth lower: the same") << "0 0 400 300 0 0 1152 672 " << false;
        QTest::newRow("a point lower: another") << "0 0 400 300 0 0 1152 671 " << true;
    }
    void anotherSizeBeyondTheBars()
    {
        QFETCH(QString, stored);
        QFETCH(bool, anotherSize);
        const auto frame = WindowFrame::parse(stored);
        QVERIFY(frame);
        QCOMPARE(frame->savedOnAnotherSize({QRect(0, 0, 1152, 768)}, 768), anotherSize);
    }

    // Frames as the window manager draws them (title strip included) on screens of the walk.
    void fitted_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("print sheet's title strip above the top")
            << QRect(96, -20, 757, 699) << QSize(500, 400) << kScreen1280 << QRect(96, 0, 757, 699);
        // The panel would end at 689 + 292 = 981. It moves up until its bottom meets the screen's,
        // 800 - 292 = 508, and keeps its size.
        QTest::newRow("font panel reaching below the bottom")
            << QRect(323, 689, 447, 292) << QSize(300, 200) << kScreen1280 << QRect(323, 508, 447, 292);
        QTest::newRow("past the right edge")
            << QRect(1100, 40, 409, 312) << QSize(409, 312) << kScreen1280 << QRect(871, 40, 409, 312);
        QTest::newRow("whole already: kept")
            << QRect(56, 10, 856, 658) << QSize(600, 400) << kScreen1280 << QRect(56, 10, 856, 658);
        QTest::newRow("saved on a larger screen: shrunk onto this one")
            << QRect(56, 10, 1923, 1052) << QSize(600, 400) << kScreen1280 << kScreen1280;
        // The minimum of 1300 x 850 exceeds the screen, so 20 pixels hang over at the right and 50
        // at the bottom. The top left corner wins, because the title strip is needed to move the
        // window.
        QTest::newRow("no smaller than its minimum: the title strip stays on")
            << QRect(100, 100, 1400, 900) << QSize(1300, 850) << kScreen1280 << QRect(0, 0, 1300, 850);
        QTest::newRow("below a top bar") << QRect(10, 0, 400, 300) << QSize(100, 100)
                                         << QRect(0, 22, 1024, 746) << QRect(10, 22, 400, 300);
    }
    void fitted()
    {
        QFETCH(QRect, frame);
        QFETCH(QSize, minimum);
        QFETCH(QRect, area);
        QFETCH(QRect, expected);
        QCOMPARE(WindowPlacement::fitted(frame, minimum, area), expected);
    }

    // Panels on screens of the walk: the properties panel (412 wide, as drawn) by the default document
    // frame, and the font panel once the properties panel stands beside the document window.
    void beside_data()
    {
        QTest::addColumn<QRect>("panel");
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QList<QRect>>("others");
        QTest::addColumn<QRect>("area");
        // Where a panel may cover the owner without hiding its controls. An empty rectangle rules
        // that choice out.
        QTest::addColumn<QRect>("content"); // the owner's canvas; empty: none known
        QTest::addColumn<QRect>("expectedPanel");
        QTest::addColumn<QRect>("expectedOwner");
        const QRect properties(1367, 10, 412, 580);
        // The owner ends at 1361, so the panel goes to 1361 + 6 = 1367 and takes over the owner's
        // top of 10.
        QTest::newRow("over the tool bar's right end: to the right")
            << QRect(1193, 30, 409, 312) << kLargeDocument << QList<QRect>{} << kScreen1920 << QRect()
            << QRect(1367, 10, 409, 312) << kLargeDocument;
        // Only 20 pixels are free at the right of the owner, so the panel goes to its left: 900 -
        // 6 - 409 = 485.
        QTest::newRow("room on the left only")
            << QRect(1000, 100, 409, 312) << QRect(900, 50, 1000, 600) << QList<QRect>{} << kScreen1920
            << QRect() << QRect(485, 50, 409, 312) << QRect(900, 50, 1000, 600);
        // Level with the owner's top at 900 the panel would end at 1212, so it is raised to 1080 -
        // 312 = 768.
        QTest::newRow("owner low on the screen: kept above the bottom")
            << QRect(700, 900, 409, 312) << QRect(56, 900, 856, 170) << QList<QRect>{} << kScreen1920
            << QRect() << QRect(918, 768, 409, 312) << QRect(56, 900, 856, 170);
        // A panel that covers neither the owner nor another panel stays where the user had it,
        // even with a gap wider than 6.
        QTest::newRow("beside already: left where it is")
            << QRect(1500, 10, 409, 312) << kLargeDocument << QList<QRect>{} << kScreen1920 << QRect()
            << QRect(1500, 10, 409, 312) << kLargeDocument;
        // The panel already touches the right edge, so it is the owner that moves: its right edge
        // goes to 868 - 6 = 862, which puts its x at 6.
        QTest::newRow("1280 x 800, the default frames: the document moves left, the panel at its right")
            << QRect(868, 10, 412, 580) << kDocument << QList<QRect>{} << kScreen1280 << QRect()
            << QRect(868, 10, 412, 580) << QRect(6, 10, 856, 658);
        QTest::newRow("1280 x 800, a frame saved further right on a larger screen: the document moves left")
            << QRect(868, 10, 412, 580) << QRect(306, 10, 856, 658) << QList<QRect>{} << kScreen1280
            << QRect() << QRect(868, 10, 412, 580) << QRect(6, 10, 856, 658);
        // Side by side they would need 1104 + 6 + 412 = 1522 of 1280 pixels. Moving cannot help,
        // so both stay as they are and no half-way position is tried.
        QTest::newRow("1280 x 800, a document too wide for both: left where it is")
            << QRect(868, 10, 412, 580) << QRect(0, 10, 1104, 700) << QList<QRect>{} << kScreen1280 << QRect()
            << QRect(868, 10, 412, 580) << QRect(0, 10, 1104, 700);
        QTest::newRow("1600 x 1000, the default frames: apart already")
            << QRect(922, 10, 412, 580) << kDocument << QList<QRect>{} << kScreen1600 << QRect()
            << QRect(922, 10, 412, 580) << kDocument;
        // The top place in the column is taken, so the panel goes under the one there: 10 + 580 +
        // 6 = 596.
        QTest::newRow("1920 x 1080, the font panel: below the properties panel")
            << QRect(323, 689, 447, 292) << kLargeDocument << QList<QRect>{properties} << kScreen1920
            << QRect() << QRect(1367, 596, 447, 292) << kLargeDocument;
        // The panel is clear of the owner, which ends at 1361, and covers just the other panel.
        // That is enough to have it placed anew.
        QTest::newRow("over another panel only: beside the owner, clear of it")
            << QRect(1370, 100, 447, 292) << kLargeDocument << QList<QRect>{properties} << kScreen1920
            << QRect() << QRect(1367, 596, 447, 292) << kLargeDocument;
        const QRect wideDocument(0, 10, 1920, 1000);
        const QRect fonts(1000, 500, 447, 292);
        // The canvas of 300 x 300 cannot hold the panel, so some overlap is accepted. Moving down
        // to 500 + 22 = 522 leaves the font panel's title strip in view.
        QTest::newRow("no room beside a screen-wide document nor on its canvas: off the font panel's title "
                      "strip, down")
            << QRect(1100, 480, 409, 312) << wideDocument << QList<QRect>{fonts} << kScreen1920
            << QRect(250, 120, 300, 300) << QRect(1100, 522, 409, 312) << wideDocument;
        // The panel goes to the canvas's top right corner: 1900 - 409 = 1491 and 120. The font
        // panel ends at 1447, so the two do not meet.
        QTest::newRow("no room beside a screen-wide document: over its canvas, clear of the font panel")
            << QRect(1100, 480, 409, 312) << wideDocument << QList<QRect>{fonts} << kScreen1920
            << QRect(250, 120, 1650, 880) << QRect(1491, 120, 409, 312) << wideDocument;
        QTest::newRow("no room beside a screen-wide document, over its tool bar: onto its canvas")
            << QRect(1400, 20, 525, 425) << wideDocument << QList<QRect>{} << kScreen1920
            << QRect(250, 120, 1650, 880) << QRect(1375, 120, 525, 425) << wideDocument;
        // The panel lies wholly on the canvas and ends at 909, before the font panel at 1000, so
        // there is no reason to move it.
        QTest::newRow("no room beside a screen-wide document, over its canvas only: left where it is")
            << QRect(500, 300, 409, 312) << wideDocument << QList<QRect>{fonts} << kScreen1920
            << QRect(250, 120, 1650, 880) << QRect(500, 300, 409, 312) << wideDocument;
        // Stepping down to 768 + 22 = 790 would end at 1102, past the bottom of 1080. The panel
        // goes above the other one, 768 - 6 - 312 = 450.
        QTest::newRow("no room below it: off the title strip, up")
            << QRect(1100, 760, 409, 312) << wideDocument << QList<QRect>{QRect(1000, 768, 447, 292)}
            << kScreen1920 << QRect() << QRect(1100, 450, 409, 312) << wideDocument;
        // The properties panel of a 1920 x 1080 session, its column beside the document taken by the
        // Colors and Fonts panels: over the canvas, not under the panels (where its title strip hides).
        const QList<QRect> column1280{QRect(753, 10, 527, 425), QRect(757, 441, 447, 295)};
        // Below the Fonts panel, which ends at 736, another 6 + 315 would pass 800. The canvas
        // ends at x = 735, so the panel goes to 735 - 409 = 326 at the canvas's top of 149.
        QTest::newRow("1280 x 800, the properties panel under the Colors panel: onto the canvas")
            << QRect(849, 32, 409, 315) << QRect(0, 10, 751, 765) << column1280 << kScreen1280
            << QRect(254, 149, 481, 606) << QRect(326, 149, 409, 315) << QRect(0, 10, 751, 765);
        const QList<QRect> column1600{QRect(1073, 0, 527, 425), QRect(1077, 431, 447, 295)};
        // The column is full here as well: 726 + 6 + 315 = 1047 is more than 1000. The canvas ends
        // at 1055, which gives x = 646.
        QTest::newRow("1600 x 1000, the properties panel over the Fonts panel's foot: onto the canvas")
            << QRect(1074, 662, 409, 315) << QRect(0, 0, 1071, 1000) << column1600 << kScreen1600
            << QRect(254, 139, 801, 841) << QRect(646, 139, 409, 315) << QRect(0, 0, 1071, 1000);
        // Under the properties panel it would end at 596 + 292 = 888, past 800, and no canvas is
        // given to fall back on. The overlap with the owner then stays.
        QTest::newRow("1280 x 800, no room left for the font panel: left where it is")
            << QRect(323, 508, 447, 292) << QRect(6, 10, 856, 658) << QList<QRect>{QRect(868, 10, 412, 580)}
            << kScreen1280 << QRect() << QRect(323, 508, 447, 292) << QRect(6, 10, 856, 658);
    }
    void beside()
    {
        QFETCH(QRect, panel);
        QFETCH(QRect, owner);
        QFETCH(QList<QRect>, others);
        QFETCH(QRect, area);
        QFETCH(QRect, content);
        QFETCH(QRect, expectedPanel);
        QFETCH(QRect, expectedOwner);
        // The owner's minimum width is left out here, and each row expects the owner to keep its
        // width: it may be moved to make room but not narrowed.
        const WindowPlacement::SideBySide placed = WindowPlacement::beside(
            {.panel = panel, .owner = owner, .others = others, .area = area, .ownerContent = content});
        QCOMPARE(placed.panel, expectedPanel);
        QCOMPARE(placed.owner, expectedOwner);
    }

    // The owner may narrow to make room, no narrower than it says: the document of a 1920 x 1080
    // session on 1600 x 1000, whose Fonts panel would cover its tool bar's right end.
    void besideANarrowerOwner_data()
    {
        QTest::addColumn<int>("minimumWidth");
        QTest::addColumn<QRect>("expectedPanel");
        QTest::addColumn<QRect>("expectedOwner");
        // The same two rectangles are written out again in the test function. Change them in both
        // places, since the last two rows expect them back unmoved.
        const QRect panel(1154, 30, 445, 270);
        const QRect owner(39, 30, 1189, 935);
        // The panel goes to the right edge at 1600 - 445 = 1155. The owner moves to x = 0 and
        // keeps what is left of the gap, 1155 - 6 = 1149, which is above its minimum of 792.
        QTest::newRow("may narrow: the panel at its right")
            << 792 << QRect(1155, 30, 445, 270) << QRect(0, 30, 1149, 935);
        // Zero does not mean that any width will do; it means that the owner may not be narrowed.
        QTest::newRow("keeps its width: left where it is") << 0 << panel << owner;
        // Room for the panel needs a width of 1149, below this minimum of 1180, so nothing is
        // moved or narrowed at all.
        QTest::newRow("not that narrow: left where it is") << 1180 << panel << owner;
    }
    void besideANarrowerOwner()
    {
        QFETCH(int, minimumWidth);
        QFETCH(QRect, expectedPanel);
        QFETCH(QRect, expectedOwner);
        const WindowPlacement::SideBySide placed =
            WindowPlacement::beside({.panel = QRect(1154, 30, 445, 270),
                                     .owner = QRect(39, 30, 1189, 935),
                                     .others = {},
                                     .area = QRect(0, 0, 1600, 1000),
                                     .ownerMinimumWidth = minimumWidth});
        QCOMPARE(placed.panel, expectedPanel);
        QCOMPARE(placed.owner, expectedOwner);
    }

    // A start-up after a session at 1920 x 1080: the document's saved frame fitted to the screen, then
    // the Colors, Fonts and properties panels reopened one after the other, each fitted and placed
    // beside the document against those placed before it. None covers another, nor the document's
    // bars (menu, tool bar with its Colors and Fonts buttons), nor reaches off the screen; the
    // document gives up at most a third of its width.
    void startUpAfterALargerScreen_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<int>("panels");
        QTest::newRow("1920 x 1080") << kScreen1920 << 3;
        QTest::newRow("1600 x 1000") << kScreen1600 << 3;
        QTest::newRow("1280 x 800") << kScreen1280 << 3;
        QTest::newRow("1024 x 768, Colors and Fonts") << QRect(0, 0, 1024, 768) << 2;
    }
    void startUpAfterALargerScreen()
    {
        QFETCH(QRect, area);
        QFETCH(int, panels);
        // The order matters: each panel is placed against those before it, so the first gets the
        // best place and the last has to find what remains.
        const QString saved[] = {QStringLiteral("1394 660 525 400 0 0 1920 1080 "),
                                 QStringLiteral("1394 359 445 270 0 0 1920 1080 "),
                                 QStringLiteral("1490 504 410 546 0 0 1920 1080 ")};
        // The document's menu, tool bar and page row above its canvas, its side panel at the left.
        const auto canvas = [](const QRect& document) { return document.adjusted(254, 139, -16, -20); };
        // The height of 139 must match the top margin in canvas above; together they split the
        // window into the part that must stay visible and the part a panel may cover.
        const auto bars = [](const QRect& document) {
            return QRect(document.topLeft(), QSize(document.width(), 139));
        };
        QRect owner = WindowFrame::parse(QStringLiteral("0 50 1385 1000 0 0 1920 1080 "))
                          ->placement({area}, area.height());
        // Kept from before the panels are placed. Each call below allows a third off the current
        // width, so several narrowings could add up to more; the check after the loop measures the
        // total against this.
        const int ownerWidth = owner.width();
        QList<QRect> placed;
        for (int index = 0; index < panels; ++index) {
            const QRect frame = WindowFrame::parse(saved[index])->placement({area}, area.height());
            const WindowPlacement::SideBySide beside =
                WindowPlacement::beside({.panel = frame,
                                         .owner = owner,
                                         .others = placed,
                                         .area = area,
                                         .ownerMinimumWidth = owner.width() * 2 / 3,
                                         .ownerContent = canvas(owner)});
            // The owner may have been moved or narrowed, so the next panel has to be placed
            // against the new frame, with its canvas and minimum worked out afresh.
            owner = beside.owner;
            placed.append(beside.panel);
        }
        // QTest::toString() returns an array that the caller must free, hence the owning pointer.
        const auto shown = [](const QRect& frame) { return std::unique_ptr<char[]>(QTest::toString(frame)); };
        QVERIFY2(area.contains(owner), shown(owner).get());
        QVERIFY(owner.width() >= ownerWidth * 2 / 3);
        for (qsizetype index = 0; index < placed.size(); ++index) {
            const QRect& panel = placed[index];
            QVERIFY2(area.contains(panel), shown(panel).get());
            QVERIFY2(!panel.intersects(bars(owner)), shown(panel).get());
            // Two outcomes are accepted: clear of the document altogether, or wholly on its
            // canvas. A panel half over the canvas's edge fails.
            QVERIFY2(!panel.intersects(owner) || canvas(owner).contains(panel), shown(panel).get());
            for (qsizetype other = 0; other < index; ++other)
                QVERIFY2(!panel.intersects(placed[other]), shown(panel).get());
        }
    }

    // A second document window opening on the first's frame, with and without panels beside it.
    void cascaded_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QList<QRect>>("windows");
        QTest::addColumn<QList<QRect>>("panels");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("expected");
        // A step to the right would end at 28 + 856 = 884, under the panel at 868. A step to the
        // left would reach -16, so x stops at the screen's edge.
        QTest::newRow("1280 x 800, the panel at the right: down and to the left")
            << QRect(6, 10, 856, 658) << QList<QRect>{QRect(6, 10, 856, 658)}
            << QList<QRect>{QRect(868, 10, 412, 580)} << kScreen1280 << QRect(0, 32, 856, 658);
        QTest::newRow("1600 x 1000, no panel: down and to the right")
            << kDocument << QList<QRect>{kDocument} << QList<QRect>{} << kScreen1600
            << QRect(78, 32, 856, 658);
        // Stepping right would end at 78 + 856 = 934 and reach under the panel at 922, so the step
        // of 22 goes left, to 34.
        QTest::newRow("1600 x 1000, the panel just right of it: down and to the left")
            << kDocument << QList<QRect>{kDocument} << QList<QRect>{QRect(922, 10, 412, 580)} << kScreen1600
            << QRect(34, 32, 856, 658);
        QTest::newRow("1920 x 1080, two panels at the right: down and to the left")
            << kLargeDocument << QList<QRect>{kLargeDocument}
            << QList<QRect>{QRect(1367, 10, 412, 580), QRect(1367, 596, 447, 292)} << kScreen1920
            << QRect(34, 32, 1305, 952);
        // Stepping right from 34 gives 56, where the window ends at 1361, just before the panel at
        // 1367. The first window has the same x, but its top lies 44 higher, so its title strip
        // shows.
        QTest::newRow("a third window: clear of both title strips")
            << QRect(34, 32, 1305, 952) << QList<QRect>{kLargeDocument, QRect(34, 32, 1305, 952)}
            << QList<QRect>{QRect(1367, 10, 412, 580)} << kScreen1920 << QRect(56, 54, 1305, 952);
        // The step is counted from the given frame, 60 + 22 and 14 + 22, not from the window it
        // would hide.
        QTest::newRow("a few pixels off the other's corner still hides its title strip")
            << QRect(60, 14, 856, 658) << QList<QRect>{kDocument} << QList<QRect>{} << kScreen1600
            << QRect(82, 36, 856, 658);
        // The tops are 30 apart, more than the step of 22, so the lower window already leaves the
        // other's title strip in view.
        QTest::newRow("title strip shown already: left where it is")
            << QRect(56, 40, 856, 658) << QList<QRect>{kDocument} << QList<QRect>{} << kScreen1600
            << QRect(56, 40, 856, 658);
        QTest::newRow("filling the screen: no step helps")
            << kScreen1280 << QList<QRect>{kScreen1280} << QList<QRect>{} << kScreen1280 << kScreen1280;
    }
    void cascaded()
    {
        QFETCH(QRect, frame);
        QFETCH(QList<QRect>, windows);
        QFETCH(QList<QRect>, panels);
        QFETCH(QRect, area);
        QFETCH(QRect, expected);
        QCOMPARE(WindowPlacement::cascaded(
                     {.frame = frame, .windows = windows, .panels = panels, .area = area, .step = 22}),
                 expected);
    }

    // File > New twice at the walk's screen sizes, the panels shown beside the first document window (the
    // properties panel over its canvas where the screen has no room beside it): each new window opens
    // from the last one's frame, whole on the screen, showing the other title strips, and clear of the
    // panels beside the first window (it may become narrower, by at most a third, to make room).
    void newWindowsClearOfThePanels_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("first");
        QTest::addColumn<QList<QRect>>("panels");
        QTest::addColumn<QList<QRect>>("expected"); // the second and third windows
        const QRect colors1280(753, 10, 527, 425);
        const QRect fonts1280(753, 441, 447, 295);
        // The first window ends at 747, six before the panels, so no step to the right fits. At x
        // = 0 there is none to the left either, and both new windows go straight down.
        QTest::newRow("1280 x 800, Colors and Fonts")
            << kScreen1280 << QRect(0, 10, 747, 661) << QList<QRect>{colors1280, fonts1280}
            << QList<QRect>{QRect(0, 32, 747, 661), QRect(0, 54, 747, 661)};
        // Here the new windows do step right, and each gives up 22 of its width for it: 747, 725,
        // 703. The right edge thus stays at 747.
        QTest::newRow("1280 x 800, the properties panel over the canvas")
            << kScreen1280 << QRect(0, 10, 747, 661)
            << QList<QRect>{colors1280, fonts1280, QRect(322, 149, 409, 311)}
            << QList<QRect>{QRect(22, 32, 725, 661), QRect(44, 54, 703, 661)};
        const QRect colors1600(1073, 10, 527, 425);
        const QRect fonts1600(1073, 441, 447, 295);
        // The walk's fault: the third window, cascaded onto the Colors panel's column, ended under it.
        QTest::newRow("1600 x 1000, Colors and Fonts")
            << kScreen1600 << QRect(0, 10, 1067, 955) << QList<QRect>{colors1600, fonts1600}
            << QList<QRect>{QRect(0, 32, 1067, 955), QRect(22, 45, 1045, 955)};
        // A window 955 high cannot start lower than 1000 - 955 = 45. The third one gets just 13 of
        // its step downwards, so the 22 sideways are what keeps the title strips apart.
        QTest::newRow("1600 x 1000, the properties panel over the canvas")
            << kScreen1600 << QRect(0, 10, 1067, 955)
            << QList<QRect>{colors1600, fonts1600, QRect(642, 149, 409, 311)}
            << QList<QRect>{QRect(22, 32, 1045, 955), QRect(44, 45, 1023, 955)};
        // The third window meets the bottom at 1080 - 1035 = 45 and so also steps right, narrowed
        // to 1365 to end at 1387 as before.
        QTest::newRow("1920 x 1080, three panels beside")
            << kScreen1920 << QRect(0, 10, 1387, 1035)
            << QList<QRect>{QRect(1393, 10, 527, 425), QRect(1393, 441, 447, 295), QRect(1393, 742, 409, 311)}
            << QList<QRect>{QRect(0, 32, 1387, 1035), QRect(22, 45, 1365, 1035)};
        QTest::newRow("1920 x 1080, no panel: the windows keep their width")
            << kScreen1920 << kLargeDocument << QList<QRect>{}
            << QList<QRect>{QRect(78, 32, 1305, 952), QRect(100, 54, 1305, 952)};
    }
    void newWindowsClearOfThePanels()
    {
        QFETCH(QRect, area);
        QFETCH(QRect, first);
        QFETCH(QList<QRect>, panels);
        QFETCH(QList<QRect>, expected);
        // The document's canvas inside its frame, below its menu, tool bar and page row.
        const auto canvas = [](const QRect& document) { return document.adjusted(254, 139, -16, -20); };
        const auto shown = [](const QRect& frame) { return std::unique_ptr<char[]>(QTest::toString(frame)); };
        QList<QRect> windows{first};
        for (int opened = 0; opened < 2; ++opened) {
            // This refers into the list, so it must not be used after the append at the end of the
            // loop body, which may move the elements.
            const QRect& last = windows.last();
            const QRect frame = WindowPlacement::cascaded({.frame = last,
                                                           .windows = windows,
                                                           .panels = panels,
                                                           .area = area,
                                                           .step = 22,
                                                           .minimumWidth = last.width() * 2 / 3,
                                                           .content = canvas(last)});
            QVERIFY2(area.contains(frame), shown(frame).get());
            // Measured against the first window, because the minimum passed above follows the last
            // one and would let the losses add up.
            QVERIFY(frame.width() >= first.width() * 2 / 3);
            // A title strip counts as shown when the corners differ by at least one step in either
            // direction; this is checked against each window opened so far.
            for (const QRect& other : std::as_const(windows))
                QVERIFY2(std::abs(frame.x() - other.x()) >= 22 || std::abs(frame.y() - other.y()) >= 22,
                         shown(frame).get());
            for (const QRect& panel : std::as_const(panels)) {
                // A panel lying over the first window's canvas is exempt, since a new window near
                // that frame cannot help meeting it.
                if (!panel.intersects(first))
                    QVERIFY2(!panel.intersects(frame), shown(frame).get());
            }
            // value() gives an empty rectangle past the end of the list, so a row with too few
            // entries fails the comparison instead of reading out of range.
            QCOMPARE(frame, expected.value(opened));
            windows.append(frame);
        }
    }

    // Window > Zoom: the room beside the panels, the window no smaller than its minimum.
    void zoomed_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QList<QRect>>("panels");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("expected");
        // The leftmost panel starts at 1393, and the usual gap of 6 leaves a width of 1387. The
        // room is a full-height strip, although the panels do not cover the whole height.
        QTest::newRow("1920 x 1080, three panels at the right: the room left of them")
            << kScreen1920
            << QList<QRect>{QRect(1393, 10, 527, 425), QRect(1393, 441, 447, 295), QRect(1393, 742, 409, 311)}
            << QSize(400, 300) << QRect(0, 0, 1387, 1080);
        QTest::newRow("1600 x 1000, Colors and Fonts at the right")
            << kScreen1600 << QList<QRect>{QRect(1073, 10, 527, 425), QRect(1073, 441, 447, 295)}
            << QSize(400, 300) << QRect(0, 0, 1067, 1000);
        // The strip begins at 300 + 6 = 306, which leaves 1280 - 306 = 974.
        QTest::newRow("1280 x 800, a panel at the left")
            << kScreen1280 << QList<QRect>{QRect(0, 100, 300, 400)} << QSize(400, 300)
            << QRect(306, 0, 974, 800);
        // No strip is free at the left or right of a panel as wide as the screen, so the room is
        // cut by height: 800 - 6 = 794.
        QTest::newRow("a panel along the bottom: the room above it")
            << kScreen1600 << QList<QRect>{QRect(0, 800, 1600, 200)} << QSize(400, 300)
            << QRect(0, 0, 1600, 794);
        QTest::newRow("no panel: the whole screen")
            << kScreen1280 << QList<QRect>{} << QSize(400, 300) << kScreen1280;
        QTest::newRow("a panel off this screen")
            << kScreen1280 << QList<QRect>{QRect(1300, 0, 400, 400)} << QSize(400, 300) << kScreen1280;
        // Left of the panel 300 - 6 = 294 pixels remain, and as many on its right, both under the
        // minimum of 400. The window then takes the screen and lies over or under the panel.
        QTest::newRow("no room as large as the window's minimum beside them: the whole screen")
            << kScreen1280 << QList<QRect>{QRect(300, 0, 680, 800)} << QSize(400, 300) << kScreen1280;
    }
    void zoomed()
    {
        QFETCH(QRect, area);
        QFETCH(QList<QRect>, panels);
        QFETCH(QSize, minimum);
        QFETCH(QRect, expected);
        QCOMPARE(WindowPlacement::zoomed({.area = area, .panels = panels, .minimum = minimum}), expected);
    }

    void savedFrameRoundTrips()
    {
        const QRect screen(0, 22, 1024, 746);
        const QRect window(2, 24, 760, 621);
        // The y of 24 is stored as 768 - 24 - 621 = 123, and the screen's 22 as 768 - 22 - 746 =
        // 0. Going back needs the same desktop height, or the window would return shifted.
        const WindowFrame frame = WindowFrame::fromGeometry(window, screen, 768);
        QCOMPARE(frame.toString(), QStringLiteral("2 123 760 621 0 0 1024 746 "));
        QCOMPARE(frame.placement({screen}, 768), window);
    }
};

SW_TEST(TestWindowFrame)
#include "tst_windowframe.moc"
