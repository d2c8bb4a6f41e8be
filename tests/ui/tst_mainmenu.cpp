// The main menu: where each item stands after launch (Quit in File, Preferences
// in Edit, About and help in Help), the Window menu's list of document windows,
// the two generated design-element menus in their order, the shapes menu from a
// folder (sorted, pictures only, no links followed), shared by every window.
#include "DocumentAppTesting.h"
#include "TestSupport.h"
#include "app/MainMenu.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "platform/ui/ActionRouter.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include <algorithm>

using sw::ActionRouter;
using sw::MainMenu;

namespace {

// Flattens one menu level into a list that can be compared whole: item texts in order, with "-"
// for a separator. Submenus are not entered; an item that holds one gives only its own text.
QStringList titles(const QMenu* menu)
{
    QStringList out;
    const auto actions = menu->actions();
    for (const QAction* action : actions)
        out << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return out;
}

// Joins the tags of one menu level into a single string, so one comparison checks values, order
// and grouping together. Items tagged 3 and 4, a separator and an item tagged 10 read "3 4 | 10".
QString tagsOf(const QMenu* menu)
{
    QStringList out;
    const auto actions = menu->actions();
    for (const QAction* action : actions)
        out << (action->isSeparator() ? QStringLiteral("|") : QString::number(ActionRouter::tag(action)));
    return out.join(QLatin1Char(' '));
}

// Stands in for a document window's controller and counts the zoom commands that reach it.
// Q_INVOKABLE puts zoomIn in the meta-object, so it can be called by name without the caller
// knowing this class.
class ZoomTaker : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void zoomIn(QObject*) { ++zooms; }
    int zooms = 0;
};

// The title as a menu draws it: "&&" shows one "&", a lone "&" marks the next letter and is not drawn.
QString shown(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The ++i steps past the marker, so the character after it is the one added: "Fill &&
        // Shadow" gives "Fill & Shadow" and "&File" gives "File". A lone "&" at the very end has
        // nothing after it and ends the loop.
        if (text.at(i) == QLatin1Char('&') && ++i == text.size())
            break;
        out += text.at(i);
    }
    return out;
}

// Makes an empty file, with any folders above it that are still to be made. When opening fails,
// QVERIFY records the failure but returns from this helper alone, so the calling test goes on.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

// Apart from the Window menu test, which uses the menu of its environment, each test builds its
// own MainMenu, so items removed or filled in by one test do not show in another.
class TestMainMenu : public QObject
{
    Q_OBJECT

private slots:
    void topLevelMenus()
    {
        MainMenu menu;
        QStringList names;
        for (const QMenu* top : menu.menus())
            names << top->title();
        // No menu named after the program: its items stand where a Linux desktop keeps them.
        QCOMPARE(names, QStringList({"File", "Edit", "View", "Object", "Arrange", "Format", "Design Element",
                                     "Window", "Help"}));
        // These tags must belong to items that open a submenu; the tag is printed on failure to
        // tell which one is missing.
        for (int tag : {200, 300, 400, 250, 210, 212, 350, 351, 352})
            QVERIFY2(menu.submenu(tag), qPrintable(QString::number(tag)));
        QVERIFY(!menu.item(402));
        // Tag 400 is the Help menu: the titles compared above end with "Help", and this ties the
        // tag to that last menu.
        QCOMPARE(menu.submenu(400), menu.menus().last());
    }

    // Where each item the user looks for stands after launch: its menu, its place counted
    // from the menu's end (separators included), its title, selector, tag and key.
    void menuTable_data()
    {
        QTest::addColumn<QString>("menuTitle");
        // Counting from the end keeps a row valid when items are added higher up in the menu. 0 is
        // the last action; in a menu of 12 actions, 2 is index 12 - 1 - 2 = 9.
        QTest::addColumn<int>("fromEnd");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("selector");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("shortcut");
        QTest::newRow("quit") << "File" << 0 << "Quit"
                              << "terminate:" << 406 << "Ctrl+Q";
        QTest::newRow("print") << "File" << 2 << "Print..."
                               << "printDocument:" << 0 << "Ctrl+P";
        QTest::newRow("preferences") << "Edit" << 0 << "Preferences..."
                                     << "showMainPropertiesWindow:" << 0 << "Ctrl+,";
        QTest::newRow("select all") << "Edit" << 2 << "Select All"
                                    << "selectAll:" << 0 << "Ctrl+A";
        // An empty key text makes an empty QKeySequence, so such a row checks that the item has no
        // shortcut at all.
        QTest::newRow("about") << "Help" << 0 << "About Sleevewright"
                               << "aboutWindow:" << 404 << "";
        QTest::newRow("help") << "Help" << 9 << "Sleevewright Help"
                              << "showHelp:" << 407 << "F1";
        // Ctrl+I is Italic's (Format > Font).
        QTest::newRow("show properties") << "View" << 3 << "Show Properties"
                                         << "showPropertiesWindow:" << 0 << "Ctrl+Shift+I";
        QTest::newRow("bring all to front") << "Window" << 0 << "Bring All to Front"
                                            << "arrangeInFront:" << 0 << "";
    }
    void menuTable()
    {
        QFETCH(QString, menuTitle);
        QFETCH(int, fromEnd);
        QFETCH(QString, title);
        QFETCH(QString, selector);
        QFETCH(int, tag);
        QFETCH(QString, shortcut);
        MainMenu menu;
        menu.finishLaunching();
        // No event loop runs between launch and the checks, so objects passed to deleteLater()
        // would still exist. Sending the deferred deletions now lets the places be counted in the
        // settled menu.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QMenu* holder = nullptr;
        for (const QMenu* top : menu.menus())
            if (top->title() == menuTitle)
                holder = top;
        QVERIFY(holder);
        const auto actions = holder->actions();
        // Keeps the index below from going negative when the menu is shorter than the row expects.
        QVERIFY(fromEnd < actions.size());
        const QAction* item = actions.at(actions.size() - 1 - fromEnd);
        QCOMPARE(item->text(), title);
        QCOMPARE(ActionRouter::selector(item), selector);
        QCOMPARE(ActionRouter::tag(item), tag);
        QCOMPARE(item->shortcut(), QKeySequence(shortcut));
    }

    void launchRemovesTheItemsLinuxHasNoUseFor()
    {
        MainMenu menu;
        // Checked before launch so that the absence found afterwards is the work of
        // finishLaunching() and not of a menu that never had these items. Tag 409 is checked only
        // afterwards.
        for (int tag : {403, 408, 410})
            QVERIFY(menu.item(tag));
        menu.finishLaunching();
        for (int tag : {403, 408, 409, 410})
            QVERIFY2(!menu.item(tag), qPrintable(QString::number(tag)));
        // One program name wherever the user reads it; no Hide or Services items.
        std::function<void(const QMenu*)> walk = [&](const QMenu* submenu) {
            // Calls itself for submenus, which is why it is a std::function: a plain lambda held
            // in an auto variable cannot name itself. A failed check leaves only the current level
            // of the walk.
            const auto actions = submenu->actions();
            for (const QAction* action : actions) {
                QVERIFY2(!action->text().contains(QLatin1String("Solo")), qPrintable(action->text()));
                QVERIFY2(ActionRouter::selector(action) != QLatin1String("hide:"),
                         qPrintable(action->text()));
                QVERIFY2(action->text() != QLatin1String("Services"), qPrintable(action->text()));
                if (action->menu())
                    walk(action->menu());
            }
        };
        for (const QMenu* top : menu.menus())
            walk(top);
    }

    // Two documents: the Window menu lists both windows and checks the active one; choosing
    // the other brings it to the front.
    void windowMenuListsTheDocumentWindows()
    {
        apptest::WindowTestEnvironment env;
        env.start({"NSWindow Frame Document"});
        CCDMainWindowController* first = env.openWindow();
        CCDMainWindowController* second = env.openWindow();
        QVERIFY(first && second);
        // The checks below tell the two windows apart by their document names, so two windows with
        // one title would prove nothing.
        QVERIFY(first->window()->windowTitle() != second->window()->windowTitle());
        second->window()->activateWindow();
        // Activation comes from the window system some time after the request. The check mark
        // follows the active window, so the menu must not be read before this.
        QVERIFY(QTest::qWaitForWindowActive(second->window()));
        QMenu* windows = env.menu->windowsMenu();
        QVERIFY(windows);
        // Writes the menu as text with " *" after a checked item, so one comparison covers titles,
        // separators, order and the mark of the active window.
        const auto listed = [windows] {
            QStringList out;
            const auto actions = windows->actions();
            for (const QAction* action : actions)
                out << (action->isSeparator()
                            ? QStringLiteral("-")
                            : action->text() + (action->isChecked() ? QStringLiteral(" *") : QString()));
            return out;
        };
        const QString firstTitle = first->document()->displayName();
        const QString secondTitle = second->document()->displayName();
        // Emitting the signal stands for opening the menu: the window list is brought up to date
        // then, and no popup has to appear on the screen.
        emit windows->aboutToShow();
        QCOMPARE(listed(), QStringList({"Minimize", "Zoom", "-", "Bring All to Front", "-", firstTitle,
                                        secondTitle + " *"}));
        // Shown again: the list is made anew, not added to.
        emit windows->aboutToShow();
        // Four fixed items, two separators counted among all seven entries, and two windows:
        // Minimize, Zoom, "-", Bring All to Front, "-", first, second. A list that was added to
        // would be longer.
        QCOMPARE(listed().size(), 7);
        // Index 5 is the first window's item, right after the second separator at index 4. The
        // pointer is used only until the next aboutToShow, which makes the list anew.
        QAction* firstItem = windows->actions().at(5);
        QVERIFY(firstItem->isEnabled());
        firstItem->trigger();
        QVERIFY(QTest::qWaitForWindowActive(first->window()));
        emit windows->aboutToShow();
        // Only the mark moves. The windows keep their order in the list, whichever of them is in
        // front.
        QCOMPARE(listed().mid(5), QStringList({firstTitle + " *", secondTitle}));
        env.stop();
    }

    void designElementMenus_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("selector");
        QTest::newRow("add") << 351 << "addPage:";
        QTest::newRow("change") << 352 << "changePage:";
    }
    // Both submenus must have the same layout; the selector alone makes one add a page and the
    // other change it.
    void designElementMenus()
    {
        QFETCH(int, tag);
        QFETCH(QString, selector);
        MainMenu menu;
        menu.fillDesignElementsMenu();
        menu.fillDesignElementsMenu(); // rebuilt, not doubled
        const QMenu* submenu = menu.submenu(tag);
        // Tag 3 stands twice, at the head of the first group and again at the head of the second.
        // The two items after the last separator carry negative tags, apart from the design
        // elements' own numbers.
        QCOMPARE(tagsOf(submenu),
                 QStringLiteral("3 4 5 6 7 8 9 16 17 18 | 3 10 11 12 13 19 20 21 | 22 23 24 | 25 | "
                                "14 15 26 27 28 | 29 30 31 32 33 34 35 | -1 -2"));
        const auto actions = submenu->actions();
        QCOMPARE(actions.first()->text(), CCDDesignElementFormat::designElementUserName(3, QString()));
        // Index 12 is the item tagged 10: ten items fill 0 to 9, the separator is 10, the second
        // item tagged 3 is 11.
        QCOMPARE(actions.at(12)->text(), CCDDesignElementFormat::designElementUserName(10, QString()));
        QCOMPARE(actions.at(actions.size() - 2)->text(), QStringLiteral("Custom Design Element..."));
        QCOMPARE(actions.last()->text(), QStringLiteral("Design Element From Paper..."));
        for (const QAction* action : actions) {
            if (!action->isSeparator())
                QCOMPARE(ActionRouter::selector(action), selector);
        }
    }

    void shapesFromFolder()
    {
        QTemporaryDir folder;
        // The link targets lie in a second folder, so a linked picture can turn up in the result
        // only if a link was followed.
        QTemporaryDir outside;
        const QString root = folder.filePath(QStringLiteral("BasicShapes"));
        // Two files share the base name Star, and only the PDF is expected in the list, so the
        // menu shows one Star.
        touch(root + "/Star.pdf");
        touch(root + "/Star.eps");
        touch(root + "/Notes.txt");
        touch(root + "/Wave.PS");
        touch(root + "/Clip.hpi");
        // Upper case on purpose: the ending is matched without regard to case.
        touch(root + "/Arrow.PNG");
        touch(root + "/more/Heart.svg");
        touch(root + "/more/Circle.jpeg");
        touch(root + "/b/Ring.tif");
        touch(outside.filePath("Linked.svg"));
        QVERIFY(QFile::link(outside.path(), root + "/linked folder"));
        QVERIFY(QFile::link(outside.filePath("Linked.svg"), root + "/Link.svg"));

        // A folder's own pictures come before those of its subfolders, and each level is sorted by
        // name. So Star.pdf precedes b/Ring.tif although "b" would sort before "Star" without
        // regard to case.
        QCOMPARE(MainMenu::shapeFiles(root),
                 QStringList({root + "/Arrow.PNG", root + "/Star.pdf", root + "/b/Ring.tif",
                              root + "/more/Circle.jpeg", root + "/more/Heart.svg"}));
        MainMenu menu;
        menu.fillShapesMenu(root);
        const QMenu* shapes = menu.submenu(250);
        // Titles are bare file names without folder or ending, in the order of shapeFiles():
        // "more/Circle.jpeg" becomes "Circle".
        QCOMPARE(titles(shapes), QStringList({"Arrow", "Star", "Ring", "Circle", "Heart"}));
        const QAction* star = shapes->actions().at(1);
        QCOMPARE(ActionRouter::selector(star), QStringLiteral("replaceBasicShapeWithMenu:"));
        // The item carries the shape's name and not its path; this map is what the action's
        // receiver has to work with.
        QCOMPARE(ActionRouter::representedObject(star).toMap(), QVariantMap({{"shapeName", "Star"}}));

        // A folder that does not exist empties the menu and leaves none of the five earlier items.
        // The same QMenu is refilled, so the pointer taken above is still good.
        menu.fillShapesMenu(folder.filePath(QStringLiteral("missing")));
        QVERIFY(shapes->actions().isEmpty());
    }

    // Each item of the Shapes menu shows its shape once the menu opens.
    void shapeItemsShowTheirShapes()
    {
        MainMenu menu;
        menu.fillShapesMenu(QStringLiteral(SW_BUILT_LIBRARY) + "/BasicShapes");
        QMenu* shapes = menu.submenu(250);
        // The number of shapes in the built library. It has to change together with that folder.
        QCOMPARE(shapes->actions().size(), 33);
        emit shapes->aboutToShow();
        // Read beside the window, each takes its icon as its shape comes.
        const auto drawn = [shapes] {
            return std::all_of(shapes->actions().cbegin(), shapes->actions().cend(),
                               [](const QAction* action) { return !action->icon().isNull(); });
        };
        // Keeps the event loop running while it polls, so icons that arrive later can be set. The
        // 20 seconds are an upper limit, and the wait ends as soon as each item has its icon.
        QTRY_VERIFY_WITH_TIMEOUT(drawn(), 20000);
        for (const QAction* action : shapes->actions()) {
            // The pixmap may differ in size from the one asked for, so the loops and the limit
            // below use the image's own width and height.
            const QImage icon = action->icon().pixmap(QSize(32, 32)).toImage();
            // Counts the pixels that are not fully transparent. For a 32 by 32 icon the count must
            // lie between 1 and 1023.
            int ink = 0;
            for (int y = 0; y < icon.height(); ++y) {
                for (int x = 0; x < icon.width(); ++x)
                    ink += icon.pixelColor(x, y).alpha() > 0;
            }
            // Some of it drawn, not all of it: the shape's outline, not a square.
            QVERIFY2(ink > 0 && ink < icon.width() * icon.height(), qPrintable(action->text()));
        }
    }

    void everyWindowShowsTheSameMenus()
    {
        MainMenu menu;
        QWidget first;
        QWidget second;
        QMenuBar* firstBar = menu.makeMenuBar(&first);
        QMenuBar* secondBar = menu.makeMenuBar(&second);
        // Compares QAction pointers, so the bars must hold the very same actions and not equal
        // copies.
        QCOMPARE(firstBar->actions(), secondBar->actions());
        // Launch changes the menus after both bars exist; the change has to reach the two of them
        // alike.
        menu.finishLaunching();
        QCOMPARE(firstBar->actions().first()->menu()->actions(),
                 secondBar->actions().first()->menu()->actions());
    }

    void shortcutsWorkWhileAPanelIsKey()
    {
        MainMenu menu;
        QWidget document;
        ZoomTaker controller;
        // Ties the controller to the document window only. The panel below gets neither a
        // controller nor a menu bar, so a zoom counted while it is active must have found its way
        // to the document.
        ActionRouter::setWindowController(&document, &controller);
        menu.makeMenuBar(&document);
        document.show();
        document.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&document));
        QWidget panel(nullptr, Qt::Tool);
        panel.show();
        panel.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        QTest::keyClick(&panel, Qt::Key_Plus, Qt::ControlModifier);
        // Exactly one: the key press must neither get lost in the panel nor be carried out twice.
        QCOMPARE(controller.zooms, 1);
        // In the document window itself, of course.
        document.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&document));
        QTest::keyClick(&document, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(controller.zooms, 2);
    }

    // No item has a mnemonic: an "&" in a title shows ("Fill & Shadow" read "Fill _Shadow").
    void noItemReadsAnAmpersandAsAMnemonic()
    {
        MainMenu menu;
        menu.finishLaunching();
        // Recent documents and window titles bring in text that the program does not choose, so
        // their "&" has to be doubled when the item is made.
        menu.fillRecentDocumentsMenu({QStringLiteral("/music/Tom & Jerry.slvdoc")});
        QWidget window;
        // "[*]" is Qt's placeholder for the mark of unsaved changes. It must not show in the
        // Window menu, where the item is expected as "Rock & Roll".
        window.setWindowTitle(QStringLiteral("Rock & Roll[*]"));
        menu.fillWindowsMenu({&window}, &window);
        QStringList withAmpersand;
        std::function<void(const QMenu*)> walk = [&](const QMenu* submenu) {
            const auto actions = submenu->actions();
            for (const QAction* action : actions) {
                // Qt reads a lone "&" before a letter as a mnemonic and gives an Alt key sequence
                // for it; for "&&" the sequence is empty.
                QVERIFY2(QKeySequence::mnemonic(action->text()).isEmpty(), qPrintable(action->text()));
                if (shown(action->text()).contains(QLatin1Char('&')))
                    withAmpersand << shown(action->text());
                if (action->menu())
                    walk(action->menu());
            }
        };
        for (const QMenu* top : menu.menus())
            walk(top);
        // Sorted so that the comparison does not depend on where in the menus the three titles
        // stand.
        withAmpersand.sort();
        QCOMPARE(withAmpersand, QStringList({"Fill & Shadow", "Rock & Roll", "Tom & Jerry.slvdoc"}));
    }

    void everyItemHasATitleAndAUniqueShortcut()
    {
        MainMenu menu;
        // One set for all menus, so a key used in both View and Format is found as well as one
        // used twice in the same menu.
        QSet<QString> shortcuts;
        std::function<void(const QMenu*)> walk = [&](const QMenu* submenu) {
            const auto actions = submenu->actions();
            for (const QAction* action : actions) {
                if (action->isSeparator())
                    continue;
                QVERIFY(!action->text().isEmpty());
                // An item that opens a submenu needs a title but no selector; its content is
                // checked in its place.
                if (action->menu()) {
                    walk(action->menu());
                    continue;
                }
                QVERIFY2(!ActionRouter::selector(action).isEmpty(), qPrintable(action->text()));
                // Items without a key are passed over, or the second of them would count as a
                // duplicate of the empty text.
                if (action->shortcut().isEmpty())
                    continue;
                const QString key = action->shortcut().toString();
                QVERIFY2(!shortcuts.contains(key), qPrintable(key));
                shortcuts.insert(key);
            }
        };
        for (const QMenu* top : menu.menus())
            walk(top);
        // Shows that the walk did reach items with shortcuts; over empty menus the checks above
        // would pass without testing anything.
        QVERIFY(shortcuts.contains(QStringLiteral("Ctrl+N")));
    }
};

// The classes with Q_OBJECT are defined in this source file and not in a header, so their moc
// output has to be included below.
SW_TEST(TestMainMenu)
#include "tst_mainmenu.moc"
