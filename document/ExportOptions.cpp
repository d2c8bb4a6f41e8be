/*
 * Keeps the export settings in the application's defaults and works out the file name and type an
 * export ends up with. A type leads through its row in the format table to a defaults key, and the
 * settings are stored under that key as one dictionary. Values are checked when they are read
 * back, not when they are stored. With nothing stored the result is notExporting(), so
 * writeDefaultsIfAbsent() has to run first for the initial values to be seen.
 */
#include "document/ExportOptions.h"

#include "document/ExportFormats.h"
#include "platform/Defaults.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace sw::ExportOptions {

namespace {

// The widest bleed any unit offers: 1 inch.
constexpr double kMaxBleed = 72.0;

// NaN has to be caught here: it would pass through std::clamp unchanged, and turning it into an
// int is undefined.
double finiteOr(const QVariant& value, double fallback)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && std::isfinite(number) ? number : fallback;
}

} // namespace

QString keyForType(const QString& type)
{
    const ExportFormat* format = exportFormat(type);
    // PDF and TIFF rows name kOptionsKey too, so storing settings for one changes the other.
    return format ? format->optionsKey : kOptionsKey;
}

QVariantMap defaultsForKey(const QString& key)
{
    if (key == kJPEGOptionsKey)
        return {{kBleedsSize, 9.0},
                {kPrintCutMarks, false},
                {kUseBleeds, false},
                {kResolution, 150},
                {kCompressionFactor, 7.0}};
    return {{kBleedsSize, 9.0}, {kPrintCutMarks, false}, {kUseBleeds, true}, {kResolution, 600}};
}

bool writeDefaultsIfAbsent()
{
    Defaults& defaults = Defaults::standard();
    bool wrote = false;
    for (const QString& key : {kOptionsKey, kJPEGOptionsKey}) {
        // A dictionary already stored is left alone, even if it lacks some keys; settingsForType()
        // fills the gaps.
        if (defaults.hasStoredValue(key))
            continue;
        defaults.setObject(defaultsForKey(key), key);
        defaults.synchronize();
        wrote = true;
    }
    return wrote;
}

QStringList extensionsForType(const QString& type)
{
    const ExportFormat* format = exportFormat(type);
    return format ? format->extensions : QStringList();
}

QString typeForExtension(const QString& extension)
{
    const ExportFormat* format = exportFormatForExtension(extension);
    return format ? format->type : QString();
}

// An extension that names a format wins over the chosen type: "a.JPG" with the PDF type keeps its
// path and becomes a JPEG. Otherwise the type's first extension is added, not exchanged: for PDF,
// "Sleeve.v2" becomes "Sleeve.v2.pdf" and "Sleeve." becomes "Sleeve.pdf".
NamedExport nameWithType(const QString& path, const QString& type)
{
    const QStringList extensions = extensionsForType(type);
    if (extensions.isEmpty())
        return {path, type};
    const QString name = QFileInfo(path).fileName();
    if (name.isEmpty())
        return {path, type}; // a folder, not a file's name
    const qsizetype dot = name.lastIndexOf(u'.');
    // A leading dot starts a hidden file's name, not an extension.
    const QString typed = dot > 0 ? name.mid(dot + 1) : QString();
    const QString named = typeForExtension(typed);
    if (!named.isEmpty())
        return {path, named};
    return {path + (path.endsWith(u'.') ? QString() : QStringLiteral(".")) + extensions.first(), type};
}

// Empty means the folder is there; whether it can be written to is not tested.
QString folderRefusal(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    const QFileInfo info(folder);
    if (info.isDir())
        return {};
    if (info.exists())
        return QStringLiteral("“%1” is not a folder.").arg(folder);
    return QStringLiteral("The folder “%1” does not exist.").arg(folder);
}

Settings notExporting()
{
    return Settings();
}

Settings settingsForType(const QString& type)
{
    const Defaults& defaults = Defaults::standard();
    const QString key = keyForType(type);
    if (!defaults.hasStoredValue(key))
        return notExporting();
    const QVariantMap stored = defaults.dictionaryForKey(key);
    Settings settings;
    settings.bleedsSize = std::clamp(finiteOr(stored.value(kBleedsSize), 0.0), 0.0, kMaxBleed);
    settings.printCutMarks = stored.value(kPrintCutMarks).toBool();
    settings.useBleeds = stored.value(kUseBleeds).toBool();
    const double resolution = finiteOr(stored.value(kResolution), 0.0);
    // The cap comes before the cast so that the number fits an int: 0.5 gives the default, 300.7
    // gives 300 and 5e9 gives 1000000.
    settings.resolution = resolution >= 1 ? int(std::min(resolution, 1e6)) : kDefaultResolution;
    settings.compressionFactor = std::clamp(finiteOr(stored.value(kCompressionFactor), 7.0), 0.0, 10.0);
    return settings;
}

void store(const QString& type, const Settings& settings)
{
    Defaults& defaults = Defaults::standard();
    defaults.setObject(QVariantMap{{kBleedsSize, settings.bleedsSize},
                                   {kPrintCutMarks, settings.printCutMarks},
                                   {kUseBleeds, settings.useBleeds},
                                   {kResolution, settings.resolution},
                                   {kCompressionFactor, settings.compressionFactor}},
                       keyForType(type));
    defaults.synchronize();
}

// The last number of each row is one inch in its unit (25.4, 1 and 72), the same length as
// kMaxBleed. For any other unit *limits is left untouched.
bool limitsForUnit(int unit, UnitLimits* limits)
{
    switch (unit) {
    case 0:
        *limits = {1.0, 0.001, 25.4};
        return true;
    case 1:
        *limits = {0.125, 0.001, 1.0};
        return true;
    case 2:
        *limits = {1.0, 0.001, 72.0};
        return true;
    default:
        return false;
    }
}

} // namespace sw::ExportOptions
