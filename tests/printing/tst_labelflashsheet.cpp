// What the print sheet's LabelFlash controls read and set through the shared
// controller: drives, disc, speed items, pass counts, and the drive a job burns.
#include "FakeScsiDrive.h"
#include "RecordingObserver.h"
#include "TestSupport.h"
#include "platform/Defaults.h"
#include "printing/CCDLabelFlashPrinting.h"
#include "printing/CLlsp.h"
#include "printing/DiscDrivePresence.h"
#include "printing/LabelFlashSheetSettings.h"

#include <functional>

namespace {

using DriveState = FakeDriveState;
using PageEdit = std::function<void(CLlsp::List&)>;

// The high byte goes first, so 7875 (0x1EC3) is stored as 0x1E, then 0xC3. Nothing is checked
// here: offset and offset + 1 must both lie inside the list.
void putWord(CLlsp::List& list, int offset, uint16_t value)
{
    list[size_t(offset)] = uint8_t(value >> 8);
    list[size_t(offset) + 1] = uint8_t(value);
}

// Offset of rotation mode m's record in the parameter list.
int modeAt(int m)
{
    // Mode 1 starts at 104, so the word at +8 in its record, which the pass count tests set, lies
    // at 112.
    return 92 + 12 * m;
}

// The state is shared between the test and the fake drive made from it, so a test can queue
// replies beforehand and read the counters after the job is done with the drive.
DriveState newDrive(const QString& location)
{
    auto state = std::make_shared<FakeScsiDrive::State>();
    state->location = location;
    return state;
}

struct SheetRig
{
    // Members are built in the order declared here: the job takes its device source from drives,
    // and settings is made from *job. Moving job below settings would dereference a pointer not
    // yet set.
    std::vector<DriveState> drives;
    std::unique_ptr<CCDLabelFlashPrinting> job;
    LabelFlashSheetSettings settings;

    explicit SheetRig(int count = 1)
        : drives(makeDrives(count)), job(std::make_unique<CCDLabelFlashPrinting>(
                                         std::make_unique<CCDLabelFlashIODriver>(sourceOf(drives)))),
          settings(*job)
    {
        job->setTiming(fastTiming());
    }
    static std::vector<DriveState> makeDrives(int count)
    {
        std::vector<DriveState> states;
        for (int i = 0; i < count; ++i)
            states.push_back(newDrive(QStringLiteral("drive-%1").arg(i)));
        return states;
    }
    // Changes the page of each fake drive, under that drive's mutex. Tests call it before
    // selectDevice, so that the page read on selection already holds the edit.
    void editPage(const PageEdit& edit)
    {
        for (const DriveState& drive : drives) {
            std::lock_guard lock(drive->mutex);
            edit(drive->page);
        }
    }
};

} // namespace

Q_DECLARE_METATYPE(PageEdit)

class TestLabelFlashSheet : public QObject
{
    Q_OBJECT
private slots:
    void defaultPageSpeeds()
    {
        SheetRig rig;
        QCOMPARE(rig.settings.deviceNames(), QStringList{QStringLiteral("PIONEER DVD-RW  DVR-XD09")});
        QVERIFY(rig.settings.selectDevice(0));
        QStringList titles;
        for (const LabelFlashSpeedItem& item : rig.settings.speedItems()) {
            QVERIFY(item.enabled);
            titles.append(item.title);
        }
        QCOMPARE(titles, (QStringList{"9000rpm/36.00x", "7875rpm/47.25x", "6750rpm/36.00x", "4500rpm/45.00x",
                                      "2250rpm/45.00x", "1125rpm/36.00x", "0225rpm/22.50x"}));
        // Row 1 of the list above, 7875rpm/47.25x, is what the unedited page has selected; the
        // quality test relies on this.
        QCOMPARE(rig.settings.selectedSpeed(), 1);
        // The listing and every query let the drive go again.
        QCOMPARE(rig.drives[0]->openNow, 0);
    }

    // A mode whose ratios cannot be read stays in its place, disabled.
    void unreadableModeListedDisabled()
    {
        SheetRig rig;
        // A zero in the word at +2 of the record is enough to make mode 2 unreadable.
        rig.editPage([](CLlsp::List& page) { putWord(page, modeAt(2) + 2, 0); });
        rig.settings.deviceNames();
        QVERIFY(rig.settings.selectDevice(0));
        const auto items = rig.settings.speedItems();
        QCOMPARE(int(items.size()), 7);
        QVERIFY(!items[2].enabled);
        // Row 2 must not take over the title of the mode after it. Row numbers double as mode
        // numbers for applySpeed, so dropping or shifting a row would send the wrong speed.
        QVERIFY(!items[2].title.contains(QStringLiteral("4500rpm")));
        QVERIFY(items[3].enabled);
        QCOMPARE(items[3].title, QStringLiteral("4500rpm/45.00x"));
    }

    void passCount_data()
    {
        QTest::addColumn<int>("modeRev");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("passes");
        // With a nonzero word at +8, that word is the base: draft takes it as it is, normal 2.5
        // times with the fraction cut (7.5 gives 7), best 4 times. A tag outside these three gives
        // 5 here.
        QTest::newRow("base 3, draft") << 3 << 1 << 0 << 3;
        QTest::newRow("base 3, normal") << 3 << 1 << 1 << 7;
        QTest::newRow("base 3, best") << 3 << 1 << 2 << 12;
        QTest::newRow("base 3, other tag") << 3 << 1 << 3 << 5;
        // 95 × 5 × 7875 / 8 / 33000 = 14.17
        QTest::newRow("sled formula, draft") << 0 << 1 << 0 << 14;
        // A zero word at +8 makes the count come from the speed instead. From 14.17, normal gives
        // 35 and best 56, again with fractions dropped.
        QTest::newRow("sled formula, normal") << 0 << 1 << 1 << 35;
        QTest::newRow("sled formula, best") << 0 << 1 << 2 << 56;
        // ×4 of 30000 wraps 16 bits when computed narrow.
        QTest::newRow("wide, saturated best") << 30000 << 1 << 2 << 65535;
        // 2.5 × 30000 is 75000, which also exceeds 16 bits, so normal saturates just as best does.
        QTest::newRow("wide, saturated normal") << 30000 << 1 << 1 << 65535;
        // 65536 cut to 16 bits would be exactly 0, and the lower limit would then turn the highest
        // request into a single pass.
        QTest::newRow("16384 × 4 is not 0") << 16384 << 1 << 2 << 65535;
        // 225 rpm gives 0.4 passes: at least one.
        QTest::newRow("slow mode, draft") << 0 << 6 << 0 << 1;
        // Best still gives 1 and not 4, so the minimum of one pass is applied after the tag's
        // factor. Raising 0.4 to 1 first would break this row.
        QTest::newRow("slow mode, best") << 0 << 6 << 2 << 1;
        QTest::newRow("no such mode") << 0 << 8 << 0 << 1;
        QTest::newRow("negative mode") << 0 << -1 << 2 << 1;
    }
    void passCount()
    {
        QFETCH(int, modeRev);
        QFETCH(int, speed);
        QFETCH(int, tag);
        QFETCH(int, passes);
        CLlsp page;
        CLlsp::List list = LLSPdefault;
        // The rows with a mode out of range leave the default list untouched. Without this check,
        // mode -1 would write at offset 88, ahead of the mode records. The list is a copy, so it
        // counts only once setList hands it to the page.
        if (speed >= 0 && speed < CLlsp::kModeCount)
            putWord(list, modeAt(speed) + 8, uint16_t(modeRev));
        page.setList(list);
        QCOMPARE(int(LabelFlashSheetSettings::passCount(page, speed, tag)), passes);
    }

    void qualitySentAndStored_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("passes");
        QTest::newRow("0") << 0 << 3;
        QTest::newRow("1") << 1 << 7;
        QTest::newRow("2") << 2 << 12;
        QTest::newRow("3") << 3 << 5;
    }
    void qualitySentAndStored()
    {
        QFETCH(int, tag);
        QFETCH(int, passes);
        SheetRig rig;
        // Mode 1 is the one selected by default, so its base of 3 must lead to the same counts as
        // the base 3 rows of passCount.
        rig.editPage([](CLlsp::List& page) { putWord(page, modeAt(1) + 8, 3); });
        rig.settings.deviceNames();
        QVERIFY(rig.settings.selectDevice(0));
        QVERIFY(rig.settings.applyQuality(rig.settings.selectedSpeed(), tag));
        // One call has three effects to check: the count in the page sent to the drive, the same
        // count in the job's settings for the burn, and the tag itself, not the count, in the
        // defaults.
        QCOMPARE(int(wordAt(lastPageSent(rig.drives[0]), 84)), passes);
        QCOMPARE(rig.job->settings().overWriteNum, unsigned(passes));
        QCOMPARE(LabelFlashSheetSettings::storedQuality(), tag);
    }

    void storedQualityDefaultsToNormal()
    {
        // The quality rows before this leave their tag in the defaults, which outlive a rig, so
        // the key has to go before the fallback can be seen.
        sw::Defaults::standard().removeObjectForKey(QStringLiteral("FTLFPrintQuality"));
        QCOMPARE(LabelFlashSheetSettings::storedQuality(), int(LabelFlashSheetSettings::Normal));
    }

    void speedSendsItsRatios()
    {
        SheetRig rig;
        rig.settings.deviceNames();
        QVERIFY(rig.settings.selectDevice(0));
        QVERIFY(rig.settings.applySpeed(3));
        const QByteArray sent = lastPageSent(rig.drives[0]);
        // Each ratio travels as numerator and denominator: 4500/1 and 45/1 are the two halves of
        // the title 4500rpm/45.00x that mode 3 shows.
        QCOMPARE(wordAt(sent, 44), uint16_t(4500));
        QCOMPARE(wordAt(sent, 46), uint16_t(1));
        QCOMPARE(wordAt(sent, 50), uint16_t(45));
        QCOMPARE(wordAt(sent, 52), uint16_t(1));
        QCOMPARE(rig.settings.selectedSpeed(), 3);
        QVERIFY(!rig.settings.applySpeed(8));
    }

    void noReadableDisc_data()
    {
        QTest::addColumn<uint8_t>("operation");
        QTest::addColumn<int>("failures");
        QTest::newRow("not ready") << uint8_t(0x00) << 1;
        QTest::newRow("table of contents") << uint8_t(0x43) << 1;
        // Selection fails only after three failed mode page reads, whereas one failure of either
        // other command is enough.
        QTest::newRow("mode page, three times") << uint8_t(0x5A) << 3;
    }
    void noReadableDisc()
    {
        QFETCH(uint8_t, operation);
        QFETCH(int, failures);
        SheetRig rig;
        rig.settings.deviceNames();
        // Sense key 2 with code 0x3A is SCSI's "medium not present". Only as many replies are
        // queued as selection uses up, so the later read meets a drive that answers normally.
        for (int i = 0; i < failures; ++i)
            rig.drives[0]->queue(operation, FakeScsiReply::checkCondition(fixedSense(2, 0x3A, 0)));
        // The failed choice still leaves the drive chosen: readDeviceInformation below succeeds
        // without another selectDevice.
        QVERIFY(!rig.settings.selectDevice(0));
        QVERIFY(!rig.settings.discPresent());
        QCOMPARE(rig.drives[0]->openNow, 0);
        // The disc put in: read again.
        QVERIFY(rig.settings.readDeviceInformation());
    }

    // A failed read that made the list go: choosing a drive lists them again.
    void forgottenDrivesFoundAgain()
    {
        SheetRig rig(2);
        QCOMPARE(rig.settings.deviceNames().size(), 2);
        // Clear empties the driver's list, so index 1 means nothing until selectDevice has listed
        // the drives again. The second drive is used so that falling back to the first would show.
        rig.job->driver().Clear();
        QVERIFY(rig.settings.selectDevice(1));
        QCOMPARE(rig.job->driver().selectedIndex(), 1);
    }

    void secondDriveChosenBurns()
    {
        SheetRig rig(2);
        RecordingObserver observer;
        rig.job->setObserver(&observer);
        rig.job->settings().outerRadius = 26.0;
        QCOMPARE(rig.settings.deviceNames().size(), 2);
        QVERIFY(rig.settings.selectDevice(1));
        QImage picture(300, 300, QImage::Format_RGB32);
        picture.fill(qRgb(128, 128, 128));
        rig.job->setImage(picture);
        rig.job->showWindow();
        // The counts below are final only once the job has ended.
        rig.job->waitUntilFinished();
        QVERIFY(observer.alerts().isEmpty());
        // 0xAA is the WRITE(12) command: none may reach the drive that was listed but not chosen.
        QCOMPARE(rig.drives[0]->count(0xAA), size_t(0));
        QVERIFY(rig.drives[1]->count(0xAA) > 0);
        QCOMPARE(rig.drives[0]->openNow, 0);
        QCOMPARE(rig.drives[1]->openNow, 0);
    }

    // Tests give the shared controller their drives; presence lets them go again.
    void sharedControllerDeviceSource()
    {
        const DriveState drive = newDrive(QStringLiteral("shared"));
        CCDLabelFlashPrinting::setDeviceSource(sourceOf({drive}));
        QVERIFY(isLabelFlashDevicePresent());
        // The presence check opens the drive once and closes it, yet the controller's device list
        // keeps its entry.
        QCOMPARE(drive->opened, 1);
        QCOMPARE(drive->openNow, 0);
        QCOMPARE(CCDLabelFlashPrinting::sharedLableFlashController().driver().deviceList().size(), 1);
        // This source is set but lists no drives. The answer must turn to false, so presence
        // cannot rest on the list kept from the previous source.
        CCDLabelFlashPrinting::setDeviceSource(sourceOf({}));
        QVERIFY(!isLabelFlashDevicePresent());
        // The source is static and would otherwise stay in force for later users of the shared
        // controller.
        CCDLabelFlashPrinting::setDeviceSource({});
    }
};

SW_TEST(TestLabelFlashSheet)
#include "tst_labelflashsheet.moc"
