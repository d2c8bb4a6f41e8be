// The print sheet's disc-drive controls over scripted LabelFlash drives and
// the stand-in LightScribe library: the drive lists, the options a job is
// given, the alerts when no drive can print, and the results 3 and 4.
#include "DialogScript.h"
#include "FakeLightScribeLoader.h"
#include "FakeScsiDrive.h"
#include "PrintSheetScript.h"
#include "PrintingTesting.h"
#include "RecordingObserver.h"
#include "TestSupport.h"
#include "platform/Defaults.h"
#include "printing/CCDLabelFlashPrinting.h"
#include "printing/CCDLightScribePrinting.h"
#include "printing/DiscDrivePresence.h"
#include "printing/PaperFormatLookup.h"
#include "printing/ui/CCDDocumentPrinting.h"
#include "printing/ui/CCDLightScribeDiagnosticController.h"
#include "printing/ui/CCDPrintViewController.h"

#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>

using namespace printingtest;

namespace {

using DriveState = FakeDriveState;
// The id carries a trademark sign, so it is decoded from UTF-8. The paper is looked up by this
// very string, so it has to match to the letter.
const QString kLabelflash = QString::fromUtf8("Labelflash\u2122 Full Label");
// DialogScript answers the alerts by these names, and its seen() lists them under the same ones.
const QString kLabelFlashAlert = QStringLiteral("LabelFlashNotReady");
const QString kLightScribeAlert = QStringLiteral("LightScribeNotReady");
// Points to a millimetre: 117 mm comes to 117 * 72 / 25.4, about 331.65 points.
constexpr double kDriveMm = 72 / 25.4;

// Keeps the order of the rows, so a comparison checks the order of the drives as well as their
// names. A pop-up without rows gives an empty list.
QStringList itemsOf(const QComboBox* popup)
{
    QStringList items;
    for (int i = 0; i < popup->count(); ++i)
        items.append(popup->itemText(i));
    return items;
}

// Chooses a row as the user does: the pop-up's action follows.
void chooseRow(QComboBox* popup, int row)
{
    // QComboBox emits activated for a user's choice, not for setCurrentIndex, so the signal is
    // sent by hand. The row is set first, because an action that reads the current index must find
    // the new one.
    popup->setCurrentIndex(row);
    emit popup->activated(row);
}

// LabelFlash drives the shared controller finds, with a quick job clock.
struct LabelFlashRig
{
    // States shared with the fake drives: the tests change pages and replies through them, then
    // read back the commands and openings counted.
    std::vector<DriveState> drives;
    // Numbers the drives from 0, so drives[1] is "drive-1"; the distinct locations tell two
    // otherwise equal drives apart.
    explicit LabelFlashRig(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            auto state = std::make_shared<FakeScsiDrive::State>();
            state->location = QStringLiteral("drive-%1").arg(i);
            drives.push_back(state);
        }
        CCDLabelFlashPrinting::setDeviceSource(sourceOf(drives));
        // The controller is one object for the whole program, so this timing outlasts the rig. The
        // destructor puts back the device source alone.
        CCDLabelFlashPrinting::sharedLableFlashController().setTiming(fastTiming());
    }
    // Takes the rig's drives away from the shared controller, so that a later test does not find
    // them.
    ~LabelFlashRig() { CCDLabelFlashPrinting::setDeviceSource({}); }
};

struct LightScribeRig
{
    // Not owned here. The tests that set up drives through it check it for null first.
    FakeLightScribeControl* fake;
    explicit LightScribeRig(const char* path = SW_FAKE_LIGHTSCRIBE_FULL) : fake(loadFakeLightScribe(path)) {}
    ~LightScribeRig()
    {
        // Both steps are needed: without the unloading a later test would still meet this library,
        // and without the reset it would load from this path again.
        LSLibrary::UnloadLightScribeLibrary();
        LSLibrary::setLibraryPathForTesting(QString());
    }
};

// One square element, 117 mm a side. The tests pass type 25 with the Labelflash paper and type 22
// with the LightScribe ones.
std::unique_ptr<CCDDocument> driveDocument(int type)
{
    return document({{type, {117 * kDriveMm, 117 * kDriveMm}}});
}

// The sheet gets the addresses of the document and the print settings and writes to the settings,
// so both have to outlive it. The tests declare them before the sheet, and locals are destroyed in
// reverse order.
std::unique_ptr<CCDPrintViewController> sheetFor(CCDDocument* doc, sw::PrintInfo& info, const QString& paper)
{
    return std::make_unique<CCDPrintViewController>(doc, &info, PaperFormatLookup::formatWithId(paper).get(),
                                                    false);
}

// What one pass through the sheet left behind, gathered by printSheet so that the tests can check
// it after the dialog has ended.
struct SheetRun
{
    // Starts at -1, which is none of the results expected here, so an end callback that never ran
    // shows up in the comparison.
    int code = -1;
    bool openAfterPrint = false;
    // Names of the dialogs met, in order, with the sheet itself among them as "PrintingView".
    QStringList seen;
};

// Shows the sheet (answering the alerts named, in order, wherever they come)
// and presses Print; a sheet Print leaves open is cancelled.
SheetRun printSheet(CCDPrintViewController& sheet, const QStringList& alertsBefore,
                    const QStringList& alertsOnPrint, const std::function<void()>& beforePrint = {})
{
    SheetRun run;
    // The script is filled in the order the dialogs come: the early alerts, the sheet, then the
    // alerts Print raises. It has to be complete before beginSheet starts the run.
    DialogScript script;
    for (const QString& alert : alertsBefore)
        script.answer(alert, 0);
    script.drive(QStringLiteral("PrintingView"), [&](QDialog* dialog) {
        // Print's outcome is read from isVisible below, which tells an open sheet from a closed
        // one only if the dialog was shown to begin with.
        dialog->show();
        // The caller's step runs on the shown sheet with its lists filled, which is where a test
        // picks a drive or looks at the controls.
        if (beforePrint)
            beforePrint();
        sheet.Print();
        // A successful Print closes the sheet. Where no drive can print it stays up, and Cancel
        // then ends it with 0, so the run comes to an end either way.
        run.openAfterPrint = dialog->isVisible();
        if (run.openAfterPrint)
            sheet.Cancel();
        return dialog->result();
    });
    for (const QString& alert : alertsOnPrint)
        script.answer(alert, 0);
    // The callback holds a reference to the local run, so the sheet must have ended by the time
    // this function returns.
    sheet.beginSheet(nullptr, [&](int code) { run.code = code; });
    run.seen = script.seen();
    return run;
}

} // namespace

// Tests with a rig declare it first, then the document, the settings and the sheet, so the sheet
// is destroyed while its drives still exist. The LabelFlash tests look at the commands and
// openings the fake drive counted; the LightScribe ones look at the options handed out and the
// handles left open.
class TestPrintSheetDiscDrives : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before every data row too, not just once for each test function.
    void init() { startAsFirstSheet(); }

    void labelFlashDefaultPage()
    {
        LabelFlashRig rig;
        // With no quality stored the pop-up falls back to its own default, row 1, which is checked
        // below.
        sw::Defaults::standard().removeObjectForKey(QStringLiteral("FTLFPrintQuality"));
        auto doc = driveDocument(25);
        sw::PrintInfo info;
        auto sheet = sheetFor(doc.get(), info, kLabelflash);
        // No answers are queued: the script is there to show that a ready drive raises no alert.
        DialogScript quiet;
        // Becoming key fills the drive list and the pop-ups; the update then settles which
        // controls are enabled. The checks need both, in this order.
        sheet->windowDidBecomeKey();
        sheet->windowDidUpdate();
        QCOMPARE(itemsOf(outlet<QComboBox>(*sheet, "_printerList")),
                 QStringList{QStringLiteral("PIONEER DVD-RW  DVR-XD09")});
        auto* speeds = outlet<QComboBox>(*sheet, "_LFDrawingSpeedPopup");
        QCOMPARE(itemsOf(speeds),
                 (QStringList{"9000rpm/36.00x", "7875rpm/47.25x", "6750rpm/36.00x", "4500rpm/45.00x",
                              "2250rpm/45.00x", "1125rpm/36.00x", "0225rpm/22.50x"}));
        // Row 1 is 7875rpm/47.25x: the highest x figure in the list, though not the highest
        // rotation.
        QCOMPARE(speeds->currentIndex(), 1);
        QVERIFY(speeds->isEnabled());
        QVERIFY(outlet<QComboBox>(*sheet, "_LFPrintQualityPopup")->isEnabled());
        QCOMPARE(outlet<QComboBox>(*sheet, "_LFPrintQualityPopup")->currentIndex(), 1);
        // Copies do not apply to LabelFlash; with a LightScribe drive the same field is enabled.
        QVERIFY(!outlet<QSpinBox>(*sheet, "_copiesNumber")->isEnabled());
        QVERIFY(sheet->labelFlashDiscPresent());
        QVERIFY(quiet.seen().isEmpty());
    }

    void labelFlashQualitySentAndStored_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("passes");
        // The passes expected from a page that asks for at least 3, as the test sets it up: draft
        // sends that minimum itself, the other two more.
        QTest::newRow("draft") << 0 << 3;
        QTest::newRow("normal") << 1 << 7;
        QTest::newRow("best") << 2 << 12;
    }
    void labelFlashQualitySentAndStored()
    {
        QFETCH(int, row);
        QFETCH(int, passes);
        LabelFlashRig rig;
        // Rotation mode 1, the page's selection, asks for 3 passes at least.
        for (const DriveState& drive : rig.drives) {
            // The page is shared with the fake drive, so it is changed under the state's own
            // mutex.
            std::lock_guard lock(drive->mutex);
            // Bytes 112 and 113 form one number, high byte first: 0 and 3 make 3.
            drive->page[size_t(92 + 12 + 8)] = 0;
            drive->page[size_t(92 + 12 + 9)] = 3;
        }
        auto doc = driveDocument(25);
        sw::PrintInfo info;
        auto sheet = sheetFor(doc.get(), info, kLabelflash);
        sheet->windowDidBecomeKey();
        // Choosing the row is enough to send a page to the drive; Print is not pressed in this
        // test.
        chooseRow(outlet<QComboBox>(*sheet, "_LFPrintQualityPopup"), row);
        QCOMPARE(int(wordAt(lastPageSent(rig.drives[0]), 84)), passes);
        // The setting keeps the row, not the passes: "best" stores 2 while the drive is sent 12.
        QCOMPARE(int(sw::Defaults::standard().integerForKey(QStringLiteral("FTLFPrintQuality"))), row);
    }

    void labelFlashNoReadableDisc()
    {
        LabelFlashRig rig;
        // The drive itself is present and answers. Only command 0x43, which reads the disc's table
        // of contents, fails, with sense key 2 and code 0x3A: not ready, no medium. For other
        // commands nullopt leaves the reply to the fake.
        rig.drives[0]->responder = [](const FakeScsiDrive::Record& record) -> std::optional<FakeScsiReply> {
            if (record.cdb[0] == 0x43)
                return FakeScsiReply::checkCondition(fixedSense(2, 0x3A, 0));
            return std::nullopt;
        };
        auto doc = driveDocument(25);
        sw::PrintInfo info;
        auto sheet = sheetFor(doc.get(), info, kLabelflash);
        bool popupsDisabled = false;
        // Two alerts are expected, one when the drive list is first filled and one from Print,
        // which looks for a disc again.
        const SheetRun run = printSheet(*sheet, {kLabelFlashAlert}, {kLabelFlashAlert}, [&] {
            sheet->windowDidUpdate();
            popupsDisabled = !outlet<QComboBox>(*sheet, "_LFDrawingSpeedPopup")->isEnabled() &&
                             !outlet<QComboBox>(*sheet, "_LFPrintQualityPopup")->isEnabled();
        });
        QVERIFY(popupsDisabled);
        QVERIFY(run.openAfterPrint);
        // This 0 comes from the Cancel in printSheet, since Print left the sheet open.
        QCOMPARE(run.code, 0);
        QCOMPARE(run.seen, (QStringList{kLabelFlashAlert, "PrintingView", kLabelFlashAlert}));
        // A drive found without a usable disc must not stay open once the sheet is over.
        QCOMPARE(rig.drives[0]->openNow, 0);
    }

    // The drive chosen stays chosen through Print's refill, and the job burns on it.
    void labelFlashSecondDriveChosen()
    {
        LabelFlashRig rig(2);
        auto doc = driveDocument(25);
        sw::PrintInfo info;
        auto sheet = sheetFor(doc.get(), info, kLabelflash);
        const SheetRun run = printSheet(*sheet, {}, {}, [&] {
            auto* printers = outlet<QComboBox>(*sheet, "_printerList");
            QCOMPARE(printers->count(), 2);
            chooseRow(printers, 1);
        });
        QCOMPARE(run.code, int(CCDPrintViewController::PrintOnLabelFlash));
        QCOMPARE(outlet<QComboBox>(*sheet, "_printerList")->currentIndex(), 1);
        CCDLabelFlashPrinting& job = CCDLabelFlashPrinting::sharedLableFlashController();
        RecordingObserver observer;
        // The observer is a local and the job controller is not, so it is taken off again once the
        // job has finished.
        job.setObserver(&observer);
        job.settings().outerRadius = 26.0;
        QImage picture(300, 300, QImage::Format_RGB32);
        picture.fill(qRgb(128, 128, 128));
        job.setImage(picture);
        // Showing the job's window starts the burn; the wait returns when the job is done, and the
        // counts below are final only then.
        job.showWindow();
        job.waitUntilFinished();
        job.setObserver(nullptr);
        QVERIFY(observer.alerts().isEmpty());
        // 0xAA is the SCSI WRITE(12) command. None may reach the first drive, and at least one
        // must reach the second.
        QCOMPARE(rig.drives[0]->count(0xAA), size_t(0));
        QVERIFY(rig.drives[1]->count(0xAA) > 0);
    }

    // From the sheet's end with 4 to the job's end the chosen drive stays
    // open to this program, so no other one takes it between; a sheet
    // disposed of without a job lets it go.
    void labelFlashDriveHeldForTheJob_data()
    {
        QTest::addColumn<bool>("jobRuns");
        QTest::newRow("the document starts the job") << true;
        QTest::newRow("no job follows") << false;
    }
    void labelFlashDriveHeldForTheJob()
    {
        QFETCH(bool, jobRuns);
        LabelFlashRig rig;
        auto doc = driveDocument(25);
        sw::PrintInfo info;
        auto sheet = sheetFor(doc.get(), info, kLabelflash);
        const SheetRun run = printSheet(*sheet, {}, {});
        QCOMPARE(run.code, int(CCDPrintViewController::PrintOnLabelFlash));
        DriveState drive = rig.drives[0];
        // The sheet has ended but still exists, and the drive is still open through it.
        QCOMPARE(drive->openNow, 1);
        // Kept for the end of the test: an equal count there proves the drive was not closed and
        // reopened between sheet and job, which openNow alone could not show.
        const int openings = drive->opened;
        if (!jobRuns) {
            // Destroying the sheet with no job started is what closes the drive.
            sheet.reset();
            QCOMPARE(drive->openNow, 0);
            return;
        }
        // The observer and the radius are set before sheetDidEnd, because that call starts the
        // job.
        CCDLabelFlashPrinting& job = CCDLabelFlashPrinting::sharedLableFlashController();
        RecordingObserver observer;
        job.setObserver(&observer);
        job.settings().outerRadius = 26.0;
        // The document renders the element, hands it to the job, then disposes of the sheet.
        CCDDocumentPrinting::sheetDidEnd(*doc, std::move(sheet), run.code);
        job.waitUntilFinished();
        job.setObserver(nullptr);
        QVERIFY(observer.alerts().isEmpty());
        QVERIFY(drive->count(0xAA) > 0);
        // Never let go and opened again on the way.
        QCOMPARE(drive->opened, openings);
        QCOMPARE(drive->openNow, 0);
    }

    // Leaving the sheet without a LabelFlash print lets the drives go.
    void labelFlashDrivesReleased_data()
    {
        QTest::addColumn<bool>("mediaChange");
        QTest::newRow("cancelled") << false;
        QTest::newRow("media left") << true;
    }
    void labelFlashDrivesReleased()
    {
        QFETCH(bool, mediaChange);
        LabelFlashRig rig;
        auto doc = driveDocument(25);
        sw::PrintInfo info;
        auto sheet = sheetFor(doc.get(), info, kLabelflash);
        sheet->windowDidBecomeKey();
        CCDLabelFlashPrinting& controller = CCDLabelFlashPrinting::sharedLableFlashController();
        // Shows that the sheet did take the drive, so that the empty list at the end means a
        // release.
        QCOMPARE(controller.driver().deviceList().size(), 1);
        if (mediaChange) {
            // Row 0 is the paper printer. Setting the index does not run the pop-up's action, so
            // mediaTypeChange is called directly.
            outlet<QComboBox>(*sheet, "_mediaTypePopup")->setCurrentIndex(0);
            sheet->mediaTypeChange();
        } else {
            DialogScript script;
            script.drive(QStringLiteral("PrintingView"), [&](QDialog*) {
                sheet->Cancel();
                return 0;
            });
            sheet->beginSheet(nullptr, [](int) {});
        }
        // The list and the open handle are checked separately: an emptied list would not prove
        // that the device was closed.
        QVERIFY(controller.driver().deviceList().isEmpty());
        QCOMPARE(rig.drives[0]->openNow, 0);
    }

    // Drives that fail to validate are not offered; a job gets the chosen
    // drive's place in the library's enumeration.
    void lightScribeValidatedDrives()
    {
        LightScribeRig rig;
        // Ends the test here if the library did not load, before the pointer is used.
        QVERIFY(rig.fake);
        rig.fake->drives.resize(3);
        rig.fake->drives[0].displayName = "First";
        rig.fake->drives[1].displayName = "Broken";
        // This result makes the drive fail validation, so it is left out of the pop-up but keeps
        // its place in the library's enumeration.
        rig.fake->drives[1].validate = 529;
        rig.fake->drives[2].displayName = "Third";
        auto doc = driveDocument(22);
        sw::PrintInfo info;
        auto sheet = sheetFor(doc.get(), info, QStringLiteral("LightScribe Full Label"));
        const SheetRun run = printSheet(*sheet, {}, {}, [&] {
            auto* printers = outlet<QComboBox>(*sheet, "_printerList");
            QCOMPARE(itemsOf(printers), (QStringList{"First", "Third"}));
            chooseRow(printers, 1);
            sheet->windowDidUpdate();
            QVERIFY(outlet<QSpinBox>(*sheet, "_copiesNumber")->isEnabled());
            QVERIFY(!outlet<QComboBox>(*sheet, "_LFDrawingSpeedPopup")->isEnabled());
        });
        QCOMPARE(run.code, int(CCDPrintViewController::PrintOnLightScribe));
        // Row 1 of the pop-up is "Third", which the library enumerates as 2 because "Broken" sits
        // between. Passing the row itself would pick the broken drive.
        QCOMPARE(sheet->lightScribeOptions()._driveIndex, 2);
        // Every library handle taken while listing and validating has been given back.
        QCOMPARE(rig.fake->handles(), 0);
    }

    // The drive information window queries the chosen drive by its enumeration index.
    void lightScribeDriveInformation()
    {
        LightScribeRig rig;
        QVERIFY(rig.fake);
        rig.fake->drives.resize(3);
        rig.fake->drives[1].validate = 529;
        rig.fake->drives[2].displayName = "Third";
        auto doc = driveDocument(22);
        sw::PrintInfo info;
        auto sheet = sheetFor(doc.get(), info, QStringLiteral("LightScribe Full Label"));
        sheet->windowDidBecomeKey();
        // With drive 1 left out, row 1 is the drive enumerated as 2.
        chooseRow(outlet<QComboBox>(*sheet, "_printerList"), 1);
        CCDLightScribeDiagnosticController& window =
            CCDLightScribeDiagnosticController::lightScribeDiagnostic();
        DialogScript script;
        // Queued before the click, because the window opens from within it and needs something to
        // close it.
        script.drive(QStringLiteral("LightScribeDiagnostic"), [&](QDialog*) {
            // QTRY_VERIFY leaves its function with a plain return when it fails, which a lambda
            // returning int cannot do; the inner lambda returns nothing. The wait runs the event
            // loop until the window enables OK.
            [&] { QTRY_VERIFY(window.okEnabled()); }();
            window.close();
            return 0;
        });
        // Brings the controls up to date first, since a click on a disabled button does nothing.
        sheet->windowDidUpdate();
        QTest::mouseClick(outlet<QPushButton>(*sheet, "_lightScribeDiagnosticButton"), Qt::LeftButton);
        QVERIFY(script.finished());
        QCOMPARE(window.drive(), QStringLiteral("Third"));
        QCOMPARE(rig.fake->handles(), 0);
    }

    void lightScribeOptions_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<int>("contrast");
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("labelMode");
        QTest::addColumn<int>("quality");
        // Contrast and quality run in opposite directions: pop-up row 0 gives quality 2, row 1
        // gives 1 and row 2 gives 0. The copies include both ends of the range, 1 and 99.
        QTest::newRow("full, lightest") << "LightScribe Full Label" << 0 << 1 << 0 << 2;
        QTest::newRow("title, normal") << "LightScribe Title Label" << 1 << 3 << 1 << 1;
        QTest::newRow("content, darkest") << "LightScribe Content Label" << 2 << 99 << 2 << 0;
    }
    void lightScribeOptions()
    {
        QFETCH(QString, paper);
        QFETCH(int, contrast);
        QFETCH(int, copies);
        QFETCH(int, labelMode);
        QFETCH(int, quality);
        LightScribeRig rig;
        QVERIFY(rig.fake);
        auto doc = driveDocument(22);
        sw::PrintInfo info;
        auto sheet = sheetFor(doc.get(), info, paper);
        sheet->windowDidBecomeKey();
        chooseRow(outlet<QComboBox>(*sheet, "_qualityPopup"), contrast);
        outlet<QSpinBox>(*sheet, "_copiesNumber")->setValue(copies);
        // The options are read from the controls as they stand, without Print.
        const LSPrintOptions options = sheet->lightScribeOptions();
        QCOMPARE(options._driveIndex, 0);
        QCOMPARE(options._labelMode, labelMode);
        QCOMPARE(options._quality, quality);
        QCOMPARE(options._optimizationLevel, 0);
        QCOMPARE(options._copiesNumber, copies);
        QCOMPARE(int(sw::Defaults::standard().integerForKey(QStringLiteral("ContrastLevel"))), contrast);
        // The next sheet starts on the contrast chosen.
        auto next = sheetFor(doc.get(), info, paper);
        // Read right after construction, so the stored contrast is restored before the sheet is
        // first shown.
        QCOMPARE(outlet<QComboBox>(*next, "_qualityPopup")->currentIndex(), contrast);
    }

    // The copies field holds no value outside its stepper's range.
    void copiesHeldToRange_data()
    {
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("held");
        QTest::newRow("zero") << 0 << 1;
        QTest::newRow("negative") << -5 << 1;
        QTest::newRow("too many") << 1000 << 99;
    }
    void copiesHeldToRange()
    {
        QFETCH(int, typed);
        QFETCH(int, held);
        auto doc = driveDocument(22);
        sw::PrintInfo info;
        auto sheet = sheetFor(doc.get(), info, QStringLiteral("LightScribe Full Label"));
        // QSpinBox::setValue brings a value outside its range to the nearest end, so -5 becomes 1
        // and 1000 becomes 99.
        outlet<QSpinBox>(*sheet, "_copiesNumber")->setValue(typed);
        QCOMPARE(sheet->lightScribeOptions()._copiesNumber, held);
    }

    void lightScribeWithoutDrives_data()
    {
        QTest::addColumn<QString>("library");
        // Two ways to end up without drives: a library that cannot be loaded, and one that loads
        // but gives no print manager.
        QTest::newRow("no library") << "/nonexistent/liblightscribe.so.1";
        QTest::newRow("no print manager") << SW_FAKE_LIGHTSCRIBE_NOCREATE;
    }
    void lightScribeWithoutDrives()
    {
        QFETCH(QString, library);
        // The bytes behind constData() last until the end of this declaration, so the loader has
        // to be done with the pointer by then. The fake is not used in this test.
        LightScribeRig rig(library.toUtf8().constData());
        QVERIFY(!isLightScribeDevicePresent());
        auto doc = driveDocument(22);
        sw::PrintInfo info;
        auto sheet = sheetFor(doc.get(), info, QStringLiteral("LightScribe Full Label"));
        DialogScript script;
        // One answer for the first showing and one for Print; finished() below confirms that both
        // alerts came.
        script.answer(kLightScribeAlert, 0);
        script.answer(kLightScribeAlert, 0);
        sheet->windowDidBecomeKey();
        QCOMPARE(outlet<QComboBox>(*sheet, "_printerList")->count(), 0);
        QCOMPARE(script.alerts().size(), 1);
        const sw::AlertRequest alert = script.alerts().first();
        QVERIFY(alert.messageText.startsWith(
            QStringLiteral("LightScribe device is not ready to print. Please check the following:\n\n- The "
                           "device is switched on;")));
        QVERIFY(alert.messageText.endsWith(QStringLiteral("can be found on the install CD or\n") +
                                           CCDPrintViewController::lightScribeSupportAddress()));
        QCOMPARE(alert.buttons, sw::AlertButton::ok());
        // Print finds no drive again and leaves the sheet as it is.
        sheet->Print();
        QVERIFY(script.finished());
        sheet->windowDidUpdate();
        // Without a drive there is nothing to make copies on, so the field is disabled.
        QVERIFY(!outlet<QSpinBox>(*sheet, "_copiesNumber")->isEnabled());
    }
};

SW_TEST(TestPrintSheetDiscDrives)
#include "tst_printsheetdiscdrives.moc"
