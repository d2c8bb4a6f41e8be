#pragma once
// The application's documents: making new ones of a type, opening files (a
// file already open answers its document), untitled names ("Untitled",
// "Untitled 2" ...), reverting to the saved file, the recent documents, and
// asking about edited documents when one closes or the application quits.
// Panels and alerts are hooks (DocumentHooks.h) that the application fills with
// dialogs; the application controller derives from this class. No widgets.
// Main thread only.

#include "document/DocumentHooks.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CCDDocument;

namespace sw {

class DocumentController : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<std::unique_ptr<CCDDocument>()>;

    static constexpr int kMaxRecentDocuments = 10;
    // The defaults key of the recent documents (paths, newest first).
    static const QString kRecentDocumentsKey;

    explicit DocumentController(QObject* parent = nullptr);
    ~DocumentController() override;

    // ---- document types
    // The type's documents are made by the factory; files with one of the
    // extensions are of that type. The first type registered is the default.
    void registerDocumentType(const QString& type, const QStringList& extensions, Factory factory);
    QString defaultType() const { return m_defaultType; }
    // The type of a file by its extension; empty when no type claims it.
    QString typeForPath(const QString& path) const;

    // ---- hooks
    void setSavePanel(SavePanel panel) { m_savePanel = std::move(panel); }
    void setAlertPanel(AlertPanel alert) { m_alert = std::move(alert); }

    // ---- documents
    const std::vector<std::unique_ptr<CCDDocument>>& documents() const { return m_documents; }
    // The open document of that file (same file, however the path is written).
    CCDDocument* documentForPath(const QString& path) const;
    // A new untitled document of the type (the default type when empty).
    CCDDocument* openUntitledDocumentOfType(const QString& type = QString());
    // The open document of the file, or the file opened; null with *error
    // naming the file when it cannot be opened.
    CCDDocument* openDocumentWithContentsOfFile(const QString& path, QString* error = nullptr);
    // Asks through the alert, then reads the file again. False when the user
    // declined or reading failed (the document then stays as it was).
    bool revertDocumentToSaved(CCDDocument* document);
    // Asks about an edited document (save, don't save, cancel) and closes it
    // unless cancelled or its save failed. True when it was closed.
    bool closeDocument(CCDDocument* document);
    // Closes every document, asking about each edited one; false when the user
    // cancelled (the quit stops, the remaining documents stay open).
    bool reviewUnsavedDocumentsForQuit();

    // ---- recent documents: newest first, at most ten, files that are gone left out
    QStringList recentDocumentPaths() const;
    void noteNewRecentDocument(const QString& path);
    void clearRecentDocuments();

signals:
    void documentAdded(CCDDocument* document);
    // Just before the document is destroyed.
    void documentRemoved(CCDDocument* document);
    void recentDocumentsChanged();

protected:
    // Gives the document this controller's panels; derived controllers may add.
    virtual void adoptDocument(CCDDocument* document);

private:
    CCDDocument* add(std::unique_ptr<CCDDocument> document);
    void remove(CCDDocument* document);
    std::unique_ptr<CCDDocument> makeDocument(const QString& type) const;
    // Asks about the document, in its window.
    int alert(DocumentAlertRequest request, CCDDocument* document) const;

    struct Type
    {
        QStringList extensions;
        Factory factory;
    };
    std::map<QString, Type> m_types;
    QString m_defaultType;
    std::vector<std::unique_ptr<CCDDocument>> m_documents;
    SavePanel m_savePanel;
    AlertPanel m_alert;
    int m_untitledCount = 0;
};

} // namespace sw
