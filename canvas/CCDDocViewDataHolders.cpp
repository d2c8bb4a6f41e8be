// Data holders (texts that carry a record format, pictures marked replaceable)
// from the import panes, a dropped import text and the text drag source; the
// editor refills them, one refill one undo step.
#include "canvas/CCDDocView.h"

#include "document/CCDDocument.h"
#include "foundation/CDDString.h"
#include "import/DataTextSource.h"
#include "import/ImportDataSource.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/view/CFTCDView.h"
#include "platform/PasteboardTypes.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/archive/KeyedArchive.h"
#include "platform/text/AttributedString.h"

#include <QMimeData>

// ---- refilling every holder

void CCDDocView::rearrangeDataHolders(QObject* sender)
{
    // The cast gives null when the sender is null or no ImportDataSource, and that null is handed
    // on, so the editor's method has to accept it.
    m_editor->rearrangeDataHolders(dynamic_cast<const ImportDataSource*>(sender));
}

// ---- import text dropped onto a text

void CCDDocView::dropTextOnHolder(const QMimeData* data, CFTComponent* holder)
{
    namespace Types = sw::PasteboardTypes;
    // The first format present wins, so ProductDocument is preferred when the drag carries both.
    // With neither, the archive stays empty and is read all the same.
    QByteArray archive;
    for (const QString& type : {Types::ProductDocument, Types::SleevewrightDocument}) {
        if (data->hasFormat(Types::mimeType(type))) {
            archive = data->data(Types::mimeType(type));
            break;
        }
    }
    // The dragged component tells the records' format; the holder keeps its look.
    const std::vector<CFTComponent*> read = componentsFromArchiveData(archive);
    // Only the first component read counts, and its class ID is checked before the static_cast.
    // The pointer refers into the list read, so it is valid only until the loop at the end deletes
    // those components.
    const auto* source = !read.empty() && read.front()->getClassID() == ComponentClass::kLinkedText
                             ? static_cast<CFTTextExt*>(read.front())
                             : nullptr;
    const int id = holder->getClassID();
    // Stays empty unless the drag brought a linked text, the holder is a linked or circle text,
    // and the attributed text can be decoded. An empty value leaves the holder as it is and
    // reports no command.
    std::optional<sw::AttributedString> text;
    if (source && (id == ComponentClass::kLinkedText ||
                   (id == ComponentClass::kCircleText && dynamic_cast<CFTACircleText*>(holder))))
        text = sw::KeyedArchive::decodeAttributedString(
            data->data(Types::mimeType(Types::QuiverboxAttributedText)));
    if (text) {
        m_editor->fillTextHolder(*holder, *text, source->GetFormatString().string(),
                                 source->GetDelimiterString().string());
        m_editor->commandDone(ElementEditor::Done::kChangedText);
    }
    // The components read from the archive belong to this method and never reach the document.
    // They must go last, because the format and delimiter strings above are taken from the first
    // of them.
    for (CFTComponent* c : read)
        delete c;
}

// ---- the text drag source

void CCDDocView::replaceText(QObject* sender)
{
    const auto* source = dynamic_cast<const DataTextSource*>(sender);
    if (!source || !m_ftView)
        return;
    // A copy, so that a change to the view's selection while the holders are filled cannot upset
    // the loop.
    const std::vector<CFTComponent*> selection = m_ftView->mSelection;
    if (!selection.empty()) {
        for (CFTComponent* c : selection)
            m_editor->fillTextHolder(*c, source->textStorage(), source->formatString(),
                                     source->delimiterString());
        // Reported once after the loop, so filling several components counts as one command.
        m_editor->commandDone(ElementEditor::Done::kChangedText);
    } else if (const std::optional<sw::AttributedString> text = source->createTextWithFontSize(8)) {
        // With nothing selected, a new component is made from the text at font size 8. The
        // unique_ptr frees it if there is no element to put it in.
        std::unique_ptr<CFTTextExt> made = source->createComponentWithText(*text, QSizeF(100, 100));
        const CFTCDDocument* element = ftDocument();
        if (made && element) {
            // Centres the component vertically, 50 being half of the 100 asked for above: on an
            // element 300 high it starts at 100 and ends at 200.
            made->SetOrigin(20, element->getDocumentSizeY() / 2 - 50);
            m_ftView->mSelection.clear();
            // release() hands the component over to the editor, so it must not be used here
            // afterwards.
            m_editor->insertObject(made.release(), m_ftView->mSide, editBackgroundMode(),
                                   m_Document ? m_Document->currentDesignElementIndex() : 0, true);
            m_editor->commandDone(ElementEditor::Done::kInserted);
        }
    }
    // Reached on both routes, also when no text could be made; only the early return at the top
    // skips it.
    adobtSizeToDocumentSize(superviewSize());
    update();
}
