// Paper and label-sheet formats: the vocabularies, reading the catalogue file,
// lookups, label positions, and the user's formats in "FTCustomPaperFormats".
// Lengths are read from text: SW_TEST_ALSO_UNDER_GERMAN_LOCALE
#include "TestSupport.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/catalogues/CCDPaperFormats.h"
#include "platform/Defaults.h"
#include "platform/Resources.h"

#include <QRegularExpression>

namespace {

// Points per millimetre, 72 / 25.4. The resource gives label measures in millimetres and the
// catalogue holds them in points, so 12.5 mm has to come out as about 35.433.
constexpr float kMm = 2.8346457f;

// Builds a label from its type and geometry with no unit conversion. Hole and corner radius
// default to 0, so a test names them only when they matter to it.
CCDLabelFormat position(int type, float x, float y, float w, float h, float hole = 0, float radius = 0)
{
    CCDLabelFormat label;
    label.setLabelType(type);
    label.setX(x);
    label.setY(y);
    label.setWidth(w);
    label.setHeight(h);
    label.setHoleDiameter(hole);
    label.setCornerRadius(radius);
    return label;
}

// Turns a lookup result into text, with "(none)" for null. A failed lookup then shows up as a
// readable mismatch instead of a null dereference, and data rows can expect "(none)" like any
// other id.
QString idOf(const CCDPaperFormats::BuiltIn& format)
{
    return format ? format->idString() : QStringLiteral("(none)");
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". Q_OBJECT in a .cpp file is why the generated .moc is included at the end.
class TestPaperFormats : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row. Dropping the
    // shared catalogue makes the next getShared() read from the root set here, and removing the
    // defaults key keeps one test's user formats out of the next. Tests that switch the root or
    // add formats rely on this and do not clean up after themselves.
    void init()
    {
        sw::Resources::setRoot(sw::test::fixturePath(QStringLiteral("catalogues/papers")));
        CCDPaperFormats::resetShared();
        sw::Defaults::standard().removeObjectForKey(CCDPaperFormats::kDefaultsKey);
    }

    void labelTypeKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("type");
        QTest::newRow("disc") << "CDDisc" << 3;
        QTest::newRow("DVD booklet") << "DVDBooklet" << 11;
        QTest::newRow("last") << "RuzidFullLong" << 35;
        // Keys match case-sensitively. Text that is no known key is not an error: it yields 36,
        // the custom type.
        QTest::newRow("lower case: custom") << "cddisc" << 36;
        QTest::newRow("a name: custom") << "My Card" << 36;
        QTest::newRow("empty: custom") << "" << 36;
    }
    void labelTypeKeys()
    {
        QFETCH(QString, key);
        QFETCH(int, type);
        QCOMPARE(CCDPaperFormats::getLabelTypeForXmlString(key), type);
        // Type 36 stands for any unknown text, so it has no single key to go back to. Only the
        // keyed types can be checked in both directions.
        if (type != 36)
            QCOMPARE(CCDPaperFormats::getXmlStringForLabelType(type), key);
    }

    void keylessTypes()
    {
        // Covers values below and above the range, two unkeyed values inside it, and the custom
        // type 36. Each must give an empty string, not an out-of-range table read.
        for (int type : {-1, 0, 2, 36, 40})
            QCOMPARE(CCDPaperFormats::getXmlStringForLabelType(type), QStringLiteral(""));
        // Choosing the custom type does not invent a name. It stays empty until setName() is
        // called, as storedLabels does.
        CCDLabelFormat label;
        label.setLabelType(36);
        QCOMPARE(label.name(), QStringLiteral(""));
    }

    // Writing and reading a page size are not exact inverses, so "readBack" has its own column:
    // kind 5 is written as "Letter" and returns as 1, and the unknown kind 10 is written as "" and
    // returns as 0.
    void pageSizes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("written");
        QTest::addColumn<int>("readBack");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QString>("userName");
        QTest::newRow("custom") << 0 << "Custom" << 0 << QSizeF(612, 792) << "Custom";
        QTest::newRow("letter") << 1 << "Letter" << 1 << QSizeF(612, 792) << "US";
        // The f suffix matters. 842.4f widened to double is about 0.00002 away from the double
        // 842.4, far outside the tolerance of QSizeF's comparison, so a plain double literal would
        // fail here.
        QTest::newRow("A3") << 2 << "A3" << 2 << QSizeF(842.4f, 1190.88f) << "A3";
        QTest::newRow("A4") << 3 << "A4" << 3 << QSizeF(594.72f, 840.96f) << "A4";
        QTest::newRow("A4-Long") << 4 << "A4-Long" << 4 << QSizeF(558.72f, 1190.88f) << "A4-Long";
        QTest::newRow("NA-Letter is written as Letter") << 5 << "Letter" << 1 << QSizeF(612, 792) << "US";
        QTest::newRow("A5 upright") << 6 << "A5" << 6 << QSizeF(419.04f, 594.72f) << "A5";
        QTest::newRow("CD-R tray") << 7 << "CD-R Tray C" << 7 << QSizeF(390.24f, 676.8f) << "CD-R Tray C";
        QTest::newRow("HP tray") << 8 << "HP CD Tray" << 8 << QSizeF(368.64f, 368.64f) << "HP CD Tray";
        QTest::newRow("Primera tray")
            << 9 << "Primera CD Tray" << 9 << QSizeF(340.164f, 340.164f) << "Primera CD Tray";
        // A kind past the last known one gives a zero size and an empty key, but still a text to
        // show the user.
        QTest::newRow("unknown") << 10 << "" << 0 << QSizeF(0, 0) << "Unknown Paper Size";
    }
    void pageSizes()
    {
        QFETCH(int, kind);
        QFETCH(QString, written);
        QFETCH(int, readBack);
        QFETCH(QSizeF, size);
        QFETCH(QString, userName);
        QCOMPARE(CCDPaperFormats::getXmlStringForPaperSizeType(kind), written);
        QCOMPARE(CCDPaperFormats::getPaperSizeTypeForXmlString(written), readBack);
        QCOMPARE(CCDPaperFormat::paperSizeBySizeType(kind), size);
        CCDPaperFormat format;
        format.setPaperSize(kind);
        // Setting the kind also fills in the format's own size, so customPaperSize() can be read
        // whatever the kind is.
        QCOMPARE(format.customPaperSize(), size);
        QCOMPARE(format.paperSizeString(), userName);
        // This conversion differs from the reading of the catalogue file. Here "NA-Letter" gives 1
        // and "a4" is unknown and gives 0, while readingTheResource expects 5 and 3 for the same
        // texts.
        QCOMPARE(CCDPaperFormats::getPaperSizeTypeForXmlString(QStringLiteral("NA-Letter")), 1);
        QCOMPARE(CCDPaperFormats::getPaperSizeTypeForXmlString(QStringLiteral("a4")), 0);
    }

    void readingTheResource()
    {
        // The expected warnings must be registered before getShared(), because the first call
        // after init() is the one that reads the file. Qt Test also fails the test if one of them
        // never arrives.
        QTest::ignoreMessage(QtWarningMsg, "Invalid xml parameter - Shine");
        QTest::ignoreMessage(QtWarningMsg, "Unknown paper size 'B5'");
        QTest::ignoreMessage(QtWarningMsg, "Unknown paper size 'Custom'");
        const CCDPaperFormats& catalogue = CCDPaperFormats::getShared();
        QCOMPARE(catalogue.paperCount(), 4);
        QCOMPARE(catalogue.manufacturerArray(),
                 QStringList(
                     {QStringLiteral("Avery"), QStringLiteral("Averyx"), QStringLiteral("Epson (CD Tray)")}));

        const auto a4 = catalogue.paperFormatAtIndex(0);
        QCOMPARE(a4->paperSize(), 3); // "a4": case ignored
        QCOMPARE(CCDPaperFormat::paperSizeForPaperFormat(*a4), QSizeF(594.72f, 840.96f));
        QVERIFY(a4->description().isEmpty());
        QVERIFY(!a4->directToDisc());
        const CCDLabelFormat* disc = a4->labelAtIndex(0);
        QCOMPARE(disc->labelType(), 3);
        QCOMPARE(disc->x(), 0.0f);
        QCOMPARE(disc->y(), 12.5f * kMm);
        // The line above uses this file's own factor. The literal 35.433 checks the result
        // independently, so a wrong factor shared by test and code would still be noticed.
        QVERIFY(qAbs(disc->y() - 35.433f) < 0.001f);
        QCOMPARE(disc->width(), 118 * kMm);
        QVERIFY(qAbs(disc->width() - 334.488f) < 0.001f);
        // A disc is round, so its height must follow its width.
        QCOMPARE(disc->height(), disc->width());
        QCOMPARE(disc->holeDiameter(), 41 * kMm);
        // An Avery DVD booklet label is read as an insert, name and all.
        const CCDLabelFormat* insert = a4->labelAtIndex(1);
        QCOMPARE(insert->labelType(), 12);
        QCOMPARE(insert->name(), QStringLiteral("DVDInsert"));
        QCOMPARE(insert->cornerRadius(), 3 * kMm);
        // Copying must carry over the corrected type 12 and not return to the booklet type 11.
        QCOMPARE(CCDLabelFormat(*insert).labelType(), 12);

        const auto other = catalogue.paperFormatAtIndex(1);
        // The page size "B5" is unknown, so the format is kept and falls back to kind 5 after the
        // warning. It does not become kind 0, custom.
        QCOMPARE(other->paperSize(), 5);
        QCOMPARE(other->labelAtIndex(0)->labelType(), 11); // not an Avery sheet
        const CCDLabelFormat* custom = other->labelAtIndex(1);
        QCOMPARE(custom->labelType(), 36);
        QCOMPARE(custom->name(), QStringLiteral(""));
        // 20 mm is about 56.69 points. A reader that followed a German locale would take the comma
        // as the decimal sign and get 20.5 mm, about 58.11 points.
        QCOMPARE(custom->width(), 20 * kMm); // "20,5": the number ends at the comma

        const auto tray = catalogue.paperFormatAtIndex(2);
        QCOMPARE(tray->paperSize(), 5); // "Custom" is not a resource page size
        QVERIFY(tray->directToDisc());
        QCOMPARE(catalogue.paperFormatAtIndex(3)->paperSize(), 5); // NA-Letter, silently
    }

    void missingResourceLeavesTheCatalogueEmpty()
    {
        // The root has to change before the first getShared() of this test, since that call does
        // the reading. A failed read leaves a usable catalogue with no formats, and asking it for
        // index 0 warns and returns null.
        sw::Resources::setRoot(sw::test::homePath());
        QTest::ignoreMessage(QtWarningMsg, "Invalid XML file (0)");
        QCOMPARE(CCDPaperFormats::getShared().paperCount(), 0);
        QTest::ignoreMessage(QtWarningMsg, "Invalid Paper Index");
        QVERIFY(!CCDPaperFormats::getShared().paperFormatAtIndex(0));
    }

    // An exact id wins over one that merely contains it.
    void lookupById_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("found");
        // "A4 Disc Labels" also contains "A4", so a lookup that accepted the first partial match
        // could return the wrong sheet.
        QTest::newRow("exact") << "A4"
                               << "A4";
        QTest::newRow("exact, later in the list") << "Tray"
                                                  << "Tray";
        // Two ids contain this text, "A4 Disc Labels" and "Letter Disc Labels". The lookup has to
        // settle on the first of them.
        QTest::newRow("substring") << "Disc Labels"
                                   << "A4 Disc Labels";
        QTest::newRow("substring is case-sensitive") << "disc labels"
                                                     << "(none)";
        QTest::newRow("empty") << ""
                               << "(none)";
        QTest::newRow("null") << QString() << "(none)";
    }
    void lookupById()
    {
        QFETCH(QString, id);
        QFETCH(QString, found);
        QCOMPARE(idOf(CCDPaperFormats::getShared().paperFormatById(id)), found);
        // Every id contains the empty string, so the lookup itself must refuse it too.
        QCOMPARE(idOf(CCDPaperFormats::getShared().paperFormatByIdOrNil(id)), found);
    }

    void formatForADesignElementType()
    {
        const CCDPaperFormats& catalogue = CCDPaperFormats::getShared();
        // The search returns a sheet that holds a label of the given type. No built-in sheet
        // offers type 9, which leaves that type free for the user format added below.
        QCOMPARE(idOf(catalogue.paperFormatByDesignElementType(3)), QStringLiteral("A4 Disc Labels"));
        QCOMPARE(idOf(catalogue.paperFormatByDesignElementType(8)), QStringLiteral("Letter Disc Labels"));
        QCOMPARE(idOf(catalogue.paperFormatByDesignElementType(9)), QStringLiteral("(none)"));

        auto mine = std::make_shared<CCDPaperFormat>();
        mine->setId(QStringLiteral("Mine"));
        mine->addLabel(position(9, 0, 0, 100, 100, 40));
        CCDPaperFormats::addCustomPaperFormat(mine);
        QCOMPARE(idOf(catalogue.paperFormatByDesignElementType(9)), QStringLiteral("Mine"));
        // The catalogue shares this object and does not copy it, so a change made through "mine"
        // affects the next lookup at once. Direct-to-disc formats are passed over when searching
        // by label type, and type 9 has no match again.
        mine->setDirectToDisc(true);
        QCOMPARE(idOf(catalogue.paperFormatByDesignElementType(9)), QStringLiteral("(none)"));
    }

    void labelsOfAFormat()
    {
        CCDPaperFormat format;
        // Types repeat on purpose: labels 0 and 2 are both type 3, and a search by type must
        // return the lower index.
        format.addLabel(position(3, 10, 10, 100, 100));
        format.addLabel(position(8, 10, 200, 100, 20));
        format.addLabel(position(3, 10, 300, 100, 100));
        QCOMPARE(format.labelIndexWithType(3), 0);
        QCOMPARE(format.labelIndexWithType(8), 1);
        QCOMPARE(format.labelIndexWithType(4), -1);
        QVERIFY(!format.labelFormatWithType(4));
        // Index 3 is one past the end of three labels. Reading there warns and returns null, while
        // removing at a bad index, as below, leaves the list unchanged.
        QTest::ignoreMessage(QtWarningMsg, "Invalid label index =3");
        QVERIFY(!format.labelAtIndex(3));
        format.removeLabelAtIndex(7);
        format.removeLabelAtIndex(-1);
        QCOMPARE(format.labelCount(), 3);
        format.removeLabelAtIndex(0);
        // Removing label 0 moves the others down, so the first label of type 3 is now the one
        // placed at y = 300.
        QCOMPARE(format.labelFormatWithType(3)->y(), 300.0f);
    }

    // Same type and a centre less than 0.001 points away.
    void labelIndexWithLabel_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<float>("dx");
        QTest::addColumn<float>("width");
        QTest::addColumn<int>("index");
        QTest::newRow("same") << 3 << 0.0f << 100.0f << 1;
        // Near 200 neighbouring floats are about 0.000015 apart, so offsets of 0.0005 and 0.002
        // survive the addition and really test both sides of the limit.
        QTest::newRow("0.0005 away") << 3 << 0.0005f << 100.0f << 1;
        QTest::newRow("0.002 away") << 3 << 0.002f << 100.0f << -1;
        QTest::newRow("other type") << 14 << 0.0f << 100.0f << -1;
        // The x of 175 plus half the width of 150 gives a centre of 250, the same as 200 + 50 for
        // the stored label. Size plays no part in the match.
        QTest::newRow("same centre, other size") << 3 << -25.0f << 150.0f << 1;
    }
    void labelIndexWithLabel()
    {
        QFETCH(int, type);
        QFETCH(float, dx);
        QFETCH(float, width);
        QFETCH(int, index);
        CCDPaperFormat format;
        format.addLabel(position(3, 10, 10, 100, 100));
        format.addLabel(position(3, 200, 10, 100, 100));
        QCOMPARE(format.labelIndexWithLabel(position(type, 200 + dx, 10, width, 100)), index);
    }

    void rotate()
    {
        // Rotation swaps width and height about a fixed centre. The centre is (10 + 50, 20 + 25) =
        // (60, 45), so the new corner is (60 - 25, 45 - 50) = (35, -5). The negative y is kept,
        // not clamped to the page.
        CCDLabelFormat label = position(15, 10, 20, 100, 50);
        label.rotate();
        QCOMPARE(label.x(), 35.0f);
        QCOMPARE(label.y(), -5.0f);
        QCOMPARE(label.width(), 50.0f);
        QCOMPARE(label.height(), 100.0f);
    }

    void labelFromDesignElementFormat_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("small");
        QTest::addColumn<int>("type");
        QTest::addColumn<float>("hole");
        QTest::newRow("type key, large hole") << "CDDisc" << false << 3 << 41.0f;
        QTest::newRow("type key, small hole") << "CDDisc" << true << 3 << 17.0f;
        QTest::newRow("a user name: custom") << "CD/DVD Label or Disc" << false << 36 << 41.0f;
    }
    void labelFromDesignElementFormat()
    {
        QFETCH(QString, id);
        QFETCH(bool, small);
        QFETCH(int, type);
        QFETCH(float, hole);
        CCDDesignElementFormat format;
        format.setID(id);
        // The design type is 3 in all rows, yet the last row expects 36: the label's type is
        // worked out from the id, not from this value.
        format.setDesignType(3);
        format.setWidth(340);
        format.setHeight(330);
        format.setCornerRadius(2);
        format.setInnerDiameterSmall(17);
        format.setInnerDiameterLarge(41);
        const CCDLabelFormat label = CCDLabelFormat::labelFormatWithDesignElementFormat(format, small);
        QCOMPARE(label.labelType(), type);
        // The id is kept as the label's name even when it matches no type key.
        QCOMPARE(label.name(), id);
        QCOMPARE(label.holeDiameter(), hole);
        QCOMPARE(label.width(), 340.0f);
        // Unlike the stored form, this conversion does not force a disc to be round: 340 by 330
        // stays as given.
        QCOMPARE(label.height(), 330.0f);
        QCOMPARE(label.cornerRadius(), 2.0f);
        QCOMPARE(label.x(), 0.0f);
    }

    void copiesAreExact()
    {
        // Six different numbers, so that a copy that mixed up two fields could not pass as equal.
        CCDLabelFormat label = position(3, 1, 2, 3, 4, 5, 6);
        QCOMPARE(CCDLabelFormat(label), label);
        CCDPaperFormat format;
        format.setManufacturer(QStringLiteral("M"));
        format.setId(QStringLiteral("I"));
        format.setCustomPaperSize(QSizeF(300, 400));
        format.addLabel(label);
        CCDPaperFormat copy(format);
        QCOMPARE(copy.idString(), QStringLiteral("I"));
        QCOMPARE(copy.customPaperSize(), QSizeF(300, 400));
        QCOMPARE(*copy.labelAtIndex(0), label);
        // Copying a format copies its labels too. If the two shared label objects, moving this one
        // to 99 would also move the original's from 1.
        copy.labelAtIndex(0)->setX(99);
        QCOMPARE(format.labelAtIndex(0)->x(), 1.0f);
        CCDPaperFormat assigned;
        assigned = copy;
        QCOMPARE(assigned.labelAtIndex(0)->x(), 99.0f);
        // Setting a custom size goes with kind 0, and assignment carries both over.
        QCOMPARE(assigned.paperSize(), 0);
    }

    // What a user format becomes in "FTCustomPaperFormats" and how it reads back.
    void storedForm_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("pageSize");
        QTest::addColumn<int>("kindBack");
        QTest::newRow("letter") << 1 << "Letter" << 1;
        QTest::newRow("NA-Letter reads back as Letter") << 5 << "Letter" << 1;
        QTest::newRow("A4") << 3 << "A4" << 3;
        QTest::newRow("Primera tray") << 9 << "Primera CD Tray" << 9;
        QTest::newRow("unknown kind") << 12 << "" << 0;
    }
    void storedForm()
    {
        QFETCH(int, kind);
        QFETCH(QString, pageSize);
        QFETCH(int, kindBack);
        CCDPaperFormat format;
        format.setPaperSize(kind);
        const QVariantMap stored = CCDPaperFormat::dictionaryFromPaperFormat(format);
        QCOMPARE(stored.value("PageSize").toString(), pageSize);
        // Both keys must be left out when they do not apply, because reading reacts to their
        // presence: CustomPageSize overrides PageSize, and DirectToDisc counts even when its value
        // is false.
        QVERIFY(!stored.contains("CustomPageSize"));
        QVERIFY(!stored.contains("DirectToDisc"));
        // An unset manufacturer is stored as an empty string. A missing key would give an invalid
        // QVariant, which is not equal to this one.
        QCOMPARE(stored.value("Manufacturer"), QVariant(QStringLiteral("")));
        QCOMPARE(CCDPaperFormat::paperFormatFromDictionary(stored)->paperSize(), kindBack);
    }

    void storedCustomSize()
    {
        CCDPaperFormat format;
        format.setCustomPaperSize(QSizeF(300, 400));
        format.setDirectToDisc(true);
        const QVariantMap stored = CCDPaperFormat::dictionaryFromPaperFormat(format);
        QCOMPARE(stored.value("PageSize").toString(), QStringLiteral("Custom"));
        // The extra parentheses keep the commas inside the braces from being taken as separate
        // arguments of the QCOMPARE macro.
        QCOMPARE(stored.value("CustomPageSize").toMap(), (QVariantMap{{"Width", 300.0}, {"Height", 400.0}}));
        QCOMPARE(stored.value("DirectToDisc"), QVariant(true));
        const auto back = CCDPaperFormat::paperFormatFromDictionary(stored);
        QCOMPARE(back->paperSize(), 0);
        QCOMPARE(back->customPaperSize(), QSizeF(300, 400));
        QVERIFY(back->directToDisc());

        // A custom size wins over the page size; the flag's presence alone counts.
        const auto mixed = CCDPaperFormat::paperFormatFromDictionary(
            {{"PageSize", "A4"},
             {"CustomPageSize", QVariantMap{{"Width", 100}, {"Height", 50}}},
             {"DirectToDisc", false}});
        QCOMPARE(mixed->paperSize(), 0);
        // The sizes are given as integers here, while the writer stores doubles. Reading accepts
        // both.
        QCOMPARE(mixed->customPaperSize(), QSizeF(100, 50));
        QVERIFY(mixed->directToDisc());
    }

    void storedLabels_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        // QVariantMap returns its keys in sorted order, so the expected lists must be
        // alphabetical.
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<float>("heightBack");
        QTest::addColumn<float>("radiusBack");
        // Disc types keep a single Diameter taken from the width, so the label of 340 by 300 with
        // radius 5 comes back as 340 by 340 with radius 0. Other types store both sides and the
        // corner radius.
        QTest::newRow("disc: one diameter")
            << 3 << "" << QStringList{"Diameter", "HoleDiameter", "LabelType", "X", "Y"} << 340.0f << 0.0f;
        QTest::newRow("LabelFlash: one diameter")
            << 25 << "" << QStringList{"Diameter", "HoleDiameter", "LabelType", "X", "Y"} << 340.0f << 0.0f;
        QTest::newRow("cover")
            << 4 << ""
            << QStringList{"CornerRadius", "Height", "HoleDiameter", "LabelType", "Width", "X", "Y"} << 300.0f
            << 5.0f;
        QTest::newRow("custom: its name")
            << 36 << "My Card"
            << QStringList{"CornerRadius", "Height", "HoleDiameter", "LabelType", "Width", "X", "Y"} << 300.0f
            << 5.0f;
    }
    void storedLabels()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(QStringList, keys);
        QFETCH(float, heightBack);
        QFETCH(float, radiusBack);
        CCDLabelFormat label = position(type, 1.5f, 2.5f, 340, 300, 41, 5);
        // Only the custom type needs a name set by hand. It has no key, so its name is stored
        // under LabelType, and on reading, a text that is no known key becomes type 36 with that
        // text as its name.
        if (type == 36)
            label.setName(name);
        const QVariantMap stored = CCDLabelFormat::dictionaryFromLabel(label);
        QCOMPARE(stored.keys(), keys);
        QCOMPARE(stored.value("LabelType").toString(),
                 type == 36 ? name : CCDPaperFormats::getXmlStringForLabelType(type));
        const CCDLabelFormat back = CCDLabelFormat::labelFromDictionary(stored);
        QCOMPARE(back.labelType(), type);
        QCOMPARE(back.name(), label.name());
        QCOMPARE(back.x(), 1.5f);
        QCOMPARE(back.y(), 2.5f);
        QCOMPARE(back.width(), 340.0f);
        QCOMPARE(back.height(), heightBack);
        QCOMPARE(back.cornerRadius(), radiusBack);
        QCOMPARE(back.holeDiameter(), 41.0f);
        // Measures missing from a stored label read as zero and do not make the label invalid.
        QCOMPARE(CCDLabelFormat::labelFromDictionary({{"LabelType", "CDCover"}}).width(), 0.0f);
    }

    void userFormatsRoundTrip()
    {
        QVERIFY(CCDPaperFormats::sharedCustomFormats().empty());
        auto first = std::make_shared<CCDPaperFormat>();
        first->setManufacturer(QStringLiteral("Me"));
        first->setId(QStringLiteral("Sheet"));
        first->setPaperSize(3);
        // Width and height are equal and the radius is 0, so storing a single diameter loses
        // nothing and the reloaded label can be compared as a whole further down.
        first->addLabel(position(3, 10, 10, 340, 340, 41));
        auto second = std::make_shared<CCDPaperFormat>();
        second->setId(QStringLiteral("Sheet 2"));
        second->setCustomPaperSize(QSizeF(300, 400));
        CCDPaperFormats::addCustomPaperFormat(first);
        CCDPaperFormats::addCustomPaperFormat(second);
        // The lookup returns the very object that was added, which this pointer comparison checks.
        // Unlike the built-in lookup by id it wants the full id, so "Shee" finds nothing.
        QCOMPARE(CCDPaperFormats::customFormatByID(QStringLiteral("Sheet")), first);
        QVERIFY(!CCDPaperFormats::customFormatByID(QStringLiteral("Shee")));

        // Stored at once; a reload gives new objects in the same order.
        QCOMPARE(sw::Defaults::standard().arrayForKey(CCDPaperFormats::kDefaultsKey).size(), 2);
        // Resetting the shared defaults before loading makes the formats come back from what was
        // stored, not from the objects created above.
        sw::Defaults::resetShared();
        CCDPaperFormats::loadCustomFormats();
        const auto& loaded = CCDPaperFormats::sharedCustomFormats();
        QCOMPARE(loaded.size(), size_t(2));
        QVERIFY(loaded[0] != first);
        QCOMPARE(loaded[0]->manufacturer(), QStringLiteral("Me"));
        QCOMPARE(loaded[0]->paperSize(), 3);
        QCOMPARE(*loaded[0]->labelAtIndex(0), *first->labelAtIndex(0));
        QCOMPARE(loaded[1]->customPaperSize(), QSizeF(300, 400));

        // The editor changes the catalogue's own object, then saves.
        loaded[1]->setId(QStringLiteral("Renamed"));
        CCDPaperFormats::updateCustomFormats();
        QVERIFY(CCDPaperFormats::customFormatByID(QStringLiteral("Renamed")));
        // Removal goes by the object's address, so the pointer has to come from the current list.
        // After the reload, "first" is a different object from the one listed as "Sheet".
        CCDPaperFormats::removeCustomPaperFormat(
            CCDPaperFormats::customFormatByID(QStringLiteral("Sheet")).get());
        sw::Defaults::resetShared();
        CCDPaperFormats::loadCustomFormats();
        QCOMPARE(CCDPaperFormats::sharedCustomFormats().size(), size_t(1));
        QCOMPARE(CCDPaperFormats::sharedCustomFormats()[0]->idString(), QStringLiteral("Renamed"));
    }

    void storedValueThatIsNotAListIsEmpty()
    {
        // A stored value of the wrong kind must give an empty list, not a failure.
        sw::Defaults::standard().setObject(QStringLiteral("junk"), CCDPaperFormats::kDefaultsKey);
        CCDPaperFormats::loadCustomFormats();
        QVERIFY(CCDPaperFormats::sharedCustomFormats().empty());
        // One bad entry does not spoil the rest: the number is skipped, and the map is accepted
        // although it holds nothing but an id.
        sw::Defaults::standard().setObject(QVariantList{1, QVariantMap{{"ID", "Kept"}}},
                                           CCDPaperFormats::kDefaultsKey);
        CCDPaperFormats::loadCustomFormats();
        QCOMPARE(CCDPaperFormats::sharedCustomFormats().size(), size_t(1));
    }

    void manufacturerKinds()
    {
        CCDPaperFormat format;
        format.setManufacturer(QStringLiteral("LightScribe"));
        QVERIFY(format.isLightScribe());
        QVERIFY(!format.isLabelFlash());
        // The two checks follow different rules. LightScribe must match in case, while LabelFlash
        // is found in any case and inside a longer name, as in "Yamaha LABELFLASH".
        format.setManufacturer(QStringLiteral("lightscribe"));
        QVERIFY(!format.isLightScribe());
        format.setManufacturer(QStringLiteral("Yamaha LABELFLASH"));
        QVERIFY(format.isLabelFlash());
    }
};

SW_TEST(TestPaperFormats)
#include "tst_paperformats.moc"
