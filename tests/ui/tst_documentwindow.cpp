// The document window: made for each document with the frame stored under
// "Document", the side panel beside the editing pane under the split rules
// (the editing pane keeps 315 points, takes the window's growth, keeps its
// right edge when the panel's width is set), collapsing and expanding with and
// without a stored width, the panel's state kept at close, the remove-page
// button, the catalogue tabs, the canvas's commands forwarded, the image-filter
// menu from the cache or the stand-in plug-in, generated-picture names, and
// the page strip's clicks reaching the canvas.
#include "DocumentAppTesting.h"
#include "TestSupport.h"
#include "app/CCDDocScrollView.h"
#include "app/CCDPageToolbarCell.h"
#include "app/CCDPagesRadioMode.h"
#include "app/CCDToolbar.h"
#include "app/CCDZoomPopUp.h"
#include "app/DocumentSplitter.h"
#include "canvas/CCDDocView.h"
#include "foundation/CAEnvironment.h"
#include "foundation/CCDMainPropertiesController.h"
#include "inspector/CInternetView.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "platform/WindowFrame.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/ColorPanel.h"
#include "platform/ui/ToolWindows.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPluginLoader>
#include <QScreen>
#include <QSplitterHandle>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWindow>

using apptest::Controller;
using sw::ActionRouter;
using sw::DocumentSplitter;

namespace {

// The same two key strings are spelled out again in init, which hands them to the environment's
// start. A renamed key has to change in both places: the "first launch" row sets no width itself
// and counts on finding none stored.
const QString kWidthKey = QStringLiteral("FTClipartPanelWidth");
const QString kCollapseKey = QStringLiteral("FTCollapseClipartPanel");

// A canvas that answers a few of the forwarded commands.
class StubCanvas : public QWidget
{
    Q_OBJECT
public:
    // The name and the single QObject* parameter pair with the selector "zoomIn:", whose colon
    // stands for the sender. Q_INVOKABLE puts the method into the meta-object, where a command can
    // be looked up by name; a plain member function would not be found there.
    Q_INVOKABLE void zoomIn(QObject*) { calls << QStringLiteral("zoomIn"); }
    Q_INVOKABLE void circleMode(QObject*) { calls << QStringLiteral("circleMode"); }
    Q_INVOKABLE void paste(QObject*) { calls << QStringLiteral("paste"); }
    Q_INVOKABLE void setZoom(QObject* sender)
    {
        // Notes what the sender shows at the moment of the call, the row's text and then its item
        // data as an int, so row 1 of the zoom pop-up gives "setZoom Fit Height 2". A row without
        // numeric data gives 0.
        const auto* popup = qobject_cast<QComboBox*>(sender);
        calls << QStringLiteral("setZoom %1 %2").arg(popup->currentText()).arg(popup->currentData().toInt());
    }
    // Holds the calls in the order they came in. Putting a canvas into a window can itself add an
    // entry, so a test that counts commands clears the list after setDocView.
    QStringList calls;
};

} // namespace

// QtTest runs init and cleanup around each data row as well as around each plain test, so a row
// starts from a fresh environment and must make the windows, defaults and folders it needs itself.
class TestDocumentWindow : public QObject
{
    Q_OBJECT
    apptest::WindowTestEnvironment m_env;

    CCDMainWindowController* openWindow(int designs = 3) { return m_env.openWindow(designs); }
    // Pane 0 of the splitter is the side panel and pane 1 the editing pane. QList::value gives 0
    // for an index that is not there, so a missing pane shows up as a failed comparison and not as
    // an out-of-range read.
    static int sideWidth(CCDMainWindowController* window) { return window->splitView()->sizes().value(0); }
    static int editingWidth(CCDMainWindowController* window) { return window->splitView()->sizes().value(1); }

private slots:
    void init()
    {
        // Windows closed by the test before stored their state.
        m_env.start({"FTClipartPanelWidth", "FTCollapseClipartPanel", "FTRecentGLIFList", "FTDisableGLIF",
                     "NSWindow Frame Document"});
    }
    void cleanup() { m_env.stop(); }

    void constrainMaxCoordinate_data()
    {
        QTest::addColumn<double>("splitWidth");
        QTest::addColumn<double>("proposed");
        QTest::addColumn<double>("maximum");
        // The limit is 1000 - 315 = 685, and the proposed 991 is cut down to it. In the next row
        // 1000.9 has to become 1000 before the subtraction; otherwise the limit would be 685.9.
        QTest::newRow("editing pane keeps 315") << 1000.0 << 991.0 << 685.0;
        QTest::newRow("width truncated") << 1000.9 << 991.0 << 685.0;
        QTest::newRow("small proposal kept") << 1000.0 << 300.0 << 300.0;
        QTest::newRow("exactly 315 kept") << 1000.0 << 315.0 << 315.0;
        // 200 - 315 is -115, which is raised to 0: a split view too narrow for the editing pane
        // leaves the panel no width, and never a negative coordinate.
        QTest::newRow("split view under 315: none") << 200.0 << 400.0 << 0.0;
    }
    void constrainMaxCoordinate()
    {
        QFETCH(double, splitWidth);
        QFETCH(double, proposed);
        QFETCH(double, maximum);
        // The function is static and works on two numbers alone, so no window is opened here.
        // QCOMPARE allows doubles a tiny relative difference, far smaller than the 0.9 that would
        // tell a truncated width from an untruncated one.
        QCOMPARE(DocumentSplitter::constrainMaxCoordinate(splitWidth, proposed), maximum);
    }

    void resizedPanes_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("dw");
        QTest::addColumn<int>("newLeft");
        QTest::addColumn<int>("newRight");
        // dw is the change in the window's width. The editing pane's 300 is already below 315, so
        // the loss comes from the panel: 200 - 50 = 150, and 300 stays. With 400 points, two rows
        // down, the editing pane pays instead and the panel keeps its 200.
        QTest::newRow("narrow editing pane, shrinking: the panel gives") << 200 << 300 << -50 << 150 << 300;
        QTest::newRow("narrow editing pane, growing") << 200 << 300 << 50 << 200 << 350;
        QTest::newRow("wide editing pane, shrinking") << 200 << 400 << -50 << 200 << 350;
        // The panel can give only 20 of the 50 points, so the other 30 come from the editing pane
        // although it is narrow: 300 - 30 = 270. In the last row 10 points cannot cover 50, and
        // both panes stop at 0.
        QTest::newRow("panel gives what it has") << 20 << 300 << -50 << 0 << 270;
        QTest::newRow("nothing below zero") << 0 << 10 << -50 << 0 << 0;
    }
    void resizedPanes()
    {
        QFETCH(int, left);
        QFETCH(int, right);
        QFETCH(int, dw);
        QFETCH(int, newLeft);
        QFETCH(int, newRight);
        // The pair is the panel's width first and the editing pane's second, the same order as the
        // arguments and as the splitter's sizes.
        QCOMPARE(DocumentSplitter::resizedPanes(left, right, dw), std::make_pair(newLeft, newRight));
    }

    void frameFromTheDefaults()
    {
        // The string built below holds the window's frame as x, y, width and height, followed by
        // the same four numbers for the screen. The screen's part comes from the running machine,
        // because fixed numbers would match only one display.
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Saved on this screen (one saved on another size would open as a new session opens it).
        const QString stored = QStringLiteral("10 20 700 500 0 0 %1 %2 ")
                                   .arg(screen->availableGeometry().width())
                                   .arg(screen->availableGeometry().height());
        sw::Defaults::standard().setString(stored, QStringLiteral("NSWindow Frame Document"));
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        // The expected rectangle comes from the same parse and placement functions that belong to
        // the frame string, so this test checks that the window opens at the stored frame, not the
        // placement arithmetic itself.
        const QRect expected = sw::WindowFrame::parse(stored)->placement({screen->availableGeometry()},
                                                                         screen->geometry().height());
        QCOMPARE(window->window()->geometry(), expected);
        // Commands travel from the window to its controller and on to the document, so the router
        // has to know both links as soon as the window is open.
        QCOMPARE(ActionRouter::windowController(window->window()), window);
        QCOMPARE(ActionRouter::document(window), window->document());
    }

    void sidePanelCollapsesAndExpands_data()
    {
        QTest::addColumn<QVariant>("stored"); // FTClipartPanelWidth at open; invalid: none
        QTest::addColumn<int>("opened");
        QTest::addColumn<bool>("removeWhileCollapsed");
        QTest::addColumn<int>("expanded");
        // With nothing stored the panel opens at 220. Collapsing then stores 220, which is why
        // expanding finds that width again and not the 135 used when the key is missing.
        QTest::newRow("first launch") << QVariant() << 220 << false << 220;
        QTest::newRow("stored width") << QVariant(180) << 180 << false << 180;
        // Opening and expanding fall back to different widths when no width is stored: a new
        // window takes 220, while a panel expanded after its key was removed takes 135.
        QTest::newRow("key gone while collapsed") << QVariant(180) << 180 << true << 135;
        // A stored -1 opens the panel at 0. Collapsing writes that 0 back over the -1, so
        // expanding gives 0 as well.
        QTest::newRow("negative stored width") << QVariant(-1) << 0 << false << 0;
        // 5000 is cut to what leaves the editing pane its 315 points. The row cannot know the
        // window's width, so it writes the result as -315: if the panes share 1015 points, the
        // panel is expected at 700.
        QTest::newRow("stored width leaving no editing room") << QVariant(5000) << -315 << false << -315;
    }
    void sidePanelCollapsesAndExpands()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, opened);
        QFETCH(bool, removeWhileCollapsed);
        QFETCH(int, expanded);
        sw::Defaults& defaults = sw::Defaults::standard();
        if (stored.isValid())
            defaults.setInteger(stored.toInt(), kWidthKey);
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        // This adds up the panes alone, without the divider between them, so it can differ from
        // the split view's own width.
        const int total = sideWidth(window) + editingWidth(window);
        // Negative expectations count from the split view's width: the editing pane's 315 points.
        const auto width = [total](int expected) { return expected < 0 ? total + expected : expected; };
        QCOMPARE(sideWidth(window), width(opened));

        // Taken before the first toggle and compared after both. When the panel goes, the editing
        // pane has to grow to the left, and when it comes back, shrink from the left, so that its
        // right edge does not move.
        const int right = window->editingPane()->geometry().right();
        QVERIFY(ActionRouter::sendAction(QStringLiteral("collapseClipartPanel:"), window, nullptr));
        QVERIFY(window->isClipartPanelCollapsed());
        QVERIFY(defaults.boolForKey(kCollapseKey));
        // Collapsing writes the width at once, while it is still known; the panel itself has 0
        // from the next line on. Expanding depends on this stored number.
        QCOMPARE(int(defaults.integerForKey(kWidthKey)), width(opened));
        QCOMPARE(sideWidth(window), 0);
        QCOMPARE(window->editingPane()->geometry().right(), right);

        if (removeWhileCollapsed)
            defaults.removeObjectForKey(kWidthKey);
        // The command is a toggle: the same method that collapsed the panel when sent as an action
        // expands it here when called directly, and it needs no sender either time.
        window->collapseClipartPanel(nullptr);
        QVERIFY(!window->isClipartPanelCollapsed());
        QVERIFY(!defaults.boolForKey(kCollapseKey));
        QCOMPARE(sideWidth(window), width(expanded));
        QCOMPARE(window->editingPane()->geometry().right(), right);
    }

    void closedWindowKeepsThePanelState()
    {
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        window->setClipartPanelWidth(160);
        QCOMPARE(sideWidth(window), 160);
        QVERIFY(window->window()->close());
        // The state is stored when the closed window is deleted, which takes a turn of the event
        // loop. QTRY_COMPARE keeps the loop running until the value arrives; a plain QCOMPARE
        // right after close could come too early.
        QTRY_COMPARE(int(sw::Defaults::standard().integerForKey(kWidthKey)), 160);
        QVERIFY(!sw::Defaults::standard().boolForKey(kCollapseKey));

        // Collapsed at close: opens collapsed, the width stored before stays.
        window = openWindow();
        window->collapseClipartPanel(nullptr);
        QVERIFY(window->window()->close());
        QTRY_VERIFY(sw::Defaults::standard().boolForKey(kCollapseKey));
        // Closing while collapsed must not store the 0 the panel shows at that moment. If it did,
        // the window opened next would expand to nothing instead of to 160.
        QCOMPARE(int(sw::Defaults::standard().integerForKey(kWidthKey)), 160);
        window = openWindow();
        QVERIFY(window->isClipartPanelCollapsed());
        QCOMPARE(sideWidth(window), 0);
        window->collapseClipartPanel(nullptr);
        // 160 can only have come from the stored width, since the fallbacks are 220 on opening and
        // 135 on expanding.
        QCOMPARE(sideWidth(window), 160);
    }

    // A quit ends the loop before closed windows are deleted: the controller's end stores their state.
    void quitStoresThePanelState()
    {
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        window->setClipartPanelWidth(170);
        QVERIFY(ActionRouter::sendAction(QStringLiteral("terminate:"), m_env.controller, nullptr));
        // The test's controller counts the quit in place of ending the program, so the test goes
        // on after terminate: and can look at what is left.
        QCOMPARE(m_env.controller->quits, 1);
        QVERIFY(m_env.controller->documents().empty());
        // The controller is deleted by hand because its destructor is what is being tested. The
        // pointer is then cleared so that the environment does not hold a deleted object when
        // cleanup calls stop.
        delete m_env.controller;
        m_env.controller = nullptr;
        // A plain comparison, with no waiting: the event loop does not run between the deletion
        // and this line, so the width must have been written during the deletion.
        QCOMPARE(int(sw::Defaults::standard().integerForKey(kWidthKey)), 170);
    }

    void windowResizeFollowsTheSplitRules()
    {
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        QMainWindow* frame = window->window();
        frame->resize(800, 500);
        window->setClipartPanelWidth(200);
        QTRY_COMPARE(sideWidth(window), 200);
        const int editing = editingWidth(window);

        // Widening grows only the editing pane.
        frame->resize(900, 500);
        // The frame went from 800 to 900 points, so the editing pane must gain exactly those 100.
        // The wait is there because the panes are laid out by events that follow the resize.
        QTRY_COMPARE(editingWidth(window), editing + 100);
        QCOMPARE(sideWidth(window), 200);

        // With the editing pane under 315 points, shrinking takes from the panel.
        window->setClipartPanelWidth(sideWidth(window) + editingWidth(window) - 300);
        // The width asked for would leave the editing pane 300 points, so setClipartPanelWidth
        // stops 15 short of it. If the panes share 900 points, the panel is asked to take 600 and
        // gets 585, leaving 315.
        const int side = sideWidth(window);
        QCOMPARE(editingWidth(window), 315);
        // Setting the sizes directly gets round the 315 limit and makes the narrow editing pane
        // this case needs: with 900 points to share, 600 for the panel and 300 for the editing
        // pane.
        window->splitView()->setSizes({side + 15, 300});
        QCOMPARE(editingWidth(window), 300);
        frame->resize(850, 500);
        // The window lost 50 points and the editing pane, at 300, is under its limit, so the panel
        // pays: 600 becomes 550 in the same example and 300 stays.
        QTRY_COMPARE(sideWidth(window), side + 15 - 50);
        QCOMPARE(editingWidth(window), 300);
    }

    // The divider goes where it is dragged, but never leaves the editing pane under 315 points.
    void dividerDragStopsForTheEditingPane()
    {
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        window->window()->resize(1000, 600);
        DocumentSplitter* split = window->splitView();
        // The resize reaches the split view only once its events are handled. Both drags measure
        // against its width, and 600 leaves room for a panel of 250 beside the 315 points kept
        // free.
        QTRY_VERIFY(split->width() > 600);
        // handle(1) is the divider between pane 0 and pane 1. QSplitter also has a handle(0), in
        // front of the first pane, but keeps it hidden.
        QSplitterHandle* handle = split->handle(1);
        const auto dragTo = [&](int x) {
            // The press takes the divider at its centre, and the target adds the same offset, so x
            // is where the divider's left edge ends up. That makes x directly comparable with the
            // panel's width.
            const QPoint grip(handle->width() / 2, handle->height() / 2);
            QTest::mousePress(handle, Qt::LeftButton, {}, grip);
            const QPoint to = split->mapToGlobal(QPoint(x + grip.x(), grip.y()));
            // A splitter handle follows a move only while the left button is held. The event
            // therefore names no button as its cause, as moves do, but lists the left one as
            // pressed.
            QMouseEvent move(QEvent::MouseMove, QPointF(handle->mapFromGlobal(to)), QPointF(to), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(handle, &move);
            // The position is mapped again because the divider has moved since the press, and its
            // local coordinates have moved with it.
            QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFromGlobal(to));
        };
        dragTo(250);
        QCOMPARE(sideWidth(window), 250);
        // The target lies 50 points beyond the split view's right end, so the limit decides: in a
        // split view 1000 points wide the panel stops at 685.
        dragTo(split->width() + 50);
        QCOMPARE(sideWidth(window), split->width() - 315);
    }

    void removePageButtonFollowsTheDesigns()
    {
        CCDMainWindowController* window = openWindow(1);
        QVERIFY(window);
        QVERIFY(!window->pageRemoveButton()->isEnabled());
        window->document()->addDesignElement(std::make_unique<CFTCDDocument>());
        // The element was added to the document directly, not by a command of the window, so the
        // button is brought up to date by this call before it is looked at.
        ActionRouter::updateWindows();
        QVERIFY(window->pageRemoveButton()->isEnabled());
    }

    // Clicks on the strip's cells and arrows make their element current, before
    // and after an element is added: the canvas reads the strip's page by name.
    void pageStripSwitchesElements()
    {
        QTemporaryDir folder;
        const QString path = apptest::savedDocument(folder.path(), QStringLiteral("Three"), 2);
        CCDDocument* document = m_env.controller->openDocumentWithContentsOfFile(path, true);
        QVERIFY(document);
        CCDMainWindowController* window = m_env.controller->windowOf(document);
        QVERIFY(QTest::qWaitForWindowExposed(window->window()));
        CCDPagesRadioMode* strip = window->pagesMatrix();
        // Finds a cell by the page it stands for, not by its place in the strip, and skips hidden
        // cells, which could not take a click. Pages count from 0, like the current index. QFAIL
        // returns only from the lambda; the test function goes on with the failure recorded.
        const auto clickPage = [&](int page) {
            for (CCDPageToolbarCell* cell : strip->cells())
                if (cell->tag() == page && cell->isVisible())
                    return QTest::mouseClick(cell, Qt::LeftButton);
            QFAIL(qPrintable(QStringLiteral("no cell shows page %1").arg(page)));
        };
        const auto current = [&] { return int(document->currentDesignElementIndex()); };
        QCOMPARE(document->designElementsCount(), 3u);
        // Each page differs from the one before it, so each of the later clicks has to change
        // something. The steps go to the next page, back across two and forward across two, and
        // end on 2, where the previous arrow has somewhere to go.
        for (int page : {1, 2, 0, 2}) {
            clickPage(page);
            QCOMPARE(current(), page);
        }
        QTest::mouseClick(strip->prevScrollButton(), Qt::LeftButton);
        QCOMPARE(current(), 1);
        QTest::mouseClick(strip->nextScrollButton(), Qt::LeftButton);
        QCOMPARE(current(), 2);

        QAction cover;
        // addPage takes the kind of element from its sender's tag, so an action carrying the tag
        // is enough and no menu is needed.
        ActionRouter::setTag(&cover, kDocumentCover);
        window->addPage(&cover);
        QCOMPARE(document->designElementsCount(), 4u);
        // The new element goes to the end and becomes current: with four elements that is index 3.
        // The clicks below go to older pages first and then back to the new one.
        QCOMPARE(current(), 3);
        for (int page : {0, 1, 3}) {
            clickPage(page);
            QCOMPARE(current(), page);
        }
    }

    void catalogueTabs_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QString>("tab");
        QTest::newRow("music") << "importMusic:"
                               << "music";
        QTest::newRow("photo") << "importPhoto:"
                               << "photo";
        QTest::newRow("video") << "importVideo:"
                               << "video";
        QTest::newRow("data") << "importData:"
                              << "data";
        // The design tab has no item among the four checked in the test, so this row expects all
        // of them unticked.
        QTest::newRow("design") << "designCollection:"
                                << "design";
    }
    void catalogueTabs()
    {
        QFETCH(QString, selector);
        QFETCH(QString, tab);
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        QVERIFY(ActionRouter::sendAction(selector, window, nullptr));
        QCOMPARE(window->selectedCatalogTab(), tab);
        for (const char* item : {"importMusic:", "importPhoto:", "importVideo:", "importData:"}) {
            QAction action;
            ActionRouter::adopt(&action, QLatin1String(item));
            // validateMenuItem does two things: it returns whether the item is enabled, and it
            // sets the item's tick. It has to run before the state is read on the next line.
            QVERIFY(window->validateMenuItem(&action));
            QCOMPARE(ActionRouter::state(&action) == ActionRouter::OnState, QLatin1String(item) == selector);
        }
    }

    void canvasCommandsAreForwarded()
    {
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        window->setDocView(nullptr);
        QAction zoom;
        ActionRouter::adopt(&zoom, QStringLiteral("zoomIn:"));
        // No canvas: nothing would happen, so the item is off.
        QVERIFY(!window->validateMenuItem(&zoom));

        auto* canvas = new StubCanvas;
        window->setDocView(canvas);
        QCOMPARE(window->docView(), canvas);
        // Taking in a canvas can already send it the pop-up's zoom, so the list is emptied here to
        // leave just the three commands sent below.
        canvas->calls.clear();
        QVERIFY(window->validateMenuItem(&zoom));
        for (const char* selector : {"zoomIn:", "circleMode:", "paste:"})
            QVERIFY(ActionRouter::sendAction(QLatin1String(selector), window, nullptr));
        QCOMPARE(canvas->calls, QStringList({"zoomIn", "circleMode", "paste"}));
        // The canvas was made without a parent. Placed below the editing pane it belongs to Qt's
        // widget tree and is deleted with it, so the test does not delete it.
        QVERIFY(window->editingPane()->isAncestorOf(canvas));
    }

    // With the focus away from the canvas (a strip click, the side panel's search field, the
    // menu bar), Design Element > Delete Design Element stayed off though there were two.
    void deleteDesignElementWhereverTheFocusIs()
    {
        CCDMainWindowController* window = openWindow(2);
        QVERIFY(window);
        auto* field = window->window()->findChild<QLineEdit*>();
        QVERIFY(field);
        field->setFocus();
        // Asks the window for its own focus widget. The application-wide one would be set only if
        // the window were active, which this test does not need.
        QCOMPARE(window->window()->focusWidget(), field);
        QAction item;
        ActionRouter::adopt(&item, QStringLiteral("deleteDesignElement:"));
        QVERIFY(ActionRouter::validate(&item));
        // With no target given, the router has to find the receiver along the chain, starting from
        // wherever the focus is; naming the window here would skip the very search being tested.
        QVERIFY(ActionRouter::sendAction(QStringLiteral("deleteDesignElement:"), nullptr, &item));
        QCOMPARE(window->document()->designElementsCount(), 1u);
        QVERIFY(!ActionRouter::validate(&item));
    }

    void panelsToggleFromTheWindow()
    {
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        bool fontShown = false;
        QList<QObject*> propertiesSenders;
        bool propertiesShown = false;
        // A panel is described by four functions: whether it is visible, how to show it, how to
        // close it, and which widget it is. The last is left empty here, so the toggling works
        // from the visible state alone.
        m_env.controller->setFontPanel({[&] { return fontShown; },
                                        [&](QObject*) { fontShown = true; },
                                        [&](QObject*) { fontShown = false; },
                                        {}});
        m_env.controller->setPropertiesPanel({[&] { return propertiesShown; },
                                              [&](QObject* sender) {
                                                  propertiesShown = true;
                                                  propertiesSenders << sender;
                                              },
                                              [&](QObject*) { propertiesShown = false; },
                                              {}});
        QVERIFY(ActionRouter::sendAction(QStringLiteral("orderFrontFontPanel:"), window, nullptr));
        QVERIFY(fontShown);
        QVERIFY(ActionRouter::sendAction(QStringLiteral("orderFrontFontPanel:"), window, nullptr));
        QVERIFY(!fontShown);
        QVERIFY(ActionRouter::sendAction(QStringLiteral("showProperties:"), window, nullptr));
        QVERIFY(propertiesShown);
        // The command was sent without a sender, yet the panel receives the document window as its
        // sender. The list having one entry also shows that the panel was asked to show itself
        // just once.
        QCOMPARE(propertiesSenders, QList<QObject*>{window->window()});
        QVERIFY(ActionRouter::sendAction(QStringLiteral("showProperties:"), window, nullptr));
        QVERIFY(!propertiesShown);

        QVERIFY(ActionRouter::sendAction(QStringLiteral("orderFrontColorPanel:"), window, nullptr));
        QVERIFY(sw::ColorPanel::shared().isVisible());
        QVERIFY(ActionRouter::sendAction(QStringLiteral("orderFrontColorPanel:"), window, nullptr));
        QVERIFY(!sw::ColorPanel::shared().isVisible());

        // The tool bar's Colors button shows the panel and, open, brings it forward: never closes it.
        QAction* button = window->toolbar()->itemWithIdentifier(CCDToolbar::kShowColors);
        QVERIFY(button);
        // The first click opens the panel and the second finds it open; the menu command above
        // would have closed it at that point.
        for (int click = 0; click < 2; ++click) {
            button->trigger();
            QVERIFY(sw::ColorPanel::shared().isVisible());
        }
        sw::ColorPanel::deleteShared();
    }

    // Panels are tool windows of the document window in use, so the window system keeps them
    // above it; Show closes only a panel over the window in use and otherwise brings it there.
    void panelsStayAboveTheDocumentWindow()
    {
        QWidget properties(nullptr, Qt::Tool);
        properties.resize(200, 300);
        QWidget font(nullptr, Qt::Tool);
        font.resize(200, 300);
        const auto handle = [](QWidget& panel) {
            return PanelHandle{[&panel] { return panel.isVisible(); }, [&panel](QObject*) { panel.show(); },
                               [&panel](QObject*) { panel.close(); }, [&panel] { return &panel; }};
        };
        m_env.controller->setPropertiesPanel(handle(properties));
        m_env.controller->setFontPanel(handle(font));
        CCDMainWindowController* first = openWindow(1);
        QVERIFY(first);
        // windowHandle is null until a widget has a native window, so it is checked before its
        // transient parent is read. The transient parent is what makes the window system stack the
        // panel over that document window.
        const auto above = [](const QWidget& panel, CCDMainWindowController* window) {
            return panel.windowType() == Qt::Tool && panel.windowHandle() &&
                   panel.windowHandle()->transientParent() == window->window()->windowHandle();
        };
        QVERIFY(ActionRouter::sendAction(QStringLiteral("showProperties:"), first, nullptr));
        QVERIFY(properties.isVisible());
        QVERIFY(above(properties, first));
        QVERIFY(ActionRouter::sendAction(QStringLiteral("orderFrontFontPanel:"), first, nullptr));
        QVERIFY(font.isVisible());
        QVERIFY(above(font, first));

        // The user turns to another document window: the panels follow it.
        CCDMainWindowController* second = openWindow(1);
        QVERIFY(second);
        second->window()->activateWindow();
        QTRY_COMPARE(ActionRouter::mainWindow(), second->window());
        QTRY_VERIFY(above(properties, second));
        QVERIFY(above(font, second));
        QVERIFY(properties.isVisible());
        // A panel still kept above the first window is not closed from the second: it comes over it.
        sw::ToolWindows::keepAbove(&properties, first->window());
        QVERIFY(ActionRouter::sendAction(QStringLiteral("showProperties:"), second, nullptr));
        QVERIFY(properties.isVisible());
        QVERIFY(above(properties, second));
        QVERIFY(ActionRouter::sendAction(QStringLiteral("showProperties:"), second, nullptr));
        QVERIFY(!properties.isVisible());
        // The handles capture references to the two local widgets, so they are taken back before
        // those widgets go out of scope.
        m_env.controller->setPropertiesPanel({});
        m_env.controller->setFontPanel({});
    }

    // The real canvas opens bound to the document at the pop-up's 100 %, then fitted; the
    // pop-up's face follows the canvas's zoom, and its choices reach the canvas.
    void canvasAndZoomPopUp()
    {
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        CCDDocView* canvas = window->canvas();
        QVERIFY(canvas);
        QCOMPARE(canvas->document(), window->document());
        QCOMPARE(canvas->mainWindowController(), window);
        QVERIFY(window->docScrollView()->isAncestorOf(canvas));
        CCDZoomPopUp* popup = window->zoomPopUp();
        QCOMPARE(window->docScrollView()->viewWithTag(32), popup);
        // The chosen row and the face are separate: the row stays at its initial index although
        // the canvas has been fitted, while the title gives the canvas's actual zoom.
        QCOMPARE(popup->currentIndex(), int(CCDZoomPopUp::kInitialIndex));
        QCOMPARE(popup->title(), CCDZoomPopUp::titleForZoomFactor(canvas->zoom()));
        QVERIFY(ActionRouter::sendAction(QStringLiteral("setZoom100:"), window, nullptr));
        QCOMPARE(popup->title(), QStringLiteral("100%"));
        QVERIFY(ActionRouter::sendAction(QStringLiteral("zoomIn:"), window, nullptr));
        QVERIFY(canvas->zoom() > 1.0);
        QCOMPARE(popup->title(), CCDZoomPopUp::titleForZoomFactor(canvas->zoom()));

        auto* stub = new StubCanvas;
        window->setDocView(stub);
        QCOMPARE(window->docView(), stub);
        popup->setCurrentIndex(1);
        // QComboBox emits activated for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand to act as that choice.
        emit popup->activated(1);
        // The first entry was made by setDocView, which passes the pop-up's current row to the new
        // canvas; the second comes from the activated signal.
        QCOMPARE(stub->calls, QStringList({"setZoom 100% 0", "setZoom Fit Height 2"}));
    }

    // The preferences' unit change reaches every document window's canvas.
    void measurementUnitsReachEveryWindow()
    {
        CCDMainWindowController* first = openWindow();
        CCDMainWindowController* second = openWindow();
        QVERIFY(first && second && first->canvas() && second->canvas());
        // Counts for each canvas separately, so that two posts to one window and none to the other
        // cannot pass for one each.
        QHash<QObject*, int> posted;
        QObject owner;
        for (QObject* canvas :
             {static_cast<QObject*>(first->canvas()), static_cast<QObject*>(second->canvas())})
            sw::NotificationCenter::defaultCenter().addObserver(
                &owner, QStringLiteral("Change Selection Notification"), canvas,
                [&posted, canvas](const sw::Notification&) { ++posted[canvas]; });
        // The change tells the documents at once; closing the preferences window tells them again.
        CCDMainPropertiesController::properties().setMeasurementUnits(2);
        QCOMPARE(posted.value(first->canvas()), 1);
        QCOMPARE(posted.value(second->canvas()), 1);
        CCDMainPropertiesController::properties().close();
        QCOMPARE(posted.value(first->canvas()), 2);
        QCOMPARE(posted.value(second->canvas()), 2);
    }

    void filterMenu_data()
    {
        QTest::addColumn<bool>("plugIn");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<QVariant>("cache");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<bool>("cached"); // the plug-in's list stored afterwards
        // Only the first of the three entries is a map with both a title and an identifier. The
        // text entry and the map without an identifier have to be skipped, so a menu filled from
        // this cache shows "Cached" alone.
        const QVariantList cachedList{QVariantMap{{"GLIFTitle", "Cached"}, {"GLIFIdentifier", "c.one"}},
                                      QStringLiteral("not an entry"),
                                      QVariantMap{{"GLIFTitle", "No identifier"}}};
        // 2.4.1 is the version stored with the plug-in's own list, as the end of the test checks.
        // A cache counts as current when its version is the same, so 1.0 in the next line forces a
        // new question to the plug-in.
        const QVariant current = QVariantMap{{"GLIFList", cachedList}, {"GLIFVersion", "2.4.1"}};
        const QVariant stale = QVariantMap{{"GLIFList", cachedList}, {"GLIFVersion", "1.0"}};
        const QStringList fromPlugIn{"Clouds", "Waves", "1"};
        QTest::newRow("no plug-in") << false << false << QVariant() << QStringList() << false;
        QTest::newRow("disabled, cache current") << true << true << current << QStringList() << false;
        QTest::newRow("cache current: the plug-in is not asked")
            << true << false << current << QStringList{"Cached"} << false;
        QTest::newRow("nothing cached") << true << false << QVariant() << fromPlugIn << true;
        QTest::newRow("stale cache") << true << false << stale << fromPlugIn << true;
        QTest::newRow("cache of the wrong type")
            << true << false << QVariant(QStringLiteral("junk")) << fromPlugIn << true;
    }
    void filterMenu()
    {
        QFETCH(bool, plugIn);
        QFETCH(bool, disabled);
        QFETCH(QVariant, cache);
        QFETCH(QStringList, titles);
        QFETCH(bool, cached);
        CAEnvironment::Roots roots = CAEnvironment::roots();
        roots.plugInFolders =
            plugIn ? QStringList{QFileInfo(QStringLiteral(SW_TINTWELL_GOOD)).path()} : QStringList();
        CAEnvironment::setRoots(roots);
        sw::Defaults& defaults = sw::Defaults::standard();
        defaults.setBool(disabled, QStringLiteral("FTDisableGLIF"));
        if (cache.isValid())
            defaults.setObject(cache, QStringLiteral("FTRecentGLIFList"));
        // Opening a window is what fills the menu, so the plug-in folder, the disabling flag and
        // the cache must all be in place before this line.
        QVERIFY(openWindow());
        QStringList shown;
        const auto items = m_env.menu->submenu(212)->actions();
        for (QAction* item : items) {
            shown << item->text();
            QCOMPARE(ActionRouter::selector(item), QStringLiteral("insertGLIFRandomBackground:"));
        }
        QCOMPARE(shown, titles);
        // Only asking the plug-in for its filters loads it: the rows before those that ask never do.
        if (!cached)
            QVERIFY(!QPluginLoader(QStringLiteral(SW_TINTWELL_GOOD)).isLoaded());
        // The rows' own cache also has three entries and, when current, the same version. Only the
        // first title, "Clouds" and not "Cached", tells a list written by the plug-in from the one
        // the row put there.
        const QVariantMap stored = defaults.dictionaryForKey(QStringLiteral("FTRecentGLIFList"));
        QCOMPARE(stored.value(QStringLiteral("GLIFVersion")).toString() == QLatin1String("2.4.1") &&
                     stored.value(QStringLiteral("GLIFList")).toList().size() == 3 &&
                     stored.value(QStringLiteral("GLIFList")).toList().first().toMap().value("GLIFTitle") ==
                         "Clouds",
                 cached);
    }

    void generatorNames_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("next");
        QTest::newRow("empty folder") << QStringList() << "gen001";
        // Only names starting with a lower-case "gen" count, so the highest number is 9 and the
        // next is 10, although a file called Gen010.pdf is there.
        QTest::newRow("capitalised name does not count")
            << QStringList{"gen009.pdf", "Gen010.pdf"} << "gen010";
        // "generic" starts with "gen" but has no digits after it; it counts as 0, so the next
        // number is 1.
        QTest::newRow("number value zero") << QStringList{"generic.png"} << "gen001";
        // Sorted as text, gen9 comes after gen010. The numbers have to be compared as numbers: 10
        // is the highest and 11 follows. Three digits are a minimum, so the next row goes on to
        // 1001 unshortened.
        QTest::newRow("highest, not last in sorted order")
            << QStringList{"gen010.pdf", "gen9.pdf"} << "gen011";
        QTest::newRow("past a thousand") << QStringList{"gen999.pdf", "gen1000.pdf"} << "gen1001";
    }
    void generatorNames()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, next);
        QCOMPARE(CCDMainWindowController::nextGeneratorName(names), next);
    }
};

// The classes with Q_OBJECT are defined in this source file, so the code moc generates for them is
// included after it, on the next line. Without that include their meta-objects would be undefined
// at link time.
SW_TEST(TestDocumentWindow)
#include "tst_documentwindow.moc"
