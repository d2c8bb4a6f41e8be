#pragma once
// The disc document's list of design elements, archived as the array
// "Quiverbox Pages".

#include "kernel/document/CFTDocumentController.h"

class CDDArchive;

class CFTCDDocumentController : public CFTDocumentController
{
public:
    // Writes the list, or reads elements and appends them. Writing stops at an
    // element that cannot be written; reading stops at the first page that
    // cannot be read, keeping the pages read before it. False in both cases.
    bool Serialize(CDDArchive& archive);
};
