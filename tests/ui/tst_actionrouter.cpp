// Target/action over widgets: who answers along the chain, validation of menus
// and shortcuts, the field that keeps its own editing commands, and the update
// pass after input.
#include "TestSupport.h"
#include "platform/ui/ActionRouter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

using sw::ActionRouter;

namespace {

// Records what reached it. Answers zoomIn: and delete:, validating by `enabled`.
class Responder : public QObject
{
    Q_OBJECT
public:
    // The object name is what nameOf() reports, so it is how the cases tell one responder from
    // another.
    explicit Responder(const QString& name, QObject* parent = nullptr) : QObject(parent)
    {
        setObjectName(name);
    }
    // Invokable, so the method can be found by name through the meta-object. The comma keeps both
    // lists in step: the sender at an index belongs to the call at the same index.
    Q_INVOKABLE void zoomIn(QObject* sender) { calls << QStringLiteral("zoomIn"), senders << sender; }
    // delete is a C++ keyword, hence the underscore; the router has to map the selector delete: to
    // this name. The record leaves the underscore out.
    Q_INVOKABLE void delete_(QObject* sender) { calls << QStringLiteral("delete"), senders << sender; }
    Q_INVOKABLE void copy(QObject* sender) { calls << QStringLiteral("copy"), senders << sender; }
    // Gives the same answer for every selector and notes which one was asked, so a case can check
    // both the outcome and whether this object was consulted at all.
    Q_INVOKABLE bool validateMenuItem(QAction* action)
    {
        validated << ActionRouter::selector(action);
        return enabled;
    }
    // Counts update passes; oneUpdatePassAfterInput() relies on it to show that several inputs
    // share one pass.
    Q_INVOKABLE void windowDidUpdate(QObject*) { ++updates; }

    QStringList calls;
    QList<QObject*> senders;
    QStringList validated;
    bool enabled = true;
    int updates = 0;
};

// A focusable widget answering zoomIn: and copy:.
class ResponderWidget : public QWidget
{
    Q_OBJECT
public:
    // The minimum size keeps an area to click once the layout has placed the widget, and the
    // strong focus policy lets it take focus by click or Tab.
    explicit ResponderWidget(const QString& name, QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName(name);
        setFocusPolicy(Qt::StrongFocus);
        setMinimumSize(40, 20);
    }
    // This class has no validateMenuItem, so chainOrder() also shows that an action is valid when
    // its receiver answers it and offers no validation.
    Q_INVOKABLE void zoomIn(QObject*) { ++calls; }
    Q_INVOKABLE void copy(QObject*) { ++calls; }
    int calls = 0;
};

// Positions of the chain, in order.
enum Link { Focus = 1, Parent = 2, Window = 4, Controller = 8, Document = 16, Application = 32 };

// window → parent → focus widget, each answering or not; a controller, a
// document and an application controller beside it.
struct Chain
{
    // Owns parent and focus through Qt's parentage. Being declared first it is destroyed last,
    // after the controller and document that the router was told about.
    std::unique_ptr<QWidget> window;
    QWidget* parent = nullptr;
    QWidget* focus = nullptr;
    // Null unless the Controller bit is given, because the cast in the constructor fails on a
    // plain QObject; cases that use it must pass that bit.
    Responder* controller = nullptr; // when it answers
    std::unique_ptr<QObject> controllerObject;
    std::unique_ptr<QObject> documentObject;
    std::unique_ptr<Responder> application;

    // answering is a sum of Link bits: Focus | Parent is 3 and makes those two answer while the
    // other links stay silent. The name prefix keeps two chains in one case apart.
    explicit Chain(int answering, const QString& name = QStringLiteral("doc"))
    {
        // A silent position still gets a plain QWidget, so the chain keeps its shape and only the
        // answers differ. The name is set again below because a plain QWidget has not received
        // one.
        auto widget = [&](int link, const QString& objectName, QWidget* parentWidget) -> QWidget* {
            QWidget* made = (answering & link) ? new ResponderWidget(objectName, parentWidget)
                                               : new QWidget(parentWidget);
            made->setObjectName(objectName);
            made->setFocusPolicy(Qt::StrongFocus);
            return made;
        };
        // Same idea for the objects that are not widgets: a bare QObject holds the place of a
        // controller or document that does not answer.
        auto object = [&](int link, const QString& objectName) -> std::unique_ptr<QObject> {
            std::unique_ptr<QObject> made;
            if (answering & link)
                made = std::make_unique<Responder>(objectName);
            else
                made = std::make_unique<QObject>();
            made->setObjectName(objectName);
            return made;
        };
        window.reset(widget(Window, name + QStringLiteral("-window"), nullptr));
        auto* layout = new QVBoxLayout(window.get());
        parent = widget(Parent, name + QStringLiteral("-parent"), window.get());
        layout->addWidget(parent);
        auto* inner = new QVBoxLayout(parent);
        focus = widget(Focus, name + QStringLiteral("-focus"), parent);
        inner->addWidget(focus);
        controllerObject = object(Controller, name + QStringLiteral("-controller"));
        documentObject = object(Document, name + QStringLiteral("-document"));
        controller = qobject_cast<Responder*>(controllerObject.get());
        ActionRouter::setWindowController(window.get(), controllerObject.get());
        // The document hangs on the controller and not on the window, so it is reached through the
        // controller link made just before.
        ActionRouter::setDocument(controllerObject.get(), documentObject.get());
        if (answering & Application) {
            application = std::make_unique<Responder>(QStringLiteral("application"));
            ActionRouter::setApplicationController(application.get());
        }
    }

    void show()
    {
        window->resize(200, 120);
        window->show();
        window->activateWindow();
        // Focus is given only after the window is active, since QApplication::focusWidget()
        // follows the active window.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        focus->setFocus();
    }
};

// Turns a missing receiver into a text, so that "nobody answers" can be an expected value in a
// data row like the others.
QString nameOf(const QObject* object)
{
    return object ? object->objectName() : QStringLiteral("(none)");
}

} // namespace

class TestActionRouter : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each case and each data row, so a main window or application
    // controller known from the last row cannot answer in the next.
    void init() { ActionRouter::reset(); }

    // From the second row to the application's, the link that won the row before is left out. Up
    // to the document's row at least one later link still answers, so the expected name shows
    // precedence and not just the only candidate.
    void chainOrder_data()
    {
        QTest::addColumn<int>("answering");
        QTest::addColumn<QString>("receiver");
        QTest::newRow("focus widget first")
            << (Focus | Parent | Window | Controller | Application) << "doc-focus";
        QTest::newRow("then its parent") << (Parent | Window | Controller) << "doc-parent";
        QTest::newRow("then the window") << (Window | Controller | Document) << "doc-window";
        QTest::newRow("then the window controller")
            << (Controller | Document | Application) << "doc-controller";
        QTest::newRow("then the document") << (Document | Application) << "doc-document";
        // The column is an int. Bits joined with | are ints already, but a lone enumerator would
        // be streamed as a Link and not match the column type.
        QTest::newRow("the application last") << int(Application) << "application";
        QTest::newRow("nobody") << 0 << "(none)";
    }
    void chainOrder()
    {
        QFETCH(int, answering);
        QFETCH(QString, receiver);
        Chain chain(answering);
        chain.show();
        QCOMPARE(nameOf(ActionRouter::targetForAction(QStringLiteral("zoomIn:"))), receiver);
        // Looking up, sending and validating have to agree on whether there is a receiver, so the
        // same row checks all three.
        QCOMPARE(ActionRouter::sendAction(QStringLiteral("zoomIn:"), nullptr, nullptr), receiver != "(none)");

        // This action sits in no menu or window, so nothing but the key window's chain can decide
        // its validity.
        QAction action;
        ActionRouter::adopt(&action, QStringLiteral("zoomIn:"));
        QCOMPARE(ActionRouter::validate(&action), receiver != "(none)");
    }

    // Close, minimise and zoom reach the key window through the chain, so their menu items work.
    void windowAnswersItsOwnCommands()
    {
        // The window here is a plain QWidget without these methods, and the application's
        // responder lacks them too, so the router itself has to answer for the window.
        Chain chain(Application);
        chain.show();
        for (const char* selector : {"performClose:", "performMiniaturize:", "performZoom:"})
            QCOMPARE(nameOf(ActionRouter::targetForAction(QLatin1String(selector))),
                     QStringLiteral("doc-window"));
        QAction close;
        ActionRouter::adopt(&close, QStringLiteral("performClose:"));
        QVERIFY(ActionRouter::validate(&close));
        QVERIFY(ActionRouter::sendAction(QStringLiteral("performClose:"), nullptr, nullptr));
        // The window is closed but not deleted; the Chain still owns it and frees it at the end of
        // the case.
        QVERIFY(!chain.window->isVisible());
    }

    void chainListsEveryLink()
    {
        // None of the widgets, the controller or the document answers an action here, yet each is
        // listed: the chain holds positions, and answering is decided later. The Application bit
        // is needed for the last entry to exist.
        Chain chain(Application);
        chain.show();
        QStringList names;
        const auto responders = ActionRouter::responderChain();
        for (QObject* responder : responders)
            names << nameOf(responder);
        QCOMPARE(names, QStringList({"doc-focus", "doc-parent", "doc-window", "doc-controller",
                                     "doc-document", "application"}));
    }

    void fieldEditorsAnswerBeforeTheirWidget()
    {
        Chain chain(Focus | Parent);
        chain.show();
        auto editor = std::make_unique<Responder>(QStringLiteral("editor"));
        // The router is given a plain pointer and the case keeps ownership, which lets it destroy
        // the editor below and watch the entry vanish.
        ActionRouter::setFieldEditor(chain.parent, editor.get());
        QStringList names;
        const auto responders = ActionRouter::responderChain();
        for (QObject* responder : responders)
            names << nameOf(responder);
        // The editor belongs to the parent, so it comes after the focus widget and just before the
        // parent. The links further on are covered by chainListsEveryLink().
        QCOMPARE(names.mid(0, 4), QStringList({"doc-focus", "editor", "doc-parent", "doc-window"}));
        // Gone with the editor.
        editor.reset();
        QVERIFY(!ActionRouter::fieldEditor(chain.parent));
        // Index 1 was the editor's place; the parent moves up into it and no gap is left.
        QCOMPARE(ActionRouter::responderChain().value(1)->objectName(), QStringLiteral("doc-parent"));
    }

    void explicitTargetAndKeywordSelector()
    {
        Responder target(QStringLiteral("target"));
        QAction action;
        ActionRouter::adopt(&action, QStringLiteral("delete:"), 7);
        // No window exists in this case, so the action can only arrive through the target set
        // here.
        ActionRouter::setTarget(&action, &target);
        action.trigger();
        QCOMPARE(target.calls, QStringList{"delete"});
        // The receiver gets the action itself as sender, which is how it could read the tag or
        // represented object.
        QCOMPARE(target.senders.value(0), &action);
        QCOMPARE(ActionRouter::tag(&action), 7);
        // adopt() also names the action after its selector, so it can be found by object name.
        QCOMPARE(action.objectName(), QStringLiteral("delete:"));
        // A target that does not answer is not passed over for the chain.
        QVERIFY(!ActionRouter::sendAction(QStringLiteral("pasteAsPlainText:"), &target, nullptr));
    }

    void stateAndRepresentedObject()
    {
        QAction action;
        ActionRouter::adopt(&action, QStringLiteral("replaceBasicShapeWithMenu:"));
        ActionRouter::setRepresentedObject(&action, QVariantMap{{"shapeName", "Star"}});
        ActionRouter::setState(&action, ActionRouter::MixedState);
        QCOMPARE(ActionRouter::representedObject(&action).toMap().value("shapeName").toString(),
                 QStringLiteral("Star"));
        // QAction knows only checked and unchecked. The router must therefore keep the mixed state
        // itself, while the action counts as checked.
        QCOMPARE(ActionRouter::state(&action), int(ActionRouter::MixedState));
        QVERIFY(action.isChecked());
        ActionRouter::setState(&action, ActionRouter::OffState);
        QVERIFY(!action.isChecked());
    }

    void panelReachesMainWindow()
    {
        // Only the controller answers zoomIn:, so a call recorded there must have come through the
        // document window's chain.
        Chain document(Controller);
        document.show();
        QCOMPARE(ActionRouter::mainWindow(), document.window.get());

        // The Tool window type sets this window apart from the plain one further down: a panel
        // leaves the main window as it is, a plain window takes its place.
        QWidget panel(nullptr, Qt::Tool);
        auto* field = new QLineEdit(QStringLiteral("panel text"), &panel);
        panel.show();
        panel.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        field->setFocus();
        QCOMPARE(QApplication::activeWindow(), &panel);
        // The main window stays the document window while a panel is key.
        QCOMPARE(ActionRouter::mainWindow(), document.window.get());
        QVERIFY(ActionRouter::sendAction(QStringLiteral("zoomIn:"), nullptr, nullptr));
        QCOMPARE(document.controller->calls, QStringList{"zoomIn"});
        // The panel's own field answers the editing commands first.
        QCOMPARE(ActionRouter::targetForAction(QStringLiteral("copy:")), field);

        // A plain window does not pass on to the document window.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QCOMPARE(ActionRouter::mainWindow(), &other);
        // The document window is still visible and its controller would answer, but the chain now
        // starts and ends with the new main window, which has no controller.
        QVERIFY(!ActionRouter::targetForAction(QStringLiteral("zoomIn:")));
    }

    // Escape closing a menu of the menu bar gives the keys back to the widget that had them (the
    // text being edited), also when a panel is key. While the bar holds the focus (walked with the
    // keys), an action from a panel (a face chosen in the font panel) still reaches that widget.
    void aMenuClosedWithEscapeGivesTheKeysBack()
    {
        Chain document(Focus);
        auto* bar = new QMenuBar(document.window.get());
        document.window->layout()->setMenuBar(bar);
        QMenu* menu = bar->addMenu(QStringLiteral("Edit"));
        menu->addAction(QStringLiteral("Nothing"));
        document.show();
        // Safe as a static cast because the Focus bit made this widget a ResponderWidget; without
        // that bit it would be a plain QWidget.
        auto* focus = static_cast<ResponderWidget*>(document.focus);
        // The widget must really hold the focus before the menu opens, or the bar would have
        // nothing to give back.
        QTRY_COMPARE(QApplication::focusWidget(), focus);
        bar->setActiveAction(menu->menuAction());
        QTRY_VERIFY(menu->isVisible());
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());
        // Asks the window for its own focus widget, which stays set when another window is active;
        // QApplication::focusWidget() would not show that.
        QTRY_COMPARE(document.window->focusWidget(), focus);
        // A second Escape is not needed: the next key is the widget's.
        QTest::keyClick(bar, Qt::Key_Escape);
        QCOMPARE(document.window->focusWidget(), focus);

        QWidget panel(nullptr, Qt::Tool);
        auto* field = new QLineEdit(&panel);
        panel.show();
        panel.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        // The document window is inactive here, so this changes only which of its children has the
        // focus; the panel remains the active window.
        bar->setFocus(Qt::MenuBarFocusReason);
        QCOMPARE(document.window->focusWidget(), bar);
        QVERIFY(ActionRouter::sendAction(QStringLiteral("zoomIn:"), nullptr, nullptr));
        // The bar is the window's focus widget at this moment, so the call arrives only if the
        // router looks past it to the widget that had the focus before.
        QCOMPARE(focus->calls, 1);

        // The panel key first: the bar takes the focus from the panel's field, and gives it back.
        field->setFocus();
        bar->setActiveAction(menu->menuAction());
        QTRY_VERIFY(menu->isVisible());
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());
        // First waits until the bar has let go, then the next check tells who received the focus.
        QTRY_VERIFY(document.window->focusWidget() != bar);
        QCOMPARE(document.window->focusWidget(), focus);
        // The panel is clicked again (off screen, the closed menu stays the active window).
        panel.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        QVERIFY(ActionRouter::sendAction(QStringLiteral("zoomIn:"), nullptr, nullptr));
        QCOMPARE(focus->calls, 2);
    }

    void focusedFieldKeepsEditing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QStringList>("enabled"); // of copy: cut: paste: delete: selectAll: undo:
        // The clipboard is empty, so paste: is missing; undo: is missing because the text was
        // given to the constructor and not typed.
        QTest::newRow("selection") << "abc" << true << false << ""
                                   << QStringList{"copy:", "cut:", "delete:", "selectAll:"};
        // Without a selection there is nothing to copy, cut or delete, while the clipboard text
        // allows paste:.
        QTest::newRow("no selection, text on clipboard")
            << "abc" << false << false << "xyz" << QStringList{"paste:", "selectAll:"};
        // Read-only rules out every command that changes the text, so paste: is absent although
        // the clipboard holds "xyz".
        QTest::newRow("read-only selection")
            << "abc" << true << true << "xyz" << QStringList{"copy:", "selectAll:"};
        // Even selectAll: is disabled when there is no text to select.
        QTest::newRow("empty") << "" << false << false << "" << QStringList{};
    }
    void focusedFieldKeepsEditing()
    {
        QFETCH(QString, text);
        QFETCH(bool, selectAll);
        QFETCH(bool, readOnly);
        QFETCH(QString, clipboard);
        QFETCH(QStringList, enabled);
        // The window controller answers copy: too, but the field comes first.
        Chain chain(Controller);
        auto* field = new QLineEdit(text, chain.parent);
        chain.parent->layout()->addWidget(field);
        chain.show();
        field->setFocus();
        field->setReadOnly(readOnly);
        if (selectAll)
            field->selectAll();
        else
            field->deselect();
        QGuiApplication::clipboard()->setText(clipboard);

        QStringList actual;
        // The selectors run in the order the expected lists use, because the collected list is
        // compared as a whole.
        for (const QString selector : {"copy:", "cut:", "paste:", "delete:", "selectAll:", "undo:"}) {
            QAction action;
            ActionRouter::adopt(&action, selector);
            if (ActionRouter::validate(&action))
                actual << selector;
            // A disabled command still belongs to the field. Otherwise copy: with no selection
            // would slip through to the controller and copy something the user is not editing.
            QCOMPARE(ActionRouter::targetForAction(selector), field);
        }
        QCOMPARE(actual, enabled);
        // The controller answers copy: and delete: as well, so an empty record shows that the
        // field decided alone.
        QVERIFY(chain.controller->validated.isEmpty());
    }

    // A field with a next responder hands it undo, redo and copy when it has
    // nothing to undo, redo or copy; the keys that change what the next responder
    // holds stay with the field whatever it holds (Select All in an empty field
    // chooses nothing of the next responder's). Other selectors pass it as before.
    void fieldHandsOnToItsNextResponder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QString>("receiver");
        // The field has text but no selection, so it gives copy: away, and next implements copy.
        QTest::newRow("copy, nothing selected") << "abc" << false << "copy:"
                                                << "next";
        QTest::newRow("copy, selection") << "abc" << true << "copy:"
                                         << "field";
        QTest::newRow("paste, nothing on the clipboard") << "abc" << false << "paste:"
                                                         << "field";
        // Keys that remove stay with the field, whatever it holds.
        QTest::newRow("delete, nothing selected") << "abc" << false << "delete:"
                                                  << "field";
        QTest::newRow("cut, nothing selected") << "abc" << false << "cut:"
                                               << "field";
        // The field passes undo: on, but next has no such method and no other link answers, so the
        // result is nobody and not the field.
        QTest::newRow("undo, nothing typed") << "" << false << "undo:"
                                             << "(none)";
        QTest::newRow("select all, empty") << "" << false << "selectAll:"
                                           << "field";
        QTest::newRow("select all, text") << "abc" << false << "selectAll:"
                                          << "field";
        // The field has a selection here, which makes no difference: it does not implement
        // zoomIn:, so the selector moves on.
        QTest::newRow("not an edit command") << "abc" << true << "zoomIn:"
                                             << "next";
    }
    void fieldHandsOnToItsNextResponder()
    {
        QFETCH(QString, text);
        QFETCH(bool, selectAll);
        QFETCH(QString, selector);
        QFETCH(QString, receiver);
        // No link of the chain answers, so a receiver can only be the field or its next responder.
        Chain chain(0);
        auto* field = new QLineEdit(text, chain.parent);
        field->setObjectName(QStringLiteral("field"));
        chain.parent->layout()->addWidget(field);
        Responder next(QStringLiteral("next"));
        ActionRouter::setNextResponder(field, &next);
        // Emptied so that the paste row really has nothing to paste, whatever an earlier case left
        // behind.
        QGuiApplication::clipboard()->clear();
        QCOMPARE(ActionRouter::nextResponder(field), &next);
        chain.show();
        field->setFocus();
        if (selectAll)
            field->selectAll();
        else
            field->deselect();
        QCOMPARE(nameOf(ActionRouter::targetForAction(selector)), receiver);
        // Gone, the link is gone with it.
        {
            // Replaces next as the link and is destroyed at the end of the block. The field must
            // then have no next responder: the earlier one does not come back, and no dangling
            // pointer stays.
            Responder brief(QStringLiteral("brief"));
            ActionRouter::setNextResponder(field, &brief);
        }
        QCOMPARE(ActionRouter::nextResponder(field), nullptr);
    }

    void fieldCopiesAndPastes()
    {
        Chain chain(Controller);
        auto* field = new QLineEdit(QStringLiteral("hello"), chain.parent);
        chain.parent->layout()->addWidget(field);
        chain.show();
        field->setFocus();
        field->selectAll();
        QVERIFY(ActionRouter::sendAction(QStringLiteral("copy:"), nullptr, nullptr));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("hello"));
        // Moving the cursor to the end drops the selection, so the paste appends and gives
        // "hellohello"; with the selection kept it would replace "hello" by itself.
        field->setCursorPosition(5);
        QVERIFY(ActionRouter::sendAction(QStringLiteral("paste:"), nullptr, nullptr));
        QCOMPARE(field->text(), QStringLiteral("hellohello"));
        QVERIFY(ActionRouter::sendAction(QStringLiteral("undo:"), nullptr, nullptr));
        // One undo takes back the whole paste.
        QCOMPARE(field->text(), QStringLiteral("hello"));
        QVERIFY(chain.controller->calls.isEmpty());
        // Without the field's focus the controller has copy:.
        chain.focus->setFocus();
        QVERIFY(ActionRouter::sendAction(QStringLiteral("copy:"), nullptr, nullptr));
        // The chain's own focus widget is a plain QWidget that does not answer, so the same
        // selector now travels up to the controller.
        QCOMPARE(chain.controller->calls, QStringList{"copy"});
    }

    void textEditsAnswerToo()
    {
        Chain chain(Controller);
        auto* rich = new QTextEdit(chain.parent);
        auto* plain = new QPlainTextEdit(chain.parent);
        chain.parent->layout()->addWidget(rich);
        chain.parent->layout()->addWidget(plain);
        chain.show();
        // The two classes are cast to QWidget because an initializer list needs a single element
        // type.
        for (QWidget* edit : {static_cast<QWidget*>(rich), static_cast<QWidget*>(plain)}) {
            edit->setFocus();
            // Typed and not set from code, so the text comes in as a user's edits would.
            QTest::keyClicks(edit, QStringLiteral("words"));
            QAction copy;
            ActionRouter::adopt(&copy, QStringLiteral("copy:"));
            QVERIFY(!ActionRouter::validate(&copy)); // nothing selected
            QVERIFY(ActionRouter::sendAction(QStringLiteral("selectAll:"), nullptr, nullptr));
            QVERIFY(ActionRouter::validate(&copy));
            // From here the text goes from "words" to empty, back to "words" by undo:, and to
            // empty again by cut:, which also leaves it on the clipboard.
            QVERIFY(ActionRouter::sendAction(QStringLiteral("delete:"), nullptr, nullptr));
            QVERIFY(ActionRouter::sendAction(QStringLiteral("undo:"), nullptr, nullptr));
            QVERIFY(ActionRouter::sendAction(QStringLiteral("selectAll:"), nullptr, nullptr));
            QVERIFY(ActionRouter::sendAction(QStringLiteral("cut:"), nullptr, nullptr));
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("words"));
        }
        QVERIFY(rich->toPlainText().isEmpty());
        QVERIFY(plain->toPlainText().isEmpty());
        // Each command has an answer in the edit itself, so the controller must not have received
        // the copy: or delete: it also implements.
        QVERIFY(chain.controller->calls.isEmpty());
    }

    void menuValidatesWhenOpened()
    {
        Chain chain(Controller);
        chain.show();
        QMenu menu;
        QAction* answered = ActionRouter::makeAction("Zoom In", "zoomIn:", 0, &menu);
        QAction* orphan = ActionRouter::makeAction("Nothing", "noSuchAction:", 0, &menu);
        QAction* deleteItem = ActionRouter::makeAction("Delete", "delete:", 0, &menu);
        menu.addActions({answered, orphan, deleteItem});
        ActionRouter::attachMenu(&menu);
        chain.controller->enabled = false;
        // Showing the window may already have run a validation; the record is emptied so that it
        // holds just what opening the menu asks.
        chain.controller->validated.clear();
        // QMenu announces that it is about to show within this call, so the enabled states can be
        // checked straight after it without waiting.
        menu.popup(chain.window->mapToGlobal(QPoint(10, 10)));
        QVERIFY(!answered->isEnabled());
        QVERIFY(!orphan->isEnabled());
        QVERIFY(!deleteItem->isEnabled());
        // noSuchAction: is absent: an item without a receiver is disabled without anyone being
        // asked.
        QCOMPARE(chain.controller->validated, QStringList({"zoomIn:", "delete:"}));
        menu.close();
        // The menu is opened a second time to show that validation is repeated at each opening and
        // that a disabled item can come back.
        chain.controller->enabled = true;
        menu.popup(chain.window->mapToGlobal(QPoint(10, 10)));
        QVERIFY(answered->isEnabled());
        QVERIFY(!orphan->isEnabled());
        QVERIFY(deleteItem->isEnabled());
        menu.close();
    }

    void shortcutValidatesBeforeFiring_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("valid: fires") << true << QStringList{"zoomIn"};
        QTest::newRow("invalid: does not") << false << QStringList{};
    }
    void shortcutValidatesBeforeFiring()
    {
        QFETCH(bool, enabled);
        QFETCH(QStringList, calls);
        Chain chain(Controller);
        auto* bar = new QMenuBar(chain.window.get());
        chain.window->layout()->setMenuBar(bar);
        QMenu* view = bar->addMenu(QStringLiteral("View"));
        QAction* zoom = ActionRouter::makeAction("Zoom In", "zoomIn:", 0, view);
        view->addAction(zoom);
        zoom->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal));
        ActionRouter::attachMenu(view);
        // Stale state from the last opening must not decide.
        chain.controller->enabled = !enabled;
        ActionRouter::validateMenu(view);
        chain.show();
        chain.controller->enabled = enabled;
        // Qt does not fire the shortcut of a disabled action, so the router has to validate again
        // before the key is matched; otherwise the valid row would record no call.
        QTest::keyClick(chain.focus, Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(chain.controller->calls, calls);
        // The key press also leaves the item in its fresh state, not only the call suppressed or
        // made.
        QCOMPARE(zoom->isEnabled(), enabled);
    }

    // Without a window manager no window is ever key: an action from a window's own control,
    // tool bar or context menu still reaches that window's controller, and validates by it.
    void senderStartsFromItsOwnWindow_data()
    {
        QTest::addColumn<QString>("sender");
        QTest::newRow("button") << "button";
        QTest::newRow("tool bar item") << "tool bar";
        QTest::newRow("context menu item") << "context menu";
    }
    void senderStartsFromItsOwnWindow()
    {
        QFETCH(QString, sender);
        // Both controllers answer zoomIn:, so a call that went to the wrong window would show up
        // in the first one's record.
        Chain first(Controller, QStringLiteral("first"));
        Chain second(Controller, QStringLiteral("second"));
        // Declared after the chains so that it is destroyed before them. The menu is a child of
        // second.focus, and were the widget to go first it would delete the menu that this pointer
        // still owns.
        std::unique_ptr<QMenu> menu;
        for (Chain* chain : {&first, &second}) {
            chain->window->resize(200, 120);
            chain->window->show();
            QVERIFY(QTest::qWaitForWindowExposed(chain->window.get()));
        }
        // As without a window manager: nothing ever activated.
        QApplication::setActiveWindow(nullptr);
        // Showing the windows may have made one of them main; the router has to forget that too,
        // or its chain would still have a start.
        ActionRouter::reset();
        QVERIFY(!QApplication::activeWindow());
        QVERIFY(!ActionRouter::mainWindow());

        if (sender == "button") {
            auto* button = new QPushButton(QStringLiteral("Zoom"), second.parent);
            second.parent->layout()->addWidget(button);
            QObject::connect(button, &QPushButton::clicked, button, [button] {
                // The button is passed as sender, the only hint about which window the action
                // comes from.
                ActionRouter::sendAction(QStringLiteral("zoomIn:"), nullptr, button);
            });
            // A child added to a window that is already visible stays hidden until it is shown,
            // and a hidden button cannot be clicked.
            button->show();
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (sender == "tool bar") {
            auto* toolBar = new QToolBar(second.window.get());
            second.window->layout()->addWidget(toolBar);
            QAction* zoom = ActionRouter::makeAction("Zoom In", "zoomIn:", 0, toolBar);
            toolBar->addAction(zoom);
            toolBar->show();
            second.controller->enabled = false;
            // Runs the update pass directly, so the item's state does not depend on when the event
            // loop would get to it.
            ActionRouter::updateWindows();
            QVERIFY(!zoom->isEnabled());
            // Only the tool bar's own window is consulted, and once; the other controller's record
            // stays empty.
            QCOMPARE(second.controller->validated, QStringList{"zoomIn:"});
            QVERIFY(first.controller->validated.isEmpty());
            second.controller->enabled = true;
            ActionRouter::updateWindows();
            QVERIFY(zoom->isEnabled());
            // The tool bar makes a button for the action; clicking that takes the same way as a
            // user's click, and needs the item enabled again by the second pass.
            QTest::mouseClick(toolBar->widgetForAction(zoom), Qt::LeftButton);
        } else {
            // The menu's parent widget is what links it to the second window.
            menu = std::make_unique<QMenu>(second.focus);
            QAction* zoom = ActionRouter::makeAction("Zoom In", "zoomIn:", 0, menu.get());
            menu->addAction(zoom);
            ActionRouter::attachMenu(menu.get());
            QVERIFY(zoom->isEnabled());
            zoom->trigger();
        }
        QCOMPARE(second.controller->calls, QStringList{"zoomIn"});
        QVERIFY(first.controller->calls.isEmpty());
        // With no sender the chain is still the key window's, and there is none.
        QVERIFY(!ActionRouter::targetForAction(QStringLiteral("zoomIn:")));
    }

    // A sender in a window that does not answer falls back to the key window's chain;
    // an item shown in several windows' menus names no window of its own.
    void senderFallsBackToTheKeyWindow()
    {
        // This window has no controller, so a chain that starts from the button finds nobody to
        // answer.
        QWidget other;
        auto* button = new QPushButton(QStringLiteral("Zoom"), &other);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        // Created and shown after the other window, which makes it the key window that the router
        // falls back to.
        Chain document(Controller);
        document.show();
        QVERIFY(ActionRouter::sendAction(QStringLiteral("zoomIn:"), nullptr, button));
        QCOMPARE(document.controller->calls, QStringList{"zoomIn"});

        Chain second(Controller, QStringLiteral("second"));
        QMenu shared;
        QAction* zoom = ActionRouter::makeAction("Zoom In", "zoomIn:", 0, &shared);
        shared.addAction(zoom);
        // The bars are declared after the windows and the shared menu, so they are destroyed
        // before the objects they refer to.
        QMenuBar firstBar(document.window.get());
        QMenuBar secondBar(second.window.get());
        firstBar.addMenu(&shared);
        secondBar.addMenu(&shared);
        // With the menu in two bars its window would be ambiguous, so the action yields the same
        // chain as no sender at all.
        QCOMPARE(ActionRouter::responderChain(zoom), ActionRouter::responderChain());
        zoom->trigger();
        // Two entries in total: one from the button above and one from this trigger.
        QCOMPARE(document.controller->calls, QStringList({"zoomIn", "zoomIn"}));
        QVERIFY(second.controller->calls.isEmpty());
    }

    // Without a window manager nothing is activated when a window closes: the menus must still
    // reach a document.
    void theWindowBeforeIsMainWhenTheMainWindowCloses()
    {
        Chain first(Controller, QStringLiteral("first"));
        first.show();
        Chain second(Controller, QStringLiteral("second"));
        second.show();
        QCOMPARE(ActionRouter::mainWindow(), second.window.get());
        // The router has to remember the windows that were main before this one, because no
        // activation arrives to name the next.
        second.window->hide();
        QCOMPARE(ActionRouter::mainWindow(), first.window.get());
        first.window->hide();
        // With no visible window left the answer is null; a hidden window is not kept as main.
        QCOMPARE(ActionRouter::mainWindow(), nullptr);
    }

    void oneUpdatePassAfterInput()
    {
        Chain chain(Controller);
        auto* toolBar = new QToolBar(chain.window.get());
        chain.window->layout()->addWidget(toolBar);
        QAction* zoom = ActionRouter::makeAction("Zoom In", "zoomIn:", 0, toolBar);
        toolBar->addAction(zoom);
        chain.show();
        // Lets a pass caused by showing the window run now, so that the counter starts from zero
        // with nothing pending.
        QCoreApplication::processEvents();
        chain.controller->updates = 0;
        // Turned off so that the pass leaves a visible trace: the tool bar item, enabled until
        // then, must end up disabled.
        chain.controller->enabled = false;
        QTest::mouseClick(chain.focus, Qt::LeftButton);
        QTest::keyClick(chain.focus, Qt::Key_A);
        // The click and the key press both ask for an update, but the pass waits for the event
        // loop and serves them together, so the count is 1 and not 2.
        QTRY_COMPARE(chain.controller->updates, 1);
        QVERIFY(!zoom->isEnabled());
        // Another turn of the event loop must not bring a second pass left over from the other
        // input.
        QCoreApplication::processEvents();
        QCOMPARE(chain.controller->updates, 1);
    }
};

SW_TEST(TestActionRouter)
#include "tst_actionrouter.moc"
