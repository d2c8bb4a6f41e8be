// Every command of the main menu that makes an undo step, chosen as a user chooses
// it in a real document window: afterwards Edit's Undo item reads "Undo" and the
// step's name, and once that is chosen the Redo item reads "Redo" and the name.
// A command whose step has no name leaves plain "Undo" (the distribution commands).
// Every other item of the menus is listed as making no step, or as reached with
// what only another test gives it, so a new menu command gets a row here.
#include "CommandWindow.h"
#include "DialogScript.h"
#include "TestSupport.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/view/CFTCDView.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/picture/Image.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/DialogRunner.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSet>
#include <QTemporaryDir>

using sw::ActionRouter;

namespace {

// Selections: "none", "shape", "two" (two shapes), "text", "picture" (a picture-filled shape).
// Before: "copied" (the shape copied first), "plain text" (a text on the clipboard),
// "panel:<name>" (that open panel answers with a picture file), "background" (the side
// has a background picture), "pages" (a second element, whose removal is confirmed).
// Step: the undo step's key; "" a step without a name.
struct MenuStep
{
    // QTest prints this as the row's label, and it can be given on the command line to run that
    // row alone.
    const char* name;
    // Compared exactly with ActionRouter::selector(), so the trailing colon belongs to it.
    const char* selector;
    // Tells apart items that share a selector: addFontTrait: is bold with 2 and italic with 1, and
    // alignComponentsToDocumentCenter: works across with 0 and down with 101.
    int tag;
    // Handed to select(), which also knows "three", the whole of m_shapes, for the distribution
    // rows. A word it does not know selects nothing, just like "none", so a misspelt one shows up
    // as a command that is not offered or makes no step.
    const char* selection;
    // Prepared before the undo stack is emptied, so nothing done here can pass for the command's
    // own step. An empty string prepares nothing.
    const char* before;
    // The key is translated by swTr() before it is compared. Several commands may share one, as
    // the alignment rows do with CHANGE_ALIGN_COLUMN.
    const char* step;
};

// The tests reach an entry by its index, and everyMenuCommandIsListed() gathers the selectors from
// the same table, so adding a row both runs the command and marks it as listed.
constexpr MenuStep kMenuSteps[] = {
    // Edit
    {"cut", "cut:", 0, "shape", "", "CUT_OBJECT"},
    {"paste", "paste:", 0, "none", "copied", "PASTE_OBJECT"},
    {"paste as plain text", "pasteAsPlainText:", 0, "none", "plain text", "PASTE_OBJECT"},
    {"duplicate", "duplicate:", 0, "shape", "", "DUPLICATE_OBJECT"},
    {"delete", "delete:", 123, "shape", "", "DELETE_OBJECT"},
    // Object
    {"insert text", "createTextExt:", 0, "none", "", "CREATE_OBJECT"},
    {"insert circle text", "createCircleText:", 0, "none", "", "CREATE_OBJECT"},
    {"insert image", "insertImage:", 0, "none", "panel:InsertPicture", "INSERT_OBJECT"},
    {"replace image", "replaceImage:", 0, "picture", "panel:ReplacePicture", "CHANGE_IMAGE"},
    {"tile image", "tileImage:", 0, "picture", "", "SET_TILE"},
    {"replaceable image", "flipReplaceableFlagOfSelected:", 0, "picture", "", "SET_REPLACE_IMAGE_FLAG"},
    {"insert background", "insertBackground:", 0, "none", "panel:InsertBackground", "SET_BACKGROUND"},
    {"remove background", "removeBackground:", 0, "none", "background", "REMOVE_BACKGROUND"},
    {"random background", "insertRandomBackground:", 0, "none", "", "INSERT_OBJECT"},
    {"a shape from the menu", "replaceBasicShapeWithMenu:", 0, "shape", "", "CHANGE_IMAGE"},
    // Arrange
    {"bring to front", "orderFront:", 0, "shape", "", "SEND_FRONT"},
    {"bring forward", "stepFront:", 0, "shape", "", "STEP_FRONT"},
    {"send backward", "stepBack:", 0, "text", "", "STEP_BACK"},
    {"send to back", "orderBack:", 0, "two", "", "SEND_BACK"},
    {"other layer", "sendToBackground:", 0, "shape", "", "SEND_TO_BACKGROUND"},
    {"align left", "alignComponentsLeft:", 0, "two", "", "CHANGE_ALIGN_COLUMN"},
    {"align centres across", "alignComponentsCenterHorizontally:", 0, "two", "", "CHANGE_ALIGN_COLUMN"},
    {"align right", "alignComponentsRight:", 0, "two", "", "CHANGE_ALIGN_COLUMN"},
    {"align top", "alignComponentsTop:", 0, "two", "", "CHANGE_ALIGN_COLUMN"},
    {"align centres down", "alignComponentsCenterVertically:", 0, "two", "", "CHANGE_ALIGN_COLUMN"},
    {"align bottom", "alignComponentsBottom:", 0, "two", "", "CHANGE_ALIGN_COLUMN"},
    {"centre across the element", "alignComponentsToDocumentCenter:", 0, "shape", "", "CHANGE_ALIGN_COLUMN"},
    {"centre down the element", "alignComponentsToDocumentCenter:", 101, "shape", "", "CHANGE_ALIGN_COLUMN"},
    {"space across", "distributeComponentsSpacingHorizontally:", 0, "three", "", ""},
    {"space down", "distributeComponentsSpacingVertically:", 0, "three", "", ""},
    {"centres across", "distributeComponentsCenterHorizontally:", 0, "three", "", ""},
    {"centres down", "distributeComponentsCenterVertically:", 0, "three", "", ""},
    {"same distance from the disc centre", "distributeCircleAlignMiddleButton:", 0, "two", "",
     "CHANGE_ANGLE"},
    {"equal angles", "distributeCircleSpacingButton:", 0, "two", "", "CHANGE_ANGLE"},
    // Format
    {"bigger", "increaseFontSize:", 0, "text", "", "CHANGE_FONT"},
    {"smaller", "decreaseFontSize:", 0, "text", "", "CHANGE_FONT"},
    {"bold", "addFontTrait:", 2, "text", "", "CHANGE_FONT"},
    {"italic", "addFontTrait:", 1, "text", "", "CHANGE_FONT"},
    {"underline", "underline:", 0, "text", "", "UNDERLINE"},
    {"outline", "outline:", 0, "text", "", "OUTLINE"},
    {"tighten", "tightenKerning:", 0, "text", "", "TIGHTEN_KERNING"},
    {"loosen", "loosenKerning:", 0, "text", "", "LOOSEN_KERNING"},
    {"raise", "raiseBaseline:", 0, "text", "", "RAISE_BASELINE"},
    {"lower", "lowerBaseline:", 0, "text", "", "LOWER_BASELINE"},
    {"capitalize", "capitalizeSelection:", 0, "text", "", "SET_TEXT_UPPERCASE"},
    {"align text left", "alignLeft:", 0, "text", "", "CHANGE_ALIGNMENT"},
    {"centre text", "alignCenter:", 0, "text", "", "CHANGE_ALIGNMENT"},
    {"justify text", "alignJustify:", 0, "text", "", "CHANGE_ALIGNMENT"},
    {"align text right", "alignRight:", 0, "text", "", "CHANGE_ALIGNMENT"},
    {"hyphenation", "hyphenation:", 0, "text", "", "HYPHENATION"},
    {"default shadow", "setDefaultShadowFromMenu:", 0, "shape", "", "SET_SHADOW"},
    // Design Element
    {"add a design element", "addPage:", 4, "none", "", "INSERT_DESIGN_ELEMENT"},
    {"change the type", "changePage:", 4, "none", "", "CHANGE_DESIGN_ELEMENT"},
    {"delete design element", "deleteDesignElement:", 0, "none", "pages", "DELETE_DESIGN_ELEMENT"},
};

// Menu commands that make no step of the document.
const QSet<QString>& withoutStep()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. An entry is a selector without a tag and therefore covers the items of that selector
    // whatever their tags.
    static const QSet<QString> selectors = {
        "newDocument:", "runWizard:", "openDocument:", "clearRecentDocuments:", "performClose:",
        "saveDocument:", "saveDocumentAs:", "saveDocumentAsTemplate:", "saveDocumentAsCollage:",
        "saveDocumentTo:", "revertDocumentToSaved:", "importMusic:", "importPhoto:", "importVideo:",
        "importData:", "runPageLayout:", "printDocument:", "terminate:", "undo:", "redo:", "copy:",
        "selectAll:", "showMainPropertiesWindow:", "zoomIn:", "zoomOut:", "setZoom100:", "zoomFit:",
        "setZoom:", "showRuler:", "showMargins:", "setDrawObjectBorders:",
        "showGuidesAndMarginsAndObjectBorders:", "showGuidelineAreas:", "editBackground:",
        "showPropertiesWindow:", "inspectorTabChange:", "orderFrontColorPanel:", "orderFrontFontPanel:",
        "openSmartFieldEditor:", "openImageEditorDialog:", "selectMode:", "textExtMode:", "textExtNextMode:",
        "textExtPrevMode:", "circleTextMode:", "smartFieldMode:", "fieldMode:", "separatorMode:",
        "rotationMode:", "turnOffKerning:", "useStandardLigatures:", "useAllLigatures:", "turnOffLigatures:",
        "customPaperDialog:", "calibratePrinter:", "performMiniaturize:", "performZoom:", "arrangeInFront:",
        "makeKeyAndOrderFront:", "showHelp:", "showReleaseNotes:", "showSupport:", "manufacturerHomePage:",
        "gotoUsefulResources:", "gotoFacetforge:", "checkForUpdates:", "buyPaper:", "sendFeedBack:",
        "registerApplication:", "aboutWindow:", "openRecentDocument:",
        // From the menu they carry no shape or picture: a catalogue or an image view sends them.
        "replaceBasicShape:", "changeBackground:"};
    return selectors;
}

// Menu commands whose step follows a sheet of their own, driven by that sheet's tests.
const QSet<QString>& throughTheirSheet()
{
    // These count as listed in everyMenuCommandIsListed(), but no row here triggers them, since a
    // row has no way to work through such a sheet.
    static const QSet<QString> selectors = {
        "insertSmartField:", "replaceImageiPhoto:", "insertGLIFRandomBackground:"};
    return selectors;
}

// Searches the menu tree depth first and returns the first match in menu order. An action that
// opens a submenu is entered but is not itself a candidate. A negative tag accepts whatever tag
// the item has; the callers here pass exact tags. The result is null when nothing matches.
QAction* menuItem(const QList<QAction*>& actions, const QString& selector, int tag)
{
    for (QAction* action : actions) {
        if (QMenu* menu = action->menu()) {
            // Returned just when something was found: a submenu without the item must not end the
            // search of the menus after it.
            if (QAction* found = menuItem(menu->actions(), selector, tag))
                return found;
        } else if (ActionRouter::selector(action) == selector &&
                   (tag < 0 || ActionRouter::tag(action) == tag)) {
            return action;
        }
    }
    // Within the recursion null means "go on with the next menu"; at the top it means the item
    // does not exist, which title() and the test body check for.
    return nullptr;
}

// Walks the same tree as menuItem() and adds to the caller's set, so the recursion needs no
// merging. Items without a selector, such as separators, are left out, and two items that differ
// just in their tag become one entry.
void collectSelectors(const QList<QAction*>& actions, QSet<QString>& into)
{
    for (QAction* action : actions) {
        // A submenu's own action is passed over in favour of its contents, even if it should carry
        // a selector.
        if (QMenu* menu = action->menu())
            collectSelectors(menu->actions(), into);
        else if (!ActionRouter::selector(action).isEmpty())
            into.insert(ActionRouter::selector(action));
    }
}

} // namespace

// Runs the table against a real window. init() opens a new window for each row and fills its
// menus, the row prepares its state and selection, empties the undo stack, chooses the command,
// and then follows the step through Undo and Redo by the titles of the two items. A second test
// compares the menus with the table and the two lists above.
class TestMenuSteps : public QObject
{
    Q_OBJECT

    apptest::CommandWindow m_fixture;
    // Borrowed from the fixture, like the other pointers here, and set anew in init(); not to be
    // used once cleanup() has closed the window.
    CCDMainWindowController* m_window = nullptr;
    CCDDocView* m_canvas = nullptr;
    // Holds three shapes in a fixed order: the first serves "shape", the first two serve "two",
    // and the whole list serves "three".
    std::vector<CFTComponent*> m_shapes;
    CFTComponent* m_text = nullptr;
    CFTComponent* m_picture = nullptr;
    // Lives as long as the test object, so the picture in it is written again by each init() and
    // the folder is removed at the end of the run.
    QTemporaryDir m_files;

    // Dereferences without a check, so it can be used just after init() has set m_canvas.
    CFTCDView& view() const { return *m_canvas->ftView(); }
    QList<QAction*> menuBar() const { return m_window->window()->menuBar()->actions(); }

    // Sets the selection directly on the view instead of clicking, so it does not depend on where
    // the components lie. It replaces the former selection.
    void select(const QString& state)
    {
        // Stays empty for "none", which clears what an earlier call selected.
        std::vector<CFTComponent*> chosen;
        if (state == QLatin1String("shape"))
            chosen = {m_shapes[0]};
        else if (state == QLatin1String("two"))
            chosen = {m_shapes[0], m_shapes[1]};
        else if (state == QLatin1String("three"))
            chosen = m_shapes;
        else if (state == QLatin1String("text"))
            chosen = {m_text};
        else if (state == QLatin1String("picture"))
            chosen = {m_picture};
        view().mSelection = chosen;
        // The current component has to agree with the selection: it is the first one chosen, or
        // null when nothing is.
        view().mCurrentComponent = chosen.empty() ? nullptr : chosen.front();
        // The two fields were written behind the canvas's back, so it must be told before a menu
        // item is validated against the new selection.
        m_canvas->selectionChanged();
    }

    // The Undo or Redo item's title as the menu shows it when opened.
    QString title(const char* selector)
    {
        QAction* item = menuItem(menuBar(), QLatin1String(selector), 0);
        // A readable text in place of a null access: the QCOMPARE in the caller then fails and
        // shows what was missing.
        if (!item)
            return QStringLiteral("(no item)");
        // The title is brought up to date by validation, so it must run before the text is read.
        // Its answer is ignored because a disabled item still has a title to compare.
        ActionRouter::validate(item);
        return item->text();
    }

    // Expects an item that exists; menuItem() may return null, and this does not check.
    void choose(QAction* item)
    {
        item->trigger();
        // Back in the event loop: the step the command made is closed.
        QCoreApplication::processEvents();
    }

private slots:
    // QtTest calls this before each test function and each data row, so a row starts from its own
    // window and is not affected by what earlier commands did.
    void init()
    {
        // On failure QVERIFY returns from here, before the fixture's pointers are read, and QtTest
        // skips the test body.
        QVERIFY(m_fixture.open());
        m_window = m_fixture.window;
        m_canvas = m_fixture.canvas;
        m_shapes = {m_fixture.first, m_fixture.second, m_fixture.addShape(200, 40)};
        m_text = m_fixture.text;
        m_picture = m_fixture.picture;
        // The menus the application fills once it has started.
        m_fixture.env.menu->fillShapesMenu(QStringLiteral(SW_BUILT_LIBRARY) + "/BasicShapes");
        // Both menus must be filled before the first search, because menuItem() and
        // collectSelectors() see just the actions present at that moment.
        m_fixture.env.menu->fillDesignElementsMenu();
        QImage pixels(16, 16, QImage::Format_ARGB32);
        // A new QImage has undefined pixels, so it is filled before it is saved.
        pixels.fill(Qt::darkCyan);
        // The "panel:" rows answer with this file. Checking the save here keeps a write error from
        // looking like a failed command.
        QVERIFY(pixels.save(m_files.filePath(QStringLiteral("cyan.png"))));
    }
    void cleanup() { m_fixture.close(); }

    // Passes the row number and not the entry itself, which keeps MenuStep out of Qt's meta-type
    // system.
    void undoAndRedoReadTheStep_data()
    {
        QTest::addColumn<int>("row");
        for (int row = 0; row < int(std::size(kMenuSteps)); ++row)
            QTest::newRow(kMenuSteps[row].name) << row;
    }
    void undoAndRedoReadTheStep()
    {
        QFETCH(int, row);
        const MenuStep& command = kMenuSteps[row];
        const QString before = QLatin1String(command.before);
        // Declared before the preparation and alive to the end of the function, so its answers are
        // ready when the command opens a panel or an alert.
        DialogScript script;
        if (before == QLatin1String("copied")) {
            // Copy needs a selection. The row's own "none" is applied further down, so the paste
            // starts with nothing selected.
            select(QStringLiteral("shape"));
            choose(menuItem(menuBar(), QStringLiteral("copy:"), 0));
        } else if (before == QLatin1String("plain text")) {
            auto* data = new QMimeData;
            data->setText(QStringLiteral("Track one"));
            // The clipboard takes ownership of the data, so it must not be deleted here.
            QGuiApplication::clipboard()->setMimeData(data);
        } else if (before.startsWith(QLatin1String("panel:"))) {
            // Drops the six characters of "panel:", so "panel:InsertPicture" answers the panel
            // named "InsertPicture" with the picture written in init().
            script.answerPanel(before.mid(6), sw::DialogRunner::OKButton,
                               {m_files.filePath(QStringLiteral("cyan.png"))});
        } else if (before == QLatin1String("background")) {
            QImage pixels(8, 8, QImage::Format_ARGB32);
            pixels.fill(Qt::yellow);
            // Set through the editor and not through the menu. Should this leave a step of its
            // own, removeAllActions() below takes it away.
            m_canvas->editor().setBackgroundPicture(sw::Image::fromBitmap(pixels));
        } else if (before == QLatin1String("pages")) {
            // The document takes over the new element. With a second one present there is
            // something left after the deletion.
            m_canvas->document()->addDesignElement(std::make_unique<CFTCDDocument>());
            // Queued in advance because the alert comes up while the command runs; the first
            // button lets the deletion go ahead.
            script.answer(QStringLiteral("DoYouWant"), sw::DialogRunner::AlertFirstButtonReturn);
        }
        // Comes after the preparation, which may have changed the selection, as "copied" does.
        select(QLatin1String(command.selection));
        sw::UndoManager* undo = m_canvas->document()->undoManager();
        // The last act of the preparation: from here on canUndo() can be true just because of the
        // command under test.
        undo->removeAllActions();
        // Fixes the starting point, so that a step's name read later cannot be left over from
        // before.
        QCOMPARE(title("undo:"), swTr("Undo"));

        QAction* item = menuItem(menuBar(), QLatin1String(command.selector), command.tag);
        QVERIFY2(item, command.selector);
        // Validation must accept the item in the selection the row names; a refusal means the
        // row's selection or preparation does not fit the command.
        QVERIFY2(ActionRouter::validate(item), "offered in its selection");
        choose(item);
        // For a step without a name this is the real proof, since its title is plain "Undo" both
        // before and after the command.
        QVERIFY2(undo->canUndo(), "a step was made");

        const QString step = QLatin1String(command.step);
        // The blank is part of the name, so an empty key adds nothing and the title must be
        // exactly "Undo", with no trailing blank. A key such as "CUT_OBJECT" gives a blank and its
        // translation.
        const QString name = step.isEmpty() ? QString() : QLatin1Char(' ') + swTr(step);
        QCOMPARE(title("undo:"), swTr("Undo") + name);
        // Chosen through the menu as well, so the item's own route to the undo manager is tested,
        // not just its title.
        choose(menuItem(menuBar(), QStringLiteral("undo:"), 0));
        QCOMPARE(title("redo:"), swTr("Redo") + name);
        // Redoing must bring the name back to the Undo item, which shows that the name travels
        // with the step in both directions.
        choose(menuItem(menuBar(), QStringLiteral("redo:"), 0));
        QCOMPARE(title("undo:"), swTr("Undo") + name);
    }

    // Every item of the menus is a row above, or makes no step, or is reached through its sheet.
    void everyMenuCommandIsListed()
    {
        // Taken from the live menu bar after init() has filled it, so the generated items are
        // compared too.
        QSet<QString> selectors;
        collectSelectors(menuBar(), selectors);
        QSet<QString> rows;
        for (const MenuStep& command : kMenuSteps)
            rows.insert(QLatin1String(command.selector));
        // The check goes from the menus to the lists. The other way round, a row whose item has
        // gone from the menu fails in undoAndRedoReadTheStep().
        QStringList unlisted;
        for (const QString& selector : selectors)
            if (!rows.contains(selector) && !withoutStep().contains(selector) &&
                !throughTheirSheet().contains(selector))
                unlisted << selector;
        // A QSet has no stable order; sorting makes the failure message the same from run to run.
        unlisted.sort();
        QVERIFY2(unlisted.isEmpty(), qPrintable(unlisted.join(QLatin1Char(' '))));
    }
};

SW_TEST(TestMenuSteps)
#include "tst_menusteps.moc"
