#pragma once
// A document window's controller: it owns the window, puts itself and its
// document into the window's responder chain, keeps the title in step with the
// document's name and edited state, answers the document's save and revert
// commands, and asks the document controller before the window closes.
// Derived controllers build the window's content.
#include <QObject>
#include <QPointer>

#include <memory>

class CCDDocument;
class QAction;
class QMainWindow;

namespace sw {

class DocumentController;

class WindowController : public QObject
{
    Q_OBJECT
public:
    WindowController(CCDDocument& document, DocumentController& owner, QObject* parent = nullptr);
    ~WindowController() override;

    QMainWindow* window() const { return m_window.get(); }
    // Null once the document has closed.
    CCDDocument* document() const { return m_document; }
    DocumentController& documentOwner() const { return m_owner; }
    // Shows the window and brings it to the front.
    virtual void showWindow();
    void synchronizeWindowTitleWithDocumentName();
    // The document has closed: the window goes without asking again.
    void documentClosed();

    Q_INVOKABLE void saveDocument(QObject* sender);
    Q_INVOKABLE void saveDocumentAs(QObject* sender);
    Q_INVOKABLE void revertDocumentToSaved(QObject* sender);
    Q_INVOKABLE virtual bool validateMenuItem(QAction* item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<QMainWindow> m_window;
    CCDDocument* m_document; // cleared by documentClosed() before the document goes
    DocumentController& m_owner;
    bool m_closing = false;
};

} // namespace sw
