/*
 * Keeps the application's main preferences in memory and in the user defaults. Creating the shared
 * object first stores a default for each absent key, then loads the fields from the store, and
 * each action afterwards updates both the field and the store. Changes to units and name order,
 * and closing the window, also call a validator supplied from outside. The window itself is
 * reached only through hooks, so this code holds no user interface.
 */
#include "foundation/CCDMainPropertiesController.h"

#include "platform/Defaults.h"

#include <QLocale>

#include <cmath>
#include <memory>

namespace {

const QString kAutoFill = QStringLiteral("FTAutoFill");
const QString kSnap = QStringLiteral("FTSnap");
const QString kVectorPrinting = QStringLiteral("FTVectorPrinting");
const QString kIgnorePrinterPageSize = QStringLiteral("FTIgnorePrinterPageSize");
const QString kAssistantStart = QStringLiteral("FTAssistantStart");
const QString kShowForegroundObjects = QStringLiteral("FTShowForegroundObjects");
const QString kOrderFirstName = QStringLiteral("FTOrderFirstName");
// CAEnvironment::measurementUnits reads the same key, so the two must keep the same name and the
// same numbering.
const QString kMeasurementUnits = QStringLiteral("FTMeasurementUnits");
const QString kPrintResolution = QStringLiteral("FTPrintResolution");
const QString kAppleScriptImport = QStringLiteral("FTAppleScriptImport");

sw::Defaults& defaults()
{
    return sw::Defaults::standard();
}

// Holds the one shared object. It stays empty until properties() is first called and is empty
// again after resetShared().
std::unique_ptr<CCDMainPropertiesController>& sharedSlot()
{
    static std::unique_ptr<CCDMainPropertiesController> shared;
    return shared;
}

CCDMainPropertiesController::WindowHooks& windowHooks()
{
    static CCDMainPropertiesController::WindowHooks hooks;
    return hooks;
}

std::function<void()>& validator()
{
    static std::function<void()> validate;
    return validate;
}

// Leaves existing values alone, so creating the controller again does not undo the user's choices.
void storeWhenAbsent(const QString& key, const QVariant& value)
{
    if (!defaults().hasStoredValue(key))
        defaults().setObject(value, key);
}

} // namespace

// ---- lifecycle -------------------------------------------------------------------

CCDMainPropertiesController::CCDMainPropertiesController()
{
    // Defaults have to be stored before the loads below, which read the keys without any fallback
    // of their own.
    storeWhenAbsent(kAutoFill, true);
    storeWhenAbsent(kSnap, true);
    storeWhenAbsent(kVectorPrinting, true);
    storeWhenAbsent(kIgnorePrinterPageSize, false);
    storeWhenAbsent(kAssistantStart, true);
    storeWhenAbsent(kShowForegroundObjects, false);
    storeWhenAbsent(kOrderFirstName, 0);
    // The system's setting matters only while no unit is stored; a later change of locale does not
    // alter the preference.
    storeWhenAbsent(kMeasurementUnits, measurementUnitsForSystemSetting(systemMeasurementSetting()));
    storeWhenAbsent(kPrintResolution, 300.0);
    storeWhenAbsent(kAppleScriptImport, false);

    sw::Defaults& store = defaults();
    bAutoFill = store.boolForKey(kAutoFill);
    bSnap = store.boolForKey(kSnap);
    bVectorPrinting = store.boolForKey(kVectorPrinting);
    // The value is copied without inversion: true in bAutoPageSize is true under
    // FTIgnorePrinterPageSize.
    bAutoPageSize = store.boolForKey(kIgnorePrinterPageSize);
    bStartWithAssistant = store.boolForKey(kAssistantStart);
    bShowForegroundObjects = store.boolForKey(kShowForegroundObjects);
    // Holds a row number, not a flag, despite its prefix.
    bOrderFirstName = int(store.integerForKey(kOrderFirstName));
    m_measurementUnits = int(store.integerForKey(kMeasurementUnits));
    _dPrintResolution = store.floatForKey(kPrintResolution);
    _appleScriptImport = store.boolForKey(kAppleScriptImport);
}

CCDMainPropertiesController& CCDMainPropertiesController::properties()
{
    auto& shared = sharedSlot();
    // Created on first use, which is also when absent defaults get written.
    if (!shared)
        shared.reset(new CCDMainPropertiesController);
    return *shared;
}

void CCDMainPropertiesController::resetShared()
{
    // References obtained from properties() dangle after this. The next call builds a new object
    // and reads the store again.
    sharedSlot().reset();
}

// ---- values ------------------------------------------------------------------------

int CCDMainPropertiesController::measurementUnitsForSystemSetting(const std::optional<QString>& setting)
{
    // Only "Centimeters", in any letter case, gives 0. No setting at all, or any other text, gives
    // 1.
    if (setting && setting->compare(QLatin1String("Centimeters"), Qt::CaseInsensitive) == 0)
        return 0;
    return 1;
}

std::optional<QString> CCDMainPropertiesController::systemMeasurementSetting()
{
    // Only the US still measures in inches; British users work in metric.
    return QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QStringLiteral("Inches")
                                                                      : QStringLiteral("Centimeters");
}

double CCDMainPropertiesController::resolutionForSliderPosition(int position)
{
    // Positions 0, 1 and 2 stand for 150, 300 and 600; any other position also gives 300.
    switch (position) {
    case 0:
        return 150.0;
    case 2:
        return 600.0;
    default:
        return 300.0;
    }
}

int CCDMainPropertiesController::sliderPositionForResolution(double resolution)
{
    return int(std::trunc(resolution / 150.0)) - 1;
}

// ---- actions --------------------------------------------------------------------------

void CCDMainPropertiesController::storeBool(bool& field, bool value, const QString& key)
{
    // The field and the store change together, so code reading either one sees the same value.
    field = value;
    defaults().setBool(value, key);
}

void CCDMainPropertiesController::autofillCheck(bool on)
{
    storeBool(bAutoFill, on, kAutoFill);
}

void CCDMainPropertiesController::snapCheck(bool on)
{
    storeBool(bSnap, on, kSnap);
}

void CCDMainPropertiesController::vectorPrintingCheck(bool ticked)
{
    // The check box has the opposite sense of the setting: ticking it turns vector printing off.
    // With the default of true the matching box state is unticked.
    storeBool(bVectorPrinting, !ticked, kVectorPrinting);
}

void CCDMainPropertiesController::autoPageSizeCheck(bool on)
{
    storeBool(bAutoPageSize, on, kIgnorePrinterPageSize);
}

void CCDMainPropertiesController::assistantCheck(bool on)
{
    storeBool(bStartWithAssistant, on, kAssistantStart);
}

void CCDMainPropertiesController::showForegroundCheck(bool on)
{
    storeBool(bShowForegroundObjects, on, kShowForegroundObjects);
}

void CCDMainPropertiesController::appleScriptCheck(bool on)
{
    storeBool(_appleScriptImport, on, kAppleScriptImport);
}

void CCDMainPropertiesController::orderFirstNameCheck(int row)
{
    bOrderFirstName = row;
    defaults().setInteger(row, kOrderFirstName);
    // The order of names affects what documents show, so they are refreshed at once.
    validateDocumentsView();
}

void CCDMainPropertiesController::setMeasurementUnits(int tag)
{
    // A tag outside 0 to 2 leaves the unit unchanged, but the current unit is still stored again
    // and the documents refreshed.
    if (tag >= 0 && tag <= 2)
        m_measurementUnits = tag;
    defaults().setInteger(m_measurementUnits, kMeasurementUnits);
    // Shown at once, like every other preference: rulers and panels take the new unit now.
    validateDocumentsView();
}

double CCDMainPropertiesController::printResolutionSlider(int position)
{
    _dPrintResolution = resolutionForSliderPosition(position);
    defaults().setFloat(float(_dPrintResolution), kPrintResolution);
    // Returns the resolution that belongs to the position, so the caller can show it as a number.
    return _dPrintResolution;
}

int CCDMainPropertiesController::printResolutionTextField(double resolution)
{
    // The typed value is kept exactly as given, without a range check or rounding to one of the
    // slider's steps.
    _dPrintResolution = resolution;
    defaults().setFloat(float(_dPrintResolution), kPrintResolution);
    return sliderPositionForResolution(resolution);
}

// ---- the window -------------------------------------------------------------------------

void CCDMainPropertiesController::showWindow()
{
    // Without a hook the request does nothing.
    if (windowHooks().show)
        windowHooks().show(*this);
}

void CCDMainPropertiesController::close()
{
    if (windowHooks().close)
        windowHooks().close();
    // Runs even when no close hook is set, so documents pick up changes whose actions did not
    // refresh them.
    validateDocumentsView();
}

void CCDMainPropertiesController::setWindowHooks(WindowHooks hooks)
{
    windowHooks() = std::move(hooks);
}

void CCDMainPropertiesController::setValidateDocumentsView(std::function<void()> validate)
{
    validator() = std::move(validate);
}

void CCDMainPropertiesController::validateDocumentsView()
{
    // The callback is optional; until one is set, changes are stored without refreshing anything.
    if (validator())
        validator()();
}
