// The document's files: the root dictionary, the package and flat forms, the
// reader, the save commands and the defaults that steer them.
#include "document/CCDDocument.h"

#include "document/DocumentData.h"
#include "document/DocumentPackage.h"
#include "document/StoredPreviews.h"
#include "foundation/CAEnvironment.h"
#include "foundation/CDDArchive.h"
#include "foundation/EmbeddedImageCache.h"
#include "foundation/PictureLoader.h"
#include "foundation/PictureReference.h"
#include "foundation/SharedPictureFiles.h"
#include "kernel/catalogues/CCDPaperFormat.h"
#include "kernel/catalogues/CCDPaperFormats.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/Defaults.h"
#include "platform/Log.h"
#include "platform/PlistTree.h"
#include "platform/PropertyList.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/picture/Image.h"
#include "platform/picture/PictureKinds.h"
#include "platform/picture/PictureOutput.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <vector>

namespace {

// Root keys that serialize writes and readFromPath reads back; changing one cuts existing
// documents off from that setting.
constexpr char kCurrentPage[] = "Current Page Number";
constexpr char kShowMargins[] = "Show Margins";
constexpr char kShowBorders[] = "Show Object Borders";
// The spelling is part of the stored format and has to stay as it is.
constexpr char kPaperID[] = "Preffered Paper ID";
const QString kPages = QStringLiteral("Quiverbox Pages");
const QString kDocumentPreview = QStringLiteral("Document Preview");
// The same keys in the document's tree.
constexpr QByteArrayView kPagesKey("Quiverbox Pages");
constexpr QByteArrayView kDocumentPreviewKey("Document Preview");
// Keys of one entry in the preview list: the name of the PNG in the package, and the document type
// of the page it shows.
const QString kPreviewPath = QStringLiteral("Document Preview Path");
const QString kPreviewType = QStringLiteral("Document Type");

// User settings: the first makes writeFile choose the flat form over a package, the second decides
// whether a package gets previews.
const QString kSaveAsFile = QStringLiteral("FTSaveAsFile");
const QString kSavePreview = QStringLiteral("FTSaveDocumentPreview");
// Written by didSave after an ordinary save and read by lastRootDirectory, which gives the panels
// their starting folder.
const QString kLastRoot = QStringLiteral("FTLastRootDirectory");
const QString kNavLastRoot = QStringLiteral("NSNavLastRootDirectory");

// An empty result means the image could not be encoded; addPreviews then leaves that page without
// a preview.
QByteArray pngData(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The fastest deflate level (quality 80 maps to zlib level 1): previews over
    // photos encode in less than half the time at the same size, flat drawings
    // grow by about a fifth (some 2 KB a page).
    QImageWriter writer(&buffer, "png");
    writer.setQuality(80);
    return writer.write(image) ? bytes : QByteArray();
}

// PNGs of the preview images on worker threads, each as soon as its page is
// drawn; the destructor waits for the last.
class ParallelPngs
{
public:
    // The vector is borrowed. It must have its final size already and outlive this object, as the
    // tasks keep pointers to its elements.
    explicit ParallelPngs(std::vector<QByteArray>* pngs) : m_pngs(pngs)
    {
        // Leaves one core to the thread that draws the pages: 8 cores give 7 workers. A single
        // core would give 0, so at least one is kept.
        m_pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
    }
    ~ParallelPngs() { m_pool.waitForDone(); }
    ParallelPngs(const ParallelPngs&) = delete;
    ParallelPngs& operator=(const ParallelPngs&) = delete;

    void encode(unsigned index, QImage image)
    {
        // Each task writes only to the slot of its own page, so no lock is needed. Resizing the
        // vector while tasks run would leave them with dangling pointers.
        QByteArray* target = &(*m_pngs)[index];
        m_pool.start([target, image = std::move(image)] { *target = pngData(image); });
    }

private:
    std::vector<QByteArray>* m_pngs;
    QThreadPool m_pool;
};

// Falls back to the home folder until a save has stored one.
QString lastRootDirectory()
{
    const QString folder = sw::Defaults::standard().stringForKey(kLastRoot);
    return folder.isEmpty() ? QDir::homePath() : folder;
}

} // namespace

// ---- archiving

bool CCDDocument::serialize(CDDArchive& archive)
{
    // Works for storing only. Reading goes through readFromPath, which fetches the same four
    // values itself.
    if (!archive.m_bStoring || !m_list)
        return false;
    archive.SetData(kCurrentPage, int(m_list->m_currentIndex));
    archive.SetData(kShowMargins, m_list->m_bShowMargins);
    archive.SetData(kShowBorders, m_list->m_bShowObjectBorders);
    archive.SetData(kPaperID, m_list->m_preferredPaperID);
    return m_list->Serialize(archive);
}

CCDDocument::PackageContent
CCDDocument::documentPackageForComponents(const std::vector<CFTComponent*>* components, bool forCollage)
{
    // With a component list, the result is just the flat data of those components, with no package
    // items and no previews. Without one, the whole document is archived in package form and
    // previews are added.
    PackageContent content;
    const EmbeddedImageCache embedded;
    CDDArchive archive(true, kPackageType);
    archive.SetArchivePath(CDDString(m_fileName));
    if (components) {
        content.documentData = documentDataForComponents(components);
        return content;
    }
    if (!serialize(archive)) {
        SW_LOG() << "the document's design elements cannot be archived";
        return content;
    }
    content.packageItems = archive.packageContent();
    QVariantMap root = archive.Dettach();
    sw::Defaults& defaults = sw::Defaults::standard();
    // Stores the default on first use, so a missing setting means that previews are made.
    if (!defaults.hasStoredValue(kSavePreview))
        defaults.setBool(true, kSavePreview);
    if (defaults.boolForKey(kSavePreview))
        addPreviews(root, content.packageItems, forCollage);
    // The root is turned into XML last, because addPreviews inserts the list of previews into it.
    content.documentData = sw::PropertyList::writeXml(root);
    return content;
}

void CCDDocument::addPreviews(QVariantMap& root, QVariantList& packageItems, bool forCollage)
{
    // A page archived as it was when its stored preview was drawn keeps that
    // preview; the others are drawn here, one after another, their PNGs made beside.
    // Once the user stopped making their pictures, the rest are drawn with what is
    // at hand: every page keeps a preview, but such a one is not kept for a later
    // save to copy (nor given its digest in the package), which draws it again.
    const QVariantList pages = root.value(kPages).toList();
    // Taken before any preview is appended to packageItems, so the digests depend on the pages'
    // own items and not on the previews.
    const QHash<QString, QByteArray> items = StoredPreviews::itemDigests(packageItems);
    const unsigned count = designElementsCount();
    std::vector<QString> digests(count);
    std::vector<QByteArray> pngs(count);
    // Changes once at most, from Made to AtHand, and then holds for the remaining pages.
    PicturesAs pictures = PicturesAs::Made;
    {
        // The surrounding block matters: the encoder's destructor waits for the workers, and only
        // then may the loop below read pngs.
        ParallelPngs encoder(&pngs);
        for (unsigned i = 0; i < count; ++i) {
            // The archived list may be shorter than the page count; a page beyond its end keeps an
            // empty digest.
            if (i < unsigned(pages.size()))
                digests[i] = StoredPreviews::digestOf(pages.at(int(i)).toMap(), items, forCollage);
            pngs[i] = m_storedPreviews->find(digests[i]);
            // A page whose stored preview was found needs no drawing and keeps its digest, even
            // after the user has stopped the pictures.
            if (!pngs[i].isEmpty())
                continue;
            ElementImage drawn = elementImage(designByIndex(i), 72, forCollage, pictures);
            if (drawn.stopped)
                pictures = PicturesAs::AtHand;
            // Tested after the switch above, so the page being drawn when the user stopped loses
            // its digest too. If that is page 3 of 5, page 3 and whichever of pages 4 and 5 have
            // to be drawn go without one.
            if (pictures == PicturesAs::AtHand)
                digests[i].clear();
            // The image is moved to a worker, so drawing the next page need not wait for this PNG.
            encoder.encode(i, std::move(drawn.image));
        }
    }
    QVariantList entries;
    QHash<QString, QByteArray> stored;
    for (unsigned i = 0; i < count; ++i) {
        // A page without a PNG gets neither file nor entry, and the others keep their numbers: if
        // page 2 fails, PreviewDElement1.png is followed by PreviewDElement3.png.
        if (pngs[i].isEmpty())
            continue;
        const QString name = QStringLiteral("PreviewDElement%1.png").arg(i + 1);
        QVariantMap item = CDDArchive::packageItem(name, pngs[i]);
        // writeFile recognises a preview by the presence of this key.
        item.insert(QStringLiteral("bundlePreviewPath"), sw::DocumentPackage::kPreviewFolder);
        packageItems.append(item);
        QVariantMap entry{{kPreviewPath, name}, {kPreviewType, int(designByIndex(i)->getDocumentType())}};
        // The digest goes to two places: into the package, for the next time it is opened, and
        // into stored, for the next save in this session.
        if (!digests[i].isEmpty()) {
            entry.insert(StoredPreviews::kDigestKey, digests[i]);
            stored.insert(digests[i], pngs[i]);
        }
        entries.append(entry);
    }
    root.insert(kDocumentPreview, entries);
    // Replaces the whole set, so previews of pages since changed or deleted are dropped.
    m_storedPreviews->replace(std::move(stored));
}

// Makes the flat form, for the whole document or for a component list, and adds no previews. An
// empty array means failure.
QByteArray CCDDocument::documentDataForComponents(const std::vector<CFTComponent*>* components)
{
    const EmbeddedImageCache embedded;
    CDDArchive archive(true, kFlatPackageType);
    archive.SetArchivePath(CDDString(m_fileName));
    if (components) {
        // Copied because SerializeComponents takes a pointer to a list it may modify, while the
        // caller's list is const.
        std::vector<CFTComponent*> list = *components;
        if (!ftDocument() || !CFTACoreDoc::SerializeComponents(archive, &list, true))
            return QByteArray();
    } else if (!serialize(archive)) {
        SW_LOG() << "the document's design elements cannot be archived";
        return QByteArray();
    }
    return sw::PropertyList::writeXml(archive.Dettach());
}

// ---- reading

void CCDDocument::decidePackagePictures(const QString& path)
{
    // Lets go of the pictures held for the document opened before.
    m_openedPictures.clear();
    // Decided beside the window from now on, all at once (never waited for here), into the pictures
    // its components share.
    const sw::PictureBudget::Scope budget(m_pictureBudget);
    const QFileInfoList items = QDir(path).entryInfoList(QDir::Files | QDir::NoSymLinks);
    for (const QFileInfo& item : items) {
        const sw::PictureKinds::Kind* row = sw::PictureKinds::byExtension(item.suffix());
        // Only the kinds read by the helper are started here; other files in the folder are passed
        // over.
        if (!row || row->reader != sw::PictureKinds::Reader::Helper)
            continue;
        // Named as the components name their pictures, or each would be decided twice.
        const QString file = sw::PictureReference::packageItemPath(path, item.fileName());
        // The list holds shared pointers, which keep these pictures alive until the next call
        // clears it. A picture that could not be had is not recorded.
        if (std::shared_ptr<sw::Image> image = sw::SharedPictureFiles::image(file, [&file] {
                return sw::PictureLoader::imageFromItem(file, nullptr, sw::PictureLoader::Answer::Soon);
            }))
            m_openedPictures.push_back(std::move(image));
    }
}

// Builds the new pages beside the open ones and swaps them in only when at least one could be
// read. Until then a refusal sets the error text but leaves the open pages, the file name and the
// undo state as they were, which revertToSaved benefits from as well.
bool CCDDocument::readFromPath(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    // Both lambdas record the message and return false, so that a refusal is a single return
    // statement.
    auto refuse = [&](const QString& why) {
        fail(QStringLiteral("The document “%1” could not be opened: %2.").arg(name, why));
        return false;
    };
    // Said first in the user's words; the reader's reason follows for whoever needs it.
    auto notADocument = [&](const QString& why) {
        fail(QStringLiteral("“%1” is not a Sleevewright document: %2.").arg(name, why));
        return false;
    };
    // Read in place: the records are made into components without a dictionary of them.
    sw::DocumentPackage::DocumentTree read = sw::DocumentPackage::readDocumentTree(path);
    if (!read.tree)
        return read.notADocument ? notADocument(read.error) : refuse(read.error);
    std::shared_ptr<const sw::PlistTree> tree = std::move(read.tree);
    const bool package = read.isPackage;
    // This check and the reading of the previews need the tree, so they come before AttachTree
    // takes it over.
    if (!tree->root().value(kPagesKey).isArray())
        return notADocument(QStringLiteral("it holds no pages"));

    // Created for a flat file as well, only empty: addPreviews uses m_storedPreviews without
    // testing it for null.
    auto previews = std::make_unique<StoredPreviews>();
    if (package)
        previews->readFrom(path, tree->root().value(kDocumentPreviewKey).toVariant().toList());
    const EmbeddedImageCache embedded;
    CDDArchive archive(false, package ? kPackageType : kFlatPackageType);
    archive.AttachTree(std::move(tree));
    archive.SetArchivePath(CDDString(path));
    auto list = std::make_unique<CFTCDDocumentController>();
    // False when a page could not be read; count then tells how many pages came before it.
    const bool complete = list->Serialize(archive);
    const int count = list->count();
    // Also keeps count - 1 below from going negative.
    if (count == 0)
        return refuse(QStringLiteral("none of its pages can be read"));
    // A missing or negative page becomes 0, and one past the end becomes the last: a stored 7 with
    // 3 pages read gives index 2.
    int page = 0;
    if (!archive.GetData(kCurrentPage, &page) || page < 0)
        page = 0;
    list->m_currentIndex = unsigned(std::min(page, count - 1));
    // Margins and borders are shown unless the file says otherwise, so the defaults are set before
    // GetData is called.
    list->m_bShowMargins = true;
    list->m_bShowObjectBorders = true;
    archive.GetData(kShowMargins, &list->m_bShowMargins);
    archive.GetData(kShowBorders, &list->m_bShowObjectBorders);
    CDDString paperID;
    archive.GetData(kPaperID, paperID);
    list->m_preferredPaperID = paperID;

    m_readWarning.clear();
    m_lastError.clear();
    // A document missing pages must not replace its complete original by a Save.
    m_needsNewPath = !complete;
    // Example: with 3 pages read, the warning names page 4 and the 3 pages before it.
    if (!complete)
        m_readWarning =
            QStringLiteral("Page %1 of the document “%2” could not be read; the %3 pages before it "
                           "are open. Save it under a new name to keep the original.")
                .arg(count + 1)
                .arg(name)
                .arg(count);
    // Noted first, because the list is moved away on the next line and its pointer is null
    // afterwards.
    const unsigned current = list->m_currentIndex;
    takeList(std::move(list));
    m_storedPreviews = std::move(previews);
    m_isPackage = package;
    if (package)
        decidePackagePictures(path);
    // Reverting reads the same path again, so it sends no signal about the name.
    if (m_fileName != path) {
        m_fileName = path;
        emit fileNameChanged(path);
    }
    changeDesignElementDoc(current);
    emit updateDocView();
    // The paper follows the format of the page now shown. Built-in formats are looked up before
    // custom ones, and an unknown name leaves the print paper unchanged.
    if (const CFTCDDocument* element = ftDocument();
        element && !element->format().paperFormatName.isEmpty()) {
        const QString id = element->format().paperFormatName.string();
        if (const CCDPaperFormats::BuiltIn format = CCDPaperFormats::getShared().paperFormatById(id))
            setPrintInfoPaperSize(CCDPaperFormat::paperSizeForPaperFormat(*format));
        else if (const CCDPaperFormats::Custom custom = CCDPaperFormats::customFormatByID(id))
            setPrintInfoPaperSize(CCDPaperFormat::paperSizeForPaperFormat(*custom));
    }
    // Comes after the pages are in place, so the state just read is the one that counts as saved.
    m_undo->markClean();
    return true;
}

// Returns false without an error text when the document has never had a file.
bool CCDDocument::revertToSaved()
{
    if (m_fileName.isEmpty())
        return false;
    return readFromPath(m_fileName);
}

// Only records and logs the message; showing it is left to the caller, as runSavePanel does
// through m_alert.
void CCDDocument::fail(const QString& message)
{
    m_lastError = message;
    SW_LOG() << message;
}

// ---- writing

bool CCDDocument::isCollageWrite() const
{
    // 2 is the mode saveDocumentAsCollage sets for its panel.
    if (m_saveAsTemplate == 2)
        return true;
    // Otherwise the folder of the current file decides, not the path being written. It must be the
    // immediate parent: a file in a subfolder of Collages does not count.
    return !m_fileName.isEmpty() &&
           QFileInfo(m_fileName).absoluteDir().dirName() == QLatin1String("Collages");
}

// Writes the document without touching its name, form or undo state, so that runSavePanel can use
// it for a copy. writeToPath adds those changes. On failure the message is in m_lastError.
bool CCDDocument::writeFile(const QString& path, bool* flatFile, sw::DocumentPackage::Replacing replacing)
{
    const QString name = QFileInfo(path).fileName();
    QString why;
    bool written = false;
    // Its previews are drawn for the file.
    const sw::PictureOutput::Naming naming(name);
    // Read once and reported through flatFile, so the caller records the form that was really
    // written even if the setting changes later.
    const bool flat = sw::Defaults::standard().boolForKey(kSaveAsFile);
    *flatFile = flat;
    if (flat) {
        const QByteArray data = documentDataForComponents(nullptr);
        written = sw::DocumentPackage::writeFlat(path, data, &why, replacing);
    } else {
        const PackageContent content = documentPackageForComponents(nullptr, isCollageWrite());
        std::vector<sw::DocumentPackage::Item> items;
        items.reserve(size_t(content.packageItems.size()));
        // Turns the archive's variant maps into the package writer's items: name, bytes, and
        // whether the item is a preview.
        for (const QVariant& value : content.packageItems) {
            const QVariantMap item = value.toMap();
            items.push_back({item.value(QString::fromLatin1(CDDArchive::kPackageItemDataRef)).toString(),
                             item.value(QString::fromLatin1(CDDArchive::kPackageItemData)).toByteArray(),
                             item.contains(QStringLiteral("bundlePreviewPath"))});
        }
        written = sw::DocumentPackage::writePackage(path, content.documentData, items, &why);
    }
    if (!written) {
        fail(QStringLiteral("The document “%1” could not be saved: %2.").arg(name, why));
        return false;
    }
    m_lastError.clear();
    return true;
}

// Makes path the document's own file. All state changes follow a successful write, so a failed
// save leaves the document modified and under its old name.
bool CCDDocument::writeToPath(const QString& path, sw::DocumentPackage::Replacing replacing)
{
    bool flat = false;
    if (!writeFile(path, &flat, replacing))
        return false;
    // saveDocument writes directly only to packages, so after a flat save the next plain save goes
    // through the panel again.
    m_isPackage = !flat;
    m_needsNewPath = false;
    if (m_fileName != path) {
        m_fileName = path;
        emit fileNameChanged(path);
    }
    m_undo->markClean();
    return true;
}

// ---- save commands

QString CCDDocument::displayName() const
{
    // Only the last extension is cut off: a file named Summer.v2 plus its extension is shown as
    // Summer.v2.
    if (!m_fileName.isEmpty())
        return QFileInfo(m_fileName).completeBaseName();
    // Numbers 0 and 1 both give the plain name; the second untitled document is "Untitled 2".
    return m_untitledNumber <= 1 ? QStringLiteral("Untitled")
                                 : QStringLiteral("Untitled %1").arg(m_untitledNumber);
}

bool CCDDocument::saveDocument()
{
    // Saves without a panel only for a package that has a file and was read completely.
    // m_needsNewPath is set after a partial read, and the panel then keeps the remaining pages
    // from replacing the fuller original.
    if (m_fileType == kDocumentType && m_isPackage && !m_fileName.isEmpty() && !m_needsNewPath)
        return writeToPath(m_fileName);
    m_saveAsTemplate = 0;
    return saveDocumentAs();
}

bool CCDDocument::saveDocumentAs()
{
    // Clears the mode first, since prepareSavePanel and the panel's title depend on it.
    m_saveAsTemplate = 0;
    return runSavePanel(sw::SaveOperation::SaveAs, std::nullopt);
}

bool CCDDocument::saveDocumentAsTemplate()
{
    // The folder in use before the panel is handed on as context, so that didSave restores it and
    // the templates folder does not become the user's last folder. Collages work the same way.
    const QString context = lastRootDirectory();
    m_saveAsTemplate = 1;
    return runSavePanel(sw::SaveOperation::SaveAs, context);
}

bool CCDDocument::saveDocumentAsCollage()
{
    const QString context = lastRootDirectory();
    m_saveAsTemplate = 2;
    return runSavePanel(sw::SaveOperation::SaveAs, context);
}

QString CCDDocument::prepareSavePanel()
{
    QString folder;
    if (m_saveAsTemplate == 1)
        folder = QDir(CAEnvironment::userContentLibraryPath()).filePath(QStringLiteral("My Templates"));
    else if (m_saveAsTemplate == 2)
        folder = CAEnvironment::userCollagesPath();
    else
        return lastRootDirectory();
    // mkpath also succeeds when the folder already exists. A failure is only logged and the path
    // is still returned to the panel.
    if (!QDir().mkpath(folder))
        SW_LOG() << "cannot create the folder" << folder;
    return folder;
}

bool CCDDocument::runSavePanel(sw::SaveOperation operation, const std::optional<QString>& context)
{
    m_export = operation == sw::SaveOperation::SaveTo;
    sw::SavePanelRequest request;
    request.operation = operation;
    request.folder = prepareSavePanel();
    request.name = displayName() + u'.' + kExtension;
    request.types = {kDocumentType};
    request.title = m_export                ? swTr("Export")
                    : m_saveAsTemplate == 1 ? swTr("Save as Template")
                    : m_saveAsTemplate == 2 ? swTr("Save as Collage")
                                            : swTr("Save As");
    // With no panel installed the result is the same as a cancelled one: nothing is written and no
    // alert appears.
    const std::optional<QString> path = m_savePanel ? m_savePanel(request) : std::nullopt;
    bool saved = false;
    if (path && !path->isEmpty()) {
        // An export writes a copy: the document keeps its own file and state.
        // The panel asked before the user chose an existing file.
        const auto chosen = sw::DocumentPackage::Replacing::ChosenFile;
        bool flat = false;
        saved = m_export ? writeFile(*path, &flat, chosen) : writeToPath(*path, chosen);
        if (!saved && m_alert)
            m_alert({m_lastError, QString(), {{QStringLiteral("OK")}}, QStringLiteral("documentError")});
    }
    // Runs after writeToPath, because without a context it takes the folder from the new
    // m_fileName.
    didSave(saved, context);
    // The template or collage mode is for this one panel, also when it was cancelled.
    m_saveAsTemplate = 0;
    return saved;
}

void CCDDocument::didSave(bool saved, const std::optional<QString>& context)
{
    if (!saved)
        return;
    sw::Defaults& defaults = sw::Defaults::standard();
    // Template and collage saves restore the panel's folder only and leave the document's own last
    // folder alone. An ordinary save stores the folder of the file under both keys.
    if (context) {
        defaults.setString(*context, kNavLastRoot);
        defaults.synchronize();
    } else if (!m_fileName.isEmpty()) {
        const QString folder = QFileInfo(m_fileName).absolutePath();
        defaults.setString(folder, kLastRoot);
        defaults.setString(folder, kNavLastRoot);
        defaults.synchronize();
    }
}
