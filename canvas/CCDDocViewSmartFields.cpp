// The bridge to the smart-field sheet, new smart fields, the display
// switches, the printer calibration entry and the tab-stop arrangements of
// linked texts.
#include "canvas/CCDDocView.h"
#include "canvas/CanvasDialogs.h"

#include "document/CCDDocument.h"
#include "foundation/CDDString.h"
#include "foundation/CDDText.h"
#include "foundation/CDDTextBlock.h"
#include "kernel/catalogues/CCDPaperFormat.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "kernel/view/CFTCDView.h"
#include "platform/PrintInfo.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/text/AttributedString.h"
#include "text/CCTextView.h"
#include "text/TabStops.h"
#include "views/CalibrationRequest.h"
#include "views/PropertyCommand.h"

#include <QDateTime>

// ---- the smart-field sheet

QVariantMap CCDDocView::smartFieldDescription(bool createNew) const
{
    // The values the sheet can show for a field. Sides count from 0 and pages from 1, so side 2 is
    // page 3. Without a view or an element it describes page 1 of 1.
    const CFTCDDocument* element = ftDocument();
    QVariantMap description{{QStringLiteral("DateTime"), QDateTime::currentDateTime()},
                            {QStringLiteral("PageNumber"), m_ftView ? m_ftView->mSide + 1 : 1},
                            {QStringLiteral("PageCount"), element ? element->getSideCount() : 1}};
    // The key is present only for a new field and is left out, not set to false, for an existing
    // one.
    if (createNew)
        description.insert(QStringLiteral("CreateNewField"), true);
    return description;
}

void CCDDocView::openSmartFieldEditor(QObject*)
{
    const CanvasDialogs& dialogs = CanvasDialogs::installed();
    // Only the first selected component is handed to the sheet, so an empty selection has to be
    // stopped before front() is called.
    if (!m_ftView || m_ftView->mSelection.empty() || !dialogs.editSmartField)
        return;
    dialogs.editSmartField(m_ftView->mSelection.front(), window(), this, smartFieldDescription(false));
}

// Takes ownership of the field, so the caller must have given it up, as insertSmartField does with
// release(). The sheet gets a plain pointer, which later serves to find the field again.
void CCDDocView::openSmartFieldEditorForObject(CFTComponent* field)
{
    if (!field)
        return;
    // Owned here until the sheet accepts it.
    m_pendingSmartFields.emplace_back(field);
    if (const CanvasDialogs& dialogs = CanvasDialogs::installed(); dialogs.editSmartField)
        dialogs.editSmartField(field, window(), this, smartFieldDescription(true));
}

// Takes the sheet's result, where a return code of 0 means accepted. A null context applies the
// format to the selection; otherwise the context is a new field waiting in the pending list.
void CCDDocView::smartFieldEditorSheetDidEnd(int returnCode, CFTComponent* context)
{
    const CanvasDialogs& dialogs = CanvasDialogs::installed();
    const QString format = dialogs.smartFieldDataFormat ? dialogs.smartFieldDataFormat() : QString();
    if (!context) {
        if (returnCode != 0 || !m_ftView || m_ftView->mSelection.empty())
            return;
        m_editor->setDataFormatOfSelection(format);
        return;
    }
    // The context is only compared, not dereferenced, until it is found in the list. A pointer
    // that is not pending, such as one already handled, is therefore ignored.
    const auto pending = std::find_if(m_pendingSmartFields.begin(), m_pendingSmartFields.end(),
                                      [context](const auto& field) { return field.get() == context; });
    if (pending == m_pendingSmartFields.end())
        return;
    // The field is moved out before its entry is erased, or the erase would destroy it. From here
    // on each early return deletes it.
    std::unique_ptr<CFTComponent> field = std::move(*pending);
    m_pendingSmartFields.erase(pending);
    if (returnCode != 0 || !m_ftView || !ftDocument())
        return; // destroyed unused
    // The field must be filled before the branches below, since the in-place edit reads its
    // characters and the other path inserts it as it is.
    m_editor->fillSmartField(*field, format);
    // A linked text edited in place takes the field's characters, as typed at its selection.
    if (auto* edited = dynamic_cast<CCTextView*>(m_firstResponder); edited && editedComponent()) {
        // Only the characters go into the edited text. The field object itself is destroyed on
        // return, and the return keeps it from being inserted as a component too.
        if (const CDDText* text = field->GetText())
            edited->insertTextualObject(text->getString().string());
        return;
    }
    m_editor->insertSmartField(std::move(field));
}

void CCDDocView::insertSmartField(QObject*)
{
    // A null result is caught by the check in openSmartFieldEditorForObject.
    openSmartFieldEditorForObject(m_editor->newSmartField(std::nullopt).release());
}

// ---- display switches: kept with the document, so they edit it

void CCDDocView::setDisplayFlags(bool margins, bool borders)
{
    CFTCDDocumentController* controller = ftDocumentController();
    if (!controller)
        return;
    // The document is touched only when a flag really differs, so setting the same values again
    // does not count as an edit.
    if (controller->m_bShowMargins != margins || controller->m_bShowObjectBorders != borders) {
        controller->m_bShowMargins = margins;
        controller->m_bShowObjectBorders = borders;
        if (undoManager())
            undoManager()->noteChangeWithoutUndo();
    }
    update();
}

void CCDDocView::showMargins(QObject*)
{
    if (const CFTCDDocumentController* c = ftDocumentController())
        setDisplayFlags(!c->m_bShowMargins, c->m_bShowObjectBorders);
}

void CCDDocView::setDrawObjectBorders(QObject*)
{
    if (const CFTCDDocumentController* c = ftDocumentController())
        setDisplayFlags(c->m_bShowMargins, !c->m_bShowObjectBorders);
}

void CCDDocView::showGuidesAndMarginsAndObjectBorders(QObject*)
{
    // Both flags take the opposite of the margins' state, so they end up equal even if they
    // differed: margins off with borders on turns both on, margins on with borders off turns both
    // off.
    if (const CFTCDDocumentController* c = ftDocumentController())
        setDisplayFlags(!c->m_bShowMargins, !c->m_bShowMargins);
}

// ---- printer calibration

void CCDDocView::calibratePrinter(QObject*)
{
    const CFTCDDocument* element = ftDocument();
    const CanvasDialogs& dialogs = CanvasDialogs::installed();
    if (!dialogs.calibratePrinter)
        return;
    // The request below holds a plain pointer to this paper. This shared pointer keeps it alive
    // until the function returns.
    const CanvasDialogs::Paper paper = dialogs.chosenPaper ? dialogs.chosenPaper() : nullptr;
    CalibrationRequest request;
    request.format = paper.get();
    // The label index is -1 if no paper is chosen or there is no element whose type could be
    // looked up.
    request.labelIndex = paper && element ? paper->labelIndexWithType(element->getDocumentType()) : -1;
    request.printer = sw::PrintInfo::shared().printerName;
    request.document = m_Document;
    request.element = m_Document ? m_Document->ftDocument() : nullptr;
    dialogs.calibratePrinter(request);
}

// ---- tab-stop arrangements

void CCDDocView::arrangeTabstops(CFTComponent* c, bool columns)
{
    // The shared end of the four commands below: columns is false for the default arrangement and
    // true for the adjusted one. A null component, which a command may also deliver, is ignored.
    if (c)
        m_editor->arrangeTabstops(*c, columns);
}

void CCDDocView::defaultTabstopsForObject(CFTComponent* c)
{
    arrangeTabstops(c, false);
}

void CCDDocView::adjustTabstopsForObject(CFTComponent* c)
{
    arrangeTabstops(c, true);
}

// The menu form of the command: the component comes from the sending PropertyCommand, not from the
// selection, and other senders do nothing.
void CCDDocView::defaultTabstopsForObject(QObject* sender)
{
    if (auto* command = qobject_cast<sw::PropertyCommand*>(sender))
        arrangeTabstops(command->component(), false);
}

void CCDDocView::adjustTabstopsForObject(QObject* sender)
{
    if (auto* command = qobject_cast<sw::PropertyCommand*>(sender))
        arrangeTabstops(command->component(), true);
}
