// The settings of CAEnvironment: one user default each, with its value when the
// key is not stored and, for a few, the default written back on first read.
#include "foundation/CAEnvironment.h"

#include "foundation/TextEncodings.h"
#include "platform/Defaults.h"
#include "platform/archive/KeyedArchive.h"
#include "platform/text/Font.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QPointF>

#include <cmath>

namespace {

sw::Defaults& defaults()
{
    return sw::Defaults::standard();
}

// Tells a stored false or 0 apart from a key that was never set, which the typed getters alone
// could not do.
bool stored(const char* key)
{
    return defaults().hasStoredValue(QString::fromLatin1(key));
}

bool boolOr(const char* key, bool fallback)
{
    return stored(key) ? defaults().boolForKey(QString::fromLatin1(key)) : fallback;
}

QString stringOr(const char* key, const QString& fallback)
{
    const QString value = defaults().stringForKey(QString::fromLatin1(key));
    // Null falls back, but a stored empty string counts as a choice and is returned.
    return stored(key) && !value.isNull() ? value : fallback;
}

// Identifiers of panes the user last chose; a null one is ignored and the
// choice is written at once.
void storeIdentifier(const char* key, const QString& identifier)
{
    if (identifier.isNull())
        return;
    defaults().setString(identifier, QString::fromLatin1(key));
    // Writes the choice out now instead of leaving it to a later synchronization.
    defaults().synchronize();
}

} // namespace

QString CAEnvironment::sharedContentLibraryPath()
{
    const QString chosen = defaults().stringForKey(QStringLiteral("FTSharedContentLibraryPath"));
    // An empty stored path counts as no choice and leads to the bundled library.
    if (!stored("FTSharedContentLibraryPath") || chosen.isEmpty())
        return roots().bundleLibrary;
    // canonicalFilePath resolves symbolic links but returns an empty string for a path that does
    // not exist. In that case the chosen path is returned merely tidied, so a folder that is
    // currently unavailable is not swapped for the bundled one.
    const QString resolved = QFileInfo(chosen).canonicalFilePath();
    return resolved.isEmpty() ? QDir::cleanPath(chosen) : resolved;
}

int CAEnvironment::measurementUnits()
{
    // The 0 applies only while the key is unset. CCDMainPropertiesController stores a value under
    // the same key when it is created, and from then on that value is returned here.
    return stored("FTMeasurementUnits") ? int(defaults().integerForKey(QStringLiteral("FTMeasurementUnits")))
                                        : 0;
}

QString CAEnvironment::defaultCountry()
{
    // The first read stores "us", so the default becomes an ordinary stored value for later
    // readers of the key.
    if (!stored("DefaultCountry"))
        defaults().setString(QStringLiteral("us"), QStringLiteral("DefaultCountry"));
    return defaults().stringForKey(QStringLiteral("DefaultCountry"));
}

void CAEnvironment::setDefaultCountry(const QString& country)
{
    defaults().setString(country, QStringLiteral("DefaultCountry"));
}

sw::Font CAEnvironment::defaultFont()
{
    // "FTDefaultFont" is keyed-archive data of a font.
    if (stored("FTDefaultFont")) {
        const std::optional<sw::Font> font =
            sw::KeyedArchive::decodeFont(defaults().dataForKey(QStringLiteral("FTDefaultFont")));
        // Data that does not decode, or decodes to an unusable font, falls through to the defaults
        // below and is left in the store.
        if (font && font->isValid())
            return *font;
    }
    // The application font supplies only the family; the size is fixed at 10. Helvetica steps in
    // if that family gives no valid font.
    const sw::Font user = sw::Font::fromFamily(QGuiApplication::font().family(), 10);
    return user.isValid() ? user : sw::Font(QStringLiteral("Helvetica"), 10);
}

int CAEnvironment::openedDesignTab()
{
    // Tab 1 is the answer until a tab has been stored.
    return stored("FTDesignTab") ? int(defaults().integerForKey(QStringLiteral("FTDesignTab"))) : 1;
}

void CAEnvironment::setOpenedDesignTab(int tab)
{
    defaults().setInteger(tab, QStringLiteral("FTDesignTab"));
}

int CAEnvironment::openedDesignPicturesPane()
{
    if (!stored("FTDesignPane"))
        return 1;
    // Pane 2 is gone; it opens the first.
    const int pane = int(defaults().integerForKey(QStringLiteral("FTDesignPane")));
    // The replacement happens on reading only: the stored 2 stays, and setOpenedDesignPicturesPane
    // accepts any number.
    return pane == 2 ? 1 : pane;
}

void CAEnvironment::setOpenedDesignPicturesPane(int pane)
{
    defaults().setInteger(pane, QStringLiteral("FTDesignPane"));
}

float CAEnvironment::openedDesignHeight()
{
    // 470 is the height used until one has been stored.
    return stored("FTDesignPaneHeight") ? defaults().floatForKey(QStringLiteral("FTDesignPaneHeight"))
                                        : 470.0f;
}

void CAEnvironment::setOpenedDesignHeight(float height)
{
    defaults().setFloat(height, QStringLiteral("FTDesignPaneHeight"));
}

bool CAEnvironment::colorPanelVisible()
{
    return boolOr("FTColorPanelVisible", false);
}

void CAEnvironment::setColorPanelVisible(bool visible)
{
    defaults().setBool(visible, QStringLiteral("FTColorPanelVisible"));
}

bool CAEnvironment::fontPanelVisible()
{
    return boolOr("FTFontPanelVisible", false);
}

void CAEnvironment::setFontPanelVisible(bool visible)
{
    defaults().setBool(visible, QStringLiteral("FTFontPanelVisible"));
}

bool CAEnvironment::propertiesWindowVisible()
{
    return boolOr("FTPropertiesWindowVisible", false);
}

void CAEnvironment::setPropertiesWindowVisible(bool visible)
{
    defaults().setBool(visible, QStringLiteral("FTPropertiesWindowVisible"));
}

bool CAEnvironment::designWindowVisible()
{
    // Unlike the colour, font and properties windows, this one counts as visible until the user's
    // choice is stored.
    return boolOr("FTDesignWindowVisible", true);
}

void CAEnvironment::setDesignWindowVisible(bool visible)
{
    defaults().setBool(visible, QStringLiteral("FTDesignWindowVisible"));
}

QString CAEnvironment::catalogDesignItemId()
{
    return stringOr("FTCatalogDesignItemId", QStringLiteral("design"));
}

void CAEnvironment::setCatalogDesignItemId(const QString& identifier)
{
    // Goes through storeIdentifier, so a null identifier leaves the previous choice in place.
    storeIdentifier("FTCatalogDesignItemId", identifier);
}

QString CAEnvironment::designViewItemId()
{
    return stringOr("FTDesignViewItemId", QStringLiteral("clipart"));
}

void CAEnvironment::setDesignViewItemId(const QString& identifier)
{
    storeIdentifier("FTDesignViewItemId", identifier);
}

QStringList CAEnvironment::getEncodingList()
{
    // Like the default country, the list is written back on first read; a list stored earlier is
    // not replaced.
    if (!stored("FTEncodingsKey"))
        defaults().setObject(sw::TextEncodings::defaultList(), QStringLiteral("FTEncodingsKey"));
    return defaults().stringArrayForKey(QStringLiteral("FTEncodingsKey"));
}

QPointF CAEnvironment::calibrationVectorForPrinter(const QString& printer, bool directPrinting)
{
    // The dictionary maps a printer name to its own small map. An unknown printer gives an empty
    // map, hence zero offsets and no shift.
    const QVariantMap entry =
        defaults().dictionaryForKey(QStringLiteral("FTCalibrationDictionary")).value(printer).toMap();
    // Each printer entry can hold two independent pairs, "xd" and "yd" for direct printing and "x"
    // and "y" otherwise. One does not stand in for the other.
    const QString xKey = directPrinting ? QStringLiteral("xd") : QStringLiteral("x");
    const QString yKey = directPrinting ? QStringLiteral("yd") : QStringLiteral("y");
    // Single precision, as the calibration sheet stores them; a stored value
    // that is no finite number would throw the page off the paper.
    const auto read = [&entry](const QString& key) {
        // An absent or non-numeric component reads as 0 without affecting the other one.
        const float value = entry.value(key).toFloat();
        return std::isfinite(value) ? value : 0.0f;
    };
    const float x = read(xKey);
    const float y = read(yKey);
    // Both components are scaled by 2.85 and y changes sign, so a stored x of 2 and y of 1 give
    // (5.7, -2.85).
    return QPointF(x * 2.85f, y * -2.85f);
}
