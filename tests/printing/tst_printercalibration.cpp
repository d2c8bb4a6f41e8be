// A printer's stored calibration pair: reading either pair, writing one pair
// beside the other and beside other printers, values that are no numbers, and
// the drag rule that turns pointer movement into quarter steps.
#include "TestSupport.h"
#include "foundation/CAEnvironment.h"
#include "platform/Defaults.h"
#include "printing/PrinterCalibration.h"

namespace {

sw::Defaults& defaults()
{
    return sw::Defaults::standard();
}

// The whole stored dictionary, keyed by printer name. Reading it directly lets a test check what
// was written without going through PrinterCalibration::load.
QVariantMap stored()
{
    return defaults().dictionaryForKey(PrinterCalibration::kDefaultsKey);
}

// Compares with an absolute tolerance, since the values pass through single precision and products
// such as 2 * 2.85 are not exact.
bool near(const QPointF& a, const QPointF& b)
{
    return qAbs(a.x() - b.x()) < 1e-5 && qAbs(a.y() - b.y()) < 1e-5;
}

} // namespace

// The stored value is nested: under kDefaultsKey one dictionary per printer name, and in it x and
// y for paper and xd and yd for printing directly to disc. Reading, saving and the environment's
// vector all have to agree on these names.
class TestPrinterCalibration : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test and data row, so no row finds an entry left by the one before.
    // saveNeedsAPrinterName depends on this to show that nothing was written.
    void init() { defaults().removeObjectForKey(PrinterCalibration::kDefaultsKey); }

    void load_data()
    {
        QTest::addColumn<QVariant>("entry");
        QTest::addColumn<bool>("direct");
        QTest::addColumn<QPointF>("pair");
        const QVariantMap paper{{"x", 1.5}, {"y", -2}};
        QTest::newRow("paper pair") << QVariant(paper) << false << QPointF(1.5, -2);
        // A missing direct pair is 0, 0 and does not fall back to the paper pair; the row for
        // xd/yd below shows the same the other way round.
        QTest::newRow("only x/y, direct format") << QVariant(paper) << true << QPointF(0, 0);
        QTest::newRow("direct pair") << QVariant(QVariantMap{{"x", 1}, {"xd", 0.25}, {"yd", 3}}) << true
                                     << QPointF(0.25, 3);
        QTest::newRow("only xd/yd, paper format")
            << QVariant(QVariantMap{{"xd", 1}, {"yd", 1}}) << false << QPointF(0, 0);
        QTest::newRow("x without y") << QVariant(QVariantMap{{"x", 2}}) << false << QPointF(2, 0);
        // Each component is judged alone and becomes 0 when it is missing or not finite, so a
        // damaged value cannot reach the page transform.
        QTest::newRow("not finite") << QVariant(QVariantMap{{"x", qQNaN()}, {"y", -qInf()}}) << false
                                    << QPointF(0, 0);
        // Text is read as a number: "0.75" counts, while "nan" must end as 0 like a real NaN.
        QTest::newRow("text") << QVariant(QVariantMap{{"x", "nan"}, {"y", "0.75"}}) << false
                              << QPointF(0, 0.75);
        QTest::newRow("no entry") << QVariant() << false << QPointF(0, 0);
        QTest::newRow("entry no dictionary") << QVariant(7) << false << QPointF(0, 0);
    }
    void load()
    {
        QFETCH(QVariant, entry);
        QFETCH(bool, direct);
        QFETCH(QPointF, pair);
        // An invalid variant stands for "no entry", in which case nothing is stored at all.
        if (entry.isValid())
            defaults().setObject(QVariantMap{{"Printer A", entry}}, PrinterCalibration::kDefaultsKey);
        QCOMPARE(PrinterCalibration::load("Printer A", direct), pair);
    }

    void saveKeepsTheOtherPairAndPrinters_data()
    {
        QTest::addColumn<bool>("direct");
        QTest::newRow("direct pair beside x/y") << true;
        QTest::newRow("paper pair beside xd/yd") << false;
    }
    void saveKeepsTheOtherPairAndPrinters()
    {
        QFETCH(bool, direct);
        const QVariantMap other{{"x", 9}, {"y", 8}};
        // Stores the pair that is not being saved, so the direct row starts with x and y, and the
        // paper row with xd and yd. A save that replaced the printer's dictionary would lose it
        // and fail the load below.
        defaults().setObject(
            QVariantMap{{"Printer A", QVariantMap{{direct ? "x" : "xd", 1.0}, {direct ? "y" : "yd", 2.0}}},
                        {"Printer B", other}},
            PrinterCalibration::kDefaultsKey);
        QVERIFY(PrinterCalibration::save("Printer A", direct, QPointF(0.1, -0.75)));

        QCOMPARE(stored().value("Printer B").toMap(), other);
        QCOMPARE(PrinterCalibration::load("Printer A", !direct), QPointF(1, 2));
        const QPointF pair = PrinterCalibration::load("Printer A", direct);
        // 0.1 has no exact binary form and changes when narrowed to float, so the expected value
        // takes the same path. -0.75 is exact in both.
        QCOMPARE(pair, QPointF(double(0.1f), -0.75)); // stored as single precision
    }

    // Without a name there is no key to store under. The save reports false and leaves no empty
    // dictionary behind either.
    void saveNeedsAPrinterName()
    {
        QVERIFY(!PrinterCalibration::save(QString(), false, QPointF(1, 1)));
        QVERIFY(!defaults().hasStoredValue(PrinterCalibration::kDefaultsKey));
    }

    void environmentReadsWhatWasSaved_data()
    {
        QTest::addColumn<bool>("direct");
        QTest::newRow("paper") << false;
        QTest::newRow("direct") << true;
    }
    void environmentReadsWhatWasSaved()
    {
        QFETCH(bool, direct);
        PrinterCalibration::save("Printer A", direct, QPointF(2, -1));
        // Checks the writer against a separate reader: 2 * 2.85 = 5.7 and -(-1) * 2.85 = 2.85, so
        // y changes sign on the way to the page.
        QVERIFY(near(CAEnvironment::calibrationVectorForPrinter("Printer A", direct), QPointF(5.7, 2.85)));
    }

    // On each axis a movement of up to 0.5 is ignored. Beyond that the steps are the distance
    // divided by 10, rounded half away from zero, but at least one, and a step is 0.25. So 1 gives
    // one step, 15 gives two and 25 gives three. Moving right lowers x and moving down raises y.
    void dragged_data()
    {
        QTest::addColumn<QPointF>("movement");
        QTest::addColumn<QPointF>("change");
        QTest::newRow("exactly 5: one step") << QPointF(5, 0) << QPointF(-0.25, 0);
        QTest::newRow("exactly 0.5: none") << QPointF(0.5, -0.5) << QPointF(0, 0);
        QTest::newRow("slow right lowers x") << QPointF(1, 0) << QPointF(-0.25, 0);
        QTest::newRow("slow left raises x") << QPointF(-4.9, 0) << QPointF(0.25, 0);
        QTest::newRow("20 in one event") << QPointF(20, 0) << QPointF(-0.5, 0);
        QTest::newRow("down raises y") << QPointF(0, 3) << QPointF(0, 0.25);
        QTest::newRow("fast up, half away from zero") << QPointF(0, -25) << QPointF(0, -0.75);
        QTest::newRow("both axes") << QPointF(2, -15) << QPointF(-0.25, -0.5);
        QTest::newRow("no movement") << QPointF(0, 0) << QPointF(0, 0);
    }
    void dragged()
    {
        QFETCH(QPointF, movement);
        QFETCH(QPointF, change);
        // Starting away from zero shows that the change is added to the old pair. Quarters are
        // exact in binary, so the subtraction brings in no rounding.
        const QPointF start(1, -1);
        QCOMPARE(PrinterCalibration::dragged(start, movement) - start, change);
    }

    void screenOffsetMovesAgainstThePair()
    {
        // The offset is -x and +y times 2.85, the opposite of the vector used for printing. Since
        // a drag to the right lowers x, the picture on screen moves right with the pointer.
        QVERIFY(near(PrinterCalibration::screenOffset(QPointF(-0.25, 1)), QPointF(0.7125, 2.85)));
    }
};

SW_TEST(TestPrinterCalibration)
#include "tst_printercalibration.moc"
