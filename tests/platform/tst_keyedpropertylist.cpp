// Property-list objects in keyed archives: what the writer produces reads back
// unchanged, archives laid out by hand read as the platform's archiver writes
// them, and values of other kinds, malformed and cyclic archives are refused.
// Dates and reals must not follow the locale: SW_TEST_ALSO_UNDER_GERMAN_LOCALE
#include "HandArchive.h"
#include "TestSupport.h"
#include "platform/PropertyList.h"
#include "platform/archive/KeyedArchive.h"

#include <QDateTime>

#include <limits>

using sw::KeyedArchive;
using sw::test::HandArchive;

// Exercises KeyedArchive::encodeObject and decodeObject, together and one at a time. A _data
// method fills a table, and Qt Test runs the method of the same name once for each row. Round-trip
// rows pass through both calls, refused values stop at the encoder, and the two archive tables
// feed only the decoder. Those archives mostly come from HandArchive, whose building calls hand
// back an index that later entries refer to, and whose binary and xml calls write the archive out
// from a chosen root.
class TestKeyedPropertyList : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");

        // UTC and a whole second keep the comparison independent of the machine's time zone and of
        // rounding in the stored time.
        const QDateTime date(QDate(2008, 3, 14), QTime(9, 26, 53), Qt::UTC);
        QTest::newRow("string") << QVariant("Side A") << QVariant("Side A");
        QTest::newRow("empty string") << QVariant("") << QVariant("");
        // Keyed archives mark nil with this very text, so a real string that spells it must not
        // come back as nil.
        QTest::newRow("the null marker as a string") << QVariant("$null") << QVariant("$null");
        QTest::newRow("integer") << QVariant(24) << QVariant(qlonglong(24));
        // Below the 32-bit minimum of -2147483648, so a path through int would change the value.
        QTest::newRow("negative 64-bit integer")
            << QVariant(qlonglong(-5000000000)) << QVariant(qlonglong(-5000000000));
        QTest::newRow("real") << QVariant(2.5) << QVariant(2.5);
        QTest::newRow("flag") << QVariant(true) << QVariant(true);
        // The length is given because the data starts with a zero byte, where a plain C string
        // would end at once.
        QTest::newRow("data") << QVariant(QByteArray("\0\1\2", 3)) << QVariant(QByteArray("\0\1\2", 3));
        QTest::newRow("date") << QVariant(date) << QVariant(date);
        QTest::newRow("tag numbers in drag order")
            << QVariant(QVariantList{22, 13, 12})
            << QVariant(QVariantList{qlonglong(22), qlonglong(13), qlonglong(12)});
        QTest::newRow("empty array") << QVariant(QVariantList{}) << QVariant(QVariantList{});
        // The string list comes back as a general list, and the repeated "a" must keep both of its
        // places.
        QTest::newRow("string list") << QVariant(QStringList{"a", "b", "a"})
                                     << QVariant(QVariantList{"a", "b", "a"});
        const QVariantMap record{{"Name", "Theme"},
                                 {"Track ID", qlonglong(7)},
                                 {"Date Added", date},
                                 {"Rating", 0.5},
                                 {"Disabled", false}};
        // The same record twice is repetition, not a cycle, so both must come back in full.
        QTest::newRow("track records")
            << QVariant(QVariantList{record, record}) << QVariant(QVariantList{record, record});
        QTest::newRow("nested")
            << QVariant(QVariantMap{{"a", QVariantList{QVariantMap{{"b", QVariantList{}}}}}})
            << QVariant(QVariantMap{{"a", QVariantList{QVariantMap{{"b", QVariantList{}}}}}});
    }
    void roundTrip()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        const QByteArray archive = KeyedArchive::encodeObject(value);
        // An empty result is how the encoder refuses a value, so this separates a refusal from a
        // decoding failure.
        QVERIFY(!archive.isEmpty());
        const auto decoded = KeyedArchive::decodeObject(archive);
        QVERIFY(decoded);
        QCOMPARE(*decoded, expected);
    }

    void refusedValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("invalid") << QVariant();
        QTest::newRow("infinite real") << QVariant(std::numeric_limits<double>::infinity());
        QTest::newRow("not a number") << QVariant(std::numeric_limits<double>::quiet_NaN());
        QTest::newRow("invalid date") << QVariant(QDateTime());
        // 2^64 - 1 lies above the signed maximum of 2^63 - 1; a plain cast would turn it into -1.
        QTest::newRow("unsigned beyond 64-bit signed") << QVariant(std::numeric_limits<quint64>::max());
        QTest::newRow("another type") << QVariant(QPointF(1, 2));
        // The 1 alone could be stored, but one bad element refuses the whole array.
        QTest::newRow("another type inside an array") << QVariant(QVariantList{1, QPointF(1, 2)});
        QTest::newRow("invalid inside a dictionary") << QVariant(QVariantMap{{"a", QVariant()}});
    }
    void refusedValues()
    {
        QFETCH(QVariant, value);
        QVERIFY(KeyedArchive::encodeObject(value).isEmpty());
    }

    void handLaidArchives_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<QVariant>("expected");

        {
            HandArchive a;
            const auto one = a.add(qlonglong(1));
            // Class names run from the object's own class to its ancestor.
            const auto list = a.object({"NSMutableArray", "NSArray"},
                                       {{"NS.objects", QVariantList{HandArchive::uid(one)}}});
            QTest::newRow("mutable array") << a.binary(list) << QVariant(QVariantList{qlonglong(1)});
        }
        {
            HandArchive a;
            const auto key = a.add(QString("Name"));
            // This value is an object that holds its text under NS.string, while the key is a bare
            // string; both must read as plain strings.
            const auto value = a.object({"NSMutableString", "NSString"}, {{"NS.string", QString("Intro")}});
            const auto dict = a.dictionary({{key, value}});
            QTest::newRow("string object in a dictionary")
                << a.binary(dict) << QVariant(QVariantMap{{"Name", "Intro"}});
        }
        {
            HandArchive a;
            // NS.time counts seconds from the start of 2001 in UTC, so 0.0 is that midnight.
            const auto date = a.object({"NSDate"}, {{"NS.time", 0.0}});
            QTest::newRow("date at the reference time")
                << a.xml(date) << QVariant(QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
        }
        {
            HandArchive a;
            // Without NS.objects the array counts as empty, not as damaged.
            const auto empty = a.object({"NSArray"}, {});
            QTest::newRow("array without objects") << a.binary(empty) << QVariant(QVariantList{});
        }
    }
    void handLaidArchives()
    {
        QFETCH(QByteArray, archive);
        QFETCH(QVariant, expected);
        const auto decoded = KeyedArchive::decodeObject(archive);
        QVERIFY(decoded);
        QCOMPARE(*decoded, expected);
    }

    void malformedArchives_data()
    {
        QTest::addColumn<QByteArray>("archive");

        QTest::newRow("no archive") << QByteArray("not a property list");
        {
            HandArchive a;
            QTest::newRow("nil root") << a.binary(0);
        }
        {
            HandArchive a;
            const auto list = a.object({"NSArray"}, {});
            // The array needs an index before it can refer to itself, so it is made empty and then
            // replaced. The new map carries $class over, since setValue drops the old map whole.
            a.at(list).setValue(QVariantMap{{"$class", a.at(list).toMap().value("$class")},
                                            {"NS.objects", QVariantList{HandArchive::uid(list)}}});
            QTest::newRow("array holding itself") << a.binary(list);
        }
        {
            HandArchive a;
            const auto key = a.add(qlonglong(3));
            const auto value = a.add(QString("x"));
            // The result is a map with string keys, which leaves no place for the key 3.
            QTest::newRow("dictionary with a number key") << a.binary(a.dictionary({{key, value}}));
        }
        {
            HandArchive a;
            // Index 0 is the nil entry, and a list has no value to stand for it.
            const auto list = a.array({0});
            QTest::newRow("nil inside an array") << a.binary(list);
        }
        {
            HandArchive a;
            // The key has no value to pair with, so unlike an array without NS.objects this is an
            // error.
            const auto keys = a.object({"NSDictionary"}, {{"NS.keys", QVariantList{HandArchive::uid(1)}}});
            QTest::newRow("dictionary without its objects") << a.binary(keys);
        }
        {
            HandArchive a;
            const auto date = a.object({"NSDate"}, {{"NS.time", QString("soon")}});
            QTest::newRow("date without a time") << a.binary(date);
        }
        {
            HandArchive a;
            // The entry is well formed; its class alone is the reason to refuse it.
            const auto color = a.object({"NSColor"}, {{"NSColorSpace", qlonglong(1)}});
            QTest::newRow("another class") << a.binary(color);
        }
    }
    void malformedArchives()
    {
        QFETCH(QByteArray, archive);
        QVERIFY(!KeyedArchive::decodeObject(archive));
    }
};

SW_TEST(TestKeyedPropertyList)
#include "tst_keyedpropertylist.moc"
