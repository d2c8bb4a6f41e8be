// What the drive information window learns of a LightScribe drive through
// the stand-in host library, and what a failing step leaves behind.
#include "FakeLightScribeLoader.h"
#include "TestSupport.h"
#include "printing/CCDLightScribePrinting.h"
#include "printing/LightScribeDriveQuery.h"

#include <algorithm>

namespace {

struct LibraryRig
{
    FakeLightScribeControl* fake = nullptr;
    explicit LibraryRig(const char* library = SW_FAKE_LIGHTSCRIBE_FULL) : fake(loadFakeLightScribe(library))
    {
    }
    // Runs even when a failed check returns early from a test, so the next rig can load a
    // different variant. The library is unloaded before the path is reset.
    ~LibraryRig()
    {
        LSLibrary::UnloadLightScribeLibrary();
        LSLibrary::setLibraryPathForTesting(QString());
    }
    // The calls after the first one named `from`.
    QStringList callsFrom(const std::string& from) const
    {
        const auto calls = fake->calls();
        QStringList out;
        // The list starts with the matching call itself and keeps the order of the calls; it is
        // empty if there is no match.
        for (auto it = std::find(calls.begin(), calls.end(), from); it != calls.end(); ++it)
            out.append(QString::fromStdString(*it));
        return out;
    }
};

} // namespace

class TestLightScribeDriveQuery : public QObject
{
    Q_OBJECT
private slots:
    void namesAndMediaVersion_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("3") << 3;
        // The version is a signed short, so -2 must come out as "-2" and not as 65534.
        QTest::newRow("signed") << -2;
    }
    void namesAndMediaVersion()
    {
        QFETCH(int, version);
        LibraryRig rig;
        QVERIFY(rig.fake);
        rig.fake->drives.resize(2);
        rig.fake->drives[1].displayName = "Second Drive";
        // Only the second drive is changed, so a query that ignored its index would return the
        // wrong name and version.
        rig.fake->drives[1].mediaVersion = short(version);
        const LightScribeDriveInfo info = queryLightScribeDrive(1);
        QCOMPARE(info.displayName, QStringLiteral("Second Drive"));
        QCOMPARE(info.vendorName, QStringLiteral("HL-DT-ST"));
        QCOMPARE(info.productName, QStringLiteral("DVDRAM GH22LS50"));
        QCOMPARE(info.mediaVersion, QString::number(version));
        QCOMPARE(info.errorCode, 0);
        // The tray closed for the disc; opened by nobody.
        QCOMPARE(rig.callsFrom("EnumDiscPrinters_Item 1").filter("Tray"), QStringList{"CloseDriveTray"});
        // No library handle may stay open, whether the query succeeds or fails.
        QCOMPARE(rig.fake->handles(), 0);
    }

    void failedMediaQueryOpensTray()
    {
        LibraryRig rig;
        QVERIFY(rig.fake);
        // The names are read before the medium, so they survive this failure. The media version
        // field then carries the message for the code instead of a number.
        rig.fake->mediaResults = {4114};
        const LightScribeDriveInfo info = queryLightScribeDrive(0);
        QCOMPARE(info.displayName, QStringLiteral("LightScribe Drive"));
        QCOMPARE(info.vendorName, QStringLiteral("HL-DT-ST"));
        QCOMPARE(info.productName, QStringLiteral("DVDRAM GH22LS50"));
        QCOMPARE(info.errorCode, 4114);
        QCOMPARE(info.mediaVersion, CCDLightScribePrinting::getMessage(4114));
        // The tray has to be unlocked before it is opened, and neither call may be repeated.
        QCOMPARE(rig.callsFrom("GetCurrentMedia 0").filter("Tray"),
                 (QStringList{"UnlockDriveTray", "OpenDriveTray"}));
        QCOMPARE(rig.fake->handles(), 0);
    }

    // A step that fails leaves the fields after it empty; a failing tray changes nothing more.
    void failureBeforeTheNames()
    {
        LibraryRig rig;
        QVERIFY(rig.fake);
        // Opening the tray fails too, with 529, but the result must keep 563, the error that
        // stopped the query.
        rig.fake->openTrayResults = {529};
        const LightScribeDriveInfo info = queryLightScribeDrive(3);
        QVERIFY(info.displayName.isEmpty());
        QVERIFY(info.vendorName.isEmpty());
        QVERIFY(info.productName.isEmpty());
        QCOMPARE(info.errorCode, 563);
        QCOMPARE(info.mediaVersion, CCDLightScribePrinting::getMessage(563));
        QCOMPARE(rig.fake->handles(), 0);
    }

    void libraryWithoutManager()
    {
        LibraryRig rig(SW_FAKE_LIGHTSCRIBE_NOCREATE);
        // This variant does load, so the 559 below comes from the query's own first steps and not
        // from a library that could not be found.
        QVERIFY(rig.fake);
        const LightScribeDriveInfo info = queryLightScribeDrive(0);
        QCOMPARE(info.errorCode, 559);
        QCOMPARE(info.mediaVersion, CCDLightScribePrinting::getMessage(559));
    }
};

SW_TEST(TestLightScribeDriveQuery)
#include "tst_lightscribedrivequery.moc"
