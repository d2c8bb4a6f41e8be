// The LightScribe drive information window over the stand-in host library:
// the query on its worker, OK and the spinner meanwhile, the result or the
// error's message, one query at a time, and a result that outlives its window.
#include "DialogScript.h"
#include "FakeLightScribeLoader.h"
#include "TestSupport.h"
#include "printing/CCDLightScribePrinting.h"
#include "printing/ui/CCDLightScribeDiagnosticController.h"

#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace {

struct LibraryRig
{
    FakeLightScribeControl* fake = loadFakeLightScribe(SW_FAKE_LIGHTSCRIBE_FULL);
    ~LibraryRig()
    {
        LSLibrary::UnloadLightScribeLibrary();
        LSLibrary::setLibraryPathForTesting(QString());
    }
    // Counts exact matches, argument included: "EnumDiscPrinters_Item 1" does not count calls for
    // drive 0.
    int count(const std::string& call) const
    {
        const auto calls = fake->calls();
        return int(std::count(calls.begin(), calls.end(), call));
    }
};

} // namespace

class TestLightScribeDiagnostic : public QObject
{
    Q_OBJECT
private slots:
    void showsTheDrive_data()
    {
        QTest::addColumn<int>("mediaResult");
        QTest::addColumn<QString>("mediaVersion");
        QTest::addColumn<int>("trayOpened");
        QTest::newRow("disc read") << 1 << "3" << 0;
        // On a failed media query the error's message stands in the version field and the tray is
        // opened. The expected text comes from getMessage(), so rewording a message does not break
        // this row.
        QTest::newRow("media query failed") << 4114 << CCDLightScribePrinting::getMessage(4114) << 1;
    }
    void showsTheDrive()
    {
        QFETCH(int, mediaResult);
        QFETCH(QString, mediaVersion);
        QFETCH(int, trayOpened);
        LibraryRig rig;
        QVERIFY(rig.fake);
        // Two drives with different names show that the index given to runForDrive() is the one
        // queried.
        rig.fake->drives.resize(2);
        rig.fake->drives[1].displayName = "Second Drive";
        rig.fake->mediaResults = {mediaResult};
        CCDLightScribeDiagnosticController& window =
            CCDLightScribeDiagnosticController::lightScribeDiagnostic();
        DialogScript script;
        bool busyAtFirst = false;
        // The script acts on the dialog while runForDrive() below is still blocking. The busy
        // state is read before the wait lets events run, and is kept in a flag to be checked after
        // the dialog has closed.
        script.drive(QStringLiteral("LightScribeDiagnostic"), [&](QDialog* dialog) {
            busyAtFirst = !window.okEnabled() && window.spinning() && window.drive().isEmpty();
            // QTRY_VERIFY leaves by a plain return, which a lambda returning int cannot contain,
            // so it gets a void lambda of its own.
            [&] { QTRY_VERIFY(window.okEnabled()); }();
            auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("okButton"));
            QTest::mouseClick(ok, Qt::LeftButton);
            return 0;
        });
        QWidget sheet;
        QCOMPARE(window.runForDrive(&sheet, 1), 0);
        QVERIFY(busyAtFirst);
        QVERIFY(!window.spinning());
        QVERIFY(!window.isQuerying());
        QCOMPARE(window.drive(), QStringLiteral("Second Drive"));
        QCOMPARE(window.manufacturer(), QStringLiteral("HL-DT-ST"));
        QCOMPARE(window.model(), QStringLiteral("DVDRAM GH22LS50"));
        QCOMPARE(window.mediaVersion(), mediaVersion);
        QCOMPARE(rig.count("OpenDriveTray"), trayOpened);
        // Opening the tray fetches the drive a second time, so the failed query counts two fetches
        // and the good one a single fetch.
        QCOMPARE(rig.count("EnumDiscPrinters_Item 1"), 1 + trayOpened);
        QCOMPARE(rig.fake->handles(), 0);
    }

    void noDriveOnlyStored()
    {
        LibraryRig rig;
        QVERIFY(rig.fake);
        CCDLightScribeDiagnosticController window;
        window.detectingMedia(-1);
        QVERIFY(!window.isQuerying());
        QVERIFY(window.okEnabled());
        // With index -1 not even the drive enumeration may be called.
        QVERIFY(rig.fake->calls().empty());
    }

    // A second query while one runs is ignored: one drive asked, its result shown.
    void oneQueryAtATime()
    {
        LibraryRig rig;
        QVERIFY(rig.fake);
        rig.fake->drives.resize(2);
        rig.fake->drives[1].displayName = "Second Drive";
        CCDLightScribeDiagnosticController window;
        // No events are processed between these three calls, so the first query's result cannot be
        // delivered before the other two are refused.
        window.detectingMedia(0);
        window.detectingMedia(1);
        window.startPrinting();
        QVERIFY(window.isQuerying());
        QTRY_VERIFY(window.okEnabled());
        QCOMPARE(window.drive(), QStringLiteral("LightScribe Drive"));
        QCOMPARE(rig.count("EnumDiscPrinters_Item 1"), 0);
        QCOMPARE(rig.count("EnumDiscPrinters_Item 0"), 1);
        // Escape closes only once the query has answered.
        window.show();
        // The earlier query has ended, so this one is accepted. The first Escape arrives while it
        // runs and must be ignored; the second, after the new drive's name appears, closes the
        // window.
        window.detectingMedia(1);
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(window.isVisible());
        QTRY_COMPARE(window.drive(), QStringLiteral("Second Drive"));
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }

    void resultAfterTheWindowWentIsDropped()
    {
        LibraryRig rig;
        QVERIFY(rig.fake);
        auto window = std::make_unique<CCDLightScribeDiagnosticController>();
        window->detectingMedia(0);
        window.reset(); // waits for the worker, whose result is now on its way
        // Gives a result still queued for the destroyed window its chance to arrive, which must do
        // no harm. The counts below show that the query really ran and that its handles were
        // released although nobody took the result.
        QCoreApplication::processEvents();
        QCOMPARE(rig.count("GetCurrentMedia 0"), 1);
        QCOMPARE(rig.fake->handles(), 0);
    }
};

SW_TEST(TestLightScribeDiagnostic)
#include "tst_lightscribediagnostic.moc"
