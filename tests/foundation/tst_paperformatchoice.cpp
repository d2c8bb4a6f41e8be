// The paper format offered first for a design element, against a small fixture
// catalogue standing in for the paper catalogue and the paper chooser.
#include "FixturePaperCatalogue.h"
#include "TestSupport.h"
#include "foundation/CAEnvironment.h"

using sw::test::FixtureCatalogue;
using sw::test::format;

// CAEnvironment keeps the catalogue and the source of recent formats for the whole process, so
// both are set afresh before each row and taken out at the end.
class TestPaperFormatChoice : public QObject
{
    Q_OBJECT
    FixtureCatalogue m_catalogue;

private slots:
    void initTestCase()
    {
        // The order matters: "A4 Disc Labels" is first and so is the answer when nothing fits.
        // Only "Letter Jewel" has a second list, and its 8 is missing from the first.
        m_catalogue.builtIn = {format("A4 Disc Labels", {3}), format("Letter Jewel", {6, 7}, {6, 7, 8}),
                               format("Epson R200/R210/R220/R260 (CD Tray)", {3}, {}, true),
                               format("LightScribe Full Label", {3}), format("Labelflash", {3})};
        m_catalogue.custom = {format("My Sheet", {6})};
    }
    // Qt Test runs this before every data row, which removes the source of recent formats that the
    // row before left behind.
    void init()
    {
        CAEnvironment::setPaperFormatCatalogue(&m_catalogue);
        CAEnvironment::setRecentPaperFormatsSource({});
    }
    void cleanupTestCase()
    {
        // The environment was given the address of a member, so it has to let go of it before this
        // object is destroyed.
        CAEnvironment::setPaperFormatCatalogue(nullptr);
        CAEnvironment::setRecentPaperFormatsSource({});
    }

    void choice_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("others");
        QTest::addColumn<QString>("preferred");
        QTest::addColumn<int>("media");
        QTest::addColumn<QStringList>("recent");
        QTest::addColumn<QString>("chosen");
        const QStringList none;
        QTest::newRow("given id, even without a label of the type")
            << 3 << "Letter Jewel" << none << "" << 0 << none << "Letter Jewel";
        QTest::newRow("given custom id") << 3 << "My Sheet" << none << "" << 0 << none << "My Sheet";
        QTest::newRow("preferred with a label of the type")
            << 6 << "gone" << none << "Letter Jewel" << 0 << none << "Letter Jewel";
        // "Letter Jewel" has 6 and 7 but not 3, so the choice moves on to the first format that
        // has 3.
        QTest::newRow("preferred without one is passed over")
            << 3 << "" << none << "Letter Jewel" << 0 << none << "A4 Disc Labels";
        // "gone" is not in the catalogue and "Letter Jewel" lacks type 3, so the third entry wins.
        QTest::newRow("first recent with a label of the type")
            << 3 << "" << none << "" << 0 << QStringList{"gone", "Letter Jewel", "LightScribe Full Label"}
            << "LightScribe Full Label";
        // Asked for any other media type, the source would offer "Letter Jewel", which fits type 6
        // and would be chosen. The expected answer shows that 2 was passed on.
        QTest::newRow("recent list is asked for the media type")
            << 6 << "" << none << "" << 2 << QStringList{"gone"} << "LightScribe Full Label";
        QTest::newRow("other ids by their label format")
            << 8 << "" << QStringList{"A4 Disc Labels", "Letter Jewel"} << "" << 0 << none << "Letter Jewel";
        // The media type outweighs the label type: "LightScribe Full Label" has only 3, yet it
        // wins for type 6.
        QTest::newRow("LightScribe drive") << 6 << "" << none << "" << 2 << none << "LightScribe Full Label";
        QTest::newRow("Labelflash drive") << 6 << "" << none << "" << 3 << none << "Labelflash";
        QTest::newRow("disc tray") << 6 << "" << none << "" << 1 << none
                                   << "Epson R200/R210/R220/R260 (CD Tray)";
        QTest::newRow("format for the type, not a tray")
            << 3 << "" << none << "" << 0 << none << "A4 Disc Labels";
        // "Letter Jewel" and the custom "My Sheet" both have type 6; the built-in one is expected.
        QTest::newRow("custom format for the type") << 6 << "" << none << "" << 0 << none << "Letter Jewel";
        QTest::newRow("nothing fits: the first format")
            << 99 << "" << none << "" << 0 << none << "A4 Disc Labels";
    }
    void choice()
    {
        QFETCH(int, type);
        QFETCH(QString, id);
        QFETCH(QStringList, others);
        QFETCH(QString, preferred);
        QFETCH(int, media);
        QFETCH(QStringList, recent);
        QFETCH(QString, chosen);
        // The values are captured by copy because the environment holds on to this function after
        // the test has returned.
        CAEnvironment::setRecentPaperFormatsSource([media, recent](int asked) {
            return asked == media ? recent : QStringList{"Letter Jewel", "My Sheet"};
        });
        const auto format =
            CAEnvironment::paperFormatWithDesignElementType(type, id, others, preferred, media);
        QCOMPARE(FixtureCatalogue::idOf(format.get()), chosen);
    }

    void emptyOrMissingCatalogue()
    {
        FixtureCatalogue empty;
        CAEnvironment::setPaperFormatCatalogue(&empty);
        QVERIFY(!CAEnvironment::paperFormatWithDesignElementType(3, "A4 Disc Labels", {}, "", 0));
        // The local catalogue is replaced before it goes out of scope. Even an id given by name
        // yields no format without a catalogue to look in.
        CAEnvironment::setPaperFormatCatalogue(nullptr);
        QVERIFY(!CAEnvironment::paperFormatWithDesignElementType(3, "A4 Disc Labels", {}, "", 0));
    }
};

SW_TEST(TestPaperFormatChoice)
#include "tst_paperformatchoice.moc"
