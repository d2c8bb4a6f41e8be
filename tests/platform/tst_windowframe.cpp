// Stored window frames: the string form, the flip from bottom-up to top-down,
// and frames that would show on no screen.
#include "TestSupport.h"
#include "platform/WindowFrame.h"

using sw::WindowFrame;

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
