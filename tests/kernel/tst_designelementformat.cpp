// Design-element formats: the type vocabularies, reading the catalogue file
// (lengths with units, fold lines), the copies the catalogue hands out, the
// custom formats and formats derived from label positions.
// Lengths are read from text: SW_TEST_ALSO_UNDER_GERMAN_LOCALE
#include "TestSupport.h"
#include "kernel/catalogues/CCDCustomElementList.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/catalogues/CCDLabelFormat.h"
#include "kernel/catalogues/CatalogueXml.h"
#include "platform/Defaults.h"
#include "platform/Resources.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Points per millimetre, at 72 points to an inch of 25.4 mm: 120 mm comes to about 340.16 points.
constexpr double kMm = 72.0 / 25.4;

// Parses the fixture afresh on each call, so the warnings about unknown fields appear each time. A
// failed read aborts the program, since without the fixture the checks built on it have no
// meaning.
std::vector<CCDDesignElementFormat> fixtureFormats()
{
    bool ok = false;
    auto formats = CCDDesignElementFormat::parseDesignElementFormats(
        sw::test::readFixture(QStringLiteral("catalogues/formats/DesignElements.xml")), &ok);
    if (!ok)
        qFatal("fixture not read");
    return formats;
}

// Width and height may be 0 for a disc, whose size comes from the outer diameter set afterwards.
CCDCustomElement customElement(const QString& name, bool rectangular, double w, double h)
{
    CCDCustomElement element = CCDCustomElement::elementWithName(name);
    element.setRectangular(rectangular);
    element.setWidth(w);
    element.setHeight(h);
    return element;
}

} // namespace

// Formats come from three sources: the XML resource, the user's custom elements and label
// positions on a template. The resource catalogue and the custom list are kept between calls, so
// init() drops both before each test, and the tests reach them through the static lookups of
// CCDDesignElementFormat.
class TestDesignElementFormat : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row. With the caches dropped, the
    // next use reads the fixture folder set here, even after a test that pointed the root
    // elsewhere.
    void init()
    {
        sw::Resources::setRoot(sw::test::fixturePath(QStringLiteral("catalogues/formats")));
        CCDDesignElementFormat::resetCatalogue();
        CCDCustomElementList::resetShared();
    }

    // Type 3, the disc, is also the answer for a key that matches nothing: empty, null, or a name
    // shown to users such as "CD Cover".
    void typeKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("type");
        QTest::newRow("disc") << "CDDisc" << 3;
        QTest::newRow("booklet") << "CDBooklet" << 6;
        QTest::newRow("tray insert") << "CDTrayInsert" << 5;
        QTest::newRow("DVD booklet") << "DVDBooklet" << 11;
        QTest::newRow("super jewel box DVD rear") << "SuperJewelBoxDVDTrayInsertOutside" << 21;
        QTest::newRow("LabelFlash") << "LabelFlashFull" << 25;
        QTest::newRow("last") << "RuzidFullLong" << 35;
        QTest::newRow("lower case") << "cddisc" << 3;
        QTest::newRow("empty") << "" << 3;
        QTest::newRow("null") << QString() << 3;
        QTest::newRow("user name") << "CD Cover" << 3;
    }
    void typeKeys()
    {
        QFETCH(QString, key);
        QFETCH(int, type);
        QCOMPARE(documentTypeById(key), type);
    }

    // The type alone picks the name, except for 36, the custom type, where the id is the name. 2
    // and 37 lie just outside the range 3 to 36 and get the text for unknown types.
    void userNames_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("disc") << 3 << "CDDisc"
                              << "CD/DVD Label or Disc";
        QTest::newRow("id not consulted") << 6 << "whatever"
                                          << "CD Folding Booklet";
        QTest::newRow("Labelflash") << 25 << "" << QString::fromUtf8("Labelflash\u2122 Full Label");
        QTest::newRow("super coverage") << 30 << ""
                                        << "Ruzid Super Coverage";
        QTest::newRow("custom: the id") << 36 << "My Card"
                                        << "My Card";
        QTest::newRow("2") << 2 << ""
                           << "Unknown document type";
        QTest::newRow("37") << 37 << ""
                            << "Unknown document type";
    }
    void userNames()
    {
        QFETCH(int, type);
        QFETCH(QString, id);
        QFETCH(QString, name);
        QCOMPARE(CCDDesignElementFormat::designElementUserName(type, id), name);
    }

    // Each row: a format of the fixture and what its fields read as.
    void readingFields_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("units");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("cornerRadius");
        QTest::addColumn<double>("outerDiameter");
        // Sizes are in points whatever unit the text used: 342 is 4.75 inches, 450 is 6.25 inches.
        // Units is a separate field, 0 in this row and 1 in the inch rows.
        QTest::newRow("mm with a blank") << 0 << "CDDisc" << 3 << 120 * kMm << 0 << 120 * kMm << 0.0 << 0.0;
        QTest::newRow("Name tag, plain inches") << 1 << "CDDisc" << 3 << 72.0 << 1 << 0.0 << 0.0 << 0.0;
        QTest::newRow("in, cm, leading blank, envelope height")
            << 2 << "CDCover" << 4 << 342.0 << 1 << 180.0 << 12 * kMm << 0.0;
        // Units is 1 here although the height comes to 118 mm, so it must not be taken as the unit
        // of every length in the format.
        QTest::newRow("later width wins")
            << 3 << "CDTrayInsert" << 5 << 450.0 << 1 << 118 * kMm << 0.0 << 0.0;
        // A format without any readable field is still returned, with the defaults: no id, type 3
        // and zero sizes.
        QTest::newRow("comments only") << 5 << "" << 3 << 0.0 << 0 << 0.0 << 0.0 << 0.0;
        // The id is kept as written even when no type matches it; only the type falls back to 3.
        QTest::newRow("unknown key") << 6 << "NoSuchKey" << 3 << 144.0 << 1 << 0.0 << 0.0 << 0.0;
    }
    void readingFields()
    {
        QFETCH(int, index);
        QFETCH(QString, id);
        QFETCH(int, type);
        QFETCH(double, width);
        QFETCH(int, units);
        QFETCH(double, height);
        QFETCH(double, cornerRadius);
        QFETCH(double, outerDiameter);
        const auto formats = fixtureFormats();
        QCOMPARE(formats.size(), size_t(7)); // the childless element is skipped
        const CCDDesignElementFormat& format = formats[size_t(index)];
        QCOMPARE(format.getID(), id);
        QCOMPARE(format.getDesignType(), type);
        // Lengths pass through float on reading, so the expected value is rounded the same way.
        // 120 mm in full double precision would differ by more than QCOMPARE allows.
        QCOMPARE(format.getWidth(), double(float(width)));
        QCOMPARE(format.getUnits(), units);
        QCOMPARE(format.getHeight(), double(float(height)));
        QCOMPARE(format.getCornerRadius(), double(float(cornerRadius)));
        QCOMPARE(format.getOuterDiameter(), outerDiameter);
    }

    void unknownFieldsAreLogged()
    {
        // Must come before the parse. A message announced here that does not arrive fails the
        // test, so both warnings are required, not just tolerated.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("invalid DesignElementFormat.xml \\(Gloss\\)"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Invalid xml parameter - Colour"));
        fixtureFormats();
    }

    void foldLines()
    {
        const auto formats = fixtureFormats();
        // Fields a fold line leaves out keep the previous one's; "12,5" reads as 12
        // whatever the locale.
        const std::vector<_foldLine> tray{
            {6.5, 1, 0, -2}, {0.25, 1, 1, -2}, {0.25, 1, 1, -2}, {0.25, 0, 1, 12}};
        QCOMPARE(formats[3].getFoldLines(), tray);
        // A new format does not take over values from the format before it: this list starts at
        // index 4 with -1, not with the 12 that ended the tray's list.
        const std::vector<_foldLine> cover{{14, 0, 0, -1}};
        QCOMPARE(formats[4].getFoldLines(), cover);
        QVERIFY(formats[0].getFoldLines().empty());
    }

    void malformedFileIsRefused_data()
    {
        QTest::addColumn<QByteArray>("xml");
        // Holds a complete ID entry before the break, so the empty result shows that what was read
        // before an error is thrown away.
        QTest::newRow("not closed") << QByteArray("<?xml version=\"1.0\"?><a><b><ID>CDDisc</ID></b>");
        QTest::newRow("empty") << QByteArray();
        // Well formed, but refused for its document type declaration. The next row is well formed
        // too and refused for its 40 nested elements.
        QTest::newRow("DTD") << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"x\">]><a/>");
        QTest::newRow("too deep") << QByteArray("<a>").repeated(40) + QByteArray("</a>").repeated(40);
    }
    void malformedFileIsRefused()
    {
        QFETCH(QByteArray, xml);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Invalid XML file"));
        // Starts as true so that the check below proves the parser wrote false.
        bool ok = true;
        QVERIFY(CCDDesignElementFormat::parseDesignElementFormats(xml, &ok).empty());
        QVERIFY(!ok);
    }

    void catalogueReadsTheResource()
    {
        const auto* formats = CCDDesignElementFormat::sharedDesignElementFormats();
        QVERIFY(formats);
        QCOMPARE(formats->size(), size_t(7));
        // The same pointer on a second call shows that the file is read once and then kept.
        QCOMPARE(CCDDesignElementFormat::sharedDesignElementFormats(), formats);
    }

    void missingResourceGivesNothingAndIsTriedAgain()
    {
        // The home folder holds no such resource. The lookups answer with nothing, and the failure
        // is not remembered: once the root is back, the next call loads the catalogue without a
        // reset in between.
        sw::Resources::setRoot(sw::test::homePath());
        QVERIFY(!CCDDesignElementFormat::sharedDesignElementFormats());
        QVERIFY(!CCDDesignElementFormat::designElementFormat(3, QString()));
        sw::Resources::setRoot(sw::test::fixturePath(QStringLiteral("catalogues/formats")));
        QVERIFY(CCDDesignElementFormat::sharedDesignElementFormats());
    }

    // A damaged or replaced resource past the size bound is refused whole, not
    // read cut short, and the next use tries again.
    void oversizedResourceIsRefused()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile file(folder.filePath(QStringLiteral("DesignElements.xml")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is well formed and has a valid entry at the start, with the filling inside a
        // comment. Its size is thus the only reason to refuse it, and cutting it short would not
        // give an empty result by design of the content alone.
        const QByteArray start("<?xml version=\"1.0\"?><a><b><ID>CDDisc</ID></b><!--");
        const QByteArray end("--></a>");
        // Fills the file to exactly one byte over the bound: start, padding and end add up to
        // kMaxInputBytes + 1.
        const qsizetype padding = sw::CatalogueXml::kMaxInputBytes + 1 - start.size() - end.size();
        QVERIFY(file.write(start + QByteArray(padding, ' ') + end) == sw::CatalogueXml::kMaxInputBytes + 1);
        // Closing writes out buffered data, so the reader meets the full size.
        file.close();
        sw::Resources::setRoot(folder.path());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Invalid XML file: file too large"));
        QVERIFY(!CCDDesignElementFormat::sharedDesignElementFormats());
        sw::Resources::setRoot(sw::test::fixturePath(QStringLiteral("catalogues/formats")));
        QVERIFY(CCDDesignElementFormat::sharedDesignElementFormats());
    }

    void lookupGivesCopiesOfTheFirstOfAType()
    {
        // For a built-in type the id is not consulted: asking for "second disc" still gives the
        // first format of type 3, the one described as "millimetres".
        auto disc = CCDDesignElementFormat::designElementFormat(3, QStringLiteral("second disc"));
        QVERIFY(disc);
        QCOMPARE(disc->getDescription(), QStringLiteral("millimetres"));
        // Changes the copy only; the second lookup must still find 120 mm and no fold lines.
        disc->setWidth(1);
        disc->setFoldLines({{1, 1, 1, 0}});
        const auto again = CCDDesignElementFormat::designElementFormat(3, QString());
        QCOMPARE(again->getWidth(), double(float(120 * kMm)));
        QVERIFY(again->getFoldLines().empty());
        // The fixture has no format of type 27, so the result is empty and must be tested before
        // use.
        QVERIFY(!CCDDesignElementFormat::designElementFormat(27, QString()));
    }

    void customFormats()
    {
        CCDCustomElementList& list = CCDCustomElementList::getShared();
        CCDCustomElement card = customElement(QStringLiteral("Card"), true, 200, 100);
        card.setOuterDiameter(150); // valid: the corner radius is not taken
        card.setCornerRadius(9);
        card.setHoleDiameter(30);
        card.setInnerDiameter(40);
        card.setUnits(1);
        // The same card without an outer diameter, so here the corner radius is taken.
        CCDCustomElement plain = customElement(QStringLiteral("Plain"), true, 200, 100);
        plain.setCornerRadius(9);
        CCDCustomElement disc = customElement(QStringLiteral("Disc"), false, 0, 0);
        disc.setOuterDiameter(300);
        disc.setHoleDiameter(40);
        QVERIFY(list.insertElement(card, 0));
        QVERIFY(list.insertElement(plain, 1));
        QVERIFY(list.insertElement(disc, 2));
        // The custom formats are built from the list at this call, so it has to follow the
        // insertions.
        CCDDesignElementFormat::loadCustomDesignElementFormats();

        const auto& formats = CCDDesignElementFormat::customDesignElementFormats();
        QCOMPARE(formats.size(), size_t(3));
        QCOMPARE(formats[0].getID(), QStringLiteral("Card"));
        QCOMPARE(formats[0].getDesignType(), 36);
        // 150 lies between the sides 100 and 200, so the outer diameter applies and the radius of
        // 9 is left out.
        QCOMPARE(formats[0].getCornerRadius(), 0.0);
        QCOMPARE(formats[0].getOuterDiameter(), 150.0);
        // The hole diameter becomes the small inner diameter and the inner diameter the large one:
        // 30 and 40.
        QCOMPARE(formats[0].getInnerDiameterSmall(), 30.0);
        QCOMPARE(formats[0].getInnerDiameterLarge(), 40.0);
        QCOMPARE(formats[0].getUnits(), 1);
        QVERIFY(formats[0].isRectangular()); // the element's flag, holes or not
        QCOMPARE(formats[1].getCornerRadius(), 9.0);
        // The disc was given no width; its outer diameter of 300 takes that place.
        QCOMPARE(formats[2].getWidth(), 300.0);
        QVERIFY(!formats[2].isRectangular());

        // A caller's change to a custom format stays in its copy.
        auto copy = CCDDesignElementFormat::designElementFormat(36, QStringLiteral("Disc"));
        QVERIFY(copy);
        copy->setWidth(10);
        QCOMPARE(CCDDesignElementFormat::designElementFormat(36, QStringLiteral("Disc"))->getWidth(), 300.0);
        // For type 36 the id does decide, and an unknown name gives nothing rather than the first
        // custom format.
        QVERIFY(!CCDDesignElementFormat::designElementFormat(36, QStringLiteral("Nobody")));
    }

    // An element named like a type key, stored before such names were refused,
    // must not change the built-in formats of that type.
    void customNameLikeATypeKeyLeavesBuiltInsAlone()
    {
        QVariantList stored{customElement(QStringLiteral("CDDisc"), true, 100, 100).dictionary()};
        // Stored directly, past insertElement and its check on names. It has to happen before
        // getShared(), which reads the stored list on first use after the reset in init().
        sw::Defaults::standard().setObject(stored, CCDCustomElementList::kDefaultsKey);
        QCOMPARE(CCDCustomElementList::getShared().count(), 1);
        const auto disc = CCDDesignElementFormat::designElementFormat(3, QStringLiteral("CDDisc"));
        // The stored element is rectangular, so a lookup of its flag by name alone would turn the
        // built-in disc into a card.
        QVERIFY(!disc->isRectangular());

        CCDDesignElementFormat custom;
        custom.setID(QStringLiteral("CDDisc"));
        custom.setDesignType(36);
        custom.setInnerDiameterSmall(40);
        // Type 36 makes the flag of the stored element count, so the format is rectangular despite
        // its hole of 40.
        QVERIFY(custom.isRectangular());
        const CCDLabelFormat label = CCDLabelFormat::labelFormatWithDesignElementFormat(custom, true);
        // The label keeps type 36; deriving it from the id would give 3.
        QCOMPARE(label.labelType(), 36);
        QCOMPARE(label.name(), QStringLiteral("CDDisc"));
    }

    // A format that is not custom counts as rectangular when both inner diameters are at most
    // 0.001. One larger hole of either kind is enough to make it round.
    void rectangularByHoles_data()
    {
        QTest::addColumn<double>("small");
        QTest::addColumn<double>("large");
        QTest::addColumn<bool>("rectangular");
        QTest::newRow("no holes") << 0.0 << 0.0 << true;
        QTest::newRow("0.001 is none") << 0.001 << 0.001 << true;
        QTest::newRow("small hole") << 0.002 << 0.0 << false;
        QTest::newRow("large hole") << 0.0 << 41.0 << false;
    }
    void rectangularByHoles()
    {
        QFETCH(double, small);
        QFETCH(double, large);
        QFETCH(bool, rectangular);
        CCDDesignElementFormat format;
        format.setInnerDiameterSmall(small);
        format.setInnerDiameterLarge(large);
        QCOMPARE(format.isRectangular(), rectangular);
    }

    // The derived format takes the template's orientation; a square counts as upright.
    void formatFromLabel_data()
    {
        QTest::addColumn<double>("labelWidth");
        QTest::addColumn<double>("labelHeight");
        QTest::addColumn<double>("hole");
        QTest::addColumn<double>("templateWidth");
        QTest::addColumn<double>("templateHeight");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("outerDiameter");
        // The label is wider than high and the template upright, so the sides are swapped: 100 x
        // 50 becomes 50 x 100.
        QTest::newRow("landscape label, upright template")
            << 100.0 << 50.0 << 0.0 << 50.0 << 100.0 << 50.0 << 100.0 << 0.0;
        QTest::newRow("square template counts as upright")
            << 100.0 << 50.0 << 0.0 << 80.0 << 80.0 << 50.0 << 100.0 << 0.0;
        QTest::newRow("landscape template") << 100.0 << 50.0 << 0.0 << 100.0 << 60.0 << 100.0 << 50.0 << 0.0;
        QTest::newRow("upright label, landscape template")
            << 50.0 << 100.0 << 0.0 << 100.0 << 60.0 << 100.0 << 50.0 << 0.0;
        // A hole marks a round label, so the outer diameter becomes max(330, 340) = 340. Without a
        // hole it stays 0. Width and height keep their own values.
        QTest::newRow("hole: the larger side")
            << 330.0 << 340.0 << 41.0 << 340.0 << 340.0 << 330.0 << 340.0 << 340.0;
    }
    void formatFromLabel()
    {
        QFETCH(double, labelWidth);
        QFETCH(double, labelHeight);
        QFETCH(double, hole);
        QFETCH(double, templateWidth);
        QFETCH(double, templateHeight);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, outerDiameter);
        CCDLabelFormat label;
        label.setLabelType(6);
        // The label stores floats; the numbers in the table are whole, so they come back unchanged
        // and can be compared exactly.
        label.setWidth(float(labelWidth));
        label.setHeight(float(labelHeight));
        label.setHoleDiameter(float(hole));
        label.setCornerRadius(4);
        // The template gives what a label does not carry: units, fold lines, skew length and left
        // indent. Size, hole, corner radius and type come from the label.
        CCDDesignElementFormat templ;
        templ.setWidth(templateWidth);
        templ.setHeight(templateHeight);
        templ.setUnits(1);
        templ.setFoldLines({{0.5, 1, 1, 0}});
        templ.setSkewLength(7);
        templ.setLeftIndent(3);
        templ.setDescription(QStringLiteral("template"));

        const auto format = CCDDesignElementFormat::designElementFormatWithLabelFormat(&label, &templ);
        QVERIFY(format);
        QCOMPARE(format->getWidth(), width);
        QCOMPARE(format->getHeight(), height);
        QCOMPARE(format->getOuterDiameter(), outerDiameter);
        QCOMPARE(format->getInnerDiameterSmall(), hole);
        QCOMPARE(format->getInnerDiameterLarge(), hole);
        QCOMPARE(format->getCornerRadius(), 4.0);
        // The id is the name shown to users for type 6, not the key "CDBooklet". Passing it to
        // documentTypeById would not lead back to 6, so use the design type.
        QCOMPARE(format->getID(), QStringLiteral("CD Folding Booklet"));
        QCOMPARE(format->getDesignType(), 6);
        // The description stays with the template and is not passed on.
        QVERIFY(format->getDescription().isEmpty());
        QCOMPARE(format->getUnits(), 1);
        QCOMPARE(format->getFoldLines(), templ.getFoldLines());
        QCOMPARE(format->getSkewLength(), 7.0);
        QCOMPARE(format->getLeftIndent(), 3.0);
        // Both the label and the template are needed; a null for either gives an empty result.
        QVERIFY(!CCDDesignElementFormat::designElementFormatWithLabelFormat(&label, nullptr));
        QVERIFY(!CCDDesignElementFormat::designElementFormatWithLabelFormat(nullptr, &templ));
    }

    void recordCopies()
    {
        CCDDesignElementFormat format;
        QCOMPARE(format.getDesignType(), 3);
        QCOMPARE(format.getUnits(), 0);
        _SDesignElementFormat record;
        record.designType = 10;
        record.width = 5;
        record.foldLines = {{14, 1, 0, -1}};
        format.setFormat(&record);
        // Clearing the source afterwards shows that setFormat copied the fold lines and holds no
        // link to the record.
        record.foldLines.clear();
        QCOMPARE(format.getDesignType(), 10);
        QCOMPARE(format.getFoldLines().size(), size_t(1));
        // A null record is ignored and the earlier values stay, here the width of 5.
        format.setFormat(nullptr);
        QCOMPARE(format.getWidth(), 5.0);
    }
};

SW_TEST(TestDesignElementFormat)
#include "tst_designelementformat.moc"
