// The document window's own commands on a real canvas: the type menu's add
// and change commands and the add-page pull-down, the remove-page button, the
// layer commands and the layer switch, the inspector page items, undo and redo
// of the document, page set-up, the assistant's import shown without a refill,
// the generated-pictures buttons, the whole titles of the zoom list and the
// design browser's buttons, and the keys left with the edited text by the panels.
#include "DialogScript.h"
#include "DocumentAppTesting.h"
#include "TestSupport.h"
#include "app/CCDDocScrollView.h"
#include "app/CCDTabButton.h"
#include "app/CCDToolbar.h"
#include "app/CCDZoomPopUp.h"
#include "app/ImportPaneFactory.h"
#include "app/Services.h"
#include "canvas/CCDDocView.h"
#include "catalogues/ui/CCDCatalogDesignView.h"
#include "catalogues/ui/CCGeneratorsBrowserView.h"
#include "catalogues/ui/CCatalogTabView.h"
#include "foundation/CAEnvironment.h"
#include "import/ImportSettings.h"
#include "import/ui/CCDFinderImportDialog.h"
#include "import/ui/CCDImportMediaController.h"
#include "import/ui/CCDImportMusicController.h"
#include "import/ui/CCDiTunesImportDialog.h"
#include "inspector/CCDPropertiesController.h"
#include "inspector/CInternetView.h"
#include "inspector/CLinkTextView.h"
#include "kernel/components/CFTAText.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/view/CFTCDView.h"
#include "platform/NotificationCenter.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/text/TextEditor.h"
#include "platform/text/TextStorage.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/ColorPanel.h"
#include "platform/ui/FontPanel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

using sw::ActionRouter;

namespace {

// Returns the first item directly in the menu that has both the selector and the tag, or null if
// there is none. Items that open a submenu are passed over and their contents are not searched.
QAction* findItem(const QMenu* menu, int tag, const QString& selector)
{
    const auto items = menu->actions();
    for (QAction* item : items)
        if (!item->menu() && ActionRouter::selector(item) == selector && ActionRouter::tag(item) == tag)
            return item;
    return nullptr;
}

// An import pane with the two parts whose heights the user sets.
class SplitPane : public CCDImportMediaController
{
public:
    // The name passed to the base class is the one under which the heights are stored, as
    // closingStoresThePaneHeights reads them back by it; panes in one test therefore need
    // different names.
    explicit SplitPane(const QString& name) : CCDImportMediaController(name)
    {
        auto* view = new QWidget;
        auto* split = new QSplitter(Qt::Vertical, view);
        split->addWidget(new QWidget);
        split->addWidget(new QWidget);
        auto* layout = new QVBoxLayout(view);
        layout->addWidget(split);
        view->resize(200, 400);
        // Hands over the pane's whole view and the splitter inside it. The base class gives the
        // same splitter back through splitView, which is how a test sets the two heights.
        setUpPane({view, split});
    }
};

// The assistant's folder sheet, holding the records it imported.
class AssistantFolderSheet : public CCDFinderImportDialog
{
public:
    // Replaces the sheet's own result with the list the test filled in, so no folder has to be
    // chosen and read to have imported records.
    QVariantList getData() const override { return records; }
    QVariantList records;
};

// A canvas that notes each refill of its data holders.
class RefillCanvas : public QWidget
{
    Q_OBJECT
public:
    // Found by name through the meta-object, like the canvas's commands. The test expects the
    // count to stay at 0, so the method must remain invokable: a refill that could not reach it
    // would go unnoticed.
    Q_INVOKABLE void rearrangeDataHolders(QObject*) { ++refills; }
    int refills = 0;
};

// A selected component with a web address.
class WebComponent : public CFTComponent
{
public:
    QUrl getWebSiteURL() const override { return QUrl(QStringLiteral("https://example.org/cover")); }
};

// A canvas answering only zoomIn:.
class ZoomOnlyCanvas : public QWidget
{
    Q_OBJECT
public:
    // Having this method and no other command is the point: the window has to look at what its
    // canvas offers to decide whether a forwarded item is on.
    Q_INVOKABLE void zoomIn(QObject*) { ++zooms; }
    int zooms = 0;
};

} // namespace

// Beyond the window environment, these tests use the inspector and the Fonts and Colors panels,
// which are shared by the whole process. cleanup removes them after each row, so no row finds a
// panel left open by the one before.
class TestDocumentWindowCommands : public QObject
{
    Q_OBJECT
    apptest::WindowTestEnvironment m_env;

    CCDMainWindowController* openWindow(int designs = 1) { return m_env.openWindow(designs); }
    static sw::UndoManager& undoOf(CCDMainWindowController* window)
    {
        return *window->document()->undoManager();
    }

private slots:
    void init()
    {
        m_env.start({"FTClipartPanelWidth", "FTCollapseClipartPanel", "NSWindow Frame Document",
                     "NSWindow Frame PropertiesPanel", "FTCatalogDesignItemId", "FTDesignViewItemId"});
        // The panels are installed into the controller, so start, which sets up the environment,
        // has to come first.
        sw::installPanels(*m_env.controller);
    }
    void cleanup()
    {
        // The shared panels go while the environment they were installed in still exists; stop
        // comes last.
        sw::CCDPropertiesController::reset();
        sw::FontPanel::deleteShared();
        sw::ColorPanel::deleteShared();
        m_env.stop();
    }

    // Shown from the tool bar or the View menu, the first time or again, the Fonts and Colors
    // panels leave the keys with the text being edited: the letter typed next goes into the
    // text, and the Fonts panel's family list does not jump to a family of that letter.
    void panelsLeaveTheKeysWithTheEditedText_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<bool>("toolbar");
        QTest::addColumn<bool>("again");
        // Three loops of two values give eight rows. Each panel is opened from both places, once
        // for the first time and once after being closed, since a panel just created and one shown
        // again may treat the focus differently.
        for (const char* selector : {"orderFrontFontPanel:", "orderFrontColorPanel:"})
            for (const bool toolbar : {true, false})
                for (const bool again : {false, true})
                    QTest::addRow("%s from the %s%s", selector, toolbar ? "tool bar" : "menu",
                                  again ? ", opened again" : "")
                        << selector << toolbar << again;
    }
    void panelsLeaveTheKeysWithTheEditedText()
    {
        QFETCH(QString, selector);
        QFETCH(bool, toolbar);
        QFETCH(bool, again);
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        CCDDocView* canvas = window->canvas();
        window->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window->window()));
        // With this tool selected, the click below places a text and starts typing in it, which
        // the check for a first responder confirms. pointToWidget turns the canvas point (60, 60)
        // into widget coordinates, which depend on the zoom.
        canvas->ftView()->mToolMode = kToolLinkedText;
        QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->pointToWidget().map(QPointF(60, 60)).toPoint());
        QVERIFY(canvas->firstResponder());
        QTest::keyClicks(canvas, QStringLiteral("Fokus"));
        const bool fonts = selector == QLatin1String("orderFrontFontPanel:");

        QAction* item = nullptr;
        if (toolbar) {
            item = window->toolbar()->itemWithIdentifier(fonts ? CCDToolbar::kShowFonts
                                                               : CCDToolbar::kShowColors);
        } else {
            // Searches the main menu by title and selector, so the item triggered is the one a
            // user would choose. The tool bar's button is a different action and is fetched by its
            // identifier above.
            for (const QMenu* menu : m_env.menu->menus())
                for (QAction* each : menu->actions())
                    if (menu->title() == QLatin1String("View") && ActionRouter::selector(each) == selector)
                        item = each;
        }
        QVERIFY(item);
        // Asks exists before shared, so that a panel not yet made reads as null and looking for it
        // does not become what creates it. The lambda is called anew each time because the panel
        // appears only after the trigger.
        const auto panel = [fonts]() -> QWidget* {
            if (fonts)
                return sw::FontPanel::exists() ? &sw::FontPanel::shared() : nullptr;
            return sw::ColorPanel::exists() ? &sw::ColorPanel::shared() : nullptr;
        };
        item->trigger();
        // The second round needs the panel to have been really shown and then closed; triggering
        // twice without the wait could test a panel that had not come up yet.
        if (again) {
            QTRY_VERIFY(panel() && panel()->isVisible());
            panel()->close();
            item->trigger();
        }
        QTRY_VERIFY(panel() && panel()->isVisible());
        // Once on the screen, after anything the window system did as it showed the panel.
        QVERIFY(QTest::qWaitForWindowExposed(panel()));
        QTRY_COMPARE(QApplication::focusWidget(), canvas);
        QVERIFY(window->window()->isActiveWindow());
        // Only the Fonts panel has this list. For the Colors panel the pointer is null and the
        // comparison at the end is skipped.
        auto* families = panel()->findChild<QListWidget*>(QStringLiteral("_familyList"));
        const QString family =
            families && families->currentItem() ? families->currentItem()->text() : QString();
        // The key goes to whichever widget has the focus, not to the canvas by name. Had the panel
        // taken the focus, the letter would land there and the text would still read "Fokus".
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("N"));
        QCOMPARE(canvas->firstResponder()->textStorage()->string(), QStringLiteral("FokusN"));
        if (families)
            QCOMPARE(families->currentItem() ? families->currentItem()->text() : QString(), family);
    }

    // The pull-down's type items add a design element through the window; the
    // main menu's change items change the current one's type along the chain.
    void addAndChangePage()
    {
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        auto* pullDown = qobject_cast<QToolButton*>(window->pagesPopupButton());
        QVERIFY(pullDown && pullDown->menu());
        QAction* disc = findItem(pullDown->menu(), 3, QStringLiteral("addPage:"));
        QVERIFY(disc);
        // The pull-down's items name the window as their target, so they work whatever has the
        // focus. The change item further down has no target and relies on the chain.
        QCOMPARE(ActionRouter::target(disc), window);
        QVERIFY(!window->pageRemoveButton()->isEnabled());
        disc->trigger();
        QCOMPARE(window->document()->designElementsCount(), 2u);
        QCOMPARE(undoOf(window).undoActionName(), swTr("INSERT_DESIGN_ELEMENT"));
        ActionRouter::updateWindows();
        QVERIFY(window->pageRemoveButton()->isEnabled());

        // The menu's item reaches the window along the chain (no target).
        QAction cover(QStringLiteral("Cover"));
        // The 4 is the item's tag, and it becomes the type of the current element, as the check on
        // getDocumentType shows.
        ActionRouter::adopt(&cover, QStringLiteral("changePage:"), 4);
        window->window()->activateWindow();
        // An item without a target is looked up starting from the active window, so the window has
        // to be active before the receiver is asked for.
        QVERIFY(QTest::qWaitForWindowActive(window->window()));
        QCOMPARE(ActionRouter::targetForAction(QStringLiteral("changePage:")), window);
        cover.trigger();
        QCOMPARE(int(window->canvas()->ftDocument()->getDocumentType()), 4);
        QCOMPARE(undoOf(window).undoActionName(), swTr("CHANGE_DESIGN_ELEMENT"));
    }

    // A header item, or a sender that is no menu item, changes nothing.
    void pageCommandsIgnoreWhatTheyCannotUse_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<bool>("item");
        QTest::newRow("header") << "addPage:" << true;
        QTest::newRow("no item") << "addPage:" << false;
        QTest::newRow("change, no item") << "changePage:" << false;
    }
    void pageCommandsIgnoreWhatTheyCannotUse()
    {
        QFETCH(QString, selector);
        QFETCH(bool, item);
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        QAction header(QStringLiteral("CD:"));
        // A header sits in the same menu with the same selector as the real items; its negative
        // tag is what marks it as no type to add.
        ActionRouter::adopt(&header, selector, -3);
        QObject other;
        // sendAction succeeds here because the window does have the command; that the command did
        // nothing shows only in the document.
        QVERIFY(ActionRouter::sendAction(selector, window, item ? static_cast<QObject*>(&header) : &other));
        QCOMPARE(window->document()->designElementsCount(), 1u);
        // The number of elements would not reveal a changed type, since changePage: adds none. An
        // empty undo history covers both commands.
        QVERIFY(!undoOf(window).canUndo());
    }

    // A changed custom list rebuilds the pull-down at once.
    void pullDownFollowsTheCustomList()
    {
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        auto* pullDown = qobject_cast<QToolButton*>(window->pagesPopupButton());
        QAction* before = findItem(pullDown->menu(), 3, QStringLiteral("addPage:"));
        QVERIFY(before);
        // The rebuild may delete the old item or only take it out of the menu, and either will do.
        // QPointer turns null on deletion, so the second half of the check never handles a deleted
        // action.
        QPointer<QAction> old(before);
        // Notifications are matched by their text, so the name has to be spelled exactly as the
        // observer spells it, as it stands here.
        sw::NotificationCenter::defaultCenter().post(QStringLiteral("Custom Desing List Changed"), nullptr);
        QVERIFY(old.isNull() || !pullDown->menu()->actions().contains(old.data()));
        QVERIFY(findItem(pullDown->menu(), 3, QStringLiteral("addPage:")));
        // After the rebuild the menu must hold the ordinary types as well as the item with tag -2,
        // not just one of the two groups.
        QVERIFY(findItem(pullDown->menu(), -2, QStringLiteral("addPage:")));
    }

    // The remove-page button has the canvas remove the current (empty) element.
    void removePageButton()
    {
        CCDMainWindowController* window = openWindow(2);
        QVERIFY(window);
        ActionRouter::updateWindows();
        auto* remove = qobject_cast<QAbstractButton*>(window->pageRemoveButton());
        // A click on a disabled button does nothing, so this check keeps a button that was not
        // refreshed from looking like a failed removal.
        QVERIFY(remove->isEnabled());
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(window->document()->designElementsCount(), 1u);
        ActionRouter::updateWindows();
        QVERIFY(!remove->isEnabled());
    }

    // The menu command flips the layer and the switch follows; the item names the other layer.
    void editBackgroundCommand()
    {
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        CCDDocView* canvas = window->canvas();
        CCDTabButton* layerSwitch = window->docScrollView()->layerSwitch();
        QAction item;
        ActionRouter::adopt(&item, QStringLiteral("editBackground:"));
        // Validating also renames the item. The title describes what the command will do next, not
        // the present state: "edit background" while the foreground is being edited, and the
        // reverse after the switch.
        QVERIFY(window->validateMenuItem(&item));
        QCOMPARE(item.text(), swTr("EDIT_BACKGROUND"));
        QVERIFY(ActionRouter::sendAction(QStringLiteral("editBackground:"), window, &item));
        QVERIFY(canvas->editBackgroundMode());
        QVERIFY(layerSwitch->editBackground());
        QVERIFY(window->validateMenuItem(&item));
        QCOMPARE(item.text(), swTr("EDIT_FOREGROUND"));
        QVERIFY(ActionRouter::sendAction(QStringLiteral("editBackground:"), window, &item));
        QVERIFY(!canvas->editBackgroundMode());
        QVERIFY(!layerSwitch->editBackground());
        // The argument is the value the switch's editBackground returns afterwards: true turns the
        // switch to the background, whatever the method's name suggests.
        window->setForeground(true);
        QVERIFY(layerSwitch->editBackground());
    }

    // A new design element is edited in its foreground: the switch follows the canvas.
    void switchFollowsADesignElementChange()
    {
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        // Starts in the background so that the new element has something to reset; from the
        // foreground the checks at the end would pass even if nothing followed.
        QVERIFY(ActionRouter::sendAction(QStringLiteral("editBackground:"), window, nullptr));
        CCDTabButton* layerSwitch = window->docScrollView()->layerSwitch();
        QVERIFY(layerSwitch->editBackground());
        findItem(qobject_cast<QToolButton*>(window->pagesPopupButton())->menu(), 3,
                 QStringLiteral("addPage:"))
            ->trigger();
        QCOMPARE(window->document()->designElementsCount(), 2u);
        QVERIFY(!window->canvas()->editBackgroundMode());
        QVERIFY(!layerSwitch->editBackground());
    }

    // A click on the switch's background half reaches the canvas through the window, which hides the link
    // view.
    void layerSwitchClick()
    {
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        window->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window->window()));
        window->showInternet(nullptr);
        QVERIFY(window->isShowingInternet());
        CCDTabButton* layerSwitch = window->docScrollView()->layerSwitch();
        const int width = layerSwitch->width();
        // The background half is on the right: 4 points past the middle falls in it, while the
        // click at x = 10 below falls in the left, foreground half.
        QTest::mouseClick(layerSwitch, Qt::LeftButton, {}, QPoint(width / 2 + 4, layerSwitch->height() / 2));
        QVERIFY(layerSwitch->editBackground());
        QVERIFY(window->canvas()->editBackgroundMode());
        QVERIFY(!window->isShowingInternet());
        QTest::mouseClick(layerSwitch, Qt::LeftButton, {}, QPoint(10, layerSwitch->height() / 2));
        QVERIFY(!window->canvas()->editBackgroundMode());
    }

    // An inspector page item shows that page, shows the hidden inspector, and is ticked while it shows.
    void inspectorPageItems()
    {
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        QAction image;
        // The tag is the index of the inspector's page: 3 for this item and 4 for the next. The
        // same number is compared with selectedTabIndex below.
        ActionRouter::adopt(&image, QStringLiteral("inspectorTabChange:"), 3);
        QAction text;
        ActionRouter::adopt(&text, QStringLiteral("inspectorTabChange:"), 4);
        QVERIFY(window->validateMenuItem(&image));
        QCOMPARE(ActionRouter::state(&image), int(ActionRouter::OffState));
        QVERIFY(ActionRouter::sendAction(QStringLiteral("inspectorTabChange:"), window, &image));
        sw::CCDPropertiesController& inspector = sw::CCDPropertiesController::sharedPropertiesController();
        QCOMPARE(inspector.selectedTabIndex(), 3);
        QVERIFY(inspector.window()->isVisible());
        QVERIFY(window->validateMenuItem(&image));
        QCOMPARE(ActionRouter::state(&image), int(ActionRouter::OnState));
        QVERIFY(window->validateMenuItem(&text));
        QCOMPARE(ActionRouter::state(&text), int(ActionRouter::OffState));
        // Already shown, it stays shown.
        QVERIFY(ActionRouter::sendAction(QStringLiteral("inspectorTabChange:"), window, &text));
        QVERIFY(inspector.window()->isVisible());
        QCOMPARE(inspector.selectedTabIndex(), 4);
        // Hidden, no item is ticked.
        QVERIFY(ActionRouter::sendAction(QStringLiteral("showProperties:"), window, nullptr));
        QVERIFY(!inspector.window()->isVisible());
        // Page 4 was the last one chosen, yet its item is unticked: the tick needs both the
        // matching page and a visible inspector, so comparing the page index alone would not be
        // enough.
        QVERIFY(window->validateMenuItem(&text));
        QCOMPARE(ActionRouter::state(&text), int(ActionRouter::OffState));
    }

    // The main menu's inspector and layer items reach the key document window.
    void mainMenuItems()
    {
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        window->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window->window()));
        QAction* image = nullptr;
        QAction* layer = nullptr;
        QMenu* view = nullptr;
        for (QMenu* menu : m_env.menu->menus()) {
            // The page items lie in a submenu and the layer item directly in a top-level menu, so
            // the two are searched for differently. The menu holding the layer item is kept
            // because it is validated as a whole further down.
            for (QMenu* submenu : menu->findChildren<QMenu*>()) {
                for (QAction* item : submenu->actions())
                    if (ActionRouter::selector(item) == QLatin1String("inspectorTabChange:") &&
                        ActionRouter::tag(item) == 3)
                        image = item;
            }
            for (QAction* item : menu->actions())
                if (ActionRouter::selector(item) == QLatin1String("editBackground:")) {
                    layer = item;
                    view = menu;
                }
        }
        QVERIFY(image && layer);
        QCOMPARE(image->text(), swTr("Image"));
        image->trigger();
        sw::CCDPropertiesController& inspector = sw::CCDPropertiesController::sharedPropertiesController();
        QCOMPARE(inspector.selectedTabIndex(), 3);
        QVERIFY(inspector.window()->isVisible());
        // The inspector has just been shown and may have become the active window. The document
        // window is made active again so that the layer item finds its canvas along the chain.
        window->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window->window()));
        // Validating the menu does what opening it would do: it switches items on or off and
        // renames them. The text read before this call could be out of date.
        ActionRouter::validateMenu(view);
        QVERIFY(layer->isEnabled());
        QCOMPARE(layer->text(), QStringLiteral("Edit Background"));
        layer->trigger();
        QVERIFY(window->canvas()->editBackgroundMode());
        ActionRouter::validateMenu(view);
        QCOMPARE(layer->text(), QStringLiteral("Edit Foreground"));
    }

    // A forwarded item is enabled only when the canvas answers it.
    void forwardedItemsNeedACanvasThatAnswers_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("answered") << "zoomIn:" << true;
        QTest::newRow("not answered") << "replaceBasicShape:" << false;
    }
    void forwardedItemsNeedACanvasThatAnswers()
    {
        QFETCH(QString, selector);
        QFETCH(bool, enabled);
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        auto* canvas = new ZoomOnlyCanvas;
        window->setDocView(canvas);
        QAction item;
        ActionRouter::adopt(&item, selector);
        QCOMPARE(window->validateMenuItem(&item), enabled);
        // Without a canvas even the item answered a moment ago goes off, so validation must ask
        // for the present canvas each time and not remember an earlier answer.
        window->setDocView(nullptr);
        QVERIFY(!window->validateMenuItem(&item));
    }

    // The link view follows the window's canvas: a selection change shows the selected address.
    void linkViewFollowsTheCanvas()
    {
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        CInternetView* link = window->internetView();
        QCOMPARE(link->docView(), window->canvas());
        WebComponent component;
        CFTCDView* view = window->canvas()->ftView();
        // The selection is filled directly, without the canvas's own selecting, so nothing
        // announces the change; the notification is posted by hand, with the canvas as its object.
        view->mSelection.push_back(&component);
        sw::NotificationCenter::defaultCenter().post(QStringLiteral("Change Selection Notification"),
                                                     window->canvas());
        // The component is a local object and the selection holds only its address, so it is taken
        // out again straight after the post. The link view keeps showing the address because no
        // further notification follows.
        view->mSelection.clear();
        QCOMPARE(link->urlField()->address(), QUrl(QStringLiteral("https://example.org/cover")));
        window->setDocView(nullptr);
        QCOMPARE(link->docView(), nullptr);
    }

    // Printing asks the window to end the canvas's typing.
    void endEditTextReachesTheCanvas()
    {
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        CFTCDDocument* element = window->document()->ftDocument();
        auto* text = new CFTAText(50, 50, 200, 40, element->getDefaultText());
        element->AddObject(text, 0, false);
        CFTCDView* view = window->canvas()->ftView();
        // The view is put into the state it has while a text is edited: the text selected, made
        // the current component, and the operation set to editing. All of it comes before
        // startEditTextWithEvent, which opens the editor.
        view->select(text);
        view->mCurrentComponent = text;
        view->mOperation = ViewOper::kEditingText;
        // The point lies 2 points inside the text's origin on both axes, so it hits the text and
        // not its edge.
        window->canvas()->startEditTextWithEvent(QPointF(text->GetOriginX() + 2, text->GetOriginY() + 2));
        QCOMPARE(window->canvas()->textEditors().size(), size_t(1));
        QVERIFY(window->metaObject()->indexOfMethod("endEditText()") >= 0);
        // Called by name, which works only while the method is in the window's meta-object;
        // invokeMethod returns false otherwise. Within one thread the call runs at once, so the
        // editors can be checked on the next line.
        QVERIFY(QMetaObject::invokeMethod(window, "endEditText"));
        QVERIFY(window->canvas()->textEditors().empty());
    }

    // The inspector finds the canvas of a document window.
    void inspectorInspectsTheWindowsCanvas()
    {
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        sw::CCDPropertiesController& inspector = sw::CCDPropertiesController::sharedPropertiesController();
        // The inspector is told which window is the main one and has to find the canvas from
        // there. It gets the plain window, not the controller.
        inspector.setMainWindow(window->window());
        QCOMPARE(inspector.inspectingDocView(), window->canvas());
        QCOMPARE(inspector.ftView(), window->canvas()->ftView());
    }

    // Undo and redo of the document, the items named by the step.
    void undoAndRedo()
    {
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        QAction undo;
        ActionRouter::adopt(&undo, QStringLiteral("undo:"));
        QAction redo;
        ActionRouter::adopt(&redo, QStringLiteral("redo:"));
        // With no step to name, the item is off and reads just "Undo". The command is sent all the
        // same, and it must leave the only element alone.
        QVERIFY(!window->validateMenuItem(&undo));
        QCOMPARE(undo.text(), swTr("Undo"));
        QVERIFY(ActionRouter::sendAction(QStringLiteral("undo:"), window, &undo));
        QCOMPARE(window->document()->designElementsCount(), 1u);

        // The pull-down's own item is the sender because addPage: reads the type from its tag;
        // without a menu item the command would change nothing.
        QVERIFY(
            ActionRouter::sendAction(QStringLiteral("addPage:"), window,
                                     findItem(qobject_cast<QToolButton*>(window->pagesPopupButton())->menu(),
                                              3, QStringLiteral("addPage:"))));
        QCOMPARE(window->document()->designElementsCount(), 2u);
        QVERIFY(window->validateMenuItem(&undo));
        // The title is the verb, a space and the step's name. Redo is built the same way, but its
        // item stays off until something has been undone.
        QCOMPARE(undo.text(), swTr("Undo") + QLatin1Char(' ') + swTr("INSERT_DESIGN_ELEMENT"));
        QVERIFY(!window->validateMenuItem(&redo));
        QVERIFY(ActionRouter::sendAction(QStringLiteral("undo:"), window, &undo));
        QCOMPARE(window->document()->designElementsCount(), 1u);
        QVERIFY(window->validateMenuItem(&redo));
        QCOMPARE(redo.text(), swTr("Redo") + QLatin1Char(' ') + undoOf(window).redoActionName());
        QVERIFY(ActionRouter::sendAction(QStringLiteral("redo:"), window, &redo));
        QCOMPARE(window->document()->designElementsCount(), 2u);
    }

    // Page set-up: the dialog starts from the document's settings; OK takes the chosen ones, Cancel none.
    void pageSetup_data()
    {
        QTest::addColumn<int>("code");
        // These are the results QDialog uses for accepted and rejected. The script returns one of
        // them as the dialog's answer.
        QTest::newRow("OK") << 1;
        QTest::newRow("cancel") << 0;
    }
    void pageSetup()
    {
        QFETCH(int, code);
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        // A reference into the document, so the values read after the command are those it left
        // behind. The copy taken below keeps the earlier settings to compare with when the dialog
        // is cancelled.
        sw::PrintInfo& info = window->document()->printInfo();
        info.paperSize = QSizeF(612, 792);
        info.leftMargin = 20;
        const sw::PrintInfo before = info;
        QSizeF offered;
        DialogScript script;
        // The script is set up before the command is sent, because the dialog is answered while
        // the command is still running. It notes the paper size offered first and only then
        // changes the layout.
        script.drive("PageSetup", [&](QDialog* dialog) {
            auto* setup = qobject_cast<QPageSetupDialog*>(dialog);
            offered = setup->printer()->pageLayout().pageSize().size(QPageSize::Point);
            // The new layout is set in both rows, also before a cancel. That way the cancel row
            // shows that the printer's changed settings are not copied into the document.
            setup->printer()->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                                        QMarginsF(10, 11, 12, 13), QPageLayout::Point));
            return code;
        });
        QVERIFY(ActionRouter::sendAction(QStringLiteral("runPageLayout:"), window, nullptr));
        QCOMPARE(script.seen(), QStringList{"PageSetup"});
        QCOMPARE(offered, QSizeF(612, 792));
        if (code == 0) {
            QVERIFY(info == before);
            return;
        }
        // The paper size keeps its upright form, 595 by 842 points for A4, even in landscape; the
        // turn is held by the orientation alone. Swapping the sides as well would turn the page
        // twice.
        QCOMPARE(info.paperSize.toSize(), QSize(595, 842));
        QCOMPARE(info.orientation, sw::PrintInfo::Orientation::Landscape);
        // QMarginsF takes left, top, right and bottom in that order. The four values differ, so
        // two margins exchanged on the way would show.
        QCOMPARE(info.leftMargin, 10.0);
        QCOMPARE(info.topMargin, 11.0);
        QCOMPARE(info.rightMargin, 12.0);
        QCOMPARE(info.bottomMargin, 13.0);
    }

    // Generate puts a pattern on the element; add to generators writes the
    // selected picture under the next free "gen" name.
    void generateAndAddToGenerators()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Two empty files set the numbering: gen009 counts and the capitalised Gen010 does not, so
        // the picture must be written as gen010.
        for (const char* name : {"gen009.pdf", "Gen010.pdf"}) {
            QFile file(folder.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        CAEnvironment::Roots roots = CAEnvironment::roots();
        roots.generators = folder.path();
        CAEnvironment::setRoots(roots);
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        QVERIFY(ActionRouter::sendAction(QStringLiteral("generatorsBrowserViewGenerateButton:"), window,
                                         nullptr));
        QCOMPARE(undoOf(window).undoActionName(), swTr("INSERT_OBJECT"));
        window->canvas()->ftView()->selectAll();
        // Exactly one selected object means that generating added a single pattern and nothing
        // else. It is also what the next command writes to the folder.
        QCOMPARE(window->canvas()->ftView()->mSelection.size(), size_t(1));
        QVERIFY(ActionRouter::sendAction(QStringLiteral("generatorsBrowserViewGenerateAddButton:"), window,
                                         nullptr));
        // The extension is left open, since the test does not depend on the picture's format.
        // Matching by case keeps the seeded Gen010.pdf out of the result.
        const QStringList written =
            QDir(folder.path()).entryList({QStringLiteral("gen010.*")}, QDir::Files | QDir::CaseSensitive);
        QCOMPARE(written.size(), 1);
        QVERIFY(QFileInfo(folder.filePath(written.front())).size() > 0);
    }

    // The import the new-document assistant made shows in its source's pane; the
    // data holders the assistant filled are not filled again (no undo step, its
    // column arrangement kept), and the sheet keeps its own refill setting.
    void assistantImportShownWithoutRefill_data()
    {
        QTest::addColumn<bool>("folderSheet");
        QTest::addColumn<bool>("rearrange");
        QTest::newRow("folder sheet refilling") << true << true;
        QTest::newRow("folder sheet not refilling") << true << false;
        QTest::newRow("not a sheet of a source") << false << true;
    }
    void assistantImportShownWithoutRefill()
    {
        QFETCH(bool, folderSheet);
        QFETCH(bool, rearrange);
        QList<QPointer<SplitPane>> panes;
        // The factory is set before the window opens so that panes made at any time afterwards
        // come from it. It returns the view and passes the controller back through the reference;
        // the QPointers do not own the panes and turn null when these are deleted.
        sw::CCatalogTabView::setImportPaneFactory([&](int page, QObject*& controller) -> QWidget* {
            auto* pane = new SplitPane(QStringLiteral("AssistantImport%1").arg(page));
            panes.append(pane);
            controller = pane;
            return pane->view();
        });
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        auto* canvas = new RefillCanvas;
        window->setDocView(canvas);
        window->window()->activateWindow();
        const QString tabBefore = window->selectedCatalogTab();
        const QVariantList records{QVariantMap{{QStringLiteral("Name"), QStringLiteral("cover.png")}},
                                   QVariantMap{{QStringLiteral("Name"), QStringLiteral("back.png")}}};
        std::unique_ptr<CCDImportDialogController> sheet;
        if (folderSheet) {
            auto folder = std::make_unique<AssistantFolderSheet>();
            folder->records = records;
            sheet = std::move(folder);
        } else {
            // The plain dialog class stands for no import source, so the window cannot tell which
            // pane to show. The tab must then stay as it was.
            sheet = std::make_unique<CCDImportDialogController>();
        }
        sheet->setAutomaticallyRearrangeDataHolders(rearrange);
        const bool couldUndo = undoOf(window).canUndo();
        // The sheet travels as a bare QObject pointer inside the variant, with no change of
        // ownership, so the unique_ptr has to outlive the events handled on the next line.
        emit window->document()->initImportSources(QVariant::fromValue<QObject*>(sheet.get()));
        // Work the window put off until later runs here, so a refill that was merely delayed is
        // counted as well.
        QCoreApplication::processEvents();
        // The factory's lambda holds a reference to the local list of panes, so it is removed
        // before that list goes out of scope.
        sw::CCatalogTabView::setImportPaneFactory({});

        QCOMPARE(canvas->refills, 0);
        QCOMPARE(undoOf(window).canUndo(), couldUndo);
        // Both values of the setting are tried: one forced to false for the showing and not put
        // back would pass in the second row but fail in the first.
        QCOMPARE(sheet->automaticallyRearrangeDataHolders(), rearrange);
        if (!folderSheet) {
            QCOMPARE(window->selectedCatalogTab(), tabBefore);
            return;
        }
        QCOMPARE(window->selectedCatalogTab(), QStringLiteral("data"));
        auto* pane = qobject_cast<CCDImportMediaController*>(
            window->catalogTabView()->importMediaControllerWithType(5));
        QVERIFY(pane);
        QCOMPARE(pane->getData(), records);
    }

    // A music-library sheet from the assistant shows the music pane with its library source chosen.
    void assistantMusicSheetChoosesTheLibrarySource()
    {
        sw::CCatalogTabView::setImportPaneFactory(&ImportPaneFactory::makeImportPane);
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        CCDiTunesImportDialog sheet;
        emit window->document()->initImportSources(QVariant::fromValue<QObject*>(&sheet));
        QCoreApplication::processEvents();
        QCOMPARE(window->selectedCatalogTab(), QStringLiteral("music"));
        auto* pane = qobject_cast<CCDImportMusicController*>(
            window->catalogTabView()->importMediaControllerWithType(0));
        QVERIFY(pane);
        // Moves the pop-up off the library source, which is row 0. Without this the last check
        // would also pass if the sheet chose nothing, because a new pane may already stand at 0.
        pane->importFromPopUp()->setCurrentIndex(1);
        emit window->document()->initImportSources(QVariant::fromValue<QObject*>(&sheet));
        QCoreApplication::processEvents();
        QCOMPARE(pane->importFromPopUp()->currentIndex(), 0);
    }

    // A closing window has the music, photo and video panes store their parts' heights.
    void closingStoresThePaneHeights()
    {
        const QStringList names{QStringLiteral("WindowTestMusic"), QStringLiteral("WindowTestPhoto"),
                                QStringLiteral("WindowTestVideo"), QStringLiteral("WindowTestData")};
        // Heights stored earlier would satisfy the checks at the end, so the key is cleared before
        // the window opens.
        sw::Defaults::standard().removeObjectForKey(ImportSettings::SplitPositionKey);
        QList<QPointer<SplitPane>> panes;
        sw::CCatalogTabView::setImportPaneFactory([&](int page, QObject*& controller) -> QWidget* {
            // Pages count from 1 and the names from 0, so page 1 is the music pane and page 4 the
            // data pane. A page outside that range would get an empty name.
            auto* pane = new SplitPane(names.value(page - 1));
            panes.append(pane);
            controller = pane;
            return pane->view();
        });
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        for (const char* command : {"importMusic:", "importPhoto:", "importVideo:", "importData:"})
            QVERIFY(ActionRouter::sendAction(QLatin1String(command), window, nullptr));
        // Each of the four commands has to have made its pane by now, since a pane that was never
        // shown would have no heights to store.
        QCOMPARE(panes.size(), 4);
        for (const auto& pane : panes)
            pane->splitView()->setSizes({120, 80});
        QVERIFY(window->window()->close());
        // The pane is deleted along with the closed window, in a later turn of the event loop.
        // Waiting for the pointer to turn null means the closing is really over before the stored
        // heights are read.
        QTRY_VERIFY(panes.first().isNull());
        sw::CCatalogTabView::setImportPaneFactory({});
        for (int index = 0; index < 3; ++index)
            QVERIFY2(ImportSettings::splitPosition(names[index]).has_value(), qPrintable(names[index]));
        // The data pane keeps no heights.
        QVERIFY(!ImportSettings::splitPosition(names[3]).has_value());
    }

    // The generated-pictures browser's buttons, clicked, reach the key window;
    // the add button follows the window's canvas selection.
    void generatorsBrowserButtons()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        CAEnvironment::Roots roots = CAEnvironment::roots();
        roots.generators = folder.path();
        CAEnvironment::setRoots(roots);
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        // The browser's buttons send their commands without naming a window, so the document
        // window has to be the active one when they are clicked.
        window->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window->window()));
        QVERIFY(ActionRouter::sendAction(QStringLiteral("generatorsCollection:"), window, nullptr));
        sw::CCGeneratorsBrowserView* browser = window->catalogTabView()->designView()->generatorsBrowser();
        QVERIFY(browser);
        QTest::mouseClick(browser->generateButton(), Qt::LeftButton);
        QCOMPARE(undoOf(window).undoActionName(), swTr("INSERT_OBJECT"));
        window->canvas()->ftView()->selectAll();
        // selectAll was called on the view directly, so the change is announced by hand;
        // updateWindows then refreshes the add button, which has to be on before it can take the
        // click.
        sw::NotificationCenter::defaultCenter().post(QStringLiteral("Change Selection Notification"),
                                                     window->canvas());
        ActionRouter::updateWindows();
        QVERIFY(browser->addButton()->isEnabled());
        QTest::mouseClick(browser->addButton(), Qt::LeftButton);
        // The folder was empty, so the first free number is 1 and the name is gen001.
        QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("gen001.*")}, QDir::Files).size(), 1);
    }

    // The zoom list is as wide as its longest title, though the face is narrow.
    void zoomListShowsWholeTitles()
    {
        CCDMainWindowController* window = openWindow();
        QVERIFY(window);
        CCDZoomPopUp* popup = window->zoomPopUp();
        popup->showPopup();
        QAbstractItemView* list = popup->view();
        QVERIFY(list->isVisible());
        // Measures each title in the list's own font against the width left for its rows. Together
        // with the eliding being off, this rules out both a shortened and a cut title.
        for (const char* title : {"Fit Width", "Fit Height", "Fit Page"})
            QVERIFY(list->viewport()->width() >= list->fontMetrics().horizontalAdvance(swTr(title)));
        QCOMPARE(list->textElideMode(), Qt::ElideNone);
        popup->hidePopup();
    }

    // The design browser's buttons carry their whole titles, on more rows in a narrow pane.
    void designBrowserButtonTitles_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("oneRow");
        QTest::newRow("wide") << 900 << true;
        QTest::newRow("side panel") << 180 << false;
    }
    void designBrowserButtonTitles()
    {
        QFETCH(int, width);
        QFETCH(bool, oneRow);
        sw::CCDCatalogDesignView view;
        view.resize(width, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The order matters: a button's id in the group is its index here, from 0 for Clipart to 4
        // for Collages.
        const QStringList titles{swTr("Clipart"), swTr("Smart Shapes"), swTr("Custom Folder"),
                                 swTr("Pictorium"), swTr("Collages")};
        // Collects the different heights at which buttons start. One value for all five means a
        // single row, which is expected at 900 points; at 180 there must be several.
        QSet<int> tops;
        for (int tag = 0; tag < titles.size(); ++tag) {
            QAbstractButton* button = view.pageButtons()->button(tag);
            QCOMPARE(button->toolTip(), titles[tag]);
            QCOMPARE(button->text(), titles[tag]);
            // The title has to fit inside the button as laid out, so a narrow pane has to be
            // handled by more rows and not by squeezing the buttons.
            QVERIFY(button->fontMetrics().horizontalAdvance(button->text()) <= button->width());
            tops.insert(button->y());
        }
        QCOMPARE(tops.size() == 1, oneRow);
    }
};

SW_TEST(TestDocumentWindowCommands)
#include "tst_documentwindowcommands.moc"
