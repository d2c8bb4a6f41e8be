// The LabelFlash data path without a drive: geometry helpers, mark patterns,
// de-interleaving, the ring and the remaining-time estimate.
#include "TestSupport.h"
#include "printing/LFProgressCalculator.h"
#include "printing/LabelFlashGeometry.h"
#include "printing/LabelFlashPatterns.h"
#include "printing/LabelFlashRing.h"

using namespace LabelFlash;

namespace {

// The first and last 'T' of a pattern; (-1, -1) when it has none.
QPair<int, int> markRun(const uint8_t* p, int bytes)
{
    // Both stay at -1 when no 'T' is found, which is what level 0 expects.
    int first = -1, last = -1;
    for (int i = 0; i < bytes; ++i) {
        if (p[i] == 'T') {
            if (first < 0)
                first = i;
            // Moves on at each 'T', so this gives the span of the marks and not their number: TJT
            // gives (0, 2).
            last = i;
        } else if (p[i] != 'J') {
            // A byte that is neither 'T' nor 'J' gives a pair that no row expects, so the
            // comparison fails.
            return {-2, -2};
        }
    }
    return {first, last};
}

// Each byte is seed x 31 + i, cut to eight bits. Blocks of different small seeds therefore differ
// at every position: seed 1 starts with 31, seed 3 with 93 and seed 9 with 279 - 256 = 23.
std::vector<uint8_t> numberedBlock(int seed)
{
    std::vector<uint8_t> block(BlockBytes);
    for (int i = 0; i < BlockBytes; ++i)
        block[size_t(i)] = uint8_t(seed * 31 + i);
    return block;
}

} // namespace

// Lets the enum travel through QVariant, which the data columns and QFETCH use.
Q_DECLARE_METATYPE(PatternTable)

class TestLabelFlashData : public QObject
{
    Q_OBJECT
private slots:
    void startSectors_data()
    {
        QTest::addColumn<double>("inner");
        QTest::addColumn<double>("outer");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<uint>("sector");
        // Both limits are included: 22 and 59 are accepted, while 21.9 and 59.1 are refused. The
        // inner radius must also be smaller than the outer one.
        QTest::newRow("whole area, before the label start") << 22.0 << 59.0 << true << 120891u;
        QTest::newRow("label start") << 25.0 << 58.0 << true << 236935u;
        QTest::newRow("inner below 22") << 21.9 << 40.0 << false << 0u;
        QTest::newRow("empty annulus") << 40.0 << 40.0 << false << 0u;
        QTest::newRow("outer past 59") << 30.0 << 59.1 << false << 0u;
    }
    void startSectors()
    {
        QFETCH(double, inner);
        QFETCH(double, outer);
        QFETCH(bool, ok);
        QFETCH(uint, sector);
        // Starts at 0, the value the refused rows expect to find unchanged.
        unsigned out = 0;
        QCOMPARE(CalcStartSector(inner, outer, &out), ok);
        QCOMPARE(out, sector); // a refusal leaves the sector alone
    }

    // The rows fit (3 - ln pitch) / 2, cut to two decimals and never below zero. For 11.875 that
    // is (3 - 2.474) / 2 = 0.263, so 0.26.
    void gammas_data()
    {
        QTest::addColumn<double>("pitch");
        QTest::addColumn<double>("gamma");
        QTest::newRow("one pass of 11.875") << 11.875 << 0.26;
        QTest::newRow("dvd pitch") << 0.74 << 1.65;
        QTest::newRow("19.6 still burns") << 19.6 << 0.01;
        // The formula gives about 0.007 here, which is cut to 0 and not rounded up to 0.01.
        QTest::newRow("19.8 gives none") << 19.8 << 0.0;
        // Beyond e cubed, about 20.09, the logarithm exceeds 3 and the result would be negative,
        // so it is held at 0.
        QTest::newRow("past e cubed, no wrap") << 95.0 << 0.0;
        // Zero has no logarithm, so it needs its own answer.
        QTest::newRow("no pitch") << 0.0 << 0.0;
    }
    void gammas()
    {
        QFETCH(double, pitch);
        QFETCH(double, gamma);
        QCOMPARE(CalcGamma(pitch), gamma);
    }

    void smallHelpers()
    {
        // 34 mm of radius at 0.74 micrometres a track is 45945.9, cut to whole tracks.
        QCOMPARE(CalcTracks(24.0, 58.0, 0.74), 45945);
        // With the flag set the step is the pitch divided by the passes, 95 / 8; without it the
        // full 95 is kept.
        QCOMPARE(CalcFeedStepLength(true, 8, 95), 11.875);
        QCOMPARE(CalcFeedStepLength(false, 8, 95), 95.0);
        unsigned frames = 7;
        // The result equals 441000 x 47.25 / 7875 = 2646.
        QVERIFY(CalcEFMframes(7875, 47.25, &frames));
        QCOMPARE(frames, 2646u);
        // A zero divisor and a result too large for 32 bits are both refused, and the earlier 2646
        // must survive both calls.
        QVERIFY(!CalcEFMframes(0, 47.25, &frames));
        QVERIFY(!CalcEFMframes(1.0 / 65535, 65535, &frames));
        QCOMPARE(frames, 2646u);
        // Black and white are fixed points whatever the gamma. In between, 255 x (128 / 255)
        // squared is 64.25, cut to 64.
        QCOMPARE(GammaCorrection(255, 0.26), 255);
        QCOMPARE(GammaCorrection(0, 0.26), 0);
        QCOMPARE(GammaCorrection(128, 2.0), 64);
    }

    void monoToneChannelOrder_data()
    {
        QTest::addColumn<QByteArray>("pixel"); // memory order: blue, green, red
        QTest::addColumn<int>("grey");
        // The length is given because the bytes contain zeros, at which a plain C string would
        // end.
        QTest::newRow("red") << QByteArray("\x00\x00\xff", 3) << 76;
        // 0.587 x 255 is 149.7, so the grey is cut to 149 and not rounded.
        QTest::newRow("green") << QByteArray("\x00\xff\x00", 3) << 149;
        QTest::newRow("blue") << QByteArray("\xff\x00\x00", 3) << 29;
        QTest::newRow("white") << QByteArray("\xff\xff\xff", 3) << 255;
    }
    void monoToneChannelOrder()
    {
        QFETCH(QByteArray, pixel);
        QFETCH(int, grey);
        // A gamma of 1.0 leaves the weighted grey as it is, so only the channel order and the
        // weights are tested.
        QCOMPARE(int(CalcMonoTone(reinterpret_cast<const uint8_t*>(pixel.constData()), 1.0)), grey);
    }

    void patterns_data()
    {
        QTest::addColumn<PatternTable>("table");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // Level 0 burns nothing, so no 'T' is found.
        QTest::newRow("non-even 0") << PatternTable::NonEven << 0 << -1 << -1;
        QTest::newRow("non-even 1") << PatternTable::NonEven << 1 << 12 << 12;
        QTest::newRow("non-even 5") << PatternTable::NonEven << 5 << 11 << 11;
        // Level 27 spans 23 bytes but level 28 spans only 22. In this table a higher level need
        // not have a longer span, so a level cannot be worked out from its ends.
        QTest::newRow("non-even 27") << PatternTable::NonEven << 27 << 0 << 22;
        QTest::newRow("non-even 28") << PatternTable::NonEven << 28 << 2 << 23;
        QTest::newRow("non-even 30") << PatternTable::NonEven << 30 << 0 << 23;
        // In the even and double rows the span is as long as the level: level 7 covers bytes 9 to
        // 15, and level 24 fills the whole pattern.
        QTest::newRow("even 1") << PatternTable::Even << 1 << 12 << 12;
        QTest::newRow("even 2") << PatternTable::Even << 2 << 11 << 12;
        QTest::newRow("even 7") << PatternTable::Even << 7 << 9 << 15;
        QTest::newRow("even 24") << PatternTable::Even << 24 << 0 << 23;
        QTest::newRow("double 0") << PatternTable::EvenDouble << 0 << -1 << -1;
        QTest::newRow("double 1") << PatternTable::EvenDouble << 1 << 6 << 6;
        QTest::newRow("double 9") << PatternTable::EvenDouble << 9 << 1 << 9;
        // A double-precision pattern is full at 12 bytes, half the length of the other two.
        QTest::newRow("double 12") << PatternTable::EvenDouble << 12 << 0 << 11;
    }
    void patterns()
    {
        QFETCH(PatternTable, table);
        QFETCH(int, level);
        QFETCH(int, first);
        QFETCH(int, last);
        QCOMPARE(markRun(pattern(table, level), patternBytes(table)), qMakePair(first, last));
    }

    void passesShareTheLevel_data()
    {
        QTest::addColumn<PatternTable>("table");
        QTest::addColumn<uint>("gradMax");
        QTest::addColumn<uint>("level");
        QTest::addColumn<QList<int>>("perPass");
        QTest::newRow("double precision, 30 over three passes")
            << PatternTable::EvenDouble << 12u << 30u << QList<int>{12, 12, 6};
        QTest::newRow("even, 30 over two passes") << PatternTable::Even << 24u << 30u << QList<int>{24, 6};
        // The level fits into one pass, so the second pass must burn nothing.
        QTest::newRow("non-even, 7") << PatternTable::NonEven << 30u << 7u << QList<int>{7, 0};
    }
    void passesShareTheLevel()
    {
        QFETCH(PatternTable, table);
        QFETCH(uint, gradMax);
        QFETCH(uint, level);
        QFETCH(QList<int>, perPass);
        // Each frame holds as many patterns as fit its bytes, and each pattern takes one grey
        // sample. The level vector must cover a full block.
        const int perBlock = FramesPerBlock * (FrameBytes / patternBytes(table));
        std::vector<uint32_t> levels(size_t(perBlock), 0);
        levels[0] = level;
        std::vector<uint8_t> block(BlockBytes);
        // fillBlock() takes what it burns off the levels, so the same vector has to go through all
        // passes. Level 30 with a maximum of 12 leaves 18, then 6, then 0.
        for (int burnt : perPass) {
            // Starts again at 0 because each pass covers the same samples; fillBlock() moves it on
            // by one block.
            size_t sample = 0;
            fillBlock(levels, &sample, gradMax, table, block.data());
            QCOMPARE(sample, size_t(perBlock));
            QCOMPARE(QByteArray(reinterpret_cast<const char*>(block.data()), patternBytes(table)),
                     QByteArray(reinterpret_cast<const char*>(pattern(table, burnt)), patternBytes(table)));
        }
        QCOMPARE(levels[0], 0u);
        // The tail: 'T' at even positions, 'J' at odd ones.
        QCOMPARE(block[PatternBytes], 'T');
        QCOMPARE(block[PatternBytes + 1], 'J');
        QCOMPARE(block[BlockBytes - 1], 'J');
    }

    void deinterleaving()
    {
        std::vector<uint8_t> window(3 * BlockBytes);
        // Each byte names its own position within the pattern bytes of the three
        // blocks (tails skipped), low byte only; tails carry their own marks.
        std::vector<int> patternIndex(window.size(), -1);
        // Counts pattern bytes only, so the positions run on across the tails between blocks.
        int counted = 0;
        for (int i = 0; i < 3 * BlockBytes; ++i) {
            const bool tail = i % BlockBytes >= PatternBytes;
            if (!tail)
                patternIndex[size_t(i)] = counted++;
            // The tails get one fixed value, to tell a copied tail from pattern data that has
            // landed there.
            window[size_t(i)] = tail ? uint8_t(0xEE) : uint8_t(patternIndex[size_t(i)] * 7);
        }
        std::vector<uint8_t> out(BlockBytes);
        deinterleave(window.data(), out.data());
        for (int p = 0; p < PatternBytes; ++p) {
            // The table gives how far ahead the source byte lies, and it repeats every 24 bytes.
            const int pos = p + DeIntlvTable[p % 24];
            QCOMPARE(out[size_t(p)], uint8_t(pos * 7));
        }
        QCOMPARE(out[PatternBytes], 0xEE);
        QCOMPARE(out[BlockBytes - 1], 0xEE);
        // These two offsets are written out because the loop above takes its own from the table
        // and would agree with a wrong entry. Byte 0 comes from position 145, and 145 x 7 leaves
        // 247 in eight bits.
        QCOMPARE(out[0], uint8_t(145 * 7));
        // 2351 % 24 is 23, the last table entry, with an offset of 2519.
        QCOMPARE(out[2351], uint8_t((2351 + 2519) * 7));
    }

    void ringStages()
    {
        LabelFlashRing ring;
        std::vector<uint8_t> window(3 * BlockBytes), out(BlockBytes);
        // An empty ring refuses to read instead of handing out an unwritten slot.
        QVERIFY(!ring.ReadRingBuf(out.data()));
        QVERIFY(ring.writeRingBuf(numberedBlock(1).data()));
        QVERIFY(ring.writeRingBuf(numberedBlock(2).data()));
        // Three blocks ahead are needed while the raster stage runs.
        QVERIFY(!ring.DeIntlvReadRingBuf(window.data(), true));
        QVERIFY(ring.writeRingBuf(numberedBlock(3).data()));
        QVERIFY(ring.DeIntlvReadRingBuf(window.data(), true));
        // The window holds the blocks in the order written, so its third part starts with the
        // third block's first byte.
        QCOMPARE(window[2 * BlockBytes], numberedBlock(3)[0]);
        QVERIFY(!ring.ReadRingBuf(out.data())); // nothing de-interleaved yet
        // Puts the finished block in the first slot, so the next read must return block 9 and not
        // the raw block 1.
        ring.DeIntlvWriteRingBuf(numberedBlock(9).data());
        QVERIFY(ring.ReadRingBuf(out.data()));
        QCOMPARE(out, numberedBlock(9));
        // Once the de-interleave stage has caught up nothing more is read, even
        // though the slots beyond hold data.
        QVERIFY(!ring.ReadRingBuf(out.data()));
        // Of the four reads tried, one succeeded; refused reads must not move the cursor.
        QCOMPARE(ring.readCursor(), 1);
    }

    void ringFillsUp()
    {
        LabelFlashRing ring;
        const std::vector<uint8_t> block = numberedBlock(0);
        // The ring takes one block fewer than it has slots. The next write is refused and leaves
        // the write cursor in place.
        for (int i = 0; i < LabelFlashRing::kSlots - 1; ++i)
            QVERIFY(ring.writeRingBuf(block.data()));
        QVERIFY(!ring.writeRingBuf(block.data()));
        QCOMPARE(ring.writeCursor(), LabelFlashRing::kSlots - 1);
    }

    void readyTransferGivesUpOnAnEmptyRing()
    {
        LabelFlashRing ring;
        std::vector<uint8_t> out(9 * BlockBytes);
        int pauses = 0;
        // The callback runs between attempts and not after the last one, hence one pause fewer
        // than attempts. It only counts, so the test does not wait.
        QVERIFY(!ring.ReadyTransferData(out.data(), 9, [&] { ++pauses; }));
        QCOMPARE(pauses, 32766); // 32,767 attempts for the first block
    }

    void fuzzyEstimate_data()
    {
        QTest::addColumn<int>("tracks"); // at 1 rpm: a minute each
        QTest::addColumn<QList<double>>("elapsed");
        QTest::addColumn<QStringList>("texts");
        // 60 tracks at 1 rpm: 3600 s predicted, counted down at half the elapsed time.
        QTest::newRow("minutes count down")
            << 60 << QList<double>{0, 600, 610, 1200}
            << QStringList{"60 minutes remaining", "55 minutes remaining", "", "50 minutes remaining"};
        // 149 minutes is above the limit, so there is no text at first. After 6000 s, half of that
        // is taken off: 8940 - 3000 = 5940 s, exactly 99 minutes.
        QTest::newRow("no more than 99 minutes are shown")
            << 149 << QList<double>{0, 6000} << QStringList{"", "99 minutes remaining"};
    }
    void fuzzyEstimate()
    {
        QFETCH(int, tracks);
        QFETCH(QList<double>, elapsed);
        QFETCH(QStringList, texts);
        // Starts away from zero, so the estimate must use the time since setup() and not the
        // clock's raw value.
        double now = 1000;
        LFProgressCalculator calc([&] { return now; });
        calc.setup(100, 0, tracks, 1);
        // One calculator serves all steps, because what it returned before affects the next text.
        // At 610 s, 3295 s remain and there is nothing new to show.
        for (qsizetype i = 0; i < elapsed.size(); ++i) {
            now = 1000 + elapsed[i];
            QCOMPARE(calc.getFuzzyEstimate(), texts[i]);
        }
    }

    void estimateNeverGrowsBack()
    {
        double now = 0;
        LFProgressCalculator calc([&] { return now; });
        // 420 tracks at 60 turns a minute take one second each.
        calc.setup(10, 0, 7 * 60, 60); // 420 s predicted
        QCOMPARE(calc.getFuzzyEstimate(), QString("7 minutes remaining"));
        // setup() starts a new estimate, so here 8 minutes may follow 7.
        calc.setup(10, 0, 8 * 60, 60); // the same record asked again later
        QCOMPARE(calc.getFuzzyEstimate(), QString("8 minutes remaining"));
        now = 0;
        LFProgressCalculator again([&] { return now; });
        again.setup(10, 0, 7 * 60, 60);
        QCOMPARE(again.getFuzzyEstimate(), QString("7 minutes remaining"));
        now = -240; // a clock stepped back cannot bring 8 minutes back
        QCOMPARE(again.getFuzzyEstimate(), QString());
    }

    void lastMinuteAndNoSpeed()
    {
        double now = 0;
        LFProgressCalculator calc([&] { return now; });
        // Below a full minute the text changes to a fixed phrase without a number.
        calc.setup(10, 0, 55, 60); // 55 s
        QCOMPARE(calc.getFuzzyEstimate(), QString("Less than 1 minute remaining"));
        calc.setup(10, 0, 60, 60); // exactly 60 s: no text
        QCOMPARE(calc.getFuzzyEstimate(), QString());
        // With a speed of 0 no time can be worked out, so the remaining time is 0 and the text
        // stays empty.
        calc.setup(10, 0, 1000, 0);
        QCOMPARE(calc.getTimeRemaining(), 0.0);
        QCOMPARE(calc.getFuzzyEstimate(), QString());
    }
};

SW_TEST(TestLabelFlashData)
#include "tst_labelflashdata.moc"
