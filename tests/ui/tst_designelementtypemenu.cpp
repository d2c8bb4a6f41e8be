// The design-element type menu (titles, tags, submenus, the custom section)
// and its two commands against a stand-in canvas: a type added or changed with
// the paper chooser told (the editor names the step), the custom-element dialog,
// and a design element taken from a paper's label position.
#include "DialogScript.h"
#include "DocumentFixture.h"
#include "TestSupport.h"
#include "app/CCDDesignElementTypeMenu.h"
#include "app/PaperChooserHook.h"
#include "canvas/CCDPageCommandTarget.h"
#include "kernel/catalogues/CCDCustomElement.h"
#include "kernel/catalogues/CCDCustomElementList.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/catalogues/CCDLabelFormat.h"
#include "kernel/catalogues/CCDPaperFormat.h"
#include "kernel/catalogues/CCDPaperFormats.h"
#include "platform/ui/ActionRouter.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

using sw::ActionRouter;
namespace TypeMenu = CCDDesignElementTypeMenu;

namespace {

// Records each command as a line of text instead of changing a page, so a test can compare the
// format and paper it was given. A missing format is written as type -1 with "-" for its ID, a
// missing paper as "-".
class Canvas : public QObject, public CCDPageCommandTarget
{
    Q_OBJECT
public:
    // The QObject base is complete before the members are built, so this can already be passed on
    // here.
    Canvas() : document(makeDocument(this)) {}
    void addDesignElementWithFormat(const CCDDesignElementFormat* format,
                                    std::shared_ptr<const CCDPaperFormat> paper) override
    {
        // The number fills %1 first. The two strings then go in together, so a percent sign in an
        // ID is not taken for a place to fill.
        calls << QStringLiteral("add %1 %2 paper %3")
                     .arg(format ? format->getDesignType() : -1)
                     .arg(format ? format->getID() : QStringLiteral("-"),
                          paper ? paper->idString() : QStringLiteral("-"));
    }
    void changeDesignElementFormat(const CCDDesignElementFormat* format, const QString& paperID) override
    {
        // A change receives the paper as an ID, not as a format, and an empty ID is written as
        // "-". Both commands therefore leave lines of the same shape.
        calls << QStringLiteral("change %1 %2 paper %3")
                     .arg(format ? format->getDesignType() : -1)
                     .arg(format ? format->getID() : QStringLiteral("-"),
                          paperID.isEmpty() ? QStringLiteral("-") : paperID);
    }
    CCDDocument* pageDocument() const override { return document; }
    QWidget* pageWindow() const override { return nullptr; }

    CCDDocument* document;
    QStringList calls;
};

// Stands in for the paper chooser without showing anything. A test sets result, label and paper
// before the command, and afterwards reads what the chooser was told and how often it ran.
class Chooser : public PaperChooserHook
{
public:
    void setCurrentFormat(const QString& id, int type) override
    {
        // Every call is appended, not overwritten, so the tests can count the calls as well as
        // read the last paper and type.
        current << QStringLiteral("%1 for %2").arg(id).arg(type);
    }
    // The parameter hides the field of the same name, hence this->.
    void setSelectable(bool selectable) override { this->selectable = selectable; }
    void setAddElements(bool add) override { offersAdd = add; }
    int runSheet(QWidget*) override
    {
        // Returns the preset code at once, so the command goes on as if the sheet had just been
        // closed with it.
        ++runs;
        return result;
    }
    const CCDLabelFormat* getSelectedLabel() const override { return label; }
    std::shared_ptr<const CCDPaperFormat> getSelectedFormat() const override { return paper; }

    QStringList current;
    bool selectable = false;
    bool offersAdd = false;
    int runs = 0;
    int result = 0;
    // Not owned. It points at a label inside the paper, which the shared pointer below keeps
    // alive.
    const CCDLabelFormat* label = nullptr;
    std::shared_ptr<const CCDPaperFormat> paper;
};

// "title:tag", submenus as "title{...}", separators "-".
QStringList describe(const QMenu* menu)
{
    // A submenu is described by the same function and folded into one string, such as
    // "VHS{Wrap:26,Face:27,Spine:28}", so nested entries are compared too. Separators are tested
    // first, as they would otherwise be written like items with a title and tag.
    QStringList out;
    const auto actions = menu->actions();
    for (const QAction* action : actions) {
        if (action->isSeparator())
            out << QStringLiteral("-");
        else if (action->menu())
            out << action->text() + QLatin1Char('{') + describe(action->menu()).join(QLatin1Char(',')) +
                       QLatin1Char('}');
        else
            out << QStringLiteral("%1:%2").arg(action->text()).arg(ActionRouter::tag(action));
    }
    return out;
}

// Searches one level only, leaving out submenus, and returns the first match in menu order or
// null. Tags repeat (3 stands under both CD and DVD, 36 on each custom element), so a title picks
// out a later one.
QAction* itemTagged(const QMenu* menu, int tag, const QString& title = QString())
{
    const auto actions = menu->actions();
    for (QAction* action : actions)
        if (!action->isSeparator() && !action->menu() && ActionRouter::tag(action) == tag &&
            (title.isEmpty() || action->text() == title))
            return action;
    return nullptr;
}

void setCustomElements(const QStringList& names)
{
    // The list is shared by the whole process, so what one test puts in it stays until it is
    // emptied again.
    CCDCustomElementList& list = CCDCustomElementList::getShared();
    while (list.count() > 0)
        list.removeElementAtIndex(0);
    // Inserting at count() appends, which keeps the given order. A failed QVERIFY leaves only this
    // helper: the formats are then not loaded again, and the calling test runs on, already marked
    // as failed.
    for (const QString& name : names)
        QVERIFY(list.insertElement(CCDCustomElement::elementWithName(name), list.count()));
    // The formats are loaded from the list, so this has to follow every change to it and come
    // before a menu is filled.
    CCDDesignElementFormat::loadCustomDesignElementFormats();
}

// Indents the entries that stand under a header. Entries inside submenus, and those after the
// first separator, have none.
const QString I = QStringLiteral("       ");

// Gives the whole menu in the form describe() writes. The custom section brings its own separator
// and appears only when there are names; all its entries share tag 36, so the name alone tells
// them apart.
QStringList expectedMenu(const QStringList& custom)
{
    // The titles are compared exactly, spaces included: "Full Label" under Labelflash has one more
    // space than its neighbours. Headers carry tag -3, and their own colon gives the double one.
    QStringList out = {"CD::-3",
                       I + "Label/Disc:3",
                       I + "Cover:4",
                       I + "Tray Insert:5",
                       I + "Folding Booklet:6",
                       I + "Slim Case Insert:7",
                       I + "Spine:8",
                       I + "Core:9",
                       I + "Super Jewel Box{Booklet:16,Insert Front:17,Insert Rear:18}",
                       "DVD::-3",
                       I + "Label/Disc:3",
                       I + "Cover:10",
                       I + "Folding Booklet:11",
                       I + "Insert:12",
                       I + "Slim Cover:13",
                       I + "Super Jewel Box{Booklet:19,Insert Front:20,Insert Rear:21}",
                       "LightScribe::-3",
                       I + "Full Label:22",
                       I + "Content Label:23",
                       I + "Title Label:24",
                       QStringLiteral("Labelflash\u2122::-3"),
                       I + " Full Label:25",
                       "-",
                       "Mini CD Label/Disc:14",
                       "Business Card Label/Disc:15",
                       "VHS{Wrap:26,Face:27,Spine:28}",
                       "Ruzid{Vinyl CD:29,Super Coverage:30,Partial Label short:31,Partial Label medium:32,"
                       "Partial Label long:33,Full Label short:34,Full Label long:35}"};
    if (!custom.isEmpty()) {
        out << QStringLiteral("-");
        for (const QString& name : custom)
            out << name + QStringLiteral(":36");
    }
    // This separator is there with or without custom elements, so an empty custom section does not
    // leave two separators in a row.
    out << QStringLiteral("-") << QStringLiteral("Custom Design Element...:-1")
        << QStringLiteral("Design Element From Paper...:-2");
    return out;
}

} // namespace

class TestDesignElementTypeMenu : public QObject
{
    Q_OBJECT

private slots:
    // Empties the shared custom list before each test, so names set by an earlier one do not show
    // up in the expected menus.
    void init() { setCustomElements({}); }
    // The chooser is a local of the test that installs it, so the pointer must be withdrawn.
    // Cleanup does so even when a failed check ends the test early.
    void cleanup() { PaperChooserHook::install(nullptr); }

    void menuInOrder_data()
    {
        QTest::addColumn<QStringList>("custom");
        QTest::newRow("no custom elements") << QStringList{};
        QTest::newRow("two custom elements") << QStringList{"Coaster", "Sticker"};
    }
    void menuInOrder()
    {
        QFETCH(QStringList, custom);
        setCustomElements(custom);
        QObject target;
        QMenu menu;
        // An entry put in beforehand shows that filling adds to the menu and does not clear it.
        menu.addAction(QStringLiteral("kept"));
        TypeMenu::fillPopupWithElementTypes(&menu, &target, QStringLiteral("changePage:"));
        QStringList expected = expectedMenu(custom);
        // The entry was given no tag, and an action without one reads as 0.
        expected.prepend(QStringLiteral("kept:0"));
        QCOMPARE(describe(&menu), expected);
        // Headers go to nobody; every other item, submenus' included, to the target.
        const QAction* header = itemTagged(&menu, -3);
        QVERIFY(!ActionRouter::target(header));
        QCOMPARE(ActionRouter::selector(header), QStringLiteral("changePage:"));
        QCOMPARE(ActionRouter::target(itemTagged(&menu, 3)), &target);
        QCOMPARE(ActionRouter::target(itemTagged(&menu, -2)), &target);
        // Index 26 counts the kept entry as 0, then the 22 entries from "CD:" to Labelflash's
        // "Full Label", the separator at 23 and the two small discs. Custom elements come later,
        // so the index holds for both rows.
        const QMenu* vhs = menu.actions().at(26)->menu();
        // The second entry of that submenu is "Face", checked to show that the target and selector
        // reach nested items too.
        QCOMPARE(ActionRouter::target(vhs->actions().at(1)), &target);
        QCOMPARE(ActionRouter::selector(vhs->actions().at(1)), QStringLiteral("changePage:"));
    }

    void pullDownFollowsTheCustomList()
    {
        QObject controller;
        QToolButton pullDown;
        TypeMenu::updateCustomDesignList(&pullDown, &controller);
        QVERIFY(!pullDown.icon().isNull());
        QCOMPARE(describe(pullDown.menu()), expectedMenu({}));
        setCustomElements({"Coaster"});
        // The second call must replace the entries: had it added to them, the description would
        // hold the menu twice. The menu is asked for again afterwards, as it need not be the same
        // object.
        TypeMenu::updateCustomDesignList(&pullDown, &controller);
        QCOMPARE(describe(pullDown.menu()), expectedMenu({"Coaster"}));
        // No selector is passed in for the pull-down: it is addPage: by itself, unlike a popup,
        // whose caller names it.
        QCOMPARE(ActionRouter::selector(itemTagged(pullDown.menu(), 36)), QStringLiteral("addPage:"));
    }

    void addingAndChanging()
    {
        Chooser chooser;
        PaperChooserHook::install(&chooser);
        setCustomElements({"Coaster", "Sticker"});
        QMenu menu;
        // The target may be null here, because the commands are called directly with the item and
        // the canvas and not through the action.
        TypeMenu::fillPopupWithElementTypes(&menu, nullptr, QStringLiteral("addPage:"));
        Canvas canvas;
        TypeMenu::addPage(itemTagged(&menu, 3), canvas);
        QCOMPARE(canvas.calls.last(),
                 QStringLiteral("add 3 %1 paper -")
                     .arg(CCDDesignElementFormat::designElementFormat(3, QString())->getID()));
        // The paper found for the type goes to the chooser only. The canvas line above ends in
        // "paper -", so the page is added without one.
        const auto discPaper = CCDPaperFormats::getShared().paperFormatByDesignElementType(3);
        QVERIFY(discPaper);
        QCOMPARE(chooser.current, QStringList{discPaper->idString() + QStringLiteral(" for 3")});

        // Both custom entries have tag 36, and the first of them is "Coaster". Asking by title
        // shows that the command finds the element by name and not by tag alone.
        TypeMenu::changePage(itemTagged(&menu, 36, QStringLiteral("Sticker")), canvas);
        QCOMPARE(canvas.calls.last(), QStringLiteral("change 36 Sticker paper -"));

        // A header changes nothing.
        const int before = int(canvas.calls.size());
        TypeMenu::addPage(itemTagged(&menu, -3), canvas);
        TypeMenu::changePage(itemTagged(&menu, -3), canvas);
        QCOMPARE(canvas.calls.size(), before);
        // One entry from the add and one from the change: the headers told the chooser nothing
        // either. It was told of papers but never run as a sheet.
        QCOMPARE(chooser.current.size(), 2);
        QCOMPARE(chooser.runs, 0);
    }

    // A user's name with "&" shows it, not a mnemonic, and still finds its element.
    void customNameWithAnAmpersand()
    {
        setCustomElements({"Rock & Roll"});
        QMenu menu;
        TypeMenu::fillPopupWithElementTypes(&menu, nullptr, QStringLiteral("changePage:"));
        QAction* item = itemTagged(&menu, 36);
        QVERIFY(item);
        // Qt shows a doubled ampersand as a single one. The title is therefore not the element's
        // name, and the command has to undo the doubling before its lookup, as the recorded "Rock
        // & Roll" below confirms.
        QCOMPARE(item->text(), QStringLiteral("Rock && Roll"));
        Canvas canvas;
        TypeMenu::changePage(item, canvas);
        QCOMPARE(canvas.calls, QStringList{QStringLiteral("change 36 Rock & Roll paper -")});
    }

    void withoutPaperChooser()
    {
        QMenu menu;
        TypeMenu::fillPopupWithElementTypes(&menu, nullptr, QStringLiteral("addPage:"));
        Canvas canvas;
        // With no chooser to tell, a change of type still reaches the canvas.
        TypeMenu::changePage(itemTagged(&menu, 10), canvas);
        QCOMPARE(canvas.calls,
                 QStringList{QStringLiteral("change 10 %1 paper -")
                                 .arg(CCDDesignElementFormat::designElementFormat(10, QString())->getID())});
        // Taking an element from a paper needs the chooser, so without one the command does
        // nothing and the count stays at the one call made before.
        TypeMenu::addPage(itemTagged(&menu, -2), canvas);
        QCOMPARE(canvas.calls.size(), 1);
    }

    void customElementDialogAddsNoPage()
    {
        QMenu menu;
        TypeMenu::fillPopupWithElementTypes(&menu, nullptr, QStringLiteral("addPage:"));
        Canvas canvas;
        DialogScript script;
        // Answers the dialog by name with code 0, so nothing is shown. finished() below then
        // proves that the command did ask for it.
        script.answer(QStringLiteral("Custom Design Element"), 0);
        TypeMenu::addPage(itemTagged(&menu, -1), canvas);
        QVERIFY(script.finished());
        QVERIFY(canvas.calls.isEmpty());
    }

    void fromPaper_data()
    {
        QTest::addColumn<bool>("fromPullDown");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("withLabel");
        QTest::addColumn<QString>("call");
        // The result is the code the chooser's sheet ends with: here 3 goes with adding, 2 with
        // replacing and 0 with cancelling. An empty call means that the canvas must hear nothing.
        QTest::newRow("add from the pull-down") << true << 3 << true << "add";
        QTest::newRow("replace from Change Type") << false << 2 << true << "change";
        QTest::newRow("cancelled") << true << 0 << true << "";
        // The sheet is accepted with the code for replacing, but no label is selected, so there is
        // no element to take and nothing changes.
        QTest::newRow("no label position chosen") << false << 2 << false << "";
    }
    void fromPaper()
    {
        QFETCH(bool, fromPullDown);
        QFETCH(int, result);
        QFETCH(bool, withLabel);
        QFETCH(QString, call);
        Chooser chooser;
        PaperChooserHook::install(&chooser);
        const auto paper = CCDPaperFormats::getShared().paperFormatByDesignElementType(3);
        // Checked first because front() below needs at least one label position.
        QVERIFY(paper && paper->labelCount() > 0);
        chooser.result = result;
        chooser.paper = paper;
        // A bare pointer into the paper's own labels, valid as long as the paper is held, here and
        // in the chooser.
        chooser.label = withLabel ? paper->labelArray().front().get() : nullptr;
        QMenu menu;
        // The selector is the same in every row. Which command runs is decided by the direct call
        // below, not by the menu.
        TypeMenu::fillPopupWithElementTypes(&menu, nullptr, QStringLiteral("addPage:"));
        Canvas canvas;
        if (fromPullDown)
            TypeMenu::addPage(itemTagged(&menu, -2), canvas);
        else
            TypeMenu::changePage(itemTagged(&menu, -2), canvas);
        QCOMPARE(chooser.runs, 1);
        QVERIFY(chooser.selectable);
        // Adding is offered in the sheet only when it was opened from the pull-down; a change of
        // type can only replace.
        QCOMPARE(chooser.offersAdd, fromPullDown);
        // The chooser is told a paper once in every row, the cancelled one included, and for type
        // 3 although the item's own tag is -2.
        QCOMPARE(chooser.current.size(), 1);
        QVERIFY(chooser.current.first().endsWith(QStringLiteral(" for 3")));
        if (call.isEmpty()) {
            QVERIFY(canvas.calls.isEmpty());
        } else {
            QCOMPARE(canvas.calls.size(), 1);
            // Only the command at the start and the paper at the end are compared. The type and ID
            // between them are left open.
            QVERIFY(canvas.calls.first().startsWith(call + QLatin1Char(' ')));
            QVERIFY(canvas.calls.first().endsWith(QStringLiteral("paper ") + paper->idString()));
        }
    }
};

SW_TEST(TestDesignElementTypeMenu)
#include "tst_designelementtypemenu.moc"
