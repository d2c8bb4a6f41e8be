// Design-element management: adding, removing, choosing and re-formatting the
// document's design elements, each undoable, keeping the zoom fit and the page
// strip (through "Page Count Changed" and "Active Page Changed") in step.
#include "canvas/CCDDocView.h"

#include "document/CCDDocument.h"
#include "kernel/catalogues/CCDPaperFormat.h"
#include "kernel/catalogues/CCDPaperFormats.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/view/CFTCDView.h"
#include "platform/NotificationCenter.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/ui/DialogRunner.h"

#include <QPointer>

namespace {

const QString kPageCountChanged = QStringLiteral("Page Count Changed");
const QString kActivePageChanged = QStringLiteral("Active Page Changed");

} // namespace

// ---- closing steps

void CCDDocView::refitAfterPageChange()
{
    if (_fitSizeMode != -1)
        adobtZoomToDocumentSize(_fitSizeMode);
}

void CCDDocView::switchToForeground()
{
    setEditBackgroundMode(false);
    if (m_mainWindowController &&
        m_mainWindowController->metaObject()->indexOfMethod("setForeground(bool)") >= 0)
        QMetaObject::invokeMethod(m_mainWindowController, "setForeground", Q_ARG(bool, false));
}

void CCDDocView::leaveEditingAndSelection()
{
    endEditText();
    if (m_ftView)
        m_ftView->mSelection.clear();
}

void CCDDocView::postPageNotification(const QString& name)
{
    sw::NotificationCenter::defaultCenter().post(name, m_Document.data());
}

// ---- insert and remove

void CCDDocView::insertDesignElement(CFTCDDocument* element, unsigned index)
{
    if (!m_Document || !element)
        return;
    if (sw::UndoManager* undo = undoManager()) {
        QPointer<CCDDocView> self(this);
        undo->registerUndo(this, [self, element] {
            if (self)
                self->removeDesignElement(element);
        });
    }
    leaveEditingAndSelection();
    const int at = m_Document->insertDesignElement(element, index);
    if (at >= 0)
        m_Document->setDesignElementIndex(unsigned(at));
    refitAfterPageChange();
    m_Document->updateDocView();
    postPageNotification(kPageCountChanged);
    selectionChanged();
}

void CCDDocView::removeDesignElement(CFTCDDocument* element)
{
    if (!m_Document || !element)
        return;
    // Undo puts it back where it stood, not at the end.
    unsigned index = 0;
    while (index < m_Document->designElementsCount() && m_Document->designByIndex(index) != element)
        ++index;
    if (index == m_Document->designElementsCount())
        return;
    if (sw::UndoManager* undo = undoManager()) {
        QPointer<CCDDocView> self(this);
        undo->registerUndo(this, [self, element, index] {
            if (self)
                self->insertDesignElement(element, index);
        });
    }
    leaveEditingAndSelection();
    const int current = m_Document->deleteDesignElement(element);
    if (current >= 0)
        m_Document->setDesignElementIndex(unsigned(current));
    refitAfterPageChange();
    m_Document->updateDocView();
    postPageNotification(kPageCountChanged);
    selectionChanged();
    if (undoManager())
        undoManager()->setActionName(swTr("DELETE_DESIGN_ELEMENT"));
}

void CCDDocView::deleteDesignElement(QObject*)
{
    if (!m_Document || m_Document->designElementsCount() < 2)
        return;
    CFTCDDocument* current = m_Document->designByIndex(m_Document->currentDesignElementIndex());
    if (!current)
        return;
    if (current->isEmpty()) {
        removeDesignElement(current);
        switchToForeground();
        return;
    }
    sw::AlertRequest alert;
    alert.name = QStringLiteral("DoYouWant");
    alert.messageText = swTr("DoYouWant");
    alert.informativeText = swTr("YouMayCancel");
    alert.buttons = {swTr("Yes"), swTr("No")};
    alert.window = window();
    QPointer<CCDDocView> self(this);
    QPointer<CCDDocument> document(m_Document);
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
    if (!m_Document)
        return;
    auto made = std::make_unique<CFTCDDocument>();
    CCDDocument::setDesignElementFormat(format, made.get(),
                                        paperFormat ? paperFormat->idString() : QString());
    if (paperFormat)
        m_Document->setPrintInfoPaperSize(CCDPaperFormat::paperSizeForPaperFormat(*paperFormat));
    CFTCDDocument* element = made.get();
    if (m_Document->addDesignElement(std::move(made)) < 0)
        return;
    // Listed at the end; the undoable insertion registers and shows it.
    m_Document->deleteDesignElement(element);
    insertDesignElement(element, m_Document->designElementsCount());
    m_Document->updateDocView();
    selectionChanged();
    switchToForeground();
}

void CCDDocView::selectDesignElement(int index)
{
    if (!m_Document || index < 0 || unsigned(index) >= m_Document->designElementsCount())
        return;
    sw::UndoManager* undo = undoManager();
    if (undo && (undo->canUndo() || undo->canRedo())) {
        const int previous = int(m_Document->currentDesignElementIndex());
        QPointer<CCDDocView> self(this);
        undo->registerUndo(this, [self, previous] {
            if (self)
                self->selectDesignElement(previous);
        });
    }
    leaveEditingAndSelection();
    m_Document->changeDesignElementDoc(unsigned(index));
    refitAfterPageChange();
    if (CFTCDDocument* element = m_Document->ftDocument())
        element->validateObjectsValue();
    m_Document->updateDocView();
    postPageNotification(kActivePageChanged);
    selectionChanged();
}

void CCDDocView::changeDesignElement(QObject* sender)
{
    if (!m_Document || !sender)
        return;
    const QVariant tag = sender->property("tag");
    if (tag.isValid() && tag.toInt() == int(m_Document->currentDesignElementIndex()))
        return;
    selectDesignElement(sender->property("selectedPage").toInt());
    sw::UndoManager* undo = undoManager();
    if (undo && (undo->canUndo() || undo->canRedo()))
        undo->setActionName(swTr("CHANGE_DESIGN_ELEMENT"));
    switchToForeground();
}

// ---- re-formatting

void CCDDocView::changeDesignElementFormat(const CCDDesignElementFormat* format, const QString& paperFormatID)
{
    CFTCDDocument* element = m_Document ? m_Document->ftDocument() : nullptr;
    if (!element || !format)
        return;
    const CFTCDDocument::Geometry before = element->geometry();
    CCDDocument::setDesignElementFormat(format, element, paperFormatID);
    if (!paperFormatID.isEmpty()) {
        std::shared_ptr<const CCDPaperFormat> paper =
            CCDPaperFormats::getShared().paperFormatById(paperFormatID);
        if (!paper)
            paper = CCDPaperFormats::customFormatByID(paperFormatID);
        if (paper)
            m_Document->setPrintInfoPaperSize(CCDPaperFormat::paperSizeForPaperFormat(*paper));
    }
    registerGeometryUndo(element, before);
    afterReformat();
}

void CCDDocView::setElementGeometry(CFTCDDocument* element, const CFTCDDocument::Geometry& geometry)
{
    const CFTCDDocument::Geometry now = element->geometry();
    element->setGeometry(geometry);
    registerGeometryUndo(element, now);
    afterReformat();
}

void CCDDocView::registerGeometryUndo(CFTCDDocument* element, const CFTCDDocument::Geometry& geometry)
{
    if (sw::UndoManager* undo = undoManager()) {
        QPointer<CCDDocView> self(this);
        QPointer<CCDDocument> document(m_Document);
        undo->registerUndo(this, [self, document, element, geometry] {
            if (self && document && self->m_Document == document)
                self->setElementGeometry(element, geometry);
        });
    }
}

void CCDDocView::afterReformat()
{
    if (m_Document) {
        m_Document->updateDocView();
        postPageNotification(kPageCountChanged);
    }
    refitAfterPageChange();
    selectionChanged();
}

// ---- CCDPageCommandTarget

sw::UndoManager* CCDDocView::pageUndoManager() const
{
    return undoManager();
}

CCDDocument* CCDDocView::pageDocument() const
{
    return m_Document;
}

QWidget* CCDDocView::pageWindow() const
{
    return window();
}
