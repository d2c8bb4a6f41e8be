// Design-element management on the canvas: the selectors and the page
// commands forward to the canvas's editor, which adds, removes, chooses and
// re-formats the document's design elements undoably; the canvas keeps its
// zoom fit and goes back to the foreground.
#include "canvas/CCDDocView.h"

#include "document/CCDDocument.h"
#include "kernel/document/CFTCDDocument.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/ui/DialogRunner.h"

#include <QPointer>

// ---- closing steps

void CCDDocView::designElementChanged()
{
    // A mode of -1 means a freely chosen zoom, which is kept. Any fit mode is applied again,
    // because the new element may have another size.
    if (_fitSizeMode != -1)
        adobtZoomToDocumentSize(_fitSizeMode);
}

void CCDDocView::switchToForeground()
{
    setEditBackgroundMode(false);
    // The controller's method is called by name, so its presence is looked up first; invokeMethod
    // on a missing method would fail with a runtime warning.
    if (m_mainWindowController &&
        m_mainWindowController->metaObject()->indexOfMethod("setForeground(bool)") >= 0)
        QMetaObject::invokeMethod(m_mainWindowController, "setForeground", Q_ARG(bool, false));
}

// ---- insert and remove

void CCDDocView::insertDesignElement(CFTCDDocument* element, unsigned index)
{
    m_editor->insertDesignElement(element, index);
}

void CCDDocView::removeDesignElement(CFTCDDocument* element)
{
    m_editor->removeDesignElement(element);
}

void CCDDocView::deleteDesignElement(QObject*)
{
    // Keeps at least one design element in the document, whichever way the command was sent.
    if (!m_Document || m_Document->designElementsCount() < 2)
        return;
    CFTCDDocument* current = m_Document->designByIndex(m_Document->currentDesignElementIndex());
    if (!current)
        return;
    // An empty element loses no content, so it is removed without asking.
    if (current->isEmpty()) {
        removeDesignElement(current);
        switchToForeground();
        return;
    }
    sw::AlertRequest alert;
    alert.name = QStringLiteral("DoYouWant");
    alert.messageText = swTr("DoYouWant");
    alert.informativeText = swTr("YouMayCancel");
    alert.buttons = sw::AlertButton::yesNo();
    alert.window = window();
    // The answer arrives later, when the canvas or the document may be gone. The guarded pointers
    // then read as null and the answer is dropped.
    QPointer<CCDDocView> self(this);
    QPointer<CCDDocument> document(m_Document);
    // The element is captured as a plain pointer, so it is only compared until it proves to be the
    // current element of the same document. If another element was chosen while the sheet was
    // open, a Yes removes nothing.
    sw::DialogRunner::beginAlertSheet(alert, [self, document, current](int code) {
        // The element asked about, if it is still the shown one.
        if (code != sw::DialogRunner::AlertFirstButtonReturn || !self || !document ||
            document != self->m_Document ||
            document->designByIndex(document->currentDesignElementIndex()) != current)
            return;
        self->removeDesignElement(current);
        self->switchToForeground();
    });
}

// ---- adding and choosing

void CCDDocView::addDesignElementWithFormat(const CCDDesignElementFormat* format,
                                            std::shared_ptr<const CCDPaperFormat> paperFormat)
{
    // The canvas goes back to the foreground only if the editor reports that an element was added;
    // otherwise the mode stays as it was.
    if (m_editor->addDesignElementWithFormat(format, std::move(paperFormat)))
        switchToForeground();
}

void CCDDocView::selectDesignElement(int index)
{
    m_editor->selectDesignElement(index);
}

void CCDDocView::changeDesignElement(QObject* sender)
{
    if (!m_Document || !sender)
        return;
    // The tag only serves to skip the element already shown. A sender without a tag passes this
    // test, because an invalid variant would otherwise read as 0 and match the first element.
    const QVariant tag = sender->property("tag");
    if (tag.isValid() && tag.toInt() == int(m_Document->currentDesignElementIndex()))
        return;
    // The element chosen comes from selectedPage, not from the tag; a sender lacking that property
    // yields 0.
    m_editor->chooseDesignElement(sender->property("selectedPage").toInt());
    switchToForeground();
}

// ---- re-formatting

void CCDDocView::changeDesignElementFormat(const CCDDesignElementFormat* format, const QString& paperFormatID)
{
    m_editor->changeDesignElementFormat(format, paperFormatID);
}

// ---- CCDPageCommandTarget

CCDDocument* CCDDocView::pageDocument() const
{
    return m_Document;
}

QWidget* CCDDocView::pageWindow() const
{
    return window();
}
