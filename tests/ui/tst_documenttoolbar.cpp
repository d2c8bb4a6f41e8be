// The document window's tool bar: its items by identifier, the stored
// arrangement read soundly and shared by every open tool bar, the modes, the
// customisation dialog and the tool bar's own menu, and the validation pass
// that keeps the tool palette in step with the canvas's tool.
#include "DialogScript.h"
#include "TestSupport.h"
#include "app/CCDToolbar.h"
#include "app/CRadioMode.h"
#include "app/ToolbarCustomizationDialog.h"
#include "platform/Defaults.h"
#include "platform/ui/ActionRouter.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>

using sw::ActionRouter;

namespace {

// Answers the info, colour and font commands. Q_INVOKABLE puts the methods in the meta-object,
// where they can be found by name; the bodies are empty because the tests never need the commands
// to do anything.
class Controller : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void showProperties(QObject*) {}
    Q_INVOKABLE void orderFrontColorPanel(QObject*) {}
    Q_INVOKABLE void orderFrontFontPanel(QObject*) {}
};

// Exists only to answer zoomIn. Making it the application controller is what turns the Zoom In
// item from disabled to enabled in the window update test.
class ToolbarCanvas : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void zoomIn(QObject*) {}
};

// Asked of the tool bar itself, so the tests write and clear the very entry it reads.
QString key()
{
    return CCDToolbar::configurationKey();
}

// Builds a stored arrangement, sound or not. The items are a plain QVariant so that a row can pass
// something other than a list, and a mode left invalid is omitted altogether, which keeps "no mode
// stored" apart from "a bad mode stored".
QVariantMap stored(const QVariant& items, const QVariant& display = QVariant(),
                   const QVariant& size = QVariant())
{
    QVariantMap map{{QStringLiteral("TB Item Identifiers"), items}};
    if (display.isValid())
        map.insert(QStringLiteral("TB Display Mode"), display);
    if (size.isValid())
        map.insert(QStringLiteral("TB Size Mode"), size);
    return map;
}

// Lists what the bar contains in the order of the allowed identifiers, not in the bar's own order,
// so expected lists have to be written in that order too.
QStringList shownItems(const CCDToolbar& toolbar)
{
    QStringList out;
    for (const QString& identifier : CCDToolbar::allowedItemIdentifiers())
        if (toolbar.itemWithIdentifier(identifier))
            out << identifier;
    return out;
}

} // namespace

class TestDocumentToolbar : public QObject
{
    Q_OBJECT

private slots:
    // The arrangement lives in the user defaults and would otherwise carry over from one test or
    // data row to the next.
    void init() { sw::Defaults::standard().removeObjectForKey(key()); }

    void defaultItemsInOrder()
    {
        Controller controller;
        CCDToolbar toolbar(&controller);
        QCOMPARE(toolbar.objectName(), QStringLiteral("Main Window Toolbar Identifier"));
        QCOMPARE(toolbar.itemIdentifiers(), CCDToolbar::defaultItemIdentifiers());
        QCOMPARE(toolbar.displayMode(), int(CCDToolbar::DisplayModeIconOnly));
        QCOMPARE(toolbar.toolButtonStyle(), Qt::ToolButtonIconOnly);
        // Fourteen entries: nine items, three spaces (one flexible) and two separators.
        QCOMPARE(toolbar.actions().size(), 14);
        QCOMPARE(toolbar.actions().at(0), toolbar.itemWithIdentifier(CCDToolbar::kCollapseClipart));
        QCOMPARE(toolbar.actions().at(2), toolbar.itemWithIdentifier(CCDToolbar::kRadioMode));
        QCOMPARE(toolbar.actions().at(4), toolbar.itemWithIdentifier(CCDToolbar::kPrint));
        QCOMPARE(toolbar.actions().at(13), toolbar.itemWithIdentifier(CCDToolbar::kShowFonts));
        QVERIFY(toolbar.actions().at(6)->isSeparator());
        QVERIFY(!toolbar.itemWithIdentifier(QStringLiteral("Bogus Item Identifier")));
        // Customize has an identifier of its own but is not part of the default arrangement, so
        // looking it up gives null just as an unknown name does.
        QVERIFY(!toolbar.itemWithIdentifier(CCDToolbar::kCustomize));
        QCOMPARE(toolbar.toolPalette()->size(), QSize(192, 32));
    }

    void itemsAndTheirTargets()
    {
        Controller controller;
        QObject document;
        // Ties the document to this controller; the print item is expected to have it as its
        // target, while the info and colour items point at the controller.
        ActionRouter::setDocument(&controller, &document);
        CCDToolbar toolbar(&controller);
        const QAction* collapse = toolbar.itemWithIdentifier(CCDToolbar::kCollapseClipart);
        QCOMPARE(collapse->text(), QStringLiteral("Collapse Clipart"));
        QCOMPARE(collapse->toolTip(), QStringLiteral("Show or hide the Source panel"));
        QCOMPARE(ActionRouter::selector(collapse), QStringLiteral("collapseClipartPanel:"));
        // This item has a selector but no fixed target.
        QVERIFY(!ActionRouter::target(collapse));
        QVERIFY(!collapse->icon().isNull());
        const QAction* info = toolbar.itemWithIdentifier(CCDToolbar::kInfo);
        QCOMPARE(info->toolTip(), QStringLiteral("Inspector"));
        QCOMPARE(ActionRouter::target(info), &controller);
        const QAction* print = toolbar.itemWithIdentifier(CCDToolbar::kPrint);
        QCOMPARE(ActionRouter::selector(print), QStringLiteral("printDocument:"));
        QCOMPARE(ActionRouter::target(print), &document);
        QCOMPARE(ActionRouter::target(toolbar.itemWithIdentifier(CCDToolbar::kShowColors)), &controller);
        QCOMPARE(toolbar.itemWithIdentifier(CCDToolbar::kRadioMode)->text(), QStringLiteral("Editing Panel"));
        // Both objects are locals, so the link is removed before they are destroyed and the router
        // is left with no dangling pointer.
        ActionRouter::setDocument(&controller, nullptr);
    }

    void storedArrangement_data()
    {
        const QString zoomIn = CCDToolbar::kZoomIn, info = CCDToolbar::kInfo, space = CCDToolbar::kSpace;
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("display");
        QTest::addColumn<int>("size");
        const QStringList defaults = CCDToolbar::defaultItemIdentifiers();
        // 2 and 0 are the display and size modes used when nothing valid is stored; the 2 is the
        // icon-only mode checked in defaultItemsInOrder().
        QTest::newRow("nothing stored") << QVariant() << defaults << 2 << 0;
        QTest::newRow("not a dictionary") << QVariant(QStringLiteral("Zoom")) << defaults << 2 << 0;
        // A bare string stands where the list should be, so the whole arrangement falls back to
        // the defaults.
        QTest::newRow("items not an array") << QVariant(stored(zoomIn)) << defaults << 2 << 0;
        QTest::newRow("well formed") << QVariant(stored(QVariantList{info, zoomIn}, 3, 2))
                                     << QStringList{info, zoomIn} << 3 << 2;
        // From the seven entries the unknown name, the second Zoom In and the number 7 are
        // dropped. Both spaces stay, since a space may repeat, which leaves Zoom In, space, space,
        // info. The display mode 1 is valid and kept; no size is stored, so it becomes 0.
        QTest::newRow("unknown and repeated items")
            << QVariant(stored(QVariantList{zoomIn, "Old Item Identifier", zoomIn, space, space, info, 7}, 1))
            << QStringList{zoomIn, space, space, info} << 1 << 0;
        // A list in which nothing is recognised counts as unusable and gives the defaults, whereas
        // the empty list in the next row is a valid choice and gives an empty bar.
        QTest::newRow("only unknown items")
            << QVariant(stored(QVariantList{"Old Item Identifier"})) << defaults << 2 << 0;
        QTest::newRow("emptied by the user") << QVariant(stored(QVariantList{})) << QStringList{} << 2 << 0;
        // Each mode falls back on its own: 9 becomes 2 and -1 becomes 0, while the item list is
        // still honoured.
        QTest::newRow("modes out of range")
            << QVariant(stored(QVariantList{info}, 9, -1)) << QStringList{info} << 2 << 0;
        // The text "1" could be converted to a number but is refused all the same: a mode has to
        // be stored as a number.
        QTest::newRow("modes of the wrong kind")
            << QVariant(stored(QVariantList{info}, QStringLiteral("1"), QVariantList{})) << QStringList{info}
            << 2 << 0;
    }
    void storedArrangement()
    {
        QFETCH(QVariant, value);
        QFETCH(QStringList, items);
        QFETCH(int, display);
        QFETCH(int, size);
        // Stored before the tool bar is built, because the checks follow straight after
        // construction. In the first row the value is an invalid QVariant.
        sw::Defaults::standard().setObject(value, key());
        Controller controller;
        CCDToolbar toolbar(&controller);
        QCOMPARE(toolbar.itemIdentifiers(), items);
        QCOMPARE(toolbar.displayMode(), display);
        QCOMPARE(toolbar.sizeMode(), size);
        int shown = 0;
        for (const QString& identifier : items)
            shown += toolbar.itemWithIdentifier(identifier) != nullptr;
        // Each identifier gives one action, spaces included. The lookup count is only bounded from
        // above, so the test does not require that every space can be found by its identifier.
        QCOMPARE(toolbar.actions().size(), items.size());
        QVERIFY(shown <= items.size());
    }

    void userArrangementReachesEveryToolbar()
    {
        // Two controllers, so the arrangement cannot be travelling through a shared one.
        Controller first, second;
        CCDToolbar one(&first), two(&second);
        // Listens on the second bar although the change is made on the first.
        QSignalSpy arranged(&two, &CCDToolbar::arrangeToolBar);
        const CCDToolbar::Configuration chosen{
            {CCDToolbar::kInfo, CCDToolbar::kRadioMode, CCDToolbar::kZoomOut},
            CCDToolbar::DisplayModeLabelOnly,
            CCDToolbar::SizeModeSmall};
        one.setUserConfiguration(chosen);
        QCOMPARE(two.configuration(), chosen);
        QCOMPARE(two.toolButtonStyle(), Qt::ToolButtonTextOnly);
        QCOMPARE(two.iconSize(), QSize(24, 24));
        QVERIFY(!arranged.isEmpty());
        QCOMPARE(arranged.last().at(0).toBool(), true);
        // The chosen order was info, palette, zoom out; shownItems() reports the same three in the
        // allowed order.
        QCOMPARE(shownItems(two),
                 (QStringList{CCDToolbar::kRadioMode, CCDToolbar::kZoomOut, CCDToolbar::kInfo}));
        // Built after the change, so it has to pick the arrangement up from the stored value
        // rather than from a notification.
        CCDToolbar later(&first);
        QCOMPARE(later.configuration(), chosen);
        // Reading the stored value back must give an equal configuration, so writing and parsing
        // have to stay in step when either is changed.
        QCOMPARE(CCDToolbar::configurationFromStoredValue(sw::Defaults::standard().objectForKey(key())),
                 chosen);
    }

    void customisationDialog()
    {
        Controller controller;
        CCDToolbar one(&controller), two(&controller);
        DialogScript script;
        // The function runs while the dialog is open, and its return value becomes the dialog's
        // result: 1 accepts the edits.
        script.drive(QStringLiteral("Customize Toolbar"), [](QDialog* dialog) {
            auto* customise = qobject_cast<ToolbarCustomizationDialog*>(dialog);
            // Row 0 is the first default item. Once it is removed, the item after it moves up to
            // the front.
            customise->shownList()->setCurrentRow(0);
            customise->removeSelected();
            // The palette can be in the bar once only; a second space may be added.
            const QStringList allowed = CCDToolbar::allowedItemIdentifiers();
            customise->availableList()->setCurrentRow(int(allowed.indexOf(CCDToolbar::kRadioMode)));
            // The palette is already in the bar, so this call must change nothing; the expected
            // list has no second one.
            customise->addSelected();
            customise->availableList()->setCurrentRow(int(allowed.indexOf(CCDToolbar::kSpace)));
            customise->addSelected();
            customise->displayModeBox()->setCurrentIndex(0);
            return 1;
        });
        one.runToolbarCustomizationPalette(nullptr);
        QVERIFY(script.finished());
        // The defaults without their first item, plus a space at index 1, directly after the item
        // that is now first. It is read from the other tool bar, so this also shows that the
        // dialog's result is shared.
        QStringList expected = CCDToolbar::defaultItemIdentifiers();
        expected.removeFirst();
        expected.insert(1, CCDToolbar::kSpace);
        QCOMPARE(two.itemIdentifiers(), expected);
        QCOMPARE(two.displayMode(), int(CCDToolbar::DisplayModeIconAndLabel));
        QCOMPARE(two.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);

        // A result of 0 is a cancel and leaves the arrangement from the first run in place.
        script.answer(QStringLiteral("Customize Toolbar"), 0);
        one.runToolbarCustomizationPalette(nullptr);
        QCOMPARE(two.itemIdentifiers(), expected);
    }

    // A right click on the tool bar offers the platform's tool bar menu: the
    // display modes and the small size reach every tool bar, and the last item
    // runs the customisation dialog.
    void contextMenu()
    {
        Controller controller;
        CCDToolbar one(&controller), two(&controller);
        one.resize(600, 48);
        one.show();
        QVERIFY(QTest::qWaitForWindowExposed(&one));
        // The event carries the same point twice, in the tool bar's coordinates and in the
        // screen's, so the two have to agree.
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(590, 10), one.mapToGlobal(QPoint(590, 10)));
        QCoreApplication::sendEvent(&one, &click);
        // sendEvent() has returned and the menu is still open, so the tool bar has to show it
        // without blocking. A menu run with exec() would hold the test up at the call above.
        auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(shown);
        QStringList titles;
        for (const QAction* item : shown->actions())
            titles << (item->isSeparator() ? QStringLiteral("-") : item->text());
        // "&&" shows as "&" in a menu; a single one would make a mnemonic of the blank.
        QCOMPARE(titles, (QStringList{"Icon && Text", "Icon Only", "Text Only", "-", "Use Small Size", "-",
                                      "Customize Toolbar..."}));
        // Icon Only is the starting display mode.
        QVERIFY(shown->actions().at(1)->isChecked());
        shown->close();

        // The caller owns the menu. Positions count the separators: 2 is Text Only, 4 is Use Small
        // Size and 6 is Customize Toolbar.
        std::unique_ptr<QMenu> menu(one.makeContextMenu());
        menu->actions().at(2)->trigger();
        QCOMPARE(two.displayMode(), int(CCDToolbar::DisplayModeLabelOnly));
        QCOMPARE(two.toolButtonStyle(), Qt::ToolButtonTextOnly);
        menu->actions().at(4)->trigger();
        QCOMPARE(two.sizeMode(), int(CCDToolbar::SizeModeSmall));
        QCOMPARE(CCDToolbar::configurationFromStoredValue(sw::Defaults::standard().objectForKey(key())),
                 two.configuration());
        // A fresh menu from the second bar, since the check marks are to reflect the modes that
        // bar has taken over from the first. The reset deletes the earlier menu.
        menu.reset(two.makeContextMenu());
        QVERIFY(menu->actions().at(2)->isChecked());
        QVERIFY(menu->actions().at(4)->isChecked());

        DialogScript script;
        script.answer(QStringLiteral("Customize Toolbar"), 0);
        menu->actions().at(6)->trigger();
        // Keeps processing events until the dialog has been answered, so the test also passes if
        // the menu item opens it only after trigger() has returned.
        QTRY_VERIFY(script.finished());
        // The menu changed the modes alone and the dialog was cancelled, so the items are still
        // the defaults.
        QCOMPARE(two.itemIdentifiers(), CCDToolbar::defaultItemIdentifiers());
    }

    void paletteFollowsTheToolMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("selectedTag");
        QTest::newRow("selection") << 0 << 0;
        // Mode 3 has no cell with its own number; it is shown by the line cell, whose tag is -1.
        QTest::newRow("separator line shows on the line cell") << 3 << -1;
        // 99 is the starting value of the test's variable, not a tag: it survives because no cell
        // is selected.
        QTest::newRow("linked-text next frame has no cell") << 8 << 99;
        QTest::newRow("ellipse") << 15 << 15;
    }
    void paletteFollowsTheToolMode()
    {
        QFETCH(int, mode);
        QFETCH(int, selectedTag);
        Controller controller;
        CCDToolbar toolbar(&controller);
        int followUps = 0;
        toolbar.setToolModeSource([mode]() -> std::optional<int> { return mode; });
        toolbar.setAfterValidation([&followUps] { ++followUps; });
        // Starts on a cell that no row expects, so a palette that ignored the tool mode would fail
        // in every row.
        toolbar.toolPalette()->selectCellWithTag(6);
        toolbar.validateVisibleItems();
        // selectedTag() leaves its argument alone when nothing is selected, so this initial value
        // reveals that case.
        int tag = 99;
        toolbar.toolPalette()->selectedTag(&tag);
        QCOMPARE(tag, selectedTag);
        // The follow-up runs once for each validation, even when the mode has no cell.
        QCOMPARE(followUps, 1);
    }

    void withoutCanvasThePaletteStays()
    {
        Controller controller;
        CCDToolbar toolbar(&controller);
        // An empty optional means there is no canvas to ask. The palette then keeps its selection,
        // unlike a mode without a cell, which clears it.
        toolbar.setToolModeSource([]() -> std::optional<int> { return std::nullopt; });
        toolbar.toolPalette()->selectCellWithTag(7);
        toolbar.validateVisibleItems();
        int tag = 0;
        QVERIFY(toolbar.toolPalette()->selectedTag(&tag));
        QCOMPARE(tag, 7);
    }

    void validatedInTheWindowUpdatePass()
    {
        Controller controller;
        QMainWindow window;
        // The window is the parent and deletes the tool bar. The controller is declared before the
        // window and so outlives both.
        auto* toolbar = new CCDToolbar(&controller, &window);
        window.addToolBar(toolbar);
        int followUps = 0;
        toolbar->setAfterValidation([&followUps] { ++followUps; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QAction* zoomIn = toolbar->itemWithIdentifier(CCDToolbar::kZoomIn);
        // The count of 1 below shows that the validation comes from this pass and that showing the
        // window had not already run one.
        ActionRouter::updateWindows();
        QCOMPARE(followUps, 1);
        // Nothing answers zoomIn yet, so the item is disabled until the canvas is registered and
        // another pass has run.
        QVERIFY(!zoomIn->isEnabled());
        ToolbarCanvas canvas;
        ActionRouter::setApplicationController(&canvas);
        ActionRouter::updateWindows();
        QVERIFY(zoomIn->isEnabled());
        // The info item needs no canvas, as the controller answers its command.
        QVERIFY(toolbar->itemWithIdentifier(CCDToolbar::kInfo)->isEnabled());
        QCOMPARE(followUps, 2);
        // The canvas is a local that the router still points to, so the router is cleared before
        // the canvas is destroyed.
        ActionRouter::reset();
    }
};

SW_TEST(TestDocumentToolbar)
#include "tst_documenttoolbar.moc"
