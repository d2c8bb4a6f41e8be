/*
 * Builds the shared environment object on first use and derives folder paths, the default paper
 * size and the names of temporary copies. A printer query or folder roots installed through the
 * static setters live in function-local slots outside that object, so they survive resetShared().
 * Most folder getters take one root and append a fixed relative path, keeping an empty root empty.
 * The temporary-copy functions fix the process's random base number first and then hand the work
 * to sw::TempCopies. The printer query counts only if it is installed before the object is made,
 * because the constructor reads it once.
 */
#include "foundation/CAEnvironment.h"

#include "foundation/ConversionUtilities.h"

#include "foundation/TempCopies.h"
#include "platform/Log.h"
#include "platform/Resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPageSize>
#include <QPluginLoader>
#include <QRandomGenerator>
#include <QStandardPaths>

namespace {

std::unique_ptr<CAEnvironment>& sharedSlot()
{
    static std::unique_ptr<CAEnvironment> shared;
    return shared;
}

CAEnvironment::PaperSizeSource& paperSizeSource()
{
    static CAEnvironment::PaperSizeSource source;
    return source;
}

// An empty optional means the real roots are worked out; a stored value replaces all of them
// together, not field by field.
std::optional<CAEnvironment::Roots>& rootsOverride()
{
    static std::optional<CAEnvironment::Roots> roots;
    return roots;
}

// The number in the names tempFileGUID makes, drawn once per process: 1-999,
// or 1-99 when the name generator is the first to need it.
int g_baseRandomNumber = 0;
int g_currTempFileID = 0;
int g_recentExportSaveType = 0;

// The first caller's range decides the number for the whole process; later ranges are ignored.
// bounded(99) yields 0 to 98, so adding 1 gives 1 to 99 and leaves 0 free to mean "not drawn yet".
int baseRandomNumber(int range)
{
    if (g_baseRandomNumber == 0)
        g_baseRandomNumber = int(QRandomGenerator::global()->bounded(range)) + 1;
    return g_baseRandomNumber;
}

// Without the empty check, QDir would treat an empty base as the working directory and
// "ClipArt/Images" would become a relative path that might exist by chance.
QString join(const QString& base, const QString& relative)
{
    return base.isEmpty() ? QString() : QDir(base).filePath(relative);
}

} // namespace

// ---- the shared object ----------------------------------------------------------

CAEnvironment::CAEnvironment()
{
    const auto& source = paperSizeSource();
    const std::optional<QSizeF> printerPaper = source ? source() : std::nullopt;
    // A printer size with a zero or negative side counts as empty and falls back to the locale's
    // paper.
    m_defSize = printerPaper && !printerPaper->isEmpty() ? *printerPaper : localePaperSize();
    baseRandomNumber(999);
}

// Deleting a QPluginLoader does not unload its library, so this is done explicitly. Objects that
// came from the plug-in must not be used afterwards.
CAEnvironment::~CAEnvironment()
{
    if (m_twfLoader)
        m_twfLoader->unload();
}

CAEnvironment& CAEnvironment::sharedEnvironment()
{
    auto& shared = sharedSlot();
    if (!shared)
        shared.reset(new CAEnvironment);
    return *shared;
}

// References obtained earlier from sharedEnvironment() dangle after this; the next call there
// makes a new object and asks the paper source again.
void CAEnvironment::resetShared()
{
    sharedSlot().reset();
}

void CAEnvironment::setDefaultPaperSizeSource(PaperSizeSource source)
{
    paperSizeSource() = std::move(source);
}

QSizeF CAEnvironment::localePaperSize()
{
    // Only the US system selects Letter, 612 x 792 points; the UK's imperial system gets A4 like
    // the metric locales.
    const bool us = QLocale().measurementSystem() == QLocale::ImperialUSSystem;
    return QPageSize(us ? QPageSize::Letter : QPageSize::A4).size(QPageSize::Point);
}

void CAEnvironment::setTerminateScriptExecutionFlag(bool on)
{
    m_terminateScriptExecutionFlag.store(on);
    // Both stop flags share one pair of counters, so clearing either resets the progress figures,
    // while setting a flag leaves them readable.
    if (!on) {
        m_currImportRecordIndex.store(0);
        m_importRecordCount.store(0);
    }
}

void CAEnvironment::setTerminateLightScribePrintingFlag(bool on)
{
    // The flag and the counters are separate atomics: another thread can briefly see the cleared
    // flag together with the old counts.
    m_terminateLightScribePrintingFlag.store(on);
    if (!on) {
        m_currImportRecordIndex.store(0);
        m_importRecordCount.store(0);
    }
}

// ---- folders ----------------------------------------------------------------------

CAEnvironment::Roots CAEnvironment::roots()
{
    if (rootsOverride())
        return *rootsOverride();
    Roots roots;
    roots.userLibrary = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    roots.machineLibrary = QStringLiteral("/usr/local/share/Quoinmark Software/Sleevewright");
    roots.resources = sw::Resources::root();
    roots.bundleLibrary = join(roots.resources, QStringLiteral("BundleLibrary"));
    roots.generators = join(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                            QStringLiteral("Quoinmark Software/Pictorium"));
    roots.plugInFolders.append(QStringLiteral("/usr/local/lib/sleevewright/plugins"));
    // applicationDirPath() needs an application object, so without one only the fixed folder is
    // searched. A program in /opt/x/bin adds /opt/x/lib/sleevewright/plugins, as cleanPath folds
    // the "..".
    if (QCoreApplication::instance())
        roots.plugInFolders.append(QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                                   QStringLiteral("/../lib/sleevewright/plugins")));
    return roots;
}

// Takes effect at the next folder call, since the getters here ask roots() each time and cache
// nothing.
void CAEnvironment::setRoots(const Roots& roots)
{
    rootsOverride() = roots;
}

void CAEnvironment::resetRoots()
{
    rootsOverride().reset();
}

QString CAEnvironment::clipArtPath()
{
    return join(sharedContentLibraryPath(), QStringLiteral("ClipArt/Images"));
}

QString CAEnvironment::thumbClipArtPath()
{
    return join(sharedContentLibraryPath(), QStringLiteral("ClipArt/Thumbnails"));
}

QString CAEnvironment::basicShapePath()
{
    return join(sharedContentLibraryPath(), QStringLiteral("BasicShapes"));
}

QString CAEnvironment::maskPath()
{
    return join(sharedContentLibraryPath(), QStringLiteral("Masks/Images"));
}

QString CAEnvironment::thumbMaskPath()
{
    return join(sharedContentLibraryPath(), QStringLiteral("Masks/Thumbnails"));
}

QString CAEnvironment::collagesPath()
{
    return join(sharedContentLibraryPath(), QStringLiteral("Sleevewright/Collages"));
}

QString CAEnvironment::templatePath()
{
    return join(sharedContentLibraryPath(), QStringLiteral("Sleevewright/Templates"));
}

QString CAEnvironment::clipArtIndexPath()
{
    return join(sharedContentLibraryPath(), QStringLiteral("ClipArt/English.lproj/clipart.idx"));
}

QString CAEnvironment::clipArtCategoriesIndexPath()
{
    return join(sharedContentLibraryPath(), QStringLiteral("ClipArt/English.lproj/CategoriesIndex"));
}

QString CAEnvironment::userContentLibraryPath()
{
    return roots().userLibrary;
}

QString CAEnvironment::userCollagesPath()
{
    return join(userContentLibraryPath(), QStringLiteral("Collages"));
}

QString CAEnvironment::contentLibraryPath()
{
    return roots().machineLibrary;
}

QString CAEnvironment::picturePath()
{
    return join(roots().resources, QStringLiteral("Pictures"));
}

QString CAEnvironment::postArtPath()
{
    return join(roots().resources, QStringLiteral("PostArt"));
}

QString CAEnvironment::backgroundsPath()
{
    return join(roots().resources, QStringLiteral("Backgrounds"));
}

QString CAEnvironment::generatorsPath()
{
    return roots().generators;
}

QString CAEnvironment::localizedPath()
{
    return QStringLiteral("English.lproj");
}

QString CAEnvironment::systemTempPath()
{
    return QDir::tempPath();
}

QString CAEnvironment::tempPath()
{
    // Drawing here with 999 means tempFileGUID's smaller range applies only when it runs before
    // anything else has drawn the number.
    baseRandomNumber(999);
    return sw::TempCopies::folder();
}

// ---- fixed values ------------------------------------------------------------------

int CAEnvironment::defaultUnits()
{
    // Letter, 792 points high, gives 1 and A4, about 842, gives 0. The call creates the shared
    // object if there is none yet.
    return sharedEnvironment().defSize().height() <= 792.0 ? 1 : 0;
}

QString CAEnvironment::stringForMeasurementUnit(int unit)
{
    // The leading :: selects the free function; without it the name would resolve to this member.
    return ::stringForMeasurementUnit(unit).string();
}

int CAEnvironment::recentExportSaveType()
{
    return g_recentExportSaveType;
}

void CAEnvironment::setRecentExportSaveType(int type)
{
    g_recentExportSaveType = type;
}

// ---- temporary copies ----------------------------------------------------------------

bool CAEnvironment::copyFilePathToPath(const QString& file, const QString& folder)
{
    const QString name = QFileInfo(file).fileName();
    // A path ending in a slash has no file name and is refused before the folder is created.
    if (name.isEmpty() || !QDir().mkpath(folder))
        return false;
    // QFile::copy never overwrites, so a file of that name already in the folder makes this false.
    return QFile::copy(file, QDir(folder).filePath(name));
}

bool CAEnvironment::copyToTempPath(const QString& file)
{
    baseRandomNumber(999);
    return !sw::TempCopies::copyOf(file).isEmpty();
}

bool CAEnvironment::copyFilePathToTempFilePath(const QString& file, const QString& tempFilePath)
{
    baseRandomNumber(999);
    return sw::TempCopies::copyAs(file, tempFilePath);
}

bool CAEnvironment::removeFilePathFromTempPath(const QString& path)
{
    if (sw::TempCopies::remove(path))
        return true;
    SW_DEBUG_LOG() << QStringLiteral("can't remove '%1' from temp path").arg(path);
    return false;
}

QString CAEnvironment::nextTempFileGUIDForPath(const QString& fileName, const QString& folder)
{
    const QString name = sw::TempCopies::freeName(fileName, folder);
    const QString temp = tempPath();
    // Either part missing gives an empty result instead of the bare folder or a name relative to
    // the working directory.
    if (name.isEmpty() || temp.isEmpty())
        return QString();
    return QDir(temp).filePath(name);
}

bool CAEnvironment::isValidateTempFileGUID(const QString& sourcePath)
{
    return !sw::TempCopies::currentCopyOf(sourcePath).isEmpty();
}

QString CAEnvironment::tempFileGUID()
{
    // With a base of 42 the names run "si42-0", "si42-1" and so on; the counter belongs to the
    // process, so resetShared() does not restart it.
    const int base = baseRandomNumber(99);
    return QStringLiteral("si%1-%2").arg(base).arg(g_currTempFileID++);
}
