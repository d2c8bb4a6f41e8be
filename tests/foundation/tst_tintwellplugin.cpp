// The image-filter plug-in: found in the installation's plug-in folders only,
// its version read without loading it, refused when it does not conform or when
// someone else could have replaced it.
#include "TestSupport.h"
#include "foundation/CAEnvironment.h"
#include "foundation/ITintwell.h"
#include "platform/Defaults.h"

#include <QDir>
#include <QFile>
#include <QPluginLoader>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {
const QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
// Mode 0755: others may read and enter, but only the owner may write. The tests that expect a
// plug-in to load use this mode.
const QFile::Permissions kReadable =
    kOwnerOnly | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

// Puts a copy of a built plug-in into the folder under the one file name that the search looks
// for. Returns its path, or an empty string when copying or setting the mode fails.
QString install(const QString& built, const QString& folder)
{
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath("Tintwell.so");
    // QFile::copy does not overwrite an existing file, so an earlier copy has to go first.
    QFile::remove(target);
    // A copy takes over the mode of the built file. Setting it here keeps the result independent
    // of the build folder.
    if (!QFile::copy(built, target) || !QFile::setPermissions(target, kReadable))
        return QString();
    return target;
}
} // namespace

// Each test lays out plug-in folders in a temporary directory, points the roots of CAEnvironment
// at them and then asks for the path, the version and the instance. These are three separate
// steps: a path can be reported for a file whose version or code is refused. Roots and shared
// environment outlast a test, so both are reset around each one, and useFolders has to come before
// the first question.
class TestTintwellPlugIn : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

    QString folder(const QString& name) { return m_dir->filePath(name); }
    void useFolders(const QStringList& folders)
    {
        // Works on a copy of the current roots, so only the plug-in folders change. Their order
        // matters, since the first folder containing the file wins.
        CAEnvironment::Roots roots = CAEnvironment::roots();
        roots.plugInFolders = folders;
        CAEnvironment::setRoots(roots);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // Drops the shared environment so that the answers of an earlier test are not carried
        // over.
        CAEnvironment::resetShared();
    }
    void cleanup()
    {
        CAEnvironment::resetShared();
        CAEnvironment::resetRoots();
        // Deletes the directory last, when the roots no longer point into it.
        m_dir.reset();
    }

    void conformingPlugInIsLoadedOnce()
    {
        const QString path = install(SW_TINTWELL_GOOD, folder("plugins"));
        QVERIFY(!path.isEmpty());
        // The first folder is never created, so the search must pass over it and go on to the
        // second.
        useFolders({folder("empty"), folder("plugins")});
        CAEnvironment& environment = CAEnvironment::sharedEnvironment();
        QCOMPARE(environment.plugInTWFPath(), path);

        QCOMPARE(environment.plugInTWFBundleVersion(), QStringLiteral("2.4.1"));
        // Loaders for the same file share one library in Qt, so a fresh loader can tell whether
        // anything in this process has loaded it.
        QVERIFY2(!QPluginLoader(path).isLoaded(), "reading the version runs no plug-in code");

        ITintwell* plugIn = CAEnvironment::sharedTWFInstance();
        QVERIFY(plugIn);
        // The same pointer both times: the second call must not create another instance.
        QCOMPARE(CAEnvironment::sharedTWFInstance(), plugIn);
        QCOMPARE(plugIn->TWFMajorPlugInVersion(), 1);
        QCOMPARE(plugIn->TWFMinorPlugInVersion(), 3);
        plugIn->TWFSetEffectsSet(1);
        const QVariantList groups = plugIn->TWFAllFilterDescriptors();
        // The size is checked first because first() and last() below need a list that is not
        // empty.
        QCOMPARE(groups.size(), 2);
        const QVariantList filters = groups.first().toMap().value("TWFFilterList").toList();
        QCOMPARE(filters.first().toMap().value("TWFFilterIdentifier").toString(), QStringLiteral("t.clouds"));
        // The name found here is "1", the number handed to TWFSetEffectsSet above.
        QCOMPARE(groups.last().toMap().value("TWFFilterList").toList().first().toMap().value("TWFFilterName"),
                 QVariant(QStringLiteral("1")));
        QVERIFY(plugIn->GLIFShowDialog(QImage(), QRectF(0, 0, 400, 400)));
        // The image passed in is null, so the output size can only come from the 400 by 400
        // rectangle.
        QCOMPARE(plugIn->TWFOutputImage().size(), QSize(400, 400));
        QCOMPARE(environment.plugInTWFVersionMajor(), 0);
    }

    void nonConformingPlugInIsRefused()
    {
        install(SW_TINTWELL_BAD, folder("plugins"));
        useFolders({folder("plugins")});
        CAEnvironment& environment = CAEnvironment::sharedEnvironment();
        // The version is readable even though the plug-in will be refused, because reading it does
        // not depend on the interface.
        QCOMPARE(environment.plugInTWFBundleVersion(), QStringLiteral("9.9"));
        // Has to be registered before the call that logs it. It also makes the test fail if the
        // warning never comes.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^image-filter plug-in not loaded: .* is a plug-in for "
                                                "com.example.SomethingElse/1.0$"));
        QVERIFY(!CAEnvironment::sharedTWFInstance());
        QVERIFY2(!qEnvironmentVariableIsSet("SW_TINTWELL_BAD_RAN"), "another interface's code never runs");
        QVERIFY(!QPluginLoader(folder("plugins") + "/Tintwell.so").isLoaded());
        // Every call looks again: once a conforming plug-in is installed it is used.
        install(SW_TINTWELL_GOOD, folder("plugins2"));
        useFolders({folder("plugins2")});
        QVERIFY(CAEnvironment::sharedTWFInstance());
    }

    void missingOrBrokenPlugIn()
    {
        useFolders({folder("one"), folder("two")});
        CAEnvironment& environment = CAEnvironment::sharedEnvironment();
        // With no file in either folder, the path in the first folder is still returned. A
        // non-empty path therefore does not prove that a plug-in exists.
        QCOMPARE(environment.plugInTWFPath(), folder("one") + "/Tintwell.so");
        QCOMPARE(environment.plugInTWFBundleVersion(), QString());
        QVERIFY(!CAEnvironment::sharedTWFInstance());

        QDir().mkpath(folder("two"));
        QFile junk(folder("two") + "/Tintwell.so");
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a shared library");
        junk.close();
        // An existing file in the second folder now wins over the missing one in the first,
        // although it is no library. Its content matters only for the version and for loading.
        QCOMPARE(environment.plugInTWFPath(), junk.fileName());
        QCOMPARE(environment.plugInTWFBundleVersion(), QString());
        QVERIFY(!CAEnvironment::sharedTWFInstance());
    }

    void noFoldersNoPlugIn()
    {
        useFolders({});
        QCOMPARE(CAEnvironment::sharedEnvironment().plugInTWFPath(), QString());
        QVERIFY(!CAEnvironment::sharedTWFInstance());
    }

    void settingsCannotNameAPlugIn()
    {
        const QString elsewhere = install(SW_TINTWELL_GOOD, folder("downloads"));
        // The setting names a plug-in that would load from a listed folder, so the refusal below
        // can only be due to where it lies.
        sw::Defaults::standard().setString(elsewhere, "TWFPlugInPath");
        useFolders({folder("plugins")});
        CAEnvironment& environment = CAEnvironment::sharedEnvironment();
        QCOMPARE(environment.plugInTWFPath(), folder("plugins") + "/Tintwell.so");
        QCOMPARE(environment.plugInTWFBundleVersion(), QString());
        QVERIFY(!CAEnvironment::sharedTWFInstance());
        // The defaults are shared by the whole process, so the key is removed again for the tests
        // that follow.
        sw::Defaults::standard().removeObjectForKey("TWFPlugInPath");
    }

    void plugInsOthersCouldReplaceAreRefused_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::newRow("folder writable by everyone") << "folder 0777";
        QTest::newRow("folder writable by the group") << "folder 0775";
        QTest::newRow("file writable by everyone") << "file 0666";
        QTest::newRow("file of another user") << "file owner";
        QTest::newRow("link out of the folder") << "link";
    }
    // Each row starts from a plug-in that would be accepted and then spoils one condition, so the
    // refusal can be traced to that condition.
    void plugInsOthersCouldReplaceAreRefused()
    {
        QFETCH(QString, setup);
        const QString plugins = folder("plugins");
        const QString path = install(SW_TINTWELL_GOOD, plugins);
        // The mode of a newly made folder depends on the umask of the process. Fixing it here
        // keeps a group-writable folder from causing the refusal in the file rows.
        QVERIFY(QFile::setPermissions(plugins, kReadable));
        if (setup == "folder 0777")
            QVERIFY(::chmod(QFile::encodeName(plugins), 0777) == 0);
        else if (setup == "folder 0775")
            QVERIFY(::chmod(QFile::encodeName(plugins), 0775) == 0);
        else if (setup == "file 0666")
            QVERIFY(::chmod(QFile::encodeName(path), 0666) == 0);
        else if (setup == "file owner") {
            // Only root may give files away, so for other users this row is skipped and not
            // failed.
            if (::getuid() != 0)
                QSKIP("giving a file to another user needs root");
            QVERIFY(::chown(QFile::encodeName(path), 65534, 65534) == 0);
        } else if (setup == "link") {
            // The listed folder is private, but its Tintwell.so leads into a shared one.
            const QString shared = folder("shared");
            const QString target = install(SW_TINTWELL_GOOD, shared);
            QVERIFY(::chmod(QFile::encodeName(shared), 0777) == 0);
            // QFile::link does not replace an existing file, so the regular copy makes room for
            // the link.
            QFile::remove(path);
            QVERIFY(QFile::link(target, path));
        }
        useFolders({plugins});
        CAEnvironment& environment = CAEnvironment::sharedEnvironment();
        // The search still names the file. The refusal shows only in the empty version and the
        // missing instance.
        QCOMPARE(environment.plugInTWFPath(), path);
        QCOMPARE(environment.plugInTWFBundleVersion(), QString());
        QVERIFY(!CAEnvironment::sharedTWFInstance());
    }
};

SW_TEST(TestTintwellPlugIn)
#include "tst_tintwellplugin.moc"
