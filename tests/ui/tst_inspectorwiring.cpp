// The properties window inside the application: the Design Element page's
// paper button runs the shared paper chooser, the pages' fields hand the
// canvas the edit keys they cannot use, and an active well keeps the colour
// panel's colour from the canvas.
#include "DialogScript.h"
#include "DocumentAppTesting.h"
#include "TestSupport.h"
#include "app/Services.h"
#include "canvas/CCDDocView.h"
#include "foundation/CDDColor.h"
#include "inspector/CCDPropertiesController.h"
#include "inspector/CCDPropertiesSubView.h"
#include "inspector/ColorWell.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/view/CFTCDView.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/ColorPanel.h"
#include "printing/ui/CCDPaperSelectionController.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

using sw::ActionRouter;
using sw::CCDPropertiesController;

namespace {

template <class T> T* control(int page, const char* name)
{
    T* found = CCDPropertiesController::sharedPropertiesController().page(page)->template findChild<T*>(
        QString::fromLatin1(name));
    Q_ASSERT(found);
    return found;
}

} // namespace

class TestInspectorWiring : public QObject
{
    Q_OBJECT
    apptest::WindowTestEnvironment m_env;

    // A shown document window, main and key, inspected by the shown properties window.
    CCDMainWindowController* openInspectedWindow()
    {
        CCDMainWindowController* window = m_env.openWindow();
        if (!window)
            return nullptr;
        window->window()->activateWindow();
        if (!QTest::qWaitForWindowActive(window->window()))
            return nullptr;
        CCDPropertiesController& inspector = CCDPropertiesController::sharedPropertiesController();
        inspector.setMainWindow(window->window());
        inspector.window()->show();
        return window;
    }
    static void showPage(int page)
    {
        CCDPropertiesController& inspector = CCDPropertiesController::sharedPropertiesController();
        inspector.selectTabAtIndex(page);
        inspector.windowDidUpdate(inspector.window());
    }

private slots:
    void init()
    {
        m_env.start({"FTClipartPanelWidth", "FTCollapseClipartPanel", "NSWindow Frame Document",
                     "NSWindow Frame PropertiesPanel"});
        sw::Defaults::standard().setInteger(2, QStringLiteral("FTMeasurementUnits"));
        sw::installPanels(*m_env.controller);
    }
    void cleanup()
    {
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
        bool addShown = true;
        bool replaceShown = false;
        DialogScript script;
        script.drive("PaperSelection", [&](QDialog* dialog) {
            addShown = dialog->findChild<QPushButton*>("_btnAdd")->isVisibleTo(dialog);
            replaceShown = dialog->findChild<QPushButton*>("_btnReplase")->isVisibleTo(dialog);
            CCDPaperSelectionController& chooser =
                CCDPaperSelectionController::sharedPaperSelectionController();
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
        if (!replace) {
            QVERIFY(!undo.canUndo());
            QVERIFY(element->paperFormatName.string().isEmpty());
            return;
        }
        QCOMPARE(undo.undoActionName(), swTr("CHANGE_DESIGN_ELEMENT"));
        QCOMPARE(window->document()->ftDocument()->paperFormatName.string(), QStringLiteral("Avery L7676"));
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
        inspector->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(inspector));
        auto* popup = control<QToolButton>(0, "_designElemPopup");
        QAction* cover = nullptr;
        QAction* fromPaper = nullptr;
        for (QAction* item : popup->menu()->actions()) {
            if (ActionRouter::selector(item) != QLatin1String("changePage:"))
                continue;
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
        field->setEnabled(true);
        field->setFocus();
        QCOMPARE(QApplication::focusWidget(), field);
        field->clear();
        QCOMPARE(ActionRouter::targetForAction(QStringLiteral("copy:")), canvas);
        QCOMPARE(ActionRouter::targetForAction(QStringLiteral("undo:")), window);
        QTest::keyClicks(field, QStringLiteral("12"));
        field->selectAll();
        QCOMPARE(ActionRouter::targetForAction(QStringLiteral("copy:")), field);
        QCOMPARE(ActionRouter::targetForAction(QStringLiteral("undo:")), field);
        // A page without a canvas lets its fields keep the keys.
        CCDPropertiesController::sharedPropertiesController()
            .page(CCDPropertiesController::GeometryPage)
            ->updateWithView(nullptr);
        QCOMPARE(ActionRouter::nextResponder(field), nullptr);
    }

    // The shortcut of the menu's Undo reaches the document from a field with nothing to undo.
    void undoKeyFromAnEmptyField()
    {
        CCDMainWindowController* window = openInspectedWindow();
        QVERIFY(window);
        auto* add = window->pagesPopupButton()->findChild<QMenu*>();
        QVERIFY(add);
        QAction* disc = nullptr;
        for (QAction* item : add->actions())
            if (ActionRouter::tag(item) == 3 && ActionRouter::selector(item) == QLatin1String("addPage:"))
                disc = item;
        QVERIFY(disc);
        disc->trigger();
        QCOMPARE(window->document()->designElementsCount(), 2u);

        showPage(CCDPropertiesController::GeometryPage);
        auto* field = control<QLineEdit>(CCDPropertiesController::GeometryPage, "_positionXTextField");
        QWidget* inspector = CCDPropertiesController::sharedPropertiesController().window();
        inspector->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(inspector));
        field->setEnabled(true);
        field->setFocus();
        QAction* undo = nullptr;
        for (const QMenu* menu : m_env.menu->menus())
            for (QAction* item : menu->actions())
                if (ActionRouter::selector(item) == QLatin1String("undo:"))
                    undo = item;
        QVERIFY(undo);
        QTest::keySequence(field, undo->shortcut());
        QCOMPARE(window->document()->designElementsCount(), 1u);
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
        undo.removeAllActions();
        showPage(CCDPropertiesController::GraphicPage);
        auto* well = control<sw::ColorWell>(CCDPropertiesController::GraphicPage, "_fillColorWell");
        well->activate();
        QVERIFY(CCDPropertiesController::sharedPropertiesController().colorActive());
        sw::ColorPanel::shared().setColor(Qt::red);
        canvas->changeColor(&sw::ColorPanel::shared());
        QVERIFY(!undo.canUndo());
        well->deactivate();
        canvas->changeColor(&sw::ColorPanel::shared());
        QVERIFY(undo.canUndo());
    }
};

SW_TEST(TestInspectorWiring)
#include "tst_inspectorwiring.moc"
