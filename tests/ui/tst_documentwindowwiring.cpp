// The document window's wiring around the canvas: the rulers (shown as the
// defaults say, in the preference's unit, with the tab-stop menu, the canvas as
// their client and the scroll view as the canvas's ruler host), the tool palette
// following the canvas's tool both ways, the catalogue mode selector over the
// side panel's tabs, the zoom pop-up's width, the internet search sheet and the
// redraw of a component.
#include "DialogScript.h"
#include "DocumentAppTesting.h"
#include "TestSupport.h"
#include "app/CCDDocScrollView.h"
#include "app/CCDToolbar.h"
#include "app/CCDZoomPopUp.h"
#include "app/CRadioMode.h"
#include "canvas/CCDDocView.h"
#include "catalogues/ui/CCDCatalogDesignView.h"
#include "catalogues/ui/CCDCatalogRadioMode.h"
#include "catalogues/ui/CCPictBrowserView.h"
#include "catalogues/ui/CCSearchField.h"
#include "catalogues/ui/CCSearchFieldCell.h"
#include "catalogues/ui/CCatalogTabView.h"
#include "foundation/CAEnvironment.h"
#include "foundation/CCDMainPropertiesController.h"
#include "kernel/view/CFTCDView.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/ActionRouter.h"
#include "views/CCRulerClient.h"
#include "views/CCRulerView.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

using sw::ActionRouter;

namespace {

// A canvas that measures for the rulers and records the tools chosen.
class WiredStubCanvas : public QWidget, public CCRulerClient
{
    Q_OBJECT
public:
    // Scale 1 with a zero position of 0 makes one ruler unit equal one canvas unit, so the ruler's
    // painting in these tests does not depend on a zoom.
    double rulerScale(const CCRulerView&) const override { return 1; }
    double rulerZeroPosition(const CCRulerView&) const override { return 0; }
    // The tool slots are invokable because they are reached by name. Each appends its own name, so
    // a comparison of the whole list shows a wrong tool as well as a second call.
    Q_INVOKABLE void selectMode(QObject*) { calls << QStringLiteral("selectMode"); }
    Q_INVOKABLE void circleMode(QObject*) { calls << QStringLiteral("circleMode"); }
    Q_INVOKABLE void fieldMode(QObject*) { calls << QStringLiteral("fieldMode"); }
    Q_INVOKABLE void textExtMode(QObject*) { calls << QStringLiteral("textExtMode"); }
    Q_INVOKABLE void circleTextMode(QObject*) { calls << QStringLiteral("circleTextMode"); }
    Q_INVOKABLE void separatorMode(QObject*) { calls << QStringLiteral("separatorMode"); }
    // Takes the call without recording it, so that the exact comparison in
    // paletteChoosesTheCanvasTool sees tool choices and nothing else.
    Q_INVOKABLE void selectionChanged() {}
    QStringList calls;
};

// Compares every pixel with the one at the top left and stops at the first that differs. An image
// of one colour, whatever the colour, has no ink; white, white, black has. The image must not be
// empty, since pixel (0, 0) is read first.
bool anyInk(const QImage& image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

} // namespace

// Qt Test runs each private slot as a test, once for each row of its _data slot, with init()
// before and cleanup() after every run. Each row therefore opens a window of its own, and nothing
// a row does to its window reaches the next.
class TestDocumentWindowWiring : public QObject
{
    Q_OBJECT
    apptest::WindowTestEnvironment m_env;

    // The tests never delete the window they get here. Each checks the pointer first, as
    // everything after it goes through the window.
    CCDMainWindowController* openWindow() { return m_env.openWindow(); }

private slots:
    void init()
    {
        // The "absent" row needs FTRulersVisible to have no stored value when it starts, so the
        // defaults that the tests write are named in this list.
        m_env.start({"FTClipartPanelWidth", "FTCollapseClipartPanel", "FTRulersVisible",
                     "FTImageSearchServer", "NSWindow Frame Document"});
        // The properties are shared by all the tests, and some leave 1, 2 or even 9 behind. Each
        // test therefore starts again from 0, millimetres.
        CCDMainPropertiesController::properties().setMeasurementUnits(0);
    }
    void cleanup() { m_env.stop(); }

    void rulersAsTheDefaultsSay_data()
    {
        // A QVariant can say three things where a bool says two: an invalid one stands for a
        // default never stored, which must show the rulers just as a stored true does.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("visible");
        QTest::newRow("absent") << QVariant() << true;
        QTest::newRow("shown") << QVariant(true) << true;
        QTest::newRow("hidden") << QVariant(false) << false;
    }
    void rulersAsTheDefaultsSay()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, visible);
        if (stored.isValid())
            sw::Defaults::standard().setBool(stored.toBool(), QStringLiteral("FTRulersVisible"));
        // Opened only after the default is written, because the test looks at the state in which
        // the window starts.
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        CCDDocScrollView* scroll = window->docScrollView();
        // This holds in the "hidden" row too: a hidden ruler still exists and keeps its menu, it
        // is only not visible.
        QVERIFY(scroll->hasHorizontalRuler());
        CCRulerView* ruler = scroll->horizontalRulerView();
        QCOMPARE(ruler->isVisible(), visible);
        // QRect::bottom() is the last row inside the rectangle, hence the + 1 in the next check. A
        // ruler at 0 with a height of 20 has its bottom at 19, and the viewport must begin at 20.
        // A hidden ruler is left out of it.
        QCOMPARE(ruler->contextMenu(), window->rulerContextMenu());
        if (visible)
            QCOMPARE(ruler->geometry().bottom() + 1, scroll->viewport()->geometry().top());
        // The canvas finds the scroll view as its ruler host and names the ruler item after it.
        CanvasRulerHost* host = scroll;
        QCOMPARE(host->rulersVisible(), visible);
        QAction item;
        // The item has a selector but no text, so the title compared below can only come from
        // validateMenuItem. The title names what choosing the item would do: visible rulers give
        // "Hide Ruler".
        ActionRouter::adopt(&item, QStringLiteral("showRuler:"));
        QVERIFY(window->validateMenuItem(&item));
        QCOMPARE(item.text(), visible ? QStringLiteral("Hide Ruler") : QStringLiteral("Show Ruler"));
    }

    // The bound canvas tells the host where the element's left edge lies on the ruler.
    void canvasReportsItsRulerOrigin()
    {
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        CCDDocView* canvas = window->canvas();
        QVERIFY(canvas);
        QVERIFY(ActionRouter::sendAction(QStringLiteral("setZoom100:"), window, nullptr));
        // The origin is in the canvas's zoomed pixels and the ruler counts unzoomed units, so it
        // is divided by the zoom. An origin of 50 at a zoom of 2 would lie at 25 on the ruler.
        QCOMPARE(window->docScrollView()->horizontalRulerOriginOffset(),
                 canvas->docOrigin().x() / canvas->zoom());
        // Without this the comparison above would also pass if both sides were 0.
        QVERIFY(window->docScrollView()->horizontalRulerOriginOffset() > 0);
    }

    // A canvas that measures for the rulers becomes their client; the vertical
    // ruler is handed back to it on request.
    void canvasIsTheRulersClient()
    {
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        auto* stub = new WiredStubCanvas;
        window->setDocView(stub);
        CCDDocScrollView* scroll = window->docScrollView();
        // The stub has two bases, QWidget and CCRulerClient. The cast picks the CCRulerClient
        // part, which is the type that client() returns and that QCOMPARE needs on both sides.
        QCOMPARE(scroll->horizontalRulerView()->client(), static_cast<CCRulerClient*>(stub));
        // A gone canvas leaves no client behind, whatever comes next.
        scroll->setVerticalRulerClient(nullptr);
        // The client is set on the ruler itself, past the scroll view's own setter, so the
        // clearing is also checked for a client that came in by another way.
        scroll->verticalRulerView()->setClient(stub);
        window->setDocView(nullptr);
        QCOMPARE(scroll->horizontalRulerView()->client(), nullptr);
        QCOMPARE(scroll->verticalRulerView()->client(), nullptr);
        // Grabbing makes the ruler paint with no client. A pointer left over from the removed
        // canvas would be used here.
        scroll->horizontalRulerView()->grab();
        // A plain QWidget is not a CCRulerClient, so it can be the canvas but must not become the
        // ruler's client.
        window->setDocView(new QWidget);
        QCOMPARE(scroll->horizontalRulerView()->client(), nullptr);
    }

    void rulerUnitsFollowThePreference_data()
    {
        // The unit's number is what the preference stores and the name is what the ruler goes by;
        // each row pairs the two.
        QTest::addColumn<int>("preference");
        QTest::addColumn<QString>("units");
        QTest::newRow("millimetres") << 0 << "Millimeters";
        QTest::newRow("inches") << 1 << "Inches";
        QTest::newRow("points") << 2 << "Points";
        // An unknown unit leaves the ruler's own.
        QTest::newRow("other") << 9 << "Inches";
    }
    void rulerUnitsFollowThePreference()
    {
        QFETCH(int, preference);
        QFETCH(QString, units);
        // Starting from inches gives the millimetre and point rows a real change to show, and
        // gives the row with 9 a known unit to keep.
        CCDMainPropertiesController::properties().setMeasurementUnits(1);
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        CCRulerView* horizontal = window->docScrollView()->horizontalRulerView();
        QCOMPARE(horizontal->measurementUnits(), QStringLiteral("Inches"));
        window->docScrollView()->setHasVerticalRuler(true);
        // The vertical ruler is set to inches by hand, so that both rulers begin alike and one
        // expected value serves for both.
        window->docScrollView()->verticalRulerView()->setMeasurementUnits(QStringLiteral("Inches"));
        CCDMainPropertiesController::properties().setMeasurementUnits(preference);
        // The rulers are compared only after the properties are closed. In init() the unit is set
        // without this, but there the test's window is not open yet.
        CCDMainPropertiesController::properties().close();
        QCOMPARE(horizontal->measurementUnits(), units);
        QCOMPARE(window->docScrollView()->verticalRulerView()->measurementUnits(), units);
    }

    // The canvas is measured across and down, in the unit of the preferences.
    void verticalRulerBesideTheHorizontal()
    {
        CCDMainPropertiesController::properties().setMeasurementUnits(0);
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        CCDDocScrollView* scroll = window->docScrollView();
        QVERIFY(scroll->hasVerticalRuler());
        CCRulerView* vertical = scroll->verticalRulerView();
        CCRulerView* horizontal = scroll->horizontalRulerView();
        // Both must be showing before their places are compared, as the geometry of a hidden ruler
        // would prove nothing.
        QVERIFY(vertical->isVisible() && horizontal->isVisible());
        QCOMPARE(vertical->measurementUnits(), QStringLiteral("Millimeters"));
        // right() is the last column inside the ruler, so the viewport has to start one further
        // on, with neither gap nor overlap.
        QCOMPARE(vertical->geometry().right() + 1, scroll->viewport()->geometry().left());
        // The vertical ruler starts below the horizontal one, which leaves the corner where they
        // meet uncovered by it.
        QCOMPARE(vertical->geometry().top(), horizontal->geometry().bottom() + 1);
        QCOMPARE(vertical->client(), dynamic_cast<CCRulerClient*>(window->canvas()));
    }

    // The real canvas, not a stand-in: a change of unit and the side panel's design pages make it
    // post its selection change, so that the inspector rereads its values.
    void theCanvasRepostsItsSelection()
    {
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        CCDDocView* canvas = window->canvas();
        QVERIFY(canvas);
        // Declared before the owner, so it outlives the object in whose name the callback, which
        // holds it by reference, is registered.
        int posted = 0;
        QObject owner;
        // The canvas is given as the sender to listen to, so selection changes posted by other
        // objects do not count.
        sw::NotificationCenter::defaultCenter().addObserver(
            &owner, QStringLiteral("Change Selection Notification"), canvas,
            [&posted](const sw::Notification&) { ++posted; });
        CCDMainPropertiesController::properties().setMeasurementUnits(2);
        CCDMainPropertiesController::properties().close();
        // The test asks for at least one post and not for an exact number, since one change may
        // lead to several.
        QVERIFY(posted > 0);
        window->catalogTabView()->selectTabViewItemAtIndex(sw::CCatalogTabView::DesignPage);
        sw::CCDCatalogDesignView* design = window->catalogTabView()->designView();
        QVERIFY(design);
        // The design view gets its window before the page is chosen, because the post counted
        // below has to come from that window's canvas.
        design->setMainWindow(window->window());
        // The change of unit has already raised the counter, so the page's own post shows only
        // against the value reached here.
        const int before = posted;
        design->selectDesignViewWithIdentifier(QStringLiteral("clipart"));
        QVERIFY(posted > before);
    }

    // The palette stands in the tool bar with its six tools and ink.
    void toolPaletteIsShown()
    {
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        CRadioMode* palette = window->toolbar()->toolPalette();
        QVERIFY(palette->isVisible());
        QVERIFY(window->toolbar()->isAncestorOf(palette));
        // Six square cells in one row: with cells of 30 pixels the palette would be 180 × 30. A
        // seventh tool changes this size and the test with it.
        QCOMPARE(palette->size(), QSize(6 * CRadioMode::kCellSize, CRadioMode::kCellSize));
        QVERIFY(anyInk(palette->grab().toImage()));
    }

    void paletteChoosesTheCanvasTool_data()
    {
        // Tags are neither column numbers nor a running count, and -1 is a real tag here, that of
        // the line cell. It must not be taken for "nothing selected".
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("call");
        QTest::newRow("arrow") << 0 << "selectMode";
        QTest::newRow("text") << 6 << "textExtMode";
        QTest::newRow("circle text") << 7 << "circleTextMode";
        QTest::newRow("rectangle") << 2 << "fieldMode";
        QTest::newRow("ellipse") << 15 << "circleMode";
        QTest::newRow("line") << -1 << "separatorMode";
    }
    void paletteChoosesTheCanvasTool()
    {
        QFETCH(int, tag);
        QFETCH(QString, call);
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        auto* stub = new WiredStubCanvas;
        window->setDocView(stub);
        CRadioMode* palette = window->toolbar()->toolPalette();
        // Going from the tag to the column and from there to the cell's frame keeps the click
        // right when the cells are put in another order.
        const QPoint centre = palette->cellFrame(palette->columnWithTag(tag)).center();
        QTest::mouseClick(palette, Qt::LeftButton, {}, centre);
        QCOMPARE(stub->calls, QStringList{call});
    }

    // The update pass shows the canvas's tool on the palette; the line tool (3) on the line cell.
    void paletteFollowsTheCanvasTool_data()
    {
        // The canvas's mode and the palette's tag are the same number except for the line tool,
        // where mode 3 has to select the cell with tag -1.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("tag");
        QTest::newRow("text") << 6 << 6;
        QTest::newRow("line") << 3 << -1;
        QTest::newRow("ellipse") << 15 << 15;
        QTest::newRow("back to the arrow") << 0 << 0;
    }
    void paletteFollowsTheCanvasTool()
    {
        QFETCH(int, mode);
        QFETCH(int, tag);
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        CCDDocView* canvas = window->canvas();
        QVERIFY(canvas && canvas->ftView());
        CRadioMode* palette = window->toolbar()->toolPalette();
        // Mode 7 is shown first so that every row brings a change. Without it the arrow row, which
        // expects 0, could pass on a palette that never follows the canvas.
        canvas->ftView()->mToolMode = 7;
        ActionRouter::updateWindows();
        // No cell used in these tests has the tag 99, so a call that leaves the variable untouched
        // fails the comparison.
        int shown = 99;
        QVERIFY(palette->selectedTag(&shown));
        QCOMPARE(shown, 7);
        canvas->ftView()->mToolMode = mode;
        // canvasToolMode() gives the mode as the canvas holds it, 3 for the line tool; the step to
        // tag -1 happens on the way to the palette.
        QCOMPARE(window->canvasToolMode(), std::optional<int>(mode));
        ActionRouter::updateWindows();
        QVERIFY(palette->selectedTag(&shown));
        QCOMPARE(shown, tag);
    }

    void catalogueSelectorOverTheTabs_data()
    {
        // Column and tag agree for the first four buttons. The design button, column 4, has the
        // tag -1.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<int>("tag");
        QTest::newRow("music") << 0 << "music" << 0;
        QTest::newRow("photo") << 1 << "photo" << 1;
        QTest::newRow("video") << 2 << "video" << 2;
        QTest::newRow("data") << 3 << "data" << 3;
        QTest::newRow("design") << 4 << "design" << -1;
    }
    void catalogueSelectorOverTheTabs()
    {
        QFETCH(int, column);
        QFETCH(QString, tab);
        QFETCH(int, tag);
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        sw::CCDCatalogRadioMode* selector = window->catalogMatrix();
        QVERIFY(selector->isVisible());
        QVERIFY(window->sidePanel()->isAncestorOf(selector));
        // The selector is the side panel's row of tabs, over its pages.
        const CCDTabViewWithCustomTabs* tabs = window->catalogTabView();
        QCOMPARE(tabs->customTabs(), selector);
        // The row of tabs may reach a few pixels into the pages: with pages starting at 30, a
        // bottom edge of 34 still passes and 35 does not.
        QVERIFY(selector->geometry().bottom() < tabs->contentRect().top() + 5);
        // Starting elsewhere, a click shows the tab and the selector keeps it.
        QVERIFY(ActionRouter::sendAction(
            column == 0 ? QStringLiteral("importData:") : QStringLiteral("importMusic:"), window, nullptr));
        // The data page was shown first for column 0 and the music page for the others, so the
        // click has to change the page in every row.
        QTest::mouseClick(selector->buttons()->button(column), Qt::LeftButton);
        QCOMPARE(window->selectedCatalogTab(), tab);
        ActionRouter::updateWindows();
        QCOMPARE(selector->selectedTag(), tag);
        // The button is asked as well as the tag, because -1 is also the usual answer of a button
        // group in which nothing is checked.
        QVERIFY(selector->buttons()->button(column)->isChecked());
    }

    // Unlike the click test, this one runs no update pass between the action and the check: the
    // selector has to follow the action at once.
    void catalogueSelectorFollowsTheMenu()
    {
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        QVERIFY(ActionRouter::sendAction(QStringLiteral("importVideo:"), window, nullptr));
        QCOMPARE(window->catalogMatrix()->selectedTag(), 2);
        QVERIFY(ActionRouter::sendAction(QStringLiteral("designCollection:"), window, nullptr));
        QCOMPARE(window->catalogMatrix()->selectedTag(), -1);
    }

    // Every percentage the canvas can reach fits on the pop-up's face.
    void zoomPopUpFitsItsTitles()
    {
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        CCDZoomPopUp* popup = window->zoomPopUp();
        QVERIFY(popup->width() >= popup->faceWidth());
        QVERIFY(window->docScrollView()->zoomContainer()->width() >= popup->faceWidth());
        // The face needs room for more than the bare text, so its width has to be greater than
        // that of the title and not merely equal.
        QVERIFY(popup->faceWidth() > popup->fontMetrics().horizontalAdvance(QStringLiteral("600%")));
    }

    void searchInternetSheet_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("searched");
        QTest::newRow("search") << "searchButton" << true;
        QTest::newRow("cancel") << "cancelButton" << false;
    }
    void searchInternetSheet()
    {
        QFETCH(QString, button);
        QFETCH(bool, searched);
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        // Starting on the music page tells the two rows apart: a search must move to the design
        // page, and a cancelled sheet must leave the music page showing.
        QVERIFY(ActionRouter::sendAction(QStringLiteral("importMusic:"), window, nullptr));
        // The search goes nowhere: nothing answers on the discard port.
        sw::Defaults::standard().setObject(QStringLiteral("http://127.0.0.1:9"), "FTImageSearchServer");
        DialogScript script;
        // The answer is set up before the action is sent, because the sheet is dealt with during
        // that call: the check right after it already finds the panel in seen().
        script.drive("SearchInternetPanel", [&button](QDialog* dialog) {
            dialog->findChild<QLineEdit*>("queryField")->setText("blue sky");
            dialog->show();
            QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
            // Read after the click, since a QDialog gets its result when it is closed. It is
            // handed back as the answer to the sheet.
            return dialog->result();
        });
        QVERIFY(ActionRouter::sendAction(QStringLiteral("searchInternet:"), window, nullptr));
        QCOMPARE(script.seen(), QStringList{"SearchInternetPanel"});
        QVERIFY(window->searchInternetController());
        QCOMPARE(window->selectedCatalogTab(), searched ? QStringLiteral("design") : QStringLiteral("music"));
        // A cancelled sheet has nothing more to show; the checks below concern the page that a
        // search opens.
        if (!searched)
            return;
        QCOMPARE(window->catalogTabView()->identifierOfSelectedDesignSubView(), QStringLiteral("clipart"));
        sw::CCSearchField* field = window->catalogTabView()->pictBrowser()->searchField();
        QCOMPARE(field->text(), QStringLiteral("blue sky"));
        // The field carries the same action as the menu item, so a further search from the field
        // takes the same way through the window.
        QCOMPARE(field->searchCell()->action(), QStringLiteral("searchInternet:"));
        // The category is chosen although no server answers, so it cannot depend on results having
        // arrived.
        QCOMPARE(window->catalogTabView()->pictBrowser()->currentCategoryName(),
                 QStringLiteral("Search Result"));
    }
};

// The include that follows brings in the meta-object code, which Q_OBJECT classes defined in a
// .cpp file need in order to link.
SW_TEST(TestDocumentWindowWiring)
#include "tst_documentwindowwiring.moc"
