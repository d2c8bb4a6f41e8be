// The disc settings of the shown element: the hole's size, the margins at the
// outer and inner diameter, and text wrapping. Undo stores the element's own
// value, not the document's answer, which is 0 for some types.
#include "document/edit/ElementEditor.h"

#include "document/CCDDocument.h"
#include "document/edit/EditObserver.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTCDDocumentController.h"

namespace {

void settingChanged(CCDDocument& document, EditObserver& observer)
{
    document.updateDocView();
    observer.selectionChanged();
}

} // namespace

void ElementEditor::setSmallHoleSize(bool small)
{
    if (!m_document)
        return;
    registerInverse([this, old = m_document->isSmallDiameter()] { setSmallHoleSize(old); });
    m_document->setSmallDiameter(small);
    settingChanged(*m_document, m_observer);
}

void ElementEditor::changeDiameterMargine(DiscMargin which, double margin)
{
    CFTCDDocument* element = m_document ? m_document->ftDocument() : nullptr;
    if (!element)
        return;
    const bool outer = which == DiscMargin::kOuter;
    registerInverse([this, which, old = outer ? element->outerMargin : element->innerMargin] {
        changeDiameterMargine(which, old);
    });
    if (CFTCDDocumentController* controller = m_document->ftDocumentController())
        controller->m_bShowMargins = true;
    if (outer)
        m_document->setMargineOuterDiameter(margin);
    else
        m_document->setMargineInnerDiameter(margin);
    settingChanged(*m_document, m_observer);
}

void ElementEditor::setTextWrap(bool wrap)
{
    CFTCDDocument* element = m_document ? m_document->ftDocument() : nullptr;
    if (!element)
        return;
    registerInverse([this, old = element->wrap] { setTextWrap(old); });
    element->wrap = wrap;
    settingChanged(*m_document, m_observer);
}
