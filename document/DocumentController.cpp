/*
 * Owns the open documents and takes each from its factory, through hooking up, to removal from the
 * list, which destroys it. A document enters the list only once it is made and, if it has a file,
 * read, so a failed opening leaves nothing behind. Questions to the user go through one function
 * that answers with a button's index, and closing and reverting act on that index, so the order of
 * the buttons in a request matters. Types must be registered before documents can be made.
 */
#include "document/DocumentController.h"

#include "document/CCDDocument.h"
#include "platform/Defaults.h"

#include <QFileInfo>

#include <algorithm>

namespace sw {

const QString DocumentController::kRecentDocumentsKey = QStringLiteral("FTRecentDocuments");

namespace {

// One spelling per file: resolved links and no "..", so that two paths of one
// file find the same document.
QString canonical(const QString& path)
{
    // The canonical path is empty when the file does not exist, so a document whose file is gone
    // is compared by its absolute path.
    const QFileInfo info(path);
    const QString resolved = info.canonicalFilePath();
    return resolved.isEmpty() ? info.absoluteFilePath() : resolved;
}

} // namespace

DocumentController::DocumentController(QObject* parent) : QObject(parent) {}

// Defined here because destroying the list needs the complete CCDDocument, which the header only
// forward-declares.
DocumentController::~DocumentController() = default;

// ---- document types

void DocumentController::registerDocumentType(const QString& type, const QStringList& extensions,
                                              Factory factory)
{
    // Registering a type again replaces its extensions and factory but leaves the default type as
    // it was.
    if (m_defaultType.isEmpty())
        m_defaultType = type;
    m_types[type] = Type{extensions, std::move(factory)};
}

QString DocumentController::typeForPath(const QString& path) const
{
    // Only the part after the last dot counts: "a.b.c" is looked up as "c". If two types claim one
    // extension, the first in the map's name order wins, not the first registered.
    const QString suffix = QFileInfo(path).suffix();
    for (const auto& [name, type] : m_types) {
        if (type.extensions.contains(suffix, Qt::CaseInsensitive))
            return name;
    }
    return QString();
}

std::unique_ptr<CCDDocument> DocumentController::makeDocument(const QString& type) const
{
    const auto found = m_types.find(type.isEmpty() ? m_defaultType : type);
    if (found == m_types.end() || !found->second.factory)
        return nullptr;
    return found->second.factory();
}

// ---- documents

void DocumentController::adoptDocument(CCDDocument* document)
{
    // The panel member is read when the document asks, so a panel set later also serves documents
    // already open. Without one the answer is nullopt.
    document->setSavePanel([this, document](SavePanelRequest request) -> std::optional<QString> {
        request.document = document;
        return m_savePanel ? m_savePanel(request) : std::nullopt;
    });
    document->setAlertPanel(
        [this, document](const DocumentAlertRequest& request) { return alert(request, document); });
    connect(document, &CCDDocument::fileNameChanged, this, &DocumentController::noteNewRecentDocument);
}

CCDDocument* DocumentController::add(std::unique_ptr<CCDDocument> document)
{
    CCDDocument* added = document.get();
    adoptDocument(added);
    m_documents.push_back(std::move(document));
    emit documentAdded(added);
    return added;
}

void DocumentController::remove(CCDDocument* document)
{
    const auto found =
        std::find_if(m_documents.begin(), m_documents.end(),
                     [&](const std::unique_ptr<CCDDocument>& d) { return d.get() == document; });
    if (found == m_documents.end())
        return;
    // Listeners still find the document alive and in the list. They must not add or remove
    // documents here, as that could invalidate the iterator used below.
    emit documentRemoved(document);
    // Moved out first, so the document is destroyed at the end of the function, when the list no
    // longer has its entry.
    std::unique_ptr<CCDDocument> gone = std::move(*found);
    m_documents.erase(found);
}

CCDDocument* DocumentController::documentForPath(const QString& path) const
{
    if (path.isEmpty())
        return nullptr;
    const QString wanted = canonical(path);
    for (const auto& document : m_documents) {
        if (!document->fileName().isEmpty() && canonical(document->fileName()) == wanted)
            return document.get();
    }
    return nullptr;
}

CCDDocument* DocumentController::openUntitledDocumentOfType(const QString& type)
{
    std::unique_ptr<CCDDocument> document = makeDocument(type);
    if (!document)
        return nullptr;
    // Counted only once a document was made, and never counted down: after "Untitled 2" is closed,
    // the next one gets number 3.
    document->setUntitledNumber(++m_untitledCount);
    return add(std::move(document));
}

CCDDocument* DocumentController::openDocumentWithContentsOfFile(const QString& path, QString* error)
{
    if (CCDDocument* open = documentForPath(path))
        return open;
    const QString name = QFileInfo(path).fileName();
    QString type = typeForPath(path);
    // A folder with an unknown extension is tried as the default type; a plain file with one is
    // refused.
    if (type.isEmpty() && QFileInfo(path).isDir())
        type = m_defaultType;
    std::unique_ptr<CCDDocument> document = type.isEmpty() ? nullptr : makeDocument(type);
    if (!document) {
        if (error)
            *error = QStringLiteral("“%1” is not a Sleevewright document: its type is not known.").arg(name);
        return nullptr;
    }
    if (!document->readFromPath(canonical(path))) {
        if (error)
            *error = document->lastError();
        return nullptr;
    }
    // Noted by hand because the document is connected to the recent list only in add(), after its
    // file name was set by reading.
    noteNewRecentDocument(document->fileName());
    return add(std::move(document));
}

bool DocumentController::revertDocumentToSaved(CCDDocument* document)
{
    if (!document || document->fileName().isEmpty())
        return false;
    const DocumentAlertRequest request{
        QStringLiteral("Do you want to revert to the most recently saved version of the document “%1”?")
            .arg(document->displayName()),
        QStringLiteral("Your current changes will be lost."),
        {{QStringLiteral("Revert"), AlertButton::Accept}, {QStringLiteral("Cancel"), AlertButton::Reject}},
        QStringLiteral("revertToSaved")};
    // Index 0 is Revert; any other answer leaves the document untouched.
    if (alert(request, document) != 0)
        return false;
    if (document->revertToSaved())
        return true;
    alert({document->lastError(), QString(), {{QStringLiteral("OK")}}, QStringLiteral("documentError")},
          document);
    return false;
}

bool DocumentController::closeDocument(CCDDocument* document)
{
    if (!document)
        return false;
    if (document->isDocumentEdited()) {
        const DocumentAlertRequest request{
            QStringLiteral("Do you want to save the changes you made in the document “%1”?")
                .arg(document->displayName()),
            QStringLiteral("Your changes will be lost if you don't save them."),
            {{QStringLiteral("Save"), AlertButton::Accept},
             {QStringLiteral("Don't Save"), AlertButton::Destructive},
             {QStringLiteral("Cancel"), AlertButton::Reject}},
            QStringLiteral("reviewChanges")};
        // The work goes only by Don't Save or once saved: any other answer keeps it.
        const int answer = alert(request, document);
        // Don't Save (1) goes straight to removal, Save (0) goes on only if saving succeeds, and
        // Cancel (2) stops. The save is tried for answer 0 alone.
        if (answer != 1 && !(answer == 0 && document->saveDocument()))
            return false;
    }
    remove(document);
    return true;
}

bool DocumentController::reviewUnsavedDocumentsForQuit()
{
    // Each successful close removes the front document, so the loop takes the new front until none
    // is left. Documents closed before a cancel stay closed.
    while (!m_documents.empty()) {
        if (!closeDocument(m_documents.front().get()))
            return false;
    }
    return true;
}

int DocumentController::alert(DocumentAlertRequest request, CCDDocument* document) const
{
    request.document = document;
    if (m_alert)
        return m_alert(request);
    // With no alert panel the cancelling button is taken as the answer; a negative index becomes
    // 0, the first button.
    return std::max(cancellingButton(request.buttons), 0);
}

// ---- recent documents

QStringList DocumentController::recentDocumentPaths() const
{
    QStringList paths;
    for (const QString& path : Defaults::standard().stringArrayForKey(kRecentDocumentsKey)) {
        // Missing files are skipped before the limit is counted, so they take no place from later
        // ones. The stored list is not changed here.
        if (QFileInfo::exists(path) && !paths.contains(path))
            paths.append(path);
        if (paths.size() == kMaxRecentDocuments)
            break;
    }
    return paths;
}

void DocumentController::noteNewRecentDocument(const QString& path)
{
    if (path.isEmpty())
        return;
    QStringList paths = recentDocumentPaths();
    const QString file = canonical(path);
    // Removed before it is put in front, so a known file moves up instead of appearing twice: A,
    // B, C becomes B, A, C when B is noted.
    paths.removeAll(file);
    paths.prepend(file);
    while (paths.size() > kMaxRecentDocuments)
        paths.removeLast();
    Defaults::standard().setObject(paths, kRecentDocumentsKey);
    emit recentDocumentsChanged();
}

void DocumentController::clearRecentDocuments()
{
    Defaults::standard().removeObjectForKey(kRecentDocumentsKey);
    emit recentDocumentsChanged();
}

} // namespace sw
