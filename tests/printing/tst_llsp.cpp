// The LabelFlash mode page: defaults, fractions, flag pairs, rotation modes,
// and reading and writing it through a drive.
#include "FakeScsiDrive.h"
#include "TestSupport.h"
#include "printing/CCDLabelFlashIODriver.h"
#include "printing/CLlsp.h"

#include <functional>

namespace {

// Numbers in the list are 16 bits, high byte first: bytes 0x00 0xC6 give 198. The offset is that
// of the high byte, and offset + 1 must still lie in the list.
uint16_t wordAt(const CLlsp::List& list, int offset)
{
    return uint16_t(list[size_t(offset)] << 8 | list[size_t(offset) + 1]);
}

// The drive is made inside the driver, but its state is shared, so a test can go on queueing
// replies and reading the sent commands. Replies are queued after this returns, so that opening
// the drive cannot use them up.
std::unique_ptr<CCDLabelFlashIODriver> driverWith(const std::shared_ptr<FakeScsiDrive::State>& state)
{
    auto driver = std::make_unique<CCDLabelFlashIODriver>([state] {
        std::vector<std::unique_ptr<ScsiDevice>> drives;
        drives.push_back(std::make_unique<FakeScsiDrive>(state));
        return drives;
    });
    // The drives must be listed before one can be selected by index.
    driver->InitializeScsi();
    driver->SelectDrive(0);
    return driver;
}

using Getter = std::function<double(const CLlsp&)>;
using Setter = std::function<bool(CLlsp&, double)>;

} // namespace

// Qt Test can hold only registered types in its columns. The macro has to stand at global scope,
// so it follows the unnamed namespace.
Q_DECLARE_METATYPE(Getter)
Q_DECLARE_METATYPE(Setter)

class TestLlsp : public QObject
{
    Q_OBJECT
private slots:
    // The getters return flags, whole numbers and fractions; wrapping them as Getter turns the
    // results into double, so one comparison serves for the whole table.
    void defaults_data()
    {
        QTest::addColumn<Getter>("get");
        QTest::addColumn<double>("expected");
        QTest::newRow("rotation mode") << Getter([](const CLlsp& p) { return p.GetRotEncSelect(); }) << 1.0;
        QTest::newRow("sled resolution") << Getter([](const CLlsp& p) { return p.GetSledRes(); }) << 95.0;
        QTest::newRow("sled divider on")
            << Getter([](const CLlsp& p) { return p.GetEnableSledDiv(); }) << 0.0;
        QTest::newRow("even") << Getter([](const CLlsp& p) { return p.GetEven(); }) << 1.0;
        QTest::newRow("negative") << Getter([](const CLlsp& p) { return p.GetNega(); }) << 0.0;
        QTest::newRow("passes") << Getter([](const CLlsp& p) { return p.GetOverWriteNum(); }) << 16.0;
        QTest::newRow("peak power") << Getter([](const CLlsp& p) { return p.GetPeakPower(); }) << 42.0;
        QTest::newRow("read power") << Getter([](const CLlsp& p) { return p.GetReadPower(); }) << 1.4;
        QTest::newRow("bottom power") << Getter([](const CLlsp& p) { return p.GetBottomPower(); }) << 1.4;
        QTest::newRow("swing frequency") << Getter([](const CLlsp& p) { return p.GetSwingFreq(); }) << 100.0;
        QTest::newRow("swing amplitude") << Getter([](const CLlsp& p) { return p.GetSwingAmp(); }) << 200.0;
        QTest::newRow("sled divider") << Getter([](const CLlsp& p) { return p.GetSledDiv(); }) << 8.0;
        QTest::newRow("default divider") << Getter([](const CLlsp& p) { return p.GetSledDiv_Def(); }) << 8.0;
        QTest::newRow("blocks per write")
            << Getter([](const CLlsp& p) { return p.GetBytePerWrite(); }) << 214.0;
        QTest::newRow("modes") << Getter([](const CLlsp& p) { return p.GetSpindleModeNumber(); }) << 7.0;
        QTest::newRow("diode type") << Getter([](const CLlsp& p) { return p.GetLdType(); }) << 1.0;
        QTest::newRow("read power on") << Getter([](const CLlsp& p) { return p.GetEnableRPower(); }) << 0.0;
        QTest::newRow("swing amplitude on")
            << Getter([](const CLlsp& p) { return p.GetEnableSwAMP(); }) << 0.0;
        QTest::newRow("DRPP") << Getter([](const CLlsp& p) { return p.GetDRPP(); }) << 1.0;
        QTest::newRow("CRPV") << Getter([](const CLlsp& p) { return p.GetCRPV(); }) << 0.0;
        QTest::newRow("mode 3 passes") << Getter([](const CLlsp& p) { return p.GetModeRev(3); }) << 0.0;
    }
    void defaults()
    {
        QFETCH(Getter, get);
        QFETCH(double, expected);
        CLlsp page;
        // A new page is filled with zeros, so the defaults have to be loaded before they can be
        // read back.
        page.setList(LLSPdefault);
        QCOMPARE(get(page), expected);
    }

    void defaultListHeader()
    {
        // The length leaves out its own two bytes: the list has 200, so 198 is stored.
        QCOMPARE(wordAt(LLSPdefault, 0), 198);
        // 0xAD is page code 0x2D with the top bit, 0x80, set; GetPageCode gives the code without
        // that bit.
        QCOMPARE(LLSPdefault[8], 0xAD);
        // The page length counts what follows the 8-byte list header and the page's own first two
        // bytes: 200 − 8 − 2 = 190.
        QCOMPARE(LLSPdefault[9], 190);
        QCOMPARE(CLlsp().GetPageCode(), 0x2D);
        QCOMPARE(CLlsp().list(), CLlsp::List{});
    }

    void spindleModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("read");
        QTest::addColumn<double>("speed");
        QTest::addColumn<double>("factor");
        QTest::newRow("0") << 0 << true << 9000.0 << 36.0;
        QTest::newRow("1") << 1 << true << 7875.0 << 47.25;
        QTest::newRow("6") << 6 << true << 225.0 << 22.5;
        // A mode that is empty or out of range returns false but still fills in both values, with
        // 4500 and 45. In spindleModes they start at 0, so leaving them untouched would be
        // noticed.
        QTest::newRow("7 is empty") << 7 << false << 4500.0 << 45.0;
        QTest::newRow("8 does not exist") << 8 << false << 4500.0 << 45.0;
        QTest::newRow("negative") << -1 << false << 4500.0 << 45.0;
    }
    void spindleModes()
    {
        QFETCH(int, mode);
        QFETCH(bool, read);
        QFETCH(double, speed);
        QFETCH(double, factor);
        CLlsp page;
        page.setList(LLSPdefault);
        double s = 0, f = 0;
        QCOMPARE(page.GetSpindleModeParam(mode, &s, &f), read);
        QCOMPARE(s, speed);
        QCOMPARE(f, factor);
    }

    // A value is stored as two 16-bit words, numerator and denominator, in lowest terms: 47.25 is
    // 4725/100 and becomes 189/4. In the refused rows the expected words are the defaults, since a
    // refused value must change nothing.
    void fractions_data()
    {
        QTest::addColumn<Setter>("set");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("num");
        QTest::addColumn<int>("den");
        const Setter read = [](CLlsp& p, double v) { return p.SetReadPower(v); };
        QTest::newRow("spindle 7875") << Setter([](CLlsp& p, double v) { return p.SetSpindleRev(v); })
                                      << 7875.0 << 44 << true << 7875 << 1;
        QTest::newRow("read 1.4") << read << 1.4 << 28 << true << 7 << 5;
        // As a double, 0.29 × 100 falls just below 29 and is cut to 28, so 28/100 is stored as
        // 7/25.
        QTest::newRow("read 0.29 truncated") << read << 0.29 << 28 << true << 7 << 25;
        QTest::newRow("read 0") << read << 0.0 << 28 << true << 0 << 1;
        QTest::newRow("peak 42") << Setter([](CLlsp& p, double v) { return p.SetPeakPower(v); }) << 42.0 << 36
                                 << true << 42 << 1;
        QTest::newRow("factor 47.25")
            << Setter([](CLlsp& p, double v) { return p.SetEncMag(v); }) << 47.25 << 50 << true << 189 << 4;
        QTest::newRow("swing 9000") << Setter([](CLlsp& p, double v) { return p.SetSwingAmp(v); }) << 9000.0
                                    << 76 << true << 9000 << 1;
        QTest::newRow("numerator past 16 bits") << read << 70000.5 << 28 << false << 7 << 5;
        // The value itself would fit, but as a fraction it is 900001/100, which cannot be reduced,
        // and the numerator exceeds 65535.
        QTest::newRow("spindle 9000.01") << Setter([](CLlsp& p, double v) { return p.SetSpindleRev(v); })
                                         << 9000.01 << 44 << false << 7875 << 1;
        QTest::newRow("negative") << read << -1.4 << 28 << false << 7 << 5;
        QTest::newRow("not a number") << read << std::nan("") << 28 << false << 7 << 5;
    }
    void fractions()
    {
        QFETCH(Setter, set);
        QFETCH(double, value);
        QFETCH(int, offset);
        QFETCH(bool, accepted);
        QFETCH(int, num);
        QFETCH(int, den);
        CLlsp page;
        page.setList(LLSPdefault);
        QCOMPARE(set(page, value), accepted);
        QCOMPARE(int(wordAt(page.list(), offset)), num);
        QCOMPARE(int(wordAt(page.list(), offset + 2)), den);
    }

    void ratioSettersEnableTheirQuantity()
    {
        CLlsp page;
        page.setList(LLSPdefault);
        page.SetReadPower(2);
        QVERIFY(page.GetEnableRPower());
        // Setting one power switches on that power alone.
        QVERIFY(!page.GetEnableBPower());
        page.SetSwingFreq(50);
        QVERIFY(page.GetEnableSwFRQ());
        page.SetSledDiv(4);
        QVERIFY(page.GetEnableSledDiv());
        QCOMPARE(page.GetSledDiv(), 4);
        page.SetEnableSledDiv(false);
        // A flag takes two bits, and off is stored as both bits set, not as zero.
        QCOMPARE(page.list()[14] & 0x0C, 0x0C);
    }

    void zeroDenominatorReadsZero()
    {
        CLlsp::List list = LLSPdefault;
        // Peak power has its numerator at 36 and its denominator at 38, so this turns 42/1 into
        // 42/0. The getter must answer 0 and not divide.
        list[39] = 0; // peak power denominator low byte (was 1)
        CLlsp page;
        page.setList(list);
        QCOMPARE(page.GetPeakPower(), 0.0);
    }

    void singleFields()
    {
        CLlsp page;
        page.setList(LLSPdefault);
        // The type fills the low four bits: 0xA7 is cut to 7. The high four bits belong to the
        // list and survive, as 0xF1 becoming 0xF3 shows below.
        page.SetLdType(0xA7);
        QCOMPARE(page.list()[11], 0x07);
        CLlsp::List high = LLSPdefault;
        high[11] = 0xF1;
        page.setList(high);
        page.SetLdType(3);
        QCOMPARE(page.list()[11], 0xF3);
        page.SetEven(false);
        QVERIFY(!page.GetEven());
        QCOMPARE(page.list()[19] & 3, 1);
        page.SetNega(true);
        QVERIFY(page.GetNega());
        QVERIFY(!page.GetEven());
        page.SetWriteSelect(true);
        QCOMPARE(page.list()[16], 1);
        page.SetOverWriteNum(3);
        QCOMPARE(page.GetOverWriteNum(), 3);
    }

    void rotationSelect()
    {
        CLlsp page;
        page.setList(LLSPdefault);
        // Selecting a mode makes its speed and factor the current ones, and the getter finds the
        // mode again by comparing them with the table.
        page.SetRotEncSelect(3);
        QCOMPARE(page.GetRotEncSelect(), 3);
        double speed = 0, factor = 0;
        page.GetSpindleModeParam(page.GetRotEncSelect(), &speed, &factor);
        QCOMPARE(speed, 4500.0);
        // Mode 7 (all zero) matches nothing among 0 to 6.
        page.SetRotEncSelect(7);
        QCOMPARE(page.GetRotEncSelect(), 0);
        // A speed set by hand matches no mode either, so 0 can mean mode 0 or no match.
        QVERIFY(page.SetSpindleRev(1234));
        QCOMPARE(page.GetRotEncSelect(), 0);
    }

    void readsThroughTheDrive()
    {
        auto state = std::make_shared<FakeScsiDrive::State>();
        state->page[84 + 1] = 5; // the drive's own pass count
        auto driver = driverWith(state);
        // Sense key 2 with 04/01 means the drive is still becoming ready. Two such failures are
        // outlasted by the third try, which reads the drive's own page.
        const FakeScsiReply failed = FakeScsiReply::checkCondition(fixedSense(2, 0x04, 0x01));
        state->queue(0x5A, failed);
        state->queue(0x5A, failed);
        CLlsp page(driver.get());
        QVERIFY(page.GetLLSPageInfomation());
        QCOMPARE(page.GetOverWriteNum(), 5);

        // Three failures use up the tries. The 9 set here differs from the drive's 5, which shows
        // that a failed read leaves the page as it was.
        for (int i = 0; i < 3; ++i)
            state->queue(0x5A, failed);
        page.SetOverWriteNum(9);
        QVERIFY(!page.GetLLSPageInfomation());
        QCOMPARE(page.GetOverWriteNum(), 9);
    }

    void refusesShortOrForeignPages_data()
    {
        QTest::addColumn<int>("residual");
        QTest::addColumn<int>("pageByte");
        // With a residual of 10, just 190 of the 200 bytes arrived, so the page is incomplete even
        // though the command succeeded.
        QTest::newRow("short answer") << 10 << 0xAD;
        QTest::newRow("another page") << 0 << 0x2A;
    }
    void refusesShortOrForeignPages()
    {
        QFETCH(int, residual);
        QFETCH(int, pageByte);
        auto state = std::make_shared<FakeScsiDrive::State>();
        auto driver = driverWith(state);
        FakeScsiReply reply;
        reply.data.assign(LLSPdefault.begin(), LLSPdefault.end());
        reply.data[8] = uint8_t(pageByte);
        // The reply carries 2 passes against the default 16, so accepting a refused page would
        // show in the last check.
        reply.data[85] = 2;
        reply.residual = residual;
        // One bad reply for each of the three tries; with fewer, a later try would get the fake's
        // ordinary page.
        for (int i = 0; i < 3; ++i)
            state->queue(0x5A, reply);
        CLlsp page(driver.get());
        page.setList(LLSPdefault);
        QVERIFY(!page.GetLLSPageInfomation());
        QCOMPARE(page.GetOverWriteNum(), 16);
    }

    void writesTheWholeList()
    {
        auto state = std::make_shared<FakeScsiDrive::State>();
        auto driver = driverWith(state);
        CLlsp page(driver.get());
        page.setList(LLSPdefault);
        page.SetWriteSelect(true);
        QVERIFY(page.SetLLSPageInfomation());
        // The write must be the last command sent: 0x55 is MODE SELECT with a 10-byte command
        // block, the counterpart of the 0x5A used for reading.
        const FakeScsiDrive::Record select = state->records().back();
        QCOMPARE(select.cdb[0], 0x55);
        QCOMPARE(select.sent.size(), 200);
        QCOMPARE(uint8_t(select.sent[16]), 1);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(page.list().data()), 200), select.sent);

        // Sense key 5 with 26/00 rejects a field in the list that was sent. One queued failure is
        // enough here: the write reports false and is not repeated until it succeeds.
        state->queue(0x55, FakeScsiReply::checkCondition(fixedSense(5, 0x26, 0x00)));
        QVERIFY(!page.SetLLSPageInfomation());
        // A page made without a driver has nowhere to write to and reports failure.
        QVERIFY(!CLlsp().SetLLSPageInfomation());
    }
};

SW_TEST(TestLlsp)
#include "tst_llsp.moc"
