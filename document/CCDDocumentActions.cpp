// The document's print and export commands: the interface supplies the print
// sheet and the export panel through hooks; the document writes the export.
#include "document/CCDDocument.h"

#include "document/ExportFormats.h"
#include "document/ExportOptions.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/Log.h"
#include "platform/UndoManager.h"

namespace {

CCDDocument::PrintPanel& printPanel()
{
    static CCDDocument::PrintPanel panel;
    return panel;
}

sw::ExportPanel& exportPanel()
{
    static sw::ExportPanel panel;
    return panel;
}

} // namespace

void CCDDocument::setPrintPanel(PrintPanel panel)
{
    printPanel() = std::move(panel);
}

void CCDDocument::setExportPanel(sw::ExportPanel panel)
{
    exportPanel() = std::move(panel);
}

QString CCDDocument::preferredPaperID() const
{
    return m_list ? m_list->m_preferredPaperID.string() : QString();
}

void CCDDocument::setPreferredPaperID(const QString& paperID)
{
    if (!m_list || m_list->m_preferredPaperID.string() == paperID)
        return;
    // A print setting, kept by the next save; choosing paper to print on is no edit of the design.
    m_list->m_preferredPaperID = CDDString(paperID);
}

void CCDDocument::printDocument(QObject*)
{
    printShowingPrintPanel(true);
}

void CCDDocument::printShowingPrintPanel(bool)
{
    if (printPanel())
        printPanel()(*this);
    else
        SW_LOG() << "there is no print sheet to print" << displayName();
}

void CCDDocument::saveDocumentTo(QObject*)
{
    saveDocumentTo();
}

bool CCDDocument::saveDocumentTo()
{
    sw::ExportOptions::writeDefaultsIfAbsent();
    sw::ExportPanelRequest request;
    request.folder = prepareSavePanel();
    request.name = displayName();
    request.types = sw::exportTypes();
    m_export = true;
    const std::optional<sw::ExportChoice> choice =
        exportPanel() ? exportPanel()(this, request) : std::optional<sw::ExportChoice>();
    bool saved = false;
    if (choice && !choice->path.isEmpty()) {
        saved = writeExport(choice->path, choice->type);
        if (!saved && m_alert && !m_lastError.isEmpty())
            m_alert({m_lastError, QString(), {{QStringLiteral("OK")}}, QStringLiteral("documentError")});
    }
    // Later renderings (the clipboard's) use the plain values again.
    m_export = false;
    return saved;
}
