// The application preferences: defaults stored at creation (the unit from the
// locale), the resolution slider mapping, and the Preferences window driven
// offscreen, every control storing at once. Typed numbers follow the locale:
// SW_TEST_ALSO_UNDER_GERMAN_LOCALE.
#include "TestSupport.h"
#include "foundation/CCDMainPropertiesController.h"
#include "foundation/ui/CCDMainPropertiesWindow.h"
#include "platform/Defaults.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>

using Properties = CCDMainPropertiesController;

namespace {
// Asked for anew on each use: init() resets the shared defaults, so a reference kept from one test
// to the next would outlive its object.
sw::Defaults& defaults()
{
    return sw::Defaults::standard();
}
} // namespace

// Each test begins with nothing stored and no controller or window. The controller reads the store
// when it is created, so a test puts its values into defaults() before its first call of
// properties() or openWindow().
class TestPreferences : public QObject
{
    Q_OBJECT
    int m_validations = 0;
    // Copies the default locale when the test object is built, before a test changes it, so that
    // cleanup() can put it back.
    const QLocale m_systemLocale;

    // install() comes before showWindow() on each call because cleanup() clears the window hooks
    // between tests.
    CCDMainPropertiesWindow* openWindow()
    {
        CCDMainPropertiesWindow::install();
        Properties::properties().showWindow();
        return CCDMainPropertiesWindow::sharedWindow();
    }
    // A name that is not found ends the whole run through qFatal, so callers use the result
    // without a null check.
    template <class Widget> static Widget* control(QWidget* window, const char* name)
    {
        auto* widget = window->findChild<Widget*>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    // Selecting all first makes the typed text replace the old number, and Return commits it. The
    // numbers typed here have no separators, so they read the same in either locale.
    static void typeResolution(QWidget* window, const QString& text)
    {
        auto* field = control<QLineEdit>(window, "_printResolutionTextField");
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

private slots:
    void init()
    {
        // The window goes before the controller whose values it shows. The file is removed as well
        // as the shared object reset; otherwise new defaults could load what the previous test
        // stored.
        CCDMainPropertiesWindow::deleteShared();
        Properties::resetShared();
        sw::Defaults::resetShared();
        QFile::remove(sw::Defaults::standardPath());
        m_validations = 0;
        Properties::setValidateDocumentsView([this] { ++m_validations; });
    }
    void cleanup()
    {
        CCDMainPropertiesWindow::deleteShared();
        Properties::resetShared();
        // The callback holds this test object, so it is replaced by an empty one rather than left
        // for later use.
        Properties::setValidateDocumentsView({});
        Properties::setWindowHooks({});
        QLocale::setDefault(m_systemLocale);
    }

    void defaultsStoredAtCreation_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("units");
        // The unit tags are 0 for millimetres, 1 for inches and 2 for points. Britain gets 0,
        // although QLocale counts it among the imperial systems.
        QTest::newRow("United States") << "en_US" << 1;
        QTest::newRow("Germany") << "de_DE" << 0;
        QTest::newRow("United Kingdom") << "en_GB" << 0;
    }
    void defaultsStoredAtCreation()
    {
        QFETCH(QString, locale);
        QFETCH(int, units);
        // Must precede the first properties() call, since the unit is chosen from the locale when
        // the controller is created.
        QLocale::setDefault(QLocale(locale));
        const Properties& properties = Properties::properties();
        const QVariantMap expected{{"FTAutoFill", true},         {"FTSnap", true},
                                   {"FTVectorPrinting", true},   {"FTIgnorePrinterPageSize", false},
                                   {"FTAssistantStart", true},   {"FTShowForegroundObjects", false},
                                   {"FTOrderFirstName", 0},      {"FTMeasurementUnits", units},
                                   {"FTPrintResolution", 300.0}, {"FTAppleScriptImport", false}};
        // hasStoredValue() shows that the value was written, not just answered as a fallback. Both
        // sides are compared as text, so the stored type does not matter: 300.0 gives "300" and
        // true gives "true".
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            QVERIFY2(defaults().hasStoredValue(it.key()), qPrintable(it.key()));
            QCOMPARE(defaults().objectForKey(it.key()).toString(), it.value().toString());
        }
        QCOMPARE(properties.measurementUnits(), units);
        QVERIFY(properties.snap() && properties.autofill() && properties.vectorPrinting());
        QVERIFY(properties.assistantStart() && !properties.showForegroundObjects() &&
                !properties.autoPageSize());
        QCOMPARE(properties.printResolution(), 300.0);
        QVERIFY(!properties.appleScriptImport());
    }

    void storedValuesAreKept()
    {
        defaults().setBool(false, "FTSnap");
        defaults().setInteger(2, "FTMeasurementUnits");
        defaults().setFloat(450, "FTPrintResolution");
        // The text "YES" counts as true when the controller reads it.
        defaults().setObject("YES", "FTAppleScriptImport");
        const Properties& properties = Properties::properties();
        QVERIFY(!properties.snap());
        QCOMPARE(defaults().boolForKey("FTSnap"), false);
        QCOMPARE(properties.measurementUnits(), 2);
        QCOMPARE(properties.printResolution(), 450.0);
        QVERIFY(properties.appleScriptImport());
    }

    void unitsFromSystemSetting_data()
    {
        QTest::addColumn<QVariant>("setting"); // invalid: not set
        QTest::addColumn<int>("units");
        QTest::newRow("centimeters in lower case") << QVariant("centimeters") << 0;
        QTest::newRow("Centimeters") << QVariant("Centimeters") << 0;
        QTest::newRow("INCHES") << QVariant("INCHES") << 1;
        // Points in the system setting gives 1, the tag for inches, not the 2 that stands for
        // points in the stored preference. In these rows only centimetres, in either spelling,
        // give 0.
        QTest::newRow("Points") << QVariant("Points") << 1;
        QTest::newRow("not set") << QVariant() << 1;
    }
    void unitsFromSystemSetting()
    {
        QFETCH(QVariant, setting);
        QFETCH(int, units);
        // An unset setting is passed as nullopt, which keeps it distinct from a setting that holds
        // an empty text.
        const std::optional<QString> value =
            setting.isValid() ? std::optional(setting.toString()) : std::nullopt;
        QCOMPARE(Properties::measurementUnitsForSystemSetting(value), units);
    }

    void sliderMapping_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<double>("resolution");
        QTest::newRow("0") << 0 << 150.0;
        QTest::newRow("1") << 1 << 300.0;
        QTest::newRow("2") << 2 << 600.0;
        // A position off the scale gives 300, the value stored by default; it is not clamped to
        // the 600 of the last position.
        QTest::newRow("out of range") << 5 << 300.0;
    }
    void sliderMapping()
    {
        QFETCH(int, position);
        QFETCH(double, resolution);
        QCOMPARE(Properties::resolutionForSliderPosition(position), resolution);
    }

    void resolutionShownOnTheSlider_data()
    {
        QTest::addColumn<double>("resolution");
        QTest::addColumn<int>("formula");
        QTest::addColumn<int>("slider");
        // The formula column fits whole steps of 150, less one: 450 gives 3 - 1 = 2, 299 gives 1 -
        // 1 = 0 and 100 gives 0 - 1 = -1. The slider has only positions 0 to 2, so it shows 3 as 2
        // and -1 as 0.
        QTest::newRow("600 lies beyond the slider") << 600.0 << 3 << 2;
        QTest::newRow("450") << 450.0 << 2 << 2;
        QTest::newRow("300") << 300.0 << 1 << 1;
        QTest::newRow("299") << 299.0 << 0 << 0;
        QTest::newRow("100") << 100.0 << -1 << 0;
    }
    void resolutionShownOnTheSlider()
    {
        QFETCH(double, resolution);
        QFETCH(int, formula);
        QFETCH(int, slider);
        QCOMPARE(Properties::sliderPositionForResolution(resolution), formula);
        defaults().setFloat(float(resolution), "FTPrintResolution");
        QWidget* window = openWindow();
        QCOMPARE(control<QSlider>(window, "_printResolutionSlider")->value(), slider);
        // Parsed with the current locale, as the field's text is written for it.
        QCOMPARE(QLocale().toDouble(control<QLineEdit>(window, "_printResolutionTextField")->text()),
                 resolution);
        // The slider's position is coarser than the value: 450 sits at position 2, which stands
        // for 600, and 100 at position 0, which stands for 150. Setting the slider while showing
        // must not write those back.
        QCOMPARE(Properties::properties().printResolution(), resolution); // showing changes nothing
    }

    void windowShowsTheValues()
    {
        defaults().setBool(false, "FTSnap");
        defaults().setInteger(1, "FTOrderFirstName");
        defaults().setInteger(0, "FTMeasurementUnits");
        QWidget* window = openWindow();
        QVERIFY(window && window->isVisible());
        QCOMPARE(control<QTabWidget>(window, "_tabView")->count(), 3);
        QVERIFY(!control<QCheckBox>(window, "_snapCheck")->isChecked());
        QVERIFY(control<QCheckBox>(window, "_autofillCheck")->isChecked());
        // This box means the opposite of its key: ticked is bitmap printing. FTVectorPrinting is
        // true by default, so the box starts unticked.
        QVERIFY2(!control<QCheckBox>(window, "_vectorPrintingCheck")->isChecked(),
                 "vector printing: box unticked");
        QVERIFY(control<QRadioButton>(window, "_orderFirstNameRow1")->isChecked());
        QVERIFY(control<QRadioButton>(window, "_unitsMillimeters")->isChecked());
        // Filling in the controls must not count as a change that makes the documents redraw.
        QCOMPARE(m_validations, 0);
    }

    void checkBoxesStoreAtOnce_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("inverted");
        QTest::newRow("autofill") << "_autofillCheck"
                                  << "FTAutoFill" << false;
        QTest::newRow("snap") << "_snapCheck"
                              << "FTSnap" << false;
        QTest::newRow("bitmap printing") << "_vectorPrintingCheck"
                                         << "FTVectorPrinting" << true;
        QTest::newRow("printer page size") << "_autoPageSizeCheck"
                                           << "FTIgnorePrinterPageSize" << false;
        QTest::newRow("assistant") << "_assistantStartCheck"
                                   << "FTAssistantStart" << false;
        QTest::newRow("foreground") << "_showForegroundObjects"
                                    << "FTShowForegroundObjects" << false;
        QTest::newRow("music library") << "_appleScriptBtn"
                                       << "FTAppleScriptImport" << false;
    }
    void checkBoxesStoreAtOnce()
    {
        QFETCH(QString, box);
        QFETCH(QString, key);
        QFETCH(bool, inverted);
        QWidget* window = openWindow();
        auto* check = control<QCheckBox>(window, qPrintable(box));
        // Two clicks take the box through both states, whatever it started with. Comparing with !=
        // inverted flips the expectation for the bitmap box: ticked there must store false.
        for (int i = 0; i < 2; ++i) {
            check->click();
            QCOMPARE(defaults().boolForKey(key), check->isChecked() != inverted);
        }
        // The controller's own value has to agree with the store, not just the store with the box.
        QCOMPARE(Properties::properties().vectorPrinting(), defaults().boolForKey("FTVectorPrinting"));
    }

    void unitsAndNameOrder()
    {
        QWidget* window = openWindow();
        control<QRadioButton>(window, "_unitsPoints")->click();
        QCOMPARE(defaults().integerForKey("FTMeasurementUnits"), 2);
        QCOMPARE(Properties::properties().measurementUnits(), 2);
        // The documents show each new unit at once, not when the window closes.
        QCOMPARE(m_validations, 1);
        control<QRadioButton>(window, "_unitsInches")->click();
        QCOMPARE(Properties::properties().measurementUnits(), 1);
        QCOMPARE(m_validations, 2);
        control<QRadioButton>(window, "_orderFirstNameRow1")->click();
        QCOMPARE(defaults().integerForKey("FTOrderFirstName"), 1);
        // The name order goes through the same callback as the units, hence a third call.
        QCOMPARE(m_validations, 3);
    }

    void unknownUnitTagKeepsTheUnit()
    {
        defaults().setInteger(2, "FTMeasurementUnits");
        // 7 is none of the tags 0 to 2, so the setter leaves both the controller's value and the
        // stored one as they were.
        Properties::properties().setMeasurementUnits(7);
        QCOMPARE(Properties::properties().measurementUnits(), 2);
        QCOMPARE(defaults().integerForKey("FTMeasurementUnits"), 2);
    }

    void resolutionSliderAndField()
    {
        QWidget* window = openWindow();
        auto* slider = control<QSlider>(window, "_printResolutionSlider");
        auto* field = control<QLineEdit>(window, "_printResolutionTextField");
        // The slider opens at 1 for the default 300, so 0 is a real change; QSlider emits no
        // valueChanged when set to the value it already has.
        slider->setValue(0);
        QCOMPARE(defaults().doubleForKey("FTPrintResolution"), 150.0);
        QCOMPARE(QLocale().toDouble(field->text()), 150.0);
        slider->setValue(2);
        QCOMPARE(Properties::properties().printResolution(), 600.0);

        // A typed number may lie beyond the slider: 1000 gives 6 - 1 = 5, shown as 2. The slider's
        // move must not store its own 600 over the 1000.
        typeResolution(window, "1000");
        QCOMPARE(defaults().doubleForKey("FTPrintResolution"), 1000.0);
        QCOMPARE(Properties::properties().printResolution(), 1000.0);
        QCOMPARE(slider->value(), 2);
        // 200 gives 1 - 1 = 0, so the slider goes to the position for 150 while the value stays
        // 200.
        typeResolution(window, "200");
        QCOMPARE(Properties::properties().printResolution(), 200.0);
        QCOMPARE(slider->value(), 0);

        // Text that is no number changes nothing, and the field goes back to the last value
        // accepted.
        typeResolution(window, "lots");
        QCOMPARE(Properties::properties().printResolution(), 200.0);
        QCOMPARE(QLocale().toDouble(field->text()), 200.0);
    }

    void showAndClose()
    {
        CCDMainPropertiesWindow* window = openWindow();
        auto* box = control<QCheckBox>(window, "_appleScriptBtn");
        QVERIFY(!box->isChecked());
        // Changed behind the open window's back. The second showWindow() has to bring the same
        // window up to date, not build another.
        Properties::properties().appleScriptCheck(true); // from the music-library sheet
        Properties::properties().showWindow();
        QCOMPARE(CCDMainPropertiesWindow::sharedWindow(), window);
        QVERIFY(box->isChecked());
        Properties::properties().close();
        QVERIFY(!window->isVisible());
        // Closing validates the documents once, even though no control was touched.
        QCOMPARE(m_validations, 1);
        window->show();
        // Closing from the window's side must end in the same single validation as the
        // controller's close(), taking the count from 1 to 2.
        window->reject(); // the window's own close
        QVERIFY(!window->isVisible());
        QCOMPARE(m_validations, 2);
    }
};

SW_TEST(TestPreferences)
#include "tst_preferences.moc"
