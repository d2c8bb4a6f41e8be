// The record formatter: each case formats a record list and shows the result
// with every field in brackets and its tag, "[1.:22]", so that a row reads like
// the text a user would see with its field ranges marked. Numbers must not follow
// the locale: SW_TEST_ALSO_UNDER_GERMAN_LOCALE
#include "FieldText.h"
#include "TestSupport.h"
#include "foundation/CAEnvironment.h"
#include "import/ImportRecordFormatter.h"

using sw::test::describeFields;

namespace {

// Null and empty arguments differ. A null one, the default or {}, leaves its key out of the
// record, while "" stores the key with an empty value.
QVariantMap track(const QString& name, const QString& artist = {}, const QString& album = {},
                  const QString& time = {})
{
    QVariantMap record{{"Name", name}};
    // Tests isNull and not isEmpty, otherwise track("a", "") would lose its key and the
    // empty-value cases would only repeat the missing-key ones.
    if (!artist.isNull())
        record.insert("Artist", artist);
    if (!album.isNull())
        record.insert("Album", album);
    if (!time.isNull())
        record.insert("Total Time", time);
    return record;
}

// Intro and Theme share artist and album, Coda has its own.
const QVariantList threeTracks{track("Intro", "Ada", "One", "1:05"), track("Theme", "Ada", "One", "3:20"),
                               track("Coda", "Bo", "Two", "12:00")};

} // namespace

class TestImportRecordFormatter : public QObject
{
    Q_OBJECT
private slots:
    void init() { sw::test::useCustomFields(); }
    // The custom field cases replace the static column names, so they are dropped after each row.
    void cleanup() { sw::test::dropCustomFields(); }

    // A code is '#' and two characters. The tags in the expected texts are 22 for the number, 12
    // title, 13 artist, 14 album, 16 year, 18 duration and 3 file size.
    void formatList_data()
    {
        QTest::addColumn<QVariantList>("list");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QString>("expected");

        QTest::newRow("no records") << QVariantList{} << "#SN"
                                    << "\n"
                                    << "";
        // Punctuation that touches a field becomes part of it: the full stop goes to "1", both
        // brackets to "1:05". The tabs stay outside, and the delimiter stands between records, not
        // after the last.
        QTest::newRow("number, title, duration: brackets and full stop join their fields")
            << threeTracks << "#NO.\t#SN\t(#SD)"
            << "\n"
            << "[1.:22]\t[Intro:12]\t[(1:05):18]\n[2.:22]\t[Theme:12]\t[(3:20):18]\n"
               "[3.:22]\t[Coda:12]\t[(12:00):18]";
        // The code vanishes but the text around it remains, so the result starts with a space. The
        // hyphen has spaces on both sides and so joins no field.
        QTest::newRow("a missing key loses its code, the hyphen stays plain")
            << QVariantList{track("Intro")} << "#SA - #SN"
            << "\n"
            << " - [Intro:12]";
        // The second record has no artist and its text is empty. It adds neither text nor
        // delimiter, giving "Ada, Bo" and not "Ada, , Bo".
        QTest::newRow("a record whose text is empty adds no delimiter")
            << QVariantList{track("a", "Ada"), track("b"), track("c", "Bo")} << "#SA"
            << ", "
            << "[Ada:13], [Bo:13]";
        // With the artist empty there is no field between the angle brackets, so both of them
        // touch the title and join it.
        QTest::newRow("an empty value is no field") << QVariantList{track("a", "")} << "<#SA>#SN"
                                                    << "\n"
                                                    << "[<>a:12]";
        // Text caught between two fields goes to the earlier one: "-" to Ada, "|" to Intro. The
        // last Ada still forms its own field.
        QTest::newRow("neighbouring fields stay apart, glued text goes to the first")
            << QVariantList{track("Intro", "Ada")} << "#SA-#SN|#SA"
            << "\n"
            << "[Ada-:13][Intro|:12][Ada:13]";
        // The comma touches the titles but isn't drawn into a field as it would be inside the
        // format, because delimiters are added separately.
        QTest::newRow("delimiters are plain") << threeTracks << "#SN"
                                              << ","
                                              << "[Intro:12],[Theme:12],[Coda:12]";
        QTest::newRow("lower-case codes") << QVariantList{track("Intro", "Ada")} << "#sa #Sn"
                                          << "\n"
                                          << "[Ada:13] [Intro:12]";
        QTest::newRow("a code naming no tag disappears") << QVariantList{track("Intro")} << "x #ZZ#SN"
                                                         << "\n"
                                                         << "x [Intro:12]";
        // The running number is the record's position, so the second record shows 2 although the
        // first showed 7.
        QTest::newRow("a stored number beats the running number")
            << QVariantList{QVariantMap{{"Number", "7"}}, QVariantMap{}} << "#NO"
            << "\n"
            << "[7:22]\n[2:22]";
        // Only one character follows the second '#', too few for a code.
        QTest::newRow("'#' with one character after it stays literal")
            << QVariantList{track("Intro")} << "#SN #5"
            << "\n"
            << "[Intro:12] #5";
        QTest::newRow("'#' at the end stays literal") << QVariantList{track("Intro")} << "#SN #"
                                                      << "\n"
                                                      << "[Intro:12] #";
        // The title "#SA" is inserted as it is. If the result were scanned again, it would be
        // taken for the artist code and vanish, since the record has no artist.
        QTest::newRow("a value holding a code is not read again")
            << QVariantList{track("#SA"), track("b")} << "#SN"
            << "\n"
            << "[#SA:12]\n[b:12]";
        QTest::newRow("integer in decimal") << QVariantList{QVariantMap{{"Year", 1999}}} << "#SY"
                                            << "\n"
                                            << "[1999:16]";
        // 5000000000 doesn't fit in 32 bits, so the number must keep its 64-bit width on the way
        // to text.
        QTest::newRow("large integer")
            << QVariantList{QVariantMap{{"File Size", qlonglong(5000000000)}}} << "#FS"
            << "\n"
            << "[5000000000:3]";
        QTest::newRow("real without the locale's comma")
            << QVariantList{QVariantMap{{"Year", 1999.5}}} << "#SY"
            << "\n"
            << "[1999.5:16]";
        // QVariant could turn a boolean or a byte array into text, but such values are treated as
        // absent. That leaves "y" with no field to join, so it appears without brackets.
        QTest::newRow("other values count as missing")
            << QVariantList{QVariantMap{{"Year", true}}, QVariantMap{{"Year", QVariantList{"1999"}}},
                            QVariantMap{{"Year", QByteArray("1999")}}}
            << "y#SY"
            << ","
            << "y,y,y";
        // The string yields no title, yet it still takes number 1, and the record after it gets 2.
        QTest::newRow("an element that is no record formats as empty")
            << QVariantList{QString("Intro"), track("Theme")} << "#NO #SN"
            << "\n"
            << "[1:22] \n[2:22] [Theme:12]";

        // Each distinct album keeps its first record, in order of appearance. The third record
        // repeats "A" and is dropped.
        QTest::newRow("group by album: A, B, A")
            << QVariantList{track("1", {}, "A"), track("2", {}, "B"), track("3", {}, "A")} << "#GP#SL"
            << "\n"
            << "[A:14]\n[B:14]";
        // Records 2 and 3 have no artist and fall into one group, whose text is empty. Unlike the
        // ungrouped case above, the delimiter before that empty text stays.
        QTest::newRow("group by artist: missing artists make one group")
            << QVariantList{track("1", "X"), track("2"), track("3"), track("4", "X")} << "#GP#SA"
            << "\n"
            << "[X:13]\n";
        QTest::newRow("grouping compares exact case")
            << QVariantList{track("1", "abc"), track("2", "ABC"), track("3", "abc")} << "#GP#SA"
            << "\n"
            << "[abc:13]\n[ABC:13]";
        // Artists come first and keep records 1, 3 and 4. Those already cover albums One and
        // Three, so only record 2, with Two, is added, and it goes to the end instead of its place
        // in the list.
        QTest::newRow("all artists, then albums not yet covered")
            << QVariantList{track("1", "A", "One"), track("2", "A", "Two"), track("3", "B", "One"),
                            track("4", "C", "Three")}
            << "#GP#SA - #SL"
            << "\n"
            << "[A:13] - [One:14]\n[B:13] - [One:14]\n[C:13] - [Three:14]\n[A:13] - [Two:14]";
        // The part before the code is filled from the first record and repeated as plain text.
        // That is why the second line also says L1, though T2 belongs to L2, and why L1 has no
        // brackets.
        QTest::newRow("text before the group code is formatted once")
            << QVariantList{track("T1", {}, "L1"), track("T2", {}, "L2")} << "Disc #SL: #GP#SN"
            << "\n"
            << "Disc L1: [T1:12]\nDisc L1: [T2:12]";
        // With nothing behind the group code, only the first title and one delimiter come out;
        // Theme and Coda add nothing. The title remains a field here.
        QTest::newRow("a format ending with the group code") << threeTracks << "#SN#GP"
                                                             << "\n"
                                                             << "[Intro:12]\n";
        // The first title spells out two codes itself. It must appear as one literal field with
        // tag 12, because codes are looked for in the format, not in the values.
        QTest::newRow("a value holding the group code starts no pass of its own")
            << QVariantList{track("#SN#GP", "A"), track("x", "B")} << "#SN#GP#SA"
            << "\n"
            << "[#SN#GP:12]\n";
        // No code follows, so there is nothing to group by and all three records stay. The
        // brackets have no field to join and remain plain.
        QTest::newRow("a group code without codes after it") << threeTracks << "(#GP)"
                                                             << "\n"
                                                             << "()\n()\n()";
    }
    void formatList()
    {
        QFETCH(QVariantList, list);
        QFETCH(QString, format);
        QFETCH(QString, delimiter);
        QFETCH(QString, expected);
        QCOMPARE(describeFields(ImportRecordFormatter::formatList(list, format, delimiter)), expected);
    }

    // Custom codes are the column index in two digits, and the tag is 26 plus that index: "#00" is
    // 26, "#02" is 28. "#AF" stands for all columns.
    void customFields_data()
    {
        QTest::addColumn<QVariant>("columns");
        QTest::addColumn<QVariantList>("rows");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QString>("expected");

        const QStringList three{"Code", "Title", "Price"};
        const QVariantMap full{{"Row ID", 0}, {"Code", "A1"}, {"Title", "Lamp"}, {"Price", "9"}};
        // Has no "Title" key, which makes a gap in the middle column.
        const QVariantMap shortRow{{"Row ID", 1}, {"Code", "B2"}, {"Price", "4"}};
        QTest::newRow("only column names") << QVariant(three) << QVariantList{} << "#00"
                                           << "\n"
                                           << "";
        QTest::newRow("first column as rows") << QVariant(three) << QVariantList{full, shortRow} << "#00"
                                              << ", "
                                              << "[A1:26], [B2:26]";
        QTest::newRow("two-digit codes") << QVariant(three) << QVariantList{full} << "#02 #01"
                                         << "\n"
                                         << "[9:28] [Lamp:27]";
        // Tabs stand between the columns only. The first record gets number 1, so the list of
        // names ahead of it isn't counted.
        QTest::newRow("all fields: a full row has no tab after its last column")
            << QVariant(three) << QVariantList{full} << "#NO\t#AF"
            << "\n"
            << "[1:22]\t[A1:26]\t[Lamp:27]\t[9:28]";
        // The missing title leaves two tabs in a row. Without the second one, Price would slip
        // into the Title column.
        QTest::newRow("all fields: a short row keeps its columns in place")
            << QVariant(three) << QVariantList{full, shortRow} << "#NO\t#AF"
            << "\n"
            << "[1:22]\t[A1:26]\t[Lamp:27]\t[9:28]\n[2:22]\t[B2:26]\t\t[4:28]";
        // Names may also arrive as a QVariantList of strings. Price isn't named, so its value 9 is
        // left out although the record holds it.
        QTest::newRow("column names as a list of values")
            << QVariant(QVariantList{"Code", "Title"}) << QVariantList{full} << "#AF"
            << "\n"
            << "[A1:26]\t[Lamp:27]";
        // Only one column is named, so "#01" finds nothing. The bar then touches the first field
        // and joins it.
        QTest::newRow("a column beyond the names is missing")
            << QVariant(QStringList{"Code"}) << QVariantList{full} << "#00#01|"
            << "\n"
            << "[A1|:26]";
    }
    void customFields()
    {
        QFETCH(QVariant, columns);
        QFETCH(QVariantList, rows);
        QFETCH(QString, format);
        QFETCH(QString, delimiter);
        QFETCH(QString, expected);
        // The braces wrap the names as a single first element, while append adds the rows one by
        // one. This gives the list its required shape: names first, then records.
        QVariantList list{columns};
        list.append(rows);
        QCOMPARE(describeFields(ImportRecordFormatter::formatList(list, format, delimiter)), expected);
        const QStringList names = columns.toStringList();
        QCOMPARE(ImportRecordFormatter::customFields(), names);
        // The environment's text-tag table names the custom tags after the list.
        QCOMPARE(CAEnvironment::labelForTextTagAttribute(CAEnvironment::firstCustomTextTag), names.value(0));
    }

    // A list that doesn't start with column names must leave the earlier names in force, both for
    // reading "#00" and after the call.
    void customFieldsStayWithoutColumnNames()
    {
        ImportRecordFormatter::setCustomFields({"Code"});
        QCOMPARE(describeFields(ImportRecordFormatter::formatList({QVariantMap{{"Code", "X"}}}, "#00", "\n")),
                 QString("[X:26]"));
        QCOMPARE(ImportRecordFormatter::customFields(), QStringList{"Code"});
    }

    // Two fields with equal tags must be separate objects, since identity is what tells them
    // apart. The text is "a\nb", so positions 0 and 2 are the titles and 1 is the delimiter, which
    // carries no tag.
    void everyFieldIsANewValue()
    {
        const sw::AttributedString text =
            ImportRecordFormatter::formatList({track("a"), track("b")}, "#SN", "\n");
        const auto first = CCTextTagAttribute::fromAttribute(text.attributeAt(sw::AttributeName::TextTag, 0));
        const auto second =
            CCTextTagAttribute::fromAttribute(text.attributeAt(sw::AttributeName::TextTag, 2));
        QVERIFY(first && second);
        QVERIFY(first != second);
        QVERIFY(first->isEqualTo(*second));
        QVERIFY(!text.attributeAt(sw::AttributeName::TextTag, 1).isValid());
    }

    // Track 4 has no artist key and track 5 an empty artist, to show that both count as the same
    // group.
    void groupValues_data()
    {
        QTest::addColumn<QList<int>>("tags");
        QTest::addColumn<QVariantList>("list");
        QTest::addColumn<QStringList>("names");

        const QVariantList tracks{track("1", "A", "One"), track("2", "A", "Two"), track("3", "B", "One"),
                                  track("4", {}, "Two"), track("5", "", "Three")};
        // No tags select no records, rather than all of them.
        QTest::newRow("no tags") << QList<int>{} << tracks << QStringList{};
        // A keeps track 1, B keeps 3, and the missing artist keeps 4. Track 5 falls into that last
        // group.
        QTest::newRow("artist") << QList<int>{13} << tracks << QStringList{"1", "3", "4"};
        // After the artist pass, tracks 1 and 4 already cover One and Two. Only Three is new, so
        // track 5 is added.
        QTest::newRow("artist, then album")
            << QList<int>{13, 14} << tracks << QStringList{"1", "3", "4", "5"};
        // Albums keep 1, 2 and 5, which cover A and the missing artist. B is still uncovered, so
        // track 3 follows at the end, out of list order.
        QTest::newRow("album, then artist")
            << QList<int>{14, 13} << tracks << QStringList{"1", "2", "5", "3"};
        QVariantList withColumns{QStringList{"Name"}};
        withColumns.append(tracks);
        QTest::newRow("column names skipped") << QList<int>{14} << withColumns << QStringList{"1", "2", "5"};
    }
    void groupValues()
    {
        QFETCH(QList<int>, tags);
        QFETCH(QVariantList, list);
        QFETCH(QStringList, names);
        QStringList kept;
        // Names are collected in result order, so the comparison also checks the order of the
        // passes.
        for (const QVariant& record : ImportRecordFormatter::groupValuesWithTextTagList(tags, list))
            kept.append(record.toMap().value("Name").toString());
        QCOMPARE(kept, names);
    }

    // A missing key and a value that is no record both give an invalid QVariant, even where the
    // string equals the key. A QVariantHash is accepted as a record just like a map.
    void valueFromData()
    {
        const QVariantMap record{{"Name", "x"}, {"Year", 2001}};
        QCOMPARE(ImportRecordFormatter::valueFromData(record, "Year"), QVariant(2001));
        QVERIFY(!ImportRecordFormatter::valueFromData(record, "Artist").isValid());
        QVERIFY(!ImportRecordFormatter::valueFromData(QString("Name"), "Name").isValid());
        QCOMPARE(ImportRecordFormatter::valueFromData(QVariantHash{{"Name", "y"}}, "Name"), QVariant("y"));
    }
};

SW_TEST(TestImportRecordFormatter)
#include "tst_importrecordformatter.moc"
