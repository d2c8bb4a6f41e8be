// Keyed-archive data of colours, fonts, paragraph styles, attributed texts and
// pictures: round trips through our writer and reader, archives laid out by
// hand in the platform's structure (also the forms we never write), and
// malformed or hostile archives, which read as missing.
#include "HandArchive.h"
#include "TestSupport.h"
#include "TextKitTesting.h"
#include "platform/archive/KeyedArchive.h"
#include "platform/archive/KeyedArchiveReader.h"
#include "platform/text/AttributeName.h"
#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"
#include "platform/text/IdentityValueRegistry.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextShadow.h"

#include <QUrl>

using sw::AttributedString;
using sw::Font;
using sw::KeyedArchive;
using sw::KeyedColor;
using sw::ParagraphStyle;
using sw::TextAttributes;
using sw::TextTab;
using sw::test::HandArchive;
namespace Name = sw::AttributeName;

namespace {

// The smallest value with an identity: two markers with the same number are still two objects.
// Tests use it to see whether sharing survives an archive. encode() and decode() carry only the
// number, so identity has to be restored by the archive code around them.
class Marker final : public sw::IdentityValue
{
public:
    static constexpr const char* ClassName = "TestMarker";
    explicit Marker(int n) : number(n) {}
    QString className() const override { return QString::fromLatin1(ClassName); }
    QVariant encode() const { return number; }
    // Gives null for anything but an int, so a value of the wrong type is reported as undecodable
    // and does not turn into marker 0.
    static std::shared_ptr<Marker> decode(const QVariant& v)
    {
        return v.typeId() == QMetaType::Int ? std::make_shared<Marker>(v.toInt()) : nullptr;
    }
    int number;
};

QByteArray ascii(const char* text)
{
    // The extra 1 takes in the terminator that every C string already has, so nothing is read
    // beyond the literal.
    return QByteArray(text, qsizetype(qstrlen(text)) + 1); // with the closing NUL, as archived
}

// Adds a colour record and returns its index in the object table, which serves as the root or as a
// reference from another record. The components are text, with numbers separated by spaces, under
// the key that fits the colour space.
qsizetype color(HandArchive& a, int space, const char* key, const char* components)
{
    return a.object({QStringLiteral("NSColor")},
                    {{QStringLiteral("NSColorSpace"), space}, {QLatin1String(key), ascii(components)}});
}

// Sets each field to a value of its own, so a field that is lost or swapped with another in the
// archive makes the comparison fail.
ParagraphStyle richStyle()
{
    ParagraphStyle style;
    style.setAlignment(ParagraphStyle::AlignCenter);
    style.setLineSpacing(2.5);
    style.setParagraphSpacing(6);
    style.setParagraphSpacingBefore(3);
    style.setFirstLineHeadIndent(10);
    style.setHeadIndent(20);
    style.setTailIndent(-15);
    style.setMinimumLineHeight(11);
    style.setMaximumLineHeight(40);
    style.setLineHeightMultiple(1.5);
    style.setLineBreakMode(ParagraphStyle::TruncatingTail);
    style.setDefaultTabInterval(36);
    // One stop of each kind; the first also carries an option, which has to survive beside the
    // position.
    style.setTabStops({TextTab(TextTab::Left, 14, {{QStringLiteral("FTTextListTab"), true}}),
                       TextTab(TextTab::Right, 100), TextTab(TextTab::Center, 150),
                       TextTab(TextTab::Decimal, 200)});
    return style;
}

} // namespace

// Archives are built in two ways. The encoders of KeyedArchive feed the round trips, and
// HandArchive builds records one by one for forms the encoders do not write. With HandArchive,
// add, object, array and dictionary return table indexes, uid turns an index into a reference, and
// binary or xml writes the table with a chosen root. Objects are thus added before whatever refers
// to them; a cycle needs a record patched afterwards.
class TestKeyedArchive : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before all tests. The type must be known before an archive with a Marker is
    // decoded, as the reader finds only a class name there.
    void initTestCase() { sw::IdentityValueRegistry::registerType<Marker>(); }

    void coloursRoundTrip_data()
    {
        QTest::addColumn<QList<double>>("rgba");
        QTest::newRow("opaque red") << QList<double>{1, 0, 0, 1};
        // The values pass through float first, so they are exactly what single precision can hold;
        // a plain 0.1 would be compared after a rounding of its own.
        QTest::newRow("float thirds")
            << QList<double>{double(1.0f / 3), double(0.1f), double(2.0f / 3), double(0.25f)};
        QTest::newRow("transparent") << QList<double>{0, 0, 0, 0};
        // Components outside 0 to 1 must come back as they are, not clamped.
        QTest::newRow("beyond the unit range") << QList<double>{1.25, -0.5, 0.5, 1};
    }
    void coloursRoundTrip()
    {
        QFETCH(QList<double>, rgba);
        const auto decoded = KeyedArchive::decodeColor(
            KeyedArchive::encodeColor(KeyedColor::rgb(rgba[0], rgba[1], rgba[2], rgba[3])));
        QVERIFY(decoded);
        QCOMPARE(decoded->space, KeyedColor::CalibratedRGB);
        // Single-precision components come back exactly.
        QCOMPARE(float(decoded->red), float(rgba[0]));
        QCOMPARE(float(decoded->green), float(rgba[1]));
        QCOMPARE(float(decoded->blue), float(rgba[2]));
        QCOMPARE(float(decoded->alpha), float(rgba[3]));
    }

    void noColourIsTheEmptyObject()
    {
        const QByteArray data = KeyedArchive::encodeColor({});
        const auto reader = sw::KeyedArchiveReader::open(data);
        QVERIFY(reader);
        // Index 0 of the object table is the null object in keyed archives, so "no colour" is a
        // valid archive whose root points there.
        QCOMPARE(reader->root(), quint64(0));
        const auto decoded = KeyedArchive::decodeColor(data);
        // Two kinds of nothing are kept apart: an archive that cannot be read gives no result,
        // while an archived null gives a result that is not a colour.
        QVERIFY(decoded);
        QVERIFY(!decoded->isColor());
    }

    void platformColourForms_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<int>("space");
        QTest::addColumn<QList<double>>("rgba");
        // Each row gets a fresh archive. The callback adds the records and returns the root index,
        // and only then is the table written, as XML when asked and as binary otherwise.
        auto build = [](auto makeRoot, bool xml = false) {
            HandArchive a;
            const qsizetype root = makeRoot(a);
            return xml ? a.xml(root) : a.binary(root);
        };
        // Three components without a fourth mean full opacity.
        QTest::newRow("calibrated RGB, alpha left out")
            << build([](HandArchive& a) { return color(a, 1, "NSRGB", "1 0.5 0"); }) << 1
            << QList<double>{1, 0.5, 0, 1};
        QTest::newRow("device RGB with alpha")
            << build([](HandArchive& a) { return color(a, 2, "NSRGB", "0 0 1 0.25"); }) << 2
            << QList<double>{0, 0, 1, 0.25};
        // A single white value fills red, green and blue alike, while the space reported stays 3,
        // as archived.
        QTest::newRow("calibrated white")
            << build([](HandArchive& a) { return color(a, 3, "NSWhite", "0.5"); }) << 3
            << QList<double>{0.5, 0.5, 0.5, 1};
        QTest::newRow("device white with alpha, XML archive")
            << build([](HandArchive& a) { return color(a, 4, "NSWhite", "1 0.5"); }, true) << 4
            << QList<double>{1, 1, 1, 0.5};
        // No cyan leaves red at 1, full magenta and yellow take green and blue to 0, and the fifth
        // number is the alpha.
        QTest::newRow("device CMYK") << build([](HandArchive& a) {
            return color(a, 5, "NSCMYK", "0 1 1 0 1");
        }) << 5 << QList<double>{1, 0, 0, 1};
        // The key has its letters in another order and must be understood too. Black of 0.5 over
        // no other ink leaves 0.5 in each component; without a fifth number alpha is 1.
        QTest::newRow("device CMYK, other spelling")
            << build([](HandArchive& a) { return color(a, 5, "NSCYMK", "0 0 0 0.5"); }) << 5
            << QList<double>{0.5, 0.5, 0.5, 1};
        // The catalogue names are not looked up: the components come from the nested white value,
        // 0, while the space reported remains that of the outer record, 6.
        QTest::newRow("catalogue colour through its value") << build([](HandArchive& a) {
            const qsizetype value = color(a, 3, "NSWhite", "0");
            return a.object(
                {QStringLiteral("NSColor")},
                {{QStringLiteral("NSColorSpace"), 6},
                 {QStringLiteral("NSCatalogName"), HandArchive::uid(a.add(QStringLiteral("System")))},
                 {QStringLiteral("NSColorName"), HandArchive::uid(a.add(QStringLiteral("textColor")))},
                 {QStringLiteral("NSColor"), HandArchive::uid(value)}});
        }) << 6 << QList<double>{0, 0, 0, 1};
        // Both component fields hold the same colour, so the row fixes the result without saying
        // which field is read. The reference to a custom space must not get in the way.
        QTest::newRow("components in a custom space, legacy RGB beside") << build([](HandArchive& a) {
            const qsizetype space = a.object({QStringLiteral("NSColorSpace")}, {{QStringLiteral("NSID"), 7}});
            return a.object({QStringLiteral("NSColor")},
                            {{QStringLiteral("NSColorSpace"), 1},
                             {QStringLiteral("NSRGB"), ascii("0.2 0.4 0.6")},
                             {QStringLiteral("NSComponents"), QByteArray("0.2 0.4 0.6 1")},
                             {QStringLiteral("NSCustomColorSpace"), HandArchive::uid(space)}});
        }) << 1 << QList<double>{0.2, 0.4, 0.6, 1};
        // Without NSRGB the components are taken from NSComponents, and the colour is reported in
        // space 1, not in the archived 10.
        QTest::newRow("components only") << build([](HandArchive& a) {
            return a.object({QStringLiteral("NSColor")},
                            {{QStringLiteral("NSColorSpace"), 10},
                             {QStringLiteral("NSComponents"), QByteArray("0 1 0 1")}});
        }) << 1 << QList<double>{0, 1, 0, 1};
    }
    void platformColourForms()
    {
        QFETCH(QByteArray, archive);
        QFETCH(int, space);
        QFETCH(QList<double>, rgba);
        const auto decoded = KeyedArchive::decodeColor(archive);
        QVERIFY(decoded);
        QCOMPARE(int(decoded->space), space);
        const QList<double> got{decoded->red, decoded->green, decoded->blue, decoded->alpha};
        // qFuzzyCompare measures relative to its arguments and is of no use near 0, so 1 is added
        // to both sides.
        for (int i = 0; i < 4; ++i)
            QVERIFY2(qFuzzyCompare(1 + got[i], 1 + rgba[i]), qPrintable(QString::number(i)));
    }

    void fonts()
    {
        const Font font(QStringLiteral("DejaVuSans-Bold"), 13.5);
        QCOMPARE(KeyedArchive::decodeFont(KeyedArchive::encodeFont(font)), font);
        // A default font has nothing to archive, so the result is no bytes at all, not an archive
        // of null.
        QVERIFY(KeyedArchive::encodeFont(Font()).isEmpty());

        // A font that is not installed keeps its name; integer sizes and other flags read too.
        HandArchive a;
        const qsizetype name = a.add(QStringLiteral("LucidaGrande-Bold"));
        const qsizetype root =
            a.object({QStringLiteral("NSFont")}, {{QStringLiteral("NSName"), HandArchive::uid(name)},
                                                  {QStringLiteral("NSSize"), 11},
                                                  {QStringLiteral("NSfFlags"), 1044}});
        const auto decoded = KeyedArchive::decodeFont(a.binary(root));
        QVERIFY(decoded);
        QCOMPARE(decoded->postScriptName(), QStringLiteral("LucidaGrande-Bold"));
        QCOMPARE(decoded->pointSize(), 11.0);
        // The record states no weight as a field of its own, so bold has to be found with only the
        // name, size and flags at hand.
        QVERIFY(decoded->isBold());
    }

    void attributedTextRoundTrip()
    {
        TextAttributes plain;
        plain.setFont(Font(QStringLiteral("DejaVuSans"), 12));
        plain.setForegroundColor(QColor::fromRgbF(0.2f, 0.4f, 0.6f, 0.5f));
        plain.setParagraphStyle(richStyle());
        // Starts as a copy, so both runs share paragraph style and text colour, and differ only in
        // what is set below.
        TextAttributes fancy = plain;
        fancy.setFont(Font(QStringLiteral("Helvetica-Oblique"), 9));
        fancy.set(Name::Kern, 1.25);
        fancy.set(Name::Underline, 1);
        fancy.set(Name::BaselineOffset, -2.0);
        fancy.set(Name::Link, QUrl(QStringLiteral("https://example.org/a")));
        fancy.set(Name::BackgroundColor, QColor(Qt::yellow));
        fancy.setShadow(sw::TextShadow(QSizeF(2, 3), 4, QColor::fromRgbF(0, 0, 0, 0.5f)));
        // Text offsets count UTF-16 units. This run takes 10, the next takes 9 as its note symbol
        // needs two, and the last starts at 19.
        AttributedString text(QStringLiteral("Plain \u00e9t\u00e9 "), plain);
        text.append(AttributedString(QStringLiteral("fancy \U0001F3B5\n"), fancy));
        text.append(AttributedString(QStringLiteral("plain again"), plain));

        const auto decoded = KeyedArchive::decodeAttributedString(KeyedArchive::encodeAttributedString(text));
        QVERIFY(decoded);
        QCOMPARE(decoded->string(), text.string());
        // The first and third runs have equal attributes but do not touch, so they must not be
        // merged.
        QCOMPARE(decoded->runCount(), 3);
        // Offsets 0 and 8 lie in the first run and 20 in the third. A mismatch here points to the
        // run at fault; the full comparison below covers all three, the middle one included.
        for (int i : {0, 8, 20})
            QCOMPARE(decoded->attributesAt(i), text.attributesAt(i));
        QCOMPARE(*decoded, text);
    }

    void identityValuesStaySharedAndApart()
    {
        // One marker shared by two runs apart from each other; two equal markers side by side.
        const auto shared = std::make_shared<Marker>(3);
        // Equal numbers in two separate objects: merging them would go unnoticed if only the
        // numbers were compared.
        const auto left = std::make_shared<Marker>(7), right = std::make_shared<Marker>(7);
        AttributedString text(QStringLiteral("a"),
                              {{Name::Font, QVariant::fromValue(Font(QStringLiteral("DejaVuSans"), 10))}});
        // Gives a one-marker run without a font, so neighbouring runs can differ only by which
        // marker they hold.
        auto withMarker = [](const QString& s, const std::shared_ptr<Marker>& m) {
            TextAttributes attributes;
            attributes.setIdentityValue(QStringLiteral("FTTextList"), m);
            return AttributedString(s, attributes);
        };
        text.append(withMarker(QStringLiteral("b"), shared));
        text.append(withMarker(QStringLiteral("c"), left));
        text.append(withMarker(QStringLiteral("d"), right));
        text.append(withMarker(QStringLiteral("e"), shared));
        // Runs c and d stay separate although their markers are equal in content, because
        // attributes compare identity values by object.
        QCOMPARE(text.runCount(), 5);

        const auto decoded = KeyedArchive::decodeAttributedString(KeyedArchive::encodeAttributedString(text));
        QVERIFY(decoded);
        QCOMPARE(decoded->runCount(), 5);
        auto marker = [&](int i) {
            return decoded->attributesAt(i).identityValue<Marker>(QStringLiteral("FTTextList"));
        };
        // Null pointers would compare as equal below, so both markers must exist first.
        QVERIFY(marker(1) && marker(4));
        // The two runs lie apart, so the archive must refer to one object twice and the reader
        // must build it once.
        QCOMPARE(marker(1).get(), marker(4).get());
        QCOMPARE(marker(1)->number, 3);
        // The counterpart: two objects stay two, even with the same number and side by side.
        QVERIFY(marker(2).get() != marker(3).get());
        QCOMPARE(marker(2)->number, 7);
        QCOMPARE(marker(3)->number, 7);
    }

    void paragraphStyles_data()
    {
        QTest::addColumn<ParagraphStyle>("style");
        QTest::addColumn<ParagraphStyle>("expected");
        QTest::newRow("every field") << richStyle() << richStyle();
        QTest::newRow("platform default") << ParagraphStyle() << ParagraphStyle();
        ParagraphStyle noTabs;
        // An empty list is not the same as the default stops and has to be archived as such, or
        // the defaults would come back.
        noTabs.setTabStops({});
        noTabs.setAlignment(ParagraphStyle::AlignJustified);
        QTest::newRow("no tab stops") << noTabs << noTabs;
        ParagraphStyle leading, past;
        // A positive tail indent counts from the leading edge and a negative one, as in richStyle,
        // from the trailing edge; both must keep their sign.
        leading.setTailIndent(200);
        QTest::newRow("tail indent from the leading edge") << leading << leading;
        // The archive's sign rule would make it a 17-pt line: up to the edge instead.
        past.setTailIndentFromTrailingEdge(17);
        // A positive number in the archive would be read from the leading edge, so an indent
        // beyond the trailing edge cannot be stored. The result expected is the default style.
        QTest::newRow("tail indent past the trailing edge") << past << ParagraphStyle();
    }
    void paragraphStyles()
    {
        QFETCH(ParagraphStyle, style);
        QFETCH(ParagraphStyle, expected);
        TextAttributes attributes;
        attributes.setParagraphStyle(style);
        const auto decoded = KeyedArchive::decodeAttributedString(
            KeyedArchive::encodeAttributedString(AttributedString(QStringLiteral("x"), attributes)));
        QVERIFY(decoded);
        QCOMPARE(decoded->attributesAt(0).paragraphStyle(), std::optional<ParagraphStyle>(expected));
    }

    void platformTextForms()
    {
        // A plain NSString with one attribute dictionary and no run table; an
        // NSMutableString given as UTF-8 bytes with a run table of two runs; a
        // paragraph style without tab stops (the default stops) and an old-style
        // tab stop that only names its type.
        HandArchive a;
        const qsizetype fontName = a.add(QStringLiteral("Times-Roman"));
        const qsizetype font =
            a.object({QStringLiteral("NSFont")}, {{QStringLiteral("NSName"), HandArchive::uid(fontName)},
                                                  {QStringLiteral("NSSize"), 14.0}});
        const qsizetype fontKey = a.add(QStringLiteral("NSFont"));
        // Here NSAttributes refers straight to one dictionary, which then applies to the whole
        // text; with a run table it refers to an array of them.
        const qsizetype single = a.dictionary({{fontKey, font}});
        const qsizetype text = a.add(QStringLiteral("Caf\u00e9"));
        const qsizetype first = a.object({QStringLiteral("NSAttributedString")},
                                         {{QStringLiteral("NSString"), HandArchive::uid(text)},
                                          {QStringLiteral("NSAttributes"), HandArchive::uid(single)}});
        // Writes the table as filled so far. The same archive goes on growing for the second text,
        // and the choice of root decides which one is decoded.
        const auto one = KeyedArchive::decodeAttributedString(a.binary(first));
        QVERIFY(one);
        QCOMPARE(one->string(), QStringLiteral("Caf\u00e9"));
        QCOMPARE(one->runCount(), 1);
        // Offset 3 is the last letter, so the single dictionary must reach the end of the text.
        QCOMPARE(one->attributesAt(3).font()->postScriptName(), QStringLiteral("Times-Roman"));

        const qsizetype tab = a.object({QStringLiteral("NSTextTab")},
                                       {{QStringLiteral("NSLocation"), 72.0}, {QStringLiteral("NSType"), 1}});
        const qsizetype style =
            a.object({QStringLiteral("NSMutableParagraphStyle"), QStringLiteral("NSParagraphStyle")},
                     {{QStringLiteral("NSAlignment"), 2},
                      {QStringLiteral("NSTabStops"), HandArchive::uid(a.array({tab}))}});
        // No tab stops are given here, which must mean the default ones and not an empty list.
        const qsizetype plainStyle =
            a.object({QStringLiteral("NSParagraphStyle")}, {{QStringLiteral("NSAlignment"), 1}});
        const qsizetype styleKey = a.add(QStringLiteral("NSParagraphStyle"));
        // Four bytes of UTF-8 make three characters. The run table below has to count characters,
        // as its lengths add up to 3.
        const qsizetype utf8 = a.object({QStringLiteral("NSMutableString"), QStringLiteral("NSString")},
                                        {{QStringLiteral("NS.bytes"), QByteArray("ab\xc3\xa9")}});
        const qsizetype runs =
            a.array({a.dictionary({{styleKey, style}}), a.dictionary({{styleKey, plainStyle}})});
        // Each pair is a length and a dictionary index: 2 characters with the first, then 1 with
        // the second. The explicit length of 4 keeps the zero byte from ending the data. Here the
        // table is an object of its own, while other tests put the bytes directly in the record.
        const qsizetype table = a.object({QStringLiteral("NSMutableData"), QStringLiteral("NSData")},
                                         {{QStringLiteral("NS.data"), QByteArray("\x02\x00\x01\x01", 4)}});
        // The class chain starts with names more specific than NSAttributedString, so the reader
        // has to accept a subclass through its listed parents.
        const qsizetype second =
            a.object({QStringLiteral("NSTextStorage"), QStringLiteral("NSMutableAttributedString"),
                      QStringLiteral("NSAttributedString")},
                     {{QStringLiteral("NSString"), HandArchive::uid(utf8)},
                      {QStringLiteral("NSAttributes"), HandArchive::uid(runs)},
                      {QStringLiteral("NSAttributeInfo"), HandArchive::uid(table)}});
        const auto two = KeyedArchive::decodeAttributedString(a.xml(second));
        QVERIFY(two);
        QCOMPARE(two->string(), QStringLiteral("ab\u00e9"));
        QCOMPARE(two->runCount(), 2);
        const ParagraphStyle centred = *two->attributesAt(0).paragraphStyle();
        QCOMPARE(centred.alignment(), ParagraphStyle::AlignCenter);
        // Type 1 alone, without an alignment or options, has to give a right-aligned stop at 72.
        QCOMPARE(centred.tabStops(), QList<TextTab>{TextTab(TextTab::Right, 72)});
        // Offset 2 is the third character, the only one in the second run.
        const ParagraphStyle right = *two->attributesAt(2).paragraphStyle();
        QCOMPARE(right.alignment(), ParagraphStyle::AlignRight);
        QCOMPARE(right.tabStops(), ParagraphStyle::defaultTabStops());
    }

    // A run table read as each run's characters appended in turn: runs beyond a block of the
    // run array, empty runs, equal neighbours that join, characters outside the BMP (two
    // units each), for the binary and the XML form.
    void runTables_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("lengths"); // with the dictionary of each run next
        QTest::addColumn<QList<int>>("dictionaryAt");

        QList<int> manyLengths, manyDictionaries;
        QString many;
        // Each piece is 4 units long: two letters and one symbol that takes two. Cycling through
        // three dictionaries makes all neighbours differ, so 300 runs must remain over 1200 units.
        for (int i = 0; i < 300; ++i) {
            many += QStringLiteral("ab\U0001D11E");
            manyLengths.append(4);
            manyDictionaries.append(i % 3);
        }
        // The lengths add up to the text in all rows. These tables are valid; the ones that do not
        // fit are tested as damaged archives further down.
        QTest::newRow("many runs") << many << manyLengths << manyDictionaries;
        // Once the runs of length 0 are skipped, 2, 3 and 1 characters remain with dictionaries 0,
        // 1 and 2, so three runs are left.
        QTest::newRow("empty runs") << QStringLiteral("abcdef") << QList<int>{0, 2, 0, 0, 3, 0, 1}
                                    << QList<int>{1, 0, 2, 1, 1, 0, 2};
        // Three table entries with the same dictionary must come out as one run.
        QTest::newRow("equal neighbours")
            << QStringLiteral("abcdef") << QList<int>{1, 2, 3} << QList<int>{2, 2, 2};
        QTest::newRow("beyond the BMP")
            << QStringLiteral("\U0001F600x\U0001F601") << QList<int>{2, 1, 2} << QList<int>{0, 1, 0};
    }

    void runTables()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, lengths);
        QFETCH(QList<int>, dictionaryAt);
        HandArchive a;
        QList<qsizetype> dictionaries;
        QList<TextAttributes> expectedAttributes;
        const qsizetype fontKey = a.add(QStringLiteral("NSFont"));
        // The dictionaries differ in font size alone. The archived one and the expected attributes
        // are added in the same pass, so one index serves both lists.
        for (int size : {11, 12, 13}) {
            const qsizetype name = a.add(QStringLiteral("Helvetica"));
            const qsizetype font =
                a.object({QStringLiteral("NSFont")}, {{QStringLiteral("NSName"), HandArchive::uid(name)},
                                                      {QStringLiteral("NSSize"), double(size)}});
            dictionaries.append(a.dictionary({{fontKey, font}}));
            TextAttributes attributes;
            attributes.setFont(sw::Font(QStringLiteral("Helvetica"), size));
            expectedAttributes.append(attributes);
        }
        QByteArray table;
        for (qsizetype i = 0; i < lengths.size(); ++i) {
            // Writes a length and then its dictionary index, seven bits at a time, lowest first,
            // with the high bit set while more follow. A value under 128 takes one byte; 300 would
            // become 0xac 0x02.
            for (int value : {lengths[i], dictionaryAt[i]}) {
                for (; value >= 0x80; value >>= 7)
                    table.append(char(0x80 | (value & 0x7f)));
                table.append(char(value));
            }
        }
        const qsizetype root =
            a.object({QStringLiteral("NSAttributedString")},
                     {{QStringLiteral("NSString"), HandArchive::uid(a.add(text))},
                      {QStringLiteral("NSAttributes"), HandArchive::uid(a.array(dictionaries))},
                      {QStringLiteral("NSAttributeInfo"), table}});
        // Built by appending run after run, so the joining of equal neighbours and the dropping of
        // empty runs come from AttributedString itself and give the standard the decoder has to
        // meet.
        AttributedString expected;
        // The order in the step matters: at moves on by the length of the run just added, and only
        // then does i advance.
        for (qsizetype i = 0, at = 0; i < lengths.size(); at += lengths[i], ++i)
            expected.append(AttributedString(text.mid(at, lengths[i]), expectedAttributes[dictionaryAt[i]]));
        // One table is written in both forms and must decode to the same text from each.
        for (const QByteArray& archive : {a.binary(root), a.xml(root)}) {
            const auto decoded = KeyedArchive::decodeAttributedString(archive);
            QVERIFY(decoded);
            QCOMPARE(decoded->string(), text);
            // Checked before full equality because a wrong number of runs says more in the test
            // log than a plain inequality.
            QCOMPARE(decoded->runCount(), expected.runCount());
            QVERIFY(*decoded == expected);
        }
    }

    void pictures_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSizeF>("size");
        // Neither is a real picture, so the decoder must pass the bytes on without opening them.
        // The first contains a zero byte and needs its length of 13 stated.
        const QByteArray tiff("II*\0fake tiff", 13), pdf("%PDF-1.4 fake");
        QTest::newRow("ours, bitmap")
            << KeyedArchive::encodeImage({sw::KeyedImage::Bitmap, tiff, QSizeF(20, 10), QString()})
            << int(sw::KeyedImage::Bitmap) << tiff << QSizeF(20, 10);
        // The size is left invalid and must come back so, not as 0 x 0.
        QTest::newRow("ours, PDF") << KeyedArchive::encodeImage(
                                          {sw::KeyedImage::Pdf, pdf, QSizeF(), QString()})
                                   << int(sw::KeyedImage::Pdf) << pdf << QSizeF();
        {
            // Representations listed directly, the PDF one preferred.
            HandArchive a;
            // The bitmap is listed first, so choosing the PDF shows that the kind decides and not
            // the position.
            const qsizetype bitmap =
                a.object({QStringLiteral("NSBitmapImageRep"), QStringLiteral("NSImageRep")},
                         {{QStringLiteral("NSTIFFRepresentation"), HandArchive::uid(a.add(tiff))}});
            const qsizetype vector =
                a.object({QStringLiteral("NSPDFImageRep"), QStringLiteral("NSImageRep")},
                         {{QStringLiteral("NSPDFRepresentation"), HandArchive::uid(a.add(pdf))}});
            // The size is archived as text in braces and must be parsed, fraction included.
            const qsizetype root = a.object(
                {QStringLiteral("NSImage")},
                {{QStringLiteral("NSReps"), HandArchive::uid(a.array({bitmap, vector}))},
                 {QStringLiteral("NSSize"), HandArchive::uid(a.add(QStringLiteral("{100, 50.5}")))}});
            QTest::newRow("representations listed")
                << a.binary(root) << int(sw::KeyedImage::Pdf) << pdf << QSizeF(100, 50.5);
        }
        {
            // The TIFF data kept on the image itself.
            HandArchive a;
            // There is no list of representations and no size; the bytes are found on the image
            // and the size stays invalid.
            const qsizetype root =
                a.object({QStringLiteral("NSImage")}, {{QStringLiteral("NSTIFFRepresentation"), tiff}});
            QTest::newRow("data on the image")
                << a.binary(root) << int(sw::KeyedImage::Bitmap) << tiff << QSizeF();
        }
    }
    void pictures()
    {
        QFETCH(QByteArray, archive);
        QFETCH(int, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(QSizeF, size);
        const auto image = KeyedArchive::decodeImage(archive);
        QVERIFY(image);
        QCOMPARE(int(image->kind), kind);
        QCOMPARE(image->data, bytes);
        QCOMPARE(image->size, size);
    }

    void fieldsAreFoundInRecordsOfAnySize_data()
    {
        QTest::addColumn<int>("fillers");
        QTest::addColumn<bool>("binary");
        // Small and large records are both tried, since a lookup may treat them differently; with
        // the named fields and the class they hold 6 and 44 entries.
        QTest::newRow("few fields, binary") << 2 << true;
        QTest::newRow("few fields, XML") << 2 << false;
        QTest::newRow("many fields, binary") << 40 << true;
        QTest::newRow("many fields, XML") << 40 << false;
    }
    void fieldsAreFoundInRecordsOfAnySize()
    {
        // Field names beyond ASCII are UTF-16 in the binary form; a name given twice
        // (two equal key strings) keeps its last value, as the property-list reader does.
        QFETCH(int, fillers);
        QFETCH(bool, binary);
        HandArchive a;
        const QString accented = QStringLiteral("NSCaf\u00e9");
        // The values are references to strings, so finding a field also means following it. The
        // map keeps its keys sorted, which puts NSKeyA before NSKeyB.
        QVariantMap fields{{QStringLiteral("NSKeyA"), HandArchive::uid(a.add(QStringLiteral("first")))},
                           {QStringLiteral("NSKeyB"), HandArchive::uid(a.add(QStringLiteral("second")))},
                           {accented, HandArchive::uid(a.add(QStringLiteral("accented")))}};
        // Numbers are padded to two digits, as in NSFiller07, so all filler names have the same
        // length and differ only at the end.
        for (int i = 0; i < fillers; ++i)
            fields.insert(QStringLiteral("NSFiller%1").arg(i, 2, 10, QLatin1Char('0')), i);
        const qsizetype root = a.object({QStringLiteral("NSThing")}, fields);
        QByteArray bytes = binary ? a.binary(root) : a.xml(root);
        QVERIFY(!bytes.isEmpty());
        const auto tree = sw::PropertyList::read(bytes);
        QVERIFY(tree);
        // Reads the same record through the general property-list reader, which gives an
        // independent view to hold the archive reader against.
        const QVariantMap record = tree->toMap().value(QStringLiteral("$objects")).toList().at(root).toMap();
        // The fillers, the three named fields and the $class entry that object() adds.
        QCOMPARE(record.size(), fillers + 4);
        const auto reader = sw::KeyedArchiveReader::open(bytes);
        QVERIFY(reader);
        QCOMPARE(reader->className(root), QStringLiteral("NSThing"));
        // Only NSThing was named when the record was made, yet NSObject must count as its
        // ancestor.
        QVERIFY(reader->isKindOf(root, QStringLiteral("NSObject")));
        QCOMPARE(reader->stringAt(root, QStringLiteral("NSKeyA")).value_or(QString()),
                 QStringLiteral("first"));
        QCOMPARE(reader->stringAt(root, accented).value_or(QString()), QStringLiteral("accented"));
        // A name that differs only by its accent must not match.
        QVERIFY(!reader->hasField(root, QStringLiteral("NSCafe")));
        // Looks up each filler, so an error that touches only some positions in a large record is
        // found too.
        for (int i = 0; i < fillers; ++i)
            QCOMPARE(reader->integer(root, QStringLiteral("NSFiller%1").arg(i, 2, 10, QLatin1Char('0')))
                         .value_or(-1),
                     qint64(i));
        // The doubled name is made by editing bytes in place and is tried on the binary form only.
        if (!binary)
            return;
        // The second name spelled as the first: its value stands under the first name.
        bytes.replace("NSKeyB", "NSKeyA");
        // Both names have six letters, so the edit keeps all lengths and offsets of the binary
        // list valid, and the file still parses.
        const auto twice = sw::PropertyList::read(bytes);
        QVERIFY(twice);
        const QVariantMap merged = twice->toMap().value(QStringLiteral("$objects")).toList().at(root).toMap();
        // One entry fewer than before, as two fields now share a name.
        QCOMPARE(merged.size(), fillers + 3);
        const auto again = sw::KeyedArchiveReader::open(bytes);
        QVERIFY(again);
        // The later value wins, as in the general reader; both must agree on which one counts.
        QCOMPARE(again->stringAt(root, QStringLiteral("NSKeyA")).value_or(QString()),
                 QStringLiteral("second"));
        // The duplicate must not upset the search for the other fields.
        QCOMPARE(again->stringAt(root, accented).value_or(QString()), QStringLiteral("accented"));
        QVERIFY(!again->hasField(root, QStringLiteral("NSKeyB")));
    }

    void hostileArchivesReadAsMissing_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::newRow("no property list") << QByteArray("definitely not");
        {
            HandArchive a;
            // Everything but the archiver's name is in order, so the refusal must come from that
            // name.
            QVariantMap plist = a.plist(0);
            plist.insert(QStringLiteral("$archiver"), QStringLiteral("NSArchiver"));
            QTest::newRow("other archiver") << sw::PropertyList::writeBinary(plist).value_or(QByteArray());
        }
        {
            HandArchive a;
            // The archive is empty apart from its fixed parts, so index 7 points at nothing.
            QTest::newRow("root beyond the table") << a.binary(7);
        }
        {
            HandArchive a;
            // The root itself is fine here; the bad index is met only when the text is followed.
            const qsizetype text = a.object({QStringLiteral("NSAttributedString")},
                                            {{QStringLiteral("NSString"), HandArchive::uid(999)}});
            QTest::newRow("reference beyond the table") << a.binary(text);
        }
        {
            HandArchive a;
            const qsizetype text = a.add(QStringLiteral("abc"));
            // The run claims 5 characters of a text of 3, and names dictionary 0 of an empty list.
            const qsizetype root = a.object({QStringLiteral("NSAttributedString")},
                                            {{QStringLiteral("NSString"), HandArchive::uid(text)},
                                             {QStringLiteral("NSAttributes"), HandArchive::uid(a.array({}))},
                                             {QStringLiteral("NSAttributeInfo"), QByteArray("\x05\x00", 2)}});
            QTest::newRow("run table beyond the text") << a.binary(root);
        }
        {
            HandArchive a;
            const qsizetype text = a.add(QStringLiteral("abc"));
            const qsizetype runs = a.array({a.dictionary({})});
            // Eleven groups of seven bits make 77 bits, more than a 64-bit length can hold. The
            // decoder has to stop there and not go on with a wrapped number.
            const qsizetype root =
                a.object({QStringLiteral("NSAttributedString")},
                         {{QStringLiteral("NSString"), HandArchive::uid(text)},
                          {QStringLiteral("NSAttributes"), HandArchive::uid(runs)},
                          {QStringLiteral("NSAttributeInfo"),
                           QByteArray("\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\x7f\x00", 12)}});
            QTest::newRow("run length overflowing") << a.binary(root);
        }
        {
            // The attribute list refers to itself.
            HandArchive a;
            const qsizetype text = a.add(QStringLiteral("abc"));
            // Created empty to obtain its index, which the replacement below then uses to contain
            // itself.
            const qsizetype list = a.array({});
            // The class entry is carried over from the old record, so the list is still a proper
            // array and only its content is at fault.
            a.at(list) =
                QVariantMap{{QStringLiteral("$class"), a.at(list).toMap().value(QStringLiteral("$class"))},
                            {QStringLiteral("NS.objects"), QVariantList{HandArchive::uid(list)}}};
            const qsizetype root = a.object({QStringLiteral("NSAttributedString")},
                                            {{QStringLiteral("NSString"), HandArchive::uid(text)},
                                             {QStringLiteral("NSAttributes"), HandArchive::uid(list)},
                                             {QStringLiteral("NSAttributeInfo"), QByteArray("\x03\x00", 2)}});
            QTest::newRow("cycle through a list") << a.binary(root);
        }
        {
            HandArchive a;
            const qsizetype name = a.add(QStringLiteral("Helvetica"));
            // A well-formed object of the wrong kind: the decoders must check the class and not
            // just search for fields they know.
            const qsizetype root =
                a.object({QStringLiteral("NSFont")}, {{QStringLiteral("NSName"), HandArchive::uid(name)}});
            QTest::newRow("a font where a text is due") << a.binary(root);
        }
        {
            HandArchive a;
            // The field looks right and the class does not; an unknown class is refused whatever
            // it contains.
            const qsizetype root = a.object({QStringLiteral("NSEvilString")},
                                            {{QStringLiteral("NSString"), QStringLiteral("x")}});
            QTest::newRow("unknown class") << a.binary(root);
        }
        {
            HandArchive a;
            // About 21 million characters, held back by a limit on size alone, as nothing else in
            // the archive is wrong.
            const qsizetype text = a.add(QString(20 * 1024 * 1024, u'x'));
            const qsizetype root = a.object({QStringLiteral("NSAttributedString")},
                                            {{QStringLiteral("NSString"), HandArchive::uid(text)}});
            QTest::newRow("text beyond the bound") << a.binary(root);
        }
    }
    void hostileArchivesReadAsMissing()
    {
        QFETCH(QByteArray, archive);
        // All three decoders get every archive. None of the rows holds a colour or a picture, so
        // the last two also have to refuse intact objects of other classes.
        QVERIFY(!KeyedArchive::decodeAttributedString(archive));
        QVERIFY(!KeyedArchive::decodeColor(archive));
        QVERIFY(!KeyedArchive::decodeImage(archive));
    }

    void hostileValuesAreLeftOut()
    {
        // A colour whose catalogue value is itself, and a value of an unknown
        // class: the attributes are dropped, the text stays.
        HandArchive a;
        // Made without its nested colour first, since the record can refer to itself only once its
        // index is known.
        const qsizetype cyclic = a.object({QStringLiteral("NSColor")}, {{QStringLiteral("NSColorSpace"), 6}});
        QVariantMap record = a.at(cyclic).toMap();
        record.insert(QStringLiteral("NSColor"), HandArchive::uid(cyclic));
        // toMap() returned a copy, so the changed record has to be stored back or the cycle would
        // not exist.
        a.at(cyclic) = record;
        const qsizetype evil = a.object({QStringLiteral("NSEvil")}, {{QStringLiteral("NSPayload"), 1}});
        // Two entries that cannot be decoded stand before a good one, so the reader must go on
        // after a failure to reach the kerning.
        const qsizetype attributes = a.dictionary({{a.add(QStringLiteral("NSColor")), cyclic},
                                                   {a.add(QStringLiteral("NSEvilAttribute")), evil},
                                                   {a.add(QStringLiteral("NSKern")), a.add(1.5)}});
        const qsizetype root =
            a.object({QStringLiteral("NSAttributedString")},
                     {{QStringLiteral("NSString"), HandArchive::uid(a.add(QStringLiteral("ok")))},
                      {QStringLiteral("NSAttributes"), HandArchive::uid(attributes)}});
        const auto decoded = KeyedArchive::decodeAttributedString(a.binary(root));
        QVERIFY(decoded);
        QCOMPARE(decoded->string(), QStringLiteral("ok"));
        // Exactly one attribute is left: the bad ones are gone altogether and not kept as empty
        // values.
        QCOMPARE(decoded->attributesAt(0), TextAttributes({{Name::Kern, 1.5}}));
        // Alone, the same colour is the whole result and there is nothing left to keep, so
        // decoding fails.
        QVERIFY(!KeyedArchive::decodeColor(a.binary(cyclic)));
    }

    void sharedListsCannotMultiplyWork()
    {
        // Many dictionaries share one long key list: the work bound stops the reader.
        HandArchive a;
        QVariantList keys, values;
        const qsizetype key = a.add(QStringLiteral("NSKern"));
        const qsizetype value = a.add(1.0);
        // All 100000 entries point to the same key and value: the lists are long while the objects
        // behind them are only two.
        for (int i = 0; i < 100000; ++i) {
            keys.append(HandArchive::uid(key));
            values.append(HandArchive::uid(value));
        }
        // A single class record serves all the dictionaries, which are added as raw maps so that
        // they can take the prepared lists.
        const qsizetype classRecord =
            a.add(QVariantMap{{QStringLiteral("$classname"), QStringLiteral("NSDictionary")},
                              {QStringLiteral("$classes"), QStringList{QStringLiteral("NSDictionary")}}});
        QList<qsizetype> dictionaries;
        // Ninety dictionaries of 100000 pairs come to 9 million pairs to read, far more than the
        // 90 characters of text could call for.
        for (int i = 0; i < 90; ++i)
            dictionaries.append(a.add(QVariantMap{{QStringLiteral("$class"), HandArchive::uid(classRecord)},
                                                  {QStringLiteral("NS.keys"), keys},
                                                  {QStringLiteral("NS.objects"), values}}));
        QByteArray table;
        // Gives each dictionary one character. The indexes stay below 128, so a single byte holds
        // each of them.
        for (int i = 0; i < 90; ++i)
            table += QByteArray(1, '\x01') + char(i);
        const qsizetype root =
            a.object({QStringLiteral("NSAttributedString")},
                     {{QStringLiteral("NSString"), HandArchive::uid(a.add(QString(90, u'x')))},
                      {QStringLiteral("NSAttributes"), HandArchive::uid(a.array(dictionaries))},
                      {QStringLiteral("NSAttributeInfo"), table}});
        // The table matches the text and all references are good, so it is the amount of work that
        // has to make this fail. The whole text is given up, not just its attributes.
        QVERIFY(!KeyedArchive::decodeAttributedString(a.binary(root)));
    }
};

SW_TEST(TestKeyedArchive)
#include "tst_keyedarchive.moc"
