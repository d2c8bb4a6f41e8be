// The properties window inside the application: the Design Element page's
// paper button runs the shared paper chooser, the pages' fields hand the
// canvas the edit keys they cannot use, and an active well keeps the colour
// panel's colour from the canvas. Each page's controls change the component
// selected on the document window's own canvas, through its element editor or
// the commands the canvas answers.
#include "DialogScript.h"
#include "DocumentAppTesting.h"
#include "TestSupport.h"
#include "app/CCDPagesRadioMode.h"
#include "app/Services.h"
#include "canvas/CCDDocView.h"
#include "foundation/CDDColor.h"
#include "foundation/CDDString.h"
#include "inspector/CCDDocumentSubView.h"
#include "inspector/CCDPropertiesController.h"
#include "inspector/CCDPropertiesSubView.h"
#include "inspector/ColorWell.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTAText.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/view/CFTCDView.h"
#include "platform/NotificationCenter.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/text/AttributedString.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/ColorPanel.h"
#include "printing/ui/CCDPaperSelectionController.h"
#include "text/CCTextTagAttribute.h"
#include "text/SystemAttributeName.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

using sw::ActionRouter;
using sw::CCDPropertiesController;

namespace {

// Finds a page's control by object name and type; findChild gives null when either does not match,
// and the assertion stops there in debug builds. The page keeps ownership of the control.
template <class T> T* control(int page, const char* name)
{
    T* found = CCDPropertiesController::sharedPropertiesController().page(page)->template findChild<T*>(
        QString::fromLatin1(name));
    Q_ASSERT(found);
    return found;
}

// The commands the pages send that carry a sw::PropertyCommand, besides the plain
// ones listed with the test (property edits go to the canvas's element editor).
const QSet<QString>& propertyCommands()
{
    static const QSet<QString> names = {
        "shadowColor:",
        "startEditingTextOfObject:",
    };
    return names;
}

// The property of a component a row reads.
double propertyOf(CFTComponent& c, const QString& name)
{
    // Every property comes back as a double so that one test table can hold them all: switches as
    // 1 or 0, the alignment as its enumerator's number, the angle in radians.
    if (name == QLatin1String("x"))
        return c.GetOriginX();
    if (name == QLatin1String("width"))
        return c.GetSizeX();
    if (name == QLatin1String("angle"))
        return c.GetAngle();
    if (name == QLatin1String("lineWidth"))
        return c.GetStrokeWidth();
    if (name == QLatin1String("opacity"))
        return c.GetOpacity();
    if (name == QLatin1String("stroked"))
        return c.IsStroked() ? 1 : 0;
    if (name == QLatin1String("flipX"))
        return c.IsFlipX() ? 1 : 0;
    if (name == QLatin1String("sides"))
        return c.GetSideCount();
    // A component without a font reads as size 0 instead of being dereferenced.
    if (name == QLatin1String("fontSize"))
        return c.GetFont(nullptr) ? c.GetFont(nullptr)->pointSize() : 0;
    if (name == QLatin1String("alignment"))
        return int(c.GetAlignment());
    if (name == QLatin1String("lineSpacing"))
        return c.GetSpacingLine();
    if (name == QLatin1String("characterSpacing"))
        return c.GetSpacingCharacter();
    if (name == QLatin1String("radius"))
        return c.GetCurveRadius();
    if (name == QLatin1String("filled"))
        return c.IsFilled() ? 1 : 0;
    // qFatal ends the program, so a misspelt name in a table row cannot pass as some default
    // value, and no return is needed after it.
    qFatal("no property %s", qPrintable(name));
}

} // namespace

// Qt Test runs init() and cleanup() around each data row, so each row gets a freshly started
// environment. The properties controller is shared by the whole process, which is why cleanup()
// has to reset it.
class TestInspectorWiring : public QObject
{
    Q_OBJECT
    apptest::WindowTestEnvironment m_env;

    // A shown document window, main and key, inspected by the shown properties window.
    CCDMainWindowController* openInspectedWindow(int designs = 1)
    {
        // Failures come back as null for the caller to check, because QVERIFY returns without a
        // value and cannot be used in a function that returns one.
        CCDMainWindowController* window = m_env.openWindow(designs);
        if (!window)
            return nullptr;
        window->window()->activateWindow();
        if (!QTest::qWaitForWindowActive(window->window()))
            return nullptr;
        CCDPropertiesController& inspector = CCDPropertiesController::sharedPropertiesController();
        // Names the document window as the inspected one directly, so that showing the properties
        // window afterwards does not leave the choice to the order of window activations.
        inspector.setMainWindow(window->window());
        inspector.window()->show();
        return window;
    }
    // Adds the components to the inspected canvas's element as its selection, with nothing to undo.
    static void selectNew(CCDMainWindowController* window, std::initializer_list<CFTComponent*> components)
    {
        // The components must be new, and belong in no other document. Each is added before it is
        // selected, and the canvas is told once, after the last one, so the inspector sees the
        // finished selection.
        CCDDocView* canvas = window->canvas();
        for (CFTComponent* c : components) {
            canvas->ftDocument()->AddObject(c, 0, false);
            canvas->ftView()->select(c);
        }
        canvas->selectionChanged();
        // Drops the steps left by the setup. A later canUndo() or undoActionName() then speaks of
        // the tested action alone.
        window->document()->undoManager()->removeAllActions();
    }
    static void showPage(int page)
    {
        // Choosing the tab is followed by a direct call of the window's update, so the controls
        // show the selection when this returns and a test can read them without running the event
        // loop.
        CCDPropertiesController& inspector = CCDPropertiesController::sharedPropertiesController();
        inspector.selectTabAtIndex(page);
        inspector.windowDidUpdate(inspector.window());
    }

private slots:
    void init()
    {
        m_env.start({"FTClipartPanelWidth", "FTCollapseClipartPanel", "NSWindow Frame Document",
                     "NSWindow Frame PropertiesPanel"});
        // The position and size rows expect the typed number back unchanged, 30 typed for an
        // origin of 30.0, so the unit is fixed here before any page reads it.
        sw::Defaults::standard().setInteger(2, QStringLiteral("FTMeasurementUnits"));
        sw::installPanels(*m_env.controller);
    }
    void cleanup()
    {
        // The inspector goes first, while the windows and canvases it looks at still exist;
        // m_env.stop() comes after it.
        CCDPropertiesController::reset();
        m_env.stop();
    }

    // The paper button offers Replace only; Replace gives the current element
    // the chosen label's format and paper in one named step; Cancel changes nothing.
    void paperButtonRunsTheChooser_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("replace") << true;
        QTest::newRow("cancel") << false;
    }
    void paperButtonRunsTheChooser()
    {
        QFETCH(bool, replace);
        CCDMainWindowController* window = openInspectedWindow();
        QVERIFY(window);
        showPage(CCDPropertiesController::DesignElementPage);
        auto* button = control<QAbstractButton>(0, "_btnDesignElementFromPaper");
        QVERIFY(button->isEnabled());
        // Both flags start at the opposite of what is expected, so the test fails if the dialog's
        // script never runs.
        bool addShown = true;
        bool replaceShown = false;
        DialogScript script;
        // The function runs while the click below is still being handled, with the chooser open.
        // It just records what it sees and returns the dialog's result; the checks wait until the
        // click has returned.
        script.drive("PaperSelection", [&](QDialog* dialog) {
            // isVisibleTo() asks whether the button would show with its dialog, so the answer does
            // not depend on the dialog being on the screen yet.
            addShown = dialog->findChild<QPushButton*>("_btnAdd")->isVisibleTo(dialog);
            replaceShown = dialog->findChild<QPushButton*>("_btnReplase")->isVisibleTo(dialog);
            CCDPaperSelectionController& chooser =
                CCDPaperSelectionController::sharedPaperSelectionController();
            // The label is chosen in the cancel row as well. That row therefore proves that a
            // choice already made is dropped, not just that an untouched dialog changes nothing.
            chooser.setCurrentFormat(QStringLiteral("Avery L7676"), 3);
            chooser.selectLabelAtIndex(0);
            return replace ? int(CCDPaperSelectionController::Replace)
                           : int(CCDPaperSelectionController::Cancel);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(script.seen(), QStringList{"PaperSelection"});
        QVERIFY(!addShown);
        QVERIFY(replaceShown);
        sw::UndoManager& undo = *window->document()->undoManager();
        const CFTCDDocument* element = window->document()->ftDocument();
        // After Cancel there is neither an undo step nor a paper name on the element, and the
        // checks for Replace below do not apply.
        if (!replace) {
            QVERIFY(!undo.canUndo());
            QVERIFY(element->format().paperFormatName.string().isEmpty());
            return;
        }
        QCOMPARE(undo.undoActionName(), swTr("CHANGE_DESIGN_ELEMENT"));
        QCOMPARE(window->document()->ftDocument()->format().paperFormatName.string(),
                 QStringLiteral("Avery L7676"));
        // Still one element: the paper went to the existing one and no second was added.
        QCOMPARE(window->document()->designElementsCount(), 1u);
    }

    // The page's Change Type items reach the main document window along the chain;
    // "Design Element From Paper..." there offers Replace.
    void changeTypeReachesTheWindow()
    {
        CCDMainWindowController* window = openInspectedWindow();
        QVERIFY(window);
        showPage(CCDPropertiesController::DesignElementPage);
        QWidget* inspector = CCDPropertiesController::sharedPropertiesController().window();
        // The inspector has the focus here, not the document window, so the items' command has to
        // find its way from one window to the other.
        inspector->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(inspector));
        auto* popup = control<QToolButton>(0, "_designElemPopup");
        QAction* cover = nullptr;
        QAction* fromPaper = nullptr;
        for (QAction* item : popup->menu()->actions()) {
            // The selector is checked before the tag, because a tag tells items apart just among
            // those that send the same command.
            if (ActionRouter::selector(item) != QLatin1String("changePage:"))
                continue;
            // Tag 4 is the document type the element must have after the item is triggered; tag -2
            // marks the item that opens the paper chooser instead of setting a type.
            if (ActionRouter::tag(item) == 4)
                cover = item;
            else if (ActionRouter::tag(item) == -2)
                fromPaper = item;
        }
        QVERIFY(cover && fromPaper);
        cover->trigger();
        QCOMPARE(int(window->document()->ftDocument()->getDocumentType()), 4);
        QCOMPARE(window->document()->undoManager()->undoActionName(), swTr("CHANGE_DESIGN_ELEMENT"));

        bool addShown = true;
        DialogScript script;
        // Cancelled straight away: this part asks just which buttons the chooser offers when it is
        // reached through the menu.
        script.drive("PaperSelection", [&](QDialog* dialog) {
            addShown = dialog->findChild<QPushButton*>("_btnAdd")->isVisibleTo(dialog);
            return int(CCDPaperSelectionController::Cancel);
        });
        fromPaper->trigger();
        QCOMPARE(script.seen(), QStringList{"PaperSelection"});
        QVERIFY(!addShown);
    }

    // With a field's focus in the inspector, the edit commands the field cannot
    // carry out go to the canvas (copy) and on to the document window (undo);
    // those it can stay with it.
    void fieldsHandOnWhatTheyCannotUse()
    {
        CCDMainWindowController* window = openInspectedWindow();
        QVERIFY(window);
        CCDDocView* canvas = window->canvas();
        showPage(CCDPropertiesController::GeometryPage);
        auto* field = control<QLineEdit>(CCDPropertiesController::GeometryPage, "_positionXTextField");
        QCOMPARE(ActionRouter::nextResponder(field), canvas);
        QWidget* inspector = CCDPropertiesController::sharedPropertiesController().window();
        inspector->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(inspector));
        // Nothing is selected on the canvas, so the page may have the field disabled, and Qt gives
        // no focus to a disabled widget. Enabling it by hand lets the test look at the routing
        // alone.
        field->setEnabled(true);
        field->setFocus();
        QCOMPARE(QApplication::focusWidget(), field);
        // An empty field has no selection to copy and no typing to take back, so both commands
        // must look further: copy stops at the canvas, undo goes on to the window.
        field->clear();
        QCOMPARE(ActionRouter::targetForAction(QStringLiteral("copy:")), canvas);
        QCOMPARE(ActionRouter::targetForAction(QStringLiteral("undo:")), window);
        // Now the field has typing to undo and, after selectAll(), text to copy. The same two
        // commands must stay with it.
        QTest::keyClicks(field, QStringLiteral("12"));
        field->selectAll();
        QCOMPARE(ActionRouter::targetForAction(QStringLiteral("copy:")), field);
        QCOMPARE(ActionRouter::targetForAction(QStringLiteral("undo:")), field);
        // A page without a canvas lets its fields keep the keys.
        CCDPropertiesController::sharedPropertiesController()
            .page(CCDPropertiesController::GeometryPage)
            ->updateWithView(nullptr);
        // With no next responder, a command the field cannot carry out is no longer handed to the
        // canvas it showed before.
        QCOMPARE(ActionRouter::nextResponder(field), nullptr);
    }

    // The shortcut of the menu's Undo reaches the document from a field with nothing to undo.
    void undoKeyFromAnEmptyField()
    {
        CCDMainWindowController* window = openInspectedWindow();
        QVERIFY(window);
        auto* add = window->pagesPopupButton()->findChild<QMenu*>();
        QVERIFY(add);
        // Looks for the menu item by command and tag, not by its title, so the test holds in any
        // language.
        QAction* disc = nullptr;
        for (QAction* item : add->actions())
            if (ActionRouter::tag(item) == 3 && ActionRouter::selector(item) == QLatin1String("addPage:"))
                disc = item;
        QVERIFY(disc);
        disc->trigger();
        // The second element is the step to be undone. Going back to one at the end shows that the
        // key reached the document and did not stop at the field.
        QCOMPARE(window->document()->designElementsCount(), 2u);

        showPage(CCDPropertiesController::GeometryPage);
        auto* field = control<QLineEdit>(CCDPropertiesController::GeometryPage, "_positionXTextField");
        QWidget* inspector = CCDPropertiesController::sharedPropertiesController().window();
        inspector->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(inspector));
        field->setEnabled(true);
        field->setFocus();
        // The key is read from the menu's own Undo item, so the test presses whatever shortcut the
        // application has on this platform.
        QAction* undo = nullptr;
        for (const QMenu* menu : m_env.menu->menus())
            for (QAction* item : menu->actions())
                if (ActionRouter::selector(item) == QLatin1String("undo:"))
                    undo = item;
        QVERIFY(undo);
        QTest::keySequence(field, undo->shortcut());
        QCOMPARE(window->document()->designElementsCount(), 1u);
    }

    // Every command a page sends to the canvas is one the canvas answers.
    void theCanvasAnswersEveryPageCommand_data()
    {
        QTest::addColumn<QString>("selector");
        // Those it answers already (the Alignment page's have their own test), then the others.
        QStringList selectors = {"adjustTabstopsForObject:",
                                 "alignCenter:",
                                 "alignJustify:",
                                 "alignLeft:",
                                 "alignRight:",
                                 "backColor:",
                                 "changeFont:",
                                 "defaultTabstopsForObject:",
                                 "flipX:",
                                 "flipY:",
                                 "foreColor:",
                                 "moveDown:",
                                 "moveLeft:",
                                 "moveRight:",
                                 "moveUp:",
                                 "openImageEditorDialog:",
                                 "setList:",
                                 "setObjectShadow:",
                                 "textColor:"};
        // A QSet has no fixed order; sorting keeps the order of the test rows the same from run to
        // run.
        QStringList properties = propertyCommands().values();
        properties.sort();
        selectors += properties;
        for (const QString& selector : selectors)
            QTest::newRow(qPrintable(selector)) << selector;
    }
    void theCanvasAnswersEveryPageCommand()
    {
        QFETCH(QString, selector);
        CCDMainWindowController* window = m_env.openWindow();
        QVERIFY(window);
        // Asks whether the canvas has an answer to the command without sending it, so the commands
        // that open dialogs do not open them here and no selection is needed.
        const bool answers = ActionRouter::respondsTo(window->canvas(), selector);
        QVERIFY(answers);
    }

    // A page's control changes the selected component on the canvas of the
    // main document window in one undo step under the page's name, and undo
    // takes it back.
    void aPageControlChangesTheSelectedComponent_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("text"); // a text is selected, else a star
        QTest::addColumn<QString>("control");
        // The form of the input decides how the control is worked: "click" presses it, "slider=7"
        // moves a slider to 7, and any other string is typed into a field and confirmed with
        // Return.
        QTest::addColumn<QString>("input"); // typed text, "click" or "slider=" and a value
        QTest::addColumn<QString>("property");
        QTest::addColumn<double>("expected");
        QTest::addColumn<QString>("undoKey");
        const int geometry = CCDPropertiesController::GeometryPage;
        const int graphic = CCDPropertiesController::GraphicPage;
        const int image = CCDPropertiesController::ImagePage;
        const int text = CCDPropertiesController::TextPage;
        QTest::newRow("x") << geometry << false << "_positionXTextField"
                           << "30"
                           << "x" << 30.0 << "CHANGE_POSITION";
        QTest::newRow("width") << geometry << false << "_sizeWidthTextField"
                               << "80"
                               << "width" << 80.0 << "CHANGE_SIZE";
        // Degrees are typed and radians stored: 45 becomes pi/4, about 0.785.
        QTest::newRow("rotation") << geometry << false << "_rotateEdit"
                                  << "45"
                                  << "angle" << M_PI / 4 << "SET_ANGLE";
        // The slider is put at 87, yet a quarter turn is expected, so it must settle on 90 degrees
        // when it comes near. Taken literally, 87 degrees would be about 1.518 against 1.571, far
        // outside the tolerance of 0.0001.
        QTest::newRow("rotation slider") << geometry << false << "_rotateSlider"
                                         << "slider=87"
                                         << "angle" << M_PI / 2 << "SET_ANGLE";
        QTest::newRow("corner radius") << geometry << false << "_radiusValueSlider"
                                       << "slider=12"
                                       << "radius" << 12.0 << "SET_CURVERADIUS";
        QTest::newRow("flip") << geometry << false << "_flipXButton"
                              << "click"
                              << "flipX" << 1.0 << "SET_FLIP";
        QTest::newRow("sides") << geometry << false << "_sideCountSlider"
                               << "slider=7"
                               << "sides" << 7.0 << "SET_SIDECOUNT";
        QTest::newRow("line width") << graphic << false << "_lineWidthTextField"
                                    << "2"
                                    << "lineWidth" << 2.0 << "CHANGE_LINEWIDTH";
        // The click has to turn the fill off: the star starts out filled, and the test insists
        // that the value before differs from the one expected.
        QTest::newRow("fill") << graphic << false << "_fillCheckBox"
                              << "click"
                              << "filled" << 0.0 << "SET_FILL";
        QTest::newRow("outline") << graphic << false << "_lineCheckBox"
                                 << "click"
                                 << "stroked" << 0.0 << "SET_STROKE";
        // The field takes per cent and the component keeps a fraction: 30 typed reads back as 0.3.
        QTest::newRow("fill opacity") << graphic << false << "_fillOpacityTextField"
                                      << "30"
                                      << "opacity" << 0.3 << "CHANGE_OPACITY";
        QTest::newRow("image opacity") << image << false << "_opacitySlider"
                                       << "slider=20"
                                       << "opacity" << 0.2 << "CHANGE_OPACITY";
        QTest::newRow("font size") << text << true << "_textSizeTextField"
                                   << "20"
                                   << "fontSize" << 20.0 << "CHANGE_FONT";
        // The slider counts in tenths of a point, so 160 means 16 points, while the field in the
        // row above takes the points themselves.
        QTest::newRow("font size slider") << text << true << "_textSizeSlider"
                                          << "slider=160"
                                          << "fontSize" << 16.0 << "CHANGE_FONT";
        QTest::newRow("alignment") << text << true << "_alignCenter"
                                   << "click"
                                   << "alignment" << 1.0 << "CHANGE_ALIGNMENT";
        QTest::newRow("character spacing") << text << true << "_spacingCharacterTextField"
                                           << "2"
                                           << "characterSpacing" << 2.0 << "SET_SPACING_CHARACTER";
        QTest::newRow("line spacing") << text << true << "_spacingLineTextField"
                                      << "3"
                                      << "lineSpacing" << 3.0 << "SET_SPACING_LINE";
    }
    void aPageControlChangesTheSelectedComponent()
    {
        QFETCH(int, page);
        QFETCH(bool, text);
        QFETCH(QString, control);
        QFETCH(QString, input);
        QFETCH(QString, property);
        QFETCH(double, expected);
        QFETCH(QString, undoKey);
        CCDMainWindowController* window = openInspectedWindow();
        QVERIFY(window);
        CCDDocView* canvas = window->canvas();
        CFTCDDocument* element = canvas->ftDocument();
        // The element gets the component through selectNew(), and this pointer is kept to read the
        // property before the edit, after it and after the undo.
        CFTComponent* shape = nullptr;
        if (text) {
            auto* words = new CFTAText(20, 30, 100, 50, element->getDefaultText());
            words->SetString(CDDString(QStringLiteral("Side A")));
            shape = words;
        } else {
            auto* star = new CFTFilledBasicShape(20, 30, 100, 50, element->getDefaultBox());
            star->setType(compType(30)); // it has sides
            // The stroke is switched on here so that the "outline" row has something to switch
            // off.
            star->SetStroked(true);
            shape = star;
        }
        selectNew(window, {shape});
        sw::UndoManager& undo = *window->document()->undoManager();
        showPage(page);
        const double before = propertyOf(*shape, property);
        // The starting value must differ from the expected one. Otherwise a control that does
        // nothing would pass the check on the value further down.
        QVERIFY(std::fabs(before - expected) > 1e-4);

        // Looked up as a plain QWidget because the table's rows name buttons, fields and sliders;
        // the branches below cast it to the type they work with.
        QWidget* widget =
            CCDPropertiesController::sharedPropertiesController().page(page)->findChild<QWidget*>(control);
        QVERIFY(widget);
        // An enabled control shows that the page has taken in the selected component.
        QVERIFY(widget->isEnabled());
        QWidget* inspector = CCDPropertiesController::sharedPropertiesController().window();
        inspector->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(inspector));
        widget->setFocus();
        if (input == QLatin1String("click")) {
            // Near the left edge: a check box takes clicks on its box and label only.
            QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, widget->height() / 2));
        } else if (input.startsWith(QLatin1String("slider="))) {
            auto* slider = qobject_cast<QSlider*>(widget);
            QVERIFY(slider);
            // setValue() alone does not emit actionTriggered(), the signal a slider sends when a
            // user moves it. Triggering the move first makes the sequence resemble a real drag;
            // the value set next is the one to apply.
            slider->triggerAction(QAbstractSlider::SliderMove);
            // The number starts after the seven characters of "slider=", so "slider=160" gives
            // 160.
            slider->setValue(input.mid(7).toInt());
        } else {
            auto* field = qobject_cast<QLineEdit*>(widget);
            QVERIFY(field);
            // With the old text selected, typing replaces it; otherwise "30" would be added to the
            // digits already there. Return then commits the edit.
            field->selectAll();
            QTest::keyClicks(field, input);
            QTest::keyClick(field, Qt::Key_Return);
        }
        // Lets work that the control posted to the event loop run before the component is read.
        QCoreApplication::processEvents();

        QVERIFY(std::fabs(propertyOf(*shape, property) - expected) < 1e-4);
        QVERIFY(undo.canUndo());
        QCOMPARE(undo.undoActionName(), swTr(undoKey));
        // One undo must bring the old value back. Had the edit left two steps, the first undo
        // would not have restored it in full.
        undo.undo();
        QVERIFY(std::fabs(propertyOf(*shape, property) - before) < 1e-4);
    }

    // Showing any page over a mixed selection changes nothing: no undo step,
    // the document stays unedited.
    void aRefreshOverAMixedSelectionWritesNothing_data()
    {
        QTest::addColumn<int>("page");
        // Rows run from 0 to PageCount - 1, so a page added to the enumeration before PageCount is
        // tested without a change here.
        for (int page = 0; page < CCDPropertiesController::PageCount; ++page)
            QTest::newRow(qPrintable(QString::number(page))) << page;
    }
    void aRefreshOverAMixedSelectionWritesNothing()
    {
        QFETCH(int, page);
        CCDMainWindowController* window = openInspectedWindow();
        QVERIFY(window);
        CCDDocView* canvas = window->canvas();
        // Sent through the command the canvas answers, so the selection also holds a background
        // made the way the application makes it.
        QVERIFY(ActionRouter::sendAction(QStringLiteral("insertRandomBackground:"), canvas, nullptr));
        CFTCDDocument* element = canvas->ftDocument();
        // The height of 0 is deliberate input: a flat shape is among the components whose values
        // the pages have to show without writing any back.
        auto* shape = new CFTFilledBasicShape(20, 30, 100, 0, element->getDefaultBox());
        element->AddObject(shape, 0, false);
        element->AddObject(new CFTAText(40, 50, 100, 40, element->getDefaultText()), 0, false);
        element->AddObject(new CFTACircleText(60, 60, 80, 80, element->getDefaultText()), 0, false);
        // Building the selection left undo steps and an edited document. Both are cleared before
        // the page is shown, so whatever the final checks find must come from the refresh.
        window->document()->undoManager()->removeAllActions();
        window->document()->undoManager()->markClean();
        canvas->ftView()->selectAll();
        // The background, the shape, the text and the circle text: selectAll() must have taken all
        // four, or the selection would not be the mixed one meant here.
        QCOMPARE(canvas->ftView()->mSelection.size(), size_t(4));
        canvas->selectionChanged();
        showPage(page);
        QCOMPARE(CCDPropertiesController::sharedPropertiesController().selectedTabIndex(), page);
        QVERIFY(!window->document()->undoManager()->canUndo());
        QVERIFY(!window->document()->isDocumentEdited());
    }

    // The Alignment page's buttons reach the inspected canvas wherever the
    // focus of the document window is.
    void alignmentButtonsReachTheCanvas()
    {
        CCDMainWindowController* window = openInspectedWindow();
        QVERIFY(window);
        CCDDocView* canvas = window->canvas();
        // Moves the focus away from the canvas within the document window, so the button cannot
        // rely on the canvas being the focused widget there.
        window->pagesPopupButton()->setFocus();
        CFTCDDocument* element = canvas->ftDocument();
        // The left edges start apart, at 20 and 60, so they can be equal at the end just because
        // the button's command reached the canvas.
        auto* first = new CFTFilledBasicShape(20, 30, 100, 50, element->getDefaultBox());
        auto* second = new CFTFilledBasicShape(60, 130, 40, 50, element->getDefaultBox());
        selectNew(window, {first, second});
        showPage(CCDPropertiesController::AlignmentPage);
        QWidget* inspector = CCDPropertiesController::sharedPropertiesController().window();
        inspector->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(inspector));
        auto* left =
            control<QPushButton>(CCDPropertiesController::AlignmentPage, "_alignComponentsLeftButton");
        QVERIFY(left->isEnabled());
        QTest::mouseClick(left, Qt::LeftButton);
        QCOMPARE(second->GetOriginX(), first->GetOriginX());
    }

    // A page's colour well colours the selection of the canvas that holds its
    // window's focus, one step named by the canvas.
    void wellsColourTheSelection_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("well");
        QTest::addColumn<QString>("undoKey");
        QTest::newRow("fill") << int(CCDPropertiesController::GraphicPage) << "_fillColorWell"
                              << "CHANGE_BACKCOLOR";
        QTest::newRow("tint") << int(CCDPropertiesController::ImagePage) << "_tintColorWell"
                              << "CHANGE_BACKCOLOR";
    }
    void wellsColourTheSelection()
    {
        QFETCH(int, page);
        QFETCH(QString, well);
        QFETCH(QString, undoKey);
        CCDMainWindowController* window = openInspectedWindow();
        QVERIFY(window);
        CCDDocView* canvas = window->canvas();
        // The colour goes to the canvas that holds the focus in its window, so the canvas gets it
        // before the panel changes.
        canvas->setFocus();
        CFTCDDocument* element = canvas->ftDocument();
        auto* shape = new CFTFilledBasicShape(20, 30, 100, 50, element->getDefaultBox());
        // The fill starts white so that the blue chosen below is a real change.
        const CDDColor white{QColor(Qt::white)};
        shape->SetFillColor(&white);
        selectNew(window, {shape});
        sw::UndoManager& undo = *window->document()->undoManager();
        showPage(page);
        auto* chosen = control<sw::ColorWell>(page, qPrintable(well));
        QVERIFY(chosen->isEnabled());
        // The well must be active before the panel's colour changes, since an active well is what
        // passes the colour on to the selection.
        chosen->activate();
        // Set on the dialog inside the panel, so the change starts where a user's pick in the
        // dialog would and passes through the panel to the well.
        sw::ColorPanel::shared().findChild<QColorDialog*>()->setCurrentColor(Qt::blue);
        QCoreApplication::processEvents();
        // rgb() leaves the alpha out, so this compares red, green and blue alone.
        QCOMPARE(shape->GetFillColor()->toQColor().rgb(), QColor(Qt::blue).rgb());
        QCOMPARE(undo.undoActionName(), swTr(undoKey));
        // The colour panel is shared; a well left active would go on claiming its colour.
        chosen->deactivate();
    }

    // A changed list of custom elements refills the "Change Type" pop-up at once;
    // its items go up the responder chain as changePage:.
    void theTypeMenuFollowsTheCustomList()
    {
        sw::CCDDocumentSubView page;
        QMenu* menu = page.findChild<QToolButton*>(QStringLiteral("_designElemPopup"))->menu();
        QVERIFY(menu);
        // The search goes through the menu's child objects at any depth, so items in submenus
        // count as well.
        const auto typeItems = [menu] {
            QList<QAction*> items;
            for (QAction* action : menu->findChildren<QAction*>())
                if (sw::ActionRouter::selector(action) == QLatin1String("changePage:"))
                    items << action;
            return items;
        };
        const QList<QAction*> before = typeItems();
        QVERIFY(!before.isEmpty());
        // QPointer turns null when the item is deleted. A plain pointer could match a new item
        // allocated at the same address and make the refill look as if it had not happened.
        QPointer<QAction> old(before.constFirst());
        // The spelling of this name is part of the key: the notification reaches its observers
        // just when the strings agree.
        sw::NotificationCenter::defaultCenter().post(QStringLiteral("Custom Desing List Changed"), nullptr);
        // Either outcome shows a refill: the old item has been deleted, or it still exists but is
        // no longer in the menu.
        QVERIFY(old.isNull() || !typeItems().contains(old.data()));
        QCOMPARE(typeItems().size(), before.size());
        QCOMPARE(menu->actions().constFirst()->text(), swTr("Change Type"));
    }

    // Choosing a data field of a linked text highlights it and edits the text in
    // place on the canvas; clearing the choice only takes the highlight away.
    void aChosenDataFieldIsHighlightedAndEdited()
    {
        CCDMainWindowController* window = openInspectedWindow();
        QVERIFY(window);
        CFTCDView& view = *window->canvas()->ftView();
        auto* text = new CFTTextExt();
        text->InitWithOneTextBlockHavingOrigin({.x = 10, .y = 20, .width = 120, .height = 40});
        // The text runs through two linked blocks, the second placed below the first at y 80,
        // where the first ends at 60.
        text->pushTextBlock(CFTTextExt::kAfterLast, 10, 80, 120, 40);
        sw::TextAttributes field;
        // Just the run "NAME" carries the tag 7 and "Dear " has none, so the table must list one
        // field, and 7 is the number the text reports as highlighted.
        field.setIdentityValue(sw::AttributeName::TextTag, CCTextTagAttribute::textTagAttribute(7));
        sw::AttributedString content(QStringLiteral("Dear "));
        content.append(sw::AttributedString(QStringLiteral("NAME"), field));
        text->SetObjectData(QVariant::fromValue(CDDString(content)));
        selectNew(window, {text});
        text->selectAll();
        showPage(CCDPropertiesController::TextPage);
        auto* table = control<QTableWidget>(CCDPropertiesController::TextPage, "_dataFieldsTableView");
        QCOMPARE(table->rowCount(), 1);

        table->selectRow(0);
        QCOMPARE(int(text->getHighlightedDataField()), 7);
        QCOMPARE(view.mOperation, ViewOper::kEditingText);
        QVERIFY(text->isEditing());
        // Ends the editing by hand before the choice is cleared. Otherwise the checks after
        // clearSelection() could not tell whether clearing had started an edit or the earlier one
        // was still open.
        window->canvas()->endEditText();
        view.mOperation = ViewOper::kIdle;

        table->clearSelection();
        // 0 stands for no highlighted field.
        QCOMPARE(int(text->getHighlightedDataField()), 0);
        QCOMPARE(view.mOperation, ViewOper::kIdle);
        QVERIFY(!text->isEditing());
        // Neither highlighting a field nor opening and closing the editor without typing may leave
        // an undo step.
        QVERIFY(!window->document()->undoManager()->canUndo());
    }

    // While a well of the shown page is active the canvas leaves the panel's colour to it.
    void activeWellKeepsTheColour()
    {
        CCDMainWindowController* window = openInspectedWindow();
        QVERIFY(window);
        CCDDocView* canvas = window->canvas();
        QVERIFY(ActionRouter::sendAction(QStringLiteral("insertRandomBackground:"), canvas, nullptr));
        canvas->ftView()->selectAll();
        QCOMPARE(canvas->ftView()->mSelection.size(), size_t(1));
        sw::UndoManager& undo = *window->document()->undoManager();
        // Inserting the background was a step of its own; without this the check for no undo would
        // fail at once.
        undo.removeAllActions();
        showPage(CCDPropertiesController::GraphicPage);
        auto* well = control<sw::ColorWell>(CCDPropertiesController::GraphicPage, "_fillColorWell");
        well->activate();
        QVERIFY(CCDPropertiesController::sharedPropertiesController().colorActive());
        sw::ColorPanel::shared().setColor(Qt::red);
        // Called directly, as when the panel reports a new colour. The canvas must ignore it
        // because the well is active, so no step appears.
        canvas->changeColor(&sw::ColorPanel::shared());
        QVERIFY(!undo.canUndo());
        well->deactivate();
        // The same call with the same colour now makes a step. That shows the first one was held
        // back by the active well and not by a missing selection.
        canvas->changeColor(&sw::ColorPanel::shared());
        QVERIFY(undo.canUndo());
    }

    // Whatever changes the inspected selection shows in the shown page at the event loop's next
    // pass, without a click of the user's to follow: the component a right click chose, the
    // state an undo step (from a menu or a script) left, the element the page strip turned to.
    void thePageFollowsTheSelectionAtOnce_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("shownX"); // empty: the page's fields are disabled
        QTest::newRow("right click on another") << "right click"
                                                << "160";
        QTest::newRow("undo") << "undo"
                              << "20";
        QTest::newRow("page strip") << "page strip" << QString();
    }
    void thePageFollowsTheSelectionAtOnce()
    {
        QFETCH(QString, change);
        QFETCH(QString, shownX);
        // Two elements, so that the "page strip" row has another one to turn to.
        CCDMainWindowController* window = openInspectedWindow(2);
        QVERIFY(window);
        CCDDocView* canvas = window->canvas();
        CFTCDDocument* element = canvas->ftDocument();
        auto* first = new CFTFilledBasicShape(20, 30, 100, 50, element->getDefaultBox());
        // This shape covers x from 160 to 220, clear of the first, which ends at 120. A click at
        // its middle can therefore hit no other component.
        auto* other = new CFTFilledBasicShape(160, 30, 60, 50, element->getDefaultBox());
        const CDDColor black{QColor(Qt::black)};
        first->SetFillColor(&black);
        other->SetFillColor(&black);
        // Added before selectNew() and left out of its list: it is on the canvas but not selected
        // until the right click chooses it.
        element->AddObject(other, 0, false);
        // The strip learns of the second element as from the editor.
        sw::NotificationCenter::defaultCenter().post(QStringLiteral("Page Count Changed"),
                                                     window->document());
        selectNew(window, {first});
        showPage(CCDPropertiesController::GeometryPage);
        auto* x = control<QLineEdit>(CCDPropertiesController::GeometryPage, "_positionXTextField");
        QCOMPARE(x->text(), QStringLiteral("20"));
        if (change == QLatin1String("undo")) {
            x->selectAll();
            QTest::keyClicks(x, QStringLiteral("70"));
            QTest::keyClick(x, Qt::Key_Return);
            QCOMPARE(first->GetOriginX(), 70.0);
            QCoreApplication::processEvents();
            // The field must show 70 before the undo. Its later "20" is then the page following
            // the undo and not the old text left standing.
            QCOMPARE(x->text(), QStringLiteral("70"));
            QVERIFY(ActionRouter::sendAction(QStringLiteral("undo:"), window, nullptr));
        } else if (change == QLatin1String("right click")) {
            // Runs what the setup left pending, so the refresh checked at the end is owed to the
            // right click.
            QCoreApplication::processEvents();
            // The point (190, 55) is the middle of the other shape, 160 + 60/2 and 30 + 50/2,
            // turned from canvas into widget coordinates.
            const QPoint at = canvas->pointToWidget().map(QPointF(190, 55)).toPoint();
            // As the window system does: the press, then the menu's event.
            QTest::mousePress(canvas, Qt::RightButton, {}, at);
            QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, canvas->mapToGlobal(at));
            QApplication::sendEvent(canvas, &menuEvent);
            QTest::mouseRelease(canvas, Qt::RightButton, {}, at);
            QCOMPARE(canvas->ftView()->mSelection, std::vector<CFTComponent*>{other});
            // The pass that a click would ask for has run: only what the change asks for is left.
            QCoreApplication::processEvents();
            // An open popup would take the mouse and keyboard input that follows, so the context
            // menu is closed if one came up.
            if (QWidget* menu = QApplication::activePopupWidget())
                menu->close();
        } else {
            QCoreApplication::processEvents();
            // Nothing is selected on the element turned to, so the position field has no component
            // to show and must become disabled.
            window->pagesMatrix()->selectNextPage();
            QCOMPARE(window->document()->currentDesignElementIndex(), 1u);
        }
        // One pass must be enough: the test sends no click or further event that could refresh the
        // page in its place.
        QCoreApplication::processEvents();
        QCOMPARE(x->isEnabled(), !shownX.isEmpty());
        if (!shownX.isEmpty())
            QCOMPARE(x->text(), shownX);
    }

    // Revert to Saved brings the saved components, none selected: the page shows no
    // component of the list that went.
    void revertShowsNoneSelected()
    {
        // The folder removes itself with its contents when it goes out of scope, so it has to live
        // until the file has been read again by the revert.
        QTemporaryDir folder;
        const QString saved = apptest::savedDocument(folder.path(), QStringLiteral("Saved"));
        QVERIFY(!saved.isEmpty());
        // Opened from a file, unlike the windows of the other selection tests, because reverting
        // needs a saved state to go back to.
        CCDDocument* document = m_env.controller->openDocumentWithContentsOfFile(saved, true);
        QVERIFY(document);
        CCDMainWindowController* window = m_env.controller->windowOf(document);
        window->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window->window()));
        CCDPropertiesController& inspector = CCDPropertiesController::sharedPropertiesController();
        inspector.window()->show();
        CFTCDDocument* element = window->canvas()->ftDocument();
        // This shape is not in the saved file. It is the component that the revert takes away
        // while the page is showing it.
        selectNew(window, {new CFTFilledBasicShape(20, 30, 100, 50, element->getDefaultBox())});
        showPage(CCDPropertiesController::GeometryPage);
        auto* x = control<QLineEdit>(CCDPropertiesController::GeometryPage, "_positionXTextField");
        QCOMPARE(x->text(), QStringLiteral("20"));
        // selectNew() emptied the undo list, so this notes a change without adding a step, and the
        // revert has unsaved work to ask about.
        document->undoManager()->noteChangeWithoutUndo();
        DialogScript script;
        script.answer(QStringLiteral("revertToSaved"), sw::DialogRunner::AlertFirstButtonReturn);
        QVERIFY(ActionRouter::sendAction(QStringLiteral("revertDocumentToSaved:"), window, nullptr));
        QVERIFY(script.finished());
        // Checked before the event loop runs: the selection must be empty as soon as the revert
        // returns, since it would otherwise point to components of the list that was replaced.
        QVERIFY(window->canvas()->ftView()->mSelection.empty());
        QCoreApplication::processEvents();
        QVERIFY(!x->isEnabled());
    }

    // The panel is up before any document: the document opened next is inspected at once.
    void anOpenedDocumentIsInspected()
    {
        CCDPropertiesController& inspector = CCDPropertiesController::sharedPropertiesController();
        inspector.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(inspector.window()));
        // Lets the inspector settle with no document before one is opened, so it really starts
        // from the empty state.
        QCoreApplication::processEvents();
        // Taken before the document exists and checked after it: the same button has to become
        // enabled on the page that is already shown.
        auto* paper = control<QAbstractButton>(CCDPropertiesController::DesignElementPage,
                                               "_btnDesignElementFromPaper");
        QTemporaryDir folder;
        const QString saved = apptest::savedDocument(folder.path(), QStringLiteral("Opened"));
        CCDDocument* document = m_env.controller->openDocumentWithContentsOfFile(saved, true);
        QVERIFY(document);
        QWidget* window = m_env.controller->windowOf(document)->window();
        // No setMainWindow() call is made here; the inspector has to find the canvas by itself
        // once the document's window becomes active.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QCOMPARE(inspector.inspectingDocView(), m_env.controller->windowOf(document)->canvas());
        QCoreApplication::processEvents();
        QVERIFY(paper->isEnabled());
    }
};

SW_TEST(TestInspectorWiring)
#include "tst_inspectorwiring.moc"
