#pragma once
// The process-wide environment: folder locations, settings with their defaults,
// temporary copies of referenced pictures, measurement-unit strings, cursors,
// printer calibration, links to the maker's pages, import progress and stop
// flags, the optional image-filter plug-in, and the text-tag table.
// Everything except the import counters and flags is main-thread only.

#include "foundation/CDDString.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class CCDPaperFormat;
class ITintwell;
class QCursor;
class QPluginLoader;
class QPointF;
namespace sw {
class AttributedString;
class Font;
class PaperFormatCatalogue;
} // namespace sw

class CAEnvironment
{
public:
    // ---- the shared object ---------------------------------------------------
    static CAEnvironment& sharedEnvironment();
    // Drops the shared object and the plug-in it loaded (tests).
    static void resetShared();
    ~CAEnvironment();

    // The paper size of the default printer at creation, in points; A4 or US
    // Letter by the locale's measurement system when there is no printer.
    QSizeF defSize() const { return m_defSize; }
    QSizeF defaultPageSize() const { return m_defSize; }
    // The printing layer installs the printer query before the shared object is
    // made; none means "no printer".
    using PaperSizeSource = std::function<std::optional<QSizeF>()>;
    static void setDefaultPaperSizeSource(PaperSizeSource source);
    static QSizeF localePaperSize();

    bool isFirstLaunch() const { return m_firstLaunch; }
    void setFirstLaunch(bool on) { m_firstLaunch = on; }

    // ---- import progress and stop flags (any thread) -----------------------------
    unsigned currentImportRecordIndex() const { return m_currImportRecordIndex.load(); }
    void setCurrentImportRecordIndex(unsigned index) { m_currImportRecordIndex.store(index); }
    unsigned importRecordCount() const { return m_importRecordCount.load(); }
    void setImportRecordCount(unsigned count) { m_importRecordCount.store(count); }
    bool isTerminateScriptExecutionFlag() const { return m_terminateScriptExecutionFlag.load(); }
    // Clearing either flag also sets both counters to 0.
    void setTerminateScriptExecutionFlag(bool on);
    bool isTerminateLightScribePrintingFlag() const { return m_terminateLightScribePrintingFlag.load(); }
    void setTerminateLightScribePrintingFlag(bool on);

    // ---- the image-filter plug-in -------------------------------------------------
    // Tintwell.so in the first plug-in folder that holds it (the first folder's
    // path when none does). Only the installation's folders are searched.
    QString plugInTWFPath() const;
    // A new instance of the plug-in at plugInTWFPath(); null when there is none,
    // it may not be loaded, or its root object is no ITintwell.
    ITintwell* createTWFPlugInInstance();
    // The shared object's instance: made by the first call that succeeds and
    // kept; every call tries again while there is none.
    static ITintwell* sharedTWFInstance();
    // The plug-in's "CFBundleVersion" from its metadata, without loading it; ""
    // when there is no plug-in or no version.
    QString plugInTWFBundleVersion() const;
    int plugInTWFVersionMajor() const { return 0; }
    int plugInTWFVersionMinor() const { return 0; }

    // ---- folders -------------------------------------------------------------------
    // The roots every folder is made from. Tests replace them so that nothing
    // installed on the machine is read.
    struct Roots
    {
        QString userLibrary;       // the user's content library
        QString machineLibrary;    // the machine-wide content library
        QString bundleLibrary;     // the shared library unless "FTSharedContentLibraryPath" says otherwise
        QString resources;         // the installed resources
        QString generators;        // generated pictures of the maker's picture product
        QStringList plugInFolders; // the installation's native plug-in folders, in search order
    };
    static Roots roots();
    static void setRoots(const Roots& roots);
    static void resetRoots();

    // The shared content library; the folders below are inside it, and empty
    // when it is not set.
    static QString sharedContentLibraryPath();
    static QString clipArtPath();
    static QString thumbClipArtPath();
    static QString basicShapePath();
    static QString maskPath();
    static QString thumbMaskPath();
    static QString collagesPath();
    static QString templatePath();
    static QString clipArtIndexPath();           // the keyword index of the clip art
    static QString clipArtCategoriesIndexPath(); // the folder of the category indexes
    // The user's own content ("My Templates" inside it holds the user's templates).
    static QString userContentLibraryPath();
    // The collages the user saves, listed after the shared ones: an installed
    // library is not the user's to write.
    static QString userCollagesPath();
    // The machine-wide content library (the shared "My Templates" inside it).
    static QString contentLibraryPath();
    static QString picturePath();
    static QString postArtPath();
    static QString backgroundsPath();
    static QString generatorsPath();
    // A folder name, not a path.
    static QString localizedPath();
    static QString systemTempPath();
    // The process's private temporary folder (see TempCopies).
    static QString tempPath();

    // ---- settings (user defaults) --------------------------------------------------
    // "FTMeasurementUnits"; 0 (millimetres) when not stored. The preferences
    // object stores it at its creation.
    static int measurementUnits();
    // "DefaultCountry"; "us", which is then stored, when not stored.
    static QString defaultCountry();
    static void setDefaultCountry(const QString& country);
    // "FTDefaultFont" (a keyed-archive font); the user font of size 10 when it is
    // not stored or cannot be read.
    static sw::Font defaultFont();
    // "FTDesignTab": 1 when not stored.
    static int openedDesignTab();
    static void setOpenedDesignTab(int tab);
    // "FTDesignPane": 1 when not stored; a stored 2 reads as 1.
    static int openedDesignPicturesPane();
    static void setOpenedDesignPicturesPane(int pane);
    // "FTDesignPaneHeight": 470 when not stored.
    static float openedDesignHeight();
    static void setOpenedDesignHeight(float height);
    // "FTColorPanelVisible", "FTFontPanelVisible", "FTPropertiesWindowVisible":
    // false when not stored; "FTDesignWindowVisible": true.
    static bool colorPanelVisible();
    static void setColorPanelVisible(bool visible);
    static bool fontPanelVisible();
    static void setFontPanelVisible(bool visible);
    static bool propertiesWindowVisible();
    static void setPropertiesWindowVisible(bool visible);
    static bool designWindowVisible();
    static void setDesignWindowVisible(bool visible);
    // "FTCatalogDesignItemId" ("design") and "FTDesignViewItemId" ("clipart"):
    // the panes a new window opens; the setters ignore a null string and write
    // the defaults to disk at once.
    static QString catalogDesignItemId();
    static void setCatalogDesignItemId(const QString& identifier);
    static QString designViewItemId();
    static void setDesignViewItemId(const QString& identifier);
    // "FTEncodingsKey": the encodings offered for text import, each the decimal
    // string of a platform encoding number ("-" a separator); the default list
    // (TextEncodings) is stored on first read.
    static QStringList getEncodingList();

    // ---- printer calibration ----------------------------------------------------
    // The print offset in points of a printer from "FTCalibrationDictionary":
    // (x * 2.85, y * -2.85) of its "x"/"y", or "xd"/"yd" for direct printing on a
    // disc tray; (0, 0) without an entry, a missing number reading as 0.
    static QPointF calibrationVectorForPrinter(const QString& printer, bool directPrinting);

    // ---- fixed values --------------------------------------------------------------
    static bool orderFirstLast() { return true; }
    static int getUnits() { return 1; }
    // Inches for papers up to US Letter height, else millimetres.
    static int defaultUnits();
    static QString defaultTemplate() { return QStringLiteral("Standard"); }
    static QString stringForMeasurementUnit(int unit);
    static QString getCountryCodeFromString(const QString&) { return QString(); }
    // The application's "CFBundleVersion".
    static QString bundleVersion();
    // The export type chosen last, for this process only.
    static int recentExportSaveType();
    static void setRecentExportSaveType(int type);

    // ---- temporary copies of referenced pictures ----------------------------------------
    // The long-standing entry points, over sw::TempCopies, which keys every copy
    // by its source; new code asks TempCopies directly.
    // Copies `file` into `folder` (created when missing) under its own name.
    static bool copyFilePathToPath(const QString& file, const QString& folder);
    // Whether the temporary folder holds a current copy of `file` afterwards (made
    // under a free name when there was none). Another source's copy of the same
    // name is left unchanged.
    static bool copyToTempPath(const QString& file);
    // Copies `file` into the temporary folder under the last component of
    // `tempFilePath`, unless that name is taken.
    static bool copyFilePathToTempFilePath(const QString& file, const QString& tempFilePath);
    // Deletes the copy the path names (a copy's name or path, or a source that
    // has a copy); true when there was none or it is deleted.
    static bool removeFilePathFromTempPath(const QString& path);
    // The temporary folder + the first of "name.ext", "name-1.ext", ... that does
    // not exist in `folder`.
    static QString nextTempFileGUIDForPath(const QString& fileName, const QString& folder);
    // Whether the temporary folder holds a copy of this source that is current.
    static bool isValidateTempFileGUID(const QString& sourcePath);
    // "si<base>-<counter>": a new name for encoded picture data.
    static QString tempFileGUID();

    // ---- paper format for a design element -------------------------------------------
    // The format to offer first: the given id (built-in, then custom); the
    // preferred id when it has a label of the type; the first recent format of
    // the media type with one; the first of the other ids with a label format for
    // the type; the fixed format of the media type (2 LightScribe, 3 Labelflash,
    // 1 disc tray); the catalogue's format for the type; its first format.
    static std::shared_ptr<const CCDPaperFormat>
    paperFormatWithDesignElementType(int designElementType, const QString& paperFormatID,
                                     const QStringList& otherIDs, const QString& prefferedPaperID,
                                     int mediaType);
    // The catalogue is borrowed; null removes it (then no format is chosen).
    static void setPaperFormatCatalogue(const sw::PaperFormatCatalogue* catalogue);
    static const sw::PaperFormatCatalogue* paperFormatCatalogue();
    // The paper chooser's recent format ids of a media type.
    using RecentPaperFormatsSource = std::function<QStringList(int mediaType)>;
    static void setRecentPaperFormatsSource(RecentPaperFormatsSource source);

    // ---- links to the maker's pages (Info.plist keys, opened on the desktop) ------------
    // Each answers whether a link was handed over; a missing or malformed value
    // opens nothing.
    static bool gotoHomePage();        // "FTHomePageURL"
    static bool gotoUsefulResources(); // "FTUsefulRecourcesURL"
    static bool gotoFacetforge();      // "FTVellumgateURL"
    // "FTCheckUpdateURL" with its conversions (%@ %d %@) filled in order by the
    // bundle version, 38 and the localization "en".
    static bool checkUpdates();
    // "FTFeedbackMailURL" + the bundle version + ")".
    static bool sendFeedBack();
    // "FTPaperMailURL" + "&body=" + a mail body describing the format; nothing
    // for a null format.
    static bool sendPaperFormat(const CCDPaperFormat* format);

    // ---- cursors -------------------------------------------------------------
    // 0-3 resize (horizontal, vertical, the two diagonals), 4 box, 5 separator,
    // 6 I-beam, 8 open hand, 9 closed hand, 10 text continue, 11 circle-text
    // continue, 12 cloud, 13 ban, 14 circle; 7 and every other kind the arrow.
    // The same object for a kind on every call.
    static const QCursor& cursorFromType(int kind);

    // ---- text-tag table ----------------------------------------------------
    // Ids: 1-5 file data, 6-10 picture data, 12-19 music data, 22 record number,
    // 23 group marker (read only), 24 all fields, 26 + n custom field n (n < 100).
    static constexpr int firstCustomTextTag = 26;
    static constexpr int customTextTagCount = 100;

    static QString formatSpecifierFromTextTagAttribute(int tag);
    // A two-character code (without the "#"); 0 when it is no code.
    static int textTagAttributeFromFormatSpecifier(const QString& code);
    static QString labelForTextTagAttribute(int tag);
    static QString keyForTextTagAttribute(int tag);
    static int textTagAttributeFromKey(const QString& key);
    // The label in blue, carrying "FTTextTag" with a CCTextTagAttribute of the
    // tag over its whole length: the token a format editor shows.
    static sw::AttributedString extendedLabelForTextTagAttribute(int tag);
    // A new string: the format followed by the tag's extended label (the label
    // alone for an empty format).
    static sw::AttributedString appendTextTagToFormatString(int tag, const sw::AttributedString& format);

    // The column names of the text-file import, which the custom tags stand for.
    // The import installs the source; without one there are no custom fields.
    using CustomFieldsSource = std::function<QStringList()>;
    static void setCustomFieldsSource(CustomFieldsSource source);
    static QStringList customFields();

private:
    CAEnvironment();

    QSizeF m_defSize;
    bool m_firstLaunch = false;
    std::atomic<unsigned> m_currImportRecordIndex{0};
    std::atomic<unsigned> m_importRecordCount{0};
    std::atomic<bool> m_terminateScriptExecutionFlag{false};
    std::atomic<bool> m_terminateLightScribePrintingFlag{false};
    std::unique_ptr<QPluginLoader> m_twfLoader;
    ITintwell* m_twfInstance = nullptr;
};

// Whether the data format holds the code of the tag (only file, picture and
// music codes are searched).
bool isFormatContainTextTag(const CDDString& format, int tag);
// The tags of the codes in a data format, in order.
QList<int> textTagArrayFromFormat(const CDDString& format);
