// The host of the disc-catalogue plug-in: where it looks, what it refuses to
// load, which answers it accepts, and the catalogue read through the plug-in as
// built.
#include "PlatterlyStoreFixture.h"
#include "TestSupport.h"
#include "foundation/CAEnvironment.h"
#include "import/PlatterlyPlugIn.h"
#include "platform/Defaults.h"
#include "plugin/IPlatterlyDataExchanger.h"

#include <QDir>
#include <QFile>
#include <QPluginLoader>
#include <QTemporaryDir>

#include <thread>

using sw::PlatterlyPlugIn;

namespace {
// Only the owner may write. The same set serves folders and files, and the execute bits are what
// let a folder be entered.
const QFile::Permissions kReadable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                     QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

// This path lies under the test home and not in the temporary folder, so it outlives m_dir and
// cleanup has to remove it.
QString storePath()
{
    return sw::test::homePath() + "/Library/Application Support/Platterly/Spinfolio.sqlite";
}
} // namespace

// Each test installs plug-in files below a temporary folder, names the folders to search, and only
// then asks a host for its instance, because a host searches once. Different builds of the plug-in
// cover the normal case, a foreign interface, a root object that does not conform, and malformed
// answers. Search folders, settings and environment variables belong to the whole process, so they
// are put back after use.
class TestPlatterlyPlugIn : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

    QString folder(const QString& name) const { return m_dir->filePath(name); }
    // Returns the path of the installed copy, or an empty string as soon as one step fails.
    // QFile::copy does not overwrite, so a second install into the same folder fails.
    QString install(const QString& built, const QString& name)
    {
        const QString target = QDir(folder(name)).filePath(PlatterlyPlugIn::fileName());
        if (!QDir().mkpath(folder(name)) || !QFile::setPermissions(folder(name), kReadable) ||
            !QFile::copy(built, target) || !QFile::setPermissions(target, kReadable))
            return QString();
        return target;
    }
    // Replaces just the plug-in folders and keeps the other roots as they were. The order of the
    // names is the order of the search, and a folder left out is not searched even if a copy was
    // installed there.
    void useFolders(const QStringList& names)
    {
        CAEnvironment::Roots roots = CAEnvironment::roots();
        roots.plugInFolders.clear();
        for (const QString& name : names)
            roots.plugInFolders.append(folder(name));
        CAEnvironment::setRoots(roots);
    }
    // A host that has found the plug-in as built, with the three-disc store.
    bool prepareBuiltPlugIn(PlatterlyPlugIn& host)
    {
        // The folders are set before the host is asked for its instance, which comes last in the
        // chain below, since a search that finds nothing is not repeated.
        useFolders({"plugins"});
        return !install(SW_PLATTERLY_PLUGIN, "plugins").isEmpty() &&
               sw::test::writeThreeDiscCatalogue(storePath()) && host.createTWFPlugInInstance();
    }

private slots:
    void init()
    {
        // A new folder for each test gives the copies new paths, so a plug-in loaded by an earlier
        // test cannot pass for one loaded by this test.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }
    // Undoes what outlives a test: the path setting, the search folders and the store file.
    // Removing a store that was never written does nothing.
    void cleanup()
    {
        sw::Defaults::standard().removeObjectForKey(PlatterlyPlugIn::pathSetting());
        CAEnvironment::resetRoots();
        QFile::remove(storePath());
        m_dir.reset();
    }

    // The setting may choose a file only inside a trusted folder; without it the
    // machine-wide folder comes before the installation's own.
    void lookupOrder_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("setting"); // a path below the temporary folder; "" for none
        QTest::addColumn<QString>("loaded");  // the folder whose copy is used; "" for none
        const QString file = PlatterlyPlugIn::fileName();
        const QStringList both{"first", "second"};
        QTest::newRow("first folder wins") << both << ""
                                           << "first";
        QTest::newRow("else the second") << QStringList{"second"} << ""
                                         << "second";
        QTest::newRow("in neither") << QStringList() << ""
                                    << "";
        // Both folders hold a copy and the first would win the search, but the setting comes
        // before the search.
        QTest::newRow("setting names a trusted copy") << both << "second/" + file << "second";
        // The setting names an existing plug-in, but "downloads" is not among the searched
        // folders. The result is no plug-in at all: the copy in "first" is not used instead.
        QTest::newRow("setting outside the folders")
            << QStringList{"first", "downloads"} << "downloads/" + file << "";
        QTest::newRow("setting to a missing path") << both << "first/Missing.so"
                                                   << "";
        // The setting gives the folder, not the file in it. The folder does hold a copy, but it is
        // not looked into.
        QTest::newRow("setting to a folder") << both << "first"
                                             << "";
    }
    void lookupOrder()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, setting);
        QFETCH(QString, loaded);
        for (const QString& name : installed)
            QVERIFY(!install(SW_PLATTERLY_PLUGIN, name).isEmpty());
        useFolders({"first", "second"});
        if (!setting.isEmpty())
            sw::Defaults::standard().setString(folder(setting), PlatterlyPlugIn::pathSetting());

        PlatterlyPlugIn host;
        QCOMPARE(host.createTWFPlugInInstance() != nullptr, !loaded.isEmpty());
        // A QPluginLoader made for a path reports whether that library is already loaded, without
        // loading it. This shows that the chosen copy was loaded and that the others were not even
        // tried and kept.
        for (const QString& name : installed) {
            const QString copy = QDir(folder(name)).filePath(PlatterlyPlugIn::fileName());
            QVERIFY2(QPluginLoader(copy).isLoaded() == (name == loaded), qPrintable(copy));
        }
        // plugInPath is compared only for rows without a setting, where it must name the copy
        // found by the search.
        if (setting.isEmpty() && !loaded.isEmpty())
            QCOMPARE(PlatterlyPlugIn::plugInPath(),
                     QDir(folder(loaded)).filePath(PlatterlyPlugIn::fileName()));
    }

    // A relative setting would be found by Qt's library search, not checked: it is
    // refused even when the working folder holds a trusted copy.
    void relativeSettingIsRefused()
    {
        const QString copy = install(SW_PLATTERLY_PLUGIN, "first");
        QVERIFY(!copy.isEmpty());
        useFolders({"first"});
        // The setting is the bare file name. With the working folder changed to "first", it would
        // lead to an existing copy, so a refusal can only be due to the path being relative.
        sw::Defaults::standard().setString(PlatterlyPlugIn::fileName(), PlatterlyPlugIn::pathSetting());
        const QString before = QDir::currentPath();
        QDir::setCurrent(folder("first"));
        PlatterlyPlugIn host;
        // The expected warning is announced before the call that prints it. Qt Test fails the test
        // if the message does not arrive, so the reason for the refusal is checked as well.
        QTest::ignoreMessage(
            QtWarningMsg,
            "disc-catalogue plug-in not loaded: PlatterlyDataExchanger.so is not an absolute path");
        const bool loaded = host.createTWFPlugInInstance() != nullptr;
        // The working folder is restored before the checks, because a failing QVERIFY leaves the
        // function at once and later tests would run in the wrong folder.
        QDir::setCurrent(before);
        QVERIFY(!loaded);
        QVERIFY(!QPluginLoader(copy).isLoaded());
    }

    void plugInsTheHostRefuses_data()
    {
        QTest::addColumn<QString>("built");
        QTest::newRow("another interface") << SW_PLATTERLY_OTHER_IID;
        QTest::newRow("root object does not conform") << SW_PLATTERLY_NONCONFORMING;
    }
    void plugInsTheHostRefuses()
    {
        QFETCH(QString, built);
        const QString path = install(built, "plugins");
        QVERIFY(!path.isEmpty());
        useFolders({"plugins"});
        PlatterlyPlugIn host;
        QVERIFY(!host.createTWFPlugInInstance());
        // A refused plug-in must not stay loaded, even if it had to be loaded before its root
        // object could be examined.
        QVERIFY(!QPluginLoader(path).isLoaded());
        QVERIFY2(!qEnvironmentVariableIsSet("SW_PLATTERLY_OTHER_IID_RAN"),
                 "another interface's code never runs");
        // Loading data after a refusal is allowed and leaves the host without a catalogue.
        host.loadData();
        QVERIFY(!host.isImported());
        QVERIFY(!host.catalogue());
    }

    // One search per host: a plug-in installed later is not picked up, and a
    // found one is kept.
    void looksOnlyOnce()
    {
        useFolders({"plugins"});
        PlatterlyPlugIn without;
        QVERIFY(!without.createTWFPlugInInstance());
        // The plug-in is installed only after the first search has failed. The same host still
        // answers with none, while a new host finds it.
        QVERIFY(!install(SW_PLATTERLY_PLUGIN, "plugins").isEmpty());
        QVERIFY(!without.createTWFPlugInInstance());

        PlatterlyPlugIn with;
        IPlatterlyDataExchanger* instance = with.createTWFPlugInInstance();
        QVERIFY(instance);
        QCOMPARE(with.createTWFPlugInInstance(), instance);
    }

    // The disc table finds a disc's files by its row, so the lists must match.
    void answersTheHostChecks_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("discs"); // -1: no catalogue
        QTest::newRow("well formed") << "well formed" << 2;
        // An empty catalogue is still a catalogue: it counts as imported with 0 discs. The nil
        // answer in the next row gives no catalogue at all.
        QTest::newRow("no discs") << "no discs" << 0;
        QTest::newRow("nil") << "nil" << -1;
        QTest::newRow("fewer file lists than discs") << "fewer file lists" << -1;
        QTest::newRow("more file lists than discs") << "more file lists" << -1;
        QTest::newRow("no files list") << "no files list" << -1;
        QTest::newRow("discs not a list") << "discs not a list" << -1;
        QTest::newRow("a disc not a map") << "disc not a map" << -1;
        QTest::newRow("a file list not a list") << "file list not a list" << -1;
        QTest::newRow("a file not a map") << "file not a map" << -1;
    }
    void answersTheHostChecks()
    {
        QFETCH(QString, answer);
        QFETCH(int, discs);
        QVERIFY(!install(SW_PLATTERLY_MALFORMED, "plugins").isEmpty());
        useFolders({"plugins"});
        // The test plug-in reads from this variable which answer to give, so it must be set before
        // loadData.
        qputenv("SW_PLATTERLY_ANSWER", answer.toUtf8());
        PlatterlyPlugIn host;
        // The plug-in itself is accepted in each row; what is judged afterwards is the answer it
        // gives.
        QVERIFY(host.createTWFPlugInInstance());
        host.loadData();
        // Cleared before the comparisons, since a failing QCOMPARE returns at once and would leave
        // the variable set for the tests that follow.
        qunsetenv("SW_PLATTERLY_ANSWER");
        QCOMPARE(host.isImported(), discs >= 0);
        QCOMPARE(host.catalogue().has_value(), discs >= 0);
        if (discs >= 0) {
            QCOMPARE(host.catalogue()->discs.size(), discs);
            QCOMPARE(host.catalogue()->files.size(), discs);
        }
    }

    void loadDataCopiesTheCatalogue()
    {
        PlatterlyPlugIn host;
        QVERIFY(prepareBuiltPlugIn(host));
        host.loadData();
        QVERIFY(host.isImported());
        QVERIFY(host.catalogue());
        const QVariantMap expected = sw::test::threeDiscCatalogue();
        QCOMPARE(host.catalogue()->discs, expected.value("Discs List").toList());
        QCOMPARE(host.catalogue()->files, expected.value("Files List").toList());

        // Without a store the lists are dropped; the catalogue was read once.
        QVERIFY(QFile::remove(storePath()));
        // A second load without the store empties the catalogue, but isImported stays true: it
        // records that a read once succeeded, not that lists are held now. Callers must check the
        // catalogue itself.
        host.loadData();
        QVERIFY(!host.catalogue());
        QVERIFY(host.isImported());
    }

    void noStoreNoCatalogue()
    {
        useFolders({"plugins"});
        QVERIFY(!install(SW_PLATTERLY_PLUGIN, "plugins").isEmpty());
        PlatterlyPlugIn host;
        QVERIFY(host.createTWFPlugInInstance());
        host.loadData();
        // No read has ever succeeded on this host, so the flag is still false, unlike after the
        // second load in the test above.
        QVERIFY(!host.isImported());
        QVERIFY(!host.catalogue());
    }

    // The loader thread and the main thread may read through one instance at once.
    void twoThreadsAgree()
    {
        PlatterlyPlugIn host;
        // The search for the plug-in is finished before the second thread starts, so the threads
        // share only the reading.
        QVERIFY(prepareBuiltPlugIn(host));
        const QVariantMap expected = sw::test::threeDiscCatalogue();
        // readCatalogue returns its answer instead of storing it in the host. Each thread appends
        // to its own list, so the lists need no lock.
        auto readMany = [&host](QList<std::optional<PlatterlyPlugIn::Catalogue>>* answers) {
            for (int i = 0; i < 25; ++i)
                answers->append(host.readCatalogue());
        };
        QList<std::optional<PlatterlyPlugIn::Catalogue>> first;
        QList<std::optional<PlatterlyPlugIn::Catalogue>> second;
        std::thread other(readMany, &first);
        readMany(&second);
        // The join comes before any check. It makes the first list complete, and a check that
        // failed earlier would return while the thread was still joinable, which ends the program.
        other.join();
        for (const auto& answers : {first, second}) {
            QCOMPARE(answers.size(), 25);
            // Each of the 50 answers must equal the fixture, so a single read disturbed by the
            // other thread fails the test.
            for (const auto& answer : answers) {
                QVERIFY(answer);
                QCOMPARE(answer->discs, expected.value("Discs List").toList());
                QCOMPARE(answer->files, expected.value("Files List").toList());
            }
        }
    }
};

SW_TEST(TestPlatterlyPlugIn)
#include "tst_platterlyplugin.moc"
