// Data holders (texts that carry a record format, pictures marked replaceable)
// from the import panes, a dropped import text and the text drag source; the
// editor refills them, one refill one undo step.
#include "canvas/CCDDocView.h"

#include "document/CCDDocument.h"
#include "import/DataTextSource.h"
#include "import/ImportDataSource.h"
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
    m_editor->rearrangeDataHolders(dynamic_cast<const ImportDataSource*>(sender));
}

// ---- import text dropped onto a text

void CCDDocView::dropTextOnHolder(const QMimeData* data, CFTComponent* holder)
{
    namespace Types = sw::PasteboardTypes;
    QByteArray archive;
    for (const QString& type : {Types::ProductDocument, Types::SleevewrightDocument}) {
        if (data->hasFormat(Types::mimeType(type))) {
            archive = data->data(Types::mimeType(type));
            break;
        }
    }
    m_editor->dropTextOnHolder(*holder, archive,
                               sw::KeyedArchive::decodeAttributedString(
                                   data->data(Types::mimeType(Types::QuiverboxAttributedText))));
}

// ---- the text drag source

void CCDDocView::replaceText(QObject* sender)
{
    const auto* source = dynamic_cast<const DataTextSource*>(sender);
    if (!source || !m_ftView)
        return;
    m_editor->replaceTextOfSelection(*source);
    adobtSizeToDocumentSize(superviewSize());
    update();
}
