// Every command the canvas validates or carries out for a menu, a key or a
// button, found where a user reaches it in a real document window: the main
// menu, the canvas's context menu, the menu keys and the text page's buttons.
// Each row names the place, the selection in which the canvas offers the
// command and one in which it does not, and what the command leaves behind.
//
// Commands of the canvas that no window offers: alignComponentsCenter: (it
// does nothing), and those only their own widgets send (the inspector pages,
// the tool palette, drops and the mouse), tested with those widgets.
#include "CommandWindow.h"
#include "DialogScript.h"
#include "DocumentAppTesting.h"
#include "TestSupport.h"
#include "app/Services.h"
#include "canvas/CCDDocView.h"
#include "foundation/CDDString.h"
#include "inspector/CCDPropertiesController.h"
#include "inspector/CCDPropertiesSubView.h"
#include "kernel/components/CFTAText.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "kernel/view/CFTCDView.h"
#include "platform/PasteboardTypes.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/picture/Image.h"
#include "platform/text/Font.h"
#include "platform/text/FontManager.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextEditor.h"
#include "platform/text/TextStorage.h"
#include "platform/ui/ActionRouter.h"
#include "text/CCLayoutManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>

using sw::ActionRouter;

namespace {

// Where the command is reached: "menu" (the window's menu bar), "context"
// (the canvas's right-click menu over the selection), "key:<sequence>" (the
// main menu's item with that key, pressed on the canvas), "button:<name>"
// (a button of the inspector's text page).
// Selections: "none", "shape", "two" (two shapes), "text", "picture" (a
// picture-filled shape), "pages" (a second design element, shape selected),
// "paper" (a paper format named, shape selected).
// Effects: "step:<undo step key>", "zoomed" (the zoom changed), "added" (one
// component more), "clipboard" (the
// selection as document data), "retitled" (the title changes), "panel:<save
// panel's folder name>", "dialog:<name>" (the dialog or sheet opens), "-"
// (validation only).
struct Place
{
    // Doubles as the QTest data tag, so the text in a failure report leads straight back to its
    // row.
    const char* name;
    // Parsed by prefix in offered() and send(): "key:Ctrl+C" gives the sequence from index 4,
    // "button:_increaseFontSizeButton" the object name from index 7. A value that is neither a
    // button, "context" nor a key is handled as a menu bar item.
    const char* where;
    // Compared as a whole string with ActionRouter::selector(), so the trailing colon belongs to
    // it.
    const char* selector;
    // Tells apart items that share a selector: setZoom: is listed with tags 0 to 3 and
    // addFontTrait: with 1 and 2. findAction() needs an exact match, so a row with the wrong tag
    // finds nothing or another item.
    int tag;
    // Names a state for select(). It is set up again just before the command is sent, so it also
    // has to be a state in which the effect can be seen.
    const char* enabledIn;
    const char* disabledIn; // nullptr: enabled everywhere
    // Read by prefix or whole word after the command was sent. A row with "-" is sent like the
    // others, but no branch checks what it left behind.
    const char* effect;
};

// init() opens the window anew before every row, so rows are independent and may be reordered.
// What a new row needs is a state select() knows, a selector and tag that exist at the place, and
// an effect one of the branches in everyCommandHasItsPlace() reads.
constexpr Place kPlaces[] = {
    // Zoom (the View menu and its Zoom submenu)
    {"zoom in", "menu", "zoomIn:", 0, "none", nullptr, "zoomed"},
    {"zoom out", "menu", "zoomOut:", 0, "none", nullptr, "zoomed"},
    {"zoom to fit", "menu", "zoomFit:", 0, "none", nullptr, "-"},
    {"zoom 50%", "menu", "setZoom:", 0, "none", nullptr, "zoomed"},
    {"zoom fit width", "menu", "setZoom:", 1, "none", nullptr, "-"},
    {"zoom fit height", "menu", "setZoom:", 2, "none", nullptr, "-"},
    {"zoom fit page", "menu", "setZoom:", 3, "none", nullptr, "-"},
    // Edit
    {"copy", "menu", "copy:", 0, "shape", "none", "clipboard"},
    {"cut", "menu", "cut:", 0, "shape", "none", "step:CUT_OBJECT"},
    {"duplicate", "menu", "duplicate:", 0, "shape", "none", "added"},
    {"delete (tag 123)", "menu", "delete:", 123, "shape", "none", "step:DELETE_OBJECT"},
    {"copy key", "key:Ctrl+C", "copy:", 0, "shape", "none", "clipboard"},
    {"duplicate key", "key:Ctrl+D", "duplicate:", 0, "shape", "none", "added"},
    // Arrange
    {"bring to front", "menu", "orderFront:", 0, "shape", "none", "step:SEND_FRONT"},
    {"bring forward", "menu", "stepFront:", 0, "shape", "none", "step:STEP_FRONT"},
    {"send backward", "menu", "stepBack:", 0, "shape", "none", "-"},
    {"send to back", "menu", "orderBack:", 0, "shape", "none", "step:SEND_BACK"},
    {"bring to front key", "key:Ctrl+Shift+]", "orderFront:", 0, "shape", "none", "step:SEND_FRONT"},
    {"bring forward key", "key:Ctrl+]", "stepFront:", 0, "shape", "none", "step:STEP_FRONT"},
    {"send backward key", "key:Ctrl+[", "stepBack:", 0, "shape", "none", "-"},
    {"send to back key", "key:Ctrl+Shift+[", "orderBack:", 0, "shape", "none", "step:SEND_BACK"},
    {"other layer", "menu", "sendToBackground:", 0, "shape", "none", "step:SEND_TO_BACKGROUND"},
    {"align left", "menu", "alignComponentsLeft:", 0, "two", "shape", "step:CHANGE_ALIGN_COLUMN"},
    {"align right", "menu", "alignComponentsRight:", 0, "two", "shape", "step:CHANGE_ALIGN_COLUMN"},
    {"align top", "menu", "alignComponentsTop:", 0, "two", "shape", "step:CHANGE_ALIGN_COLUMN"},
    {"align bottom", "menu", "alignComponentsBottom:", 0, "two", "shape", "step:CHANGE_ALIGN_COLUMN"},
    {"align centres across", "menu", "alignComponentsCenterHorizontally:", 0, "two", "shape",
     "step:CHANGE_ALIGN_COLUMN"},
    {"align centres down", "menu", "alignComponentsCenterVertically:", 0, "two", "shape",
     "step:CHANGE_ALIGN_COLUMN"},
    {"centre across the element", "menu", "alignComponentsToDocumentCenter:", 0, "shape", "none",
     "step:CHANGE_ALIGN_COLUMN"},
    {"centre down the element", "menu", "alignComponentsToDocumentCenter:", 101, "shape", "none",
     "step:CHANGE_ALIGN_COLUMN"},
    {"space across", "menu", "distributeComponentsSpacingHorizontally:", 0, "two", "shape", "-"},
    {"space down", "menu", "distributeComponentsSpacingVertically:", 0, "two", "shape", "-"},
    {"centres across", "menu", "distributeComponentsCenterHorizontally:", 0, "two", "shape", "-"},
    {"centres down", "menu", "distributeComponentsCenterVertically:", 0, "two", "shape", "-"},
    {"same distance from the disc centre", "menu", "distributeCircleAlignMiddleButton:", 0, "two", "shape",
     "step:CHANGE_ANGLE"},
    {"equal angles", "menu", "distributeCircleSpacingButton:", 0, "two", "shape", "step:CHANGE_ANGLE"},
    // Format
    {"bigger", "menu", "increaseFontSize:", 0, "text", "shape", "step:CHANGE_FONT"},
    {"smaller", "menu", "decreaseFontSize:", 0, "text", "shape", "step:CHANGE_FONT"},
    {"bigger key", "key:Ctrl+>", "increaseFontSize:", 0, "text", "shape", "step:CHANGE_FONT"},
    {"smaller key", "key:Ctrl+<", "decreaseFontSize:", 0, "text", "shape", "step:CHANGE_FONT"},
    {"bold", "menu", "addFontTrait:", 2, "text", nullptr, "step:CHANGE_FONT"},
    {"italic", "menu", "addFontTrait:", 1, "text", nullptr, "step:CHANGE_FONT"},
    {"bold key", "key:Ctrl+B", "addFontTrait:", 2, "text", nullptr, "step:CHANGE_FONT"},
    {"italic key", "key:Ctrl+I", "addFontTrait:", 1, "text", nullptr, "step:CHANGE_FONT"},
    {"underline", "menu", "underline:", 0, "text", "shape", "step:UNDERLINE"},
    {"underline key", "key:Ctrl+U", "underline:", 0, "text", "shape", "step:UNDERLINE"},
    {"outline", "menu", "outline:", 0, "text", "shape", "step:OUTLINE"},
    {"tighten", "menu", "tightenKerning:", 0, "text", "shape", "step:TIGHTEN_KERNING"},
    {"loosen", "menu", "loosenKerning:", 0, "text", "shape", "step:LOOSEN_KERNING"},
    {"raise", "menu", "raiseBaseline:", 0, "text", "shape", "step:RAISE_BASELINE"},
    {"lower", "menu", "lowerBaseline:", 0, "text", "shape", "step:LOWER_BASELINE"},
    {"hyphenation", "menu", "hyphenation:", 0, "text", "shape", "step:HYPHENATION"},
    {"capitalize", "menu", "capitalizeSelection:", 0, "text", nullptr, "step:SET_TEXT_UPPERCASE"},
    {"align text left", "menu", "alignLeft:", 0, "text", nullptr, "step:CHANGE_ALIGNMENT"},
    {"centre text", "menu", "alignCenter:", 0, "text", nullptr, "step:CHANGE_ALIGNMENT"},
    {"justify text", "menu", "alignJustify:", 0, "text", nullptr, "step:CHANGE_ALIGNMENT"},
    {"align text right", "menu", "alignRight:", 0, "text", nullptr, "step:CHANGE_ALIGNMENT"},
    {"default shadow", "menu", "setDefaultShadowFromMenu:", 0, "shape", "none", "step:SET_SHADOW"},
    // Object: pictures, smart fields
    {"image editor", "menu", "openImageEditorDialog:", 0, "picture", "shape", "dialog:ImageEditor"},
    {"tile", "menu", "tileImage:", 0, "picture", "shape", "step:SET_TILE"},
    {"replaceable", "menu", "flipReplaceableFlagOfSelected:", 0, "picture", "shape",
     "step:SET_REPLACE_IMAGE_FLAG"},
    {"remove background", "menu", "removeBackground:", 0, "none", nullptr, "-"},
    {"smart field editor (tag 200)", "menu", "openSmartFieldEditor:", 200, "shape", "none",
     "dialog:SmartFieldEditor"},
    // View
    {"guideline areas", "menu", "showGuidelineAreas:", 0, "none", nullptr, "-"},
    {"margins", "menu", "showMargins:", 0, "none", nullptr, "retitled"},
    {"object borders", "menu", "setDrawObjectBorders:", 0, "none", nullptr, "retitled"},
    {"rulers", "menu", "showRuler:", 0, "none", nullptr, "retitled"},
    // Design element
    {"delete design element", "menu", "deleteDesignElement:", 0, "pages", "shape", "dialog:DoYouWant"},
    {"calibrate", "menu", "calibratePrinter:", 0, "paper", "shape", "-"},
    // File
    {"save as template", "menu", "saveDocumentAsTemplate:", 0, "none", nullptr, "panel:My Templates"},
    {"save as collage", "menu", "saveDocumentAsCollage:", 0, "none", nullptr, "panel:Collages"},
    // The canvas's context menu
    {"context cut", "context", "cut:", 0, "shape", nullptr, "step:CUT_OBJECT"},
    {"context copy", "context", "copy:", 0, "shape", nullptr, "clipboard"},
    {"context paste", "context", "paste:", 0, "none", nullptr, "-"},
    {"context duplicate", "context", "duplicate:", 0, "shape", nullptr, "added"},
    {"context delete", "context", "delete:", 123, "shape", nullptr, "step:DELETE_OBJECT"},
    {"context front", "context", "orderFront:", 0, "shape", nullptr, "step:SEND_FRONT"},
    {"context forward", "context", "stepFront:", 0, "shape", nullptr, "step:STEP_FRONT"},
    {"context backward", "context", "stepBack:", 0, "shape", nullptr, "-"},
    {"context back", "context", "orderBack:", 0, "shape", nullptr, "step:SEND_BACK"},
    {"context layer", "context", "sendToBackground:", 0, "shape", nullptr, "step:SEND_TO_BACKGROUND"},
    {"context align left", "context", "alignComponentsLeft:", 0, "two", "shape", "step:CHANGE_ALIGN_COLUMN"},
    {"context centre on the element", "context", "alignComponentsToDocumentCenter:", 0, "shape", nullptr,
     "step:CHANGE_ALIGN_COLUMN"},
    {"context image editor", "context", "openImageEditorDialog:", 0, "picture", nullptr,
     "dialog:ImageEditor"},
    {"context underline", "context", "underline:", 0, "text", nullptr, "step:UNDERLINE"},
    {"context outline", "context", "outline:", 0, "text", nullptr, "step:OUTLINE"},
    {"context bigger", "context", "increaseFontSize:", 0, "text", nullptr, "step:CHANGE_FONT"},
    {"context smaller", "context", "decreaseFontSize:", 0, "text", nullptr, "step:CHANGE_FONT"},
    // The text page
    {"one point bigger", "button:_increaseFontSizeButton", "increaseFontSize:", 0, "text", "none",
     "step:CHANGE_FONT"},
    {"one point smaller", "button:_decreaseFontSizeButton", "decreaseFontSize:", 0, "text", "none",
     "step:CHANGE_FONT"},
};

// Searches depth first in menu order and returns the first item with both the selector and the
// tag, or null. An item that opens a submenu is searched through but is not itself a candidate, so
// its own selector is not looked at.
QAction* findAction(const QList<QAction*>& actions, const QString& selector, int tag)
{
    for (QAction* action : actions) {
        if (QMenu* menu = action->menu()) {
            if (QAction* found = findAction(menu->actions(), selector, tag))
                return found;
        } else if (ActionRouter::selector(action) == selector && ActionRouter::tag(action) == tag) {
            return action;
        }
    }
    return nullptr;
}

// Index of the text page among the inspector's tabs; textPageButton() uses it both to select the
// tab and to fetch the page, so the two cannot drift apart.
constexpr int kTextPage = 4;

} // namespace

// Drives one document window per test through three helpers: select() puts the canvas in a named
// state, offered() asks at the command's own place whether it is enabled there, and send() carries
// it out from the same place. The table test runs these over kPlaces; the other tests look closer
// at single items whose title, tick or effect depends on the selection. The inspector is shared by
// the application rather than owned by the window.
class TestCommandPlaces : public QObject
{
    Q_OBJECT

    apptest::CommandWindow m_fixture;
    // This pointer and those below are copies of the fixture's, taken in init() for each test.
    // They are meant for use between init() and cleanup() and are not deleted here.
    CCDMainWindowController* m_window = nullptr;
    CCDDocView* m_canvas = nullptr;
    CFTComponent* m_first = nullptr;
    CFTComponent* m_second = nullptr;
    CFTComponent* m_text = nullptr;
    CFTComponent* m_picture = nullptr;

    // Dereferences the canvas and its view without a check, so it is for use after init() has
    // succeeded.
    CFTCDView& view() const { return *m_canvas->ftView(); }

    // Writes the selection straight into the view instead of clicking, so a state does not depend
    // on hit testing or on the tool in use. The states build on the open document: the paper name
    // is reset on each call, but a design element added for "pages" stays until the window closes.
    // A state that needs a single element must therefore be asked before "pages".
    void select(const QString& state)
    {
        // Fetched before the "pages" state may add an element, so the format below is set on the
        // element that was shown when the call began.
        CFTCDDocument* element = m_canvas->ftDocument();
        if (state == QLatin1String("pages") && m_canvas->document()->designElementsCount() < 2)
            m_canvas->document()->addDesignElement(std::make_unique<CFTCDDocument>());
        // A copy is edited and handed back with setFormat(); the fields not named here keep their
        // values.
        CFTCDDocument::Format edited = element->format();
        // Set in every state, not just for "paper": with any other state the name becomes empty,
        // which takes back an earlier "paper".
        edited.paperFormatName =
            CDDString(state == QLatin1String("paper") ? QStringLiteral("A4 Labels") : QString());
        element->setFormat(edited);
        // "shape", "pages" and "paper" all end in the last branch and choose the first shape. So
        // does a misspelt state name, since that branch takes whatever is not "none".
        std::vector<CFTComponent*> chosen;
        if (state == QLatin1String("two"))
            chosen = {m_first, m_second};
        else if (state == QLatin1String("text"))
            chosen = {m_text};
        else if (state == QLatin1String("picture"))
            chosen = {m_picture};
        else if (state != QLatin1String("none"))
            chosen = {m_first};
        // The selection and the current component are two separate fields and have to agree: the
        // current one is the first chosen, or null when nothing is chosen.
        view().mSelection = chosen;
        view().mCurrentComponent = chosen.empty() ? nullptr : chosen.front();
        // The fields were written behind the canvas's back, so it has to be told; the commands and
        // the inspector are asked right after this.
        m_canvas->selectionChanged();
    }

    // The centre of the first selected component, in canvas pixels.
    QPoint selectionCentre() const
    {
        // With nothing selected a point near the top left corner stands in, so that a right click
        // still has a position.
        if (view().mSelection.empty())
            return QPoint(5, 5);
        // The bound is in the view's coordinates and follows neither zoom nor scrolling;
        // pointToWidget() turns its centre into the widget position a mouse event needs.
        const QRectF bound = view().mSelection.front()->GetNSBoundRect();
        return m_canvas->pointToWidget().map(bound.center()).toPoint();
    }

    // The context menu a right click over the selection opens; null when none opened.
    QMenu* openContextMenu()
    {
        // sendEvent() delivers the event at once, so the canvas has to have its menu up, without
        // blocking, by the time the call returns. The menu is then picked up as the application's
        // active popup. The caller closes it; a menu left open would remain the active popup for
        // the next call.
        const QPoint at = selectionCentre();
        // The event carries the position twice: in canvas coordinates, and on the screen, where
        // the popup is placed.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, m_canvas->mapToGlobal(at));
        QApplication::sendEvent(m_canvas, &event);
        // The cast gives null both when no popup is open and when the open one is not a menu.
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    // Brings the shared inspector to the text page and looks the button up by object name, at any
    // depth in the page. Returns null when the page or the button does not exist. The state must
    // be selected first, because the page is updated for the window here.
    QAbstractButton* textPageButton(const QString& name)
    {
        auto& inspector = sw::CCDPropertiesController::sharedPropertiesController();
        inspector.selectTabAtIndex(kTextPage);
        // Called directly so that the page has caught up with the selection before a button's
        // enabled state is read, without depending on when the application would send this update
        // itself.
        inspector.windowDidUpdate(m_window->window());
        sw::CCDPropertiesSubView* page = inspector.page(kTextPage);
        return page ? page->findChild<QAbstractButton*>(name) : nullptr;
    }

    // Whether the command is offered in the state, asked at its place.
    bool offered(const Place& place, const QString& state)
    {
        // Leaves the canvas in the asked state, so the last call decides what is selected
        // afterwards.
        select(state);
        const QString where = QLatin1String(place.where);
        const QString selector = QLatin1String(place.selector);
        if (where.startsWith(QLatin1String("button:"))) {
            // "button:" has seven characters; what follows is the object name. A button that is
            // not there counts as not offered.
            QAbstractButton* button = textPageButton(where.mid(7));
            return button && button->isEnabled();
        }
        if (where == QLatin1String("context")) {
            QMenu* menu = openContextMenu();
            // No menu at all counts as not offered, so it fails a row through the check of its
            // enabledIn state.
            if (!menu)
                return false;
            QAction* action = findAction(menu->actions(), selector, place.tag);
            if (action && action->menu() == nullptr) {
                // The item may sit in a submenu that nobody has opened here. Validating the menu
                // that owns it brings its enabled state up to date before it is read.
                if (QMenu* owner = qobject_cast<QMenu*>(action->parent()))
                    ActionRouter::validateMenu(owner);
            }
            // Read while the menu is still open, since the item belongs to the menu and need not
            // outlive it.
            const bool enabled = action && action->isEnabled();
            menu->close();
            return enabled;
        }
        // Serves both "menu" and "key:" places, as a key is the shortcut of a menu bar item. A
        // missing item gives false, which satisfies the disabledIn check but then fails the
        // enabledIn one, so a mistyped selector does not go unnoticed.
        QAction* action = findAction(m_window->window()->menuBar()->actions(), selector, place.tag);
        return action && ActionRouter::validate(action);
    }

    // Sends the command from its place in the state it is offered in.
    void send(const Place& place)
    {
        // The checks in this function return from it alone, not from the test that called it. The
        // caller has to look at QTest::currentTestFailed() before it goes on to the effect.
        const QString where = QLatin1String(place.where);
        const QString selector = QLatin1String(place.selector);
        if (where.startsWith(QLatin1String("button:"))) {
            // The pointer is used unchecked because offered() has just found this button enabled
            // in the same state. click() does nothing on a disabled button.
            textPageButton(where.mid(7))->click();
        } else if (where == QLatin1String("context")) {
            // offered() closed the menu it opened, so a new one is opened here and the item is
            // looked up again in it.
            QMenu* menu = openContextMenu();
            QVERIFY(menu);
            QAction* action = findAction(menu->actions(), selector, place.tag);
            QVERIFY(action);
            // Triggered before the menu closes, as the item belongs to the menu.
            action->trigger();
            menu->close();
        } else if (where.startsWith(QLatin1String("key:"))) {
            // "key:Ctrl+Shift+]" becomes the sequence "Ctrl+Shift+]" once the four characters of
            // the prefix are cut off.
            const QKeySequence key(where.mid(4));
            QAction* action = findAction(m_window->window()->menuBar()->actions(), selector, place.tag);
            QVERIFY(action);
            // Ties the key to this very item. Without it, another item that has the same shortcut
            // and a similar effect could make the row pass.
            QCOMPARE(action->shortcut(), key);
            // The sequence is sent to the window rather than the item being triggered, so the row
            // also covers the way from the key press to the shortcut.
            QTest::keySequence(m_window->window(), key);
        } else {
            QAction* action = findAction(m_window->window()->menuBar()->actions(), selector, place.tag);
            QVERIFY(action);
            action->trigger();
        }
    }

private slots:
    // QtTest runs this before each data row as well as before each plain test, and skips the test
    // when a check in it fails. The tests can therefore use the pointers without checking them.
    void init()
    {
        QVERIFY(m_fixture.open());
        m_window = m_fixture.window;
        m_canvas = m_fixture.canvas;
        m_first = m_fixture.first;
        m_second = m_fixture.second;
        m_text = m_fixture.text;
        m_picture = m_fixture.picture;
    }
    // Also runs after a test that failed halfway, so the next one starts without this window.
    void cleanup() { m_fixture.close(); }

    // Passes the index into kPlaces instead of the Place itself; an int is a type QtTest can carry
    // without registering anything.
    void everyCommandHasItsPlace_data()
    {
        QTest::addColumn<int>("row");
        // The bound comes from the table, so a new entry is tested without a change here.
        for (int row = 0; row < int(std::size(kPlaces)); ++row)
            QTest::newRow(kPlaces[row].name) << row;
    }
    // Runs one row in a fixed order: refused in the one state, offered in the other, then sent,
    // then the effect. Whatever the effect is compared with is recorded between the offer and the
    // send.
    void everyCommandHasItsPlace()
    {
        QFETCH(int, row);
        const Place& place = kPlaces[row];
        // The refusing state comes first because "pages" cannot be undone: once its second design
        // element is there, "shape" would no longer be a document with a single element.
        if (place.disabledIn)
            QVERIFY2(!offered(place, QLatin1String(place.disabledIn)), place.disabledIn);
        QVERIFY2(offered(place, QLatin1String(place.enabledIn)), place.enabledIn);
        // Asking may have opened and closed a menu or updated the inspector; the state is set
        // again so that the command starts from exactly the named selection.
        select(QLatin1String(place.enabledIn));

        const QString effect = QLatin1String(place.effect);
        sw::UndoManager* undo = m_canvas->document()->undoManager();
        // Armed before the command is sent, since a dialog opens, and is answered, during the
        // send. Both kinds are answered with Cancel, so the row shows that the dialog came up
        // without saving or deleting anything.
        DialogScript script;
        if (effect.startsWith(QLatin1String("panel:")))
            script.answerPanel(QStringLiteral("saveDocument"), sw::DialogRunner::CancelButton);
        if (effect.startsWith(QLatin1String("dialog:")))
            script.answer(effect.mid(7), sw::DialogRunner::CancelButton);
        // Looked up in the menu bar for every row, also for context and button places, where it
        // may be null. Its title matters for the "retitled" rows, which are all menu rows, so
        // offered() has already found the item.
        QAction* item =
            findAction(m_window->window()->menuBar()->actions(), QLatin1String(place.selector), place.tag);
        const QString titleBefore = item ? item->text() : QString();
        // Emptied so that document data left by an earlier copy cannot pass for the result of this
        // one.
        QGuiApplication::clipboard()->clear();
        const double zoomBefore = m_canvas->zoom();
        // "added" compares this count before and after the send, asked both times with the same
        // arguments.
        const size_t countBefore = m_canvas->ftDocument()->GetComponents(0, false).size();

        send(place);
        // A check that failed in send() has returned to here only; going on would add a second,
        // misleading failure about the effect.
        if (QTest::currentTestFailed())
            return;

        if (effect.startsWith(QLatin1String("step:"))) {
            // The undo manager holds the translated name, so the key is translated the same way:
            // "step:CUT_OBJECT" is compared as swTr("CUT_OBJECT").
            QCOMPARE(undo->undoActionName(), swTr(effect.mid(5)));
        } else if (effect == QLatin1String("zoomed")) {
            // Asks for a change, not a direction or a value, so one branch serves zooming in,
            // zooming out and the 50% item.
            QVERIFY(m_canvas->zoom() != zoomBefore);
        } else if (effect == QLatin1String("added")) {
            QCOMPARE(m_canvas->ftDocument()->GetComponents(0, false).size(), countBefore + 1);
        } else if (effect == QLatin1String("clipboard")) {
            // The pointer may be null on an empty clipboard, hence the test before the format is
            // asked for.
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
            QVERIFY(data &&
                    data->hasFormat(sw::PasteboardTypes::mimeType(sw::PasteboardTypes::ProductDocument)));
        } else if (effect == QLatin1String("retitled")) {
            // The title is renewed by validation, as it would be when the menu opens. titleBefore
            // was read after offered() had validated the item, so the two titles are comparable.
            QVERIFY(ActionRouter::validate(item));
            QVERIFY2(item->text() != titleBefore, qPrintable(titleBefore));
        } else if (effect.startsWith(QLatin1String("dialog:"))) {
            // Compares the whole list, so a second dialog or one of another name fails the row
            // too.
            QCOMPARE(script.seen(), QStringList{effect.mid(7)});
        } else if (effect.startsWith(QLatin1String("panel:"))) {
            // front() below needs one panel to exist; exactly one also rules out a panel that came
            // up again after Cancel.
            QCOMPARE(script.panels().size(), 1);
            QVERIFY2(script.panels().front().directory.endsWith(effect.mid(6)),
                     qPrintable(script.panels().front().directory));
        }
    }

    // In the real window: a text made with the Text tool, typed, Ctrl+A, then the menu's
    // Bigger and Center act on the typed characters at the first go.
    void menuCommandsOnATypedText()
    {
        // With nothing selected and the text tool set, the click below starts a new text instead
        // of going to an existing object.
        view().mSelection.clear();
        view().mToolMode = kToolLinkedText;
        // The point is given in the view's coordinates and mapped, so that the click lands at the
        // same place of the element whatever the zoom.
        const QPoint at = m_canvas->pointToWidget().map(QPointF(200, 60)).toPoint();
        QTest::mouseClick(m_canvas, Qt::LeftButton, {}, at);
        // A first responder shows that the click began text editing; without it the typed keys
        // would go nowhere.
        QVERIFY(m_canvas->firstResponder());
        QTest::keyClicks(m_canvas, QStringLiteral("Side B"));
        QCoreApplication::processEvents();
        // The text just made is the current component. Its concrete type is needed to reach the
        // layout manager and through it the characters.
        auto* text = dynamic_cast<CFTTextExt*>(view().mCurrentComponent);
        QVERIFY(text && text->getLayoutManager());
        // A reference to the live storage, not a copy: the checks at the end see through it what
        // the menu commands did.
        const sw::TextStorage& storage = *text->getLayoutManager()->textStorage();
        QCOMPARE(storage.string(), QStringLiteral("Side B"));
        const double before = storage.attributesAt(0).font()->pointSize();
        // Brings up the text page before the commands run, so that the inspector is on the page
        // that mirrors the text's font while they act.
        QVERIFY(textPageButton(QStringLiteral("_increaseFontSizeButton")));
        sw::CCDPropertiesController::sharedPropertiesController().window()->show();
        // The inspector's window was just shown and may have become the active one. The document
        // window has to be active again before the key sequence, since shortcuts go to the active
        // window.
        m_window->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window->window()));
        QTest::keySequence(m_window->window(), QKeySequence::SelectAll);
        QCoreApplication::processEvents();
        // "Side B" has six characters, so the range starts at 0 and covers 6. The menu commands
        // below rely on this selection.
        QCOMPARE(m_canvas->firstResponder()->selectedRange(), sw::TextRange(0, 6));
        for (const char* selector : {"increaseFontSize:", "alignCenter:"}) {
            QAction* item = findAction(m_window->window()->menuBar()->actions(), QLatin1String(selector), 0);
            QVERIFY2(item && ActionRouter::validate(item), selector);
            item->trigger();
            // Lets pending work finish between the two commands. If the first one lost the
            // character selection, the second would not reach the whole text and the alignment
            // check would fail.
            QCoreApplication::processEvents();
        }
        // The first and the last of the six characters: a command that reached just one end of the
        // selection fails.
        for (int i : {0, 5}) {
            // One command makes the font one point bigger: a text at 12 points would be at 13.
            QCOMPARE(storage.attributesAt(i).font()->pointSize(), before + 1);
            const auto style = storage.attributesAt(i).paragraphStyle();
            QVERIFY(style);
            QCOMPARE(style->alignment(), sw::ParagraphStyle::AlignCenter);
        }
    }

    // Bold and Italic of the Format menu on a selected text, on two, and on the
    // characters chosen in an edited text: each adds the trait the (first) text lacks
    // and, chosen again, takes it off; the item is ticked while the text has it.
    void boldAndItalicToggle()
    {
        // The fixture's text has to be of this simpler type, unlike the CFTTextExt that the Text
        // tool makes further down, so that both kinds are covered.
        auto* simple = dynamic_cast<CFTAText*>(m_text);
        QVERIFY(simple);
        // A second text in the document's default style; it is handed to the document with
        // AddObject() and not deleted by the test.
        auto* other = new CFTAText(200, 150, 120, 40, m_canvas->ftDocument()->getDefaultText());
        other->SetString(CDDString(QStringLiteral("Side B")));
        m_canvas->ftDocument()->AddObject(other, 0, false);
        QAction* bold = findAction(m_window->window()->menuBar()->actions(), "addFontTrait:", 2);
        QAction* italic = findAction(m_window->window()->menuBar()->actions(), "addFontTrait:", 1);
        QVERIFY(bold && italic);
        // Fetches the font anew on each call, since every toggle may replace it. value() requires
        // that the component has a font, which holds for the texts passed here.
        auto fontOf = [](const CFTComponent* c) { return c->GetFont(nullptr).value(); };

        select("text");
        // Validation sets the tick, so isChecked() is read after it, here and below.
        QVERIFY(ActionRouter::validate(bold));
        QVERIFY(!bold->isChecked());
        bold->trigger();
        QVERIFY(fontOf(m_text).isBold());
        QVERIFY(ActionRouter::validate(bold));
        QVERIFY(bold->isChecked());
        // The two traits are independent: adding italic must keep bold, and taking bold off below
        // must keep italic.
        italic->trigger();
        QVERIFY(fontOf(m_text).isBold() && fontOf(m_text).isItalic());
        bold->trigger();
        QVERIFY(!fontOf(m_text).isBold() && fontOf(m_text).isItalic());
        QCOMPARE(m_canvas->document()->undoManager()->undoActionName(), swTr("CHANGE_FONT"));

        // At this point the first text is italic but not bold. The first one decides, so bold is
        // added to both.
        view().mSelection = {m_text, other};
        m_canvas->selectionChanged();
        bold->trigger();
        QVERIFY(fontOf(m_text).isBold() && fontOf(other).isBold());

        // Typed with the Text tool (in the element's text style, italic since the choice above), all of
        // it chosen: the key toggles italic as the chosen letters have it, the Fonts panel showing them.
        view().mSelection.clear();
        view().mToolMode = kToolLinkedText;
        const QPoint at = m_canvas->pointToWidget().map(QPointF(200, 60)).toPoint();
        QTest::mouseClick(m_canvas, Qt::LeftButton, {}, at);
        QVERIFY(m_canvas->firstResponder());
        QTest::keyClicks(m_canvas, QStringLiteral("Side C"));
        // The typed text is of the extended type, where traits belong to characters rather than to
        // the whole component.
        auto* typed = dynamic_cast<CFTTextExt*>(view().mCurrentComponent);
        QVERIFY(typed && typed->getLayoutManager());
        QTest::keySequence(m_window->window(), QKeySequence::SelectAll);
        const sw::TextStorage& storage = *typed->getLayoutManager()->textStorage();
        // Read instead of assumed, because the new text takes its style from the element and the
        // earlier toggles may have changed that.
        const bool wasItalic = storage.attributesAt(0).font()->isItalic();
        QCOMPARE(sw::FontManager::sharedFontManager().selectedFont().drawnFace().italic, wasItalic);
        // Two presses: the first turns the trait to the opposite of what it was, the second
        // restores it. If the text starts italic, the values expected are false, then true.
        for (const bool italicNow : {!wasItalic, wasItalic}) {
            QTest::keySequence(m_window->window(), QKeySequence(QStringLiteral("Ctrl+I")));
            for (int i : {0, 5})
                QCOMPARE(storage.attributesAt(i).font()->isItalic(), italicNow);
        }
    }

    // The layer item is titled for the layer the selection would go to.
    void theLayerItemNamesTheOtherLayer()
    {
        QAction* item = findAction(m_window->window()->menuBar()->actions(), "sendToBackground:", 0);
        QVERIFY(item);
        select("shape");
        // The title is chosen during validation, so it is compared after this call.
        QVERIFY(ActionRouter::validate(item));
        QCOMPARE(item->text(), swTr("SEND_TO_BACKGROUND"));
        // In background mode the same shape is offered the way back to the foreground. It is
        // selected again below so that the result does not depend on what the mode switch did to
        // the selection.
        m_canvas->setEditBackgroundMode(true);
        select("shape");
        QVERIFY(ActionRouter::validate(item));
        QCOMPARE(item->text(), swTr("SEND_TO_FOREGROUND"));
    }

    // The zoom menu's check marks follow the zoom and the fit mode.
    void theZoomMenuMarksTheZoom()
    {
        QAction* hundred = nullptr;
        QAction* width = findAction(m_window->window()->menuBar()->actions(), "setZoom:", 1);
        // The 100% item is told by its title among the neighbours of the fit-width item, since a
        // selector and tag alone need not single it out.
        for (QAction* action : qobject_cast<QMenu*>(width->parent())->actions())
            if (action->text() == QLatin1String("100%"))
                hundred = action;
        QVERIFY(hundred && width);
        // Called on the canvas directly to start from a known zoom, so the first check does not
        // depend on the zoom the window opened with.
        m_canvas->setZoom100(nullptr);
        QVERIFY(ActionRouter::validate(hundred));
        QCOMPARE(ActionRouter::state(hundred), int(ActionRouter::OnState));
        // The fit mode takes the mark over from the percentage: both items are validated again,
        // since each one's state is renewed by its own validation.
        width->trigger();
        QVERIFY(ActionRouter::validate(hundred) && ActionRouter::validate(width));
        QCOMPARE(ActionRouter::state(hundred), int(ActionRouter::OffState));
        QCOMPARE(ActionRouter::state(width), int(ActionRouter::OnState));
    }

    // The replaceable item carries the first selected picture's flag.
    void theReplaceableItemIsChecked()
    {
        QAction* item =
            findAction(m_window->window()->menuBar()->actions(), "flipReplaceableFlagOfSelected:", 0);
        // The fixture's picture starts without the flag, which the first state check confirms
        // before the item is triggered.
        select("picture");
        QVERIFY(ActionRouter::validate(item));
        QCOMPARE(ActionRouter::state(item), int(ActionRouter::OffState));
        item->trigger();
        // Checks the component itself, then the item's mark after a new validation, so a mark that
        // does not follow the flag is caught.
        QVERIFY(m_picture->isReplaceable());
        QVERIFY(ActionRouter::validate(item));
        QCOMPARE(ActionRouter::state(item), int(ActionRouter::OnState));
    }

    // The context menu offers what applies to the selection under the pointer.
    void theContextMenuFollowsTheSelection_data()
    {
        // "offered" here means present in the menu, whether enabled or not; enabling is covered by
        // the context rows of kPlaces.
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QStringList>("absent");
        // With nothing selected the editing items are still in the menu; what is missing are the
        // items that act on an object.
        QTest::newRow("nothing") << "none" << QStringList{"cut:", "copy:", "paste:", "duplicate:", "delete:"}
                                 << QStringList{"orderFront:", "openImageEditorDialog:", "underline:"};
        QTest::newRow("a shape") << "shape"
                                 << QStringList{"orderFront:", "sendToBackground:", "alignComponentsLeft:"}
                                 << QStringList{"openImageEditorDialog:", "underline:"};
        QTest::newRow("a picture") << "picture" << QStringList{"openImageEditorDialog:", "orderBack:"}
                                   << QStringList{"underline:"};
        QTest::newRow("a text") << "text" << QStringList{"underline:", "outline:", "increaseFontSize:"}
                                << QStringList{"openImageEditorDialog:"};
    }
    void theContextMenuFollowsTheSelection()
    {
        QFETCH(QString, state);
        // Hides the member function offered() inside this test; here it is the list of selectors
        // the menu must contain.
        QFETCH(QStringList, offered);
        QFETCH(QStringList, absent);
        select(state);
        QMenu* menu = openContextMenu();
        QVERIFY(menu);
        // delete: carries tag 123 and findAction() compares tags exactly; the other selectors in
        // the lists are looked up with tag 0.
        for (const QString& selector : offered)
            QVERIFY2(findAction(menu->actions(), selector, selector == "delete:" ? 123 : 0),
                     qPrintable(selector));
        for (const QString& selector : absent)
            QVERIFY2(!findAction(menu->actions(), selector, 0), qPrintable(selector));
        menu->close();
    }
};

SW_TEST(TestCommandPlaces)
#include "tst_commandplaces.moc"
