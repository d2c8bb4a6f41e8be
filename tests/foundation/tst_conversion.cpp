// Conversion and naming utilities.
// SW_TEST_ALSO_UNDER_GERMAN_LOCALE: the C library's readers here must not follow the locale.
#include "TestSupport.h"
#include "foundation/ConversionUtilities.h"

// Runs the text and number helpers against tables of expected results. Each name_data() slot fills
// a table, and Qt Test then calls the slot of the same name once per row, which fetches the row
// and compares. units() has no table and checks its few values directly. The rows share no state,
// so they can be added or reordered freely.
class TestConversion : public QObject
{
    Q_OBJECT
private slots:
    void lengthWithUnits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("points");
        QTest::addColumn<int>("units");
        QTest::newRow("inches by default") << "2.5" << 180.0f << 1;
        // Points are millimetres times 72 / 25.4, so 10 gives 28.346457; inches are times 72.
        QTest::newRow("millimetres") << "10 mm" << 28.346457f << 0;
        QTest::newRow("inches named") << "12.5in" << 900.0f << 1;
        // This reader stops at a blank before any digit and gives 0, while GetFloatFromCFString
        // skips blanks.
        QTest::newRow("leading blank ends the number") << " 2.5" << 0.0f << 1;
        // The letter m decides, so 3cm is taken as 3 mm, about 8.5 points.
        QTest::newRow("centimetres read as millimetres") << "3cm" << float(3 * 72 / 25.4) << 0;
        QTest::newRow("m anywhere") << "4 (metric)" << float(4 * 72 / 25.4) << 0;
        QTest::newRow("sign ends the number") << "-1" << 0.0f << 1;
        QTest::newRow("second point ends the reading") << "1.5.7" << 108.0f << 1;
    }
    void lengthWithUnits()
    {
        QFETCH(QString, text);
        QFETCH(float, points);
        QFETCH(int, units);
        // -1 is no unit code, so a call that fails to set the unit is caught.
        int gotUnits = -1;
        QCOMPARE(GetFloatFromCFStringWithUnits(text, &gotUnits), points);
        QCOMPARE(gotUnits, units);
        QCOMPARE(GetFloatFromCFStringWithUnits(text), points);
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("integer");
        QTest::addColumn<float>("real");
        QTest::newRow("plain") << "42" << 42 << 42.0f;
        QTest::newRow("decimal point") << "2.5" << 2 << 2.5f;
        // The comma ends the number in both readers; a locale-aware reader would give 2.5 under a
        // German locale.
        QTest::newRow("decimal comma") << "2,5" << 2 << 2.0f;
        QTest::newRow("blanks and sign") << " \t-7.25pt" << -7 << -7.25f;
        QTest::newRow("no number") << "pt" << 0 << 0.0f;
        // Only the float reader understands the exponent; the integer one stops at the point.
        QTest::newRow("exponent") << "1.5e2" << 1 << 150.0f;
        // The digit is the 256th character here, just past the limit, and the 255th in the next
        // row.
        QTest::newRow("only 255 characters count") << QString(255, u' ') + u'5' << 0 << 0.0f;
        QTest::newRow("254 blanks") << QString(254, u' ') + u'5' << 5 << 5.0f;
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(int, integer);
        QFETCH(float, real);
        QCOMPARE(GetIntFromCFString(text), integer);
        QCOMPARE(GetFloatFromCFString(text), real);
    }

    void units()
    {
        // A point is 25.4 / 72 mm or 1 / 72 inch; codes other than 0 and 1 mean points, factor 1.
        QCOMPARE(convertDotToMeasurementUnits(0), 0.35277777777777775);
        QCOMPARE(convertDotToMeasurementUnits(1), 0.013888888888888888);
        QCOMPARE(convertDotToMeasurementUnits(2), 1.0);
        QCOMPARE(convertDotToMeasurementUnits(7), 1.0);
        QCOMPARE(stringForMeasurementUnit(0).string(), QStringLiteral("mm"));
        QCOMPARE(stringForMeasurementUnit(1).string(), QStringLiteral("in"));
        QCOMPARE(stringForMeasurementUnit(2).string(), QStringLiteral("pt"));
        QCOMPARE(stringForMeasurementUnit(-1).string(), QStringLiteral("pt"));
    }

    void unique_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("name");
        QTest::newRow("base taken") << QStringList{"Paper"} << "Paper 1";
        QTest::newRow("highest number plus one") << QStringList{"Paper 3", "Paper"} << "Paper 4";
        QTest::newRow("other names") << QStringList{"Other"} << "Paper";
        // The bare name is free, yet a name that merely starts with it counts as number 0, so the
        // result is 0 + 1.
        QTest::newRow("prefix counts as 0") << QStringList{"Paperback"} << "Paper 1";
        QTest::newRow("empty list") << QStringList{} << "Paper";
        QTest::newRow("case matters") << QStringList{"paper"} << "Paper";
        QTest::newRow("gaps are not filled") << QStringList{"Paper 1", "Paper 7"} << "Paper 8";
    }
    void unique()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, name);
        QCOMPARE(uniqueName(QStringLiteral("Paper"), names), name);
    }

    void urlEncoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        // Even plain letters are escaped, byte by byte in UTF-8, with lower-case hex digits.
        QTest::newRow("letters too") << "ab"
                                     << "%61%62";
        QTest::newRow("space") << "a b"
                               << "%61%20%62";
        QTest::newRow("two-byte character") << "é"
                                            << "%c3%a9";
        QTest::newRow("empty") << ""
                               << "";
    }
    void urlEncoding()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        QCOMPARE(urlEncode(text), encoded);
    }
};

SW_TEST(TestConversion)
#include "tst_conversion.moc"
