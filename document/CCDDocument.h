#pragma once
// The document of one document window: it owns the kernel's list of design
// elements and is the one object through which the canvas, the window, the page
// strip, the assistant, the inspector and printing reach that list. It also
// carries the file the list came from or goes to (package folder or flat file,
// CCDDocumentFile.cpp), its undo manager, whose dirty tracking is the edited
// state, and its print settings. Rendering and previews are
// CCDDocumentPreviews.cpp. No widgets: panels and alerts are hooks that the
// document controller fills. Main thread only.

#include "document/CCDocumentChanging.h"
#include "document/DocumentHooks.h"
#include "document/DocumentPackage.h"
#include "platform/PrintInfo.h"
#include "platform/picture/PictureBudget.h"

#include <QImage>
#include <QObject>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CCDDesignElementFormat;
class CDDRenderableDocument;
class CDDArchive;
class CFTCDDocument;
class CFTCDDocumentController;
class CFTComponent;
class StoredPreviews;

namespace sw {
class Image;
class UndoManager;
} // namespace sw

class CCDDocument : public QObject, public CCDocumentChanging
{
    Q_OBJECT
public:
    // The document type and its file extension.
    static const QString kDocumentType; // "SleevewrightDocumentType"
    static const QString kExtension;    // "slvdoc"

    // ---- hooks filled at start-up
    // The list the new-document assistant has prepared, handed over once (null: none).
    using IsReadyFTDocumentController = std::function<std::unique_ptr<CFTCDDocumentController>()>;
    static void setIsReadyFTDocumentController(IsReadyFTDocumentController source);
    // The paper chooser's selection for a paper format id and an element type.
    using PaperChooser = std::function<void(const QString& paperID, int type)>;
    static void setPaperChooser(PaperChooser chooser);

    // ---- lifecycle
    // A prepared list when the assistant has one, else one disc label.
    explicit CCDDocument(QObject* parent = nullptr);
    // A null element yields an empty list; use withElement() to refuse it.
    static std::unique_ptr<CCDDocument> withElement(std::unique_ptr<CFTCDDocument> element);
    static std::unique_ptr<CCDDocument> withList(std::unique_ptr<CFTCDDocumentController> list);
    ~CCDDocument() override;

    // ---- the design-element list
    CFTCDDocumentController* ftDocumentController() const { return m_list.get(); }
    unsigned designElementsCount() const;
    // Null past the end.
    CFTCDDocument* designByIndex(unsigned index) const;
    unsigned currentDesignElementIndex() const;
    CFTCDDocument* ftDocument() const;
    void setDesignElementIndex(unsigned index);
    void changeDesignElementDoc(unsigned index);
    // The element's index (-1 when already in the list); 0 for null.
    int addDesignElement(std::unique_ptr<CFTCDDocument> element);
    int deleteDesignElement(CFTCDDocument* element);
    // Puts a removed element back at the index (clamped); its index, -1 when already listed.
    int insertDesignElement(CFTCDDocument* element, unsigned index);
    // Styles the element's default text with the user font at 10 points.
    void setDefTextSize(CFTCDDocument* element);
    void setDefTextSize() { setDefTextSize(ftDocument()); }

    // ---- the page strip and the assistant
    int activeDocument() const override;
    int documentTypeByDocIndex(unsigned index) const;
    QString descriptionByDocIndex(unsigned index) const override;
    QVariantList availableDocumentTypes() const override;
    int docType() const;
    QString paperName() const;

    // ---- geometry of the current element
    bool isSmallDiameter() const;
    void setSmallDiameter(bool small);
    double getInnerDiameter() const;
    double getOuterDiameter() const;
    bool hasInnerHole() const;
    double margineInnerDiameter() const;
    void setMargineInnerDiameter(double value);
    double margineOuterDiameter() const;
    void setMargineOuterDiameter(double value);

    // ---- print series of the current element
    void resetObjects();
    void nextStepObjects();
    void clearObjects();
    void setValueObjects(int step);

    // ---- constant answers
    bool hasCalHorizontal() const { return true; }
    bool hasCalVertical() const { return true; }
    bool hasCalScale() const { return true; }

    static void setDesignElementFormat(const CCDDesignElementFormat* format, CFTCDDocument* element,
                                       const QString& paperID);

    // ---- undo, edited state and print settings
    sw::UndoManager* undoManager() const { return m_undo.get(); }
    // What its pictures from outside may waste in work (PictureBudget.h): drawn,
    // printed or exported, they are read under it.
    const std::shared_ptr<sw::PictureBudget>& pictureBudget() const { return m_pictureBudget; }
    bool isDocumentEdited() const;
    sw::PrintInfo& printInfo() { return m_printInfo; }
    const sw::PrintInfo& printInfo() const { return m_printInfo; }
    void setPrintInfoPaperSize(const QSizeF& size) { m_printInfo.paperSize = size; }
    // The paper the last print sheet ended on, saved with the document; no edit of the design.
    QString preferredPaperID() const;
    void setPreferredPaperID(const QString& paperID);

    // ---- menu actions (sent along the responder chain)
    // Opens the print sheet through the print panel hook.
    Q_INVOKABLE void printDocument(QObject* sender);
    void printShowingPrintPanel(bool showPanel);
    // Exports the current design element through the export panel hook.
    Q_INVOKABLE void saveDocumentTo(QObject* sender);
    // Save panels opening in "My Templates" and in the collages folder.
    Q_INVOKABLE void saveDocumentAsTemplate(QObject*) { saveDocumentAsTemplate(); }
    Q_INVOKABLE void saveDocumentAsCollage(QObject*) { saveDocumentAsCollage(); }
    // The print sheet of the interface; without it nothing is printed.
    using PrintPanel = std::function<void(CCDDocument& document)>;
    static void setPrintPanel(PrintPanel panel);
    static void setExportPanel(sw::ExportPanel panel);

    // ---- file (CCDDocumentFile.cpp)
    QString fileName() const { return m_fileName; }
    QString fileType() const { return m_fileType; }
    // "Untitled", "Untitled 2" ... until the document has a file: then the file's name.
    QString displayName() const;
    void setUntitledNumber(int number) { m_untitledNumber = number; }
    bool isPackage() const { return m_isPackage; }
    int saveAsTemplateKind() const { return m_saveAsTemplate; }
    bool isExporting() const { return m_export; }
    // Why the last read or write failed, or what a read left out.
    QString lastError() const { return m_lastError; }
    QString readWarning() const { return m_readWarning; }

    void setSavePanel(sw::SavePanel panel) { m_savePanel = std::move(panel); }
    void setAlertPanel(sw::AlertPanel alert) { m_alert = std::move(alert); }

    // Reads a package folder or a flat file; false (nothing changed) with
    // lastError() naming the file when it cannot be read.
    bool readFromPath(const QString& path);
    // The file read again into a new list that replaces the open one.
    bool revertToSaved();
    // Writes the document to the path (a package, or a flat file when
    // "FTSaveAsFile" is on) and makes it the document's file. The old file stays
    // whole on failure, and what is there is replaced only when it is one of
    // our documents (or, chosen in the save panel, a file for a flat write).
    using Replacing = sw::DocumentPackage::Replacing;
    bool writeToPath(const QString& path, Replacing replacing = Replacing::DocumentsOnly);

    // Writing: the root dictionary's keys and the list (reading is readFromPath).
    bool serialize(CDDArchive& archive);
    struct PackageContent
    {
        QByteArray documentData;   // "doc.thread"; empty when it could not be made
        QVariantList packageItems; // {"data", "dataRef"[, "bundlePreviewPath"]}
    };
    PackageContent documentPackageForComponents(const std::vector<CFTComponent*>* components,
                                                bool forCollage);
    // The flat file, or, with components, those of the current element only.
    QByteArray documentDataForComponents(const std::vector<CFTComponent*>* components);

    // Save commands; each answers whether the document was written.
    bool saveDocument();
    bool saveDocumentAs();
    bool saveDocumentAsTemplate();
    bool saveDocumentAsCollage();
    // Export: asks for a file and a format and writes the current element in
    // it; the document keeps its own file.
    bool saveDocumentTo();
    // The folder the save panel opens in (made first for templates and collages).
    QString prepareSavePanel();

    // ---- rendering and previews (CCDDocumentPreviews.cpp)
    QPainterPath documentSurfacePathForRect(const QRectF& rect, double innerBleed) const;
    static QPainterPath documentSurfacePathForRect(const QRectF& rect, const CFTCDDocument* element,
                                                   double innerBleed);
    // How an element's image takes its pictures from outside: made first and
    // waited for (an image kept with a document or shown for a file: previews,
    // collages; when the user stopped them, drawn all the same with what is at
    // hand), or as they are at hand (a view's, drawn again as they come).
    enum class PicturesAs { Made, AtHand };
    struct ElementImage
    {
        QImage image; // null when there is nothing to draw, or it would be too large
        // Its pictures' making was stopped by the user: drawn with their first looks or
        // stand-ins, it stands for the element only until it is drawn again.
        bool stopped = false;
    };
    static ElementImage elementImage(CFTCDDocument* element, int dpi, bool forCollage, PicturesAs pictures);
    static QImage createImageWithftDocument(CFTCDDocument* element, int dpi, bool forCollage,
                                            PicturesAs pictures = PicturesAs::Made);
    // A view's thumbnail: its pictures as they are at hand.
    static QImage createPreviewImageWithftDocument(CFTCDDocument* element, const QSizeF& frameSize);
    QImage cachedDesignViewForComponents(const std::vector<CFTComponent*>& components, double scale) const;
    struct PreviewEntry
    {
        QImage image;
        int type = 3;
    };
    // Stored previews of a saved package, else rendered ones; empty when none.
    static std::vector<PreviewEntry> documentPreviewWithPath(const QString& path, bool drawFrame);
    static std::vector<PreviewEntry> imageArrayWithPath(const QString& path, int dpi, bool drawFrame);
    // Forgets the cached previews (tests).
    static void resetPreviewCache();

    // ---- export data (CCDDocumentExport.cpp). Each answers nothing, with
    // *error saying why, when there is nothing to render or the output would
    // be too large.
    struct ExportRequest
    {
        const std::vector<CFTComponent*>* components = nullptr; // null: the whole element
        unsigned designElement = 0;
        double bleedsSize = 0; // points on every side
        bool printCutMarks = false;
        int imageResolution = 600; // dots per inch; 0 means 600
    };
    QByteArray PDFDataForComponents(const ExportRequest& request, QString* error = nullptr) const;
    // White under the whole element, transparent under a selection; its
    // dots per metre make its size in points that of what it shows.
    QImage BitmapImageRepForComponents(const ExportRequest& request, QString* error = nullptr) const;
    QByteArray TIFFDataForComponents(const ExportRequest& request, QString* error = nullptr) const;
    // factor: 0 to 10; the quality is factor × 10.
    QByteArray JPEGDataForComponents(const ExportRequest& request, double compressionFactor,
                                     QString* error = nullptr) const;
    // The disc printers' picture of the rect's size (its origin is not used),
    // clipped to the element's outline and mirrored; bleed and cut marks are not used.
    QImage BMPDataForComponents(const ExportRequest& request, const QRectF& rect,
                                QString* error = nullptr) const;
    // A random pattern (rectangles, circles, curves in turn) of the size, or of
    // the current element's size when the size is empty; a vector image.
    std::shared_ptr<sw::Image> createRandomImageWithSize(const QSizeF& size) const;
    // The pattern the last random image used (tests).
    static int randomImageCycle();
    static void resetRandomImageCycle();
    // Where a picture of imageSize is placed in a container of that size.
    QRectF imageRectForImage(const QSizeF& imageSize, const QRectF& container) const;
    // The export types render the current element with the export options
    // when exporting; the document type is the flat document file.
    QByteArray dataRepresentationOfType(const QString& type, QString* error = nullptr);
    // Writes dataRepresentationOfType atomically to a path the user chose;
    // false, the file as it was and lastError() saying why, on failure.
    bool writeExport(const QString& path, const QString& type);

signals:
    void invalidateObject(CFTComponent* component);
    void updateDocView();
    void initImportSources(const QVariant& sources);
    // The list was replaced (revert): views drop what they keep of the old one.
    void listReplaced();
    void fileNameChanged(const QString& path);

private:
    CCDDocument(std::unique_ptr<CFTCDDocumentController> list, QObject* parent);
    void copyPrintInfo();
    void takeList(std::unique_ptr<CFTCDDocumentController> list);
    bool runSavePanel(sw::SaveOperation operation, const std::optional<QString>& context);
    void didSave(bool saved, const std::optional<QString>& context);
    bool isCollageWrite() const;
    // Writes the document's form to path without making it the document's file.
    bool writeFile(const QString& path, bool* flat, Replacing replacing);
    // The previews of the pages into the package content and the root's "Document Preview".
    void addPreviews(QVariantMap& root, QVariantList& packageItems, bool forCollage);
    void fail(const QString& message);
    // Starts deciding, beside the window, the pictures from outside a package holds.
    void decidePackagePictures(const QString& path);

    std::unique_ptr<sw::UndoManager> m_undo;
    std::shared_ptr<sw::PictureBudget> m_pictureBudget = std::make_shared<sw::PictureBudget>();
    std::unique_ptr<CFTCDDocumentController> m_list;
    sw::PrintInfo m_printInfo;
    sw::SavePanel m_savePanel;
    sw::AlertPanel m_alert;
    QString m_fileName;
    QString m_fileType;
    QString m_lastError;
    QString m_readWarning;
    int m_untitledNumber = 1;
    bool m_export = false;
    int m_saveAsTemplate = 0;
    bool m_isPackage = false;
    // The open file is not the whole document (reading stopped at a bad page).
    bool m_needsNewPath = false;
    // The previews last read or written, by what they were drawn from.
    std::unique_ptr<StoredPreviews> m_storedPreviews;
    // The package's pictures from outside, decided from its opening on (readFromPath).
    std::vector<std::shared_ptr<sw::Image>> m_openedPictures;
};
