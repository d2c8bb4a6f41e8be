// Stored window frames: the string form, the flip from bottom-up to top-down,
// and frames that would show on no screen; where a window opens: whole on the
// screen, a panel beside the window it serves.
#include "TestSupport.h"
#include "platform/WindowFrame.h"
#include "platform/WindowPlacement.h"

using sw::WindowFrame;
namespace WindowPlacement = sw::WindowPlacement;

class TestWindowFrame : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("written");
        QTest::newRow("stored form") << "57 336 854 636 0 0 1280 1002 " << true
                                     << "57 336 854 636 0 0 1280 1002 ";
        QTest::newRow("no closing blank")
            << "2 123 760 621 0 0 1024 746" << true << "2 123 760 621 0 0 1024 746 ";
        QTest::newRow("fractions round")
            << "924.4 80.6 201 309 0 0 1280 1002 " << true << "924 81 201 309 0 0 1280 1002 ";
        QTest::newRow("negative origin")
            << "-300 -20 400 300 0 0 1024 746 " << true << "-300 -20 400 300 0 0 1024 746 ";
        QTest::newRow("seven numbers") << "2 123 760 621 0 0 1024 " << false << "";
        QTest::newRow("nine numbers") << "2 123 760 621 0 0 1024 746 5" << false << "";
        QTest::newRow("word") << "2 123 wide 621 0 0 1024 746 " << false << "";
        QTest::newRow("zero width") << "2 123 0 621 0 0 1024 746 " << false << "";
        QTest::newRow("no screen") << "2 123 760 621 0 0 0 0 " << false << "";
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
        const QList<QRect> narrow{QRect(0, 22, 1024, 746)};
        const QList<QRect> wide{QRect(0, 22, 1280, 1002)};
        QTest::newRow("narrow document, flipped")
            << "2 123 760 621 0 0 1024 746 " << narrow << 768 << QRect(2, 24, 760, 621);
        QTest::newRow("narrow properties panel")
            << "766 196 214 546 0 0 1024 746 " << narrow << 768 << QRect(766, 26, 214, 546);
        QTest::newRow("wide document")
            << "57 336 854 636 0 0 1280 1002 " << wide << 1024 << QRect(57, 52, 854, 636);
        QTest::newRow("wide frame on a narrow screen keeps its top offset")
            << "57 336 854 636 0 0 1280 1002 " << narrow << 768 << QRect(57, 52, 854, 636);
        QTest::newRow("right of every screen: moved on")
            << "3000 100 400 300 0 0 1024 746 " << narrow << 768 << QRect(624, 368, 400, 300);
        QTest::newRow("above every screen: moved on")
            << "100 2000 400 300 0 0 1024 746 " << narrow << 768 << QRect(100, 22, 400, 300);
        QTest::newRow("larger than the screen: shrunk")
            << "-5000 0 2000 900 0 0 1024 746 " << narrow << 768 << QRect(0, 22, 1024, 746);
        QTest::newRow("partly off but title strip shown stays")
            << "900 100 400 300 0 0 1024 746 " << narrow << 768 << QRect(900, 368, 400, 300);
        QTest::newRow("saved on the second screen, still there")
            << "1100 100 400 300 1024 0 800 600 "
            << QList<QRect>{QRect(0, 0, 1024, 768), QRect(1024, 168, 800, 600)} << 768
            << QRect(1100, 368, 400, 300);
        QTest::newRow("saved on a screen now gone: the primary one")
            << "1100 100 400 300 1024 0 800 600 " << QList<QRect>{QRect(0, 0, 1024, 768)} << 768
            << QRect(76, 200, 400, 300);
    }
    void placement()
    {
        QFETCH(QString, stored);
        QFETCH(QList<QRect>, screens);
        QFETCH(int, desktopHeight);
        QFETCH(QRect, placed);
        const auto frame = WindowFrame::parse(stored);
        QVERIFY(frame);
        QCOMPARE(frame->placement(screens, desktopHeight), placed);
    }

    // Frames as the window manager draws them (title strip included) on screens of the walk.
    void fitted_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("expected");
        const QRect small(0, 0, 1280, 800);
        QTest::newRow("print sheet's title strip above the top")
            << QRect(96, -20, 757, 699) << QSize(500, 400) << small << QRect(96, 0, 757, 699);
        QTest::newRow("font panel reaching below the bottom")
            << QRect(323, 689, 447, 292) << QSize(300, 200) << small << QRect(323, 508, 447, 292);
        QTest::newRow("past the right edge")
            << QRect(1100, 40, 409, 312) << QSize(409, 312) << small << QRect(871, 40, 409, 312);
        QTest::newRow("whole already: kept")
            << QRect(56, 10, 856, 658) << QSize(600, 400) << small << QRect(56, 10, 856, 658);
        QTest::newRow("saved on a larger screen: shrunk onto this one")
            << QRect(56, 10, 1923, 1052) << QSize(600, 400) << small << small;
        QTest::newRow("no smaller than its minimum: the title strip stays on")
            << QRect(100, 100, 1400, 900) << QSize(1300, 850) << small << QRect(0, 0, 1300, 850);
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

    void beside_data()
    {
        QTest::addColumn<QRect>("panel");
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("expected");
        const QRect large(0, 0, 1920, 1080);
        QTest::newRow("over the tool bar's right end: to the right")
            << QRect(1193, 30, 409, 312) << QRect(56, 10, 1305, 952) << large << QRect(1367, 10, 409, 312);
        QTest::newRow("room on the left only")
            << QRect(1000, 100, 409, 312) << QRect(900, 50, 1000, 600) << large << QRect(485, 50, 409, 312);
        QTest::newRow("owner low on the screen: kept above the bottom")
            << QRect(700, 900, 409, 312) << QRect(56, 900, 856, 170) << large << QRect(918, 768, 409, 312);
        QTest::newRow("no room on either side: left where it is")
            << QRect(871, 10, 409, 312) << QRect(56, 10, 856, 658) << QRect(0, 0, 1280, 800)
            << QRect(871, 10, 409, 312);
        QTest::newRow("beside already: left where it is")
            << QRect(1500, 10, 409, 312) << QRect(56, 10, 1305, 952) << large << QRect(1500, 10, 409, 312);
    }
    void beside()
    {
        QFETCH(QRect, panel);
        QFETCH(QRect, owner);
        QFETCH(QRect, area);
        QFETCH(QRect, expected);
        QCOMPARE(WindowPlacement::beside(panel, owner, area), expected);
    }

    void savedFrameRoundTrips()
    {
        const QRect screen(0, 22, 1024, 746);
        const QRect window(2, 24, 760, 621);
        const WindowFrame frame = WindowFrame::fromGeometry(window, screen, 768);
        QCOMPARE(frame.toString(), QStringLiteral("2 123 760 621 0 0 1024 746 "));
        QCOMPARE(frame.placement({screen}, 768), window);
    }
};

SW_TEST(TestWindowFrame)
#include "tst_windowframe.moc"
