// Property lists: round trips through both forms, the XML the writer produces, what the
// readers accept and what they refuse. Numbers must not follow the locale:
// SW_TEST_ALSO_UNDER_GERMAN_LOCALE
#include "PlistTestSupport.h"
#include "TestSupport.h"
#include "platform/PlistTree.h"
#include "platform/PropertyList.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <limits>

using sw::PlistUid;
using sw::test::plistDict;
using sw::test::utc;
namespace PropertyList = sw::PropertyList;

// Feeds values and hand-built byte sequences to the property list reader and writer and compares
// what comes back, down to exact message texts and byte offsets. Helpers in the unnamed namespace
// assemble XML text and binary files; a slot whose name ends in _data fills a table of rows, and
// Qt Test runs the slot of the same base name once for each row. Binary cases go through bplist or
// bplistOfBody, which work out the offset table and trailer, so a row states only its object
// bytes. Several binary slots also decode the same file with sw::PlistTree and expect the same
// value or the same refusal from it.
Q_DECLARE_METATYPE(PropertyList::Error)

namespace {

// The value travels as a PlistUid inside the QVariant rather than as a number, so a UID that came
// back as a plain integer would have another type.
QVariant uid(quint64 value)
{
    return QVariant::fromValue(PlistUid{value});
}

// No line break is put between the body and the closing tag. xmlForm compares this text byte for
// byte with the writer's output, so its bodies have to end in a newline themselves; the reader
// tests pass bodies without one.
QByteArray xmlDocument(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body + "</plist>\n";
}

// With "<array>" as the opening tag, which is 7 bytes long, the tag of level n (counted from 0)
// starts at byte 7 * n. The rejection rows use this: the 513th array starts at 512 * 7 = 3584.
QByteArray nested(const char* open, const char* close, int depth)
{
    QByteArray text;
    for (int i = 0; i < depth; ++i)
        text += open;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

// A binary property list assembled from raw object bytes (offset and reference size 1
// unless the objects need more).
// A binary property list of the bytes after the header, with one offset per object.
QByteArray bplistOfBody(const QByteArray& body, const QList<quint64>& offsets, quint64 top = 0)
{
    // Offsets in the table count from the start of the file, so the 8 header bytes are part of
    // them and the first object is normally at 8.
    QByteArray out = "bplist00" + body;
    // The table directly follows the objects, so its position is also the upper bound for an
    // object offset. That makes it the right value to choose the entry width from.
    const quint64 table = quint64(out.size());
    // The width is the smallest of 1, 2 or 4 bytes that can hold the table's own position. With a
    // table at 14 one byte is enough; with the table at 12017, as in the row about many objects at
    // one offset, entries take two.
    const int offsetSize = table > 0xFFFF ? 4 : table > 0xFF ? 2 : 1;
    // Numbers in this format are big-endian, so the most significant byte goes out first.
    for (quint64 offset : offsets)
        for (int i = offsetSize - 1; i >= 0; --i)
            out += char(offset >> (8 * i));
    // Object bytes must already contain references of this width, because nothing here rewrites
    // them. Up to 255 objects a reference is one byte, from 256 on it is two; a caller who adds
    // objects past that limit has to change its arrays and dictionaries too.
    const int refSize = offsets.size() > 0xFF ? 2 : 1;
    // From here on the 32-byte trailer is written: 6 zero bytes, the offset size at position 6,
    // the reference size at 7, then three 8-byte numbers at 8 (object count), 16 (top object) and
    // 24 (table position). setTrailerField depends on these positions.
    out += QByteArray(6, '\0');
    out += char(offsetSize);
    out += char(refSize);
    for (quint64 value : {quint64(offsets.size()), top, table})
        for (int i = 7; i >= 0; --i)
            out += char(value >> (8 * i));
    return out;
}

// An object's index in the list is the number other objects refer to it by, and object 0 is the
// top unless told otherwise. Nothing checks the references, so rows can build cycles and
// references out of range on purpose.
QByteArray bplist(const QList<QByteArray>& objects, quint64 top = 0)
{
    QByteArray body;
    QList<quint64> offsets;
    for (const QByteArray& object : objects) {
        // Taken before the object is appended, so it is where the object starts. For objects of 3,
        // 1 and 2 bytes the offsets come out as 8, 11 and 12.
        offsets.append(quint64(8 + body.size()));
        body += object;
    }
    return bplistOfBody(body, offsets, top);
}

// An array of count 2-byte references, each from next(i).
QByteArray wideArray(int count, const std::function<int(int)>& next)
{
    // The low nibble F of the array marker says that the count follows as an integer object, and
    // 0x11 starts a two-byte integer. A count of 3000 is thus written as AF 11 0B B8. The length
    // argument keeps the constructor from looking for a terminator.
    QByteArray array("\xAF\x11", 2);
    array += char(count >> 8);
    array += char(count);
    for (int i = 0; i < count; ++i) {
        array += char(next(i) >> 8);
        array += char(next(i));
    }
    return array;
}

// The position counts from the start of the trailer, which is the last 32 bytes of the file.
// Position 6 with size 1 is the offset size, position 8 with size 8 the object count. The file
// must already be complete, and its length does not change.
void setTrailerField(QByteArray& file, int position, quint64 value, int size)
{
    const qsizetype at = file.size() - 32 + position;
    for (int i = 0; i < size; ++i)
        file[at + i] = char(value >> (8 * (size - 1 - i)));
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order of
// declaration. A failed QVERIFY or QCOMPARE returns from the slot at once, which is why an
// optional is checked with one before it is dereferenced in most places.
class TestPropertyList : public QObject
{
    Q_OBJECT
private slots:
    // Rows whose second column is an invalid QVariant have to come back unchanged. The others name
    // the type the reader settles on, since neither form records whether an integer was an int or
    // a uint, or a number a float.
    void roundTrip_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected"); // invalid: the value itself

        // NaN is unequal to itself under ==, so its row depends on SW_COMPARE_PLIST matching one
        // NaN with another.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QByteArray allBytes;
        for (int i = 0; i < 256; ++i)
            allBytes += char(i);

        QTest::newRow("empty dict") << QVariant(QVariantMap()) << QVariant();
        QTest::newRow("empty array") << QVariant(QVariantList()) << QVariant();
        QTest::newRow("empty string") << QVariant(QString(QLatin1String(""))) << QVariant();
        QTest::newRow("non-ASCII string")
            << QVariant(QStringLiteral("Grüße — 日本語 🎵 Ünïcödé")) << QVariant();
        QTest::newRow("markup characters")
            << QVariant(QStringLiteral("a & b < c > d \"e\" 'f' ]]> &amp;")) << QVariant();
        QTest::newRow("control characters") << QVariant(QStringLiteral("tab\tline\ncr\rbell\x07"
                                                                       "esc\x1b"
                                                                       "del\x7f"))
                                            << QVariant();
        // Three characters with a NUL in the middle. A conversion that took the text as a
        // zero-terminated string would bring back only "a".
        QTest::newRow("NUL inside") << QVariant(QString(QStringLiteral("a%1b")).arg(QChar(0))) << QVariant();
        QTest::newRow("leading and trailing spaces")
            << QVariant(QStringLiteral("  \n spaced \t ")) << QVariant();
        // 70000 is above 65535, so the length in the binary form needs more than a two-byte
        // integer.
        QTest::newRow("long string") << QVariant(QString(70000, QLatin1Char('x'))) << QVariant();

        // The integer rows sit on the edges of the binary widths: 255 is the largest value of one
        // byte, 256 the first that needs two, 65536 the first that needs four and 2^32 the first
        // that needs eight.
        QTest::newRow("zero") << QVariant(qlonglong(0)) << QVariant();
        QTest::newRow("255") << QVariant(qlonglong(255)) << QVariant();
        QTest::newRow("256") << QVariant(qlonglong(256)) << QVariant();
        QTest::newRow("65536") << QVariant(qlonglong(65536)) << QVariant();
        QTest::newRow("2^32") << QVariant(qlonglong(1) << 32) << QVariant();
        // The one-, two- and four-byte forms are unsigned, so even -1 takes the eight-byte form,
        // which is signed.
        QTest::newRow("-1") << QVariant(qlonglong(-1)) << QVariant();
        QTest::newRow("INT64_MAX") << QVariant(std::numeric_limits<qlonglong>::max()) << QVariant();
        QTest::newRow("INT64_MIN") << QVariant(std::numeric_limits<qlonglong>::min()) << QVariant();
        // 2^63 does not fit a signed 64-bit integer. This row and the next must stay qulonglong
        // through both forms, where a signed read would turn them negative.
        QTest::newRow("INT64_MAX + 1") << QVariant(qulonglong(1) << 63) << QVariant();
        QTest::newRow("UINT64_MAX") << QVariant(std::numeric_limits<qulonglong>::max()) << QVariant();
        QTest::newRow("int") << QVariant(int(-42)) << QVariant(qlonglong(-42));
        QTest::newRow("uint") << QVariant(uint(4000000000u)) << QVariant(qlonglong(4000000000LL));
        // An unsigned value that fits qlonglong comes back as qlonglong. Only numbers above
        // INT64_MAX keep the unsigned type.
        QTest::newRow("small qulonglong") << QVariant(qulonglong(7)) << QVariant(qlonglong(7));

        QTest::newRow("0.1") << QVariant(0.1) << QVariant();
        QTest::newRow("-2.5") << QVariant(-2.5) << QVariant();
        QTest::newRow("1e300") << QVariant(1e300) << QVariant();
        // The smallest positive double. The XML form has to print enough digits for a real to
        // parse back to the same bits, which this row, 0.1 and 1/3 put to the test.
        QTest::newRow("denormal") << QVariant(5e-324) << QVariant();
        QTest::newRow("1/3") << QVariant(1.0 / 3.0) << QVariant();
        QTest::newRow("-0.0") << QVariant(-0.0) << QVariant();
        QTest::newRow("NaN") << QVariant(nan) << QVariant();
        QTest::newRow("infinity") << QVariant(inf) << QVariant();
        QTest::newRow("-infinity") << QVariant(-inf) << QVariant();
        // 1.5 is exact in float and double alike, so the widening adds no rounding error to the
        // expected value.
        QTest::newRow("float") << QVariant(1.5f) << QVariant(1.5);

        QTest::newRow("true") << QVariant(true) << QVariant();
        QTest::newRow("false") << QVariant(false) << QVariant();

        // Binary dates are seconds counted from this moment, so it is stored as 0 and earlier
        // dates as negative numbers.
        QTest::newRow("reference date") << QVariant(utc(2001, 1, 1)) << QVariant();
        QTest::newRow("1970") << QVariant(utc(1970, 1, 1)) << QVariant();
        QTest::newRow("before 1970") << QVariant(utc(1903, 2, 28, 23, 59, 59)) << QVariant();
        QTest::newRow("leap day") << QVariant(utc(2024, 2, 29, 12, 30, 5)) << QVariant();
        QTest::newRow("far future") << QVariant(utc(9999, 12, 31, 23, 59, 59)) << QVariant();
        QTest::newRow("year 1") << QVariant(utc(1, 1, 1)) << QVariant();
        // Noon at 7200 seconds east of UTC is 10:00 UTC. The offset itself is not kept, so the
        // expected value is the UTC time.
        QTest::newRow("local time") << QVariant(QDateTime(QDate(2010, 6, 1), QTime(12, 0), Qt::OffsetFromUTC,
                                                          7200))
                                    << QVariant(utc(2010, 6, 1, 10));

        QTest::newRow("empty data") << QVariant(QByteArray()) << QVariant();
        QTest::newRow("all byte values") << QVariant(allBytes) << QVariant();
        // The lengths cover the base64 remainders: one byte encodes to two characters and "==",
        // two bytes to three characters and a single "=".
        QTest::newRow("one byte") << QVariant(QByteArray("\xff", 1)) << QVariant();
        QTest::newRow("two bytes") << QVariant(QByteArray("ab")) << QVariant();

        // In the binary form these UIDs need one byte up to 255, two from 256 and more than four
        // at 2^32. In XML they pass through a CF$UID dictionary, which the reader has to turn back
        // into a UID.
        QTest::newRow("uid 0") << uid(0) << QVariant();
        QTest::newRow("uid 255") << uid(255) << QVariant();
        QTest::newRow("uid 256") << uid(256) << QVariant();
        QTest::newRow("uid 2^32") << uid(quint64(1) << 32) << QVariant();

        // The reader has one type for arrays, so a QStringList comes back as a QVariantList of
        // strings.
        QTest::newRow("string list") << QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b")})
                                     << QVariant(QVariantList{QStringLiteral("a"), QStringLiteral("b")});
        // A QVariantHash iterates in no fixed order while the result is a sorted QVariantMap, so
        // the entries must be matched by key. The int 1 also widens to qlonglong.
        QVariantHash hash;
        hash.insert(QStringLiteral("zeta"), 1);
        hash.insert(QStringLiteral("alpha"), true);
        QTest::newRow("hash") << QVariant(hash)
                              << QVariant(plistDict({{QStringLiteral("alpha"), true},
                                                     {QStringLiteral("zeta"), qlonglong(1)}}));

        // The UIDs are indexes into $objects: the root, uid 1, is the dictionary after "$null",
        // and its $class, uid 2, is the dictionary after that. If UIDs were read back as integers,
        // such an archive could no longer tell a reference from a number.
        const QVariantMap archive = plistDict({
            {QStringLiteral("$archiver"), QStringLiteral("NSKeyedArchiver")},
            {QStringLiteral("$version"), qlonglong(100000)},
            {QStringLiteral("$top"), plistDict({{QStringLiteral("root"), uid(1)}})},
            {QStringLiteral("$objects"),
             QVariantList{
                 QStringLiteral("$null"),
                 plistDict(
                     {{QStringLiteral("$class"), uid(2)}, {QStringLiteral("NSRGB"), QByteArray("0 0 1")}}),
                 plistDict({{QStringLiteral("$classname"), QStringLiteral("NSColor")},
                            {QStringLiteral("$classes"),
                             QVariantList{QStringLiteral("NSColor"), QStringLiteral("NSObject")}}})}},
        });
        QTest::newRow("keyed archive") << QVariant(archive) << QVariant();
        // Covers an empty key, a non-ASCII key, a key with markup characters that XML must escape,
        // and two equal strings that the binary writer may store once.
        QTest::newRow("nested containers")
            << QVariant(plistDict(
                   {{QString(), QVariantList{QVariantList{}, QVariantMap{}, QVariantList{qlonglong(1)}}},
                    {QStringLiteral("Ärger"), plistDict({{QStringLiteral("x"), 2.5}})},
                    {QStringLiteral("a&b<c>"), QStringLiteral("same value")},
                    {QStringLiteral("dup"), QStringLiteral("same value")}}))
            << QVariant();
        // 300 inner arrays and their 300 different integers pass 255 objects even with equal
        // strings shared, so the writer has to use references of two bytes.
        QVariantList many;
        for (int i = 0; i < 300; ++i)
            many.append(QVariantList{qlonglong(i), QString::number(i % 7)});
        QTest::newRow("more than 255 objects") << QVariant(many) << QVariant();
    }
    void roundTrip()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        // Done before either form is written, so both comparisons below use the same expected
        // value.
        if (!expected.isValid())
            expected = value;

        // writeXml reports failure by returning an empty array, as unsupportedValues shows, so the
        // emptiness check has to come before reading.
        const QByteArray xml = PropertyList::writeXml(value);
        QVERIFY(!xml.isEmpty());
        PropertyList::Error error;
        const std::optional<QVariant> fromXml = PropertyList::read(xml, &error);
        // The failure text carries the offset and the whole document, so a refused row can be
        // understood from the log alone.
        QVERIFY2(fromXml, qPrintable(error.message + QStringLiteral(" at %1 in\n").arg(error.offset) + xml));
        SW_COMPARE_PLIST(*fromXml, expected);

        QString message;
        const std::optional<QByteArray> binary = PropertyList::writeBinary(value, &message);
        QVERIFY2(binary, qPrintable(message));
        const std::optional<QVariant> fromBinary = PropertyList::read(*binary, &error);
        QVERIFY2(fromBinary, qPrintable(error.message));
        SW_COMPARE_PLIST(*fromBinary, expected);
    }

    // 250 ms is a quarter of a second and exact in the binary form, which stores a date as a
    // double of seconds, so the comparison needs no tolerance.
    void binaryKeepsMilliseconds()
    {
        const QVariant date(utc(2020, 5, 17, 8, 30, 1, 250));
        const QVariant read = *PropertyList::read(*PropertyList::writeBinary(date));
        SW_COMPARE_PLIST(read, date);
        // The XML text form holds whole seconds.
        SW_COMPARE_PLIST(*PropertyList::read(PropertyList::writeXml(date)),
                         QVariant(utc(2020, 5, 17, 8, 30, 1)));
    }

    // The bodies are what stands between the plist tags, including the tab indentation and the
    // newline after the last value.
    void xmlForm_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("body");
        // The key "b" is given first and "a" is written first, because a QVariantMap is ordered by
        // key and not by insertion.
        QTest::newRow("dictionary in key order")
            << QVariant(plistDict({{QStringLiteral("b"), qlonglong(-3)}, {QStringLiteral("a"), true}}))
            << QByteArray(
                   "<dict>\n\t<key>a</key>\n\t<true/>\n\t<key>b</key>\n\t<integer>-3</integer>\n</dict>\n");
        // Empty dictionaries and arrays use the self-closing form, but an empty string keeps its
        // pair of tags. The QString here is a null one and is written like an empty one.
        QTest::newRow("empty containers")
            << QVariant(QVariantList{QVariantMap(), QVariantList(), QString()})
            << QByteArray("<array>\n\t<dict/>\n\t<array/>\n\t<string></string>\n</array>\n");
        QTest::newRow("real, locale-independent") << QVariant(2.5) << QByteArray("<real>2.5</real>\n");
        QTest::newRow("large real") << QVariant(1e21) << QByteArray("<real>1e+21</real>\n");
        QTest::newRow("NaN") << QVariant(std::nan("")) << QByteArray("<real>nan</real>\n");
        // The carriage return and the control character go out as numeric references. XML parsers
        // in general turn a raw carriage return into a line feed, which would change the text.
        QTest::newRow("escaping") << QVariant(QStringLiteral("<a&b>\r\x01"))
                                  << QByteArray("<string>&lt;a&amp;b&gt;&#x0D;&#x01;</string>\n");
        QTest::newRow("date") << QVariant(utc(2001, 1, 1))
                              << QByteArray("<date>2001-01-01T00:00:00Z</date>\n");
        // 60 bytes are 20 groups of three, so 80 base64 characters. Lines hold 68 characters,
        // which gives one line of 68 and one of 12; the break in the middle of the C++ literal is
        // not part of the output.
        QTest::newRow("data in lines") << QVariant(QByteArray(60, 'A'))
                                       << QByteArray("<data>"
                                                     "\nQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQ"
                                                     "UFBQUFBQUFBQUFB\nQUFBQUFBQUFB\n</data>\n");
        QTest::newRow("uid as CF$UID")
            << uid(7) << QByteArray("<dict>\n\t<key>CF$UID</key>\n\t<integer>7</integer>\n</dict>\n");
        QTest::newRow("unsigned") << QVariant(std::numeric_limits<qulonglong>::max())
                                  << QByteArray("<integer>18446744073709551615</integer>\n");
        // Single values larger than the steps the writer's output grows in.
        const QByteArray escaped = QByteArray("&amp;").repeated(3 << 20);
        // 3 << 20 is 3145728 ampersands, and each takes five bytes as "&amp;", so this one string
        // fills 15 MiB of output. The integer after it shows that writing goes on correctly behind
        // the large value.
        QTest::newRow("string of many megabytes")
            << QVariant(QVariantList{QString(3 << 20, u'&'), qlonglong(1)})
            << "<array>\n\t<string>" + escaped + "</string>\n\t<integer>1</integer>\n</array>\n";
        QByteArray data(10 << 20, '\0');
        // The pattern repeats after 251 bytes, which does not line up with the 51 bytes that one
        // output line of 68 characters encodes. A piece lost, doubled or moved would therefore
        // change the text.
        for (qsizetype i = 0; i < data.size(); ++i)
            data[i] = char(i * 7 % 251);
        const QByteArray base64 = data.toBase64();
        QByteArray lines;
        // mid returns what is left when fewer than 68 characters remain, so the last, shorter line
        // comes out right. Here 13981016 characters leave 12 for it.
        for (qsizetype at = 0; at < base64.size(); at += 68)
            lines += base64.mid(at, 68) + '\n';
        QTest::newRow("data of many megabytes") << QVariant(data) << "<data>\n" + lines + "</data>\n";
    }
    void xmlForm()
    {
        QFETCH(QVariant, value);
        QFETCH(QByteArray, body);
        // Compares bytes and not parsed values, so a change of indentation, key order or number
        // format in the writer fails here even if the reader would still accept it.
        QCOMPARE(PropertyList::writeXml(value), xmlDocument(body));
    }

    // The message ends with the path to the offending value: dictionary keys and array indexes
    // joined by slashes, and a lone "/" for the top value.
    void unsupportedValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("invalid") << QVariant() << QStringLiteral("cannot write an invalid value at /");
        // The 1 at index 0 can be written and the QPoint at index 1 cannot, hence the path
        // /list/1.
        QTest::newRow("nested QPoint")
            << QVariant(plistDict({{QStringLiteral("list"), QVariantList{1, QVariant(QPoint(1, 2))}}}))
            << QStringLiteral("cannot write a value of type QPoint at /list/1");
        QTest::newRow("invalid date")
            << QVariant(QVariantList{QDateTime()}) << QStringLiteral("cannot write the date \"\" at /0");
        // The innermost empty list counts as a level, and kMaxDepth more are wrapped around it, so
        // this is exactly one level too many. The refused list lies kMaxDepth steps of "/0" below
        // the top, which is the path the message must show.
        QVariant deep = QVariantList{};
        for (int i = 0; i < PropertyList::kMaxDepth; ++i)
            deep = QVariantList{deep};
        // The number in the text is written out while the loop uses kMaxDepth, so a change of the
        // constant has to be followed here. The XML rows for 512 and 513 levels also have it
        // written out.
        QTest::newRow("too deep") << deep
                                  << QStringLiteral("cannot write nesting deeper than 512 levels at ") +
                                         QString(QStringLiteral("/0")).repeated(PropertyList::kMaxDepth);
    }
    void unsupportedValues()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, message);
        QString error;
        QVERIFY(!PropertyList::writeBinary(value, &error));
        QCOMPARE(error, message);
        // Must be registered before writeXml runs. It keeps the expected warning out of the log
        // and also makes the test fail if the warning does not come. writeXml has no error
        // parameter, so the warning is its only account of the cause.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Property list not written")));
        QVERIFY(PropertyList::writeXml(value).isEmpty());
    }

    void deepestNestingIsAccepted()
    {
        // Counting from 1 gives kMaxDepth - 1 wrappers around the empty list, so kMaxDepth levels
        // in total. Together with the "too deep" row this pins the limit from both sides, for
        // writers and readers.
        QVariant deep = QVariantList{};
        for (int i = 1; i < PropertyList::kMaxDepth; ++i)
            deep = QVariantList{deep};
        QVERIFY(PropertyList::read(PropertyList::writeXml(deep)));
        QVERIFY(PropertyList::read(*PropertyList::writeBinary(deep)));
    }

    // An invalid expected value means that the row only has to be accepted, without a comparison.
    void xmlAccepts_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QVariant>("expected");
        // The self-closing string and data become empty values and not missing ones, so the array
        // keeps its six elements.
        QTest::newRow("self-closing forms")
            << xmlDocument("<array><string/><dict/><array/><true/><false/><data/></array>")
            << QVariant(QVariantList{QString(), QVariantMap(), QVariantList(), true, false, QByteArray()});
        QTest::newRow("no prolog, no plist element")
            << QByteArray("<string>bare</string>") << QVariant(QStringLiteral("bare"));
        QTest::newRow("byte order mark")
            << QByteArray("\xEF\xBB\xBF<plist><integer>5</integer></plist>") << QVariant(qlonglong(5));
        // A comment inside text must not split it: "v" and "w" on either side of one are joined to
        // "vw", and the key stays "k". The XML declaration is also taken after a comment.
        QTest::newRow("comments and instructions everywhere")
            << QByteArray(
                   "<!-- a --><?xml version=\"1.0\"?><!-- b --><plist version='1.0'><!-- c --><dict><!-- d "
                   "--><key>k<!-- e --></key><!-- f --><string>v<!--g-->w</string></dict><!-- h --></plist>"
                   "<!-- i -->\n")
            << QVariant(plistDict({{QStringLiteral("k"), QStringLiteral("vw")}}));
        // Inside CDATA nothing is decoded, so "&amp;" stays five characters there, while the same
        // five characters after the section become one "&".
        QTest::newRow("CDATA") << xmlDocument("<string>a<![CDATA[<b>&amp;]]>c&amp;</string>")
                               << QVariant(QStringLiteral("a<b>&amp;c&"));
        // 233 and 0xE9 are the same character in decimal and hexadecimal. 0x1F3B5 lies above
        // 0xFFFF, so it has to become a surrogate pair in the QString.
        QTest::newRow("entities") << xmlDocument(
                                         "<string>&lt;&gt;&amp;&quot;&apos;&#233;&#xE9;&#x1F3B5;</string>")
                                  << QVariant(QStringLiteral("<>&\"'éé🎵"));
        QTest::newRow("key with entity") << xmlDocument("<dict><key>R&amp;B</key><integer>1</integer></dict>")
                                         << QVariant(plistDict({{QStringLiteral("R&B"), qlonglong(1)}}));
        // The reader does not turn CR LF into LF as general XML parsers do, so the text keeps both
        // characters.
        QTest::newRow("raw CR kept") << QByteArray("<string>a\r\nb</string>")
                                     << QVariant(QStringLiteral("a\r\nb"));
        // AAEC decodes to the bytes 0, 1, 2 and Aw== to 3. Whitespace between the groups is
        // skipped and the padding is optional, as the next row shows.
        QTest::newRow("base64 with whitespace")
            << xmlDocument("<data>\n\tAAEC\n\tAw==\n</data>") << QVariant(QByteArray("\0\1\2\3", 4));
        QTest::newRow("base64 without padding")
            << xmlDocument("<data>AAECAw</data>") << QVariant(QByteArray("\0\1\2\3", 4));
        // Spaces around the number, a hexadecimal prefix and a plus sign are accepted, and -0
        // becomes a plain 0.
        QTest::newRow("integer forms")
            << xmlDocument(
                   "<array><integer> 0x1F </integer><integer>+7</integer><integer>-0</integer></array>")
            << QVariant(QVariantList{qlonglong(31), qlonglong(7), qlonglong(0)});
        QTest::newRow("real forms")
            << xmlDocument(
                   "<array><real>1</real><real>-1.5E3</real><real>+infinity</real><real>.5</real></array>")
            << QVariant(QVariantList{1.0, -1500.0, std::numeric_limits<double>::infinity(), 0.5});
        QTest::newRow("date with spaces")
            << xmlDocument("<date> 1999-12-31T23:59:59Z </date>") << QVariant(utc(1999, 12, 31, 23, 59, 59));
        QTest::newRow("true with end tag") << xmlDocument("<true></true>") << QVariant(true);
        // The closing brackets inside the comment and inside the quoted default value must not end
        // the internal subset. A search for the first "]" would stop in the comment and leave the
        // rest as stray text.
        QTest::newRow("doctype with harmless internal subset")
            << QByteArray(
                   "<!DOCTYPE plist [ <!-- ] --> <!ELEMENT plist ANY> <!ATTLIST plist v CDATA \"]\"> ]>"
                   "<plist><false/></plist>")
            << QVariant(false);
        // Only a dictionary whose CF$UID value is an integer is taken for a UID; the next row has
        // a string there and stays a dictionary.
        QTest::newRow("CF$UID dictionary becomes a UID")
            << xmlDocument("<dict><key>CF$UID</key><integer>12</integer></dict>") << uid(12);
        QTest::newRow("CF$UID with a string stays a dictionary")
            << xmlDocument("<dict><key>CF$UID</key><string>12</string></dict>")
            << QVariant(plistDict({{QStringLiteral("CF$UID"), QStringLiteral("12")}}));
        QTest::newRow("repeated key: last wins")
            << xmlDocument("<dict><key>a</key><integer>1</integer><key>a</key><integer>2</integer></dict>")
            << QVariant(plistDict({{QStringLiteral("a"), qlonglong(2)}}));
        // The expected value is left invalid, so the comparison is skipped and only acceptance at
        // the limit is checked.
        QTest::newRow("512 levels") << nested("<array>", "</array>", 512) << QVariant();
    }
    void xmlAccepts()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QVariant, expected);
        PropertyList::Error error;
        const std::optional<QVariant> value = PropertyList::read(xml, &error);
        QVERIFY2(value, qPrintable(QStringLiteral("%1 at %2").arg(error.message).arg(error.offset)));
        if (expected.isValid())
            SW_COMPARE_PLIST(*value, expected);
    }

    // Offsets are byte positions in the input, mostly the start of the tag or character at fault.
    // They are worked out from tag lengths: after "<plist>" comes 7, after "<string>" 8.
    void xmlRejects_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("message");
        QTest::addColumn<qint64>("offset"); // -1: not checked

        // Expanded, lol2 would be ten copies of lol. The reader refuses the declaration itself, so
        // the expected offset is that of the first "<!ENTITY" and not of the reference in the
        // string.
        const QByteArray laughs =
            "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [\n <!ENTITY lol \"lol\">\n"
            " <!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n]>\n"
            "<plist><string>&lol2;</string></plist>";
        QTest::newRow("billion laughs") << laughs << QStringLiteral("entity declarations are not supported")
                                        << qint64(laughs.indexOf("<!ENTITY"));
        // "<!DOCTYPE plist [" is 17 characters long, so 17 is where the declaration starts. The
        // refusal comes before the reference to x is reached.
        QTest::newRow("external entity")
            << QByteArray("<!DOCTYPE plist [<!ENTITY x SYSTEM "
                          "\"file:///etc/passwd\">]><plist><string>&x;</string></plist>")
            << QStringLiteral("entity declarations are not supported") << qint64(17);
        QTest::newRow("entity declaration outside a DOCTYPE")
            << QByteArray("<plist><!ENTITY x \"y\"><string/></plist>")
            << QStringLiteral("entity declarations are not supported") << qint64(7);
        // The ampersand comes after "<string>" and "a ", at 8 + 2 = 10.
        QTest::newRow("undeclared entity") << QByteArray("<string>a &nbsp; b</string>")
                                           << QStringLiteral("unknown entity &nbsp;") << qint64(10);
        QTest::newRow("unterminated entity") << QByteArray("<string>a & b</string>")
                                             << QStringLiteral("malformed entity reference") << qint64(10);
        // 0xD800 is half of a surrogate pair and not a character of its own. 1114112 in the next
        // row is 0x110000, one past the last code point.
        QTest::newRow("reference to a surrogate")
            << QByteArray("<string>&#xD800;</string>") << QStringLiteral("invalid character reference")
            << qint64(8);
        QTest::newRow("reference beyond Unicode")
            << QByteArray("<string>&#1114112;</string>") << QStringLiteral("invalid character reference")
            << qint64(8);
        QTest::newRow("too deep") << nested("<array>", "</array>", 513)
                                  << QStringLiteral("nesting deeper than 512 levels") << qint64(512 * 7);
        // Puts a self-closing dictionary inside the 512th array, making it level 513. It has no
        // content to descend into, but it still counts, and is refused at its own start.
        QTest::newRow("empty container too deep")
            << nested("<array>", "</array>", 512).insert(512 * 7, "<dict/>")
            << QStringLiteral("nesting deeper than 512 levels") << qint64(512 * 7);
        // The document helper appends "</plist>", so the text is cut at that tag and the string
        // runs to the end of the input.
        QTest::newRow("unterminated string")
            << xmlDocument("<dict><key>a</key><string>b")
                   .left(xmlDocument("<dict><key>a</key><string>b").indexOf("</plist>"))
            << QStringLiteral("unterminated <string>") << qint64(-1);
        // Offset 7 is the start of the dictionary left open and not the end of the input where the
        // lack is noticed.
        QTest::newRow("unterminated dict") << QByteArray("<plist><dict><key>a</key><true/>")
                                           << QStringLiteral("unterminated <dict>") << qint64(7);
        QTest::newRow("unterminated tag")
            << QByteArray("<plist><dict") << QStringLiteral("unterminated tag") << qint64(7);
        QTest::newRow("unterminated comment") << QByteArray("<plist><!-- <true/></plist>")
                                              << QStringLiteral("unterminated comment") << qint64(7);
        QTest::newRow("unterminated CDATA") << QByteArray("<string><![CDATA[abc</string>")
                                            << QStringLiteral("unterminated CDATA section") << qint64(8);
        // 7 bytes of "<plist>", 8 of "<string>" and the "a" put the wrong end tag at 16.
        QTest::newRow("mismatched end tag") << QByteArray("<plist><string>a</key></plist>")
                                            << QStringLiteral("expected </string>") << qint64(16);
        QTest::newRow("element inside string")
            << QByteArray("<string>a<b/>c</string>") << QStringLiteral("unexpected element inside <string>")
            << qint64(9);
        QTest::newRow("unknown element")
            << QByteArray("<plist><set/></plist>") << QStringLiteral("unknown element <set>") << qint64(7);
        // The "*" is the fifth character of the data, so 6 + 4 = 10 points at the character
        // itself.
        QTest::newRow("bad base64 character") << QByteArray("<data>AAEC*w==</data>")
                                              << QStringLiteral("invalid base64 in <data>") << qint64(10);
        // A fifth character alone carries only 6 bits, which is less than a byte, so it cannot be
        // the start of a shortened last group.
        QTest::newRow("base64 of one character too many")
            << QByteArray("<data>AAECA</data>") << QStringLiteral("invalid base64 in <data>") << qint64(-1);
        QTest::newRow("base64 padding in the middle")
            << QByteArray("<data>AA==AA==</data>") << QStringLiteral("invalid base64 in <data>")
            << qint64(-1);
        // 0xC3 announces a second byte, but the "<" of the end tag follows. The offset is that of
        // the lead byte, 8 + 3 = 11.
        QTest::newRow("truncated UTF-8")
            << QByteArray("<string>caf\xC3</string>") << QStringLiteral("invalid UTF-8") << qint64(11);
        // C0 AF would be "/" written in two bytes where one is enough, which UTF-8 forbids. ED A0
        // 80 in the next row would be the surrogate 0xD800.
        QTest::newRow("overlong UTF-8")
            << QByteArray("<string>\xC0\xAF</string>") << QStringLiteral("invalid UTF-8") << qint64(8);
        QTest::newRow("UTF-8 surrogate")
            << QByteArray("<string>\xED\xA0\x80</string>") << QStringLiteral("invalid UTF-8") << qint64(8);
        QTest::newRow("Latin-1 text")
            << QByteArray("<string>caf\xE9</string>") << QStringLiteral("invalid UTF-8") << qint64(11);
        // This is 2^64, one more than the largest value accepted. The next row is one below
        // INT64_MIN.
        QTest::newRow("integer too large") << QByteArray("<integer>18446744073709551616</integer>")
                                           << QStringLiteral("integer out of range") << qint64(0);
        QTest::newRow("integer too small") << QByteArray("<integer>-9223372036854775809</integer>")
                                           << QStringLiteral("integer out of range") << qint64(0);
        QTest::newRow("not an integer")
            << QByteArray("<integer>12abc</integer>") << QStringLiteral("invalid integer") << qint64(0);
        QTest::newRow("empty integer")
            << QByteArray("<integer/>") << QStringLiteral("empty <integer>") << qint64(0);
        QTest::newRow("not a real") << QByteArray("<real>1.2.3</real>") << QStringLiteral("invalid real")
                                    << qint64(0);
        // Must be refused even where the locale uses a decimal comma; a locale-aware conversion
        // would read 2.5.
        QTest::newRow("locale real") << QByteArray("<real>2,5</real>") << QStringLiteral("invalid real")
                                     << qint64(0);
        QTest::newRow("impossible date")
            << QByteArray("<date>2001-02-29T00:00:00Z</date>") << QStringLiteral("invalid date") << qint64(0);
        QTest::newRow("date without zone")
            << QByteArray("<date>2001-01-01T00:00:00</date>") << QStringLiteral("invalid date") << qint64(0);
        QTest::newRow("text in true")
            << QByteArray("<true>yes</true>") << QStringLiteral("<true> must be empty") << qint64(0);
        // "<dict><key>a</key>" is 18 bytes, so the error is placed where the value should have
        // begun. With two keys in a row that is the start of the second key.
        QTest::newRow("key without value")
            << QByteArray("<dict><key>a</key></dict>") << QStringLiteral("key without a value") << qint64(18);
        QTest::newRow("two keys") << QByteArray("<dict><key>a</key><key>b</key><true/></dict>")
                                  << QStringLiteral("key without a value") << qint64(18);
        QTest::newRow("value without key")
            << QByteArray("<dict><string>a</string></dict>")
            << QStringLiteral("expected <key> in <dict>, found <string>") << qint64(6);
        QTest::newRow("key in array") << QByteArray("<array><key>a</key></array>")
                                      << QStringLiteral("<key> inside an <array>") << qint64(7);
        QTest::newRow("text between elements")
            << QByteArray("<array>x<true/></array>") << QStringLiteral("text outside a value") << qint64(7);
        QTest::newRow("two values in plist")
            << QByteArray("<plist><true/><false/></plist>")
            << QStringLiteral("more than one value in <plist>") << qint64(14);
        // The opening tag with its attribute is 21 bytes long, so the error points just past it,
        // while a self-closing plist is reported at its start.
        QTest::newRow("empty plist") << QByteArray("<plist version=\"1.0\"></plist>")
                                     << QStringLiteral("empty <plist>") << qint64(21);
        QTest::newRow("self-closing plist")
            << QByteArray("<plist/>") << QStringLiteral("empty <plist>") << qint64(0);
        QTest::newRow("content after the end")
            << QByteArray("<plist><true/></plist><false/>")
            << QStringLiteral("content after the property list") << qint64(22);
        QTest::newRow("nested plist")
            << QByteArray("<plist><plist/></plist>") << QStringLiteral("unexpected <plist>") << qint64(7);
        QTest::newRow("empty input") << QByteArray() << QStringLiteral("empty property list") << qint64(0);
        // No value ever begins, so the error lies at the end of the three bytes of input.
        QTest::newRow("only whitespace")
            << QByteArray(" \n ") << QStringLiteral("no property list found") << qint64(3);
        QTest::newRow("old-style text")
            << QByteArray("{ a = b; }") << QStringLiteral("not an XML property list") << qint64(0);
        QTest::newRow("unquoted attribute") << QByteArray("<plist version=1.0><true/></plist>")
                                            << QStringLiteral("malformed attribute") << qint64(15);
        // Offset 6 is where the version digits follow "bplist". The prefix alone decides that the
        // input is taken as binary.
        QTest::newRow("other binary version")
            << QByteArray("bplist15xxxxxxxxxxx") << QStringLiteral("unsupported binary property list version")
            << qint64(6);
    }
    void xmlRejects()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, message);
        QFETCH(qint64, offset);
        PropertyList::Error error;
        QVERIFY(!PropertyList::read(xml, &error));
        QCOMPARE(error.message, message);
        // A row with -1 still requires an offset within the input. The end itself is allowed,
        // because a truncated document can fail there.
        if (offset >= 0)
            QCOMPARE(error.offset, offset);
        else
            QVERIFY(error.offset >= 0 && error.offset <= xml.size());
    }

    // Rows either damage one trailer field of a valid file or give object bytes that cannot be
    // decoded. The expected message shows which check has to catch it first.
    void binaryRejects_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");

        // An array of two references, to true (object 1) and to the integer 5 (object 2). The
        // objects are at 8, 11 and 12, the three-byte offset table is at 14, the trailer at 17,
        // and the file has 49 bytes.
        const QByteArray valid = bplist({QByteArray("\xA2\x01\x02", 3), "\x09", QByteArray("\x10\x05", 2)});
        // If the undamaged file were refused, the rows derived from it would prove nothing, so
        // that is checked first.
        QVERIFY(PropertyList::read(valid));
        // Works on a copy, so each row has exactly one damaged field. The positions are those
        // described at setTrailerField.
        auto patched = [&](int position, quint64 value, int size) {
            QByteArray file = valid;
            setTrailerField(file, position, value, size);
            return file;
        };
        // The last 32 bytes of the shortened file start 5 bytes early, so the places of the two
        // size fields now fall on the zero filler of the real trailer.
        QTest::newRow("truncated trailer")
            << valid.left(valid.size() - 5) << QStringLiteral("invalid integer sizes in trailer");
        QTest::newRow("too short") << QByteArray("bplist00\x09")
                                   << QStringLiteral("binary property list too short");
        QTest::newRow("offset size 0")
            << patched(6, 0, 1) << QStringLiteral("invalid integer sizes in trailer");
        QTest::newRow("reference size 9")
            << patched(7, 9, 1) << QStringLiteral("invalid integer sizes in trailer");
        QTest::newRow("no objects") << patched(8, 0, 8)
                                    << QStringLiteral("invalid object count or top object");
        // There are three objects, numbered 0 to 2, so 3 is the first number that is not valid.
        QTest::newRow("top beyond count")
            << patched(16, 3, 8) << QStringLiteral("invalid object count or top object");
        // A count this large has to be compared with the space available without multiplying
        // first, as the product with an entry size could overflow.
        QTest::newRow("huge object count") << patched(8, quint64(1) << 62, 8)
                                           << QStringLiteral("offset table does not fit its object count");
        QTest::newRow("table offset in trailer")
            << patched(24, quint64(valid.size() - 10), 8) << QStringLiteral("offset table out of range");
        // The position is 2^64 - 4, so adding the table's size wraps around to a small number. A
        // check of the sum alone would let it pass.
        QTest::newRow("table offset wraps")
            << patched(24, ~quint64(0) - 3, 8) << QStringLiteral("offset table out of range");
        // The table starts at byte 14, and its first entry is overwritten with 14. Object 0 then
        // claims to start in the table itself, beyond the end of the object area.
        QTest::newRow("object offset into the table") << [&] {
            QByteArray file = valid;
            file[valid.size() - 32 - 3] = char(valid.size() - 32 - 3);
            return file;
        }() << QStringLiteral("object offset out of range");
        QTest::newRow("reference out of range")
            << bplist({QByteArray("\xA1\x07", 2)}) << QStringLiteral("object reference 7 out of range");
        QTest::newRow("array containing itself")
            << bplist({QByteArray("\xA1\x00", 2)}) << QStringLiteral("object reference cycle");
        // The array refers to the dictionary in object 1, whose key is object 2 and whose value is
        // object 0, the array again. The cycle thus shows only after passing through a dictionary
        // value.
        QTest::newRow("indirect cycle")
            << bplist({QByteArray("\xA1\x01", 2), QByteArray("\xD1\x02\x00", 3), QByteArray("\x51k", 2)})
            << QStringLiteral("object reference cycle");
        // The count is 0x64 = 100, but only one byte of references follows before the offset table
        // begins.
        QTest::newRow("array longer than the file") << bplist({QByteArray("\xAF\x10\x64\x00", 4)})
                                                    << QStringLiteral("object extends past the object area");
        // The length is 2^63 - 1, so adding it to a position overflows a signed 64-bit number. The
        // UTF-16 row has the same count, which in addition is doubled to get bytes.
        QTest::newRow("string longer than the file")
            << bplist({QByteArray("\x5F\x13\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFFxx", 12)})
            << QStringLiteral("object extends past the object area");
        QTest::newRow("UTF-16 length overflowing")
            << bplist({QByteArray("\x6F\x13\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFFxx", 12)})
            << QStringLiteral("object extends past the object area");
        // Eight-byte integers are signed, so these bytes read as -1. As an unsigned length they
        // would be 2^64 - 1.
        QTest::newRow("negative length")
            << bplist({QByteArray("\x4F\x13\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFFxx", 12)})
            << QStringLiteral("invalid length");
        QTest::newRow("truncated integer")
            << bplist({QByteArray("\x13\x01", 2)}) << QStringLiteral("object extends past the object area");
        // Both the key and the value refer to object 1, the integer 1, and only the key is at
        // fault.
        QTest::newRow("number as key") << bplist({QByteArray("\xD1\x01\x01", 3), QByteArray("\x10\x01", 2)})
                                       << QStringLiteral("dictionary key is not a string");
        QTest::newRow("set") << bplist({QByteArray("\xC0", 1)})
                             << QStringLiteral("unsupported object type 0xc0");
        QTest::newRow("null") << bplist({QByteArray("\x00", 1)})
                              << QStringLiteral("unsupported object type 0x00");
        // The low nibble of an integer marker is a power of two: 0x15 means 2^5 = 32 bytes. All 32
        // are present, so it is the type that is refused and not the length.
        QTest::newRow("integer of 32 bytes") << bplist({QByteArray("\x15", 1) + QByteArray(32, '\1')})
                                             << QStringLiteral("unsupported object type 0x15");
        // The upper eight bytes hold 1 and the lower eight 0, which is 2^64, the first value that
        // no longer fits quint64.
        QTest::newRow("128-bit value out of range")
            << bplist({QByteArray("\x14", 1) + QByteArray(7, '\0') + "\x01" + QByteArray(8, '\0')})
            << QStringLiteral("integer out of range");
        QTest::newRow("NaN date") << bplist({QByteArray("\x33\x7F\xF8\x00\x00\x00\x00\x00\x00", 9)})
                                  << QStringLiteral("date out of range");
        // 600 arrays that each hold the next one. With 601 objects bplist chooses two-byte
        // references, which is why each is written as a high and a low byte.
        QList<QByteArray> chain;
        for (int i = 0; i < 600; ++i)
            chain.append(QByteArray("\xA1", 1) + QByteArray(1, char((i + 1) >> 8)) +
                         QByteArray(1, char(i + 1)));
        chain.append("\x09");
        QTest::newRow("nesting too deep")
            << bplist(chain) << QStringLiteral("nesting deeper than 512 levels");
        // Object 0 refers to objects 1 to n, which the table puts at the same bytes: an array
        // of n references to object n + 1. Decoded object by object, that is n * n elements
        // from a file of a few times n bytes.
        const int aliases = 3000;
        const QByteArray top = wideArray(aliases, [](int i) { return i + 1; });
        // Has the same length as the top array, 4 + 2 * 3000 = 6004 bytes, and refers 3000 times
        // to object 3001, the single byte after it.
        const QByteArray shared = wideArray(aliases, [&](int) { return aliases + 1; });
        // Object 0 is at 8, objects 1 to 3000 are all at 8 + 6004 = 6012, and object 3001 is at
        // 12016. Each offset and reference is valid on its own; only the overlap gives the file
        // away.
        QList<quint64> offsets{8};
        offsets += QList<quint64>(aliases, quint64(8 + top.size()));
        offsets += quint64(8 + top.size() + shared.size());
        QTest::newRow("many objects at one offset")
            << bplistOfBody(top + shared + "\x09", offsets) << QStringLiteral("objects overlap one another");
    }
    // The offset must lie strictly inside the file here, unlike in XML, where the end is allowed.
    void binaryRejects()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        PropertyList::Error error;
        QVERIFY(!PropertyList::read(file, &error));
        QCOMPARE(error.message, message);
        QVERIFY(error.offset >= 0 && error.offset < file.size());
        // The arena tree decodes the same objects its own way: the same refusal, at the same place.
        PropertyList::Error treeError;
        QVERIFY(!sw::PlistTree::read(file, &treeError));
        QCOMPARE(treeError.message, error.message);
        QCOMPARE(treeError.offset, error.offset);
    }

    // Many references to shared containers must not multiply into an exponential tree.
    void binarySharedObjectsStayShared()
    {
        // Each of the 64 arrays refers twice to the next one, so a full expansion would have 2^64
        // leaves. The file itself has only 65 objects.
        QList<QByteArray> objects;
        const int levels = 64;
        for (int i = 0; i < levels; ++i)
            objects.append(QByteArray("\xA2", 1) + char(i + 1) + char(i + 1));
        objects.append("\x09");
        PropertyList::Error error;
        const std::optional<QVariant> value = PropertyList::read(bplist(objects), &error);
        QVERIFY2(value, qPrintable(error.message));
        // Follows one path from the top to the innermost value, 64 steps, because comparing whole
        // trees would visit the shared parts again and again.
        QVariant level = *value;
        for (int i = 0; i < levels; ++i) {
            const QVariantList list = level.toList();
            QCOMPARE(list.size(), 2);
            level = list.at(1);
        }
        QCOMPARE(level, QVariant(true));
    }

    // Values referenced from many places, up to past any small use counter, all read back
    // whole: a shared value read once must serve every reference.
    void binarySharedValues_data()
    {
        QTest::addColumn<QByteArrayList>("shared"); // objects 1 and up; the top array refers to object 1
        QTest::addColumn<int>("references");
        QTest::addColumn<QVariant>("expected");
        // Becomes objects 1 to 3: a dictionary with one entry, its key "k" in object 2 and its
        // value 7 in object 3. The references 02 and 03 only hold because the top array is put in
        // front as object 0.
        const QByteArrayList dict{QByteArray("\xD1\x02\x03", 3), "\x51k", QByteArray("\x10\x07", 2)};
        const QVariant dictValue = plistDict({{QStringLiteral("k"), qlonglong(7)}});
        // 255 and 256 lie on either side of what a one-byte counter can hold, and 700 is well past
        // it.
        for (int references : {2, 255, 256, 700})
            QTest::newRow(qPrintable(QStringLiteral("dictionary, %1 references").arg(references)))
                << dict << references << dictValue;
        // The literal is split after the marker because a, b and c are hexadecimal digits; written
        // together they would be taken into the \x escape.
        QTest::newRow("string, 256 references") << QByteArrayList{"\x53"
                                                                  "abc"}
                                                << 256 << QVariant(QStringLiteral("abc"));
        QTest::newRow("integer, 3 references")
            << QByteArrayList{QByteArray("\x10\x09", 2)} << 3 << QVariant(qlonglong(9));
    }
    void binarySharedValues()
    {
        QFETCH(QByteArrayList, shared);
        QFETCH(int, references);
        QFETCH(QVariant, expected);
        // The count takes two bytes, but the references stay one byte wide: reference width
        // follows the number of objects, at most 4 here, and not the number of elements.
        // wideArray, with two-byte references, would not fit this file.
        QByteArray top("\xAF\x11", 2);
        top += char(references >> 8);
        top += char(references);
        top += QByteArray(references, '\x01');
        PropertyList::Error error;
        const QByteArray file = bplist(QByteArrayList{top} + shared);
        const std::optional<QVariant> value = PropertyList::read(file, &error);
        QVERIFY2(value, qPrintable(error.message));
        SW_COMPARE_PLIST(*value, QVariant(QVariantList(references, expected)));
        const std::optional<sw::PlistTree> tree = sw::PlistTree::read(file, &error);
        QVERIFY2(tree, qPrintable(error.message));
        SW_COMPARE_PLIST(tree->root().toVariant(), QVariant(QVariantList(references, expected)));
    }

    // A library read from a binary file: far more objects than are decoded between releases of
    // the file's pages, and playlists at the end that refer back to values throughout.
    void largeBinaryFile()
    {
        // The kinds repeat after 7 tracks and give the writer values to share, while names and IDs
        // differ. The artwork runs from 0 to 39 bytes, so empty data occurs too.
        QVariantMap tracks;
        QVariantList playlist;
        for (int i = 0; i < 20000; ++i) {
            tracks.insert(QString::number(i),
                          plistDict({{QStringLiteral("Track ID"), qlonglong(i)},
                                     {QStringLiteral("Name"), QStringLiteral("Träck %1").arg(i)},
                                     {QStringLiteral("Kind"), QStringLiteral("Kind %1").arg(i % 7)},
                                     {QStringLiteral("Artwork"), QByteArray(i % 40, char(i))}}));
            // 7919 has no factor in common with 20000, so each ID comes up exactly once, in
            // scattered order: 0, 7919, 15838, 3757 and so on. The references thus jump about the
            // file and do not follow it.
            playlist.append(plistDict({{QStringLiteral("Track ID"), qlonglong((i * 7919) % 20000)}}));
        }
        const QVariant tree =
            plistDict({{QStringLiteral("Tracks"), tracks}, {QStringLiteral("Playlist Items"), playlist}});
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Library.bplist"));
        QVERIFY(PropertyList::writeFileAtomically(path, *PropertyList::writeBinary(tree)));
        PropertyList::Error error;
        const std::optional<QVariant> read = PropertyList::readFile(path, &error);
        QVERIFY2(read, qPrintable(error.message));
        SW_COMPARE_PLIST(*read, tree);
    }

    // Each row is the bytes of one object that becomes the whole file. Several are forms chosen
    // for the reader's sake, such as a small number in 16 bytes or an empty UTF-16 string.
    void binaryForms_data()
    {
        QTest::addColumn<QByteArray>("object");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("1-byte integer is unsigned") << QByteArray("\x10\xFF", 2) << QVariant(qlonglong(255));
        QTest::newRow("8-byte integer is signed")
            << QByteArray("\x13\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFE", 9) << QVariant(qlonglong(-2));
        // 0x14 announces 2^4 = 16 bytes. The upper half is only the sign repeated, so the value
        // still fits 64 bits and is accepted as -2.
        QTest::newRow("16-byte negative")
            << QByteArray("\x14", 1) + QByteArray(15, '\xFF') + QByteArray("\xFE", 1)
            << QVariant(qlonglong(-2));
        QTest::newRow("float") << QByteArray("\x22\x3F\xC0\x00\x00", 5) << QVariant(1.5);
        // The high byte is not ASCII and is read as Latin-1, where 0xE9 is "é". The literal is
        // split because "c", "a" and "f" would be read as part of the escape.
        QTest::newRow("ASCII string with a high byte") << QByteArray("\x54"
                                                                     "caf\xE9",
                                                                     5)
                                                       << QVariant(QStringLiteral("café"));
        // The count in the marker is 3 code units and not bytes or characters: 00E9, then the pair
        // D83C DFB5 for the one character U+1F3B5.
        QTest::newRow("UTF-16 string")
            << QByteArray("\x63\x00\xE9\xD8\x3C\xDF\xB5", 7) << QVariant(QStringLiteral("é🎵"));
        // In a UID marker the low nibble is the number of bytes less one, so 0x82 has three: 01 00
        // 00 is 65536.
        QTest::newRow("3-byte UID") << QByteArray("\x82\x01\x00\x00", 4) << uid(65536);
        QTest::newRow("8-byte UID at its limit")
            << QByteArray("\x87", 1) + QByteArray(8, '\xFF') << uid(std::numeric_limits<quint64>::max());
        // The upper half is zero and the lower half all ones, giving 2^64 - 1. The eight-byte form
        // would read the same low bytes as -1, so values above INT64_MAX need this one.
        QTest::newRow("16-byte integer above INT64_MAX")
            << QByteArray("\x14", 1) + QByteArray(8, '\0') + QByteArray(8, '\xFF')
            << QVariant(std::numeric_limits<qulonglong>::max());
        QTest::newRow("8-byte INT64_MIN") << QByteArray("\x13\x80", 2) + QByteArray(7, '\0')
                                          << QVariant(std::numeric_limits<qlonglong>::min());
        // 1000 seconds before 2001 is 23:43:20, and another 0.015625 s earlier is 23:43:19.984375.
        // The expected 984 ms drops the remainder.
        QTest::newRow("date with milliseconds, before 2001")
            << QByteArray("\x33\xC0\x8F\x40\x20\x00\x00\x00\x00", 9) // -1000.015625 s
            << QVariant(sw::test::utc(2000, 12, 31, 23, 43, 19, 984));
        QTest::newRow("empty data") << QByteArray("\x40", 1) << QVariant(QByteArray("", 0));
        QTest::newRow("data") << QByteArray("\x43\x00\xFF\x01", 4) << QVariant(QByteArray("\x00\xFF\x01", 3));
        QTest::newRow("empty ASCII string") << QByteArray("\x50", 1) << QVariant(QString(""));
        QTest::newRow("empty UTF-16 string") << QByteArray("\x60", 1) << QVariant(QString(""));
        QTest::newRow("empty array") << QByteArray("\xA0", 1) << QVariant(QVariantList());
        QTest::newRow("empty dictionary") << QByteArray("\xD0", 1) << QVariant(QVariantMap());
    }
    void binaryForms()
    {
        QFETCH(QByteArray, object);
        QFETCH(QVariant, expected);
        PropertyList::Error error;
        const std::optional<QVariant> value = PropertyList::read(bplist({object}), &error);
        QVERIFY2(value, qPrintable(error.message));
        SW_COMPARE_PLIST(*value, expected);
        const std::optional<sw::PlistTree> tree = sw::PlistTree::read(bplist({object}), &error);
        QVERIFY2(tree, qPrintable(error.message));
        SW_COMPARE_PLIST(tree->root().toVariant(), expected);
    }

    // Dictionaries decoded into the arena tree, where keys are sorted by their UTF-8 bytes
    // rather than kept as the file has them: what PropertyList::read makes of the same file.
    void binaryDictionariesInTheTree_data()
    {
        QTest::addColumn<QByteArrayList>("objects"); // the first is the top
        QTest::addColumn<QVariant>("expected");
        const QByteArray one("\x10\x01", 2), two("\x10\x02", 2), three("\x10\x03", 2);
        // The dictionary lists its key references first and then its value references, so z, a, m
        // pair with 1, 2, 3. A tree that sorted the keys without moving the values along would
        // give a the value 1.
        QTest::newRow("keys out of order")
            << QByteArrayList{QByteArray("\xD3\x01\x02\x03\x04\x05\x06", 7),
                              "\x51z",
                              "\x51"
                              "a",
                              "\x51m",
                              one,
                              two,
                              three}
            << QVariant(plistDict({{"z", qlonglong(1)}, {"a", qlonglong(2)}, {"m", qlonglong(3)}}));
        // Keys 1, 2, 1 pair with values 1, 2, 3, so k occurs twice, with j between. Sorting must
        // keep the order of equal keys, or the wrong k could stand.
        QTest::newRow("equal keys: the last stands")
            << QByteArrayList{QByteArray("\xD3\x01\x02\x01\x03\x04\x05", 7),
                              "\x51k",
                              "\x51j",
                              one,
                              two,
                              three}
            << QVariant(plistDict({{"k", qlonglong(3)}, {"j", qlonglong(2)}}));
        // Objects 2 and 3 both spell "é", one in a Latin-1 string and one in UTF-16. They are
        // equal only after decoding, so comparing raw bytes or object numbers would leave two
        // entries; the later value, 3, stands.
        QTest::newRow("UTF-16 and Latin-1 keys, one equal to the other")
            << QByteArrayList{QByteArray("\xD3\x01\x02\x03\x04\x05\x06", 7),
                              QByteArray("\x63\x00\xE9\xD8\x3C\xDF\xB5", 7),
                              QByteArray("\x51\xE9", 2),
                              QByteArray("\x61\x00\xE9", 3),
                              one,
                              two,
                              three}
            << QVariant(
                   plistDict({{QStringLiteral("é🎵"), qlonglong(1)}, {QStringLiteral("é"), qlonglong(3)}}));
        // The key "\x50" is a string of length 0, and the values are an empty dictionary and an
        // empty array. An empty key must not be taken for a missing one.
        QTest::newRow("empty key, empty containers as values")
            << QByteArrayList{QByteArray("\xD2\x01\x02\x03\x04", 5), "\x50", "\x51x", "\xD0", "\xA0"}
            << QVariant(plistDict({{"", QVariantMap()}, {"x", QVariantList()}}));
        // Object 1 is both a key and the value of that key, so decoding it in one role must leave
        // it usable in the other.
        QTest::newRow("a key that is also a value, a UID beside it")
            << QByteArrayList{QByteArray("\xD2\x01\x02\x01\x03", 5),
                              "\x53"
                              "key",
                              "\x55other", QByteArray("\x80\x05", 2)}
            << QVariant(plistDict({{"key", "key"}, {"other", uid(5)}}));
    }
    void binaryDictionariesInTheTree()
    {
        QFETCH(QByteArrayList, objects);
        QFETCH(QVariant, expected);
        const QByteArray file = bplist(objects);
        PropertyList::Error error;
        const std::optional<QVariant> value = PropertyList::read(file, &error);
        QVERIFY2(value, qPrintable(error.message));
        SW_COMPARE_PLIST(*value, expected);
        const std::optional<sw::PlistTree> tree = sw::PlistTree::read(file, &error);
        QVERIFY2(tree, qPrintable(error.message));
        SW_COMPARE_PLIST(tree->root().toVariant(), expected);
    }

    void binaryWriterSharesEqualValues()
    {
        QVariantList tracks;
        for (int i = 0; i < 100; ++i)
            tracks.append(plistDict({{QStringLiteral("Kind"), QStringLiteral("MPEG audio file")},
                                     {QStringLiteral("Track ID"), qlonglong(i)}}));
        const QByteArray binary = *PropertyList::writeBinary(QVariant(tracks));
        // The text occurs in 100 dictionaries but only once in the bytes, which shows that equal
        // strings are stored as one object. The key is counted the same way on the next line.
        QCOMPARE(binary.count("MPEG audio file"), 1);
        QCOMPARE(binary.count("Track ID"), 1);
        SW_COMPARE_PLIST(*PropertyList::read(binary), QVariant(tracks));
    }

    void fileRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("doc.thread"));
        const QVariant value = plistDict({{QStringLiteral("Name"), QStringLiteral("x")}});
        QString message;
        QVERIFY2(PropertyList::writeFileAtomically(path, PropertyList::writeXml(value), &message),
                 qPrintable(message));
        // readFile is not told the form and has to find it from the content: XML here, binary
        // after the next write to the same path.
        SW_COMPARE_PLIST(*PropertyList::readFile(path), value);
        // Writes over the existing file, so this also checks that a second write replaces the
        // first and leaves nothing of it behind.
        QVERIFY(
            PropertyList::writeFileAtomically(path, *PropertyList::writeBinary(QVariantList{}), &message));
        SW_COMPARE_PLIST(*PropertyList::readFile(path), QVariant(QVariantList{}));

        PropertyList::Error error;
        QVERIFY(!PropertyList::readFile(dir.filePath(QStringLiteral("missing")), &error));
        QVERIFY(error.message.contains(QStringLiteral("missing")));
        // A directory exists but cannot be read as a file, so it must be refused too.
        QVERIFY(!PropertyList::readFile(dir.path(), &error));
        QFile empty(dir.filePath(QStringLiteral("empty")));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        // Opening for writing has created the file, and closing it with nothing written leaves it
        // at zero bytes.
        empty.close();
        QVERIFY(!PropertyList::readFile(empty.fileName(), &error));
        // An empty file gives the same message as empty input in memory, not an error about
        // opening or mapping it.
        QCOMPARE(error.message, QStringLiteral("empty property list"));
        QVERIFY(!PropertyList::writeFileAtomically(dir.filePath(QStringLiteral("no/such/folder/x")), "x",
                                                   &message));
        QVERIFY(!message.isEmpty());
        QVERIFY2(message.contains(QStringLiteral("no/such/folder/x")), qPrintable(message));
        // The failed write must not have created the missing folders on its way.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("no"))));
    }

    // Files of many megabytes are read with the bytes behind the scanner released as it goes.
    void largeFile()
    {
        QVariantList tracks;
        for (int i = 0; i < 60000; ++i)
            tracks.append(
                plistDict({{QStringLiteral("Name"), QStringLiteral("Track %1 — Ünïcödé & <more>").arg(i)},
                           {QStringLiteral("Track ID"), qlonglong(i)},
                           {QStringLiteral("Data"), QByteArray(i % 50, char(i))}}));
        const QVariant tree(tracks);
        const QByteArray xml = PropertyList::writeXml(tree);
        // Makes sure the document is over 12 MiB, so that the reader has a long stretch of input
        // to go through. If the texts above were shortened, the test would fail here and not
        // quietly lose its purpose.
        QVERIFY(xml.size() > 3 * (4 << 20));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.plist"));
        QVERIFY(PropertyList::writeFileAtomically(path, xml));
        PropertyList::Error error;
        const std::optional<QVariant> read = PropertyList::readFile(path, &error);
        QVERIFY2(read, qPrintable(error.message));
        SW_COMPARE_PLIST(*read, tree);

        // A fault near the end is still reported at its place.
        QByteArray broken = xml;
        // Keys are written in order, so "Track ID" is the last entry of the last track and this
        // finds the tag of 59999.
        const qsizetype at = broken.lastIndexOf("<integer>");
        // The tag is 9 characters long, so this replaces the first digit and leaves "x9999". The
        // length stays the same, and the expected offset is the start of the tag, as in the rows
        // of xmlRejects.
        broken.replace(at + 9, 1, "x");
        QVERIFY(PropertyList::writeFileAtomically(path, broken));
        QVERIFY(!PropertyList::readFile(path, &error));
        QCOMPARE(error.message, QStringLiteral("invalid integer"));
        QCOMPARE(error.offset, qint64(at));
    }

    void libraryFixture()
    {
        PropertyList::Error error;
        const std::optional<QVariant> library = PropertyList::readFile(
            sw::test::fixturePath(QStringLiteral("plist/library-excerpt.xml")), &error);
        QVERIFY2(library, qPrintable(error.message));
        const QVariantMap root = library->toMap();
        QCOMPARE(root.value(QStringLiteral("Major Version")), QVariant(qlonglong(1)));
        const QVariantMap tracks = root.value(QStringLiteral("Tracks")).toMap();
        // The IDs of tracks are dictionary keys and therefore strings, even though they look like
        // numbers.
        QCOMPARE(tracks.size(), 2);
        const QVariantMap track = tracks.value(QStringLiteral("1042")).toMap();
        // The fixture's text has to arrive decoded, with a plain ampersand, whereas the percent
        // escapes in the location below are not XML and stay as they are.
        QCOMPARE(track.value(QStringLiteral("Name")), QVariant(QStringLiteral("Für Elise & Friends")));
        QCOMPARE(track.value(QStringLiteral("Date Added")), QVariant(utc(2009, 3, 14, 15, 9, 26)));
        QCOMPARE(
            track.value(QStringLiteral("Location")),
            QVariant(QStringLiteral("file://localhost/Users/anna/Music/Beethoven/F%C3%BCr%20Elise.mp3")));
        QCOMPARE(tracks.value(QStringLiteral("1043")).toMap().value(QStringLiteral("Compilation")),
                 QVariant(true));
        const QVariantList playlists = root.value(QStringLiteral("Playlists")).toList();
        QCOMPARE(playlists.size(), 1);
        QCOMPARE(playlists.first().toMap().value(QStringLiteral("Playlist Items")).toList().size(), 2);
        // Equal keys are one shared string, not a copy per dictionary.
        const QString a =
            tracks.value(QStringLiteral("1042")).toMap().constFind(QStringLiteral("Track ID")).key();
        const QString b =
            tracks.value(QStringLiteral("1043")).toMap().constFind(QStringLiteral("Track ID")).key();
        // Comparing the contents first tells a wrong key from one that is merely not shared. The
        // next line compares the addresses of the characters, which agree only if both strings use
        // the same buffer.
        QCOMPARE(a, b);
        QCOMPARE(a.constData(), b.constData());
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the generated meta-object code is
// included below it, where the class is already known.
SW_TEST(TestPropertyList)
#include "tst_propertylist.moc"
