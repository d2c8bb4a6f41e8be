// The import settings the sheets, panes and the picture-folder panel share:
// one stored refill switch, and the panes' split positions.
#include "TestSupport.h"
#include "import/ImportSettings.h"
#include "platform/Defaults.h"

#include <QTemporaryDir>

using Heights = std::optional<std::pair<int, int>>;
// Checks the stored import settings through sw::Defaults objects backed by files in one temporary
// folder. Each test starts from a fresh file and writes through ImportSettings or directly under
// its key. It then reads back from the same object or from a second one opened on the same path,
// which shows that the value reached the file. Split positions are compared as an optional pair,
// top height first, and declaring the metatype lets the data rows carry that pair.
Q_DECLARE_METATYPE(Heights)

class TestImportSettings : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    int m_files = 0;

    // The counter goes up before it is used, giving defaults1.plist, defaults2.plist and so on.
    // The test object and its folder outlive a single data row, so a fixed name would let one row
    // see what another stored.
    std::unique_ptr<sw::Defaults> freshDefaults()
    {
        return std::make_unique<sw::Defaults>(m_dir.filePath(QString("defaults%1.plist").arg(++m_files)));
    }

private slots:
    void oneStoredRefillSwitch()
    {
        const auto defaults = freshDefaults();
        QVERIFY(!ImportSettings::automaticallyRearrangeDataHolders(*defaults));
        // A sheet's check box turns it on; the panel reads it, from the file too.
        ImportSettings::setAutomaticallyRearrangeDataHolders(true, *defaults);
        QVERIFY(ImportSettings::automaticallyRearrangeDataHolders(*defaults));
        QVERIFY(ImportSettings::automaticallyRearrangeDataHolders(sw::Defaults(defaults->filePath())));
        ImportSettings::setAutomaticallyRearrangeDataHolders(false, *defaults);
        QVERIFY(!ImportSettings::automaticallyRearrangeDataHolders(sw::Defaults(defaults->filePath())));
    }

    void splitPositions_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<Heights>("heights");
        QTest::newRow("absent") << QVariant() << Heights();
        QTest::newRow("both") << QVariant(QVariantMap{{"iTunes_top", 200}, {"iTunes_bottom", 140}})
                              << Heights({200, 140});
        // Both heights are needed: a lone top of 200 gives no pair rather than 200 with a made-up
        // bottom.
        QTest::newRow("top only") << QVariant(QVariantMap{{"iTunes_top", 200}}) << Heights();
        QTest::newRow("another pane's")
            << QVariant(QVariantMap{{"iPhoto_top", 1}, {"iPhoto_bottom", 2}}) << Heights();
        // The text "200" does not count as a number here, although QVariant itself could convert
        // it.
        QTest::newRow("a string") << QVariant(QVariantMap{{"iTunes_top", "200"}, {"iTunes_bottom", 140}})
                                  << Heights();
        QTest::newRow("negative") << QVariant(QVariantMap{{"iTunes_top", -5}, {"iTunes_bottom", 140}})
                                  << Heights();
        QTest::newRow("not a dictionary") << QVariant(QVariantList{200, 140}) << Heights();
    }
    void splitPositions()
    {
        QFETCH(QVariant, stored);
        QFETCH(Heights, heights);
        const auto defaults = freshDefaults();
        // The "absent" row holds an invalid QVariant, so nothing is written and the key stays
        // missing.
        if (stored.isValid())
            defaults->setObject(stored, ImportSettings::SplitPositionKey);
        QCOMPARE(ImportSettings::splitPosition("iTunes", *defaults), heights);
    }

    void savingTruncatesAndKeepsOtherPanes()
    {
        const auto defaults = freshDefaults();
        ImportSettings::saveSplitPosition("iPhoto", 10, 20, *defaults);
        // Rounding would give 211 for 210.9, so the expected 210 shows the fraction is cut off.
        // This pane is saved second on purpose: a save that replaced the whole dictionary would
        // lose the iPhoto heights.
        ImportSettings::saveSplitPosition("iTunes", 210.9, 139.2, *defaults);
        const sw::Defaults reread(defaults->filePath());
        QCOMPARE(ImportSettings::splitPosition("iTunes", reread), Heights({210, 139}));
        QCOMPARE(ImportSettings::splitPosition("iPhoto", reread), Heights({10, 20}));
    }
};

SW_TEST(TestImportSettings)
#include "tst_importsettings.moc"
