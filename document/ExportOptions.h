#pragma once
// The export options in the user defaults: "FTExportOptions" shared by PDF and
// TIFF, "FTExportJPEGOptions" for JPEG. Values read back are kept inside what
// the renderer can make; the options window's limits are numbers in the
// user's unit. Main thread only.

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace sw::ExportOptions {

// The export type names: the platform's pasteboard names and "JPEGImage".
inline const QString kPDFType = QStringLiteral("NSPDFPboardType");
inline const QString kTIFFType = QStringLiteral("NSTIFFPboardType");
inline const QString kJPEGType = QStringLiteral("JPEGImage");

inline const QString kOptionsKey = QStringLiteral("FTExportOptions");
inline const QString kJPEGOptionsKey = QStringLiteral("FTExportJPEGOptions");
inline const QString kBleedsSize = QStringLiteral("BleedsSize");
inline const QString kPrintCutMarks = QStringLiteral("PrintCutMarks");
inline const QString kUseBleeds = QStringLiteral("UseBleeds");
inline const QString kResolution = QStringLiteral("Resolution");
inline const QString kCompressionFactor = QStringLiteral("CompressionFactor");

// A resolution of 0 (or none) means this.
constexpr int kDefaultResolution = 600;
constexpr int kMinResolution = 72;
constexpr int kMaxResolution = 2400;
// Cut marks stop this far from the trim corner, so a bleed must be wider to hold them.
constexpr double kCutMarkGap = 4.5;

struct Settings
{
    double bleedsSize = 0; // points, as stored
    bool printCutMarks = false;
    bool useBleeds = false;
    int resolution = kDefaultResolution;
    double compressionFactor = 7.0; // 0 to 10

    // The bleed the renderer is given: the stored one when bleeds are on.
    double bleed() const { return useBleeds ? bleedsSize : 0.0; }
};

// The dictionary key of an export type (JPEG's, else the shared one).
QString keyForType(const QString& type);
QVariantMap defaultsForKey(const QString& key);
// Stores the default dictionaries that are absent; true when one was written.
bool writeDefaultsIfAbsent();
// What the options of the type say: the defaults' dictionary when there is
// one, else the values of a document that is not exporting. The resolution
// is 600 when 0 or absent, the compression 0-10, the bleed within 0-72 points.
Settings settingsForType(const QString& type);
// Not exporting: no bleed, no cut marks, 600 dpi, compression 7.
Settings notExporting();
void store(const QString& type, const Settings& settings);

// An export's file name and its format kept together, as a save panel keeps them.
struct NamedExport
{
    QString path;
    QString type;
};
// The extensions of an export type, the usual one first; none for another type.
QStringList extensionsForType(const QString& type);
// The export type an extension names (any case); empty for none.
QString typeForExtension(const QString& extension);
// A name ending in an export extension is written in that format, whatever the
// pop-up chose; any other name gets the chosen format's extension.
NamedExport nameWithType(const QString& path, const QString& type);
// Why nothing can be written at the path for its folder ("The folder “…” does not exist."), naming
// that folder and nothing else; empty when the folder is there. A path ending in "/" names a folder.
QString folderRefusal(const QString& path);

// The bleed field's limits in a measurement unit (0 mm, 1 in, 2 pt).
struct UnitLimits
{
    double increment = 1.0;
    double minimum = 0.001;
    double maximum = 72.0;
};
// False for a unit without limits (they stay as they are).
bool limitsForUnit(int unit, UnitLimits* limits);

} // namespace sw::ExportOptions
