// The flat property-list tree: it holds exactly what PropertyList::read gives for the same
// bytes (where its sorted, shared storage could differ), refuses what it refuses at the same
// place, and is walked by key and position.
#include "PlistTestSupport.h"
#include "SharedPlist.h"
#include "TestSupport.h"
#include "platform/PlistTree.h"
#include "platform/PlistTreeBuilder.h"
#include "platform/PlistXmlReader.h"
#include "platform/PropertyList.h"

#include <QDateTime>
#include <QTemporaryDir>

using sw::PlistNode;
using sw::PlistTree;
namespace PropertyList = sw::PropertyList;

namespace {

// Reads the same bytes into the arena tree and into a QVariant and requires equal contents, or
// equal refusals. The XML of a row goes through PlistTreeBuilder for the expected value, then
// through PropertyList::read and PlistTree::read, and once more as binary made from that expected
// value. The other tests use the tree directly: its budget for shared values, lookups by key and
// position, shared texts, and reading a large file with a stop request. The two helpers here only
// assemble XML, the first putting a body inside the document's frame.
QByteArray inPlist(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

// All the openings and then all the closings: depth 2 with array tags gives two nested arrays, the
// inner one empty.
QByteArray nested(int depth, const char* open, const char* close)
{
    return QByteArray(open).repeated(depth) + QByteArray(close).repeated(depth);
}

} // namespace

class TestPlistTree : public QObject
{
    Q_OBJECT
private slots:
    void sameAsVariantRead_data()
    {
        QTest::addColumn<QByteArray>("xml");
        const QByteArray nonAscii = "\xC3\xA9t\xC3\xA9"; // été
        const QByteArray privateUse = "\xEE\x80\x80";    // U+E000: after an astral one in UTF-8 order,
        const QByteArray astral = "\xF0\x9F\x98\x80";    // before it in UTF-16 order
        // The values that stay have other types than the ones they replace: "a" ends as an empty
        // dictionary and "b" as the string "3".
        QTest::newRow("duplicate keys: the last stays") << inPlist(
            "<dict><key>b</key><integer>1</integer><key>a</key><string>x</string>"
            "<key>b</key><integer>2</integer><key>a</key><dict/><key>b</key><string>3</string></dict>");
        // Of 42 entries two keys are left, "k" with 9 and "z" with true. A sort that loses the
        // file order of equal keys could let one of the forty 1s stand instead.
        QTest::newRow("duplicate keys over the insertion-sort size")
            << inPlist("<dict>" + QByteArray("<key>k</key><integer>1</integer>").repeated(40) +
                       "<key>z</key><true/><key>k</key><integer>9</integer></dict>");
        QTest::newRow("empty containers, self-closing and not")
            << inPlist("<array><dict/><dict></dict><array/><array></array><string/><string></string>"
                       "<data></data><data/></array>");
        // Both spellings of an empty key, self-closing and not, are one key, so this also has a
        // duplicate to resolve.
        QTest::newRow("empty key") << inPlist(
            "<dict><key/><integer>1</integer><key></key><integer>2</integer>"
            "<key> </key><integer>3</integer></dict>");
        // Close to the limit from below. The row "too deep" of refusedAtTheSamePlace goes beyond
        // it with kMaxDepth + 1.
        QTest::newRow("deepest arrays")
            << inPlist(nested(PropertyList::kMaxDepth - 1, "<array>", "</array>"));
        // The repeated opening leaves the innermost dictionary with a key and no value, which
        // would be refused. That key followed directly by a closing tag occurs only there, so the
        // replacement makes just the innermost dictionary empty.
        QTest::newRow("deepest dictionaries")
            << inPlist(nested(PropertyList::kMaxDepth - 1, "<dict><key>k</key>", "</dict>")
                           .replace("<key>k</key></dict>", "</dict>"));
        // The arena tree orders keys by their UTF-8 bytes and a QVariantMap by UTF-16 units, so
        // the same entries come in a different order on each side and must still pair up with
        // their own values.
        QTest::newRow("non-ASCII keys in both orders")
            << inPlist("<dict><key>" + astral + "</key><integer>1</integer><key>" + privateUse +
                       "</key><integer>2</integer><key>" + nonAscii + "</key><string>" + nonAscii +
                       "</string><key>Z</key><integer>4</integer><key>\xEF\xBB\xBFz</key><string>"
                       "\xEF\xBB\xBF"
                       "bom</string></dict>");
        // Two byte sequences, one QString: the later in UTF-8 order stands, as QMap::insert has it.
        QTest::newRow("keys apart only by a byte-order mark") << inPlist(
            "<dict><key>\xEF\xBB\xBFk</key><integer>1</integer><key>k</key><integer>2</integer>"
            "<key>\xF0\x9F\x98\x80</key><true/><key>\xEF\xBB\xBF\xF0\x9F\x98\x80</key><false/></dict>");
        QTest::newRow("dates and data")
            << inPlist("<array><date>2001-01-01T00:00:00Z</date><date>1969-12-31T23:59:59Z</date>"
                       "<date>-0400-02-29T12:00:00Z</date><data>AAEC/w==</data><data>  </data>"
                       "<data>SGVs\nbG8=</data></array>");
        // 18446744073709551615 is 2^64 - 1, too large for qint64, so it needs the unsigned form,
        // while the first number is the lowest qint64.
        QTest::newRow("numbers and booleans")
            << inPlist("<array><integer>-9223372036854775808</integer><integer>18446744073709551615</integer>"
                       "<integer>0x10</integer><real>-0.0</real><real>nan</real><real>1e308</real><true/>"
                       "<false/></array>");
        // The third dictionary has two entries but one key left, so the answer depends on whether
        // it is judged before or after equal keys are dropped. The others differ from a plain UID
        // by sign, size, value type or a second key.
        QTest::newRow("UIDs and what is not one") << inPlist(
            "<array><dict><key>CF$UID</key><integer>7</integer></dict>"
            "<dict><key>CF$UID</key><integer>-1</integer></dict>"
            "<dict><key>CF$UID</key><integer>1</integer><key>CF$UID</key><integer>2</integer></dict>"
            "<dict><key>CF$UID</key><integer>18446744073709551615</integer></dict>"
            "<dict><key>CF$UID</key><string>3</string></dict>"
            "<dict><key>CF$UID</key><integer>1</integer><key>x</key><true/></dict></array>");
        // A hundred equal strings exercise the sharing of texts, next to texts that cannot be
        // taken from the input as they stand because of their entities or CDATA.
        QTest::newRow("texts repeated, entities, CDATA")
            << inPlist("<dict><key>a</key><array>" + QByteArray("<string>Rock</string>").repeated(100) +
                       "<string>a &amp; b &#x1F600;</string><string><![CDATA[<raw>]]></string></array>"
                       "<key>long</key><string>" +
                       QByteArray("0123456789").repeated(10) + "</string></dict>");
        QTest::newRow("a scalar root") << QByteArray("<string>bare</string>");
        // Integers on both sides of the qint64 maximum, where the signed form gives way to the
        // unsigned, and reals at the smallest and largest magnitudes a double holds.
        QTest::newRow("nested empties, reals at their limits")
            << inPlist("<dict><key>a</key><array><array/><dict/><array><dict><key>e</key><array/></dict>"
                       "</array></array><key>r</key><array><real>4.9e-324</real><real>-1.7976931348623157e308"
                       "</real><real>inf</real><real>-inf</real><real>1</real><integer>-0</integer>"
                       "<integer>9223372036854775807</integer><integer>9223372036854775808</integer>"
                       "</array></dict>");
        QTest::newRow("entities, character references and CDATA in keys and texts")
            << inPlist("<dict><key>&lt;k&gt; &amp; &quot;&apos;</key><string>&#233;&#xE9;&#x1F600;</string>"
                       "<key><![CDATA[c&d]]></key><string>x<![CDATA[]]>y<![CDATA[<&>]]></string>"
                       "<key>ws</key><string>  a\r\n\tb  </string></dict>");
        QTest::newRow("dates at their edges")
            << inPlist("<array><date>0001-01-01T00:00:00Z</date><date>9999-12-31T23:59:59Z</date>"
                       "<date>1970-01-01T00:00:00Z</date><date>2000-02-29T23:59:59Z</date></array>");
    }
    void sameAsVariantRead()
    {
        QFETCH(QByteArray, xml);
        PropertyList::Error error;
        // PropertyList::read makes its tree from the arena tree: the event builder, which
        // makes it straight from the reader's events, is the reference for both.
        sw::PlistTreeBuilder builder;
        // The builder's result is taken only after the read has succeeded, and it serves as the
        // expected value for every comparison below.
        QVERIFY2(sw::PlistXmlReader::read(xml, builder, &error), qPrintable(error.message));
        const std::optional<QVariant> expected = builder.takeResult();
        const std::optional<QVariant> variant = PropertyList::read(xml, &error);
        QVERIFY2(variant, qPrintable(error.message));
        SW_COMPARE_PLIST(*variant, *expected);
        const std::optional<PlistTree> tree = PlistTree::read(xml, &error);
        QVERIFY2(tree, qPrintable(error.message));
        // Goes through toVariant(), so the flat storage and its conversion are checked together.
        SW_COMPARE_PLIST(tree->root().toVariant(), *expected);

        // The binary form of the same tree reads the same.
        const std::optional<QByteArray> binary = PropertyList::writeBinary(*expected);
        // Not every QVariant has a binary form, hence the optional. The rows hold only values that
        // do.
        QVERIFY(binary);
        const std::optional<PlistTree> fromBinary = PlistTree::read(*binary, &error);
        QVERIFY2(fromBinary, qPrintable(error.message));
        SW_COMPARE_PLIST(fromBinary->root().toVariant(), *expected);
    }

    // A binary list's expansion is counted over what the tree names: a value shared into 2^40
    // places is refused, but not under a key whose later equal key stands.
    void expansionCountsWhatStays_data()
    {
        QTest::addColumn<bool>("blowUpStays");
        QTest::newRow("under the key that stands") << true;
        QTest::newRow("under a key a later equal key replaces") << false;
    }
    // Forty rounds of an array naming the previous one twice make 2^40 places from some forty
    // small arrays. No walk over all of them would end in reasonable time, so the test also relies
    // on the count stopping early.
    void expansionCountsWhatStays()
    {
        QFETCH(bool, blowUpStays);
        sw::test::SharedPlist plist;
        int blowUp = plist.add(1);
        for (int i = 0; i < 40; ++i)
            blowUp = plist.array({blowUp, blowUp});
        const int small = plist.add(2);
        // The entries are the same and only their order differs. The later "k" stands, so the
        // first form keeps the blow-up and the second drops it.
        const int root = blowUpStays ? plist.dictionary({{"k", small}, {"k", blowUp}})
                                     : plist.dictionary({{"k", blowUp}, {"k", small}});
        PropertyList::Error error;
        const std::optional<PlistTree> tree = PlistTree::read(plist.finish(root), &error);
        QCOMPARE(tree.has_value(), !blowUpStays);
        // Reading 2 shows that the later entry was kept, beyond the mere fact that the list was
        // accepted.
        if (tree)
            QCOMPARE(tree->root().value("k").toInteger(), 2);
        else
            QVERIFY2(error.message.contains("would expand into more than"), qPrintable(error.message));
    }

    void refusedAtTheSamePlace_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        // More containers than kMaxDepth allows, so the readers have to agree on the very tag at
        // which they give up.
        QTest::newRow("too deep") << inPlist(nested(PropertyList::kMaxDepth + 1, "<array>", "</array>"));
        QTest::newRow("key without a value") << inPlist("<dict><key>a</key></dict>");
        QTest::newRow("invalid UTF-8 in a key") << inPlist("<dict><key>a\xFF</key><true/></dict>");
        QTest::newRow("bad date") << inPlist("<date>2001-13-01T00:00:00Z</date>");
        QTest::newRow("bad base64") << inPlist("<data>A=A=</data>");
        QTest::newRow("unknown binary version") << QByteArray("bplist01");
        // The right signature and then a single byte, far less than the trailer a binary list must
        // end with.
        QTest::newRow("truncated binary") << QByteArray("bplist00\x08", 9);
    }
    void refusedAtTheSamePlace()
    {
        QFETCH(QByteArray, bytes);
        PropertyList::Error expected;
        // The refusal of PropertyList::read is the expected one. Its message and offset are
        // compared, not spelled out, so the wording can change as long as both readers change
        // together.
        QVERIFY(!PropertyList::read(bytes, &expected));
        PropertyList::Error error;
        QVERIFY(!PlistTree::read(bytes, &error));
        QCOMPARE(error.message, expected.message);
        QCOMPARE(error.offset, expected.offset);
    }

    void walk()
    {
        const QByteArray xml =
            inPlist("<dict><key>Tracks</key><dict><key>20</key><dict><key>Name</"
                    "key><string>\xC3\xA9t\xC3\xA9</string>"
                    "<key>Date Added</key><date>2009-03-14T15:09:26Z</date><key>Art</key><data>AAEC</data>"
                    "<key>Size</key><integer>-5</integer><key>Rating</key><real>2.5</real>"
                    "<key>Big</key><integer>18446744073709551615</integer><key>Yes</key><true/>"
                    "</dict><key>10</key><dict/></dict><key>List</key><array><string>a</string>"
                    "<dict><key>CF$UID</key><integer>4</integer></dict></array></dict>");
        const std::optional<PlistTree> tree = PlistTree::read(xml);
        QVERIFY(tree);
        const PlistNode root = tree->root();
        QVERIFY(root.isDictionary());
        QCOMPARE(root.size(), 2);
        // Positions follow the sorted keys, not the file, where "Tracks" comes first.
        QCOMPARE(root.keyAt(0), QByteArrayView("List"));
        QCOMPARE(root.keyAt(1), QByteArrayView("Tracks"));
        const PlistNode tracks = root.value("Tracks");
        QCOMPARE(tracks.keyAt(0), QByteArrayView("10")); // by bytes, not by number
        // at() and keyAt() share one numbering: position 0 is "10", whose dictionary is empty.
        QCOMPARE(tracks.at(0).size(), 0);
        const PlistNode track = tracks.value("20");
        QCOMPARE(track.size(), 7);
        QCOMPARE(track.value("Name").toString(), QString::fromUtf8("\xC3\xA9t\xC3\xA9"));
        QCOMPARE(track.value("Date Added").toDateTime(), sw::test::utc(2009, 3, 14, 15, 9, 26));
        // The length is given because the data starts with a zero byte, at which a plain literal
        // would be taken to end.
        QCOMPARE(track.value("Art").bytes(), QByteArrayView("\x00\x01\x02", 3));
        QCOMPARE(track.value("Size").toInteger(), -5);
        QCOMPARE(track.value("Rating").toReal(), 2.5);
        QCOMPARE(track.value("Big").type(), PlistNode::Type::UnsignedInteger);
        // toInteger() returns a qint64, in which 2^64 - 1 shows up as -1. The cast brings the
        // number back, and type() is what tells a caller that the cast is needed.
        QCOMPARE(quint64(track.value("Big").toInteger()), std::numeric_limits<quint64>::max());
        QVERIFY(track.value("Yes").toBool());
        // What is not there, or not of the type asked, answers nothing.
        QVERIFY(!track.value("Missing").isValid());
        // A prefix of an existing key is not a match: the lookup has to compare lengths as well as
        // bytes.
        QVERIFY(!track.value("Nam").isValid());
        // Asking a string for a key gives an invalid node, so lookups can be chained without
        // testing every step.
        QVERIFY(!track.value("Name").value("x").isValid());
        QCOMPARE(track.value("Name").toInteger(), 0);
        // Two entries make 0 and 1 the valid positions. Past the end and below zero both answer
        // with nothing.
        QVERIFY(!tracks.at(2).isValid());
        QVERIFY(tracks.keyAt(-1).isNull());
        const PlistNode list = root.value("List");
        // bytes() serves texts as well as data, giving a text in UTF-8.
        QCOMPARE(list.at(0).bytes(), QByteArrayView("a"));
        // A dictionary whose one key is CF$UID, with a fitting integer, becomes a UID node, and
        // its number is read through toInteger().
        QCOMPARE(list.at(1).type(), PlistNode::Type::Uid);
        QCOMPARE(list.at(1).toInteger(), 4);
        // Elements of an array have positions but no keys.
        QVERIFY(list.keyAt(0).isNull());
    }

    void sharedTextsStayShared()
    {
        const QByteArray xml =
            inPlist("<array>" +
                    QByteArray("<dict><key>Kind</key><string>MPEG audio file</string></dict>").repeated(3) +
                    "</array>");
        const std::optional<PlistTree> tree = PlistTree::read(xml);
        QVERIFY(tree);
        const PlistNode list = tree->root();
        QCOMPARE(list.at(0).keyAt(0).data(), list.at(2).keyAt(0).data());
        QCOMPARE(list.at(0).at(0).bytes().data(), list.at(2).at(0).bytes().data());
        const QVariantList variants = list.toVariant().toList();
        // Taking the strings out of temporary maps does not copy their characters: QString is
        // implicitly shared, and nothing here writes to it.
        const QString a = variants.at(0).toMap().first().toString();
        const QString b = variants.at(2).toMap().first().toString();
        // The addresses are compared, not the text. Two separately made strings would be equal in
        // content and still fail, so this checks that toVariant() gives both places one buffer.
        QCOMPARE(a.constData(), b.constData());
    }

    // A large file (the music library's size class) read from its mapping, and stopped.
    void largeFileAndStop()
    {
        QVariantMap tracks;
        // The number also has to keep the file large enough for the reader to ask at least three
        // times whether to stop, which the second half depends on.
        for (int i = 0; i < 30000; ++i)
            tracks.insert(QString::number(i),
                          sw::test::plistDict({{"Name", QString("Track %1 \u00e9").arg(i)},
                                               {"Track ID", qlonglong(i)},
                                               {"Kind", "MPEG audio file"}}));
        const QVariant expected(QVariantMap{{"Tracks", tracks}});
        QTemporaryDir dir;
        const QString path = dir.filePath("library.xml");
        // The file is read back by path below, so the write must have succeeded first. The
        // directory goes, with its contents, when dir leaves scope.
        QVERIFY(PropertyList::writeFileAtomically(path, PropertyList::writeXml(expected)));
        PropertyList::Error error;
        const std::optional<PlistTree> tree = PlistTree::readFile(path, &error);
        QVERIFY2(tree, qPrintable(error.message));
        SW_COMPARE_PLIST(tree->root().toVariant(), expected);

        int asked = 0;
        // The callback answers true at its third call. That asked is still 3 afterwards shows that
        // the reader took the first true as final and did not ask again.
        QVERIFY(!PlistTree::readFile(path, &error, [&asked] { return ++asked == 3; }));
        QCOMPARE(asked, 3);
        QCOMPARE(error.message, QStringLiteral("stopped"));
        // The same Error is used once more, so its message has to be replaced: it must name the
        // missing file and no longer say "stopped".
        QVERIFY(!PlistTree::readFile(dir.filePath("missing.xml"), &error));
        QVERIFY(error.message.contains("missing.xml"));
    }
};

SW_TEST(TestPlistTree)
#include "tst_plisttree.moc"
