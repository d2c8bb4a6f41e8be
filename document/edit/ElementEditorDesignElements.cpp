// Design-element management: adding, removing, choosing and re-formatting the
// document's design elements, each undoable, keeping the view's fit (through
// the observer) and the page strip (through "Page Count Changed" and "Active
// Page Changed") in step.
#include "document/edit/ElementEditor.h"

#include "document/CCDDocument.h"
#include "document/edit/EditObserver.h"
#include "kernel/catalogues/CCDPaperFormat.h"
#include "kernel/catalogues/CCDPaperFormats.h"
#include "kernel/view/CFTCDView.h"
#include "platform/NotificationCenter.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"

namespace {

} // namespace

// ---- closing steps

void ElementEditor::leaveEditingAndSelection()
{
    // Text editing ends while the selection still stands. The callers run both steps before they
    // touch the element list or the shown element, so neither refers to an element that has just
    // gone.
    m_observer.endEditText();
    if (m_view)
        m_view->mSelection.clear();
}

void ElementEditor::postPageNotification(const QString& name)
{
    sw::NotificationCenter::defaultCenter().post(name, m_document.data());
}

// ---- insert and remove

void ElementEditor::insertDesignElement(CFTCDDocument* element, unsigned index)
{
    if (!m_document || !element)
        return;
    // The inverse carries only the pointer, because removeDesignElement looks up the element's
    // place at the moment it runs. Insertion and removal register each other, so undoing one
    // records the other in turn.
    registerInverse([this, element] { removeDesignElement(element); });
    leaveEditingAndSelection();
    const int at = m_document->insertDesignElement(element, index);
    if (at >= 0)
        m_document->setDesignElementIndex(unsigned(at));
    m_observer.designElementChanged();
    m_document->updateDocView();
    postPageNotification(kPageCountChangedNotification);
    m_observer.selectionChanged();
}

void ElementEditor::removeDesignElement(CFTCDDocument* element)
{
    const Step named(*this, "DELETE_DESIGN_ELEMENT");
    if (!m_document || !element)
        return;
    // Undo puts it back where it stood, not at the end.
    unsigned index = 0;
    // An element that is not in the list leaves index at the count: with three elements and a
    // strange pointer it ends at 3, and the method returns before anything is registered or
    // closed.
    while (index < m_document->designElementsCount() && m_document->designByIndex(index) != element)
        ++index;
    if (index == m_document->designElementsCount())
        return;
    // The bare pointer stays in the inverse, so the element must outlive deleteDesignElement.
    // addDesignElementWithFormat relies on the same rule when it takes its new element out and
    // inserts it again.
    registerInverse([this, element, index] { insertDesignElement(element, index); });
    leaveEditingAndSelection();
    // The answer is the index to show next; a negative one leaves the current index untouched.
    const int current = m_document->deleteDesignElement(element);
    if (current >= 0)
        m_document->setDesignElementIndex(unsigned(current));
    m_observer.designElementChanged();
    m_document->updateDocView();
    postPageNotification(kPageCountChangedNotification);
    m_observer.selectionChanged();
}

// ---- adding and choosing

bool ElementEditor::addDesignElementWithFormat(const CCDDesignElementFormat* format,
                                               std::shared_ptr<const CCDPaperFormat> paperFormat)
{
    const Step named(*this, "INSERT_DESIGN_ELEMENT");
    if (!m_document)
        return false;
    auto made = std::make_unique<CFTCDDocument>();
    CCDDocument::setDesignElementFormat(format, made.get(),
                                        paperFormat ? paperFormat->idString() : QString());
    if (paperFormat)
        m_document->setPrintInfoPaperSize(CCDPaperFormat::paperSizeForPaperFormat(*paperFormat));
    // Taken before the move, which leaves made empty; the pointer is needed below to take the
    // element out and insert it again.
    CFTCDDocument* element = made.get();
    if (m_document->addDesignElement(std::move(made)) < 0)
        return false;
    // Listed at the end; the undoable insertion registers and shows it.
    m_document->deleteDesignElement(element);
    // The count is read after the removal, so it is the end of the list: with two elements before,
    // the list grows to three, shrinks to two, and the element goes in at 2.
    insertDesignElement(element, m_document->designElementsCount());
    m_document->updateDocView();
    m_observer.selectionChanged();
    return true;
}

bool ElementEditor::hasSteps() const
{
    // Running steps count as well: while the only step is being undone both stacks may be empty,
    // yet a choice made then still has to register its way back.
    const sw::UndoManager* undo = undoManager();
    return undo && (undo->canUndo() || undo->canRedo() || undo->isUndoing() || undo->isRedoing());
}

void ElementEditor::selectDesignElement(int index)
{
    if (!m_document || index < 0 || unsigned(index) >= m_document->designElementsCount())
        return;
    // Choosing an element in a document without steps starts no undo history. Once there are
    // steps, the choice is recorded among them, so that undo returns to the element each step was
    // made on.
    if (hasSteps()) {
        const int previous = int(m_document->currentDesignElementIndex());
        registerInverse([this, previous] { selectDesignElement(previous); });
    }
    leaveEditingAndSelection();
    m_document->changeDesignElementDoc(unsigned(index));
    m_observer.designElementChanged();
    if (CFTCDDocument* element = m_document->ftDocument())
        element->validateObjectsValue();
    m_document->updateDocView();
    postPageNotification(kActivePageChangedNotification);
    m_observer.selectionChanged();
}

// ---- re-formatting

void ElementEditor::changeDesignElementFormat(const CCDDesignElementFormat* format,
                                              const QString& paperFormatID)
{
    const Step named(*this, "CHANGE_DESIGN_ELEMENT");
    CFTCDDocument* element = m_document ? m_document->ftDocument() : nullptr;
    if (!element || !format)
        return;
    // Copied before the format is applied, since afterwards the element only knows its new
    // geometry. Undo restores this copy instead of applying an earlier format again.
    const CFTCDDocument::Geometry before = element->geometry();
    CCDDocument::setDesignElementFormat(format, element, paperFormatID);
    if (!paperFormatID.isEmpty()) {
        std::shared_ptr<const CCDPaperFormat> paper =
            CCDPaperFormats::getShared().paperFormatById(paperFormatID);
        // The shared formats are asked first, then the custom ones. An id known to neither still
        // re-formats the element but leaves the print paper as it is.
        if (!paper)
            paper = CCDPaperFormats::customFormatByID(paperFormatID);
        if (paper)
            m_document->setPrintInfoPaperSize(CCDPaperFormat::paperSizeForPaperFormat(*paper));
    }
    registerGeometryUndo(element, before);
    afterReformat();
}

void ElementEditor::setElementGeometry(CFTCDDocument* element, const CFTCDDocument::Geometry& geometry)
{
    const CFTCDDocument::Geometry now = element->geometry();
    element->setGeometry(geometry);
    // Registers the geometry it has just replaced, so that undo and redo swap the two states
    // through this one method.
    registerGeometryUndo(element, now);
    afterReformat();
}

void ElementEditor::registerGeometryUndo(CFTCDDocument* element, const CFTCDDocument::Geometry& geometry)
{
    // The QPointer turns null when the document is destroyed, and the inverse then does nothing,
    // as it does when the editor has moved to another document. The null test is needed besides
    // the comparison, because two null pointers would compare equal.
    QPointer<CCDDocument> document(m_document);
    registerInverse([this, document, element, geometry] {
        if (document && m_document == document)
            setElementGeometry(element, geometry);
    });
}

void ElementEditor::afterReformat()
{
    if (m_document) {
        m_document->updateDocView();
        postPageNotification(kPageCountChangedNotification);
    }
    m_observer.designElementChanged();
    m_observer.selectionChanged();
}
