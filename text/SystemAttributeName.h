#pragma once
// The text attributes this system adds to the platform's (AttributeName).

#include "platform/text/AttributeName.h"

namespace sw::AttributeName {

// A data field: a CCTextTagAttribute.
inline const QString TextTag = QStringLiteral("FTTextTag");
// A list marker: the CCTextList shared by the markers of one list.
inline const QString TextList = QStringLiteral("FTTextList");
// Tab-stop option (true) of the two tab stops a list paragraph adds.
inline const QString TextListTab = QStringLiteral("FTTextListTab");
// Editing marks of lists: the list whose item a Return ended; a line to remove.
inline const QString EndTextListItem = QStringLiteral("FTEndTextListItem");
inline const QString RemoveLine = QStringLiteral("FTRemoveLine");
// An anchored run (a true number).
inline const QString AnchorText = QStringLiteral("FTAnchorText");

} // namespace sw::AttributeName
