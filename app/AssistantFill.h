#pragma once
// Fills a template's data holders with imported records and pictures before
// any document exists: nothing is registered for undo and nothing is drawn.
// Texts and pictures are filled independently (a folder import brings records
// and no pictures); only side 0 is filled, front layer before background.

#include <QVariantList>

class CFTCDDocumentController;

namespace AssistantFill {

// Every text data holder gets all records in its own format and delimiter;
// its format, delimiter, column arrangement and list type stay.
void fillDocumentControllerWithData(CFTCDDocumentController* list, const QVariantList& records);
// Replaceable pictures (and picture fills of filled shapes) get the pictures
// in order, repeating them when there are more holders, starting again in each
// design element. An entry: "Image Path" (a file) and/or "image".
void fillDocumentControllerWithImages(CFTCDDocumentController* list, const QVariantList& pictures);

} // namespace AssistantFill
