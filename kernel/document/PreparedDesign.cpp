/*
 * Tells whether a prepared list holds any elements and which paper size it asks for, the latter by
 * walking the list until one element names a format.
 */
#include "kernel/document/PreparedDesign.h"

#include "kernel/catalogues/CCDPaperFormat.h"
#include "kernel/catalogues/CCDPaperFormats.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTDocumentController.h"

namespace PreparedDesign {

bool isUsable(const CFTDocumentController* list)
{
    return list && list->count() > 0;
}

std::optional<QSizeF> paperSize(const CFTDocumentController& list)
{
    for (const CFTACoreDoc* element : list.elements()) {
        const auto* designElement = dynamic_cast<const CFTCDDocument*>(element);
        if (!designElement)
            continue;
        const QString id = designElement->format().paperFormatName.string();
        if (id.isEmpty())
            continue;
        std::shared_ptr<const CCDPaperFormat> format = CCDPaperFormats::getShared().paperFormatById(id);
        if (!format)
            format = CCDPaperFormats::customFormatByID(id);
        // The first name decides: an unknown id ends the search, and the papers of later elements
        // are not tried. The same goes for a format with an empty size.
        if (!format)
            return std::nullopt;
        const QSizeF size = CCDPaperFormat::paperSizeForPaperFormat(*format);
        if (size.isEmpty())
            return std::nullopt;
        return size;
    }
    return std::nullopt;
}

} // namespace PreparedDesign
