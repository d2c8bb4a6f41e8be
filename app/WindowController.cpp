/*
 * Ties one window to one document. Document signals refresh the title and the edited mark, and the
 * command slots act while m_document is set. Closing can start at the window, where eventFilter()
 * asks the document controller first, or at the document, where documentClosed() closes the
 * window. Both paths share m_closing, which keeps one from starting the other again.
 */
#include "app/WindowController.h"

#include "document/CCDDocument.h"
#include "document/DocumentController.h"
#include "platform/UndoManager.h"
#include "platform/ui/ActionRouter.h"

#include <QAction>
#include <QCloseEvent>
#include <QMainWindow>

namespace sw {

WindowController::WindowController(CCDDocument& document, DocumentController& owner, QObject* parent)
    : QObject(parent), m_window(std::make_unique<QMainWindow>()), m_document(&document), m_owner(owner)
{
    // m_window owns the window, so deletion on close would lead to a second delete.
    m_window->setAttribute(Qt::WA_DeleteOnClose, false);
    m_window->installEventFilter(this);
    ActionRouter::setWindowController(m_window.get(), this);
    ActionRouter::setDocument(this, &document);
    connect(&document, &CCDDocument::fileNameChanged, this,
            &WindowController::synchronizeWindowTitleWithDocumentName);
    connect(&document, &CCDDocument::listReplaced, this,
            &WindowController::synchronizeWindowTitleWithDocumentName);
    connect(document.undoManager(), &UndoManager::documentEditedChanged, m_window.get(),
            &QWidget::setWindowModified);
    synchronizeWindowTitleWithDocumentName();
}

WindowController::~WindowController()
{
    // The window is destroyed after this body, with the members; its last events must not reach a
    // controller that is half gone.
    if (m_window)
        m_window->removeEventFilter(this);
}

void WindowController::showWindow()
{
    m_window->show();
    if (m_window->isMinimized())
        m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
}

void WindowController::synchronizeWindowTitleWithDocumentName()
{
    if (!m_document)
        return;
    // Qt shows the [*] as a mark while the window is modified and hides it otherwise.
    m_window->setWindowTitle(m_document->displayName() + QStringLiteral("[*]"));
    m_window->setWindowFilePath(m_document->fileName());
    m_window->setWindowModified(m_document->isDocumentEdited());
}

void WindowController::documentClosed()
{
    // Cleared before the close below, so the slots and the filter no longer reach the document.
    m_document = nullptr;
    ActionRouter::setDocument(this, nullptr);
    // Inside the window's own close the event goes on; otherwise the window closes now.
    if (!m_closing) {
        m_closing = true;
        m_window->close();
    }
}

void WindowController::saveDocument(QObject*)
{
    if (m_document)
        m_document->saveDocument();
}

void WindowController::saveDocumentAs(QObject*)
{
    if (m_document)
        m_document->saveDocumentAs();
}

void WindowController::revertDocumentToSaved(QObject*)
{
    if (m_document)
        m_owner.revertDocumentToSaved(m_document);
}

bool WindowController::validateMenuItem(QAction* item)
{
    if (!m_document)
        return false;
    // Reverting needs a file and something to undo since it was saved.
    if (ActionRouter::selector(item) == QLatin1String("revertDocumentToSaved:"))
        return !m_document->fileName().isEmpty() && m_document->isDocumentEdited();
    return true;
}

bool WindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window.get() && event->type() == QEvent::Close && !m_closing && m_document) {
        // Closing the window closes the document: its controller asks about unsaved changes.
        m_closing = true;
        // A refusal resets the flag, or the next attempt would close without asking. Close events
        // start out accepted, so ignoring this one is what keeps the window open.
        if (!m_owner.closeDocument(m_document)) {
            m_closing = false;
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace sw
