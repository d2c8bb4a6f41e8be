// Simple texts in documents: CDDText through the archive's text form, written
// as an XML property list and read back, flat and as a package.
// SW_TEST_ALSO_UNDER_GERMAN_LOCALE
#include "TestSupport.h"
#include "TextKitTesting.h"

#include "foundation/ArchiveKeys.h"
#include "foundation/CDDArchive.h"
#include "foundation/CDDText.h"
#include "platform/PropertyList.h"
#include "platform/text/Font.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextStorage.h"
#include "text/CCTextTagAttribute.h"
#include "text/SystemAttributeName.h"

using sw::AttributedString;
using sw::Font;
using sw::TextAttributes;
namespace Name = sw::AttributeName;

namespace {

// Bold, coloured, kerned text with its own tab stops, ending in two fields of
// tag 5 side by side (separate instances, so two runs).
AttributedString styledText()
{
    TextAttributes bold;
    bold.setFont(Font(QStringLiteral("DejaVuSans-Bold"), 14));
    bold.setForegroundColor(QColor(200, 0, 0));
    bold.set(Name::Kern, 1.5);
    sw::ParagraphStyle style;
    style.setTabStops({sw::TextTab(sw::TextTab::Left, 40), sw::TextTab(sw::TextTab::Right, 90)});
    bold.setParagraphStyle(style);
    AttributedString s(QStringLiteral("Title\t"), bold);
    TextAttributes plain = bold;
    plain.setFont(Font(QStringLiteral("DejaVuSans"), 12));
    for (const QString& value : {QStringLiteral("Artist"), QStringLiteral("Album")}) {
        TextAttributes field = plain;
        field.setIdentityValue(Name::TextTag, CCTextTagAttribute::textTagAttribute(5));
        s.append(AttributedString(value, field));
    }
    return s;
}

// The record of one text under key, through an XML property list, read into a new text.
struct RoundTrip
{
    QVariantMap dictionary;
    QVariantList packageItems;
    bool read = false;
};
RoundTrip roundTrip(const CDDText& text, const char* key, packageType type, CDDText& into)
{
    RoundTrip trip;
    CDDArchive written(true, type);
    if (!written.SetData(key, text))
        return trip;
    trip.packageItems = written.packageContent();
    const QByteArray xml = sw::PropertyList::writeXml(written.Dettach());
    trip.dictionary = sw::PropertyList::read(xml).value_or(QVariant()).toMap();
    CDDArchive reading(false, type);
    reading.Attach(trip.dictionary);
    trip.read = reading.GetData(key, into);
    reading.Dettach();
    return trip;
}

// The attributes of each run, fields left out; and the fields' tags.
QList<TextAttributes> looks(const AttributedString& s)
{
    QList<TextAttributes> result;
    for (const auto& run : s.runs()) {
        TextAttributes attributes = run.attributes;
        attributes.remove(Name::TextTag);
        result << attributes;
    }
    return result;
}
QList<int> tags(const AttributedString& s)
{
    QList<int> result;
    for (const auto& run : s.runs()) {
        if (const auto tag = CCTextTagAttribute::fromAttribute(run.attributes.value(Name::TextTag)))
            result << tag->tag();
    }
    return result;
}

} // namespace

class TestCDDTextArchive : public QObject
{
    Q_OBJECT
private slots:
    void styledTextRoundTrip_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("flat document") << int(kFlatPackageType);
        QTest::newRow("package document") << int(kPackageType);
    }
    void styledTextRoundTrip()
    {
        QFETCH(int, type);
        CDDText text;
        text.setAttributedString(CDDString(styledText()));
        CDDText read;
        const RoundTrip trip = roundTrip(text, ArchiveKey::TextStorage2, packageType(type), read);
        QVERIFY(trip.read);
        QVERIFY(trip.packageItems.isEmpty()); // texts live in the record, also in packages
        QCOMPARE(trip.dictionary.keys(), QStringList{QStringLiteral("Text Storage 2")});
        QCOMPARE(read.getString(), text.getString());
        QCOMPARE(read.contents().runCount(), 3);
        QCOMPARE(looks(read.contents()), looks(text.contents()));
        QCOMPARE(tags(read.contents()), (QList<int>{5, 5}));
        // The two fields are still two values.
        const auto first = read.contents().attributeAt(Name::TextTag, 6);
        const auto second = read.contents().attributeAt(Name::TextTag, 12);
        QVERIFY(CCTextTagAttribute::fromAttribute(first) != CCTextTagAttribute::fromAttribute(second));
        QVERIFY(!read.isNewText());
        QCOMPARE(CDDString(read).string(), QStringLiteral("Title\tArtistAlbum"));
    }

    // Under "Text Storage" the text is flattened RTFD: the styling stays.
    void richTextFormKeepsTheStyling()
    {
        CDDText text;
        text.setAttributedString(CDDString(styledText()));
        CDDText read;
        const RoundTrip trip = roundTrip(text, ArchiveKey::TextStorage, kFlatPackageType, read);
        QVERIFY(trip.read);
        QVERIFY(trip.dictionary.value(QStringLiteral("Text Storage")).toByteArray().startsWith("rtfd"));
        QCOMPARE(read.getString(), text.getString());
        const TextAttributes start = read.contents().attributesAt(0);
        QCOMPARE(start.font(), std::optional<Font>(Font(QStringLiteral("DejaVuSans-Bold"), 14)));
        QCOMPARE(start.foregroundColor(), std::optional<QColor>(QColor(200, 0, 0)));
        QCOMPARE(start.number(Name::Kern), 1.5);
        QCOMPARE(start.paragraphStyle()->tabStops(),
                 styledText().attributesAt(0).paragraphStyle()->tabStops());
        QCOMPARE(read.contents().attributesAt(8).font(),
                 std::optional<Font>(Font(QStringLiteral("DejaVuSans"), 12)));
    }

    // An empty text stores only its look, which comes back on an empty text.
    void emptyTextKeepsItsLook()
    {
        TextAttributes bold;
        bold.setFont(Font(QStringLiteral("DejaVuSans-Bold"), 18));
        CDDText text;
        text.setDefComponent(bold);
        CDDText read;
        const RoundTrip trip = roundTrip(text, ArchiveKey::TextStorage2, kFlatPackageType, read);
        QVERIFY(trip.read);
        QCOMPARE(trip.dictionary.keys(), QStringList{QStringLiteral("Text Storage 2::DefValue")});
        QVERIFY(read.isEmpty());
        QCOMPARE(read.GetFont(nullptr), Font(QStringLiteral("DejaVuSans-Bold"), 18));
        QCOMPARE(read.defText().string(), QStringLiteral("M"));
    }

    void missingTextReadsAsMissing()
    {
        CDDArchive reading(false);
        reading.Attach({});
        CDDText text;
        text.setString(CDDString(QStringLiteral("kept")), nullptr);
        QVERIFY(!reading.GetData(ArchiveKey::Label, text));
        QCOMPARE(text.getString().string(), QStringLiteral("kept"));
        reading.Dettach();
    }
};

SW_TEST(TestCDDTextArchive)
#include "tst_cddtextarchive.moc"
