// The catalogue side panel: pages made the first time they are shown, the
// choices remembered, the mode buttons' actions, and the design pane following
// the main window's canvas.
#include "CatalogueTesting.h"
#include "TestSupport.h"
#include "catalogues/ui/CCDCatalogDesignController.h"
#include "catalogues/ui/CCDCatalogDesignView.h"
#include "catalogues/ui/CCDCatalogRadioMode.h"
#include "catalogues/ui/CCDCollagesBrowserView.h"
#include "catalogues/ui/CCGeneratorsBrowserView.h"
#include "catalogues/ui/CCPictBrowserView.h"
#include "catalogues/ui/CCatalogTabView.h"
#include "catalogues/ui/CCustomFolderBrowserView.h"
#include "catalogues/ui/CShapeBrowserView.h"
#include "foundation/CAEnvironment.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/ActionRouter.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using sw::CCatalogTabView;
using sw::CCDCatalogDesignView;

namespace {

// Receiver for the mode buttons' actions. Q_INVOKABLE registers the methods with the meta-object
// system, so they can be called by name at run time, and what each one appends to sent lets a test
// compare both which actions came and in what order.
class TabController : public QObject
{
    Q_OBJECT
public:
    QStringList sent;
    Q_INVOKABLE void importMusic(QObject*) { sent.append("importMusic:"); }
    Q_INVOKABLE void importPhoto(QObject*) { sent.append("importPhoto:"); }
    Q_INVOKABLE void importVideo(QObject*) { sent.append("importVideo:"); }
    Q_INVOKABLE void importData(QObject*) { sent.append("importData:"); }
    Q_INVOKABLE void designCollection(QObject*) { sent.append("designCollection:"); }
};

// Returns how many times the named notification is posted before work returns. Calls can be nested
// to count two names over one action, as designPagesPostTheirValidation() does. count is declared
// ahead of owner, so it outlives the observer that the lambda's reference belongs to.
int postings(const QString& name, std::function<void()> work)
{
    int count = 0;
    QObject owner;
    sw::NotificationCenter::defaultCenter().addObserver(&owner, name, nullptr,
                                                        [&count](const sw::Notification&) { ++count; });
    work();
    return count;
}

} // namespace

class TestCatalogTabView : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this ahead of each test function and again for each data row. The current roots
    // are copied and one field is changed, so the other roots keep their values.
    void init()
    {
        CAEnvironment::Roots roots = CAEnvironment::roots();
        roots.bundleLibrary = QStringLiteral(SW_CLIPART_FIXTURE) + "/BundleLibrary";
        CAEnvironment::setRoots(roots);
    }
    // Runs after a test function has returned, also when a failed check made it return early. The
    // factory and the application controller set by tests refer to locals that are gone by then,
    // so both must be cleared before the next test runs.
    void cleanup()
    {
        CAEnvironment::resetRoots();
        CCatalogTabView::setImportPaneFactory({});
        sw::ActionRouter::reset();
    }

    void designPaneLoadsOnceAndAsksForValidationEachTime()
    {
        // Stored before the panel exists, so that the choice is already there when the design page
        // is first shown.
        CAEnvironment::setDesignViewItemId(QStringLiteral("custom folder"));
        CCatalogTabView panel;
        CCDCatalogDesignView* first = nullptr;
        const int posted = postings(QStringLiteral("GeneratorsNeedsValidateData Notification"), [&] {
            panel.selectTabViewItemAtIndex(CCatalogTabView::DesignPage);
            first = panel.designView();
            panel.selectTabViewItemAtIndex(CCatalogTabView::MusicPage - 1);
            panel.selectTabViewItemAtIndex(CCatalogTabView::DesignPage);
        });
        // Two of the three selections above name DesignPage and both are expected to post, while
        // the view is made once: the pointer from the first showing must still be the current one,
        // and the panel must have a single child of that type.
        QCOMPARE(posted, 2);
        QVERIFY(first);
        QCOMPARE(panel.designView(), first);
        QCOMPARE(panel.findChildren<CCDCatalogDesignView*>().size(), 1);
        QVERIFY(panel.pictBrowser());
        // The page stored last is the one it opens on; a page button stores its choice.
        QCOMPARE(panel.identifierOfSelectedDesignSubView(), QStringLiteral("custom folder"));
        QCOMPARE(CAEnvironment::catalogDesignItemId(), QStringLiteral("design"));
        // The number 1 serves twice here: as the argument that picks "smart shapes" and as the id
        // of the button that must then be checked.
        panel.designController()->changeDesignView(1);
        QCOMPARE(panel.identifierOfSelectedDesignSubView(), QStringLiteral("smart shapes"));
        QCOMPARE(CAEnvironment::designViewItemId(), QStringLiteral("smart shapes"));
        QVERIFY(panel.designView()->pageButtons()->button(1)->isChecked());
        panel.selectDesignSubViewWithIdentifier(QStringLiteral("clipart"));
        QCOMPARE(panel.identifierOfSelectedDesignSubView(), QStringLiteral("clipart"));
        // The stored page outlives this panel and cleanup() has no call that sets it, so it is
        // left at "clipart" and not at what the steps above stored.
        CAEnvironment::setDesignViewItemId(QStringLiteral("clipart"));
    }

    // An empty validation means that the page is expected to post nothing; the test then selects
    // it without counting.
    void designPagesAreMadeAndLoadedOnce_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("validation");
        QTest::newRow("custom folder") << "custom folder"
                                       << "";
        QTest::newRow("generators") << "generators"
                                    << "GeneratorsNeedsValidateData Notification";
        QTest::newRow("collages") << "collages"
                                  << "CollagesNeedsValidateData Notification";
    }
    // Shows a page, leaves it for "clipart" and shows it again. For "generators" posted goes 0, 1,
    // 2 while loadCount() stays at 1: the second showing asks for validation but does not load
    // again.
    void designPagesAreMadeAndLoadedOnce()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, validation);
        // A new, empty directory serves as both the custom folder and the generators root, so the
        // result does not depend on what the machine holds. It is deleted when the test returns.
        QTemporaryDir folder;
        sw::Defaults::standard().setString(folder.path(), "RecentImagesCustomFolder");
        CAEnvironment::Roots roots = CAEnvironment::roots();
        roots.generators = folder.path();
        CAEnvironment::setRoots(roots);
        CCDCatalogDesignView pane;
        QVERIFY(!pane.customFolderBrowser() && !pane.generatorsBrowser() && !pane.collagesBrowser());
        int posted = 0;
        auto show = [&] {
            if (!validation.isEmpty())
                posted += postings(validation, [&] { pane.selectDesignViewWithIdentifier(identifier); });
            else
                pane.selectDesignViewWithIdentifier(identifier);
        };
        show();
        pane.selectDesignViewWithIdentifier(QStringLiteral("clipart"));
        show();
        // Comes after the second showing, which still needs the folder, and ahead of the
        // comparisons below, because a failed QCOMPARE returns from the function at once and would
        // leave the key set.
        sw::Defaults::standard().removeObjectForKey("RecentImagesCustomFolder");
        QCOMPARE(posted, validation.isEmpty() ? 0 : 2);
        int loads = 0;
        if (identifier == "custom folder")
            loads = pane.customFolderBrowser()->loadCount();
        else if (identifier == "generators")
            loads = pane.generatorsBrowser()->loadCount();
        else
            loads = pane.collagesBrowser()->loadCount();
        QCOMPARE(loads, 1);
        // A browser made anew on the second showing would be a second direct child of the page.
        QCOMPARE(pane.page(identifier)->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(),
                 1);
        // Neither showing selected the shape page, so its browser must not have been made.
        QVERIFY(!pane.shapeBrowser());
    }

    void designPagesPostTheirValidation_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<int>("generators");
        QTest::addColumn<int>("collages");
        QTest::newRow("generators") << "generators" << 1 << 0;
        QTest::newRow("collages") << "collages" << 0 << 1;
        QTest::newRow("clipart") << "clipart" << 0 << 0;
    }
    void designPagesPostTheirValidation()
    {
        QFETCH(QString, identifier);
        QFETCH(int, generators);
        QFETCH(int, collages);
        CCDCatalogDesignView pane;
        int collagesPosted = 0;
        // The two counts are nested so that one selection yields both numbers. Selecting
        // "generators" must give 1 and 0, which also shows that a page does not post the other
        // page's notification.
        const int generatorsPosted =
            postings(QStringLiteral("GeneratorsNeedsValidateData Notification"), [&] {
                collagesPosted = postings(QStringLiteral("CollagesNeedsValidateData Notification"),
                                          [&] { pane.selectDesignViewWithIdentifier(identifier); });
            });
        QCOMPARE(generatorsPosted, generators);
        QCOMPARE(collagesPosted, collages);
        QCOMPARE(pane.identifierOfSelectedDesignView(), identifier);
    }

    // Several types can lead to one page: 0 and 2 both give page 1. The numbering differs between
    // the two columns, as type 4 belongs to page 2 and type 3 to page 3.
    void importPanesComeFromTheirFactory_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("page"); // 0: no pane
        QTest::newRow("0 music") << 0 << 1;
        QTest::newRow("1 none") << 1 << 0;
        QTest::newRow("2 music") << 2 << 1;
        QTest::newRow("3 video") << 3 << 3;
        QTest::newRow("4 photo") << 4 << 2;
        QTest::newRow("5 data") << 5 << 4;
        QTest::newRow("6 none") << 6 << 0;
        QTest::newRow("7 text file pane, never made") << 7 << 0;
    }
    void importPanesComeFromTheirFactory()
    {
        QFETCH(int, type);
        QFETCH(int, page);
        QList<int> made;
        // The factory hands back two things, the pane as its return value and the controller
        // through the reference. Naming the controller after its page index lets the test tell
        // later which page it came from.
        CCatalogTabView::setImportPaneFactory([&made](int index, QObject*& controller) {
            made.append(index);
            controller = new QObject;
            controller->setObjectName(QString::number(index));
            return new QWidget;
        });
        CCatalogTabView panel;
        // Selecting each index twice in a row would put duplicates into made if a pane were built
        // again.
        for (int index = 1; index <= 4; ++index) {
            panel.selectTabViewItemAtIndex(index);
            panel.selectTabViewItemAtIndex(index);
        }
        QCOMPARE(made, QList<int>({1, 2, 3, 4}));
        QObject* controller = panel.importMediaControllerWithType(type);
        // A null controller counts as 0, matching the rows without a pane. For type 4 the
        // controller is named "2", which converts to 2 and equals the page column.
        QCOMPARE(controller ? controller->objectName().toInt() : 0, page);
        // The loop ended on index 4, so "data" is the choice that stays stored.
        QCOMPARE(CAEnvironment::catalogDesignItemId(), QStringLiteral("data"));
    }

    // No factory is set here, so the pane cannot be built. ignoreMessage() takes up one matching
    // warning and fails the test if none arrives. The tab still becomes the selected one, but
    // there is no controller for it.
    void aPaneThatCannotBeMadeIsTriedOnce()
    {
        CCatalogTabView panel;
        QTest::ignoreMessage(QtWarningMsg, "ImportMusic.nib not found");
        panel.selectTabViewItemAtIndex(CCatalogTabView::MusicPage);
        panel.selectTabViewItemAtIndex(CCatalogTabView::MusicPage);
        QCOMPARE(panel.identifierOfSelectedTab(), QStringLiteral("music"));
        QVERIFY(!panel.importMediaControllerWithType(0));
    }

    void modeButtonsSendTheirActions()
    {
        TabController controller;
        sw::ActionRouter::setApplicationController(&controller);
        sw::CCDCatalogRadioMode modes;
        for (QAbstractButton* button : modes.buttons()->buttons())
            QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(controller.sent, QStringList({"importMusic:", "importPhoto:", "importVideo:", "importData:",
                                               "designCollection:"}));
        // Clicking sends actions but leaves no tag selected. selectCellWithTag() does the reverse:
        // it selects, and the count of sent actions stays at 5.
        QCOMPARE(modes.selectedTag(), -1);
        modes.selectCellWithTag(2);
        QCOMPARE(modes.selectedTag(), 2);
        QCOMPARE(controller.sent.size(), 5);
    }

    void designPaneFollowsTheMainWindowsCanvas()
    {
        QObject canvas;
        QObject otherCanvas;
        QObject controller;
        // The variant must hold a plain QObject*, the type under which the canvas is read back as
        // a property value.
        controller.setProperty("docView", QVariant::fromValue<QObject*>(&canvas));
        QWidget window;
        sw::ActionRouter::setWindowController(&window, &controller);
        QWidget panelWindow; // a main window without canvas (the print sheet, say)

        CCDCatalogDesignView pane;
        QSignalSpy updates(&pane, &CCDCatalogDesignView::updateGenerators);
        pane.mainWindowChanged(&window);
        QCOMPARE(pane.canvas(), &canvas);
        pane.windowDidUpdate(&window);
        QCOMPARE(updates.size(), 1);
        QCOMPARE(updates.last().at(0).value<QObject*>(), nullptr); // the page shown is not "generators"

        // A selection change of a window that is not main marks nothing.
        sw::NotificationCenter::defaultCenter().post(QStringLiteral("Change Selection Notification"),
                                                     &otherCanvas);
        // otherCanvas is not the pane's canvas, so its notification leaves the pane unmarked and
        // the next windowDidUpdate() emits nothing: the spy stays at 1.
        QVERIFY(!pane.needsUpdate());
        pane.windowDidUpdate(&window);
        QCOMPARE(updates.size(), 1);

        pane.selectDesignViewWithIdentifier(QStringLiteral("generators"));
        sw::NotificationCenter::defaultCenter().post(QStringLiteral("Change Selection Notification"),
                                                     &canvas);
        // The same notification from the pane's own canvas marks it. With "generators" now shown,
        // the next update carries the canvas and not null.
        QVERIFY(pane.needsUpdate());
        pane.windowDidUpdate(&window);
        QCOMPARE(updates.size(), 2);
        QCOMPARE(updates.last().at(0).value<QObject*>(), &canvas);

        // panelWindow was never given a controller, so no canvas can be found through it, and the
        // update sent for it carries null even though "generators" is still shown.
        pane.mainWindowChanged(&panelWindow);
        QCOMPARE(pane.canvas(), nullptr);
        pane.windowDidUpdate(&panelWindow);
        QCOMPARE(updates.last().at(0).value<QObject*>(), nullptr);
        pane.mainWindowResigned();
        QCOMPARE(pane.mainWindow(), nullptr);
    }
};

SW_TEST(TestCatalogTabView)
#include "tst_catalogtabview.moc"
