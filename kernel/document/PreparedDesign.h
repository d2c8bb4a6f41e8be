#pragma once
// What a design prepared by the new-document assistant gives the document made
// from it: whether there is anything to take over, and the print paper size.
#include <QSizeF>
#include <optional>

class CFTDocumentController;

namespace PreparedDesign {

// A list without design elements (a stopped script, a damaged template)
// counts as no list: a document never starts without pages.
bool isUsable(const CFTDocumentController* list);

// The paper of the first design element, in list order, that names a paper
// format: the built-in format of that id, else the user's. None (the default
// paper stays) when no element names one, or the one named is in neither
// catalogue or has no size.
std::optional<QSizeF> paperSize(const CFTDocumentController& list);

} // namespace PreparedDesign
