// The properties window: which canvas it inspects, when its shown page is
// refreshed, its size per page and the unit its pages show.
#include "../canvas/CanvasFixture.h"
#include "TestSupport.h"
#include "foundation/CCDMainPropertiesController.h"
#include "inspector/CCDPropertiesController.h"
#include "inspector/CCDPropertiesSubView.h"
#include "inspector/ColorWell.h"
#include "inspector/Stepper.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/ActionRouter.h"
#include "text/CCDFontManager.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>

#include <memory>

using sw::CCDPropertiesController;

namespace {

const QString kChangeSelection = QStringLiteral("Change Selection Notification");

// A document window: the canvas fixture's window with a controller naming its canvas.
struct DocumentWindow
{
    // The window comes before its controller here, so it is built first and destroyed last. The
    // shape pointer is filled in the constructor body, once the canvas exists.
    CanvasFixture fixture{4, QSizeF(340, 340)};
    // A bare QObject is enough as a window controller, because all it carries is the docView
    // property set in the constructor.
    QObject controller;
    CFTFilledBasicShape* shape;

    // The x given here is the shape's left edge and doubles as the window's mark: with 10 and 30
    // in two windows, the x field tells which of them is being inspected.
    explicit DocumentWindow(double x)
    {
        controller.setProperty("docView", QVariant::fromValue<QObject*>(fixture.canvas));
        sw::ActionRouter::setWindowController(&fixture.area, &controller);
        shape = fixture.addShape(QRectF(x, 20, 100, 50));
        fixture.view().select(shape);
    }
    void makeMain()
    {
        // Activation goes through the window system and may finish later, so the main window is
        // compared only after the wait.
        fixture.area.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fixture.area));
        QCOMPARE(sw::ActionRouter::mainWindow(), &fixture.area);
    }
};

// Finds a page's control by its object name and type. A wrong name or type gives null, which the
// assertion catches in builds that keep assertions.
template <class T> T* control(CCDPropertiesController& controller, int page, const char* name)
{
    T* found = controller.page(page)->template findChild<T*>(QString::fromLatin1(name));
    Q_ASSERT(found);
    return found;
}

// Most tests read this field as their witness: its text shows which shape was last read, and its
// enabled state whether there was anything to inspect.
QLineEdit* xField(CCDPropertiesController& controller)
{
    return control<QLineEdit>(controller, CCDPropertiesController::GeometryPage, "_positionXTextField");
}

} // namespace

// The tests drive one shared controller in two stages: an event marks it as needing an update,
// then a hand-made call to windowDidUpdate stands for the window's update pass and refills the
// shown page. Checking between the stages shows what the event did by itself.
class TestPropertiesController : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row. Unit 2 is points, the document's own scale
    // in these tests, so a shape at x 10 reads as "10" without conversion.
    void init()
    {
        sw::Defaults::standard().setInteger(2, QStringLiteral("FTMeasurementUnits"));
        CCDPropertiesController::reset();
    }
    // Qt Test calls this after a failed test as well, so the next one does not depend on how the
    // last one ended.
    void cleanup() { CCDPropertiesController::reset(); }

    void followsTheMainDocumentWindowsSelection()
    {
        DocumentWindow first(10);
        DocumentWindow second(30);
        first.makeMain();
        CCDPropertiesController& controller = CCDPropertiesController::sharedPropertiesController();
        controller.selectTabAtIndex(CCDPropertiesController::GeometryPage);
        QCOMPARE(controller.inspectingDocView(), first.fixture.canvas);
        // The field is read only after an update pass, since that is when the page takes its
        // values from the selected shape.
        controller.windowDidUpdate(controller.window());
        QCOMPARE(xField(controller)->text(), QStringLiteral("10"));

        // Another window's selection is not shown.
        second.fixture.view().deselect(second.shape);
        sw::NotificationCenter::defaultCenter().post(kChangeSelection, second.fixture.canvas);
        // The pass above cleared the flag, so finding it set here would mean that the other
        // window's change had been taken for the inspected one's.
        QVERIFY(!controller.needsUpdate());

        // Selected again before the window becomes main, so that the coming refresh finds a shape
        // and enables the field.
        second.fixture.view().select(second.shape);
        second.makeMain();
        QCOMPARE(controller.inspectingDocView(), second.fixture.canvas);
        // No notification is posted by hand for this step: the change of main window must raise
        // the flag itself.
        QVERIFY(controller.needsUpdate());
        controller.windowDidUpdate(controller.window());
        QCOMPARE(xField(controller)->text(), QStringLiteral("30"));
        QVERIFY(xField(controller)->isEnabled());

        // A main window that is no document window: nothing to inspect.
        QWidget plain;
        plain.show();
        // This widget was never given a window controller, so there is no docView to reach through
        // it.
        plain.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&plain));
        QCOMPARE(controller.inspectingDocView(), nullptr);
        controller.windowDidUpdate(controller.window());
        QVERIFY(!xField(controller)->isEnabled());
    }

    void manyNotificationsRefreshOnce()
    {
        DocumentWindow window(10);
        window.makeMain();
        CCDPropertiesController& controller = CCDPropertiesController::sharedPropertiesController();
        controller.selectTabAtIndex(CCDPropertiesController::GeometryPage);
        controller.windowDidUpdate(controller.window());
        // Twenty posts leave a single raised flag, not twenty queued refreshes.
        for (int i = 0; i < 20; ++i)
            sw::NotificationCenter::defaultCenter().post(kChangeSelection, window.fixture.canvas);
        // Moved after the posts, so reading "50" rather than "10" proves that the values are
        // fetched during the pass and not when a notification arrives.
        window.shape->SetOrigin(50, 20);
        controller.windowDidUpdate(controller.window());
        QCOMPARE(xField(controller)->text(), QStringLiteral("50"));
        // The flag went with that one refresh: a later pass shows nothing new.
        window.shape->SetOrigin(60, 20);
        controller.windowDidUpdate(controller.window());
        QCOMPARE(xField(controller)->text(), QStringLiteral("50"));
    }

    void aClosedCanvasCountsAsNone()
    {
        // Held by pointer so that the canvas can be destroyed in mid-test while the controller
        // lives on.
        auto window = std::make_unique<DocumentWindow>(10);
        window->makeMain();
        CCDPropertiesController& controller = CCDPropertiesController::sharedPropertiesController();
        controller.selectTabAtIndex(CCDPropertiesController::GeometryPage);
        controller.windowDidUpdate(controller.window());
        QVERIFY(xField(controller)->isEnabled());
        window.reset();
        // The controller must answer with null here, not with the address of the destroyed canvas.
        QCOMPARE(controller.inspectingDocView(), nullptr);
        // Raised by hand, so the check of the disabled field does not rest on the closing to ask
        // for a refresh.
        controller.setNeedsUpdate();
        controller.windowDidUpdate(controller.window());
        QVERIFY(!xField(controller)->isEnabled());
        QCOMPARE(controller.ftView(), nullptr);
        // A page's own action after the close does nothing.
        control<QSlider>(controller, CCDPropertiesController::GeometryPage, "_rotateSlider")->setValue(30);
    }

    void pageChangeKeepsTheTopEdge()
    {
        CCDPropertiesController& controller = CCDPropertiesController::sharedPropertiesController();
        QWidget* window = controller.window();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->windowTitle(), QStringLiteral("Design Element"));
        const QList<QAction*> items = window->findChild<QToolBar*>()->actions();
        QCOMPARE(items.size(), 6);
        // The order visits all six pages and jumps both forwards and backwards, so the window has
        // to change height from several different starting pages.
        for (int to : {1, 2, 5, 0, 4, 3, 1}) {
            const int from = controller.selectedTabIndex();
            const QRect before = window->geometry();
            auto* button =
                qobject_cast<QToolButton*>(window->findChild<QToolBar*>()->widgetForAction(items[to]));
            // A real click on the button covers the way from the tool bar to the page change,
            // which a direct call to selectTabAtIndex would skip.
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(controller.selectedTabIndex(), to);
            QVERIFY(items[to]->isChecked());
            const QRect after = window->geometry();
            QCOMPARE(after.top(), before.top());
            // Only the difference counts, as the tool bar's share is the same before and after.
            // Going from a page 300 high to one 420 high must add exactly 120.
            QCOMPARE(after.height() - before.height(),
                     controller.loadedHeight(to) - controller.loadedHeight(from));
            // Equal limits mean the user cannot resize the window, and they must be moved along
            // with each page change.
            QCOMPARE(window->minimumSize(), window->maximumSize());
            QCOMPARE(window->windowTitle(), controller.page(to)->displayName());
        }
        // The expected warning has to be announced before the call that causes it. Index 9 lies
        // outside the pages 0 to 5, and Qt Test fails the test if the warning does not come.
        QTest::ignoreMessage(QtWarningMsg, "Properties inspector item '9' missed");
        controller.selectTabAtIndex(9);
    }

    // The page buttons name their pages as written: "Fill & Shadow" is no mnemonic for the blank,
    // shown with the tool bar's text under the icons too.
    void pageButtonsShowTheirNamesAsWritten()
    {
        QWidget* window = CCDPropertiesController::sharedPropertiesController().window();
        auto* toolbar = window->findChild<QToolBar*>();
        toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        QStringList tips;
        for (QAction* item : toolbar->actions()) {
            auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(item));
            QVERIFY2(QKeySequence::mnemonic(button->text()).isEmpty(), qPrintable(button->text()));
            // The button's text doubles the ampersand and the tool tip does not: "Fill && Shadow"
            // folds back to "Fill & Shadow".
            QCOMPARE(button->text().replace(QLatin1String("&&"), QLatin1String("&")), item->toolTip());
            tips << item->toolTip();
        }
        QCOMPARE(tips.at(CCDPropertiesController::GraphicPage), QStringLiteral("Fill & Shadow"));
    }

    // Near the screen's bottom, a page taller than the one shown moves the window up as it grows
    // (the Text page under the Design Element page on a 1600 x 1000 screen).
    void aGrowingWindowStaysOnItsScreen()
    {
        CCDPropertiesController& controller = CCDPropertiesController::sharedPropertiesController();
        QWidget* window = controller.window();
        QAction first;
        controller.propertiesTabChange(&first);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        int tallest = 0;
        // Starts from page 0 and moves on only for a strictly greater height, so the first of
        // equally tall pages wins. The check below makes sure that there is real growth to test.
        for (int page = 1; page < 6; ++page)
            tallest = controller.loadedHeight(page) > controller.loadedHeight(tallest) ? page : tallest;
        QVERIFY(controller.loadedHeight(tallest) > controller.loadedHeight(0));
        // QRect::bottom() is the last row inside, hence the + 1. With a bottom of 999 and a frame
        // 400 high, y becomes 590 and the frame ends at row 989, ten short of the edge.
        window->move(window->x(), area.bottom() - window->frameGeometry().height() + 1 - 10);
        // The window system may apply the move late, so the position is polled before the page
        // grows.
        QTRY_VERIFY(area.contains(window->frameGeometry()));
        QAction grow;
        sw::ActionRouter::setTag(&grow, tallest);
        controller.propertiesTabChange(&grow);
        QCOMPARE(controller.selectedTabIndex(), tallest);
        const QRect frame = window->frameGeometry();
        // A frame taller than the screen cannot fit, so in that case its top must meet the
        // screen's top and the overflow goes below.
        if (frame.height() <= area.height())
            QVERIFY2(area.contains(frame), std::unique_ptr<char[]>(QTest::toString(frame)).get());
        else
            QCOMPARE(frame.top(), area.top());
        QAction back;
        controller.propertiesTabChange(&back);
        QVERIFY(area.contains(window->frameGeometry()));
        window->hide();
    }

    // The stored frame is narrower than the pages: placed by the screen's right edge the
    // panel would reach past it.
    void aFrameByTheScreensEdgeShowsWhole()
    {
        // The frame has to be stored before the window is first asked for. With a right edge of
        // 1599 the stored x is 1366, and a width of 214 ends at 1580, 20 short of 1600.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // Bottom-up, as stored: 214 wide, 20 points in from the right edge.
        sw::Defaults::standard().setString(QStringLiteral("%1 100 214 300 %2 %3 %4 %5 ")
                                               .arg(area.right() + 1 - 234)
                                               .arg(area.x())
                                               .arg(area.y())
                                               .arg(area.width())
                                               .arg(area.height()),
                                           QStringLiteral("NSWindow Frame PropertiesPanel"));
        QWidget* window = CCDPropertiesController::sharedPropertiesController().window();
        // Confirms the premise: from the stored left edge only 234 points remain, so a window 320
        // wide would overrun by 86.
        QVERIFY(window->width() > 234);
        QVERIFY2(area.contains(window->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                        .arg(window->x())
                                                                        .arg(window->y())
                                                                        .arg(window->width())
                                                                        .arg(window->height())));
        // The window is shifted left just far enough: its right edge lands on the screen's, not
        // further in.
        QCOMPARE(window->frameGeometry().right(), area.right());
        sw::Defaults::standard().removeObjectForKey(QStringLiteral("NSWindow Frame PropertiesPanel"));
    }

    void theLeftPagesActiveWellLetsGo()
    {
        DocumentWindow window(10);
        window.makeMain();
        CCDPropertiesController& controller = CCDPropertiesController::sharedPropertiesController();
        controller.window()->show();
        controller.selectTabAtIndex(CCDPropertiesController::GraphicPage);
        controller.windowDidUpdate(controller.window());
        auto* well =
            control<sw::ColorWell>(controller, CCDPropertiesController::GraphicPage, "_fillColorWell");
        well->activate();
        QVERIFY(well->isActive());
        QVERIFY(controller.colorActive());
        // Leaving the page must release the well, or later colour changes could still go to a
        // control that is no longer shown.
        controller.selectTabAtIndex(CCDPropertiesController::GeometryPage);
        QVERIFY(!well->isActive());
        QVERIFY(!controller.colorActive());
    }

    void hearsTheFontSizeAndAChangedPreference()
    {
        CCDFontManager::install();
        CCDPropertiesController::install();
        CCDPropertiesController& controller = CCDPropertiesController::sharedPropertiesController();
        // This pass clears the flag, so that the check after closing the preferences starts from a
        // known false.
        controller.windowDidUpdate(controller.window());
        QVERIFY(!controller.needsUpdate());
        // The size is expected on the Text page with no update pass in between and without
        // selecting that page first.
        CCDFontManager::shared()->setSelectedFont(sw::Font(QStringLiteral("Helvetica"), 17), false);
        QCOMPARE(
            control<QLineEdit>(controller, CCDPropertiesController::TextPage, "_textSizeTextField")->text(),
            QStringLiteral("17"));
        // Closing the preferences validates the document views, the inspector among them.
        CCDMainPropertiesController::properties().close();
        QVERIFY(controller.needsUpdate());
        // The callback is set through a static function and would otherwise outlast this test.
        CCDMainPropertiesController::setValidateDocumentsView({});
    }

    // Each step is five points in the row's unit, at 72 points to the inch: about 1.764 mm, about
    // 0.0694 in, or 5 pt.
    void unitLabelsAndSteps_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("step");
        QTest::newRow("millimetres") << 0 << "mm" << 5 * 25.4 / 72;
        QTest::newRow("inches") << 1 << "in" << 5 / 72.0;
        QTest::newRow("points") << 2 << "pt" << 5.0;
    }
    void unitLabelsAndSteps()
    {
        QFETCH(int, unit);
        QFETCH(QString, label);
        QFETCH(double, step);
        DocumentWindow window(10);
        window.makeMain();
        CCDPropertiesController& controller = CCDPropertiesController::sharedPropertiesController();
        controller.selectTabAtIndex(CCDPropertiesController::GeometryPage);
        // Fills the page in points first, so the later pass has to replace labels and steps
        // already set rather than set them for the first time.
        controller.windowDidUpdate(controller.window());
        // A changed preference shows at the next refresh.
        sw::Defaults::standard().setInteger(unit, QStringLiteral("FTMeasurementUnits"));
        controller.setNeedsUpdate();
        controller.windowDidUpdate(controller.window());
        QWidget* page = controller.page(CCDPropertiesController::GeometryPage);
        int labels = 0;
        for (QLabel* text : page->findChildren<QLabel*>()) {
            // Unit labels are recognised by the tag 901. A label without a tag yields 0 and is
            // passed over.
            if (text->property("tag").toInt() == 901) {
                QCOMPARE(text->text(), label);
                ++labels;
            }
        }
        // Without this count, the loop would pass even if no label carried the tag.
        QCOMPARE(labels, 2);
        const int geometry = CCDPropertiesController::GeometryPage;
        QCOMPARE(control<sw::Stepper>(controller, geometry, "_positionXStepper")->singleStep(), step);
        QCOMPARE(control<sw::Stepper>(controller, geometry, "_sizeHeightStepper")->singleStep(), step);
        // Rotation steps by degrees.
        QCOMPARE(control<sw::Stepper>(controller, geometry, "_rotateStepper")->singleStep(), 1.0);
    }
};

SW_TEST(TestPropertiesController)
#include "tst_propertiescontroller.moc"
