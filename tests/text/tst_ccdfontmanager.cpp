// The application's font manager: the armed size conversion applied run by
// run, the platform's conversion while disarmed, and the size reported on
// selection.
#include "text/CCDFontManager.h"

#include "TestSupport.h"
#include "TextKitTesting.h"
#include "platform/text/AttributedString.h"

using sw::Font;

// Each conversion test sets up a manager of its own, passes the same two-font text through
// convertFonts over its whole length and compares the runs as "face size" strings, so a change of
// face shows as clearly as a change of size. The step arithmetic is also checked directly through
// steppedSize, without any text. Only the last test touches the process-wide shared manager.
class TestCCDFontManager : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        // QtTest calls this after every test and data row, failed ones too. The factory and the
        // shared manager are process-wide, so without it an installed manager would still be there
        // for whichever test runs next.
        sw::FontManager::setFontManagerFactory(nullptr);
        sw::FontManager::resetSharedFontManager();
    }

    void startsDisarmed()
    {
        const CCDFontManager manager;
        QVERIFY(!manager.getConvertSize());
        QVERIFY(!manager.getIsAbsoluteSize());
        QCOMPARE(manager.getFontSize(), 0.0f);
    }

    // Runs at 10 and 14 points (DejaVu Sans and DejaVu Sans Bold).
    void armedConversionChangesOnlySizes_data()
    {
        QTest::addColumn<bool>("absolute");
        QTest::addColumn<float>("size");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("step +1") << false << 1.0f << QStringList{"DejaVuSans 11", "DejaVuSans-Bold 15"};
        QTest::newRow("step -1") << false << -1.0f << QStringList{"DejaVuSans 9", "DejaVuSans-Bold 13"};
        QTest::newRow("absolute 24") << true << 24.0f << QStringList{"DejaVuSans 24", "DejaVuSans-Bold 24"};
        QTest::newRow("absolute 7.5") << true << 7.5f << QStringList{"DejaVuSans 7.5", "DejaVuSans-Bold 7.5"};
        // Steps stop at 3 points.
        QTest::newRow("step -8") << false << -8.0f << QStringList{"DejaVuSans 3", "DejaVuSans-Bold 6"};
        // The floor is applied to each run by itself: -20 takes 10 to -10 and 14 to -6, so both
        // end at 3, while -8 above takes 10 to 2, raised to 3, and leaves 14 at 6.
        QTest::newRow("step -20") << false << -20.0f << QStringList{"DejaVuSans 3", "DejaVuSans-Bold 3"};
        // A size of 0 or less is no size: the fonts stay.
        QTest::newRow("absolute 0") << true << 0.0f << QStringList{"DejaVuSans 10", "DejaVuSans-Bold 14"};
        QTest::newRow("absolute -5") << true << -5.0f << QStringList{"DejaVuSans 10", "DejaVuSans-Bold 14"};
    }
    void armedConversionChangesOnlySizes()
    {
        QFETCH(bool, absolute);
        QFETCH(float, size);
        QFETCH(QStringList, expected);
        CCDFontManager manager;
        // A pending panel change is ignored while the size conversion is armed.
        sw::FontManager::PanelChange family;
        // If this family were applied, the runs would read DejaVuSerif instead of DejaVuSans, as
        // they do in disarmedItIsThePlatformsConversion.
        family.family = QStringLiteral("DejaVu Serif");
        manager.setPanelChange(family);
        manager.setConvertSize(true, absolute);
        manager.setFontSize(size);
        sw::AttributedString text = sw::test::textInTwoFonts();
        manager.convertFonts(text, {0, text.length()});
        QCOMPARE(sw::test::fontRuns(text), expected);
    }

    void stepsKeepFontsBelowTheFloor_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("expected");
        // A font already below 3 points is not raised to the floor by a step down: 2 - 1 = 1 is
        // too small, and 3 would make the text grow, so it stays at 2.
        QTest::newRow("2 down stays 2") << 2.0 << -1.0 << 2.0;
        // A step up may end below the floor: 2 + 0.5 = 2.5 is kept as it is.
        QTest::newRow("2 up by half") << 2.0 << 0.5 << 2.5;
        QTest::newRow("3.5 down stops at 3") << 3.5 << -1.0 << 3.0;
        QTest::newRow("0 up by 1") << 0.0 << 1.0 << 1.0;
    }
    void stepsKeepFontsBelowTheFloor()
    {
        QFETCH(double, size);
        QFETCH(double, step);
        QFETCH(double, expected);
        QCOMPARE(CCDFontManager::steppedSize(size, step), expected);
    }

    void disarmedItIsThePlatformsConversion()
    {
        CCDFontManager manager;
        // A size and the absolute flag are set, but the first argument below leaves the conversion
        // disarmed. Neither may show in the result: the sizes stay 10 and 14, only the family
        // changes, and the bold run stays bold.
        manager.setFontSize(30);
        manager.setConvertSize(false, true);
        sw::FontManager::PanelChange family;
        family.family = QStringLiteral("DejaVu Serif");
        manager.setPanelChange(family);
        sw::AttributedString text = sw::test::textInTwoFonts();
        manager.convertFonts(text, {0, text.length()});
        QCOMPARE(sw::test::fontRuns(text), (QStringList{"DejaVuSerif 10", "DejaVuSerif-Bold 14"}));
    }

    void selectionReportsItsSize()
    {
        CCDFontManager manager;
        QList<double> reported;
        // The listener appends instead of storing the last value, so the comparison below also
        // proves that one selection gives exactly one report.
        manager.setFontSizeListener([&reported](double size) { reported.append(size); });
        const Font font(QStringLiteral("DejaVuSerif"), 17);
        manager.setSelectedFont(font, true);
        QCOMPARE(reported, QList<double>{17});
        QCOMPARE(manager.selectedFont(), font);
        QVERIFY(manager.isMultiple());
    }

    void installMakesTheSharedManager()
    {
        // Holds only while no earlier test has left its manager behind, which cleanup() sees to.
        QVERIFY(!CCDFontManager::shared());
        CCDFontManager::install();
        CCDFontManager* shared = CCDFontManager::shared();
        QVERIFY(shared);
        // The cast gives both sides the same pointer type; what is compared is identity, so a
        // second manager of the right class would not pass.
        QCOMPARE(static_cast<sw::FontManager*>(shared), &sw::FontManager::sharedFontManager());
    }
};

SW_TEST(TestCCDFontManager)
#include "tst_ccdfontmanager.moc"
