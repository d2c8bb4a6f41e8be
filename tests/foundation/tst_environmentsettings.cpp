// The environment's settings: the value of each user default when it is not
// stored, which readers store their default, stored values of other types,
// printer calibration and the shared library chosen by the user.
// Numbers must not follow the locale: SW_TEST_ALSO_UNDER_GERMAN_LOCALE.
#include "TestSupport.h"
#include "foundation/CAEnvironment.h"
#include "platform/Defaults.h"
#include "platform/PropertyList.h"
#include "platform/archive/KeyedArchive.h"
#include "platform/text/Font.h"

#include <QDir>
#include <QFile>
#include <QPointF>
#include <QTemporaryDir>

using Reader = QVariant (*)();
Q_DECLARE_METATYPE(Reader)

namespace {
// The store is asked for on each call and not kept, because init resets the shared object between
// tests.
sw::Defaults& defaults()
{
    return sw::Defaults::standard();
}

// What the settings file on disk holds.
QVariantMap onDisk()
{
    // Reads the file afresh, so values still held only in memory do not show up. A missing or
    // unreadable file gives an empty map, and comparisons against it fail in the ordinary way.
    const auto root = sw::PropertyList::readFile(sw::Defaults::standardPath());
    return root ? root->toMap() : QVariantMap();
}

// Lists of strings come back from the store as plain lists.
QVariant plain(const QVariant& value)
{
    // Variants of the two list types do not compare equal, so expected string lists are converted
    // before they are compared with the store.
    return value.typeId() == QMetaType::QStringList ? QVariant(value.toList()) : value;
}

// An absolute tolerance of 1e-5 on each axis absorbs rounding, as offsets like 2.85 have no exact
// binary form. A NaN coordinate makes the comparison false, so it cannot pass as a match.
bool nearValue(const QPointF& a, const QPointF& b)
{
    return qAbs(a.x() - b.x()) < 1e-5 && qAbs(a.y() - b.y()) < 1e-5;
}

// The readers, by the key they read.
const QList<QPair<QString, Reader>>& readers()
{
    // The lambdas capture nothing, which lets them convert to the plain function pointer Reader.
    // Each one wraps its result in a variant of the type the data rows use; the pane height, for
    // example, is widened to double to match rows such as 470.0.
    static const QList<QPair<QString, Reader>> list{
        {"FTMeasurementUnits", [] { return QVariant(CAEnvironment::measurementUnits()); }},
        {"DefaultCountry", [] { return QVariant(CAEnvironment::defaultCountry()); }},
        {"FTDesignTab", [] { return QVariant(CAEnvironment::openedDesignTab()); }},
        {"FTDesignPane", [] { return QVariant(CAEnvironment::openedDesignPicturesPane()); }},
        {"FTDesignPaneHeight", [] { return QVariant(double(CAEnvironment::openedDesignHeight())); }},
        {"FTColorPanelVisible", [] { return QVariant(CAEnvironment::colorPanelVisible()); }},
        {"FTFontPanelVisible", [] { return QVariant(CAEnvironment::fontPanelVisible()); }},
        {"FTPropertiesWindowVisible", [] { return QVariant(CAEnvironment::propertiesWindowVisible()); }},
        {"FTDesignWindowVisible", [] { return QVariant(CAEnvironment::designWindowVisible()); }},
        {"FTCatalogDesignItemId", [] { return QVariant(CAEnvironment::catalogDesignItemId()); }},
        {"FTDesignViewItemId", [] { return QVariant(CAEnvironment::designViewItemId()); }},
        {"FTEncodingsKey", [] { return QVariant(CAEnvironment::getEncodingList()); }},
    };
    return list;
}
// Gives a null pointer for an unknown key, and the tests call the result without checking it. A
// key used in a data row must therefore be listed in readers().
Reader readerOf(const QString& key)
{
    for (const auto& [name, reader] : readers())
        if (name == key)
            return reader;
    return nullptr;
}
} // namespace

// The tests come in two kinds. Table-driven ones pick a reader by its key and compare it with an
// absent or stored value; the others call the setters and getters directly. All work on the real
// shared store and its file, so each starts from an empty one.
class TestEnvironmentSettings : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Both steps are needed: values may live in the shared object or in the file, and either
        // would make a key look stored in the next test.
        sw::Defaults::resetShared();
        QFile::remove(sw::Defaults::standardPath());
    }
    void cleanupTestCase()
    {
        sw::Defaults::resetShared();
        // Undoes the bundle library path set by sharedLibraryChosenByTheUser.
        CAEnvironment::resetRoots();
    }

    void nothingStored_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("writtenBack");
        // Encoding numbers are kept as strings, and their order is part of the expected value
        // because lists compare element by element.
        const QStringList encodings{"10",          "4",           "30",          "12", "5",
                                    "-2147483133", "-2147483121", "-2147483647", "8",  "-2147483646",
                                    "-2147483641", "11",          "-2147481086"};
        QTest::newRow("units") << "FTMeasurementUnits" << QVariant(0) << false;
        QTest::newRow("country") << "DefaultCountry" << QVariant("us") << true;
        QTest::newRow("design tab") << "FTDesignTab" << QVariant(1) << false;
        QTest::newRow("pictures pane") << "FTDesignPane" << QVariant(1) << false;
        QTest::newRow("pane height") << "FTDesignPaneHeight" << QVariant(470.0) << false;
        QTest::newRow("colour panel") << "FTColorPanelVisible" << QVariant(false) << false;
        QTest::newRow("font panel") << "FTFontPanelVisible" << QVariant(false) << false;
        QTest::newRow("properties window") << "FTPropertiesWindowVisible" << QVariant(false) << false;
        // The design window is the only one of these four windows and panels that shows when
        // nothing is stored.
        QTest::newRow("design window") << "FTDesignWindowVisible" << QVariant(true) << false;
        QTest::newRow("catalogue tab") << "FTCatalogDesignItemId" << QVariant("design") << false;
        QTest::newRow("design view") << "FTDesignViewItemId" << QVariant("clipart") << false;
        QTest::newRow("encodings") << "FTEncodingsKey" << QVariant(encodings) << true;
    }
    void nothingStored()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(bool, writtenBack);
        QCOMPARE(readerOf(key)(), value);
        // Must follow the call of the reader, since reading is what stores the default for the
        // country and the encodings. The other keys must stay absent, so that reading them leaves
        // no trace.
        QCOMPARE(defaults().hasStoredValue(key), writtenBack);
        if (writtenBack) {
            QCOMPARE(defaults().objectForKey(key), plain(value));
            // The stored default may still be only in memory, so it is written out before the file
            // is read.
            QVERIFY(defaults().synchronize());
            QCOMPARE(onDisk().value(key), plain(value));
        }
    }

    void storedValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("value");
        // A stored 2 is read as 1, while storedValues also checks that the store still holds 2
        // afterwards.
        QTest::newRow("pane 2 is gone") << "FTDesignPane" << QVariant(2) << QVariant(1);
        QTest::newRow("pane 3") << "FTDesignPane" << QVariant(3) << QVariant(3);
        QTest::newRow("pane 0") << "FTDesignPane" << QVariant(0) << QVariant(0);
        QTest::newRow("points") << "FTMeasurementUnits" << QVariant(2) << QVariant(2);
        // Text is converted to the type of the setting: "4" reads as 4 and, in the next row, "YES"
        // reads as true.
        QTest::newRow("tab as text") << "FTDesignTab" << QVariant("4") << QVariant(4);
        QTest::newRow("flag as text") << "FTColorPanelVisible" << QVariant("YES") << QVariant(true);
        // A stored false must be told apart from an absent value, which reads as true for this
        // key.
        QTest::newRow("design window hidden")
            << "FTDesignWindowVisible" << QVariant(false) << QVariant(false);
        QTest::newRow("pane height") << "FTDesignPaneHeight" << QVariant(300.5) << QVariant(300.5);
        QTest::newRow("country kept") << "DefaultCountry" << QVariant("de") << QVariant("de");
        QTest::newRow("catalogue tab") << "FTCatalogDesignItemId" << QVariant("music") << QVariant("music");
        // The list comes back as it was stored, including the "-" entry, and is not merged with
        // the default encodings.
        QTest::newRow("own encodings") << "FTEncodingsKey" << QVariant(QStringList{"4", "-", "5"})
                                       << QVariant(QStringList{"4", "-", "5"});
    }
    void storedValues()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, value);
        defaults().setObject(stored, key);
        QCOMPARE(readerOf(key)(), value);
        QCOMPARE(defaults().objectForKey(key), plain(stored)); // reading changes nothing stored
    }

    // Each value differs from the one read when nothing is stored, for example "fr" against "us"
    // and 512.25 against 470, so a setter that stored nothing would be noticed. 512.25 is exact in
    // a float, which allows a plain comparison.
    void settersStore()
    {
        CAEnvironment::setDefaultCountry("fr");
        CAEnvironment::setOpenedDesignTab(3);
        CAEnvironment::setOpenedDesignPicturesPane(4);
        CAEnvironment::setOpenedDesignHeight(512.25f);
        CAEnvironment::setColorPanelVisible(true);
        CAEnvironment::setFontPanelVisible(true);
        CAEnvironment::setPropertiesWindowVisible(true);
        CAEnvironment::setDesignWindowVisible(false);
        QCOMPARE(CAEnvironment::defaultCountry(), QStringLiteral("fr"));
        QCOMPARE(CAEnvironment::openedDesignTab(), 3);
        QCOMPARE(CAEnvironment::openedDesignPicturesPane(), 4);
        QCOMPARE(CAEnvironment::openedDesignHeight(), 512.25f);
        QVERIFY(CAEnvironment::colorPanelVisible());
        QVERIFY(CAEnvironment::fontPanelVisible());
        QVERIFY(CAEnvironment::propertiesWindowVisible());
        QVERIFY(!CAEnvironment::designWindowVisible());
    }

    void paneIdentifiersAreWrittenAtOnce()
    {
        CAEnvironment::setCatalogDesignItemId("photo");
        CAEnvironment::setDesignViewItemId("collages");
        // No synchronize call comes before this, so the setters themselves must have written the
        // file.
        QCOMPARE(onDisk().value("FTCatalogDesignItemId"), QVariant("photo"));
        QCOMPARE(onDisk().value("FTDesignViewItemId"), QVariant("collages"));
        // A null identifier is ignored: the earlier choice stays and does not fall back to the
        // default.
        CAEnvironment::setCatalogDesignItemId(QString());
        CAEnvironment::setDesignViewItemId(QString());
        QCOMPARE(CAEnvironment::catalogDesignItemId(), QStringLiteral("photo"));
        QCOMPARE(CAEnvironment::designViewItemId(), QStringLiteral("collages"));
    }

    void calibration_data()
    {
        QTest::addColumn<QVariant>("dictionary");
        QTest::addColumn<bool>("direct");
        QTest::addColumn<QPointF>("offset");
        const QVariantMap ordinary{{"x", 1}, {"y", 2}};
        // One calibration step is 2.85 units of offset and the y axis is turned round: x = 1 gives
        // 2.85 and y = 2 gives -5.7.
        QTest::newRow("ordinary printing")
            << QVariant(QVariantMap{{"Printer A", ordinary}}) << false << QPointF(2.85, -5.7);
        // Direct printing reads only xd and yd. It does not fall back to x and y, so the offset is
        // zero.
        QTest::newRow("direct without xd and yd")
            << QVariant(QVariantMap{{"Printer A", ordinary}}) << true << QPointF(0, 0);
        // Here 1.5 * 2.85 = 4.275, and yd = -1 turns into +2.85. The x entry plays no part.
        QTest::newRow("direct") << QVariant(QVariantMap{
                                       {"Printer A", QVariantMap{{"x", 1}, {"xd", 1.5}, {"yd", -1}}}})
                                << true << QPointF(4.275, 2.85);
        // A missing coordinate counts as 0 and does not discard the other one: -2 * 2.85 = -5.7.
        QTest::newRow("missing y") << QVariant(QVariantMap{{"Printer A", QVariantMap{{"x", -2}}}}) << false
                                   << QPointF(-5.7, 0);
        // Text needs a decimal point in every locale: "0.5" gives 1.425 even when the German
        // locale is in force.
        QTest::newRow("numbers as text")
            << QVariant(QVariantMap{{"Printer A", QVariantMap{{"x", "0.5"}, {"y", "1"}}}}) << false
            << QPointF(1.425, -2.85);
        QTest::newRow("other printer only")
            << QVariant(QVariantMap{{"Printer B", ordinary}}) << false << QPointF(0, 0);
        QTest::newRow("entry is no dictionary")
            << QVariant(QVariantMap{{"Printer A", 5}}) << false << QPointF(0, 0);
        QTest::newRow("not stored") << QVariant() << false << QPointF(0, 0);
        QTest::newRow("not a dictionary") << QVariant("x") << false << QPointF(0, 0);
        QTest::newRow("not finite") << QVariant(QVariantMap{
                                           {"Printer A", QVariantMap{{"x", qQNaN()}, {"y", qInf()}}}})
                                    << false << QPointF(0, 0);
        // A value that is not finite is dropped for its own axis only, so yd = 1 still gives
        // -2.85.
        QTest::newRow("not finite as text")
            << QVariant(QVariantMap{{"Printer A", QVariantMap{{"xd", "inf"}, {"yd", 1}}}}) << true
            << QPointF(0, -2.85);
    }
    void calibration()
    {
        QFETCH(QVariant, dictionary);
        QFETCH(bool, direct);
        QFETCH(QPointF, offset);
        // An invalid variant stands for the "not stored" row and leaves the key absent.
        if (dictionary.isValid())
            defaults().setObject(dictionary, "FTCalibrationDictionary");
        const QPointF vector = CAEnvironment::calibrationVectorForPrinter("Printer A", direct);
        QVERIFY2(nearValue(vector, offset), qPrintable(QString("(%1, %2)").arg(vector.x()).arg(vector.y())));
    }

    void sharedLibraryChosenByTheUser()
    {
        CAEnvironment::Roots roots = CAEnvironment::roots();
        roots.bundleLibrary = "/bundle/BundleLibrary";
        CAEnvironment::setRoots(roots);
        QCOMPARE(CAEnvironment::sharedContentLibraryPath(), QStringLiteral("/bundle/BundleLibrary"));

        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("real/Library"));
        // The stored path is a link to the real folder, to show that the path handed out is
        // resolved.
        QVERIFY(QFile::link(dir.filePath("real/Library"), dir.filePath("link")));
        defaults().setString(dir.filePath("link"), "FTSharedContentLibraryPath");
        // The expected path is resolved as well, because the temporary folder may itself lie
        // behind a link.
        const QString resolved = QFileInfo(dir.filePath("real/Library")).canonicalFilePath();
        QCOMPARE(CAEnvironment::sharedContentLibraryPath(), resolved);
        QCOMPARE(CAEnvironment::templatePath(), resolved + "/Sleevewright/Templates");

        // A folder that does not exist cannot be resolved through the file system, so its path is
        // only tidied: "there/.." drops out and /not/Library remains.
        defaults().setString("/not/there/../Library", "FTSharedContentLibraryPath");
        QCOMPARE(CAEnvironment::sharedContentLibraryPath(), QStringLiteral("/not/Library"));
        // An empty string counts as no choice, so the bundle library is used again.
        defaults().setString("", "FTSharedContentLibraryPath");
        QCOMPARE(CAEnvironment::sharedContentLibraryPath(), QStringLiteral("/bundle/BundleLibrary"));
    }

    void defaultFont()
    {
        const sw::Font user = CAEnvironment::defaultFont();
        QVERIFY(user.isValid());
        QCOMPARE(user.pointSize(), 10.0);
        QCOMPARE(user.familyName(), QStringLiteral("DejaVu Sans"));

        // The setting holds the font as archived data, not as a name and size.
        defaults().setObject(sw::KeyedArchive::encodeFont(sw::Font("DejaVuSerif-Bold", 14)), "FTDefaultFont");
        QCOMPARE(CAEnvironment::defaultFont(), sw::Font("DejaVuSerif-Bold", 14));
        // Data that cannot be decoded gives the same font as when nothing is stored, not an
        // invalid one.
        defaults().setObject(QByteArray("damaged"), "FTDefaultFont");
        QCOMPARE(CAEnvironment::defaultFont(), user);
    }
};

SW_TEST(TestEnvironmentSettings)
#include "tst_environmentsettings.moc"
