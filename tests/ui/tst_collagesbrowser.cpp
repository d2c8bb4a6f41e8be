// The collages page and its grid of document previews: which packages are
// collages, stored previews shown, a damaged one read once and left empty, cells
// of one size at every width, a click on an empty cell, the collage drag,
// validation, and the tip's check box.
#include "GridGeometry.h"
#include "TestSupport.h"
#include "app/AssistantTemplateLibrary.h"
#include "catalogues/ui/CCDCollageAlertController.h"
#include "catalogues/ui/CCDCollagesBrowserView.h"
#include "catalogues/ui/CCDDocumentCatalog.h"
#include "document/CCDDocument.h"
#include "foundation/CAEnvironment.h"
#include "kernel/document/CFTCDDocument.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "platform/PasteboardTypes.h"
#include "platform/ui/ActionRouter.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using sw::CCDCollagesBrowserView;

namespace {

// Milliseconds, and an upper bound only: the waits that use it poll, so a preview that loads
// quickly ends them early.
constexpr int kWait = 10000;

// A failed check in here returns from this helper alone. The test is marked failed, but its caller
// runs on to the next line. The document is a child of the local owner and goes with it on return.
void writeCollage(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QObject owner;
    auto* document = new CCDDocument(&owner);
    QVERIFY2(document->writeToPath(path), qPrintable(document->lastError()));
}

// Stands in for the application's controller and counts the action. The method is Q_INVOKABLE so
// that it can be called by name through the meta-object.
class BrowserController : public QObject
{
    Q_OBJECT
public:
    int replaced = 0;
    Q_INVOKABLE void replaceCollageByAction(QObject*) { ++replaced; }
};

// The cells' captions in sorted order, so a comparison doesn't depend on the order in which the
// packages were found.
QStringList captions(const sw::CCDDocumentCatalog& grid)
{
    QStringList out;
    for (int i = 0; i < grid.imagesCount(); ++i)
        out.append(grid.cellAt(i).imageHint());
    out.sort();
    return out;
}

} // namespace

// The packages in the temporary folder are written once and shared by the tests. A test that adds
// one there has to take it away again, since others count what they find.
class TestCollagesBrowser : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Lies below the bundle library that init() sets. The two paths have to agree, or the page
    // would look in a folder without these packages.
    QString collages() const { return m_dir.path() + "/BundleLibrary/Sleevewright/Collages"; }

private slots:
    // Label lies one folder deeper than the others, so listing it shows that subfolders are
    // searched.
    void initTestCase()
    {
        writeCollage(collages() + "/Disc/Label.slvdoc");
        writeCollage(collages() + "/Booklet.slvdoc");
        writeCollage(collages() + "/Old.SLVDOC");
        // A package by its folder, its name and its doc.thread, but with content that can't be
        // read. It is therefore listed like the others and fails only when its preview is loaded.
        QDir().mkpath(collages() + "/Broken.slvdoc");
        QFile broken(collages() + "/Broken.slvdoc/doc.thread");
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a document");
    }
    void init()
    {
        // The roots are shared by the whole process. The current ones are copied and just the
        // bundle library is replaced, so the others keep their values.
        CAEnvironment::Roots roots = CAEnvironment::roots();
        roots.bundleLibrary = m_dir.path() + "/BundleLibrary";
        CAEnvironment::setRoots(roots);
    }
    // Runs after a failed test too. The controller a test sets is a local object, already
    // destroyed by now, so the pointer to it has to be cleared before the next test. Removing the
    // key brings back the preference's default.
    void cleanup()
    {
        CAEnvironment::resetRoots();
        sw::ActionRouter::setApplicationController(nullptr);
        sw::Defaults::standard().removeObjectForKey("FTShowCollageDialogAtStartUp");
    }

    void listsCollagesWithStoredPreviews()
    {
        CCDCollagesBrowserView browser;
        QVERIFY(browser.loadPictures(true, false));
        sw::CCDDocumentCatalog* grid = browser.catalog();
        // The upper-case extension is no collage.
        QCOMPARE(captions(*grid), QStringList({"Booklet", "Broken", "Label"}));
        browser.resize(250, 400);
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        for (int i = 0; i < grid->imagesCount(); ++i) {
            const sw::CCDDocumentCell& cell = grid->cellAt(i);
            const bool broken = cell.imageHint() == "Broken";
            // Waits for either outcome. Waiting for a loaded image alone would run into the time
            // limit at the damaged package.
            QTRY_VERIFY_WITH_TIMEOUT(cell.isImageLoaded() || cell.hasFailed(), kWait);
            QCOMPARE(cell.isImageLoaded(), !broken);
            QCOMPARE(cell.hasFailed(), broken);
            QMimeData* data = grid->dragDataForCell(i, nullptr);
            // A cell without a preview gives no drag data at all. The others carry their own path
            // as UTF-8 text under the collage type.
            QCOMPARE(data != nullptr, !broken);
            if (data)
                QCOMPARE(QString::fromUtf8(
                             data->data(sw::PasteboardTypes::mimeType(sw::PasteboardTypes::Collage))),
                         cell.imageReference());
            // No drag takes the data over here, so the test frees it.
            delete data;
        }
        // Painting again reads nothing more: the damaged one stays failed until a reload.
        grid->repaint();
        // repaint() paints at once. Handling the queued events as well lets the result of a second
        // read, if one had been started, arrive before the states are compared.
        QCoreApplication::processEvents();
        for (int i = 0; i < grid->imagesCount(); ++i)
            QCOMPARE(grid->cellAt(i).hasFailed(), grid->cellAt(i).imageHint() == "Broken");
    }

    // Installed to a prefix the user cannot write: what the user saves as a template or a
    // collage goes to the user's own folders, and the assistant and this page list it
    // beside the installed ones. (Tests run as root, whom permission bits do not stop:
    // so the installed tree is checked to be left exactly as it was.)
    void savesBesideAReadOnlyInstalledTree()
    {
        QTemporaryDir prefix;
        const QString installed = prefix.path() + "/share/sleevewright/BundleLibrary";
        writeCollage(installed + "/Sleevewright/Collages/Shipped.slvdoc");
        writeCollage(installed + "/Sleevewright/Templates/General/Shipped Template.slvdoc");
        // Lists paths only, sorted because QDirIterator promises no order.
        const auto treeOf = [&installed] {
            QStringList files;
            QDirIterator it(installed, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (it.hasNext())
                files << it.next();
            files.sort();
            return files;
        };
        const QStringList before = treeOf();
        QVERIFY(QProcess::execute("chmod", {"-R", "a-w", prefix.path() + "/share"}) == 0);
        // Gives the write permission back on every way out, a failed check included. It is
        // declared after the temporary folder, so it runs before that folder's destructor has to
        // delete the tree.
        const auto writable = qScopeGuard([&prefix] {
            QProcess::execute("chmod", {"-R", "u+w", prefix.path() + "/share"});
        });
        // The installed, user and machine libraries get separate folders under one prefix, so a
        // file saved to the wrong one shows up in the checks below.
        CAEnvironment::Roots roots = CAEnvironment::roots();
        roots.bundleLibrary = installed;
        roots.userLibrary = prefix.path() + "/home/.local/share/sleevewright";
        roots.machineLibrary = prefix.path() + "/machine";
        CAEnvironment::setRoots(roots);

        QObject owner;
        auto* document = new CCDDocument(&owner);
        QStringList offered;
        // The user keeps the folder the panel offers.
        document->setSavePanel([&offered](const sw::SavePanelRequest& request) -> std::optional<QString> {
            offered << request.folder;
            // Both saves use the same file name, so only the offered folder keeps the template and
            // the collage apart.
            return request.folder + "/Mine.slvdoc";
        });
        QVERIFY2(document->saveDocumentAsTemplate(), qPrintable(document->lastError()));
        QVERIFY2(document->saveDocumentAsCollage(), qPrintable(document->lastError()));
        QCOMPARE(offered,
                 QStringList({roots.userLibrary + "/My Templates", roots.userLibrary + "/Collages"}));
        QVERIFY(QFileInfo(roots.userLibrary + "/My Templates/Mine.slvdoc/doc.thread").isFile());
        QVERIFY(QFileInfo(roots.userLibrary + "/Collages/Mine.slvdoc/doc.thread").isFile());
        QCOMPARE(treeOf(), before);

        CCDCollagesBrowserView browser;
        QVERIFY(browser.loadPictures(true, false));
        // The two templates, the user's Mine and Shipped Template, are not listed as collages: the
        // one Mine here comes from the Collages folder.
        QCOMPARE(captions(*browser.catalog()), QStringList({"Mine", "Shipped"}));
        QCOMPARE(AssistantTemplateLibrary::templatesIn(AssistantTemplateLibrary::userTemplatesFolder()),
                 QStringList({roots.userLibrary + "/My Templates/Mine.slvdoc"}));
        // Saving another collage shows at the next validation.
        document->setSavePanel([](const sw::SavePanelRequest& request) -> std::optional<QString> {
            return request.folder + "/Second.slvdoc";
        });
        QVERIFY(document->saveDocumentAsCollage());
        // Called directly here, while validation() reaches the page through the notification.
        browser.collagesNeedsValidateData();
        QCOMPARE(captions(*browser.catalog()), QStringList({"Mine", "Second", "Shipped"}));
    }

    // The page as wide as each row gives: the rule's columns of 74 x 90-point cells, as in the
    // picture grids, the last cut at the view's edge where the view holds it in part.
    void cellsKeepTheirSizeAtEveryWidth_data() { gridgeometry::addViewWidths(); }
    void cellsKeepTheirSizeAtEveryWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QFETCH(bool, cut);
        CCDCollagesBrowserView browser;
        browser.loadPictures(true, false);
        browser.resize(width, 400);
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        sw::CCDDocumentCatalog* grid = browser.catalog();
        const QWidget* viewport = grid->parentWidget();
        // The layout may settle only after the window is shown. The columns follow from the
        // viewport's width, so that has to be right before they are compared.
        QTRY_COMPARE(viewport->width(), width);
        QCOMPARE(grid->columns(), columns);
        gridgeometry::checkCells(*grid, grid->imagesCount(), width, columns, cut);
    }

    void aClickOnAnEmptyCellSelectsAndSends()
    {
        BrowserController controller;
        sw::ActionRouter::setApplicationController(&controller);
        CCDCollagesBrowserView browser;
        browser.loadPictures(true, false);
        sw::CCDDocumentCatalog* grid = browser.catalog();
        // Stays at -1 if the package isn't listed, which is checked before the index is used for a
        // frame.
        int broken = -1;
        for (int i = 0; i < grid->imagesCount(); ++i) {
            if (grid->cellAt(i).imageHint() == "Broken")
                broken = i;
        }
        QVERIFY(broken >= 0);
        const QPoint centre = grid->cellFrame(broken).center().toPoint();
        // The click goes straight to the grid in the grid's own coordinates, so the browser
        // needn't be shown. One click both selects the cell and sends the action exactly once.
        QTest::mouseClick(grid, Qt::LeftButton, {}, centre);
        QCOMPARE(grid->selectedIndex(), broken);
        QCOMPARE(controller.replaced, 1);
    }

    void validation()
    {
        CCDCollagesBrowserView browser;
        browser.loadPictures(true, false);
        // Posts to the default centre, so the page's subscription is tested along with its
        // validation.
        auto validate = [] {
            sw::NotificationCenter::defaultCenter().post(
                QStringLiteral("CollagesNeedsValidateData Notification"), nullptr);
        };
        validate();
        // Still the one load made above: a validation that finds the folder unchanged doesn't read
        // it again.
        QCOMPARE(browser.loadCount(), 1);
        writeCollage(collages() + "/Tray.slvdoc");
        validate();
        QCOMPARE(browser.loadCount(), 2);
        // Booklet, Broken and Label, with Tray added. Old, with its upper-case extension, is not
        // counted.
        QCOMPARE(browser.catalog()->imagesCount(), 4);
        // Leaves the shared folder with its three collages for the other tests.
        QVERIFY(QDir(collages() + "/Tray.slvdoc").removeRecursively());
    }

    void aMissingFolderIsAnEmptyGrid()
    {
        CAEnvironment::Roots roots = CAEnvironment::roots();
        roots.bundleLibrary = m_dir.path() + "/nowhere";
        CAEnvironment::setRoots(roots);
        CCDCollagesBrowserView browser;
        // A missing folder counts as a successful load of nothing, not as a failure.
        QVERIFY(browser.loadPictures(true, true));
        QCOMPARE(browser.catalog()->imagesCount(), 0);
    }

    void theBuiltCollagesReopen()
    {
        CAEnvironment::Roots roots = CAEnvironment::roots();
        roots.bundleLibrary = QStringLiteral(SW_BUILT_LIBRARY);
        CAEnvironment::setRoots(roots);
        CCDCollagesBrowserView browser;
        browser.loadPictures(true, false);
        const QStringList themes{"Disc Labels", "Booklets", "Tray Cards", "DVD Covers"};
        int built = 0;
        for (int i = 0; i < browser.catalog()->imagesCount(); ++i) {
            // A copy, so that loading the preview below works on this object.
            sw::CCDDocumentCell cell = browser.catalog()->cellAt(i);
            // The name of the folder that holds the package: for .../Booklets/A.slvdoc it is
            // Booklets. Collages outside the four themes are skipped.
            const QString theme = QFileInfo(cell.imageReference()).dir().dirName();
            if (!themes.contains(theme))
                continue;
            ++built;
            // A new owner on each pass, so one document is freed before the next is read.
            QObject owner;
            auto* document = new CCDDocument(&owner);
            QVERIFY2(document->readFromPath(cell.imageReference()), qPrintable(document->lastError()));
            QCOMPARE(document->designElementsCount(), 1u);
            QVERIFY(document->ftDocument()->GetComponents(0, false).size() >= 3);
            QVERIFY(cell.loadPreview());
        }
        // Without this count the test would pass on an empty library, since the loop would check
        // nothing.
        QCOMPARE(built, 12);
    }

    void tipCheckBoxWritesAtOnce()
    {
        sw::CCDCollageAlertController tip;
        // Nothing is stored at this point, so this is the default. The box says the opposite of
        // the preference: unchecked while the tip is to be shown, checked once it is turned off.
        QVERIFY(sw::Defaults::standard().boolForKey("FTShowCollageDialogAtStartUp"));
        QVERIFY(tip.showDialogAtStartupCheck());
        QVERIFY(!tip.checkBox()->isChecked());
        QTest::mouseClick(tip.checkBox(), Qt::LeftButton);
        QCOMPARE(sw::Defaults::standard().boolForKey("FTShowCollageDialogAtStartUp"), false);
        QVERIFY(!tip.showDialogAtStartupCheck());
        // The second click takes the choice back, and each click is stored at once, without the
        // tip being closed.
        QTest::mouseClick(tip.checkBox(), Qt::LeftButton);
        QCOMPARE(sw::Defaults::standard().boolForKey("FTShowCollageDialogAtStartUp"), true);
        // A tip made later reads the choice.
        sw::Defaults::standard().setBool(false, "FTShowCollageDialogAtStartUp");
        sw::CCDCollageAlertController later;
        QVERIFY(later.checkBox()->isChecked());
    }
};

// The classes with Q_OBJECT are defined in a .cpp file, so moc's output for them has to be
// included at its end.
SW_TEST(TestCollagesBrowser)
#include "tst_collagesbrowser.moc"
