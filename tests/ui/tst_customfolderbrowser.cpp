// The custom-folder browser over a temporary folder: direct and recursive
// fills, the sub-folder menu, the folder panel (never right after a window
// opened; cancelled, nothing changes) and a picture copied in showing up
// without a click.
#include "DialogScript.h"
#include "TestSupport.h"
#include "catalogues/ui/CCustomFolderBrowserView.h"
#include "foundation/CAEnvironment.h"
#include "platform/Defaults.h"
#include "views/CCPictCatalog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using sw::CCustomFolderBrowserView;

namespace {

// Milliseconds, as an upper limit: the QTRY macros return as soon as the value matches, so only a
// failing test waits this long.
constexpr int kWait = 10000;

// Creates missing parent folders first, so a nested path needs one call. The single byte written
// is no valid image, so the tests that list these files depend on their names and not on their
// content.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// Reads the picture names from the grid, such as "a" for a.png. Empty cells are skipped and the
// result is sorted, so the comparisons do not depend on the grid's layout or order. An empty grid
// gives an empty list.
QStringList hints(const CCustomFolderBrowserView& browser)
{
    QStringList out;
    const sw::CCPictGridModel& model = browser.catalog()->model();
    for (int i = 0; i < model.cellCount(); ++i) {
        if (!model.cellAt(i).isEmpty())
            out.append(model.cellAt(i).imageHint);
    }
    out.sort();
    return out;
}

// Keeps order, indentation and blank entries, because the tests address menu entries by index and
// by their indented text.
QStringList popupItems(const QComboBox* popup)
{
    QStringList out;
    for (int i = 0; i < popup->count(); ++i)
        out.append(popup->itemText(i));
    return out;
}

} // namespace

class TestCustomFolderBrowser : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // A fixed name below the temporary folder, whose own name is random: the menu tests expect the
    // text "Pictures".
    QString folder() const { return m_dir.path() + "/Pictures"; }

private slots:
    // Builds the tree once for all tests, which only read it. notes.txt must not be listed, and
    // b.JPG must be found despite its capital suffix.
    void initTestCase()
    {
        touch(folder() + "/a.png");
        touch(folder() + "/notes.txt");
        touch(folder() + "/Trip/b.JPG");
        touch(folder() + "/Trip/Day/c.svg");
        // A folder with a document suffix: d.png must stay out of the recursive fill, and neither
        // folder may appear in the menu.
        touch(folder() + "/Work.slvdoc/Contents/d.png");
        // Following this link would list b and c twice in the recursive fill and add a second
        // branch to the menu.
        QVERIFY(QFile::link(folder() + "/Trip", folder() + "/Shortcut"));
    }
    // Runs before each data row as well. Tests that need another remembered folder, or none,
    // override it before they create the browser.
    void init()
    {
        sw::Defaults::standard().setString(folder(), "RecentImagesCustomFolder");
        CAEnvironment::sharedEnvironment().setFirstLaunch(false);
    }
    // The defaults and the environment outlive a test, so they are reset here, which also happens
    // after a failure. Removing the recursive key, rather than storing false, lets the next test
    // start with no stored value.
    void cleanup()
    {
        sw::Defaults::standard().removeObjectForKey("RecentImagesCustomFolder");
        sw::Defaults::standard().removeObjectForKey("FTOpenRecursivelyFolders");
        CAEnvironment::sharedEnvironment().setFirstLaunch(false);
    }

    void fills_data()
    {
        QTest::addColumn<bool>("recursive");
        QTest::addColumn<QStringList>("pictures");
        QTest::addColumn<QStringList>("menu");
        QTest::addColumn<bool>("enabled");
        // Entry 0 carries the title and entry 1 is the folder itself. Sub-folders follow the blank
        // entry, indented by three spaces per level: Trip by 3, Day by 6.
        QTest::newRow("direct") << false << QStringList{"a"}
                                << QStringList{"Pictures", "Pictures", "", "   Trip", "      Day"} << true;
        // The recursive fill already shows the pictures of the sub-folders, so the menu shrinks to
        // its title and is disabled.
        QTest::newRow("recursive") << true << QStringList{"a", "b", "c"} << QStringList{"Pictures"} << false;
    }
    void fills()
    {
        QFETCH(bool, recursive);
        QFETCH(QStringList, pictures);
        QFETCH(QStringList, menu);
        QFETCH(bool, enabled);
        sw::Defaults::standard().setBool(recursive, "FTOpenRecursivelyFolders");
        CCustomFolderBrowserView browser;
        // Construction alone does not fill the grid; that takes loadPictures().
        QVERIFY(!browser.isLoaded());
        browser.loadPictures();
        QVERIFY(browser.isLoaded());
        QCOMPARE(hints(browser), pictures);
        QCOMPARE(popupItems(browser.subFolderPopup()), menu);
        QCOMPARE(browser.subFolderPopup()->isEnabled(), enabled);
        QCOMPARE(browser.subFolderPopup()->currentText(), QString("Pictures"));
    }

    void subFolderMenu()
    {
        CCustomFolderBrowserView browser;
        browser.loadPictures();
        QComboBox* popup = browser.subFolderPopup();
        // findText matches the whole string here, so the six spaces of the second level are part
        // of the key.
        browser.subFoldersMenu(popup->findText("      Day"));
        QCOMPARE(hints(browser), QStringList{"c"});
        // The current text comes without the indentation, unlike the entry that was chosen.
        QCOMPARE(popup->currentText(), QString("Day"));
        // Entry 1 still leads to Pictures after Day was chosen, so the menu stays rooted at the
        // chosen folder and not at the one displayed.
        browser.subFoldersMenu(1); // the folder itself
        QCOMPARE(hints(browser), QStringList{"a"});
        QCOMPARE(popup->currentText(), QString("Pictures"));
    }

    void noPanelRightAfterAWindowOpened()
    {
        sw::Defaults::standard().removeObjectForKey("RecentImagesCustomFolder");
        CAEnvironment::sharedEnvironment().setFirstLaunch(true);
        DialogScript script; // any panel fails the test
        CCustomFolderBrowserView browser;
        // Entry 0 asks for the folder panel. While the first-launch flag is set, the call opens
        // nothing and only clears the flag, so the same call below gets through.
        browser.subFoldersMenu(0);
        QVERIFY(script.seen().isEmpty());
        QVERIFY(!CAEnvironment::sharedEnvironment().isFirstLaunch());
        // The next click shows it.
        script.answerPanel("Choose folder", sw::DialogRunner::CancelButton);
        browser.subFoldersMenu(0);
        QCOMPARE(script.seen(), QStringList{"Choose folder"});
        QVERIFY(script.panels().first().choosesFolders);
    }

    void browsing_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("recursive");
        QTest::addColumn<QStringList>("pictures");
        QTest::newRow("cancelled") << false << false << false << QStringList{"a"};
        // The tick must be dropped together with the choice: the stored mode stays false and the
        // grid keeps a.
        QTest::newRow("cancelled with the box ticked") << false << true << false << QStringList{"a"};
        QTest::newRow("confirmed") << true << false << false << QStringList{"b"};
        QTest::newRow("confirmed recursively") << true << true << true << QStringList{"b", "c"};
    }
    void browsing()
    {
        QFETCH(bool, confirm);
        QFETCH(bool, tick);
        QFETCH(bool, recursive);
        QFETCH(QStringList, pictures);
        // With the key absent beforehand, finding it stored afterwards proves that browsing wrote
        // it, in the cancelled rows too.
        sw::Defaults::standard().removeObjectForKey("FTOpenRecursivelyFolders");
        CCustomFolderBrowserView browser;
        browser.loadPictures();
        DialogScript script;
        const QString other = folder() + "/Trip";
        // Stays false if the callback never runs or stops at one of its checks, since a QVERIFY in
        // the lambda leaves only the lambda. The check after the click then fails the test.
        bool shownOff = false;
        // The answer has to be scripted before the click, because the click is what opens the
        // panel.
        script.drivePanel("Choose folder",
                          [&](QWidget* accessory) {
                              QVERIFY(accessory);
                              auto* box = accessory->findChild<QCheckBox*>();
                              QVERIFY(box);
                              shownOff = !box->isChecked();
                              if (tick)
                                  box->click();
                          },
                          confirm ? sw::DialogRunner::OKButton : sw::DialogRunner::CancelButton, {other});
        QTest::mouseClick(browser.browseButton(), Qt::LeftButton);
        QVERIFY(script.finished());
        QVERIFY(shownOff);
        QVERIFY(sw::Defaults::standard().hasStoredValue("FTOpenRecursivelyFolders"));
        QCOMPARE(sw::Defaults::standard().boolForKey("FTOpenRecursivelyFolders"), recursive);
        QCOMPARE(browser.chosenFolder(), confirm ? other : folder());
        QCOMPARE(sw::Defaults::standard().stringForKey("RecentImagesCustomFolder"),
                 confirm ? other : folder());
        QCOMPARE(hints(browser), pictures);
    }

    void thePanelShowsTheStoredMode_data()
    {
        QTest::addColumn<bool>("recursive");
        QTest::newRow("recursive") << true;
        QTest::newRow("direct") << false;
    }
    void thePanelShowsTheStoredMode()
    {
        QFETCH(bool, recursive);
        sw::Defaults::standard().setBool(recursive, "FTOpenRecursivelyFolders");
        CCustomFolderBrowserView browser;
        DialogScript script;
        // Empty until the callback runs, so a panel that never appeared is not mistaken for an
        // unticked box in the "direct" row.
        std::optional<bool> shown;
        script.drivePanel(
            "Choose folder",
            [&](QWidget* accessory) { shown = accessory->findChild<QCheckBox*>()->isChecked(); },
            sw::DialogRunner::CancelButton);
        QTest::mouseClick(browser.browseButton(), Qt::LeftButton);
        QCOMPARE(shown, std::optional<bool>(recursive));
        QCOMPARE(sw::Defaults::standard().boolForKey("FTOpenRecursivelyFolders"), recursive);
    }

    void aMissingRememberedFolderIsIgnored()
    {
        sw::Defaults::standard().setString(m_dir.path() + "/gone", "RecentImagesCustomFolder");
        CCustomFolderBrowserView browser;
        // The missing path is dropped on construction already, so loadPictures() has no folder to
        // read and the browser stays unloaded.
        QVERIFY(browser.chosenFolder().isEmpty());
        browser.loadPictures();
        QVERIFY(!browser.isLoaded());
    }

    void aPictureCopiedInShowsUp()
    {
        // A folder of its own, because this test adds a file and then deletes the folder, which
        // would spoil the shared tree.
        QTemporaryDir dir;
        touch(dir.path() + "/first.png");
        sw::Defaults::standard().setString(dir.path(), "RecentImagesCustomFolder");
        CCustomFolderBrowserView browser;
        browser.loadPictures();
        QCOMPARE(hints(browser), QStringList{"first"});
        QVERIFY(QFile::copy(dir.path() + "/first.png", dir.path() + "/second.png"));
        // The waiting runs the event loop, which lets the change reach the browser without another
        // loadPictures(). The brackets around the list keep its comma from splitting the macro's
        // arguments.
        QTRY_COMPARE_WITH_TIMEOUT(hints(browser), (QStringList{"first", "second"}), kWait);
        // The folder vanishing empties the grid.
        QVERIFY(QDir(dir.path()).removeRecursively());
        QTRY_COMPARE_WITH_TIMEOUT(hints(browser), QStringList(), kWait);
    }
};

SW_TEST(TestCustomFolderBrowser)
#include "tst_customfolderbrowser.moc"
