// Document archive: value forms, class ids, records, list mode, malformed input.
// SW_TEST_ALSO_UNDER_GERMAN_LOCALE: number text must not follow the user's locale.
#include "TestSupport.h"
#include "foundation/ArchiveKeys.h"
#include "foundation/CDDArchive.h"
#include "platform/AppInfo.h"
#include "platform/PlistTree.h"
#include "platform/PropertyList.h"
#include "platform/archive/KeyedArchive.h"
#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"
#include "platform/text/TextStorage.h"

#include <limits>

namespace {

// Writes one value of a form under "k" and answers the stored object.
QVariant storedForm(const QString& form, const QVariantList& v)
{
    CDDArchive archive(true);
    if (form == u"double")
        archive.SetData("k", v[0].toDouble());
    else if (form == u"float")
        archive.SetData("k", v[0].toFloat());
    else if (form == u"int")
        archive.SetData("k", v[0].toInt());
    else if (form == u"long")
        archive.SetData("k", long(v[0].toLongLong()));
    else if (form == u"bool")
        archive.SetData("k", v[0].toBool());
    else if (form == u"string")
        archive.SetData("k", CDDString(v[0].toString()));
    else if (form == u"pen") {
        // The list supplies the width first and the style second, the same order as in the stored
        // text: {1.5, 3} becomes "1.50,3".
        CDDPen pen;
        pen.mWidth = v[0].toDouble();
        pen.mStyle = v[1].toInt();
        archive.SetData("k", pen);
    } else if (form == u"rect")
        archive.SetRectData("k", v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble());
    // Dettach hands over the record as a plain map, so the tests can look at the stored object
    // itself and not at what a reader makes of it. A refused write leaves no "k", and value() then
    // answers an invalid QVariant.
    return archive.Dettach().value(QStringLiteral("k"));
}

// Reads "k" in a form from a record holding `stored` (nothing: no key at all).
// Targets start as sentinels; a failed read must leave them so.
std::optional<QVariantList> readForm(const QString& form, const QVariant& stored)
{
    CDDArchive archive(false);
    QVariantMap record;
    // An absent key and a key holding an invalid value are different records. The check keeps the
    // second from being built when a row means "absent".
    if (stored.isValid())
        record.insert(QStringLiteral("k"), stored);
    archive.Attach(record);
    bool found = false;
    QVariantList values;
    bool untouched = true;
    // Both real forms run both readers on the same key. On success the double must equal the
    // widened float exactly, so a double reader that kept more than single precision would fail
    // here. On failure the values are not compared, and the sentinel check below takes over.
    if (form == u"double" || form == u"float") {
        double d = -99;
        float f = -99;
        found = archive.GetData("k", &d);
        if (archive.GetData("k", &f) != found || (found && double(f) != d))
            return QVariantList{QStringLiteral("float and double readers disagree")};
        // A stored -99 would also look untouched, but the flag is consulted only after a failed
        // read, so that coincidence does no harm.
        untouched = d == -99 && f == -99;
        values = {d};
    } else if (form == u"int" || form == u"long") {
        int i = -99;
        long l = -99;
        found = archive.GetData("k", &i);
        // Just the success flags are compared, not the numbers: 5000000000 must be found by both
        // readers although it cannot fit a 32-bit int. The form then decides which of the two
        // values goes back to the caller.
        if (archive.GetData("k", &l) != found)
            return QVariantList{QStringLiteral("int and long readers disagree")};
        untouched = i == -99 && l == -99;
        values = {form == u"int" ? QVariant(i) : QVariant(qlonglong(l))};
    } else if (form == u"bool") {
        // A bool has no spare value to serve as a sentinel, so two targets start with opposite
        // values. A failed read that wrote false would clear b, and one that wrote true would set
        // other; either way the untouched check notices.
        bool b = true;
        bool other = false;
        found = archive.GetData("k", &b);
        archive.GetData("k", &other);
        untouched = b && !other;
        values = {b};
    } else if (form == u"string") {
        CDDString s(QStringLiteral("sentinel"));
        found = archive.GetData("k", s);
        untouched = s.string() == u"sentinel";
        values = {s.string()};
    } else if (form == u"pen") {
        CDDPen pen;
        pen.mWidth = -99;
        pen.mStyle = -99;
        found = archive.GetData("k", pen);
        untouched = pen.mWidth == -99 && pen.mStyle == -99;
        values = {pen.mWidth, pen.mStyle};
    } else if (form == u"rect") {
        double r[4] = {-99, -99, -99, -99};
        found = archive.GetRectData("k", &r[0], &r[1], &r[2], &r[3]);
        // The first and last numbers stand in for all four here; a failed read that changed just
        // r[1] or r[2] would pass unnoticed.
        untouched = r[0] == -99 && r[3] == -99;
        values = {r[0], r[1], r[2], r[3]};
    }
    // Broken expectations come back as a list holding a message, not as nullopt. That makes both
    // kinds of row fail: a row expecting "missing" sees a result, and a row expecting a value sees
    // the message in its place, which also explains the failure in the test log.
    if (!found) {
        if (!untouched)
            return QVariantList{QStringLiteral("target changed on a failed read")};
        return std::nullopt;
    }
    return values;
}

// Every key anywhere in a property-list tree.
void collectKeys(const QVariant& node, QStringList& keys)
{
    // The walk goes through maps and lists and treats any other value as a leaf. A key is added
    // before the keys below it, and repeated names stay in the list, which is enough for the
    // contains() check in the list mode test.
    if (node.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = node.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            keys.append(it.key());
            collectKeys(it.value(), keys);
        }
    } else if (node.typeId() == QMetaType::QVariantList) {
        for (const QVariant& element : node.toList())
            collectKeys(element, keys);
    }
}

QVariantMap record(std::initializer_list<std::pair<QString, QVariant>> entries)
{
    // Builds the map from braces so that expected records can be written in place. A key given
    // twice keeps its last value, since insert replaces the earlier one.
    QVariantMap map;
    for (const auto& [key, value] : entries)
        map.insert(key, value);
    return map;
}

// What every reader of the archive makes of the key, in words.
QStringList readings(const CDDArchive& archive, const char* key)
{
    QStringList said;
    // Adds one line per reader whether or not the read succeeded, so the results of two archives
    // line up index by index. Passing the three arguments to a single arg() call matters: they are
    // substituted in one pass, and a "%1" inside a value is not expanded again.
    const auto say = [&said](const char* form, bool read, const QString& value) {
        said.append(QStringLiteral("%1 %2 %3").arg(QLatin1String(form), read ? u"read" : u"missing", value));
    };
    double real = -1;
    say("real", archive.GetData(key, &real), QString::number(real));
    float single = -1;
    say("float", archive.GetData(key, &single), QString::number(single));
    int integer = -1;
    say("int", archive.GetData(key, &integer), QString::number(integer));
    long wide = -1;
    say("long", archive.GetData(key, &wide), QString::number(wide));
    bool flag = false;
    say("flag", archive.GetData(key, &flag), QString::number(flag));
    CDDString string;
    say("string", archive.GetData(key, string), string.string());
    CDDColor color;
    say("colour", archive.GetData(key, color),
        QStringLiteral("%1 %2 %3 %4")
            .arg(color.red())
            .arg(color.green())
            .arg(color.blue())
            .arg(color.alpha()));
    CDDPen pen;
    say("pen", archive.GetData(key, pen), QStringLiteral("%1 %2").arg(pen.mWidth).arg(pen.mStyle));
    sw::Font font;
    say("font", archive.GetData(key, font), font.isValid() ? font.postScriptName() : QString());
    sw::AttributedString text;
    say("text", archive.GetData(key, text), text.string() + QString::number(text.runCount()));
    double r[4] = {-1, -1, -1, -1};
    say("rect", archive.GetRectData(key, &r[0], &r[1], &r[2], &r[3]),
        QStringLiteral("%1 %2 %3 %4").arg(r[0]).arg(r[1]).arg(r[2]).arg(r[3]));
    CDDArchive child(false);
    say("child", archive.GetData(key, child),
        QStringLiteral("%1 %2 %3")
            .arg(child.hasDictionary())
            .arg(child.isInListMode())
            .arg(child.arrayCount()));
    // The loop runs one step past both ends on purpose. With two elements it asks for -1, 0, 1 and
    // 2, so the answers to out-of-range indexes are compared as well, and an empty list is still
    // asked for -1 and 0.
    for (int i = -1; i <= child.arrayCount(); ++i) {
        const CDDArchive element = child.objectAtIndexInArray(i);
        // An element with a dictionary is described by calling this function again for its Bounds
        // value. The recursion goes deeper only while that value is itself a list of records, so a
        // Bounds holding rect text ends it after one step.
        say("element", element.hasDictionary(),
            element.hasDictionary() ? readings(element, ArchiveKey::Bounds).join(u';') : QString());
    }
    // The type name goes in front of the text because toString() alone hides the kind: the number
    // 7 and the string "7" would otherwise give the same line.
    const QVariant object = archive.objectForKey(QString::fromLatin1(key));
    say("object", object.isValid(), QString::fromLatin1(object.metaType().name()) + object.toString());
    return said;
}

} // namespace

// Qt Test runs the private slots. A slot ending in _data fills a table, and the slot with the same
// name without that suffix then runs once for each row, fetching the columns by name; slots
// without a table run once. The tests build their own archives, so no state passes from one to the
// next.
class TestArchive : public QObject
{
    Q_OBJECT
private slots:
    // A row goes through the archive in both directions: value is written in the given form,
    // stored is the exact text expected in the record, and readBack is what the readers make of
    // that text. The last differs from value where the text or single precision loses digits.
    void writtenForms_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QVariantList>("value");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariantList>("readBack");
        // 0.1f widened to double is about 0.10000000149, not 0.1. Reals are read in single
        // precision, so this is the number expected back from the text "0.100".
        const double pointOne = double(0.1f);
        QTest::newRow("real 2.5") << "double" << QVariantList{2.5} << QVariant("2.500") << QVariantList{2.5};
        QTest::newRow("real 0.1 reads single precision")
            << "double" << QVariantList{0.1} << QVariant("0.100") << QVariantList{pointOne};
        // Two losses follow each other here: writing cuts 1234.56789 to "1234.568", and reading
        // turns that text into the nearest float, hence the cast in the expected value.
        QTest::newRow("real rounds to 3 decimals") << "double" << QVariantList{1234.56789}
                                                   << QVariant("1234.568") << QVariantList{double(1234.568f)};
        QTest::newRow("real negative")
            << "double" << QVariantList{-0.25} << QVariant("-0.250") << QVariantList{-0.25};
        QTest::newRow("float") << "float" << QVariantList{0.1f} << QVariant("0.100")
                               << QVariantList{pointOne};
        QTest::newRow("int") << "int" << QVariantList{42} << QVariant("42") << QVariantList{42};
        QTest::newRow("int negative") << "int" << QVariantList{-7} << QVariant("-7") << QVariantList{-7};
        // 5000000000 lies above 2147483647, the largest 32-bit int, so the row shows that long is
        // neither written nor read by way of int. It needs a platform whose long has 64 bits.
        QTest::newRow("long beyond int") << "long" << QVariantList{qlonglong(5000000000)}
                                         << QVariant("5000000000") << QVariantList{qlonglong(5000000000)};
        QTest::newRow("flag yes") << "bool" << QVariantList{true} << QVariant("YES") << QVariantList{true};
        QTest::newRow("flag no") << "bool" << QVariantList{false} << QVariant("NO") << QVariantList{false};
        QTest::newRow("string") << "string" << QVariantList{"Grüße"} << QVariant("Grüße")
                                << QVariantList{"Grüße"};
        QTest::newRow("string empty") << "string" << QVariantList{""} << QVariant("") << QVariantList{""};
        QTest::newRow("pen") << "pen" << QVariantList{1.5, 3} << QVariant("1.50,3") << QVariantList{1.5, 3};
        // Pen widths keep two decimals where plain reals keep three: 0.333 is stored as "0.33" and
        // comes back as the float nearest to 0.33.
        QTest::newRow("pen rounds width")
            << "pen" << QVariantList{0.333, 0} << QVariant("0.33,0") << QVariantList{double(0.33f), 0};
        QTest::newRow("rect") << "rect" << QVariantList{10.5, 20, 100, 50.25}
                              << QVariant("{{10.5, 20}, {100, 50.25}}")
                              << QVariantList{10.5, 20.0, 100.0, 50.25};
        // Rect numbers are written with up to 17 significant digits, enough to restore a double
        // exactly. So 0.1 comes back as 0.1, unlike the plain real above, which returns as the
        // widened float.
        QTest::newRow("rect keeps full precision")
            << "rect" << QVariantList{0.1, -3, 1e20, 0} << QVariant("{{0.10000000000000001, -3}, {1e+20, 0}}")
            << QVariantList{0.1, -3.0, 1e20, 0.0};
    }
    void writtenForms()
    {
        QFETCH(QString, form);
        QFETCH(QVariantList, value);
        QFETCH(QVariant, stored);
        QFETCH(QVariantList, readBack);
        const QVariant written = storedForm(form, value);
        // The type is checked apart from the text because toString() also converts numbers; an int
        // 42 stored by mistake would pass the text comparison alone.
        QCOMPARE(written.typeId(), QMetaType::QString);
        QCOMPARE(written.toString(), stored.toString());
        const auto read = readForm(form, written);
        // QVERIFY leaves the function when the read failed, so it has to stand before the optional
        // is dereferenced.
        QVERIFY(read);
        QCOMPARE(*read, readBack);
    }

    // For numbers, pens and rects, found depends on the stored value being a string, not on the
    // text making sense: "abc" is found and reads as 0. Flags are stricter, and values of other
    // kinds count as missing whatever they contain.
    void readForms_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QVariant>("stored"); // invalid: the key is absent
        QTest::addColumn<bool>("found");
        QTest::addColumn<QVariantList>("value");
        const QVariantMap aRecord{{QStringLiteral("x"), QStringLiteral("1")}};
        QTest::newRow("int from real text") << "int" << QVariant("12.7") << true << QVariantList{12};
        QTest::newRow("int leading blanks and sign")
            << "int" << QVariant("  -3x") << true << QVariantList{-3};
        QTest::newRow("int without digits") << "int" << QVariant("abc") << true << QVariantList{0};
        // 99999999999 does not fit an int. The reader stops at the largest int, 2147483647, and
        // does not wrap round to an unrelated number.
        QTest::newRow("int saturates")
            << "int" << QVariant("99999999999") << true << QVariantList{std::numeric_limits<int>::max()};
        QTest::newRow("int absent") << "int" << QVariant() << false << QVariantList{};
        // The bytes spell 42 and QVariant could convert them to text, but the kind decides: data
        // is no string, so the key reads as missing.
        QTest::newRow("int from data") << "int" << QVariant(QByteArray("42")) << false << QVariantList{};
        // Parsing ends at the comma, leaving 2. A parser following a German locale would take the
        // comma as the decimal point and answer 2.5, so this row catches number reading that
        // depends on the user's settings.
        QTest::newRow("real comma is no decimal point")
            << "double" << QVariant("2,500") << true << QVariantList{2.0};
        QTest::newRow("real exponent") << "double" << QVariant("1e3") << true << QVariantList{1000.0};
        QTest::newRow("real without number") << "double" << QVariant(".x") << true << QVariantList{0.0};
        // The C library's strtod accepts "nan" as a number. The archive must not let it through,
        // because a NaN would spread into any arithmetic done with the value; it reads as 0 like
        // other text without digits.
        QTest::newRow("real nan is no number") << "double" << QVariant("nan") << true << QVariantList{0.0};
        QTest::newRow("real from record") << "double" << QVariant(aRecord) << false << QVariantList{};
        QTest::newRow("real from integer") << "double" << QVariant(qlonglong(3)) << false << QVariantList{};
        QTest::newRow("flag YES") << "bool" << QVariant("YES") << true << QVariantList{true};
        QTest::newRow("flag NO") << "bool" << QVariant("NO") << true << QVariantList{false};
        // Flags match the exact words YES and NO. Other text is a failed read that leaves the
        // target alone, where unreadable number text would be found as 0.
        QTest::newRow("flag yes is no flag") << "bool" << QVariant("yes") << false << QVariantList{};
        QTest::newRow("flag 1 is no flag") << "bool" << QVariant("1") << false << QVariantList{};
        QTest::newRow("flag from bool") << "bool" << QVariant(true) << false << QVariantList{};
        QTest::newRow("pen width only") << "pen" << QVariant("2") << true << QVariantList{2.0, 0};
        QTest::newRow("pen extra fields") << "pen" << QVariant("2.25,7,9") << true << QVariantList{2.25, 7};
        QTest::newRow("pen bad width") << "pen" << QVariant("x,4") << true << QVariantList{0.0, 4};
        // Fields keep their places: the empty second field gives style 0, and the 3 behind it does
        // not move up. Missing fields likewise read as 0, and fields after the second are ignored.
        QTest::newRow("pen empty style") << "pen" << QVariant("1.5,,3") << true << QVariantList{1.5, 0};
        QTest::newRow("pen blanks") << "pen" << QVariant(" 1.5, 3") << true << QVariantList{1.5, 3};
        QTest::newRow("pen from list") << "pen" << QVariant(QVariantList{}) << false << QVariantList{};
        QTest::newRow("rect") << "rect" << QVariant("{{1, 2}, {3, 4}}") << true
                              << QVariantList{1.0, 2.0, 3.0, 4.0};
        // Numbers are taken in order and those that are missing become 0, so "{{1,2},{3}}" gives
        // width 3 and height 0. Text with no numbers at all is still found, as four zeros.
        QTest::newRow("rect missing numbers")
            << "rect" << QVariant("{{1,2},{3}}") << true << QVariantList{1.0, 2.0, 3.0, 0.0};
        QTest::newRow("rect signs and exponents")
            << "rect" << QVariant("{{-1.5, 2e1}, {.5, +4}}") << true << QVariantList{-1.5, 20.0, 0.5, 4.0};
        QTest::newRow("rect garbage is zero")
            << "rect" << QVariant("garbage") << true << QVariantList{0.0, 0.0, 0.0, 0.0};
        QTest::newRow("rect from data")
            << "rect" << QVariant(QByteArray("{{1, 2}, {3, 4}}")) << false << QVariantList{};
        QTest::newRow("string from record") << "string" << QVariant(aRecord) << false << QVariantList{};
    }
    void readForms()
    {
        QFETCH(QString, form);
        QFETCH(QVariant, stored);
        QFETCH(bool, found);
        QFETCH(QVariantList, value);
        const auto read = readForm(form, stored);
        // Success is compared before the value is looked at. Rows that expect a missing key leave
        // the value column empty, and it is not used for them.
        QCOMPARE(bool(read), found);
        if (found)
            QCOMPARE(*read, value);
    }

    void versionForm()
    {
        // Info.plist's CFBundleVersion "1.2.3" is stored as "1".
        const QString major = sw::AppInfo::bundleVersion().section(u'.', 0, 0);
        // An empty version would make the rest meaningless, so the test first insists that the
        // running program has one. The expected text is whatever stands before the first dot.
        QVERIFY(!major.isEmpty());
        CDDArchive archive(true);
        QVERIFY(archive.SetData(ArchiveKey::BundleVersion));
        QCOMPARE(archive.objectForKey(QStringLiteral("Bundle Version")), QVariant(major));
        int version = 0;
        QVERIFY(archive.GetData(ArchiveKey::BundleVersion, &version));
        QCOMPARE(version, major.toInt());
    }

    // The class id indexes a table of names. Slots 21 and 25 lie inside it but have no name, while
    // 26 and -1 lie outside; both cases must be refused in the same way, with nothing written.
    void classIdWrite_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name"); // empty: refused
        QTest::newRow("0") << 0 << "Abstract Component";
        QTest::newRow("1") << 1 << "Square Field";
        QTest::newRow("17") << 17 << "Extended Text Block";
        QTest::newRow("20") << 20 << "Filled Square Field";
        QTest::newRow("21 empty slot") << 21 << "";
        QTest::newRow("25 empty slot") << 25 << "";
        QTest::newRow("26 outside") << 26 << "";
        QTest::newRow("-1 outside") << -1 << "";
    }
    void classIdWrite()
    {
        QFETCH(int, id);
        QFETCH(QString, name);
        CDDArchive archive(true);
        // The expected warning has to be announced before SetClassID is called. It is also a check
        // in itself: Qt Test fails the row if the message does not arrive.
        if (name.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, "Archived key value for ClassID not specified");
        QCOMPARE(archive.SetClassID(id), !name.isEmpty());
        const QVariantMap written = archive.Dettach();
        if (name.isEmpty()) {
            QVERIFY(written.isEmpty());
        } else {
            QCOMPARE(written, record({{"Class ID", name}}));
        }
    }

    void classIdRead_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("id"); // -1: not found
        QTest::newRow("Filled Square Field") << QVariant("Filled Square Field") << 20;
        QTest::newRow("Square Field") << QVariant("Square Field") << 1;
        QTest::newRow("Smart Field") << QVariant("Smart Field") << 19;
        QTest::newRow("Unknown") << QVariant("Unknown") << -1;
        // The table has slots without a name, such as 21. A plain search for "" would stop at the
        // first of them and report a valid id.
        QTest::newRow("empty name never matches a slot") << QVariant("") << -1;
        QTest::newRow("case matters") << QVariant("square field") << -1;
        QTest::newRow("data") << QVariant(QByteArray("Text")) << -1;
        QTest::newRow("absent") << QVariant() << -1;
    }
    void classIdRead()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, id);
        CDDArchive archive(false);
        archive.Attach(stored.isValid() ? record({{"Class ID", stored}}) : QVariantMap());
        // The target starts at -99 and not at -1, so a reader that wrote -1 to signal "not found"
        // would be caught changing it.
        int read = -99;
        QCOMPARE(archive.GetClassID(&read), id >= 0);
        QCOMPARE(read, id >= 0 ? id : -99);
    }

    void nestedRecordAndPackageItems()
    {
        CDDArchive document(true, kPackageType);
        CDDArchive frontSide(true, kPackageType);
        frontSide.SetData(ArchiveKey::CardWidth, 120.0);
        frontSide.appendPackageItem(CDDArchive::packageItem(QStringLiteral("a.png"), QByteArray("PNG")));
        // Storing a child does two things: its dictionary becomes the value under the key, and its
        // package items move up into the parent's content. That is why the record read back below
        // holds the card width but no trace of a.png.
        QVERIFY(document.SetData(ArchiveKey::FrontSide, frontSide));
        QCOMPARE(document.packageContent(),
                 QVariantList{record({{"data", QByteArray("PNG")}, {"dataRef", "a.png"}})});

        CDDArchive reader(false, kPackageType);
        reader.Attach(document.Dettach());
        QCOMPARE(reader.objectForKey(QStringLiteral("Front Side")),
                 QVariant(record({{"Card Width", "120.000"}})));
        CDDArchive child(false, kPackageType);
        QVERIFY(reader.GetData(ArchiveKey::FrontSide, child));
        double width = 0;
        QVERIFY(child.GetData(ArchiveKey::CardWidth, &width));
        QCOMPARE(width, 120.0);
        QVERIFY(!reader.GetData(ArchiveKey::Components, child));
    }

    void flatArchiveHasNoPackageContent()
    {
        CDDArchive flat(true, kFlatPackageType);
        QVERIFY(!flat.hasPackageContent());
        CDDArchive child(true, kPackageType);
        child.appendPackageItem(CDDArchive::packageItem(QStringLiteral("a.png"), QByteArray("PNG")));
        // The child carries an item, yet the write into the flat archive succeeds and the item is
        // not collected. The flat type has no package content to receive it, and neither has an
        // archive opened for reading, even of the package type.
        QVERIFY(flat.SetData(ArchiveKey::FTPicture, child));
        QVERIFY(flat.packageContent().isEmpty());
        QVERIFY(!CDDArchive(false, kPackageType).hasPackageContent());
    }

    void copiesShareTheRecord()
    {
        CDDArchive archive(true, kPackageType);
        // The writing methods can be called through a const reference because they change the
        // shared record and not the copy itself. Passing an archive as const therefore does not
        // protect its contents.
        const auto serialize = [](const CDDArchive& a) {
            a.SetData(ArchiveKey::Angle, 1.0);
            a.appendPackageItem(CDDArchive::packageItem(QStringLiteral("p.tif"), QByteArray("II*")));
        };
        CDDArchive copy = archive;
        serialize(copy);
        QCOMPARE(archive.objectForKey(QStringLiteral("Angle")), QVariant("1.000"));
        QCOMPARE(archive.packageContent().size(), 1);
        archive.SetArchivePath(QStringLiteral("/docs/a.slvdoc"));
        // The target starts in reading mode so that the assignment has something to change: the
        // storing flag, package type and path must all arrive with it.
        CDDArchive assigned(false);
        assigned = archive;
        QVERIFY(assigned.m_bStoring);
        QCOMPARE(assigned.GetPackageType(), kPackageType);
        QCOMPARE(assigned.GetArchivePath().string(), QStringLiteral("/docs/a.slvdoc"));
        // Handing the dictionary out of one copy leaves the others holding it.
        const QVariantMap taken = copy.Dettach();
        QVERIFY(!copy.hasDictionary());
        QCOMPARE(archive.Dettach(), taken);
    }

    void listModeWritesAndReads()
    {
        CDDArchive text(true);
        // BeginArrayData puts the archive in list mode. Until EndArrayData, a stored record is
        // appended to the list and its key is dropped; EndArrayData then files the list under its
        // own key and leaves the mode.
        text.BeginArrayData();
        for (int i = 0; i < 2; ++i) {
            CDDArchive block(true);
            block.SetData(ArchiveKey::InsetOffset, double(i));
            QVERIFY(text.SetData(ArchiveKey::TextBlock, block));
        }
        text.EndArrayData(ArchiveKey::Blocks);
        QVERIFY(!text.isInListMode());
        CDDArchive empty(true);
        empty.BeginArrayData();
        text.SetData(ArchiveKey::FrontSide, empty); // no dictionary was written to: still a record
        // Beginning and ending with nothing between stores an empty list, not an absent key, so a
        // reader can tell "no components" from "never written".
        text.BeginArrayData();
        text.EndArrayData(ArchiveKey::Components);

        const QVariantMap written = text.Dettach();
        QCOMPARE(
            written.value(QStringLiteral("Blocks")),
            QVariant(QVariantList{record({{"Inset Offset", "0.000"}}), record({{"Inset Offset", "1.000"}})}));
        QCOMPARE(written.value(QStringLiteral("Components")), QVariant(QVariantList{}));
        QStringList keys;
        collectKeys(written, keys);
        QVERIFY(!keys.contains(QStringLiteral("Text Block")));

        CDDArchive reader(false);
        reader.Attach(written);
        CDDArchive list(false);
        QVERIFY(reader.GetData(ArchiveKey::Blocks, list));
        QCOMPARE(list.arrayCount(), 2);
        for (int i = 0; i < 2; ++i) {
            CDDArchive element = list.objectAtIndexInArray(i);
            double inset = -1;
            QVERIFY(element.GetData(ArchiveKey::InsetOffset, &inset));
            QCOMPARE(inset, double(i));
            // Detaching an element gives up that handle's dictionary and leaves the list as it
            // was: DettachArray below still delivers both records.
            element.Dettach();
        }
        QVERIFY(!list.objectAtIndexInArray(2).hasDictionary());
        QVERIFY(!list.objectAtIndexInArray(-1).hasDictionary());
        QCOMPARE(list.DettachArray().size(), 2);
        QCOMPARE(list.arrayCount(), 0);
    }

    void endArrayOutsideListModeStoresNothing()
    {
        CDDArchive archive(true);
        // Without BeginArrayData there is no list to file, so not even an empty one appears under
        // the key.
        archive.EndArrayData(ArchiveKey::Components);
        QVERIFY(archive.Dettach().isEmpty());
        CDDArchive reader(false);
        QVERIFY(!reader.SetData(ArchiveKey::Angle, 1.0)); // no dictionary to write to
        QVERIFY(!reader.SetData(ArchiveKey::FrontSide, reader));
    }

    void legacyColourString_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QList<float>>("rgba");
        QTest::newRow("opaque red") << QVariant("1, 0, 0, 1") << true << QList<float>{1, 0, 0, 1};
        QTest::newRow("blanks and extra fields")
            << QVariant(" 0.5 ,0.25,\t0.125 , 0.5, 9") << true << QList<float>{0.5f, 0.25f, 0.125f, 0.5f};
        // All four fields are required here, so a colour with three is missing altogether; a pen,
        // by contrast, fills its missing style with 0. Fields after the fourth are ignored.
        QTest::newRow("three fields") << QVariant("1, 0, 0") << false << QList<float>{};
        QTest::newRow("record") << QVariant(QVariantMap{}) << false << QList<float>{};
    }
    void legacyColourString()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, found);
        QFETCH(QList<float>, rgba);
        CDDArchive archive(false);
        archive.Attach(record({{"Color", stored}}));
        CDDColor color; // white
        QCOMPARE(archive.GetData(ArchiveKey::Color, color), found);
        if (found)
            QCOMPARE(color, CDDColor(rgba[0], rgba[1], rgba[2], rgba[3]));
        else
            QCOMPARE(color, CDDColor());
    }

    // Colours are keyed-archive colour data; data that is no colour leaves the target alone.
    void colourDataIsAKeyedColour()
    {
        CDDArchive archive(true);
        QVERIFY(archive.SetData(ArchiveKey::Color, CDDColor(0.5f, 0, 0, 1)));
        // "No colour" is a value of its own. It is stored as data and its read succeeds with
        // hasColor() false, which keeps it apart from a missing key, whose read fails.
        QVERIFY(archive.SetData(ArchiveKey::TextColor, CDDColor::noColor()));
        // Decoding the bytes with KeyedArchive directly checks the stored format, which a round
        // trip through CDDArchive alone would not prove. 0.5 is exact in both float and double, so
        // it can be compared without tolerance.
        const auto keyed =
            sw::KeyedArchive::decodeColor(archive.objectForKey(QStringLiteral("Color")).toByteArray());
        QVERIFY(keyed && keyed->isColor());
        QCOMPARE(keyed->red, 0.5);
        CDDColor color;
        QVERIFY(archive.GetData(ArchiveKey::Color, color));
        QCOMPARE(color, CDDColor(0.5f, 0, 0, 1));
        QVERIFY(archive.GetData(ArchiveKey::TextColor, color));
        QVERIFY(!color.hasColor());
        archive.setObjectForKey(QStringLiteral("Outline Color"), QByteArray("garbage"));
        // The target still holds "no colour" from the read before, so it goes back to the default
        // to give the failed read a known value to leave alone.
        color = CDDColor();
        QVERIFY(!archive.GetData(ArchiveKey::OutlineColor, color));
        QCOMPARE(color, CDDColor());
    }

    // Fonts and rich texts are keyed-archive data; unreadable data or a value of
    // another kind leaves the target as it was.
    void fontAndRichTextAreKeyedData()
    {
        CDDArchive archive(true);
        QVERIFY(archive.SetData(ArchiveKey::Font, sw::Font(QStringLiteral("DejaVuSans"), 12)));
        // An invalid font is refused, and so is an empty rich text below. Neither leaves an object
        // under its key, as the isNull checks show.
        QVERIFY(!archive.SetData(ArchiveKey::Note, sw::Font()));
        QVERIFY(archive.SetData(ArchiveKey::TextStorage2, sw::AttributedString(QStringLiteral("rich"))));
        QVERIFY(!archive.SetData(ArchiveKey::Comment, sw::AttributedString()));
        archive.setObjectForKey(QStringLiteral("String"), QByteArray("bad"));
        archive.setObjectForKey(QStringLiteral("Attributes"), QStringLiteral("not data"));
        QVERIFY(archive.objectForKey(QStringLiteral("Note")).isNull());
        QVERIFY(archive.objectForKey(QStringLiteral("Comment")).isNull());

        sw::Font font;
        QVERIFY(archive.GetData(ArchiveKey::Font, font));
        QCOMPARE(font.postScriptName(), QStringLiteral("DejaVuSans"));
        QCOMPARE(font.pointSize(), 12.0);
        sw::TextStorage storage;
        // The storage starts with text so that the comparison with "rich" proves a read replaces
        // the contents and does not append to them.
        storage.append(QStringLiteral("old"));
        QVERIFY(archive.GetData(ArchiveKey::TextStorage2, storage));
        QCOMPARE(storage.string(), QStringLiteral("rich"));
        QVERIFY(!archive.GetData(ArchiveKey::String, storage));
        QVERIFY(!archive.GetData(ArchiveKey::Attributes, storage));
        QVERIFY(!archive.GetData(ArchiveKey::Attributes, font));
        QVERIFY(!archive.GetData(ArchiveKey::String, font));
        QCOMPARE(storage.string(), QStringLiteral("rich"));
        QCOMPARE(font.postScriptName(), QStringLiteral("DejaVuSans"));
    }

    void attributedStringStoresItsCharacters()
    {
        // The bold font makes the string attributed, but storing it as a string keeps the
        // characters alone. Text that must keep its attributes has to be stored as an
        // AttributedString.
        sw::TextAttributes attributes;
        attributes.setFont(sw::Font(QStringLiteral("DejaVuSans-Bold"), 14));
        const CDDString text(sw::AttributedString(QStringLiteral("Side A"), attributes));
        QVERIFY(text.isAttributed());
        CDDArchive archive(true);
        QVERIFY(archive.SetData(ArchiveKey::Description, text));
        const QVariant stored = archive.objectForKey(QStringLiteral("Description"));
        QCOMPARE(stored.typeId(), QMetaType::QString);
        QCOMPARE(stored.toString(), QStringLiteral("Side A"));
    }

    void documentTypeForm_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("type"); // -1: missing
        QTest::newRow("disc") << QVariant("QuiverboxDisc") << int(kDocumentDiscLabel);
        QTest::newRow("label") << QVariant("Label") << int(kDocumentLabel);
        QTest::newRow("unknown name") << QVariant("QuiverboxDisk") << -1;
        QTest::newRow("data") << QVariant(QByteArray("QuiverboxDisc")) << -1;
    }
    void documentTypeForm()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, type);
        CDDArchive reader(false);
        reader.Attach(record({{"Document Type", stored}}));
        // No row expects the postcard type, so it serves as the sentinel: finding it afterwards
        // shows that a failed read did not touch the target.
        documentType read = kDocumentPostcard;
        QCOMPARE(reader.GetDocumentType(&read), type >= 0);
        QCOMPARE(int(read), type >= 0 ? type : int(kDocumentPostcard));
        // A row without a type has nothing to write back. For the others the writer must produce
        // the very name that was read, so both directions use the same spelling.
        if (type < 0)
            return;
        CDDArchive writer(true);
        QVERIFY(writer.SetDocumentType(documentType(type)));
        QCOMPARE(writer.objectForKey(QStringLiteral("Document Type")), stored);
    }

    void documentTypeWithoutName()
    {
        CDDArchive writer(true);
        QVERIFY(!writer.SetDocumentType(kDocumentInvalid));
        QVERIFY(writer.Dettach().isEmpty());
    }

    void wrongKindsReadAsMissing()
    {
        CDDArchive archive(false);
        archive.Attach(record({{"Front Side", "not a record"},
                               {"Components", QVariantList{"a string", QVariantList{}, qlonglong(4)}},
                               {"Bounds", QVariantMap{}},
                               {"Stroke", QVariantList{}},
                               {"Pen Width", QByteArray("1.00,2")}}));
        CDDArchive child(false);
        QVERIFY(!archive.GetData(ArchiveKey::FrontSide, child));
        QVERIFY(!child.hasDictionary() && !child.isInListMode());
        // The list itself is readable although none of its elements is a record. They keep their
        // places in the count, and each comes back as an archive without a dictionary, so a loop
        // over elements must check hasDictionary() or the result of its reads.
        QVERIFY(archive.GetData(ArchiveKey::Components, child));
        QCOMPARE(child.arrayCount(), 3);
        for (int i = 0; i < child.arrayCount(); ++i) {
            CDDArchive element = child.objectAtIndexInArray(i);
            QVERIFY(!element.hasDictionary());
            int id = -1;
            QVERIFY(!element.GetClassID(&id));
        }
        double x = 0;
        QVERIFY(!archive.GetRectData(ArchiveKey::Bounds, &x, &x, &x, &x));
        bool stroke = false;
        QVERIFY(!archive.GetData(ArchiveKey::Stroke, &stroke));
        CDDPen pen;
        QVERIFY(!archive.GetData(ArchiveKey::PenWidth, pen));
    }

    void absurdDepthStopsAtTheBound()
    {
        // 500 address panels, each holding the next in "Components".
        QVariant nested = record({{"Class ID", "Address Text"}});
        // Each pass wraps the record built so far, so the last panel made is the outermost. Every
        // list holds a single element, which makes the count below equal to the depth reached.
        for (int i = 0; i < 500; ++i)
            nested = record({{"Class ID", "Address Panel"}, {"Components", QVariantList{nested}}});
        CDDArchive top(false);
        top.Attach(nested.toMap());
        // A reader that descends as long as records are there, as the factory would.
        int levels = 0;
        // The lambda calls itself, so it needs a named std::function to capture by reference. It
        // has no limit of its own: the archive must end the descent, either by failing the list
        // read or by giving out an element without a dictionary.
        std::function<void(const CDDArchive&)> read = [&](const CDDArchive& archive) {
            ++levels;
            CDDArchive list(false);
            if (!archive.GetData(ArchiveKey::Components, list))
                return;
            for (int i = 0; i < list.arrayCount(); ++i) {
                CDDArchive element = list.objectAtIndexInArray(i);
                if (element.hasDictionary())
                    read(element);
            }
        };
        read(top);
        // The lower limit matters as much as the upper one: an archive that refused nesting at
        // once would satisfy the bound but could not read real documents.
        QVERIFY(levels > 10);
        QVERIFY(levels <= CDDArchive::kMaxReadDepth);
    }

    // A document read in place (the tree of its property list) reads as its dictionary:
    // every reader, for values of every kind, of the wrong kind and missing.
    void inPlaceReadsAsTheDictionary_data()
    {
        QTest::addColumn<QByteArray>("key");
        // The names must match the keys written in the test below, apart from "Missing", which is
        // never written. A misspelt name would still pass, because both archives would report the
        // key as missing.
        for (const char* key : {"Real", "Integer", "Flag", "Not a flag", "Rect", "Pen", "Old colour",
                                "Short colour", "Colour", "No colour", "Font", "Text", "Many runs",
                                "Non-Latin", "Record", "List", "Number", "Empty", "Missing"})
            QTest::newRow(key) << QByteArray(key);
    }

    void inPlaceReadsAsTheDictionary()
    {
        QFETCH(QByteArray, key);
        CDDArchive writer(true);
        writer.SetData("Real", 2.125);
        writer.SetData("Integer", 42);
        writer.SetData("Flag", true);
        writer.setObjectForKey(QStringLiteral("Not a flag"), QStringLiteral("maybe"));
        writer.SetRectData("Rect", 1.5, 2, 300, 4e3);
        CDDPen pen;
        pen.mWidth = 1.5f;
        pen.mStyle = 3;
        writer.SetData("Pen", pen);
        writer.setObjectForKey(QStringLiteral("Old colour"), QStringLiteral("0.1, 0.2, 0.3, 1"));
        writer.setObjectForKey(QStringLiteral("Short colour"), QStringLiteral("0.1, 0.2"));
        writer.SetData("Colour", CDDColor(0.25f, 0.5f, 0.75f, 1));
        writer.SetData("No colour", CDDColor::noColor());
        writer.SetData("Font", sw::Font(QStringLiteral("Helvetica-Bold"), 14));
        writer.SetData("Text", sw::AttributedString(QStringLiteral("Grüße \U0001D11E")));
        sw::AttributedString many;
        // Neighbouring pieces get different font sizes, 10, 11, 12 and then 10 again, so adjacent
        // runs cannot be merged for having equal attributes. The emoji takes two UTF-16 units,
        // which would expose run lengths counted in characters.
        for (int i = 0; i < 200; ++i) {
            sw::TextAttributes attributes;
            attributes.setFont(sw::Font(QStringLiteral("Helvetica"), 10 + i % 3));
            many.append(sw::AttributedString(QStringLiteral("\U0001F600%1").arg(i), attributes));
        }
        writer.SetData("Many runs", many);
        writer.SetData("Non-Latin", CDDString(QStringLiteral("日本語 \U0001D11E")));
        CDDArchive record(true);
        record.SetRectData(ArchiveKey::Bounds, 1, 2, 3, 4);
        writer.SetData("Record", record);
        writer.BeginArrayData();
        writer.SetData(ArchiveKey::Bounds, record);
        writer.EndArrayData("List");
        // Stored as a real number and not as the text SetData would write, so both readings must
        // treat it as the wrong kind for an int while still showing it as an object.
        writer.setObjectForKey(QStringLiteral("Number"), 7);
        writer.setObjectForKey(QStringLiteral("Empty"), QByteArray());
        // Both archives are read from the same XML bytes, so any difference between their readings
        // comes from the way they are read and not from the way the document was written.
        const QByteArray xml = sw::PropertyList::writeXml(writer.Dettach());

        const std::optional<QVariant> dictionary = sw::PropertyList::read(xml);
        QVERIFY(dictionary);
        CDDArchive fromDictionary(false);
        fromDictionary.Attach(dictionary->toMap());
        std::optional<sw::PlistTree> tree = sw::PlistTree::read(xml);
        QVERIFY(tree);
        CDDArchive inPlace(false);
        inPlace.AttachTree(std::make_shared<const sw::PlistTree>(std::move(*tree)));
        QCOMPARE(readings(inPlace, key.constData()), readings(fromDictionary, key.constData()));
    }

    void inPlaceTakesNoWrites()
    {
        std::optional<sw::PlistTree> tree = sw::PlistTree::read(
            sw::PropertyList::writeXml(QVariantMap{{QStringLiteral("Integer"), QStringLiteral("1")}}));
        QVERIFY(tree);
        CDDArchive archive(false);
        archive.AttachTree(std::make_shared<const sw::PlistTree>(std::move(*tree)));
        // An attached tree is read-only, so the write is refused and the old value 1 must still be
        // there afterwards.
        QVERIFY(!archive.SetData("Integer", 2));
        int value = 0;
        QVERIFY(archive.GetData("Integer", &value));
        QCOMPARE(value, 1);
        // Dettach still answers an ordinary map for a tree, with the same content as the
        // dictionary it was written from, and gives up the tree in doing so.
        QCOMPARE(archive.Dettach(), (QVariantMap{{QStringLiteral("Integer"), QStringLiteral("1")}}));
        QVERIFY(!archive.hasDictionary());
    }
};

SW_TEST(TestArchive)
#include "tst_archive.moc"
