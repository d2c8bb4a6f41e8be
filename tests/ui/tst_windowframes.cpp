// Window frames on a real window: restored from the defaults (malformed ones
// ignored, off-screen ones brought back, one saved on a screen of another size
// opened with the frame given anew), and saved as the window moves; every
// window opens whole on the screen, a panel beside the window it serves and
// clear of the other panels and of its tool bar, a window cascaded off the one it would cover and
// clear of the panels; a zoomed window fills the room beside them.
#include "TestSupport.h"
#include "app/Services.h"
#include "platform/Defaults.h"
#include "platform/WindowFrame.h"
#include "platform/ui/ToolWindows.h"
#include "platform/ui/WindowFrames.h"
#include "platform/ui/WindowResponder.h"

#include <QDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {
const QString kKey = QStringLiteral("NSWindow Frame Test");
} // namespace

class TestWindowFrames : public QObject
{
    Q_OBJECT
    QTemporaryDir m_folder;

    QRect screenArea() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
    int desktopHeight() const { return QGuiApplication::primaryScreen()->geometry().height(); }

private slots:
    void restore_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("restored");
        // This screen, as a frame saved on it names it.
        const QRect area = screenArea();
        const QString here = QStringLiteral("%1 %2 %3 %4 ")
                                 .arg(area.x())
                                 .arg(desktopHeight() - area.y() - area.height())
                                 .arg(area.width())
                                 .arg(area.height());
        QTest::newRow("nothing stored") << QString() << false;
        QTest::newRow("malformed") << "12 34 wide 200 " + here << false;
        QTest::newRow("too few numbers") << "12 34 300 200 " << false;
        QTest::newRow("well formed") << "12 34 300 200 " + here << true;
        QTest::newRow("off every screen") << "9000 -9000 300 200 " + here << true;
        QTest::newRow("saved on a screen of another size, none given anew: fitted here")
            << "12 34 300 200 0 0 1234 567 " << true;
    }
    void restore()
    {
        QFETCH(QString, stored);
        QFETCH(bool, restored);
        sw::Defaults defaults(m_folder.filePath(QStringLiteral("frames.plist")));
        defaults.setString(stored, kKey);
        QWidget window;
        const QRect before(5, 6, 123, 45);
        window.setGeometry(before);
        QCOMPARE(sw::WindowFrames::restore(&window, QStringLiteral("Test"), defaults), restored);
        if (!restored) {
            QCOMPARE(window.geometry(), before);
            return;
        }
        const QRect expected = sw::WindowFrame::parse(stored)->placement({screenArea()}, desktopHeight());
        QCOMPARE(window.geometry(), expected);
        QVERIFY(screenArea().intersects(window.geometry()));
        QCOMPARE(window.size(), QSize(300, 200));
    }

    // A frame saved on a screen of another size opens with the frame given anew for the window (where a
    // new session puts it), the other windows' as before; one saved on this screen as saved.
    void frameGivenAnewForAnotherScreenSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("elsewhere"); // saved on a screen of another size
        QTest::addColumn<bool>("anew");
        QTest::newRow("given anew") << "Anew" << true << true;
        QTest::newRow("none given: fitted") << "Other" << true << false;
        QTest::newRow("saved here") << "Anew" << false << false;
    }
    void frameGivenAnewForAnotherScreenSize()
    {
        QFETCH(QString, name);
        QFETCH(bool, elsewhere);
        QFETCH(bool, anew);
        const QRect area = screenArea();
        const QString given = QStringLiteral("40 50 250 150 0 0 %1 %2 ").arg(area.width()).arg(area.height());
        sw::WindowFrames::setFramesAnew(
            [&given](const QString& window) { return window == QStringLiteral("Anew") ? given : QString(); });
        const auto restoreServices = qScopeGuard([] { sw::installServices(); });
        const QString stored =
            elsewhere
                ? QStringLiteral("12 34 300 200 0 0 %1 %2 ").arg(area.width() * 2).arg(area.height() * 2)
                : QStringLiteral("12 34 300 200 0 0 %1 %2 ").arg(area.width()).arg(area.height());
        sw::Defaults defaults(m_folder.filePath(QStringLiteral("frames.plist")));
        defaults.setString(stored, sw::WindowFrame::defaultsKey(name));
        QWidget window;
        QVERIFY(sw::WindowFrames::restore(&window, name, defaults));
        QCOMPARE(window.geometry(),
                 sw::WindowFrame::parse(anew ? given : stored)->placement({area}, desktopHeight()));
    }

    // A sheet taller than the screen (the print sheet on a low screen), and a panel shown over the
    // tool bar of the window it serves.
    void windowsOpenWhole()
    {
        sw::WindowFrames::keepWindowsWhole();
        const QRect area = screenArea();
        QWidget window;
        window.setGeometry(area.x() + 10, area.y() + 10, area.width() / 2, area.height() / 2);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QDialog sheet(&window, Qt::Sheet);
        sheet.setMinimumSize(100, 100);
        sheet.resize(area.width() / 3, area.height() + 200);
        sheet.show();
        const QRect sheetFrame = sheet.frameGeometry();
        sheet.hide();

        QWidget panel;
        sw::ToolWindows::keepAbove(&panel, &window);
        panel.setGeometry(window.geometry().right() - 50, window.y(), area.width() / 4, area.height() / 4);
        panel.show();
        const QRect panelFrame = panel.frameGeometry();
        sw::WindowFrames::keepWindowsWhole(false);

        QVERIFY2(area.contains(sheetFrame), std::unique_ptr<char[]>(QTest::toString(sheetFrame)).get());
        QVERIFY2(area.contains(panelFrame), std::unique_ptr<char[]>(QTest::toString(panelFrame)).get());
        QVERIFY(!panelFrame.intersects(window.frameGeometry()));
    }

    // A second window opened on the first's frame, and a second panel shown over the first panel.
    void windowsCascadeAndPanelsStandApart()
    {
        sw::WindowFrames::keepWindowsWhole();
        const QRect area = screenArea();
        QWidget first;
        first.setGeometry(area.x() + 10, area.y() + 10, area.width() / 3, area.height() / 3);
        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        QWidget second;
        second.setGeometry(first.geometry());
        second.show();

        QWidget panel;
        QWidget other;
        for (QWidget* each : {&panel, &other}) {
            sw::ToolWindows::keepAbove(each, &first);
            each->setGeometry(first.geometry().right() - 20, first.y(), area.width() / 5, area.height() / 5);
            each->show();
        }
        const QRect secondFrame = second.frameGeometry();
        const QRect panelFrame = panel.frameGeometry();
        const QRect otherFrame = other.frameGeometry();
        sw::WindowFrames::keepWindowsWhole(false);

        // The first window's title strip shows above the second's.
        QVERIFY2(secondFrame.y() - first.frameGeometry().y() >= 22,
                 std::unique_ptr<char[]>(QTest::toString(secondFrame)).get());
        QVERIFY(area.contains(secondFrame));
        QVERIFY2(!otherFrame.intersects(panelFrame),
                 std::unique_ptr<char[]>(QTest::toString(otherFrame)).get());
        QVERIFY(!otherFrame.intersects(first.frameGeometry()));
    }

    // Panels reopened one after the other over a document window with a tool bar and a canvas, on a
    // screen too narrow for a column of three beside it: none covers another or the tool bar; shown
    // again after the window was widened under it, the first stands beside it again.
    void panelsReopenedStandApart()
    {
        sw::WindowFrames::keepWindowsWhole();
        const QRect area = screenArea();
        QMainWindow window;
        auto* bar = window.addToolBar(QStringLiteral("Tools"));
        bar->addAction(QStringLiteral("Colors"));
        auto* canvas = new QScrollArea;
        canvas->setWidget(new QWidget);
        window.setCentralWidget(canvas);
        window.setGeometry(area.x(), area.y(), area.width() - 20, area.height() - 20);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        std::vector<std::unique_ptr<QWidget>> panels;
        for (const QSize size :
             {QSize(area.width() / 3, area.height() / 2), QSize(area.width() / 4, area.height() / 3),
              QSize(area.width() / 4, area.height() / 3)}) {
            auto& panel = panels.emplace_back(std::make_unique<QWidget>());
            sw::ToolWindows::keepAbove(panel.get(), &window);
            panel->setGeometry(QRect(QPoint(area.right() - size.width(), area.y()), size));
            panel->show();
        }
        // The window may have narrowed to make room.
        const QRect barOnScreen(bar->mapToGlobal(QPoint(0, 0)), bar->size());
        for (size_t index = 0; index < panels.size(); ++index) {
            const QRect frame = panels[index]->frameGeometry();
            QVERIFY2(area.contains(frame), std::unique_ptr<char[]>(QTest::toString(frame)).get());
            QVERIFY2(!frame.intersects(barOnScreen), std::unique_ptr<char[]>(QTest::toString(frame)).get());
            for (size_t other = 0; other < index; ++other)
                QVERIFY(!frame.intersects(panels[other]->frameGeometry()));
        }

        for (auto& panel : panels)
            panel->hide();
        window.setGeometry(area.x(), area.y(), area.width() - 20, area.height() - 20);
        panels.front()->show();
        const QRect again = panels.front()->frameGeometry();
        sw::WindowFrames::keepWindowsWhole(false);
        QVERIFY2(!again.intersects(window.frameGeometry()),
                 std::unique_ptr<char[]>(QTest::toString(again)).get());
        QVERIFY(window.frameGeometry().width() >= (area.width() - 20) * 2 / 3);
    }

    // A document window as tall as the screen allows, the Colors panel beside it: File > New twice opens
    // windows whole and clear of the panel as the first stands (the third, cascaded to the right and held
    // up by the screen's bottom, would otherwise lie under it).
    void newWindowsClearOfThePanels()
    {
        sw::WindowFrames::keepWindowsWhole();
        const QRect area = screenArea();
        std::vector<std::unique_ptr<QMainWindow>> windows;
        const auto open = [&](const QRect& geometry) {
            auto& window = windows.emplace_back(std::make_unique<QMainWindow>());
            window->addToolBar(QStringLiteral("Tools"))->addAction(QStringLiteral("Colors"));
            auto* canvas = new QScrollArea;
            canvas->setWidget(new QWidget);
            window->setCentralWidget(canvas);
            window->setGeometry(geometry);
            window->show();
            return window->frameGeometry();
        };
        const QRect first = open(QRect(area.x(), area.y() + 10, area.width() * 2 / 3, area.height() - 35));
        QVERIFY(QTest::qWaitForWindowExposed(windows.front().get()));
        QWidget panel;
        sw::ToolWindows::keepAbove(&panel, windows.front().get());
        panel.setGeometry(first.right() + 7, area.y() + 10, area.width() / 4, area.height() / 3);
        panel.show();
        const QRect panelFrame = panel.frameGeometry();
        QList<QRect> frames{first};
        for (int opened = 0; opened < 2; ++opened)
            frames.append(open(windows.back()->geometry()));
        sw::WindowFrames::keepWindowsWhole(false);

        const auto shown = [](const QRect& frame) { return std::unique_ptr<char[]>(QTest::toString(frame)); };
        QVERIFY2(!first.intersects(panelFrame), shown(panelFrame).get());
        for (qsizetype index = 1; index < frames.size(); ++index) {
            const QRect& frame = frames[index];
            QVERIFY2(area.contains(frame), shown(frame).get());
            QVERIFY2(!frame.intersects(panelFrame), shown(frame).get());
            for (qsizetype other = 0; other < index; ++other)
                QVERIFY2(std::abs(frame.x() - frames[other].x()) >= 22 ||
                             std::abs(frame.y() - frames[other].y()) >= 22,
                         shown(frame).get());
        }
    }

    // Window > Zoom on a document window with a panel beside it: the window fills the room beside the
    // panel (not the screen, under the panel), and a second Zoom gives its frame back. A panel standing
    // over its canvas (where no room was left beside it) stays there, the window as large.
    void zoomFillsTheRoomBesideThePanels_data()
    {
        QTest::addColumn<bool>("overCanvas");
        QTest::newRow("a panel beside") << false;
        QTest::newRow("and one over the canvas") << true;
    }
    void zoomFillsTheRoomBesideThePanels()
    {
        QFETCH(bool, overCanvas);
        sw::WindowFrames::keepWindowsWhole();
        const QRect area = screenArea();
        QMainWindow window;
        window.addToolBar(QStringLiteral("Tools"))->addAction(QStringLiteral("Colors"));
        auto* canvas = new QScrollArea;
        canvas->setWidget(new QWidget);
        window.setCentralWidget(canvas);
        window.setGeometry(area.x() + 20, area.y() + 30, area.width() / 2, area.height() / 2);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget panel;
        sw::ToolWindows::keepAbove(&panel, &window);
        panel.setGeometry(area.right() - area.width() / 4, area.y() + 10, area.width() / 4,
                          area.height() / 3);
        panel.show();
        const QRect panelFrame = panel.frameGeometry();
        // A panel of no window (left where it is shown), as one the opening rule put over the canvas.
        QWidget overIt(nullptr, Qt::Tool);
        if (overCanvas) {
            const QRect shownCanvas(canvas->viewport()->mapToGlobal(QPoint(0, 0)),
                                    canvas->viewport()->size());
            overIt.setGeometry(QRect(shownCanvas.center(), shownCanvas.size() / 3));
            overIt.show();
            QVERIFY(shownCanvas.contains(overIt.frameGeometry()));
        }
        const QRect before = window.frameGeometry();

        QVERIFY(sw::WindowResponder::perform(&window, QStringLiteral("performZoom:")));
        const QRect zoomed = window.frameGeometry();
        QVERIFY(sw::WindowResponder::perform(&window, QStringLiteral("performZoom:")));
        const QRect back = window.frameGeometry();
        sw::WindowFrames::keepWindowsWhole(false);

        const auto shown = [](const QRect& frame) { return std::unique_ptr<char[]>(QTest::toString(frame)); };
        QVERIFY2(area.contains(zoomed), shown(zoomed).get());
        QVERIFY2(!zoomed.intersects(panelFrame), shown(zoomed).get());
        // All the height, and the width up to the panel.
        QCOMPARE(zoomed.height(), area.height());
        QVERIFY2(zoomed.right() >= panelFrame.left() - 10, shown(zoomed).get());
        QVERIFY(!window.isMaximized());
        QCOMPARE(back, before);
    }

    void autosaveFollowsTheWindow()
    {
        sw::Defaults& defaults = sw::Defaults::standard();
        defaults.setString(QStringLiteral("20 100 300 200 0 0 800 600 "), kKey);
        QWidget window;
        sw::WindowFrames::setAutosaveName(&window, QStringLiteral("Test"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setGeometry(QRect(QPoint(40, 50), QSize(320, 210)));
        QCoreApplication::processEvents();
        const auto saved = sw::WindowFrame::parse(defaults.stringForKey(kKey));
        QVERIFY(saved);
        QCOMPARE(saved->window.size(), QSize(320, 210));
        QCOMPARE(saved->placement({screenArea()}, desktopHeight()), window.geometry());
    }
};

SW_TEST(TestWindowFrames)
#include "tst_windowframes.moc"
