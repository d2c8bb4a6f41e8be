// Folder locations: the Linux places of the content libraries, every one made
// from a root the tests can replace, and nothing created by asking.
#include "TestSupport.h"
#include "foundation/CAEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

// Checks which folders CAEnvironment reports and the small fixed values it holds. The library and
// resource folders are built from a set of root paths that is shared by the whole process: a test
// replaces it with setRoots(), asks for folders, and the set is put back afterwards. The remaining
// slots cover the default roots, the private temporary folder and generated file names.
class TestEnvironmentFolders : public QObject
{
    Q_OBJECT
    static CAEnvironment::Roots fakeRoots()
    {
        // Each root has its own prefix, so a folder built from the wrong one shows at once in the
        // compared path.
        CAEnvironment::Roots roots;
        roots.userLibrary = "/u/lib";
        roots.machineLibrary = "/m/lib";
        roots.bundleLibrary = "/b/BundleLibrary";
        roots.resources = "/r";
        roots.generators = "/g/Pictorium";
        roots.plugInFolders = {"/p1", "/p2"};
        return roots;
    }

private slots:
    // Qt Test calls this after every test function and row, even a failed one, so replaced roots
    // do not leak into the next test.
    void cleanup() { CAEnvironment::resetRoots(); }

    void defaultRootsAreTheLinuxPlaces()
    {
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        // The data folder must lie under the home folder the test support provides; the expected
        // paths below are built on it.
        QVERIFY(data.startsWith(sw::test::homePath()));
        const CAEnvironment::Roots roots = CAEnvironment::roots();
        QCOMPARE(roots.userLibrary, data + "/Quoinmark Software/Sleevewright");
        QCOMPARE(roots.machineLibrary, QStringLiteral("/usr/local/share/Quoinmark Software/Sleevewright"));
        // The build setting may contain parts such as .. that the reported root has already
        // resolved, so both sides are compared in clean form.
        QCOMPARE(roots.resources, QDir::cleanPath(SW_RESOURCES_DIR));
        QCOMPARE(roots.bundleLibrary, QDir::cleanPath(SW_RESOURCES_DIR) + "/BundleLibrary");
        QCOMPARE(roots.generators, data + "/Quoinmark Software/Pictorium");
        QCOMPARE(roots.plugInFolders.size(), 2);
        QCOMPARE(roots.plugInFolders.first(), QStringLiteral("/usr/local/lib/sleevewright/plugins"));
        // Only the name of the last plug-in folder is checked, as its parent is not fixed here.
        QCOMPARE(QFileInfo(roots.plugInFolders.last()).fileName(), QStringLiteral("plugins"));
        QCOMPARE(CAEnvironment::userContentLibraryPath(), roots.userLibrary);
        // Asking for the path must not create the folder.
        QVERIFY(!QFileInfo::exists(roots.userLibrary));
    }

    void foldersFollowTheRoots_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        // The folders are evaluated while the rows are being built, so the roots have to be
        // replaced here and not in the test body.
        CAEnvironment::setRoots(fakeRoots());
        QTest::newRow("user library") << CAEnvironment::userContentLibraryPath() << "/u/lib";
        QTest::newRow("machine library") << CAEnvironment::contentLibraryPath() << "/m/lib";
        QTest::newRow("shared library") << CAEnvironment::sharedContentLibraryPath() << "/b/BundleLibrary";
        QTest::newRow("clip art") << CAEnvironment::clipArtPath() << "/b/BundleLibrary/ClipArt/Images";
        QTest::newRow("clip-art thumbnails")
            << CAEnvironment::thumbClipArtPath() << "/b/BundleLibrary/ClipArt/Thumbnails";
        QTest::newRow("basic shapes") << CAEnvironment::basicShapePath() << "/b/BundleLibrary/BasicShapes";
        QTest::newRow("masks") << CAEnvironment::maskPath() << "/b/BundleLibrary/Masks/Images";
        QTest::newRow("mask thumbnails")
            << CAEnvironment::thumbMaskPath() << "/b/BundleLibrary/Masks/Thumbnails";
        QTest::newRow("collages") << CAEnvironment::collagesPath()
                                  << "/b/BundleLibrary/Sleevewright/Collages";
        QTest::newRow("templates") << CAEnvironment::templatePath()
                                   << "/b/BundleLibrary/Sleevewright/Templates";
        QTest::newRow("clip-art index")
            << CAEnvironment::clipArtIndexPath() << "/b/BundleLibrary/ClipArt/English.lproj/clipart.idx";
        QTest::newRow("category indexes") << CAEnvironment::clipArtCategoriesIndexPath()
                                          << "/b/BundleLibrary/ClipArt/English.lproj/CategoriesIndex";
        QTest::newRow("pictures") << CAEnvironment::picturePath() << "/r/Pictures";
        QTest::newRow("post art") << CAEnvironment::postArtPath() << "/r/PostArt";
        QTest::newRow("backgrounds") << CAEnvironment::backgroundsPath() << "/r/Backgrounds";
        // The generators root is the folder itself; no subfolder is added, unlike for the
        // pictures.
        QTest::newRow("generators") << CAEnvironment::generatorsPath() << "/g/Pictorium";
        // cleanup() runs after test functions but not after this data function, so the roots are
        // reset by hand before the first row runs.
        CAEnvironment::resetRoots();
    }
    void foldersFollowTheRoots()
    {
        // The rows were computed with replaced roots.
        QFETCH(QString, folder);
        QFETCH(QString, path);
        QCOMPARE(folder, path);
    }

    void noSharedLibraryNoFoldersInIt()
    {
        CAEnvironment::Roots roots = fakeRoots();
        // With no shared library the answer must be empty. Simply joining the parts would give
        // /BasicShapes, a path at the top of the file system.
        roots.bundleLibrary.clear();
        CAEnvironment::setRoots(roots);
        QCOMPARE(CAEnvironment::basicShapePath(), QString());
        QCOMPARE(CAEnvironment::templatePath(), QString());
    }

    void temporaryFolderIsPrivateAndStable()
    {
        const QString temp = CAEnvironment::tempPath();
        QVERIFY(!temp.isEmpty());
        // A second call must return the same folder, so that files written through one call are
        // found through another.
        QCOMPARE(CAEnvironment::tempPath(), temp);
        QVERIFY(!temp.startsWith(CAEnvironment::systemTempPath() + "/mf_refimg."));
        // Masks out all group and other permissions and expects none left: mode 0700 passes, 0750
        // does not.
        QCOMPARE(QFileInfo(temp).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther |
                                                  QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup),
                 QFile::Permissions());
    }

    void fixedValues()
    {
        QCOMPARE(CAEnvironment::localizedPath(), QStringLiteral("English.lproj"));
        QCOMPARE(CAEnvironment::stringForMeasurementUnit(0), QStringLiteral("mm"));
        QCOMPARE(CAEnvironment::stringForMeasurementUnit(1), QStringLiteral("in"));
        QCOMPARE(CAEnvironment::stringForMeasurementUnit(2), QStringLiteral("pt"));
        // Codes outside 0 to 2 fall back to points, as in the conversion utilities.
        QCOMPARE(CAEnvironment::stringForMeasurementUnit(-4), QStringLiteral("pt"));
        QCOMPARE(CAEnvironment::defaultTemplate(), QStringLiteral("Standard"));
        QVERIFY(CAEnvironment::orderFirstLast());
        QCOMPARE(CAEnvironment::getUnits(), 1);
        QCOMPARE(CAEnvironment::getCountryCodeFromString("Germany"), QString());
        QCOMPARE(CAEnvironment::bundleVersion(), QStringLiteral("1.0.0"));
        // This must come before the setter below, which changes a value that outlives the call.
        QCOMPARE(CAEnvironment::recentExportSaveType(), 0);
        CAEnvironment::setRecentExportSaveType(3);
        QCOMPARE(CAEnvironment::recentExportSaveType(), 3);
    }

    void tempFileNames()
    {
        const QString first = CAEnvironment::tempFileGUID();
        const QString second = CAEnvironment::tempFileGUID();
        // A name is si, a number, a dash and a counter; the anchors rule out anything before or
        // after.
        const QRegularExpression form("^si([0-9]+)-([0-9]+)$");
        const auto a = form.match(first), b = form.match(second);
        QVERIFY2(a.hasMatch(), qPrintable(first));
        QVERIFY(b.hasMatch());
        // The first number stays the same between calls and only the counter moves, which keeps
        // the names apart.
        QCOMPARE(a.captured(1), b.captured(1));
        QVERIFY(a.captured(1).toInt() >= 1 && a.captured(1).toInt() <= 999);
        // The counter rises by exactly one per call, so no other name may be requested between the
        // two calls above.
        QCOMPARE(b.captured(2).toInt(), a.captured(2).toInt() + 1);
    }
};

SW_TEST(TestEnvironmentFolders)
#include "tst_environmentfolders.moc"
