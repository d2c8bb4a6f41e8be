// The LabelFlash print job on a scripted drive: geometry from the mode page,
// set-up failures, whole jobs, under-runs, errors, abort and quitting. Every
// ending must leave the drive stopped, out of label mode, open and released.
#include "FakeScsiDrive.h"
#include "RecordingObserver.h"
#include "TestSupport.h"
#include "printing/CCDLabelFlashPrinting.h"
#include "printing/LabelFlashGeometry.h"

#include <QImage>
#include <atomic>
#include <functional>
#include <future>
#include <set>
#include <thread>

namespace {

// The first write does not land here but one write further, at 236944 on the default page.
constexpr unsigned kLabelStart = 236935; // sector of 25 mm

using PageEdit = std::function<void(CLlsp&, CCDLabelFlashPrinting::Settings&)>;

// Stores a 16-bit value high byte first, as SCSI pages do. The offset counts from the start of the
// page list, and the byte after it must still lie inside.
void putWord(CLlsp& page, int offset, uint16_t value)
{
    CLlsp::List list = page.list();
    list[size_t(offset)] = uint8_t(value >> 8);
    list[size_t(offset) + 1] = uint8_t(value);
    page.setList(list);
}

// A print job wired to one fake drive and a recording observer, with the drive already selected
// and its mode page read. The default outer radius of 26 mm keeps a job at 251 writes, where 58 mm
// takes 8333.
struct JobRig
{
    std::shared_ptr<FakeScsiDrive::State> drive = std::make_shared<FakeScsiDrive::State>();
    RecordingObserver observer;
    // Declared last and so destroyed first, before the observer that it points to.
    std::unique_ptr<CCDLabelFlashPrinting> job;

    explicit JobRig(double outerRadius = 26.0)
    {
        // The lambda takes its own shared pointer and not this, so the state lives as long as the
        // job may look for drives.
        auto state = drive;
        job = std::make_unique<CCDLabelFlashPrinting>(std::make_unique<CCDLabelFlashIODriver>([state] {
            std::vector<std::unique_ptr<ScsiDevice>> drives;
            drives.push_back(std::make_unique<FakeScsiDrive>(state));
            return drives;
        }));
        job->setObserver(&observer);
        job->setTiming(fastTiming());
        job->settings().outerRadius = outerRadius;
        QImage picture(300, 300, QImage::Format_RGB32);
        picture.fill(qRgb(128, 128, 128));
        job->setImage(picture);
        openDrive();
    }
    // The order is fixed: list the drives, select the first, then read its mode page into GetLLS.
    // Tests that edit the page do so after this call. It has to be repeated for a second job,
    // since the end of a job releases the drive.
    void openDrive()
    {
        job->isLabelFlashDevicePrecent();
        job->selectLabelFlashDevice(0);
        job->GetLLS().GetLLSPageInfomation();
    }
    // showWindow starts the job and returns while it runs, so waitUntilFinished is needed before
    // results are read.
    void run()
    {
        job->showWindow();
        job->waitUntilFinished();
    }
    std::vector<FakeScsiDrive::Record> writes() const
    {
        std::vector<FakeScsiDrive::Record> out;
        for (const auto& record : drive->records())
            if (record.cdb[0] == 0xAA)
                out.push_back(record);
        return out;
    }
    static unsigned addressOf(const FakeScsiDrive::Record& write)
    {
        // Byte 2 of the address is left out, which holds for addresses below 2^24: 03 9D 90 gives
        // 236944.
        return unsigned(write.cdb[3]) << 16 | unsigned(write.cdb[4]) << 8 | write.cdb[5];
    }
    // The transfer count a write carries (9 blocks a write on the default page).
    static int countOf(const FakeScsiDrive::Record& write) { return int(addressOf(write) - kLabelStart) / 9; }
    // Stop (allow removal, stop), label writing off, eject (allow removal, eject), released.
    bool endedCleanly() const
    {
        const auto records = drive->records();
        // The five commands of the ending are read from the back of the log, so a shorter log has
        // to be turned away before indexing.
        if (records.size() < 5 || !drive->released)
            return false;
        const auto at = [&](size_t fromEnd) { return records[records.size() - fromEnd].cdb; };
        // at(5) is the oldest of the five. Byte 4 tells the two 1Bh commands apart, 00h for stop
        // and 02h for eject, and byte 16 of the page sent is the label writing switch, which must
        // be 0 by then.
        return at(5)[0] == 0x1E && at(4)[0] == 0x1B && at(4)[4] == 0x00 && at(3)[0] == 0x55 &&
               uint8_t(records[records.size() - 3].sent[16]) == 0 && at(2)[0] == 0x1E && at(1)[0] == 0x1B &&
               at(1)[4] == 0x02;
    }
    // Other commands, and writes for which the script returns nothing, get the fake's usual
    // answer. The script runs again when a write is repeated, so it can see one count several
    // times. Locals it captures by reference must live until the job has finished.
    void onWrite(std::function<std::optional<FakeScsiReply>(int count)> script)
    {
        std::lock_guard lock(drive->mutex);
        drive->responder = [script](const FakeScsiDrive::Record& record) -> std::optional<FakeScsiReply> {
            if (record.cdb[0] != 0xAA)
                return std::nullopt;
            return script(countOf(record));
        };
    }
};

// Title, message and buttons joined by bars, the form in which the observer notes an alert.
const QString kErrorAlert = QStringLiteral("Labelflash\u2122 Error|An internal error has occurred. Please "
                                           "restart the software application.|OK:accept");

FakeScsiReply senseReply(uint8_t key, uint8_t asc, uint8_t ascq)
{
    return FakeScsiReply::checkCondition(fixedSense(key, asc, ascq));
}

// Holds the transfer inside one write until the test lets it go.
struct Gate
{
    // open must be declared before opened, whose initialiser takes the future from it.
    std::promise<void> reached, open;
    std::shared_future<void> opened = open.get_future().share();
    // Lets one write through to the promise. A second set_value on reached would throw.
    std::atomic<bool> used{false};
};

} // namespace

Q_DECLARE_METATYPE(PageEdit)

class TestLabelFlashJob : public QObject
{
    Q_OBJECT
private slots:
    // Checks the figures worked out from the default page. They hang together: 3 writes of 9
    // blocks make 27 blocks a revolution, and at 98 frames a block that is 2646 EFM frames.
    void defaultPageGeometry()
    {
        JobRig rig(58.0);
        QVERIFY(rig.job->onCalc());
        const auto& g = rig.job->geometry();
        // An eighth of the 95 µm pitch that the job would have with micro steps off.
        QCOMPARE(g.trackStepLength, 11.875);
        QCOMPARE(g.trnsCountPerRot, 3);
        QCOMPARE(g.trnsBlks, 9u);
        QCOMPARE(g.gamma, 0.26);
        QCOMPARE(g.numEFMFrames, 2646u);
        QCOMPARE(g.drawEFMFrames, 5292u);
        QCOMPARE(g.gradMax, 12u);
        QCOMPARE(g.startSector, kLabelStart);
        // From 25 to 58 mm there are 33000 µm, and 33000 / 11.875 = 2778.9, cut down to whole
        // tracks.
        QCOMPARE(g.numTracks, 2778);
        QCOMPARE(g.width, 300);
        // Label writing was switched on in the page sent back.
        const auto records = rig.drive->records();
        QCOMPARE(records.back().cdb[0], 0x55);
        // onCalc does more than calculate: it sends the mode page back with byte 16 set, which
        // puts the drive into label mode.
        QCOMPARE(uint8_t(records.back().sent[16]), 1);
    }

    // A revolution is split into equal writes no longer than the limit. The 27 blocks of the
    // default page give 3 × 9, but 31 has no divisor from 2 to 26, so it falls to 31 writes of one
    // block.
    void primeBlockCountsSplitIntoSingleBlocks()
    {
        JobRig rig;
        // 31 blocks a revolution (factor 31 × 7875 / 4500 = 54.25) against a limit of 26.
        putWord(rig.job->GetLLS(), 92 + 12 + 4, 217); // mode 1's factor: 217/4
        rig.job->GetLLS().SetRotEncSelect(1);
        QVERIFY(rig.job->onCalc());
        QCOMPARE(rig.job->geometry().trnsBlks, 1u);
        QCOMPARE(rig.job->geometry().trnsCountPerRot, 31);
    }

    // Colours are weighted into grey before the tone curve: red gives 0.299 × 255 = 76 and blue
    // 0.114 × 255 = 29. The transparent pixel has black colour values but must come out as 255, so
    // its alpha decides.
    void greyLevels()
    {
        JobRig rig;
        QImage picture(3, 1, QImage::Format_ARGB32);
        picture.setPixel(0, 0, qRgba(255, 0, 0, 255));
        picture.setPixel(1, 0, qRgba(0, 0, 255, 255));
        picture.setPixel(2, 0, qRgba(0, 0, 0, 0)); // the hole
        rig.job->setImage(picture);
        // Has to run before gamma is read, because the tone curve belongs to the calculated
        // geometry.
        QVERIFY(rig.job->onCalc());
        const double gamma = rig.job->geometry().gamma;
        const std::vector<uint8_t> expected{GammaCorrection(76, gamma), GammaCorrection(29, gamma), 255};
        QCOMPARE(rig.job->greyPicture(), expected);
        QCOMPARE(rig.job->calcGradValue(2, 0), 12u); // white: the full level of one pass
        // Column 3 is just past the three-pixel picture and row -1 lies before it. Places outside
        // the picture get level 0 and not an error.
        QCOMPARE(rig.job->calcGradValue(3, 0), 0u);
        QCOMPARE(rig.job->calcGradValue(0, -1), 0u);
    }

    void progressShowsTheRemainingMinutes()
    {
        JobRig rig(58.0);
        double clock = 1000;
        // The job reads its time from this variable, so the test can move time forwards and
        // backwards by hand.
        rig.job->setTiming(fastTiming(&clock));
        rig.job->GetLLS().SetRotEncSelect(6); // 225 rpm: 2778 tracks take 740.8 s
        QVERIFY(rig.job->onCalc());
        rig.job->printProgressWithCurrent(1, 100); // the first report is only kept
        QVERIFY(rig.observer.progress().empty());
        rig.job->printProgressWithCurrent(2, 100);
        // Progress is scaled to 250 whatever the total: 2 of 100 gives 5.
        QCOMPARE(rig.observer.progress().back().value, 5.0);
        QCOMPARE(rig.observer.progress().back().maximum, 250.0);
        clock += 240; // counted down at half the elapsed time: 620.8 s, about 10 minutes
        rig.job->printProgressWithCurrent(3, 100);
        clock -= 480; // a clock stepped back brings no minute back: the status stays
        rig.job->printProgressWithCurrent(4, 100);
        const QStringList statuses = rig.observer.events().filter("status:");
        QCOMPARE(statuses, (QStringList{"status:Printing - 12 minutes remaining",
                                        "status:Printing - 10 minutes remaining"}));
        // Four reports make three entries, since the first was only kept. The report after the
        // clock went back still moved the bar, although it changed no status.
        QCOMPARE(rig.observer.progress().size(), size_t(3));
    }

    // A row spoils one thing and leaves the rest at values that work. The text in the last column
    // is looked for in the logged warning.
    void failedSetUp_data()
    {
        QTest::addColumn<PageEdit>("edit");
        QTest::addColumn<bool>("dropPicture");
        QTest::addColumn<QString>("reason"); // what the log names, so a row fails for its own cause
        QTest::newRow("radii outside the label area")
            << PageEdit([](CLlsp&, auto& s) { s.innerRadius = 21.9; }) << false << "radii 21.9 to 26 mm";
        // The word at 92 is the speed of mode 0, normally 9000. The mode must also be selected, or
        // the job would not look at the spoilt entry.
        QTest::newRow("speed 0") << PageEdit([](CLlsp& p, auto&) {
            putWord(p, 92, 0); // mode 0's speed ...
            p.SetRotEncSelect(0);
        }) << false << "rotation mode 0 has speed 0 and factor 36";
        QTest::newRow("factor 0") << PageEdit([](CLlsp& p, auto&) {
            putWord(p, 96, 0);
            p.SetRotEncSelect(0);
        }) << false << "rotation mode 0 has speed 9000 and factor 0";
        QTest::newRow("sled resolution 0")
            << PageEdit([](CLlsp& p, auto&) { putWord(p, 62, 0); }) << false << "the sled resolution is 0";
        QTest::newRow("sled divider 0")
            << PageEdit([](CLlsp& p, auto&) { p.SetSledDiv(0); }) << false << "the sled divider is 0";
        QTest::newRow("no passes") << PageEdit([](CLlsp&, auto& s) { s.overWriteNum = 0; }) << false
                                   << "no passes";
        QTest::newRow("no blocks per write")
            << PageEdit([](CLlsp&, auto& s) { s.writeMaxLen = 0; }) << false << "at most 0 per write";
        // Without micro steps the pitch is the full 95 µm, eight times the usual 11.875, and too
        // wide for the tone curve.
        QTest::newRow("pitch past 19.7") << PageEdit([](CLlsp&, auto& s) { s.microStep = false; }) << false
                                         << "a track pitch of 95 µm gives no tone curve";
        // The ring from 25 to 25.01 mm is 10 µm wide, less than one track of 11.875 µm, so there
        // is nothing to fill a write with.
        QTest::newRow("fewer blocks than one write")
            << PageEdit([](CLlsp&, auto& s) { s.outerRadius = 25.01; }) << false
            << "do not make one write of 9";
        QTest::newRow("no picture") << PageEdit([](CLlsp&, auto&) {}) << true << "there is no picture";
    }
    void failedSetUp()
    {
        QFETCH(PageEdit, edit);
        QFETCH(bool, dropPicture);
        QFETCH(QString, reason);
        JobRig rig;
        // The edit comes after the rig has read the page from the drive and before the job
        // calculates with it. Earlier it would be overwritten, later it would have no effect.
        edit(rig.job->GetLLS(), rig.job->settings());
        if (dropPicture)
            rig.job->setImage(QImage());
        // Registered before the run, because the warning is logged during it. The test fails if no
        // message fits, so a row that fails for another reason is noticed.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Labelflash set-up failed: .*" +
                                                              QRegularExpression::escape(reason)));
        rig.run();
        QVERIFY(!rig.job->isProgressLaunching());
        QCOMPARE(rig.writes().size(), size_t(0));
        QCOMPARE(rig.observer.alerts(), QStringList{kErrorAlert});
        // The drive is stopped, switched out of label mode and ejected even though no write was
        // sent.
        QVERIFY(rig.endedCleanly());
        QCOMPARE(rig.observer.events().last(), QString("close"));
    }

    void refusedLabelMode()
    {
        JobRig rig;
        // One refusal is queued, so it meets the mode select that switches label writing on. The
        // later one that switches it off is answered normally, which endedCleanly needs.
        rig.drive->queue(0x55, senseReply(5, 0x26, 0x00));
        rig.run();
        QCOMPARE(rig.writes().size(), size_t(0));
        QCOMPARE(rig.observer.alerts(), QStringList{kErrorAlert});
        QVERIFY(rig.endedCleanly());
    }

    void wholeDefaultLabel()
    {
        JobRig rig(58.0);
        rig.run();
        const auto writes = rig.writes();
        // 2778 tracks × 3 writes make 8334, and the job sends one fewer. Counting from 1, the last
        // write has count 8333, which fits the address checked below.
        QCOMPARE(writes.size(), size_t(8333));
        const std::vector<uint8_t> first{0xAA, 0x00, 0x00, 0x03, 0x9D, 0x90,
                                         0x00, 0x00, 0x00, 0x09, 0x00, 0x00};
        QCOMPARE(writes.front().cdb, first);
        QCOMPARE(writes.front().length, size_t(9 * 2448));
        QCOMPARE(JobRig::addressOf(writes.back()), kLabelStart + 8333u * 9);
        QVERIFY(rig.observer.alerts().isEmpty());
        QVERIFY(rig.endedCleanly());
        // Cache flushed and readiness seen before the end sequence.
        const auto ops = rig.drive->operations();
        // Counted from the back: the five commands of the ending, before them the readiness check,
        // and before that the cache flush.
        QCOMPARE(ops[ops.size() - 7], 0x35);
        QCOMPARE(ops[ops.size() - 6], 0x00);
        const auto progress = rig.observer.progress();
        // The entry before the last is the full bar; the last one is not looked at.
        QCOMPARE(progress[progress.size() - 2].maximum, 250.0);
        QCOMPARE(progress[progress.size() - 2].value, 250.0);
        QVERIFY(!progress[progress.size() - 2].indeterminate);
        QCOMPARE(rig.observer.events().first(), QString("show"));
        QVERIFY(rig.observer.events().contains("status:Preparing to print..."));
    }

    void blocksCarryTheBurntPattern()
    {
        JobRig rig;
        QImage white(300, 300, QImage::Format_RGB32);
        white.fill(Qt::white);
        rig.job->setImage(white);
        // Must be set before the run, or the records would not hold the blocks that were written.
        rig.drive->keepWriteData = true;
        rig.run();
        const QByteArray data = rig.writes().front().sent;
        QCOMPARE(data.size(), 9 * 2448);
        // White burns the full level everywhere: each 12-byte pattern is all 'T';
        // after de-interleaving every pattern byte is still 'T'.
        QCOMPARE(data.left(2352).count('T'), 2352);
        // The 96 bytes that follow the 2352 of the main data in a block carry a pattern of their
        // own, beginning with TJTJ.
        QCOMPARE(data.mid(2352, 4), QByteArray("TJTJ"));
    }

    // The script fails writes 5, 10 and 15 once each, and the list of counts shows how the job
    // goes on after each of them.
    void underRunsSkipToTheNextRevolution()
    {
        JobRig rig;
        std::set<int> failed;
        std::mutex lock;
        rig.onWrite([&](int count) -> std::optional<FakeScsiReply> {
            std::lock_guard guard(lock);
            // insert(...).second is true the first time a count is seen, so a repeated write
            // succeeds. Without that, write 15 would fail for ever.
            if (count == 5 && failed.insert(count).second)
                return senseReply(4, 0x44, 0x00); // early failures are passed over
            if ((count == 10 || count == 15) && failed.insert(count).second)
                return senseReply(3, 0x0C, 0x09);
            return std::nullopt;
        });
        rig.run();
        std::vector<int> counts;
        for (const auto& write : rig.writes())
            counts.push_back(JobRig::countOf(write));
        // 10 under-runs with 1 of 3 transfers of its revolution done: 11 and 12
        // are dropped, 13 is written; 15 closes a revolution and is written again.
        const std::vector<int> head{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14, 15, 15, 16};
        // Write 5 is passed over without a repeat: 6 follows it directly, although its sense is
        // the one that ends the job at write 20 in the endings test.
        QCOMPARE(std::vector<int>(counts.begin(), counts.begin() + 15), head);
        QCOMPARE(counts.back(), 251);
        // Of 251 writes, 11 and 12 are dropped and 15 is sent twice, which makes 250.
        QCOMPARE(counts.size(), size_t(251 - 2 + 1));
        QVERIFY(rig.observer.alerts().isEmpty());
        QVERIFY(rig.endedCleanly());
    }

    // Errors that end the job. The last column is the exact number of write commands, so a repeat
    // too many or too few is noticed.
    void endings_data()
    {
        QTest::addColumn<int>("failAt");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("asc");
        QTest::addColumn<int>("ascq");
        QTest::addColumn<int>("writes");
        QTest::newRow("hardware error at write 20") << 20 << 4 << 0x44 << 0x00 << 20;
        // Eleven writes succeed, then write 12 is tried 1001 times by the job. Each try costs the
        // driver one command plus its kLongWriteRepeats repeats.
        QTest::newRow("long write without end")
            << 12 << 2 << 0x04 << 0x08 << 11 + 1001 * (CCDLabelFlashIODriver::kLongWriteRepeats + 1);
    }
    void endings()
    {
        QFETCH(int, failAt);
        QFETCH(int, key);
        QFETCH(int, asc);
        QFETCH(int, ascq);
        QFETCH(int, writes);
        JobRig rig;
        rig.onWrite([&](int count) -> std::optional<FakeScsiReply> {
            if (count == failAt)
                return senseReply(uint8_t(key), uint8_t(asc), uint8_t(ascq));
            return std::nullopt;
        });
        rig.run();
        QCOMPARE(rig.writes().size(), size_t(writes));
        QCOMPARE(rig.observer.alerts(), QStringList{kErrorAlert});
        // After an error the cache is not flushed; the job goes straight to the ending.
        QCOMPARE(rig.drive->count(0x35), size_t(0));
        QVERIFY(rig.endedCleanly());
    }

    // The job must outlast a long write that does finish. The 40 refusals are more than the driver
    // repeats within one call, so the job has to call it again.
    void longWriteThatEnds()
    {
        JobRig rig;
        std::atomic<int> refusals{0};
        rig.onWrite([&](int count) -> std::optional<FakeScsiReply> {
            // The count is tested first, so refusals rises for write 12 alone. It is refused 40
            // times and accepted the next time, which gives 251 + 40 commands.
            if (count == 12 && refusals++ < 40)
                return senseReply(2, 0x04, 0x08);
            return std::nullopt;
        });
        rig.run();
        QCOMPARE(rig.writes().size(), size_t(251 + 40));
        QVERIFY(rig.observer.alerts().isEmpty());
        QVERIFY(rig.endedCleanly());
    }

    // All writes succeed, but the drive never reports ready afterwards. The job asks 255 times,
    // then shows the error and still runs the whole ending.
    void neverReadyDrive()
    {
        JobRig rig;
        {
            std::lock_guard lock(rig.drive->mutex);
            rig.drive->responder = [](const FakeScsiDrive::Record& record) -> std::optional<FakeScsiReply> {
                if (record.cdb[0] == 0x00)
                    return senseReply(2, 0x04, 0x01);
                return std::nullopt;
            };
        }
        rig.run();
        QCOMPARE(rig.writes().size(), size_t(251));
        QCOMPARE(rig.drive->count(0x00), size_t(255));
        QCOMPARE(rig.observer.alerts(), QStringList{kErrorAlert});
        QVERIFY(rig.endedCleanly());
    }

    // Asking whether a drive is there, twice, leaves it to other software; only
    // the job holds it, and lets it go at its end.
    void drivesAreHeldOnlyByTheJob()
    {
        JobRig rig;
        QCOMPARE(rig.drive->openNow, 0);
        QCOMPARE(rig.job->isLabelFlashDevicePrecent().size(), 1);
        QCOMPARE(rig.drive->openNow, 0);
        std::atomic<int> openWhileWriting{0};
        // A plain pointer, because the responder is stored in the state itself: a shared pointer
        // in it would keep the state alive for ever.
        FakeScsiDrive::State* state = rig.drive.get();
        {
            std::lock_guard lock(rig.drive->mutex);
            rig.drive->responder = [&openWhileWriting, state](const FakeScsiDrive::Record& record) {
                if (record.cdb[0] == 0xAA) {
                    std::lock_guard lock(state->mutex);
                    // The job's thread stores this while it burns, hence the atomic. Each write
                    // overwrites the value, so the check below sees the one from the last write.
                    openWhileWriting = state->openNow;
                }
                return std::optional<FakeScsiReply>();
            };
        }
        rig.run();
        QCOMPARE(openWhileWriting.load(), 1);
        QCOMPARE(rig.drive->openNow, 0);
        QVERIFY(rig.endedCleanly());
    }

    // The wait for the drive after the last write ends after a minute, or at Abort.
    void readyWaitIsBounded_data()
    {
        // Two ways out of the wait: 12 checks of 5 s fill the minute, or the third check brings
        // the abort. After an abort its question is the only alert, with no error added.
        QTest::addColumn<bool>("abort");
        QTest::addColumn<int>("checks");
        QTest::addColumn<QStringList>("alerts");
        QTest::newRow("a minute of 5 s checks") << false << 12 << QStringList{kErrorAlert};
        QTest::newRow("aborted at the third check")
            << true << 3 << QStringList{"Printing Alert|Abort Printing?|Yes:yes,No:no"};
    }
    void readyWaitIsBounded()
    {
        QFETCH(bool, abort);
        QFETCH(int, checks);
        QFETCH(QStringList, alerts);
        JobRig rig;
        auto clock = std::make_shared<std::atomic<double>>(0.0);
        // Keeps the fast timing and replaces just the clock, which then moves only when the
        // responder pushes it.
        DiscPrintTiming timing = fastTiming();
        timing.now = [clock] { return clock->load(); };
        rig.job->setTiming(timing);
        // Answer 1 confirms the abort; other alerts get 0.
        rig.observer.answer = [](const DiscPrintAlert& alert) {
            return alert.message == "Abort Printing?" ? 1 : 0;
        };
        CCDLabelFlashPrinting* job = rig.job.get();
        auto asked = std::make_shared<int>(0);
        {
            std::lock_guard lock(rig.drive->mutex);
            rig.drive->responder = [=](const FakeScsiDrive::Record& record) -> std::optional<FakeScsiReply> {
                if (record.cdb[0] != 0x00)
                    return std::nullopt;
                *clock = *clock + 5; // each check takes its command's whole time
                // asked rises only in the abort row. The call is made from inside the command
                // being answered, so the job has to take an abort while it is busy with the drive.
                if (abort && ++*asked == 3)
                    job->abortPrinting();
                return senseReply(2, 0x04, 0x01);
            };
        }
        rig.run();
        QCOMPARE(rig.writes().size(), size_t(251));
        QCOMPARE(int(rig.drive->count(0x00)), checks);
        QCOMPARE(rig.observer.alerts(), alerts);
        QVERIFY(rig.endedCleanly());
    }

    void abortAfterAWrite()
    {
        JobRig rig;
        rig.observer.answer = [](const DiscPrintAlert& alert) {
            return alert.message == "Abort Printing?" ? 1 : 0;
        };
        CCDLabelFlashPrinting* job = rig.job.get();
        rig.onWrite([job](int count) -> std::optional<FakeScsiReply> {
            // The abort arrives while write 30 is on its way. That write is completed and counted,
            // the question follows, and write 31 is never sent.
            if (count == 30)
                job->abortPrinting();
            return std::nullopt;
        });
        rig.run();
        QCOMPARE(rig.writes().size(), size_t(30));
        QCOMPARE(rig.observer.alerts(), QStringList{"Printing Alert|Abort Printing?|Yes:yes,No:no"});
        QVERIFY(rig.endedCleanly());

        // The next label, on the drive found again, burns whole: the abort went with its job.
        rig.onWrite([](int) { return std::nullopt; });
        // Reset by hand, or the flag left by the first job would satisfy endedCleanly for the
        // second.
        rig.drive->released = false;
        rig.openDrive();
        rig.run();
        // The log runs on over both jobs: 30 writes from the aborted one and 251 from the whole
        // one. The alert count stays at 1, so no question is asked again.
        QCOMPARE(rig.writes().size(), size_t(30 + 251));
        QCOMPARE(rig.observer.alerts().size(), 1);
        QVERIFY(rig.endedCleanly());
    }

    // isLabelFlashActivated returns 0 to stay, 1 to quit at once and 2 to quit later, when a reply
    // follows at the end of the job. In the second row the job stops after the write being held,
    // so 5 writes are logged.
    void quitting_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("waitForEnd");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("replies");
        QTest::addColumn<int>("writes");
        QTest::newRow("the user keeps the job") << 0 << false << 0 << 0 << 251;
        QTest::newRow("quit when it has ended") << 1 << false << 2 << 1 << 5;
        QTest::newRow("ended while asking") << 1 << true << 1 << 0 << 251;
    }
    void quitting()
    {
        QFETCH(int, answer);
        QFETCH(bool, waitForEnd);
        QFETCH(int, expected);
        QFETCH(int, replies);
        QFETCH(int, writes);
        JobRig rig;
        // With no job running, quitting is allowed at once and nothing is asked.
        QCOMPARE(rig.job->isLabelFlashActivated(), 1);
        Gate gate;
        rig.onWrite([&gate](int count) -> std::optional<FakeScsiReply> {
            // Holds the job inside write 5, so the queries below meet a job that is certainly
            // running. A repeat of that write would pass the gate freely.
            if (count == 5 && !gate.used.exchange(true)) {
                gate.reached.set_value();
                gate.opened.wait();
            }
            return std::nullopt;
        });
        CCDLabelFlashPrinting* job = rig.job.get();
        rig.observer.answer = [&](const DiscPrintAlert&) {
            // Lets the job finish while the question is still open. The answer then comes too late
            // to stop it, so the result is 1 and no reply follows.
            if (waitForEnd) {
                gate.open.set_value();
                while (job->isProgressLaunching())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return answer;
        };
        // run() cannot be used here: it would wait for a job that is held at the gate and never
        // return.
        rig.job->showWindow();
        gate.reached.get_future().wait();
        // The sheet's queries are refused while the job owns the drive.
        const size_t commands = rig.drive->records().size();
        QVERIFY(!rig.job->isLabelFlashDeviceReady());
        QVERIFY(!rig.job->setLabelFlashSpeed(2));
        QVERIFY(rig.job->isLabelFlashDevicePrecent().isEmpty());
        rig.job->openTray(); // an eject in the middle of the burn
        QVERIFY(!rig.job->setOverWriteNum(3));
        QCOMPARE(rig.job->settings().overWriteNum, 1u);
        QCOMPARE(rig.drive->records().size(), commands);
        QImage other(10, 10, QImage::Format_RGB32);
        // The call reports success, but the running job keeps its 300-pixel picture.
        QVERIFY(rig.job->setImage(other));
        QCOMPARE(rig.job->image().width(), 300);

        QCOMPARE(rig.job->isLabelFlashActivated(), expected);
        // In the other case the answer above has already opened the gate, and a promise may be set
        // only once.
        if (!waitForEnd)
            gate.open.set_value();
        rig.job->waitUntilFinished();
        QCOMPARE(rig.observer.count("reply:1"), replies);
        QCOMPARE(rig.writes().size(), size_t(writes));
        QVERIFY(rig.endedCleanly());
    }

    // What the sheet sets must reach both the job and the drive: the rotation mode is kept in the
    // page object and its speed is sent out.
    void speedAndPassesForTheSheet()
    {
        JobRig rig;
        QVERIFY(rig.job->setLabelFlashSpeed(3));
        QCOMPARE(rig.job->GetLLS().GetRotEncSelect(), 3);
        // The speed is a big-endian word at 44 and 45 of the drive's page. Mode 3 runs at 4500,
        // which is 1194h, so the low byte is 94h.
        QCOMPARE(rig.drive->page[44 + 1], uint8_t(4500 & 0xFF));
        QVERIFY(rig.job->setOverWriteNum(4));
        QCOMPARE(rig.job->settings().overWriteNum, 4u);
        QCOMPARE(rig.job->getOverWriteNum(1), 0);
        QVERIFY(rig.job->isLabelFlashDeviceReady());
    }

    void noDriveNoList()
    {
        // Built without the rig, so no observer, picture or timing is set. Both queries must
        // manage without them and answer with an empty list and false.
        CCDLabelFlashPrinting job(std::make_unique<CCDLabelFlashIODriver>(
            [] { return std::vector<std::unique_ptr<ScsiDevice>>{}; }));
        QVERIFY(job.isLabelFlashDevicePrecent().isEmpty());
        QVERIFY(!job.isLabelFlashDeviceReady());
    }
};

SW_TEST(TestLabelFlashJob)
#include "tst_labelflashjob.moc"
