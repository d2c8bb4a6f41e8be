// LabelFlash drive access: the command blocks and their data lengths, drive
// discovery and names, sense lines, and the SG_IO device on the machine.
#include "FakeScsiDrive.h"
#include "TestSupport.h"
#include "printing/CCDLabelFlashIODriver.h"
#include "printing/SgIoDevice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>

namespace {

using Bytes = std::vector<uint8_t>;
using Command = std::function<void(CCDLabelFlashIODriver&)>;

// Test bench of one driver over a set of fake drives. The drive states live here and not in the
// devices, so logs and queued replies last through closing and reopening. The lookup lambda
// captures this, so a Rig must stay at the address where it was built.
struct Rig
{
    std::vector<std::shared_ptr<FakeScsiDrive::State>> states;
    std::unique_ptr<CCDLabelFlashIODriver> driver;
    // Rises by one whenever the driver asks for the machine's drives, which lets a test tell a
    // cached list from a fresh look.
    int lookups = 0;

    explicit Rig(int drives = 1)
    {
        for (int i = 0; i < drives; ++i)
            states.push_back(std::make_shared<FakeScsiDrive::State>());
        driver = std::make_unique<CCDLabelFlashIODriver>([this] {
            ++lookups;
            std::vector<std::unique_ptr<ScsiDevice>> found;
            // New device objects are wrapped around the same shared states, so a device opened
            // later sees the replies queued before it existed.
            for (const auto& state : states)
                found.push_back(std::make_unique<FakeScsiDrive>(state));
            return found;
        });
    }
    // The index is not checked, so it must be below the drive count given to the constructor.
    FakeScsiDrive::State& drive(int i = 0) { return *states[size_t(i)]; }
    // A selected first drive, held as a job holds it, with the discovery commands forgotten.
    void ready()
    {
        // The order matters: listing fills the device list, selecting accepts an index of that
        // list, and holding opens the selected drive. The log is cleared last, so that what a test
        // then reads from it comes from its own commands.
        driver->InitializeScsi();
        driver->SelectDrive(0);
        driver->HoldSelectedDrive();
        std::lock_guard lock(drive().mutex);
        drive().log.clear();
    }
};

} // namespace

// QTest carries column values in QVariant, which needs these types declared as metatypes. The
// macro specialises a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(Bytes)
Q_DECLARE_METATYPE(ScsiDirection)

class TestLabelFlashDriver : public QObject
{
    Q_OBJECT
private slots:
    // A row holds a driver call, the command blocks it must send in order, the timeout they share,
    // and the data direction and length of the last block.
    void commandBlocks_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QList<Bytes>>("blocks");
        QTest::addColumn<ScsiDirection>("direction");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("timeout");
        const ScsiDirection in = ScsiDirection::FromDevice, out = ScsiDirection::ToDevice,
                            none = ScsiDirection::None;
        // Opcode 1Eh with a zero prevent field unlocks the medium. Eject and stop both send it
        // ahead of their own command, since a locked tray would not open.
        const Bytes allow{0x1E, 0, 0, 0, 0, 0};
        QTest::newRow("inquiry") << Command([](auto& d) { d.GetInquiry(); })
                                 << QList<Bytes>{{0x12, 0, 0, 0, 0x24, 0}} << in << 36 << 10000;
        // The allocation length is big-endian in bytes 7 and 8: 200 is 00C8h.
        QTest::newRow("mode sense") << Command([](auto& d) {
            d.ModeSense(0x2D, 200);
        }) << QList<Bytes>{{0x5A, 0x00, 0x2D, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC8, 0x00}}
                                    << in << 200 << 10000;
        // The page code has six bits: EDh & 3Fh leaves 2Dh, so the two top bits must not reach the
        // command block. The length 0123h shows that both length bytes are filled.
        QTest::newRow("mode sense masks the page")
            << Command([](auto& d) { d.ModeSense(0xED, 0x0123); })
            << QList<Bytes>{{0x5A, 0, 0x2D, 0, 0, 0, 0, 0x01, 0x23, 0}} << in << 0x123 << 10000;
        // 10h in byte 1 is the page format bit. The 200 bytes travel to the drive here, while mode
        // sense fetches them.
        QTest::newRow("mode select") << Command([](auto& d) { d.ModeSelect(200); })
                                     << QList<Bytes>{{0x55, 0x10, 0, 0, 0, 0, 0, 0x00, 0xC8, 0}} << out << 200
                                     << 10000;
        QTest::newRow("read toc") << Command([](auto& d) { d.ReadToc(); })
                                  << QList<Bytes>{{0x43, 0, 0x02, 0, 0, 0, 0, 0x01, 0x04, 0}} << in << 260
                                  << 10000;
        QTest::newRow("synchronize cache")
            << Command([](auto& d) { d.SynchronizeCache(); })
            << QList<Bytes>{{0x35, 0, 0, 0, 0, 0, 0, 0, 0, 0}} << none << 0 << 5000;
        QTest::newRow("test unit ready") << Command([](auto& d) { d.TestUnitReady(); })
                                         << QList<Bytes>{{0, 0, 0, 0, 0, 0}} << none << 0 << 5000;
        QTest::newRow("allow removal")
            << Command([](auto& d) { d.MediumRemoval(); }) << QList<Bytes>{allow} << none << 0 << 5000;
        // Eject and stop share opcode 1Bh and differ in byte 4: 02h sets the load/eject bit with
        // start clear, 00h just stops the disc.
        QTest::newRow("eject") << Command([](auto& d) { d.OpenTray(); })
                               << QList<Bytes>{allow, {0x1B, 0, 0, 0, 0x02, 0}} << none << 0 << 5000;
        QTest::newRow("stop") << Command([](auto& d) { d.Stop(); })
                              << QList<Bytes>{allow, {0x1B, 0, 0, 0, 0x00, 0}} << none << 0 << 5000;
        // The address is big-endian in bytes 2 to 5 and the block count in bytes 6 to 9: 12345h
        // gives 00 01 23 45, and 26 blocks give 00 00 00 1A. A block is 2448 bytes, so 63648 bytes
        // go out.
        QTest::newRow("write 26 blocks at 12345h") << Command([](auto& d) {
            RETCD ret;
            d.WriteData(0x12345, 26 * 2448, 26, ret);
        }) << QList<Bytes>{{0xAA, 0, 0, 0x01, 0x23, 0x45, 0, 0, 0x00, 0x1A, 0, 0}}
                                                   << out << 26 * 2448 << 10000;
        // 236944 is 39D90h, hence 00 03 9D 90 in the address bytes.
        QTest::newRow("write 9 blocks at the label start") << Command([](auto& d) {
            RETCD ret;
            d.WriteData(236944, 9 * 2448, 9, ret);
        }) << QList<Bytes>{{0xAA, 0, 0, 0x03, 0x9D, 0x90, 0, 0, 0x00, 0x09, 0, 0}}
                                                           << out << 9 * 2448 << 10000;
        // With no record to look at, the direction, length and timeout of this row are not
        // compared.
        QTest::newRow("close tray sends nothing")
            << Command([](auto& d) { d.CloseTray(); }) << QList<Bytes>{} << none << 0 << 0;
    }
    void commandBlocks()
    {
        QFETCH(Command, command);
        QFETCH(QList<Bytes>, blocks);
        QFETCH(ScsiDirection, direction);
        QFETCH(int, length);
        QFETCH(int, timeout);
        Rig rig;
        rig.ready();
        command(*rig.driver);
        const auto records = rig.drive().records();
        // QCOMPARE leaves the function on a mismatch, so the loop below can index records by the
        // expected blocks without running past the end.
        QCOMPARE(records.size(), size_t(blocks.size()));
        for (qsizetype i = 0; i < blocks.size(); ++i) {
            QCOMPARE(records[size_t(i)].cdb, blocks[i]);
            QCOMPARE(int(records[size_t(i)].timeout.count()), timeout);
        }
        // Direction and length are checked on the last record, because the unlock that may precede
        // it carries no data of its own interest. The guard covers the row that sends nothing.
        if (!records.empty()) {
            QCOMPARE(records.back().direction, direction);
            QCOMPARE(records.back().length, size_t(length));
        }
    }

    // The drives are listed but none is selected, so each call has to fail without a command. The
    // sense argument starts as 1, 2, 3 to show that WriteData clears it even when it sends
    // nothing.
    void commandsNeedASelectedDrive()
    {
        Rig rig;
        rig.driver->InitializeScsi();
        RETCD ret{1, 2, 3};
        QVERIFY(!rig.driver->TestUnitReady());
        QVERIFY(!rig.driver->WriteData(0, 2448, 1, ret));
        QCOMPARE(ret, RETCD{});
        QVERIFY(rig.driver->GetInquiry().isNull());
        // The log was not cleared after listing, so this also shows that discovery itself sends no
        // Test Unit Ready.
        QCOMPARE(rig.drive().count(0x00), size_t(0));
    }

    // The byte count must equal blocks × 2448 and fit the driver's buffer. In the third row the
    // two counts agree at 328032 bytes, so the buffer limit alone can refuse it.
    void writesAreWholeBlocksWithinTheBuffer_data()
    {
        QTest::addColumn<unsigned>("bytes");
        QTest::addColumn<unsigned>("blocks");
        QTest::newRow("a byte short") << 2447u << 1u;
        QTest::newRow("more bytes than blocks") << 3u * 2448 << 2u;
        QTest::newRow("past the buffer") << 134u * 2448 << 134u;
        QTest::newRow("no blocks but bytes") << 2448u << 0u;
    }
    void writesAreWholeBlocksWithinTheBuffer()
    {
        QFETCH(unsigned, bytes);
        QFETCH(unsigned, blocks);
        Rig rig;
        rig.ready();
        RETCD ret;
        QVERIFY(!rig.driver->WriteData(0x1000, bytes, blocks, ret));
        // The refusal comes before anything is sent: a rejected write must leave no write command
        // in the drive's log.
        QCOMPARE(rig.drive().count(0xAA), size_t(0));
    }

    // The replies are served to successive write commands. Once they run out the fake answers with
    // success, which is why the first row needs none and the row with two long-write replies
    // succeeds on its third write.
    void writeOutcomes_data()
    {
        QTest::addColumn<QList<FakeScsiReply>>("replies");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("writes");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("asc");
        QTest::addColumn<int>("ascq");
        // A good status with 2448 bytes left over means that one of the two blocks did not go out.
        // That counts as a failure, although there is no sense to report.
        FakeScsiReply partial;
        partial.residual = 2448;
        // The command never reached the drive. It is not repeated, so one write is logged and the
        // sense stays zero.
        FakeScsiReply lost;
        lost.delivered = false;
        // Sense 2/04/08 is "not ready, long write in progress". It is the one answer in this table
        // that makes the driver send the same write again.
        const FakeScsiReply longWrite = FakeScsiReply::checkCondition(fixedSense(2, 0x04, 0x08));
        QTest::newRow("good") << QList<FakeScsiReply>{} << true << 1 << 0 << 0 << 0;
        QTest::newRow("partial write") << QList<FakeScsiReply>{partial} << false << 1 << 0 << 0 << 0;
        QTest::newRow("transport lost") << QList<FakeScsiReply>{lost} << false << 1 << 0 << 0 << 0;
        QTest::newRow("under-run, fixed sense")
            << QList<FakeScsiReply>{FakeScsiReply::checkCondition(fixedSense(3, 0x0C, 0x09))} << false << 1
            << 3 << 0x0C << 0x09;
        // The descriptor form keeps key, ASC and ASCQ in bytes 1 to 3, the fixed form in bytes 2,
        // 12 and 13. Both must give the same three codes.
        QTest::newRow("under-run, descriptor sense")
            << QList<FakeScsiReply>{FakeScsiReply::checkCondition(descriptorSense(3, 0x0C, 0x09))} << false
            << 1 << 3 << 0x0C << 0x09;
        // Eight bytes of fixed sense reach the key in byte 2 but not the codes in bytes 12 and 13,
        // so the key 3 is kept and the codes read as zero.
        QTest::newRow("sense cut before its codes")
            << QList<FakeScsiReply>{FakeScsiReply::checkCondition({0x70, 0, 0x03, 0, 0, 0, 0, 10})} << false
            << 1 << 3 << 0 << 0;
        QTest::newRow("no sense data")
            << QList<FakeScsiReply>{FakeScsiReply::checkCondition({})} << false << 1 << 0 << 0 << 0;
        // Response code 7Fh is neither the fixed nor the descriptor form, so the 3 and 0Ch that
        // stand at the fixed positions must not be taken for codes.
        QTest::newRow("unknown sense form") << QList<FakeScsiReply>{FakeScsiReply::checkCondition(
                                                   {0x7F, 0, 3, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x0C})}
                                            << false << 1 << 0 << 0 << 0;
        QTest::newRow("long write, then done")
            << QList<FakeScsiReply>{longWrite, longWrite} << true << 3 << 0 << 0 << 0;
        // The list has to hold at least kLongWriteRepeats + 1 replies. With fewer, the fake would
        // fall back to success and the write would not fail.
        QList<FakeScsiReply> endless;
        for (int i = 0; i < 40; ++i)
            endless.append(longWrite);
        // One first attempt plus the allowed repeats, after which the driver gives up and hands
        // back the sense of the last attempt.
        QTest::newRow("long write without end")
            << endless << false << CCDLabelFlashIODriver::kLongWriteRepeats + 1 << 2 << 0x04 << 0x08;
    }
    void writeOutcomes()
    {
        QFETCH(QList<FakeScsiReply>, replies);
        QFETCH(bool, ok);
        QFETCH(int, writes);
        QFETCH(int, key);
        QFETCH(int, asc);
        QFETCH(int, ascq);
        Rig rig;
        rig.ready();
        for (const FakeScsiReply& reply : replies)
            rig.drive().queue(0xAA, reply);
        // The nines would show through if WriteData left the sense argument untouched on some
        // path, including the successful one.
        RETCD ret{9, 9, 9};
        QCOMPARE(rig.driver->WriteData(0x100, 2 * 2448, 2, ret), ok);
        QCOMPARE(rig.drive().count(0xAA), size_t(writes));
        QCOMPARE(ret, (RETCD{uint8_t(key), uint8_t(asc), uint8_t(ascq)}));
    }

    // Codes from one command must not be read as the result of the next. The steps go from a
    // failure with sense, to a failure without any, to a success, and the last two must both leave
    // zeros.
    void senseIsClearedPerCommand()
    {
        Rig rig;
        rig.ready();
        rig.drive().queue(0x00, FakeScsiReply::checkCondition(fixedSense(2, 0x3A, 0x00)));
        QVERIFY(!rig.driver->TestUnitReady());
        QCOMPARE(rig.driver->lastSense(), (RETCD{2, 0x3A, 0}));
        // A check condition with no sense bytes is the telling case: without clearing, the write
        // would report the earlier 2/3A/00, medium not present.
        FakeScsiReply bare;
        bare.status = ScsiOutcome::CheckCondition;
        rig.drive().queue(0xAA, bare);
        RETCD ret;
        QVERIFY(!rig.driver->WriteData(0, 2448, 1, ret));
        QCOMPARE(ret, RETCD{});
        QVERIFY(rig.driver->TestUnitReady());
        QCOMPARE(rig.driver->lastSense(), RETCD{});
    }

    void sendsTheBufferItWasGiven()
    {
        Rig rig;
        rig.ready();
        // Must be set before the write, so that the record holds the bytes that were sent.
        rig.drive().keepWriteData = true;
        for (int i = 0; i < 2448; ++i)
            rig.driver->sendBuffer()[i] = uint8_t(i);
        RETCD ret;
        QVERIFY(rig.driver->WriteData(7, 2448, 1, ret));
        const QByteArray sent = rig.drive().records().back().sent;
        QCOMPARE(sent.size(), 2448);
        // The pattern wraps at 256, so byte 300 must be 44, which is also what the cast on the
        // right gives.
        QCOMPARE(uint8_t(sent[300]), uint8_t(300));
    }

    // The page is accepted when the status is good and all 200 bytes came. A residual of 8 means
    // 192 bytes arrived, which is refused as a whole.
    void modeSenseLengths_data()
    {
        QTest::addColumn<int>("residual");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("ok");
        QTest::newRow("whole page") << 0 << 0 << true;
        QTest::newRow("short page") << 8 << 0 << false;
        QTest::newRow("check condition") << 0 << 2 << false;
    }
    void modeSenseLengths()
    {
        QFETCH(int, residual);
        QFETCH(int, status);
        QFETCH(bool, ok);
        Rig rig;
        rig.ready();
        FakeScsiReply reply;
        // The fake has the full default page ready in all three rows, so a failure comes from the
        // residual or the status and not from missing data.
        reply.data.assign(LLSPdefault.begin(), LLSPdefault.end());
        reply.residual = residual;
        reply.status = uint8_t(status);
        rig.drive().queue(0x5A, reply);
        uint8_t page[200] = {};
        QCOMPARE(rig.driver->GetLLSModePage(page), ok);
        // Byte 8 is the first one after the eight-byte mode header: ADh is page code 2Dh with the
        // top bit set. After a failure the caller's zeroed array must still be zero there.
        QCOMPARE(page[8], ok ? 0xAD : 0x00);
    }

    void readTocWantsAWrittenDisc()
    {
        Rig rig;
        rig.ready();
        QVERIFY(rig.driver->ReadToc());
        // 260 zero bytes arrive in full and with good status, yet ReadToc must refuse them: it
        // judges the contents and not just the transfer.
        FakeScsiReply blank;
        blank.data.assign(260, 0);
        rig.drive().queue(0x43, blank);
        QVERIFY(!rig.driver->ReadToc());
    }

    // The name is the vendor up to its first space or zero, one space, then the product up to its
    // first zero with its own spaces kept. "TDK LTD " therefore gives "TDK", and a blank vendor
    // leaves just the joining space in front.
    void inquiryNames_data()
    {
        QTest::addColumn<QByteArray>("vendor");
        QTest::addColumn<QByteArray>("product");
        QTest::addColumn<QString>("name");
        QTest::newRow("two-word vendor")
            << QByteArray("TDK LTD ") << QByteArray("DVD-RW  LF512   ") << "TDK DVD-RW  LF512   ";
        QTest::newRow("padded vendor")
            << QByteArray("PIONEER ") << QByteArray("DVD-RW  DVR-XD09") << "PIONEER DVD-RW  DVR-XD09";
        // The explicit length 8 keeps the bytes behind the embedded zeros, which a plain C string
        // would drop. "junk" must not appear in the name.
        QTest::newRow("zero ends the fields")
            << QByteArray("YAMAHA\0\0", 8) << QByteArray("CRW\0junk", 8) << "YAMAHA CRW";
        QTest::newRow("blank vendor") << QByteArray("        ") << QByteArray("X") << " X";
    }
    void inquiryNames()
    {
        QFETCH(QByteArray, vendor);
        QFETCH(QByteArray, product);
        QFETCH(QString, name);
        Rig rig;
        rig.drive().vendor = vendor;
        // Zeros fill the product up to the 16 bytes of its inquiry field. Vendor and product are
        // set before InitializeScsi, because listing is what reads them.
        rig.drive().product = product.leftJustified(16, '\0');
        const QVariantList list = rig.driver->InitializeScsi();
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0].toMap().value("User Name").toString(), name);
        QCOMPARE(list[0].toMap().value("System Name").toString(), QString());
        rig.driver->SelectDrive(0);
        // A direct inquiry builds the name in the same way as the list does.
        QCOMPARE(rig.driver->GetInquiry(), name);
    }

    void discovery()
    {
        Rig rig(3);
        // The middle drive refuses the mode page and is left out, so list indexes and drive
        // indexes part here: list entry 1 is drive 2.
        rig.drive(1).queue(0x5A, FakeScsiReply::checkCondition(fixedSense(5, 0x24, 0)));
        rig.drive(2).product = "SECOND";
        const QVariantList list = rig.driver->InitializeScsi();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[1].toMap().value("User Name").toString(), "PIONEER SECOND");
        // Listing holds no drive afterwards, usable or not: other burning software may open them.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(rig.drive(i).openNow, 0);

        // Asked again without Clear, it does not look again.
        QCOMPARE(rig.driver->InitializeScsi().size(), 2);
        QCOMPARE(rig.lookups, 1);

        rig.driver->SelectDrive(1);
        QCOMPARE(rig.driver->selectedIndex(), 1);
        // An index outside the list is ignored and the earlier selection stays, for the drive
        // count as well as for -1.
        rig.driver->SelectDrive(2); // the number of drives
        QCOMPARE(rig.driver->selectedIndex(), 1);
        rig.driver->SelectDrive(-1);
        QCOMPARE(rig.driver->selectedIndex(), 1);
        QVERIFY(rig.driver->TestUnitReady());
        // The command arriving at drive 2 shows that the selection goes by the list and not by the
        // position among all drives found.
        QCOMPARE(rig.drive(2).count(0x00), size_t(1));
        QCOMPARE(rig.drive(2).openNow, 0); // opened for that command only
        // Without a hold the driver looked the drives up again to reach the selected one, hence
        // the second lookup.
        QCOMPARE(rig.lookups, 2);

        rig.driver->Clear();
        QVERIFY(rig.drive(0).released && rig.drive(2).released);
        QCOMPARE(rig.driver->selectedIndex(), -1);
        QVERIFY(rig.driver->deviceList().isEmpty());
        QVERIFY(!rig.driver->TestUnitReady());
        rig.driver->InitializeScsi();
        // Clear drops the cached list, so listing looks again. The count is 3 and not 4 because
        // the Test Unit Ready above, with nothing selected, made no lookup.
        QCOMPARE(rig.lookups, 3);
    }

    // A job holds the selected drive, and only that one, until it is cleared; a
    // drive no longer where it was listed is not taken for it.
    void onlyAJobHoldsTheDrive()
    {
        Rig rig(2);
        rig.drive(1).product = "SECOND";
        QCOMPARE(rig.driver->InitializeScsi().size(), 2);
        rig.driver->SelectDrive(1);
        QVERIFY(rig.driver->HoldSelectedDrive());
        QVERIFY(rig.driver->TestUnitReady() && rig.driver->TestUnitReady());
        QCOMPARE(rig.drive(0).openNow, 0);
        QCOMPARE(rig.drive(1).openNow, 1);
        QCOMPARE(rig.drive(1).opened, 2); // listed, then held: not opened per command
        rig.driver->Clear();
        QCOMPARE(rig.drive(1).openNow, 0);

        // Clear also dropped the list and the selection, so both steps are needed again before the
        // next hold.
        rig.driver->InitializeScsi();
        rig.driver->SelectDrive(1);
        // The product changes after listing, so the same place now answers with another name.
        // HoldSelectedDrive compares the names, refuses, and closes what it had opened.
        rig.drive(1).product = "SWAPPED";
        // ignoreMessage has to come before the call that logs, and the test fails if the warning
        // does not appear.
        QTest::ignoreMessage(QtWarningMsg, "the Labelflash drive PIONEER SECOND is no longer there");
        QVERIFY(!rig.driver->HoldSelectedDrive());
        QCOMPARE(rig.drive(1).openNow, 0);
    }

    void noDrives()
    {
        Rig rig(0);
        QVERIFY(rig.driver->InitializeScsi().isEmpty());
        rig.driver->SelectDrive(0);
        // Index 0 equals the number of drives here, so it is out of range and the selection stays
        // at -1.
        QCOMPARE(rig.driver->selectedIndex(), -1);
    }

    // The line is made of the codes if asked for, the command's name, the key's name, a comma and
    // the text for the ASC and ASCQ pair.
    void senseLines_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("asc");
        QTest::addColumn<int>("ascq");
        QTest::addColumn<bool>("codes");
        QTest::addColumn<QString>("line");
        QTest::newRow("no medium, with codes")
            << 0x00 << 2 << 0x3A << 0x00 << true
            << "Key: $02, ASC: $3a, ASCQ: $00  Test Unit Ready Not Ready, Medium not present";
        QTest::newRow("log counter") << 0x5A << 6 << 0x5B << 0x02 << false
                                     << "Mode Sense Unit Attention, Log counter at maximum";
        QTest::newRow("under-run") << 0xAA << 3 << 0x0C << 0x09 << false
                                   << "Write (12) Medium Error, Write error - loss of streaming";
        // The driver sends 43h but has no name for it in these lines, so the line begins with the
        // key.
        QTest::newRow("unnamed command")
            << 0x43 << 5 << 0x24 << 0x00 << false << "Illegal Request, Invalid field in cdb";
        // A pair missing from the table leaves its text empty, and the comma and space stay at the
        // end.
        QTest::newRow("unlisted pair") << 0x1B << 4 << 0xEE << 0x01 << false << "Stop Unit Hardware Error, ";
        // For ASC 40h the ASCQ is a component number and goes into the text. That text is then the
        // whole line, without command, key or the codes that were asked for; 4Dh does the same
        // with its queue tag.
        QTest::newRow("diagnostic failure")
            << 0x35 << 4 << 0x40 << 0x85 << true << "Diagnostic failure on component $85";
        QTest::newRow("tagged overlap")
            << 0x55 << 11 << 0x4D << 0x1F << false << "Tagged overlapped commands, queue tag = $1f";
        QTest::newRow("last key") << 0x12 << 15 << 0x00 << 0x00 << false
                                  << "Inquiry Unknown Sense Code, No additional sense information";
        QTest::newRow("obsolete key") << 0x55 << 12 << 0x00 << 0x00 << false
                                      << "Mode Select Equal (now obsolete), No additional sense information";
    }
    void senseLines()
    {
        QFETCH(int, operation);
        QFETCH(int, key);
        QFETCH(int, asc);
        QFETCH(int, ascq);
        QFETCH(bool, codes);
        QFETCH(QString, line);
        QCOMPARE(CCDLabelFlashIODriver::senseString(uint8_t(operation),
                                                    RETCD{uint8_t(key), uint8_t(asc), uint8_t(ascq)}, codes),
                 line);
    }

    // A regular file can be opened but does not know the SG_IO request, so the system answers
    // ENOTTY. The missing file fails earlier with ENOENT. In both cases open gives back nothing
    // and the reason is in the error string.
    void sgIoOnAPlainFileFailsWithTheSystemsReason()
    {
        QTemporaryDir dir;
        QFile plain(dir.filePath("not-a-drive"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("x");
        plain.close();
        QString error;
        QVERIFY(!SgIoDevice::open(plain.fileName(), &error));
        QCOMPARE(error, plain.fileName() + ": " + QString::fromLocal8Bit(std::strerror(ENOTTY)));
        QVERIFY(!SgIoDevice::open(dir.filePath("missing"), &error));
        QVERIFY(error.endsWith(QString::fromLocal8Bit(std::strerror(ENOENT))));
    }

    void opticalDrivePaths()
    {
        QTemporaryDir sysfs, dev;
        const auto node = [&](const QString& name, const QByteArray& type) {
            QDir(sysfs.path()).mkpath(name + "/device");
            QFile file(sysfs.filePath(name + "/device/type"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(type);
        };
        // Type 5 is the SCSI device type of CD and DVD drives and 0 that of disks, so sg0 is left
        // out. The newline is part of the file, as in sysfs, and must not spoil the match.
        node("sg0", "0\n");
        node("sg1", "5\n");
        node("sg3", "5\n");
        // No sg nodes were made in the device directory, so the paths come from the sysfs names
        // and are not checked for existence.
        QCOMPARE(SgIoDevice::opticalDrivePaths(sysfs.path(), dev.path()),
                 (QStringList{dev.filePath("sg1"), dev.filePath("sg3")}));

        // With no sg entries in sysfs, the search falls back to the sr nodes in the device
        // directory.
        QTemporaryDir noOptical;
        QFile sr(dev.filePath("sr0"));
        QVERIFY(sr.open(QIODevice::WriteOnly));
        sr.close();
        QCOMPARE(SgIoDevice::opticalDrivePaths(noOptical.path(), dev.path()),
                 QStringList{dev.filePath("sr0")});
    }
};

SW_TEST(TestLabelFlashDriver)
#include "tst_labelflashdriver.moc"
