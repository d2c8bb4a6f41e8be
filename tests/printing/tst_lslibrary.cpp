// The LightScribe host library binding on the stand-in library: loading,
// missing entry points, drive lists with their enumeration index, names,
// and handles that are always given back.
#include "FakeLightScribeLoader.h"
#include "TestSupport.h"
#include "platform/Log.h"
#include "printing/DiscDrivePresence.h"
#include "printing/LSException.h"
#include "printing/LSLibrary.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <dlfcn.h>
#include <functional>
#include <sys/stat.h>

using Call = std::function<void()>;
// Lets a Call travel inside a QVariant, which is how the failingCalls table hands a row's lambda
// to its test. The macro specialises a Qt template, so it has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Call)

namespace {

// Turns the outcome of a call into one number for QCOMPARE: the code of the LSException it threw,
// or 1 when it returned normally. The codes expected below are 559, 563 and 4114, so a call that
// wrongly succeeds shows up as a mismatch. An exception of another type is not caught here.
int codeOf(const Call& call)
{
    try {
        call();
    } catch (const LightScribe::LSException& failure) {
        return failure.code();
    }
    return 1;
}

} // namespace

class TestLSLibrary : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after each test and each data row, also when a failed check has left the
    // test early, so the next row starts without a loaded library.
    void cleanup() { LSLibrary::UnloadLightScribeLibrary(); }

    // An optional library that is not installed is no error: one debug note, no warning.
    void absentLibraryIsNotOffered()
    {
        LSLibrary::setLibraryPathForTesting(sw::test::homePath() + "/nowhere/liblightscribe.so");
        QVERIFY(!swLog().isDebugEnabled()); // unless asked for
        QLoggingCategory::setFilterRules(QStringLiteral("sleevewright.debug=true"));
        // The message handler must be a plain function pointer, so its lambda cannot capture a
        // local list. A static one can be used without capture, and is cleared because it outlives
        // the call.
        static QList<QPair<QtMsgType, QString>> heard;
        heard.clear();
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
                heard.append({type, text});
            });
        // Both attempts run while the handler is installed. The single message expected further
        // down therefore also shows that the second attempt does not repeat the note.
        const bool offered = lsLib();
        const int again = LSLibrary::LoadLightScribeLibrary();
        // The handler and the filter rules go back before the first check, because a failing
        // QVERIFY returns at once and would leave them in place for the following tests.
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        QVERIFY(!offered);
        QCOMPARE(again, 0);
        QCOMPARE(heard.size(), 1);
        QCOMPARE(heard.first().first, QtDebugMsg);
        QVERIFY2(heard.first().second.contains(QRegularExpression("^LightScribe is not offered: .*nowhere/")),
                 qPrintable(heard.first().second));
        QVERIFY(LSLibrary::lastLoadError().contains("No such file"));
        QVERIFY(!isLightScribeDevicePresent());
        // With no library at all, the calls fail with the same 559 that failingCalls expects for a
        // library lacking the manager entry, so callers handle one code for both.
        QCOMPARE(codeOf([] { LSLibrary::DiscPrintMgr_Create(); }), 559);
        QCOMPARE(codeOf([] { LSLibrary::CreatePrinter(0); }), 559);
    }

    // Nothing but a checked file of a trusted folder is loaded: not what the
    // loader's search finds in the working folder, not a file or folder others
    // may write, not a relative path.
    void plantedOrLooseLibrariesAreRefused_data()
    {
        // The attack column is compared as text in the test to choose the path and the
        // permissions, so a new row needs a matching branch there. The reason is looked for as a
        // part of the load error.
        QTest::addColumn<QString>("attack");
        QTest::addColumn<QString>("reason");
        QTest::newRow("planted in the working folder") << "planted"
                                                       << "liblightscribe.so: ";
        QTest::newRow("relative path") << "relative"
                                       << "liblightscribe.so is not an absolute path";
        QTest::newRow("world-writable file") << "writable file"
                                             << "liblightscribe.so is writable by others";
        QTest::newRow("world-writable folder") << "writable folder"
                                               << "is writable by others";
    }
    void plantedOrLooseLibrariesAreRefused()
    {
        QFETCH(QString, attack);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // Folder and file start out writable by the owner alone. A row then loosens one of them at
        // most, so a refusal can be traced to that one change.
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0700) == 0);
        const QString planted = dir.filePath("liblightscribe.so");
        QVERIFY(QFile::copy(SW_FAKE_LIGHTSCRIBE_FULL, planted));
        QVERIFY(QFile::setPermissions(planted, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString before = QDir::currentPath();
        // Makes the copy reachable under its bare name, which both the planted and the relative
        // row depend on.
        QDir::setCurrent(dir.path());
        if (attack == "planted")
            LSLibrary::setLibraryPathForTesting(QString());
        else if (attack == "relative")
            LSLibrary::setLibraryPathForTesting("liblightscribe.so");
        else
            LSLibrary::setLibraryPathForTesting(planted);
        // The looser mode is set after copying, since setPermissions above would otherwise take it
        // away again.
        if (attack == "writable file")
            QVERIFY(::chmod(QFile::encodeName(planted).constData(), 0666) == 0);
        if (attack == "writable folder")
            QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0777) == 0);

        // Nothing in the system's folders is not installed; the others are there and refused.
        if (attack != "planted")
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error Loading: .*"));
        // The result is kept and the working folder and path are put back before any check can
        // return early. The error text is read after the path was reset, so resetting must leave
        // lastLoadError as it was.
        const int loaded = LSLibrary::LoadLightScribeLibrary();
        QDir::setCurrent(before);
        LSLibrary::setLibraryPathForTesting(QString());
        QCOMPARE(loaded, 0);
        QVERIFY(!LSLibrary::isLoaded());
        QVERIFY2(LSLibrary::lastLoadError().contains(reason), qPrintable(LSLibrary::lastLoadError()));
        // RTLD_NOLOAD yields a handle only for a library already in the process. Null shows that
        // the copy was never left mapped, which a return value of 0 alone would not tell.
        QVERIFY(!::dlopen(QFile::encodeName(planted).constData(), RTLD_NOW | RTLD_NOLOAD));
    }

    // Loading again while loaded is a success and returns 1, like a first load. One unload is then
    // enough to end it, so the two load calls are not counted against each other.
    void loadsOnce()
    {
        QVERIFY(loadFakeLightScribe(SW_FAKE_LIGHTSCRIBE_FULL));
        QCOMPARE(LSLibrary::LoadLightScribeLibrary(), 1);
        QVERIFY(LSLibrary::isLoaded());
        LSLibrary::UnloadLightScribeLibrary();
        QVERIFY(!LSLibrary::isLoaded());
    }

    void drivesCarryTheirEnumerationIndex()
    {
        // Drive 0 fails its validation with 4114 and is left out. The other two must keep 1 and 2,
        // their places in the enumeration, and not become 0 and 1, because CreatePrinter takes the
        // enumeration index and would otherwise open the wrong drive.
        FakeLightScribeControl* fake = loadFakeLightScribe(SW_FAKE_LIGHTSCRIBE_FULL);
        QVERIFY(fake);
        fake->drives.resize(3);
        fake->drives[0].validate = 4114;
        fake->drives[1].displayName = "Second";
        fake->drives[2].displayName = "Third";
        const std::vector<LightScribeDrive> drives = validatedLightScribeDrives();
        QCOMPARE(drives.size(), size_t(2));
        QCOMPARE(drives[0].index, 1);
        QCOMPARE(drives[0].displayName, QString("Second"));
        QCOMPARE(drives[1].index, 2);
        QVERIFY(isLightScribeDevicePresent());
        // Neither building the list nor the presence check may keep a handle, the drive that
        // failed validation included.
        QCOMPARE(fake->handles(), 0);
    }

    void names_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<uint>("reportedSize");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QByteArray("HP LightScribe") << 0u << "HP LightScribe";
        // The length 7 is given because the constructor would otherwise stop at the embedded NUL.
        // The reported 8 covers the seven bytes and a terminator, yet the name ends at "abc".
        QTest::newRow("read to the first NUL") << QByteArray("abc\0def", 7) << 8u << "abc";
        // One byte is stored but 1,048,576 are reported. The name then comes back empty and no
        // exception is thrown, so a wild size costs the caller nothing but the name.
        QTest::newRow("size past the cap") << QByteArray("x") << (1u << 20) << "";
        QTest::newRow("empty") << QByteArray() << 0u << "";
    }
    void names()
    {
        QFETCH(QByteArray, stored);
        QFETCH(uint, reportedSize);
        QFETCH(QString, name);
        FakeLightScribeControl* fake = loadFakeLightScribe(SW_FAKE_LIGHTSCRIBE_FULL);
        QVERIFY(fake);
        fake->drives[0].displayName = stored.toStdString();
        fake->drives[0].displayNameSize = reportedSize;
        {
            // The inner block ends the printer's life before the last count. Inside it the count
            // of 1 is the printer itself, so the name and media queries have left nothing open;
            // after it the count must be 0.
            const LightScribe::Handle printer = LSLibrary::CreatePrinter(0);
            QCOMPARE(LSLibrary::DiscPrinter_GetPrinterDisplayName(printer), name);
            QCOMPARE(LSLibrary::DiscPrinter_GetPrinterVendorName(printer), QString("HL-DT-ST"));
            QCOMPARE(LSLibrary::DiscPrinter_GetPrinterProductName(printer), QString("DVDRAM GH22LS50"));
            const LS_MediaRecord media = LSLibrary::DiscPrinter_GetCurrentMedia(printer, 2);
            // The media record is a raw block of bytes, and the check reads the 16-bit value at
            // offset 8.
            QCOMPARE(int(*reinterpret_cast<const short*>(media.bytes + 8)), 3);
            QCOMPARE(fake->handles(), 1);
        }
        QCOMPARE(fake->handles(), 0);
    }

    void failingCalls_data()
    {
        QTest::addColumn<QByteArray>("library");
        QTest::addColumn<Call>("call");
        QTest::addColumn<int>("code");
        QTest::newRow("drive past the last")
            << QByteArray(SW_FAKE_LIGHTSCRIBE_FULL) << Call([] { LSLibrary::CreatePrinter(1); }) << 563;
        QTest::newRow("no manager entry")
            << QByteArray(SW_FAKE_LIGHTSCRIBE_NOCREATE) << Call([] { LSLibrary::CreatePrinter(0); }) << 559;
        // This build still opens a printer and a session. The missing entry is reported when
        // printing is asked for, at which point session and printer are both open and must be
        // released by the unwinding exception.
        QTest::newRow("no print entry") << QByteArray(SW_FAKE_LIGHTSCRIBE_NOPRINT) << Call([] {
            const auto session = LSLibrary::DiscPrinter_OpenPrintSession(LSLibrary::CreatePrinter(0));
            LSLibrary::DiscPrintSession_PrintDisc(session, {});
        }) << 559;
        QTest::newRow("media refused")
            << QByteArray(SW_FAKE_LIGHTSCRIBE_FULL)
            << Call([] { LSLibrary::DiscPrinter_GetCurrentMedia(LSLibrary::CreatePrinter(0), 0); }) << 4114;
    }
    void failingCalls()
    {
        QFETCH(QByteArray, library);
        QFETCH(Call, call);
        QFETCH(int, code);
        FakeLightScribeControl* fake = loadFakeLightScribe(library.constData());
        QVERIFY(fake);
        // Set for all rows, but meant for the "media refused" row, which must get the library's
        // own code back unchanged.
        fake->mediaResults = {4114};
        QCOMPARE(codeOf(call), code);
        // The calls ended by an exception, so this checks that handles opened on the way were
        // released without any explicit clean-up by the caller.
        QCOMPARE(fake->handles(), 0);
    }

    // Where CreatePrinter throws 559 for the same library, the presence check answers false, so it
    // can be asked without a try block.
    void presenceWithoutTheManagerEntry()
    {
        QVERIFY(loadFakeLightScribe(SW_FAKE_LIGHTSCRIBE_NOCREATE));
        QVERIFY(!isLightScribeDevicePresent());
    }

    void createPrinterGivesBackEnumeration()
    {
        FakeLightScribeControl* fake = loadFakeLightScribe(SW_FAKE_LIGHTSCRIBE_FULL);
        QVERIFY(fake);
        // The returned printer is a temporary dropped at the end of this statement, which is why
        // DiscPrinter_Destroy is the last call in the list. Enumeration and manager are given back
        // before that, inside CreatePrinter, so the printer outlives both.
        LSLibrary::CreatePrinter(0);
        const std::vector<std::string> expected{"DiscPrintMgr_Create",     "DiscPrintMgr_EnumDiscPrinters",
                                                "EnumDiscPrinters_Item 0", "EnumDiscPrinters_Destroy",
                                                "DiscPrintMgr_Destroy",    "DiscPrinter_Destroy"};
        QCOMPARE(fake->calls(), expected);
    }

    // A manager still held when the library is unloaded is destroyed through
    // the library later on, which stays loaded until then. (The stand-in holds
    // GNU unique symbols and is never unmapped in the release build, so a call
    // into an unloaded library cannot be shown crashing with it; the sanitizer
    // build does unmap it once the last handle goes, so the test keeps its own
    // reference while it reads the stand-in's counters.)
    void unloadWaitsForTheLastHandle()
    {
        FakeLightScribeControl* fake = loadFakeLightScribe(SW_FAKE_LIGHTSCRIBE_FULL);
        QVERIFY(fake);
        LightScribe::Handle manager = LSLibrary::DiscPrintMgr_Create();
        QVERIFY(manager);
        QCOMPARE(fake->liveHandles, 1);
        LSLibrary::UnloadLightScribeLibrary();
        QVERIFY(!LSLibrary::isLoaded());
        // RTLD_NOLOAD loads nothing itself, so a non-null result already shows that the held
        // manager kept the library in the process after the unload. The handle also counts as a
        // reference and needs the dlclose below.
        void* pinned = ::dlopen(SW_FAKE_LIGHTSCRIBE_FULL, RTLD_NOW | RTLD_NOLOAD);
        QVERIFY(pinned);
        manager.reset();
        // The counter lives in the library, so it is copied before the reference goes and compared
        // afterwards.
        const int live = fake->liveHandles;
        ::dlclose(pinned);
        QCOMPARE(live, 0);
    }
};

SW_TEST(TestLSLibrary)
#include "tst_lslibrary.moc"
